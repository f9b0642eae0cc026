#pragma once
#include "build/CompilerParser.h"
#include "extbuild/FolderProject.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One run of a build tool: its argument vector (never through a shell), the folder it runs in, and the
// folder CMake's own messages name their files against.
struct TToolCommand {
    std::vector<std::string> Arguments;
    std::string Folder;
    std::string SourceFolder;
    bool Configure = false;  // a CMake configure, which marks the build folder as configured when it succeeds
    std::vector<std::string> Environment{};  // NAME=value lines set on top of Velmo's own environment
};

// The runs of Compile (or, with clean, Compile All) of a folder project, in order; an empty list with the
// reason in Error when it cannot be built: a missing tool (with the package to install), a build folder that
// is not Velmo's. A CMake build folder is configured first when it has never been, when its settings changed or
// when a CMakeLists.txt (or .cmake file) is newer than its last configure.
struct TBuildPlan {
    std::vector<TToolCommand> Commands;
    std::string Error;
};
TBuildPlan PlanBuild(const TFolderProject& project, bool clean, int workers);

// Whether the CMake build folder must be configured before it is built.
bool NeedsConfigure(const TFolderProject& project);
// Marks the build folder as configured with the project's settings; call it after a configure succeeded.
bool MarkConfigured(const TFolderProject& project, std::string* error = nullptr);

// The explicit targets of the folder's makefile as make itself reads them (its database, `make -qp`), the default
// goal first, then in the order the makefile writes them: no pattern rules or special targets (".PHONY"). When
// make cannot tell, a scan of the makefile's text, which leaves out names made of variables.
std::vector<std::string> MakeTargetsOf(const std::string& makefile);
// The same from the two sources themselves: make's database as `make -qp` prints it (empty when the text holds
// none) and the scan of a makefile's text.
std::optional<std::vector<std::string>> TargetsOfMakeDatabase(const std::string& database,
                                                              const std::vector<std::string>& writtenOrder = {});
std::vector<std::string> ScanMakeTargets(const std::string& makefile);

// What a tool run reports as it goes, all on the thread that runs it.
struct TToolEvents {
    std::function<void(const std::string&)> Output;  // each piece of text as it comes
    std::function<void(int done, int total)> Progress;
    std::function<void(std::vector<TCompilerMessage>)> Messages;  // file names absolute
    std::function<void(const TToolCommand&)> Starting = {};      // each run of a plan, before it starts
};
struct TToolResult {
    bool Started = false;
    bool Stopped = false;
    unsigned ExitCode = 0;
    std::string Error;  // why it did not start
    bool Succeeded() const { return Started && !Stopped && ExitCode == 0; }
};

// Runs the command to its end, or until stopFd (when >= 0) becomes readable: then the tool's whole process
// group is asked to end and killed after a grace time, and nothing of it is left running.
TToolResult RunToolCommand(const TToolCommand& command, const TToolEvents& events, int stopFd = -1,
                           TKindLabels labels = {});

// Runs the plan's commands one after another, stopping at the first that does not succeed; a configure that
// succeeded marks the build folder as Velmo's with the project's settings.
TToolResult RunBuildPlan(const TFolderProject& project, const TBuildPlan& plan, const TToolEvents& events,
                         int stopFd = -1, TKindLabels labels = {});
