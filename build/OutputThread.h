#pragma once
#include "build/MutexThread.h"

// Runs a console tool without a window, collects everything it writes to standard output and standard
// error (its standard input reads end of input) and hands the text over when the tool has ended.
// Reads are event-driven: output, the child's end and a stop are noticed at once, and output written just
// before the end is read to the last byte. When the tool ends, whatever it left running in its process
// group is ended too, so no child outlives the worker.
class TOutputThread : public TChildThread {
public:
    explicit TOutputThread(IMainThread* mainThread) : TChildThread(mainThread) {}

    const std::string& Output() const { return m_output; }
    // A signal of the caller's (a file descriptor that becomes readable) that stops the tool as Stop does:
    // for a worker that runs on its caller's thread, where nobody else is left to call Stop.
    int CallerStopFd = -1;

    static constexpr size_t ChunkSize = 16367;
    // How long a stopped tool may take to clean up before it is killed.
    static constexpr int StopGraceMs = 2000;

    ~TOutputThread() override { Shutdown(); }

protected:
    void Execute() override;

private:
    std::string m_output;
};

// Starts a program with a visible window (inside a terminal window unless InTerminal is false) and waits
// for it: for the program itself, not for the terminal. OnStart fires, synchronised, right after the child
// exists.
class TExecuteThread : public TChildThread {
public:
    explicit TExecuteThread(IMainThread* mainThread) : TChildThread(mainThread) {}

    Callback OnStart;
    bool InTerminal = true;
    std::string Title;  // the terminal window's title; the program when empty
    bool HoldOpen = false;  // the window stays open after the program until a key is pressed

    ~TExecuteThread() override { Shutdown(); }

protected:
    void Execute() override;

private:
    void ExecuteInTerminal();
};
