#include "build/Process.h"

#include "build/AnalyzeThread.h"
#include "build/BuildOrder.h"
#include "build/SourceScan.h"
#include "build/BuildStamps.h"
#include "build/BuildTexts.h"
#include "build/OutputThread.h"
#include "config/Config.h"
#include "editor/SourceForm.h"
#include "editor/PastLastColumn.h"
#include "lang/StringTable.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"
#include "platform/MainThread.h"
#include "platform/PrivateFolder.h"
#include "platform/Process.h"
#include "platform/XdgDirs.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <cctype>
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

void TProcess::Report(const TBuildText& message, const std::string& file, int errors, int hits, int lines)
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

// The extensions that give a file a part in the build: preprocessed, analysed and compiled, assembled,
// linked. Any other file is left out.
static const char* const kBuildExtensions[] = {".fpp", ".f", ".s", ".o"};

static bool HasExtension(const std::string& file, const char* extension)
{
    const std::string name = fsys::FileNameOf(file);
    const auto dot = name.rfind('.');
    return dot != std::string::npos && ::strcasecmp(name.c_str() + dot, extension) == 0;
}

static bool IsFreeFormSource(const std::string& file)
{
    return SourceKindOfFile(file).Form == TSourceForm::Free;
}

bool TProcess::HasBuildFile() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const TEntry& e) {
        return IsFreeFormSource(e.Used) ||
               std::any_of(std::begin(kBuildExtensions), std::end(kBuildExtensions),
                           [&](const char* extension) { return HasExtension(e.Used, extension); });
    });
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

// A tool or settings file for a signature: which file it is, as it is now.
static std::string StampText(const std::string& file)
{
    const auto s = fsys::StampOf(file);
    return s ? std::to_string(s->Modified) + " " + std::to_string(s->Size) + " " + std::to_string(s->Inode) : "none";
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
        m_target = {target.FileName(), target.DisplayName(), target.ExistsOnDisk(), {}, {}, target.Editor()};
        const auto take = [&](IBuildSource& s) {
            TEntry e{s.FileName(), s.DisplayName(), s.ExistsOnDisk(), {}, FolderFor(s.FileName()), s.Editor()};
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
        m_labels = TKindLabels::Current();
        m_pastColumnText = StringTable[strTextPastLastColumn];
    });
    if (m_temp.empty() || !written) {
        // A build that cannot write its files says so instead of ending silently.
        if (m_notify)
            Synchronize([&] { m_notify->AppendOutput(error + "\n"); });
        Report(BuildText::CannotWriteBuildFiles(error));
        return false;
    }
    if ((m_steps & (StepCompile | StepAssemble | StepLink)) && !HasBuildFile()) {
        // Sources of other kinds (.f90, say) take no part: the linker alone would fail for want of input.
        Report(BuildText::NoFileToBuild);
        return false;
    }
    if (m_target.OnDisk) {
        m_program = fsys::ChangeExtension(Absolute(m_target.FileName), "");
    } else {
        // A loose unsaved source's program goes beside its other build files; a project's gets its own name.
        std::string folder = SingleSource ? m_entries.front().Folder : FolderFor(m_target.FileName);
        m_program = (folder.empty() ? m_temp : folder) + fsys::ChangeExtension(fsys::FileNameOf(m_target.FileName), "");
    }
    m_hasFreeForm = std::any_of(m_entries.begin(), m_entries.end(), [](const TEntry& e) { return IsFreeFormSource(e.Used); });
    if (m_target.OnDisk && m_hasFreeForm) {
        // Module files of free-form sources go into a build folder of the project's own, not among the
        // sources; a project of fixed-form files keeps them beside its project file, as it always has.
        m_moduleFolder = fsys::ChangeExtension(Absolute(m_target.FileName), ".build") + "/";
        if (!fsys::CreateDirectories(m_moduleFolder) || !fsys::DirectoryExists(m_moduleFolder)) {
            error = "cannot create the folder " + m_moduleFolder;
            if (m_notify)
                Synchronize([&] { m_notify->AppendOutput(error + "\n"); });
            Report(BuildText::CannotWriteBuildFiles(error));
            return false;
        }
    } else if (m_target.OnDisk) {
        m_moduleFolder = fsys::DirectoryOf(Absolute(m_target.FileName));
    } else {
        m_moduleFolder = fsys::MakeTemporaryFolder(m_temp + "modules-");
        m_ownModuleFolder = !m_moduleFolder.empty();
    }
    if (m_settings.Incremental)
        m_compilerStamp = StampText(proc::FindExecutable(m_settings.CompilerFile));
    return true;
}

std::unique_ptr<TOutputThread> TProcess::PrepareTool(const TToolStep& step)
{
    auto worker = std::make_unique<TOutputThread>(m_main);
    worker->Program = step.Program.Text();
    worker->Parameters = step.Parameters.Text();
    worker->Arguments = step.Program.Arguments();
    const auto params = step.Parameters.Arguments();
    worker->Arguments.insert(worker->Arguments.end(), params.begin(), params.end());
    if (step.Toolchain) {
        worker->WorkingFolder = "/";
        PrepareToolEnvironment(worker->Environment, m_settings.BinPath, m_settings.LibPath, step.LibraryPath);
    } else {
        worker->WorkingFolder = m_settings.InstallPath;
    }
    if (OnWorker)
        OnWorker(*worker);
    Report(step.Message, step.File);
    worker->SetPriority(m_options.Priority);
    if (Terminated()) {
        // A stop released between two steps: the next worker is stopped before it starts anything.
        worker->Stop();
    }
    return worker;
}

std::unique_ptr<TOutputThread> TProcess::StartTool(const TToolStep& step)
{
    auto worker = PrepareTool(step);
    worker->Resume();
    return worker;
}

TBuildText TProcess::EndTool(TOutputThread& worker, const TToolStep& step, int result, int entry,
                             TToolReport& report)
{
    // The toolchain's output goes to the Output panel once the tool has ended, and its diagnostics to the
    // Messages panel; the analyser's output is the caller's.
    const size_t earlier = report.Messages.size();
    if (result == ResultDone && step.Toolchain)
        AddToolOutput(worker.Output(), entry, report);
    // The analyser is judged on its result alone: it always exits 0 whatever it found.
    if (result == ResultDone && (!step.Toolchain || worker.ExitCode == 0))
        return {};
    if (result == ResultCantStart)
        return step.CantExecute;
    if (result == ResultStopped)
        return BuildText::TerminatedByUser;
    if (result != ResultDone || !step.Toolchain)
        return BuildText::UnknownFailure;
    // The report names the tool, its file and why it failed, whether or not the parser made a message of it.
    const auto program = step.Program.Arguments();
    const std::vector<TCompilerMessage> own(report.Messages.begin() + static_cast<std::ptrdiff_t>(earlier),
                                            report.Messages.end());
    return BuildText::ToolFailed(program.empty() ? std::string() : fsys::FileNameOf(program.front()), step.File,
                                 FailureCause(worker.Output(), own, worker.ExitCode));
}

std::string TProcess::FailureCause(const std::string& output, const std::vector<TCompilerMessage>& messages,
                                   unsigned exitCode)
{
    // The first error the parser found, as the Messages panel shows it without its kind label.
    for (const auto& m : messages)
        if (m.Record.Kind == KindError) {
            const std::string& text = m.Record.Text;
            const size_t label = text.rfind('[', 0) == 0 ? text.find("] ") : std::string::npos;
            return label == std::string::npos ? m.Message : text.substr(label + 2);
        }
    // Else the first line that says it is an error ("collect2: error: ...", "f951: Fatal Error: ..."),
    // else the first line the tool printed at all.
    static const char kError[] = "error";
    const auto lines = SplitLines(output);
    for (const auto& line : lines)
        if (std::search(line.begin(), line.end(), std::begin(kError), std::end(kError) - 1, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }) != line.end())
            return line;
    for (const auto& line : lines)
        if (line.find_first_not_of(" \t") != std::string::npos)
            return line;
    return "exit status " + std::to_string(exitCode);
}

void TProcess::AddToolOutput(const std::string& output, int entry, TToolReport& report) const
{
    if (output.empty())
        return;
    report.Output += output;
    TCompilerParser parser(m_labels);
    for (const auto& line : SplitLines(output))
        parser.ParseLine(line);
    parser.Finish();
    for (auto& m : parser.TakeMessages()) {
        MapMessage(m, entry);
        report.Messages.push_back(std::move(m));
    }
}

bool TProcess::RunTool(const TToolStep& step, std::string* output, int entry, TBuildText* failure)
{
    int result = ResultFailed;
    std::unique_ptr<TOutputThread> worker;
    if (TMutexThread::NiceForPriority(m_options.Priority) == 0) {
        // Nothing else to do meanwhile: the tool runs on this thread, which is woken once by its end
        // instead of handing it to a worker thread and being woken by that one (under load each wake can
        // wait for a processor). A lower priority would stay with this thread: such tools go the other way.
        worker = PrepareTool(step);
        worker->CallerStopFd = StopFd();
        result = worker->RunHere();
    } else {
        worker = StartTool(step);
        if (WaitAny({worker->FinishedFd(), StopFd()}) == 1 && !worker->Finished())
            worker->Stop();
        result = worker->WaitFor();
    }
    TToolReport report;
    const TBuildText failed = EndTool(*worker, step, result, entry, report);
    Deliver(report);
    if (output)
        *output = worker->Output();
    if (failed)
        Report(failed);
    if (failure && failed)
        *failure = failed;
    return !failed;
}

void TProcess::Deliver(TToolReport& report)
{
    if (m_notify && !report.Output.empty()) {
        // Queued like a report: nothing waits for it.
        IBuildNotify* notify = m_notify;
        const auto call = [notify, text = std::move(report.Output)] { notify->AppendOutput(text); };
        if (m_main)
            m_main->Post(call);
        else
            call();
    }
    report.Output.clear();
    AddMessages(std::move(report.Messages));
    report.Messages.clear();
}

void TProcess::AddMessages(std::vector<TCompilerMessage> messages)
{
    if (messages.empty())
        return;
    for (const auto& m : messages) {
        if (m.Record.Kind == KindError)
            ++m_errors;
        else if (m.Record.Kind == KindWarning || m.Record.Kind == KindMaybe)
            ++m_hits;
    }
    if (m_notify)
        Synchronize([&] {
            m_notify->BeginMessages();
            for (const auto& m : messages) {
                MessageNode node = m_notify->AddMessage(nullptr, m.Record);
                for (const auto& d : m.Details) {
                    TMessageRecord detail = m.Record;
                    detail.Text = d;
                    detail.Kind = KindDetail;
                    m_notify->AddMessage(node, detail);
                }
            }
            m_notify->EndMessages();
        });
    Report({}, {}, m_errors, m_hits);
}

void TProcess::MapMessage(TCompilerMessage& message, int entry) const
{
    std::string& file = message.Record.FileName;
    if (file.empty())
        return;
    if (file[0] != '/') {
        // The tools run in "/": a relative name is one the source wrote (an INCLUDE), found beside the
        // source, beside its temporary copy, or in the module folder.
        std::vector<std::string> folders;
        if (entry >= 0) {
            const TEntry& e = m_entries[static_cast<size_t>(entry)];
            folders.push_back(fsys::DirectoryOf(Absolute(e.FileName)));
            folders.push_back(fsys::DirectoryOf(e.Used));
        }
        folders.push_back(m_moduleFolder);
        for (const auto& folder : folders)
            if (!folder.empty() && fsys::FileExists(folder + file)) {
                file = folder + file;
                break;
            }
    }
    const std::string folder = fsys::DirectoryOf(file);
    const std::string stem = fsys::FileNameOf(fsys::ChangeExtension(file, ""));
    for (const auto& e : m_entries) {
        // A temporary copy, a preprocessed form, an assembler file or an object stands for its source.
        const bool own = stem == fsys::FileNameOf(fsys::ChangeExtension(e.FileName, ""));
        const bool source = file == e.Used || file == Absolute(e.FileName);
        const bool buildFile = own && (folder == e.Folder || (e.OnDisk && HasExtension(file, ".o") &&
                                                              folder == fsys::DirectoryOf(Absolute(e.FileName))));
        if (source || buildFile) {
            file = e.OnDisk ? Absolute(e.FileName) : e.FileName;
            message.Record.Editor = e.Editor;
            return;
        }
    }
}

bool TProcess::Analyse()
{
    const TBuildCommands commands(m_settings, m_options);
    FilesWith(".fpp", m_preprocessInputs);
    if (!RunStage(FileStage::Preprocess, m_preprocessInputs))
        return false;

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
        const TToolStep step{.Program = commands.AnalyzerProgram(),
                             .Parameters = commands.Analyse(files, folders),
                             .Message = BuildText::RunningAnalyzer,
                             .File = m_target.DisplayName,
                             .Toolchain = false,
                             .LibraryPath = false,
                             .CantExecute = BuildText::CantExecuteAnalyzer};
        TBuildStamps::TInputs read;
        const std::string signature = AnalysisSignature(step, read);
        const TBuildStamps stamps(m_settings.StampFolder);
        const std::string record = m_target.FileName + "\n(analysis)";
        std::string output;
        if (!signature.empty() && stamps.FindText(record, signature, read, output)) {
            // Nothing the analyser read has changed: its report is the one it gave last time.
            Report(step.Message, step.File);
        } else {
            if (!RunTool(step, &output))
                return false;
            // An empty report is no answer worth keeping: the analyser failed.
            if (!signature.empty() && !output.empty())
                stamps.KeepText(record, signature, read, output);
        }
        // The analyser's own report goes to the Output panel, as the compiler's text does.
        TToolReport shown;
        shown.Output = output;
        Deliver(shown);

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
    m_errors += errors;
    m_hits += hits;
    ReportTextPastLastColumn();
    Report({}, {}, m_errors, m_hits);
    return (m_steps & StepCompile) || CheckFreeFormSources();
}

bool TProcess::CheckFreeFormSources()
{
    if (!m_hasFreeForm)
        return true;
    std::vector<TFile> inputs;
    AddCompileSources(inputs);
    std::vector<TSourceFacts> facts;
    for (const auto& in : inputs)
        facts.push_back(Scan(in).Facts);
    TModulePlan plan;
    plan.Order = PlanBuildOrder(facts);
    if (!CheckModules(inputs, plan))
        return false;
    // The free-form sources, and the fixed-form ones whose modules they use (directly or not), so that
    // those module files are there.
    const std::vector<int> sequence = plan.Order.Sequence();
    std::vector<bool> checked(inputs.size(), false);
    for (auto i = sequence.rbegin(); i != sequence.rend(); ++i) {
        const auto at = static_cast<size_t>(*i);
        checked[at] = checked[at] || IsFreeFormSource(inputs[at].Name);
        if (checked[at])
            for (const auto& use : plan.Order.DependsOn[at])
                checked[static_cast<size_t>(use.To)] = true;
    }
    const TBuildCommands commands(m_settings, m_options);
    // Every source is checked, even after one failed: each failure is said, and the last one ends the command.
    TBuildText failure;
    for (const int i : sequence) {
        if (!checked[static_cast<size_t>(i)])
            continue;
        const TFile& in = inputs[static_cast<size_t>(i)];
        AddMessages(std::move(plan.Warnings[static_cast<size_t>(i)]));
        const TToolStep step{.Program = commands.CompilerProgram(),
                             .Parameters = commands.SyntaxCheck(in.Name, IncludeFolderFor(in), m_moduleFolder,
                                                                SourceKindOfFile(in.Name)),
                             .Message = BuildText::RunningAnalyzer,
                             .File = m_entries[static_cast<size_t>(in.Entry)].DisplayName,
                             .CantExecute = BuildText::CantExecuteCompiler};
        RunTool(step, nullptr, in.Entry, &failure);
        if (Terminated())
            break;
    }
    if (failure)
        Report(Terminated() ? BuildText::TerminatedByUser : failure);
    return !failure;
}

void TProcess::ReportTextPastLastColumn()
{
    const std::optional<int> last = pastcolumn::LastColumnOf(m_options.CompilerOptions);
    if (!last)
        return;
    std::vector<TCompilerMessage> messages;
    for (const TFile& f : m_analyseInputs) {
        std::string text, error;
        if (!fsys::ReadFile(f.Name, text, &error))
            continue;  // the analyser has said what it could not read
        const TEntry& e = m_entries[static_cast<size_t>(f.Entry)];
        for (int line : pastcolumn::LinesWithIgnoredText(text, *last)) {
            TCompilerMessage m;
            m.Record.FileName = e.OnDisk ? Absolute(e.FileName) : e.FileName;
            m.Record.Editor = e.Editor;
            m.Record.Line = line;
            m.Record.Kind = KindWarning;
            m.Message = m_pastColumnText;
            if (const size_t at = m.Message.find("%s"); at != std::string::npos)
                m.Message.replace(at, 2, std::to_string(*last));
            m.Record.Text = m.Headline(m_labels);
            messages.push_back(std::move(m));
        }
    }
    AddMessages(std::move(messages));
}

TProcess::TToolStep TProcess::StepFor(FileStage stage, const TFile& in, std::string& out)
{
    const TBuildCommands commands(m_settings, m_options);
    const TEntry& source = m_entries[static_cast<size_t>(in.Entry)];
    const std::string name = fsys::FileNameOf(in.Name);
    switch (stage) {
    case FileStage::Preprocess:
        out = source.Folder + fsys::ChangeExtension(name, ".f");
        m_temporary.push_back(out);
        return {.Program = commands.CompilerProgram(),
                .Parameters = commands.Preprocess(in.Name, out, IncludeFolderFor(in)),
                .Message = BuildText::Preprocessing,
                .File = source.DisplayName,
                .CantExecute = BuildText::CantExecuteCompiler};
    case FileStage::Compile:
        out = source.Folder + fsys::ChangeExtension(name, ".s");
        m_temporary.push_back(out);
        return {.Program = commands.CompilerProgram(),
                .Parameters = commands.Compile(in.Name, out, IncludeFolderFor(in), m_moduleFolder, SourceKindOfFile(in.Name)),
                .Message = BuildText::Compiling,
                .File = source.DisplayName,
                .CantExecute = BuildText::CantExecuteCompiler};
    case FileStage::Assemble:
        break;
    }
    const std::string folder = source.OnDisk ? fsys::DirectoryOf(Absolute(source.FileName)) : source.Folder;
    out = folder + fsys::ChangeExtension(name, ".o");
    if (!source.OnDisk)
        m_temporary.push_back(out);
    return {.Program = commands.CompilerProgram(),
            .Parameters = commands.Assemble(in.Name, out),
            .Message = BuildText::Assembling,
            .File = source.DisplayName,
            .CantExecute = BuildText::CantExecuteCompiler};
}

void TProcess::EndStage(FileStage stage, const TFile& in, const std::string& out, bool ok)
{
    if (!ok) {
        // A stopped or failed assembler must not leave a half-written object beside the source.
        if (stage == FileStage::Assemble)
            fsys::RemoveFile(out);
        return;
    }
    switch (stage) {
    case FileStage::Preprocess:
        m_analyseInputs.push_back({out, in.Entry});
        m_compileInputs.push_back({out, in.Entry});
        break;
    case FileStage::Compile:
        m_assembleInputs.push_back({out, in.Entry});
        break;
    case FileStage::Assemble:
        m_linkInputs.push_back({out, in.Entry});
        break;
    }
}

bool TProcess::RunStage(FileStage stage, const std::vector<TFile>& inputs)
{
    for (const auto& in : inputs) {
        std::string out;
        const bool ok = RunTool(StepFor(stage, in, out), nullptr, in.Entry);
        EndStage(stage, in, out, ok);
        if (!ok)
            return false;
    }
    return true;
}

std::string TProcess::ObjectSignature(const TFile& in) const
{
    // The command lines without the names of this build's own files: the options, folders and tool.
    const TBuildCommands commands(m_settings, m_options);
    const TEntry& source = m_entries[static_cast<size_t>(in.Entry)];
    std::string signature = m_settings.CompilerFile + "\n" + m_compilerStamp + "\n" +
                            commands.Compile("<in>", "<out>", IncludeFolderFor(in), m_moduleFolder,
                                             SourceKindOfFile(in.Name)).Text() +
                            "\n" +
                            commands.Assemble("<in>", "<out>").Text();
    if (HasExtension(source.FileName, ".fpp"))
        signature += "\n" + commands.Preprocess("<in>", "<out>", fsys::DirectoryOf(Absolute(source.FileName))).Text();
    return signature;
}

std::string TProcess::LinkSignature(const std::vector<std::string>& objects, bool libraryPath) const
{
    const TBuildCommands commands(m_settings, m_options);
    return m_settings.CompilerFile + "\n" + m_compilerStamp + "\n" + commands.Link(objects, m_program).Text() +
           (libraryPath ? "\n" + m_settings.LibPath : std::string());
}

const TProcess::TScannedSource& TProcess::Scan(const TFile& in)
{
    const auto [scan, fresh] = m_scans.try_emplace(in.Name);
    if (fresh) {
        std::vector<std::string> folders;
        if (const std::string folder = IncludeFolderFor(in); !folder.empty())
            folders.push_back(folder);
        TScannedSource& s = scan->second;
        // The digests are of the very texts the facts come from, read before any tool runs on them: a file
        // saved later, while the compile runs, does not match them the next time.
        s.Facts = ScanSourceFile(in.Name, m_options.FreeForm || IsFreeFormSource(in.Name), folders, s.Included, s.Complete,
                                 [&s](const std::string& file, const std::string& text) {
                                     s.Read.push_back({file, TBuildStamps::Digest(text)});
                                 });
    }
    return scan->second;
}

std::string TProcess::AnalysisSignature(const TToolStep& step, TBuildStamps::TInputs& read)
{
    // Only saved sources whose included files all lie beside them: the analyser looks for an included
    // file there first, as the scan does, so both find the same files.
    // Without a working folder of its own it would run wherever Velmo was started.
    if (!Incremental() || m_settings.InstallPath.empty())
        return {};
    for (const auto& f : m_analyseInputs) {
        const TEntry& e = m_entries[static_cast<size_t>(f.Entry)];
        if (!e.OnDisk || f.Name != e.Used || e.Used != Absolute(e.FileName))
            return {};
        const TScannedSource& scan = Scan(f);
        if (!scan.Complete)
            return {};
        for (const auto& i : scan.Included)
            if (fsys::DirectoryOf(i) != fsys::DirectoryOf(f.Name))
                return {};
        read.insert(read.end(), scan.Read.begin(), scan.Read.end());
    }
    std::string signature;
    const auto add = [&](const std::string& text) { signature.append(text).push_back('\0'); };
    const auto stamp = [&](const std::string& file) {
        add(file);
        add(StampText(file));
    };
    // The analyser itself, what it is told, where it runs, and the defaults it takes from its environment
    // and from the first preferences file it finds.
    stamp(proc::FindExecutable(m_settings.AnalyzerFile));
    for (const auto& argument : step.Program.Arguments())
        add(argument);
    for (const auto& argument : step.Parameters.Arguments())
        add(argument);
    add(m_settings.InstallPath);
    TEnvironment environment;
    environment.LoadCurrent();
    for (const auto& line : environment.Lines())
        if (::strncasecmp(line.c_str(), "FTNCHEK_", 8) == 0 || ::strncasecmp(line.c_str(), "INCLUDE=", 8) == 0)
            add(line);
    const std::string home = xdg::Home();
    for (const auto& folder : {m_settings.InstallPath, home})
        for (const char* name : {".ftnchekrc", "ftnchek.ini"})
            stamp(folder + (!folder.empty() && folder.back() == '/' ? "" : "/") + name);
    return signature;
}

const TProcess::TScannedSource& TProcess::SourceScan(const TFile& in)
{
    // A preprocessed form has its "#include" files already in it: the source itself names them.
    const TEntry& source = m_entries[static_cast<size_t>(in.Entry)];
    return Scan(in.Name != source.Used ? TFile{source.Used, in.Entry} : in);
}

bool TProcess::ObjectInputs(const TFile& in, TBuildStamps::TInputs& inputs)
{
    const TEntry& source = m_entries[static_cast<size_t>(in.Entry)];
    // Only a saved source is judged by its object: a temporary copy is always built.
    if (!source.OnDisk || source.Used != Absolute(source.FileName))
        return false;
    const TScannedSource& deps = SourceScan(in);
    if (!deps.Complete)
        return false;
    const auto& defines = deps.Facts.Defines;
    inputs = deps.Read;
    for (const auto& u : deps.Facts.Uses) {
        // A module the source defines itself is what it makes, not what it reads.
        if (std::any_of(defines.begin(), defines.end(), [&](const TSourceFacts::TName& d) { return d.Name == u.Name; }))
            continue;
        const std::string module = m_moduleFolder + ModuleFileName(u);
        inputs.push_back({module, TBuildStamps::FileDigest(module)});
    }
    return true;
}

bool TProcess::ModulesOfSourceExist(const TFile& in)
{
    const auto& defines = SourceScan(in).Facts.Defines;
    return std::all_of(defines.begin(), defines.end(), [&](const TSourceFacts::TName& d) {
        return fsys::FileExists(m_moduleFolder + ModuleFileName(d));
    });
}

bool TProcess::CheckModules(const std::vector<TFile>& inputs, TModulePlan& plan)
{
    const TBuildOrder& order = plan.Order;
    plan.Warnings.assign(inputs.size(), {});
    plan.Lacking.assign(inputs.size(), false);
    const auto entry = [&](int input) -> const TEntry& {
        return m_entries[static_cast<size_t>(inputs[static_cast<size_t>(input)].Entry)];
    };
    const auto where = [&](int input, int line, MessageKind kind) {
        TCompilerMessage m;
        const TEntry& e = entry(input);
        m.Record.FileName = e.OnDisk ? Absolute(e.FileName) : e.FileName;
        m.Record.Editor = e.Editor;
        m.Record.Line = line > 0 ? line : -1;
        m.Record.Kind = kind;
        return m;
    };
    for (const auto& missing : order.Missing) {
        if (fsys::FileExists(m_moduleFolder + ModuleFileName({missing.Module})))
            continue;  // made elsewhere: the compiler finds it
        TCompilerMessage m = where(missing.File, missing.Line, KindWarning);
        m.Message = "Module '" + missing.Module + "' is defined by no source of the project";
        m.Record.Text = m.Headline(m_labels);
        plan.Warnings[static_cast<size_t>(missing.File)].push_back(std::move(m));
        plan.Lacking[static_cast<size_t>(missing.File)] = true;
    }
    if (order.Cycles.empty() && order.Duplicates.empty())
        return true;
    // Faults of the graph end the build before anything is compiled.
    std::vector<TCompilerMessage> messages;
    TBuildText failure;
    for (const auto& twice : order.Duplicates) {
        TCompilerMessage m = where(twice.Again, twice.AgainLine, KindError);
        const std::string both = twice.Module + " in " + entry(twice.First).DisplayName + " and " +
                                 entry(twice.Again).DisplayName;
        m.Message = "Module defined twice: " + both;
        if (!failure)
            failure = BuildText::ModuleDefinedTwice(both);
        messages.push_back(std::move(m));
    }
    for (const auto& cycle : order.Cycles) {
        TCompilerMessage m = where(cycle.front().From, cycle.front().Line, KindError);
        std::string uses;
        for (const auto& use : cycle)
            uses += (uses.empty() ? "" : "; ") + entry(use.From).DisplayName + " uses " + use.Module + " of " +
                    entry(use.To).DisplayName;
        m.Message = "Modules used in a cycle: " + uses;
        if (!failure)
            failure = BuildText::ModulesInCycle(uses);
        messages.push_back(std::move(m));
    }
    for (auto& m : messages)
        m.Record.Text = m.Headline(m_labels);
    for (auto& warnings : plan.Warnings)
        AddMessages(std::move(warnings));
    AddMessages(std::move(messages));
    Report(failure);
    return false;
}

bool TProcess::RunJobs()
{
    // One job per compile input: its compile and assemble steps one after the other, on up to Workers
    // workers at once. Each job's output and messages are handed on whole and in project order.
    struct TJob {
        TFile In;       // the compile input
        TFile Current;  // the input of the step that runs: the compile input, then the assembler file
        std::vector<FileStage> Stages;
        size_t Next = 0;
        bool Started = false, Done = false, Failed = false;
        bool ModulesMade = false;  // compiled (or up to date): its users may start
        bool Tracked = false;      // its object is recorded with Inputs for later builds
        TBuildStamps::TInputs Inputs;
        std::vector<std::string> Outputs;  // each step's text, kept with the object
        std::unique_ptr<TOutputThread> Worker;
        TToolStep Step;
        std::string Out;
        TToolReport Report;
    };
    const bool assemble = (m_steps & StepAssemble) != 0;
    const size_t workers = static_cast<size_t>(std::max(1, m_settings.Workers));
    std::vector<TJob> jobs(m_compileInputs.size());
    std::vector<TSourceFacts> facts;
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].In = jobs[i].Current = m_compileInputs[i];
        jobs[i].Stages = {FileStage::Compile};
        if (assemble)
            jobs[i].Stages.push_back(FileStage::Assemble);
        facts.push_back(Scan(m_compileInputs[i]).Facts);
    }
    // With one worker the project order stands; module order only decides what may run at the same time.
    const bool ordered = ModuleOrdered();
    TModulePlan plan;
    plan.Order = PlanBuildOrder(facts);
    const TBuildOrder& order = plan.Order;
    if (ordered) {
        if (!CheckModules(m_compileInputs, plan))
            return false;
        for (size_t i = 0; i < jobs.size(); ++i)
            jobs[i].Report.Messages = std::move(plan.Warnings[i]);
    }
    // A source that uses a module nobody makes cannot compile: it waits until all else is built.
    bool lackingMayStart = false;

    const TBuildStamps stamps(m_settings.StampFolder);
    TBuildText failure;
    std::string failedFile;  // with several workers the file shown last need not be the one that failed
    size_t active = 0, delivered = 0;
    std::vector<std::string> objects(jobs.size());
    const auto startNext = [&](TJob& job) {
        job.Step = StepFor(job.Stages[job.Next], job.Current, job.Out);
        job.Worker = StartTool(job.Step);
        ++active;
    };
    // Sources that others wait for go first, the most awaited first; then the largest, whose compiles take
    // longest and would otherwise keep the last workers busy alone; otherwise project order.
    std::vector<size_t> priority(jobs.size());
    std::vector<int> users(jobs.size(), 0);
    std::vector<int64_t> sizes(jobs.size(), 0);
    for (const auto& deps : order.DependsOn)
        for (const auto& u : deps)
            ++users[static_cast<size_t>(u.To)];
    for (size_t i = 0; i < priority.size(); ++i)
        priority[i] = i;
    if (workers > 1) {
        for (size_t i = 0; i < jobs.size(); ++i)
            if (const auto stamp = fsys::StampOf(jobs[i].In.Name))
                sizes[i] = stamp->Size;
        std::stable_sort(priority.begin(), priority.end(), [&](size_t a, size_t b) {
            return users[a] != users[b] ? users[a] > users[b] : sizes[a] > sizes[b];
        });
    }
    for (;;) {
        // A source found up to date lets its users start at once: the pass repeats while that happens.
        for (bool skipped = true; skipped && !failure && !Terminated();) {
            skipped = false;
            for (size_t p = 0; p < jobs.size() && active < workers; ++p) {
                const size_t i = priority[p];
                TJob& job = jobs[i];
                if (job.Started)
                    continue;
                if (!ordered) {
                    // One worker: strictly in project order, as the plain driver goes.
                    if (i > 0 && !jobs[i - 1].Done)
                        break;
                } else {
                    if (plan.Lacking[i] && !lackingMayStart)
                        continue;
                    const auto& deps = order.DependsOn[i];
                    if (!std::all_of(deps.begin(), deps.end(), [&](const TBuildOrder::TUse& u) {
                            return jobs[static_cast<size_t>(u.To)].ModulesMade;
                        }))
                        continue;
                }
                job.Started = true;
                // The inputs are taken now, once the modules it uses are made and before its compile starts.
                job.Tracked = assemble && m_settings.Incremental && ObjectInputs(job.In, job.Inputs);
                if (job.Tracked && Incremental() && ModulesOfSourceExist(job.In)) {
                    const TEntry& source = m_entries[static_cast<size_t>(job.In.Entry)];
                    const std::string object = fsys::DirectoryOf(Absolute(source.FileName)) +
                                               fsys::ChangeExtension(fsys::FileNameOf(job.In.Name), ".o");
                    std::vector<std::string> kept;
                    if (stamps.UpToDate(object, ObjectSignature(job.In), job.Inputs, &kept)) {
                        // Reused: what its compile printed is shown again, as a full build would show it.
                        for (const auto& text : kept)
                            AddToolOutput(text, job.In.Entry, job.Report);
                        job.Done = job.ModulesMade = true;
                        objects[i] = object;
                        skipped = true;
                        continue;
                    }
                }
                m_compiledAny = true;
                startNext(job);
            }
        }
        if (ordered && active == 0 && !lackingMayStart && !failure && !Terminated() &&
            std::any_of(jobs.begin(), jobs.end(), [](const TJob& j) { return !j.Started; })) {
            lackingMayStart = true;  // all that can be built is: the compiler says what is missing
            continue;
        }
        // Finished jobs hand on their output in project order.
        while (delivered < jobs.size() && (jobs[delivered].Done || (active == 0 && (failure || Terminated()))))
            Deliver(jobs[delivered++].Report);
        if (active == 0)
            break;
        std::vector<int> fds{StopFd()};
        std::vector<TJob*> running;
        for (auto& job : jobs)
            if (job.Worker) {
                fds.push_back(job.Worker->FinishedFd());
                running.push_back(&job);
            }
        if (WaitAny(fds) == 0) {
            // Stop: every worker at once.
            for (auto* job : running)
                job->Worker->Stop();
        }
        for (auto* job : running) {
            if (!job->Worker->Finished() && !Terminated())
                continue;
            const int result = job->Worker->WaitFor();
            const TBuildText failed = EndTool(*job->Worker, job->Step, result, job->In.Entry, job->Report);
            job->Outputs.push_back(job->Worker->Output());
            job->Worker.reset();
            --active;
            const FileStage stage = job->Stages[job->Next++];
            if (failed) {
                EndStage(stage, job->Current, job->Out, false);
                job->Failed = job->Done = true;
                if (!failure && !Terminated() && workers > 1)
                    failedFile = job->Step.File;
                if (!failure || Terminated())
                    failure = Terminated() ? BuildText::TerminatedByUser : failed;
                continue;
            }
            if (stage == FileStage::Assemble) {
                objects[static_cast<size_t>(job - jobs.data())] = job->Out;
                if (job->Tracked)
                    stamps.Record(job->Out, ObjectSignature(job->In), job->Inputs, job->Outputs);
                else if (m_settings.Incremental)
                    stamps.Forget(job->Out);
            } else if (!assemble) {
                EndStage(stage, job->Current, job->Out, true);
            }
            job->Current = {job->Out, job->In.Entry};
            job->ModulesMade = true;
            if (job->Next < job->Stages.size() && !failure && !Terminated())
                startNext(*job);
            else
                job->Done = true;
        }
    }
    if (Terminated())
        failure = BuildText::TerminatedByUser;
    if (!failure && std::any_of(jobs.begin(), jobs.end(), [](const TJob& j) { return !j.Done; }))
        failure = BuildText::UnknownFailure;  // cannot happen without a cycle, which ended the build above
    if (failure) {
        Report(failure, Terminated() ? std::string() : failedFile);
        return false;
    }
    for (size_t i = 0; i < jobs.size(); ++i)
        if (!objects[i].empty())
            m_linkInputs.push_back({objects[i], jobs[i].In.Entry});
    return true;
}

void TProcess::AddCompileSources(std::vector<TFile>& into) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (HasExtension(m_entries[i].Used, ".f") || IsFreeFormSource(m_entries[i].Used))
            into.push_back({m_entries[i].Used, static_cast<int>(i)});
}

bool TProcess::Compile()
{
    AddCompileSources(m_compileInputs);
    if (JobsWanted())
        return RunJobs();
    return RunStage(FileStage::Compile, m_compileInputs);
}

bool TProcess::Assemble()
{
    // Sources compiled by the jobs are assembled already; what is left are the project's own ".s" files.
    std::vector<TFile> inputs = std::move(m_assembleInputs);
    m_assembleInputs.clear();
    FilesWith(".s", inputs);
    return RunStage(FileStage::Assemble, inputs);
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
    const TToolStep step{.Program = commands.CompilerProgram(),
                         .Parameters = commands.Link(objects, m_program),
                         .Message = BuildText::Linking,
                         .File = fsys::FileNameOf(m_program),
                         .LibraryPath = libraryPath,
                         .CantExecute = BuildText::CantExecuteCompiler};
    const TBuildStamps stamps(m_settings.StampFolder);
    const bool tracked = m_settings.Incremental && m_target.OnDisk;
    std::string signature;
    TBuildStamps::TInputs inputs;
    if (tracked) {
        signature = LinkSignature(objects, libraryPath);
        for (const auto& object : objects)
            inputs.push_back({object, TBuildStamps::FileDigest(object)});
    }
    // Nothing compiled and the program made from these very objects: it stands, and what the linker said
    // when it made it is said again.
    std::vector<std::string> kept;
    if (tracked && Incremental() && !m_compiledAny && stamps.UpToDate(m_program, signature, inputs, &kept)) {
        Report(step.Message, step.File);
        TToolReport report;
        for (const auto& text : kept)
            AddToolOutput(text, -1, report);
        Deliver(report);
        return true;
    }
    std::string output;
    const bool ok = RunTool(step, &output);
    if (ok && tracked)
        stamps.Record(m_program, signature, inputs, {output});
    return ok;
}

void TProcess::Execute()
{
    SetReturnValue(ResultFailed);
    try {
        const bool ok = BuildProgram();
        if (ok && (m_steps & (StepRun | StepDebug)))
            RunSteps();
        SetReturnValue(ok ? ResultDone : (Terminated() ? ResultStopped : ResultFailed));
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

bool TProcess::BuildProgram()
{
    if (!Prepare())
        return false;
    struct TStep {
        uint8_t Bit;
        bool (TProcess::*Run)();
        TBuildText Done;
    };
    static const TStep steps[] = {{StepAnalyse, &TProcess::Analyse, BuildText::Analyzed},
                                  {StepCompile, &TProcess::Compile, BuildText::Compiled},
                                  {StepAssemble, &TProcess::Assemble, BuildText::Assembled},
                                  {StepLink, &TProcess::Link, BuildText::Linked}};
    for (const auto& step : steps) {
        if (!(m_steps & step.Bit))
            continue;
        const bool ok = (this->*step.Run)();
        m_steps &= static_cast<uint8_t>(~step.Bit);
        if (!ok)
            return false;
        if (m_steps == 0) {
            Report(step.Done);
            break;
        }
    }
    return true;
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
