#pragma once
// The Window menu's commands, the page menu and the Desktop toolbar's commands.

class QMdiArea;
class TCommandCatalogue;

// The Window menu's arrangements, the page menu of the editor windows and the Desktop toolbar's commands.
void ConnectWindowCommands(TCommandCatalogue& catalogue);

namespace windowcmd {
// Side by side (vertical = columns of full height) or one above the other (horizontal = rows of full
// width); minimised windows stay where they are.
void Tile(QMdiArea& area, bool vertical);
// Minimised windows in a row along the bottom edge, first to last.
void ArrangeIcons(QMdiArea& area);
void MinimizeAll(QMdiArea& area);
}  // namespace windowcmd
