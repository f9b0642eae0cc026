#include "ui/qt/MainWindow.h"

#include "app/StartupTexts.h"
#include "app/qt/MessageBoxes.h"
#include "editor/SynFortranSyn.h"
#include "editor/qt/EditorTexts.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/SearchDialogs.h"
#include "editor/qt/StreakSynEdit.h"
#include "project/qt/ProjectModel.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(QWidget* parent) : TfrmBase(parent), m_mdi(new QMdiArea(this))
{
    setObjectName("frmMain");
    setWindowTitle(starttext::ApplicationTitle);
    setCentralWidget(m_mdi);
    resize(900, 650);
    TEditorTabBar::AcceptDropsOnFrame(m_mdi->viewport());
    EditorHost = this;
    m_synFortranSyn = std::make_unique<TSynFortranSyn>();
    m_synFortranSyn->LoadAttributes();
    m_search = std::make_unique<TSearchCommands>(this);
    m_projects = std::make_unique<TProjectManager>();
    m_projects->OnSaveSourceQuery = [this](TCustomSource* entry, bool& saved) { saved = SaveEntry(entry, false); };
    m_projects->OnCloseSourceQuery = [this](TCustomSource* entry, bool& canClose, bool& dontAsk) {
        if (!entry->GetModified())
            return;
        QString text = edtext::strSaveChanges();
        if (text.contains("%s"))
            text = edtext::Format(text, QString::fromStdString(entry->DisplayName()));
        else
            text += "\r\n\r\n" + QString::fromStdString(entry->DisplayName()) + "\r\n";
        msg::Buttons buttons = msg::YesNoCancel;
        if (ClosingSeveral)
            buttons |= msg::Bit(msg::NoToAll);
        switch (ShowMessageBox(text, msg::Confirmation, buttons)) {
        case msg::mrCancel:
            ClosingSeveral = false;
            canClose = false;
            break;
        case msg::mrYes:
            canClose = SaveEntry(entry, false);
            break;
        case msg::mrNoToAll:
            dontAsk = true;
            break;
        default:
            break;
        }
    };
    AddEditorShortcuts();
}

void TfrmMain::AddEditorShortcuts()
{
    // Keys for the page commands until the menus and toolbars carry them.
    const auto add = [this](const QKeySequence& key, auto command) {
        auto* action = new QAction(this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, command);
        addAction(action);
    };
    const auto onPage = [this](auto command) {
        return [this, command]() {
            if (TStreakSynEdit* page = ActiveEditorControl())
                command(*page);
        };
    };
    add(QKeySequence::New, [this]() { NewSource(); });
    add(QKeySequence::Save, [this]() {
        if (TStreakSynEdit* page = ActiveEditorControl(); page && page->Entry)
            SaveEntry(page->Entry, false);
    });
    add(QKeySequence::Find, onPage([this](TStreakSynEdit& p) { m_search->Find(p); }));
    add(QKeySequence(Qt::CTRL | Qt::Key_R), onPage([this](TStreakSynEdit& p) { m_search->Replace(p); }));
    add(QKeySequence(Qt::Key_F3), onPage([this](TStreakSynEdit& p) { m_search->SearchAgain(p); }));
    add(QKeySequence(Qt::CTRL | Qt::Key_G), onPage([this](TStreakSynEdit& p) { m_search->GoTo(p); }));
    const auto editorWindow = [this]() -> TfrmEditor* {
        QMdiSubWindow* sub = m_mdi->activeSubWindow();
        return sub ? qobject_cast<TfrmEditor*>(sub->widget()) : nullptr;
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_Tab), [editorWindow]() {
        if (TfrmEditor* w = editorWindow())
            w->NextPage();
    });
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), [editorWindow]() {
        if (TfrmEditor* w = editorWindow())
            w->PreviousPage();
    });
}

TfrmMain::~TfrmMain()
{
    // The editor windows go first; the model outlives them.
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        delete sub;
    m_search.reset();
    m_projects.reset();
    if (EditorHost == this)
        EditorHost = nullptr;
}

int TfrmMain::OpenFiles(const QStringList& files)
{
    int opened = 0;
    for (const QString& file : files) {
        // Only regular files: a pipe or a device would never end reading.
        if (QFileInfo(file).isFile() && OpenFile(file))
            ++opened;
    }
    return opened;
}

bool TfrmMain::OpenFile(const QString& file)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    try {
        ProjectManager->ActiveProject()->AddSource(path.toStdString(), true, true);
    } catch (const EFileError& e) {
        ShowMessageBox(QString::fromStdString(e.what()), msg::Error, msg::Bit(msg::OK));
        return false;
    }
    return true;
}

void TfrmMain::NewSource() { ProjectManager->ActiveProject()->AddSource(std::string(), true, true); }

void TfrmMain::BringToFront()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

bool TfrmMain::SaveEntry(TCustomSource* entry, bool askName)
{
    std::string name;
    if (askName || !entry->ExistsOnDisk()) {
        QString filter = edtext::FileDialogFilter(strVelmo2Dialog);
        const bool project = entry->Project() && entry == entry->Project()->ProjectSource();
        if (project)
            filter = "Velmo Projects (*.fpr);;" + filter;
        const QString chosen = QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(entry->DisplayName()), filter);
        if (chosen.isEmpty())
            return false;
        name = chosen.toStdString();
    }
    try {
        return entry->SaveAs(name);
    } catch (const EFileError& e) {
        ShowMessageBox(QString::fromStdString(e.what()), msg::Error, msg::Bit(msg::OK));
        return false;
    }
}

bool TfrmMain::CloseAll()
{
    bool dontAsk = false;
    for (int i = ProjectManager->ProjectCount() - 1; i >= 0; --i) {
        TProject* p = ProjectManager->ProjectAt(i);
        if (!p->StandAlone() && !p->Close(dontAsk, true))
            return false;
    }
    TProject* loose = ProjectManager->StandAloneProject();
    for (int i = loose->SourceCount() - 1; i >= 0; --i)
        if (!loose->SourceAt(i)->Close(dontAsk, true))
            return false;
    return true;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    const bool wasClosingSeveral = ClosingSeveral;
    ClosingSeveral = true;
    const bool closed = CloseAll();
    ClosingSeveral = wasClosingSeveral;
    if (closed)
        event->accept();
    else
        event->ignore();
}

TStreakSynEdit* TfrmMain::ActiveEditorControl() const
{
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    auto* window = sub ? qobject_cast<TfrmEditor*>(sub->widget()) : nullptr;
    return window && window->ShownEntry() ? window->ShownEntry()->EditorControl() : nullptr;
}

QList<TStreakSynEdit*> TfrmMain::Pages() const
{
    QList<TStreakSynEdit*> pages;
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        if (auto* window = qobject_cast<TfrmEditor*>(sub->widget()))
            for (int i = 0; i < window->PageCount(); ++i)
                if (TStreakSynEdit* page = window->PageEntry(i)->EditorControl())
                    pages.push_back(page);
    return pages;
}

QString TfrmMain::PageFile(const TStreakSynEdit* page)
{
    return page->Entry && page->Entry->ExistsOnDisk() ? QString::fromStdString(page->Entry->FileName()) : QString();
}
