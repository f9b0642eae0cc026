#pragma once
// A double click on a message: the page of the file the message names comes to the front (a listed
// source without a page gets one; a file that is not open opens as a loose source), the line is marked
// and the caret put there. A message that names no file leads to its editor window's page in front.
#include "build/BuildNotify.h"

class TStreakSynEdit;

// The page the caret went to; none when the message leads nowhere (its window has been closed, its file
// is gone). A file that cannot be read is reported in a message box.
TStreakSynEdit* ShowMessageSource(const TMessageRecord& record, TStreakSynEdit* activePage);
