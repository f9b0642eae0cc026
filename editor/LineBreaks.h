#pragma once
// Finding line breaks in text of any size.
#include <cstddef>
#include <string_view>

// Finding line breaks (CR, LF) in text of any size. Lines of megabytes are scanned with the C library's
// vectorised searches, a block at a time, so that a text with only one kind of break costs no more than
// one with both.
namespace linebreaks {

inline bool IsLineBreak(char c) { return c == '\n' || c == '\r'; }

// Where the first line break at or after from lies (text.size() when none).
size_t Next(std::string_view text, size_t from = 0);

// Just after the last line break of text (0 when none).
size_t AfterLast(std::string_view text);

}  // namespace linebreaks
