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
    // The frame itself and the start-up that makes it.
    const std::set<std::string> allowed{"startup/qt/Startup.cpp", "ui/frame/qt/FrmMain.cpp"};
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
    EXPECT_EQ(found, "") << "reach the main window through an interface of its own (ui/host/qt/BuildWindow.h is one)";
}

}  // namespace
