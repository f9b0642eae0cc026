#include "config/Config.h"
#include "config/IniTextForm.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::string TempIni(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/" + name;
}

TEST(ConfigTable, HasAllItemsWithUniqueKeys)
{
    for (int a = 0; a < ConfigItemCount; ++a)
        for (int b = a + 1; b < ConfigItemCount; ++b)
            EXPECT_FALSE(std::string(ItemSection(a)) == ItemSection(b) && std::string(ItemKey(a)) == ItemKey(b))
                << a << " and " << b;
    EXPECT_STREQ(ItemKey(113), "Run with");
    EXPECT_STREQ(ItemSection(58), "Install\\Bin");
    EXPECT_EQ(ItemKind(129), ConfigKind::Float);
}

TEST(ConfigStore, FreshStartGivesDefaultsAndMaterialisesLists)
{
    const std::string path = TempIni("fresh.ini");
    std::remove(path.c_str());
    {
        TIniConfig cfg(path);
        EXPECT_EQ(cfg.ReadValue(113).AsInt(), 0);
        EXPECT_EQ(cfg.ReadValue(27).AsInt(), 100);
        EXPECT_TRUE(cfg.ReadValue(14).AsBool());
        EXPECT_EQ(cfg.ReadValue(34).AsString(), "-nonovice -quiet -wrap=999 %s %s");
        EXPECT_DOUBLE_EQ(cfg.ReadValue(136).AsFloat(), 0.5);
        StringList bin;
        cfg.ReadStrings(58, bin);
        EXPECT_EQ(bin, (StringList{"as", "cpp", "ftnchek", "gfortran", "ld"}));
    }
    std::string text;
    ASSERT_TRUE(fsys::ReadFile(path, text));
    EXPECT_EQ(text, "[Install\\Bin]\nB0=as\nB1=cpp\nB2=ftnchek\nB3=gfortran\nB4=ld\n\n");
}

}  // namespace
