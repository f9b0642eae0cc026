#pragma once
// Unix-domain stream sockets of this user: a listening socket that one owner serves, and one-shot requests
// to it.
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace localsock {

// Listens at path (a socket file already there is replaced) with room for backlog connections that have
// not been accepted yet; the socket file is for this user alone. The descriptor is non-blocking and
// close-on-exec; -1 with errno set when it cannot be made.
int Listen(const std::string& path, int backlog);
// The next waiting connection (non-blocking, close-on-exec), or -1 with errno: EAGAIN when none waits.
int Accept(int listener);
// True for errors after which the listener itself is still fine but accepting needs a pause (no
// descriptors or memory left).
bool IsExhaustion(int err);
enum class ReadState { Open, Ended, Failed };
// Appends what has arrived on the non-blocking fd to into, at most up to limit bytes in all; Ended once the
// peer has closed its end.
ReadState ReadAvailable(int fd, std::string& into, size_t limit);
// The peer's user id, or -1 when it cannot be told.
long PeerUser(int fd);
// Whether the peer runs as the user of this process.
bool PeerIsThisUser(int fd);
// Connects to path and writes request, giving up after timeoutMs when the listener's backlog is full;
// false when nobody listens there or the write failed.
bool SendRequest(const std::string& path, const std::string& request, int timeoutMs);

}  // namespace localsock
