#include "build/CommandLine.h"

#include "platform/Process.h"

TCommandLine& TCommandLine::Append(const std::string& optionText)
{
    m_text += optionText;
    m_verbatim.resize(m_text.size(), false);
    return *this;
}

TCommandLine& TCommandLine::Append(const TCommandLine& other)
{
    m_text += other.m_text;
    m_verbatim.insert(m_verbatim.end(), other.m_verbatim.begin(), other.m_verbatim.end());
    return *this;
}

TCommandLine& TCommandLine::AppendVerbatim(const std::string& fileName)
{
    m_text += fileName;
    m_verbatim.resize(m_text.size(), true);
    return *this;
}

TCommandLine& TCommandLine::AppendQuoted(const std::string& fileName)
{
    return Append("\"").AppendVerbatim(fileName).Append("\"");
}

TCommandLine& TCommandLine::AppendQuotedList(const std::vector<std::string>& fileNames)
{
    for (size_t i = 0; i < fileNames.size(); ++i) {
        if (i)
            Append(" ");
        AppendQuoted(fileNames[i]);
    }
    return *this;
}

std::vector<std::string> TCommandLine::Arguments() const
{
    return proc::SplitParameters(m_text, &m_verbatim);
}

TCommandLine TCommandLine::Format(const std::string& fmt, const std::vector<TCommandLine>& pieces)
{
    TCommandLine out;
    size_t next = 0, start = 0;
    for (size_t i = 0; i + 1 < fmt.size(); ++i) {
        if (fmt[i] != '%' || (fmt[i + 1] != 's' && fmt[i + 1] != '%'))
            continue;
        out.Append(fmt.substr(start, i - start));
        if (fmt[i + 1] == '%')
            out.Append("%");
        else if (next < pieces.size())
            out.Append(pieces[next++]);
        start = ++i + 1;
    }
    out.Append(fmt.substr(start));
    return out;
}

std::string TrimBlanks(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ')
        --e;
    return s.substr(b, e - b);
}

std::string PassThroughList(const std::string& prefix, const std::string& value)
{
    const std::string v = TrimBlanks(value);
    if (v.empty())
        return {};
    std::string out = prefix + ",";
    bool quoted = false;
    for (char c : v) {
        if (c == '"')
            quoted = !quoted;
        out += (c == ' ' && !quoted) ? ',' : c;
    }
    return out;
}
