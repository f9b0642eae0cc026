// What was open when Velmo ended, kept for the next start and reopened from there.
#include "project/Session.h"

#include "platform/FileSystem.h"
#include "project/ProjectModel.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace session {

namespace {

constexpr const char* ProjectKind = "project";
constexpr const char* PageKind = "page";
constexpr const char* FileKind = "file";

struct TLine {
    std::string Kind;
    bool Front = false;
    int Line = 1, Column = 1;
    std::string File;
};

std::string Format(const char* kind, bool front, const IPage* page, const std::string& file)
{
    const int line = page ? page->CaretLine() : 1, column = page ? page->CaretColumn() : 1;
    return std::string(kind) + "," + (front ? "1" : "0") + "," + std::to_string(line) + "," +
           std::to_string(column) + "," + file;
}

// A file name the settings file can hold on one line, of a file on disk.
bool Keepable(const TCustomSource& entry)
{
    const std::string& name = entry.FileName();
    return name.find_first_of("\r\n") == std::string::npos && entry.ExistsOnDisk();
}

std::optional<TLine> Parse(const std::string& text)
{
    TLine line;
    size_t at = 0;
    std::string fields[4];
    for (std::string& field : fields) {
        const size_t comma = text.find(',', at);
        if (comma == std::string::npos)
            return std::nullopt;
        field = text.substr(at, comma - at);
        at = comma + 1;
    }
    line.Kind = fields[0];
    line.Front = fields[1] == "1";
    line.Line = std::max(1, std::atoi(fields[2].c_str()));
    line.Column = std::max(1, std::atoi(fields[3].c_str()));
    line.File = text.substr(at);
    if (line.File.empty() || (line.Kind != ProjectKind && line.Kind != PageKind && line.Kind != FileKind))
        return std::nullopt;
    return line;
}

}  // namespace

std::vector<std::string> Lines(const TProjectManager& manager, const TCustomSource* front)
{
    std::vector<std::string> lines;
    for (int p = 0; p < manager.ProjectCount(); ++p) {
        const TProject* project = manager.ProjectAt(p);
        if (const TFolderProject* folder = project->Folder()) {
            // A folder project is kept as its folder, whose settings are found again from it.
            if (folder->Folder.find_first_of("\r\n") != std::string::npos)
                continue;
            lines.push_back(Format(ProjectKind, project == manager.ActiveProject(), nullptr, folder->Folder));
        } else if (!project->StandAlone()) {
            if (!Keepable(*project->ProjectSource()))
                continue;
            lines.push_back(Format(ProjectKind, project == manager.ActiveProject(), nullptr,
                                   project->ProjectSource()->FileName()));
        }
        for (const TSource* source : project->Sources())
            if (source->Page() && Keepable(*source))
                lines.push_back(Format(project->StandAlone() ? FileKind : PageKind, source == front, source->Page(),
                                       source->FileName()));
    }
    return lines;
}

TRestored Restore(TProjectManager& manager, const std::vector<std::string>& lines)
{
    TRestored restored;
    TProject* project = nullptr;  // the project the page lines belong to; none after a project that failed
    TProject* active = nullptr;
    TCustomSource* front = nullptr;
    const auto report = [&](const EFileError& e) { restored.Errors.push_back(e.what()); };
    TProjectManager::TBatch batch(&manager);
    for (const std::string& text : lines) {
        const std::optional<TLine> line = Parse(text);
        if (!line)
            continue;
        if (line->Kind == ProjectKind) {
            project = nullptr;
            const bool folder = fsys::DirectoryExists(line->File);
            if (!folder && !fsys::IsRegularFile(line->File))
                continue;
            try {
                project = folder ? manager.OpenFolder(line->File) : manager.OpenProject(line->File);
                restored.Opened = restored.Opened || project;
            } catch (const EFileError& e) {
                report(e);
            }
            if (project && line->Front)
                active = project;
            continue;
        }
        if ((line->Kind == PageKind && !project) || !fsys::IsRegularFile(line->File))
            continue;
        try {
            TCustomSource* entry = nullptr;
            if (line->Kind == FileKind) {
                entry = manager.StandAloneProject()->AddSource(line->File, {.Show = true, .Activate = false});
            } else {
                // Only a source the project still lists: reopening must not change the project.
                entry = manager.FindSource(line->File, project);
                if (!entry || entry->Project() != project)
                    continue;
                entry->Open(false);
            }
            restored.Opened = true;
            if (entry->Page())
                entry->Page()->SetCaretLineColumn(line->Line, line->Column);
            if (line->Front)
                front = entry;
        } catch (const EFileError& e) {
            report(e);
        }
    }
    if (restored.Opened)
        manager.SetActiveProject(active ? active : manager.StandAloneProject());
    if (front && front->Page())
        front->Open(true);
    return restored;
}

}  // namespace session
