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
    static const std::regex include(R"re(^\s*#\s*include\s*[<"]ui/frame/qt/FrmMain\.h[>"])re");
    return std::regex_search(line, include);
}

TEST(MainWindowBoundary, TheCheckFindsIncludesOfTheMainWindowOnly)
{
    const struct {
        const char* line;
        bool includes;
    } cases[] = {
        {"#include \"ui/frame/qt/FrmMain.h\"", true},
        {"  #  include <ui/frame/qt/FrmMain.h>  // the frame", true},
        {"// #include \"ui/frame/qt/FrmMain.h\"", false},
        {"#include \"ui/frame/qt/FrmMainParts.h\"", false},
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
        "startup/qt/Startup.cpp",        "ui/frame/qt/FrmMain.cpp",

        "options/qt/MainOptionsHost.cpp", "ui/commands/qt/CommandCatalogue.cpp", "ui/commands/qt/EditCommands.cpp",
        "ui/commands/qt/FileCommands.cpp",    "ui/commands/qt/FileDialogs.cpp",      "ui/panels/qt/FilesPanel.cpp",
        "ui/frame/qt/FrameBuild.cpp",      "ui/commands/qt/PrintFileCommands.cpp", "ui/commands/qt/ToolsCommands.cpp",
        "ui/commands/qt/ViewCommands.cpp",    "ui/commands/qt/WindowCommands.cpp",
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
    EXPECT_EQ(found, "") << "reach the main window through an interface of its own (ui/frame/qt/BuildWindow.h is one)";
}

}  // namespace
