#pragma once
// The breakpoints of a project, kept in its project file under a section of our own, one line each:
// "<n>=<line>,<hits to pass over>,<enabled: 1 or 0>,<file>" with the file as the Sources section names
// it, and the condition, when there is one, under "<n>.Condition" (a condition may hold any character).
// A file without the section has no breakpoints; a line that does not read as one is skipped, the
// others are kept.
#include "config/IniFile.h"

#include <string>
#include <vector>

struct TStoredBreakpoint {
    std::string File;  // the full path
    int Line = 0;      // 1-based
    std::string Condition;
    int IgnoreCount = 0;
    bool Enabled = true;
    bool operator==(const TStoredBreakpoint&) const = default;
};

namespace projbreak {

extern const char* const Section;

std::vector<TStoredBreakpoint> Read(const TIniFile& projectFile);
// Replaces the section by these breakpoints (none removes it); the rest of the file is left as it is.
void Write(TIniFile& projectFile, const std::vector<TStoredBreakpoint>& breakpoints);

}  // namespace projbreak
