#include "build/qt/FrmBuildProgress.h"

#include "lang/StringTable.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBuildProgress* BuildProgressDialog = nullptr;

namespace {

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A counter: its caption and its number right-aligned 4 pixels inside a sunken panel.
QFrame* CounterPanel(QWidget* parent, QLabel*& caption, QLabel*& number, const char* name, const char* text)
{
    auto* panel = new QFrame(parent);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    caption = new QLabel(text, panel);
    caption->setObjectName(QString("lbl") + name + "Caption");
    number = new QLabel("0", panel);
    number->setObjectName(QString("lbl") + name);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(caption);
    row->addWidget(number, 1);
    return panel;
}

}  // namespace

TfrmBuildProgress::TfrmBuildProgress(QWidget* mainWindow) : TfrmDialogBase(mainWindow)
{
    setObjectName("frmProcess");
    setWindowTitle("Process");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(372, 133);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    auto* fileRow = new QHBoxLayout;
    fileRow->setSpacing(4);  // the file label starts 4 pixels right of its caption
    lblProcessing = new QLabel("Processing:", this);
    lblFile = new QLabel("*", this);
    lblFile->setObjectName("lblFile");
    lblFile->setTextFormat(Qt::PlainText);
    fileRow->addWidget(lblProcessing);
    fileRow->addWidget(lblFile, 1);
    outer->addLayout(fileRow);
    lblMessage = new QLabel(FromUtf8(StringTable[strRunningAnalyzer]), this);
    lblMessage->setObjectName("lblMessage");
    lblMessage->setTextFormat(Qt::PlainText);
    outer->addWidget(lblMessage);
    auto* counters = new QHBoxLayout;
    counters->addWidget(CounterPanel(this, lblLinesCaption, lblLines, "Lines", "Lines:"));
    counters->addWidget(CounterPanel(this, lblHitsCaption, lblHits, "Hits", "Hits:"));
    counters->addWidget(CounterPanel(this, lblErrorsCaption, lblErrors, "Errors", "Errors:"));
    outer->addLayout(counters);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    buttons->addWidget(btnCancel);
    buttons->addStretch();
    outer->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (m_finished)
            accept();
        else
            Cancel();
    });

    m_translation.Bind("", this);
    m_translation.Bind("Label:Processing", lblProcessing);
    m_translation.Bind("Label:File", lblFile);
    m_translation.Bind("Label:Message", lblMessage);
    m_translation.Bind("Label:Lines", lblLinesCaption);
    m_translation.Bind("Label:Hits", lblHitsCaption);
    m_translation.Bind("Label:Errors", lblErrorsCaption);
    m_translation.Bind("Button:Cancel", btnCancel);
    RegisterTranslatable(this);
    BuildProgressDialog = this;
}

TfrmBuildProgress::~TfrmBuildProgress()
{
    if (BuildProgressDialog == this)
        BuildProgressDialog = nullptr;
}

bool TfrmBuildProgress::event(QEvent* e)
{
    if (e->type() == TApplyLanguageEvent::EventType()) {
        m_translation.Apply(*static_cast<TApplyLanguageEvent*>(e));
        if (m_finished)
            btnCancel->setText(FromUtf8(StringTable[strOK]));
        return true;
    }
    return TfrmDialogBase::event(e);
}

void TfrmBuildProgress::showEvent(QShowEvent* e)
{
    if (QWidget* owner = parentWidget()) {
        const QRect frame = owner->frameGeometry();
        move(frame.center() - QPoint(width() / 2, height() / 2));
    }
    TfrmDialogBase::showEvent(e);
}

void TfrmBuildProgress::ReportProgress(const std::string& message, const std::string& file, int errors, int hits,
                                 int lines, bool bold)
{
    if (!file.empty())
        lblFile->setText(FromUtf8(file));
    if (!message.empty()) {
        lblMessage->setText(FromUtf8(message));
        QFont font = lblMessage->font();
        font.setBold(bold);
        lblMessage->setFont(font);
    }
    if (lines != -1)
        lblLines->setText(QString::number(lines));
    if (hits != -1)
        lblHits->setText(QString::number(hits));
    if (errors != -1) {
        m_errors = errors;
        lblErrors->setText(QString::number(errors));
    }
    repaint();
}

QString TfrmBuildProgress::Summary() const
{
    QString text = lblMessage->text();
    for (const auto& [caption, number] : {std::pair{lblLinesCaption, lblLines}, std::pair{lblHitsCaption, lblHits},
                                          std::pair{lblErrorsCaption, lblErrors}})
        text += "   " + caption->text() + " " + number->text();
    return text;
}

void TfrmBuildProgress::Finished()
{
    m_finished = true;
    QFont font = lblMessage->font();
    font.setBold(true);
    lblMessage->setFont(font);
    btnCancel->setText(FromUtf8(StringTable[strOK]));
    btnCancel->setDefault(true);
}

void TfrmBuildProgress::CloseNow()
{
    m_closing = true;
    done(QDialog::Accepted);
}

void TfrmBuildProgress::Cancel()
{
    if (OnCancel)
        OnCancel();
}

void TfrmBuildProgress::closeEvent(QCloseEvent* e)
{
    if (m_finished || m_closing || !isVisible()) {
        TfrmDialogBase::closeEvent(e);
        return;
    }
    e->ignore();
    Cancel();
}

void TfrmBuildProgress::reject()
{
    // Escape while the driver runs is Cancel; the dialog waits for the driver's end.
    if (m_finished)
        accept();
    else
        Cancel();
}
