#include "editor/LongLines.h"

#include <algorithm>

namespace longlines {

namespace {

size_t CharacterStart(const char* text, size_t length, size_t at)
{
    while (at > 0 && at < length && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

}  // namespace

TStretch ShownStretch(const char* text, size_t length, size_t caret, size_t selectedFrom, size_t selectedTo)
{
    if (length <= LongLineLimit)
        return {0, length};
    size_t from = 0;
    if (caret <= length)
        from = std::min(caret > LongLineShown / 2 ? caret - LongLineShown / 2 : 0, length - LongLineShown);
    size_t to = from + LongLineShown;
    selectedTo = std::min(selectedTo, length);
    if (selectedFrom < selectedTo) {
        from = std::min(from, selectedFrom);
        to = std::max(to, selectedTo);
    }
    return {CharacterStart(text, length, from), CharacterStart(text, length, to)};
}

// Runs are counted from the line's start, so that a stretch moving along the line leaves the runs of the
// text that stays hidden as they were.
void ForEachHiddenRun(size_t from, size_t to, const std::function<void(TStyleRun)>& run)
{
    for (size_t at = from; at < to;) {
        const size_t index = at / HiddenRun;
        const size_t end = std::min(to, (index + 1) * HiddenRun);
        run({end - at, index % 2 ? OtherHiddenStyle : HiddenStyle});
        at = end;
    }
}

}  // namespace longlines
