#include "lsp/Fortls.h"

#include "platform/ChildProcess.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <algorithm>

namespace lsp {

bool FortlsInstalled(std::string* why)
{
    if (CanExecute(FortlsProgram))
        return true;
    if (why)
        *why = "The Fortran language server (fortls) is not installed: install the fortran-language-server package.";
    return false;
}

namespace {

std::string WithoutTrailingSeparator(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

}  // namespace

std::vector<std::string> IncludeFoldersOf(const std::string& compilerOptions, const std::string& base)
{
    std::vector<std::string> folders{WithoutTrailingSeparator(base)};
    const auto words = proc::SplitParameters(compilerOptions);
    for (size_t i = 0; i < words.size(); ++i) {
        std::string folder;
        if (words[i] == "-I" && i + 1 < words.size())
            folder = words[++i];
        else if (words[i].starts_with("-I"))
            folder = words[i].substr(2);
        if (folder.empty())
            continue;
        if (folder[0] != '/')
            folder = fsys::IncludeTrailingSeparator(base) + folder;
        folder = WithoutTrailingSeparator(fsys::AbsolutePath(folder));
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    return folders;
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
