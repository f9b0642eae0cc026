#pragma once
#include "build/CommandLine.h"
#include "build/RunHost.h"
#include "editor/SourceForm.h"

#include <string>
#include <vector>

class TDefaultConfig;

// What the build needs of the installation, filled by its caller from the installation objects: the tool
// files, the folders and the format texts. The remaining settings (the message words, the [Run] and
// [Project] ones) are read from Config on the user-interface thread when a build starts, so that project
// settings come from the active project.
struct TBuildSettings {
    std::string AnalyzerFile;   // Item::AnalyzerExtension
    std::string CompilerFile;   // Item::CompilerExtension
    std::string DebuggerFile;   // Item::DebuggerExtension
    std::string InstallPath;    // Item::InstallPath: the analyser's working folder
    std::string BinPath;        // Item::BinPath
    std::string LibPath;        // Item::LibPath
    std::string TempPath;       // Item::TempPath
    std::string AnalyzerFormat = "-nonovice -quiet -wrap=999 %s %s";  // Item::AnalyzerFormat
    std::string CompilerFormat = "-S %s %s -o %s %s";                 // Item::CompilerFormat (stored, not used)
    std::string DebuggerFormat = "%s %s";                             // Item::DebuggerFormat
    TDefaultConfig* Config = nullptr;  // not owned
    // How the compile and assemble steps run (the window fills both from TBuildPreferences): on up to this
    // many workers at once, in module order; and skipping saved sources whose object is up to date. One
    // worker without skipping is the plain driver: every step one after another in project order.
    int Workers = 1;
    bool Incremental = false;
    std::string StampFolder;  // where incremental builds record their objects; empty: BuildStamps' default
    // Folders the sources' own build includes from (a folder project's): given to the analyser and the compiler.
    std::vector<std::string> IncludeFolders;
};

// The item values one build reads, taken together when it starts.
struct TBuildOptions {
    bool IgnoreAnalyzerErrors = true;
    int Priority = 3;
    int RunWith = 0;  // a runhost::Host as stored
    bool DebugInformation = true;
    bool FreeForm = false;
    bool InitLocalZero = true;
    bool DollarOk = false;
    std::string CompilerOptions;
    std::string Libraries;
    std::string AnalyzerParameters;
    std::string PreprocessorOptions;
    std::string AssemblerOptions;
    std::string LinkerOptions;
    std::string GlobalOptions;

    runhost::Host RunHost() const { return static_cast<runhost::Host>(RunWith); }
    static TBuildOptions Read(TDefaultConfig& config);
};

// The toolchain's command lines. IncludeFolder, where given, is the folder of the source whose temporary
// copy is the input (so that files it includes are still found); ModuleFolder is the one folder of a build
// where compiled modules are written and looked for.
class TBuildCommands {
public:
    TBuildCommands(const TBuildSettings& settings, const TBuildOptions& options)
        : m_settings(settings), m_options(options)
    {
    }

    TCommandLine CompilerProgram() const { return TCommandLine::Quoted(m_settings.CompilerFile); }
    TCommandLine AnalyzerProgram() const { return TCommandLine::Quoted(m_settings.AnalyzerFile); }

    TCommandLine Preprocess(const std::string& input, const std::string& output,
                            const std::string& includeFolder = {}) const;
    TCommandLine Analyse(const std::vector<std::string>& files,
                         const std::vector<std::string>& includeFolders = {}) const;
    // A free-form source is compiled as free form whatever the project's form option, and one whose
    // ending says so goes through the preprocessor.
    TCommandLine Compile(const std::string& input, const std::string& output,
                         const std::string& includeFolder = {}, const std::string& moduleFolder = {},
                         TSourceKind kind = {}) const;
    // The compile's own checks and options without its output: the compiler's diagnostics of a source, and
    // the module files it defines.
    TCommandLine SyntaxCheck(const std::string& input, const std::string& includeFolder,
                             const std::string& moduleFolder, TSourceKind kind) const;
    TCommandLine Assemble(const std::string& input, const std::string& output) const;
    TCommandLine Link(const std::vector<std::string>& objects, const std::string& program) const;

private:
    TCommandLine CompilerOptions(const char* mode, const std::string& input, const std::string& includeFolder,
                                 const std::string& moduleFolder, TSourceKind kind) const;
    const TBuildSettings& m_settings;
    const TBuildOptions& m_options;
};
