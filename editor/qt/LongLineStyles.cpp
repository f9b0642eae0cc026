#include "editor/qt/LongLineStyles.h"

#include "editor/qt/QsciHeaders.h"

void StyleLongLine(QsciScintillaBase& editor, size_t length, longlines::TStretch shown, const char* stretchStyles)
{
    using SB = QsciScintillaBase;
    const auto hide = [&editor](longlines::TStyleRun run) {
        editor.SendScintilla(SB::SCI_SETSTYLING, static_cast<unsigned long>(run.Length), static_cast<long>(run.Style));
    };
    longlines::ForEachHiddenRun(0, shown.From, hide);
    if (shown.To > shown.From)
        editor.SendScintilla(SB::SCI_SETSTYLINGEX, static_cast<unsigned long>(shown.To - shown.From), stretchStyles);
    longlines::ForEachHiddenRun(shown.To, length, hide);
}
