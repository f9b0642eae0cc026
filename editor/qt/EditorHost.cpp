#include "editor/qt/EditorHost.h"

#include "editor/qt/FortranLexer.h"

IEditorHost* EditorHost = nullptr;

QsciLexer* IEditorHost::CreateHighlighter(QObject* parent) { return new TFortranLexer(FortranHighlighter(), parent); }
