// The per-user folders of the freedesktop conventions.
#include "platform/XdgDirs.h"

#include "platform/FileSystem.h"
#include "platform/TextLines.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace xdg {

namespace {

std::string StripSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string AbsoluteVariable(const char* name)
{
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? StripSlash(v) : std::string();
}

}  // namespace

std::string Home()
{
    if (const char* h = std::getenv("HOME"); h && h[0])
        return StripSlash(h);
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return StripSlash(pw->pw_dir);
    return "/";
}

std::string ConfigHome()
{
    std::string v = AbsoluteVariable("XDG_CONFIG_HOME");
    return v.empty() ? Home() + "/.config" : v;
}

std::string DataHome()
{
    std::string v = AbsoluteVariable("XDG_DATA_HOME");
    return v.empty() ? Home() + "/.local/share" : v;
}

std::string CacheHome()
{
    std::string v = AbsoluteVariable("XDG_CACHE_HOME");
    return v.empty() ? Home() + "/.cache" : v;
}

std::string ApplicationsFolder()
{
    const std::string folder = DataHome() + "/applications";
    fsys::CreateDirectories(folder);
    return folder;
}

std::string UserDir(const std::string& name)
{
    const std::string home = Home();
    std::string text;
    if (fsys::ReadFile(ConfigHome() + "/user-dirs.dirs", text)) {
        // Lines of the form XDG_DESKTOP_DIR="$HOME/Desktop" (a shell fragment; only this form is valid).
        const std::string prefix = "XDG_" + name + "_DIR=";
        for (const std::string& line : SplitLines(text)) {
            size_t b = line.find_first_not_of(" \t");
            if (b == std::string::npos || line.compare(b, prefix.size(), prefix) != 0)
                continue;
            std::string value = line.substr(b + prefix.size());
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.pop_back();
            if (value.size() < 2 || value.front() != '"' || value.back() != '"')
                continue;
            value = value.substr(1, value.size() - 2);
            std::string path;
            if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/'))
                path = home + value.substr(5);
            else if (!value.empty() && value[0] == '/')
                path = value;
            else
                continue;
            // Backslash escapes of the shell form.
            std::string unescaped;
            for (size_t i = 0; i < path.size(); ++i) {
                if (path[i] == '\\' && i + 1 < path.size())
                    ++i;
                unescaped += path[i];
            }
            return StripSlash(unescaped);
        }
    }
    return name == "DESKTOP" ? home + "/Desktop" : home;
}

}  // namespace xdg
