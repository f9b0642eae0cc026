#include "debug/DebugSession.h"

#include "platform/Descriptors.h"
#include "platform/FdIo.h"
#include "platform/FileSystem.h"
#include "platform/ProcessSession.h"
#include "platform/ProcessSpawn.h"
#include "platform/PseudoTerminal.h"
#include "platform/Signals.h"

#include <chrono>
#include <csignal>
#include <cstdlib>

namespace {

// A record longer than this is gdb flooding: it is dropped, not kept growing.
constexpr size_t MaxLineBytes = 32u << 20;

int ToInt(const std::string& text)
{
    return std::atoi(text.c_str());
}

TDebugStop StopFrom(const TMiValue& results)
{
    TDebugStop stop;
    stop.Reason = results.Get("reason");
    stop.ExitCode = ToInt(results.Get("exit-code"));
    stop.Signal = results.Get("signal-name");
    if (const TMiValue* frame = results.Find("frame")) {
        stop.File = frame->Get("file");
        stop.FullName = frame->Get("fullname");
        stop.Line = ToInt(frame->Get("line"));
        stop.Function = frame->Get("func");
    }
    return stop;
}

TDebugBreakpoint BreakpointFrom(const TMiValue& bkpt)
{
    TDebugBreakpoint b;
    b.Number = ToInt(bkpt.Get("number"));
    b.Enabled = bkpt.Get("enabled") != "n";
    b.Hits = ToInt(bkpt.Get("times"));
    b.Condition = bkpt.Get("cond");
    b.Pending = bkpt.Find("pending") != nullptr;
    const TMiValue* where = &bkpt;
    // A breakpoint with several places (mi3) names them in a list; the first one stands for all.
    if (bkpt.Get("line").empty())
        if (const TMiValue* locations = bkpt.Find("locations"); locations && !locations->Items.empty())
            where = &locations->Items.front();
    b.File = where->Get("file");
    b.FullName = where->Get("fullname");
    b.Line = ToInt(where->Get("line"));
    return b;
}

TDebugVarObject VarObjectFrom(const TMiValue& v)
{
    TDebugVarObject o;
    o.Id = v.Get("name");
    o.Expression = v.Get("exp");
    o.Type = v.Get("type");
    o.Value = v.Get("value");
    o.Children = ToInt(v.Get("numchild"));
    return o;
}

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// A location "file:line" for gdb, quoted as one argument.
std::string Location(const std::string& file, int line)
{
    return MiQuote(file + ":" + std::to_string(line));
}

const std::string FramesCommand = "-stack-list-frames --thread 1";

}  // namespace

TDebugSession::TDebugSession() = default;

TDebugSession::~TDebugSession()
{
    Stop();
}

bool TDebugSession::Start(const TDebugStart& start, std::string* error)
{
    if (m_gdb.Running() || m_reader.joinable()) {
        SetError(error, "a debugging session is already running");
        return false;
    }
    m_replyTimeoutMs = start.ReplyTimeoutMs;
    m_program = start.Program;
    if (!pty::Open(24, 80, 0x7f, m_ptyMaster, m_ptySlave)) {
        SetError(error, "no pseudo-terminal for the program could be opened");
        return false;
    }
    const std::string terminal = pty::SlaveName(m_ptyMaster);
    TPipe input, output;
    if (terminal.empty() || !input.Open(error) || !output.Open(error)) {
        if (terminal.empty())
            SetError(error, "the program's terminal has no name");
        Stop();
        return false;
    }
    // The program starts without a shell, so that its arguments reach it as they are.
    TSpawnRequest request;
    request.Arguments = {start.Gdb, "--interpreter=mi3", "-q", "-iex", "set startup-with-shell off",
                         "--args", start.Program};
    request.Arguments.insert(request.Arguments.end(), start.Arguments.begin(), start.Arguments.end());
    request.WorkingFolder = start.WorkingFolder;
    request.StdIn = input.Read;
    request.StdOut = output.Write;
    request.StdErr = output.Write;
    if (!m_gdb.Spawn(request, error)) {
        Stop();
        return false;
    }
    m_toGdb = input.Write;
    input.Write = -1;
    m_fromGdb = output.Read;
    output.Read = -1;
    // A gdb that stops reading its commands must not block the caller.
    fdio::SetNonBlocking(m_toGdb);
    {
        std::lock_guard lock(m_mutex);
        m_ended = m_stopping = m_noDebugInfo = false;
        m_state = EDebugState::Idle;
        m_endMessage.clear();
        m_stops.clear();
        m_replies.clear();
        m_posted.clear();
        m_programPid = -1;
    }
    m_reader = std::thread(&TDebugSession::ReadLoop, this);
    for (const std::string& setup : std::vector<std::string>{"-gdb-set mi-async on", "-gdb-set confirm off", "-gdb-set width 0",
                                     "-gdb-set height 0", "-inferior-tty-set " + MiQuote(terminal)}) {
        TMiReply reply = Request(setup);
        if (!reply.Ok) {
            SetError(error, "gdb did not start: " + reply.Error);
            Stop();
            return false;
        }
    }
    return true;
}

void TDebugSession::Stop()
{
    int program;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        program = m_state == EDebugState::Exited ? -1 : m_programPid;
    }
    // gdb kills a traced program when it goes, but a program that forked may have left others behind.
    if (program > 0) {
        const pid_t session = proc::SessionOf(program);
        if (session == program)
            proc::EndSession(session, 0, 2000);
        else
            sig::SendToProcess(program, SIGKILL);
    }
    {
        std::lock_guard lock(m_processMutex);
        if (m_gdb.Running()) {
            m_gdb.KillGroup();
            m_gdb.Wait();
        }
    }
    m_stopReader.Set();
    if (m_reader.joinable())
        m_reader.join();
    fdio::CloseAndReset(m_toGdb);
    fdio::CloseAndReset(m_fromGdb);
    fdio::CloseAndReset(m_ptyMaster);
    fdio::CloseAndReset(m_ptySlave);
    std::lock_guard lock(m_mutex);
    if (!m_ended) {
        m_ended = true;
        m_state = EDebugState::Ended;
    }
    m_changed.notify_all();
}

EDebugState TDebugSession::State() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

bool TDebugSession::HasDebugInfo() const
{
    std::lock_guard lock(m_mutex);
    return !m_noDebugInfo;
}

std::string TDebugSession::EndMessage() const
{
    std::lock_guard lock(m_mutex);
    return m_endMessage;
}

int TDebugSession::ProgramPid() const
{
    std::lock_guard lock(m_mutex);
    return m_programPid;
}

TMiReply TDebugSession::Request(const std::string& command)
{
    return RequestAll({command}).front();
}

bool TDebugSession::Post(const std::string& command, std::string* error)
{
    std::lock_guard lock(m_mutex);
    if (m_ended || m_toGdb < 0 || command.find_first_of("\r\n") != std::string::npos) {
        SetError(error, m_ended ? "the debugging session has ended" : "a command must be one line");
        return false;
    }
    const std::uint64_t token = ++m_nextToken;
    const std::string line = std::to_string(token) + command + "\n";
    if (!fdio::WriteAll(m_toGdb, line.data(), line.size())) {
        SetError(error, "gdb does not take commands");
        return false;
    }
    m_posted.insert(token);
    return true;
}

std::vector<TMiReply> TDebugSession::RequestAll(const std::vector<std::string>& commands)
{
    std::vector<TMiReply> replies(commands.size());
    auto failAll = [&](const std::string& why) {
        for (TMiReply& reply : replies)
            if (!reply.Ok && reply.Class.empty())
                reply.Error = why;
        return replies;
    };
    std::string lines;
    std::unique_lock lock(m_mutex);
    if (m_ended || m_toGdb < 0)
        return failAll(m_endMessage.empty() ? "the debugging session has ended" : m_endMessage);
    std::vector<std::uint64_t> tokens;
    for (const std::string& command : commands) {
        if (command.find_first_of("\r\n") != std::string::npos)
            return failAll("a command must be one line");
        tokens.push_back(++m_nextToken);
        lines += std::to_string(tokens.back()) + command + "\n";
    }
    // All at once: gdb answers them in order, and the caller waits for gdb once, not once per command.
    if (!fdio::WriteAll(m_toGdb, lines.data(), lines.size()))
        return failAll("gdb does not take commands");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_replyTimeoutMs);
    const bool answered = m_changed.wait_until(lock, deadline, [&] {
        return m_ended || m_replies.count(tokens.back()) > 0;
    });
    for (size_t i = 0; i < tokens.size(); ++i)
        if (auto it = m_replies.find(tokens[i]); it != m_replies.end()) {
            replies[i] = std::move(it->second);
            m_replies.erase(it);
        }
    return failAll(answered ? (m_endMessage.empty() ? "the debugging session has ended" : m_endMessage)
                            : "gdb did not answer in time");
}

void TDebugSession::ReadLoop()
{
    std::string pending;
    bool dropping = false;
    char buffer[65536];
    for (;;) {
        const int ready = WaitAny({m_fromGdb, m_stopReader.Fd()});
        if (ready != 0)
            break;
        const ssize_t got = fdio::Read(m_fromGdb, buffer, sizeof buffer);
        if (got <= 0)
            break;
        size_t start = 0;
        for (size_t i = 0; i < static_cast<size_t>(got); ++i) {
            if (buffer[i] != '\n')
                continue;
            if (!dropping) {
                pending.append(buffer + start, i - start);
                HandleLine(pending);
            }
            pending.clear();
            dropping = false;
            start = i + 1;
        }
        if (!dropping)
            pending.append(buffer + start, got - start);
        if (pending.size() > MaxLineBytes) {
            pending.clear();
            dropping = true;
            if (m_listener)
                m_listener->DebugConsole("gdb wrote a line too long to read; it was skipped.\n");
        }
    }
    bool asked;
    {
        std::lock_guard lock(m_mutex);
        asked = m_stopping;
    }
    if (asked) {
        EndSession(std::string());
        return;
    }
    // gdb closed its output: it has ended or is about to. Stop may reap it meanwhile on another thread, so
    // the reader only waits for the end here and reaps under the lock both take.
    proc::WaitProcessFd(m_gdb.ExitFd(), 2000);
    unsigned code = 0;
    bool ended;
    {
        std::lock_guard lock(m_processMutex);
        ended = m_gdb.TryWait(code);
    }
    EndSession(!ended    ? "gdb closed its output and stopped answering."
               : code == 0 ? "gdb has ended."
                           : "gdb ended unexpectedly (exit code " + std::to_string(code) + ").");
}

void TDebugSession::HandleLine(const std::string& line)
{
    TMiRecord record;
    std::string why;
    if (ParseMiRecord(line, record, &why)) {
        HandleRecord(record);
        return;
    }
    // gdb's own error output shares the pipe; a line that is no record is shown, not acted on.
    if (m_listener && !line.empty())
        m_listener->DebugConsole(line + "\n");
}

void TDebugSession::HandleRecord(TMiRecord& record)
{
    using EType = TMiRecord::EType;
    switch (record.Type) {
    case EType::Result: {
        if (!record.Token)
            return;
        TMiReply reply;
        reply.Class = record.Class;
        reply.Ok = record.Class != "error";
        if (!reply.Ok)
            reply.Error = record.Results.Get("msg");
        reply.Results = std::move(record.Results);
        std::unique_lock lock(m_mutex);
        if (m_posted.erase(*record.Token)) {
            lock.unlock();
            if (!reply.Ok && m_listener)
                m_listener->DebugConsole(reply.Error + "\n");
            return;
        }
        // A reply nobody waits for (a token never sent, or one that timed out) is dropped.
        if (*record.Token >= 1 && *record.Token <= m_nextToken)
            m_replies[*record.Token] = std::move(reply);
        m_changed.notify_all();
        return;
    }
    case EType::ExecAsync:
        if (record.Class == "running") {
            SetState(EDebugState::Running);
        } else if (record.Class == "stopped") {
            TDebugStop stop = StopFrom(record.Results);
            {
                std::lock_guard lock(m_mutex);
                m_stops.push_back(stop);
                if (m_stops.size() > 1000)
                    m_stops.pop_front();
            }
            SetState(stop.ProgramEnded() ? EDebugState::Exited : EDebugState::Stopped);
            if (m_listener)
                m_listener->DebugStopped(stop);
        }
        return;
    case EType::NotifyAsync:
        if (record.Class == "thread-group-started") {
            std::lock_guard lock(m_mutex);
            m_programPid = ToInt(record.Results.Get("pid"));
        }
        return;
    case EType::Console:
    case EType::Log:
        if (record.Text.find("No debugging symbols found") != std::string::npos) {
            std::lock_guard lock(m_mutex);
            m_noDebugInfo = true;
        }
        if (m_listener)
            m_listener->DebugConsole(record.Text);
        return;
    default:
        return;
    }
}

void TDebugSession::SetState(EDebugState state)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ended || m_state == state)
            return;
        m_state = state;
        m_changed.notify_all();
    }
    if (m_listener)
        m_listener->DebugStateChanged(state);
}

void TDebugSession::EndSession(const std::string& message)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ended)
            return;
        m_ended = true;
        m_state = EDebugState::Ended;
        m_endMessage = message;
        m_changed.notify_all();
    }
    if (m_listener) {
        m_listener->DebugStateChanged(EDebugState::Ended);
        m_listener->DebugEnded(message);
    }
}

bool TDebugSession::Execute(const std::string& command, std::string* error)
{
    TMiReply reply = Request(command);
    if (!reply.Ok)
        SetError(error, reply.Error);
    return reply.Ok;
}

std::string TDebugSession::FrameOption(int frame) const
{
    return " --thread 1 --frame " + std::to_string(frame);
}

std::optional<TDebugBreakpoint> TDebugSession::InsertBreakpoint(const std::string& file, int line,
                                                                const std::string& condition, std::string* error)
{
    std::string command = "-break-insert -f";
    if (!condition.empty())
        command += " -c " + MiQuote(condition);
    TMiReply reply = Request(command + " " + Location(file, line));
    const TMiValue* bkpt = reply.Results.Find("bkpt");
    if (!reply.Ok || !bkpt) {
        SetError(error, reply.Ok ? "gdb set no breakpoint" : reply.Error);
        return std::nullopt;
    }
    TDebugBreakpoint b = BreakpointFrom(*bkpt);
    const auto source = fsys::StampOf(b.FullName.empty() ? file : b.FullName);
    const auto program = fsys::StampOf(m_program);
    b.SourceChanged = source && program && source->Modified > program->Modified;
    return b;
}

bool TDebugSession::DeleteBreakpoint(int number, std::string* error)
{
    return Execute("-break-delete " + std::to_string(number), error);
}

bool TDebugSession::EnableBreakpoint(int number, bool enabled, std::string* error)
{
    return Execute((enabled ? "-break-enable " : "-break-disable ") + std::to_string(number), error);
}

bool TDebugSession::SetCondition(int number, const std::string& condition, std::string* error)
{
    // gdb takes the rest of the line as the condition; Request refuses a line break in it.
    return Execute("-break-condition " + std::to_string(number) + " " + condition, error);
}

std::vector<TDebugBreakpoint> TDebugSession::Breakpoints()
{
    std::vector<TDebugBreakpoint> out;
    TMiReply reply = Request("-break-list");
    const TMiValue* table = reply.Results.Find("BreakpointTable");
    const TMiValue* body = table ? table->Find("body") : nullptr;
    if (body)
        for (const TMiValue& bkpt : body->Items)
            out.push_back(BreakpointFrom(bkpt));
    return out;
}

bool TDebugSession::Run(std::string* error)
{
    return Execute("-exec-run", error);
}

bool TDebugSession::Continue(std::string* error)
{
    return Execute("-exec-continue", error);
}

bool TDebugSession::StepOver(std::string* error)
{
    return Execute("-exec-next", error);
}

bool TDebugSession::StepInto(std::string* error)
{
    return Execute("-exec-step", error);
}

bool TDebugSession::StepOut(std::string* error)
{
    return Execute("-exec-finish", error);
}

bool TDebugSession::RunToLine(const std::string& file, int line, std::string* error)
{
    return Execute("-exec-until " + Location(file, line), error);
}

bool TDebugSession::Pause(std::string* error)
{
    return Execute("-exec-interrupt", error);
}

std::optional<TDebugStop> TDebugSession::WaitForStop(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_ended || !m_stops.empty(); });
    if (m_stops.empty())
        return std::nullopt;
    TDebugStop stop = std::move(m_stops.front());
    m_stops.pop_front();
    return stop;
}

namespace {

std::vector<TDebugFrame> FramesFrom(const TMiReply& reply)
{
    std::vector<TDebugFrame> out;
    if (const TMiValue* stack = reply.Results.Find("stack"))
        for (const TMiValue& frame : stack->Items) {
            TDebugFrame f;
            f.Level = ToInt(frame.Get("level"));
            f.Function = frame.Get("func");
            f.File = frame.Get("file");
            f.FullName = frame.Get("fullname");
            f.Line = ToInt(frame.Get("line"));
            out.push_back(std::move(f));
        }
    return out;
}

std::vector<TDebugVariable> LocalsFrom(const TMiReply& reply)
{
    std::vector<TDebugVariable> out;
    if (const TMiValue* variables = reply.Results.Find("variables"))
        for (const TMiValue& v : variables->Items) {
            TDebugVariable var;
            var.Name = v.Get("name");
            var.Type = v.Get("type");
            var.Value = v.Get("value");
            var.Argument = v.Get("arg") == "1";
            out.push_back(std::move(var));
        }
    return out;
}

}  // namespace

std::vector<TDebugFrame> TDebugSession::Frames()
{
    return FramesFrom(Request(FramesCommand));
}

std::vector<TDebugVariable> TDebugSession::Locals(int frame)
{
    return LocalsFrom(Request(LocalsCommand(frame)));
}

TDebugSnapshot TDebugSession::Snapshot(int frame)
{
    const std::vector<TMiReply> replies = RequestAll({FramesCommand, LocalsCommand(frame)});
    return {FramesFrom(replies[0]), LocalsFrom(replies[1])};
}

std::string TDebugSession::LocalsCommand(int frame) const
{
    return "-stack-list-variables" + FrameOption(frame) + " --simple-values";
}

std::optional<std::string> TDebugSession::Evaluate(const std::string& expression, int frame, std::string* error)
{
    TMiReply reply = Request("-data-evaluate-expression" + FrameOption(frame) + " " + MiQuote(expression));
    if (!reply.Ok) {
        SetError(error, reply.Error);
        return std::nullopt;
    }
    return reply.Results.Get("value");
}

std::optional<TDebugVarObject> TDebugSession::CreateVarObject(const std::string& expression, int frame,
                                                              std::string* error)
{
    TMiReply reply = Request("-var-create" + FrameOption(frame) + " - * " + MiQuote(expression));
    if (!reply.Ok) {
        SetError(error, reply.Error);
        return std::nullopt;
    }
    TDebugVarObject o = VarObjectFrom(reply.Results);
    o.Expression = expression;
    return o;
}

std::vector<TDebugVarObject> TDebugSession::VarChildren(const std::string& id, int from, int to, std::string* error)
{
    std::vector<TDebugVarObject> out;
    TMiReply reply = Request("-var-list-children --simple-values " + MiQuote(id) + " " + std::to_string(from) +
                             " " + std::to_string(to));
    if (!reply.Ok)
        SetError(error, reply.Error);
    if (const TMiValue* children = reply.Results.Find("children"))
        for (const TMiValue& child : children->Items)
            out.push_back(VarObjectFrom(child));
    return out;
}

void TDebugSession::DeleteVarObject(const std::string& id)
{
    Request("-var-delete " + MiQuote(id));
}

std::vector<std::pair<long, long>> FortranArrayBounds(const std::string& type)
{
    std::vector<std::pair<long, long>> bounds;
    const size_t open = type.rfind('(');
    const size_t close = type.rfind(')');
    // "real(kind=4)" alone is no array: its last parentheses hold a kind, not bounds.
    if (open == std::string::npos || close != type.size() - 1 || open == 0 || type[open - 1] != ' ')
        return bounds;
    const std::string inside = type.substr(open + 1, close - open - 1);
    size_t pos = 0;
    while (pos <= inside.size()) {
        size_t comma = inside.find(',', pos);
        if (comma == std::string::npos)
            comma = inside.size();
        const std::string dim = inside.substr(pos, comma - pos);
        char* end = nullptr;
        long low = 1, high = std::strtol(dim.c_str(), &end, 10);
        if (end == dim.c_str())
            return {};
        if (*end == ':') {
            low = high;
            const char* rest = end + 1;
            high = std::strtol(rest, &end, 10);
            if (end == rest)
                return {};
        }
        if (*end != '\0')
            return {};
        bounds.emplace_back(low, high);
        pos = comma + 1;
    }
    return bounds;
}
