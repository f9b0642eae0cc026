// Reads a generated settings file of almost the largest accepted size: "ini" through TIniFile (sections
// and keys indexed, first value kept), "split" into its lines and key/value pairs with no lookup at all.
// Prints the time of one read in ms.
#include "config/IniFile.h"
#include "platform/FileSystem.h"
#include "platform/TextLines.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const auto start = std::chrono::steady_clock::now();
    size_t count = 0;
    if (std::strcmp(argv[1], "ini") == 0) {
        TIniFile ini(argv[2]);
        if (!ini.Load())
            return 1;
        for (const auto& s : ini.Sections())
            count += s.Entries.size();
    } else {
        std::string text;
        if (!fsys::ReadFile(argv[2], text))
            return 1;
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const std::string& line : SplitLines(text)) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos)
                pairs.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        }
        count = pairs.size();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f %zu\n", ms, count);
    return 0;
}
