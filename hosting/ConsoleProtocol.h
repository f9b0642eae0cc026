#pragma once
// What Velmo and Tarvik agree on: the message numbers on the control socket, Tarvik's command line, and the
// byte stream of typed input. Compiled into both programs; no Qt and nothing else of Velmo.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace console {

// Messages travel as 4-byte numbers (host byte order) over a socketpair; the numbers are the
// first user message number 1024 plus 1000, 1001 and 1002.
constexpr std::uint32_t WM_CONSOLE_STOP = 2024;     // Velmo -> Tarvik: stop the program now
constexpr std::uint32_t WM_CONSOLE_STOPPED = 2025;  // Tarvik -> Velmo: stopped on request, Tarvik ends
constexpr std::uint32_t WM_CONSOLE_ENDED = 2026;    // the watched process has ended

// The wrapper's file name as it appears on its command line (it lies beside Velmo's executable).
constexpr const char* WrapperFileName = "tarvik";

// Tarvik's exit codes.
constexpr int ExitNormal = 0;
constexpr int ExitCannotStart = 1;
constexpr int ExitTooFewArguments = 2;

// Sends one message. False when the peer has gone (the post "to a thread that no longer exists").
bool PostMessage(int fd, std::uint32_t message);

// A thread's message queue: messages from the peer on a socket plus messages posted from inside the
// process. Take() waits for the next one from either.
class MessageQueue {
public:
    MessageQueue();
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Posts from another thread of this process; never blocks.
    void Post(std::uint32_t message);
    // The next message, from the local queue or from peerFd (-1: none). Without a limit when timeout is
    // negative. No value when the time is up, or once when the peer has just gone (PeerGone()); its
    // socket is ignored from then on.
    std::optional<std::uint32_t> Take(int peerFd, std::chrono::milliseconds timeout = std::chrono::milliseconds(-1));
    bool PeerGone() const { return m_peerGone; }

private:
    int m_pipe[2] = {-1, -1};
    bool m_peerGone = false;
};

// The command line text "\"%s\" %d %d %d \"%s\" %s": wrapper name, input descriptor, output descriptor,
// control descriptor, program path and the parameters as given (may be empty, which leaves a final blank).
std::string WrapperCommandLine(const std::string& wrapperName, int inputFd, int outputFd, int controlFd,
                               const std::string& program, const std::string& parameters);

// Tarvik's view of its arguments (argv[1] onwards).
struct WrapperArguments {
    int inputFd = -1;
    int outputFd = -1;
    int controlFd = -1;
    std::string program;
    std::string parameters;  // arguments 5 and later, each after one blank: " -n 5"
};
// No value when fewer than four arguments are given or a descriptor is not a decimal number.
std::optional<WrapperArguments> ParseWrapperArguments(const std::vector<std::string>& args);

// The argument vector that the joined parameters give the program: the path, then the parameters split at
// blanks (a parameter that was quoted with blanks inside arrives as several).
std::vector<std::string> ProgramArguments(const WrapperArguments& args);

// Decoder of the input byte stream. A byte other than 0 is one typed character; 0 starts a 4-byte escape
// (0, virtual-key code, value v, character) that types the character with control-key state v + 1, a state
// that also applies to the next plain character.
struct TypedKey {
    std::uint8_t virtualKey = 0;  // 0 for a plain character
    std::uint8_t character = 0;
    std::uint32_t controlState = 0;
};
class InputDecoder {
public:
    std::optional<TypedKey> Feed(std::uint8_t byte);

private:
    int m_state = 0;
    std::uint8_t m_virtualKey = 0;
    std::uint32_t m_pendingControl = 0;
};

// The bytes that a typed key puts on a terminal: the character, or its control code when a Ctrl key is
// held in the control-key state.
std::string TerminalBytes(const TypedKey& key);

}  // namespace console
