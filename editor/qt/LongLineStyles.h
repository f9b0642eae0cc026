#pragma once
#include "editor/LongLines.h"

class QsciScintillaBase;

// Styles a line of more than the long-line limit of length bytes (line end excluded), starting at the
// control's styling position, which must be the line's start: the shown stretch with stretchStyles
// (shown.To - shown.From bytes), the rest with the hidden styles.
void StyleLongLine(QsciScintillaBase& editor, size_t length, longlines::TStretch shown, const char* stretchStyles);
