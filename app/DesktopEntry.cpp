// The ".f" association and shortcuts as freedesktop desktop entries and MIME defaults.
#include "app/ShellUtils.h"

#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/XdgDirs.h"

#include <algorithm>
#include <sys/stat.h>
#include <vector>

namespace {

const char kDefaultsSection[] = "[Default Applications]";

std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return s;
}

// A value of type string or localestring: the escapes of the desktop entry format.
std::string EscapeValue(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

// One argument of an Exec key: always quoted, with the characters that stay special inside quotes escaped
// and "%" doubled so that it is no field code. The value escapes come on top (EscapeValue).
std::string QuoteExecArgument(const std::string& arg)
{
    std::string out = "\"";
    for (char c : arg) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            out += '\\';
        if (c == '%')
            out += '%';
        out += c;
    }
    return out + "\"";
}

std::string MimeAppsFile()
{
    return xdg::ConfigHome() + "/mimeapps.list";
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

bool IsSectionLine(const std::string& line)
{
    return !line.empty() && line[0] == '[';
}

std::string TrimRight(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// Looks for "mime=..." in the first [Default Applications] group. lineIndex: its line; sectionEnd: the line
// after the group; hasSection: whether the group exists.
bool FindDefault(const std::vector<std::string>& lines, const std::string& mime, std::string& value,
                 size_t* lineIndex = nullptr, size_t* sectionEnd = nullptr, bool* hasSection = nullptr)
{
    bool inDefaults = false, seen = false, found = false;
    size_t end = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = TrimRight(lines[i]);
        if (IsSectionLine(line)) {
            if (inDefaults)
                end = i;
            // A repeated group is ignored: readers use the first.
            inDefaults = line == kDefaultsSection && !seen;
            seen = seen || inDefaults;
            continue;
        }
        if (!inDefaults || found)
            continue;
        const size_t eq = line.find('=');
        if (eq != std::string::npos && TrimRight(line.substr(0, eq)) == mime) {
            value = line.substr(eq + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            found = true;
            if (lineIndex)
                *lineIndex = i;
        }
    }
    if (sectionEnd)
        *sectionEnd = end;
    if (hasSection)
        *hasSection = seen;
    return found;
}

}  // namespace

std::string MimeTypeOfExtension(const std::string& extension)
{
    static const char* const fortran[] = {".f", ".for", ".ftn", ".f77", ".f90", ".f95", ".f03", ".f08"};
    const std::string ext = Lower(extension);
    for (const char* f : fortran)
        if (ext == f)
            return "text/x-fortran";
    return {};
}

std::string DesktopEntryId(const std::string& fileClass)
{
    std::string id = Lower(fileClass);
    for (char& c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            c = '-';
    return id + ".desktop";
}

bool IsAssociated(const std::string& extension, const std::string& fileClass)
{
    const std::string mime = MimeTypeOfExtension(extension);
    std::string text;
    if (mime.empty() || !fsys::ReadFile(MimeAppsFile(), text))
        return false;
    std::string value;
    if (!FindDefault(Lines(text), mime, value))
        return false;
    // The list's first entry is the default; the rest are fallbacks.
    std::string first = TrimRight(value.substr(0, value.find(';')));
    return Lower(first) == Lower(DesktopEntryId(fileClass));
}

bool Associate(const std::string& program, const std::string& extension, const std::string& fileClass,
               bool notify, const std::string& description)
{
    const std::string mime = MimeTypeOfExtension(extension);
    if (mime.empty())
        return false;
    const std::string id = DesktopEntryId(fileClass);

    // The extension's default first, keeping every other line of the file as it was.
    bool ok = true;
    {
        std::string text;
        fsys::ReadFile(MimeAppsFile(), text);
        std::vector<std::string> lines = Lines(text);
        std::string value;
        size_t at = 0, sectionEnd = 0;
        bool hasSection = false;
        const std::string entry = mime + "=" + id + ";";
        if (FindDefault(lines, mime, value, &at, &sectionEnd, &hasSection)) {
            lines[at] = entry;
        } else if (hasSection) {
            // Behind the group's last key line, before any blank lines that separate it from the next.
            size_t insert = sectionEnd;
            while (insert > 0 && TrimRight(lines[insert - 1]).empty())
                --insert;
            lines.insert(lines.begin() + static_cast<long>(insert), entry);
        } else {
            if (!lines.empty() && !TrimRight(lines.back()).empty())
                lines.push_back("");
            lines.push_back(kDefaultsSection);
            lines.push_back(entry);
        }
        std::string out;
        for (const auto& l : lines)
            out += l + "\n";
        fsys::CreateDirectories(xdg::ConfigHome());
        ok = fsys::WriteFileAtomically(MimeAppsFile(), out);
    }

    // Then the class: the entry that opens the files. A running Velmo takes them over its open service.
    const std::string folder = xdg::ApplicationsFolder();
    std::string entry = "[Desktop Entry]\n"
                        "Type=Application\n"
                        "Name=" + EscapeValue(description) + "\n"
                        "Exec=" + EscapeValue(QuoteExecArgument(program)) + " %F\n"
                        "MimeType=" + mime + ";\n"
                        "NoDisplay=true\n"
                        "Terminal=false\n";
    if (!fsys::WriteFileAtomically(folder + "/" + id, entry))
        return false;
    if (notify && !proc::FindExecutable("update-desktop-database").empty())
        proc::RunAndCapture({"update-desktop-database", folder}, 20000);  // only refreshes a cache
    return ok;
}

bool CreateShortcut(const std::string& linkFile, const std::string& description, const std::string& target,
                    const std::string& iconFile, const std::string& workingFolder, const std::string& arguments)
{
    std::string name = fsys::FileNameOf(linkFile);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    const bool web = target.find("://") != std::string::npos;
    std::string text = "[Desktop Entry]\n";
    text += web ? "Type=Link\n" : "Type=Application\n";
    text += "Name=" + EscapeValue(name) + "\n";
    if (!description.empty())
        text += "Comment=" + EscapeValue(description) + "\n";
    if (web) {
        text += "URL=" + EscapeValue(target) + "\n";
    } else {
        std::string exec = QuoteExecArgument(target);
        for (const auto& a : proc::SplitParameters(arguments))
            exec += " " + QuoteExecArgument(a);
        text += "Exec=" + EscapeValue(exec) + "\n";
        if (!workingFolder.empty())
            text += "Path=" + EscapeValue(workingFolder) + "\n";
        text += "Terminal=false\n";
    }
    if (!iconFile.empty())
        text += "Icon=" + EscapeValue(iconFile) + "\n";
    if (!fsys::WriteFileAtomically(linkFile, text))
        return false;
    // File managers run a desktop file from the desktop only when it is executable.
    return fsys::SetExecutable(linkFile);
}
