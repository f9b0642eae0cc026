#include "lsp/LspClient.h"

#include "lsp/LspFraming.h"
#include "lsp/LspReplies.h"
#include "lsp/LspTextChange.h"
#include "lsp/LspUris.h"
#include "platform/ChildProcess.h"
#include "platform/Descriptors.h"
#include "platform/FdIo.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <chrono>
#include <sys/socket.h>

namespace lsp {

using nlohmann::json;
using TClock = std::chrono::steady_clock;

namespace {

// Ids of the client's own requests; the owner's requests count up from 1.
constexpr int64_t InitializeId = -1;
constexpr int64_t ShutdownId = -2;
constexpr size_t StderrTail = 4096;
constexpr size_t ReadChunk = 65536;
constexpr size_t ReadPerRound = 1u << 20;  // then the other descriptors get their turn

void SignalEvent(int fd)
{
    const uint64_t one = 1;
    fdio::Write(fd, &one, sizeof one);
}

void DrainEvent(int fd)
{
    uint64_t count = 0;
    fdio::Read(fd, &count, sizeof count);
}

json Message(const std::string& method, json params)
{
    json message = {{"jsonrpc", "2.0"}, {"method", method}};
    if (!params.is_null())
        message["params"] = std::move(params);
    return message;
}

// A server may read an opened document from its file (fortls does): the page's own text follows at once.
std::vector<json> OpenMessages(const std::string& path, const std::string& languageId, const std::string& text,
                               int version)
{
    const std::string uri = FileUri(path);
    return {Message("textDocument/didOpen", {{"textDocument", {{"uri", uri}, {"languageId", languageId},
                                                               {"version", version}, {"text", text}}}}),
            Message("textDocument/didChange", {{"textDocument", {{"uri", uri}, {"version", version}}},
                                               {"contentChanges", json::array({{{"text", text}}})}})};
}

json InitializeParams(const TServerSpec& spec)
{
    json params = {
        {"processId", nullptr},
        {"clientInfo", {{"name", "Velmo"}}},
        {"rootUri", FileUri(spec.RootFolder)},
        {"rootPath", spec.RootFolder},
        {"workspaceFolders", json::array({{{"uri", FileUri(spec.RootFolder)}, {"name", "project"}}})},
        {"capabilities",
         {{"textDocument",
           {{"synchronization", {{"didSave", true}}},
            {"hover", {{"contentFormat", json::array({"plaintext", "markdown"})}}},
            {"completion", {{"completionItem", {{"snippetSupport", false}}}}},
            {"signatureHelp", {{"signatureInformation", {{"parameterInformation", {{"labelOffsetSupport", false}}}}}}},
            {"definition", json::object()},
            {"references", json::object()},
            {"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}},
            {"publishDiagnostics", json::object()}}},
          {"workspace", {{"configuration", false}, {"workspaceFolders", true}}}}},
    };
    if (!spec.InitializationOptions.is_null())
        params["initializationOptions"] = spec.InitializationOptions;
    return params;
}

}  // namespace

// One run of the server process, driven by the client's thread.
class TClient::TSession {
public:
    TSession(TClient& client) : m_client(client), m_reader(client.m_spec.MaxMessageBytes) {}
    ~TSession()
    {
        fdio::Close(m_in);
        fdio::Close(m_out);
        fdio::Close(m_err);
    }

    bool Start(std::string& error)
    {
        int in[2] = {-1, -1};
        TPipe out, err;
        // A socket for the server's input: a write after it is gone fails instead of raising SIGPIPE.
        if (!fdio::MakeSocketPair(in) || !out.Open(&error) || !err.Open(&error)) {
            if (error.empty())
                error = fsys::ErrnoText(errno);
            fdio::Close(in[0]);
            fdio::Close(in[1]);
            return false;
        }
        TSpawnRequest request;
        request.Arguments = m_client.m_spec.Arguments;
        request.WorkingFolder = m_client.m_spec.RootFolder;
        request.StdIn = in[1];
        request.StdOut = out.Write;
        request.StdErr = err.Write;
        const bool started = m_child.Spawn(request, &error);
        fdio::Close(in[1]);
        out.CloseWrite();
        err.CloseWrite();
        if (!started) {
            fdio::Close(in[0]);
            return false;
        }
        m_client.m_serverPid = static_cast<int>(m_child.Pid());
        m_in = in[0];
        m_out = out.Read;
        out.Read = -1;
        m_err = err.Read;
        err.Read = -1;
        fdio::SetNonBlocking(m_in);
        fdio::SetNonBlocking(m_out);
        fdio::SetNonBlocking(m_err);
        Write(Request(InitializeId, "initialize", InitializeParams(m_client.m_spec)));
        m_initDeadline = TClock::now() + std::chrono::milliseconds(m_client.m_spec.RequestTimeoutMs);
        return true;
    }

    // Runs until the server has ended, been ended, or the client stops; the reason when it failed.
    std::string Run()
    {
        while (!m_ended) {
            if (m_client.m_stopping && !m_stopping)
                BeginStop();
            if (!m_ready && !m_stopping && TClock::now() >= m_initDeadline)
                return End("the server did not answer the initialize request");
            ExpireRequests();
            if (m_shutdownDeadline && TClock::now() >= *m_shutdownDeadline)
                SendExit();
            if (m_exitDeadline && TClock::now() >= *m_exitDeadline) {
                m_child.StopGroup(500);
                m_child.Wait();
                return std::string();
            }
            if (m_write.size() > 2 * m_client.m_spec.MaxMessageBytes)
                return End("the server stopped reading its input");

            pollfd fds[5] = {{m_client.m_ioEvent, POLLIN, 0}, {m_out, POLLIN, 0}, {m_err, POLLIN, 0},
                             {m_child.ExitFd(), POLLIN, 0}, {m_in, short(m_write.empty() ? 0 : POLLOUT), 0}};
            const nfds_t count = m_in >= 0 ? 5 : 4;
            fdio::Poll(fds, count, TimeoutMs());
            if (fds[0].revents)
                DrainEvent(m_client.m_ioEvent), TakeOutgoing();
            if (fds[1].revents) {
                if (std::string why = ReadServer(); !why.empty())
                    return End(why);
            }
            if (fds[2].revents)
                ReadStderr();
            if (count == 5 && fds[4].revents && !Flush())
                fdio::CloseAndReset(m_in);  // it is gone; its end shows on the exit descriptor
            if (fds[3].revents) {
                const unsigned code = m_child.Wait();
                m_ended = true;
                if (!m_stopping)
                    return "the server ended (exit code " + std::to_string(code) + ")";
            }
        }
        return std::string();
    }

    // Requests sent to this run that have no reply: they fail when it ends.
    std::vector<int64_t> Unanswered() const
    {
        std::vector<int64_t> ids;
        for (const auto& [id, deadline] : m_inFlight)
            ids.push_back(id);
        return ids;
    }

    const std::string& StderrText() const { return m_stderr; }

private:
    static json Request(int64_t id, const std::string& method, json params)
    {
        json message = Message(method, std::move(params));
        message["id"] = id;
        return message;
    }

    std::string End(const std::string& why)
    {
        m_child.KillGroup();
        m_child.Wait();
        m_ended = true;
        return why;
    }

    int TimeoutMs() const
    {
        auto next = TClock::time_point::max();
        if (!m_ready)
            next = m_initDeadline;
        for (const auto& [id, deadline] : m_inFlight)
            next = std::min(next, deadline);
        if (m_shutdownDeadline)
            next = std::min(next, *m_shutdownDeadline);
        if (m_exitDeadline)
            next = std::min(next, *m_exitDeadline);
        if (next == TClock::time_point::max())
            return -1;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(next - TClock::now()).count();
        return static_cast<int>(std::clamp<long long>(ms + 1, 0, 60000));
    }

    void Write(const json& message) { m_write += EncodeFrame(message); }

    bool Flush()
    {
        if (m_in < 0)
            return false;
        while (!m_write.empty()) {
            const ssize_t n = fdio::Send(m_in, m_write.data(), m_write.size(), MSG_NOSIGNAL);
            if (n < 0)
                return errno == EAGAIN || errno == EWOULDBLOCK;
            m_write.erase(0, static_cast<size_t>(n));
        }
        return true;
    }

    void TakeOutgoing()
    {
        if (!m_ready || m_stopping)
            return;
        std::deque<TOutgoing> outgoing;
        {
            std::lock_guard lock(m_client.m_mutex);
            outgoing.swap(m_client.m_outgoing);
        }
        const auto deadline = TClock::now() + std::chrono::milliseconds(m_client.m_spec.RequestTimeoutMs);
        for (auto& item : outgoing) {
            if (item.Id != 0)
                m_inFlight[item.Id] = deadline;
            Write(item.Message);
        }
        Flush();
    }

    void ExpireRequests()
    {
        const auto now = TClock::now();
        for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
            if (it->second > now) {
                ++it;
                continue;
            }
            TInboxItem item;
            item.Id = it->first;
            item.Reply.Error = "the language server did not answer within " +
                               std::to_string(m_client.m_spec.RequestTimeoutMs / 1000) + " s";
            Write(Message("$/cancelRequest", {{"id", it->first}}));
            it = m_inFlight.erase(it);
            m_client.Post(std::move(item));
        }
        Flush();
    }

    void OnReady(const json& result)
    {
        m_ready = true;
        std::vector<std::pair<std::string, TDocument>> documents;
        {
            std::lock_guard lock(m_client.m_mutex);
            m_client.m_capabilities = result.is_object() ? result.value("capabilities", json::object()) : json::object();
            m_client.m_state = EState::Ready;
            // What was queued about documents is replaced by their present state.
            std::erase_if(m_client.m_outgoing, [](const TOutgoing& o) { return o.Document; });
            documents.assign(m_client.m_documents.begin(), m_client.m_documents.end());
        }
        Write(Message("initialized", json::object()));
        for (const auto& [path, doc] : documents)
            for (json& message : OpenMessages(path, doc.LanguageId, doc.Text, doc.Version))
                Write(message);
        TakeOutgoing();
    }

    void Answer(const json& id, const std::string& method, const json& params)
    {
        json reply = {{"jsonrpc", "2.0"}, {"id", id}};
        if (method == "workspace/configuration") {
            const size_t items = params.is_object() && params.contains("items") && params["items"].is_array()
                                     ? params["items"].size() : 0;
            reply["result"] = json(std::vector<json>(std::min<size_t>(items, 1000), nullptr));
        } else if (method == "window/workDoneProgress/create" || method == "client/registerCapability" ||
                   method == "client/unregisterCapability") {
            reply["result"] = nullptr;
        } else {
            reply["error"] = {{"code", -32601}, {"message", "not supported by this client"}};
        }
        Write(reply);
        Flush();
    }

    void Handle(json& message)
    {
        const auto method = message.find("method");
        const auto id = message.find("id");
        if (method != message.end()) {
            if (!method->is_string())
                return;
            json params = message.contains("params") ? std::move(message["params"]) : json();
            if (id != message.end()) {
                if (!m_stopping)
                    Answer(*id, *method, params);
                return;
            }
            TInboxItem item;
            item.Method = *method;
            item.Params = std::move(params);
            m_client.Post(std::move(item));
            return;
        }
        // A reply: only to a request of this run that is still waiting; late, repeated or made-up ids are
        // dropped.
        if (id == message.end() || !id->is_number_integer())
            return;
        const int64_t number = id->get<int64_t>();
        const auto error = message.find("error");
        const bool ok = error == message.end() || error->is_null();
        if (number == InitializeId && !m_ready && !m_stopping) {
            if (ok)
                OnReady(message.value("result", json()));
            else
                m_refused = true;
            return;
        }
        if (number == ShutdownId && m_shutdownDeadline) {
            SendExit();
            return;
        }
        const auto flight = m_inFlight.find(number);
        if (flight == m_inFlight.end())
            return;
        m_inFlight.erase(flight);
        TInboxItem item;
        item.Id = number;
        item.Reply.Ok = ok;
        if (ok) {
            item.Reply.Result = message.contains("result") ? std::move(message["result"]) : json();
        } else {
            item.Reply.Result = *error;
            item.Reply.Error = error->is_object() && error->contains("message") && (*error)["message"].is_string()
                                   ? (*error)["message"].get<std::string>() : "the language server refused the request";
        }
        m_client.Post(std::move(item));
    }

    // An empty text while the stream holds; else why it cannot go on.
    std::string ReadServer()
    {
        char buffer[ReadChunk];
        for (size_t total = 0; total < ReadPerRound;) {
            const ssize_t n = fdio::Read(m_out, buffer, sizeof buffer);
            if (n == 0) {
                fdio::CloseAndReset(m_out);
                return m_stopping ? std::string() : "the server closed its output";
            }
            if (n < 0)
                break;
            total += static_cast<size_t>(n);
            m_reader.Feed(buffer, static_cast<size_t>(n));
            json message;
            TFrameReader::EStatus status;
            while ((status = m_reader.Next(message)) == TFrameReader::EStatus::Message) {
                Handle(message);
                if (m_refused)
                    return "the server refused to start";
            }
            if (status == TFrameReader::EStatus::Broken)
                return "the server sent " + m_reader.BrokenReason();
        }
        return std::string();
    }

    void ReadStderr()
    {
        char buffer[4096];
        ssize_t n;
        while ((n = fdio::Read(m_err, buffer, sizeof buffer)) > 0) {
            m_stderr.append(buffer, static_cast<size_t>(n));
            if (m_stderr.size() > 2 * StderrTail)
                m_stderr.erase(0, m_stderr.size() - StderrTail);
        }
        if (n == 0)
            fdio::CloseAndReset(m_err);
    }

    void BeginStop()
    {
        m_stopping = true;
        const auto wait = std::chrono::milliseconds(m_client.m_spec.ShutdownWaitMs);
        if (!m_ready) {
            m_exitDeadline = TClock::now();
            return;
        }
        Write(Request(ShutdownId, "shutdown", nullptr));
        Flush();
        m_shutdownDeadline = TClock::now() + wait;
    }

    void SendExit()
    {
        m_shutdownDeadline.reset();
        if (m_in >= 0) {
            Write(Message("exit", nullptr));
            Flush();
        }
        m_exitDeadline = TClock::now() + std::chrono::milliseconds(m_client.m_spec.ShutdownWaitMs);
    }

    TClient& m_client;
    TChildProcess m_child;
    TFrameReader m_reader;
    int m_in = -1, m_out = -1, m_err = -1;
    std::string m_write;
    std::string m_stderr;
    std::map<int64_t, TClock::time_point> m_inFlight;
    TClock::time_point m_initDeadline;
    std::optional<TClock::time_point> m_shutdownDeadline, m_exitDeadline;
    bool m_ready = false, m_refused = false, m_stopping = false, m_ended = false;
};

TClient::TClient(TServerSpec spec) : m_spec(std::move(spec))
{
    m_ioEvent = fdio::MakeEvent();
    m_inboxEvent = fdio::MakeEvent();
    fdio::SetNonBlocking(m_ioEvent);
    fdio::SetNonBlocking(m_inboxEvent);
}

TClient::~TClient()
{
    Stop();
    fdio::Close(m_ioEvent);
    fdio::Close(m_inboxEvent);
}

bool TClient::Start(std::string* error)
{
    std::lock_guard lock(m_mutex);
    if (m_thread.joinable())
        return true;
    if (m_spec.Arguments.empty() || !CanExecute(m_spec.Arguments[0])) {
        m_state = EState::Failed;
        m_failure = m_spec.Arguments.empty() ? "no language server is set" : m_spec.Arguments[0] + " is not installed";
        if (error)
            *error = m_failure;
        return false;
    }
    m_state = EState::Starting;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void TClient::Stop()
{
    m_stopping = true;
    WakeIo();
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
    if (m_state != EState::Failed)
        m_state = EState::Stopped;
    // Whatever still waits fails now, so that no caller waits for ever.
    for (auto& item : m_outgoing)
        if (item.Id != 0) {
            TInboxItem failed;
            failed.Id = item.Id;
            failed.Reply.Error = "the language server has stopped";
            m_inbox.push_back(std::move(failed));
        }
    m_outgoing.clear();
    if (!m_inbox.empty())
        SignalEvent(m_inboxEvent);
}

void TClient::Run()
{
    std::vector<TClock::time_point> starts;
    int delayMs = 100;
    while (!m_stopping) {
        TSession session(*this);
        std::string why;
        if (session.Start(why)) {
            why = session.Run();
            m_serverPid = -1;
        }
        for (int64_t id : session.Unanswered()) {
            TInboxItem item;
            item.Id = id;
            item.Reply.Error = m_stopping ? "the language server has stopped" : "the language server ended";
            Post(std::move(item));
        }
        if (m_stopping)
            break;
        const auto now = TClock::now();
        std::erase_if(starts, [&](auto t) { return now - t > std::chrono::minutes(1); });
        std::string text = why;
        if (const std::string& err = session.StderrText(); !err.empty())
            text += ": " + err.substr(err.size() > 400 ? err.size() - 400 : 0);
        if (static_cast<int>(starts.size()) >= m_spec.MaxRestartsPerMinute) {
            std::lock_guard lock(m_mutex);
            m_state = EState::Failed;
            m_failure = text;
            break;
        }
        {
            std::lock_guard lock(m_mutex);
            m_state = EState::Starting;
            m_failure = text;
        }
        starts.push_back(now);
        fdio::WaitReadable(m_ioEvent, delayMs);  // a stop wakes it early
        delayMs = std::min(delayMs * 2, 5000);
        ++m_restarts;
    }
    // Requests that were never sent fail once the server is given up on.
    std::lock_guard lock(m_mutex);
    if (m_state == EState::Failed) {
        for (auto& item : m_outgoing)
            if (item.Id != 0) {
                TInboxItem failed;
                failed.Id = item.Id;
                failed.Reply.Error = "the language server does not work: " + m_failure;
                m_inbox.push_back(std::move(failed));
            }
        m_outgoing.clear();
        SignalEvent(m_inboxEvent);
    }
}

void TClient::Post(TInboxItem item)
{
    std::lock_guard lock(m_mutex);
    if (item.Id == 0) {
        if (m_inboxNotifications >= m_spec.MaxInboxNotifications) {
            ++m_dropped;
            return;
        }
        ++m_inboxNotifications;
    }
    m_inbox.push_back(std::move(item));
    SignalEvent(m_inboxEvent);
}

void TClient::WakeIo()
{
    SignalEvent(m_ioEvent);
}

void TClient::Enqueue(TOutgoing message)
{
    bool queued;
    {
        std::lock_guard lock(m_mutex);
        queued = EnqueueLocked(std::move(message));
    }
    if (queued)
        WakeIo();
}

bool TClient::EnqueueLocked(TOutgoing message)
{
    if (m_state == EState::Failed || m_state == EState::Stopped) {
        if (message.Id != 0) {
            TInboxItem failed;
            failed.Id = message.Id;
            failed.Reply.Error = m_state == EState::Failed ? "the language server does not work: " + m_failure
                                                           : "the language server has stopped";
            m_inbox.push_back(std::move(failed));
            SignalEvent(m_inboxEvent);
        }
        return false;
    }
    m_outgoing.push_back(std::move(message));
    return true;
}

int64_t TClient::Request(const std::string& method, json params, TReplyHandler handler)
{
    int64_t id;
    {
        std::lock_guard lock(m_mutex);
        id = m_nextId++;
        m_handlers[id] = std::move(handler);
    }
    TOutgoing message;
    message.Id = id;
    message.Message = Message(method, std::move(params));
    message.Message["id"] = id;
    Enqueue(std::move(message));
    return id;
}

void TClient::Notify(const std::string& method, json params)
{
    Enqueue({0, Message(method, std::move(params)), false});
}

// A document's state and the message that tells it change under one lock: a server that becomes ready in
// between gets either both or neither, never a change on top of the text that already holds it.
void TClient::OpenDocument(const std::string& path, const std::string& languageId, const std::string& text)
{
    bool queued = false;
    {
        std::lock_guard lock(m_mutex);
        TDocument& doc = m_documents[path];
        doc.LanguageId = languageId;
        doc.Text = text;
        ++doc.Version;
        for (json& message : OpenMessages(path, languageId, text, doc.Version))
            queued = EnqueueLocked({0, std::move(message), true}) || queued;
    }
    if (queued)
        WakeIo();
}

void TClient::ChangeDocument(const std::string& path, const std::string& text)
{
    bool queued;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_documents.find(path);
        if (it == m_documents.end() || it->second.Text == text)
            return;
        TDocument& doc = it->second;
        json change = SyncKindOf(m_capabilities) == 2 ? RangeChange(doc.Text, text) : json{{"text", text}};
        doc.Text = text;
        ++doc.Version;
        queued = EnqueueLocked({0, Message("textDocument/didChange",
                                           {{"textDocument", {{"uri", FileUri(path)}, {"version", doc.Version}}},
                                            {"contentChanges", json::array({std::move(change)})}}),
                                true});
    }
    if (queued)
        WakeIo();
}

void TClient::SaveDocument(const std::string& path)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_documents.count(path))
            return;
    }
    Enqueue({0, Message("textDocument/didSave", {{"textDocument", {{"uri", FileUri(path)}}}}), true});
}

void TClient::CloseDocument(const std::string& path)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_documents.erase(path) == 0)
            return;
    }
    Enqueue({0, Message("textDocument/didClose", {{"textDocument", {{"uri", FileUri(path)}}}}), true});
}

bool TClient::HasDocument(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    return m_documents.count(path) != 0;
}

void TClient::SetNotificationHandler(TNotificationHandler handler)
{
    m_notificationHandler = std::move(handler);
}

void TClient::Dispatch()
{
    DrainEvent(m_inboxEvent);
    std::deque<TInboxItem> inbox;
    {
        std::lock_guard lock(m_mutex);
        inbox.swap(m_inbox);
        m_inboxNotifications = 0;
    }
    for (auto& item : inbox) {
        if (item.Id == 0) {
            if (m_notificationHandler)
                m_notificationHandler(item.Method, item.Params);
            continue;
        }
        TReplyHandler handler;
        {
            std::lock_guard lock(m_mutex);
            const auto it = m_handlers.find(item.Id);
            if (it == m_handlers.end())
                continue;
            handler = std::move(it->second);
            m_handlers.erase(it);
        }
        if (handler)
            handler(item.Reply);
    }
}

TClient::EState TClient::State() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

std::string TClient::FailureText() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

size_t TClient::DroppedNotifications() const
{
    std::lock_guard lock(m_mutex);
    return m_dropped;
}

json TClient::ServerCapabilities() const
{
    std::lock_guard lock(m_mutex);
    return m_capabilities;
}

}  // namespace lsp
