#include "editor/TextColumns.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// The characters in text, which holds no tab: the bytes that do not continue a UTF-8 sequence.
long CharacterCount(const char* text, size_t size)
{
    constexpr uint64_t kHigh = 0x8080808080808080ULL;
    long continuing = 0;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, text + i, 8);
        // 10xxxxxx: the top bit set, the next one clear.
        continuing += std::popcount(word & kHigh & ~(word << 1));
    }
    for (; i < size; ++i)
        continuing += (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
    return long(size) - continuing;
}

}  // namespace

long ColumnAfter(std::string_view text, long tabWidth)
{
    tabWidth = std::max(1L, tabWidth);
    long column = 0;
    size_t at = 0;
    while (at < text.size()) {
        const void* tab = std::memchr(text.data() + at, '\t', text.size() - at);
        const size_t end = tab ? size_t(static_cast<const char*>(tab) - text.data()) : text.size();
        column += CharacterCount(text.data() + at, end - at);
        if (!tab)
            break;
        column = (column / tabWidth + 1) * tabWidth;
        at = end + 1;
    }
    return column;
}
