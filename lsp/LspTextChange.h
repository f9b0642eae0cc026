#pragma once
#include <nlohmann/json.hpp>

#include <string_view>

// The change of a document between two of its texts, as a didChange content change of one range: the
// stretch between the texts' common start and common end. Positions count lines from 0 and columns in
// UTF-16 code units, as the protocol does.
namespace lsp {

struct TTextPosition {
    int Line = 0;
    int Character = 0;
};

// The position of a byte offset of a UTF-8 text.
TTextPosition PositionAt(std::string_view text, size_t offset);
// The byte offset within one line (UTF-8, without its line end) of a column in UTF-16 units; a column past
// the line's end gives the line's length.
size_t OffsetOfCharacter(std::string_view line, int character);
// {"range": ..., "text": ...} turning before into after.
nlohmann::json RangeChange(std::string_view before, std::string_view after);

}  // namespace lsp
