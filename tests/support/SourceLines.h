#pragma once
// For tests that read the sources as text: the lines of every .cpp and .h file below a folder that a test
// picks, each as "file:line: text" on a line of its own.
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

inline std::string SourceLinesWhere(const std::filesystem::path& folder,
                                    const std::function<bool(const std::string&)>& picks)
{
    std::string found;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string ext = file.path().extension().string();
        if (!file.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        std::ifstream in(file.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number)
            if (picks(line))
                found += file.path().string() + ":" + std::to_string(number) + ": " + line + "\n";
    }
    return found;
}

// The same for every folder of Velmo's own code but the skipped ones; build folders (out*) and hidden
// folders are never read.
inline std::string ProgramSourceLinesWhere(const std::set<std::string>& skipped,
                                           const std::function<bool(const std::string&)>& picks)
{
    std::string found;
    for (const auto& area : std::filesystem::directory_iterator(VELMO_SOURCE_DIR)) {
        const std::string name = area.path().filename().string();
        if (!area.is_directory() || skipped.count(name) || name.starts_with(".") || name.starts_with("out"))
            continue;
        found += SourceLinesWhere(area.path(), picks);
    }
    return found;
}
