#pragma once
// How a very long line shows: the stretch around the caret and the styles of the hidden rest.
#include <cstddef>
#include <functional>

// A line of more than LongLineLimit bytes shows only a stretch of about LongLineShown bytes around the
// caret; the rest of it has a hidden style. The editor control lays out every character of a line
// whenever it draws any part of it, which for a line of megabytes took seconds per paint and per keystroke.
// The text itself is untouched: saving, finding, going to a column and editing see the whole line.
namespace longlines {

constexpr size_t LongLineLimit = 65536;
constexpr size_t LongLineShown = 32768;

// Hidden text alternates between two styles every HiddenRun bytes: the control cuts a longer run of one
// style into pieces at word boundaries, a search that cost more than the rest of the layout.
constexpr int HiddenStyle = 30;
constexpr int OtherHiddenStyle = 31;
constexpr size_t HiddenRun = 256;
constexpr bool IsHiddenStyle(int style) { return style == HiddenStyle || style == OtherHiddenStyle; }

struct TStretch {
    size_t From = 0;  // offsets in the line, From <= To <= the line's length
    size_t To = 0;
};

// The stretch of a line (text, length bytes of UTF-8, line end excluded) to show with the caret at offset
// caret, or at none when caret exceeds length: centred on the caret where the line allows, else its start.
// It also covers the part [selectedFrom, selectedTo) of the line that is selected: the control refuses
// to delete or replace hidden text, as it does protected text. Both ends fall on character starts. A line
// within the limit is shown whole.
TStretch ShownStretch(const char* text, size_t length, size_t caret, size_t selectedFrom = 0, size_t selectedTo = 0);

struct TStyleRun {
    size_t Length = 0;
    int Style = 0;
};

// The runs of hidden styles that cover the part [from, to) of a line, in order: a style run each goes to
// the control far faster than a byte of style for each of millions of bytes.
void ForEachHiddenRun(size_t from, size_t to, const std::function<void(TStyleRun)>& run);

}  // namespace longlines
