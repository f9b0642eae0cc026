#pragma once
// The user-interface thread as the core sees it.
#include <functional>

// The user-interface thread as the core sees it. Worker threads never touch a window: they hand work to the
// user-interface thread through this interface. The GUI implements it with a queue of calls that the Qt
// event loop drains (TQtMainThread); tests and tools without windows use MainThreadLoop.
class IMainThread {
public:
    virtual ~IMainThread() = default;
    // Runs fn on the user-interface thread and returns when it has run (a synchronised call).
    virtual void Synchronize(const std::function<void()>& fn) = 0;
    // Queues fn for the user-interface thread and returns at once (a posted message).
    virtual void Post(std::function<void()> fn) = 0;
};
