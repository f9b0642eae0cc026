// The window folders stand in a fixed order, bottom up, and a file includes the windows of its own rank
// and those below it only: the widget kit knows no editor, the panels know no command module, and nothing
// but the start-up sits above the frame. A folder missing from the list is not held to it.
#include "tests/support/SourceLines.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace {

const std::map<std::string, int>& Ranks()
{
    static const std::map<std::string, int> ranks{
        {"app/qt/", 0},
        {"config/qt/", 1},      {"lang/qt/", 1},
        {"editor/qt/", 2},      {"project/qt/", 2},   {"build/qt/", 2},
        {"options/qt/", 3},     {"printing/qt/", 3},  {"about/qt/", 3},
        {"ui/host/qt/", 4},
        {"ui/panels/qt/", 5},
        {"ui/commands/qt/", 6},
        {"ui/frame/qt/", 7},
        {"startup/qt/", 8},
    };
    return ranks;
}

// The rank of the window folder a path lies in (relative to the source tree); none outside the list.
std::optional<int> RankOf(const std::string& path)
{
    for (const auto& [folder, rank] : Ranks())
        if (path.starts_with(folder) && path.find('/', folder.size()) == std::string::npos)
            return rank;
    return std::nullopt;
}

// The quoted include of a line ("ui/panels/qt/FilesPanel.h"); empty for none.
std::string IncludedPath(const std::string& line)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::smatch m;
    return std::regex_search(line, m, include) ? m[1].str() : std::string();
}

TEST(WindowLayerOrder, RanksFollowTheFolders)
{
    const struct {
        const char* path;
        std::optional<int> rank;
    } cases[] = {
        {"app/qt/MessageBoxes.h", 0},
        {"ui/panels/qt/FilesPanel.cpp", 5},
        {"ui/frame/qt/FrmMain.h", 7},
        {"ui/commands/CommandTable.h", std::nullopt},  // Qt-free core: below every window
        {"app/ShellUtils.h", std::nullopt},
        {"debug/qt/DebugDocks.h", std::nullopt},       // not in the list
        {"ui/qt/Old.h", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RankOf(c.path), c.rank) << c.path;
    EXPECT_EQ(IncludedPath("#include \"ui/host/qt/MainHost.h\"  // the core"), "ui/host/qt/MainHost.h");
    EXPECT_EQ(IncludedPath("#include <QMenu>"), "");
    EXPECT_EQ(IncludedPath("// #include \"ui/frame/qt/FrmMain.h\""), "");
}

TEST(WindowLayerOrder, NoWindowFolderIncludesOneAboveIt)
{
    const std::string top = std::string(VELMO_SOURCE_DIR) + "/";
    std::istringstream lines(ProgramSourceLinesWhere({"tests", "bench", "fuzz", "docs", "scripts"},
                                                     [](const std::string& line) { return !IncludedPath(line).empty(); }));
    std::string found;
    for (std::string line; std::getline(lines, line);) {
        std::string file = line.substr(0, line.find(':'));
        if (file.starts_with(top))
            file.erase(0, top.size());
        const std::optional<int> own = RankOf(file);
        const std::optional<int> included = RankOf(IncludedPath(line.substr(line.find(": ") + 2)));
        if (own && included && *included > *own)
            found += line + "\n";
    }
    EXPECT_EQ(found, "") << "a window folder includes only its own rank and those below (docs/architecture.md)";
}

}  // namespace
