#include "extbuild/ExternalBuild.h"

#include "build/Environment.h"
#include "extbuild/CMakeFileApi.h"
#include "extbuild/ToolOutputReader.h"
#include "platform/ChildProcess.h"
#include "platform/FdIo.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cerrno>
#include <regex>
#include <sstream>

namespace {

// Written into a build folder that Velmo made: its configure settings, and the sign that it is Velmo's.
constexpr const char* OwnMark = ".velmo-build";
constexpr int StopGraceMs = 2000;

std::string ConfigureSignature(const TFolderProject& project)
{
    std::string text = "folder=" + project.Folder + "\nbuildtype=" + project.BuildType + "\n";
    for (const auto& entry : project.CacheEntries)
        text += "cache=" + entry + "\n";
    return text;
}

// Whether a build folder may be configured and built into: it is missing or empty, or Velmo made it.
bool IsOurBuildFolder(const std::string& build)
{
    return !fsys::EntryExists(build) || fsys::FileExists(build + OwnMark) || fsys::ListFolder(build).empty();
}

// The newest stamp of the project's CMake scripts.
int64_t NewestScript(const TFolderProject& project)
{
    int64_t newest = 0;
    ForEachProjectFile(project, [&](const std::string& path, const std::string& name) {
        if (name == "CMakeLists.txt" || name.ends_with(".cmake"))
            if (const auto stamp = fsys::StampOf(path))
                newest = std::max(newest, stamp->Modified);
    });
    return newest;
}

std::string MissingTool(const char* program, const char* package)
{
    return std::string(program) + " was not found on PATH: install the package " + package +
           " (apt-get install " + package + ")";
}

}  // namespace

bool NeedsConfigure(const TFolderProject& project)
{
    const std::string build = project.BuildPath();
    std::string mark;
    if (!fsys::FileExists(build + "CMakeCache.txt") || !fsys::FileExists(build + "build.ninja") ||
        !fsys::ReadFile(build + OwnMark, mark) || mark != ConfigureSignature(project))
        return true;
    const std::string index = NewestReplyIndex(build);
    const auto configured = index.empty() ? std::nullopt : fsys::StampOf(build + ".cmake/api/v1/reply/" + index);
    return !configured || NewestScript(project) > configured->Modified;
}

bool MarkConfigured(const TFolderProject& project, std::string* error)
{
    return fsys::WriteFileAtomically(project.BuildPath() + OwnMark, ConfigureSignature(project), error);
}

std::vector<std::string> ScanMakeTargets(const std::string& makefile)
{
    std::string bytes;
    std::vector<std::string> targets;
    if (!fsys::ReadFile(makefile, bytes))
        return targets;
    // "name other: prerequisites", but not "name := value" or "name ::= value" (assignments) nor a recipe line.
    static const std::regex rule(R"(^([^\s#:=][^:=#]*?)\s*::?(?![=:])(.*)$)");
    std::istringstream lines(bytes);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (line.empty() || line.front() == '\t' || !std::regex_match(line, m, rule))
            continue;
        std::istringstream names(m[1].str());
        for (std::string name; names >> name;)
            if (name.front() != '.' && name.find_first_of("%$") == std::string::npos &&
                std::find(targets.begin(), targets.end(), name) == targets.end())
                targets.push_back(name);
    }
    return targets;
}

std::optional<std::vector<std::string>> TargetsOfMakeDatabase(const std::string& database,
                                                              const std::vector<std::string>& writtenOrder)
{
    // The "# Files" part lists every file make knows; those only named as prerequisites or makefiles follow a
    // "# Not a target:" line. A target-specific variable ("prog: FC = ifort") is no rule.
    static const std::regex rule(R"(^([^\s#%:=][^:=]*?)::?(?![=:])(.*)$)");
    static const std::regex variable(R"(^\s*\S+\s*(:{1,3}|\+|\?|!)?=)");
    std::istringstream lines(database);
    std::vector<std::string> found;
    std::string defaultGoal;
    bool inFiles = false, sawFiles = false, notTarget = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(".DEFAULT_GOAL := "))
            defaultGoal = line.substr(17);
        if (line == "# Files") {
            inFiles = sawFiles = true;
            continue;
        }
        if (!inFiles)
            continue;
        if (line.starts_with("# files hash-table stats") || line.starts_with("# Finished Make data base"))
            break;
        if (line == "# Not a target:") {
            notTarget = true;
            continue;
        }
        std::smatch m;
        if (!std::exchange(notTarget, false) && std::regex_match(line, m, rule) &&
            !std::regex_search(m[2].str(), variable)) {
            const std::string name = m[1].str();
            if (name.front() != '.' && std::find(found.begin(), found.end(), name) == found.end())
                found.push_back(name);
        }
    }
    if (!sawFiles)
        return std::nullopt;
    // The database follows make's hash order: the default goal, then the makefile's own order, then the rest.
    std::vector<std::string> ordered;
    const auto take = [&](const std::string& name) {
        if (std::find(found.begin(), found.end(), name) != found.end() &&
            std::find(ordered.begin(), ordered.end(), name) == ordered.end())
            ordered.push_back(name);
    };
    take(defaultGoal);
    for (const auto& name : writtenOrder)
        take(name);
    std::sort(found.begin(), found.end());
    for (const auto& name : found)
        take(name);
    return ordered;
}

std::vector<std::string> MakeTargetsOf(const std::string& makefile)
{
    std::vector<std::string> written = ScanMakeTargets(makefile);
    if (!CanExecute("make"))
        return written;
    // Question mode runs no recipe of the targets; the database is printed even when the default goal could
    // not be made. The C locale keeps the database's own words as they are read here.
    const std::string folder = fsys::DirectoryOf(makefile);
    TToolCommand query{{"make", "-qp", "-f", makefile}, folder, folder};
    query.Environment = {"LC_ALL=C"};
    std::string database;
    TToolEvents events;
    events.Output = [&](const std::string& text) { database += text; };
    if (RunToolCommand(query, events).Started)
        if (auto targets = TargetsOfMakeDatabase(database, written))
            return *targets;
    return written;
}

TBuildPlan PlanBuild(const TFolderProject& project, bool clean, int workers)
{
    TBuildPlan plan;
    const std::string jobs = std::to_string(std::max(1, workers));
    if (project.Kind == TFolderBuildKind::Make) {
        if (!CanExecute("make")) {
            plan.Error = MissingTool("make", "make");
            return plan;
        }
        const TToolCommand base{{"make"}, project.Folder, project.Folder};
        if (clean) {
            const auto targets = MakeTargetsOf(MakefileOf(project.Folder));
            if (std::find(targets.begin(), targets.end(), "clean") != targets.end()) {
                TToolCommand cleanRun = base;
                cleanRun.Arguments.push_back("clean");
                plan.Commands.push_back(cleanRun);
            }
        }
        TToolCommand build = base;
        build.Arguments.push_back("-j" + jobs);
        if (!project.Target.empty())
            build.Arguments.push_back(project.Target);
        plan.Commands.push_back(build);
        return plan;
    }
    if (project.Kind != TFolderBuildKind::CMake) {
        plan.Error = project.Folder + " holds neither CMakeLists.txt nor a Makefile";
        return plan;
    }
    if (!CanExecute("cmake")) {
        plan.Error = MissingTool("cmake", "cmake");
        return plan;
    }
    if (!CanExecute("ninja")) {
        plan.Error = MissingTool("ninja", "ninja-build");
        return plan;
    }
    const std::string build = project.BuildPath();
    if (!IsOurBuildFolder(build)) {
        plan.Error = "The build folder " + build +
                     " holds files that Velmo did not make: choose another build folder in the project's options";
        return plan;
    }
    if (NeedsConfigure(project)) {
        TToolCommand configure{{"cmake", "-S", project.Folder, "-B", build, "-G", "Ninja",
                                "-DCMAKE_BUILD_TYPE=" + project.BuildType, "-DCMAKE_COLOR_DIAGNOSTICS=OFF"},
                               project.Folder, project.Folder, true};
        for (const auto& entry : project.CacheEntries)
            configure.Arguments.push_back("-D" + entry);
        plan.Commands.push_back(configure);
    }
    TToolCommand run{{"cmake", "--build", build, "--parallel", jobs}, build, project.Folder};
    if (!project.Target.empty())
        run.Arguments.insert(run.Arguments.end(), {"--target", project.Target});
    if (clean)
        run.Arguments.push_back("--clean-first");
    plan.Commands.push_back(run);
    return plan;
}

TToolResult RunToolCommand(const TToolCommand& command, const TToolEvents& events, int stopFd, TKindLabels labels)
{
    TToolResult result;
    TPipe out, in;
    if (!out.Open(&result.Error) || !in.Open(&result.Error))
        return result;
    in.CloseWrite();  // the tool reads end of input
    TEnvironment environment;
    if (!command.Environment.empty()) {
        environment.BeginUpdate();
        environment.LoadCurrent();
        for (const auto& line : command.Environment)
            environment.Add(line);
        environment.EndUpdate();
    }
    TSpawnRequest request;
    request.Arguments = command.Arguments;
    request.Environment = environment.Pointers();
    request.WorkingFolder = command.Folder;
    request.StdIn = in.Read;
    request.StdOut = out.Write;
    request.StdErr = out.Write;
    TChildProcess child;
    if (!child.Spawn(request, &result.Error))
        return result;
    result.Started = true;
    in.CloseRead();
    out.CloseWrite();

    TToolOutputReader reader(command.Folder, command.SourceFolder, std::move(labels));
    int done = -1;
    const auto deliver = [&] {
        if (reader.Done() != done && events.Progress)
            events.Progress(done = reader.Done(), reader.Total());
        auto messages = reader.TakeMessages();
        if (!messages.empty() && events.Messages)
            events.Messages(std::move(messages));
    };
    std::string chunk(16384, '\0');
    bool ended = false;
    for (;;) {
        std::vector<int> fds{out.Read};
        if (stopFd >= 0)
            fds.push_back(stopFd);
        if (!ended && child.ExitFd() >= 0)
            fds.push_back(child.ExitFd());
        const int which = WaitAny(fds);
        if (which > 0 && fds[static_cast<size_t>(which)] == stopFd) {
            result.Stopped = true;
            child.StopGroup(StopGraceMs);
            break;
        }
        if (which > 0) {
            // The tool has ended: reaping it ends what it left in its group, so the output reaches its end.
            ended = child.TryWait(result.ExitCode);
            continue;
        }
        const ssize_t n = fdio::Read(out.Read, chunk.data(), chunk.size());
        if (n < 0 && errno == EAGAIN)
            continue;
        if (n <= 0)
            break;
        const std::string text(chunk.data(), static_cast<size_t>(n));
        if (events.Output)
            events.Output(text);
        reader.Feed(text);
        deliver();
    }
    reader.Finish();
    deliver();
    if (result.Stopped) {
        result.ExitCode = child.Wait();
        ended = true;
    }
    // Reaping through TryWait also ends whatever the tool left running in its group.
    while (!ended && !(ended = child.TryWait(result.ExitCode)))
        WaitAny(child.ExitFd() >= 0 ? std::vector<int>{child.ExitFd()} : std::vector<int>{}, 10);
    return result;
}

TToolResult RunBuildPlan(const TFolderProject& project, const TBuildPlan& plan, const TToolEvents& events,
                         int stopFd, TKindLabels labels)
{
    TToolResult result;
    if (!plan.Error.empty()) {
        result.Error = plan.Error;
        return result;
    }
    for (const auto& command : plan.Commands) {
        if (command.Configure) {
            // Until the configure has succeeded the folder is marked ours, but as configured with nothing.
            std::string error;
            if (!WriteCodeModelQuery(project.BuildPath(), &error) ||
                !fsys::WriteFileAtomically(project.BuildPath() + OwnMark, "", &error)) {
                result = {};
                result.Error = error;
                return result;
            }
        }
        if (events.Starting)
            events.Starting(command);
        result = RunToolCommand(command, events, stopFd, labels);
        if (!result.Succeeded())
            return result;
        if (command.Configure && !MarkConfigured(project, &result.Error))
            return result;
    }
    return result;
}
