#pragma once
// Small Fortran programs for the tests that run real programs, built with the real gfortran into $TMPDIR.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>

namespace fixture {

// The scratch folder of the test run ($TMPDIR, which the test runner points at a fresh folder).
inline std::string ScratchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/";
}

// Compiles the free-form source text to an executable named name in $TMPDIR (once per test program run)
// and returns its path; fails the calling test when gfortran does not build it.
inline std::string FortranProgram(const std::string& name, const std::string& source)
{
    static std::map<std::string, std::string> built;
    auto it = built.find(name);
    if (it != built.end())
        return it->second;
    std::string dir = ScratchFolder();
    std::string src = dir + name + ".f90", exe = dir + name;
    std::ofstream(src) << source;
    std::string cmd = "gfortran -o '" + exe + "' '" + src + "' 2>&1";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << "gfortran could not build " << name;
    built[name] = exe;
    return exe;
}

// True when the process no longer exists (or is only left as a zombie for its parent to collect).
inline bool ProcessGone(int pid)
{
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = all.rfind(')');
    return close == std::string::npos || (close + 2 < all.size() && all[close + 2] == 'Z');
}

}  // namespace fixture
