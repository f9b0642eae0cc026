#include "build/SourceScan.h"

#include "platform/FileSystem.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <regex>
#include <strings.h>

namespace {

std::string Lower(std::string s)
{
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Longer lines are no statement these patterns look for (and would make them recurse deeply).
constexpr size_t MaxStatement = 2000;

}  // namespace

bool IsIntrinsicModule(const std::string& name)
{
    static const char* const kIntrinsic[] = {"iso_fortran_env", "iso_c_binding",  "ieee_arithmetic",
                                             "ieee_exceptions", "ieee_features",  "omp_lib",
                                             "omp_lib_kinds",   "openacc",        "openacc_kinds"};
    return std::find(std::begin(kIntrinsic), std::end(kIntrinsic), name) != std::end(kIntrinsic);
}

TSourceFacts ScanFortranSource(const std::string& text, bool freeForm)
{
    static const std::regex include(R"(^include\s*(['"])([^'"]+)\1)", std::regex::icase);
    static const std::regex hashInclude(R"(^#\s*include\s*["<]([^">]+)[">])");
    static const std::regex module(R"(^module\s+([a-z_][a-z0-9_]*)\s*(!.*)?$)", std::regex::icase);
    static const std::regex submodule(R"(^submodule\s*\(\s*([a-z_][a-z0-9_]*))", std::regex::icase);
    static const std::regex use(
        R"(^use(\s*,\s*(intrinsic|non_intrinsic)\s*::|\s*::|\s)\s*([a-z_][a-z0-9_]*))", std::regex::icase);

    TSourceFacts facts;
    int number = 0;
    for (const auto& raw : SplitLines(text)) {
        ++number;
        std::smatch m;
        if (raw.size() > MaxStatement)
            continue;
        if (!raw.empty() && raw[0] == '#') {
            if (std::regex_search(raw, m, hashInclude))
                facts.Includes.push_back({m[1].str(), number});
            continue;
        }
        std::string line = raw;
        if (!freeForm) {
            if (line.empty() || line[0] == 'C' || line[0] == 'c' || line[0] == '*' || line[0] == '!')
                continue;
            // A continuation line starts no statement; tabs stand for the label field.
            if (line[0] != '\t' && line.size() > 5 && line[5] != ' ' && line[5] != '0')
                continue;
            line = line[0] == '\t' ? line.substr(1) : line.size() > 6 ? line.substr(6) : std::string();
        }
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '!')
            continue;
        line.erase(0, start);
        // Most statements begin with none of the keywords: they are passed over without the patterns.
        const auto begins = [&](const char* word) { return ::strncasecmp(line.c_str(), word, std::strlen(word)) == 0; };
        if (!begins("include") && !begins("module") && !begins("submodule") && !begins("use"))
            continue;
        if (std::regex_search(line, m, include))
            facts.Includes.push_back({m[2].str(), number});
        else if (std::regex_search(line, m, module))
            facts.Defines.push_back({Lower(m[1].str()), number});
        else if (std::regex_search(line, m, submodule))
            facts.Uses.push_back({Lower(m[1].str()), number});
        else if (std::regex_search(line, m, use) && Lower(m[2].str()) != "intrinsic" &&
                 !IsIntrinsicModule(Lower(m[3].str())))
            facts.Uses.push_back({Lower(m[3].str()), number});
    }
    return facts;
}

TSourceFacts ScanSourceFile(const std::string& file, bool freeForm, const std::vector<std::string>& folders,
                            std::vector<std::string>& included, bool& complete, const TScanReader& onRead)
{
    complete = true;
    TSourceFacts all;
    std::vector<std::string> pending{file};
    for (size_t next = 0; next < pending.size(); ++next) {
        std::string text;
        if (!fsys::ReadFile(pending[next], text)) {
            complete = false;
            continue;
        }
        if (onRead)
            onRead(pending[next], text);
        TSourceFacts facts = ScanFortranSource(text, freeForm);
        if (next == 0) {
            all.Defines = facts.Defines;
            all.Uses = facts.Uses;
        } else {
            // Line numbers belong to the source itself: a module defined or used in an included file is
            // named at the line that includes it.
            for (auto& d : facts.Defines)
                all.Defines.push_back({d.Name, 0});
            for (auto& u : facts.Uses)
                all.Uses.push_back({u.Name, 0});
        }
        for (const auto& inc : facts.Includes) {
            if (next == 0)
                all.Includes.push_back(inc);
            std::vector<std::string> places;
            if (!inc.Name.empty() && inc.Name[0] == '/')
                places.push_back(inc.Name);
            else {
                places.push_back(fsys::DirectoryOf(pending[next]) + inc.Name);
                for (const auto& folder : folders)
                    places.push_back(folder + inc.Name);
            }
            const auto found = std::find_if(places.begin(), places.end(), fsys::FileExists);
            if (found == places.end()) {
                complete = false;
                continue;
            }
            if (std::find(pending.begin(), pending.end(), *found) == pending.end() && pending.size() < 1000) {
                pending.push_back(*found);
                included.push_back(*found);
            }
        }
    }
    return all;
}
