#include "debug/qt/DebugController.h"

#include "app/qt/QtMainThread.h"
#include "platform/FdIo.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace

TDebugController::TDebugController(QObject* parent)
    : QObject(parent), m_mainThread(std::make_unique<TQtMainThread>(this))
{
}

TDebugController::~TDebugController()
{
    ++m_serial;
    m_output.reset();
    if (m_session)
        m_session->Stop();
}

bool TDebugController::Start(const QString& program, const QString& folder,
                             const QVector<TBreakpointPlace>& breakpoints, QString* error, const QString& gdb)
{
    Stop();
    m_session = std::make_unique<TDebugSession>();
    m_session->SetListener(this);
    // The panels want the frames and locals at every stop: they come with it.
    m_session->SetSnapshotAtStops(true);
    m_program = program;
    m_lastError.clear();
    m_lastStop = TDebugStop();
    m_lackedDebugInfo = false;
    TDebugStart start;
    start.Gdb = gdb.toStdString();
    start.Program = program.toStdString();
    start.WorkingFolder = folder.toStdString();
    // No request waits for its reply here; a gdb that has not answered in this time has hung.
    start.ReplyTimeoutMs = m_replyTimeoutMs;
    std::string why;
    const bool launched = m_session->Launch(start, &why, [this, breakpoints](bool ok, const std::string& failure) {
        const QString message = Q(failure);
        Later([this, ok, message, breakpoints] { Loaded(ok, message, breakpoints); });
    });
    if (!launched) {
        if (error)
            *error = Q(why);
        m_session.reset();
        return false;
    }
    m_output = std::make_unique<QSocketNotifier>(m_session->ProgramTerminal(), QSocketNotifier::Read);
    connect(m_output.get(), &QSocketNotifier::activated, this, &TDebugController::DrainProgramOutput);
    Q_EMIT StateChanged();
    return true;
}

void TDebugController::Loaded(bool ok, const QString& error, const QVector<TBreakpointPlace>& breakpoints)
{
    if (!ok)
        return EndWith(tr("gdb did not start: %1").arg(error));
    m_lackedDebugInfo = !m_session->HasDebugInfo();
    if (m_lackedDebugInfo)
        return EndWith(tr("%1 has no debug information: compile it with -g to debug it.").arg(m_program));
    // The breakpoints with their conditions and hit counts are all set before the program runs.
    std::vector<std::string> inserts;
    for (const TBreakpointPlace& b : breakpoints)
        inserts.push_back(gdbmi::BreakInsert(b.File.toStdString(), b.Line, b.Condition.toStdString()));
    Ask(inserts, this, [this, breakpoints](std::vector<TMiReply>& replies) {
        for (int i = 0; i < breakpoints.size(); ++i)
            Take(breakpoints[i], replies[size_t(i)]);
        Ask({"-exec-run"}, this, [this](std::vector<TMiReply>& run) {
            if (!run.front().Ok)
                EndWith(tr("The program could not be started: %1").arg(Q(run.front().Error)));
        });
    });
}

bool TDebugController::IsActive() const
{
    return m_session && m_session->State() != EDebugState::Ended;
}

EDebugState TDebugController::State() const
{
    return m_session ? m_session->State() : EDebugState::Idle;
}

bool TDebugController::Post(const std::string& command)
{
    std::string error;
    const bool ok = m_session->Post(command, &error);
    m_lastError = ok ? QString() : Q(error);
    return ok;
}

bool TDebugController::Continue()
{
    return IsStopped() && Post("-exec-continue");
}

bool TDebugController::StepOver()
{
    return IsStopped() && Post("-exec-next");
}

bool TDebugController::StepInto()
{
    return IsStopped() && Post("-exec-step");
}

bool TDebugController::StepOut()
{
    return IsStopped() && Post("-exec-finish");
}

bool TDebugController::RunToLine(const TSourceLine& where)
{
    return IsStopped() && Post(gdbmi::ExecUntil(where.File.toStdString(), where.Line));
}

bool TDebugController::Pause()
{
    return IsRunning() && Post("-exec-interrupt");
}

void TDebugController::Stop()
{
    EndWith(QString());
}

void TDebugController::EndWith(const QString& message)
{
    if (!m_session)
        return;
    const bool wasActive = IsActive();
    // Whatever the old session still has on its way is dropped.
    ++m_serial;
    DrainProgramOutput();
    m_output.reset();
    m_session->Stop();
    m_breakpoints.clear();
    if (!message.isEmpty())
        m_lastError = message;
    Q_EMIT StateChanged();
    if (wasActive || !message.isEmpty())
        Q_EMIT Ended(message);
}

int TDebugController::BreakpointAt(const TBreakpointPlace& where) const
{
    for (int i = 0; i < m_breakpoints.size(); ++i)
        if (m_breakpoints[i].Where.File == where.File &&
            (m_breakpoints[i].Where.Line == where.Line || m_breakpoints[i].Line == where.Line))
            return i;
    return -1;
}

void TDebugController::SetBreakpoint(const TBreakpointPlace& where, bool on)
{
    if (!IsActive())
        return;
    if (!on) {
        const int i = BreakpointAt(where);
        if (i >= 0) {
            Post(gdbmi::BreakDelete(m_breakpoints[i].Number));
            m_breakpoints.remove(i);
        }
        return;
    }
    Ask({gdbmi::BreakInsert(where.File.toStdString(), where.Line, where.Condition.toStdString())}, this,
        [this, where](std::vector<TMiReply>& replies) { Take(where, replies.front()); });
}

void TDebugController::Take(const TBreakpointPlace& where, const TMiReply& reply)
{
    std::string error;
    auto set = gdbmi::ReadBreakpoint(reply, &error);
    if (!set) {
        m_lastError = Q(error);
        Q_EMIT Warning(tr("No breakpoint at %1:%2: %3").arg(where.File).arg(where.Line).arg(m_lastError));
        Q_EMIT BreakpointPlaced(where, 0, false);
        return;
    }
    const bool changed = m_session->SourceChanged(set->FullName.empty() ? where.File.toStdString() : set->FullName);
    if (changed) {
        m_lastError =
            tr("%1 changed since the program was built: its lines may not match the program's.").arg(where.File);
        Q_EMIT Warning(m_lastError);
    }
    // Sent before anything the caller sends next, so that the count holds from the first hit.
    if (where.IgnoreCount > 0)
        Post(gdbmi::BreakAfter(set->Number, where.IgnoreCount));
    m_breakpoints.append({where, set->Number, set->Line ? set->Line : where.Line});
    Q_EMIT BreakpointPlaced(where, set->Line, changed);
}

void TDebugController::ChangeBreakpoint(const TBreakpointPlace& where)
{
    const int i = IsActive() ? BreakpointAt(where) : -1;
    if (i < 0)
        return;
    m_breakpoints[i].Where.Condition = where.Condition;
    m_breakpoints[i].Where.IgnoreCount = where.IgnoreCount;
    const int number = m_breakpoints[i].Number;
    Post(gdbmi::BreakCondition(number, where.Condition.toStdString()));
    Post(gdbmi::BreakAfter(number, where.IgnoreCount));
}

void TDebugController::EnableBreakpoint(int number, bool enabled)
{
    if (IsActive())
        Post(gdbmi::BreakEnable(number, enabled));
}

void TDebugController::SetCondition(int number, const QString& condition)
{
    if (!IsActive() || !Post(gdbmi::BreakCondition(number, condition.toStdString())))
        return;
    for (TPlaced& b : m_breakpoints)
        if (b.Number == number) {
            b.Where.Condition = condition;
            Q_EMIT BreakpointEdited(b.Where);
        }
}

void TDebugController::WriteProgramInput(const QByteArray& bytes)
{
    if (m_session && m_session->ProgramTerminal() >= 0)
        fdio::WriteAll(m_session->ProgramTerminal(), bytes.constData(), size_t(bytes.size()));
}

void TDebugController::DrainProgramOutput()
{
    const int fd = m_session ? m_session->ProgramTerminal() : -1;
    char buffer[65536];
    // What is there now, without waiting for more.
    while (fd >= 0 && fdio::WaitReadable(fd, 0)) {
        const ssize_t got = fdio::Read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            if (m_output)
                m_output->setEnabled(false);  // the terminal was hung up: nothing more comes
            return;
        }
        Q_EMIT ProgramOutput(QByteArray(buffer, int(got)));
    }
}

void TDebugController::Later(std::function<void()> call)
{
    const quint64 serial = m_serial;
    // Through the mailbox, whose own lock orders what the call carries.
    m_mainThread->Post([this, serial, call = std::move(call)] {
        if (serial == m_serial && m_session)
            call();
    });
}

void TDebugController::Ask(const std::vector<std::string>& commands, QObject* context, TRepliesHandler done)
{
    if (!m_session) {
        QMetaObject::invokeMethod(
            this,
            [commands, done] {
                std::vector<TMiReply> replies(commands.size());
                for (TMiReply& reply : replies)
                    reply.Error = "no debugging session";
                done(replies);
            },
            Qt::QueuedConnection);
        return;
    }
    QPointer<QObject> guard(context);
    const quint64 serial = m_serial;
    m_session->Send(commands, [this, guard, serial, done](std::vector<TMiReply>& replies) {
        m_mainThread->Post([this, guard, serial, done, replies]() mutable {
            if (guard && serial == m_serial)
                done(replies);
        });
    });
}

void TDebugController::Snapshot(int frame, QObject* context, std::function<void(const TDebugSnapshot&)> done)
{
    Ask({gdbmi::StackFrames(), gdbmi::StackLocals(frame)}, context, [done](std::vector<TMiReply>& replies) {
        done({gdbmi::ReadFrames(replies[0]), gdbmi::ReadLocals(replies[1])});
    });
}

void TDebugController::Frames(QObject* context, std::function<void(const std::vector<TDebugFrame>&)> done)
{
    Ask({gdbmi::StackFrames()}, context,
        [done](std::vector<TMiReply>& replies) { done(gdbmi::ReadFrames(replies.front())); });
}

void TDebugController::Locals(int frame, QObject* context,
                              std::function<void(const std::vector<TDebugVariable>&)> done)
{
    Ask({gdbmi::StackLocals(frame)}, context,
        [done](std::vector<TMiReply>& replies) { done(gdbmi::ReadLocals(replies.front())); });
}

void TDebugController::Evaluate(const QString& expression, int frame, QObject* context,
                                std::function<void(const std::optional<QString>&, const QString&)> done)
{
    Ask({gdbmi::Evaluate(expression.toStdString(), frame)}, context, [done](std::vector<TMiReply>& replies) {
        std::string error;
        const auto value = gdbmi::ReadValue(replies.front(), &error);
        done(value ? std::optional<QString>(Q(*value)) : std::nullopt, Q(error));
    });
}

void TDebugController::CreateVarObject(
    const QString& expression, int frame, QObject* context,
    std::function<void(const std::optional<TDebugVarObject>&, const QString&)> done)
{
    const std::string e = expression.toStdString();
    Ask({gdbmi::VarCreate(e, frame)}, context, [done, e](std::vector<TMiReply>& replies) {
        std::string error;
        const auto object = gdbmi::ReadVarObject(replies.front(), e, &error);
        done(object, Q(error));
    });
}

void TDebugController::VarChildren(const QString& id, int from, int to, QObject* context,
                                   std::function<void(const std::vector<TDebugVarObject>&)> done)
{
    Ask({gdbmi::VarChildren(id.toStdString(), from, to)}, context,
        [done](std::vector<TMiReply>& replies) { done(gdbmi::ReadChildren(replies.front())); });
}

void TDebugController::Breakpoints(QObject* context, std::function<void(const std::vector<TDebugBreakpoint>&)> done)
{
    Ask({gdbmi::BreakList()}, context,
        [done](std::vector<TMiReply>& replies) { done(gdbmi::ReadBreakpoints(replies.front())); });
}

void TDebugController::DeleteVarObject(const QString& id)
{
    if (IsActive())
        m_session->Post(gdbmi::VarDelete(id.toStdString()));
}

// The listener is called on the session's reader thread: each call is passed on to the window thread.

void TDebugController::DebugStateChanged(EDebugState)
{
    Later([this] { Q_EMIT StateChanged(); });
}

void TDebugController::DebugStopped(const TDebugStop& stop)
{
    Later([this, stop] {
        m_lastStop = stop;
        if (!stop.ProgramEnded()) {
            Q_EMIT Stopped();
            return;
        }
        EndWith(stop.Reason == "exited-signalled"
                    ? tr("The program was ended by signal %1.").arg(Q(stop.Signal))
                    : tr("The program has ended (exit code %1).").arg(stop.ExitCode));
    });
}

void TDebugController::DebugConsole(const std::string& text)
{
    const QString t = Q(text);
    Later([this, t] { Q_EMIT ConsoleText(t); });
}

void TDebugController::DebugEnded(const std::string& message)
{
    const QString m = Q(message);
    // An end nobody asked for: gdb and the program are reaped, and the window hears why.
    Later([this, m] { EndWith(m.isEmpty() ? tr("gdb has ended.") : m); });
}
