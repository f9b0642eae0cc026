#pragma once
// A debugging session with gdb through its machine interface: gdb runs as a child with
// --interpreter=mi3, requests carry tokens and wait for the reply of their own token, stops arrive as
// asynchronous records, and the debugged program reads and writes a pseudo-terminal of its own. gdb is
// outside input: if it ends, hangs or writes nonsense, the session ends with a message and leaves no process.
//
// The listener and the callbacks of Send are called on the session's reader thread; a window passes the
// calls on to its own thread and never waits for gdb.
#include "debug/MiCommands.h"
#include "platform/ChildProcess.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

enum class EDebugState { Idle, Stopped, Running, Exited, Ended };

struct TDebugStop {
    std::string Reason;    // "breakpoint-hit", "end-stepping-range", "exited-normally", "signal-received", ...
    std::string File;      // as the program's debug information names it
    std::string FullName;  // absolute path, when gdb knows it
    int Line = 0;
    std::string Function;
    int ExitCode = 0;     // for an end of the program
    std::string Signal;   // for a stop by a signal
    // The frames and the innermost frame's variables at the stop, when the session was asked to bring them.
    std::optional<TDebugSnapshot> Snapshot;
    bool ProgramEnded() const { return Reason.rfind("exited", 0) == 0; }
};

class IDebugListener {
public:
    virtual ~IDebugListener() = default;
    virtual void DebugStateChanged(EDebugState state) = 0;
    virtual void DebugStopped(const TDebugStop& stop) = 0;
    // gdb's own console text (not the program's output, which is on the program's terminal).
    virtual void DebugConsole(const std::string& text) = 0;
    // The session ended; message says why when it was not asked for.
    virtual void DebugEnded(const std::string& message) = 0;
};

struct TDebugStart {
    std::string Gdb = "gdb";
    std::string Program;
    std::vector<std::string> Arguments;
    std::string WorkingFolder;
    // A request without a reply in this time fails, and the session ends: gdb has stopped answering.
    int ReplyTimeoutMs = 30000;
};

// The replies of the commands sent together, in their order.
using TRepliesHandler = std::function<void(std::vector<TMiReply>& replies)>;

class TDebugSession {
public:
    TDebugSession();
    ~TDebugSession();  // stops gdb and the program
    TDebugSession(const TDebugSession&) = delete;
    TDebugSession& operator=(const TDebugSession&) = delete;

    void SetListener(IDebugListener* listener) { m_listener = listener; }
    // Each stop is told with its snapshot: the reader asks gdb for it as soon as the stop is read, and the
    // stop is told (and the state changes) once the snapshot has come. Set before Start.
    void SetSnapshotAtStops(bool on) { m_snapshotAtStops = on; }

    // Starts gdb on the program and loads it (the program itself starts with Run). False with the reason.
    bool Start(const TDebugStart& start, std::string* error);
    // The same without waiting: false when gdb could not be started; otherwise ready is called (on the
    // reader thread) once gdb has loaded the program, with the reason when it did not take the set-up.
    bool Launch(const TDebugStart& start, std::string* error,
                std::function<void(bool ok, const std::string& error)> ready);
    // Ends gdb and the program, whatever they are doing; no process of the session is left.
    void Stop();

    EDebugState State() const;
    // False when gdb found no debug information in the program (it should be rebuilt with -g).
    bool HasDebugInfo() const;
    // Why the session ended, when it ended on its own.
    std::string EndMessage() const;
    // The master end of the program's terminal: what the program writes is read here, what is written
    // here is the program's input. -1 before Start.
    int ProgramTerminal() const { return m_ptyMaster; }
    int ProgramPid() const;
    int GdbPid() const { return m_gdb.Pid(); }

    // Sends one MI command (without token) and waits for its reply.
    TMiReply Request(const std::string& command);
    // Sends a command without waiting for its reply (a step, while the window goes on); a refusal
    // arrives as console text. False when it could not be sent.
    bool Post(const std::string& command, std::string* error = nullptr);
    // Sends the commands together and waits for all their replies, in the same order.
    std::vector<TMiReply> RequestAll(const std::vector<std::string>& commands);
    // Sends the commands together and returns at once; done gets their replies, or each the reason why
    // none came (the session ended, gdb did not answer in time, the command could not be sent).
    void Send(const std::vector<std::string>& commands, TRepliesHandler done);
    // True when the source was written after the program was built.
    bool SourceChanged(const std::string& source) const;

    std::optional<TDebugBreakpoint> InsertBreakpoint(const std::string& file, int line,
                                                     const std::string& condition, std::string* error);
    bool DeleteBreakpoint(int number, std::string* error = nullptr);
    bool EnableBreakpoint(int number, bool enabled, std::string* error = nullptr);
    bool SetCondition(int number, const std::string& condition, std::string* error = nullptr);
    // The breakpoint stops the program only after passing over this many hits.
    bool SetIgnoreCount(int number, int count, std::string* error = nullptr);
    std::vector<TDebugBreakpoint> Breakpoints();

    // Execution; each returns once gdb has taken the command (the stop comes later, see WaitForStop).
    bool Run(std::string* error = nullptr);
    bool Continue(std::string* error = nullptr);
    bool StepOver(std::string* error = nullptr);
    bool StepInto(std::string* error = nullptr);
    bool StepOut(std::string* error = nullptr);
    bool RunToLine(const std::string& file, int line, std::string* error = nullptr);
    bool Pause(std::string* error = nullptr);

    // The next stop not yet taken, waiting up to timeoutMs; none when the time passed or the session ended.
    std::optional<TDebugStop> WaitForStop(int timeoutMs);

    std::vector<TDebugFrame> Frames();
    // Arguments and locals of the frame (level 0 is the innermost).
    std::vector<TDebugVariable> Locals(int frame);
    // Both at once, as a window wants them at each stop.
    TDebugSnapshot Snapshot(int frame);
    // The value of an expression in Fortran syntax, in the frame; nullopt with gdb's message.
    std::optional<std::string> Evaluate(const std::string& expression, int frame, std::string* error);

    std::optional<TDebugVarObject> CreateVarObject(const std::string& expression, int frame, std::string* error);
    // Children from..to-1 of the variable object (one page; never the whole of a large array).
    std::vector<TDebugVarObject> VarChildren(const std::string& id, int from, int to, std::string* error = nullptr);
    void DeleteVarObject(const std::string& id);

private:
    void ReadLoop();
    void HandleLine(const std::string& line);
    void HandleRecord(TMiRecord& record);
    void SetState(EDebugState state);
    void EndSession(const std::string& message);
    void TellStop(const TDebugStop& stop);
    bool Execute(const std::string& command, std::string* error);
    struct TBatch;
    // Takes the batches still waiting and tells each why no reply will come.
    size_t FailBatches(const std::string& why, bool onlyLate);
    int MsToNextDeadline() const;

    IDebugListener* m_listener = nullptr;
    bool m_snapshotAtStops = false;
    std::vector<TDebugFrame> m_lastFrames;  // of the last snapshot; the reader's own
    TChildProcess m_gdb;
    int m_toGdb = -1;
    int m_fromGdb = -1;
    int m_ptyMaster = -1;
    int m_ptySlave = -1;
    int m_replyTimeoutMs = 30000;
    TSignal m_stopReader;
    int m_wakeReader = -1;  // a counter that tells the reader of a new deadline
    std::thread m_reader;

    std::mutex m_processMutex;  // reaping gdb: Stop and the reader may both come to it
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::uint64_t m_nextToken = 0;
    // Requests waiting for replies, by the token of their last command.
    std::map<std::uint64_t, std::shared_ptr<TBatch>> m_batches;
    std::set<std::uint64_t> m_posted;
    std::deque<TDebugStop> m_stops;
    EDebugState m_state = EDebugState::Idle;
    bool m_ended = false;
    bool m_stopping = false;
    bool m_noDebugInfo = false;
    int m_programPid = -1;
    std::string m_endMessage;
    std::string m_program;
};
