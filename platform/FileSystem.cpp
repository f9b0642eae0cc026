// File-system services of the POSIX layer.
#include "platform/FileSystem.h"

#include "platform/FdIo.h"

#include <cerrno>
#include <cstdlib>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace fsys {

bool FileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsWritableDirectory(const std::string& path)
{
    return DirectoryExists(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool IsWritableFile(const std::string& path)
{
    return ::access(path.c_str(), W_OK) == 0;
}

std::string ExecutablePath()
{
    char buf[PATH_MAX + 1];
    ssize_t n = ::readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0)
        return {};
    return std::string(buf, static_cast<size_t>(n));
}

std::string DirectoryOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ChangeExtension(const std::string& path, const std::string& ext)
{
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

std::string AbsolutePath(const std::string& path)
{
    if (path.empty() || path[0] == '/')
        return path;
    char buf[PATH_MAX + 1];
    if (!::getcwd(buf, sizeof buf))
        return path;
    std::string cwd(buf);
    if (path == ".")
        return cwd;
    std::string_view rest(path);
    if (rest.substr(0, 2) == "./")
        rest.remove_prefix(2);
    return IncludeTrailingSeparator(cwd) + std::string(rest);
}

std::string IncludeTrailingSeparator(const std::string& path)
{
    if (path.empty() || path.back() == '/')
        return path;
    return path + '/';
}

std::string ErrnoText(int err)
{
    return std::strerror(err);
}

bool ReadFilePieces(const std::string& path, const TPieceReader& piece, std::string* error, bool* missing,
                    const std::function<void(size_t)>& sizeHint)
{
    if (missing)
        *missing = false;
    // Not blocking: opening a named pipe would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (missing)
            *missing = errno == ENOENT;
        if (error)
            *error = ErrnoText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // A folder, pipe, socket or device has no contents to read as a file (a device may never end).
        std::string reason = st.st_mode == 0 ? ErrnoText(errno) : S_ISDIR(st.st_mode) ? ErrnoText(EISDIR) : "Not a regular file";
        ::close(fd);
        if (error)
            *error = reason;
        return false;
    }
    // A regular file reads the same with O_NONBLOCK: the flag stays rather than cost two calls per file.
    if (sizeHint)
        sizeHint(st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0);
    char buf[65536];
    for (;;) {
        const ssize_t n = fdio::Read(fd, buf, sizeof buf);
        if (n < 0) {
            int err = errno;
            ::close(fd);
            if (error)
                *error = ErrnoText(err);
            return false;
        }
        if (n == 0)
            break;
        piece(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool ReadFile(const std::string& path, std::string& bytes, std::string* error, bool* missing, size_t maxBytes)
{
    std::string out;
    bool tooLarge = false;
    auto keep = [&](const char* data, size_t size) {
        if (tooLarge || size > maxBytes - out.size())
            tooLarge = true;
        else
            out.append(data, size);
    };
    auto reserve = [&](size_t size) {
        if (size > maxBytes)
            tooLarge = true;
        else
            out.reserve(size);
    };
    if (!ReadFilePieces(path, keep, error, missing, reserve))
        return false;
    if (tooLarge) {
        if (error)
            *error = ErrnoText(EFBIG) + " (over " + std::to_string(maxBytes >> 20) + " MiB)";
        return false;
    }
    bytes.swap(out);
    return true;
}

// The process's file-creation mask, read without changing it: umask() would set it process-wide for a
// moment, and a child forked by another thread in that moment would create its files world-writable.
static mode_t CurrentUmask()
{
    std::string status;
    if (ReadFile("/proc/self/status", status)) {
        auto at = status.find("\nUmask:");
        if (at != std::string::npos)
            return static_cast<mode_t>(std::strtoul(status.c_str() + at + 8, nullptr, 8)) & 0777;
    }
    return 022;
}

namespace {

// Temporary files of a save: ".<name>.velmo-XXXXXX" beside the target, locked while they are written.
constexpr std::string_view TemporaryMark = ".velmo-";

bool IsOurTemporaryName(std::string_view name)
{
    const size_t mark = name.rfind(TemporaryMark);
    return name.size() > 1 && name[0] == '.' && mark != std::string_view::npos && mark > 1 &&
           name.size() == mark + TemporaryMark.size() + 6;
}

// A save killed before its rename leaves its temporary file; no lock holds it any more. Files of another
// user, and ones that a running save holds, stay.
void RemoveStaleTemporaries(const std::string& dir)
{
    DIR* folder = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!folder)
        return;
    const uid_t me = ::geteuid();
    while (dirent* entry = ::readdir(folder)) {
        if (!IsOurTemporaryName(entry->d_name))
            continue;
        const std::string path = dir + entry->d_name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0)
            continue;
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == me &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
            named.st_dev == held.st_dev)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(folder);
}

// The file that a save through path writes: a link's final target, followed link by link, so that a link
// whose target does not exist yet gets it created. False (ELOOP) for a loop of links.
bool SaveTarget(const std::string& requested, std::string& path)
{
    path = requested;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat lst;
        if (::lstat(path.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode))
            return true;
        char buf[PATH_MAX + 1];
        const ssize_t n = ::readlink(path.c_str(), buf, PATH_MAX);
        if (n <= 0)
            return true;
        const std::string target(buf, static_cast<size_t>(n));
        path = target[0] == '/' ? target : DirectoryOf(path) + target;
    }
    errno = ELOOP;
    return false;
}

// A temporary file beside path, locked, that no cleaner has removed between its creation and the lock.
int CreateTemporary(const std::string& dir, const std::string& path, std::string& name)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = dir + "." + FileNameOf(path) + std::string(TemporaryMark) + "XXXXXX";
        const int fd = ::mkstemp(name.data());
        if (fd < 0)
            return -1;
        struct stat st {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &st) == 0 && st.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

bool SyncFolder(const std::string& dir)
{
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a folder
    ::close(fd);
    return ok;
}

}  // namespace

bool WriteFileAtomically(const std::string& requested, const std::string& bytes, std::string* error)
{
    // A link (a settings file kept elsewhere, as dotfile managers do) stays a link: its target is written.
    std::string path;
    if (!SaveTarget(requested, path)) {
        if (error)
            *error = ErrnoText(errno);
        return false;
    }
    const std::string dir = DirectoryOf(AbsolutePath(path));
    RemoveStaleTemporaries(dir);
    std::string tmpl;
    int fd = CreateTemporary(dir, path, tmpl);
    if (fd < 0) {
        if (error)
            *error = ErrnoText(errno);
        return false;
    }
    struct stat st;
    mode_t mode = 0666;
    if (::stat(path.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        mode &= ~CurrentUmask();
    }
    ::fchmod(fd, mode);
    // The data reaches the disk before the name does, and the folder's new entry after it, so that a power
    // cut leaves either the old file or the whole new one.
    bool ok = fdio::WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    int err = errno;
    if (ok && ::rename(tmpl.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    ::close(fd);  // after the rename: the lock keeps cleaners away until the name has gone
    if (ok)
        SyncFolder(dir);
    if (!ok) {
        ::unlink(tmpl.c_str());
        if (error)
            *error = ErrnoText(err);
    }
    return ok;
}

bool SetExecutable(const std::string& path, std::string* error)
{
    if (::chmod(path.c_str(), 0755) == 0)
        return true;
    if (error)
        *error = ErrnoText(errno);
    return false;
}

bool CreateDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    if (DirectoryExists(path))
        return true;
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    auto slash = p.rfind('/');
    if (slash != std::string::npos && slash > 0)
        CreateDirectories(p.substr(0, slash));
    if (::mkdir(p.c_str(), 0777) != 0 && errno != EEXIST)
        return false;
    return DirectoryExists(p);
}

std::optional<TFileStamp> StampOf(const std::string& path)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return TFileStamp{static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                      static_cast<int64_t>(st.st_size), static_cast<uint64_t>(st.st_dev),
                      static_cast<uint64_t>(st.st_ino)};
}

std::optional<TFileStatus> StatusOf(const std::string& path, int* err)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (err)
            *err = errno;
        return std::nullopt;
    }
    TFileStatus status;
    status.Kind = S_ISREG(st.st_mode)   ? TFileStatus::TKind::Regular
                  : S_ISDIR(st.st_mode) ? TFileStatus::TKind::Folder
                                        : TFileStatus::TKind::Other;
    status.Size = static_cast<uint64_t>(st.st_size);
    return status;
}

bool SameFile(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

std::optional<TFileIdentity> IdentityOf(const std::string& path)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return TFileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool WriteCacheFile(const std::string& path, const std::string& bytes)
{
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fdio::WriteAll(fd, bytes.data(), bytes.size());
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

}  // namespace fsys
