#pragma once
#include <string>
#include <vector>

// A tool's command line kept in two forms at once: the text the user sees (and tests compare), and the
// argument vector that is really started. Option texts are split the way the text reads (blanks separate,
// double quotes group and are removed); file names are kept verbatim as they were inserted, so a name with
// blanks, quotes or any other byte stays one argument and is never re-parsed.
class TCommandLine {
public:
    TCommandLine() = default;
    explicit TCommandLine(const std::string& optionText) { Append(optionText); }

    TCommandLine& Append(const std::string& optionText);
    TCommandLine& Append(const TCommandLine& other);
    // The name as it is: every byte is the name's own, never a separator or a quote of the text.
    TCommandLine& AppendVerbatim(const std::string& fileName);
    // The name between double quotes; inside the quotes every byte is the name's own.
    TCommandLine& AppendQuoted(const std::string& fileName);
    // Names between double quotes, separated by one space.
    TCommandLine& AppendQuotedList(const std::vector<std::string>& fileNames);

    const std::string& Text() const { return m_text; }
    bool Empty() const { return m_text.empty(); }
    std::vector<std::string> Arguments() const;

    // fmt with each "%s" replaced by the next piece, in order ("%%" gives "%"); a "%s" without a piece
    // gives nothing.
    static TCommandLine Format(const std::string& fmt, const std::vector<TCommandLine>& pieces);
    static TCommandLine Quoted(const std::string& fileName) { return TCommandLine().AppendQuoted(fileName); }
    static TCommandLine Verbatim(const std::string& fileName) { return TCommandLine().AppendVerbatim(fileName); }
    static TCommandLine QuotedList(const std::vector<std::string>& names)
    {
        return TCommandLine().AppendQuotedList(names);
    }

private:
    std::string m_text;
    std::vector<bool> m_verbatim;  // one flag per byte of m_text
};

// The pass-through list of a tool's options for one inner program: the trimmed value with every blank
// outside double quotes turned into ",", after prefix and ","; empty for an empty value.
std::string PassThroughList(const std::string& prefix, const std::string& value);

std::string TrimBlanks(const std::string& s);
