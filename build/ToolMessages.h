#pragma once
// What the toolchain printed, made into the Messages panel's diagnostics: the compiler parser reads the
// text, and each diagnostic's file becomes the one the user edits (temporary copies and build files are
// taken back to their source and its editor).
#include "build/BuildSources.h"
#include "build/CompilerParser.h"

#include <string>
#include <vector>

// What a tool that has ended left: its text and its diagnostics, given to the window in one piece.
struct TToolReport {
    std::string Output;
    std::vector<TCompilerMessage> Messages;
};

class TToolMessages {
public:
    // sources must outlive this object.
    explicit TToolMessages(const TBuildSources& sources) : m_sources(sources) {}

    // The language's kind labels, taken when the build starts.
    TKindLabels Labels;

    // A toolchain text for the report: the text itself and its diagnostics as the compiler parser reads
    // them (a tool's text just printed, or one kept with a file the build reuses). entry is the source the
    // tool read, -1 for none.
    void AddToolOutput(const std::string& output, int entry, TToolReport& report) const;
    // Why a toolchain step failed, in a line: the first error among its messages, else the first line of its
    // text that names an error, else its first line, else its exit status.
    static std::string FailureCause(const std::string& output, const std::vector<TCompilerMessage>& messages,
                                    unsigned exitCode);
    // A diagnostic's file as the window knows it: relative names found beside the source, temporary copies
    // and build files taken back to their source and its editor.
    void MapMessage(TCompilerMessage& message, int entry) const;

private:
    const TBuildSources& m_sources;
};
