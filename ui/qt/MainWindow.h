#pragma once
#include "app/qt/FormBase.h"

#include <QStringList>

class QMdiArea;
class QMdiSubWindow;
class QPlainTextEdit;

// The frame window: an MDI area whose child windows are the open sources as plain text pages.
class TfrmMain : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);

    // Opens, in order, each name that is an existing regular file; other names are skipped without a message.
    // Returns how many were opened (or already open and brought forward).
    int OpenFiles(const QStringList& files);
    // Opens one file as a page, or brings its page forward when it is open already. A file that cannot be
    // read is reported in a message box; false then.
    bool OpenFile(const QString& file);
    // A new, empty source page.
    void NewSource();
    // Restores the window from the minimised state and brings it to the front.
    void BringToFront();

    QMdiArea* MdiArea() const { return m_mdi; }
    QList<QPlainTextEdit*> Pages() const;
    // The file shown by a page; empty for a new source.
    static QString PageFile(const QPlainTextEdit* page);

private:
    QMdiSubWindow* FindFile(const QString& file) const;
    void AddPage(const QString& text, const QString& title, const QString& file);

    QMdiArea* m_mdi;
    int m_newCount = 0;
};

// The program's main window while it exists.
extern TfrmMain* frmMain;
