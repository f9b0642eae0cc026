#pragma once
#include "app/qt/FormBase.h"
#include "editor/qt/EditorHost.h"

#include <QStringList>

#include <memory>

class TSynFortranSyn;

class QMdiArea;
class QMdiSubWindow;
class TCustomSource;
class TProjectManager;
class TSearchCommands;
class TStreakSynEdit;

// The frame window: an MDI area whose child windows are the editor windows of the open projects.
class TfrmMain : public TfrmBase, public IEditorHost {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Opens, in order, each name that is an existing regular file; other names are skipped without a message.
    // Returns how many were opened (or already open and brought forward).
    int OpenFiles(const QStringList& files);
    // Opens one file as a page of the active project, or shows its page when it is open already. A file that
    // cannot be read is reported in a message box; false then.
    bool OpenFile(const QString& file);
    // A new, empty source page.
    void NewSource();
    // Restores the window from the minimised state and brings it to the front.
    void BringToFront();
    // Saves an entry, asking for a name when askName is set or the entry is not on disk; a failure is
    // reported in a message box. False when it was not saved.
    bool SaveEntry(TCustomSource* entry, bool askName);
    // Closes every project and loose source with the save questions; false when the user refused.
    bool CloseAll();

    // The page of the active editor window, if any.
    TStreakSynEdit* ActiveEditorControl() const;
    TSearchCommands& Search() { return *m_search; }

    QMdiArea* MdiArea() override { return m_mdi; }
    QWidget* MainWidget() override { return this; }
    void BeginRedrawLock() override { BeginFormUpdate(this); }
    void EndRedrawLock() override { EndFormUpdate(this); }
    TSynFortranSyn* FortranHighlighter() override { return m_synFortranSyn.get(); }

    // Every page of every editor window, in window order.
    QList<TStreakSynEdit*> Pages() const;
    // The file shown by a page; empty for a new source.
    static QString PageFile(const TStreakSynEdit* page);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AddEditorShortcuts();

    QMdiArea* m_mdi;
    std::unique_ptr<TSynFortranSyn> m_synFortranSyn;
    std::unique_ptr<TProjectManager> m_projects;
    std::unique_ptr<TSearchCommands> m_search;
};

// The program's main window while it exists.
extern TfrmMain* frmMain;
