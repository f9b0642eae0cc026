#include "FortranFixture.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fixture {

std::string ScratchFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/";
}

std::string FortranProgram(const std::string& name, const std::string& source)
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

bool ProcessGone(int pid)
{
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    auto close = all.rfind(')');
    return close == std::string::npos || (close + 2 < all.size() && all[close + 2] == 'Z');
}

}  // namespace fixture
