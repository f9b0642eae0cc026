#include "editor/qt/LongLineStyles.h"

#include "editor/qt/QsciHeaders.h"

#include <algorithm>

void StyleLongLine(QsciScintillaBase& editor, long lineStart, size_t length, longlines::TStretch shown,
                   const char* stretchStyles, const longlines::TStretch* hiddenOutside)
{
    using SB = QsciScintillaBase;
    const auto startAt = [&](size_t offset) {
        editor.SendScintilla(SB::SCI_STARTSTYLING, lineStart + long(offset), 0L);
    };
    const auto hide = [&](size_t from, size_t to) {
        if (from >= to)
            return;
        startAt(from);
        longlines::ForEachHiddenRun(from, to, [&editor](longlines::TStyleRun run) {
            editor.SendScintilla(SB::SCI_SETSTYLING, static_cast<unsigned long>(run.Length), static_cast<long>(run.Style));
        });
    };
    // What needs the hidden styles: everything outside the stretch, or only what the earlier stretch
    // showed and this one does not.
    const longlines::TStretch before = hiddenOutside ? *hiddenOutside : longlines::TStretch{0, length};
    hide(before.From, std::min(before.To, shown.From));
    if (shown.To > shown.From) {
        startAt(shown.From);
        editor.SendScintilla(SB::SCI_SETSTYLINGEX, static_cast<unsigned long>(shown.To - shown.From), stretchStyles);
    }
    hide(std::max(before.From, shown.To), std::min(before.To, length));
    startAt(length);
}

void HideLongLineStyles(QsciScintillaBase& editor)
{
    for (int style : {longlines::HiddenStyle, longlines::OtherHiddenStyle})
        editor.SendScintilla(QsciScintillaBase::SCI_STYLESETVISIBLE, static_cast<unsigned long>(style), 0L);
}
