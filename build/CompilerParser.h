#pragma once
#include "build/BuildNotify.h"
#include "build/MessageGrammar.h"

#include <string>
#include <vector>

// One diagnostic of the toolchain: its record (FileName as the tool printed it) and the context lines that
// go with it (the quoted source line and its caret, "included from" and "in function" lines, notes).
struct TCompilerMessage {
    TMessageRecord Record;
    std::string Message;  // the tool's text, without file, position and kind word
    std::vector<std::string> Details;

    // The top-level text: "[Error] file.f(12): text" as the analyser's messages read, "[Error] text" without
    // a file.
    std::string Headline(const TKindLabels& labels) const;
};

// Reads what gfortran and the tools it drives (the preprocessor, f951, as, ld) print on failure or warning,
// one line at a time:
//   file:line:column:        a locus, followed by the quoted source lines and carets, then "Error: text",
//                            "Warning: text", "Fatal Error: text" (gfortran's own form);
//   file:line[:column]: kind: text   the one-line form of the preprocessor and the assembler;
//   program: kind: text      a message without a place (gfortran:, f951:);
//   ld: file: in function `x':  then  file:line: text  or  object:(section+offset): text  (the linker);
//   In file included from file:line  /  from file:line   (an include chain, given to the next message).
// Any other line (summaries, "compilation terminated.", banners) gives nothing: it stays in the Output only.
class TCompilerParser {
public:
    explicit TCompilerParser(TKindLabels labels = {}) : m_labels(std::move(labels)) {}
    void ParseLine(const std::string& line);
    // Ends the text: a locus still waiting for its kind line is dropped.
    void Finish();

    const std::vector<TCompilerMessage>& Messages() const { return m_messages; }
    std::vector<TCompilerMessage> TakeMessages();

private:
    bool ParseLocus(const std::string& line);
    bool ParseOneLine(const std::string& line);
    bool ParseLinker(const std::string& line);
    bool ParseIncludeChain(const std::string& line);
    void Add(TCompilerMessage message);

    TKindLabels m_labels;
    bool m_inLocus = false;
    TCompilerMessage m_locus;           // the locus whose kind line is awaited
    std::vector<std::string> m_context; // include chain or linker function, for the next message
    std::vector<TCompilerMessage> m_messages;
};
