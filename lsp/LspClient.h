#pragma once
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A client of one language server: JSON-RPC over the server's standard input and output. The server runs
// as a child started from an argument vector; a thread of the client's own writes to it and reads from it,
// so that a slow, silent or flooding server never holds up the caller. Replies and notifications wait in
// an inbox until the owner's thread calls Dispatch (WakeFd turns readable then), and every handler runs
// there. A server that dies is started again (a few times a minute at most) and gets the open documents
// anew; Stop asks it to shut down and exit, and ends it when it does not.
namespace lsp {

struct TServerSpec {
    std::vector<std::string> Arguments;  // the server's command line; [0] is looked up on PATH
    std::string RootFolder;              // absolute; the server's working folder and workspace root
    nlohmann::json InitializationOptions;
    int RequestTimeoutMs = 15000;       // a reply that has not come by then fails the request
    int MaxRestartsPerMinute = 3;
    int ShutdownWaitMs = 2000;          // for the reply to shutdown, and again for the exit after it
    size_t MaxMessageBytes = 64u << 20;
    size_t MaxInboxNotifications = 4096;  // beyond it, a flooding server's notifications are dropped
};

struct TReply {
    bool Ok = false;
    nlohmann::json Result;  // the result, or the error object
    std::string Error;      // why it failed, for the user
};

using TReplyHandler = std::function<void(const TReply&)>;
using TNotificationHandler = std::function<void(const std::string& method, const nlohmann::json& params)>;

class TClient {
public:
    enum class EState { Idle, Starting, Ready, Failed, Stopped };

    explicit TClient(TServerSpec spec);
    ~TClient();  // Stop
    TClient(const TClient&) = delete;
    TClient& operator=(const TClient&) = delete;

    // Starts the server and its initialisation; false with the reason when it cannot be started at all.
    bool Start(std::string* error = nullptr);
    // shutdown, then exit; the server is ended when it does not go within the waits. Pending requests fail.
    void Stop();

    // Sent once the server is initialised; the handler runs on Dispatch. Returns the request id.
    int64_t Request(const std::string& method, nlohmann::json params, TReplyHandler handler);
    void Notify(const std::string& method, nlohmann::json params);

    // Documents the server is told about, kept here so that a restarted server gets them again.
    void OpenDocument(const std::string& path, const std::string& languageId, const std::string& text);
    // The change goes as the changed range when the server takes ranges, else as the whole text.
    void ChangeDocument(const std::string& path, const std::string& text);
    void SaveDocument(const std::string& path);  // its file now holds its text
    void CloseDocument(const std::string& path);
    bool HasDocument(const std::string& path) const;

    void SetNotificationHandler(TNotificationHandler handler);

    // Readable while the inbox holds something; Dispatch empties it on the caller's thread.
    int WakeFd() const { return m_inboxEvent; }
    void Dispatch();

    EState State() const;
    std::string FailureText() const;  // why the server stopped working, with what it wrote on stderr
    int Restarts() const { return m_restarts.load(); }
    // The process id of the server now running; -1 while none runs.
    int ServerProcess() const { return m_serverPid.load(); }
    size_t DroppedNotifications() const;
    nlohmann::json ServerCapabilities() const;  // what the server said it can do, once Ready
    const TServerSpec& Spec() const { return m_spec; }

private:
    struct TOutgoing {
        int64_t Id = 0;  // 0: a notification
        nlohmann::json Message;
        bool Document = false;  // a didOpen/didChange/didClose, replaced by the documents' state at each start
    };
    struct TInboxItem {
        int64_t Id = 0;  // 0: a notification
        TReply Reply;
        std::string Method;
        nlohmann::json Params;
    };
    struct TDocument {
        std::string LanguageId;
        std::string Text;
        int Version = 1;
    };
    class TSession;

    void Run();
    void Post(TInboxItem item);
    void Enqueue(TOutgoing message);
    bool EnqueueLocked(TOutgoing message);  // false when it was refused (and failed, for a request)
    void WakeIo();

    TServerSpec m_spec;
    mutable std::mutex m_mutex;
    std::deque<TOutgoing> m_outgoing;
    std::deque<TInboxItem> m_inbox;
    std::map<int64_t, TReplyHandler> m_handlers;  // the caller's thread only
    std::map<std::string, TDocument> m_documents;
    TNotificationHandler m_notificationHandler;
    nlohmann::json m_capabilities;
    int64_t m_nextId = 1;
    size_t m_inboxNotifications = 0;
    size_t m_dropped = 0;
    EState m_state = EState::Idle;
    std::string m_failure;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_restarts{0};
    std::atomic<int> m_serverPid{-1};
    int m_ioEvent = -1;
    int m_inboxEvent = -1;
    std::thread m_thread;
};

}  // namespace lsp
