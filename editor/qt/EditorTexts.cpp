#include "editor/qt/EditorTexts.h"

#include <QStringList>

namespace edtext {

QString FileDialogFilter(TStringsEnum id)
{
    const QStringList parts = Text(id).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        if (patterns == "*.*")
            patterns = "*";
        // Qt reads the patterns from the parentheses of the name.
        filters << (parts[i].contains('(' + parts[i + 1] + ')') ? parts[i] : parts[i] + " (" + patterns + ")");
    }
    return filters.join(";;");
}

}  // namespace edtext
