// Typed and pasted numbers of the options dialog: what fits an item and what is refused.
#include "options/OptionFields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(OptionFields, WholeNumbers)
{
    struct Row {
        const char* text;
        std::optional<int32_t> expected;
    };
    const Row rows[] = {
        {"0", 0},           {"8", 8},           {"0042", 42},     {"2147483647", 2147483647},
        {"2147483648", {}}, {"99999999999999999999", {}},         {"", {}},
        {"-1", {}},         {" 4", {}},         {"4 ", {}},       {"1e3", {}},
        {"12a", {}},        {"+3", {}},         {"٣", {}},  // an Arabic-Indic digit is no digit here
    };
    for (const Row& row : rows)
        EXPECT_EQ(ParseWholeNumber(row.text), row.expected) << row.text;
    EXPECT_EQ(ParseWholeNumber("0", 1), std::nullopt);
    EXPECT_EQ(ParseWholeNumber("101", 0, 100), std::nullopt);
}

TEST(OptionFields, DecimalNumbersInTheLocalesForm)
{
    EXPECT_EQ(ParseDecimalNumber("25", '.'), 25.0);
    EXPECT_EQ(ParseDecimalNumber("2.5", '.'), 2.5);
    EXPECT_EQ(ParseDecimalNumber("2,5", ','), 2.5);
    EXPECT_EQ(ParseDecimalNumber(",5", ','), 0.5);
    EXPECT_EQ(ParseDecimalNumber("5,", ','), 5.0);
    for (const char* bad : {"", ",", "2,5,1", "2.5", "-1", "1e3", "abc", "2 5"})
        EXPECT_EQ(ParseDecimalNumber(bad, ','), std::nullopt) << bad;
    EXPECT_EQ(ParseDecimalNumber("300", '.', 297.0), std::nullopt);
    EXPECT_EQ(ParseDecimalNumber(std::string(400, '9'), '.'), std::nullopt);  // no finite double
}

TEST(OptionFields, KeyFilters)
{
    for (char32_t c : {U'0', U'9', U'\b', U'\r'}) {
        EXPECT_TRUE(IsDigitBoxChar(c));
        EXPECT_TRUE(IsColumnListChar(c));
        EXPECT_TRUE(IsDecimalBoxChar(c, U','));
    }
    for (char32_t c : {U'a', U'-', U' ', U'.', U'é'})
        EXPECT_FALSE(IsDigitBoxChar(c));
    EXPECT_TRUE(IsColumnListChar(U','));
    EXPECT_FALSE(IsDigitBoxChar(U','));
    EXPECT_TRUE(IsDecimalBoxChar(U',', U','));
    EXPECT_FALSE(IsDecimalBoxChar(U'.', U','));
}
