#include "ui/commands/TextTemplates.h"

#include <gtest/gtest.h>

TEST(TextTemplates, FortranStatementsStartInColumnSeven)
{
    const std::tm now{};
    EXPECT_EQ(InsertTemplate(2, "", now), "      IF () THEN\r\n\r\n      ENDIF\r\n");
    EXPECT_EQ(InsertTemplate(3, "", now), "      DO WHILE ()\r\n\r\n      END DO\r\n");
    EXPECT_EQ(InsertTemplate(4, "", now), "      DO ,,\r\n\r\n      CONTINUE\r\n");
    EXPECT_EQ(InsertTemplate(5, "", now), "      STOP\r\n      END\r\n");
    EXPECT_EQ(InsertTemplate(0, "C header\r\n", now), "C header\r\n");
}

TEST(TextTemplates, DateLineUsesTwoDigitFieldsAndTheSeparators)
{
    std::tm when{};
    when.tm_mday = 5;
    when.tm_mon = 2;
    when.tm_year = 124;
    when.tm_hour = 14;
    when.tm_min = 7;
    EXPECT_EQ(InsertTemplate(1, "", when), "C 05/03/24 14:07");
    EXPECT_EQ(DateTimeLine(when, '.', '.'), "C 05.03.24 14.07");
    when.tm_year = 100;  // 2000
    when.tm_hour = 0;
    EXPECT_EQ(DateTimeLine(when, '/', ':'), "C 05/03/00 00:07");
}

TEST(TextTemplates, LineBreaksFollowThePage)
{
    EXPECT_EQ(WithLineBreaks("a\r\nb\r\n", "\n"), "a\nb\n");
    EXPECT_EQ(WithLineBreaks("a\nb\rc", "\r\n"), "a\r\nb\r\nc");
}

TEST(TextTemplates, CaseConversions)
{
    struct Row {
        int conversion;
        TextCodePage page;
        const char* in;
        const char* out;
    } rows[] = {
        {cvUpperCase, TextCodePage::Ansi, "x = 1 ! caf\xC3\xA9", "X = 1 ! CAF\xC3\x89"},
        {cvLowerCase, TextCodePage::Ansi, "PROGRAM \xC3\x86", "program \xC3\xA6"},
        // The ANSI page holds the capitals of \xC3\xBF and \xC5\xA1; the OEM page lacks them, so they stay.
        {cvUpperCase, TextCodePage::Ansi, "\xC3\xBF\xC5\xA1", "\xC5\xB8\xC5\xA0"},
        {cvUpperCase, TextCodePage::Oem, "\xC3\xBF", "\xC3\xBF"},
        // Letters without a capital partner in the code pages keep their form.
        {cvUpperCase, TextCodePage::Oem, "\xC3\x9F\xC2\xB5", "\xC3\x9F\xC2\xB5"},
        {cvLowerCase, TextCodePage::Oem, "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ConvertText(row.conversion, row.in, row.page), row.out) << row.in;
}

TEST(TextTemplates, CharsetConversionsAreInverse)
{
    for (TextCodePage page : {TextCodePage::Oem, TextCodePage::Ansi}) {
        const std::string text = "      PRINT *, 'Ol\xC3\xA1, ma\xC3\xA7\xC3\xA3 \xC3\xBC\xC3\xB1'";
        const std::string oem = ConvertText(cvToOem, text, page);
        EXPECT_NE(oem, text);
        EXPECT_EQ(ConvertText(cvToAnsi, oem, page), text);
        EXPECT_EQ(ConvertText(cvToOem, "plain ASCII", page), "plain ASCII");
    }
    // An ANSI file read on an OEM page shows its e-acute as the byte's OEM character; To OEM shows the
    // e-acute again.
    const std::string ansiBytesOnOemPage = codepage::DecodeToUtf8("caf\xE9", TextCodePage::Oem);
    EXPECT_EQ(ConvertText(cvToOem, ansiBytesOnOemPage, TextCodePage::Oem), "caf\xC3\xA9");
}
