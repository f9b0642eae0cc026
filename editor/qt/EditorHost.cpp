#include "editor/qt/EditorHost.h"

IEditorHost* EditorHost = nullptr;
