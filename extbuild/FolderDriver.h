#pragma once
// The build driver of a folder that brings its own build: Compile and Compile All run the folder's CMake or
// make build (its output, progress and diagnostics reported as the driver's own), Run and Debug then start the
// folder's chosen program in the host "Run with" names, as for any project.
#include "build/RunDriver.h"
#include "extbuild/FolderProject.h"

#include <functional>
#include <string>
#include <vector>

class TFolderDriver : public TRunDriver {
public:
    // steps: BuildSteps::Compile, CompileAndRun, Debug or Execute; the analyser is not part of them.
    TFolderDriver(IMainThread* mainThread, IBuildNotify* notify, TFolderProject folder, uint8_t steps,
                   TBuildSettings settings);
    ~TFolderDriver() override { Shutdown(); }

    // On the user-interface thread, when the project names no program and the build made more than one:
    // the one to run (empty: none), chosen from the candidates.
    std::function<std::string(const std::vector<std::string>& candidates)> ChooseExecutable;
    // On the user-interface thread, once a program has been chosen for a project that named none: to keep it.
    std::function<void(const std::string& executable)> KeepExecutable;

    // The programs of the folder's build: a CMake build's executable targets (the chosen target's alone when it
    // is one), for make the programs under the folder.
    static std::vector<std::string> ExecutablesOf(const TFolderProject& folder);
    // The include folders of a configured CMake build's compiles, for the analysis of the folder's sources.
    static std::vector<std::string> IncludeFoldersOf(const TFolderProject& folder);

protected:
    bool BuildProgram() override;

private:
    bool BuildFolder();
    bool FindProgram();

    TFolderProject m_folder;
};
