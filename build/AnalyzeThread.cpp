#include "build/AnalyzeThread.h"

#include "config/Config.h"
#include "config/Items.h"

#include <cstdint>
#include <utility>

namespace {

// The messages go to the main thread in batches, each with the question for the active editor: one wait
// for that thread per message took longer than the analyser itself. The grammar holds stand-in nodes,
// which the batch turns into the window's own.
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
        m_pending.push_back({parent, record, diagnostic});
        if (m_pending.size() >= BatchSize)
            m_sync([this] { Flush(); });
        return reinterpret_cast<MessageNode>(m_pending.size() + m_nodes.size());
    }
    // On the main thread: hands over what is pending.
    void Flush()
    {
        for (auto& p : m_pending) {
            // A list line names the editor of the diagnostic line before it.
            p.Record.Editor = p.Diagnostic ? m_notify->ActiveEditor() : m_editor;
            if (p.Diagnostic)
                m_editor = p.Record.Editor;
            const auto stand = reinterpret_cast<uintptr_t>(p.Parent);
            m_nodes.push_back(m_notify->AddMessage(stand ? m_nodes[stand - 1] : nullptr, p.Record));
        }
        m_pending.clear();
    }

    static constexpr size_t BatchSize = 256;

private:
    struct TPending {
        MessageNode Parent;
        TMessageRecord Record;
        bool Diagnostic;
    };
    IBuildNotify* m_notify;
    std::function<void(const std::function<void()>&)> m_sync;
    const std::vector<std::pair<std::string, std::string>>& m_sourceOf;
    std::vector<TPending> m_pending;
    std::vector<MessageNode> m_nodes;  // the window's node of each stand-in, by number
    EditorHandle m_editor = nullptr;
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
    TKindLabels labels;
    Synchronize([&] {
        labels = TKindLabels::Current();
        const auto read = [this](int item, KeywordList& list) {
            if (m_config)
                m_config->ReadStrings(item, list);
            else
                list = SplitLines(ItemRow(item).DefaultText);
        };
        read(Item::ErrorWords, keywords.Errors);
        read(Item::WarningWords, keywords.Warnings);
        read(Item::MaybeWords, keywords.Maybes);
        if (m_notify)
            m_notify->BeginMessages();
    });
    const auto sync = [this](const std::function<void()>& fn) { Synchronize(fn); };
    TNotifySink sink(m_notify, sync, SourceOf);
    TMessageGrammar grammar(keywords, sink, std::move(labels));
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
        Synchronize([&] {
            sink.Flush();
            m_notify->EndMessages();
        });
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
