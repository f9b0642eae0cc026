#pragma once
#include "build/CommandLine.h"

#include <string>
#include <vector>

class TDefaultConfig;

// What the build needs of the installation, filled by its caller from the installation objects: the tool
// files (items 40-42), the folders (items 49, 51-53) and the format texts (items 34-36). The remaining
// items (37-39, 111-127) are read from Config on the user-interface thread when a build starts, so that
// project items come from the active project.
struct TBuildSettings {
    std::string AnalyzerFile;   // item 40
    std::string CompilerFile;   // item 41
    std::string DebuggerFile;   // item 42
    std::string InstallPath;    // item 49: the analyser's working folder
    std::string BinPath;        // item 51
    std::string LibPath;        // item 52
    std::string TempPath;       // item 53
    std::string AnalyzerFormat = "-nonovice -quiet -wrap=999 %s %s";  // item 34
    std::string CompilerFormat = "-S %s %s -o %s %s";                 // item 35 (stored, not used)
    std::string DebuggerFormat = "%s %s";                             // item 36
    TDefaultConfig* Config = nullptr;  // not owned
    // How the compile and assemble steps run (the window fills both from TBuildPreferences): on up to this
    // many workers at once, in module order; and skipping saved sources whose object is up to date. One
    // worker without skipping is the plain driver: every step one after another in project order.
    int Workers = 1;
    bool Incremental = false;
    std::string StampFolder;  // where incremental builds record their objects; empty: BuildStamps' default
};

// The item values one build reads, taken together when it starts.
struct TBuildOptions {
    bool IgnoreAnalyzerErrors = true;   // 111
    int Priority = 3;                   // 112
    int RunWith = 0;                    // 113
    bool DebugInformation = true;       // 114
    bool FreeForm = false;              // 115
    bool InitLocalZero = true;          // 116
    bool DollarOk = false;              // 118
    std::string CompilerOptions;        // 119
    std::string Libraries;              // 120
    std::string AnalyzerParameters;     // 121
    std::string PreprocessorOptions;    // 124
    std::string AssemblerOptions;       // 125
    std::string LinkerOptions;          // 126
    std::string GlobalOptions;          // 127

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
    TCommandLine Compile(const std::string& input, const std::string& output,
                         const std::string& includeFolder = {}, const std::string& moduleFolder = {}) const;
    TCommandLine Assemble(const std::string& input, const std::string& output) const;
    TCommandLine Link(const std::vector<std::string>& objects, const std::string& program) const;

private:
    const TBuildSettings& m_settings;
    const TBuildOptions& m_options;
};
