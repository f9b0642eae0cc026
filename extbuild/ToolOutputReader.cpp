#include "extbuild/ToolOutputReader.h"

#include "platform/FileSystem.h"
#include "project/ProjectPaths.h"

#include <regex>

TToolOutputReader::TToolOutputReader(std::string toolFolder, std::string sourceFolder, TKindLabels labels)
    : m_toolFolder(fsys::IncludeTrailingSeparator(std::move(toolFolder))),
      m_sourceFolder(fsys::IncludeTrailingSeparator(std::move(sourceFolder))),
      m_labels(labels),
      m_parser(std::move(labels))
{
}

void TToolOutputReader::Feed(const std::string& text)
{
    size_t start = 0;
    for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        m_partLine.append(text, start, nl - start);
        if (!m_partLine.empty() && m_partLine.back() == '\r')
            m_partLine.pop_back();
        ParseLine(m_partLine);
        m_partLine.clear();
    }
    m_partLine.append(text, start, std::string::npos);
}

void TToolOutputReader::Finish()
{
    if (!m_partLine.empty()) {
        ParseLine(m_partLine);
        m_partLine.clear();
    }
    EndCMakeMessage();
    m_parser.Finish();
    TakeParsed();
}

std::vector<TCompilerMessage> TToolOutputReader::TakeMessages()
{
    return std::exchange(m_messages, {});
}

void TToolOutputReader::ParseLine(const std::string& line)
{
    if (m_inCMakeMessage) {
        // The message's text is indented; the first line at the margin ends it.
        if (line.empty() || line.front() == ' ') {
            std::string text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
            if (!text.empty()) {
                if (m_cmake.Message.empty())
                    m_cmake.Message = text;
                else
                    m_cmake.Details.push_back(text);
            }
            return;
        }
        EndCMakeMessage();
    }
    if (ParseMakeFolder(line) || ParseCMakeMessage(line))
        return;
    // Ninja puts its progress before the command's description; the compiler's lines come after it.
    if (ParseProgress(line))
        return;
    m_parser.ParseLine(line);
    TakeParsed();
}

bool TToolOutputReader::ParseMakeFolder(const std::string& line)
{
    static const std::regex folder(R"(^\S*make(\[\d+\])?: (Entering|Leaving) directory ['`](.*)'$)");
    std::smatch m;
    if (!std::regex_match(line, m, folder))
        return false;
    if (m[2] == "Entering")
        m_makeFolders.push_back(fsys::IncludeTrailingSeparator(m[3].str()));
    else if (!m_makeFolders.empty())
        m_makeFolders.pop_back();
    return true;
}

bool TToolOutputReader::ParseProgress(const std::string& line)
{
    static const std::regex progress(R"(^\[(\d+)/(\d+)\] )");
    std::smatch m;
    if (!std::regex_search(line, m, progress))
        return false;
    m_done = std::stoi(m[1].str());
    m_total = std::stoi(m[2].str());
    return true;
}

bool TToolOutputReader::ParseCMakeMessage(const std::string& line)
{
    static const std::regex placed(R"(^CMake (Error|Warning|Deprecation Warning)( \(dev\))? (at|in) (.+?):(\d+) ?(\(.*\))?:$)");
    static const std::regex bare(R"(^CMake (Error|Warning)( \(dev\))?( in (.+))?: ?(.*)$)");
    std::smatch m;
    TCompilerMessage message;
    if (std::regex_match(line, m, placed)) {
        message.Record.FileName = Resolve(m[4].str(), m_sourceFolder);
        message.Record.Line = std::stoi(m[5].str());
        message.Record.Kind = m[1] == "Error" ? KindError : KindWarning;
    } else if (std::regex_match(line, m, bare)) {
        if (m[4].matched)
            message.Record.FileName = Resolve(m[4].str(), m_sourceFolder);
        message.Record.Kind = m[1] == "Error" ? KindError : KindWarning;
        message.Message = m[5].str();
    } else {
        return false;
    }
    m_cmake = std::move(message);
    m_inCMakeMessage = true;
    return true;
}

void TToolOutputReader::EndCMakeMessage()
{
    if (!m_inCMakeMessage)
        return;
    m_inCMakeMessage = false;
    TCompilerMessage message = std::exchange(m_cmake, {});
    message.Record.Text = message.Headline(m_labels);
    m_messages.push_back(std::move(message));
}

void TToolOutputReader::TakeParsed()
{
    const std::string& base = m_makeFolders.empty() ? m_toolFolder : m_makeFolders.back();
    for (auto& message : m_parser.TakeMessages()) {
        if (!message.Record.FileName.empty()) {
            message.Record.FileName = Resolve(message.Record.FileName, base);
            message.Record.Text = message.Headline(m_labels);
        }
        m_messages.push_back(std::move(message));
    }
}

std::string TToolOutputReader::Resolve(const std::string& file, const std::string& base) const
{
    // "./a.f90" and "../src/a.f90" as the tools print them: the tree shows the plain path.
    return file.empty() || file.front() == '/' ? file : projpath::Normalize(base + file);
}
