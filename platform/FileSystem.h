#pragma once
// File-system services of the POSIX layer: files, names, reading and writing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// File-system services of the POSIX layer. Paths are UTF-8 byte strings with "/" as the separator.
namespace fsys {

bool FileExists(const std::string& path);       // a file (or a link to one), not a folder
bool IsRegularFile(const std::string& path);    // a regular file (or a link to one): no folder, pipe or device
bool DirectoryExists(const std::string& path);  // a folder (or a link to one)
bool IsWritableDirectory(const std::string& path);
bool IsWritableFile(const std::string& path);    // this process may write it

// The absolute path of the running executable (from /proc/self/exe).
std::string ExecutablePath();
std::string DirectoryOf(const std::string& path);       // "/a/b/c.f" -> "/a/b/"; "c.f" -> ""
std::string FileNameOf(const std::string& path);        // "/a/b/c.f" -> "c.f"
std::string ChangeExtension(const std::string& path, const std::string& ext);  // ext with its dot
std::string AbsolutePath(const std::string& path);      // against the current folder; no link resolution
std::string IncludeTrailingSeparator(const std::string& path);  // "" stays ""

// Reads a whole file. False with a readable reason in *error (errno text) when it cannot be read or is
// larger than maxBytes; *missing tells that the file simply does not exist.
bool ReadFile(const std::string& path, std::string& bytes, std::string* error = nullptr, bool* missing = nullptr,
              size_t maxBytes = static_cast<size_t>(-1));
// The same, handing the bytes over in order in pieces of at most 64 KiB, so that a large file needs no
// buffer of its own size. sizeHint (when given) first gets the size on disk, 0 when unknown; the file may
// still grow or shrink while it is read.
using TPieceReader = std::function<void(const char* data, size_t size)>;
bool ReadFilePieces(const std::string& path, const TPieceReader& piece, std::string* error = nullptr,
                    bool* missing = nullptr, const std::function<void(size_t)>& sizeHint = {});

// Writes a whole file so that it is never left truncated: the bytes go to a temporary file in the same
// folder, are flushed to disk, the temporary file is renamed over the target and the folder is flushed.
// The target keeps its permission bits; a link keeps pointing at the (replaced or, when dangling, created)
// file. Temporary files that killed saves left in the folder are removed. False with the reason in
// *error; the old file is then untouched.
bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* error = nullptr);

// Creates a folder and its missing parents (mode 0777 & ~umask). True when it exists afterwards.
bool CreateDirectories(const std::string& path);

// Gives a file mode 0755, so that it can be run. False with the reason in *error.
bool SetExecutable(const std::string& path, std::string* error = nullptr);

std::string ErrnoText(int err);

// When a file was last written (nanoseconds since the epoch), its size and which file it is (device and
// inode): enough to tell a file from a later one of the same name, also one put in its place with an older
// time. Empty when it does not exist or is no regular file.
struct TFileStamp {
    int64_t Modified = 0;
    int64_t Size = 0;
    uint64_t Device = 0, Inode = 0;
    bool operator==(const TFileStamp&) const = default;
};
std::optional<TFileStamp> StampOf(const std::string& path);

// What a path names (after links) and, for a regular file, its size. Empty with *err = errno when it
// cannot be looked at.
struct TFileStatus {
    enum class TKind { Regular, Folder, Other } Kind = TKind::Other;
    uint64_t Size = 0;
};
std::optional<TFileStatus> StatusOf(const std::string& path, int* err = nullptr);

// Whether two paths name the same file (same device and inode); equal paths always do.
bool SameFile(const std::string& a, const std::string& b);

// The device and inode a path names (after links): what SameFile compares. Empty when it cannot be looked at.
struct TFileIdentity {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    bool operator==(const TFileIdentity&) const = default;
};
std::optional<TFileIdentity> IdentityOf(const std::string& path);

// Writes a file of a cache, whose loss costs nothing but its making again: through a temporary file and a
// rename (never half written), but without waiting for the disk.
bool WriteCacheFile(const std::string& path, const std::string& bytes);

}  // namespace fsys
