// The print preview window.
#include "printing/qt/FrmPrintPreview.h"

#include "config/Config.h"
#include "config/Items.h"
#include "config/qt/WindowSettings.h"
#include "printing/PreviewZoom.h"
#include "printing/qt/SynEditPrint.h"
#include "printing/qt/SynEditPrintPreview.h"

#include <QAction>
#include <QComboBox>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QToolBar>

TfrmPrintPreview* TfrmPrintPreview::s_current = nullptr;

TfrmPrintPreview::TfrmPrintPreview(TSynEditPrint* print, QPrinter* printer, QWidget* parent)
    : TfrmBaseOf<QMainWindow>(parent), m_print(print), m_printer(printer)
{
    s_current = this;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle("Print Preview");
    resize(800, 700);
    CreateStandardDockSites(this);

    SynEditPrintPreview = new TNewSynEditPrintPreview(this);
    SynEditPrintPreview->SetSynEditPrint(print, printer);
    setCentralWidget(SynEditPrintPreview);

    tbrPrintPreview = new QToolBar("Print Preview", this);
    tbrPrintPreview->setObjectName("tbrPrintPreview");
    addToolBar(Qt::TopToolBarArea, tbrPrintPreview);
    auto action = [this](const char* text, const char* hint, QKeySequence key) {
        auto* a = new QAction(text, this);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        a->setShortcut(key);
        return a;
    };
    actFirst = action("First page", "Go to the first page", Qt::Key_Home);
    actPrevious = action("Previous page", "Go to the previous page", Qt::Key_PageUp);
    actNext = action("Next page", "Go to the next page", Qt::Key_PageDown);
    actLast = action("Last page", "Go to the last page", Qt::Key_End);
    actZoomIn = action("Zoom in", "Zoom in", Qt::Key_Plus);
    actZoomOut = action("Zoom out", "Zoom out", Qt::Key_Minus);
    actClose = action("Close", "Close the print preview", Qt::Key_Escape);
    tbrPrintPreview->addActions({actFirst, actPrevious, actNext, actLast});
    tbrPrintPreview->addSeparator();
    m_lblPage = new QLabel("Page", tbrPrintPreview);
    edtPage = new QLineEdit(tbrPrintPreview);
    edtPage->setObjectName("edtPage");
    edtPage->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtPage));
    edtPage->setMaximumWidth(60);
    m_lblOf = new QLabel("of", tbrPrintPreview);
    lblPageCount = new QLabel(tbrPrintPreview);
    for (QWidget* w : {static_cast<QWidget*>(m_lblPage), static_cast<QWidget*>(edtPage),
                       static_cast<QWidget*>(m_lblOf), static_cast<QWidget*>(lblPageCount)})
        tbrPrintPreview->addWidget(w);
    tbrPrintPreview->addSeparator();
    tbrPrintPreview->addActions({actZoomIn, actZoomOut});
    cbxZoom = new QComboBox(tbrPrintPreview);
    cbxZoom->setObjectName("cbxZoom");
    cbxZoom->setEditable(true);
    cbxZoom->setInsertPolicy(QComboBox::NoInsert);
    cbxZoom->addItems({"500%", "400%", "200%", "150%", "100%", "75%", "50%", "25%", "10%", "Page width",
                       "Fit to page"});
    cbxZoom->lineEdit()->installEventFilter(this);
    tbrPrintPreview->addWidget(cbxZoom);
    tbrPrintPreview->addSeparator();
    tbrPrintPreview->addAction(actClose);

    connect(actFirst, &QAction::triggered, this, [this] { SynEditPrintPreview->GoToPage(1); });
    connect(actPrevious, &QAction::triggered, this,
            [this] { SynEditPrintPreview->GoToPage(SynEditPrintPreview->PageNumber() - 1); });
    connect(actNext, &QAction::triggered, this,
            [this] { SynEditPrintPreview->GoToPage(SynEditPrintPreview->PageNumber() + 1); });
    connect(actLast, &QAction::triggered, this,
            [this] { SynEditPrintPreview->GoToPage(SynEditPrintPreview->PageCount()); });
    connect(actZoomIn, &QAction::triggered, this, &TfrmPrintPreview::ZoomIn);
    connect(actZoomOut, &QAction::triggered, this, &TfrmPrintPreview::ZoomOut);
    connect(actClose, &QAction::triggered, this, &QWidget::close);
    connect(SynEditPrintPreview, &TNewSynEditPrintPreview::PageChanged, this, &TfrmPrintPreview::PageChanged);
    connect(SynEditPrintPreview, &TNewSynEditPrintPreview::PageClicked, this,
            [this](Qt::MouseButton b) { b == Qt::LeftButton ? ZoomIn() : ZoomOut(); });
    connect(edtPage, &QLineEdit::returnPressed, this, [this] {
        SynEditPrintPreview->GoToPage(edtPage->text().toInt());
        edtPage->setText(QString::number(SynEditPrintPreview->PageNumber()));
    });
    connect(cbxZoom, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < ZoomEntryCount)
            SetZoom(ZoomEntries[index]);
    });
    connect(cbxZoom->lineEdit(), &QLineEdit::returnPressed, this, &TfrmPrintPreview::ZoomTextAccepted);
    connect(cbxZoom->lineEdit(), &QLineEdit::textEdited, this, [this] { m_zoomEntry = -1; });

    m_translation.Bind("", this);
    m_translation.Bind("Action:First", actFirst);
    m_translation.Bind("Action:Previous", actPrevious);
    m_translation.Bind("Action:Next", actNext);
    m_translation.Bind("Action:Last", actLast);
    m_translation.Bind("Action:ZoomIn", actZoomIn);
    m_translation.Bind("Action:ZoomOut", actZoomOut);
    m_translation.Bind("Action:Close", actClose);
    m_translation.Bind("Toolbar:PrintPreview", tbrPrintPreview);
    m_translation.Bind("Toolbar:PrintPreview/Label:Page", m_lblPage);
    m_translation.Bind("Toolbar:PrintPreview/Edit:Page", edtPage);
    m_translation.Bind("Toolbar:PrintPreview/Label:Of", m_lblOf);
    m_translation.Bind("Toolbar:PrintPreview/ComboBox:Zoom", cbxZoom);
    RegisterTranslatable(this);

    TDefaultConfig defaults;
    TDefaultConfig& config = IniConfig ? *IniConfig : defaults;
    const std::string dock = config.ValueString(Item::PrintPreviewToolbar);
    if (!dock.empty())
        TextToDockPanel(tbrPrintPreview, dock, this);
    const int zoom = config.ValueInt(Item::Zoom);
    if (!SetZoom(zoom == 0 || zoom < ZoomWholePage ? 100 : zoom))
        ShowZoomText(zoom);
}

TfrmPrintPreview::~TfrmPrintPreview()
{
    if (s_current == this)
        s_current = nullptr;
}

void TfrmPrintPreview::ShowModal()
{
    QPointer<TfrmPrintPreview> self(this);
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    show();
    if (self)
        loop.exec();
}

bool TfrmPrintPreview::SetZoom(int value)
{
    if (value >= 1)
        SynEditPrintPreview->SetScalePercent(value);
    else if (value == ZoomWholePage)
        SynEditPrintPreview->SetScaleMode(TNewSynEditPrintPreview::pscWholePage);
    else if (value == ZoomPageWidth)
        SynEditPrintPreview->SetScaleMode(TNewSynEditPrintPreview::pscPageWidth);
    m_zoomEntry = ZoomEntryIndex(value);
    if (m_zoomEntry < 0)
        return false;
    cbxZoom->setCurrentIndex(m_zoomEntry);
    cbxZoom->setEditText(cbxZoom->itemText(m_zoomEntry));
    return true;
}

int TfrmPrintPreview::GetZoom() const
{
    if (m_zoomEntry >= 0)
        return ZoomEntries[m_zoomEntry];
    const QString text = cbxZoom->currentText();
    int digits = 0;
    while (digits < text.size() && text[digits].isDigit())
        ++digits;
    bool ok = false;
    const int value = text.left(digits).toInt(&ok);
    return ok && value > 0 ? value : SynEditPrintPreview->ScalePercent();
}

void TfrmPrintPreview::ZoomIn()
{
    int value = GetZoom();
    if (value < 0)
        value = SynEditPrintPreview->ScalePercent();
    if (const int next = ZoomInStep(value))
        SetZoom(next);
}

void TfrmPrintPreview::ZoomOut()
{
    int value = GetZoom();
    if (value < 0)
        value = SynEditPrintPreview->ScalePercent();
    if (const int next = ZoomOutStep(value))
        SetZoom(next);
}

void TfrmPrintPreview::ZoomTextAccepted()
{
    const QString text = cbxZoom->currentText();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1)
        return;  // a list entry's text: its choice is handled by activated
    if (!SetZoom(value))
        ShowZoomText(value);
}

void TfrmPrintPreview::ShowZoomText(int percent)
{
    m_zoomEntry = -1;
    cbxZoom->setCurrentIndex(-1);
    cbxZoom->setEditText(QString::number(percent) + "%");
}

void TfrmPrintPreview::UpdatePreview()
{
    SynEditPrintPreview->UpdatePreview();
    lblPageCount->setText(QString::number(SynEditPrintPreview->PageCount()));
    PageChanged(SynEditPrintPreview->PageNumber());
}

void TfrmPrintPreview::PageChanged(int page)
{
    edtPage->setText(QString::number(page));
    const int count = SynEditPrintPreview->PageCount();
    actFirst->setEnabled(page > 1);
    actPrevious->setEnabled(page > 1);
    actNext->setEnabled(page < count);
    actLast->setEnabled(page < count);
}

bool TfrmPrintPreview::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == cbxZoom->lineEdit()) {
        if (e->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(e);
            const QString text = key->text();
            const bool printable = !text.isEmpty() && text[0].isPrint();
            if (printable && !text[0].isDigit())
                return true;  // only digits and backspace edit the zoom
        } else if (e->type() == QEvent::FocusOut && cbxZoom->currentText().isEmpty()) {
            ShowZoomText(SynEditPrintPreview->ScalePercent());
        }
    }
    return TfrmBaseOf<QMainWindow>::eventFilter(watched, e);
}

bool TfrmPrintPreview::event(QEvent* e)
{
    if (e->type() == TApplyLanguageEvent::EventType()) {
        const int entry = m_zoomEntry;
        const QString typed = cbxZoom->currentText();
        m_translation.Apply(*static_cast<TApplyLanguageEvent*>(e));
        if (entry >= 0 && entry < cbxZoom->count())
            cbxZoom->setCurrentIndex(entry);
        else
            cbxZoom->setEditText(typed);
        m_zoomEntry = entry;
        return true;
    }
    return TfrmBaseOf<QMainWindow>::event(e);
}

void TfrmPrintPreview::showEvent(QShowEvent* e)
{
    TfrmBaseOf<QMainWindow>::showEvent(e);
    UpdatePreview();
    SynEditPrintPreview->GoToPage(1);
    PageChanged(SynEditPrintPreview->PageNumber());
}

void TfrmPrintPreview::closeEvent(QCloseEvent* e)
{
    if (IniConfig) {
        IniConfig->WriteValue(Item::PrintPreviewToolbar, DockPanelToText(tbrPrintPreview));
        IniConfig->WriteValue(Item::Zoom, static_cast<int32_t>(GetZoom()));
    }
    if (s_current == this)
        s_current = nullptr;
    TfrmBaseOf<QMainWindow>::closeEvent(e);
}
