#pragma once
// The single-byte code pages of old Fortran sources, and conversions between them and Unicode.
#include <string>
#include <string_view>

// The two single-byte code pages of old Fortran sources: ANSI (Windows-1252) and OEM (code page 850).
// Both are complete tables: every byte has a character (the five bytes that Windows-1252 leaves undefined
// stand for the C1 controls of the same number), so text decoded and encoded again is byte for byte the
// same.
namespace codepage {

enum class CodePage { Ansi1252, Oem850 };

// The character of a byte.
char32_t ToUnicode(CodePage page, unsigned char byte);

// Byte for byte between the two code pages, same length. A character that both pages have keeps its
// meaning; the characters that only one page has are paired in ascending byte order, so that both
// directions are exact inverses.
std::string AnsiToOem(const std::string& ansi);
std::string OemToAnsi(const std::string& oem);

// Between a code page and UTF-8. Characters (and malformed UTF-8 bytes) that the page lacks become '?';
// *exact tells whether that happened.
std::string ToUtf8(CodePage page, const std::string& bytes);
std::string FromUtf8(CodePage page, const std::string& utf8, bool* exact = nullptr);

void AppendUtf8(std::string& out, char32_t c);

// One character decoded from UTF-8 at text[i], advancing i; U+FFFD for a malformed, overlong or surrogate
// sequence (one byte eaten).
char32_t NextUtf8(std::string_view text, size_t& i);

// Between UTF-8 and UTF-16 little-endian bytes (two bytes a unit, surrogate pairs beyond U+FFFF); malformed
// input gives U+FFFD.
std::string Utf8ToUtf16Le(const std::string& utf8);
std::string Utf16LeToUtf8(const std::string& bytes);

}  // namespace codepage
