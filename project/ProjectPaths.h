#pragma once
// File names of the project model: project-relative paths, backups and new sources' names.
#include "config/IniFile.h"

#include <string>
#include <vector>

// File names of the project model: the paths a project file holds, backup names and the names of new
// projects and sources. Paths use "/"; project files made on Windows may use "\" and are read as well.
namespace projpath {

// "Sources", the section of a project file that lists its files.
extern const char* const SourcesSection;

// True for an absolute path (the equivalent of a path with a drive).
bool HasDrive(const std::string& path);
// "\" -> "/".
std::string ForwardSlashes(const std::string& path);
// Collapses "//", "." and ".." components of an absolute path ("/a/b/../c.f" -> "/a/c.f").
std::string Normalize(const std::string& path);

// The full path of a "Sources" value read from a project file in projectFolder (ending in "/").
std::string ResolveSource(const std::string& projectFolder, const std::string& value);
// The value written for a source: relative to the folder of projectFile ("../" per folder below the common
// part); the full path when the two paths share no folder at all (they would lie on different drives).
std::string RelativeSource(const std::string& projectFile, const std::string& sourcePath);

// Every line of section "Sources" of a project file's text, in file order, as full paths; key names do not
// matter.
std::vector<std::string> ReadSources(const std::string& text, const std::string& projectFile);
// Replaces section "Sources" by FILE1=..., FILE2=... relative to the document's file name. The section
// keeps its place in the document (a new document gets it first).
void WriteSources(TIniFile& file, const std::vector<std::string>& sourcePaths);

// prog.f -> prog.~f, demo.fpr -> demo.~fpr. A name without an extension gets "~" appended.
std::string BackupName(const std::string& path);
// The name with ext (with its dot) appended when it has no extension.
std::string WithDefaultExtension(const std::string& path, const std::string& ext);

std::string NewProjectName(int counter);                          // Project<n>.fpr
std::string NewSourceName(const std::string& word, int counter);  // <word><n>.f

}  // namespace projpath
