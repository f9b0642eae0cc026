#include "build/CompilerParser.h"

#include "build/CommandLine.h"
#include "build/MessageGrammar.h"

#include <charconv>
#include <regex>
#include <strings.h>
#include <utility>

namespace {

// Only this much of a line is read: the patterns below recurse once per character, and a longer line (a
// very long source line quoted under its locus) is shown cut, ending in CutMark.
constexpr size_t MaxLine = 4096;
const std::string CutMark = "\xE2\x80\xA6";  // an ellipsis

// The line without its carriage return, cut to MaxLine bytes on a character boundary when longer. Costs
// no more than MaxLine whatever the line's length.
std::string ReadablePart(const std::string& raw)
{
    size_t size = raw.size();
    if (size > 0 && raw[size - 1] == '\r')
        --size;
    if (size <= MaxLine)
        return raw.substr(0, size);
    size_t cut = MaxLine;
    for (int i = 0; i < 3 && cut > 0 && (static_cast<unsigned char>(raw[cut]) & 0xC0) == 0x80; ++i)
        --cut;
    return raw.substr(0, cut) + CutMark;
}

const std::regex& LocusLine()
{
    static const std::regex r(R"(^(.+):([0-9]+):([0-9]+):$)");
    return r;
}
// "    3 |       I = 1 +", its caret line "      |      1", and the row of dots between two excerpts far apart.
const std::regex& SourceLine()
{
    static const std::regex r(R"(^ *[0-9]* \|.*$|^\.+$)");
    return r;
}
const std::regex& KindLine()
{
    static const std::regex r(R"(^(Fatal Error|Internal Error|Error|Warning|Note|Sorry): ?(.*)$)",
                              std::regex::icase);
    return r;
}
const std::regex& OneLine()
{
    static const std::regex r(
        R"(^(.+?):([0-9]+)(?::([0-9]+))?: ?(fatal error|internal compiler error|error|warning|note): ?(.*)$)",
        std::regex::icase);
    return r;
}
const std::regex& ProgramLine()
{
    static const std::regex r(
        R"(^(?:[^: ]*/)?(gfortran|f951|cc1|cpp|as|collect2)(?:-[0-9.]+)?: (fatal error|internal compiler error|error|warning|note): ?(.*)$)",
        std::regex::icase);
    return r;
}
const std::regex& LinkerLine()  // "/usr/bin/ld: text"
{
    static const std::regex r(R"(^(?:[^: ]*/)?ld(?:\.bfd|\.gold)?: (.*)$)");
    return r;
}
const std::regex& InFunction()
{
    static const std::regex r(R"(^(.+): in function [`'].*':$)");
    return r;
}
const std::regex& LinkerPlace()  // "/p/a.f:2: undefined reference to `x_'" after an "in function" line
{
    static const std::regex r(R"(^(.+?):([0-9]+): (.+)$)");
    return r;
}
// "a.o:(.text+0x5): undefined reference to `x_'", or without the object: "(.text+0x17): ..." (start-up code)
const std::regex& LinkerSection()
{
    static const std::regex r(R"(^(?:(.+?):)?\((\.[^)]*)\): (.+)$)");
    return r;
}
const std::regex& IncludedFrom()
{
    static const std::regex r(R"(^(In file included from| +from) (.+):([0-9]+)(?::[0-9]+)?[:,]$)");
    return r;
}

int32_t Number(const std::string& text, int32_t fallback)
{
    int32_t n = fallback;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    return r.ec == std::errc() ? n : fallback;
}

// Error, warning, or a note (which belongs to the message before it).
enum class Severity { Error, Warning, Note };

Severity SeverityOf(std::string word)
{
    for (auto& c : word)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (word == "warning")
        return Severity::Warning;
    if (word == "note")
        return Severity::Note;
    return Severity::Error;  // error, fatal error, internal (compiler) error, sorry (unimplemented)
}

std::string WithoutTrailingBlanks(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

}  // namespace

void TCompilerParser::ParseLine(const std::string& raw)
{
    const std::string line = ReadablePart(raw);
    if (m_inLocus) {
        std::smatch m;
        if (line.empty())
            return;
        if (std::regex_match(line, SourceLine())) {
            m_locus.Details.push_back(WithoutTrailingBlanks(line));
            return;
        }
        if (std::regex_match(line, m, KindLine())) {
            m_inLocus = false;
            TCompilerMessage message = std::move(m_locus);
            const Severity severity = SeverityOf(m[1].str());
            message.Message = TrimBlanks(m[2].str());
            if (severity == Severity::Note) {
                if (!m_messages.empty()) {
                    auto& to = m_messages.back().Details;
                    to.push_back("note: " + message.Message);
                    to.insert(to.end(), message.Details.begin(), message.Details.end());
                }
                return;
            }
            message.Record.Kind = severity == Severity::Warning ? KindWarning : KindError;
            Add(std::move(message));
            return;
        }
        // Anything else ends the locus without a message; the line itself is read afresh.
        m_inLocus = false;
    }
    if (ParseLocus(line) || ParseIncludeChain(line) || ParseLinker(line) || ParseOneLine(line))
        return;
    m_context.clear();
}

bool TCompilerParser::ParseLocus(const std::string& line)
{
    std::smatch m;
    if (!std::regex_match(line, m, LocusLine()))
        return false;
    m_locus = TCompilerMessage();
    m_locus.Record.FileName = m[1].str();
    m_locus.Record.Line = Number(m[2].str(), -1);
    m_locus.Record.Column = Number(m[3].str(), 0);
    m_locus.Details = std::move(m_context);
    m_context.clear();
    m_inLocus = true;
    return true;
}

bool TCompilerParser::ParseIncludeChain(const std::string& line)
{
    std::smatch m;
    if (!std::regex_match(line, m, IncludedFrom()))
        return false;
    m_context.push_back(TrimBlanks(line));
    return true;
}

bool TCompilerParser::ParseOneLine(const std::string& line)
{
    std::smatch m;
    TCompilerMessage message;
    Severity severity;
    if (std::regex_match(line, m, ProgramLine())) {
        if (::strcasecmp(m[1].str().c_str(), "collect2") == 0)
            return true;  // "ld returned 1 exit status": the linker's own lines said why
        severity = SeverityOf(m[2].str());
        message.Message = TrimBlanks(m[3].str());
    } else if (std::regex_match(line, m, OneLine())) {
        severity = SeverityOf(m[4].str());
        message.Record.FileName = m[1].str();
        message.Record.Line = Number(m[2].str(), -1);
        message.Record.Column = m[3].matched ? Number(m[3].str(), 0) : 0;
        message.Message = TrimBlanks(m[5].str());
    } else {
        return false;
    }
    if (severity == Severity::Note) {
        if (!m_messages.empty())
            m_messages.back().Details.push_back(TrimBlanks(line));
        return true;
    }
    message.Record.Kind = severity == Severity::Warning ? KindWarning : KindError;
    message.Details = std::move(m_context);
    m_context.clear();
    Add(std::move(message));
    return true;
}

bool TCompilerParser::ParseLinker(const std::string& line)
{
    std::smatch m;
    const bool linkerContext = !m_context.empty() && m_context.back().find(": in function ") != std::string::npos;
    if (std::regex_match(line, m, LinkerLine())) {
        const std::string said = m[1].str();
        std::smatch f;
        if (std::regex_match(said, f, InFunction())) {
            m_context.assign(1, said);
            return true;
        }
        // A warning's text is read as any other once its word is off: its place may leave little of it.
        const bool warning = said.rfind("warning: ", 0) == 0;
        const std::string text = warning ? said.substr(9) : said;
        TCompilerMessage message;
        if (std::regex_match(text, f, LinkerSection()) || std::regex_match(text, f, LinkerPlace())) {
            // "ld: a.o:(.text+0x5): ..." or "ld: /p/a.f:2: ...": a place of its own.
            message.Record.FileName = f[1].str();
            if (f[2].str()[0] != '.')
                message.Record.Line = Number(f[2].str(), -1);
            message.Message = TrimBlanks(f[3].str());
        } else {
            message.Message = TrimBlanks(text);
        }
        message.Record.Kind = warning ? KindWarning : KindError;
        m_context.clear();  // a line of the linker's own ends the function the lines before it were about
        Add(std::move(message));
        return true;
    }
    if (!linkerContext)
        return false;
    TCompilerMessage message;
    if (std::regex_match(line, m, LinkerSection())) {
        message.Record.FileName = m[1].str();
    } else if (std::regex_match(line, m, LinkerPlace())) {
        message.Record.FileName = m[1].str();
        message.Record.Line = Number(m[2].str(), -1);
    } else {
        return false;
    }
    message.Message = TrimBlanks(m[3].str());
    message.Record.Kind = KindError;
    message.Details = m_context;  // the function stays the context of the lines that follow
    Add(std::move(message));
    return true;
}

std::string TCompilerMessage::Headline(const TKindLabels& labels) const
{
    const std::string lineText = Record.Line < 0 ? std::string() : std::to_string(Record.Line);
    return Record.FileName.empty() ? "[" + labels.Of(Record.Kind) + "] " + Message
                                   : HeadlineText(labels, Record.Kind, Record.FileName, lineText, Message);
}

void TCompilerParser::Add(TCompilerMessage message)
{
    message.Record.Text = message.Headline(m_labels);
    m_messages.push_back(std::move(message));
}

void TCompilerParser::Finish()
{
    m_inLocus = false;
    m_context.clear();
}

std::vector<TCompilerMessage> TCompilerParser::TakeMessages()
{
    return std::exchange(m_messages, {});
}
