#include "editor/qt/EditorHost.h"

#include "editor/qt/PageHighlighter.h"

IEditorHost* EditorHost = nullptr;

QsciLexer* IEditorHost::CreateHighlighter(QObject* parent) { return CreatePageHighlighter(parent); }
