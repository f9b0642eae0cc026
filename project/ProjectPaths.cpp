// File names of the project model.
#include "project/ProjectPaths.h"

#include "platform/FileSystem.h"
#include "platform/TextLines.h"

#include <strings.h>

namespace projpath {

const char* const SourcesSection = "Sources";

namespace {

std::vector<std::string> SplitFolders(const std::string& path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos)
            slash = path.size();
        if (slash > start)
            parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

}  // namespace

bool HasDrive(const std::string& path) { return !path.empty() && (path[0] == '/' || path[0] == '\\'); }

std::string ForwardSlashes(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string Normalize(const std::string& path)
{
    if (!HasDrive(path))
        return path;
    std::vector<std::string> kept;
    for (const std::string& part : SplitFolders(path)) {
        if (part == ".")
            continue;
        if (part == "..") {
            if (!kept.empty())
                kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    std::string out;
    for (const std::string& part : kept)
        out += "/" + part;
    if (out.empty() || path.back() == '/')
        out += "/";
    return out;
}

std::string ResolveSource(const std::string& projectFolder, const std::string& value)
{
    const std::string v = ForwardSlashes(value);
    if (HasDrive(v))
        return Normalize(v);
    return Normalize(fsys::IncludeTrailingSeparator(projectFolder) + v);
}

std::string RelativeSource(const std::string& projectFile, const std::string& sourcePath)
{
    const std::string source = Normalize(sourcePath);
    if (!HasDrive(source) || !HasDrive(projectFile))
        return source;
    const std::vector<std::string> base = SplitFolders(fsys::DirectoryOf(Normalize(projectFile)));
    const std::vector<std::string> target = SplitFolders(source);
    size_t common = 0;
    // The last part of target is the file name: only its folders can be shared.
    while (common < base.size() && common + 1 < target.size() && base[common] == target[common])
        ++common;
    if (common == 0)
        return source;
    std::string out;
    for (size_t i = common; i < base.size(); ++i)
        out += "../";
    for (size_t i = common; i < target.size(); ++i) {
        out += target[i];
        if (i + 1 < target.size())
            out += "/";
    }
    if (source.back() == '/')
        out += "/";
    return out;
}

std::vector<std::string> ReadSources(const std::string& text, const std::string& projectFile)
{
    // Read from the text itself rather than a parsed document: every line counts, even one whose key
    // repeats an earlier one.
    std::vector<std::string> out;
    const std::string folder = fsys::DirectoryOf(projectFile);
    bool inSources = false;
    for (const std::string& line : SplitLines(text)) {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos)
            continue;
        if (line[first] == '[') {
            const size_t close = line.find(']', first);
            std::string name = line.substr(first + 1, close == std::string::npos ? std::string::npos : close - first - 1);
            inSources = name.size() == 7 && strncasecmp(name.c_str(), SourcesSection, 7) == 0;
            continue;
        }
        const size_t eq = line.find('=');
        if (!inSources || eq == std::string::npos || line[first] == ';')
            continue;
        // The value is taken as written: blanks at either end belong to the file's name.
        const std::string value = line.substr(eq + 1);
        if (value.empty())
            continue;
        // "\" separates folders in files made on Windows, but is a plain character of a name here: a file
        // that exists under the name as written is that file.
        if (value.find('\\') != std::string::npos) {
            const std::string literal = Normalize(value[0] == '/' ? value : fsys::IncludeTrailingSeparator(folder) + value);
            if (fsys::FileExists(literal)) {
                out.push_back(literal);
                continue;
            }
        }
        out.push_back(ResolveSource(folder, value));
    }
    return out;
}

void WriteSources(TIniFile& file, const std::vector<std::string>& sourcePaths)
{
    file.ClearSection(SourcesSection);
    for (size_t i = 0; i < sourcePaths.size(); ++i)
        file.Write(SourcesSection, "FILE" + std::to_string(i + 1), RelativeSource(file.FileName(), sourcePaths[i]));
}

std::string BackupName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + "~";
    return path.substr(0, dot + 1) + "~" + path.substr(dot + 1);
}

std::string WithDefaultExtension(const std::string& path, const std::string& ext)
{
    const std::string name = fsys::FileNameOf(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return path + ext;
    return path;
}

std::string NewProjectName(int counter) { return "Project" + std::to_string(counter) + ".fpr"; }

std::string NewSourceName(const std::string& word, int counter) { return word + std::to_string(counter) + ".f"; }

}  // namespace projpath
