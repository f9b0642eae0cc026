#include "ui/qt/InputPanel.h"

#include "config/Config.h"
#include "config/Items.h"
#include "ui/qt/ConsolePanel.h"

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
    const auto make = [this](const char* name, const QString& caption, const QKeySequence& key, auto fn) {
        auto* a = new QAction(caption, this);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut);  // the control has these keys itself
        connect(a, &QAction::triggered, this, fn);
        popInput->addAction(a);
        return a;
    };
    actInputUndo = make("actInputUndo", "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { memInput->undo(); });
    actInputRedo = make("actInputRedo", "&Redo", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z), [this] { memInput->redo(); });
    actInputCut = make("actInputCut", "&Cut", QKeySequence(Qt::CTRL | Qt::Key_X), [this] { memInput->cut(); });
    actInputCopy = make("actInputCopy", "C&opy", QKeySequence(Qt::CTRL | Qt::Key_C), [this] { memInput->copy(); });
    actInputPaste = make("actInputPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), [this] { memInput->paste(); });
    actInputClear = make("actInputClear", "C&lear", QKeySequence(), [this] { ClearInput(); });
    actInputSelectAll = make("actInputSelectAll", "&SelectAll", QKeySequence(Qt::CTRL | Qt::Key_A), [this] { memInput->selectAll(); });
    actEnableInput = new QAction("Enabled", this);
    actEnableInput->setObjectName("actEnableInput");
    actEnableInput->setCheckable(true);
    actEnableInput->setChecked(m_config ? m_config->ValueBool(Item::EnableInput) : true);
    connect(actEnableInput, &QAction::toggled, this, [this](bool on) {
        if (m_config)
            m_config->WriteValue(Item::EnableInput, SettingValue(on));
    });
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
