// Velmo's per-user sockets.
#include "startup/qt/LocalService.h"

#include "app/qt/FileNameText.h"
#include "platform/Descriptors.h"
#include "platform/Folders.h"
#include "platform/LocalSocket.h"
#include "platform/PrivateFolder.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <unistd.h>

std::string LocalServiceFolder()
{
    std::string folder = fsys::PrivateRuntimeFolder();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

TLocalService::TLocalService(QObject* parent) : QObject(parent) {}

TLocalService::~TLocalService()
{
    Close();
}

void TLocalService::Close()
{
    while (!m_pending.empty())
        Finish(m_pending.front().get(), false);
    if (m_listener < 0)
        return;
    delete m_notifier;
    m_notifier = nullptr;
    fdio::Close(m_listener);
    m_listener = -1;
    fsys::RemoveFile(m_path.toLocal8Bit().constData());
}

bool TLocalService::Listen(const QString& path)
{
    Close();
    m_path = path;
    m_listener = localsock::Listen(path.toStdString(), Backlog);
    if (m_listener < 0)
        return false;
    m_notifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TLocalService::Accept);
    return true;
}

struct TLocalService::TConnection {
    int fd = -1;
    std::string request;
    QSocketNotifier* notifier = nullptr;
    QTimer* timer = nullptr;
};

void TLocalService::Accept()
{
    // A bounded number per turn, so that a flood of connections cannot keep the event loop here.
    for (int turn = 0; turn < Backlog; ++turn) {
        const int fd = localsock::Accept(m_listener);
        if (fd < 0) {
            if (localsock::IsExhaustion(errno)) {
                // Out of descriptors: the connection stays queued; try again once some may be free.
                m_notifier->setEnabled(false);
                QTimer::singleShot(RetryMs, this, [this] {
                    if (m_notifier)
                        m_notifier->setEnabled(true);
                });
            }
            return;  // none waits, or the peer went before it was taken: the service goes on
        }
        if (!localsock::PeerIsThisUser(fd)) {
            fdio::Close(fd);
            continue;
        }
        // Idle connections may hold only so many descriptors: the oldest goes for the newest.
        if (m_pending.size() >= static_cast<size_t>(MaxPending))
            Finish(m_pending.front().get(), false);
        auto connection = std::make_unique<TConnection>();
        TConnection* c = connection.get();
        c->fd = fd;
        c->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(c->notifier, &QSocketNotifier::activated, this, [this, c] { Read(c); });
        c->timer = new QTimer(this);
        c->timer->setSingleShot(true);
        connect(c->timer, &QTimer::timeout, this, [this, c] { Finish(c, false); });
        c->timer->start(RequestTimeoutMs);
        m_pending.push_back(std::move(connection));
        // What the peer wrote before it was accepted is there already: requests keep their order.
        Read(c);
    }
}

void TLocalService::Read(TConnection* c)
{
    // A request is complete at its first LF or when the peer closes.
    const localsock::ReadState state = localsock::ReadAvailable(c->fd, c->request, MaxRequestBytes + 1);
    const size_t lf = c->request.find('\n');
    if (lf != std::string::npos) {
        c->request.resize(lf);
        Finish(c, true);
    } else if (c->request.size() > static_cast<size_t>(MaxRequestBytes) || state == localsock::ReadState::Failed) {
        Finish(c, false);
    } else if (state == localsock::ReadState::Ended) {
        Finish(c, true);
    }
}

void TLocalService::Finish(TConnection* c, bool deliver)
{
    auto at = std::find_if(m_pending.begin(), m_pending.end(), [c](const auto& p) { return p.get() == c; });
    if (at == m_pending.end())
        return;
    std::unique_ptr<TConnection> connection = std::move(*at);
    m_pending.erase(at);
    // Deleted later: this may run inside the notifier's or the timer's own signal.
    c->notifier->setEnabled(false);
    c->notifier->deleteLater();
    c->timer->stop();
    c->timer->deleteLater();
    fdio::Close(c->fd);
    std::string line = std::move(c->request);
    if (!deliver || line.size() > static_cast<size_t>(MaxRequestBytes))
        return;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (!line.empty())
        Q_EMIT RequestReceived(FileNameToText(line));
}

bool SendLocalRequest(const std::string& path, const std::string& request)
{
    return localsock::SendRequest(path, request, TLocalService::RequestTimeoutMs);
}
