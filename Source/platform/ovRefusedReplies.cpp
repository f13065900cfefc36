/*
 * Counts refused replies and limits how often they are told, using a single-shot timer. While the
 * timer is idle add() tells at once and starts it; while it runs add() only counts. A timeout with
 * refusals pending tells them and starts another interval, and one without leaves the timer idle.
 */
#include "platform/ovRefusedReplies.h"

#include "base/ovLog.h"
#include "platform/ovTrace.h"

#include <QTimer>

namespace {
constexpr int kDefaultIntervalMs = 5000;
}

ovRefusedReplies::ovRefusedReplies(quint16 serverPort, QObject* parent)
    : QObject(parent), m_timer(new QTimer(this)), m_serverPort(serverPort)
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(kDefaultIntervalMs);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // A flood still going on keeps the interval running: one line at each of its ends.
        if (m_pending > 0)
        {
            tell();
            m_timer->start();
        }
    });
}

void ovRefusedReplies::setInterval(int ms)
{
    m_timer->setInterval(ms);
}

int ovRefusedReplies::interval() const
{
    return m_timer->interval();
}

void ovRefusedReplies::add(const QHostAddress& address, quint16 port)
{
    ++m_total;
    ++m_pending;
    m_lastSender = QStringLiteral("%1 port %2").arg(address.toString()).arg(port);
    // Five refusals within one interval give a line counting 1 now and a line counting 4 at the
    // timeout.
    if (m_timer->isActive())
        return;
    tell();
    m_timer->start();
}

void ovRefusedReplies::tell()
{
    const QString text = tr("Replies refused: %1 (not sent by ORVI from its server port %2 on 127.0.0.1); the last "
                            "came from %3.")
                             .arg(m_pending)
                             .arg(m_serverPort)
                             .arg(m_lastSender);
    m_pending = 0;
    qCWarning(ovTrace).noquote() << text;
    ovLog::log(text, 2);
    emit sigLine(text);
}
