#pragma once
#include <QIcon>

// Velmo's own icons, drawn at run time: the program (the frame, its editor windows) and a source file.
QIcon VelmoMainIcon();
QIcon VelmoSourceIcon();

// Pictures of the clipboard commands for desktops whose icon theme has none: scissors, two sheets, a
// clipboard with a sheet.
enum class TClipboardPicture { Cut, Copy, Paste };
QIcon ClipboardIcon(TClipboardPicture picture);
