#pragma once
// Velmo's icons, drawn at run time.
#include <QIcon>
#include <QPixmap>

// Velmo's own icons, drawn at run time: the program (the frame, its editor windows) and a source file.
QIcon VelmoMainIcon();
QIcon VelmoSourceIcon();
// The program's picture at one size (the installed theme icons are drawn from it).
QPixmap VelmoMainPicture(int size);

// Pictures of the clipboard commands for desktops whose icon theme has none: scissors, two sheets, a
// clipboard with a sheet.
enum class TClipboardPicture { Cut, Copy, Paste };
QIcon ClipboardIcon(TClipboardPicture picture);
