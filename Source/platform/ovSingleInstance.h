#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One running instance of a program per user. The first instance holds a lock file and
// listens on a local socket; a later start hands text messages to it and ends.
// Lock and socket live in a folder only this user can enter ($XDG_RUNTIME_DIR, or a
// private folder in /tmp), the socket accepts only this user, and every connection's
// peer is checked by its credentials before a message is taken.
class ovSingleInstance : public QObject
{
    Q_OBJECT
public:
    // `key` names the instance; defaultKey() derives it from the program's path.
    explicit ovSingleInstance(const QString& key, QObject* parent = nullptr);
    ~ovSingleInstance() override;

    static QString defaultKey();
    // The per-user folder that holds lock files and sockets; created owner-only if needed.
    static QString channelFolder();

    // True when another instance owns the lock; this object then only sends.
    bool isRunning() const { return !m_primary; }
    bool isPrimary() const { return m_primary; }
    QString socketPath() const { return m_socketPath; }

    // Delivers one message to the running instance; true once it confirmed having
    // received it within the time-out. The running instance confirms first and then emits
    // sigMessageReceived from its event loop.
    bool sendMessage(const QString& message, int timeoutMs) const;

    // The second start's hand-over: "raise", then the joined parameter text (also when
    // empty), each waiting at most timeoutMs. Returns the exit code: 0 when the parameters
    // were accepted, -1 otherwise.
    int handOver(const QString& joinedParameters, int timeoutMs = 5000) const;

    // Arguments 1..n-1, each followed by ";" ("a.png;-t;T1;").
    static QString joinParameters(const QStringList& arguments);

signals:
    void sigMessageReceived(const QString& message);

private:
    void slotNewConnection();
    void readFrom(QLocalSocket* socket);

    bool m_primary = false;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
