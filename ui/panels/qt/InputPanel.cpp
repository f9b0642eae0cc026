// The Input Data panel.
#include "ui/panels/qt/InputPanel.h"

#include "config/Config.h"
#include "config/Items.h"
#include "ui/panels/qt/ConsolePanel.h"
#include "ui/panels/qt/PanelCommand.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QVBoxLayout>

TInputPanel::TInputPanel(TDefaultConfig* config, QWidget* parent) : QWidget(parent), m_config(config)
{
    setObjectName("InputPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    memInput = new QsciScintilla(this);
    memInput->setObjectName("memInput");
    memInput->setUtf8(true);
    memInput->setFrameShape(QFrame::NoFrame);
    for (int margin = 0; margin < 3; ++margin)
        memInput->setMarginWidth(margin, 0);
    UseConsoleFont(*memInput);
    layout->addWidget(memInput);

    popInput = new QMenu(this);
    popInput->setObjectName("popInput");
    actInputUndo = AddPanelCommand(this, popInput, "actInputUndo", [this] { memInput->undo(); });
    actInputRedo = AddPanelCommand(this, popInput, "actInputRedo", [this] { memInput->redo(); });
    actInputCut = AddPanelCommand(this, popInput, "actInputCut", [this] { memInput->cut(); });
    actInputCopy = AddPanelCommand(this, popInput, "actInputCopy", [this] { memInput->copy(); });
    actInputPaste = AddPanelCommand(this, popInput, "actInputPaste", [this] { memInput->paste(); });
    actInputClear = AddPanelCommand(this, popInput, "actInputClear", [this] { ClearInput(); });
    actInputSelectAll = AddPanelCommand(this, popInput, "actInputSelectAll", [this] { memInput->selectAll(); });
    actEnableInput = new QAction("Enabled", this);
    actEnableInput->setObjectName("actEnableInput");
    actEnableInput->setCheckable(true);
    actEnableInput->setChecked(m_config ? m_config->ValueBool(Item::EnableInput) : true);
    connect(actEnableInput, &QAction::toggled, this, &TInputPanel::EnableInputToggled);
    memInput->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memInput, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateActions();
        popInput->popup(memInput->mapToGlobal(at));
    });
}

void TInputPanel::UpdateActions()
{
    actInputUndo->setEnabled(memInput->isUndoAvailable());
    actInputRedo->setEnabled(memInput->isRedoAvailable());
    actInputCut->setEnabled(memInput->hasSelectedText());
    actInputCopy->setEnabled(memInput->hasSelectedText());
    actInputPaste->setEnabled(memInput->SendScintilla(QsciScintilla::SCI_CANPASTE) != 0);
}

QString TInputPanel::InputText() const
{
    QStringList lines = memInput->text().split(QRegularExpression("\r\n|\r|\n"));
    return lines.join("\r\n");
}

void TInputPanel::ClearInput()
{
    if (memInput->hasSelectedText())
        memInput->removeSelectedText();
    else
        memInput->clear();
}

void TInputPanel::EnableInputToggled(bool on)
{
    if (m_config)
        m_config->WriteValue(Item::EnableInput, SettingValue(on));
}

void TInputPanel::UseEnableInput(QAction* shared)
{
    if (!shared || shared == actEnableInput)
        return;
    shared->setCheckable(true);
    shared->setChecked(actEnableInput->isChecked());
    connect(shared, &QAction::toggled, this, &TInputPanel::EnableInputToggled);
    delete actEnableInput;
    actEnableInput = shared;
}
