#include "editor/TextColumns.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The plain definition: a tab to the next tab stop, every byte that starts a character one column.
long ColumnByBytes(const std::string& text, long tab)
{
    long column = 0;
    for (const char c : text) {
        if (c == '\t')
            column = (column / tab + 1) * tab;
        else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++column;
    }
    return column;
}

TEST(TextColumns, CountCharactersAndTabStopsAsTheControlDoes)
{
    struct Row {
        std::string text;
        long tab, column;
    } rows[] = {
        {"", 8, 0},
        {"abc", 8, 3},
        {"\t", 8, 8},
        {"ab\tc", 4, 5},
        {"abcd\t", 4, 8},
        {"\xC3\xA9t\xC3\xA9", 8, 3},          // two-byte characters
        {"\xE2\x82\xAC\t\xF0\x9F\x98\x80", 3, 4},  // three and four bytes, a tab between
        {"x\t\ty", 0, 4},                      // a tab width below one counts as one
    };
    for (const Row& r : rows)
        EXPECT_EQ(ColumnAfter(r.text, r.tab), r.column) << r.text;
}

TEST(TextColumns, AgreeWithAByteByByteCountOnLongMixedText)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += i % 7 ? "ab\xC3\xA9" : "\t\xE2\x82\xAC";
    for (size_t length : {size_t(0), size_t(1), size_t(7), size_t(9), size_t(1001), text.size()})
        EXPECT_EQ(ColumnAfter(text.substr(0, length), 6), ColumnByBytes(text.substr(0, length), 6)) << length;
}

}  // namespace
