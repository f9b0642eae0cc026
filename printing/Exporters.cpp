// Export of a source to HTML and RTF with its syntax colours, Qt-free.
#include "printing/Exporters.h"

#include "platform/CodePages.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

TColor DefaultSystemColor(TColor color)
{
    if (!IsSystemColor(color))
        return color;
    return (static_cast<uint32_t>(color) & 0xFF) == 5 ? 0x00FFFFFF : 0x00000000;
}

TSynCustomExporter::TSynCustomExporter()
{
    Font.Name = "Courier New";
    Font.Height = -13;
    Font.PixelsPerInch = 96;
    Font.Color = clSystemColor | 8;
    Font.Pitch = 2;
}

void TSynCustomExporter::ExportAll(const TSourceText& text)
{
    std::string out;
    out.reserve(text.Bytes().size() * 2 + 1024);
    BeginDocument(out);
    const size_t count = text.LineCount();
    const TFreeFormScanner freeForm(SourceKind.Preprocessed);
    WalkTokens(
        Highlighter, text, 0, count, rsUnknown,
        [&](size_t line, const std::vector<TTokenRun>& runs) { Line(out, runs, line + 1 == count); },
        SourceKind.Form == TSourceForm::Free ? &freeForm : nullptr);
    EndDocument(out);
    m_document = std::move(out);
}

bool TSynCustomExporter::SaveToFile(const std::string& path, std::string* error) const
{
    return fsys::WriteFileAtomically(path, m_document, error);
}

TSynCustomExporter::TRunLook TSynCustomExporter::Look(int kind) const
{
    if (!Highlighter || kind == PlainKind)
        return {clNone, clNone, 0};
    const TSynHighlighterAttributes* a = Highlighter->AttributeOfKind(kind);
    if (!a)
        return {clNone, clNone, 0};
    return {a->Foreground(), UseBackground ? a->Background() : clNone, a->Style()};
}

TColor TSynCustomExporter::Resolved(TColor color) const
{
    const TColor c = IsSystemColor(color) && ResolveColor ? ResolveColor(color) : color;
    return c & 0x00FFFFFF;
}

int TSynCustomExporter::FontPixels() const
{
    const int ppi = Font.PixelsPerInch > 0 ? Font.PixelsPerInch : 96;
    return std::max(1, (std::abs(Font.Height) * 96 + ppi / 2) / ppi);
}

namespace {

std::string CssColor(TColor bgr)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    return buf;
}

// Class names of the token kinds in the HTML document; plain text has none.
const char* KindClass(int kind)
{
    static const char* const names[TokenKindCount] = {"comment", "identifier", "key",    "",       "number",
                                                      "space",   "string",     "symbol", "unknown"};
    return kind >= 0 && kind < TokenKindCount ? names[kind] : "";
}

}  // namespace

void TSynExporterHTML::AppendEscaped(std::string& out, std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b >= 0x80) {
            codepage::AppendUtf8(out, codepage::NextUtf8(text, i));
            continue;
        }
        ++i;
        switch (b) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (const char32_t v = VisibleCharacter(b); v != b)
                codepage::AppendUtf8(out, v);
            else
                out += static_cast<char>(b);
        }
    }
}

void TSynExporterHTML::BeginDocument(std::string& out)
{
    out += "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"generator\" content=\"Velmo\">\n"
           "<title>";
    AppendEscaped(out, Title);
    out += "</title>\n<style type=\"text/css\">\nbody { background-color: ";
    out += CssColor(Resolved(Background));
    out += "; color: ";
    out += CssColor(Resolved(Font.Color));
    out += "; }\npre { font-family: '";
    out += Font.Name;
    out += "', monospace; font-size: " + std::to_string(FontPixels()) + "px; }\n";
    if (Highlighter) {
        for (int kind = 0; kind < TokenKindCount; ++kind) {
            if (!*KindClass(kind))
                continue;
            const TRunLook look = Look(kind);
            out += '.';
            out += KindClass(kind);
            out += " {";
            if (look.Foreground != clNone)
                out += " color: " + CssColor(Resolved(look.Foreground)) + ";";
            if (look.Background != clNone)
                out += " background-color: " + CssColor(Resolved(look.Background)) + ";";
            if (look.Style & fsBold)
                out += " font-weight: bold;";
            if (look.Style & fsItalic)
                out += " font-style: italic;";
            if (look.Style & (fsUnderline | fsStrikeOut)) {
                out += " text-decoration:";
                out += look.Style & fsUnderline ? " underline" : "";
                out += look.Style & fsStrikeOut ? " line-through" : "";
                out += ";";
            }
            out += " }\n";
        }
    }
    out += "</style>\n</head>\n<body>\n<pre>";
}

void TSynExporterHTML::Line(std::string& out, const std::vector<TTokenRun>& runs, bool)
{
    for (const auto& run : runs) {
        const char* cls = KindClass(run.Kind);
        if (*cls) {
            out += "<span class=\"";
            out += cls;
            out += "\">";
            AppendEscaped(out, run.Text);
            out += "</span>";
        } else {
            AppendEscaped(out, run.Text);
        }
    }
    out += '\n';
}

void TSynExporterHTML::EndDocument(std::string& out)
{
    out += "</pre>\n</body>\n</html>\n";
}

namespace {

// The Windows-1252 byte of a character above 127, or 0 when the page has none.
unsigned char AnsiByte(char32_t c)
{
    static const auto table = [] {
        std::vector<std::pair<char32_t, unsigned char>> t;
        for (int b = 0x80; b <= 0xFF; ++b)
            t.emplace_back(codepage::ToUnicode(codepage::CodePage::Ansi1252, static_cast<unsigned char>(b)),
                           static_cast<unsigned char>(b));
        std::sort(t.begin(), t.end());
        return t;
    }();
    const auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(c, static_cast<unsigned char>(0)));
    return it != table.end() && it->first == c ? it->second : 0;
}

}  // namespace

void TSynExporterRTF::AppendEscaped(std::string& out, std::string_view text)
{
    auto unicode = [&out](int unit) {
        out += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit))) + "?";
    };
    for (size_t i = 0; i < text.size();) {
        char32_t c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80)
            c = codepage::NextUtf8(text, i);
        else
            ++i;
        c = VisibleCharacter(c);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\tab ";
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (const unsigned char b = AnsiByte(c)) {
            static const char hex[] = "0123456789abcdef";
            out += "\\'";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else if (c <= 0xFFFF) {
            unicode(static_cast<int>(c));
        } else {
            const char32_t v = c - 0x10000;
            unicode(static_cast<int>(0xD800 + (v >> 10)));
            unicode(static_cast<int>(0xDC00 + (v & 0x3FF)));
        }
    }
}

int TSynExporterRTF::ColorIndex(TColor color) const
{
    const auto it = std::find(m_colors.begin(), m_colors.end(), Resolved(color));
    return it == m_colors.end() ? 0 : static_cast<int>(it - m_colors.begin()) + 1;
}

void TSynExporterRTF::BeginDocument(std::string& out)
{
    m_colors.clear();
    auto addColor = [this](TColor c) {
        if (c == clNone)
            return;
        c = Resolved(c);
        if (std::find(m_colors.begin(), m_colors.end(), c) == m_colors.end())
            m_colors.push_back(c);
    };
    addColor(Font.Color);
    addColor(Background);
    for (int kind = 0; Highlighter && kind < TokenKindCount; ++kind) {
        const TRunLook look = Look(kind);
        addColor(look.Foreground);
        addColor(look.Background);
    }
    out += "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\\deftab720{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 ";
    AppendEscaped(out, Font.Name);
    out += ";}}\n{\\colortbl;";
    for (TColor c : m_colors)
        out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) + "\\blue" +
               std::to_string((c >> 16) & 0xFF) + ";";
    out += "}\n{\\info{\\title ";
    AppendEscaped(out, Title);
    out += "}}\n";
    // The page colour, as word processors keep it.
    out += "\\viewbksp1{\\*\\background{\\shp{\\*\\shpinst{\\sp{\\sn fillColor}{\\sv " +
           std::to_string(Resolved(Background)) + "}}}}}\n";
    // Half points from pixels at 96 per inch.
    out += "\\pard\\plain\\f0\\fs" + std::to_string((FontPixels() * 3 + 1) / 2) + "\\cf" +
           std::to_string(ColorIndex(Font.Color)) + "\n";
}

void TSynExporterRTF::Line(std::string& out, const std::vector<TTokenRun>& runs, bool last)
{
    for (const auto& run : runs) {
        const TRunLook look = Look(run.Kind);
        if (look.Foreground == clNone && look.Background == clNone && look.Style == 0) {
            AppendEscaped(out, run.Text);
            continue;
        }
        out += '{';
        if (look.Foreground != clNone)
            out += "\\cf" + std::to_string(ColorIndex(look.Foreground));
        if (look.Background != clNone)
            out += "\\highlight" + std::to_string(ColorIndex(look.Background));
        if (look.Style & fsBold)
            out += "\\b";
        if (look.Style & fsItalic)
            out += "\\i";
        if (look.Style & fsUnderline)
            out += "\\ul";
        if (look.Style & fsStrikeOut)
            out += "\\strike";
        out += ' ';
        AppendEscaped(out, run.Text);
        out += '}';
    }
    if (!last)
        out += "\\par\n";
}

void TSynExporterRTF::EndDocument(std::string& out)
{
    out += "\n}\n";
}

std::string ProposedExportName(const std::string& sourceFileName, const std::string& extension)
{
    const std::string name = fsys::FileNameOf(sourceFileName);
    return fsys::ChangeExtension(name.empty() ? "Untitled" : name, extension);
}

std::string WithDefaultExtension(const std::string& chosen, const std::string& extension)
{
    const std::string name = fsys::FileNameOf(chosen);
    return name.find('.') == std::string::npos ? chosen + extension : chosen;
}
