#include "hosting/WrapperFile.h"

#include "hosting/ConsoleProtocol.h"
#include "platform/FileSystem.h"
#include "platform/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

extern "C" const char velmo_tarvik_begin[];
extern "C" const char velmo_tarvik_end[];

namespace wrapper_file {

std::string_view EmbeddedBytes()
{
    return std::string_view(velmo_tarvik_begin, static_cast<size_t>(velmo_tarvik_end - velmo_tarvik_begin));
}

// A private folder: created with 0700, and used only when it is a real folder owned by this user with
// no access for others (never one that someone else planted).
static bool PrivateFolder(const std::string& path)
{
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0)
        return false;
    return true;
}

std::string RuntimeFolder()
{
    const std::string base = fsys::PrivateRuntimeFolder();
    return base.empty() ? std::string() : base + "velmo/";
}

static bool WriteInto(const std::string& folder, std::string& path, std::string* error)
{
    path = fsys::IncludeTrailingSeparator(folder) + console::WrapperFileName;
    auto bytes = EmbeddedBytes();
    if (!fsys::WriteFileAtomically(path, std::string(bytes), error))
        return false;
    if (chmod(path.c_str(), 0755) != 0) {
        if (error)
            *error = fsys::ErrnoText(errno);
        return false;
    }
    return true;
}

std::string Write(const std::string& folder, std::string* error)
{
    std::string path;
    if (!folder.empty() && fsys::IsWritableDirectory(folder) && WriteInto(folder, path, error))
        return path;
    std::string runtime = RuntimeFolder();
    if (runtime.empty() || !PrivateFolder(runtime.substr(0, runtime.size() - 1))) {
        if (error)
            *error = "cannot use the folder " + runtime;
        return "";
    }
    if (WriteInto(runtime, path, error))
        return path;
    return "";
}

bool Delete(const std::string& path)
{
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace wrapper_file
