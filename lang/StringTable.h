#pragma once
// The string table: the texts the program composes at run time, replaced from a language's "STRINGS" block.
#include <array>
#include <string>

class TParlex;

// Texts the program composes at run time, replaced by name from the "STRINGS" block of a language.
// Every user reads the variable each time it shows the text, so a change of language shows at the next use.
// A table laid out by hand.
// clang-format off
enum TStringsEnum {
    strMsgFileMissing, strVerifyingComponents, strCreatingEnvironment, strStarting, strMsgAssociateExtension,
    strSourceFileDescription, strVelmo2Link, strSource, strVelmo2Dialog, strMsgShowMenu, strMsgMenuInvisible,
    strNothing, strMsgClearHistory, strRunningAnalyzer, strAnalyzing, strOK, strAnalyzed, strErrorsEncountered,
    strCompiling, strCompiled, strRunning, strMsgStringNotFound, strModified, strInsert, strOverwrite,
    strSaveChanges, strMsgReplaceOccurrence, strDoNotShowThisMessageAgain, strHeaderText, strGeneratedBy,
    strWarning, strError, strMayBe, strNone, strHTMLExportDialog, strRTFExportDialog, strDefault,
    strMoreButtons, strDebugging, strMsgExtensionNotFound, strMsgSaveBeforeContinue, strCantExecuteAnalyzer,
    strTerminatedByUser, strUnknownFailure, strAnalyzerFailure, strCantExecuteCompiler, strCantExecuteDebugger,
    strCantExecuteCompiledFile, strWaitingProcess, strDesktopExists, strSelectionModeNormal,
    strSelectionModeLine, strSelectionModeColumn, strCharsetDefault, strCharsetOEM,
    // A build in which no file is of a kind the build takes (only .f90 sources, say).
    strNoFileToBuild,
    // The end of a build that failed, with what failed: a tool, the file it worked on and the first error
    // it gave; the build's own files that could not be written; modules that use each other.
    strToolFailed, strCannotWriteBuildFiles, strModulesInCycle,
    // The page's Fortran form: the menu's title, its three choices, and the file dialogs' filter of every
    // Fortran ending.
    strSourceForm, strFixedForm, strFreeForm, strFormByFileName, strFortranFilesDialog,
    // Analyze's warning for a fixed-form line with text the compiler ignores (%s: the last column).
    strTextPastLastColumn,
    // Two sources of a build that define one module.
    strModuleDefinedTwice,
    // The file dialogs' filter of project files; the page number of the printer's default header and footer.
    strProjectsDialog, strPageOfPages,
    // The in-window debugger: where the program stopped (%s the routine, %s the line), why a session ended
    // (%s), and the offer to build a program without debug information again with it.
    strDebugStoppedAt, strDebugEnded, strDebugNoDebugInfo
};
// clang-format on
constexpr int StringCount = strDebugNoDebugInfo + 1;

// Message box texts: four dialog titles, then the eleven button captions in button order.
enum TMessageBoxText {
    mbtWarning, mbtError, mbtInformation, mbtConfirm,
    mbtYes, mbtNo, mbtOK, mbtCancel, mbtAbort, mbtRetry, mbtIgnore, mbtAll, mbtNoToAll, mbtYesToAll, mbtHelp
};
constexpr int MessageBoxTextCount = mbtHelp + 1;
constexpr int PriorityNameCount = 7;
// Author, Email, LangID, Language, Version, Filename.
constexpr int InfoLabelCount = 6;

// The program-wide texts (UTF-8), set to their built-in English texts before any window exists.
extern std::array<std::string, StringCount> StringTable;
extern std::array<std::string, PriorityNameCount> PriorityNames;
extern std::array<std::string, InfoLabelCount> InfoLabels;
extern std::array<std::string, MessageBoxTextCount> MessageBoxTexts;

// The key names of the "STRINGS" block.
const char* StringName(int index);
const char* PriorityKey(int index);
const char* InfoLabelKey(int index);
const char* MessageBoxKey(int index);

// The built-in English texts, and the template's own English where it differs from them.
const std::string& BuiltInString(int index);
const std::string& TemplateString(int index);  // entries 0..TemplateStringCount-1
constexpr int TemplateStringCount = strWaitingProcess + 1;
const std::string& BuiltInPriorityName(int index);
const std::string& BuiltInInfoLabel(int index);
const std::string& BuiltInMessageBoxText(int index);

// Copies the texts of a loaded language's "STRINGS" block into the variables; keys the block lacks leave
// their variables as they are. Does nothing for a language that is not loaded.
void ApplyStrings(TParlex& language);

// Puts every variable back to its built-in text.
void ResetStringsToBuiltIn();

// Every variable at one moment, to put back what was in effect before a language preview.
struct TStringsSnapshot {
    std::array<std::string, StringCount> strings;
    std::array<std::string, PriorityNameCount> priorities;
    std::array<std::string, InfoLabelCount> infoLabels;
    std::array<std::string, MessageBoxTextCount> messageBox;
};
TStringsSnapshot SaveStrings();
void RestoreStrings(const TStringsSnapshot& snapshot);
