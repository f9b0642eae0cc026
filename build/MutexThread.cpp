#include "build/MutexThread.h"

#include "platform/MainThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

// System threads that run the work of workers, kept for a while once idle.
class TWorkerPool {
public:
    static TWorkerPool& Instance()
    {
        // Never destroyed: idle threads may still wait on it while the program exits.
        static TWorkerPool* pool = new TWorkerPool;
        return *pool;
    }

    void Run(TMutexThread* work)
    {
        std::lock_guard<std::mutex> g(m_mutex);
        m_jobs.push_back(work);
        // An idle thread woken for an earlier job counts as idle until it has taken that job: only as many
        // jobs as there are idle threads may wait for one, or a job would wait behind another's work.
        if (m_jobs.size() <= static_cast<size_t>(m_idle))
            m_wake.notify_one();
        else
            std::thread([this] { Loop(); }).detach();
    }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> g(m_mutex);
        for (;;) {
            ++m_idle;
            const bool got = m_wake.wait_for(g, std::chrono::seconds(10), [this] { return !m_jobs.empty(); });
            --m_idle;
            if (!got)
                return;
            TMutexThread* work = m_jobs.front();
            m_jobs.pop_front();
            g.unlock();
            const int nice = TMutexThread::NiceForPriority(work->Priority());
            work->Main();  // the object may be gone once this returns
            // A nice value once raised cannot be lowered again: such a thread serves no other work.
            if (nice != 0)
                return;
            g.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<TMutexThread*> m_jobs;
    int m_idle = 0;
};

TMutexThread::TMutexThread(bool createSuspended)
{
    if (!createSuspended)
        Resume();
}

TMutexThread::~TMutexThread()
{
    Shutdown();
}

void TMutexThread::Shutdown()
{
    if (!m_started)
        return;
    if (m_runner.load() == std::this_thread::get_id())
        return;  // freed by its own work: nothing of the object is touched afterwards
    // Even ended work may still be inside its last Set: the wait covers that.
    if (!Finished())
        Stop();
    WaitFor();
}

void TMutexThread::Resume()
{
    if (m_started)
        return;
    m_started = true;
    TWorkerPool::Instance().Run(this);
}

int TMutexThread::RunHere()
{
    if (m_started)
        return WaitFor();
    m_started = true;
    Main();
    return ReturnValue();
}

void TMutexThread::Main()
{
    m_runner.store(std::this_thread::get_id());
    try {
        Execute();
    } catch (...) {
        // An unexpected failure leaves the result code the work had (1 from the start).
    }
    AfterExecute();
    // The last touch of the object: whoever waits for the end may free it at once.
    m_finished.Set();
}

void TMutexThread::Stop()
{
    m_terminated.store(true);
    m_stop.Set();
}

int TMutexThread::WaitFor()
{
    // The flag, not the poll, makes the work's last writes visible here.
    if (m_started && m_runner.load() != std::this_thread::get_id())
        m_finished.Await();
    return ReturnValue();
}

int TMutexThread::NiceForPriority(int priority)
{
    static const int nice[] = {19, 10, 5, 0, -5, -10, -20};
    return priority >= 0 && priority <= 6 ? nice[priority] : 0;
}

void TMutexThread::ApplyPriority() const
{
    SetCurrentThreadNice(NiceForPriority(m_priority));
}

void TBaseThread::Synchronize(const std::function<void()>& fn)
{
    if (m_main)
        m_main->Synchronize(fn);
    else
        fn();
}

void TBaseThread::DoFailure()
{
    if (OnFailure)
        Synchronize([this] { OnFailure(*this); });
}

void TBaseThread::DoDone()
{
    if (OnDone)
        Synchronize([this] { OnDone(*this); });
}

TSpawnRequest TChildThread::SpawnRequest() const
{
    TSpawnRequest r;
    r.Arguments = Arguments;
    r.WorkingFolder = WorkingFolder;
    r.Environment = Environment.Pointers();
    return r;
}
