#pragma once
// The benchmarks' record of a build: each tool the driver ran as one shell command, so that the same build
// can be run by hand.
#include "build/MutexThread.h"

#include <ostream>
#include <string>

inline std::string ShellQuote(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline void WriteCommand(std::ostream& commands, const TProcessThread& worker)
{
    std::string line = "cd " + ShellQuote(worker.WorkingFolder.empty() ? "/" : worker.WorkingFolder) + " &&";
    for (const auto& a : worker.Arguments)
        line += " " + ShellQuote(a);
    commands << line << " >/dev/null 2>&1\n";
}
