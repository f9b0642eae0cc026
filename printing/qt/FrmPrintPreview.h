#pragma once
// The print preview window.
#include "app/qt/FormBase.h"
#include "lang/qt/Translate.h"

#include <QMainWindow>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QToolBar;
class TNewSynEditPrintPreview;
class TSynEditPrint;

// The print preview window: the page, and a toolbar to leaf through the pages and zoom. Modal; it frees
// itself when closed and keeps its toolbar's place (Item::PrintPreviewToolbar) and its zoom (Item::Zoom).
class TfrmPrintPreview : public TfrmBaseOf<QMainWindow> {
    Q_OBJECT
public:
    // Neither is owned; both must outlive the window.
    TfrmPrintPreview(TSynEditPrint* print, QPrinter* printer, QWidget* parent = nullptr);
    ~TfrmPrintPreview() override;

    // The open preview, if any (at most one exists).
    static TfrmPrintPreview* Current() { return s_current; }

    // Shows the window and returns when it has closed.
    void ShowModal();

    // value >= 1 a percentage, -1 the page width, -2 the whole page; true when the list has the value.
    bool SetZoom(int value);
    int GetZoom() const;
    void ZoomIn();
    void ZoomOut();
    // Lays the pages out again (after the options or the page setup changed) and repaints.
    void UpdatePreview();

    TNewSynEditPrintPreview* SynEditPrintPreview = nullptr;
    QToolBar* tbrPrintPreview = nullptr;
    QAction* actFirst = nullptr;
    QAction* actPrevious = nullptr;
    QAction* actNext = nullptr;
    QAction* actLast = nullptr;
    QAction* actZoomIn = nullptr;
    QAction* actZoomOut = nullptr;
    QAction* actClose = nullptr;
    QLineEdit* edtPage = nullptr;
    QLabel* lblPageCount = nullptr;
    QComboBox* cbxZoom = nullptr;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void PageChanged(int page);
    void ZoomTextAccepted();
    void ShowZoomText(int percent);

    TSynEditPrint* m_print;
    QPrinter* m_printer;
    QLabel* m_lblPage = nullptr;
    QLabel* m_lblOf = nullptr;
    int m_zoomEntry = -1;  // the list entry the zoom box shows, -1 for a typed value
    TFormTranslation m_translation{"PrintPreview"};
    static TfrmPrintPreview* s_current;
};
