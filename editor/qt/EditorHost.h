#pragma once
#include <QColor>

#include <functional>

class QAction;

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QObject;
class QsciLexer;
class QWidget;
class TCustomSource;
class TSynFortranSyn;

// What editor windows and the project model need of the main window. The main window implements it and
// registers itself in EditorHost for its lifetime.
class IEditorHost {
public:
    virtual ~IEditorHost() = default;
    virtual QWidget* MainWidget() = 0;
    virtual QMdiArea* MdiArea() = 0;
    // Posts the status refresh (the merged status bar follows the active editor window).
    virtual void RefreshStatusBar() {}
    // Selects the entry's node in the Files panel.
    virtual void SelectInFiles(TCustomSource* entry) {}
    // The nested redraw lock of the main window.
    virtual void BeginRedrawLock() {}
    virtual void EndRedrawLock() {}
    // The program's one Fortran highlighter, whose attributes every page shows; none: each page's
    // highlighter reads the stored attributes itself.
    virtual TSynFortranSyn* FortranHighlighter() { return nullptr; }
    // A highlighter for one page (each page needs its own instance: pages sharing a document style it
    // together).
    virtual QsciLexer* CreateHighlighter(QObject* parent);
    // The context menus of the pages and of the tab rows; none for the controls' own.
    virtual QMenu* EditorMenu() { return nullptr; }
    virtual QMenu* PagesMenu() { return nullptr; }
    // Told which entry a tab-row context menu concerns before it opens.
    virtual void SetPagesMenuEntry(TCustomSource* entry) {}
    // The main window's command of that name (the editor modes of the status bar: "actEditorModeInsert",
    // "actEditorModeOverwrite", "actEditorSelModeNormal", "actEditorSelModeLine", "actEditorSelModeColumn");
    // none while the host has no commands, and the window's status bar then changes its page itself.
    std::function<QAction*(const char* id)> CommandAction;
};

extern IEditorHost* EditorHost;
