#include "config/Config.h"
#include "config/IniFile.h"
#include "config/IniTextForm.h"
#include "config/Items.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

struct IniCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected;  // nullopt: the key must be absent
};

std::string Bytes(std::initializer_list<int> bytes)
{
    std::string s;
    for (int b : bytes)
        s += static_cast<char>(b);
    return s;
}

TEST(IniFile, ReadsMalformedFilesWithoutLosingGoodLines)
{
    const std::string longValue(300000, 'x');
    const IniCase cases[] = {
        {"plain", "[A]\nk=v\n", "A", "k", "v"},
        {"line without equals sign is dropped", "[A]\ngarbage line\nk=v\n", "A", "k", "v"},
        {"line without equals sign is no key", "[A]\ngarbage line\n", "A", "garbage line", std::nullopt},
        {"key before any section", "k=v\n[A]\nj=w\n", "A", "k", std::nullopt},
        {"binary bytes kept byte for byte", "[A]\nk=" + Bytes({1, 0, 0xFF, 0x80, 'z'}) + "\n", "A", "k",
         Bytes({1, 0, 0xFF, 0x80, 'z'})},
        {"binary garbage line between keys", "[A]\n" + Bytes({0xFE, 0, 7}) + "\nk=v\n", "A", "k", "v"},
        {"very long line", "[A]\nk=" + longValue + "\nj=2\n", "A", "k", longValue},
        {"key after very long line", "[A]\nk=" + longValue + "\nj=2\n", "A", "j", "2"},
        {"repeated section continues the first", "[A]\nk=1\n[B]\nj=2\n[a]\nm=3\n", "A", "m", "3"},
        {"repeated key keeps the first value", "[A]\nk=1\nK=2\n", "A", "k", "1"},
        {"repeated key across repeated section", "[A]\nk=1\n[A]\nk=2\n", "A", "k", "1"},
        {"lone CR line ends", "[A]\rk=v\rj=w\r", "A", "j", "w"},
        {"CR LF line ends", "[A]\r\nk=v\r\n", "A", "k", "v"},
        {"mixed line ends", "[A]\nk=v\r\n[B]\rj=w", "B", "j", "w"},
        {"no line end at the end", "[A]\nk=v", "A", "k", "v"},
        {"names without regard to case", "[Install]\nBIN PATH=/x\n", "install", "Bin Path", "/x"},
        {"blanks around names", "[ A ]\n  k  =v\n", "A", "k", "v"},
        {"value keeps its blanks and equals signs", "[A]\nk= a=b \n", "A", "k", " a=b "},
        {"empty value is present", "[A]\nk=\n", "A", "k", ""},
        {"empty key is dropped", "[A]\n=v\n", "A", "", std::nullopt},
        {"comment line", "[A]\n;k=v\n", "A", ";k", std::nullopt},
        {"unterminated section header is no section", "[A]\n[B\nk=v\n", "A", "k", "v"},
        {"backslash is part of a section name", "[Install\\Bin]\nB0=as\n", "Install\\Bin", "B0", "as"},
        {"empty file", "", "A", "k", std::nullopt},
    };
    for (const auto& c : cases) {
        TIniFile ini;
        ini.Parse(c.text);
        const std::string* v = ini.Find(c.section, c.key);
        if (c.expected) {
            ASSERT_NE(v, nullptr) << c.name;
            EXPECT_EQ(*v, *c.expected) << c.name;
        } else {
            EXPECT_EQ(v, nullptr) << c.name;
        }
    }
}

TEST(IniFile, WritesSectionsAndKeysInFirstAppearanceOrder)
{
    TIniFile ini;
    ini.Parse("[B]\nz=1\n[A]\ny=2\n[b]\nx=3\n");
    ini.Write("A", "w", "4");
    ini.Write("C", "v", "5");
    ini.Write("b", "Z", "6");  // an existing key keeps its place and its spelling
    EXPECT_EQ(ini.Text(), "[B]\nz=6\nx=3\n\n[A]\ny=2\nw=4\n\n[C]\nv=5\n\n");
}

TEST(IniFile, LookupsStayRightAfterDeletions)
{
    TIniFile ini;
    ini.Parse("[A]\nk1=1\nk2=2\nk3=3\n[B]\nj=4\n[C]\nm=5\n");
    ini.DeleteKey("a", "K1");
    ini.EraseSection("b");
    ini.Write("A", "k4", "6");
    ini.Write("c", "M", "7");
    EXPECT_EQ(ini.Read("A", "k2", "-"), "2");
    EXPECT_EQ(ini.Read("A", "k1", "-"), "-");
    EXPECT_EQ(ini.Read("B", "j", "-"), "-");
    EXPECT_EQ(ini.Text(), "[A]\nk2=2\nk3=3\nk4=6\n\n[C]\nm=7\n\n");
}

TEST(IniFile, MalformedFileReadsWithTableDefaults)
{
    TIniFile ini;
    ini.Parse("[General]\nZoom=abc\nShow splash screen=yes\nZoom=$1F\n"
              "[Editor]\n" + Bytes({0, 0xFF}) + "\n");
    EXPECT_EQ(ReadItemFrom(ini, Item::Zoom).AsInt(), 100);    // letters under an integer key: the default
    EXPECT_TRUE(ReadItemFrom(ini, Item::ShowSplashScreen).AsBool());      // "yes" is no integer: the default (true)
    ini.Write("General", "Zoom", "$1F");
    EXPECT_EQ(ReadItemFrom(ini, Item::Zoom).AsInt(), 31);
}

TEST(IniTextForm, FloatsInTheShortestGeneralForm)
{
    struct Row {
        double value;
        const char* point;
        const char* comma;
    };
    const Row rows[] = {
        {25.0, "25", "25"},
        {0.5, "0.5", "0,5"},
        {-2.25, "-2.25", "-2,25"},
        {100.0, "100", "100"},
        {0.1, "0.1", "0,1"},
        {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {0.0, "0", "0"},
        {1e14, "100000000000000", "100000000000000"},
        {1e15, "1E15", "1E15"},
        {123456789012345678.0, "1.23456789012346E17", "1,23456789012346E17"},
        {0.00001, "0.00001", "0,00001"},
        {0.000001, "1E-6", "1E-6"},
        {-1.5e-7, "-1.5E-7", "-1,5E-7"},
        {72.0 / 25.4, "2.83464566929134", "2,83464566929134"},
    };
    for (char sep : {'.', ','}) {
        initext::SetDecimalSeparatorForTesting(sep);
        for (const auto& r : rows) {
            const std::string text = initext::FormatFloat(r.value);
            EXPECT_EQ(text, sep == '.' ? r.point : r.comma) << r.value;
            auto back = initext::ParseFloat(text);
            ASSERT_TRUE(back.has_value()) << text;
            EXPECT_NEAR(*back, r.value, std::abs(r.value) * 1e-14) << text;
        }
    }
    initext::SetDecimalSeparatorForTesting('.');
    EXPECT_FALSE(initext::ParseFloat("1,5").has_value());  // not this locale's separator
    EXPECT_FALSE(initext::ParseFloat("abc").has_value());
    EXPECT_FALSE(initext::ParseFloat("").has_value());
    initext::SetDecimalSeparatorForTesting('\0');
}

TEST(IniTextForm, IntegersDecimalOrDollarHex)
{
    struct Row {
        const char* text;
        std::optional<int32_t> value;
    };
    const Row rows[] = {
        {"31", 31},
        {"$1F", 31},
        {"$ff", 255},
        {"0x10", 16},
        {"-5", -5},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"$80000008", static_cast<int32_t>(0x80000008u)},
        {"$100000000", std::nullopt},
        {"1F", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(initext::ParseInt(r.text), r.value) << r.text;
    const struct {
        const char* text;
        std::optional<bool> value;
    } bools[] = {{"1", true}, {"2", true}, {"-1", true}, {"$FFFFFFFF", true}, {"0", false}, {"$0", false},
                 {"true", std::nullopt}, {"", std::nullopt}};
    for (const auto& b : bools)
        EXPECT_EQ(initext::ParseBool(b.text), b.value) << b.text;
}

}  // namespace
