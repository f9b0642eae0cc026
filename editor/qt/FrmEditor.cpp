#include "editor/qt/FrmEditor.h"

#include "app/qt/AppIcons.h"
#include "app/qt/MessageBoxes.h"
#include "config/Config.h"
#include "config/Items.h"
#include "config/SettingEncodings.h"
#include "config/qt/SettingColors.h"
#include "editor/EditorOptions.h"
#include "editor/SourceForm.h"
#include "editor/qt/EditorHost.h"
#include "editor/qt/EditorTexts.h"
#include "editor/qt/StreakSynEdit.h"
#include "project/ProjectModel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QStatusBar>
#include <QToolButton>

namespace {

TTabDrag g_drag;
bool g_dragging = false;



// The editor windows that the project model opens its pages in, installed for every program that has them.
class TEditorWindowFactory final : public IPageWindowFactory {
public:
    IPageWindow* NewWindow(bool shown, bool maximized) override { return new TfrmEditor(shown, maximized); }
    void BeginRedrawLock() override
    {
        if (EditorHost)
            EditorHost->BeginRedrawLock();
    }
    void EndRedrawLock() override
    {
        if (EditorHost)
            EditorHost->EndRedrawLock();
    }
};

TEditorWindowFactory g_windowFactory;
[[maybe_unused]] const bool g_windowFactoryInstalled = (PageWindows = &g_windowFactory, true);

}  // namespace

// ---- TBevelPanel ----

TBevelPanel::TBevelPanel(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    resize(185, 41);
}

// ---- TEditorTabBar ----

const char* TEditorTabBar::MimeType = "application/x-velmo-editor-tab";

TEditorTabBar::TEditorTabBar(TfrmEditor& owner) : QTabBar(&owner), m_owner(owner)
{
    setAcceptDrops(true);
    setExpanding(false);
    setDocumentMode(true);
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
}

TCustomSource* TEditorTabBar::EntryAt(int index) const
{
    return index < 0 || index >= count() ? nullptr : static_cast<TCustomSource*>(tabData(index).value<void*>());
}

int TEditorTabBar::IndexOfEntry(const TCustomSource* entry) const
{
    for (int i = count() - 1; i >= 0; --i)
        if (EntryAt(i) == entry)
            return i;
    return -1;
}

int TEditorTabBar::DropIndexAt(const QPoint& pos) const
{
    const int index = tabAt(pos);
    if (index < 0)
        return pos.x() < 0 ? 0 : count();
    return pos.x() > tabRect(index).center().x() ? index + 1 : index;
}

namespace {

class TFrameDropFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDropEvent*>(event);
            if (!e->mimeData()->hasFormat(TEditorTabBar::MimeType) || !g_dragging)
                return false;
            e->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            if (!e->mimeData()->hasFormat(TEditorTabBar::MimeType) || !g_dragging || !g_drag.SourceBar)
                return false;
            e->acceptProposedAction();
            if (TCustomSource* entry = g_drag.SourceBar->EntryAt(g_drag.SourceIndex))
                entry->MoveToWindow(nullptr, nullptr);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

}  // namespace

void TEditorTabBar::AcceptDropsOnFrame(QWidget* frame)
{
    frame->setAcceptDrops(true);
    frame->installEventFilter(new TFrameDropFilter(frame));
}

void TEditorTabBar::mousePressEvent(QMouseEvent* e)
{
    m_pressPos = e->position().toPoint();
    m_pressIndex = e->button() == Qt::LeftButton ? tabAt(m_pressPos) : -1;
    QTabBar::mousePressEvent(e);
}

void TEditorTabBar::mouseMoveEvent(QMouseEvent* e)
{
    if (m_pressIndex < 0 || !(e->buttons() & Qt::LeftButton) ||
        (e->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance()) {
        QTabBar::mouseMoveEvent(e);
        return;
    }
    g_drag = TTabDrag{this, m_pressIndex, -1};
    g_dragging = true;
    m_pressIndex = -1;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(MimeType, QByteArray());
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
    g_dragging = false;
    g_drag = TTabDrag{};
}

void TEditorTabBar::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (tabAt(e->position().toPoint()) >= 0) {
        m_owner.ToggleMaximized();
        return;
    }
    QTabBar::mouseDoubleClickEvent(e);
}

void TEditorTabBar::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(MimeType) && g_dragging && g_drag.SourceBar)
        e->acceptProposedAction();
    else
        e->ignore();
}

void TEditorTabBar::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->mimeData()->hasFormat(MimeType) && g_dragging && g_drag.SourceBar)
        e->acceptProposedAction();
    else
        e->ignore();
}

void TEditorTabBar::dropEvent(QDropEvent* e)
{
    if (!g_dragging || !g_drag.SourceBar) {
        e->ignore();
        return;
    }
    const int dropIndex = DropIndexAt(e->position().toPoint());
    e->acceptProposedAction();
    if (g_drag.SourceBar == this) {
        m_owner.MoveTab(g_drag.SourceIndex, dropIndex);
        return;
    }
    TCustomSource* entry = g_drag.SourceBar->EntryAt(g_drag.SourceIndex);
    if (!entry)
        return;
    TTabDrag drag = g_drag;
    drag.DropIndex = dropIndex;
    entry->MoveToWindow(&drag, &m_owner);
}

void TEditorTabBar::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = EditorHost ? EditorHost->PagesMenu() : nullptr;
    if (!menu)
        return;
    TCustomSource* entry = EntryAt(tabAt(e->pos()));
    EditorHost->SetPagesMenuEntry(entry ? entry : m_owner.ShownEntry());
    menu->exec(e->globalPos());
}

// ---- TfrmEditor ----

TfrmEditor::TfrmEditor(bool createShown, bool createMaximized)
    : TfrmWidgetBase(nullptr), m_createShown(createShown), m_createMaximized(createMaximized)
{
    setWindowIcon(VelmoMainIcon());
    m_tabEditor = new TEditorTabBar(*this);
    m_bevelPanel1 = new TBevelPanel(this);
    m_pages = new QStackedLayout(m_bevelPanel1);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_sbrEditor = new QStatusBar(this);
    m_sbrEditor->setSizeGripEnabled(false);
    m_sbrEditor->hide();

    m_statusEditor = new QWidget(m_sbrEditor);
    auto* row = new QHBoxLayout(m_statusEditor);
    row->setContentsMargins(0, 0, 0, 0);
    const auto separator = [this, row]() {
        auto* line = new QFrame(m_statusEditor);
        line->setFrameShape(QFrame::VLine);
        row->addWidget(line);
    };
    m_statusPosition = new QLabel(m_statusEditor);
    m_statusPosition->setToolTip("Cursor position");
    m_statusPosition->setFixedWidth(80);
    m_statusPosition->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusState = new QLabel(m_statusEditor);
    m_statusState->setToolTip("Modified state");
    m_statusState->setFixedWidth(80);
    m_statusMode = new QToolButton(m_statusEditor);
    m_statusMode->setToolTip("Insert mode");
    m_statusMode->setPopupMode(QToolButton::InstantPopup);
    m_statusMode->setAutoRaise(true);
    m_statusSelMode = new QToolButton(m_statusEditor);
    m_statusSelMode->setToolTip("Selection mode");
    m_statusSelMode->setPopupMode(QToolButton::InstantPopup);
    m_statusSelMode->setAutoRaise(true);
    // The drop-downs show the main window's mode commands (with their check marks) when it has them.
    const auto command = [](const char* id) -> QAction* {
        return EditorHost && EditorHost->CommandAction ? EditorHost->CommandAction(id) : nullptr;
    };
    auto* modeMenu = new QMenu(m_statusMode);
    auto* selMenu = new QMenu(m_statusSelMode);
    if (command("actEditorModeInsert")) {
        modeMenu->addActions({command("actEditorModeInsert"), command("actEditorModeOverwrite")});
        selMenu->addActions({command("actEditorSelModeNormal"), command("actEditorSelModeLine"),
                             command("actEditorSelModeColumn")});
    } else {
        modeMenu->addAction(edtext::strInsert(), this, [this]() {
            if (m_shownEntry && EditorControl(m_shownEntry))
                EditorControl(m_shownEntry)->SetInsertMode(true);
        });
        modeMenu->addAction(edtext::strOverwrite(), this, [this]() {
            if (m_shownEntry && EditorControl(m_shownEntry))
                EditorControl(m_shownEntry)->SetInsertMode(false);
        });
        const std::pair<QString, TSelectionMode> selModes[] = {{edtext::strSelNormal(), TSelectionMode::Normal},
                                                               {edtext::strSelLine(), TSelectionMode::Line},
                                                               {edtext::strSelColumn(), TSelectionMode::Column}};
        for (const auto& [caption, mode] : selModes)
            selMenu->addAction(caption, this, [this, mode = mode]() {
                if (m_shownEntry && EditorControl(m_shownEntry))
                    EditorControl(m_shownEntry)->SetSelectionMode(mode);
            });
    }
    m_statusMode->setMenu(modeMenu);
    m_statusSelMode->setMenu(selMenu);
    m_statusForm = new QToolButton(m_statusEditor);
    m_statusForm->setToolTip("Source form");
    m_statusForm->setPopupMode(QToolButton::InstantPopup);
    m_statusForm->setAutoRaise(true);
    m_formMenu = new QMenu(this);
    auto* forms = new QActionGroup(m_formMenu);
    const std::pair<QAction**, std::optional<TSourceForm>> formChoices[] = {
        {&m_formByName, std::nullopt}, {&m_formFixed, TSourceForm::Fixed}, {&m_formFree, TSourceForm::Free}};
    for (const auto& [action, form] : formChoices) {
        *action = m_formMenu->addAction(QString());
        (*action)->setCheckable(true);
        forms->addAction(*action);
        connect(*action, &QAction::triggered, this, [this, form = form]() { ChooseSourceForm(form); });
    }
    connect(m_formMenu, &QMenu::aboutToShow, this, &TfrmEditor::UpdateFormMenu);
    m_statusForm->setMenu(m_formMenu);
    UpdateFormMenu();
    row->addWidget(m_statusPosition);
    separator();
    row->addWidget(m_statusState);
    separator();
    row->addWidget(m_statusMode);
    separator();
    row->addWidget(m_statusSelMode);
    separator();
    row->addWidget(m_statusForm);
    m_sbrEditor->addWidget(m_statusEditor);

    connect(m_tabEditor, &QTabBar::currentChanged, this, &TfrmEditor::OnTabChosen);

    QMdiArea* area = EditorHost ? EditorHost->MdiArea() : nullptr;
    if (area) {
        m_subWindow = area->addSubWindow(this);
        m_subWindow->setAttribute(Qt::WA_DeleteOnClose);
        // No stock system menu: its shortcuts (Ctrl+W) would close the window with all its pages at once.
        m_subWindow->setSystemMenu(nullptr);
        m_subWindow->setWindowIcon(VelmoMainIcon());
        m_subWindow->installEventFilter(this);
        m_subWindow->resize(area->width() * 3 / 4, area->height() * 3 / 4);
        if (createMaximized) {
            m_subWindow->setWindowState(Qt::WindowMaximized);
            if (createShown)
                m_subWindow->showMaximized();
        } else if (createShown) {
            m_subWindow->show();
        }
    } else if (createShown) {
        show();
    }
    if (EditorHost)
        EditorHost->RefreshStatusBar();
}

TfrmEditor::~TfrmEditor()
{
    // Entries that still point here lose their window (their controls go with this window).
    for (int i = m_tabEditor->count() - 1; i >= 0; --i)
        if (TCustomSource* entry = m_tabEditor->EntryAt(i)) {
            entry->WindowClosed();
        }
    if (EditorHost)
        EditorHost->RefreshStatusBar();
}

bool TfrmEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_subWindow && event->type() == QEvent::WindowActivate) {
        if (EditorHost) {
            EditorHost->RefreshStatusBar();
            if (m_shownEntry)
                EditorHost->SelectInFiles(m_shownEntry);
        }
    }
    return TfrmWidgetBase::eventFilter(watched, event);
}

IPage* TfrmEditor::NewPage(TCustomSource* entry, IPage* handedOver)
{
    // A control handed over has been cut loose from its old window (ReleasePage).
    TStreakSynEdit* control =
        handedOver ? static_cast<TStreakSynEdit*>(handedOver) : new TStreakSynEdit(m_bevelPanel1);
    control->Entry = entry;
    control->SetSourceKind(entry->SourceKind());
    control->FormMenu = m_formMenu;
    connect(control, &TStreakSynEdit::PageTextChanged, this, &TfrmEditor::ClearErrorLines);
    connect(control, &TStreakSynEdit::StatusChanged, this, [this, control](int changes) { OnStatusChange(control, changes); });
    control->ReplacePrompt = [this](const QString& text) { return AskReplace(text); };
    control->ContextMenu = EditorHost ? EditorHost->EditorMenu() : nullptr;
    control->setParent(m_bevelPanel1);
    m_pages->addWidget(control);
    for (int line : m_errorLines)
        control->AddErrorMark(line);
    ApplyEditorSettings(control);
    return control;
}

int TfrmEditor::AddTab(TCustomSource* entry, int position)
{
    const QString caption = QString::fromStdString(entry->DisplayName());
    m_choosing = true;
    const int index = position < 0 || position > m_tabEditor->count() ? m_tabEditor->addTab(caption)
                                                                        : m_tabEditor->insertTab(position, caption);
    m_tabEditor->setTabData(index, QVariant::fromValue<void*>(entry));
    if (m_shownEntry)
        m_tabEditor->setCurrentIndex(m_tabEditor->IndexOfEntry(m_shownEntry));
    m_choosing = false;
    return index;
}

int TfrmEditor::PageCount() const { return m_tabEditor->count(); }

TCustomSource* TfrmEditor::PageEntry(int index) const { return m_tabEditor->EntryAt(index); }

void TfrmEditor::OnTabChosen(int index)
{
    if (m_choosing)
        return;
    if (TCustomSource* entry = m_tabEditor->EntryAt(index))
        ShowEntry(entry);
}

// The model's pages as the editor's own controls and windows.
TStreakSynEdit* EditorControl(const TCustomSource* entry) { return static_cast<TStreakSynEdit*>(entry->Page()); }
TfrmEditor* EditorWindow(const TCustomSource* entry) { return static_cast<TfrmEditor*>(entry->PageWindow()); }
TfrmEditor* EditorWindow(const TProject* project) { return static_cast<TfrmEditor*>(project->PageWindow()); }

void TfrmEditor::Activate()
{
    if (!m_subWindow)
        return;
    m_subWindow->show();
    if (QMdiArea* area = m_subWindow->mdiArea())
        area->setActiveSubWindow(m_subWindow);
}

void TfrmEditor::CloseWindow()
{
    if (m_subWindow)
        m_subWindow->close();
}

bool TfrmEditor::IsActiveWindow() const
{
    QMdiArea* area = EditorHost ? EditorHost->MdiArea() : nullptr;
    return !area || !m_subWindow || area->activeSubWindow() == m_subWindow;
}

void TfrmEditor::ShowEntry(TCustomSource* entry)
{
    if (entry && EditorWindow(entry) && EditorWindow(entry) != this) {
        EditorWindow(entry)->ShowEntry(entry);
        return;
    }
    const bool chosen = entry != m_shownEntry;
    if (chosen) {
        m_shownEntry = entry;
        if (entry) {
            m_choosing = true;
            m_tabEditor->setCurrentIndex(m_tabEditor->IndexOfEntry(entry));
            m_choosing = false;
            if (TStreakSynEdit* control = EditorControl(entry)) {
                m_pages->setCurrentWidget(control);
                control->setFocus();
                control->RaiseStatusChange(scAll);
            }
            UpdateCaption();
            if (EditorHost)
                EditorHost->SelectInFiles(entry);
        }
    }
    const bool activated = m_shownEntry && m_subWindow && !IsActiveWindow();
    if (activated) {
        if (!m_subWindow->isVisible())
            m_subWindow->show();
        if (QMdiArea* area = m_subWindow->mdiArea())
            area->setActiveSubWindow(m_subWindow);
    }
    // A page made just now is not on screen yet when it is chosen (a hidden widget takes no focus), and an
    // activated window gives the focus back to what it last had: typing must reach the page shown.
    if ((chosen || activated) && m_shownEntry)
        if (TStreakSynEdit* control = EditorControl(m_shownEntry))
            QMetaObject::invokeMethod(control, [control] { control->setFocus(); }, Qt::QueuedConnection);
}

void TfrmEditor::RemovePage(TCustomSource* entry)
{
    const int index = m_tabEditor->IndexOfEntry(entry);
    if (index < 0)
        return;
    TCustomSource* next = m_shownEntry;
    if (entry == m_shownEntry) {
        next = m_tabEditor->EntryAt(index + 1);
        if (!next)
            next = m_tabEditor->EntryAt(index - 1);
        if (!next && EditorHost && entry->Project() && entry->Project()->ProjectSource())
            EditorHost->SelectInFiles(entry->Project()->ProjectSource());
        m_shownEntry = nullptr;
    }
    m_choosing = true;
    m_tabEditor->removeTab(index);
    m_choosing = false;
    if (EditorControl(entry))
        m_pages->removeWidget(EditorControl(entry));
    ShowEntry(next);
    if (m_tabEditor->count() == 0 && !m_released) {
        m_released = true;
        if (m_subWindow)
            m_subWindow->deleteLater();
        else
            deleteLater();
    }
}

void TfrmEditor::FreePage(TCustomSource* entry)
{
    TStreakSynEdit* control = EditorControl(entry);
    RemovePage(entry);
    entry->PageFreed();
    delete control;
}

void TfrmEditor::ReleasePage(TCustomSource* entry)
{
    const int index = m_tabEditor->IndexOfEntry(entry);
    if (index < 0)
        return;
    if (TStreakSynEdit* control = EditorControl(entry)) {
        m_pages->removeWidget(control);
        disconnect(control, nullptr, this, nullptr);
    }
    RemovePage(entry);
}

void TfrmEditor::UpdateCaption()
{
    if (!m_shownEntry)
        return;
    QString caption;
    TProject* project = m_shownEntry->Project();
    if (project && !project->StandAlone() && project->ProjectSource())
        caption = QString::fromStdString(project->ProjectSource()->DisplayName()) + " - ";
    caption += QString::fromStdString(m_shownEntry->DisplayName());
    if (m_shownEntry->LinkIndex() != -1)
        caption += ":" + QString::number(m_shownEntry->LinkIndex() + 1);
    setWindowTitle(caption);
}

void TfrmEditor::EntryRenamed(TCustomSource* entry)
{
    if (TStreakSynEdit* control = EditorControl(entry))
        control->SetSourceKind(entry->SourceKind());
    if (entry == m_shownEntry)
        UpdateCaption();
    const int index = m_tabEditor->IndexOfEntry(entry);
    if (index >= 0)
        m_tabEditor->setTabText(index, QString::fromStdString(entry->DisplayName()));
}

void TfrmEditor::NextPage()
{
    const int index = m_tabEditor->currentIndex();
    QMdiArea* area = m_subWindow ? m_subWindow->mdiArea() : nullptr;
    if (index >= 0 && index < m_tabEditor->count() - 1)
        ShowEntry(m_tabEditor->EntryAt(index + 1));
    else if (area && area->subWindowList().size() > 1)
        area->activateNextSubWindow();
    else
        ShowEntry(m_tabEditor->EntryAt(0));
}

void TfrmEditor::PreviousPage()
{
    const int index = m_tabEditor->currentIndex();
    QMdiArea* area = m_subWindow ? m_subWindow->mdiArea() : nullptr;
    if (index > 0)
        ShowEntry(m_tabEditor->EntryAt(index - 1));
    else if (area && area->subWindowList().size() > 1)
        area->activatePreviousSubWindow();
    else
        ShowEntry(m_tabEditor->EntryAt(m_tabEditor->count() - 1));
}

void TfrmEditor::MarkErrorLine(int line)
{
    if (std::find(m_errorLines.begin(), m_errorLines.end(), line) != m_errorLines.end())
        return;
    m_errorLines.push_back(line);
    TAttributeSpec attribute;
    TextToAttribute(attribute, IniConfig ? IniConfig->ValueString(Item::HighlightErrorLine) : std::string());
    const QColor bg = attribute.Background == clNone ? QColor(0x80, 0, 0) : ColorToQColor(attribute.Background);
    // A background chosen without a text colour still gets text that reads on it.
    const QColor fg = attribute.Foreground == clNone ? ReadableTextOn(bg) : ColorToQColor(attribute.Foreground);
    for (int i = 0; i < m_tabEditor->count(); ++i)
        if (TStreakSynEdit* control = EditorControl(m_tabEditor->EntryAt(i))) {
            control->SetErrorLineColors(fg, bg);
            control->AddErrorMark(line);
        }
}

void TfrmEditor::ClearErrorLines()
{
    if (m_errorLines.empty())
        return;
    m_errorLines.clear();
    for (int i = 0; i < m_tabEditor->count(); ++i)
        if (TStreakSynEdit* control = EditorControl(m_tabEditor->EntryAt(i)))
            control->ClearErrorMarks();
}

bool TfrmEditor::GetStatusbarVisible() const { return !m_sbrEditor->isHidden(); }

void TfrmEditor::SetStatusbarVisible(bool visible)
{
    if (visible == GetStatusbarVisible())
        return;
    m_sbrEditor->setVisible(visible);
    Relayout();
}

void TfrmEditor::ApplyEditorSettings(TStreakSynEdit* control)
{
    if (!control)
        return;
    TDefaultConfig defaults;
    const TEditorOptions options = TEditorOptions::Read(IniConfig ? *static_cast<TDefaultConfig*>(IniConfig) : defaults);
    QsciLexer* lexer = nullptr;
    if (options.SyntaxHighlight)
        lexer = control->lexer() ? control->lexer() : (EditorHost ? EditorHost->CreateHighlighter(control) : nullptr);
    control->ApplyOptions(options, lexer);
    SetStatusbarVisible(!options.MergeStatusbar);
    if (!m_errorLines.empty())
        control->viewport()->update();
}

void TfrmEditor::MoveTab(int from, int dropIndex)
{
    if (from < 0 || from >= m_tabEditor->count())
        return;
    // The gaps just before and just after the dragged tab leave it where it is.
    if (dropIndex == from || dropIndex == from + 1)
        return;
    const int to = dropIndex < from ? dropIndex : dropIndex - 1;
    if (to < 0 || to >= m_tabEditor->count())
        return;
    TCustomSource* active = m_tabEditor->EntryAt(m_tabEditor->currentIndex());
    if (EditorHost)
        EditorHost->BeginRedrawLock();
    m_choosing = true;
    m_tabEditor->moveTab(from, to);
    m_tabEditor->setCurrentIndex(m_tabEditor->IndexOfEntry(active));
    m_choosing = false;
    if (EditorHost)
        EditorHost->EndRedrawLock();
}

void TfrmEditor::ToggleMaximized()
{
    QWidget* w = m_subWindow ? static_cast<QWidget*>(m_subWindow) : this;
    if (w->isMaximized())
        w->showNormal();
    else
        w->showMaximized();
}

QString TfrmEditor::StatusPositionText() const { return m_statusPosition->text(); }
QString TfrmEditor::StatusStateText() const { return m_statusState->text(); }
QString TfrmEditor::StatusModeText() const { return m_statusMode->text(); }
QString TfrmEditor::StatusSelModeText() const { return m_statusSelMode->text(); }
QString TfrmEditor::StatusFormText() const { return m_statusForm->text(); }

void TfrmEditor::UpdateFormMenu()
{
    m_formMenu->setTitle(edtext::Text(strSourceForm));
    m_formByName->setText(edtext::Text(strFormByFileName));
    m_formFixed->setText(edtext::Text(strFixedForm));
    m_formFree->setText(edtext::Text(strFreeForm));
    const std::optional<TSourceForm> chosen = m_shownEntry ? m_shownEntry->SourceFormChoice() : std::nullopt;
    m_formMenu->setEnabled(m_shownEntry != nullptr);
    (chosen ? *chosen == TSourceForm::Free ? m_formFree : m_formFixed : m_formByName)->setChecked(true);
}

void TfrmEditor::ChooseSourceForm(std::optional<TSourceForm> form)
{
    if (!m_shownEntry)
        return;
    m_shownEntry->SetSourceFormChoice(form);
    const TSourceKind kind = m_shownEntry->SourceKind();
    for (int i = 0; i < m_tabEditor->count(); ++i)
        if (TCustomSource* entry = m_tabEditor->EntryAt(i); entry && entry->IsFile(m_shownEntry->FileName()))
            if (TStreakSynEdit* control = EditorControl(entry))
                control->SetSourceKind(kind);
    UpdateFormMenu();
}

void TfrmEditor::OnStatusChange(TStreakSynEdit* control, int changes)
{
    if (!m_shownEntry || EditorControl(m_shownEntry) != control)
        return;
    if (changes & (scCaretX | scCaretY))
        m_statusPosition->setText(QString::asprintf("%3d : %3d   ", control->CaretLine(), control->CaretColumn()));
    if (changes & scModified)
        m_statusState->setText(control->Modified() ? edtext::strModified() : QString());
    if (changes & scInsertMode)
        m_statusMode->setText(control->InsertMode() ? edtext::strInsert() : edtext::strOverwrite());
    if (changes & scSourceForm)
        m_statusForm->setText(control->SourceKind().Form == TSourceForm::Free ? edtext::Text(strFreeForm)
                                                                             : edtext::Text(strFixedForm));
    if (changes & scSelectionMode) {
        switch (control->SelectionMode()) {
        case TSelectionMode::Normal: m_statusSelMode->setText(edtext::strSelNormal()); break;
        case TSelectionMode::Line: m_statusSelMode->setText(edtext::strSelLine()); break;
        case TSelectionMode::Column: m_statusSelMode->setText(edtext::strSelColumn()); break;
        }
    }
}

int TfrmEditor::AskReplace(const QString& findText)
{
    return ShowMessageBox(edtext::Format(edtext::strMsgReplaceOccurrence(), findText), msg::Confirmation,
                          msg::Bit(msg::Yes) | msg::Bit(msg::No) | msg::Bit(msg::Cancel) | msg::Bit(msg::YesToAll));
}

void TfrmEditor::resizeEvent(QResizeEvent* event)
{
    TfrmWidgetBase::resizeEvent(event);
    Relayout();
}

void TfrmEditor::Relayout()
{
    const int w = width(), h = height();
    m_tabEditor->setGeometry(0, 0, w + 2, 26);
    const int status = GetStatusbarVisible() ? m_sbrEditor->sizeHint().height() : 0;
    if (status)
        m_sbrEditor->setGeometry(0, h - status, w, status);
    m_bevelPanel1->setGeometry(0, 24, w, std::max(0, h - 24 - status));
}

void TfrmEditor::closeEvent(QCloseEvent* event)
{
    const bool wasClosingSeveral = ClosingSeveral;
    QMdiArea* area = m_subWindow ? m_subWindow->mdiArea() : nullptr;
    if (!ClosingSeveral && (m_tabEditor->count() > 1 || (area && area->subWindowList().size() > 1)))
        ClosingSeveral = true;
    bool dontAsk = false;
    m_released = true;  // the window closes itself below; emptying it must not free it twice
    for (int i = m_tabEditor->count() - 1; i >= 0; --i) {
        TCustomSource* entry = m_tabEditor->EntryAt(i);
        ShowEntry(entry);
        if (!entry->Close(dontAsk, false)) {
            ClosingSeveral = wasClosingSeveral;
            m_released = false;
            event->ignore();
            return;
        }
    }
    ClosingSeveral = wasClosingSeveral;
    event->accept();
}
