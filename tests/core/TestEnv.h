#pragma once
// Helpers for core tests that run inside tests/isolated (HOME, XDG_* and TMPDIR point at scratch folders).
#include "platform/FileSystem.h"

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

namespace testenv {

// Sets (or with nullopt clears) an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~EnvVar()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

inline std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

// A folder of that name under $TMPDIR, created when missing; ends in "/".
inline std::string Scratch(const std::string& name)
{
    const std::string dir = Env("TMPDIR") + "/" + name + "/";
    fsys::CreateDirectories(dir);
    return dir;
}

inline std::string FileText(const std::string& path)
{
    std::string text;
    fsys::ReadFile(path, text);
    return text;
}

// The file's text once a detached process has written it (up to 30 s: a loaded machine starts it late).
// The writer must rename the file into place, or the text may be read half written.
inline std::string WaitForFile(const std::string& path)
{
    std::string text;
    for (int i = 0; i < 600 && !fsys::ReadFile(path, text); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return text;
}

}  // namespace testenv
