#pragma once
// The progress dialog of a build: the step, the file being processed and three counters. Its button
// stops the build while the driver runs and becomes OK once the driver has ended.
#include "app/qt/FormBase.h"
#include "lang/qt/Translate.h"

#include <functional>
#include <string>

class QLabel;
class QPushButton;

class TfrmBuildProgress : public TfrmDialogBase {
public:
    explicit TfrmBuildProgress(QWidget* mainWindow);
    ~TfrmBuildProgress() override;

    // An empty text or file leaves its label alone, a counter of -1 its number; a new message takes the
    // boldness given.
    void ReportProgress(const std::string& message, const std::string& file, int errors, int hits, int lines,
                        bool bold);
    // The driver has ended: the message turns bold and the button into OK, which closes the dialog.
    void Finished();
    bool IsFinished() const { return m_finished; }
    int Errors() const { return m_errors; }
    // The step text with the three counters, as captioned: what the status bar keeps when the dialog
    // closes by itself.
    QString Summary() const;
    // Closes the dialog while the driver goes on (the program or the debugger has started).
    void CloseNow();
    // Pressed Cancel (or asked to close) while the driver runs; the dialog stays until the driver ends.
    std::function<void()> OnCancel;

    QLabel* lblProcessing;
    QLabel* lblFile;
    QLabel* lblMessage;
    QLabel* lblLinesCaption;
    QLabel* lblLines;
    QLabel* lblHitsCaption;
    QLabel* lblHits;
    QLabel* lblErrorsCaption;
    QLabel* lblErrors;
    QPushButton* btnCancel;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Cancel();
    TFormTranslation m_translation{"Process"};
    bool m_finished = false;
    bool m_closing = false;
    int m_errors = 0;
};

// The open progress dialog; none when no dialog is open.
extern TfrmBuildProgress* BuildProgressDialog;
