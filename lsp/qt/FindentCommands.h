#pragma once
// Edit > Convert > Re-indent and Fixed Form to Free Form, through findent. A failure leaves the text as it
// was and says why.
#include "lsp/Findent.h"

#include <QString>

#include <optional>

class TLanguageWindow;
class QObject;
class TStreakSynEdit;

namespace findentcmd {

// findent's settings as the options keep them.
findent::TSettings StoredSettings();
// Re-indents the lines of the selection (the whole page when nothing is selected) as one undoable change,
// indenting them as they stand in the whole text. False with the reason; the text is then unchanged.
bool Reindent(TStreakSynEdit& page, const findent::TSettings& settings, QString* error);
// The page's text in free form; none with the reason.
std::optional<QString> FreeFormText(TStreakSynEdit& page, const findent::TSettings& settings, QString* error);

}  // namespace findentcmd

// Connects the two commands of the window to its active page; owner holds the connections.
void ConnectFindentCommands(TLanguageWindow& window, QObject* owner);
