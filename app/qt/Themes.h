#pragma once
// The looks of the program: the theme style sheets and the flat menu style.
#include <QString>
#include <QStringList>

// The looks the user can choose in the Options menu: "Default" (the platform's own) and four style sheets.
namespace themes {

QStringList Names();
// The style sheet of a theme with the flat menu style (0 automatic: flat with every theme but Default,
// 1 always flat, 2 never); empty for Default with non-flat menus. An unknown name is Default.
QString StyleSheet(const QString& name, int flatMenuStyle);
// Puts the theme on the whole application and remembers it as the current one.
void Apply(const QString& name, int flatMenuStyle);
QString Current();

}  // namespace themes
