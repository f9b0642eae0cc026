#include "config/ConfigTable.h"
#include "config/SettingEncodings.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(SettingEncodings, SplitFieldsPadsAndKeepsEmptyFields)
{
    TFieldList f;
    SplitFields("", f, 3);
    EXPECT_EQ(f, (TFieldList{"", "", ""}));
    SplitFields("a,,b", f, 2);
    EXPECT_EQ(f, (TFieldList{"a", "", "b"}));
    SplitFields("a,", f, -1);
    EXPECT_EQ(f, (TFieldList{"a", ""}));
    SplitFields("", f, -1);
    EXPECT_TRUE(f.empty());
}

TEST(SettingEncodings, BooleanAndIntegerFields)
{
    EXPECT_EQ(ReadBoolField("1"), true);
    EXPECT_EQ(ReadBoolField("-3"), true);
    EXPECT_EQ(ReadBoolField("True"), true);
    EXPECT_EQ(ReadBoolField("0"), false);
    EXPECT_EQ(ReadBoolField("FALSE"), false);
    EXPECT_EQ(ReadBoolField("yes"), std::nullopt);
    EXPECT_EQ(ReadBoolField(""), std::nullopt);
    EXPECT_TRUE(ReadBoolField("x", true));
    EXPECT_EQ(ReadIntField("$1F"), 31);
    EXPECT_EQ(ReadIntField("$80000008"), static_cast<int32_t>(0x80000008u));
    EXPECT_EQ(ReadIntField("$"), std::nullopt);
    EXPECT_EQ(ReadIntField("12a"), std::nullopt);
    EXPECT_EQ(ReadIntField(""), std::nullopt);
}

TEST(SettingEncodings, FontRoundTripsTheDefaults)
{
    for (int item : {28, 95}) {
        const std::string text = ItemRow(item).DefaultText;
        TFontSpec font;
        TextToFont(font, text);
        EXPECT_EQ(FontToText(font), text);
    }
    TFontSpec font;
    TextToFont(font, "Terminal,8,$80000008,255,-11,0,0,0,0,0");
    EXPECT_EQ(font.Name, "Terminal");
    EXPECT_EQ(font.Color, clSystemColor | 8);
    EXPECT_EQ(font.Charset, 255);
    EXPECT_EQ(font.Height, -11);
    EXPECT_EQ(font.Size(), 8);
    TextToFont(font, "Courier New,10,$00FF0000,0,-13,2,1,1,1,1");
    EXPECT_EQ(FontToText(font), "Courier New,10,$00FF0000,0,-13,2,1,1,1,1");
}

TEST(SettingEncodings, FontWithTwoFieldsKeepsTheRest)
{
    TFontSpec font;
    TextToFont(font, "Courier New,10,$000000FF,0,-13,2,1,1,0,1");
    TextToFont(font, "Fixed,12");
    EXPECT_EQ(font.Name, "Fixed");
    EXPECT_EQ(font.Size(), 12);
    EXPECT_EQ(font.Height, -16);
    EXPECT_EQ(font.Color, 0xFF);
    EXPECT_EQ(font.Charset, 0);
    EXPECT_EQ(font.Pitch, 2);
    EXPECT_EQ(font.Style, 0);
    // Unreadable numbers leave their property; the height wins over the size.
    TextToFont(font, "F,x,blue,,-20,9,True,0,0,0");
    EXPECT_EQ(font.Height, -20);
    EXPECT_EQ(font.Size(), 15);
    EXPECT_EQ(font.Color, 0xFF);
    EXPECT_EQ(font.Pitch, 2);
    EXPECT_EQ(font.Style, fsBold);
}

TEST(SettingEncodings, FontSizesAtTheLimitsSaturate)
{
    const struct {
        const char* text;
        int32_t height, size;
    } cases[] = {
        {"Terminal,1610612736", -INT32_MAX, 1610612735},
        {"Terminal,-1610612736", INT32_MAX, -1610612735},
        {"Terminal,x,0,0,-2147483648", INT32_MIN, 1610612736},
        {"Terminal,x,0,0,2147483647", INT32_MAX, -1610612735},
    };
    for (const auto& c : cases) {
        TFontSpec font;
        TextToFont(font, c.text);
        EXPECT_EQ(font.Height, c.height) << c.text;
        EXPECT_EQ(font.Size(), c.size) << c.text;
    }
}

TEST(SettingEncodings, Attributes)
{
    TAttributeSpec a{clNone, 0x00FF0000, fsBold};
    EXPECT_EQ(AttributeToText(a), ",$00FF0000,1,0,0,0");
    // The table defaults use six digits; they read the same and write back with eight.
    TAttributeSpec b;
    TextToAttribute(b, ",$C0C0C0,0,1,0,0");
    EXPECT_EQ(b, (TAttributeSpec{clNone, 0xC0C0C0, fsItalic}));
    EXPECT_EQ(AttributeToText(b), ",$00C0C0C0,0,1,0,0");
    TextToAttribute(b, "$80000005,$1FFFFFFF,1,1,1,1");
    EXPECT_EQ(b.Background, clSystemColor | 5);
    EXPECT_EQ(b.Foreground, clNone);
    EXPECT_EQ(b.Style, fsBold | fsItalic | fsUnderline | fsStrikeOut);
    EXPECT_EQ(AttributeToText(b), "$80000005,,1,1,1,1");
    // Short, empty and unreadable fields: colours none, styles cleared.
    for (const char* text : {"", "$", "red,green", ",,x,y"}) {
        TAttributeSpec c{1, 2, fsBold};
        TextToAttribute(c, text);
        EXPECT_EQ(c, (TAttributeSpec{clNone, clNone, 0})) << text;
    }
}

TEST(SettingEncodings, Guides)
{
    std::vector<int32_t> g;
    TextToGuides(g, "5,6,72");
    EXPECT_EQ(g, (std::vector<int32_t>{5, 6, 72}));
    EXPECT_EQ(GuidesToText(g), "5,6,72");
    TextToGuides(g, "6,x,72");
    EXPECT_EQ(g, (std::vector<int32_t>{6, 72}));
    TextToGuides(g, "");
    EXPECT_TRUE(g.empty());
    EXPECT_EQ(GuidesToText(g), "");
    TextToGuides(g, ",$10,");
    EXPECT_EQ(g, (std::vector<int32_t>{16}));
}

TEST(SettingEncodings, PlacementText)
{
    TWindowPlacement p{0, 0, SW_SHOWMAXIMIZED, 10, 20, 630, 460};
    EXPECT_EQ(PlacementToText(false, p), "0,2,10,20,620,440");
    p.ShowCmd = SW_SHOWMINIMIZED;
    EXPECT_EQ(PlacementToText(true, p), "1,1,10,20,620,440");
    p.ShowCmd = SW_SHOWNORMAL;
    EXPECT_EQ(PlacementToText(false, p), "0,0,10,20,620,440");
}

}  // namespace
