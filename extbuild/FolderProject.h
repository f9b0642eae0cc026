#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A folder that brings its own build (CMakeLists.txt or a Makefile at its top), opened as a project: the
// user's files stay as they are; what Velmo keeps about it lives in a small file of its own.
enum class TFolderBuildKind { None, CMake, Make };

// CMake wins when both are there: a CMake project's Makefile is usually generated or a wrapper.
TFolderBuildKind BuildKindOfFolder(const std::string& folder);
// The makefile GNU make would read in the folder (GNUmakefile, makefile, Makefile); empty for none.
std::string MakefileOf(const std::string& folder);

struct TFolderProject {
    std::string Folder;  // absolute, ending in "/"
    TFolderBuildKind Kind = TFolderBuildKind::None;
    std::string BuildFolder = "build-velmo";  // relative to Folder unless absolute
    std::string BuildType = "Debug";
    std::vector<std::string> CacheEntries;  // NAME=value or NAME:TYPE=value, each one -D
    std::string Target;      // empty: all
    std::string Executable;  // the program Run and Debug start

    // Where the tool runs: the build folder for CMake, the folder itself for make.
    std::string BuildPath() const;

    // The project file: beside the user's files when their folder takes it, else under ownFolder.
    std::string FileName(const std::string& ownFolder) const;
    bool Save(const std::string& ownFolder, std::string* error = nullptr) const;
    // The project of a folder: its saved settings when there are any, else the defaults. Empty when the folder
    // brings no build of its own.
    static std::optional<TFolderProject> Open(const std::string& folder, const std::string& ownFolder);
};

constexpr const char* FolderProjectFileName = "velmo-folder.vfp";

// Calls fn with the path and name of every regular file under the project's folder, hidden folders and build
// folders (the project's own and any folder CMake has configured) left out; a link back up the tree is walked once.
void ForEachProjectFile(const TFolderProject& project,
                        const std::function<void(const std::string& path, const std::string& name)>& fn);

// The Fortran sources under the folder, sorted, as absolute paths: hidden folders, build folders (the
// project's own and any folder CMake has configured) left out.
std::vector<std::string> FortranSourcesOf(const TFolderProject& project);
