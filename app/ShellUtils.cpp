// Velmo's links to the desktop and the environment, Qt-free.
#include "app/ShellUtils.h"

#include "platform/CodePages.h"
#include "platform/FileSystem.h"
#include "platform/PrivateFolder.h"
#include "platform/Process.h"
#include "platform/XdgDirs.h"

#include <cstdlib>

std::string GetEnvVar(const std::string& name)
{
    const char* v = std::getenv(name.c_str());
    return v ? std::string(v) : std::string();
}

bool SameFile(const std::string& a, const std::string& b)
{
    return fsys::SameFile(a, b);
}

std::string IncludeTrailingBackslash(const std::string& path)
{
    return fsys::IncludeTrailingSeparator(path);
}

std::string SpecialFolder(int folder)
{
    switch (folder) {
    case SpecialFolderDesktop: return xdg::UserDir("DESKTOP");
    case SpecialFolderPrograms:
    case SpecialFolderStartMenu: return xdg::ApplicationsFolder();
    case SpecialFolderPersonal: return xdg::UserDir("DOCUMENTS");
    case SpecialFolderAppData: return xdg::ConfigHome();
    }
    return {};
}

std::string TempFolder()
{
    std::string env = fsys::TempFolderFromEnvironment();
    if (!env.empty())
        return env;
    return fsys::DirectoryExists("/tmp") ? "/tmp/" : "/";
}

std::string ToOem(const std::string& ansiText)
{
    return codepage::AnsiToOem(ansiText);
}

std::string FromOem(const std::string& oemText)
{
    return codepage::OemToAnsi(oemText);
}

bool OpenDocument(const std::string& name)
{
    return proc::StartDetached({"xdg-open", name});
}
