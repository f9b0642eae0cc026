#include "app/qt/LocalService.h"

#include "platform/FdIo.h"
#include "platform/FileSystem.h"
#include "platform/PrivateFolder.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

bool PeerIsThisUser(QLocalSocket* socket)
{
    struct ucred cred {};
    socklen_t len = sizeof cred;
    const int fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

}  // namespace

std::string LocalServiceFolder()
{
    std::string folder = fsys::PrivateRuntimeFolder();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

TLocalService::TLocalService(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TLocalService::Accept);
}

TLocalService::~TLocalService()
{
    if (m_server->isListening()) {
        m_server->close();
        QLocalServer::removeServer(m_path);
    }
}

bool TLocalService::Listen(const QString& path)
{
    m_path = path;
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

void TLocalService::Accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!PeerIsThisUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The socket buffers what arrives; a request is complete at its first LF or when the peer closes.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->canReadLine())
                Finish(socket, true);
            else if (socket->bytesAvailable() > MaxRequestBytes)
                Finish(socket, false);
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Finish(socket, true); });
        QTimer::singleShot(RequestTimeoutMs, socket, [this, socket] { Finish(socket, false); });
        if (socket->canReadLine() || socket->state() != QLocalSocket::ConnectedState)
            Finish(socket, true);
    }
}

void TLocalService::Finish(QLocalSocket* socket, bool deliver)
{
    socket->disconnect(this);
    QByteArray line = socket->canReadLine() ? socket->readLine() : socket->readAll();
    socket->abort();
    socket->deleteLater();
    if (!deliver || line.size() > MaxRequestBytes)
        return;
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (!line.isEmpty())
        Q_EMIT RequestReceived(QString::fromUtf8(line));
}

bool SendLocalRequest(const std::string& path, const std::string& request)
{
    sockaddr_un addr {};
    if (path.size() >= sizeof addr.sun_path)
        return false;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    size_t done = 0;
    while (ok && done < request.size()) {
        const ssize_t n = fdio::Send(fd, request.data() + done, request.size() - done, MSG_NOSIGNAL);
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    ::close(fd);
    return ok;
}
