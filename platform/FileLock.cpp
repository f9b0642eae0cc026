// An exclusive advisory lock on a file.
#include "platform/FileLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fsys {

TFileLock::~TFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd);  // closing releases the lock
}

TFileLock::TResult TFileLock::TryLock(const std::string& path)
{
    if (m_fd >= 0)
        return TResult::Held;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return TResult::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return taken ? TResult::Taken : TResult::Failed;
    }
    m_fd = fd;
    return TResult::Held;
}

}  // namespace fsys
