#pragma once
#include "build/BuildNotify.h"
#include "build/BuildOrder.h"
#include "build/BuildSettings.h"
#include "build/BuildSource.h"
#include "build/BuildSources.h"
#include "build/JobScheduler.h"
#include "build/MutexThread.h"
#include "build/ToolMessages.h"
#include "build/UpToDate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TOutputThread;

// Bits of the steps set of a build.
enum BuildStep : uint8_t {
    StepAnalyse = 1,
    StepCompile = 2,
    StepAssemble = 4,
    StepLink = 8,
    StepRun = 16,
    StepDebug = 32,
};

// The step sets of the build commands.
namespace BuildSteps {
constexpr uint8_t Analyze = StepAnalyse;
constexpr uint8_t Program = StepCompile | StepAssemble | StepLink;  // the program without the analyser
constexpr uint8_t Compile = StepAnalyse | Program;
constexpr uint8_t Execute = StepRun;
constexpr uint8_t CompileAndRun = Compile | StepRun;
constexpr uint8_t Debug = Compile | StepDebug;
}  // namespace BuildSteps

// The build driver: one thread per build command. It decides which files take part, runs each tool in a
// worker of its own, reports every step to the main window, stops at the first failure or on a stop, and
// removes its temporary files at the end whatever happened. Free it only once OnEnd has run (to end it
// early, Stop it and keep the main thread's loop turning until then): its calls into the main thread wait
// for that thread.
class TBuildDriver : public TMutexThread {
public:
    TBuildDriver(IMainThread* mainThread, IBuildNotify* notify, IBuildProject* project, uint8_t steps,
                 TBuildSettings settings);
    ~TBuildDriver() override;

    IBuildSource* SingleSource = nullptr;  // set for a loose source: only it takes part and it is the target
    // Compile All: every source is compiled again, whatever its object (the objects made are recorded for
    // later incremental builds all the same).
    bool FullBuild = false;
    // Runs on the main thread once the driver has ended (posted, so it may free the driver).
    std::function<void(TBuildDriver&)> OnEnd;
    // Called on the driver thread with each worker just before it starts: for logs and tests.
    std::function<void(const TChildThread&)> OnWorker;

    // On the main thread before Resume: takes the options and the sources (writing the temporary copies)
    // there and then, so that the driver starts its tools without waiting for that thread. Without it the
    // driver asks the main thread for them when it starts.
    void TakeSources();

    uint8_t Steps() const { return m_steps; }
    const std::string& OutputProgram() const { return m_program; }
    bool Running() const { return m_running; }

protected:
    void Execute() override;
    void AfterExecute() override;
    // The steps that make the program (the sources' analysis, compile, assembly and link as the steps set
    // asks); false when one failed or the build was stopped. A driver whose program another build makes
    // replaces them.
    virtual bool BuildProgram();
    // The run and debug steps (bits 16 and 32) of a derived driver; the program is built by then.
    virtual void RunSteps() {}

    void Report(const TBuildText& message, const std::string& file = {}, int errors = -1, int hits = -1,
                int lines = -1);
    void Synchronize(const std::function<void()>& fn);
    // Resumes the worker and waits for its end or this driver's stop, which stops the worker at once.
    int RunWorker(TMutexThread& worker);
    // A file of this build that is removed when the driver ends.
    void AddTemporary(const std::string& file) { m_sources.AddTemporary(file); }
    // Diagnostics into the Messages panel, counted in the progress dialog.
    void AddMessages(std::vector<TCompilerMessage> messages);

    IMainThread* m_main;
    IBuildNotify* m_notify;
    IBuildProject* m_project;
    uint8_t m_steps;
    TBuildSettings m_settings;
    TBuildOptions m_options;
    std::string m_program;
    bool m_running = false;

private:
    using TFile = TBuildSources::TFile;
    using TEntry = TBuildSources::TEntry;
    bool Prepare();
    bool Analyse();
    // A warning for each line of the analysed fixed-form sources whose text past the last column (72, or
    // the compiler options' line length) is more than blanks or a card's sequence number: the compiler
    // ignores it without a word.
    void ReportTextPastLastColumn();
    bool Compile();
    bool Assemble();
    bool Link();
    // One toolchain step: what to run and how the window is told of it.
    struct TToolStep {
        TCommandLine Program, Parameters;
        TBuildText Message;
        std::string File;
        bool Toolchain = true;    // false: the analyser, with its own folder and environment
        bool LibraryPath = true;  // LIBRARY_PATH names "Lib Path" for the tool
        TBuildText CantExecute;
        int Entry = -1;  // the source the tool reads, for its messages
    };
    // Runs one step; false (with the failure reported) when it did not succeed.
    bool RunTool(const TToolStep& step, std::string* output = nullptr, TBuildText* failure = nullptr);
    // Tools one after another, each a job of its own, until one fails: the step of each, and what follows
    // its end (whether it succeeded). The failure, reported; none when all succeeded.
    TBuildText RunInTurn(size_t count, const std::function<TToolStep(size_t)>& stepOf,
                         const std::function<void(size_t, TOutputThread&, bool)>& ended);
    // The worker of a step, told what to run and announced, not yet started.
    std::unique_ptr<TOutputThread> PrepareTool(const TToolStep& step);
    // The failure text of a tool that has ended (none when it succeeded); its output goes into report.
    TBuildText EndTool(TOutputThread& worker, const TToolStep& step, int result, int entry, TToolReport& report);
    void Deliver(TToolReport& report);
    // The scheduler for this build's jobs: its worker count, and tools on the driver's own thread where
    // they may run there.
    TJobScheduler Scheduler(size_t workers) const;

    // The per-file steps: the command of one step for one input, with its output file.
    enum class FileStage { Preprocess, Compile, Assemble };
    TToolStep StepFor(FileStage stage, const TFile& in, std::string& out);
    // After a step for one input: its output joins the next step's inputs, or (a failed assembler) is removed.
    void EndStage(FileStage stage, const TFile& in, const std::string& out, bool ok);
    // The step for every input, one after another; false at the first failure.
    bool RunStage(FileStage stage, const std::vector<TFile>& inputs);
    // Compile (and assemble) on several workers in module order, skipping what is up to date.
    bool RunJobs();
    bool JobsWanted() const { return m_settings.Workers > 1 || m_settings.Incremental || m_sources.HasFreeForm(); }
    // Compiles wait for the modules they use (else, with one worker, they keep project order).
    bool ModuleOrdered() const { return m_settings.Workers > 1 || m_sources.HasFreeForm(); }
    // Analyze alone: each free-form source through the compiler's own checks, in module order. Within a
    // Compile its compile says the same, so it is not checked twice.
    bool CheckFreeFormSources();
    // The module graph of these inputs: warnings per input for modules no source defines (the inputs that
    // use them in Lacking), and, for a module defined twice or modules used in a cycle, error messages and
    // the build's end (false, reported).
    struct TModulePlan {
        TBuildOrder Order;
        std::vector<std::vector<TCompilerMessage>> Warnings;
        std::vector<bool> Lacking;
    };
    bool CheckModules(const std::vector<TFile>& inputs, TModulePlan& plan);

    // The analyser's run over the analysed sources and the reading of its report, as one job of two runs:
    // on its own, or within a Compile on several workers beside the compiles.
    struct TAnalysis {
        TToolStep Step;
        std::string Signature, Record;  // what its kept report depends on, and under which name it is kept
        TBuildStamps::TInputs Read;
        bool Kept = false;  // the report is the one kept from last time: the analyser does not run
        std::string Output;
        int Errors = 0, Hits = 0;
        TBuildText Failure;
    };
    void PrepareAnalysis();
    // A Compile on several workers runs the analysis beside its compiles, unless a fault of the module
    // graph is to be reported after the analysis.
    bool AnalysisBesideCompiles();
    bool AnalysisBegin();
    std::unique_ptr<TMutexThread> AnalysisNext(size_t run);
    bool AnalysisEnded(size_t run, TMutexThread& worker, int result);
    void AnalysisDeliver();
    // The analysis has succeeded: its counts and the text past the last column.
    void EndAnalysis();
    // Makes the analysis the first job of the compiles' scheduler.
    void PutAnalysisFirst(TJobScheduler& scheduler);

    bool m_taken = false, m_written = true;  // TakeSources has run; the temporary copies were all written
    std::string m_temp, m_takeError;
    TBuildSources m_sources;
    TUpToDate m_upToDate;
    TToolMessages m_messages;
    std::string m_pastColumnText;  // the language's, taken when the build starts
    int m_errors = 0, m_hits = 0;  // the counts the progress dialog shows: analyser and compiler together
    bool m_compiledAny = false;    // an incremental build compiled some source (so the program is linked)
    std::vector<TFile> m_preprocessInputs, m_analyseInputs, m_compileInputs, m_assembleInputs, m_linkInputs;
    TAnalysis m_analysis;
    bool m_analysisBeside = false;  // the analysis runs as the compiles' first job
    // While the analysis runs beside the compiles, their progress reports wait, to follow the analysis's.
    bool m_holdReports = false;
    std::vector<std::function<void()>> m_heldReports;
};
