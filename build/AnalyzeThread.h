#pragma once
#include "build/MessageGrammar.h"
#include "build/MutexThread.h"

class TDefaultConfig;

// Turns the analyser's output lines into messages of the Messages panel and counts errors and hits.
// The keyword lists (Item::ErrorWords, WarningWords, MaybeWords) are read from the store and every message is added on the main thread.
class TAnalyzeThread : public TBaseThread {
public:
    TAnalyzeThread(IMainThread* mainThread, IBuildNotify* notify, TDefaultConfig* config)
        : TBaseThread(mainThread), m_notify(notify), m_config(config)
    {
    }

    std::vector<std::string> Lines;  // the analyser's output, one entry per line
    // The files the analyser read and the sources they stand for (a temporary copy names its source), so
    // that each message names the file the user edits.
    std::vector<std::pair<std::string, std::string>> SourceOf;
    int Errors() const { return m_errors; }
    int Hits() const { return m_hits; }

    ~TAnalyzeThread() override { Shutdown(); }

protected:
    void Execute() override;

private:
    IBuildNotify* m_notify;
    TDefaultConfig* m_config;
    int m_errors = 0;
    int m_hits = 0;
};
