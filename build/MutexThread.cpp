#include "build/MutexThread.h"

#include "platform/MainThread.h"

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
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id()) {
        m_thread.detach();  // freed by its own work: nothing of the object is touched afterwards
        return;
    }
    Stop();
    m_thread.join();
}

void TMutexThread::Resume()
{
    if (m_started)
        return;
    m_started = true;
    m_thread = std::thread([this] { Main(); });
}

void TMutexThread::Main()
{
    try {
        Execute();
    } catch (...) {
        // An unexpected failure leaves the result code the work had (1 from the start).
    }
    m_finished.Set();
    AfterExecute();
}

void TMutexThread::Stop()
{
    m_terminated.store(true);
    m_stop.Set();
}

int TMutexThread::WaitFor()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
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

TSpawnRequest TProcessThread::SpawnRequest() const
{
    TSpawnRequest r;
    r.Arguments = Arguments;
    r.WorkingFolder = WorkingFolder;
    r.Environment = Environment.Pointers();
    return r;
}
