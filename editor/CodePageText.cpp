#include "editor/CodePageText.h"

#include "platform/CodePages.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>

namespace codepage {
namespace {

CodePage PlatformPage(TextCodePage page) { return page == TextCodePage::Oem ? CodePage::Oem850 : CodePage::Ansi1252; }

struct ReverseTable {
    std::unordered_map<char32_t, unsigned char> byChar;
    explicit ReverseTable(TextCodePage page)
    {
        for (int b = 0x80; b < 0x100; ++b)
            byChar.emplace(ToUnicode(PlatformPage(page), static_cast<unsigned char>(b)), static_cast<unsigned char>(b));
    }
};

const ReverseTable& Reverse(TextCodePage page)
{
    static const ReverseTable oem(TextCodePage::Oem);
    static const ReverseTable ansi(TextCodePage::Ansi);
    return page == TextCodePage::Oem ? oem : ansi;
}

// UTF-8 forms of the upper half, built once: decoding a large file is then a table copy per byte.
const std::array<std::string, 128>& HighUtf8(TextCodePage page)
{
    static const auto build = [](TextCodePage p) {
        std::array<std::string, 128> out;
        for (int i = 0; i < 128; ++i)
            AppendUtf8(out[i], ToUnicode(PlatformPage(p), static_cast<unsigned char>(0x80 + i)));
        return out;
    };
    static const std::array<std::string, 128> oem = build(TextCodePage::Oem);
    static const std::array<std::string, 128> ansi = build(TextCodePage::Ansi);
    return page == TextCodePage::Oem ? oem : ansi;
}

}  // namespace

char32_t CharOfByte(unsigned char byte, TextCodePage page) { return ToUnicode(PlatformPage(page), byte); }

int ByteOfChar(char32_t ch, TextCodePage page)
{
    if (ch < 0x80)
        return int(ch);
    const auto& rev = Reverse(page).byChar;
    auto it = rev.find(ch);
    return it == rev.end() ? -1 : int(it->second);
}

bool IsAscii(const char* data, size_t size)
{
    // Eight bytes at a time: large files are mostly plain ASCII.
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < size; ++i)
        if (static_cast<unsigned char>(data[i]) >= 0x80)
            return false;
    return true;
}

std::string DecodeToUtf8(std::string_view bytes, TextCodePage page)
{
    if (IsAscii(bytes.data(), bytes.size()))
        return std::string(bytes);
    const auto& high = HighUtf8(page);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    size_t runStart = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80) {
            out.append(bytes.substr(runStart, i - runStart));
            out += high[b - 0x80];
            runStart = i + 1;
        }
    }
    out.append(bytes.substr(runStart));
    return out;
}

bool EncodeFromUtf8(std::string_view utf8, TextCodePage page, std::string& bytes, size_t* badOffset)
{
    if (IsAscii(utf8.data(), utf8.size())) {
        bytes.assign(utf8);
        return true;
    }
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
    const int ansi = ByteOfChar(ch, TextCodePage::Ansi);
    if (page == TextCodePage::Ansi)
        return ansi >= 0 ? ch : 0;
    // The typed ANSI character's byte converted to the OEM code page; a character that only the OEM code
    // page has is taken as it is.
    if (ansi >= 0)
        return CharOfByte(static_cast<unsigned char>(AnsiToOem(std::string(1, char(ansi)))[0]), TextCodePage::Oem);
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
