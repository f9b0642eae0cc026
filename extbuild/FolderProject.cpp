#include "extbuild/FolderProject.h"

#include "editor/SourceForm.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

std::string Slashed(const std::string& folder)
{
    return fsys::IncludeTrailingSeparator(fsys::AbsolutePath(folder));
}

// A folder some CMake configure or Velmo's own build wrote into.
bool IsBuildFolder(const std::string& folder)
{
    return fsys::FileExists(folder + "CMakeCache.txt") || fsys::DirectoryExists(folder + "CMakeFiles");
}

const char* KindWord(TFolderBuildKind kind)
{
    return kind == TFolderBuildKind::CMake ? "cmake" : "make";
}

}  // namespace

TFolderBuildKind BuildKindOfFolder(const std::string& folder)
{
    const std::string top = Slashed(folder);
    if (fsys::FileExists(top + "CMakeLists.txt"))
        return TFolderBuildKind::CMake;
    return MakefileOf(top).empty() ? TFolderBuildKind::None : TFolderBuildKind::Make;
}

std::string MakefileOf(const std::string& folder)
{
    const std::string top = Slashed(folder);
    for (const char* name : {"GNUmakefile", "makefile", "Makefile"})
        if (fsys::FileExists(top + name))
            return top + name;
    return {};
}

std::string TFolderProject::BuildPath() const
{
    if (Kind != TFolderBuildKind::CMake)
        return Folder;
    const std::string build = BuildFolder.empty() ? "build-velmo" : BuildFolder;
    return fsys::IncludeTrailingSeparator(build.front() == '/' ? build : Folder + build);
}

std::string TFolderProject::FileName(const std::string& ownFolder) const
{
    if (fsys::IsWritableDirectory(Folder) &&
        (!fsys::EntryExists(Folder + FolderProjectFileName) || fsys::IsWritableFile(Folder + FolderProjectFileName)))
        return Folder + FolderProjectFileName;
    // One file per source folder, named after its path so that two folders never share one.
    std::string name = Folder;
    std::replace(name.begin(), name.end(), '/', '_');
    return fsys::IncludeTrailingSeparator(ownFolder) + "folders/" + name + ".vfp";
}

bool TFolderProject::Save(const std::string& ownFolder, std::string* error) const
{
    std::ostringstream text;
    text << "kind=" << KindWord(Kind) << "\nbuildfolder=" << BuildFolder << "\nbuildtype=" << BuildType
         << "\ntarget=" << Target << "\nexecutable=" << Executable << "\n";
    for (const auto& entry : CacheEntries)
        text << "cache=" << entry << "\n";
    const std::string file = FileName(ownFolder);
    if (!fsys::CreateDirectories(fsys::DirectoryOf(file))) {
        if (error)
            *error = "cannot create the folder of " + file;
        return false;
    }
    return fsys::WriteFileAtomically(file, text.str(), error);
}

std::optional<TFolderProject> TFolderProject::Open(const std::string& folder, const std::string& ownFolder)
{
    TFolderProject project;
    project.Folder = Slashed(folder);
    project.Kind = BuildKindOfFolder(project.Folder);
    if (project.Kind == TFolderBuildKind::None)
        return std::nullopt;
    std::string bytes;
    if (!fsys::ReadFile(project.FileName(ownFolder), bytes))
        return project;
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "buildfolder" && !value.empty())
            project.BuildFolder = value;
        else if (key == "buildtype" && !value.empty())
            project.BuildType = value;
        else if (key == "target")
            project.Target = value;
        else if (key == "executable")
            project.Executable = value;
        else if (key == "cache" && !value.empty())
            project.CacheEntries.push_back(value);
    }
    return project;
}

void ForEachProjectFile(const TFolderProject& project,
                        const std::function<void(const std::string& path, const std::string& name)>& fn)
{
    const std::string ownBuild = project.Kind == TFolderBuildKind::CMake ? project.BuildPath() : std::string();
    std::vector<fsys::TFileIdentity> seen;
    std::function<void(const std::string&)> walk = [&](const std::string& folder) {
        const auto id = fsys::IdentityOf(folder);
        if (!id || std::find(seen.begin(), seen.end(), *id) != seen.end())
            return;
        seen.push_back(*id);
        for (const auto& name : fsys::ListFolder(folder)) {
            const std::string path = folder + name;
            const auto status = fsys::StatusOf(path);
            if (!status)
                continue;
            if (status->Kind == fsys::TFileStatus::TKind::Folder) {
                const std::string sub = path + "/";
                if (name.front() != '.' && sub != ownBuild && !IsBuildFolder(sub))
                    walk(sub);
            } else if (status->Kind == fsys::TFileStatus::TKind::Regular) {
                fn(path, name);
            }
        }
    };
    walk(project.Folder);
}

std::vector<std::string> FortranSourcesOf(const TFolderProject& project)
{
    std::vector<std::string> sources;
    ForEachProjectFile(project, [&](const std::string& path, const std::string& name) {
        if (IsFortranFileName(name))
            sources.push_back(path);
    });
    std::sort(sources.begin(), sources.end());
    return sources;
}
