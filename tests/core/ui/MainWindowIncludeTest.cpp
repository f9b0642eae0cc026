// Only the start-up knows the main window's class: every other module reaches the window through the small
// interfaces it needs, so that a new panel or command does not tie itself to the whole frame.
#include "tests/support/SourceLines.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

bool IncludesTheMainWindow(const std::string& line)
{
    static const std::regex include(R"re(^\s*#\s*include\s*[<"]ui/qt/FrmMain\.h[>"])re");
    return std::regex_search(line, include);
}

TEST(MainWindowBoundary, TheCheckFindsIncludesOfTheMainWindowOnly)
{
    const struct {
        const char* line;
        bool includes;
    } cases[] = {
        {"#include \"ui/qt/FrmMain.h\"", true},
        {"  #  include <ui/qt/FrmMain.h>  // the frame", true},
        {"// #include \"ui/qt/FrmMain.h\"", false},
        {"#include \"ui/qt/FrmMainParts.h\"", false},
        {"#include \"FrmMain.h\"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IncludesTheMainWindow(c.line), c.includes) << c.line;
}

TEST(MainWindowBoundary, NoModuleButTheStartUpIncludesTheMainWindow)
{
    // The frame itself and the start-up that makes it. The commands, the panels' frame and the options host
    // that still include it are being moved behind small interfaces; no file may join them.
    const std::set<std::string> allowed{
        "app/qt/Startup.cpp",        "ui/qt/FrmMain.cpp",

        "options/qt/MainOptionsHost.cpp", "ui/qt/CommandCatalogue.cpp", "ui/qt/EditCommands.cpp",
        "ui/qt/FileCommands.cpp",    "ui/qt/FileDialogs.cpp",      "ui/qt/FilesPanel.cpp",
        "ui/qt/FrameBuild.cpp",      "ui/qt/PrintFileCommands.cpp", "ui/qt/ToolsCommands.cpp",
        "ui/qt/ViewCommands.cpp",    "ui/qt/WindowCommands.cpp",
    };
    const std::string top = std::string(VELMO_SOURCE_DIR) + "/";
    std::istringstream lines(ProgramSourceLinesWhere({"tests", "bench", "fuzz", "docs", "scripts"}, IncludesTheMainWindow));
    std::string found;
    for (std::string line; std::getline(lines, line);) {
        std::string file = line.substr(0, line.find(':'));
        if (file.starts_with(top))
            file.erase(0, top.size());
        if (!allowed.count(file))
            found += line + "\n";
    }
    EXPECT_EQ(found, "") << "reach the main window through an interface of its own (ui/qt/BuildWindow.h is one)";
}

}  // namespace
