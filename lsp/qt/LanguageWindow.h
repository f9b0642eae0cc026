#pragma once
// What the language features (the language server's and findent's commands) need of the main window, so that
// they can be driven by the real frame and by a small window in tests alike.
#include "ui/commands/CommandTable.h"

#include <QList>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QAction;
class QDockWidget;
class QMainWindow;
class TStreakSynEdit;

class ILanguageWindow {
public:
    virtual ~ILanguageWindow() = default;
    virtual QMainWindow* Frame() = 0;
    virtual TStreakSynEdit* ActiveEditorControl() const = 0;
    virtual QList<TStreakSynEdit*> Pages() const = 0;
    // The file a page shows (empty for an untitled one), and the folder whose server answers for it: the
    // project file's for a named project, the file's own for a loose file.
    virtual std::string PageFile(const TStreakSynEdit* page) const = 0;
    virtual std::string ServerFolder(const TStreakSynEdit* page) const = 0;
    // The compiler options of the page's project (its INCLUDE folders are the server's).
    virtual std::string CompilerOptions(const TStreakSynEdit* page) const = 0;
    // Opens the file as a page of the active project, or shows its page; the page, none when it cannot be read
    // (the window has said why).
    virtual TStreakSynEdit* ShowFile(const std::string& file) = 0;
    // A new untitled page of the given form, in front.
    virtual TStreakSynEdit* NewPage(bool freeForm) = 0;
    virtual QAction* Action(std::string_view id) const = 0;
    virtual void SetFact(TRule rule, std::function<bool()> holds) = 0;
    virtual void SetStatusMessage(const QString& text) = 0;
    // Puts a panel into the window's docks (hidden until its View command shows it).
    virtual void AddPanel(QDockWidget* panel) = 0;
};
