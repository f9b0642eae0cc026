#include "build/BuildDriver.h"

#include "build/AnalyzeThread.h"
#include "build/BuildOrder.h"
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

#include <algorithm>
#include <utility>

TBuildDriver::TBuildDriver(IMainThread* mainThread, IBuildNotify* notify, IBuildProject* project, uint8_t steps,
                           TBuildSettings settings)
    : TMutexThread(true), m_main(mainThread), m_notify(notify), m_project(project), m_steps(steps),
      m_settings(std::move(settings)), m_upToDate(m_sources, m_settings, m_options), m_messages(m_sources)
{
}

TBuildDriver::~TBuildDriver()
{
    Shutdown();
}

void TBuildDriver::Synchronize(const std::function<void()>& fn)
{
    if (m_main)
        m_main->Synchronize(fn);
    else
        fn();
}

void TBuildDriver::Report(const TBuildText& message, const std::string& file, int errors, int hits, int lines)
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
    if (m_holdReports) {
        m_heldReports.push_back(call);
        return;
    }
    if (m_main)
        m_main->Post(call);
    else
        call();
}

int TBuildDriver::RunWorker(TMutexThread& worker)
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

void TBuildDriver::TakeSources()
{
    if (m_taken)
        return;
    m_taken = true;
    m_takeError = "no project to build";
    if (!SingleSource && !m_project)
        return;
    m_options = m_settings.Config ? TBuildOptions::Read(*m_settings.Config) : TBuildOptions();
    m_temp = fsys::PrivateBuildFolder(m_settings.TempPath, &m_takeError);
    if (m_temp.empty())
        return;
    m_written = m_sources.Take(m_temp, SingleSource, m_project, m_takeError);
    m_messages.Labels = TKindLabels::Current();
    m_pastColumnText = StringTable[strTextPastLastColumn];
}

bool TBuildDriver::Prepare()
{
    if (!SingleSource && !m_project) {
        Report(BuildText::UnknownFailure);
        return false;
    }
    if (!m_taken)
        Synchronize([this] { TakeSources(); });
    std::string error = m_takeError;
    const std::string& temp = m_temp;
    const bool written = m_written;
    const auto cannotWrite = [&] {
        // A build that cannot write its files says so instead of ending silently.
        if (m_notify)
            Synchronize([&] { m_notify->AppendOutput(error + "\n"); });
        Report(BuildText::CannotWriteBuildFiles(error));
        return false;
    };
    if (temp.empty() || !written)
        return cannotWrite();
    if ((m_steps & (StepCompile | StepAssemble | StepLink)) && !m_sources.HasBuildFile()) {
        // Sources of other kinds (.f90, say) take no part: the linker alone would fail for want of input.
        Report(BuildText::NoFileToBuild);
        return false;
    }
    if (!m_sources.PlaceOutputs(SingleSource != nullptr, error))
        return cannotWrite();
    m_program = m_sources.Program();
    m_upToDate.FullBuild = FullBuild;
    m_upToDate.LastColumn = pastcolumn::LastColumnOf(m_options.CompilerOptions);
    m_upToDate.TakeCompilerStamp();
    return true;
}

std::unique_ptr<TOutputThread> TBuildDriver::PrepareTool(const TToolStep& step)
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

TBuildText TBuildDriver::EndTool(TOutputThread& worker, const TToolStep& step, int result, int entry,
                             TToolReport& report)
{
    // The toolchain's output goes to the Output panel once the tool has ended, and its diagnostics to the
    // Messages panel; the analyser's output is the caller's.
    const size_t earlier = report.Messages.size();
    if (result == ResultDone && step.Toolchain)
        m_messages.AddToolOutput(worker.Output(), entry, report);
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
                                 TToolMessages::FailureCause(worker.Output(), own, worker.ExitCode));
}

TJobScheduler TBuildDriver::Scheduler(size_t workers) const
{
    TJobScheduler scheduler;
    scheduler.Workers = workers;
    // A lower priority stays with the thread that takes it: such tools run on workers of their own.
    scheduler.OnCaller = TMutexThread::NiceForPriority(m_options.Priority) == 0;
    return scheduler;
}

TBuildText TBuildDriver::RunInTurn(size_t count, const std::function<TToolStep(size_t)>& stepOf,
                                   const std::function<void(size_t, TOutputThread&, bool)>& ended)
{
    TJobScheduler scheduler = Scheduler(1);
    scheduler.Jobs.resize(count);
    TToolStep step;
    TToolReport report;
    TBuildText failed;
    scheduler.Begin = [](size_t) { return true; };
    scheduler.Next = [&](size_t job, size_t run) -> std::unique_ptr<TMutexThread> {
        if (run > 0)
            return nullptr;
        step = stepOf(job);
        return PrepareTool(step);
    };
    scheduler.Ended = [&](size_t job, size_t, TMutexThread& worker, int result) {
        auto& tool = static_cast<TOutputThread&>(worker);
        failed = EndTool(tool, step, result, step.Entry, report);
        ended(job, tool, !failed);
        return !failed;
    };
    scheduler.Deliver = [&](size_t) { Deliver(report); };
    if (scheduler.Run(*this) == TJobScheduler::TOutcome::Stopped && !failed)
        failed = BuildText::TerminatedByUser;  // stopped before the next tool could start
    if (failed)
        Report(failed);
    return failed;
}

bool TBuildDriver::RunTool(const TToolStep& step, std::string* output, TBuildText* failure)
{
    const TBuildText failed = RunInTurn(
        1, [&](size_t) { return step; },
        [&](size_t, TOutputThread& tool, bool) {
            if (output)
                *output = tool.Output();
        });
    if (failure && failed)
        *failure = failed;
    return !failed;
}

void TBuildDriver::Deliver(TToolReport& report)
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

void TBuildDriver::AddMessages(std::vector<TCompilerMessage> messages)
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

bool TBuildDriver::Analyse()
{
    m_sources.FilesWith(".fpp", m_preprocessInputs);
    if (!RunStage(FileStage::Preprocess, m_preprocessInputs))
        return false;
    m_sources.AddAnalysedSources(m_analyseInputs);
    // With nothing to analyse the analyser is not started: it would read its standard input instead.
    if (m_analyseInputs.empty()) {
        Report(BuildText::RunningAnalyzer, m_sources.Target().DisplayName);
        EndAnalysis();
        return (m_steps & StepCompile) || CheckFreeFormSources();
    }
    PrepareAnalysis();
    if (AnalysisBesideCompiles()) {
        m_analysisBeside = true;  // the compile step runs it as one more job
        return true;
    }
    TJobScheduler scheduler = Scheduler(1);
    scheduler.Jobs.resize(1);
    scheduler.Begin = [this](size_t) { return AnalysisBegin(); };
    scheduler.Next = [this](size_t, size_t run) { return AnalysisNext(run); };
    scheduler.Ended = [this](size_t, size_t run, TMutexThread& worker, int result) {
        return AnalysisEnded(run, worker, result);
    };
    scheduler.Deliver = [this](size_t) { AnalysisDeliver(); };
    const auto outcome = scheduler.Run(*this);
    if (m_analysis.Failure || outcome != TJobScheduler::TOutcome::Done) {
        Report(m_analysis.Failure ? m_analysis.Failure : BuildText::TerminatedByUser);
        return false;
    }
    return (m_steps & StepCompile) || CheckFreeFormSources();
}

void TBuildDriver::PrepareAnalysis()
{
    const TBuildCommands commands(m_settings, m_options);
    std::vector<std::string> files, folders;
    for (const auto& f : m_analyseInputs) {
        files.push_back(f.Name);
        const std::string folder = m_sources.IncludeFolderFor(f);
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    m_analysis.Step = {.Program = commands.AnalyzerProgram(),
                       .Parameters = commands.Analyse(files, folders),
                       .Message = BuildText::RunningAnalyzer,
                       .File = m_sources.Target().DisplayName,
                       .Toolchain = false,
                       .LibraryPath = false,
                       .CantExecute = BuildText::CantExecuteAnalyzer};
    m_analysis.Signature = m_upToDate.AnalysisSignature(m_analyseInputs, m_analysis.Step.Program,
                                                        m_analysis.Step.Parameters, m_analysis.Read);
    m_analysis.Record = m_sources.Target().FileName + "\n(analysis)";
}

bool TBuildDriver::AnalysisBesideCompiles()
{
    if (!(m_steps & StepCompile) || m_settings.Workers < 2)
        return false;
    // A fault of the module graph is reported after the analysis, before any compile: then it goes first.
    std::vector<TFile> inputs = m_compileInputs;
    m_sources.AddCompileSources(inputs);
    std::vector<TSourceFacts> facts;
    for (const auto& in : inputs)
        facts.push_back(m_upToDate.Scan(in).Facts);
    const TBuildOrder order = PlanBuildOrder(facts);
    return order.Cycles.empty() && order.Duplicates.empty();
}

bool TBuildDriver::AnalysisBegin()
{
    if (!m_analysis.Signature.empty() &&
        m_upToDate.Stamps().FindText(m_analysis.Record, m_analysis.Signature, m_analysis.Read, m_analysis.Output)) {
        // Nothing the analyser read has changed: its report is the one it gave last time.
        m_analysis.Kept = true;
        Report(m_analysis.Step.Message, m_analysis.Step.File);
    }
    return true;
}

std::unique_ptr<TMutexThread> TBuildDriver::AnalysisNext(size_t run)
{
    if (run == 0 && !m_analysis.Kept)
        return PrepareTool(m_analysis.Step);
    if (run > (m_analysis.Kept ? 0u : 1u))
        return nullptr;
    // The analyser's own report goes to the Output panel, as the compiler's text does; then it is read.
    TToolReport shown;
    shown.Output = m_analysis.Output;
    Deliver(shown);
    Report(BuildText::Analyzing);
    auto reader = std::make_unique<TAnalyzeThread>(m_main, m_notify, m_settings.Config);
    reader->Lines = SplitLines(m_analysis.Output);
    for (const TEntry& e : m_sources.Entries())
        reader->SourceOf.emplace_back(e.Used, TBuildSources::MessageName(e));
    reader->SetPriority(m_options.Priority);
    if (Terminated())
        reader->Stop();
    return reader;
}

bool TBuildDriver::AnalysisEnded(size_t run, TMutexThread& worker, int result)
{
    if (run == 0 && !m_analysis.Kept) {
        auto& tool = static_cast<TOutputThread&>(worker);
        TToolReport none;
        if ((m_analysis.Failure = EndTool(tool, m_analysis.Step, result, -1, none)))
            return false;
        m_analysis.Output = tool.Output();
        // An empty report is no answer worth keeping: the analyser failed.
        if (!m_analysis.Signature.empty() && !m_analysis.Output.empty())
            m_upToDate.Stamps().KeepText(m_analysis.Record, m_analysis.Signature, m_analysis.Read, m_analysis.Output);
        return true;
    }
    auto& reader = static_cast<TAnalyzeThread&>(worker);
    m_analysis.Errors = reader.Errors();
    m_analysis.Hits = reader.Hits();
    if (result == ResultDone && (m_analysis.Errors == 0 || m_options.IgnoreAnalyzerErrors))
        return true;
    m_analysis.Failure = result == ResultDone      ? BuildText::ErrorsEncountered
                         : result == ResultStopped  ? BuildText::TerminatedByUser
                         : result == ResultNoOutput ? BuildText::AnalyzerFailure
                                                    : BuildText::UnknownFailure;
    return false;
}

void TBuildDriver::AnalysisDeliver()
{
    if (!m_analysis.Failure && !Terminated())
        EndAnalysis();
}

void TBuildDriver::EndAnalysis()
{
    m_errors += m_analysis.Errors;
    m_hits += m_analysis.Hits;
    ReportTextPastLastColumn();
    Report({}, {}, m_errors, m_hits);
}

bool TBuildDriver::CheckFreeFormSources()
{
    if (!m_sources.HasFreeForm())
        return true;
    std::vector<TFile> inputs;
    m_sources.AddCompileSources(inputs);
    std::vector<TSourceFacts> facts;
    for (const auto& in : inputs)
        facts.push_back(m_upToDate.Scan(in).Facts);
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
        checked[at] = checked[at] || m_sources.IsFreeForm(inputs[at]);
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
                             .Parameters = commands.SyntaxCheck(in.Name, m_sources.IncludeFolderFor(in), m_sources.ModuleFolder(),
                                                                m_sources.KindOf(in)),
                             .Message = BuildText::RunningAnalyzer,
                             .File = m_sources.EntryOf(in).DisplayName,
                             .CantExecute = BuildText::CantExecuteCompiler,
                             .Entry = in.Entry};
        RunTool(step, nullptr, &failure);
        if (Terminated())
            break;
    }
    if (failure)
        Report(Terminated() ? BuildText::TerminatedByUser : failure);
    return !failure;
}

void TBuildDriver::ReportTextPastLastColumn()
{
    const std::optional<int> last = pastcolumn::LastColumnOf(m_options.CompilerOptions);
    if (!last)
        return;
    std::vector<TCompilerMessage> messages;
    for (const TFile& f : m_analyseInputs) {
        // A source scanned for this build has its lines noted already, from the text the tools read.
        std::vector<int> lines;
        if (const auto* scan = m_upToDate.Scanned(f); scan && !scan->Read.empty() && m_upToDate.LastColumn == last) {
            lines = scan->PastLastColumn;
        } else {
            std::string text, error;
            if (!fsys::ReadFile(f.Name, text, &error))
                continue;  // the analyser has said what it could not read
            lines = pastcolumn::LinesWithIgnoredText(text, *last);
        }
        const TEntry& e = m_sources.EntryOf(f);
        for (int line : lines) {
            TCompilerMessage m;
            m.Record.FileName = TBuildSources::MessageName(e);
            m.Record.Editor = e.Editor;
            m.Record.Line = line;
            m.Record.Kind = KindWarning;
            m.Message = m_pastColumnText;
            if (const size_t at = m.Message.find("%s"); at != std::string::npos)
                m.Message.replace(at, 2, std::to_string(*last));
            m.Record.Text = m.Headline(m_messages.Labels);
            messages.push_back(std::move(m));
        }
    }
    AddMessages(std::move(messages));
}

TBuildDriver::TToolStep TBuildDriver::StepFor(FileStage stage, const TFile& in, std::string& out)
{
    const TBuildCommands commands(m_settings, m_options);
    const TEntry& source = m_sources.EntryOf(in);
    const std::string name = fsys::FileNameOf(in.Name);
    switch (stage) {
    case FileStage::Preprocess:
        out = source.Folder + fsys::ChangeExtension(name, ".f");
        m_sources.AddTemporary(out);
        return {.Program = commands.CompilerProgram(),
                .Parameters = commands.Preprocess(in.Name, out, m_sources.IncludeFolderFor(in)),
                .Message = BuildText::Preprocessing,
                .File = source.DisplayName,
                .CantExecute = BuildText::CantExecuteCompiler,
                .Entry = in.Entry};
    case FileStage::Compile:
        out = source.Folder + fsys::ChangeExtension(name, ".s");
        m_sources.AddTemporary(out);
        return {.Program = commands.CompilerProgram(),
                .Parameters = commands.Compile(in.Name, out, m_sources.IncludeFolderFor(in), m_sources.ModuleFolder(), m_sources.KindOf(in)),
                .Message = BuildText::Compiling,
                .File = source.DisplayName,
                .CantExecute = BuildText::CantExecuteCompiler,
                .Entry = in.Entry};
    case FileStage::Assemble:
        break;
    }
    const std::string folder = source.OnDisk ? fsys::DirectoryOf(AbsoluteName(source.FileName)) : source.Folder;
    out = folder + fsys::ChangeExtension(name, ".o");
    if (!source.OnDisk)
        m_sources.AddTemporary(out);
    return {.Program = commands.CompilerProgram(),
            .Parameters = commands.Assemble(in.Name, out),
            .Message = BuildText::Assembling,
            .File = source.DisplayName,
            .CantExecute = BuildText::CantExecuteCompiler,
            .Entry = in.Entry};
}

void TBuildDriver::EndStage(FileStage stage, const TFile& in, const std::string& out, bool ok)
{
    if (!ok) {
        // A stopped or failed assembler must not leave a half-written object beside the source.
        if (stage == FileStage::Assemble)
            fsys::RemoveFile(out);
        return;
    }
    switch (stage) {
    case FileStage::Preprocess:
        if (!m_sources.IsFreeForm(in))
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

bool TBuildDriver::RunStage(FileStage stage, const std::vector<TFile>& inputs)
{
    std::string out;
    return !RunInTurn(
        inputs.size(), [&](size_t i) { return StepFor(stage, inputs[i], out); },
        [&](size_t i, TOutputThread&, bool ok) { EndStage(stage, inputs[i], out, ok); });
}

bool TBuildDriver::CheckModules(const std::vector<TFile>& inputs, TModulePlan& plan)
{
    const TBuildOrder& order = plan.Order;
    plan.Warnings.assign(inputs.size(), {});
    plan.Lacking.assign(inputs.size(), false);
    const auto entry = [&](int input) -> const TEntry& {
        return m_sources.EntryOf(inputs[static_cast<size_t>(input)]);
    };
    const auto where = [&](int input, int line, MessageKind kind) {
        TCompilerMessage m;
        const TEntry& e = entry(input);
        m.Record.FileName = TBuildSources::MessageName(e);
        m.Record.Editor = e.Editor;
        m.Record.Line = line > 0 ? line : -1;
        m.Record.Kind = kind;
        return m;
    };
    for (const auto& missing : order.Missing) {
        if (fsys::FileExists(m_sources.ModuleFolder() + ModuleFileName({missing.Module})))
            continue;  // made elsewhere: the compiler finds it
        TCompilerMessage m = where(missing.File, missing.Line, KindWarning);
        m.Message = "Module '" + missing.Module + "' is defined by no source of the project";
        m.Record.Text = m.Headline(m_messages.Labels);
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
        m.Record.Text = m.Headline(m_messages.Labels);
    for (auto& warnings : plan.Warnings)
        AddMessages(std::move(warnings));
    AddMessages(std::move(messages));
    Report(failure);
    return false;
}

bool TBuildDriver::RunJobs()
{
    // One job per compile input: its compile and assemble steps one after the other, on up to Workers
    // workers at once. Each job's output and messages are handed on whole and in project order.
    struct TJob {
        TFile In;       // the compile input
        TFile Current;  // the input of the step that runs: the compile input, then the assembler file
        bool Tracked = false;  // its object is recorded with Inputs and Signature for later builds
        TBuildStamps::TInputs Inputs;
        std::string Signature;
        std::vector<std::string> Outputs;  // each step's text, kept with the object
        TToolStep Step;
        std::string Out;
        TToolReport Report;
    };
    const bool assemble = (m_steps & StepAssemble) != 0;
    std::vector<FileStage> stages{FileStage::Compile};
    if (assemble)
        stages.push_back(FileStage::Assemble);
    const size_t workers = static_cast<size_t>(std::max(1, m_settings.Workers));
    std::vector<TJob> jobs(m_compileInputs.size());
    std::vector<TSourceFacts> facts;
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].In = jobs[i].Current = m_compileInputs[i];
        facts.push_back(m_upToDate.Scan(m_compileInputs[i]).Facts);
    }
    TJobScheduler scheduler = Scheduler(workers);
    scheduler.Jobs.resize(jobs.size());
    // With one worker the project order stands; module order only decides what may run at the same time.
    TModulePlan plan;
    plan.Order = PlanBuildOrder(facts);
    const TBuildOrder& order = plan.Order;
    if (ModuleOrdered()) {
        if (!CheckModules(m_compileInputs, plan))
            return false;
        for (size_t i = 0; i < jobs.size(); ++i) {
            jobs[i].Report.Messages = std::move(plan.Warnings[i]);
            // A source that uses a module nobody makes cannot compile: it waits until all else is built.
            scheduler.Jobs[i].Deferred = plan.Lacking[i];
            for (const auto& use : order.DependsOn[i])
                scheduler.Jobs[i].After.push_back(static_cast<size_t>(use.To));
        }
    }
    if (workers > 1) {
        // Sources that others wait for go first, the most awaited first; then the largest, whose compiles
        // take longest and would otherwise keep the last workers busy alone; otherwise project order.
        std::vector<int> users(jobs.size(), 0);
        std::vector<int64_t> sizes(jobs.size(), 0);
        for (const auto& deps : order.DependsOn)
            for (const auto& u : deps)
                ++users[static_cast<size_t>(u.To)];
        for (size_t i = 0; i < jobs.size(); ++i)
            sizes[i] = static_cast<int64_t>(m_upToDate.Scan(jobs[i].In).Size);
        scheduler.Priority.resize(jobs.size());
        for (size_t i = 0; i < jobs.size(); ++i)
            scheduler.Priority[i] = i;
        std::stable_sort(scheduler.Priority.begin(), scheduler.Priority.end(), [&](size_t a, size_t b) {
            return users[a] != users[b] ? users[a] > users[b] : sizes[a] > sizes[b];
        });
    }

    const TBuildStamps& stamps = m_upToDate.Stamps();
    TBuildText failure;
    std::string failedFile;  // with several workers the file shown last need not be the one that failed
    std::vector<std::string> objects(jobs.size());
    scheduler.Begin = [&](size_t i) {
        TJob& job = jobs[i];
        // The inputs are taken now, once the modules it uses are made and before its compile starts.
        job.Tracked = assemble && m_settings.Incremental && m_upToDate.ObjectInputs(job.In, job.Inputs);
        if (job.Tracked)
            job.Signature = m_upToDate.ObjectSignature(job.In);
        if (job.Tracked && m_upToDate.Reusing() && m_upToDate.ModulesOfSourceExist(job.In)) {
            const std::string object = m_upToDate.ObjectOf(job.In);
            std::vector<std::string> kept;
            if (stamps.UpToDate(object, job.Signature, job.Inputs, &kept)) {
                // Reused: what its compile printed is shown again, as a full build would show it.
                for (const auto& text : kept)
                    m_messages.AddToolOutput(text, job.In.Entry, job.Report);
                objects[i] = object;
                return false;
            }
        }
        m_compiledAny = true;
        return true;
    };
    scheduler.Next = [&](size_t i, size_t run) -> std::unique_ptr<TMutexThread> {
        if (run >= stages.size())
            return nullptr;
        TJob& job = jobs[i];
        job.Step = StepFor(stages[run], job.Current, job.Out);
        return PrepareTool(job.Step);
    };
    scheduler.Ended = [&](size_t i, size_t run, TMutexThread& worker, int result) {
        TJob& job = jobs[i];
        auto& tool = static_cast<TOutputThread&>(worker);
        const TBuildText failed = EndTool(tool, job.Step, result, job.In.Entry, job.Report);
        job.Outputs.push_back(tool.Output());
        const FileStage stage = stages[run];
        if (failed) {
            EndStage(stage, job.Current, job.Out, false);
            if (!failure && !Terminated() && workers > 1)
                failedFile = job.Step.File;
            if (!failure || Terminated())
                failure = Terminated() ? BuildText::TerminatedByUser : failed;
            return false;
        }
        if (stage == FileStage::Assemble) {
            objects[i] = job.Out;
            if (job.Tracked)
                stamps.Record(job.Out, job.Signature, job.Inputs, job.Outputs, m_upToDate.ModuleFilesMadeBy(job.In));
            else if (m_settings.Incremental)
                stamps.Forget(job.Out);
        } else if (!assemble) {
            EndStage(stage, job.Current, job.Out, true);
        }
        job.Current = {job.Out, job.In.Entry};
        return true;
    };
    scheduler.Deliver = [&](size_t i) { Deliver(jobs[i].Report); };
    if (m_analysisBeside)
        PutAnalysisFirst(scheduler);
    const auto outcome = scheduler.Run(*this);
    m_holdReports = false;
    m_heldReports.clear();
    if (m_analysisBeside && m_analysis.Failure && !Terminated()) {
        Report(m_analysis.Failure);
        return false;
    }
    if (outcome == TJobScheduler::TOutcome::Stopped || Terminated()) {
        Report(BuildText::TerminatedByUser);
        return false;
    }
    if (outcome != TJobScheduler::TOutcome::Done) {
        // Stuck cannot happen without a cycle, which ended the build above.
        Report(failure ? failure : BuildText::UnknownFailure, failedFile);
        return false;
    }
    for (size_t i = 0; i < jobs.size(); ++i)
        if (!objects[i].empty())
            m_linkInputs.push_back({objects[i], jobs[i].In.Entry});
    return true;
}

void TBuildDriver::PutAnalysisFirst(TJobScheduler& scheduler)
{
    // Job 0: it starts first and hands on first, so that the compiles' reports, output and messages follow
    // the analysis's as they would after it. Until then the compiles' progress is held back.
    for (auto& job : scheduler.Jobs)
        for (auto& after : job.After)
            ++after;
    if (scheduler.Priority.empty())
        for (size_t i = 0; i < scheduler.Jobs.size(); ++i)
            scheduler.Priority.push_back(i);
    for (auto& p : scheduler.Priority)
        ++p;
    scheduler.Priority.insert(scheduler.Priority.begin(), 0);
    TJobScheduler::TJob analysis;
    analysis.Finishes = analysis.Beside = true;
    scheduler.Jobs.insert(scheduler.Jobs.begin(), analysis);
    m_holdReports = true;
    // The analysis's own reports go straight through.
    const auto through = [this](const auto& fn) {
        const bool held = std::exchange(m_holdReports, false);
        auto result = fn();
        m_holdReports = held;
        return result;
    };
    scheduler.Begin = [this, through, begin = std::move(scheduler.Begin)](size_t i) {
        return i == 0 ? through([&] { return AnalysisBegin(); }) : begin(i - 1);
    };
    scheduler.Next = [this, through, next = std::move(scheduler.Next)](size_t i, size_t run) {
        return i == 0 ? through([&] { return AnalysisNext(run); }) : next(i - 1, run);
    };
    scheduler.Ended = [this, &scheduler, ended = std::move(scheduler.Ended)](size_t i, size_t run,
                                                                            TMutexThread& worker, int result) {
        if (i > 0)
            return ended(i - 1, run, worker, result);
        if (AnalysisEnded(run, worker, result))
            return true;
        scheduler.Abort();  // an analysis that ends the build ends the compiles too
        return false;
    };
    scheduler.Deliver = [this, deliver = std::move(scheduler.Deliver)](size_t i) {
        if (i > 0) {
            if (!m_analysis.Failure)
                deliver(i - 1);
            return;
        }
        m_holdReports = false;
        AnalysisDeliver();
        if (m_analysis.Failure) {
            m_holdReports = true;  // what the compiles said is dropped with them
            return;
        }
        for (auto& call : m_heldReports)
            if (m_main)
                m_main->Post(call);
            else
                call();
        m_heldReports.clear();
    };
}

bool TBuildDriver::Compile()
{
    m_sources.AddCompileSources(m_compileInputs);
    if (JobsWanted())
        return RunJobs();
    return RunStage(FileStage::Compile, m_compileInputs);
}

bool TBuildDriver::Assemble()
{
    // Sources compiled by the jobs are assembled already; what is left are the project's own ".s" files.
    std::vector<TFile> inputs = std::move(m_assembleInputs);
    m_assembleInputs.clear();
    m_sources.FilesWith(".s", inputs);
    return RunStage(FileStage::Assemble, inputs);
}

bool TBuildDriver::Link()
{
    const TBuildCommands commands(m_settings, m_options);
    std::vector<std::string> objects;
    for (const auto& f : m_linkInputs)
        objects.push_back(f.Name);
    std::vector<TFile> own;
    for (const auto& name : m_sources.FilesWith(".o", own))
        objects.push_back(name);
    if (!m_sources.Target().OnDisk)
        m_sources.AddTemporary(m_program);
    const bool libraryPath = m_options.RunHost() != runhost::Host::ConsoleEmulator;
    const TToolStep step{.Program = commands.CompilerProgram(),
                         .Parameters = commands.Link(objects, m_program),
                         .Message = BuildText::Linking,
                         .File = fsys::FileNameOf(m_program),
                         .LibraryPath = libraryPath,
                         .CantExecute = BuildText::CantExecuteCompiler};
    const TBuildStamps& stamps = m_upToDate.Stamps();
    const bool tracked = m_settings.Incremental && m_sources.Target().OnDisk;
    std::string signature;
    TBuildStamps::TInputs inputs;
    if (tracked) {
        signature = m_upToDate.LinkSignature(objects, libraryPath);
        for (const auto& object : objects)
            inputs.push_back({object, TBuildStamps::FileDigest(object)});
    }
    // Nothing compiled and the program made from these very objects: it stands, and what the linker said
    // when it made it is said again.
    std::vector<std::string> kept;
    if (tracked && m_upToDate.Reusing() && !m_compiledAny && stamps.UpToDate(m_program, signature, inputs, &kept)) {
        Report(step.Message, step.File);
        TToolReport report;
        for (const auto& text : kept)
            m_messages.AddToolOutput(text, -1, report);
        Deliver(report);
        return true;
    }
    std::string output;
    const bool ok = RunTool(step, &output);
    if (ok && tracked)
        stamps.Record(m_program, signature, inputs, {output});
    return ok;
}

void TBuildDriver::Execute()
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
    m_sources.Cleanup();
}

bool TBuildDriver::BuildProgram()
{
    if (!Prepare())
        return false;
    struct TStep {
        uint8_t Bit;
        bool (TBuildDriver::*Run)();
        TBuildText Done;
    };
    static const TStep steps[] = {{StepAnalyse, &TBuildDriver::Analyse, BuildText::Analyzed},
                                  {StepCompile, &TBuildDriver::Compile, BuildText::Compiled},
                                  {StepAssemble, &TBuildDriver::Assemble, BuildText::Assembled},
                                  {StepLink, &TBuildDriver::Link, BuildText::Linked}};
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

void TBuildDriver::AfterExecute()
{
    if (OnEnd && m_main)
        m_main->Post([this] { OnEnd(*this); });
    else if (OnEnd)
        OnEnd(*this);
}
