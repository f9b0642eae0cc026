#include "project/ProjectBreakpoints.h"

#include "platform/FileSystem.h"
#include "project/ProjectPaths.h"

#include <charconv>

namespace projbreak {

const char* const Section = "Breakpoints";

namespace {

const char* const ConditionSuffix = ".Condition";

// A whole non-negative number, with nothing else in the field.
bool ReadNumber(const std::string& text, size_t from, size_t to, int& out)
{
    if (from >= to)
        return false;
    const auto [end, error] = std::from_chars(text.data() + from, text.data() + to, out);
    return error == std::errc() && end == text.data() + to && out >= 0;
}

}  // namespace

std::vector<TStoredBreakpoint> Read(const TIniFile& projectFile)
{
    std::vector<TStoredBreakpoint> out;
    const TIniFile::Section* section = projectFile.FindSection(Section);
    if (!section)
        return out;
    const std::string folder = fsys::DirectoryOf(projectFile.FileName());
    for (const TIniFile::Entry& e : section->Entries) {
        if (e.Key.find('.') != std::string::npos)
            continue;  // a condition, read with its breakpoint
        const std::string& v = e.Value;
        const size_t a = v.find(','), b = a == std::string::npos ? a : v.find(',', a + 1),
                     c = b == std::string::npos ? b : v.find(',', b + 1);
        TStoredBreakpoint bp;
        int enabled = 0;
        if (c == std::string::npos || !ReadNumber(v, 0, a, bp.Line) || bp.Line < 1 ||
            !ReadNumber(v, a + 1, b, bp.IgnoreCount) || !ReadNumber(v, b + 1, c, enabled) || enabled > 1 ||
            c + 1 >= v.size())
            continue;
        bp.Enabled = enabled == 1;
        bp.File = projpath::ResolveSource(folder, v.substr(c + 1));
        if (const std::string* condition = projectFile.Find(Section, e.Key + ConditionSuffix))
            bp.Condition = *condition;
        out.push_back(std::move(bp));
    }
    return out;
}

void Write(TIniFile& projectFile, const std::vector<TStoredBreakpoint>& breakpoints)
{
    projectFile.EraseSection(Section);
    int n = 0;
    for (const TStoredBreakpoint& bp : breakpoints) {
        // A name or condition that cannot stand on one line of the file is not kept.
        if (bp.Line < 1 || bp.File.empty() || bp.File.find_first_of("\r\n") != std::string::npos ||
            bp.Condition.find_first_of("\r\n") != std::string::npos)
            continue;
        const std::string key = std::to_string(++n);
        projectFile.Write(Section, key,
                          std::to_string(bp.Line) + "," + std::to_string(bp.IgnoreCount < 0 ? 0 : bp.IgnoreCount) +
                              "," + (bp.Enabled ? "1" : "0") + "," +
                              projpath::RelativeSource(projectFile.FileName(), bp.File));
        if (!bp.Condition.empty())
            projectFile.Write(Section, key + ConditionSuffix, bp.Condition);
    }
}

}  // namespace projbreak
