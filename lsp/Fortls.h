#pragma once
#include "lsp/LspClient.h"

#include <string>
#include <vector>

// fortls, the Fortran language server, as Velmo starts it for a project folder.
namespace lsp {

struct TFortlsSettings {
    std::vector<std::string> IncludeFolders;  // absolute; where INCLUDE and preprocessor files are found
    std::vector<std::string> ExtraSuffixes;   // further extensions of the project's sources, with their dot
    int MaxLineLength = -1;                   // diagnostics for longer lines; -1: none
};

inline const char* FortlsProgram = "fortls";

// True when fortls can be started; else *why says so for the user.
bool FortlsInstalled(std::string* why = nullptr);
// The folders that -I options of a compiler command line name (relative ones taken from base), and base
// itself first.
std::vector<std::string> IncludeFoldersOf(const std::string& compilerOptions, const std::string& base);
TServerSpec FortlsServer(const std::string& rootFolder, const TFortlsSettings& settings);

}  // namespace lsp
