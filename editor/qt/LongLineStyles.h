#pragma once
#include "editor/LongLines.h"

class QsciScintillaBase;

// Styles a line of more than the long-line limit, of length bytes (line end excluded) from lineStart: the
// shown stretch with stretchStyles (shown.To - shown.From bytes), the rest with the hidden styles. With
// hiddenOutside, the text outside that earlier stretch of the line already has them and keeps them. The
// control's styling position is left at the line's end.
void StyleLongLine(QsciScintillaBase& editor, long lineStart, size_t length, longlines::TStretch shown,
                   const char* stretchStyles, const longlines::TStretch* hiddenOutside = nullptr);

// Makes the hidden styles invisible in the editor (a new lexer or clearing its styles shows them again).
void HideLongLineStyles(QsciScintillaBase& editor);
