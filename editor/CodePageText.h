#pragma once
// An editor page's characters as the bytes of its file's code page, and back.
#include <cstddef>
#include <string>
#include <string_view>

// Editor pages hold a file's bytes as the characters of one single-byte code page: OEM (code page 850) or
// ANSI (Windows-1252). Both tables give every byte value its own character (the five bytes that
// Windows-1252 leaves unassigned stand for the C1 control characters of the same value), so a file read
// through either table and written back through the same table comes out byte for byte.
enum class TextCodePage { Oem, Ansi };

namespace codepage {

// The character that shows the byte.
char32_t CharOfByte(unsigned char byte, TextCodePage page);
// The byte that the character stands for; -1 when the code page has no such character.
int ByteOfChar(char32_t ch, TextCodePage page);

// True when every byte is below 0x80: such text is its own UTF-8 form in both code pages.
bool IsAscii(const char* data, size_t size);

// Bytes -> UTF-8 text, one character per byte.
std::string DecodeToUtf8(std::string_view bytes, TextCodePage page);
// UTF-8 text -> bytes. False when a character has no byte in the code page or the text is not UTF-8;
// *badOffset then holds the offset of the offending character in utf8.
bool EncodeFromUtf8(std::string_view utf8, TextCodePage page, std::string& bytes, size_t* badOffset = nullptr);

// What a typed character becomes on a page of the code page. On an OEM page a character is first taken as
// its ANSI byte and that byte converted to the OEM code page (AnsiToOem); a character that cannot be held
// gives 0.
char32_t TypedChar(char32_t ch, TextCodePage page);

// Same text through another table: the characters of the bytes when shown with the other code page.
// Used when a page switches between OEM and ANSI display.
std::string Redecode(const std::string& utf8, TextCodePage from, TextCodePage to);

}  // namespace codepage
