#include "app/qt/SingleInstance.h"

#include "app/qt/FileNameText.h"
#include "app/qt/LocalService.h"
#include "platform/FileSystem.h"


#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// A first instance that has just taken the lock needs a moment before it listens.
bool SendWithPatience(const std::string& path, const std::string& request)
{
    using namespace std::chrono;
    const auto until = steady_clock::now() + seconds(5);
    while (!SendLocalRequest(path, request)) {
        if (steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(milliseconds(50));
    }
    return true;
}

}  // namespace

TSingleInstance::TSingleInstance(std::string folder, QObject* parent) : QObject(parent), m_folder(std::move(folder)) {}

TSingleInstance::~TSingleInstance()
{
    delete m_activate;
    delete m_open;
    if (m_lockFd >= 0)
        ::close(m_lockFd);  // closing releases the lock
}

TSingleInstance::TState TSingleInstance::Claim()
{
    if (m_folder.empty())
        return m_state = TState::Unavailable;
    m_lockFd = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_lockFd < 0)
        return m_state = TState::Unavailable;
    if (::flock(m_lockFd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(m_lockFd);
        m_lockFd = -1;
        return m_state = taken ? TState::Second : TState::Unavailable;
    }
    m_activate = new TLocalService(this);
    connect(m_activate, &TLocalService::RequestReceived, this, [this] { Q_EMIT ActivateRequested(); });
    m_activate->Listen(QString::fromStdString(ActivatePath()));
    m_open = new TLocalService(this);
    connect(m_open, &TLocalService::RequestReceived, this, &TSingleInstance::OpenRequested);
    m_open->Listen(QString::fromStdString(OpenPath()));
    return m_state = TState::First;
}

bool TSingleInstance::HandOver(const QStringList& files)
{
    for (const QString& file : files) {
        const std::string path = fsys::AbsolutePath(TextToFileName(file));
        if (path.find_first_of("\r\n") != std::string::npos)
            continue;  // cannot stand on the request's first line
        if (!SendWithPatience(OpenPath(), path + "\n"))
            return false;
    }
    SendWithPatience(ActivatePath(), "activate\n");
    return true;
}
