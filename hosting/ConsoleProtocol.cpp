#include "hosting/ConsoleProtocol.h"

#include "platform/Descriptors.h"
#include "platform/FdIo.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace console {

bool PostMessage(int fd, std::uint32_t message)
{
    if (fd < 0)
        return false;
    // MSG_NOSIGNAL: a peer that has gone must give a failed post, not SIGPIPE.
    return fdio::Send(fd, &message, sizeof message, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof message);
}

MessageQueue::MessageQueue()
{
    if (!fdio::MakePipe(m_pipe, true))
        m_pipe[0] = m_pipe[1] = -1;
}

MessageQueue::~MessageQueue()
{
    for (int fd : m_pipe)
        fdio::Close(fd);
}

void MessageQueue::Post(std::uint32_t message)
{
    // A pipe write of 4 bytes is atomic; a full local queue (thousands of messages) cannot happen here.
    fdio::Write(m_pipe[1], &message, sizeof message);
}

static bool ReadMessage(int fd, std::uint32_t& message, bool& gone)
{
    unsigned char buf[sizeof message];
    size_t got = 0;
    while (got < sizeof buf) {
        const ssize_t n = fdio::Read(fd, buf + got, sizeof buf - got);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EAGAIN && got > 0) {
            fdio::WaitReadable(fd, -1);
            continue;
        }
        if (n == 0 || (n < 0 && errno != EAGAIN))
            gone = true;
        return false;
    }
    std::copy(buf, buf + sizeof buf, reinterpret_cast<unsigned char*>(&message));
    return true;
}

std::optional<std::uint32_t> MessageQueue::Take(int peerFd, std::chrono::milliseconds timeout)
{
    const bool forever = timeout.count() < 0;
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pollfd fds[2] = {{m_pipe[0], POLLIN, 0}, {m_peerGone ? -1 : peerFd, POLLIN, 0}};
        int wait = -1;
        if (!forever) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            wait = left.count() < 0 ? 0 : static_cast<int>(left.count());
        }
        const int n = fdio::Poll(fds, 2, wait);
        if (n <= 0)
            return std::nullopt;
        std::uint32_t message = 0;
        bool gone = false;
        if ((fds[0].revents & POLLIN) && ReadMessage(m_pipe[0], message, gone))
            return message;
        if (fds[1].revents) {
            bool peerGone = false;
            if (ReadMessage(peerFd, message, peerGone))
                return message;
            if (peerGone || (fds[1].revents & (POLLHUP | POLLERR))) {
                m_peerGone = true;
                return std::nullopt;
            }
        }
    }
}

std::string WrapperCommandLine(const std::string& wrapperName, int inputFd, int outputFd, int controlFd,
                               const std::string& program, const std::string& parameters)
{
    return "\"" + wrapperName + "\" " + std::to_string(inputFd) + " " + std::to_string(outputFd) + " " +
           std::to_string(controlFd) + " \"" + program + "\" " + parameters;
}

static bool ParseDescriptor(const std::string& text, int& fd)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < 0 || v > 1 << 20)
        return false;
    fd = static_cast<int>(v);
    return true;
}

std::optional<WrapperArguments> ParseWrapperArguments(const std::vector<std::string>& args)
{
    if (args.size() < 4)
        return std::nullopt;
    WrapperArguments a;
    if (!ParseDescriptor(args[0], a.inputFd) || !ParseDescriptor(args[1], a.outputFd) ||
        !ParseDescriptor(args[2], a.controlFd))
        return std::nullopt;
    a.program = args[3];
    for (size_t i = 4; i < args.size(); ++i)
        a.parameters += " " + args[i];
    return a;
}

std::vector<std::string> ProgramArguments(const WrapperArguments& args)
{
    std::vector<std::string> argv{args.program};
    std::string current;
    for (char c : args.parameters + " ") {
        if (c == ' ' || c == '\t') {
            if (!current.empty())
                argv.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return argv;
}

std::optional<TypedKey> InputDecoder::Feed(std::uint8_t byte)
{
    switch (m_state) {
    case 1:
        m_virtualKey = byte;
        m_state = 2;
        return std::nullopt;
    case 2:
        m_pendingControl = static_cast<std::uint32_t>(byte) + 1;
        m_state = 3;
        return std::nullopt;
    case 3:
        m_state = 0;
        return TypedKey{m_virtualKey, byte, m_pendingControl};
    default:
        if (byte == 0) {
            m_state = 1;
            return std::nullopt;
        }
        TypedKey key{0, byte, m_pendingControl};
        m_pendingControl = 0;
        return key;
    }
}

std::string TerminalBytes(const TypedKey& key)
{
    constexpr std::uint32_t RightCtrl = 0x04, LeftCtrl = 0x08;
    char c = static_cast<char>(key.character);
    if ((key.controlState & (RightCtrl | LeftCtrl)) && ((c >= '@' && c <= '_') || (c >= 'a' && c <= 'z')))
        c = static_cast<char>(c & 0x1F);
    if (c == 0)
        return std::string(1, '\0');
    return std::string(1, c);
}

}  // namespace console
