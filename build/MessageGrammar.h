#pragma once
#include "build/BuildNotify.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

using KeywordList = std::vector<std::string>;

// The analyser's keyword lists: a kind word is an error, a warning or a doubtful point when it begins
// with one of their keywords (ASCII case ignored; an empty keyword matches every text).
struct TKeywords {
    KeywordList Errors;
    KeywordList Warnings;
    KeywordList Maybes;

    // Warnings are looked at first, then errors, then may-be keywords.
    std::optional<MessageKind> Classify(const std::string& text) const;
};

// The kind labels of the messages' top-level texts: "Error", "Warning" and "May be" in the language in use
// when a build starts. Taken on the user-interface thread, as the string table is written there, and then
// used on the worker.
struct TKindLabels {
    std::string Error, Warning, Maybe;
    TKindLabels();  // the built-in English labels
    static TKindLabels Current();  // user-interface thread only
    // Empty for an unclassified message.
    const std::string& Of(uint8_t kind) const;
};

// Where the grammar puts its messages. Add may fill in record.Editor for a diagnostic line (the active
// editor at that moment); list lines reuse the editor of the diagnostic line before them.
class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    virtual MessageNode Add(MessageNode parent, TMessageRecord& record, bool diagnostic) = 0;
};

// The grammar of the analyser's output, one line at a time: diagnostic lines (a quoted file name, an
// optional line and column, a kind word and the text), their detail lines, and list lines of four blanks
// and names; every other line (banner, file headers, source echoes, caret lines, summaries) is skipped.
class TMessageGrammar {
public:
    TMessageGrammar(const TKeywords& keywords, IMessageSink& sink, TKindLabels labels = {})
        : m_keywords(keywords), m_sink(sink), m_labels(std::move(labels))
    {
    }

    // False when the line cannot be taken in (a line or column text that is not a whole number).
    bool ParseLine(const std::string& line);

    int Errors() const { return m_errors; }
    int Hits() const { return m_hits; }

    static constexpr size_t MaxText = 999;

private:
    void ParseList(const std::string& line);
    bool ParseDiagnostic(const std::string& line);

    const TKeywords& m_keywords;
    IMessageSink& m_sink;
    TKindLabels m_labels;
    int m_errors = 0;
    int m_hits = 0;
    MessageNode m_lastNode = nullptr;
    MessageNode m_lastTop = nullptr;
    TMessageRecord m_previous;  // the last diagnostic line's editor, line, column and kind
};

// The text of a top-level message: "[" kind label "] " file name without folder "(" line "): " text.
std::string HeadlineText(const TKindLabels& labels, uint8_t kind, const std::string& file, const std::string& lineText,
                         const std::string& text);
