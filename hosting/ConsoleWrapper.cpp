#include "hosting/ConsoleWrapper.h"

#include "platform/Descriptors.h"
#include "platform/FdIo.h"
#include "platform/Process.h"
#include "platform/ProcessSpawn.h"
#include "platform/Signals.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace console;

// Calls into the user-interface thread that the client can call off: a thread waiting for the main
// thread must never keep the client's owner from freeing it (the owner may be the main thread itself).
struct TConsoleWrapper::TCallState {
    std::mutex mutex;
    std::condition_variable changed;
    bool cancelled = false;
    int running = 0;
    std::thread::id runner;

    // After Cancel no call of this client runs any more, and none is running, unless the caller is that
    // call itself (OnTerminate freeing the client).
    void Cancel()
    {
        std::unique_lock<std::mutex> g(mutex);
        cancelled = true;
        changed.notify_all();
        if (running && runner != std::this_thread::get_id())
            changed.wait(g, [this] { return running == 0; });
    }
};

// Output on its way to the user-interface thread. At most one delivery is queued at a time; it takes
// everything that has arrived by the time it runs.
struct TConsoleWrapper::TOutputQueue {
    std::mutex mutex;
    std::condition_variable drained;
    std::string text;
    bool queued = false;
    bool closed = false;
};

namespace {

// The reader waits once this much is undelivered: about a second of a fast program's output.
constexpr std::size_t OutputBacklog = 8u << 20;
constexpr std::size_t ReadSize = 64u << 10;

// The relay pipe is enlarged so that a user-interface thread that drains it in bursts never slows the
// program down (64 KiB fill in a fraction of a frame).
constexpr int OutputPipeSize = 1 << 20;

}  // namespace

TConsoleWrapper::TConsoleWrapper(IMainThread& mainThread)
    : m_main(mainThread), m_calls(std::make_shared<TCallState>()), m_output(std::make_shared<TOutputQueue>())
{
}

TConsoleWrapper::~TConsoleWrapper()
{
    Stop();
    m_terminating = true;
    m_calls->Cancel();
    {
        std::lock_guard<std::mutex> g(m_output->mutex);
        m_output->closed = true;
        m_output->drained.notify_all();
    }
    SignalEvent(m_wake);
    SignalEvent(m_stopEvent);
    m_queue.Post(0);  // a quit message for the message thread
    for (std::thread* t : {&m_readThread, &m_msgThread, &m_waitThread})
        if (t->joinable())
            t->join();
    CloseChannels();
    fdio::CloseAndReset(m_outputRead);
    fdio::CloseAndReset(m_control);
    for (int* fd : {&m_stopEvent, &m_wake, &m_msgDone, &m_readDone})
        fdio::CloseAndReset(*fd);
    Reap();
    fdio::CloseAndReset(m_pidfd);
}

void TConsoleWrapper::SignalEvent(int fd)
{
    if (fd < 0)
        return;
    std::uint64_t one = 1;
    fdio::Write(fd, &one, sizeof one);
}

bool TConsoleWrapper::CallInMainThread(const std::function<void()>& fn)
{
    struct TDone {
        bool done = false;
        bool ran = false;
    };
    auto state = m_calls;
    auto done = std::make_shared<TDone>();
    m_main.Post([state, done, fn] {
        std::unique_lock<std::mutex> g(state->mutex);
        if (!state->cancelled) {
            ++state->running;
            state->runner = std::this_thread::get_id();
            g.unlock();
            fn();
            g.lock();
            --state->running;
            done->ran = true;
        }
        done->done = true;
        state->changed.notify_all();
    });
    std::unique_lock<std::mutex> g(state->mutex);
    state->changed.wait(g, [&] { return done->done || state->cancelled; });
    return done->ran;
}

void TConsoleWrapper::Start()
{
    // One client, one run: a second Start (also after a failed one) does nothing.
    if (IsRunning() || m_msgThread.joinable())
        return;
    m_finished = false;
    m_terminating = false;

    // Velmo's ends are close-on-exec from the start; Tarvik's ends become inheritable only in Tarvik's
    // own child, so no other process started meanwhile can hold them.
    int output[2], input[2], control[2];
    if (!fdio::MakePipe(output))
        throw std::runtime_error("Error creating console wrapper");
    if (!fdio::MakeSocketPair(input)) {
        fdio::Close(output[0]);
        fdio::Close(output[1]);
        throw std::runtime_error("Error creating console wrapper");
    }
    if (!fdio::MakeSocketPair(control)) {
        for (int fd : {output[0], output[1], input[0], input[1]})
            fdio::Close(fd);
        throw std::runtime_error("Error creating console wrapper");
    }
    fdio::SetPipeSize(output[0], OutputPipeSize);
    m_outputRead = output[0];
    m_inputWrite = input[0];
    m_control = control[0];
    const int tarvikOutput = output[1], tarvikInput = input[1], tarvikControl = control[1];

    m_wake = fdio::MakeEvent();
    m_msgDone = fdio::MakeEvent();
    m_readDone = fdio::MakeEvent();
    m_msgThread = std::thread([this] { MsgThread(); });
    m_readThread = std::thread([this] { ReadThread(); });

    m_commandLine = WrapperCommandLine(WrapperFileName, tarvikInput, tarvikOutput, tarvikControl, ProgramFile,
                                       Parameters);
    std::vector<std::string> argv{WrapperFile, std::to_string(tarvikInput), std::to_string(tarvikOutput),
                                  std::to_string(tarvikControl), ProgramFile};
    for (auto& p : proc::SplitParameters(Parameters))
        argv.push_back(p);
    proc::SpawnOptions options;
    options.inherit = {tarvikInput, tarvikOutput, tarvikControl};
    // Its own group: a Ctrl+C meant for Velmo's terminal must not reach Tarvik.
    options.newProcessGroup = true;
    options.workingFolder = WorkingFolder;
    pid_t pid = proc::Spawn(argv, options);
    // Only Tarvik holds its ends from here, so its end closes the output pipe and the control socket.
    fdio::Close(tarvikOutput);
    fdio::Close(tarvikInput);
    fdio::Close(tarvikControl);
    if (pid < 0)
        throw std::runtime_error("Error creating console wrapper");
    m_wrapperPid = pid;
    m_pidfd = proc::OpenProcessFd(pid);
    m_processHeld = true;
    m_stopEvent = fdio::MakeEvent();
    m_waitThread = std::thread([this] { WaitProcessThread(); });
}

bool TConsoleWrapper::IsRunning() const
{
    return m_processHeld && m_pidfd >= 0 && !proc::HasEnded(m_pidfd);
}

void TConsoleWrapper::WriteInput(const std::string& text)
{
    if (!IsRunning())
        return;
    std::lock_guard<std::mutex> g(m_inputMutex);
    if (m_inputWrite >= 0)
        fdio::Send(m_inputWrite, text.data(), text.size(), MSG_NOSIGNAL);
}

void TConsoleWrapper::ReadThread()
{
    std::string buf(ReadSize, '\0');
    for (;;) {
        pollfd fds[2] = {{m_outputRead, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (fdio::Poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) || m_terminating)
            break;
        const ssize_t n = fdio::Read(m_outputRead, buf.data(), buf.size());
        if (n <= 0)
            break;
        // A 0 byte cannot be shown; it is dropped and the rest of the chunk kept.
        std::string text;
        text.reserve(static_cast<size_t>(n));
        for (ssize_t i = 0; i < n; ++i)
            if (buf[i] != '\0')
                text += buf[i];
        if (m_terminating)
            break;
        if (!text.empty())
            HandOver(std::move(text));
    }
    SignalEvent(m_readDone);
}

void TConsoleWrapper::HandOver(std::string&& text)
{
    auto queue = m_output;
    std::unique_lock<std::mutex> g(queue->mutex);
    queue->drained.wait(g, [&] { return queue->text.size() < OutputBacklog || queue->closed || m_terminating; });
    if (queue->closed)
        return;
    if (queue->text.empty())
        queue->text = std::move(text);
    else
        queue->text += text;
    if (queue->queued)
        return;
    queue->queued = true;
    g.unlock();
    auto calls = m_calls;
    m_main.Post([this, calls, queue] {
        {
            std::lock_guard<std::mutex> state(calls->mutex);
            if (calls->cancelled)
                return;
        }
        DeliverOutput();
    });
}

void TConsoleWrapper::DeliverOutput()
{
    std::string text;
    {
        std::lock_guard<std::mutex> g(m_output->mutex);
        text.swap(m_output->text);
        m_output->queued = false;
        m_output->drained.notify_all();
    }
    // From a copy: the handler may free this client.
    if (!text.empty())
        if (auto handler = OnOutput)
            handler(text);
}

void TConsoleWrapper::MsgThread()
{
    for (;;) {
        auto message = m_queue.Take(m_control);
        if (!message)
            continue;
        if (*message == 0)
            break;
        if (*message == WM_CONSOLE_STOPPED || *message == WM_CONSOLE_ENDED) {
            m_lastMessage = *message;
            break;
        }
    }
    if (!m_terminating && m_lastMessage != 0) {
        // Tarvik has sent everything before its end notice and the pipe closes with Tarvik (nothing else
        // holds it), so waiting for the pipe's end puts all output before OnTerminate.
        pollfd p[2] = {{m_readDone, POLLIN, 0}, {m_wake, POLLIN, 0}};
        fdio::Poll(p, 2, -1);
        CallInMainThread([this] { Finish(); });
    }
    SignalEvent(m_msgDone);
}

void TConsoleWrapper::WaitProcessThread()
{
    pollfd fds[2] = {{m_pidfd, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
    fdio::Poll(fds, 2, -1);
    if ((fds[1].revents & POLLIN) || !(fds[0].revents & POLLIN))
        return;
    // Tarvik ended without a word (killed, crashed, could not start the program): the run still ends.
    m_queue.Post(WM_CONSOLE_ENDED);
}

void TConsoleWrapper::Stop()
{
    if (!IsRunning())
        return;
    SignalEvent(m_stopEvent);
    PostMessage(m_control, WM_CONSOLE_STOP);
    m_terminating = true;
    {
        std::lock_guard<std::mutex> g(m_output->mutex);
        m_output->drained.notify_all();
    }
    // Tarvik gives the program up to a second after the interrupt; a Tarvik that does not answer at all
    // is not waited for without end.
    pollfd fds[2] = {{m_pidfd, POLLIN, 0}, {m_msgDone, POLLIN, 0}};
    const int r = fdio::Poll(fds, 2, 5000);
    if (r == 0 || (!(fds[0].revents & POLLIN) && !proc::WaitProcessFd(m_pidfd, 100)))
        sig::SendToProcess(m_wrapperPid, SIGKILL);
    CloseChannels();
    Finish();
}

void TConsoleWrapper::CloseChannels()
{
    std::lock_guard<std::mutex> g(m_inputMutex);
    fdio::CloseAndReset(m_inputWrite);
}

void TConsoleWrapper::Finish()
{
    if (m_finished)
        return;
    m_finished = true;
    CloseChannels();
    m_processHeld = false;
    // Output still queued comes before the end, and none after it.
    DeliverOutput();
    // Last, from a copy: the handler may free this client.
    if (auto handler = OnTerminate)
        handler(*this);
}

void TConsoleWrapper::Reap()
{
    if (m_wrapperPid <= 0)
        return;
    if (m_pidfd >= 0 && !proc::WaitProcessFd(m_pidfd, 1000))
        sig::SendToProcess(m_wrapperPid, SIGKILL);
    proc::WaitForEnd(m_wrapperPid);
    m_wrapperPid = -1;
}
