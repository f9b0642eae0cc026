#pragma once
// The project model: the open projects, their entries (sources and project files) and the loose files.
#include "build/BuildSource.h"
#include "editor/SourceForm.h"
#include "config/Config.h"
#include "config/IniFile.h"
#include "extbuild/FolderProject.h"
#include "project/Pages.h"
#include "project/SourceIndex.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class TEditorTabBar;
class TProject;
class TSourceLinker;

// A file could not be read or written; the text is the platform's reason, ready for a message box.
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a tab drag carries between editor windows (the model reads only where it was dropped).
struct TTabDrag {
    TEditorTabBar* SourceBar = nullptr;
    int SourceIndex = -1;
    int DropIndex = -1;  // -1: no drop position known
};

// One entry of a project: a source file, or the project's own file. The build driver reads it as a build
// source; an editor window shows it as a page.
class TCustomSource : public IBuildSource {
public:
    ~TCustomSource() override;

    bool GetModified() const override = 0;
    virtual void SetModified(bool modified) = 0;
    // An empty name saves under the entry's own name. Throws EFileError when the file cannot be written;
    // the entry then stays modified and the file on disk is untouched. False when a project save stopped
    // because a source was not saved.
    virtual bool SaveAs(const std::string& fileName) = 0;
    // Writes the current text into the temporary folder and returns the file's name there. Throws
    // EFileError when it cannot be written.
    virtual std::string WriteTemporaryCopy();
    // The build driver's form: the current text into the named file. False with the reason.
    bool WriteTemporaryCopy(const std::string& fileName, std::string* error) override = 0;
    virtual bool Close(bool& dontAsk, bool closeWindow);

    // Gives the entry a page (in the project's window, else a new one) and reads its file into it; shows
    // it when activate is set. Throws EFileError when the file cannot be read; the entry then has no page.
    void Open(bool activate);
    // Moves the page into target at the drag's drop position, or into a new window without one.
    void MoveToWindow(const TTabDrag* drag, IPageWindow* target);
    void SetPageWindow(IPageWindow* window);
    void SetFileName(const std::string& name);
    bool ExistsOnDisk() const override;
    int LinkIndex() const;
    bool IsFile(const std::string& name) const;

    std::string FileName() const override { return m_fileName; }
    std::string DisplayName() const override { return m_displayName; }
    // The Fortran form the page shows: the one the user chose for this file, else the one its name says. A
    // named project keeps the choices of its sources in its project file; a loose file's lasts as long as
    // the entry.
    TSourceKind SourceKind() const override;
    std::optional<TSourceForm> SourceFormChoice() const;
    void SetSourceFormChoice(std::optional<TSourceForm> form);
    TProject* Project() const { return m_project; }
    TSourceLinker* Linker() const { return m_linker; }
    IPage* Page() const { return m_page; }
    IPageWindow* PageWindow() const { return m_window; }
    // The editor window as the build's messages name it: the window object itself (editor/qt/EditorPages.h).
    EditorHandle Editor() const override { return m_window ? dynamic_cast<void*>(m_window) : nullptr; }

    // What the windows and link groups tell the entry.
    void PageFreed() { m_page = nullptr; }  // its window destroyed the page
    void WindowClosed();                    // its window went, and the page with it
    void SetLinker(TSourceLinker* linker) { m_linker = linker; }

    void* ViewNode = nullptr;  // the Files panel's slot

protected:
    friend class TProject;  // moves a loose file into a named project
    TCustomSource(TProject* project, TSourceLinker* linker);
    // Reads the file into the page; a page that cannot be read keeps its text and raises EFileError.
    void LoadIntoPage();

    std::string m_fileName;
    std::string m_displayName;
    std::optional<TSourceForm> m_formChoice;  // a loose file's
    IPage* m_page = nullptr;
    TSourceLinker* m_linker = nullptr;
    TProject* m_project = nullptr;
    IPageWindow* m_window = nullptr;
};

// A source file of a project.
class TSource : public TCustomSource {
public:
    TSource(TProject* project, TSourceLinker* linker);
    ~TSource() override;
    bool GetModified() const override;
    void SetModified(bool) override {}
    bool SaveAs(const std::string& fileName) override;
    using TCustomSource::WriteTemporaryCopy;
    bool WriteTemporaryCopy(const std::string& fileName, std::string* error) override;
};

// The project file of a project, held in memory.
class TProjectSource : public TCustomSource, public IConfigProject {
public:
    explicit TProjectSource(TProject* project);
    ~TProjectSource() override;
    bool GetModified() const override { return m_modified; }
    void SetModified(bool modified) override { m_modified = modified; }
    bool SaveAs(const std::string& fileName) override;
    bool Close(bool& dontAsk, bool closeWindow) override;
    using TCustomSource::WriteTemporaryCopy;
    // The project file as it stands in memory.
    bool WriteTemporaryCopy(const std::string& fileName, std::string* error) override;
    // Reads a project file and adds its sources. Throws EFileError when the file exists but cannot be read.
    void Load(const std::string& fileName);

    TIniFile& ProjectFile() { return m_projectFile; }

    // The configuration store's project overlay.
    TIniFile& SettingsFile() override { return m_projectFile; }
    void SettingsModified() override { m_modified = true; }

private:
    bool m_modified = true;
    TIniFile m_projectFile;
};

// A project: a named one kept in a project file, or the stand-alone project of loose files.
// How AddSource shows the entry's page: opened (shown) and made the active page, by default both.
struct TPageShow {
    bool Show = true;
    bool Activate = true;
};

class TProject {
public:
    explicit TProject(bool standAlone);
    virtual ~TProject();

    TCustomSource* AddSource(const std::string& fileName, TPageShow how = {});
    // A file the user adds to this named project: a loose file that is open already moves here with its
    // page and its unsaved text, as one entry; any other file is added as AddSource adds it.
    TCustomSource* AddFile(const std::string& fileName, TPageShow how = {});
    // Moves a loose file (a source of the stand-alone project) into this named project; the entry that
    // stands for the file here afterwards.
    TCustomSource* Adopt(TSource* loose);
    bool RemoveSource(TCustomSource* entry, bool& dontAsk);
    bool Close(bool& dontAsk, bool closeWindow);
    int SourceCount() const { return int(m_sources.size()); }
    TSource* SourceAt(int index) const { return m_sources.at(index); }
    const std::vector<TSource*>& Sources() const { return m_sources; }
    int IndexOfSource(const TCustomSource* entry) const;
    // Destroys one entry: the event, the run lock, the list, the link group.
    void DestroySource(TSource* source);

    TProjectSource* ProjectSource() const { return m_projectSource.get(); }
    // The project as the build driver reads it.
    IBuildProject& BuildProject() { return m_buildView; }
    // The window that the project's entries open into; none until the first opens.
    IPageWindow* PageWindow() const { return m_window; }
    void SetPageWindow(IPageWindow* window) { m_window = window; }
    bool StandAlone() const { return m_standAlone; }
    int SourceCounter = 0;

    // A folder that brings its own CMake or make build: its settings; none for a project of a project file.
    // Its sources are the folder's Fortran files and its project file is the folder's settings file.
    TFolderProject* Folder() const { return m_folder.get(); }
    void SetFolder(TFolderProject folder);
    // Adds the folder's Fortran files that are not sources yet (new files since it was opened), without pages.
    void AddNewFolderSources();
    // Writes the folder's settings (beside its files, or in the manager's own folder when the folder takes none).
    void SaveFolderSettings();

private:

    struct TBuildView : IBuildProject {
        TProject& project;
        explicit TBuildView(TProject& p) : project(p) {}
        int SourceCount() const override { return project.SourceCount(); }
        IBuildSource& Source(int index) override { return *project.SourceAt(index); }
        IBuildSource& ProjectSource() override { return *project.ProjectSource(); }
    };

    std::vector<TSource*> m_sources;
    TBuildView m_buildView{*this};
    IPageWindow* m_window = nullptr;
    std::unique_ptr<TProjectSource> m_projectSource;
    std::unique_ptr<TFolderProject> m_folder;
    std::string NextUntitledName();

    bool m_standAlone;
    bool m_destroying = false;
};

// Entries of several projects that name the same file: one shared text and one undo history.
class TSourceLinker {
public:
    void Add(TCustomSource* entry);
    // True when the group already had a shared text, which the entry's page now shows.
    bool Attach(TCustomSource* entry);
    void Detach(TCustomSource* entry);
    // Leaves the group; a group left with one member dissolves (and deletes itself).
    void Remove(TCustomSource* entry);
    const std::vector<TCustomSource*>& Members() const { return m_members; }
    const std::vector<TCustomSource*>& AttachedMembers() const { return m_attached; }
    // The page whose document is the shared text; none while no member has a page.
    IPage* SharedPage() const;

private:
    void RefreshCaptions();
    std::vector<TCustomSource*> m_attached;
    std::vector<TCustomSource*> m_members;
};

// All open projects. One instance, ProjectManager, owned by the main window.
class TProjectManager {
public:
    TProjectManager();
    ~TProjectManager();

    TProject* OpenProject(const std::string& fileName);
    // A folder with CMakeLists.txt or a Makefile at its top as a project; the folder's project when it is open
    // already. None when the folder brings no build of its own.
    TProject* OpenFolder(const std::string& folder);
    // The open folder project of that folder; none when it is not open.
    TProject* FindFolder(const std::string& folder) const;
    // Velmo's own folder: where a folder project keeps its settings when its folder takes no file.
    std::string OwnFolder;
    void SetActiveProject(TProject* project);
    int ProjectCount() const { return int(m_projects.size()); }
    TProject* ProjectAt(int index) const { return m_projects.at(index); }
    int IndexOfProject(const TProject* project) const;
    // The first source, in the order of the projects and of their sources, that names the same file; a
    // source of the preferred project comes before those of others; except is never the result.
    TSource* FindSource(const std::string& fileName, const TProject* preferred = nullptr,
                        const TCustomSource* except = nullptr) const;

    // While a batch lasts, every lookup uses one index of the sources, kept up to date as sources come,
    // are renamed and go, so that adding n files looks at the disk n times and not n squared times.
    // Outside a batch each lookup indexes anew: what the disk says may have changed since. Batches nest.
    class TBatch {
    public:
        explicit TBatch(TProjectManager* manager) : m_manager(manager)
        {
            if (m_manager)
                m_manager->BeginBatch();
        }
        ~TBatch()
        {
            if (m_manager)
                m_manager->EndBatch();
        }
        TBatch(const TBatch&) = delete;
        TBatch& operator=(const TBatch&) = delete;

    private:
        TProjectManager* m_manager;
    };
    void BeginBatch() { ++m_batches; }
    void EndBatch();
    // A source tells the index when its name changed and when it goes.
    void SourceRenamed(TSource* source);
    void SourceDestroyed(const TSource* source);
    // Whether the entry is a project entry or a source of an open project (not destroyed meanwhile).
    bool Holds(const TCustomSource* entry) const;
    TProject* ActiveProject() const { return m_activeProject; }
    TProject* StandAloneProject() const { return m_standAlone; }

    int ProjectCounter = 0;

    std::function<void(TProject*, bool& canClose, bool& dontAsk)> OnCloseProjectQuery;
    std::function<void(TCustomSource*, bool& canClose, bool& dontAsk)> OnCloseSourceQuery;
    std::function<void(TProject*)> OnProjectAdded;
    std::function<void(TCustomSource*)> OnSourceAdded;
    std::function<void(TCustomSource*, bool& saved)> OnSaveSourceQuery;
    std::function<void(TProject*)> OnProjectRemoved;
    std::function<void(TCustomSource*)> OnSourceRemoved;

    // A project tells the manager as it goes.
    void Removed(TProject* project);

private:

    const TSourceIndex& Index() const;
    void DropIndexOutsideBatch() const;

    std::vector<TProject*> m_projects;
    TProject* m_activeProject = nullptr;
    TProject* m_standAlone = nullptr;
    mutable TSourceIndex m_index;
    mutable bool m_indexBuilt = false;
    int m_batches = 0;
};

extern TProjectManager* ProjectManager;
// Set while one command closes several entries: the close question then offers No to All.
extern bool ClosingSeveral;

// Reads the configuration store's "Temp Path" for temporary copies; a private folder of the
// user's own when it names a folder that others can write.
std::string TemporaryCopyFolder();
