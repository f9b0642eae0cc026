#pragma once
// The window side of a debugging session: owns the session, brings its events over to the window thread
// as signals, and says which debugging commands fit the session's state. The program's terminal output
// arrives as ProgramOutput; what the user types for it goes to WriteProgramInput.
#include "debug/DebugSession.h"

#include <QObject>
#include <QString>
#include <QVector>

#include <memory>

class TQtMainThread;

class QSocketNotifier;

struct TSourceLine {
    QString File;  // the path as the editor knows it
    int Line = 0;  // 1-based
};

class TDebugController : public QObject, private IDebugListener {
    Q_OBJECT
public:
    explicit TDebugController(QObject* parent = nullptr);
    ~TDebugController() override;

    // Starts gdb on the program, sets the breakpoints and runs to the first stop. False with the reason.
    bool Start(const QString& program, const QString& folder, const QVector<TSourceLine>& breakpoints,
               QString* error, const QString& gdb = QStringLiteral("gdb"));
    bool IsActive() const;
    EDebugState State() const;
    bool IsStopped() const { return State() == EDebugState::Stopped; }
    // F8 while stopped.
    bool Continue();
    bool StepOver();
    bool StepInto();
    bool StepOut();
    bool RunToLine(const TSourceLine& where);
    bool Pause();
    // Ends gdb and the program.
    void Stop();

    // A breakpoint set or cleared while the session runs; the line gdb chose, 0 when it set none.
    int SetBreakpoint(const TSourceLine& where, bool on);
    void WriteProgramInput(const QByteArray& bytes);

    TDebugSession& Session() { return *m_session; }
    const TDebugStop& LastStop() const { return m_lastStop; }
    // The last error or warning of a command, for the status line.
    QString LastError() const { return m_lastError; }

Q_SIGNALS:
    void StateChanged();
    void Stopped();
    void Ended(const QString& message);
    void ConsoleText(const QString& text);
    void ProgramOutput(const QByteArray& bytes);

private:
    void DebugStateChanged(EDebugState state) override;
    void DebugStopped(const TDebugStop& stop) override;
    void DebugConsole(const std::string& text) override;
    void DebugEnded(const std::string& message) override;
    bool Done(bool ok, const std::string& error);
    void DrainProgramOutput();

    // The reader thread's calls to the window thread; made first, so that it outlives the session.
    std::unique_ptr<TQtMainThread> m_mainThread;
    std::unique_ptr<TDebugSession> m_session;
    std::unique_ptr<QSocketNotifier> m_output;
    TDebugStop m_lastStop;
    QString m_lastError;
    // gdb's numbers of the breakpoints set, by place.
    QVector<QPair<TSourceLine, int>> m_breakpoints;
};
