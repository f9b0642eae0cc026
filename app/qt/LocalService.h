#pragma once
#include <QObject>
#include <QString>

#include <string>

class QLocalServer;
class QLocalSocket;

// The folder that holds Velmo's per-user sockets and its instance lock: $XDG_RUNTIME_DIR, else TMPDIR or
// /tmp, each through fsys::PrivateBuildFolder (a folder others can write gives this user's own subfolder);
// no trailing "/"; empty when no safe folder could be had.
std::string LocalServiceFolder();

// A per-user socket that takes one-line requests: a client connects, writes its request and closes. Only
// the request's first line counts (a CR before the LF is dropped); peers of another user are refused.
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

Q_SIGNALS:
    void RequestReceived(const QString& firstLine);

private:
    void Accept();
    void Finish(QLocalSocket* socket, bool deliver);

    QLocalServer* m_server;
    QString m_path;
};

// Connects to the socket at path and writes request; false when nobody listens there or the write failed.
bool SendLocalRequest(const std::string& path, const std::string& request);
