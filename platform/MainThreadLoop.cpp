// A plain event loop standing in for the user-interface thread (in tests and tools).
#include "platform/MainThreadLoop.h"

MainThreadLoop::MainThreadLoop() : m_owner(std::this_thread::get_id()) {}

void MainThreadLoop::Synchronize(const std::function<void()>& fn)
{
    if (std::this_thread::get_id() == m_owner) {
        fn();
        return;
    }
    std::mutex doneMutex;
    std::condition_variable doneCv;
    bool done = false;
    Post([&] {
        fn();
        std::lock_guard<std::mutex> g(doneMutex);
        done = true;
        doneCv.notify_all();
    });
    std::unique_lock<std::mutex> g(doneMutex);
    doneCv.wait(g, [&] { return done; });
}

void MainThreadLoop::Post(std::function<void()> fn)
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_queue.push_back(std::move(fn));
    m_wake.notify_all();
}

bool MainThreadLoop::RunOne(std::unique_lock<std::mutex>& lock, std::chrono::steady_clock::time_point until)
{
    if (m_queue.empty() && !m_wake.wait_until(lock, until, [this] { return !m_queue.empty(); }))
        return false;
    auto fn = std::move(m_queue.front());
    m_queue.pop_front();
    lock.unlock();
    fn();
    lock.lock();
    return true;
}

bool MainThreadLoop::RunUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        lock.unlock();
        if (pred())
            return true;
        lock.lock();
        if (std::chrono::steady_clock::now() >= until)
            break;
        // Wake at least every 10 ms to look at pred() again: it may change without a queued call.
        RunOne(lock, std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(10)));
    }
    lock.unlock();
    return pred();
}

void MainThreadLoop::RunFor(std::chrono::milliseconds time)
{
    RunUntil([] { return false; }, time);
}

void MainThreadLoop::RunUntilCalled(const std::function<bool()>& pred)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        lock.unlock();
        if (pred())
            return;
        lock.lock();
        m_wake.wait(lock, [this] { return !m_queue.empty(); });
        auto fn = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        fn();
        lock.lock();
    }
}
