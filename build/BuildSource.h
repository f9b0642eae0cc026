#pragma once
#include "build/BuildNotify.h"
#include "editor/SourceForm.h"

#include <string>

// What the build driver needs of a source of a project. The project model implements it; the driver calls
// it only on the user-interface thread.
class IBuildSource {
public:
    virtual ~IBuildSource() = default;
    virtual std::string FileName() const = 0;     // with its folder when it has one ("Source1.f" when unsaved)
    virtual std::string DisplayName() const = 0;
    virtual bool ExistsOnDisk() const = 0;        // the file name has a folder and the file exists
    virtual bool GetModified() const = 0;         // the text differs from the file
    // Writes the source's current text to fileName. False with the reason in *error.
    virtual bool WriteTemporaryCopy(const std::string& fileName, std::string* error) = 0;
    // The editor window that shows the source, for messages about it; none when it has none.
    virtual EditorHandle Editor() const { return nullptr; }
    // The form the source is written in: the one chosen for its page, else the one its name implies.
    virtual TSourceKind SourceKind() const { return SourceKindOfFile(FileName()); }
};

// The sources of a project in project order, and the project's own source (its project file).
class IBuildProject {
public:
    virtual ~IBuildProject() = default;
    virtual int SourceCount() const = 0;
    virtual IBuildSource& Source(int index) = 0;
    virtual IBuildSource& ProjectSource() = 0;
};
