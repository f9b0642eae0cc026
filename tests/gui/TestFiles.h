#pragma once
// Files and folders of the window tests, all below the test's temporary folder.
#include "platform/FileSystem.h"

#include <cstdlib>
#include <string>

inline std::string TestFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/";
}

inline std::string ReadAll(const std::string& path)
{
    std::string bytes;
    fsys::ReadFile(path, bytes);
    return bytes;
}

inline void WriteAll(const std::string& path, const std::string& bytes)
{
    fsys::CreateDirectories(fsys::DirectoryOf(path));
    fsys::WriteFileAtomically(path, bytes);
}

// An empty folder of its own for each test case, so that no case sees another's files.
inline std::string NewCaseFolder(const std::string& prefix)
{
    static int cases = 0;
    const std::string dir = TestFolder() + prefix + std::to_string(++cases) + "/";
    fsys::CreateDirectories(dir);
    return dir;
}
