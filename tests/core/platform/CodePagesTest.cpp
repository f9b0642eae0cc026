#include "app/ShellUtils.h"
#include "platform/CodePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iconv.h>
#include <set>

using codepage::CodePage;

namespace {

std::string AllBytes()
{
    std::string s;
    for (int b = 0; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
}

TEST(CodePages, EveryByteSurvivesBothDirections)
{
    const std::string all = AllBytes();
    EXPECT_EQ(FromOem(ToOem(all)), all);
    EXPECT_EQ(ToOem(FromOem(all)), all);
    const std::string oem = ToOem(all);
    EXPECT_EQ(std::set<char>(oem.begin(), oem.end()).size(), 256u);  // a permutation, same length
    for (CodePage page : {CodePage::Ansi1252, CodePage::Oem850}) {
        bool exact = false;
        EXPECT_EQ(codepage::FromUtf8(page, codepage::ToUtf8(page, all), &exact), all);
        EXPECT_TRUE(exact);
    }
}

// Every byte that the system's converter defines means the same in our tables.
TEST(CodePages, TablesAgreeWithTheSystemsConverter)
{
    const struct {
        CodePage page;
        const char* name;
    } pages[] = {{CodePage::Ansi1252, "CP1252"}, {CodePage::Oem850, "CP850"}};
    for (const auto& p : pages) {
        iconv_t cd = iconv_open("UTF-32LE", p.name);
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << p.name;
        int compared = 0;
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            char32_t out = 0;
            char* inp = &in;
            char* outp = reinterpret_cast<char*>(&out);
            size_t inLeft = 1, outLeft = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1))
                continue;  // a byte the converter leaves undefined
            ++compared;
            EXPECT_EQ(static_cast<uint32_t>(codepage::ToUnicode(p.page, static_cast<unsigned char>(b))),
                      static_cast<uint32_t>(out))
                << p.name << " byte " << b;
        }
        iconv_close(cd);
        EXPECT_GE(compared, 251) << p.name;
    }
}

TEST(CodePages, SharedCharactersKeepTheirMeaning)
{
    struct Row {
        unsigned char ansi, oem;
        const char* utf8;
    };
    const Row rows[] = {
        {0xE9, 0x82, "\xC3\xA9"},      // e acute
        {0xC4, 0x8E, "\xC3\x84"},      // A diaeresis
        {0xDF, 0xE1, "\xC3\x9F"},      // sharp s
        {0xA3, 0x9C, "\xC2\xA3"},      // pound sign
        {0x83, 0x9F, "\xC6\x92"},      // f hook
        {0xA0, 0xFF, "\xC2\xA0"},      // no-break space
        {'A', 'A', "A"},
        {0x0D, 0x0D, "\r"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(static_cast<unsigned char>(ToOem(std::string(1, static_cast<char>(r.ansi)))[0]), r.oem) << r.utf8;
        EXPECT_EQ(codepage::ToUtf8(CodePage::Ansi1252, std::string(1, static_cast<char>(r.ansi))), r.utf8);
        EXPECT_EQ(codepage::ToUtf8(CodePage::Oem850, std::string(1, static_cast<char>(r.oem))), r.utf8);
    }
    EXPECT_EQ(codepage::ToUtf8(CodePage::Ansi1252, "\x80"), "\xE2\x82\xAC");  // euro sign
    EXPECT_EQ(codepage::ToUtf8(CodePage::Oem850, "\xC9"), "\xE2\x95\x94");    // box corner
}

TEST(CodePages, UnknownCharactersAndBrokenUtf8BecomeQuestionMarks)
{
    struct Row {
        CodePage page;
        std::string utf8;
        std::string bytes;
        bool exact;
    };
    const Row rows[] = {
        {CodePage::Oem850, "1\xE2\x82\xAC", "1?", false},       // no euro in 850
        {CodePage::Ansi1252, "\xE2\x95\x94", "?", false},       // no box drawing in 1252
        {CodePage::Ansi1252, "a\xFF" "b", "a?b", false},        // not UTF-8
        {CodePage::Ansi1252, "\xC3", "?", false},               // cut short
        {CodePage::Ansi1252, "\xC0\xAF", "??", false},          // overlong
        {CodePage::Ansi1252, "\xED\xA0\x80", "???", false},     // surrogate
        {CodePage::Ansi1252, "\xF0\x9F\x98\x80", "?", false},   // outside the page
        {CodePage::Ansi1252, "caf\xC3\xA9", "caf\xE9", true},
    };
    for (const auto& r : rows) {
        bool exact = !r.exact;
        EXPECT_EQ(codepage::FromUtf8(r.page, r.utf8, &exact), r.bytes) << r.utf8;
        EXPECT_EQ(exact, r.exact) << r.utf8;
    }
}

}  // namespace
