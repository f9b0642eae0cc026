// Unix-domain stream sockets of this user.
#include "platform/LocalSocket.h"

#include "platform/FdIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace localsock {

namespace {

bool Address(const std::string& path, sockaddr_un& addr)
{
    addr = {};
    if (path.empty() || path.size() >= sizeof addr.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

int Listen(const std::string& path, int backlog)
{
    sockaddr_un addr;
    if (!Address(path, addr))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(path.c_str());
    // Peers of another user are refused on connection as well; the mode keeps them from connecting.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::chmod(path.c_str(), 0600) != 0 ||
        ::listen(fd, backlog) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

int Accept(int listener)
{
    int fd;
    while ((fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) < 0 && errno == EINTR) {
    }
    return fd;
}

bool IsExhaustion(int err)
{
    return err == EMFILE || err == ENFILE || err == ENOBUFS || err == ENOMEM;
}

ReadState ReadAvailable(int fd, std::string& into, size_t limit)
{
    char buf[4096];
    while (into.size() < limit) {
        const ssize_t n = fdio::Read(fd, buf, std::min(sizeof buf, limit - into.size()));
        if (n > 0)
            into.append(buf, static_cast<size_t>(n));
        else if (n == 0)
            return ReadState::Ended;
        else
            return errno == EAGAIN || errno == EWOULDBLOCK ? ReadState::Open : ReadState::Failed;
    }
    return ReadState::Open;
}

bool PeerIsThisUser(int fd)
{
    return PeerUser(fd) == static_cast<long>(::getuid());
}

long PeerUser(int fd)
{
    struct ucred cred {};
    socklen_t len = sizeof cred;
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 ? static_cast<long>(cred.uid) : -1;
}

bool SendRequest(const std::string& path, const std::string& request, int timeoutMs)
{
    sockaddr_un addr;
    if (!Address(path, addr))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A full backlog would otherwise keep connect waiting without end.
    timeval limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    for (size_t done = 0; ok && done < request.size();) {
        const ssize_t n = fdio::Send(fd, request.data() + done, request.size() - done, MSG_NOSIGNAL);
        ok = n > 0;
        if (ok)
            done += static_cast<size_t>(n);
    }
    ::close(fd);
    return ok;
}

}  // namespace localsock
