#pragma once
// The font a stored font setting shows on this desktop.
#include <QString>

// What a stored font setting shows: the named face when it is installed; otherwise the desktop's
// fixed-width font, at no less than ReadableFontSize points. The setting itself stays as the user stored
// it, so the face comes back wherever it is installed.
struct TShownFont {
    QString Family;
    int PointSize = 0;
};
constexpr int ReadableFontSize = 10;
TShownFont ShownFixedFont(const QString& family, int pointSize);
