#pragma once
// The two Windows code pages that Velmo's file formats use: Windows-1252 ("ANSI") and code page 850
// ("OEM"), as full tables of 256 characters, converted to and from UTF-8 (the platform's own text).
#include <cstdint>
#include <string>

namespace codepage {

enum class Page { Ansi1252, Oem850 };

// The Unicode character of each byte value (bytes that the code page leaves undefined stand for the C1
// control of the same number, so every byte value has a character).
const std::uint16_t* Table(Page page);

// UTF-8 text to the code page; a character that the page lacks (or broken UTF-8) becomes '?'.
std::string FromUtf8(const std::string& utf8, Page page);
// Code-page bytes to UTF-8.
std::string ToUtf8(const std::string& bytes, Page page);
// UTF-8 text to UTF-16 little-endian bytes (2 bytes a unit; broken UTF-8 gives U+FFFD).
std::string Utf8ToUtf16Le(const std::string& utf8);
std::string Utf16LeToUtf8(const std::string& bytes);

}  // namespace codepage
