#include "build/MessageGrammar.h"

#include "build/BuildTexts.h"
#include "build/CommandLine.h"

#include <cctype>
#include <charconv>
#include <strings.h>

static bool Begins(const std::string& text, const std::string& keyword)
{
    return text.size() >= keyword.size() && ::strncasecmp(text.data(), keyword.data(), keyword.size()) == 0;
}

std::optional<MessageKind> TKeywords::Classify(const std::string& text) const
{
    const std::pair<const KeywordList*, MessageKind> order[] = {
        {&Warnings, KindWarning}, {&Errors, KindError}, {&Maybes, KindMaybe}};
    for (const auto& [list, kind] : order)
        for (const auto& k : *list)
            if (Begins(text, k))
                return kind;
    return std::nullopt;
}

TKindLabels::TKindLabels()
    : Error(BuildText::KindError.English()), Warning(BuildText::KindWarning.English()),
      Maybe(BuildText::KindMaybe.English())
{
}

TKindLabels TKindLabels::Current()
{
    TKindLabels labels;
    labels.Error = BuildText::KindError.Text();
    labels.Warning = BuildText::KindWarning.Text();
    labels.Maybe = BuildText::KindMaybe.Text();
    return labels;
}

const std::string& TKindLabels::Of(uint8_t kind) const
{
    static const std::string none;
    switch (kind) {
    case KindError: return Error;
    case KindWarning: return Warning;
    case KindMaybe: return Maybe;
    default: return none;
    }
}

std::string HeadlineText(const TKindLabels& labels, uint8_t kind, const std::string& file, const std::string& lineText,
                         const std::string& text)
{
    const auto slash = file.rfind('/');
    return "[" + labels.Of(kind) + "] " + (slash == std::string::npos ? file : file.substr(slash + 1)) +
           "(" + lineText + "): " + text;
}

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A whole number that fits 32 bits; an empty text gives the fallback.
static bool ToInt(const std::string& text, int32_t fallback, int32_t& out)
{
    if (text.empty()) {
        out = fallback;
        return true;
    }
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

static std::string TextAfter(const std::string& line, size_t pos)
{
    return pos >= line.size() ? std::string() : TrimBlanks(line.substr(pos, TMessageGrammar::MaxText));
}

bool TMessageGrammar::ParseLine(const std::string& line)
{
    if (line.empty())
        return true;
    if (line[0] == ' ')
        ParseList(line);
    else if (line[0] == '"')
        return ParseDiagnostic(line);
    return true;
}

void TMessageGrammar::ParseList(const std::string& line)
{
    if (line.size() < 5 || line.compare(0, 4, "    ") != 0 || line[4] == ' ' || IsDigit(line[4]))
        return;
    size_t start = 4;
    for (;;) {
        const size_t blank = line.find(' ', start);
        TMessageRecord r = m_previous;
        r.Text = TrimBlanks(line.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        m_sink.Add(m_lastNode, r, false);
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
}

bool TMessageGrammar::ParseDiagnostic(const std::string& line)
{
    const size_t close = line.find('"', 1);
    if (close == std::string::npos)
        return true;
    const std::string file = line.substr(1, close - 1);
    std::string lineText, columnText;
    int kind = KindUnclassified;
    bool classified = false;
    size_t colon = std::string::npos;

    if (close + 2 < line.size() && line[close + 1] == ':' && line[close + 2] == ' ') {
        if (auto k = m_keywords.Classify(line.substr(close + 3))) {
            kind = *k;
            classified = true;
            colon = close + 1;
        }
    }
    if (colon == std::string::npos) {
        size_t i = close + 1;
        while (i < line.size() && !IsDigit(line[i]))
            ++i;
        if (i >= line.size())
            return true;
        size_t j = i;
        while (j < line.size() && IsDigit(line[j]))
            ++j;
        lineText = line.substr(i, j - i);
        if (j >= line.size())
            return true;
        size_t k = j;
        while (k < line.size() && !IsDigit(line[k]) && line[k] != ':')
            ++k;
        if (k >= line.size())
            return true;
        if (line[k] == ':') {
            colon = k;
        } else {
            colon = line.find(':', k);
            if (colon == std::string::npos)
                return true;
            columnText = line.substr(k, colon - k);
        }
    }

    std::string text;
    if (colon + 2 < line.size() && line[colon + 1] == ' ' && (line[colon + 2] == ' ' || line[colon + 2] == '(')) {
        const bool third = colon + 3 < line.size() && line[colon + 3] == ' ';
        kind = (line[colon + 2] == '(' || third) ? KindDetail : KindSubMessage;
        text = TextAfter(line, colon + 1);
    } else if (!classified) {
        const size_t second = line.find(':', colon + 1);
        if (second == std::string::npos)
            return true;
        if (auto k = m_keywords.Classify(TrimBlanks(line.substr(colon + 1, second - colon - 1))))
            kind = *k;
        text = TextAfter(line, second + 1);
    } else {
        text = TextAfter(line, colon + 1);
    }

    TMessageRecord r;
    if (!ToInt(lineText, -1, r.Line) || !ToInt(columnText, 0, r.Column))
        return false;
    r.FileName = file;
    r.Kind = static_cast<uint8_t>(kind);
    if (kind == KindWarning || kind == KindMaybe)
        ++m_hits;
    else if (kind == KindError)
        ++m_errors;

    if (kind == KindDetail) {
        r.Text = text;
        m_sink.Add(m_lastNode, r, true);
    } else if (kind == KindSubMessage) {
        r.Text = "(" + lineText + "): " + text;
        m_lastNode = m_sink.Add(m_lastTop, r, true);
    } else {
        r.Text = HeadlineText(m_labels, r.Kind, file, lineText, text);
        m_lastNode = m_lastTop = m_sink.Add(nullptr, r, true);
    }
    m_previous = r;
    return true;
}
