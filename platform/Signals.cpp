// Signal handlers and sending signals to processes.
#include "platform/Signals.h"

#include <csignal>

namespace sig {

void SetHandler(int signal, void (*handler)(int))
{
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(signal, &sa, nullptr);
}

void Ignore(int signal)
{
    std::signal(signal, SIG_IGN);
}

bool SendToProcess(pid_t pid, int signal)
{
    return ::kill(pid, signal) == 0;
}

bool SendToGroup(pid_t group, int signal)
{
    return ::kill(-group, signal) == 0;
}

}  // namespace sig
