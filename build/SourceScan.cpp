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

namespace {

// The statements of free-form text, each with the line it begins on: comments removed, continued lines
// joined (a string continued across an "&" included), statements split at ";". A statement longer than
// MaxStatement is passed over whole. Preprocessor lines are given as they stand.
void ForEachFreeFormStatement(const std::string& text, const std::function<void(const std::string&, int)>& fn)
{
    std::string statement;
    int first = 0, number = 0;
    bool continued = false, tooLong = false;
    char quote = 0;  // the quote of a string continued onto the next line
    const auto emit = [&] {
        if (!tooLong && statement.find_first_not_of(" \t") != std::string::npos)
            fn(statement, first);
        statement.clear();
        tooLong = false;
    };
    const auto add = [&](char c) {
        if (statement.size() < MaxStatement)
            statement.push_back(c);
        else
            tooLong = true;
    };
    for (const auto& line : SplitLines(text)) {
        ++number;
        size_t i = 0;
        if (!continued) {
            if (!line.empty() && line[0] == '#') {
                fn(line.size() > MaxStatement ? std::string() : line, number);
                continue;
            }
            first = number;
            quote = 0;
        } else {
            // A continuation line may begin with "&": the text goes on right after it.
            const size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos)
                continue;  // blank lines between continued lines are allowed
            if (line[start] == '!' && !quote)
                continue;  // and so are comment lines
            if (line[start] == '&')
                i = start + 1;
        }
        continued = false;
        // Where the line's text ends: at a comment outside strings; a last "&" before that continues it.
        const char carried = quote;
        size_t end = line.size();
        for (size_t j = i; j < line.size(); ++j) {
            const char c = line[j];
            if (quote) {
                if (c == quote) {
                    if (j + 1 < line.size() && line[j + 1] == quote)
                        ++j;  // a doubled quote stands for itself
                    else
                        quote = 0;
                }
            } else if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '!') {
                end = j;
                break;
            }
        }
        size_t last = end;
        while (last > i && (line[last - 1] == ' ' || line[last - 1] == '\t'))
            --last;
        if (last > i && line[last - 1] == '&') {
            continued = true;
            end = last - 1;
        } else {
            quote = 0;  // a string not closed on its line ends there
        }
        // The line's statements: ";" outside strings separates them.
        char in = carried;
        for (size_t j = i; j < end; ++j) {
            const char c = line[j];
            if (in) {
                if (c == in)
                    in = 0;
            } else if (c == '\'' || c == '"') {
                in = c;
            } else if (c == ';') {
                emit();
                first = number;
                continue;
            }
            add(c);
        }
        if (!continued)
            emit();
    }
    emit();
}

}  // namespace

TSourceFacts ScanFortranSource(const std::string& text, bool freeForm)
{
    static const std::regex include(R"(^include\s*(['"])([^'"]+)\1)", std::regex::icase);
    static const std::regex hashInclude(R"(^#\s*include\s*["<]([^">]+)[">])");
    static const std::regex module(R"(^module\s+([a-z_][a-z0-9_]*)\s*(!.*)?$)", std::regex::icase);
    // submodule (ancestor[:parent]) name
    static const std::regex submodule(
        R"(^submodule\s*\(\s*([a-z_][a-z0-9_]*)\s*(:\s*([a-z_][a-z0-9_]*)\s*)?\)\s*([a-z_][a-z0-9_]*)?)",
        std::regex::icase);
    static const std::regex use(
        R"(^use(\s*,\s*(intrinsic|non_intrinsic)\s*::|\s*::|\s)\s*([a-z_][a-z0-9_]*))", std::regex::icase);

    TSourceFacts facts;
    const auto statement = [&](const std::string& raw, int number) {
        std::smatch m;
        if (!raw.empty() && raw[0] == '#') {
            if (std::regex_search(raw, m, hashInclude))
                facts.Includes.push_back({m[1].str(), number});
            return;
        }
        const size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '!')
            return;
        const std::string line = raw.substr(start);
        // Most statements begin with none of the keywords: they are passed over without the patterns.
        const auto begins = [&](const char* word) { return ::strncasecmp(line.c_str(), word, std::strlen(word)) == 0; };
        if (!begins("include") && !begins("module") && !begins("submodule") && !begins("use"))
            return;
        if (std::regex_search(line, m, include)) {
            facts.Includes.push_back({m[2].str(), number});
        } else if (std::regex_search(line, m, module)) {
            // "module procedure" and the like begin a procedure, not a module.
            const std::string name = Lower(m[1].str());
            if (name != "procedure" && name != "subroutine" && name != "function")
                facts.Defines.push_back({name, number});
        } else if (std::regex_search(line, m, submodule)) {
            // A submodule reads the submodule file of its parent: the module itself or one of its submodules.
            const std::string ancestor = Lower(m[1].str());
            facts.Uses.push_back({m[3].matched ? ancestor + "@" + Lower(m[3].str()) : ancestor, number, true});
            if (m[4].matched)
                facts.Defines.push_back({ancestor + "@" + Lower(m[4].str()), number});
        } else if (std::regex_search(line, m, use) && Lower(m[2].str()) != "intrinsic" &&
                   !IsIntrinsicModule(Lower(m[3].str()))) {
            facts.Uses.push_back({Lower(m[3].str()), number});
        }
    };
    if (freeForm) {
        ForEachFreeFormStatement(text, statement);
        return facts;
    }
    int number = 0;
    for (const auto& raw : SplitLines(text)) {
        ++number;
        if (raw.size() > MaxStatement)
            continue;
        if (!raw.empty() && raw[0] == '#') {
            statement(raw, number);
            continue;
        }
        if (raw.empty() || raw[0] == 'C' || raw[0] == 'c' || raw[0] == '*' || raw[0] == '!')
            continue;
        // A continuation line starts no statement; tabs stand for the label field.
        if (raw[0] != '\t' && raw.size() > 5 && raw[5] != ' ' && raw[5] != '0')
            continue;
        statement(raw[0] == '\t' ? raw.substr(1) : raw.size() > 6 ? raw.substr(6) : std::string(), number);
    }
    return facts;
}

std::string ModuleFileName(const TSourceFacts::TName& module)
{
    return module.Name + (module.Submodule || module.Name.find('@') != std::string::npos ? ".smod" : ".mod");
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
                all.Defines.push_back({d.Name, 0, d.Submodule});
            for (auto& u : facts.Uses)
                all.Uses.push_back({u.Name, 0, u.Submodule});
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
