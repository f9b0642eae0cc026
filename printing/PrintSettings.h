#pragma once
// The printer's settings (margins, flags, header and footer) and their stored form, Qt-free.
#include "config/Config.h"
#include "config/SettingEncodings.h"

#include <cstdint>
#include <string>
#include <vector>

// What the printer keeps between runs: margins, flags, header and footer. Qt-free, so that the options
// dialog, the page painter and the tests share one model.

enum TMarginUnit : int32_t { muMillimetres = 0, muCentimetres = 1, muInches = 2, muThousandthsOfInches = 3 };

// The ten distances in the unit of Units, and the mirror flag.
struct TPrintMargins {
    int32_t Units = muMillimetres;
    double Left = 25.0;
    double Right = 15.0;
    double Top = 25.0;
    double Bottom = 25.0;
    double Gutter = 0.0;
    double Header = 15.0;
    double Footer = 15.0;
    double InternalMargin = 0.5;  // between the header/footer text and its frame
    double LeftTextIndent = 2.0;
    double RightTextIndent = 2.0;
    bool MirrorMargins = false;

    // Millimetres per unit; an unknown unit counts as millimetres.
    static double MillimetresPerUnit(int32_t units);
    double InMillimetres(double distance) const { return distance * MillimetresPerUnit(Units); }
    // Changes the unit and converts the ten distances, so that the page keeps its layout.
    void ConvertTo(int32_t units);

    bool operator==(const TPrintMargins&) const = default;
};

// Order of the alignments as stored.
enum THeaderFooterAlign : int32_t { hfaLeft = 0, hfaRight = 1, hfaCenter = 2 };

// Frame bits of a header or footer: 1 line under the header (above the footer), 2 box, 4 shadow.
enum THeaderFooterFrame : int32_t { hfLine = 1, hfBox = 2, hfShadow = 4 };

struct THeaderFooterItem {
    std::string Text;     // one line; may hold the macros below
    TFontSpec Font;
    int32_t LineNumber = 1;  // 1 upward
    int32_t Alignment = hfaLeft;
    bool operator==(const THeaderFooterItem&) const = default;
};

// A header or a footer. Its stream form (stored items 145 and 152) holds the default font and the items;
// the mirror, frame and colour settings have items of their own.
class THeaderFooter : public IStoredStream {
public:
    THeaderFooter();

    std::vector<THeaderFooterItem> Items;
    TFontSpec DefaultFont;  // Arial, 13 pixels, black
    bool MirrorPosition = false;
    int32_t FrameTypes = hfLine;
    TColor LineColor = 0x00000000;
    TColor ShadowColor = 0x00C4C4C4;

    void Clear() { Items.clear(); }
    void Add(std::string text, const TFontSpec& font, int32_t lineNumber, int32_t alignment);
    // The highest line number used (0 when empty).
    int32_t LineCount() const;
    // The items of one line, in the order they were added.
    std::vector<const THeaderFooterItem*> ItemsOfLine(int32_t lineNumber) const;

    std::string SaveToStream() const override;
    // A stream that is not ours, or cut short, leaves no items but those read before the damage.
    void LoadFromStream(const std::string& bytes) override;

    bool operator==(const THeaderFooter& o) const
    {
        return Items == o.Items && DefaultFont == o.DefaultFont && MirrorPosition == o.MirrorPosition &&
               FrameTypes == o.FrameTypes && LineColor == o.LineColor && ShadowColor == o.ShadowColor;
    }
};

// The values the macros of a header or footer line stand for on one page.
struct TPageMacroValues {
    std::string Title;
    int32_t PageNumber = 1;
    int32_t PageCount = 1;
    std::string Date;  // in the user's short form
    std::string Time;
};
// The seven macros, in the order the options dialog offers them.
extern const char* const HeaderFooterMacros[7];
// Replaces "$TITLE$", "$PAGENUM$", "$PAGECOUNT$", "$DATE$", "$TIME$", "$DATETIME$" and "$TIMEDATE$"
// (matched without regard to case). The replacement texts are not scanned again.
std::string ExpandPageMacros(const std::string& text, const TPageMacroValues& values);

class TPrintSettings {
public:
    TPrintMargins Margins;
    bool LineNumbers = true;
    bool LineNumbersInMargin = false;
    bool SyntaxPrint = true;  // colours and styles from the highlighter
    bool UseColors = true;    // without it, styles only, in black
    bool Wrap = true;
    THeaderFooter Header;
    THeaderFooter Footer;
    std::string Title;  // the document's name for $TITLE$; not stored

    // The header and footer printed when the user has set none: the file name and the date at the top,
    // "Page N of M" at the top and at the bottom.
    void SetDefaultHeaderFooter();

    // Items 128 to 158. A header or footer that was never stored keeps the lines it has.
    void Load(TDefaultConfig& config);
    void Save(TDefaultConfig& config) const;

    bool operator==(const TPrintSettings&) const = default;
};
