// A double click on a message leads to its line.
#include "ui/panels/qt/MessageNavigation.h"

#include "app/qt/MessageBoxes.h"
#include "editor/qt/FrmEditor.h"
#include "editor/qt/StreakSynEdit.h"
#include "platform/FileSystem.h"
#include "project/ProjectModel.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

bool WindowAlive(const TfrmEditor* window)
{
    if (!ProjectManager || !window)
        return false;
    for (int p = 0; p < ProjectManager->ProjectCount(); ++p) {
        TProject* project = ProjectManager->ProjectAt(p);
        if (EditorWindow(project) == window)
            return true;
        for (int i = 0; i < project->SourceCount(); ++i)
            if (EditorWindow(project->SourceAt(i)) == window)
                return true;
    }
    return false;
}

// The entry of the message's file: the active page's entry when it shows that file, else the first
// entry that does, else the file opened as a loose source.
TCustomSource* EntryOf(const std::string& file, TStreakSynEdit* activePage)
{
    if (activePage && activePage->Entry && activePage->Entry->IsFile(file))
        return activePage->Entry;
    if (TCustomSource* listed = ProjectManager->FindSource(file))
        return listed;
    if (!fsys::FileExists(file))
        return nullptr;
    return ProjectManager->StandAloneProject()->AddSource(file);
}

}  // namespace

TStreakSynEdit* ShowMessageSource(const TMessageRecord& record, TStreakSynEdit* activePage)
{
    if (!ProjectManager)
        return nullptr;
    TfrmEditor* window = nullptr;
    TCustomSource* entry = nullptr;
    try {
        if (!record.FileName.empty() && (entry = EntryOf(record.FileName, activePage))) {
            entry->Open(true);
            window = EditorWindow(entry);
        }
    } catch (const EFileError& e) {
        ShowMessageBox(QString::fromStdString(e.what()), msg::Error, msg::Bit(msg::OK));
        return nullptr;
    }
    if (!entry) {
        window = static_cast<TfrmEditor*>(record.Editor);
        if (!WindowAlive(window))
            return nullptr;
        entry = window->ShownEntry();
    }
    if (!window || !entry)
        return nullptr;
    window->ShowEntry(entry);
    if (QMdiSubWindow* sub = window->SubWindow(); sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() != sub)
        sub->mdiArea()->setActiveSubWindow(sub);
    window->ClearErrorLines();
    TStreakSynEdit* page = EditorControl(entry);
    if (!page)
        return nullptr;
    if (record.Line != -1) {
        window->MarkErrorLine(record.Line);
        const int column = record.Column == -1 ? page->CaretColumn() : std::max(1, int(record.Column));
        page->SetCaretLineColumn(record.Line, column);
    }
    page->setFocus();
    return page;
}
