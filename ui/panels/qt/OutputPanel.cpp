// The Output panel.
#include "ui/panels/qt/OutputPanel.h"

#include "config/Config.h"
#include "config/Items.h"
#include "config/SettingEncodings.h"
#include "config/qt/SettingColors.h"
#include "ui/panels/qt/PanelCommand.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

TOutputPanel::TOutputPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName("OutputPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_note = new QLabel(this);
    m_note->setObjectName("lblOutputLimit");
    m_note->hide();
    layout->addWidget(m_note);
    memOutput = new QPlainTextEdit(this);
    memOutput->setObjectName("memOutput");
    memOutput->setReadOnly(true);
    memOutput->setFrameShape(QFrame::NoFrame);
    memOutput->setLineWrapMode(QPlainTextEdit::NoWrap);
    memOutput->setUndoRedoEnabled(false);
    memOutput->setToolTip("Right click to see the context menu");
    layout->addWidget(memOutput);

    popOutput = new QMenu(this);
    popOutput->setObjectName("popOutput");
    actCopyToClipboard = AddPanelCommand(this, popOutput, "actCopyToClipboard", [this] { CopySelection(); });
    actClearOutput = AddPanelCommand(this, popOutput, "actClearOutput", [this] { Clear(); });
    actSelectFont = AddPanelCommand(this, popOutput, "actSelectFont", [this] { SelectFont(); });
    memOutput->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memOutput, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateActions();
        popOutput->popup(memOutput->mapToGlobal(at));
    });
    connect(memOutput, &QPlainTextEdit::textChanged, this, [this] { UpdateActions(); });
    UpdateActions();
}

void TOutputPanel::UpdateActions()
{
    const bool text = !IsEmpty();
    actCopyToClipboard->setEnabled(text);
    actClearOutput->setEnabled(text);
}

void TOutputPanel::AppendOutput(const std::string& text)
{
    if (text.empty())
        return;
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    shown.remove('\r');
    QTextCursor cursor(memOutput->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(shown);
    if (m_lineLimit > 0 && memOutput->document()->blockCount() >= m_lineLimit && m_note->isHidden()) {
        m_note->setText(QString("Older output was dropped: the Output keeps the last %1 lines.").arg(m_lineLimit));
        m_note->show();
    }
    memOutput->verticalScrollBar()->setValue(memOutput->verticalScrollBar()->maximum());
}

void TOutputPanel::Clear()
{
    memOutput->clear();
    m_note->hide();
}

bool TOutputPanel::IsEmpty() const { return memOutput->document()->isEmpty(); }

QString TOutputPanel::Text() const { return memOutput->toPlainText(); }

void TOutputPanel::CopySelection()
{
    const QString selected = memOutput->textCursor().selection().toPlainText();
    if (!selected.isEmpty())
        QApplication::clipboard()->setText(selected);
}

void TOutputPanel::SelectFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, memOutput->font(), this);
    if (ok)
        memOutput->setFont(font);
}

void TOutputPanel::LoadFont(TDefaultConfig& config)
{
    TFontSpec spec;
    TextToFont(spec, config.ValueString(Item::OutputFont));
    m_fontColor = spec.Color;
    m_fontCharset = spec.Charset;
    QFont font = FontSpecToQFont(spec);
    font.setStyleHint(QFont::Monospace);
    memOutput->setFont(font);
    QPalette palette = memOutput->palette();
    palette.setColor(QPalette::Text, ColorToQColor(spec.Color, palette));
    memOutput->setPalette(palette);
}

void TOutputPanel::SaveFont(TDefaultConfig& config) const
{
    config.WriteValue(Item::OutputFont, SettingValue(FontToText(QFontToFontSpec(memOutput->font(), m_fontColor, m_fontCharset))));
}

void TOutputPanel::SetLineLimit(int lines)
{
    m_lineLimit = lines;
    memOutput->setMaximumBlockCount(lines > 0 ? lines : 0);
}
