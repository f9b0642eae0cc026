#include "lsp/LspTextChange.h"

#include <algorithm>

namespace lsp {

TTextPosition PositionAt(std::string_view text, size_t offset)
{
    offset = std::min(offset, text.size());
    TTextPosition position;
    size_t lineStart = 0;
    for (size_t i = 0; i < offset; ++i)
        if (text[i] == '\n') {
            ++position.Line;
            lineStart = i + 1;
        }
    // UTF-16 units: one per character, two for those beyond the basic plane (4-byte sequences).
    for (size_t i = lineStart; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80)
            position.Character += byte >= 0xF0 ? 2 : 1;
    }
    return position;
}

size_t OffsetOfCharacter(std::string_view line, int character)
{
    size_t at = 0;
    for (int units = 0; at < line.size() && units < character;) {
        const auto byte = static_cast<unsigned char>(line[at]);
        units += byte >= 0xF0 ? 2 : 1;
        // To the end of the character's sequence.
        for (++at; at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80;)
            ++at;
    }
    return at;
}

nlohmann::json RangeChange(std::string_view before, std::string_view after)
{
    const size_t shorter = std::min(before.size(), after.size());
    size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    // Never split a UTF-8 sequence (nor a CR LF pair): the range's ends move out to character boundaries.
    const auto continuation = [](std::string_view t, size_t at) {
        return at < t.size() && ((static_cast<unsigned char>(t[at]) & 0xC0) == 0x80 ||
                                 (t[at] == '\n' && at > 0 && t[at - 1] == '\r'));
    };
    while (prefix > 0 && (continuation(before, prefix) || continuation(after, prefix)))
        --prefix;
    while (suffix > 0 && (continuation(before, before.size() - suffix) || continuation(after, after.size() - suffix)))
        --suffix;
    const TTextPosition start = PositionAt(before, prefix), end = PositionAt(before, before.size() - suffix);
    return {{"range",
             {{"start", {{"line", start.Line}, {"character", start.Character}}},
              {"end", {{"line", end.Line}, {"character", end.Character}}}}},
            {"text", std::string(after.substr(prefix, after.size() - suffix - prefix))}};
}

}  // namespace lsp
