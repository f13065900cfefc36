#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>

class QTimer;

// The replies a client of ORVI's remote control refuses (not sent from ORVI's server socket, or
// not by ORVI itself), told as one line per interval with their count. Another program, also of
// another user, can send thousands of forged replies a second to the reply port: a line for each
// buried the log and kept the client busy writing it. The first refusal after a quiet interval is
// told at once, the rest when the interval ends; the line goes to the log hub and the console.
class ovRefusedReplies : public QObject
{
    Q_OBJECT
public:
    // `serverPort` is the port ORVI's server listens on, named in the line.
    explicit ovRefusedReplies(quint16 serverPort, QObject* parent = nullptr);

    void setInterval(int ms);
    int interval() const;
    // One reply refused, from `address` port `port` (the last sender is named in the line).
    void add(const QHostAddress& address, quint16 port);
    // Replies refused since the client started, told or still to be told.
    qint64 total() const { return m_total; }

signals:
    // Each line as it is told, for a window that shows its own log.
    void sigLine(const QString& text);

private:
    void tell();

    QTimer* m_timer = nullptr;
    quint16 m_serverPort = 0;
    qint64 m_total = 0;
    qint64 m_pending = 0;
    QString m_lastSender;
};
