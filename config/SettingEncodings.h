#pragma once
// Colours, fonts and the other composite settings, and their text forms.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Text forms of the composite settings: comma-separated fields, no quoting, no escaping. A reader pads a
// short text with empty fields, so that a missing field reads like an empty one.

using TFieldList = std::vector<std::string>;

// Colours are $00BBGGRR; $80000000 + index names a system colour; clNone paints nothing.
using TColor = int32_t;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr bool IsSystemColor(TColor c) { return (static_cast<uint32_t>(c) & 0xFF000000u) == 0x80000000u; }

// Font styles as a set of bits.
enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font as the settings describe it. Size and height are one quantity: the height in pixels at
// PixelsPerInch wins (negative: character height without internal leading); the size in points follows it.
struct TFontSpec {
    std::string Name = "MS Sans Serif";
    int32_t Height = -11;
    int32_t PixelsPerInch = 96;
    TColor Color = clSystemColor | 8;  // window text
    uint8_t Charset = 1;               // 1 default, 255 OEM
    uint8_t Pitch = 0;                 // 0 default, 1 variable, 2 fixed
    uint8_t Style = 0;                 // TFontStyle bits

    int32_t Size() const;
    void SetSize(int32_t points);
    bool operator==(const TFontSpec&) const = default;
};

// A display attribute of the highlighter: two colours (clNone: unset) and a style.
struct TAttributeSpec {
    TColor Background = clNone;
    TColor Foreground = clNone;
    uint8_t Style = 0;
    bool operator==(const TAttributeSpec&) const = default;
};

// Window placement record: the show command (1 normal, 6 minimised, 3 maximised, 0 hide) and the normal
// (restored) rectangle as left, top, right, bottom. Valid once its length is set.
struct TWindowPlacement {
    uint32_t Length = 0;
    uint32_t Flags = 0;
    uint32_t ShowCmd = 1;
    int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Valid() const { return Length != 0; }
    void MarkValid() { Length = sizeof(TWindowPlacement); }
    bool operator==(const TWindowPlacement&) const = default;
};
constexpr uint32_t SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
                   SW_MINIMIZE = 6, SW_SHOWMINNOACTIVE = 7;

// Splits at every comma, then pads with empty fields up to minCount (-1: no padding).
void SplitFields(const std::string& text, TFieldList& fields, int minCount);

// A boolean field: non-zero numbers and the true words are true, "0" and the false words false;
// anything else gives nothing, so that the caller keeps its default.
std::optional<bool> ReadBoolField(const std::string& field);
bool ReadBoolField(const std::string& field, bool otherwise);
// An integer field: decimal, or hexadecimal after "$".
std::optional<int32_t> ReadIntField(const std::string& field);

std::string ColorToText(TColor color);  // "$" and eight upper-case hex digits

std::string FontToText(const TFontSpec& font);
void TextToFont(TFontSpec& font, const std::string& text);

std::string AttributeToText(const TAttributeSpec& attribute);
void TextToAttribute(TAttributeSpec& attribute, const std::string& text);

std::string GuidesToText(const std::vector<int32_t>& guides);
void TextToGuides(std::vector<int32_t>& guides, const std::string& text);

// The main window text from a placement: full-screen flag, state, left, top, width, height.
std::string PlacementToText(bool fullScreen, const TWindowPlacement& placement);
