// The main-thread mailbox over Qt's event loop, through which worker threads reach the windows.
#include "app/qt/QtMainThread.h"

#include <QCoreApplication>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// Lets a synchronised caller wait until its call has run (or was dropped with its receiver).
struct TCallDone {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;

    void Set()
    {
        std::lock_guard<std::mutex> g(mutex);
        done = true;
        changed.notify_all();
    }
};

}  // namespace

// The calls wait in a queue of our own, under a standard mutex, and each queued Qt call (made by name, so
// that Qt alone allocates it) runs the next one. A call that rode in Qt's own queued slot call would be
// ordered by Qt's locks only, which ThreadSanitizer cannot see: every call's captures would read as races.
class TCallReceiver : public QObject {
    Q_OBJECT
public:
    ~TCallReceiver() override
    {
        // Calls that will never run release their callers, as Qt's blocking queued call does.
        std::lock_guard<std::mutex> g(m_mutex);
        for (auto& call : m_calls)
            if (call.done)
                call.done->Set();
    }

    void Add(std::function<void()> fn, TCallDone* done)
    {
        {
            std::lock_guard<std::mutex> g(m_mutex);
            m_calls.push_back({std::move(fn), done});
        }
        QMetaObject::invokeMethod(this, "RunNext", Qt::QueuedConnection);
    }

public Q_SLOTS:
    void RunNext()
    {
        TCall call;
        {
            std::lock_guard<std::mutex> g(m_mutex);
            if (m_calls.empty())
                return;
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
        call.fn();
        if (call.done)
            call.done->Set();
    }

private:
    struct TCall {
        std::function<void()> fn;
        TCallDone* done = nullptr;
    };
    std::mutex m_mutex;
    std::deque<TCall> m_calls;
};

TQtMainThread::TQtMainThread(QObject* context) : m_receiver(std::make_unique<TCallReceiver>())
{
    QObject* owner = context ? context : QCoreApplication::instance();
    if (owner && owner->thread() != m_receiver->thread())
        m_receiver->moveToThread(owner->thread());
}

TQtMainThread::~TQtMainThread() = default;

void TQtMainThread::Synchronize(const std::function<void()>& fn)
{
    if (QThread::currentThread() == m_receiver->thread()) {
        fn();
        return;
    }
    TCallDone done;
    m_receiver->Add([&fn] { fn(); }, &done);
    std::unique_lock<std::mutex> g(done.mutex);
    done.changed.wait(g, [&done] { return done.done; });
}

void TQtMainThread::Post(std::function<void()> fn)
{
    m_receiver->Add(std::move(fn), nullptr);
}

#include "QtMainThread.moc"
