#pragma once
// What the language features (the language server's and findent's commands) take of the main window: the
// frame's module interfaces, and the few questions about pages they ask that the frame leaves to modules.
#include "ui/commands/CommandTable.h"

#include <QList>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

class IMainCore;
class QAction;
class QDockWidget;
class QMainWindow;
class QWidget;
class TStreakSynEdit;

class TLanguageWindow {
public:
    explicit TLanguageWindow(IMainCore& core) : m_core(core) {}

    QMainWindow* Frame();
    TStreakSynEdit* ActiveEditorControl() const;
    QList<TStreakSynEdit*> Pages() const;
    // The file a page shows (empty for an untitled one), and the folder whose server answers for it: the
    // project file's for a named project, the file's own for a loose file.
    static std::string PageFile(const TStreakSynEdit* page);
    static std::string ServerFolder(const TStreakSynEdit* page);
    // The compiler options (their INCLUDE folders are the server's).
    static std::string CompilerOptions();
    // Opens the file as a page of the active project, or shows its page; the page, none when it cannot be
    // read (the window has said why).
    TStreakSynEdit* ShowFile(const std::string& file);
    // A new untitled page of the given form, in front.
    TStreakSynEdit* NewPage(bool freeForm);
    QAction* Action(std::string_view id) const;
    void SetFact(TRule rule, std::function<bool()> holds);
    void SetStatusMessage(const QString& text);
    // A dock of the window's own kind holding the control, on the right, hidden until its command shows it.
    QDockWidget* AddPanel(const char* name, const QString& caption, QWidget* control);

private:
    IMainCore& m_core;
};
