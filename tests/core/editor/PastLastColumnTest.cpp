#include "editor/PastLastColumn.h"

#include <gtest/gtest.h>

#include <string>

TEST(PastLastColumn, TheLastColumnComesFromTheCompilerOptions)
{
    const struct {
        const char* Options;
        std::optional<int> Last;
    } rows[] = {
        {"", 72},
        {"-O2 -Wall", 72},
        {"-ffixed-line-length-132", 132},
        {"-O2 -ffixed-line-length-80 -g", 80},
        {"-ffixed-line-length-80 -ffixed-line-length-132", 132},
        {"-ffixed-line-length-none", std::nullopt},
        {"-ffixed-line-length-0", std::nullopt},
        {"-ffixed-line-length-junk", 72},
        {"x-ffixed-line-length-100", 72},
    };
    for (const auto& row : rows)
        EXPECT_EQ(pastcolumn::LastColumnOf(row.Options), row.Last) << row.Options;
}

TEST(PastLastColumn, IgnoredTextStartsPastTheLastColumnWithTabsToEights)
{
    const std::string at73 = std::string(72, 'x') + "IGNORED";
    EXPECT_EQ(pastcolumn::IgnoredFrom(at73, 72), 72u);
    EXPECT_EQ(pastcolumn::IgnoredFrom(std::string(72, 'x'), 72), std::string::npos);
    // A tab in column 1 reaches column 8: 64 more characters end at column 72.
    const std::string tabbed = "\t" + std::string(64, 'x') + "Z";
    EXPECT_EQ(pastcolumn::IgnoredFrom(tabbed, 72), 65u);
    EXPECT_EQ(pastcolumn::IgnoredFrom("abc", 2), 2u);
}

TEST(PastLastColumn, LinesWhoseIgnoredPartHoldsMoreThanASequenceNumber)
{
    const std::string code(72, ' ');
    const std::string text = "      X = 1\n"                                   // 1: short
                             + code + "MAIN0010\n"                             // 2: a sequence number
                             + code + "        \r\n"                           // 3: blanks
                             + "      Y = A + B" + std::string(57, ' ') + "+ C\n"  // 4: code lost
                             + "C" + std::string(80, '-') + "\n"               // 5: a comment line
                             + code + "SEQ 0010 MORE\n"                        // 6: past column 80
                             + "      Z = 2" + std::string(61, ' ') + "*\n"    // 7: a symbol
                             + "\t" + std::string(64, 'x') + "+ TAIL";         // 8: tabbed, no line end
    EXPECT_EQ(pastcolumn::LinesWithIgnoredText(text, 72), (std::vector<int>{4, 6, 7, 8}));
    // With a longer line the same text holds nothing past it, and a sequence number past 80 is code.
    EXPECT_EQ(pastcolumn::LinesWithIgnoredText(text, 132), std::vector<int>{});
    EXPECT_EQ(pastcolumn::LinesWithIgnoredText(std::string(90, ' ') + "SEQ1\n", 80), (std::vector<int>{1}));
}
