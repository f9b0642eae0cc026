// The temporary folder and private folders that only this user may write.
#include "platform/PrivateFolder.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fsys {

std::string TempFolderFromEnvironment()
{
    for (const char* name : {"TMP", "TEMP", "TMPDIR"}) {
        const char* v = std::getenv(name);
        if (v && v[0] && DirectoryExists(v))
            return IncludeTrailingSeparator(AbsolutePath(v));
    }
    return {};
}

std::string PrivateBuildFolder(const std::string& folder, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return std::string();
    };
    struct stat st {};
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail(folder + ": not a folder");
    const uid_t me = ::geteuid();
    const bool shared = (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && st.st_gid != ::getegid()) ||
                        st.st_uid != me;
    const std::string base = IncludeTrailingSeparator(folder);
    if (!shared)
        return base;
    const std::string own = base + "velmo-" + std::to_string(me);
    std::string why;
    if (!MakePrivateFolder(own, &why))
        return fail(own + ": " + why);
    return own + "/";
}

bool MakePrivateFolder(const std::string& path, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return fail(ErrnoText(errno));
    // Checked through a descriptor opened without following links, so that a link or a folder that someone
    // else planted under this name is never used.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return fail(errno == ELOOP || errno == ENOTDIR ? std::string("not a private folder") : ErrnoText(errno));
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
                    ((st.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    if (!ok)
        return fail("owned by another user");
    return true;
}

std::string PrivateRuntimeFolder(std::string* error)
{
    std::string base = "/tmp";
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* v = std::getenv(name);
        if (v && v[0] == '/' && DirectoryExists(v)) {
            base = v;
            break;
        }
    }
    return PrivateBuildFolder(base, error);
}

std::string FallbackTempFolder(std::string* error)
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string base = runtime && runtime[0] == '/' && DirectoryExists(runtime) ? runtime : "/tmp";
    const std::string own = IncludeTrailingSeparator(base) + "velmo-" + std::to_string(::geteuid());
    std::string why;
    if (!MakePrivateFolder(own, &why)) {
        if (error)
            *error = own + ": " + why;
        return {};
    }
    return own + "/";
}

}  // namespace fsys
