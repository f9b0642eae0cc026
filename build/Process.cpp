#include "build/Process.h"

#include "build/AnalyzeThread.h"
#include "build/BuildTexts.h"
#include "build/OutputThread.h"
#include "config/Config.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/MainThread.h"
#include "platform/PrivateFolder.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

TProcess::TProcess(IMainThread* mainThread, IBuildNotify* notify, IBuildProject* project, uint8_t steps,
                   TBuildSettings settings)
    : TMutexThread(true), m_main(mainThread), m_notify(notify), m_project(project), m_steps(steps),
      m_settings(std::move(settings))
{
}

TProcess::~TProcess()
{
    Shutdown();
}

void TProcess::Synchronize(const std::function<void()>& fn)
{
    if (m_main)
        m_main->Synchronize(fn);
    else
        fn();
}

void TProcess::Report(const std::string& message, const std::string& file, int errors, int hits, int lines)
{
    if (!m_notify)
        return;
    // A report needs no answer and carries only copies, so it is queued rather than waited for: the main
    // thread runs it in order with every other call of the build, and the build does not wait for that
    // thread to wake once per tool (measured: a tenth of a build of small files).
    IBuildNotify* notify = m_notify;
    const auto call = [notify, message, file, errors, hits, lines] {
        notify->ReportProgress(message, file, errors, hits, lines, false);
    };
    if (m_main)
        m_main->Post(call);
    else
        call();
}

int TProcess::RunWorker(TMutexThread& worker)
{
    worker.SetPriority(m_options.Priority);
    if (Terminated()) {
        // A stop released between two steps: the next worker is stopped before it starts anything.
        worker.Stop();
    }
    worker.Resume();
    if (WaitAny({worker.FinishedFd(), StopFd()}) == 1 && !worker.Finished())
        worker.Stop();
    return worker.WaitFor();
}

static bool HasExtension(const std::string& file, const char* extension)
{
    const std::string name = fsys::FileNameOf(file);
    const auto dot = name.rfind('.');
    return dot != std::string::npos && ::strcasecmp(name.c_str() + dot, extension) == 0;
}

std::vector<std::string> TProcess::FilesWith(const char* extension, std::vector<TFile>& into) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (HasExtension(m_entries[i].Used, extension))
            into.push_back({m_entries[i].Used, static_cast<int>(i)});
    std::vector<std::string> names;
    for (const auto& f : into)
        names.push_back(f.Name);
    return names;
}

std::string TProcess::IncludeFolderFor(const TFile& file) const
{
    const TEntry& e = m_entries[static_cast<size_t>(file.Entry)];
    return file.Name == e.FileName ? std::string() : fsys::DirectoryOf(e.FileName);
}

// The file name as an argument can never be read as an option: a relative name gets its folder.
static std::string Absolute(const std::string& name)
{
    return name.empty() || name[0] == '/' ? name : fsys::AbsolutePath(name);
}

bool TProcess::Prepare()
{
    std::string error = "no project to build";
    bool written = true;
    if (!SingleSource && !m_project) {
        Report(BuildText::UnknownFailure);
        return false;
    }
    Synchronize([&] {
        m_options = m_settings.Config ? TBuildOptions::Read(*m_settings.Config) : TBuildOptions();
        m_temp = fsys::PrivateBuildFolder(m_settings.TempPath, &error);
        if (m_temp.empty())
            return;
        IBuildSource& target = SingleSource ? *SingleSource : m_project->ProjectSource();
        m_target = {target.FileName(), target.DisplayName(), target.ExistsOnDisk(), {}, {}};
        const auto take = [&](IBuildSource& s) {
            TEntry e{s.FileName(), s.DisplayName(), s.ExistsOnDisk(), {}, FolderFor(s.FileName())};
            if (e.Folder.empty()) {
                error = "cannot create a folder in " + m_temp;
                written = false;
                e.Folder = m_temp;
            }
            if (e.OnDisk && !s.GetModified()) {
                e.Used = Absolute(e.FileName);
            } else {
                e.Used = e.Folder + fsys::FileNameOf(e.FileName);
                m_temporary.push_back(e.Used);
                if (written && !s.WriteTemporaryCopy(e.Used, &error))
                    written = false;
            }
            m_entries.push_back(e);
        };
        if (SingleSource)
            take(*SingleSource);
        else
            for (int i = 0; i < m_project->SourceCount(); ++i)
                take(m_project->Source(i));
    });
    if (m_temp.empty() || !written) {
        // A build that cannot write its files says so instead of ending silently.
        if (m_notify)
            Synchronize([&] { m_notify->AppendOutput(error + "\n"); });
        Report(BuildText::UnknownFailure);
        return false;
    }
    if (m_target.OnDisk) {
        m_program = fsys::ChangeExtension(Absolute(m_target.FileName), "");
    } else {
        // A loose unsaved source's program goes beside its other build files; a project's gets its own name.
        std::string folder = SingleSource ? m_entries.front().Folder : FolderFor(m_target.FileName);
        m_program = (folder.empty() ? m_temp : folder) + fsys::ChangeExtension(fsys::FileNameOf(m_target.FileName), "");
    }
    if (m_target.OnDisk) {
        m_moduleFolder = fsys::DirectoryOf(Absolute(m_target.FileName));
    } else {
        m_moduleFolder = fsys::MakeTemporaryFolder(m_temp + "modules-");
        m_ownModuleFolder = !m_moduleFolder.empty();
    }
    return true;
}

bool TProcess::RunTool(const TToolStep& step, std::string* output)
{
    TOutputThread worker(m_main);
    worker.Program = step.Program.Text();
    worker.Parameters = step.Parameters.Text();
    worker.Arguments = step.Program.Arguments();
    const auto params = step.Parameters.Arguments();
    worker.Arguments.insert(worker.Arguments.end(), params.begin(), params.end());
    if (step.Toolchain) {
        worker.WorkingFolder = "/";
        PrepareToolEnvironment(worker.Environment, m_settings.BinPath, m_settings.LibPath, step.LibraryPath);
    } else {
        worker.WorkingFolder = m_settings.InstallPath;
    }
    if (OnWorker)
        OnWorker(worker);
    Report(step.Message, step.File);
    const int result = RunWorker(worker);
    // The toolchain's output goes to the Output panel once the tool has ended (queued like a report); the
    // analyser's is kept.
    if (result == ResultDone && step.Toolchain && m_notify && !worker.Output().empty()) {
        IBuildNotify* notify = m_notify;
        const auto call = [notify, text = worker.Output()] { notify->AppendOutput(text); };
        if (m_main)
            m_main->Post(call);
        else
            call();
    }
    if (output)
        *output = worker.Output();
    // The analyser is judged on its result alone: it always exits 0 whatever it found.
    if (result == ResultDone && (!step.Toolchain || worker.ExitCode == 0))
        return true;
    Report(result == ResultCantStart ? step.CantExecute
           : result == ResultStopped ? BuildText::TerminatedByUser
                                     : BuildText::UnknownFailure);
    return false;
}

bool TProcess::Analyse()
{
    const TBuildCommands commands(m_settings, m_options);
    FilesWith(".fpp", m_preprocessInputs);
    for (const auto& in : m_preprocessInputs) {
        const std::string out = m_entries[static_cast<size_t>(in.Entry)].Folder +
                                fsys::ChangeExtension(fsys::FileNameOf(in.Name), ".f");
        m_temporary.push_back(out);
        if (!RunTool({commands.CompilerProgram(), commands.Preprocess(in.Name, out, IncludeFolderFor(in)),
                      BuildText::Preprocessing, m_entries[static_cast<size_t>(in.Entry)].DisplayName, true, true,
                      BuildText::CantExecuteCompiler}))
            return false;
        m_analyseInputs.push_back({out, in.Entry});
        m_compileInputs.push_back({out, in.Entry});
    }

    const auto files = FilesWith(".f", m_analyseInputs);
    int errors = 0, hits = 0;
    // With nothing to analyse the analyser is not started: it would read its standard input instead.
    if (files.empty())
        Report(BuildText::RunningAnalyzer, m_target.DisplayName);
    else {
        std::vector<std::string> folders;
        for (const auto& f : m_analyseInputs) {
            const std::string folder = IncludeFolderFor(f);
            if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
        }
        std::string output;
        if (!RunTool({commands.AnalyzerProgram(), commands.Analyse(files, folders), BuildText::RunningAnalyzer,
                      m_target.DisplayName, false, false, BuildText::CantExecuteAnalyzer},
                     &output))
            return false;

        Report(BuildText::Analyzing);
        TAnalyzeThread analyse(m_main, m_notify, m_settings.Config);
        analyse.Lines = SplitLines(output);
        for (const TEntry& e : m_entries)
            analyse.SourceOf.emplace_back(e.Used, e.OnDisk ? Absolute(e.FileName) : e.FileName);
        const int result = RunWorker(analyse);
        errors = analyse.Errors();
        hits = analyse.Hits();
        if (result != ResultDone || (errors > 0 && !m_options.IgnoreAnalyzerErrors)) {
            Report(result == ResultDone      ? BuildText::ErrorsEncountered
                   : result == ResultStopped  ? BuildText::TerminatedByUser
                   : result == ResultNoOutput ? BuildText::AnalyzerFailure
                                              : BuildText::UnknownFailure);
            return false;
        }
    }
    Report({}, {}, errors, hits);
    return true;
}

bool TProcess::Compile()
{
    const TBuildCommands commands(m_settings, m_options);
    FilesWith(".f", m_compileInputs);
    for (const auto& in : m_compileInputs) {
        const std::string out = m_entries[static_cast<size_t>(in.Entry)].Folder +
                                fsys::ChangeExtension(fsys::FileNameOf(in.Name), ".s");
        m_temporary.push_back(out);
        if (!RunTool({commands.CompilerProgram(),
                      commands.Compile(in.Name, out, IncludeFolderFor(in), m_moduleFolder), BuildText::Compiling,
                      m_entries[static_cast<size_t>(in.Entry)].DisplayName, true, true,
                      BuildText::CantExecuteCompiler}))
            return false;
        m_assembleInputs.push_back({out, in.Entry});
    }
    return true;
}

bool TProcess::Assemble()
{
    const TBuildCommands commands(m_settings, m_options);
    FilesWith(".s", m_assembleInputs);
    for (const auto& in : m_assembleInputs) {
        const TEntry& source = m_entries[static_cast<size_t>(in.Entry)];
        const std::string folder = source.OnDisk ? fsys::DirectoryOf(Absolute(source.FileName)) : source.Folder;
        const std::string out = folder + fsys::ChangeExtension(fsys::FileNameOf(in.Name), ".o");
        if (!source.OnDisk)
            m_temporary.push_back(out);
        if (!RunTool({commands.CompilerProgram(), commands.Assemble(in.Name, out), BuildText::Assembling,
                      source.DisplayName, true, true, BuildText::CantExecuteCompiler})) {
            // A stopped or failed assembler must not leave a half-written object beside the source.
            fsys::RemoveFile(out);
            return false;
        }
        m_linkInputs.push_back({out, in.Entry});
    }
    return true;
}

bool TProcess::Link()
{
    const TBuildCommands commands(m_settings, m_options);
    std::vector<std::string> objects;
    for (const auto& f : m_linkInputs)
        objects.push_back(f.Name);
    std::vector<TFile> own;
    for (const auto& name : FilesWith(".o", own))
        objects.push_back(name);
    if (!m_target.OnDisk)
        m_temporary.push_back(m_program);
    const bool libraryPath = m_options.RunHost() != runhost::Host::ConsoleEmulator;
    return RunTool({commands.CompilerProgram(), commands.Link(objects, m_program), BuildText::Linking,
                    fsys::FileNameOf(m_program), true, libraryPath, BuildText::CantExecuteCompiler});
}

void TProcess::Execute()
{
    SetReturnValue(ResultFailed);
    try {
        if (Prepare()) {
            struct TStep {
                uint8_t Bit;
                bool (TProcess::*Run)();
                const char* Done;
            };
            static const TStep steps[] = {{StepAnalyse, &TProcess::Analyse, BuildText::Analyzed},
                                          {StepCompile, &TProcess::Compile, BuildText::Compiled},
                                          {StepAssemble, &TProcess::Assemble, BuildText::Assembled},
                                          {StepLink, &TProcess::Link, BuildText::Linked}};
            bool ok = true;
            for (const auto& step : steps) {
                if (!(m_steps & step.Bit))
                    continue;
                ok = (this->*step.Run)();
                m_steps &= static_cast<uint8_t>(~step.Bit);
                if (!ok)
                    break;
                if (m_steps == 0) {
                    Report(step.Done);
                    break;
                }
            }
            if (ok && (m_steps & (StepRun | StepDebug)))
                RunSteps();
            SetReturnValue(ok ? ResultDone : (Terminated() ? ResultStopped : ResultFailed));
        }
    } catch (...) {
        // Out of memory and the like: the build still ends with a failure shown and its files removed.
        SetReturnValue(ResultFailed);
        try {
            Report(BuildText::UnknownFailure);
        } catch (...) {
        }
    }
    Cleanup();
}

void TProcess::Cleanup()
{
    for (const auto& f : m_temporary)
        fsys::RemoveFile(f);
    m_temporary.clear();
    if (m_ownModuleFolder)
        fsys::RemoveFolderAndFiles(m_moduleFolder);  // only what the compiler wrote there: module files
    for (auto f = m_ownFolders.rbegin(); f != m_ownFolders.rend(); ++f)
        fsys::RemoveEmptyFolder(*f);
    m_ownFolders.clear();
    m_stems.clear();
}

std::string TProcess::FolderFor(const std::string& fileName)
{
    const std::string name = fsys::FileNameOf(fileName);
    const std::string stem = fsys::ChangeExtension(name, "");
    const auto exists = fsys::EntryExists;  // a dangling link counts: writing would follow it
    static const char* const kMade[] = {"", ".f", ".s", ".o"};  // program, copy or preprocessed form, assembler, object
    const bool taken = std::find(m_stems.begin(), m_stems.end(), stem) != m_stems.end() ||
                       exists(m_temp + name) ||
                       std::any_of(std::begin(kMade), std::end(kMade),
                                   [&](const char* ext) { return exists(m_temp + stem + ext); });
    if (!taken) {
        m_stems.push_back(stem);
        return m_temp;
    }
    std::string folder = fsys::MakeTemporaryFolder(m_temp + "build-");
    if (!folder.empty())
        m_ownFolders.push_back(folder);
    return folder;
}

void TProcess::AfterExecute()
{
    if (OnEnd && m_main)
        m_main->Post([this] { OnEnd(*this); });
    else if (OnEnd)
        OnEnd(*this);
}
