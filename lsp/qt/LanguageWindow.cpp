#include "lsp/qt/LanguageWindow.h"

#include "config/Config.h"
#include "config/Items.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/StreakSynEdit.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"
#include "ui/host/qt/MainHost.h"

#include <QDockWidget>

QMainWindow* TLanguageWindow::Frame() { return m_core.Window(); }
TStreakSynEdit* TLanguageWindow::ActiveEditorControl() const { return m_core.ActiveEditorControl(); }
QList<TStreakSynEdit*> TLanguageWindow::Pages() const { return m_core.Pages(); }

std::string TLanguageWindow::PageFile(const TStreakSynEdit* page)
{
    return page && page->Entry && page->Entry->ExistsOnDisk() ? page->Entry->FileName() : std::string();
}

std::string TLanguageWindow::ServerFolder(const TStreakSynEdit* page)
{
    if (!page || !page->Entry)
        return {};
    const TProject* project = page->Entry->Project();
    if (project && !project->StandAlone() && project->ProjectSource()->ExistsOnDisk())
        return fsys::DirectoryOf(project->ProjectSource()->FileName());
    return page->Entry->ExistsOnDisk() ? fsys::DirectoryOf(page->Entry->FileName()) : std::string();
}

std::string TLanguageWindow::CompilerOptions()
{
    return IniConfig ? IniConfig->ValueString(Item::AdditionalCompilerOptionsParameters) : std::string();
}

TStreakSynEdit* TLanguageWindow::ShowFile(const std::string& file)
{
    return m_core.OpenFileName(file) ? m_core.ActiveEditorControl() : nullptr;
}

TStreakSynEdit* TLanguageWindow::NewPage(bool freeForm)
{
    m_core.NewSource();
    if (TfrmEditor* window = m_core.ActiveEditorWindow(); window && freeForm)
        window->ChooseSourceForm(TSourceForm::Free);
    return m_core.ActiveEditorControl();
}

QAction* TLanguageWindow::Action(std::string_view id) const { return m_core.Actions().Action(id); }

void TLanguageWindow::SetFact(TRule rule, std::function<bool()> holds) { m_core.Actions().SetFact(rule, std::move(holds)); }

void TLanguageWindow::SetStatusMessage(const QString& text) { m_core.SetStatusMessage(text); }

QDockWidget* TLanguageWindow::AddPanel(const char* name, const QString& caption, QWidget* control)
{
    QDockWidget* dock = m_core.AddPanel(name, caption, "", Qt::RightDockWidgetArea);
    m_core.InstallPanel(dock, control, nullptr);
    dock->hide();
    return dock;
}
