#pragma once
// Velmo's per-user sockets: the folder they live in, a listening service, and sending it a request.
#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QSocketNotifier;
class QTimer;

// The folder that holds Velmo's per-user sockets and its instance lock: $XDG_RUNTIME_DIR, else TMPDIR or
// /tmp, each through fsys::PrivateBuildFolder (a folder others can write gives this user's own subfolder);
// no trailing "/"; empty when no safe folder could be had.
std::string LocalServiceFolder();

// A per-user socket that takes one-line requests: a client connects, writes its request and closes. Only
// the request's first line counts (a CR before the LF is dropped); peers of another user are refused. The
// service keeps listening through a flood: connections that send nothing hold at most MaxPending
// descriptors, and running out of descriptors only pauses accepting.
class TLocalService : public QObject {
    Q_OBJECT
public:
    explicit TLocalService(QObject* parent = nullptr);
    ~TLocalService() override;

    // Listens at path. A socket file left there by a run that crashed is replaced, so only the holder of
    // the instance lock may call this.
    bool Listen(const QString& path);
    QString Path() const { return m_path; }

    static constexpr qint64 MaxRequestBytes = 64 * 1024;
    static constexpr int RequestTimeoutMs = 5000;
    static constexpr int MaxPending = 32;
    static constexpr int Backlog = 64;
    static constexpr int RetryMs = 100;

Q_SIGNALS:
    void RequestReceived(const QString& firstLine);

private:
    struct TConnection;
    void Accept();
    void Read(TConnection* connection);
    void Finish(TConnection* connection, bool deliver);
    void Close();

    int m_listener = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::vector<std::unique_ptr<TConnection>> m_pending;  // accepted, request not complete yet; oldest first
    QString m_path;
};

// Connects to the socket at path and writes request; false when nobody listens there, its queue stays full
// for RequestTimeoutMs, or the write failed.
bool SendLocalRequest(const std::string& path, const std::string& request);
