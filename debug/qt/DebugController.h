#pragma once
// The window side of a debugging session: owns the session, brings its events over to the window thread
// as signals, and says which debugging commands fit the session's state. The window never waits for gdb:
// every request is sent at once and its replies come back to a callback on the window thread. The
// program's terminal output arrives as ProgramOutput; what the user types for it goes to WriteProgramInput.
#include "debug/DebugSession.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QSocketNotifier;
class TQtMainThread;

struct TSourceLine {
    QString File;  // the path as the editor knows it
    int Line = 0;  // 1-based
};

// A breakpoint as the user set it.
struct TBreakpointPlace {
    TBreakpointPlace() = default;
    TBreakpointPlace(const QString& file, int line, const QString& condition = QString(), int ignoreCount = 0)
        : File(file), Line(line), Condition(condition), IgnoreCount(ignoreCount)
    {
    }
    QString File;
    int Line = 0;
    QString Condition;
    int IgnoreCount = 0;  // hits passed over before it stops the program
};

class TDebugController : public QObject, private IDebugListener {
    Q_OBJECT
public:
    explicit TDebugController(QObject* parent = nullptr);
    ~TDebugController() override;

    // Starts gdb on the program; once gdb has loaded it, the breakpoints are set and the program runs to
    // its first stop. False with the reason when gdb could not be started; what goes wrong later (no
    // debug information, gdb ending or hanging) ends the session with a message (Ended).
    bool Start(const QString& program, const QString& folder, const QVector<TBreakpointPlace>& breakpoints,
               QString* error, const QString& gdb = QStringLiteral("gdb"));
    // How long a request may go unanswered before gdb counts as hung (for the next Start).
    void SetReplyTimeout(int ms) { m_replyTimeoutMs = ms; }
    bool IsActive() const;
    EDebugState State() const;
    bool IsStopped() const { return State() == EDebugState::Stopped; }
    bool IsRunning() const { return State() == EDebugState::Running; }
    // F8 while stopped.
    bool Continue();
    bool StepOver();
    bool StepInto();
    bool StepOut();
    bool RunToLine(const TSourceLine& where);
    bool Pause();
    // Ends gdb and the program; Ended follows with an empty message.
    void Stop();

    // A breakpoint set or cleared while the session runs; the line gdb chose comes with BreakpointPlaced.
    void SetBreakpoint(const TBreakpointPlace& where, bool on);
    // The condition or ignore count of a breakpoint already set at that line.
    void ChangeBreakpoint(const TBreakpointPlace& where);
    void EnableBreakpoint(int number, bool enabled);
    void SetCondition(int number, const QString& condition);
    void WriteProgramInput(const QByteArray& bytes);
    // The program's pid while it runs, else -1.
    int ProgramPid() const { return m_session ? m_session->ProgramPid() : -1; }
    int GdbPid() const { return m_session ? m_session->GdbPid() : -1; }

    // Requests to gdb. done is called later on the window thread with the replies, unless context has
    // been destroyed or the session has ended meanwhile; never before the call returns.
    void Ask(const std::vector<std::string>& commands, QObject* context, TRepliesHandler done);
    void Snapshot(int frame, QObject* context, std::function<void(const TDebugSnapshot&)> done);
    void Frames(QObject* context, std::function<void(const std::vector<TDebugFrame>&)> done);
    void Locals(int frame, QObject* context, std::function<void(const std::vector<TDebugVariable>&)> done);
    void Evaluate(const QString& expression, int frame, QObject* context,
                  std::function<void(const std::optional<QString>& value, const QString& error)> done);
    void CreateVarObject(const QString& expression, int frame, QObject* context,
                         std::function<void(const std::optional<TDebugVarObject>& object, const QString& error)> done);
    void VarChildren(const QString& id, int from, int to, QObject* context,
                     std::function<void(const std::vector<TDebugVarObject>& children)> done);
    void Breakpoints(QObject* context, std::function<void(const std::vector<TDebugBreakpoint>&)> done);
    // Sent without waiting for a reply.
    void DeleteVarObject(const QString& id);

    const TDebugStop& LastStop() const { return m_lastStop; }
    // The last session ended because its program has no debug information.
    bool LackedDebugInfo() const { return m_lackedDebugInfo; }
    // The last error or warning of a command, for the status line.
    QString LastError() const { return m_lastError; }

Q_SIGNALS:
    void StateChanged();
    void Stopped();
    // The session ended; message says why when nobody asked for it (empty for Stop).
    void Ended(const QString& message);
    void ConsoleText(const QString& text);
    void ProgramOutput(const QByteArray& bytes);
    // gdb set the breakpoint asked for at where on line (a line without code moves to the next one);
    // 0 when it set none. sourceChanged: the file is newer than the program.
    void BreakpointPlaced(const TBreakpointPlace& where, int line, bool sourceChanged);
    // A breakpoint's condition was changed by its number (in the Breakpoints panel).
    void BreakpointEdited(const TBreakpointPlace& where);
    // Something the user should hear of at once (a refused command, a source newer than the program).
    void Warning(const QString& text);

private:
    void DebugStateChanged(EDebugState state) override;
    void DebugStopped(const TDebugStop& stop) override;
    void DebugConsole(const std::string& text) override;
    void DebugEnded(const std::string& message) override;
    bool Post(const std::string& command);
    // Runs on the window thread while the session it was queued for is still the current one.
    void Later(std::function<void()> call);
    void Loaded(bool ok, const QString& error, const QVector<TBreakpointPlace>& breakpoints);
    void EndWith(const QString& message);
    // gdb's reply to setting the breakpoint at where: kept, told, and given its hit count.
    void Take(const TBreakpointPlace& where, const TMiReply& reply);
    void DrainProgramOutput();
    int BreakpointAt(const TBreakpointPlace& where) const;

    // First, so that it goes last: the reader has ended before the mailbox does.
    std::unique_ptr<TQtMainThread> m_mainThread;
    std::unique_ptr<TDebugSession> m_session;
    std::unique_ptr<QSocketNotifier> m_output;
    QString m_program;
    int m_replyTimeoutMs = 20000;
    bool m_lackedDebugInfo = false;
    // Counts the sessions: a reply or event queued for an older one is dropped.
    std::atomic<quint64> m_serial{0};
    TDebugStop m_lastStop;
    QString m_lastError;
    struct TPlaced {
        TBreakpointPlace Where;
        int Number = 0;
        int Line = 0;  // the line gdb chose
    };
    QVector<TPlaced> m_breakpoints;
};
