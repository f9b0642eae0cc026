#pragma once
#include <QIcon>

// Velmo's own icons, drawn at run time: the program (the frame, its editor windows) and a source file.
QIcon VelmoMainIcon();
QIcon VelmoSourceIcon();
