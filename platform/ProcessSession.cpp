#include "platform/ProcessSession.h"

#include "platform/FileSystem.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace proc {

namespace {

// Field 6 of /proc/<pid>/stat; the name in field 2 may hold blanks and parentheses, so count from its end.
pid_t SessionFromStat(const std::string& stat)
{
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    const char* p = stat.c_str() + close + 1;
    // After ")": state, ppid, pgrp, session.
    for (int field = 0; field < 4; ++field) {
        while (*p == ' ')
            ++p;
        if (field == 3)
            break;
        while (*p && *p != ' ')
            ++p;
    }
    char* end = nullptr;
    const long session = std::strtol(p, &end, 10);
    return end == p ? -1 : static_cast<pid_t>(session);
}

std::vector<pid_t> SessionMembers(pid_t session)
{
    std::vector<pid_t> members;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return members;
    const uid_t me = ::getuid();
    while (dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end)
            continue;
        const std::string folder = std::string("/proc/") + entry->d_name;
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0 || st.st_uid != me)
            continue;
        std::string stat;
        if (fsys::ReadFile(folder + "/stat", stat) && SessionFromStat(stat) == session)
            members.push_back(static_cast<pid_t>(pid));
    }
    ::closedir(proc);
    return members;
}

bool Signal(pid_t session, int sig)
{
    const std::vector<pid_t> members = SessionMembers(session);
    for (pid_t pid : members)
        ::kill(pid, sig);
    return !members.empty();
}

bool GoneWithin(pid_t session, int ms)
{
    using namespace std::chrono;
    const auto until = steady_clock::now() + milliseconds(ms);
    for (;;) {
        if (!SessionAlive(session))
            return true;
        if (steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(milliseconds(10));
    }
}

}  // namespace

pid_t SessionOf(pid_t pid)
{
    std::string stat;
    if (pid <= 0 || !fsys::ReadFile("/proc/" + std::to_string(pid) + "/stat", stat))
        return -1;
    return SessionFromStat(stat);
}

bool SessionAlive(pid_t session)
{
    // A zombie still counts as a member until its parent reaps it; it runs nothing any more.
    for (pid_t pid : SessionMembers(session)) {
        std::string stat;
        if (!fsys::ReadFile("/proc/" + std::to_string(pid) + "/stat", stat))
            continue;
        const size_t close = stat.rfind(')');
        if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z')
            return true;
    }
    return false;
}

bool EndSession(pid_t session, int graceMs, int waitMs)
{
    if (session <= 1 || session == ::getsid(0))
        return false;  // never Velmo's own session
    if (!Signal(session, SIGTERM))
        return true;
    if (GoneWithin(session, graceMs))
        return true;
    // A program that ignores the request, and one that starts new processes meanwhile, end here.
    for (int round = 0; round < 3 && Signal(session, SIGKILL); ++round)
        if (GoneWithin(session, waitMs / 3))
            return true;
    return !SessionAlive(session);
}

}  // namespace proc
