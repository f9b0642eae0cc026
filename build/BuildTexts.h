#pragma once

// The build's status and step texts, in the program's own language; the main window translates them where
// a language file is active.
namespace BuildText {
inline constexpr const char* Preprocessing = "Preprocessing...";
inline constexpr const char* RunningAnalyzer = "Running Analyzer...";
inline constexpr const char* Analyzing = "Analyzing...";
inline constexpr const char* Compiling = "Compiling...";
inline constexpr const char* Assembling = "Assembling...";
inline constexpr const char* Linking = "Linking...";
inline constexpr const char* CantExecuteCompiler = "Error.       Can't execute Compiler.";
inline constexpr const char* CantExecuteAnalyzer = "Error.       Can't execute Analyzer.";
inline constexpr const char* TerminatedByUser = "Error.       Terminated by user.";
inline constexpr const char* Running = "Running...";
inline constexpr const char* Debugging = "Debugging...";
inline constexpr const char* CantExecuteCompiledFile = "Error.       Can't execute compiled file.";
inline constexpr const char* CantExecuteDebugger = "Error.       Can't execute Debugger.";
inline constexpr const char* UnknownFailure = "Error.       Unknown failure.";
inline constexpr const char* AnalyzerFailure = "Error.       Analyzer failure.";
inline constexpr const char* ErrorsEncountered = "Done.       Errors encountered.";
inline constexpr const char* Analyzed = "Done.       Analyzed.";
inline constexpr const char* Compiled = "Done.       Compiled.";
inline constexpr const char* Assembled = "Done.       Assembled";
inline constexpr const char* Linked = "Done.       Linked";
inline constexpr const char* KindError = "Error";
inline constexpr const char* KindWarning = "Warning";
inline constexpr const char* KindMaybe = "May be";
}  // namespace BuildText
