#pragma once
#include "lang/StringTable.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A status or step text of the build as its reports carry it: the string-table entry, looked up only when
// the text is shown, so that the language in use then speaks; the few steps without an entry have a fixed
// English text. Reports are made on worker threads, while the string table is written on the
// user-interface thread (a change of language), so only that thread may look an entry up. An entry with
// "%s" marks carries the texts that fill them (file names, a tool's own words: never translated).
class TBuildText {
public:
    constexpr TBuildText() = default;  // no text: a report that leaves the message alone
    constexpr TBuildText(TStringsEnum entry) : m_entry(entry) {}
    constexpr explicit TBuildText(const char* fixed) : m_fixed(fixed) {}
    TBuildText(TStringsEnum entry, std::vector<std::string> arguments)
        : m_entry(entry), m_arguments(std::move(arguments))
    {
    }

    constexpr explicit operator bool() const { return m_entry || m_fixed; }
    constexpr std::optional<TStringsEnum> Entry() const { return m_entry; }
    const std::vector<std::string>& Arguments() const { return m_arguments; }
    // The active language's text (the built-in one where the language has none); user-interface thread only.
    std::string Text() const;
    std::string English() const;

    friend bool operator==(const TBuildText& a, const TBuildText& b)
    {
        return a.m_entry == b.m_entry &&
               std::string_view(a.m_fixed ? a.m_fixed : "") == std::string_view(b.m_fixed ? b.m_fixed : "") &&
               a.m_arguments == b.m_arguments;
    }

private:
    std::optional<TStringsEnum> m_entry;
    const char* m_fixed = nullptr;
    std::vector<std::string> m_arguments;
};

namespace BuildText {
inline constexpr TBuildText Preprocessing{"Preprocessing..."};
inline constexpr TBuildText RunningAnalyzer{strRunningAnalyzer};
inline constexpr TBuildText Analyzing{strAnalyzing};
inline constexpr TBuildText Compiling{strCompiling};
inline constexpr TBuildText Assembling{"Assembling..."};
inline constexpr TBuildText Linking{"Linking..."};
inline constexpr TBuildText CantExecuteCompiler{strCantExecuteCompiler};
inline constexpr TBuildText CantExecuteAnalyzer{strCantExecuteAnalyzer};
inline constexpr TBuildText TerminatedByUser{strTerminatedByUser};
inline constexpr TBuildText Running{strRunning};
inline constexpr TBuildText Debugging{strDebugging};
inline constexpr TBuildText CantExecuteCompiledFile{strCantExecuteCompiledFile};
inline constexpr TBuildText CantExecuteDebugger{strCantExecuteDebugger};
inline constexpr TBuildText UnknownFailure{strUnknownFailure};
inline constexpr TBuildText AnalyzerFailure{strAnalyzerFailure};
inline constexpr TBuildText NoFileToBuild{strNoFileToBuild};
// tool, file, the first error it gave
inline TBuildText ToolFailed(std::string tool, std::string file, std::string error)
{
    return {strToolFailed, {std::move(tool), std::move(file), std::move(error)}};
}
inline TBuildText CannotWriteBuildFiles(std::string reason) { return {strCannotWriteBuildFiles, {std::move(reason)}}; }
inline TBuildText ModulesInCycle(std::string cycle) { return {strModulesInCycle, {std::move(cycle)}}; }
// the module and the two sources that define it
inline TBuildText ModuleDefinedTwice(std::string what) { return {strModuleDefinedTwice, {std::move(what)}}; }
inline constexpr TBuildText ErrorsEncountered{strErrorsEncountered};
inline constexpr TBuildText Analyzed{strAnalyzed};
inline constexpr TBuildText Compiled{strCompiled};
inline constexpr TBuildText Assembled{"Done.       Assembled"};
inline constexpr TBuildText Linked{"Done.       Linked"};
inline constexpr TBuildText KindError{strError};
inline constexpr TBuildText KindWarning{strWarning};
inline constexpr TBuildText KindMaybe{strMayBe};
}  // namespace BuildText
