#pragma once
#include "build/BuildSource.h"
#include "config/Config.h"
#include "config/IniFile.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TfrmEditor;
class TStreakSynEdit;
class TProject;
class TSourceLinker;
class TEditorTabBar;

// A file could not be read or written; the text is the platform's reason, ready for a message box.
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The handle of a build's stop signal: releasing it tells the build driver to stop.
using TRunLock = std::function<void()>;

// What a tab drag carries between editor windows.
struct TTabDrag {
    TEditorTabBar* SourceBar = nullptr;
    int SourceIndex = -1;
    int DropIndex = -1;  // -1: no drop position known
};

// One entry of a project: a source file, or the project's own file. The build driver reads it as a build
// source.
class TCustomSource : public IBuildSource {
public:
    ~TCustomSource() override;

    // Slot order as the other parts of the program rely on.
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

    void Open(bool activate);
    void MoveToWindow(const TTabDrag* drag, TfrmEditor* target);
    void SetEditorWindow(TfrmEditor* window);
    void SetFileName(const std::string& name);
    bool ExistsOnDisk() const override;
    int LinkIndex() const;
    bool IsFile(const std::string& name) const;
    void ReleaseRunLock();

    std::string FileName() const override { return m_fileName; }
    std::string DisplayName() const override { return m_displayName; }
    TProject* Project() const { return m_project; }
    TSourceLinker* Linker() const { return m_linker; }
    TStreakSynEdit* EditorControl() const { return m_editorControl; }
    TfrmEditor* EditorWindow() const { return m_editorWindow; }
    EditorHandle Editor() const override { return m_editorWindow; }

    void* ViewNode = nullptr;  // the Files panel's slot
    TRunLock RunLock;          // set while a build or run of this entry is in progress

protected:
    TCustomSource(TProject* project, TSourceLinker* linker);
    // Reads the file into the page; a page that cannot be read keeps its text and raises EFileError.
    void LoadIntoPage();

private:
    friend class TSourceLinker;
    friend class TProject;
    friend class TSource;
    friend class TProjectSource;
    friend class TfrmEditor;

    std::string m_fileName;
    std::string m_displayName;
    TStreakSynEdit* m_editorControl = nullptr;
    TSourceLinker* m_linker = nullptr;
    TProject* m_project = nullptr;
    TfrmEditor* m_editorWindow = nullptr;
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
class TProject {
public:
    explicit TProject(bool standAlone);
    virtual ~TProject();

    TCustomSource* AddSource(const std::string& fileName, bool show, bool activate);
    bool RemoveSource(TCustomSource* entry, bool& dontAsk);
    bool Close(bool& dontAsk, bool closeWindow);
    int SourceCount() const { return int(m_sources.size()); }
    TSource* SourceAt(int index) const { return m_sources.at(index); }
    int IndexOfSource(const TCustomSource* entry) const;

    TProjectSource* ProjectSource() const { return m_projectSource.get(); }
    // The project as the build driver reads it.
    IBuildProject& BuildProject() { return m_buildView; }
    TfrmEditor* EditorWindow() const { return m_editorWindow; }
    void SetEditorWindowField(TfrmEditor* window) { m_editorWindow = window; }
    bool StandAlone() const { return m_standAlone; }
    int SourceCounter = 0;

private:
    friend class TCustomSource;
    friend class TSource;
    friend class TProjectSource;
    friend class TProjectManager;
    // Destroys one entry: the event, the run lock, the list, the link group.
    void DestroySource(TSource* source);

    struct TBuildView : IBuildProject {
        TProject& project;
        explicit TBuildView(TProject& p) : project(p) {}
        int SourceCount() const override { return project.SourceCount(); }
        IBuildSource& Source(int index) override { return *project.SourceAt(index); }
        IBuildSource& ProjectSource() override { return *project.ProjectSource(); }
    };

    std::vector<TSource*> m_sources;
    TBuildView m_buildView{*this};
    TfrmEditor* m_editorWindow = nullptr;
    std::unique_ptr<TProjectSource> m_projectSource;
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
    // The control whose document is the shared text; none while no member has a page.
    TStreakSynEdit* SharedBuffer() const;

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
    void SetActiveProject(TProject* project);
    int ProjectCount() const { return int(m_projects.size()); }
    TProject* ProjectAt(int index) const { return m_projects.at(index); }
    int IndexOfProject(const TProject* project) const;
    TCustomSource* FindSource(const std::string& fileName) const;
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

private:
    friend class TProject;
    void Removed(TProject* project);

    std::vector<TProject*> m_projects;
    TProject* m_activeProject = nullptr;
    TProject* m_standAlone = nullptr;
};

extern TProjectManager* ProjectManager;
// Set while one command closes several entries: the close question then offers No to All.
extern bool ClosingSeveral;

// Reads the configuration store's "Temp Path" for temporary copies; a private folder of the
// user's own when it names a folder that others can write.
std::string TemporaryCopyFolder();
