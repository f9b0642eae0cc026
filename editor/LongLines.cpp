#include "editor/LongLines.h"

#include <algorithm>
#include <cstring>

namespace longlines {

namespace {

size_t CharacterStart(const char* text, size_t length, size_t at)
{
    while (at > 0 && at < length && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

// Runs are counted from the line's start, so that a stretch moving along the line leaves the runs of the
// text that stays hidden as they were.
void Hide(char* styles, size_t from, size_t to)
{
    for (size_t at = from; at < to;) {
        const size_t run = at / HiddenRun;
        const size_t end = std::min(to, (run + 1) * HiddenRun);
        std::memset(styles + at, run % 2 ? OtherHiddenStyle : HiddenStyle, end - at);
        at = end;
    }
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

void HideOutside(char* styles, size_t length, TStretch shown)
{
    Hide(styles, 0, std::min(shown.From, length));
    Hide(styles, std::min(shown.To, length), length);
}

}  // namespace longlines
