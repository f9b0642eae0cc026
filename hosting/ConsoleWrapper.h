#pragma once
// Velmo's side of a Console Emulator run: starts Tarvik on the user's program, hands its output to the
// user-interface thread and feeds it the user's typing. One client serves one run.
#include "hosting/ConsoleProtocol.h"
#include "platform/MainThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>

class TConsoleWrapper {
public:
    // Called in the user-interface thread with the output that has arrived since the last call, in order
    // (as much as the reader took meanwhile: pieces of any size). It must not free the client.
    using TOutputEvent = std::function<void(const std::string& text)>;
    // Called in the user-interface thread once, when the run has ended.
    using TTerminateEvent = std::function<void(TConsoleWrapper& sender)>;

    explicit TConsoleWrapper(IMainThread& mainThread);
    ~TConsoleWrapper();
    TConsoleWrapper(const TConsoleWrapper&) = delete;
    TConsoleWrapper& operator=(const TConsoleWrapper&) = delete;

    // Set before Start.
    std::string WrapperFile;  // full path of the tarvik executable to start
    std::string ProgramFile;  // full path of the user's program
    std::string Parameters;   // program parameters as the user wrote them
    std::string WorkingFolder;  // where the program runs; empty: Velmo's current folder
    TOutputEvent OnOutput;
    TTerminateEvent OnTerminate;

    // Starts Tarvik; throws std::runtime_error("Error creating console wrapper") when it cannot. Does
    // nothing while a run is going on, nor after one: a new run takes a new client.
    void Start();
    bool IsRunning() const;
    // While running: the text's bytes in one write; otherwise nothing. A failing write is ignored.
    void WriteInput(const std::string& text);
    // Ends the run at once (the program is stopped); nothing when not running.
    void Stop();
    // Runs once: releases the run's channels and calls OnTerminate.
    void Finish();

    bool Finished() const { return m_finished; }
    // The command line text of the last Start.
    const std::string& CommandLine() const { return m_commandLine; }
    // The last message the message thread took from Tarvik (WM_CONSOLE_STOPPED or WM_CONSOLE_ENDED; 0 none).
    std::uint32_t LastMessage() const { return m_lastMessage; }
    pid_t WrapperProcess() const { return m_wrapperPid; }

private:
    struct TCallState;
    struct TOutputQueue;
    bool CallInMainThread(const std::function<void()>& fn);
    // Queues output for the user-interface thread without waiting for it; blocks only while a large
    // amount is still undelivered, so a slow window holds the program back instead of filling memory.
    void HandOver(std::string&& text);
    // Runs on the user-interface thread: delivers everything queued so far.
    void DeliverOutput();
    void ReadThread();
    void MsgThread();
    void WaitProcessThread();
    void CloseChannels();
    void Reap();
    void SignalEvent(int fd);

    IMainThread& m_main;
    std::shared_ptr<TCallState> m_calls;
    std::shared_ptr<TOutputQueue> m_output;
    std::string m_commandLine;
    pid_t m_wrapperPid = -1;  // kept until reaped
    int m_pidfd = -1;
    bool m_processHeld = false;  // the process record of the run; cleared by Finish

    int m_outputRead = -1;   // output pipe, Velmo's read end
    int m_inputWrite = -1;   // input channel, Velmo's write end
    int m_control = -1;      // control socket, Velmo's end
    int m_stopEvent = -1;    // tells the wait thread to end quietly
    int m_wake = -1;         // ends the read thread when the client goes
    int m_msgDone = -1;      // readable once the message thread has ended
    int m_readDone = -1;     // readable once the read thread has reached the end of the output

    console::MessageQueue m_queue;  // the message thread's queue
    std::mutex m_inputMutex;
    std::atomic<bool> m_terminating{false};
    std::atomic<std::uint32_t> m_lastMessage{0};
    bool m_finished = false;
    std::thread m_readThread, m_msgThread, m_waitThread;
};
