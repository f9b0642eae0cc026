// Folders: walking, making and removing them with the files in them.
#include "platform/Folders.h"

#include "platform/FileSystem.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fsys {

std::vector<std::string> ListFolder(const std::string& folder, bool* read)
{
    std::vector<std::string> names;
    DIR* d = ::opendir(folder.c_str());
    if (read)
        *read = d != nullptr;
    if (!d)
        return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(d);
    return names;
}

bool EntryExists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

std::string MakeTemporaryFolder(const std::string& prefix)
{
    std::string pattern = prefix + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        return {};
    return pattern + "/";
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool RemoveEmptyFolder(const std::string& folder) { return ::rmdir(folder.c_str()) == 0; }

bool RemoveFolderAndFiles(const std::string& folder)
{
    const std::string base = IncludeTrailingSeparator(folder);
    for (const std::string& name : ListFolder(base))
        RemoveFile(base + name);
    return RemoveEmptyFolder(base);
}

}  // namespace fsys
