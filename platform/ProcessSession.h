#pragma once
// Ending everything a program started: the processes of one session (or one process group), found in /proc
// by their id, whatever process groups they formed and whatever signals they ignore.
#include <sys/types.h>

namespace proc {

// The session id of the process, -1 when it cannot be read (the process has gone).
pid_t SessionOf(pid_t pid);
// Asks every process of the session to end (SIGTERM), kills what is left after graceMs (SIGKILL) and
// waits up to waitMs more. True when no process of the session is left. Only this user's processes count.
bool EndSession(pid_t session, int graceMs, int waitMs = 2000);
// The same for a process group: SIGTERM, then SIGKILL after graceMs. The caller keeps the group's leader
// unreaped, so that the group id cannot pass to a stranger meanwhile.
bool EndGroup(pid_t group, int graceMs, int waitMs = 2000);

}  // namespace proc
