#include "ui/ConsoleText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Applies each piece in turn to an empty control and returns its text.
std::string Show(const std::vector<std::string>& pieces, std::string start = {})
{
    for (const std::string& p : pieces)
        ApplyConsoleOutput(start, p);
    return start;
}

struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string shown;
};

}  // namespace

TEST(ConsoleText, CharacterRules)
{
    const Case cases[] = {
        {"CR LF ends each line once", {"abc\r\ndef\r\n"}, "abc\ndef\n"},
        {"LF CR ends the line once", {"abc\n\rdef"}, "abc\ndef"},
        {"a lone LF is ignored", {"ab\ncd"}, "abcd"},
        {"CR never goes back over the line", {"abc\rdef"}, "abc\ndef"},
        {"backspace in a later piece", {"abc", "de\bf\r"}, "abcdf\n"},
        {"backspace stops at the line start", {"a\r\b\bb"}, "a\nb"},
        {"Ctrl+C shows as ^C", {"x", "\3"}, "x^C"},
        {"0 bytes are dropped, tabs kept", {std::string("a\0b\tc", 5)}, "ab\tc"},
        {"backspace removes a whole UTF-8 character", {"x\xC3\xA9\b"}, "x"},
        {"CR LF split over two pieces", {"abc\r", "\ndef"}, "abc\ndef"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(c.pieces), c.shown) << c.name;
}

TEST(ConsoleText, PiecesJoinedGiveTheSameText)
{
    // Pieces are collected before they are shown: every split of a text must show the same.
    const std::string text = "ab\r\n\rc\bd\3\n\re\xC3\xA9\bf\r\n";
    const std::string whole = Show({text}, "last ");
    for (size_t cut = 0; cut <= text.size(); ++cut)
        EXPECT_EQ(Show({text.substr(0, cut), text.substr(cut)}, "last "), whole) << cut;
}

TEST(ConsoleText, InputKeepsBackspaceEnterAndPrintables)
{
    EXPECT_EQ(ConsoleInputOf("1 2\r"), "1 2\r");
    EXPECT_EQ(ConsoleInputOf("10 20\r\n30"), "10 20\r30");
    EXPECT_EQ(ConsoleInputOf(std::string("a\tb\x1b\bc\3", 7)), "ab\bc");
}
