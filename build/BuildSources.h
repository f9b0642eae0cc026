#pragma once
// The sources of one build as its steps see them: which files take part and under which names (a saved
// source itself, an unsaved or loose one as its temporary copy), where each one's build files go, the
// module folder and the program; and the removal of every temporary file once the build has ended.
#include "build/BuildNotify.h"
#include "editor/SourceForm.h"

#include <string>
#include <unordered_set>
#include <vector>

class IBuildProject;
class IBuildSource;

// The file name as an argument can never be read as an option: a relative name gets its folder.
std::string AbsoluteName(const std::string& name);
bool HasExtension(const std::string& file, const char* extension);

class TBuildSources {
public:
    // One source as the build sees it, taken on the main thread when the build starts.
    struct TEntry {
        std::string FileName;  // the source's own name
        std::string DisplayName;
        bool OnDisk = false;
        std::string Used;      // the file the steps use: the source itself or its temporary copy
        std::string Folder;    // where this source's build files go (the temporary folder or one of its own)
        EditorHandle Editor = nullptr;
        TSourceKind Kind;      // as its page says, else as its name implies
    };
    // An input of a step: a file and the source it stands for (an index into Entries).
    struct TFile {
        std::string Name;
        int Entry;
    };

    // On the main thread: the target and the sources, with a temporary copy of each unsaved or loose one
    // written into the private build folder temp. False with the reason in error; whatever was written is
    // a temporary file all the same.
    bool Take(const std::string& temp, IBuildSource* single, IBuildProject* project, std::string& error);
    // The program's name and the folder for module files. False with the reason when that folder cannot be
    // made.
    bool PlaceOutputs(bool single, std::string& error);

    const TEntry& Target() const { return m_target; }
    const std::vector<TEntry>& Entries() const { return m_entries; }
    const TEntry& EntryOf(const TFile& file) const { return m_entries[static_cast<size_t>(file.Entry)]; }
    const std::string& Program() const { return m_program; }
    const std::string& ModuleFolder() const { return m_moduleFolder; }
    const std::string& Temp() const { return m_temp; }
    // A free-form source takes part: compiles follow module order on any worker count.
    bool HasFreeForm() const { return m_hasFreeForm; }
    bool HasBuildFile() const;  // whether any file has a part in a step

    // The name a message gives a source: the full name of a saved one, the entry's own name otherwise.
    static std::string MessageName(const TEntry& entry);

    // The files whose names end in extension, in project order, added to into; their names.
    std::vector<std::string> FilesWith(const char* extension, std::vector<TFile>& into) const;
    // The sources the compiler reads as they stand, fixed and free form, in project order.
    void AddCompileSources(std::vector<TFile>& into) const;
    // Those of them in fixed form, which the analyser reads; their names.
    std::vector<std::string> AddAnalysedSources(std::vector<TFile>& into) const;
    // The form of a step's input: its source's, the preprocessor's part done once it is the preprocessed form.
    TSourceKind KindOf(const TFile& file) const;
    bool IsFreeForm(const TFile& file) const { return KindOf(file).Form == TSourceForm::Free; }
    // The folder of a source whose temporary copy (or preprocessed form) is the step's input; "" otherwise.
    std::string IncludeFolderFor(const TFile& file) const;

    // A file of this build that is removed when the build ends.
    void AddTemporary(const std::string& file) { m_temporary.push_back(file); }
    void Cleanup();

private:
    // A Fortran source that the compiler reads as it stands (a ".fpp" goes through the preprocessor first).
    static bool CompiledAsIs(const TEntry& entry);
    // A folder for the build files of a source named fileName in which none of them would replace a file
    // that already exists or that an earlier source of this build makes: the temporary folder itself, else
    // a fresh subfolder of it. Empty when no folder could be made.
    std::string FolderFor(const std::string& fileName);

    std::string m_temp;
    std::string m_program;
    std::string m_moduleFolder;
    bool m_ownModuleFolder = false;
    bool m_hasFreeForm = false;
    TEntry m_target;
    std::vector<TEntry> m_entries;
    std::vector<std::string> m_temporary;
    std::unordered_set<std::string> m_stems;    // the base names (without extension) given out in m_temp
    std::unordered_set<std::string> m_present;  // what m_temp held when the first source was placed
    bool m_listed = false, m_unlisted = false;  // m_temp was read (unlisted: it could not be)
    std::vector<std::string> m_ownFolders;  // subfolders of m_temp made by this build
};
