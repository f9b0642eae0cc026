#pragma once
// A build notification sink for tests and benchmarks: it records what the main window would show.
#include "build/BuildNotify.h"

#include <ostream>
#include <string>
#include <vector>

// Failed comparisons name the entry and its English text.
inline void PrintTo(const TBuildText& text, std::ostream* out)
{
    if (text.Entry())
        *out << StringName(*text.Entry()) << " ";
    *out << '"' << text.English() << '"';
}

class RecordingNotify : public IBuildNotify {
public:
    std::vector<TBuildText> Progress;  // every non-empty message, in order
    std::vector<std::string> Files;
    std::string Output;
    std::vector<TMessageRecord> Messages;
    int LastErrors = -1, LastHits = -1;
    int Begins = 0, Ends = 0;

    void ReportProgress(const TBuildText& message, const std::string& file, int errors, int hits, int lines,
                        bool bold) override
    {
        if (message)
            Progress.push_back(message);
        if (!file.empty())
            Files.push_back(file);
        if (errors != -1)
            LastErrors = errors;
        if (hits != -1)
            LastHits = hits;
    }
    void AppendOutput(const std::string& text) override { Output += text; }
    void BeginMessages() override { ++Begins; }
    MessageNode AddMessage(MessageNode, const TMessageRecord& record) override
    {
        Messages.push_back(record);
        return reinterpret_cast<MessageNode>(Messages.size());
    }
    void EndMessages() override { ++Ends; }
    EditorHandle ActiveEditor() override { return nullptr; }
    void RunningChanged(bool) override {}
    void ProgramStarted() override {}
    void ProgramEnded() override {}
    void DebuggerStarted() override {}
    void DebuggerEnded() override {}
    TBuildText Last() const { return Progress.empty() ? TBuildText() : Progress.back(); }
};
