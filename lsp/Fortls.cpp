#include "lsp/Fortls.h"

#include "platform/ChildProcess.h"

namespace lsp {

bool FortlsInstalled(std::string* why)
{
    if (CanExecute(FortlsProgram))
        return true;
    if (why)
        *why = "The Fortran language server (fortls) is not installed: install the fortran-language-server package.";
    return false;
}

TServerSpec FortlsServer(const std::string& rootFolder, const TFortlsSettings& settings)
{
    TServerSpec spec;
    spec.RootFolder = rootFolder;
    // No update check over the network; signatures come as signature help, not as completion snippets.
    spec.Arguments = {FortlsProgram, "--disable_autoupdate", "--use_signature_help",
                      "--hover_signature"};
    if (!settings.IncludeFolders.empty()) {
        spec.Arguments.push_back("--include_dirs");
        spec.Arguments.insert(spec.Arguments.end(), settings.IncludeFolders.begin(), settings.IncludeFolders.end());
    }
    if (!settings.ExtraSuffixes.empty()) {
        spec.Arguments.push_back("--incl_suffixes");
        spec.Arguments.insert(spec.Arguments.end(), settings.ExtraSuffixes.begin(), settings.ExtraSuffixes.end());
    }
    if (settings.MaxLineLength > 0) {
        spec.Arguments.push_back("--max_line_length");
        spec.Arguments.push_back(std::to_string(settings.MaxLineLength));
    }
    return spec;
}

}  // namespace lsp
