#pragma once
#include "build/BuildNotify.h"
#include "build/BuildOrder.h"
#include "build/BuildSettings.h"
#include "build/BuildStamps.h"
#include "build/CompilerParser.h"
#include "build/BuildSource.h"
#include "build/MutexThread.h"
#include "build/SourceScan.h"

#include <cstdint>
#include <functional>
#include <map>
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
class TProcess : public TMutexThread {
public:
    TProcess(IMainThread* mainThread, IBuildNotify* notify, IBuildProject* project, uint8_t steps,
             TBuildSettings settings);
    ~TProcess() override;

    IBuildSource* SingleSource = nullptr;  // set for a loose source: only it takes part and it is the target
    // Compile All: every source is compiled again, whatever its object (the objects made are recorded for
    // later incremental builds all the same).
    bool FullBuild = false;
    // Runs on the main thread once the driver has ended (posted, so it may free the driver).
    std::function<void(TProcess&)> OnEnd;
    // Called on the driver thread with each worker just before it starts: for logs and tests.
    std::function<void(const TProcessThread&)> OnWorker;

    uint8_t Steps() const { return m_steps; }
    const std::string& OutputProgram() const { return m_program; }
    bool Running() const { return m_running; }

    // One source as the build sees it, taken on the main thread when the build starts.
    struct TEntry {
        std::string FileName;  // the source's own name
        std::string DisplayName;
        bool OnDisk = false;
        std::string Used;      // the file the steps use: the source itself or its temporary copy
        std::string Folder;    // where this source's build files go (the temporary folder or one of its own)
        EditorHandle Editor = nullptr;
    };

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
    void AddTemporary(const std::string& file) { m_temporary.push_back(file); }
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
    struct TFile {
        std::string Name;
        int Entry;  // index into m_entries
    };
    bool Prepare();
    bool HasBuildFile() const;  // whether any file has a part in a step
    bool Analyse();
    // A warning for each line of the analysed fixed-form sources whose text past the last column (72, or
    // the compiler options' line length) is more than blanks or a card's sequence number: the compiler
    // ignores it without a word.
    void ReportTextPastLastColumn();
    bool Compile();
    bool Assemble();
    bool Link();
    // Runs one toolchain step; false (with the failure reported) when it did not succeed.
    struct TToolStep {
        TCommandLine Program, Parameters;
        TBuildText Message;
        std::string File;
        bool Toolchain = true;    // false: the analyser, with its own folder and environment
        bool LibraryPath = true;  // LIBRARY_PATH names "Lib Path" for the tool
        TBuildText CantExecute;
    };
    bool RunTool(const TToolStep& step, std::string* output = nullptr, int entry = -1, TBuildText* failure = nullptr);
    // The worker of a step, told what to run and announced, not yet started.
    std::unique_ptr<TOutputThread> PrepareTool(const TToolStep& step);
    std::unique_ptr<TOutputThread> StartTool(const TToolStep& step);
    // What a tool that has ended left: its text and its diagnostics, given to the window in one piece.
    struct TToolReport {
        std::string Output;
        std::vector<TCompilerMessage> Messages;
    };
    // The failure text of a tool that has ended (none when it succeeded); its output goes into report.
    TBuildText EndTool(TOutputThread& worker, const TToolStep& step, int result, int entry, TToolReport& report);
    // A toolchain text for the report: the text itself and its diagnostics as the compiler parser reads them
    // (a tool's text just printed, or one kept with a file the build reuses).
    void AddToolOutput(const std::string& output, int entry, TToolReport& report) const;
    // Why a toolchain step failed, in a line: the first error among its messages, else the first line of its
    // text that names an error, else its first line, else its exit status.
    static std::string FailureCause(const std::string& output, const std::vector<TCompilerMessage>& messages,
                                    unsigned exitCode);
    void Deliver(TToolReport& report);
    // A diagnostic's file as the window knows it: relative names found beside the source, temporary copies
    // and build files taken back to their source and its editor.
    void MapMessage(TCompilerMessage& message, int entry) const;

    // The per-file steps: the command of one step for one input, with its output file.
    enum class FileStage { Preprocess, Compile, Assemble };
    TToolStep StepFor(FileStage stage, const TFile& in, std::string& out);
    // After a step for one input: its output joins the next step's inputs, or (a failed assembler) is removed.
    void EndStage(FileStage stage, const TFile& in, const std::string& out, bool ok);
    // The step for every input, one after another; false at the first failure.
    bool RunStage(FileStage stage, const std::vector<TFile>& inputs);
    // Compile (and assemble) on several workers in module order, skipping what is up to date.
    bool RunJobs();
    bool JobsWanted() const { return m_settings.Workers > 1 || m_settings.Incremental || m_hasFreeForm; }
    // Compiles wait for the modules they use (else, with one worker, they keep project order).
    bool ModuleOrdered() const { return m_settings.Workers > 1 || m_hasFreeForm; }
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
    bool Incremental() const { return m_settings.Incremental && !FullBuild; }
    std::string ObjectSignature(const TFile& in) const;
    std::string LinkSignature(const std::vector<std::string>& objects, bool libraryPath) const;
    struct TScannedSource {
        TSourceFacts Facts;  // with those of its included files
        std::vector<std::string> Included;
        bool Complete = false;  // every included file found and read
        TBuildStamps::TInputs Read;  // the source and its included files as the scan read them
    };
    // A source's modules and included files, read once per build for the analysis, the order and the
    // up-to-date checks.
    const TScannedSource& Scan(const TFile& in);
    // The scan of the source a compile input stands for (the source itself for its preprocessed form).
    const TScannedSource& SourceScan(const TFile& in);
    // What an analysis depends on, with the files it reads in read; empty when its report must be made anew.
    std::string AnalysisSignature(const TToolStep& step, TBuildStamps::TInputs& read);
    // What the object of a compile input is made from, as it is now: the source and its included files as
    // read before any compile, and the module files it uses. False when that cannot be told (a temporary
    // copy, an included file not found): such an object is always made again.
    bool ObjectInputs(const TFile& in, TBuildStamps::TInputs& inputs);
    // Whether the module files a source makes are all there for the sources that use them.
    bool ModulesOfSourceExist(const TFile& in);

    std::vector<std::string> FilesWith(const char* extension, std::vector<TFile>& into) const;
    // The sources the compiler reads as they stand, fixed and free form, in project order.
    void AddCompileSources(std::vector<TFile>& into) const;
    // The folder of a source whose temporary copy (or preprocessed form) is the step's input; "" otherwise.
    std::string IncludeFolderFor(const TFile& file) const;
    void Cleanup();
    // A folder for the build files of a source named fileName in which none of them would replace a file
    // that already exists or that an earlier source of this build makes: the temporary folder itself, else
    // a fresh subfolder of it. Empty when no folder could be made.
    std::string FolderFor(const std::string& fileName);

    TKindLabels m_labels;  // the language's, taken when the build starts
    std::string m_pastColumnText;  // likewise
    int m_errors = 0, m_hits = 0;  // the counts the progress dialog shows: analyser and compiler together
    bool m_compiledAny = false;    // an incremental build compiled some source (so the program is linked)
    std::string m_compilerStamp;   // the compiler file's stamp as the build starts: a new compiler makes all anew
    std::string m_temp;
    std::vector<std::string> m_stems;        // the base names (without extension) given out in m_temp
    std::vector<std::string> m_ownFolders;   // subfolders of m_temp made by this build
    std::string m_moduleFolder;
    bool m_ownModuleFolder = false;
    bool m_hasFreeForm = false;  // a free-form source takes part: compiles follow module order on any worker count
    TEntry m_target;
    std::vector<TEntry> m_entries;
    std::vector<std::string> m_temporary;
    std::map<std::string, TScannedSource> m_scans;
    std::vector<TFile> m_preprocessInputs, m_analyseInputs, m_compileInputs, m_assembleInputs, m_linkInputs;
};
