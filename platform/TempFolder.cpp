#include "platform/TempFolder.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static std::string Fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return {};
}

std::string PrivateTempFolder(const std::string& base, std::string* error)
{
    if (base.empty())
        return Fail(error, "no temporary folder");
    const std::string dir = fsys::IncludeTrailingSeparator(base);
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0)
        return Fail(error, dir + ": " + fsys::ErrnoText(errno));
    if (!S_ISDIR(st.st_mode))
        return Fail(error, dir + ": not a folder");
    const uid_t uid = ::getuid();
    if (st.st_uid == uid && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0)
        return dir;

    const std::string sub = dir + "velmo-" + std::to_string(uid);
    if (::mkdir(sub.c_str(), 0700) != 0 && errno != EEXIST)
        return Fail(error, sub + ": " + fsys::ErrnoText(errno));
    // Open without following a link, then check what was opened, so that a swap after the check is harmless.
    const int fd = ::open(sub.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, sub + ": " + (errno == ELOOP || errno == ENOTDIR ? std::string("not a private folder")
                                                                            : fsys::ErrnoText(errno)));
    struct stat own;
    const bool ok = ::fstat(fd, &own) == 0 && S_ISDIR(own.st_mode) && own.st_uid == uid &&
                    ((own.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    if (!ok)
        return Fail(error, sub + ": not a private folder");
    return sub + "/";
}
