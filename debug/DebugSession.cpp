#include "debug/DebugSession.h"

#include "platform/Descriptors.h"
#include "platform/FdIo.h"
#include "platform/FileSystem.h"
#include "platform/ProcessSession.h"
#include "platform/ProcessSpawn.h"
#include "platform/PseudoTerminal.h"
#include "platform/Signals.h"

#include <chrono>
#include <future>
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

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

}  // namespace

TDebugSession::TDebugSession() : m_wakeReader(fdio::MakeEvent()) {}

TDebugSession::~TDebugSession()
{
    Stop();
    fdio::Close(m_wakeReader);
}

struct TDebugSession::TBatch {
    std::uint64_t First = 0;
    std::vector<TMiReply> Replies;
    size_t Got = 0;
    TRepliesHandler Done;
    std::chrono::steady_clock::time_point Deadline;
};

bool TDebugSession::Start(const TDebugStart& start, std::string* error)
{
    auto ready = std::make_shared<std::promise<std::string>>();
    if (!Launch(start, error, [ready](bool ok, const std::string& why) { ready->set_value(ok ? "" : why); }))
        return false;
    const std::string why = ready->get_future().get();
    if (why.empty())
        return true;
    SetError(error, "gdb did not start: " + why);
    Stop();
    return false;
}

bool TDebugSession::Launch(const TDebugStart& start, std::string* error,
                           std::function<void(bool ok, const std::string& error)> ready)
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
        m_lastFrames.clear();
        m_batches.clear();
        m_posted.clear();
        m_programPid = -1;
    }
    m_reader = std::thread(&TDebugSession::ReadLoop, this);
    // gdb reads the program's symbols before its first command, so a missing debug information is known
    // by the time these are answered.
    Send({"-gdb-set mi-async on", "-gdb-set confirm off", "-gdb-set width 0", "-gdb-set height 0",
          "-inferior-tty-set " + MiQuote(terminal)},
         [ready = std::move(ready)](std::vector<TMiReply>& replies) {
             for (const TMiReply& reply : replies)
                 if (!reply.Ok) {
                     ready(false, reply.Error);
                     return;
                 }
             ready(true, std::string());
         });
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
    {
        std::lock_guard lock(m_mutex);
        if (!m_ended) {
            m_ended = true;
            m_state = EDebugState::Ended;
        }
        m_changed.notify_all();
    }
    FailBatches("the debugging session has ended", false);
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
    auto replies = std::make_shared<std::promise<std::vector<TMiReply>>>();
    Send(commands, [replies](std::vector<TMiReply>& got) { replies->set_value(std::move(got)); });
    return replies->get_future().get();
}

void TDebugSession::Send(const std::vector<std::string>& commands, TRepliesHandler done)
{
    auto batch = std::make_shared<TBatch>();
    batch->Replies.resize(commands.size());
    batch->Done = std::move(done);
    auto fail = [&](const std::string& why) {
        for (TMiReply& reply : batch->Replies)
            reply.Error = why;
        batch->Done(batch->Replies);
    };
    if (commands.empty())
        return batch->Done(batch->Replies);
    std::string lines;
    std::unique_lock lock(m_mutex);
    if (m_ended || m_toGdb < 0) {
        const std::string why = m_endMessage.empty() ? "the debugging session has ended" : m_endMessage;
        lock.unlock();
        return fail(why);
    }
    for (const std::string& command : commands)
        if (command.find_first_of("\r\n") != std::string::npos) {
            lock.unlock();
            return fail("a command must be one line");
        }
    batch->First = m_nextToken + 1;
    for (const std::string& command : commands)
        lines += std::to_string(++m_nextToken) + command + "\n";
    // All at once: gdb answers them in order, and the caller hears from gdb once, not once per command.
    if (!fdio::WriteAll(m_toGdb, lines.data(), lines.size())) {
        lock.unlock();
        return fail("gdb does not take commands");
    }
    batch->Deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_replyTimeoutMs);
    m_batches[m_nextToken] = batch;
    lock.unlock();
    // The reader may be waiting without a deadline: it looks again at the one just added.
    const std::uint64_t one = 1;
    fdio::Write(m_wakeReader, &one, sizeof one);
}

size_t TDebugSession::FailBatches(const std::string& why, bool onlyLate)
{
    std::vector<std::shared_ptr<TBatch>> failed;
    {
        std::lock_guard lock(m_mutex);
        const auto now = std::chrono::steady_clock::now();
        for (auto it = m_batches.begin(); it != m_batches.end();)
            if (!onlyLate || it->second->Deadline <= now) {
                failed.push_back(std::move(it->second));
                it = m_batches.erase(it);
            } else {
                ++it;
            }
    }
    for (const auto& batch : failed) {
        for (TMiReply& reply : batch->Replies)
            if (!reply.Ok && reply.Class.empty())
                reply.Error = why;
        batch->Done(batch->Replies);
    }
    return failed.size();
}

int TDebugSession::MsToNextDeadline() const
{
    std::lock_guard lock(m_mutex);
    if (m_batches.empty())
        return -1;
    auto next = m_batches.begin()->second->Deadline;
    for (const auto& [token, batch] : m_batches)
        next = std::min(next, batch->Deadline);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
    return int(std::max<long long>(0, left.count() + 1));
}

void TDebugSession::ReadLoop()
{
    std::string pending;
    bool dropping = false;
    char buffer[65536];
    for (;;) {
        const int ready = WaitAny({m_fromGdb, m_stopReader.Fd(), m_wakeReader}, MsToNextDeadline());
        if (ready == 2) {
            std::uint64_t count;
            fdio::Read(m_wakeReader, &count, sizeof count);
            continue;
        }
        if (ready == -1) {
            // A request went unanswered: gdb has hung, and the session ends rather than wait on.
            const std::string why = "gdb did not answer in time";
            if (FailBatches(why, true) == 0)
                continue;
            EndSession(why + "; the debugging session was ended.");
            return;
        }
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
        // A reply nobody waits for (a token never sent, or one given up on) is dropped.
        auto it = m_batches.lower_bound(*record.Token);
        if (it == m_batches.end() || *record.Token < it->second->First)
            return;
        std::shared_ptr<TBatch> batch = it->second;
        TMiReply& slot = batch->Replies[*record.Token - batch->First];
        if (!slot.Class.empty())
            return;  // gdb answered the same token twice
        slot = std::move(reply);
        if (++batch->Got < batch->Replies.size())
            return;
        m_batches.erase(it);
        lock.unlock();
        batch->Done(batch->Replies);
        return;
    }
    case EType::ExecAsync:
        if (record.Class == "running") {
            SetState(EDebugState::Running);
        } else if (record.Class == "stopped") {
            TDebugStop stop = StopFrom(record.Results);
            if (!m_snapshotAtStops || stop.ProgramEnded())
                return TellStop(stop);
            // A step that stays in a function with no caller of the program's own (the main program, which
            // cannot be called again) leaves the stack as it was but for the line: gdb need not unwind it.
            if (stop.Reason == "end-stepping-range" && m_lastFrames.size() == 1 &&
                m_lastFrames.front().Function == stop.Function && !stop.Function.empty()) {
                TDebugFrame& top = m_lastFrames.front();
                top.File = stop.File;
                top.FullName = stop.FullName;
                top.Line = stop.Line;
                Send({gdbmi::StackLocals(0)}, [this, stop](std::vector<TMiReply>& replies) mutable {
                    stop.Snapshot = TDebugSnapshot{m_lastFrames, gdbmi::ReadLocals(replies[0])};
                    TellStop(stop);
                });
                return;
            }
            // Asked from here, the snapshot is on its way before any other thread has heard of the stop.
            Send({gdbmi::StackFrames(), gdbmi::StackLocals(0)}, [this, stop](std::vector<TMiReply>& replies) mutable {
                m_lastFrames = gdbmi::ReadFrames(replies[0]);
                stop.Snapshot = TDebugSnapshot{m_lastFrames, gdbmi::ReadLocals(replies[1])};
                TellStop(stop);
            });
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

void TDebugSession::TellStop(const TDebugStop& stop)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ended)
            return;
        m_stops.push_back(stop);
        if (m_stops.size() > 1000)
            m_stops.pop_front();
    }
    SetState(stop.ProgramEnded() ? EDebugState::Exited : EDebugState::Stopped);
    if (m_listener)
        m_listener->DebugStopped(stop);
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
    FailBatches(message.empty() ? "the debugging session has ended" : message, false);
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

bool TDebugSession::SourceChanged(const std::string& source) const
{
    const auto stamp = fsys::StampOf(source);
    const auto program = fsys::StampOf(m_program);
    return stamp && program && stamp->Modified > program->Modified;
}

std::optional<TDebugBreakpoint> TDebugSession::InsertBreakpoint(const std::string& file, int line,
                                                                const std::string& condition, std::string* error)
{
    auto b = gdbmi::ReadBreakpoint(Request(gdbmi::BreakInsert(file, line, condition)), error);
    if (b)
        b->SourceChanged = SourceChanged(b->FullName.empty() ? file : b->FullName);
    return b;
}

bool TDebugSession::DeleteBreakpoint(int number, std::string* error)
{
    return Execute(gdbmi::BreakDelete(number), error);
}

bool TDebugSession::EnableBreakpoint(int number, bool enabled, std::string* error)
{
    return Execute(gdbmi::BreakEnable(number, enabled), error);
}

bool TDebugSession::SetCondition(int number, const std::string& condition, std::string* error)
{
    return Execute(gdbmi::BreakCondition(number, condition), error);
}

bool TDebugSession::SetIgnoreCount(int number, int count, std::string* error)
{
    return Execute(gdbmi::BreakAfter(number, count), error);
}

std::vector<TDebugBreakpoint> TDebugSession::Breakpoints()
{
    return gdbmi::ReadBreakpoints(Request(gdbmi::BreakList()));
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
    return Execute(gdbmi::ExecUntil(file, line), error);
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

std::vector<TDebugFrame> TDebugSession::Frames()
{
    return gdbmi::ReadFrames(Request(gdbmi::StackFrames()));
}

std::vector<TDebugVariable> TDebugSession::Locals(int frame)
{
    return gdbmi::ReadLocals(Request(gdbmi::StackLocals(frame)));
}

TDebugSnapshot TDebugSession::Snapshot(int frame)
{
    const std::vector<TMiReply> replies = RequestAll({gdbmi::StackFrames(), gdbmi::StackLocals(frame)});
    return {gdbmi::ReadFrames(replies[0]), gdbmi::ReadLocals(replies[1])};
}

std::optional<std::string> TDebugSession::Evaluate(const std::string& expression, int frame, std::string* error)
{
    return gdbmi::ReadValue(Request(gdbmi::Evaluate(expression, frame)), error);
}

std::optional<TDebugVarObject> TDebugSession::CreateVarObject(const std::string& expression, int frame,
                                                              std::string* error)
{
    return gdbmi::ReadVarObject(Request(gdbmi::VarCreate(expression, frame)), expression, error);
}

std::vector<TDebugVarObject> TDebugSession::VarChildren(const std::string& id, int from, int to, std::string* error)
{
    return gdbmi::ReadChildren(Request(gdbmi::VarChildren(id, from, to)), error);
}

void TDebugSession::DeleteVarObject(const std::string& id)
{
    Request(gdbmi::VarDelete(id));
}
