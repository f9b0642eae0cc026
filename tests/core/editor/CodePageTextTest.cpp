#include "editor/CodePageText.h"
#include "platform/CodePages.h"

#include <gtest/gtest.h>

namespace {

TEST(CodePageText, EveryByteSurvivesBothCodePages)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    for (TextCodePage page : {TextCodePage::Oem, TextCodePage::Ansi}) {
        std::string back;
        ASSERT_TRUE(codepage::EncodeFromUtf8(codepage::DecodeToUtf8(all, page), page, back));
        EXPECT_EQ(back, all);
    }
}

TEST(CodePageText, ShowsBytesThroughTheirCodePage)
{
    // 0x82 is e-acute in code page 850, a low quotation mark in Windows-1252; 0x81 is unassigned in
    // Windows-1252 and stands for U+0081.
    EXPECT_EQ(codepage::DecodeToUtf8("\x82", TextCodePage::Oem), "\xC3\xA9");
    EXPECT_EQ(codepage::DecodeToUtf8("\x82", TextCodePage::Ansi), "\xE2\x80\x9A");
    EXPECT_EQ(codepage::DecodeToUtf8("\x81", TextCodePage::Ansi), "\xC2\x81");
    EXPECT_EQ(codepage::Redecode("\xC3\xA9", TextCodePage::Oem, TextCodePage::Ansi), "\xE2\x80\x9A");
}

TEST(CodePageText, CharactersACodePageCannotHoldAreRefused)
{
    std::string bytes;
    size_t bad = 99;
    EXPECT_FALSE(codepage::EncodeFromUtf8("ab\xE2\x82\xAC", TextCodePage::Oem, bytes, &bad));  // the euro sign
    EXPECT_EQ(bad, 2u);
    EXPECT_FALSE(codepage::EncodeFromUtf8("a\xFF", TextCodePage::Ansi, bytes, &bad));  // not UTF-8
    EXPECT_FALSE(codepage::EncodeFromUtf8("a\xE0\x81\x81", TextCodePage::Ansi, bytes, &bad));  // overlong 'A'
    EXPECT_EQ(bad, 1u);
    EXPECT_EQ(codepage::TypedChar(U'\u00E9', TextCodePage::Oem), U'\u00E9');
    // The euro sign, which code page 850 lacks, is typed as the OEM byte its ANSI byte converts to.
    const char32_t euro = codepage::TypedChar(U'\u20AC', TextCodePage::Oem);
    EXPECT_EQ(codepage::ByteOfChar(euro, TextCodePage::Oem), static_cast<unsigned char>(codepage::AnsiToOem("\x80")[0]));
    EXPECT_EQ(codepage::TypedChar(U'\u2591', TextCodePage::Oem), U'\u2591');  // only the OEM page has it
    EXPECT_EQ(codepage::TypedChar(U'\u0416', TextCodePage::Oem), 0u);
    EXPECT_EQ(codepage::TypedChar(U'\u20AC', TextCodePage::Ansi), U'\u20AC');
    EXPECT_EQ(codepage::TypedChar(U'\u0416', TextCodePage::Ansi), 0u);
}

}  // namespace
