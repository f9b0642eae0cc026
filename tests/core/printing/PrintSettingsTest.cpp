#include "config/Config.h"
#include "config/Items.h"
#include "printing/PrintSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::string TempIni(const std::string& name)
{
    const char* tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/" + name;
    std::remove(path.c_str());
    return path;
}

TPrintSettings Changed()
{
    TPrintSettings s;
    s.Margins.Units = muInches;
    s.Margins.Left = 1.25;
    s.Margins.Gutter = 0.5;
    s.Margins.RightTextIndent = 0.125;
    s.Margins.MirrorMargins = true;
    s.LineNumbers = false;
    s.LineNumbersInMargin = true;
    s.SyntaxPrint = false;
    s.UseColors = false;
    s.Wrap = false;
    TFontSpec bold = s.Header.DefaultFont;
    bold.Style = fsBold;
    bold.Name = "DejaVu Sans";
    s.Header.Add("$TITLE$ – Seite $PAGENUM$", bold, 1, hfaCenter);
    s.Header.Add("left, with \"quotes\" and commas", s.Header.DefaultFont, 2, hfaLeft);
    s.Header.MirrorPosition = true;
    s.Header.FrameTypes = hfBox | hfShadow;
    s.Header.LineColor = 0x000000FF;
    s.Header.ShadowColor = 0x00112233;
    s.Footer.Add("$DATE$", s.Footer.DefaultFont, 1, hfaRight);
    s.Footer.FrameTypes = 0;
    return s;
}

TEST(PrintSettings, DefaultsFromTheTable)
{
    TIniConfig cfg(TempIni("print-defaults.ini"));
    TPrintSettings s, expected;
    expected.SetDefaultHeaderFooter();
    s.SetDefaultHeaderFooter();
    s.Margins.Left = 1;
    s.Wrap = false;
    s.Load(cfg);
    // The table's values, and the header and footer the printer was given while none is stored.
    EXPECT_EQ(s, expected);
    EXPECT_EQ(s.Header.Items.size(), 3u);
    EXPECT_EQ(s.Footer.Items.size(), 1u);
    EXPECT_EQ(s.Header.DefaultFont.Name, "Arial");
    EXPECT_EQ(s.Header.DefaultFont.Height, -13);
    EXPECT_EQ(s.Footer.FrameTypes, hfLine);
    EXPECT_EQ(s.Footer.ShadowColor, 0x00C4C4C4);
}

TEST(PrintSettings, SurviveTheIniFile)
{
    const std::string path = TempIni("print-roundtrip.ini");
    const TPrintSettings written = Changed();
    {
        TIniConfig cfg(path);
        written.Save(cfg);
    }
    TIniConfig cfg(path);
    EXPECT_TRUE(cfg.ValueBool(Item::PrintHeaderBox));
    EXPECT_FALSE(cfg.ValueBool(Item::PrintHeaderLine));
    EXPECT_FALSE(cfg.ValueBool(Item::PrintFooterLine));
    TPrintSettings read;
    read.Load(cfg);
    EXPECT_EQ(read, written);
}

TEST(HeaderFooterStream, DamagedStreamsKeepWhatWasWhole)
{
    THeaderFooter hf;
    hf.Add("one", hf.DefaultFont, 1, hfaLeft);
    hf.Add("two", hf.DefaultFont, 3, hfaRight);
    const std::string bytes = hf.SaveToStream();

    THeaderFooter cut;
    cut.LoadFromStream(bytes.substr(0, bytes.size() - 2));
    ASSERT_EQ(cut.Items.size(), 1u);
    EXPECT_EQ(cut.Items[0].Text, "one");

    for (const std::string& garbage : {std::string(), std::string("VHF"), std::string("not a header at all"),
                                       std::string("VHF1\xff\xff\xff\x7f", 8)}) {
        THeaderFooter g;
        g.Add("old", g.DefaultFont, 1, hfaLeft);
        g.LoadFromStream(garbage);
        EXPECT_TRUE(g.Items.empty());
        EXPECT_EQ(g.DefaultFont.Name, "Arial");
    }
}

TEST(HeaderFooter, ItemsAreOneLineWithAKnownAlignment)
{
    THeaderFooter hf;
    hf.Add("a\r\nb", hf.DefaultFont, 0, 7);
    EXPECT_EQ(hf.Items[0].Text, "a  b");
    EXPECT_EQ(hf.Items[0].LineNumber, 1);
    EXPECT_EQ(hf.Items[0].Alignment, hfaLeft);
    hf.Add("c", hf.DefaultFont, 4, hfaCenter);
    EXPECT_EQ(hf.LineCount(), 4);
    EXPECT_EQ(hf.ItemsOfLine(4).size(), 1u);
    EXPECT_TRUE(hf.ItemsOfLine(2).empty());
}

TEST(PageMacros, Expand)
{
    const TPageMacroValues v{"main.f", 3, 12, "24/12/2026", "21:30"};
    struct Row {
        const char* text;
        const char* expanded;
    } rows[] = {
        {"$TITLE$", "main.f"},
        {"Page $PAGENUM$ of $PAGECOUNT$", "Page 3 of 12"},
        {"$date$ $Time$", "24/12/2026 21:30"},
        {"$DATETIME$|$TIMEDATE$", "24/12/2026 21:30|21:30 24/12/2026"},
        {"$$PAGENUM$$", "$3$"},
        {"$PAGE$ $TITLE", "$PAGE$ $TITLE"},
        {"", ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ExpandPageMacros(r.text, v), r.expanded) << r.text;
    // A title that looks like a macro stays as it is.
    EXPECT_EQ(ExpandPageMacros("$TITLE$", {"$PAGENUM$", 1, 1, "", ""}), "$PAGENUM$");
}

TEST(PrintMargins, ConvertKeepsTheDistances)
{
    TPrintMargins m;
    m.ConvertTo(muCentimetres);
    EXPECT_DOUBLE_EQ(m.Left, 2.5);
    m.ConvertTo(muThousandthsOfInches);
    EXPECT_NEAR(m.Left, 984.25, 0.01);
    EXPECT_NEAR(m.InMillimetres(m.Left), 25.0, 1e-9);
    m.ConvertTo(muMillimetres);
    EXPECT_NEAR(m.InternalMargin, 0.5, 1e-9);
}

}  // namespace
