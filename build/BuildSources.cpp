#include "build/BuildSources.h"

#include "build/BuildSource.h"
#include "editor/SourceForm.h"
#include "platform/FileSystem.h"
#include "platform/Folders.h"

#include <algorithm>
#include <strings.h>

std::string AbsoluteName(const std::string& name)
{
    return name.empty() || name[0] == '/' ? name : fsys::AbsolutePath(name);
}

bool HasExtension(const std::string& file, const char* extension)
{
    const std::string name = fsys::FileNameOf(file);
    const auto dot = name.rfind('.');
    return dot != std::string::npos && ::strcasecmp(name.c_str() + dot, extension) == 0;
}

// Besides the Fortran sources, the extensions that give a file a part in the build: preprocessed, then
// analysed and compiled; assembled; linked. Any other file is left out.
static const char* const kBuildExtensions[] = {".fpp", ".s", ".o"};

bool TBuildSources::Take(const std::string& temp, IBuildSource* single, IBuildProject* project, std::string& error)
{
    m_temp = temp;
    bool written = true;
    IBuildSource& target = single ? *single : project->ProjectSource();
    m_target = {target.FileName(), target.DisplayName(), target.ExistsOnDisk(), {}, {}, target.Editor()};
    const auto take = [&](IBuildSource& s) {
        TEntry e{s.FileName(), s.DisplayName(), s.ExistsOnDisk(), {}, FolderFor(s.FileName()), s.Editor(), s.SourceKind()};
        if (e.Folder.empty()) {
            error = "cannot create a folder in " + m_temp;
            written = false;
            e.Folder = m_temp;
        }
        if (e.OnDisk && !s.GetModified()) {
            e.Used = AbsoluteName(e.FileName);
        } else {
            e.Used = e.Folder + fsys::FileNameOf(e.FileName);
            m_temporary.push_back(e.Used);
            if (written && !s.WriteTemporaryCopy(e.Used, &error))
                written = false;
        }
        m_entries.push_back(e);
    };
    if (single)
        take(*single);
    else
        for (int i = 0; i < project->SourceCount(); ++i)
            take(project->Source(i));
    m_hasFreeForm = std::any_of(m_entries.begin(), m_entries.end(), [](const TEntry& e) {
        return IsFortranFileName(e.Used) && e.Kind.Form == TSourceForm::Free;
    });
    return written;
}

bool TBuildSources::PlaceOutputs(bool single, std::string& error)
{
    if (m_target.OnDisk) {
        m_program = fsys::ChangeExtension(AbsoluteName(m_target.FileName), "");
    } else {
        // A loose unsaved source's program goes beside its other build files; a project's gets its own name.
        std::string folder = single ? m_entries.front().Folder : FolderFor(m_target.FileName);
        m_program = (folder.empty() ? m_temp : folder) + fsys::ChangeExtension(fsys::FileNameOf(m_target.FileName), "");
    }
    if (m_target.OnDisk && m_hasFreeForm) {
        // Module files of free-form sources go into a build folder of the project's own, not among the
        // sources; a project of fixed-form files keeps them beside its project file, as it always has.
        m_moduleFolder = fsys::ChangeExtension(AbsoluteName(m_target.FileName), ".build") + "/";
        if (!fsys::CreateDirectories(m_moduleFolder) || !fsys::DirectoryExists(m_moduleFolder)) {
            error = "cannot create the folder " + m_moduleFolder;
            return false;
        }
    } else if (m_target.OnDisk) {
        m_moduleFolder = fsys::DirectoryOf(AbsoluteName(m_target.FileName));
    } else {
        m_moduleFolder = fsys::MakeTemporaryFolder(m_temp + "modules-");
        m_ownModuleFolder = !m_moduleFolder.empty();
    }
    return true;
}

bool TBuildSources::HasBuildFile() const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [](const TEntry& e) {
        return CompiledAsIs(e) ||
               std::any_of(std::begin(kBuildExtensions), std::end(kBuildExtensions),
                           [&](const char* extension) { return HasExtension(e.Used, extension); });
    });
}

std::string TBuildSources::MessageName(const TEntry& entry)
{
    return entry.OnDisk ? AbsoluteName(entry.FileName) : entry.FileName;
}

std::vector<std::string> TBuildSources::FilesWith(const char* extension, std::vector<TFile>& into) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (HasExtension(m_entries[i].Used, extension))
            into.push_back({m_entries[i].Used, static_cast<int>(i)});
    std::vector<std::string> names;
    for (const auto& f : into)
        names.push_back(f.Name);
    return names;
}

bool TBuildSources::CompiledAsIs(const TEntry& entry)
{
    return IsFortranFileName(entry.Used) && !HasExtension(entry.Used, ".fpp");
}

void TBuildSources::AddCompileSources(std::vector<TFile>& into) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (CompiledAsIs(m_entries[i]))
            into.push_back({m_entries[i].Used, static_cast<int>(i)});
}

std::vector<std::string> TBuildSources::AddAnalysedSources(std::vector<TFile>& into) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (CompiledAsIs(m_entries[i]) && m_entries[i].Kind.Form == TSourceForm::Fixed)
            into.push_back({m_entries[i].Used, static_cast<int>(i)});
    std::vector<std::string> names;
    for (const auto& f : into)
        names.push_back(f.Name);
    return names;
}

TSourceKind TBuildSources::KindOf(const TFile& file) const
{
    const TEntry& e = EntryOf(file);
    TSourceKind kind = e.Kind;
    if (file.Name != e.Used)
        kind.Preprocessed = false;
    return kind;
}

std::string TBuildSources::IncludeFolderFor(const TFile& file) const
{
    const TEntry& e = EntryOf(file);
    return file.Name == e.FileName ? std::string() : fsys::DirectoryOf(e.FileName);
}

void TBuildSources::Cleanup()
{
    for (const auto& f : m_temporary)
        fsys::RemoveFile(f);
    m_temporary.clear();
    if (m_ownModuleFolder)
        fsys::RemoveFolderAndFiles(m_moduleFolder);  // only what the compiler wrote there: module files
    for (auto f = m_ownFolders.rbegin(); f != m_ownFolders.rend(); ++f)
        fsys::RemoveEmptyFolder(*f);
    m_ownFolders.clear();
    m_stems.clear();
}

std::string TBuildSources::FolderFor(const std::string& fileName)
{
    const std::string name = fsys::FileNameOf(fileName);
    const std::string stem = fsys::ChangeExtension(name, "");
    if (!m_listed) {
        // What the folder holds, read once for all sources rather than asked name by name; a dangling link
        // counts, as writing would follow it.
        m_listed = true;
        bool read = false;
        for (auto& entry : fsys::ListFolder(m_temp, &read))
            m_present.insert(std::move(entry));
        m_unlisted = !read;
    }
    const auto exists = [&](const std::string& entry) {
        return m_unlisted ? fsys::EntryExists(m_temp + entry) : m_present.count(entry) > 0;
    };
    static const char* const kMade[] = {"", ".f", ".s", ".o"};  // program, copy or preprocessed form, assembler, object
    const bool taken = m_stems.count(stem) > 0 || exists(name) ||
                       std::any_of(std::begin(kMade), std::end(kMade), [&](const char* ext) { return exists(stem + ext); });
    if (!taken) {
        m_stems.insert(stem);
        return m_temp;
    }
    std::string folder = fsys::MakeTemporaryFolder(m_temp + "build-");
    if (!folder.empty()) {
        m_ownFolders.push_back(folder);
        m_present.insert(fsys::FileNameOf(folder.substr(0, folder.size() - 1)));
    }
    return folder;
}
