#pragma once
// Reading, writing and waiting on file descriptors.
#include <cstddef>
#include <poll.h>
#include <sys/types.h>

// Reading, writing and waiting on descriptors, again after a signal interrupts the call. Every loop over
// a pipe, socket or pseudo-terminal goes through these, so that no caller handles EINTR itself.
namespace fdio {

// read(2) that tries again when a signal interrupted it; otherwise as read(2) (errno set on -1).
ssize_t Read(int fd, void* buffer, size_t size);
// write(2) likewise: what one call took, or -1 with errno set (never EINTR).
ssize_t Write(int fd, const void* data, size_t size);
// send(2) likewise, for sockets (flags as send(2) takes them, such as MSG_NOSIGNAL).
ssize_t Send(int fd, const void* data, size_t size, int flags);
// Writes every byte. False when the descriptor fails or takes nothing (errno tells why).
bool WriteAll(int fd, const void* data, size_t size);
// poll(2) that goes on waiting after a signal for the time that was left; timeoutMs < 0 waits for ever.
int Poll(pollfd* fds, nfds_t count, int timeoutMs);
// Waits until fd can be read, or timeoutMs has passed (< 0: for ever). False on the time-out or an error.
bool WaitReadable(int fd, int timeoutMs);

}  // namespace fdio
