#pragma once
// The main-thread mailbox over Qt's event loop, through which worker threads reach the windows.
#include "platform/MainThread.h"

#include <QObject>

#include <memory>

class TCallReceiver;

// The user-interface thread on Qt's event loop. Synchronize blocks its caller until the call has run on the
// GUI thread (at once when called there); Post queues the call and returns.
class TQtMainThread : public IMainThread {
public:
    // context lives on the GUI thread; the application object when none is given.
    explicit TQtMainThread(QObject* context = nullptr);
    ~TQtMainThread() override;
    void Synchronize(const std::function<void()>& fn) override;
    void Post(std::function<void()> fn) override;

private:
    std::unique_ptr<TCallReceiver> m_receiver;  // takes the calls on the context's thread
};
