#pragma once
// A plain event loop standing in for the user-interface thread (in tests and tools).
#include "platform/MainThread.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// A plain event loop standing in for the user-interface thread: the thread that calls RunFor/RunUntil is the
// main thread. Synchronize from that same thread runs the call at once.
class MainThreadLoop : public IMainThread {
public:
    MainThreadLoop();
    void Synchronize(const std::function<void()>& fn) override;
    void Post(std::function<void()> fn) override;

    // Runs queued calls until pred() holds or the time is up; returns pred().
    bool RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit);
    // Runs queued calls for the given time.
    void RunFor(std::chrono::milliseconds time);
    // Runs queued calls until pred() holds, looking at it only after each call: for a pred that only the
    // calls change. Sleeps between calls without waking, as a window system's loop does, so that it
    // takes no processor time from the programs a build runs.
    void RunUntilCalled(const std::function<bool()>& pred);

private:
    bool RunOne(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point until);

    std::thread::id m_owner;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
};
