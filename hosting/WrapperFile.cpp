#include "hosting/WrapperFile.h"

#include "hosting/ConsoleProtocol.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/PrivateFolder.h"

#include <cstdlib>

extern "C" const char velmo_tarvik_begin[];
extern "C" const char velmo_tarvik_end[];

namespace wrapper_file {

std::string_view EmbeddedBytes()
{
    return std::string_view(velmo_tarvik_begin, static_cast<size_t>(velmo_tarvik_end - velmo_tarvik_begin));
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
    return fsys::SetExecutable(path, error);
}

std::string Write(const std::string& folder, std::string* error)
{
    std::string path;
    if (!folder.empty() && fsys::IsWritableDirectory(folder) && WriteInto(folder, path, error))
        return path;
    std::string runtime = RuntimeFolder();
    if (runtime.empty() || !fsys::MakePrivateFolder(runtime.substr(0, runtime.size() - 1))) {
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
    return fsys::RemoveFile(path) || !fsys::EntryExists(path);
}

}  // namespace wrapper_file
