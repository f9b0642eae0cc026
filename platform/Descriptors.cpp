#include "platform/Descriptors.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fdio {

void Close(int fd)
{
    // Not again after EINTR: on Linux the descriptor is gone either way, and another thread may reuse it.
    if (fd >= 0)
        ::close(fd);
}

void CloseAndReset(int& fd)
{
    Close(fd);
    fd = -1;
}

bool MakePipe(int ends[2], bool nonBlocking)
{
    return ::pipe2(ends, O_CLOEXEC | (nonBlocking ? O_NONBLOCK : 0)) == 0;
}

bool MakeSocketPair(int ends[2])
{
    return ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0;
}

int MakeEvent()
{
    return ::eventfd(0, EFD_CLOEXEC);
}

void SetPipeSize(int fd, int bytes)
{
    ::fcntl(fd, F_SETPIPE_SZ, bytes);
}

void SetCloseOnExec(int fd)
{
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags >= 0)
        ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

void SetNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

}  // namespace fdio
