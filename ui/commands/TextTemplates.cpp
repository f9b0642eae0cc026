// The texts of Edit > Insert and the conversions of Edit > Convert.
#include "ui/commands/TextTemplates.h"

#include "platform/CodePages.h"

#include <cstdio>

std::string DateTimeLine(const std::tm& now, char dateSeparator, char timeSeparator)
{
    char text[32];
    std::snprintf(text, sizeof text, "C %02d%c%02d%c%02d %02d%c%02d", now.tm_mday, dateSeparator, now.tm_mon + 1,
                  dateSeparator, (now.tm_year + 1900) % 100, now.tm_hour, timeSeparator, now.tm_min);
    return text;
}

std::string InsertTemplate(int tag, const std::string& headerText, const std::tm& now, char dateSeparator,
                           char timeSeparator)
{
    switch (tag) {
    case 0: return headerText;
    case 1: return DateTimeLine(now, dateSeparator, timeSeparator);
    case 2: return "      IF () THEN\r\n\r\n      ENDIF\r\n";
    case 3: return "      DO WHILE ()\r\n\r\n      END DO\r\n";
    case 4: return "      DO ,,\r\n\r\n      CONTINUE\r\n";
    case 5: return "      STOP\r\n      END\r\n";
    default: return std::string();
    }
}

std::string WithLineBreaks(const std::string& text, const std::string& eol)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out += eol;
        } else if (text[i] == '\n') {
            out += eol;
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {

// Case partners among the characters of Windows-1252 (and so of the letters both code pages share).
char32_t UpperOf(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    switch (c) {
    case 0xFF: return 0x178;   // ÿ
    case 0x161: return 0x160;  // š
    case 0x153: return 0x152;  // œ
    case 0x17E: return 0x17D;  // ž
    default: return c;
    }
}

char32_t LowerOf(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    switch (c) {
    case 0x178: return 0xFF;
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    default: return c;
    }
}

std::string ConvertCase(const std::string& utf8, bool upper, TextCodePage page)
{
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const size_t start = i;
        const char32_t c = codepage::NextUtf8(utf8, i);
        const char32_t converted = upper ? UpperOf(c) : LowerOf(c);
        if (converted != c && codepage::ByteOfChar(converted, page) >= 0)
            codepage::AppendUtf8(out, converted);
        else
            out.append(utf8, start, i - start);
    }
    return out;
}

}  // namespace

std::string ConvertText(int conversion, const std::string& utf8, TextCodePage page)
{
    switch (conversion) {
    case cvUpperCase: return ConvertCase(utf8, true, page);
    case cvLowerCase: return ConvertCase(utf8, false, page);
    case cvToAnsi:
    case cvToOem: {
        std::string bytes;
        if (!codepage::EncodeFromUtf8(utf8, page, bytes))
            return utf8;
        bytes = conversion == cvToOem ? codepage::AnsiToOem(bytes) : codepage::OemToAnsi(bytes);
        return codepage::DecodeToUtf8(bytes, page);
    }
    default: return utf8;
    }
}
