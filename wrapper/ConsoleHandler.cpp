#include "wrapper/ConsoleHandler.h"

#include "hosting/ConsoleProtocol.h"
#include "platform/Descriptors.h"
#include "platform/FdIo.h"

#include <cerrno>
#include <unistd.h>

void TOutputGate::Open()
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_open = true;
    m_changed.notify_all();
}

void TOutputGate::Shut()
{
    std::lock_guard<std::mutex> g(m_mutex);
    m_open = false;
}

void TOutputGate::WaitOpen()
{
    std::unique_lock<std::mutex> g(m_mutex);
    m_changed.wait(g, [this] { return m_open; });
}

TConsoleHandler::TConsoleHandler(int master, int input, int output)
    : m_master(master), m_input(input), m_output(output), m_stop(fdio::MakeEvent())
{
    // Both threads run before the handler is handed back, as the ready events made sure on the console.
    m_writeThread = std::thread([this] { WriteThread(); });
    m_readThread = std::thread([this] { ReadOutputThread(); });
}

TConsoleHandler::~TConsoleHandler()
{
    std::uint64_t one = 1;
    fdio::Write(m_stop, &one, sizeof one);
    m_gate.Open();
    // Both threads wait on the stop descriptor as well, so both end here.
    if (m_writeThread.joinable())
        m_writeThread.join();
    if (m_readThread.joinable())
        m_readThread.join();
    fdio::Close(m_stop);
}

void TConsoleHandler::ReadOutputThread()
{
    char buf[8191];
    bool velmoGone = false;
    for (;;) {
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_stop, POLLIN, 0}};
        if (fdio::Poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
            break;
        const ssize_t n = fdio::Read(m_master, buf, sizeof buf);
        if (n < 0 && errno == EAGAIN)
            continue;
        if (n <= 0)  // EIO: nobody holds the terminal any more
            break;
        m_gate.WaitOpen();
        // Once Velmo has gone its pipe is broken; keep draining so the program never blocks on its output.
        m_writing = true;
        if (!velmoGone && !fdio::WriteAll(m_output, buf, static_cast<size_t>(n)))
            velmoGone = true;
        m_writing = false;
        m_forwarded += static_cast<std::uint64_t>(n);
    }
    std::lock_guard<std::mutex> g(m_doneMutex);
    m_readDone = true;
    m_doneChanged.notify_all();
}

void TConsoleHandler::DrainOutput(std::chrono::milliseconds idle)
{
    std::unique_lock<std::mutex> g(m_doneMutex);
    std::uint64_t last = m_forwarded;
    while (!m_doneChanged.wait_for(g, idle, [this] { return m_readDone; })) {
        // A write that Velmo has not taken yet is progress too: its reader is only slower.
        std::uint64_t now = m_forwarded;
        if (now == last && !m_writing)
            return;
        last = now;
    }
}

bool TConsoleHandler::TypeBytes(const char* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t n = fdio::Write(m_master, bytes, size);
        if (n > 0) {
            bytes += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EAGAIN) {
            // The program is not reading and the terminal's input buffer is full: let its output flow
            // while waiting, or it could block writing and never read again.
            m_gate.Open();
            pollfd fds[2] = {{m_master, POLLOUT, 0}, {m_stop, POLLIN, 0}};
            fdio::Poll(fds, 2, 50);
            m_gate.Shut();
            if (fds[1].revents & POLLIN)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

void TConsoleHandler::WriteThread()
{
    console::InputDecoder decoder;
    char buf[1023];
    for (;;) {
        // Velmo's input ends only when Velmo closes it: the stop descriptor ends the wait as well.
        pollfd fds[2] = {{m_input, POLLIN, 0}, {m_stop, POLLIN, 0}};
        if (fdio::Poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN))
            break;
        const ssize_t n = fdio::Read(m_input, buf, sizeof buf);
        if (n <= 0)
            break;
        m_gate.Shut();
        for (ssize_t i = 0; i < n; ++i) {
            if (auto key = decoder.Feed(static_cast<std::uint8_t>(buf[i]))) {
                std::string bytes = console::TerminalBytes(*key);
                if (!TypeBytes(bytes.data(), bytes.size()))
                    break;
            }
        }
        m_gate.Open();
    }
}
