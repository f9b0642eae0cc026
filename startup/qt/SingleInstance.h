#pragma once
// One Velmo per user: the instance lock and the hand-over of a second start's files.
#include "platform/FileLock.h"

#include <QObject>
#include <QStringList>

#include <string>

class TLocalService;

// One Velmo per user. The first instance holds the lock "Velmo3.lock" for its whole run and listens on two
// sockets beside it: "Velmo3" (any request: come to the front) and "Velmo3DDE" (a request's first line is a
// file to open). A later start finds the lock taken, hands its files to the first and ends.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    enum class TState { First, Second, Unavailable };

    // folder: where the lock and the sockets live (LocalServiceFolder() for the program).
    explicit TSingleInstance(std::string folder, QObject* parent = nullptr);
    ~TSingleInstance() override;  // releases the lock and removes the sockets

    // Takes the lock. First: this is the only Velmo and it now listens. Second: another Velmo holds the
    // lock. Unavailable: no lock can be made here; the program runs without the single-instance check.
    TState Claim();
    TState State() const { return m_state; }

    // Second instance: sends each file (made absolute) to the first instance's open service, then asks it
    // to come to the front. Waits a little for a first instance that has the lock but does not listen yet.
    // False when the files could not be handed over: none has reached the first instance then.
    bool HandOver(const QStringList& files);

    std::string LockPath() const { return m_folder + "/Velmo3.lock"; }
    std::string ActivatePath() const { return m_folder + "/Velmo3"; }
    std::string OpenPath() const { return m_folder + "/Velmo3DDE"; }

Q_SIGNALS:
    void ActivateRequested();
    void OpenRequested(const QString& file);

private:
    std::string m_folder;
    fsys::TFileLock m_lock;
    TState m_state = TState::Unavailable;
    TLocalService* m_activate = nullptr;
    TLocalService* m_open = nullptr;
};
