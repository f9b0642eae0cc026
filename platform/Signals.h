#pragma once
// Signal handlers and sending signals to processes.
#include <sys/types.h>

// Signal handlers and sending signals to processes.
namespace sig {

// Installs handler for signal, with interrupted calls restarted and no further signal blocked.
void SetHandler(int signal, void (*handler)(int));
void Ignore(int signal);

// kill(2) of one process, or of every process of a group (its leader's id). False with errno set.
bool SendToProcess(pid_t pid, int signal);
bool SendToGroup(pid_t group, int signal);

}  // namespace sig
