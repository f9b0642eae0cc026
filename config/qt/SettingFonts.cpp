// The font a stored font setting shows on this desktop.
#include "config/qt/SettingFonts.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <algorithm>

TShownFont ShownFixedFont(const QString& family, int pointSize)
{
    // Only a face that is there: the font matcher would otherwise draw any look-alike it finds, often at a
    // size too small for it.
    if (!family.isEmpty() && QFontDatabase::hasFamily(family))
        return {family, pointSize};
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return {QFontInfo(fixed).family(), std::max(pointSize, ReadableFontSize)};
}
