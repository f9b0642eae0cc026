// Colours, fonts and the other composite settings, and their text forms.
#include "config/SettingEncodings.h"

#include "config/IniTextForm.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <strings.h>

namespace {

// Rounds a*b/c to the nearest integer, halves away from zero, as the pixel/point conversion expects. The
// result saturates at +-INT32_MAX, so that a size from a settings file can always be negated.
int32_t MulDiv(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    int64_t p = static_cast<int64_t>(a) * b;
    bool negative = (p < 0) != (c < 0);
    int64_t q = ((p < 0 ? -p : p) + (c < 0 ? -static_cast<int64_t>(c) : c) / 2) / (c < 0 ? -static_cast<int64_t>(c) : c);
    q = std::min<int64_t>(q, INT32_MAX);
    return static_cast<int32_t>(negative ? -q : q);
}

void AppendStyleFields(std::string& out, uint8_t style)
{
    for (uint8_t bit : {fsBold, fsItalic, fsUnderline, fsStrikeOut}) {
        out += ',';
        out += (style & bit) ? '1' : '0';
    }
}

uint8_t ReadStyleFields(const TFieldList& fields, size_t first)
{
    uint8_t style = 0;
    uint8_t bits[] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
    for (size_t i = 0; i < 4; ++i)
        if (ReadBoolField(fields[first + i], false))
            style |= bits[i];
    return style;
}

}  // namespace

int32_t TFontSpec::Size() const
{
    return -MulDiv(Height, 72, PixelsPerInch);
}

void TFontSpec::SetSize(int32_t points)
{
    Height = -MulDiv(points, PixelsPerInch, 72);
}

void SplitFields(const std::string& text, TFieldList& fields, int minCount)
{
    fields.clear();
    if (!text.empty()) {
        size_t start = 0;
        for (;;) {
            size_t comma = text.find(',', start);
            if (comma == std::string::npos) {
                fields.push_back(text.substr(start));
                break;
            }
            fields.push_back(text.substr(start, comma - start));
            start = comma + 1;
        }
    }
    while (minCount >= 0 && fields.size() < static_cast<size_t>(minCount))
        fields.emplace_back();
}

std::optional<bool> ReadBoolField(const std::string& field)
{
    if (strcasecmp(field.c_str(), "true") == 0)
        return true;
    if (strcasecmp(field.c_str(), "false") == 0)
        return false;
    if (auto i = initext::ParseInt(field))
        return *i != 0;
    if (auto f = initext::ParseFloat(field))
        return *f != 0.0;
    return std::nullopt;
}

bool ReadBoolField(const std::string& field, bool otherwise)
{
    return ReadBoolField(field).value_or(otherwise);
}

std::optional<int32_t> ReadIntField(const std::string& field)
{
    return initext::ParseInt(field);
}

std::string ColorToText(TColor color)
{
    char buf[12];
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<uint32_t>(color));
    return buf;
}

std::string FontToText(const TFontSpec& font)
{
    std::string out = font.Name;
    out += ',' + std::to_string(font.Size());
    out += ',' + ColorToText(font.Color);
    out += ',' + std::to_string(font.Charset);
    out += ',' + std::to_string(font.Height);
    out += ',' + std::to_string(font.Pitch);
    AppendStyleFields(out, font.Style);
    return out;
}

void TextToFont(TFontSpec& font, const std::string& text)
{
    TFieldList f;
    SplitFields(text, f, 10);
    font.Name = f[0];
    if (auto v = ReadIntField(f[1]))
        font.SetSize(*v);
    if (auto v = ReadIntField(f[2]))
        font.Color = *v;
    if (auto v = ReadIntField(f[3]))
        font.Charset = static_cast<uint8_t>(*v);
    if (auto v = ReadIntField(f[4]))
        font.Height = *v;
    if (auto v = ReadIntField(f[5]); v && *v >= 0 && *v <= 2)
        font.Pitch = static_cast<uint8_t>(*v);
    font.Style = ReadStyleFields(f, 6);
}

std::string AttributeToText(const TAttributeSpec& attribute)
{
    std::string out;
    if (attribute.Background != clNone)
        out += ColorToText(attribute.Background);
    out += ',';
    if (attribute.Foreground != clNone)
        out += ColorToText(attribute.Foreground);
    AppendStyleFields(out, attribute.Style);
    return out;
}

void TextToAttribute(TAttributeSpec& attribute, const std::string& text)
{
    TFieldList f;
    SplitFields(text, f, 6);
    attribute.Background = ReadIntField(f[0]).value_or(clNone);
    attribute.Foreground = ReadIntField(f[1]).value_or(clNone);
    attribute.Style = ReadStyleFields(f, 2);
}

std::string GuidesToText(const std::vector<int32_t>& guides)
{
    std::string out;
    for (size_t i = 0; i < guides.size(); ++i) {
        if (i)
            out += ',';
        out += std::to_string(guides[i]);
    }
    return out;
}

void TextToGuides(std::vector<int32_t>& guides, const std::string& text)
{
    TFieldList f;
    SplitFields(text, f, -1);
    guides.clear();
    for (const auto& field : f)
        if (auto v = ReadIntField(field))
            guides.push_back(*v);
}

std::string PlacementToText(bool fullScreen, const TWindowPlacement& placement)
{
    int state = 0;
    switch (placement.ShowCmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: state = 1; break;
    case SW_SHOWMAXIMIZED: state = 2; break;
    default: state = 0; break;
    }
    return std::string(fullScreen ? "1" : "0") + ',' + std::to_string(state) + ',' +
           std::to_string(placement.Left) + ',' + std::to_string(placement.Top) + ',' +
           std::to_string(placement.Right - placement.Left) + ',' +
           std::to_string(placement.Bottom - placement.Top);
}
