#pragma once
// Setting colours and fonts as Qt's.
#include "config/SettingEncodings.h"

#include <QColor>
#include <QFont>
#include <QPalette>

// Settings colours and fonts on Qt. A system colour ($80000000 + index) takes the matching role of the
// palette, so that it follows the desktop's colour scheme; clNone gives an invalid QColor.
QColor ColorToQColor(TColor color, const QPalette& palette);
QColor ColorToQColor(TColor color);  // the application's palette
TColor QColorToColor(const QColor& color);
// Black or white, whichever reads better on the background.
QColor ReadableTextOn(const QColor& background);

QFont FontSpecToQFont(const TFontSpec& font);
// The spec of a Qt font; colour and character set are not part of a QFont and come from the caller.
TFontSpec QFontToFontSpec(const QFont& font, TColor color, uint8_t charset);
