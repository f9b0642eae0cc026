#pragma once
// The Edit menu's commands.
#include <QDateTime>

class TCommandCatalogue;
class TStreakSynEdit;

// The Edit menu's commands on one page.
namespace editcmd {

// Inserts the template of an Insert command's tag in front of the caret's line, as one undoable change.
void InsertTemplate(TStreakSynEdit& page, int tag, const QDateTime& now = QDateTime::currentDateTime());
// Converts the selection, or the whole text when nothing is selected, as one undoable change; the page is
// modified afterwards.
void Convert(TStreakSynEdit& page, int conversion);

// Bookmarks 0..9: set at the caret's line and column; toggling on the bookmark's own line removes it.
void ToggleBookmark(TStreakSynEdit& page, int number);
void GotoBookmark(TStreakSynEdit& page, int number);
// The bookmark's 1-based line and column; false when it is not set.
bool Bookmark(const TStreakSynEdit& page, int number, int* line, int* column);

// What the Delete key does in the page.
void Clear(TStreakSynEdit& page);

}  // namespace editcmd

// Connects the Edit and Search menus' actions to the active page.
void ConnectEditCommands(TCommandCatalogue& catalogue);
