// bench_build [-jN] [-i] [-s steps] [-m makefile] <command file> <source>...: builds the sources as one
// project (project file beside the first source) with the build driver, analysis included unless -s says
// otherwise, and prints the seconds it took. The command file gets every tool the driver ran, one shell
// command a line, so that the same build can be run by hand; -m writes them as a makefile too (the
// analyser's report going to the makefile's name with ".report" added). -jN runs the compile steps on N
// workers, -i builds incrementally (recording in $XDG_CACHE_HOME), -s gives the steps set (15 Compile, 14
// without the analyser).
#include "BenchCommands.h"
#include "build/BuildSource.h"
#include "build/BuildDriver.h"
#include "platform/ChildProcess.h"
#include "platform/FileSystem.h"
#include "platform/MainThreadLoop.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class DiskSource : public IBuildSource {
public:
    explicit DiskSource(std::string file) : m_file(std::move(file)) {}
    std::string FileName() const override { return m_file; }
    std::string DisplayName() const override { return fsys::FileNameOf(m_file); }
    bool ExistsOnDisk() const override { return fsys::FileExists(m_file); }
    bool GetModified() const override { return false; }
    bool WriteTemporaryCopy(const std::string&, std::string* error) override
    {
        *error = "not expected";
        return false;
    }

private:
    std::string m_file;
};

class DiskProject : public IBuildProject {
public:
    std::vector<std::unique_ptr<DiskSource>> Sources;
    std::unique_ptr<DiskSource> Project;
    int SourceCount() const override { return static_cast<int>(Sources.size()); }
    IBuildSource& Source(int i) override { return *Sources[static_cast<size_t>(i)]; }
    IBuildSource& ProjectSource() override { return *Project; }
};

class QuietNotify : public IBuildNotify {
public:
    std::string Last, Output;
    void ReportProgress(const TBuildText& message, const std::string&, int, int, int, bool) override
    {
        if (message)
            Last = message.Text();
    }
    void AppendOutput(const std::string& text) override { Output += text; }
    void BeginMessages() override {}
    MessageNode AddMessage(MessageNode, const TMessageRecord&) override { return nullptr; }
    void EndMessages() override {}
    EditorHandle ActiveEditor() override { return nullptr; }
    void RunningChanged(bool) override {}
    void ProgramStarted() override {}
    void ProgramEnded() override {}
    void DebuggerStarted() override {}
    void DebuggerEnded() override {}
};

std::string Which(const char* tool)
{
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/bin";
    size_t start = 0;
    while (start <= list.size()) {
        const size_t colon = list.find(':', start);
        const std::string dir = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (CanExecute(dir + "/" + tool))
            return dir + "/" + tool;
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return tool;
}

}  // namespace

int main(int argc, char** argv)
{
    int workers = 1, steps = StepAnalyse | StepCompile | StepAssemble | StepLink;
    bool incremental = false;
    std::string makefile;
    int first = 1;
    for (; first < argc && argv[first][0] == '-'; ++first) {
        const std::string option = argv[first];
        if (option.rfind("-j", 0) == 0)
            workers = std::atoi(option.c_str() + 2);
        else if (option == "-i")
            incremental = true;
        else if (option == "-s" && first + 1 < argc)
            steps = std::atoi(argv[++first]);
        else if (option == "-m" && first + 1 < argc)
            makefile = argv[++first];
    }
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: bench_build [-jN] [-i] [-s steps] [-m makefile] <command file> <source>...\n");
        return 2;
    }
    const char* commandFile = argv[first];
    DiskProject project;
    for (int i = first + 1; i < argc; ++i)
        project.Sources.push_back(std::make_unique<DiskSource>(fsys::AbsolutePath(argv[i])));
    project.Project = std::make_unique<DiskSource>(fsys::DirectoryOf(project.Sources[0]->FileName()) + "bench.fpr");
    fsys::WriteFileAtomically(project.Project->FileName(), "[Project]\n");

    TBuildSettings settings;
    settings.CompilerFile = Which("gfortran");
    settings.AnalyzerFile = Which("ftnchek");
    const char* tmp = std::getenv("TMPDIR");
    settings.TempPath = tmp && *tmp ? tmp : "/tmp";
    settings.InstallPath = "/";
    settings.Workers = workers;
    settings.Incremental = incremental;

    MainThreadLoop loop;
    QuietNotify notify;
    TBuildRecord record;
    const auto start = std::chrono::steady_clock::now();
    {
        TBuildDriver driver(&loop, &notify, &project, static_cast<uint8_t>(steps), settings);
        bool ended = false;
        driver.OnEnd = [&](TBuildDriver&) { ended = true; };
        driver.OnWorker = [&](const TChildThread& w) { record.Add(w); };
        driver.Resume();
        loop.RunUntilCalled([&] { return ended; });
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    record.WriteShell(commandFile);
    if (!makefile.empty()) {
        record.SetAnalysisReport(makefile + ".report");
        record.WriteMakefile(makefile);
    }
    if (notify.Last != "Done.       Linked") {
        std::fprintf(stderr, "build failed: %s\n%s", notify.Last.c_str(), notify.Output.c_str());
        return 1;
    }
    std::printf("%.6f\n", seconds);
    return 0;
}
