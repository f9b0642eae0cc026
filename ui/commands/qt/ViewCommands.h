#pragma once
// The View menu's commands and the Options menu's look commands.

class TCommandCatalogue;

// The View menu's toggles (with the notice on hiding the menu bar) and the Options menu's look: text style,
// flat menus, stretching, the theme box and the merged status bar.
void ConnectViewCommands(TCommandCatalogue& catalogue);
// Hides or shows the menu bar as F11 does, with the notice on hiding it.
void ToggleMenuBar(TCommandCatalogue& catalogue);
