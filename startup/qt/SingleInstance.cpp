// One Velmo per user.
#include "startup/qt/SingleInstance.h"

#include "app/qt/FileNameText.h"
#include "startup/qt/LocalService.h"
#include "platform/FileSystem.h"


#include <chrono>
#include <thread>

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
}

TSingleInstance::TState TSingleInstance::Claim()
{
    if (m_folder.empty())
        return m_state = TState::Unavailable;
    switch (m_lock.TryLock(LockPath())) {
    case fsys::TFileLock::TResult::Held:
        break;
    case fsys::TFileLock::TResult::Taken:
        return m_state = TState::Second;
    case fsys::TFileLock::TResult::Failed:
        return m_state = TState::Unavailable;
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
