#include "editor/qt/PageHighlighter.h"

QsciLexer* CreatePageHighlighter(QObject* parent)
{
    (void)parent;
    return nullptr;
}
