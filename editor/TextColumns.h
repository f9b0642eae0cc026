#pragma once
// Columns of a line as the editor counts them (tabs included).
#include <string_view>

// The column that UTF-8 text of one line reaches from the line's start, counted as the editor control
// counts: a tab to the next multiple of tabWidth, any other character one column. Eight bytes at a
// time: the status bar asks on every keystroke, also deep in a line of megabytes.
long ColumnAfter(std::string_view text, long tabWidth);
