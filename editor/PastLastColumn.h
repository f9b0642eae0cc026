#pragma once
// Text that a fixed-form compiler ignores: whatever stands past the last column of a line (72, or the
// length -ffixed-line-length-N sets). Columns count from 1; a tab moves to the next multiple of eight, as
// the compiler counts it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pastcolumn {

constexpr int DefaultLastColumn = 72;

// The last column that compiler options set (-ffixed-line-length-N, the last one given, wins; "none" and 0
// mean no limit: nullopt), else 72.
std::optional<int> LastColumnOf(std::string_view compilerOptions);

// Where the ignored part of a line starts: the byte offset of the first byte past the last column, or npos
// when the line ends within it.
size_t IgnoredFrom(std::string_view line, int lastColumn);

// The 1-based numbers of the lines whose ignored part holds more than blanks or a card's sequence number
// (letters and digits within columns 73 to 80); comment lines are skipped, since a compiler ignores them
// whole.
std::vector<int> LinesWithIgnoredText(std::string_view text, int lastColumn);

}  // namespace pastcolumn
