#pragma once

class TCommandCatalogue;

// The File menu's everyday commands over the frame's own operations: new, open, save, save as, close,
// close all and exit.
void ConnectBasicFileCommands(TCommandCatalogue& catalogue);
