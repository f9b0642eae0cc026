// The printer's settings (margins, flags, header and footer) and their stored form, Qt-free.
#include "printing/PrintSettings.h"

#include "config/Items.h"
#include "lang/StringTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

double TPrintMargins::MillimetresPerUnit(int32_t units)
{
    switch (units) {
    case muCentimetres: return 10.0;
    case muInches: return 25.4;
    case muThousandthsOfInches: return 0.0254;
    default: return 1.0;
    }
}

void TPrintMargins::ConvertTo(int32_t units)
{
    if (units == Units)
        return;
    const double factor = MillimetresPerUnit(Units) / MillimetresPerUnit(units);
    for (double* d : {&Left, &Right, &Top, &Bottom, &Gutter, &Header, &Footer, &InternalMargin, &LeftTextIndent,
                      &RightTextIndent})
        *d *= factor;
    Units = units;
}

namespace {

TFontSpec HeaderFooterFont()
{
    TFontSpec f;
    f.Name = "Arial";
    f.Height = -13;
    f.PixelsPerInch = 96;
    f.Color = 0x00000000;
    return f;
}

// The stream: a tag, the default font, the item count, then per item its line, alignment, font and text.
// Numbers are 32-bit little-endian; texts are a 32-bit length and the bytes.
constexpr char StreamTag[] = "VHF1";

void PutInt(std::string& out, int32_t v)
{
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

void PutText(std::string& out, const std::string& s)
{
    PutInt(out, static_cast<int32_t>(s.size()));
    out += s;
}

class StreamReader {
public:
    explicit StreamReader(const std::string& bytes) : m_bytes(bytes) {}
    bool Int(int32_t& v)
    {
        if (m_bytes.size() - m_pos < 4)
            return false;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= static_cast<uint32_t>(static_cast<unsigned char>(m_bytes[m_pos + i])) << (8 * i);
        m_pos += 4;
        v = static_cast<int32_t>(u);
        return true;
    }
    bool Text(std::string& s)
    {
        int32_t n = 0;
        if (!Int(n) || n < 0 || static_cast<size_t>(n) > m_bytes.size() - m_pos)
            return false;
        s.assign(m_bytes, m_pos, static_cast<size_t>(n));
        m_pos += static_cast<size_t>(n);
        return true;
    }
    bool Tag(const char* tag)
    {
        const size_t n = std::strlen(tag);
        if (m_bytes.compare(0, n, tag) != 0)
            return false;
        m_pos = n;
        return true;
    }

private:
    const std::string& m_bytes;
    size_t m_pos = 0;
};

// One line of text: line breaks would make a second line that no item describes.
std::string OneLine(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

}  // namespace

THeaderFooter::THeaderFooter() : DefaultFont(HeaderFooterFont()) {}

void THeaderFooter::Add(std::string text, const TFontSpec& font, int32_t lineNumber, int32_t alignment)
{
    Items.push_back({OneLine(std::move(text)), font, std::max(1, lineNumber),
                     alignment == hfaRight || alignment == hfaCenter ? alignment : hfaLeft});
}

int32_t THeaderFooter::LineCount() const
{
    int32_t n = 0;
    for (const auto& item : Items)
        n = std::max(n, item.LineNumber);
    return n;
}

std::vector<const THeaderFooterItem*> THeaderFooter::ItemsOfLine(int32_t lineNumber) const
{
    std::vector<const THeaderFooterItem*> line;
    for (const auto& item : Items)
        if (item.LineNumber == lineNumber)
            line.push_back(&item);
    return line;
}

std::string THeaderFooter::SaveToStream() const
{
    std::string out = StreamTag;
    PutText(out, FontToText(DefaultFont));
    PutInt(out, static_cast<int32_t>(Items.size()));
    for (const auto& item : Items) {
        PutInt(out, item.LineNumber);
        PutInt(out, item.Alignment);
        PutText(out, FontToText(item.Font));
        PutText(out, item.Text);
    }
    return out;
}

void THeaderFooter::LoadFromStream(const std::string& bytes)
{
    Items.clear();
    StreamReader in(bytes);
    std::string fontText;
    int32_t count = 0;
    if (!in.Tag(StreamTag) || !in.Text(fontText) || !in.Int(count))
        return;
    DefaultFont = HeaderFooterFont();
    TextToFont(DefaultFont, fontText);
    for (int32_t i = 0; i < count; ++i) {
        int32_t line = 0, alignment = 0;
        std::string text;
        if (!in.Int(line) || !in.Int(alignment) || !in.Text(fontText) || !in.Text(text))
            return;
        TFontSpec font = DefaultFont;
        TextToFont(font, fontText);
        Add(std::move(text), font, line, alignment);
    }
}

const char* const HeaderFooterMacros[7] = {"$TITLE$", "$PAGENUM$", "$PAGECOUNT$", "$DATE$",
                                           "$TIME$",  "$DATETIME$", "$TIMEDATE$"};

std::string ExpandPageMacros(const std::string& text, const TPageMacroValues& values)
{
    const std::string replacements[7] = {values.Title,
                                         std::to_string(values.PageNumber),
                                         std::to_string(values.PageCount),
                                         values.Date,
                                         values.Time,
                                         values.Date + " " + values.Time,
                                         values.Time + " " + values.Date};
    auto matchesAt = [&](size_t pos, const char* macro) {
        const size_t n = std::strlen(macro);
        if (text.size() - pos < n)
            return false;
        for (size_t i = 0; i < n; ++i)
            if (std::toupper(static_cast<unsigned char>(text[pos + i])) != macro[i])
                return false;
        return true;
    };
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        bool replaced = false;
        if (text[pos] == '$') {
            for (int m = 0; m < 7; ++m) {
                if (matchesAt(pos, HeaderFooterMacros[m])) {
                    out += replacements[m];
                    pos += std::strlen(HeaderFooterMacros[m]);
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += text[pos++];
    }
    return out;
}

namespace {

// The items of a header or a footer.
struct THeaderFooterItems {
    int Text, Mirror, Line, LineColor, Box, Shadow, ShadowColor;
};
constexpr THeaderFooterItems HeaderItems{Item::PrintHeaderText, Item::PrintHeaderMirror, Item::PrintHeaderLine,
                                         Item::PrintHeaderLineColor, Item::PrintHeaderBox, Item::PrintHeaderShadow,
                                         Item::PrintHeaderShadowColor};
constexpr THeaderFooterItems FooterItems{Item::PrintFooterText, Item::PrintFooterMirror, Item::PrintFooterLine,
                                         Item::PrintFooterLineColor, Item::PrintFooterBox, Item::PrintFooterShadow,
                                         Item::PrintFooterShadowColor};

void LoadHeaderFooter(TDefaultConfig& config, THeaderFooter& hf, const THeaderFooterItems& items)
{
    // With nothing stored the lines the printer was given as its defaults stay; a header the user
    // emptied is stored, and stays empty.
    THeaderFooter stored;
    if (config.ReadStored(items.Text, stored) > 0) {
        hf.Items = std::move(stored.Items);
        hf.DefaultFont = stored.DefaultFont;
    }
    hf.MirrorPosition = config.ValueBool(items.Mirror);
    hf.FrameTypes = (config.ValueBool(items.Line) ? hfLine : 0) | (config.ValueBool(items.Box) ? hfBox : 0) |
                    (config.ValueBool(items.Shadow) ? hfShadow : 0);
    hf.LineColor = config.ValueInt(items.LineColor);
    hf.ShadowColor = config.ValueInt(items.ShadowColor);
}

void SaveHeaderFooter(TDefaultConfig& config, const THeaderFooter& hf, const THeaderFooterItems& items)
{
    config.WriteStored(items.Text, hf);
    config.WriteValue(items.Mirror, hf.MirrorPosition);
    config.WriteValue(items.Line, (hf.FrameTypes & hfLine) != 0);
    config.WriteValue(items.LineColor, static_cast<int32_t>(hf.LineColor));
    config.WriteValue(items.Box, (hf.FrameTypes & hfBox) != 0);
    config.WriteValue(items.Shadow, (hf.FrameTypes & hfShadow) != 0);
    config.WriteValue(items.ShadowColor, static_cast<int32_t>(hf.ShadowColor));
}

}  // namespace

namespace {

constexpr std::pair<int, double TPrintMargins::*> DistanceItems[] = {
    {Item::PrintLeftMargin, &TPrintMargins::Left},
    {Item::PrintRightMargin, &TPrintMargins::Right},
    {Item::PrintTopMargin, &TPrintMargins::Top},
    {Item::PrintBottomMargin, &TPrintMargins::Bottom},
    {Item::PrintGutterMargin, &TPrintMargins::Gutter},
    {Item::PrintHeaderMargin, &TPrintMargins::Header},
    {Item::PrintFooterMargin, &TPrintMargins::Footer},
    {Item::PrintHeaderFooterInternalMargin, &TPrintMargins::InternalMargin},
    {Item::PrintHeaderFooterLeftTextIndent, &TPrintMargins::LeftTextIndent},
    {Item::PrintHeaderFooterRightTextIndent, &TPrintMargins::RightTextIndent},
};

constexpr std::pair<int, bool TPrintSettings::*> FlagItems[] = {
    {Item::PrintLineNumbers, &TPrintSettings::LineNumbers},
    {Item::PrintLineNumbersInMargin, &TPrintSettings::LineNumbersInMargin},
    {Item::PrintSyntax, &TPrintSettings::SyntaxPrint},
    {Item::PrintUseColors, &TPrintSettings::UseColors},
    {Item::PrintWrapLines, &TPrintSettings::Wrap},
};

}  // namespace

void TPrintSettings::SetDefaultHeaderFooter()
{
    const std::string page = StringTable[strPageOfPages];
    Header.Clear();
    Header.Add("$TITLE$", Header.DefaultFont, 1, hfaLeft);
    Header.Add(page, Header.DefaultFont, 1, hfaRight);
    TFontSpec small = Header.DefaultFont;
    small.SetSize(6);
    Header.Add("$DATE$ $TIME$", small, 2, hfaRight);
    Footer.Clear();
    Footer.Add(page, Footer.DefaultFont, 1, hfaRight);
}

void TPrintSettings::Load(TDefaultConfig& config)
{
    const int32_t units = config.ValueInt(Item::PrintMarginUnits);
    Margins.Units = units >= muMillimetres && units <= muThousandthsOfInches ? units : muMillimetres;
    for (const auto& [item, field] : DistanceItems)
        Margins.*field = config.ValueFloat(item);
    Margins.MirrorMargins = config.ValueBool(Item::PrintMirrorMargins);
    for (const auto& [item, field] : FlagItems)
        this->*field = config.ValueBool(item);
    LoadHeaderFooter(config, Header, HeaderItems);
    LoadHeaderFooter(config, Footer, FooterItems);
}

void TPrintSettings::Save(TDefaultConfig& config) const
{
    config.WriteValue(Item::PrintMarginUnits, Margins.Units);
    for (const auto& [item, field] : DistanceItems)
        config.WriteValue(item, Margins.*field);
    config.WriteValue(Item::PrintMirrorMargins, Margins.MirrorMargins);
    for (const auto& [item, field] : FlagItems)
        config.WriteValue(item, this->*field);
    SaveHeaderFooter(config, Header, HeaderItems);
    SaveHeaderFooter(config, Footer, FooterItems);
}
