#pragma once
#include "build/CompilerParser.h"

#include <string>
#include <vector>

// Reads a build tool's output as it comes: compiler diagnostics through the compiler parser, with their file
// names made absolute against the folder the tool (or, for recursive make, the sub-make) ran in; CMake's own
// errors and warnings ("CMake Error at file:line (command):" and the indented text after it) against the source
// folder; Ninja's "[done/total]" progress.
class TToolOutputReader {
public:
    TToolOutputReader(std::string toolFolder, std::string sourceFolder, TKindLabels labels = {});

    // Any piece of the output; lines are taken whole, a part line waits for the rest.
    void Feed(const std::string& text);
    // Ends the output: a part line and a message still waiting are taken.
    void Finish();

    std::vector<TCompilerMessage> TakeMessages();
    int Done() const { return m_done; }
    int Total() const { return m_total; }  // -1 until the tool tells it

private:
    void ParseLine(const std::string& line);
    bool ParseMakeFolder(const std::string& line);
    bool ParseProgress(const std::string& line);
    bool ParseCMakeMessage(const std::string& line);
    void EndCMakeMessage();
    void TakeParsed();
    std::string Resolve(const std::string& file, const std::string& base) const;

    std::string m_toolFolder, m_sourceFolder;
    std::vector<std::string> m_makeFolders;  // the "Entering directory" stack of recursive make
    TKindLabels m_labels;
    TCompilerParser m_parser;
    std::string m_partLine;
    bool m_inCMakeMessage = false;
    TCompilerMessage m_cmake;
    std::vector<TCompilerMessage> m_messages;
    int m_done = -1, m_total = -1;
};
