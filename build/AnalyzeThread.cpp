#include "build/AnalyzeThread.h"

#include "config/Config.h"

namespace {

// Each message is made on the main thread together with the question for the active editor, so that the
// editor is the one active when the line was parsed.
class TNotifySink : public IMessageSink {
public:
    TNotifySink(IBuildNotify* notify, std::function<void(const std::function<void()>&)> sync,
                const std::vector<std::pair<std::string, std::string>>& sourceOf)
        : m_notify(notify), m_sync(std::move(sync)), m_sourceOf(sourceOf)
    {
    }
    MessageNode Add(MessageNode parent, TMessageRecord& record, bool diagnostic) override
    {
        if (!m_notify)
            return nullptr;
        for (const auto& [used, source] : m_sourceOf)
            if (record.FileName == used) {
                record.FileName = source;
                break;
            }
        MessageNode node = nullptr;
        m_sync([&] {
            if (diagnostic)
                record.Editor = m_notify->ActiveEditor();
            node = m_notify->AddMessage(parent, record);
        });
        return node;
    }

private:
    IBuildNotify* m_notify;
    std::function<void(const std::function<void()>&)> m_sync;
    const std::vector<std::pair<std::string, std::string>>& m_sourceOf;
};

}  // namespace

void TAnalyzeThread::Execute()
{
    SetReturnValue(ResultFailed);
    ApplyPriority();
    if (Lines.empty()) {
        SetReturnValue(ResultNoOutput);
        DoFailure();
        return;
    }
    TKeywords keywords;
    Synchronize([&] {
        const auto read = [this](int item, KeywordList& list) {
            if (m_config)
                m_config->ReadStrings(item, list);
            else
                list = SplitLines(ItemRow(item).DefaultText);
        };
        read(37, keywords.Errors);
        read(38, keywords.Warnings);
        read(39, keywords.Maybes);
    });
    const auto sync = [this](const std::function<void()>& fn) { Synchronize(fn); };
    TNotifySink sink(m_notify, sync, SourceOf);
    TMessageGrammar grammar(keywords, sink);
    if (m_notify)
        Synchronize([this] { m_notify->BeginMessages(); });
    bool failed = false;
    try {
        for (const auto& line : Lines) {
            if (Terminated())
                break;
            if (!grammar.ParseLine(line)) {
                failed = true;
                break;
            }
        }
    } catch (...) {
        failed = true;
    }
    m_errors = grammar.Errors();
    m_hits = grammar.Hits();
    if (m_notify)
        Synchronize([this] { m_notify->EndMessages(); });
    if (failed) {
        SetReturnValue(ResultFailed);
        DoFailure();
    } else if (Terminated()) {
        SetReturnValue(ResultStopped);
        DoFailure();
    } else {
        SetReturnValue(ResultDone);
        DoDone();
    }
}
