#include "editor/CodePageText.h"

#include <array>
#include <unordered_map>

namespace codepage {
namespace {

// Characters of the bytes 0x80..0xFF; 0x00..0x7F are ASCII in both code pages.
const char16_t kOemHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};
const char16_t kAnsiHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

const char16_t* HighTable(TextCodePage page) { return page == TextCodePage::Oem ? kOemHigh : kAnsiHigh; }

struct ReverseTable {
    std::unordered_map<char32_t, unsigned char> byChar;
    explicit ReverseTable(const char16_t* high)
    {
        for (int i = 0; i < 128; ++i)
            byChar.emplace(high[i], static_cast<unsigned char>(0x80 + i));
    }
};

const ReverseTable& Reverse(TextCodePage page)
{
    static const ReverseTable oem(kOemHigh);
    static const ReverseTable ansi(kAnsiHigh);
    return page == TextCodePage::Oem ? oem : ansi;
}

// UTF-8 forms of the upper half, built once: decoding a large file is then a table copy per byte.
const std::array<std::string, 128>& HighUtf8(TextCodePage page)
{
    static const auto build = [](const char16_t* high) {
        std::array<std::string, 128> out;
        for (int i = 0; i < 128; ++i)
            AppendUtf8(out[i], high[i]);
        return out;
    };
    static const std::array<std::string, 128> oem = build(kOemHigh);
    static const std::array<std::string, 128> ansi = build(kAnsiHigh);
    return page == TextCodePage::Oem ? oem : ansi;
}

}  // namespace

char32_t CharOfByte(unsigned char byte, TextCodePage page)
{
    return byte < 0x80 ? char32_t(byte) : char32_t(HighTable(page)[byte - 0x80]);
}

int ByteOfChar(char32_t ch, TextCodePage page)
{
    if (ch < 0x80)
        return int(ch);
    const auto& rev = Reverse(page).byChar;
    auto it = rev.find(ch);
    return it == rev.end() ? -1 : int(it->second);
}

void AppendUtf8(std::string& out, char32_t ch)
{
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xF0 | (ch >> 18));
        out += char(0x80 | ((ch >> 12) & 0x3F));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
}

char32_t NextUtf8(const std::string& text, size_t& pos)
{
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80) {
        ++pos;
        return c;
    }
    const int extra = c >= 0xF0 && c < 0xF5 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC2 && c < 0xE0 ? 1 : 0;
    if (extra == 0 || pos + extra > text.size() - 1) {
        ++pos;
        return 0xFFFD;
    }
    char32_t ch = c & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const unsigned char d = static_cast<unsigned char>(text[pos + i]);
        if ((d & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        ch = (ch << 6) | (d & 0x3F);
    }
    pos += extra + 1;
    return ch;
}

std::string DecodeToUtf8(const std::string& bytes, TextCodePage page)
{
    const auto& high = HighUtf8(page);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    size_t runStart = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80) {
            out.append(bytes, runStart, i - runStart);
            out += high[b - 0x80];
            runStart = i + 1;
        }
    }
    out.append(bytes, runStart, bytes.size() - runStart);
    return out;
}

bool EncodeFromUtf8(const std::string& utf8, TextCodePage page, std::string& bytes, size_t* badOffset)
{
    bytes.clear();
    bytes.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[pos]);
        if (c < 0x80) {
            bytes += char(c);
            ++pos;
            continue;
        }
        const size_t start = pos;
        const char32_t ch = NextUtf8(utf8, pos);
        const int b = ch == 0xFFFD ? -1 : ByteOfChar(ch, page);
        if (b < 0) {
            if (badOffset)
                *badOffset = start;
            return false;
        }
        bytes += char(b);
    }
    return true;
}

char32_t TypedChar(char32_t ch, TextCodePage page)
{
    if (page == TextCodePage::Ansi)
        return ByteOfChar(ch, TextCodePage::Ansi) >= 0 ? ch : 0;
    // A character both code pages hold is the same character on an OEM page; the ANSI characters that
    // the OEM code page lacks cannot be typed there.
    return ByteOfChar(ch, TextCodePage::Oem) >= 0 ? ch : 0;
}

std::string Redecode(const std::string& utf8, TextCodePage from, TextCodePage to)
{
    std::string bytes;
    if (from == to || !EncodeFromUtf8(utf8, from, bytes))
        return utf8;
    return DecodeToUtf8(bytes, to);
}

}  // namespace codepage
