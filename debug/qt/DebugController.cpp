#include "debug/qt/DebugController.h"

#include "app/qt/QtMainThread.h"

#include "platform/FdIo.h"

#include <QMetaObject>
#include <QSocketNotifier>

TDebugController::TDebugController(QObject* parent)
    : QObject(parent), m_mainThread(std::make_unique<TQtMainThread>(this))
{
}

TDebugController::~TDebugController()
{
    Stop();
}

bool TDebugController::Start(const QString& program, const QString& folder, const QVector<TSourceLine>& breakpoints,
                             QString* error, const QString& gdb)
{
    Stop();
    m_session = std::make_unique<TDebugSession>();
    m_session->SetListener(this);
    TDebugStart start;
    start.Gdb = gdb.toStdString();
    start.Program = program.toStdString();
    start.WorkingFolder = folder.toStdString();
    // The window waits for each reply: a gdb that hangs is given up on before the window seems frozen.
    start.ReplyTimeoutMs = 10000;
    std::string why;
    if (!m_session->Start(start, &why)) {
        if (error)
            *error = QString::fromStdString(why);
        m_session.reset();
        return false;
    }
    if (!m_session->HasDebugInfo()) {
        if (error)
            *error = tr("%1 has no debug information: compile it with -g to debug it.").arg(program);
        m_session.reset();
        return false;
    }
    m_output = std::make_unique<QSocketNotifier>(m_session->ProgramTerminal(), QSocketNotifier::Read);
    connect(m_output.get(), &QSocketNotifier::activated, this, &TDebugController::DrainProgramOutput);
    for (const TSourceLine& b : breakpoints)
        SetBreakpoint(b, true);
    if (!m_session->Run(&why)) {
        if (error)
            *error = QString::fromStdString(why);
        Stop();
        return false;
    }
    return true;
}

bool TDebugController::IsActive() const
{
    return m_session && m_session->State() != EDebugState::Ended;
}

EDebugState TDebugController::State() const
{
    return m_session ? m_session->State() : EDebugState::Idle;
}

bool TDebugController::Done(bool ok, const std::string& error)
{
    m_lastError = ok ? QString() : QString::fromStdString(error);
    return ok;
}

bool TDebugController::Continue()
{
    std::string error;
    return IsStopped() && Done(m_session->Post("-exec-continue", &error), error);
}

bool TDebugController::StepOver()
{
    std::string error;
    return IsStopped() && Done(m_session->Post("-exec-next", &error), error);
}

bool TDebugController::StepInto()
{
    std::string error;
    return IsStopped() && Done(m_session->Post("-exec-step", &error), error);
}

bool TDebugController::StepOut()
{
    std::string error;
    return IsStopped() && Done(m_session->Post("-exec-finish", &error), error);
}

bool TDebugController::RunToLine(const TSourceLine& where)
{
    std::string error;
    return IsStopped() && Done(m_session->RunToLine(where.File.toStdString(), where.Line, &error), error);
}

bool TDebugController::Pause()
{
    std::string error;
    return State() == EDebugState::Running && Done(m_session->Pause(&error), error);
}

void TDebugController::Stop()
{
    if (!m_session)
        return;
    m_output.reset();
    m_session->Stop();
    m_breakpoints.clear();
    Q_EMIT StateChanged();
}

int TDebugController::SetBreakpoint(const TSourceLine& where, bool on)
{
    if (!m_session || !IsActive())
        return 0;
    std::string error;
    if (!on) {
        for (int i = 0; i < m_breakpoints.size(); ++i)
            if (m_breakpoints[i].first.File == where.File && m_breakpoints[i].first.Line == where.Line) {
                Done(m_session->DeleteBreakpoint(m_breakpoints[i].second, &error), error);
                m_breakpoints.remove(i);
                break;
            }
        return 0;
    }
    auto set = m_session->InsertBreakpoint(where.File.toStdString(), where.Line, std::string(), &error);
    if (!Done(set.has_value(), error))
        return 0;
    if (set->SourceChanged)
        m_lastError = tr("%1 changed since the program was built: its lines may not match the program's.")
                          .arg(where.File);
    m_breakpoints.append({where, set->Number});
    return set->Line;
}

void TDebugController::WriteProgramInput(const QByteArray& bytes)
{
    if (m_session && m_session->ProgramTerminal() >= 0)
        fdio::WriteAll(m_session->ProgramTerminal(), bytes.constData(), size_t(bytes.size()));
}

void TDebugController::DrainProgramOutput()
{
    char buffer[65536];
    const ssize_t got = fdio::Read(m_session->ProgramTerminal(), buffer, sizeof buffer);
    if (got > 0)
        Q_EMIT ProgramOutput(QByteArray(buffer, int(got)));
    else if (m_output)
        m_output->setEnabled(false);  // the terminal was hung up: nothing more comes
}

// Steps are posted, not waited for: the window goes on at once, and the stop arrives as Stopped. A
// refusal by gdb comes as console text.

// The listener is called on the session's reader thread: each call is passed on to the window thread,
// through the mailbox whose own lock orders what the call carries.

void TDebugController::DebugStateChanged(EDebugState)
{
    m_mainThread->Post([this] { Q_EMIT StateChanged(); });
}

void TDebugController::DebugStopped(const TDebugStop& stop)
{
    m_mainThread->Post([this, stop] {
        m_lastStop = stop;
        Q_EMIT Stopped();
    });
}

void TDebugController::DebugConsole(const std::string& text)
{
    const QString t = QString::fromStdString(text);
    m_mainThread->Post([this, t] { Q_EMIT ConsoleText(t); });
}

void TDebugController::DebugEnded(const std::string& message)
{
    const QString m = QString::fromStdString(message);
    m_mainThread->Post([this, m] { Q_EMIT Ended(m); });
}
