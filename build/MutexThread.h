#pragma once
#include "build/Environment.h"
#include "platform/ChildProcess.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class IMainThread;

// Result codes of every worker: the thread's own return value.
enum ThreadResult : int {
    ResultDone = 0,          // finished normally
    ResultFailed = 1,        // set at start; left when the work fails in an unexpected way
    ResultCantStart = 2,     // creating the child process failed
    ResultStopped = 3,       // stopped on request
    ResultPipe = 4,          // creating a pipe failed
    ResultDuplicate = 5,     // duplicating a pipe handle failed
    ResultReadFailed = 6,    // reading the child's output failed
    ResultNoOutput = 7,      // the analyser produced no output to analyse
};

// A thread with a stop signal that its creator holds. The thread is created suspended or running; Stop sets
// the terminate flag and sets the signal, which wakes every wait of the worker that includes it.
// The work runs on a system thread kept from an earlier worker when one is idle: a build starts a worker per
// tool, and handing the work to a thread that has just run is markedly cheaper than starting a new one on a
// processor that has gone to sleep.
class TMutexThread {
public:
    // A running start suits only a class whose Execute needs nothing of a derived constructor.
    explicit TMutexThread(bool createSuspended);
    virtual ~TMutexThread();  // stops and joins a thread that still runs
    TMutexThread(const TMutexThread&) = delete;
    TMutexThread& operator=(const TMutexThread&) = delete;

    void Resume();  // starts a suspended thread; nothing when it already started
    // Runs the work of a suspended thread on the calling thread instead, for a caller that would only wait
    // for its end: no hand-over to another thread and back. Returns the result code.
    int RunHere();
    void Stop();
    // Blocks until the work has ended; returns the result code.
    int WaitFor();

    bool Terminated() const { return m_terminated.load(); }
    int StopFd() const { return m_stop.Fd(); }
    // Readable once the work has ended: the thread's end as a waitable object.
    int FinishedFd() const { return m_finished.Fd(); }
    bool Finished() const { return m_finished.IsSet(); }
    int ReturnValue() const { return m_returnValue.load(); }

    // Scheduling priority of the thread that runs the work, as the "Process priority" setting gives it
    // (0 idle .. 6 time critical); applied by the work itself where the worker says.
    void SetPriority(int priority) { m_priority = priority; }
    int Priority() const { return m_priority; }
    static int NiceForPriority(int priority);

protected:
    virtual void Execute() = 0;
    void SetReturnValue(int code) { m_returnValue.store(code); }
    // Every class that overrides Execute calls this first in its destructor, so that its own members
    // outlive a work that may still be running.
    void Shutdown();
    // Runs on the thread after the work has ended, just before the end is signalled.
    virtual void AfterExecute() {}
    // Applies the priority to the calling thread.
    void ApplyPriority() const;

private:
    void Main();

    TSignal m_stop;
    TSignal m_finished;
    std::atomic<bool> m_terminated{false};
    std::atomic<int> m_returnValue{ResultFailed};
    int m_priority = 3;
    bool m_started = false;
    std::atomic<std::thread::id> m_runner{};
    friend class TWorkerPool;
};

// A worker with two completion callbacks delivered on the main thread as synchronised calls.
class TBaseThread : public TMutexThread {
public:
    using Callback = std::function<void(TBaseThread&)>;
    explicit TBaseThread(IMainThread* mainThread) : TMutexThread(true), m_main(mainThread) {}

    Callback OnFailure;
    Callback OnDone;
    IMainThread* MainThread() const { return m_main; }

protected:
    void DoFailure();
    void DoDone();
    // Runs fn on the main thread and waits for it (directly when there is no main thread).
    void Synchronize(const std::function<void()>& fn);

private:
    IMainThread* m_main;
};

// One child process: what to start, where, with which environment, and its exit code.
class TChildThread : public TBaseThread {
public:
    explicit TChildThread(IMainThread* mainThread) : TBaseThread(mainThread) {}

    std::string WorkingFolder;
    std::string Program;                 // first part of the command line, as text
    std::string Parameters;              // second part of the command line, as text
    std::vector<std::string> Arguments;  // what is really started: Arguments[0] is the program file
    TEnvironment Environment;
    unsigned ExitCode = 0;

    TSpawnRequest SpawnRequest() const;
};
