// The project model.
#include "project/ProjectModel.h"

#include "app/ShellUtils.h"
#include "build/RunRegistry.h"
#include "config/Items.h"
#include "config/VelmoPath.h"
#include "lang/StringTable.h"
#include "platform/FileSystem.h"
#include "platform/PrivateFolder.h"
#include "project/ProjectPaths.h"

#include <algorithm>

TProjectManager* ProjectManager = nullptr;
IPageWindowFactory* PageWindows = nullptr;
bool ClosingSeveral = false;

namespace {

template <typename F, typename... Args>
void Fire(const F& handler, Args&&... args)
{
    if (handler)
        handler(std::forward<Args>(args)...);
}

bool CreateBackups() { return IniConfig ? IniConfig->ValueBool(Item::CreateBackupFile) : true; }

// A backup copy is made on a best-effort basis: its failure must not stop the save itself.
void MakeBackup(const std::string& target)
{
    if (!CreateBackups() || !fsys::FileExists(target))
        return;
    std::string bytes;
    if (fsys::ReadFile(target, bytes))
        fsys::WriteFileAtomically(projpath::BackupName(target), bytes);
}

std::string FullName(const std::string& name)
{
    return projpath::Normalize(fsys::AbsolutePath(name));
}

// Suspends the frame's redrawing for a scope.
struct TRedrawLock {
    TRedrawLock()
    {
        if (PageWindows)
            PageWindows->BeginRedrawLock();
    }
    ~TRedrawLock()
    {
        if (PageWindows)
            PageWindows->EndRedrawLock();
    }
};

IPageWindow* NewPageWindow(bool shown)
{
    if (!PageWindows)
        return nullptr;
    const bool maximized = IniConfig ? IniConfig->ValueBool(Item::NewWindowMaximized) : true;
    TRedrawLock lock;
    return PageWindows->NewWindow(shown, maximized);
}

}  // namespace

std::string TemporaryCopyFolder()
{
    std::string folder = VelmoPath ? VelmoPath->GetPath(Item::TempPath) : std::string();
    if (folder.empty())
        folder = TempFolder();
    // Where others can write, a folder of our own that nobody else can have planted.
    std::string error;
    const std::string own = fsys::PrivateBuildFolder(folder, &error);
    if (own.empty())
        throw EFileError("Cannot use the temporary folder " + error + ".");
    return own;
}

// ---- TCustomSource ----

TCustomSource::TCustomSource(TProject* project, TSourceLinker* linker) : m_project(project)
{
    m_window = project ? project->PageWindow() : nullptr;
    if (linker)
        linker->Add(this);
}

TCustomSource::~TCustomSource()
{
    if (m_linker)
        m_linker->Remove(this);
    if (m_window && m_page) {
        m_window->FreePage(this);
        m_page = nullptr;
    }
}

std::string TCustomSource::WriteTemporaryCopy()
{
    const std::string name = TemporaryCopyFolder() + fsys::FileNameOf(m_fileName);
    std::string error;
    if (!WriteTemporaryCopy(name, &error))
        throw EFileError("Cannot write " + name + ": " + error);
    return name;
}

void TCustomSource::SetPageWindow(IPageWindow* window)
{
    if (window == m_window)
        return;
    IPageWindow* old = m_window;
    m_window = window;
    if (!m_project || !old || m_project->PageWindow() != old)
        return;
    for (TSource* s : m_project->Sources())
        if (s != this && s->PageWindow() == old && s->Page())
            return;
    // No page of the project is left there, and an emptied window goes away: entries that have no page
    // yet must not open into it later.
    m_project->SetPageWindow(nullptr);
    for (TSource* s : m_project->Sources())
        if (s->PageWindow() == old && !s->Page())
            s->m_window = nullptr;
    if (TProjectSource* own = m_project->ProjectSource(); own && own->PageWindow() == old)
        own->m_window = nullptr;
}

void TCustomSource::WindowClosed()
{
    m_page = nullptr;
    SetPageWindow(nullptr);
}

namespace {

// A section of our own in project files: one line per source whose form the user chose, "<n>=Free,<file>" or
// "<n>=Fixed,<file>" with the file as the Sources section names it (a key holds no file name, which may
// contain any character).
const char* const kSourceFormsSection = "Source Forms";

const char* FormWord(TSourceForm form)
{
    return form == TSourceForm::Free ? "Free" : "Fixed";
}

}  // namespace

std::optional<TSourceForm> TCustomSource::SourceFormChoice() const
{
    if (!m_project || m_project->StandAlone() || this == m_project->ProjectSource())
        return m_formChoice;
    TIniFile& file = m_project->ProjectSource()->ProjectFile();
    const TIniFile::Section* section = file.FindSection(kSourceFormsSection);
    if (!section)
        return std::nullopt;
    const std::string folder = fsys::DirectoryOf(file.FileName());
    for (const TIniFile::Entry& e : section->Entries) {
        const size_t comma = e.Value.find(',');
        if (comma == std::string::npos)
            continue;
        const std::string word = e.Value.substr(0, comma);
        if (projpath::ResolveSource(folder, e.Value.substr(comma + 1)) != projpath::Normalize(m_fileName))
            continue;
        if (word == "Free")
            return TSourceForm::Free;
        if (word == "Fixed")
            return TSourceForm::Fixed;
    }
    return std::nullopt;
}

void TCustomSource::SetSourceFormChoice(std::optional<TSourceForm> form)
{
    if (form == SourceFormChoice())
        return;
    if (!m_project || m_project->StandAlone() || this == m_project->ProjectSource()) {
        m_formChoice = form;
        return;
    }
    TProjectSource& projectSource = *m_project->ProjectSource();
    TIniFile& file = projectSource.ProjectFile();
    const std::string folder = fsys::DirectoryOf(file.FileName());
    const std::string mine = projpath::Normalize(m_fileName);
    std::vector<std::string> lines;
    if (const TIniFile::Section* section = file.FindSection(kSourceFormsSection))
        for (const TIniFile::Entry& e : section->Entries) {
            const size_t comma = e.Value.find(',');
            if (comma == std::string::npos || projpath::ResolveSource(folder, e.Value.substr(comma + 1)) != mine)
                lines.push_back(e.Value);
        }
    if (form)
        lines.push_back(std::string(FormWord(*form)) + "," + projpath::RelativeSource(file.FileName(), m_fileName));
    file.EraseSection(kSourceFormsSection);
    for (size_t i = 0; i < lines.size(); ++i)
        file.Write(kSourceFormsSection, std::to_string(i + 1), lines[i]);
    projectSource.SettingsModified();
}

TSourceKind TCustomSource::SourceKind() const
{
    TSourceKind kind = SourceKindOfFile(m_fileName);
    if (const std::optional<TSourceForm> chosen = SourceFormChoice())
        kind.Form = *chosen;
    return kind;
}

void TCustomSource::SetFileName(const std::string& name)
{
    if (name == m_fileName)
        return;
    m_fileName = name;
    m_displayName = fsys::FileNameOf(name);
    if (ProjectManager)
        if (auto* source = dynamic_cast<TSource*>(this))
            ProjectManager->SourceRenamed(source);
    if (m_window)
        m_window->EntryRenamed(this);
    // The project's name is part of the captions of its pages.
    if (m_project && this == m_project->ProjectSource())
        for (TSource* s : m_project->Sources())
            if (s->PageWindow() && s->PageWindow()->ShownEntry() == s)
                s->PageWindow()->UpdateCaption();
}

bool TCustomSource::ExistsOnDisk() const
{
    return !fsys::DirectoryOf(m_fileName).empty() && fsys::FileExists(m_fileName);
}

int TCustomSource::LinkIndex() const
{
    if (!m_linker)
        return -1;
    const auto& members = m_linker->Members();
    auto it = std::find(members.begin(), members.end(), this);
    return it == members.end() ? -1 : int(it - members.begin());
}

bool TCustomSource::IsFile(const std::string& name) const { return SameFile(m_fileName, name); }

void TCustomSource::LoadIntoPage()
{
    std::string error;
    if (!m_page->LoadFile(m_fileName, &error))
        throw EFileError("Cannot open " + m_fileName + ": " + error);
}

void TCustomSource::Open(bool activate)
{
    if (!m_page && !fsys::DirectoryOf(m_fileName).empty() && fsys::DirectoryExists(m_fileName))
        throw EFileError("Cannot open " + m_fileName + ": it is a folder, not a file.");
    if (!m_window) {
        if (m_project && m_project->PageWindow()) {
            m_window = m_project->PageWindow();
        } else {
            m_window = NewPageWindow(activate);
            if (!m_window)
                return;  // no windows to show pages in
            if (m_project)
                m_project->SetPageWindow(m_window);
        }
    }
    if (!m_page) {
        m_page = m_window->NewPage(this, nullptr);
        const bool shared = m_linker && m_linker->Attach(this);
        m_window->AddTab(this, -1);
        if (ExistsOnDisk() && !shared) {
            try {
                LoadIntoPage();
            } catch (const EFileError&) {
                // No page for a file that cannot be read: an empty one could be saved over it.
                if (m_linker)
                    m_linker->Detach(this);
                m_window->FreePage(this);
                m_page = nullptr;
                SetPageWindow(nullptr);
                throw;
            }
        }
    }
    if (activate)
        m_window->ShowEntry(this);
}

bool TCustomSource::Close(bool& dontAsk, bool closeWindow)
{
    bool canClose = true;
    if (!dontAsk && ProjectManager) {
        Fire(ProjectManager->OnCloseSourceQuery, this, canClose, dontAsk);
        if (!canClose)
            return false;
    }
    if (IPageWindow* window = m_window) {
        if (m_linker && m_page)
            m_linker->Detach(this);
        if (m_page) {
            window->FreePage(this);
            m_page = nullptr;
        }
        SetPageWindow(nullptr);
        if (closeWindow && window->PageCount() == 0)
            window->CloseWindow();
    }
    if (m_project && m_project->StandAlone())
        if (auto* source = dynamic_cast<TSource*>(this))
            m_project->DestroySource(source);
    return canClose;
}

void TCustomSource::MoveToWindow(const TTabDrag* drag, IPageWindow* target)
{
    TRedrawLock lock;
    IPageWindow* old = m_window;
    IPageWindow* window = (drag && drag->DropIndex >= 0 && target) ? target : NewPageWindow(true);
    if (!window || window == old)
        return;
    IPage* page = m_page;
    if (old)
        old->ReleasePage(this);
    m_page = nullptr;
    SetPageWindow(window);
    if (m_project && !m_project->PageWindow())
        m_project->SetPageWindow(window);
    m_page = window->NewPage(this, page);
    window->AddTab(this, drag && drag->DropIndex >= 0 ? drag->DropIndex : -1);
    window->ShowEntry(this);
}

// ---- TSource ----

TSource::TSource(TProject* project, TSourceLinker* linker) : TCustomSource(project, linker)
{
    if (ProjectManager)
        Fire(ProjectManager->OnSourceAdded, this);
}

TSource::~TSource()
{
    if (ProjectManager)
        ProjectManager->SourceDestroyed(this);
}

bool TSource::GetModified() const
{
    if (!m_page)
        return false;
    if (m_page->Modified())
        return true;
    return !ExistsOnDisk() && !m_page->IsEmpty();
}

bool TSource::WriteTemporaryCopy(const std::string& fileName, std::string* error)
{
    std::string bytes;
    if (m_page) {
        if (!m_page->EncodedText(bytes, error))
            return false;
    } else if (!fsys::ReadFile(m_fileName, bytes, error)) {
        return false;  // neither a page nor a readable file: nothing to build from
    }
    return fsys::WriteFileAtomically(fileName, bytes, error);
}

bool TSource::SaveAs(const std::string& fileName)
{
    const std::string target = FullName(projpath::WithDefaultExtension(fileName.empty() ? m_fileName : fileName, ".f"));
    const bool sameFile = IsFile(target);

    std::string bytes, error;
    if (m_page) {
        std::string reason;
        if (!m_page->EncodedText(bytes, &reason))
            throw EFileError("Cannot save " + target + ": " + reason);
    } else if (ExistsOnDisk() && !fsys::ReadFile(m_fileName, bytes, &error)) {
        throw EFileError("Cannot read " + m_fileName + ": " + error);
    }
    MakeBackup(target);
    if (!fsys::WriteFileAtomically(target, bytes, &error))
        throw EFileError("Cannot save " + target + ": " + error);
    // The file written is a new one on disk (a new inode): what the index knows of it is stale.
    if (ProjectManager && sameFile)
        ProjectManager->SourceRenamed(this);

    if (!sameFile && m_project)
        m_project->ProjectSource()->SetModified(true);

    if (m_linker) {
        bool othersDiffer = false;
        for (TCustomSource* m : m_linker->Members())
            if (m != this && !SameFile(m->FileName(), target))
                othersDiffer = true;
        if (othersDiffer) {
            m_linker->Remove(this);
        } else {
            for (TCustomSource* m : m_linker->Members())
                if (m->Page())
                    m->Page()->SetModified(false);
        }
    }

    if (!m_linker && ProjectManager) {
        TCustomSource* found = ProjectManager->FindSource(target, nullptr, this);
        if (found && found->Linker())
            for (TCustomSource* m : found->Linker()->Members())
                if (m->Project() == m_project && m != this)
                    found = m;
        if (found) {
            TSourceLinker* group = found->Linker();
            const auto copyIntoShared = [&]() {
                // The group's text becomes this page's text, as one undoable step.
                if (IPage* shared = group->SharedPage(); shared && m_page)
                    shared->TakeTextOf(*m_page);
            };
            if (found->Project() == m_project && group) {
                copyIntoShared();
                TProject* project = m_project;
                bool dontAsk = true;
                Close(dontAsk, true);  // destroys this entry in the stand-alone project
                if (!project->StandAlone())
                    project->DestroySource(this);
                found->Open(true);
                return true;
            }
            if (found->Project() == m_project) {
                bool dontAsk = true;
                TProject* project = found->Project();
                found->Close(dontAsk, true);
                if (!project->StandAlone())
                    project->DestroySource(static_cast<TSource*>(found));
            } else if (group) {
                copyIntoShared();
                group->Add(this);
            } else {
                auto* linker = new TSourceLinker;
                linker->Add(this);
                linker->Add(found);
            }
        }
    }
    if (m_page)
        m_page->SetModified(false);
    SetFileName(target);
    return true;
}

// ---- TProjectSource ----

TProjectSource::TProjectSource(TProject* project) : TCustomSource(project, nullptr)
{
    // "Sources" is always the first section of a new project file.
    m_projectFile.Write(projpath::SourcesSection, "A", "");
    m_projectFile.DeleteKey(projpath::SourcesSection, "A");
    if (ProjectManager)
        Fire(ProjectManager->OnSourceAdded, this);
}

TProjectSource::~TProjectSource()
{
    if (IniConfig && IniConfig->ActiveProject == this)
        IniConfig->ActiveProject = nullptr;
}

void TProjectSource::Load(const std::string& fileName)
{
    m_projectFile.SetFileName(fileName);
    std::string text, error;
    bool missing = false;
    if (!fsys::ReadFile(fileName, text, &error, &missing, TIniFile::MaxFileBytes) && !missing)
        throw EFileError("Cannot open " + fileName + ": " + error);
    m_projectFile.Parse(text);
    const std::vector<std::string> paths = projpath::ReadSources(text, fileName);
    std::string firstError;
    TProjectManager::TBatch batch(ProjectManager);
    for (size_t i = 0; i < paths.size(); ++i) {
        try {
            m_project->AddSource(paths[i], {.Show = i == 0, .Activate = i == 0});
        } catch (const EFileError& e) {
            if (firstError.empty())
                firstError = e.what();
        }
    }
    m_modified = false;
    SetFileName(fileName);
    if (!firstError.empty())
        throw EFileError(firstError);
}

bool TProjectSource::WriteTemporaryCopy(const std::string& fileName, std::string* error)
{
    return fsys::WriteFileAtomically(fileName, m_projectFile.Text(), error);
}

bool TProjectSource::SaveAs(const std::string& fileName)
{
    if (m_project->Folder()) {
        // A folder project's file is its settings: the sources are the folder's own files, saved where they are.
        for (TSource* s : m_project->Sources())
            if (s->GetModified()) {
                bool saved = false;
                if (ProjectManager)
                    Fire(ProjectManager->OnSaveSourceQuery, s, saved);
                if (!saved)
                    return false;
            }
        m_project->SaveFolderSettings();
        return true;
    }
    const std::string target = FullName(projpath::WithDefaultExtension(fileName.empty() ? m_fileName : fileName, ".fpr"));
    const std::string oldName = m_projectFile.FileName();
    m_projectFile.SetFileName(target);
    std::vector<std::string> paths;
    for (TSource* s : m_project->Sources()) {
        if (s->GetModified() || !s->ExistsOnDisk()) {
            bool saved = false;
            if (ProjectManager)
                Fire(ProjectManager->OnSaveSourceQuery, s, saved);
            if (!saved) {
                m_projectFile.SetFileName(oldName);
                return false;
            }
        }
        paths.push_back(s->FileName());
    }
    MakeBackup(target);
    projpath::WriteSources(m_projectFile, paths);
    std::string error;
    if (!m_projectFile.Save(&error)) {
        m_projectFile.SetFileName(oldName);
        throw EFileError("Cannot save " + target + ": " + error);
    }
    m_modified = false;
    SetFileName(target);
    return true;
}

bool TProjectSource::Close(bool& dontAsk, bool closeWindow)
{
    if (!TCustomSource::Close(dontAsk, closeWindow))
        return false;
    TProject* project = m_project;
    if (m_modified) {
        // The user declined to save the project: its sources go without further questions. The caller's
        // DontAsk stays as it was, so that other projects of the same command still ask.
        bool quiet = true;
        for (int i = project->SourceCount() - 1; i >= 0; --i)
            project->SourceAt(i)->Close(quiet, closeWindow);
    } else {
        const bool wasClosingSeveral = ClosingSeveral;
        if (!ClosingSeveral && project->SourceCount() >= 2)
            ClosingSeveral = true;
        for (int i = project->SourceCount() - 1; i >= 0; --i) {
            if (!project->SourceAt(i)->Close(dontAsk, closeWindow)) {
                ClosingSeveral = wasClosingSeveral;
                return false;
            }
        }
        ClosingSeveral = wasClosingSeveral;
    }
    delete project;  // also destroys this entry
    return true;
}

// ---- TProject ----

TProject::TProject(bool standAlone) : m_standAlone(standAlone)
{
    if (ProjectManager)
        Fire(ProjectManager->OnProjectAdded, this);
    m_projectSource = std::make_unique<TProjectSource>(this);
}

TProject::~TProject()
{
    m_destroying = true;
    TProjectManager* manager = ProjectManager;
    if (manager)
        Fire(manager->OnProjectRemoved, this);
    RunningWork().StopHolder(m_projectSource.get());
    if (manager)
        Fire(manager->OnSourceRemoved, static_cast<TCustomSource*>(m_projectSource.get()));
    m_projectSource.reset();
    while (!m_sources.empty())
        DestroySource(m_sources.back());
    if (manager)
        manager->Removed(this);
}

int TProject::IndexOfSource(const TCustomSource* entry) const
{
    for (size_t i = 0; i < m_sources.size(); ++i)
        if (m_sources[i] == entry)
            return int(i);
    return -1;
}

void TProject::DestroySource(TSource* source)
{
    if (ProjectManager)
        Fire(ProjectManager->OnSourceRemoved, static_cast<TCustomSource*>(source));
    RunningWork().StopHolder(source);
    std::erase(m_sources, source);
    if (source->PageWindow() && source->Page() && source->Linker())
        source->Linker()->Detach(source);
    delete source;
}

TCustomSource* TProject::AddSource(const std::string& fileName, TPageShow how)
{
    TCustomSource* entry = nullptr;
    TSourceLinker* group = nullptr;
    const std::string name = fileName.empty() ? std::string() : FullName(fileName);
    if (!name.empty() && ProjectManager) {
        // Within this project first: a file already listed here is shown, not added again.
        TCustomSource* found = ProjectManager->FindSource(name, this);
        if (found && found->Project() == this) {
            entry = found;
        } else if (found) {
            group = found->Linker();
            if (!group) {
                group = new TSourceLinker;
                group->Add(found);
            }
        }
    }
    if (!entry) {
        auto* source = new TSource(this, nullptr);
        m_sources.push_back(source);
        if (m_projectSource)
            m_projectSource->SetModified(true);
        source->SetFileName(name.empty() ? NextUntitledName() : name);
        if (group)
            group->Add(source);
        entry = source;
    }
    if (how.Show || how.Activate)
        entry->Open(how.Activate);
    return entry;
}

void TProject::SetFolder(TFolderProject folder)
{
    m_folder = std::make_unique<TFolderProject>(std::move(folder));
    const std::string own = ProjectManager ? ProjectManager->OwnFolder : std::string();
    m_projectSource->SetFileName(m_folder->FileName(own));
    // The tree and the captions name the folder, not its settings file.
    std::string name = m_folder->Folder.substr(0, m_folder->Folder.size() - 1);
    m_projectSource->m_displayName = fsys::FileNameOf(name) + "/";
    AddNewFolderSources();
}

void TProject::AddNewFolderSources()
{
    if (!m_folder)
        return;
    TProjectManager::TBatch batch(ProjectManager);
    // A file listed here already is only found again.
    for (const std::string& file : FortranSourcesOf(*m_folder))
        AddSource(file, {.Show = false, .Activate = false});
    // Nothing of the settings changed: only the folder's files were listed.
    m_projectSource->SetModified(false);
}

void TProject::SaveFolderSettings()
{
    if (!m_folder)
        return;
    std::string error;
    if (!m_folder->Save(ProjectManager ? ProjectManager->OwnFolder : std::string(), &error))
        throw EFileError("Cannot save the settings of " + m_folder->Folder + ": " + error);
    m_projectSource->SetFileName(m_folder->FileName(ProjectManager ? ProjectManager->OwnFolder : std::string()));
    m_projectSource->SetModified(false);
}

std::string TProject::NextUntitledName()
{
    // Unique over every project: two tabs of one name would not tell which is which.
    const auto taken = [](const std::string& name) {
        for (int p = 0; ProjectManager && p < ProjectManager->ProjectCount(); ++p)
            for (const TSource* s : ProjectManager->ProjectAt(p)->Sources())
                if (s->FileName() == name)
                    return true;
        return false;
    };
    std::string name;
    do
        name = projpath::NewSourceName(StringTable[strSource], ++SourceCounter);
    while (taken(name));
    return name;
}

TCustomSource* TProject::AddFile(const std::string& fileName, TPageShow how)
{
    if (!m_standAlone && ProjectManager && !fileName.empty()) {
        TSource* found = ProjectManager->FindSource(FullName(fileName), this);
        if (found && found->Project() && found->Project()->StandAlone()) {
            TCustomSource* entry = Adopt(found);
            if (how.Show || how.Activate)
                entry->Open(how.Activate);
            return entry;
        }
    }
    return AddSource(fileName, how);
}

TCustomSource* TProject::Adopt(TSource* loose)
{
    TProject* from = loose ? loose->Project() : nullptr;
    if (m_standAlone || !from || !from->StandAlone())
        return loose;
    // The file is a source here already (a link group with this project's entry): that entry stands for it,
    // with the shared text on its page before the loose page goes.
    if (TSourceLinker* group = loose->Linker())
        for (TCustomSource* member : group->Members())
            if (member->Project() == this) {
                if (!member->Page())
                    member->Open(false);
                bool quiet = true;
                loose->Close(quiet, true);
                return member;
            }
    // The entry itself moves: the Files panel is told of it as of an entry that goes and one that comes.
    if (ProjectManager)
        Fire(ProjectManager->OnSourceRemoved, static_cast<TCustomSource*>(loose));
    std::erase(from->m_sources, loose);
    loose->m_project = this;
    m_sources.push_back(loose);
    m_projectSource->SetModified(true);
    if (ProjectManager)
        Fire(ProjectManager->OnSourceAdded, static_cast<TCustomSource*>(loose));
    if (IPageWindow* window = loose->PageWindow()) {
        if (!m_window)
            m_window = window;
        window->UpdateCaption();  // the caption names the project
    }
    return loose;
}

bool TProject::RemoveSource(TCustomSource* entry, bool& dontAsk)
{
    auto* source = dynamic_cast<TSource*>(entry);
    if (!source || IndexOfSource(source) < 0)
        return false;
    const bool standAlone = m_standAlone;
    if (!entry->Close(dontAsk, true))
        return false;
    if (!standAlone)
        DestroySource(source);
    m_projectSource->SetModified(true);
    return true;
}

bool TProject::Close(bool& dontAsk, bool closeWindow)
{
    bool canClose = true;
    if (ProjectManager)
        Fire(ProjectManager->OnCloseProjectQuery, this, canClose, dontAsk);
    if (canClose || dontAsk)
        return m_projectSource->Close(dontAsk, closeWindow);
    return false;
}

// ---- TSourceLinker ----

IPage* TSourceLinker::SharedPage() const
{
    return m_attached.empty() ? nullptr : m_attached.front()->Page();
}

void TSourceLinker::RefreshCaptions()
{
    for (TCustomSource* m : m_members)
        if (m->PageWindow())
            m->PageWindow()->UpdateCaption();
}

void TSourceLinker::Add(TCustomSource* entry)
{
    m_members.push_back(entry);
    entry->SetLinker(this);
    RefreshCaptions();
    if (entry->Page())
        Attach(entry);
}

bool TSourceLinker::Attach(TCustomSource* entry)
{
    // The first attached page's document is the shared text (with its undo history); the others show it.
    IPage* shared = SharedPage();
    const bool existed = shared != nullptr;
    if (std::find(m_attached.begin(), m_attached.end(), entry) == m_attached.end()) {
        if (shared && entry->Page() && shared != entry->Page())
            entry->Page()->ShareDocumentOf(*shared);
        m_attached.push_back(entry);
    }
    return existed && shared != entry->Page();
}

void TSourceLinker::Detach(TCustomSource* entry)
{
    auto it = std::find(m_attached.begin(), m_attached.end(), entry);
    if (it == m_attached.end())
        return;
    m_attached.erase(it);
    // The last page to leave keeps the document itself, undo history included.
    if (!m_attached.empty() && entry->Page())
        entry->Page()->UseOwnDocumentCopy();
}

void TSourceLinker::Remove(TCustomSource* entry)
{
    auto it = std::find(m_members.begin(), m_members.end(), entry);
    if (it == m_members.end())
        return;
    m_members.erase(it);
    Detach(entry);
    entry->SetLinker(nullptr);
    if (entry->PageWindow())
        entry->PageWindow()->UpdateCaption();
    RefreshCaptions();
    if (m_members.size() == 1) {
        Remove(m_members.front());
        return;
    }
    if (m_members.empty())
        delete this;
}

// ---- TProjectManager ----

TProjectManager::TProjectManager()
{
    ProjectManager = this;
    m_standAlone = new TProject(true);
    m_projects.push_back(m_standAlone);
    m_activeProject = m_standAlone;
}

TProjectManager::~TProjectManager()
{
    OnCloseProjectQuery = nullptr;
    OnCloseSourceQuery = nullptr;
    OnProjectAdded = nullptr;
    OnSourceAdded = nullptr;
    OnSaveSourceQuery = nullptr;
    OnProjectRemoved = nullptr;
    OnSourceRemoved = nullptr;
    while (m_projects.size() > 1)
        delete m_projects.back();
    delete m_standAlone;
    m_projects.clear();
    if (IniConfig)
        IniConfig->ActiveProject = nullptr;
    ProjectManager = nullptr;
}

TProject* TProjectManager::OpenProject(const std::string& fileName)
{
    auto* project = new TProject(false);
    m_projects.push_back(project);
    if (!fileName.empty()) {
        const std::string name = FullName(projpath::WithDefaultExtension(fileName, ".fpr"));
        project->ProjectSource()->SetFileName(name);
        if (fsys::FileExists(name) || fsys::DirectoryExists(name)) {
            try {
                project->ProjectSource()->Load(name);
            } catch (const EFileError&) {
                // A project file that cannot be read gets no project: saving one would write over it.
                // (Load clears the modified flag once the file itself has been read.)
                if (project->ProjectSource()->GetModified()) {
                    delete project;
                    throw;
                }
                SetActiveProject(project);
                throw;
            }
        }
    } else {
        project->AddSource("");
        project->ProjectSource()->SetFileName(projpath::NewProjectName(++ProjectCounter));
    }
    SetActiveProject(project);
    return project;
}

TProject* TProjectManager::FindFolder(const std::string& folder) const
{
    const std::string top = fsys::IncludeTrailingSeparator(fsys::AbsolutePath(folder));
    for (TProject* project : m_projects)
        if (project->Folder() && project->Folder()->Folder == top)
            return project;
    return nullptr;
}

TProject* TProjectManager::OpenFolder(const std::string& folder)
{
    if (TProject* open = FindFolder(folder)) {
        SetActiveProject(open);
        return open;
    }
    std::optional<TFolderProject> settings = TFolderProject::Open(folder, OwnFolder);
    if (!settings)
        return nullptr;
    auto* project = new TProject(false);
    m_projects.push_back(project);
    project->SetFolder(std::move(*settings));
    SetActiveProject(project);
    return project;
}

void TProjectManager::SetActiveProject(TProject* project)
{
    if (project == m_activeProject)
        return;
    m_activeProject = project;
    if (IniConfig)
        IniConfig->ActiveProject = (!project || project->StandAlone()) ? nullptr : project->ProjectSource();
    IPageWindow* window = project ? project->PageWindow() : nullptr;
    if (window && !window->IsActiveWindow())
        window->Activate();
}

int TProjectManager::IndexOfProject(const TProject* project) const
{
    for (size_t i = 0; i < m_projects.size(); ++i)
        if (m_projects[i] == project)
            return int(i);
    return -1;
}

const TSourceIndex& TProjectManager::Index() const
{
    if (!m_indexBuilt) {
        m_index.Clear();
        for (TProject* p : m_projects)
            for (TSource* s : p->Sources())
                m_index.Add(s);
        m_indexBuilt = true;
    }
    return m_index;
}

void TProjectManager::DropIndexOutsideBatch() const
{
    if (m_batches > 0)
        return;
    m_index.Clear();
    m_indexBuilt = false;
}

void TProjectManager::EndBatch()
{
    if (m_batches > 0)
        --m_batches;
    DropIndexOutsideBatch();
}

void TProjectManager::SourceRenamed(TSource* source)
{
    if (!m_indexBuilt)
        return;
    m_index.Remove(source);
    m_index.Add(source);
}

void TProjectManager::SourceDestroyed(const TSource* source)
{
    if (m_indexBuilt)
        m_index.Remove(source);
}

TSource* TProjectManager::FindSource(const std::string& fileName, const TProject* preferred,
                                     const TCustomSource* except) const
{
    std::vector<TSource*> found = Index().Find(fileName);
    DropIndexOutsideBatch();
    std::erase(found, except);
    if (found.size() <= 1)
        return found.empty() ? nullptr : found.front();
    // Several names for one file (links, or the same file in several projects): the list order decides.
    const auto rank = [&](const TSource* s) {
        const TProject* p = s->Project();
        return std::pair<int, int>(p == preferred ? -1 : IndexOfProject(p), p ? p->IndexOfSource(s) : -1);
    };
    return *std::min_element(found.begin(), found.end(),
                             [&](const TSource* a, const TSource* b) { return rank(a) < rank(b); });
}

bool TProjectManager::Holds(const TCustomSource* entry) const
{
    return std::any_of(m_projects.begin(), m_projects.end(), [entry](const TProject* p) {
        return p->ProjectSource() == entry || p->IndexOfSource(entry) >= 0;
    });
}

void TProjectManager::Removed(TProject* project)
{
    const int index = IndexOfProject(project);
    if (index < 0)
        return;
    m_projects.erase(m_projects.begin() + index);
    if (project == m_standAlone)
        m_standAlone = nullptr;
    if (m_activeProject != project)
        return;
    m_activeProject = nullptr;
    TProject* next = index < int(m_projects.size()) ? m_projects[index] : index > 0 ? m_projects[index - 1] : nullptr;
    if (!next)
        next = m_standAlone;
    if (next)
        SetActiveProject(next);
}
