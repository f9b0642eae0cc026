#include "build/ToolMessages.h"

#include "platform/FileSystem.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <cctype>

void TToolMessages::AddToolOutput(const std::string& output, int entry, TToolReport& report) const
{
    if (output.empty())
        return;
    report.Output += output;
    TCompilerParser parser(Labels);
    for (const auto& line : SplitLines(output))
        parser.ParseLine(line);
    parser.Finish();
    for (auto& m : parser.TakeMessages()) {
        MapMessage(m, entry);
        report.Messages.push_back(std::move(m));
    }
}

std::string TToolMessages::FailureCause(const std::string& output, const std::vector<TCompilerMessage>& messages,
                                        unsigned exitCode)
{
    // The first error the parser found, as the Messages panel shows it without its kind label.
    for (const auto& m : messages)
        if (m.Record.Kind == KindError) {
            const std::string& text = m.Record.Text;
            const size_t label = text.rfind('[', 0) == 0 ? text.find("] ") : std::string::npos;
            return label == std::string::npos ? m.Message : text.substr(label + 2);
        }
    // Else the first line that says it is an error ("collect2: error: ...", "f951: Fatal Error: ..."),
    // else the first line the tool printed at all.
    static const char kError[] = "error";
    const auto lines = SplitLines(output);
    for (const auto& line : lines)
        if (std::search(line.begin(), line.end(), std::begin(kError), std::end(kError) - 1, [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == b;
            }) != line.end())
            return line;
    for (const auto& line : lines)
        if (line.find_first_not_of(" \t") != std::string::npos)
            return line;
    return "exit status " + std::to_string(exitCode);
}

void TToolMessages::MapMessage(TCompilerMessage& message, int entry) const
{
    std::string& file = message.Record.FileName;
    if (file.empty())
        return;
    if (file[0] != '/') {
        // The tools run in "/": a relative name is one the source wrote (an INCLUDE), found beside the
        // source, beside its temporary copy, or in the module folder.
        std::vector<std::string> folders;
        if (entry >= 0) {
            const auto& e = m_sources.Entries()[static_cast<size_t>(entry)];
            folders.push_back(fsys::DirectoryOf(AbsoluteName(e.FileName)));
            folders.push_back(fsys::DirectoryOf(e.Used));
        }
        folders.push_back(m_sources.ModuleFolder());
        for (const auto& folder : folders)
            if (!folder.empty() && fsys::FileExists(folder + file)) {
                file = folder + file;
                break;
            }
    }
    const std::string folder = fsys::DirectoryOf(file);
    const std::string stem = fsys::FileNameOf(fsys::ChangeExtension(file, ""));
    for (const auto& e : m_sources.Entries()) {
        // A temporary copy, a preprocessed form, an assembler file or an object stands for its source.
        const bool own = stem == fsys::FileNameOf(fsys::ChangeExtension(e.FileName, ""));
        const bool source = file == e.Used || file == AbsoluteName(e.FileName);
        const bool buildFile = own && (folder == e.Folder || (e.OnDisk && HasExtension(file, ".o") &&
                                                              folder == fsys::DirectoryOf(AbsoluteName(e.FileName))));
        if (source || buildFile) {
            file = TBuildSources::MessageName(e);
            message.Record.Editor = e.Editor;
            return;
        }
    }
}
