#include "ui/panels/ConsoleText.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        {"backspace removes a whole three-byte character", {"x", "\xE2\x82\xAC", "\b"}, "x"},
        {"CR LF split over two pieces", {"abc\r", "\ndef"}, "abc\ndef"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(c.pieces), c.shown) << c.name;
}

TEST(ConsoleText, LongLinesWrap)
{
    const size_t n = ConsoleLineLength;
    const std::string a(n, 'a'), euro = "\xE2\x82\xAC";
    const Case cases[] = {
        {"a line wraps at its length", {a + "bcd"}, a + "\nbcd"},
        {"wrapping across pieces", {a.substr(2), "bc", "d"}, a.substr(2) + "bc\nd"},
        {"a full line then CR: one line end", {a + "\r", "x"}, a + "\nx"},
        {"a character that starts before the end stays whole", {a.substr(1) + euro + euro}, a.substr(1) + euro + "\n" + euro},
        {"^C wraps like text", {a.substr(1) + "\3"}, a.substr(1) + "^\nC"},
        {"backspace does not go back over a wrap", {a + "b\b\bc"}, a + "\nc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(c.pieces), c.shown) << c.name;

    // Output without line ends, valid UTF-8 or not, never makes a line longer than the length allows.
    for (const std::string& unit : {std::string("x"), euro, std::string("\x82")}) {
        std::string text;
        while (text.size() < 1000000)
            text += unit;
        const std::string shown = Show({text, text});
        size_t longest = 0, start = 0;
        for (size_t lf = shown.find('\n'); lf != std::string::npos; start = lf + 1, lf = shown.find('\n', start))
            longest = std::max(longest, lf - start);
        EXPECT_LE(longest, n + 3) << unit;
        EXPECT_GE(longest, n) << unit;
        EXPECT_GE(std::count(shown.begin(), shown.end(), '\n'), 2 * 1000000 / static_cast<long>(n + 3)) << unit;
    }
}

TEST(ConsoleText, PiecesJoinedGiveTheSameText)
{
    // Pieces are collected before they are shown: every split of a text must show the same, also where
    // a line wraps.
    const std::string texts[] = {
        "ab\r\n\rc\bd\3\n\re\xC3\xA9\bf\r\n",
        std::string(ConsoleLineLength - 8, 'z') + "\xE2\x82\xAC\xE2\x82\xAC\b\xE2\x82\xAC\3\xC3\xA9\xE2\x82\xAC\b\bq\r",
    };
    for (const std::string& text : texts) {
        const std::string whole = Show({text}, "last ");
        for (size_t cut = 0; cut <= text.size(); ++cut)
            EXPECT_EQ(Show({text.substr(0, cut), text.substr(cut)}, "last "), whole) << cut;
    }
}

TEST(ConsoleText, InputKeepsBackspaceEnterAndPrintables)
{
    EXPECT_EQ(ConsoleInputOf("1 2\r"), "1 2\r");
    EXPECT_EQ(ConsoleInputOf("10 20\r\n30"), "10 20\r30");
    EXPECT_EQ(ConsoleInputOf(std::string("a\tb\x1b\bc\3", 7)), "ab\bc");
}
