// Ending everything a program started.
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

enum class Field { Group = 3, Session = 4 };  // counted from the state after the name

// A field of /proc/<pid>/stat; the name in field 2 may hold blanks and parentheses, so count from its end.
pid_t FieldFromStat(const std::string& stat, Field field)
{
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    const char* p = stat.c_str() + close + 1;
    // After ")": state, ppid, pgrp, session.
    for (int at = 1;; ++at) {
        while (*p == ' ')
            ++p;
        if (at == static_cast<int>(field))
            break;
        while (*p && *p != ' ')
            ++p;
    }
    char* end = nullptr;
    const long value = std::strtol(p, &end, 10);
    return end == p ? -1 : static_cast<pid_t>(value);
}

bool Running(const std::string& stat)
{
    // A zombie still counts as a member until its parent reaps it; it runs nothing any more.
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// This user's running processes whose field has the value.
std::vector<pid_t> Members(Field field, pid_t value)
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
        if (fsys::ReadFile(folder + "/stat", stat) && FieldFromStat(stat, field) == value && Running(stat))
            members.push_back(static_cast<pid_t>(pid));
    }
    ::closedir(proc);
    return members;
}

bool Signal(Field field, pid_t value, int sig)
{
    const std::vector<pid_t> members = Members(field, value);
    for (pid_t pid : members)
        ::kill(pid, sig);
    return !members.empty();
}

bool GoneWithin(Field field, pid_t value, int ms)
{
    using namespace std::chrono;
    const auto until = steady_clock::now() + milliseconds(ms);
    for (;;) {
        if (Members(field, value).empty())
            return true;
        if (steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(milliseconds(10));
    }
}

// Asks politely, then kills what is left, several times over for processes that start new ones meanwhile.
bool End(Field field, pid_t value, int graceMs, int waitMs)
{
    if (!Signal(field, value, SIGTERM) || GoneWithin(field, value, graceMs))
        return true;
    for (int round = 0; round < 3 && Signal(field, value, SIGKILL); ++round)
        if (GoneWithin(field, value, waitMs / 3))
            return true;
    return Members(field, value).empty();
}

}  // namespace

pid_t SessionOf(pid_t pid)
{
    std::string stat;
    if (pid <= 0 || !fsys::ReadFile("/proc/" + std::to_string(pid) + "/stat", stat))
        return -1;
    return FieldFromStat(stat, Field::Session);
}

bool EndSession(pid_t session, int graceMs, int waitMs)
{
    if (session <= 1 || session == ::getsid(0))
        return false;  // never Velmo's own session
    return End(Field::Session, session, graceMs, waitMs);
}

bool EndGroup(pid_t group, int graceMs, int waitMs)
{
    if (group <= 1 || group == ::getpgrp())
        return false;  // never Velmo's own group
    return End(Field::Group, group, graceMs, waitMs);
}

}  // namespace proc
