#pragma once
// The File menu's print and export commands.

class TCommandCatalogue;

// The File menu's print and export commands over the main window's print engine and exporters: Print
// Preview, Page Setup, Print, Export to HTML and to RTF.
void ConnectPrintFileCommands(TCommandCatalogue& catalogue);
