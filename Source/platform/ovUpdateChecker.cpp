/*
 * Asks a list of addresses whether a newer version is offered and, on request, fetches its
 * installer. check() starts fetchDescription() at index 0; the reply's finished handler moves on
 * to the next address or ends the check through endCheck(). A usable offer stays in m_offer and
 * m_offered, which download() needs before fetchInstaller() walks the download bases in the same
 * way. Both walks share m_anyAnswered, m_cause and m_details, cleared at each start, to tell an
 * unreachable site from one that answered with an error. Results leave as signals. A separate
 * function ends a running ORVI process.
 */
#include "platform/ovUpdateChecker.h"
#include "platform/ovSaveFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkReply>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <memory>
#include <sys/types.h>

namespace {
constexpr qint64 kMaxDescriptionBytes = 1 << 20;
// Goes to setReadBufferSize(), which bounds what the reply holds unread, so a fast server is
// slowed down instead of filling memory. The installer's transfer uses four times this, 256 KiB.
constexpr qint64 kDescriptionReadBytes = 64 * 1024;
} // namespace

ovUpdateChecker::ovUpdateChecker(QObject* parent) : QObject(parent)
{
    m_network.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    removeOldInstallers(kInstallerKeepSecs);
    // A server may keep a check alive for ever by sending a byte now and then: the whole check
    // has its time, after which the reply in flight is given up and the check ends.
    m_checkTimer = new QTimer(this);
    m_checkTimer->setSingleShot(true);
    connect(m_checkTimer, &QTimer::timeout, this, [this]() {
        // The flag is set before abort(), because the finished handler that abort() triggers reads
        // it to tell an expired check from other failures.
        m_checkExpired = true;
        if (m_description)
            m_description->abort();
    });
}

QString ovUpdateChecker::installersFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("installers"));
}

void ovUpdateChecker::removeOldInstallers(qint64 olderThanSecs)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Links are left out, so the recursive removal below starts only from real folders.
    const QFileInfoList entries =
        QDir(installersFolder()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries)
        if (entry.lastModified().secsTo(now) >= olderThanSecs)
            QDir(entry.absoluteFilePath()).removeRecursively();
}

ovUpdateChecker::~ovUpdateChecker()
{
    // Done while the members still exist, since the finished handler that abort() triggers uses
    // them.
    cancelDownload();
}

QNetworkReply* ovUpdateChecker::get(const QUrl& url)
{
    QNetworkRequest request(url);
    // Certificates set here replace the system's list, for this request only. With none set the
    // request keeps Qt's default configuration.
    if (!m_caCertificates.isEmpty())
    {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(m_caCertificates);
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(ssl);
    }
    return m_network.get(request);
}

namespace {
// The request never reached a server that answered (as opposed to an answer that was an error,
// or a request cut short on purpose).
QString tooLargeWarning(const QUrl& url)
{
    return QStringLiteral("[AutoUpdater]: The update description at %1 is larger than %2 bytes; it was not read.")
        .arg(url.toDisplayString())
        .arg(kMaxDescriptionBytes);
}

// Works on the order of Qt's error codes: those below the proxy errors (101) come from the
// connection itself. HostNotFoundError (3) gives true; ContentNotFoundError (203), an HTTP 404,
// gives false because a server did answer. A cancelled request (5) would fall in the low range and
// is therefore taken out first.
bool isUnreachable(QNetworkReply::NetworkError error)
{
    if (error == QNetworkReply::NoError || error == QNetworkReply::OperationCanceledError)
        return false;
    return error < QNetworkReply::ProxyConnectionRefusedError || error == QNetworkReply::ProtocolUnknownError;
}
} // namespace

QString ovUpdateChecker::siteHost() const
{
    // The product's web site is the last description address.
    for (int i = m_descriptionUrls.size() - 1; i >= 0; --i)
        if (!m_descriptionUrls.at(i).host().isEmpty())
            return m_descriptionUrls.at(i).host();
    return m_downloadBases.isEmpty() ? QString() : m_downloadBases.last().host();
}

void ovUpdateChecker::check(const QString& application, int major, int minor, int build)
{
    m_application = application;
    m_version[0] = major;
    m_version[1] = minor;
    m_version[2] = build;
    m_offered = false;
    m_anyAnswered = false;
    m_warning.clear();
    m_cause.clear();
    m_details.clear();
    m_checkExpired = false;
    // This one timer spans all the addresses, while the m_timeoutMs timer in fetchDescription()
    // starts anew for each.
    m_checkTimer->start(m_checkTimeLimitMs);
    fetchDescription(0);
}

// The way out for every end of a check. The timer stops before the signal, so it cannot expire a
// check whose result was already given.
void ovUpdateChecker::endCheck(bool offered, const QString& message)
{
    m_checkTimer->stop();
    m_description = nullptr;
    emit sigChecked(offered, message);
}

// The cause is overwritten while the details grow: after two failed addresses m_cause speaks of
// the second alone and m_details holds a line for each.
void ovUpdateChecker::noteFailure(const QUrl& url, const QString& cause, const QString& raw)
{
    m_cause = cause;
    m_details << QStringLiteral("%1: %2").arg(url.toDisplayString(), raw);
}

QString ovUpdateChecker::failureCause(QNetworkReply* reply) const
{
    switch (reply->error())
    {
    case QNetworkReply::ConnectionRefusedError:
        return tr("The update server refused the connection.");
    case QNetworkReply::HostNotFoundError:
        return tr("The update server's name could not be found.");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return tr("The update server sent the request on from address to address without end.");
    case QNetworkReply::RemoteHostClosedError:
        return tr("The update server closed the connection before it answered in full.");
    case QNetworkReply::SslHandshakeFailedError:
        return tr("The update server's certificate could not be trusted.");
    // No network error, yet the caller found a status other than 200, for example 204.
    case QNetworkReply::NoError: {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return tr("The update server answered with the error %1.").arg(status);
    }
    default:
        if (reply->error() >= QNetworkReply::ContentAccessDenied &&
            reply->error() < QNetworkReply::ProtocolUnknownError)
            return tr("The update server answered with the error %1.")
                .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
        return tr("The update server could not be reached.");
    }
}

void ovUpdateChecker::fetchDescription(int index)
{
    if (index >= m_descriptionUrls.size())
    {
        // With no address set, index is 0 here: nothing was tried, so nothing is reported as
        // unreachable. One address that answered, even with an error, also rules the signal out.
        if (index > 0 && !m_anyAnswered)
            emit sigCheckUnreachable(siteHost(), m_cause, m_details.join(QLatin1Char('\n')));
        // m_warning is the one left by the last address that was too large or timed out; other
        // failures do not set it.
        endCheck(false,
                 m_warning.isEmpty() ? QStringLiteral("[AutoUpdater]: Check update finished[ false ]") : m_warning);
        return;
    }
    QNetworkReply* reply = get(m_descriptionUrls.at(index));
    m_description = reply;
    // The description is taken in small reads and counted as it comes: one larger than the
    // limit is cut off there, before the rest is read (a declared length says so at once).
    reply->setReadBufferSize(kDescriptionReadBytes);
    struct Transfer
    {
        QByteArray body;
        bool tooLarge = false;
        bool timedOut = false;
    };
    // The handlers run after this function has returned, so they share the state through a pointer
    // that lives as long as they do.
    auto transfer = std::make_shared<Transfer>();
    // A server that takes the request and never answers, or answers a byte at a time, would keep
    // the check waiting: the address has this long for the whole description.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, transfer]() {
        // Set before abort(), so that the finished handler can tell this from other cancelled
        // requests.
        transfer->timedOut = true;
        reply->abort();
    });
    timer->start(m_timeoutMs);
    auto refuseTooLarge = [reply, transfer]() {
        transfer->tooLarge = true;
        transfer->body.clear();
        reply->abort();
    };
    // Refuses by the declared length as soon as the headers are in. A server need not declare one,
    // so readyRead counts the bytes as well.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuseTooLarge]() {
        bool known = false;
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > kMaxDescriptionBytes)
            refuseTooLarge();
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer, refuseTooLarge]() {
        if (transfer->tooLarge)
            return;
        // Asks for one byte more than the limit leaves room for, which is enough to prove a body
        // too large. With 1048576 bytes already held it asks for 1: if none comes the body is
        // accepted, if one comes it is refused.
        transfer->body += reply->read(kMaxDescriptionBytes + 1 - transfer->body.size());
        if (transfer->body.size() > kMaxDescriptionBytes)
            refuseTooLarge();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, index, transfer, timer]() {
        timer->stop();
        reply->deleteLater();
        const QUrl url = m_descriptionUrls.at(index);
        // The three flags are looked at before reply->error(): each of these cases ends in
        // abort(), and the reply would show them all as the same cancelled operation. Expiry comes
        // first because it ends the whole check, where the other two go on to the next address.
        if (m_checkExpired)
        {
            m_warning =
                QStringLiteral("[AutoUpdater]: The update check did not end within %1 ms.").arg(m_checkTimeLimitMs);
            // Milliseconds are rounded up to whole seconds, with at least 1: a limit of 1500 ms
            // reads as 2 s.
            noteFailure(url,
                        tr("The update check did not end within %1 s.").arg(qMax(1, (m_checkTimeLimitMs + 999) / 1000)),
                        m_warning);
            emit sigCheckUnreachable(siteHost(), m_cause, m_details.join(QLatin1Char('\n')));
            endCheck(false, m_warning);
            return;
        }
        if (transfer->tooLarge)
        {
            // A server that sent too much did answer, so the end of the list will not report the
            // site as unreachable.
            m_anyAnswered = true;
            m_warning = tooLargeWarning(url);
            fetchDescription(index + 1);
            return;
        }
        if (transfer->timedOut)
        {
            m_warning = QStringLiteral("[AutoUpdater]: %1 did not answer within %2 ms.")
                            .arg(url.toDisplayString())
                            .arg(m_timeoutMs);
            noteFailure(url,
                        tr("The update server did not answer within %1 s.").arg(qMax(1, (m_timeoutMs + 999) / 1000)),
                        tr("no answer within %1 ms").arg(m_timeoutMs));
            fetchDescription(index + 1);
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!isUnreachable(reply->error()))
            m_anyAnswered = true;
        if (reply->error() != QNetworkReply::NoError || status != 200)
        {
            noteFailure(url, failureCause(reply),
                        reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                 : QStringLiteral("HTTP %1").arg(status));
            // The next address, or the end of the check.
            fetchDescription(index + 1);
            return;
        }
        // Takes what came after the last readyRead, under the same limit. Anything still unread
        // after that means the body is too large.
        transfer->body += reply->read(kMaxDescriptionBytes + 1 - transfer->body.size());
        if (transfer->body.size() > kMaxDescriptionBytes || !reply->atEnd())
        {
            m_warning = tooLargeWarning(url);
            fetchDescription(index + 1);
            return;
        }
        QString warning;
        // The first description that arrives with status 200 settles the check, whatever is in it:
        // later addresses are not asked even when it does not parse or offers nothing usable.
        const bool parsed = ovParseUpdateDescription(transfer->body, m_application, m_offer, warning);
        m_offered = parsed && ovIsOfferUsable(m_offer, m_version[0], m_version[1], m_version[2]);
        // A warning of a description that was still read (another root) is passed on to be logged.
        endCheck(m_offered, warning);
    });
}

void ovUpdateChecker::download()
{
    // Does nothing without an offer from a finished check, or while a download is running.
    if (!m_offered || m_download)
        return;
    m_downloaded.clear();
    m_anyAnswered = false;
    m_cause.clear();
    m_details.clear();
    fetchInstaller(0);
}

void ovUpdateChecker::failDownload(const QString& cause, const QString& raw)
{
    // An empty raw text adds no line; fetchInstaller() passes one when the bases have run out, as
    // each failure has already been noted by then.
    if (!raw.isEmpty())
        m_details << raw;
    emit sigDownloadFailed(cause, m_details.join(QLatin1Char('\n')));
}

namespace {
QString gigabytes(qint64 bytes)
{
    // Counts in units of 2^30 bytes with one decimal: 1610612736 gives "1.5".
    return QString::number(double(bytes) / double(qint64(1) << 30), 'f', 1);
}
} // namespace

void ovUpdateChecker::fetchInstaller(int index)
{
    const QString name = ovSafeInstallerName(m_offer.fileName);
    // Reached after the last base failed. When no server answered, the site gets its own signal
    // instead of a plain failure; index > 0 keeps an empty list of bases out of this case.
    if (!name.isEmpty() && index > 0 && index >= m_downloadBases.size() && !m_anyAnswered)
    {
        emit sigDownloadUnreachable(siteHost(), m_cause, m_details.join(QLatin1Char('\n')));
        return;
    }
    if (name.isEmpty())
    {
        failDownload(tr("The update description names no usable installer file."), m_offer.fileName);
        return;
    }
    if (index >= m_downloadBases.size())
    {
        // m_cause is empty here when there was no base to try; otherwise it tells why the last one
        // failed.
        failDownload(m_cause.isEmpty() ? tr("No download server is set.") : m_cause, QString());
        return;
    }
    QUrl url = m_downloadBases.at(index);
    // The base's own path is kept: "/pub" becomes "/pub/updates/" and the name.
    url.setPath(url.path() + QStringLiteral("/updates/") + name);

    // The installer goes to its file as it comes, never whole into memory: a folder of our own
    // (mode 0700) under a name nobody else chose, in the user's cache. It must outlive this
    // program, which ends as the installer is opened; it goes at a later start (see
    // removeOldInstallers).
    QDir().mkpath(installersFolder());
    // mkpath() leaves the mode to the umask and does not change a folder that exists, so the mode
    // is set each time.
    QFile::setPermissions(installersFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Each base tried gets a new folder. The finished handler holds it, and once the last holder
    // is gone QTemporaryDir deletes it with all it contains; failures therefore need no clean-up
    // of their own.
    auto folder =
        std::make_shared<QTemporaryDir>(QDir(installersFolder()).filePath(QStringLiteral("installer-XXXXXX")));
    if (!folder->isValid())
    {
        failDownload(tr("The installer cannot be written to %1.").arg(installersFolder()), folder->errorString());
        return;
    }
    const QString path = folder->filePath(name);
    // QSaveFile writes under a temporary name, so nothing stands at path before the commit.
    auto file = std::make_shared<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
    {
        failDownload(tr("The installer cannot be written to %1.").arg(path), file->errorString());
        return;
    }
    struct Transfer
    {
        QCryptographicHash hash{QCryptographicHash::Sha256};
        qint64 received = 0;
        QString stopped; // why the transfer was cut off here, in the user's language
        QString raw;
        bool timedOut = false;
    };
    auto transfer = std::make_shared<Transfer>();
    QNetworkReply* reply = get(url);
    m_download = reply;
    reply->setReadBufferSize(kDescriptionReadBytes * 4);
    const qint64 limit = m_installerLimit;
    // Cuts the transfer off for a reason found here. The first reason wins, and it is stored
    // before abort() so that the finished handler finds it.
    auto stop = [reply, transfer](const QString& why, const QString& raw) {
        if (!transfer->stopped.isEmpty())
            return;
        transfer->stopped = why;
        transfer->raw = raw;
        reply->abort();
    };
    // A server that stops sending keeps the download waiting for ever: it has this long between
    // two pieces.
    auto* idle = new QTimer(reply);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, reply, [this, stop]() {
        stop(tr("The download server did not send anything for %1 s.").arg(qMax(1, (m_timeoutMs + 999) / 1000)),
             tr("no data within %1 ms").arg(m_timeoutMs));
    });
    idle->start(m_timeoutMs);
    // The declared length is weighed before any of the body comes.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, stop, limit]() {
        bool known = false;
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > limit)
            stop(tr("The installer is %1 GB, more than the %2 GB an installer may have; it was not downloaded.")
                     .arg(gigabytes(declared), gigabytes(limit)),
                 QStringLiteral("Content-Length: %1").arg(declared));
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer, file, stop, limit, idle, path]() {
        if (!transfer->stopped.isEmpty())
            return;
        // Starts the wait over with each piece. A download may take hours as long as no gap
        // reaches m_timeoutMs; the time as a whole has no limit.
        idle->start();
        const QByteArray piece = reply->readAll();
        transfer->received += piece.size();
        // Counted again here, as the declared length may be missing or wrong. The piece that
        // crosses the limit is neither hashed nor written.
        if (transfer->received > limit)
        {
            stop(tr("The installer is larger than the %1 GB an installer may have; it was not kept.")
                     .arg(gigabytes(limit)),
                 QStringLiteral("%1 bytes").arg(transfer->received));
            return;
        }
        transfer->hash.addData(piece);
        if (file->write(piece) != piece.size())
            stop(tr("The installer cannot be written to %1.").arg(path), file->errorString());
    });
    connect(reply, &QNetworkReply::downloadProgress, this, &ovUpdateChecker::sigProgress);
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, index, name, url, transfer, file, folder, path, idle]() {
                idle->stop();
                reply->deleteLater();
                // cancelDownload() clears m_download before it aborts, so a reply that is no
                // longer the current one was cancelled.
                const bool current = m_download == reply;
                m_download = nullptr;
                // Must come before the test for a cancelled operation: stop() also ends in
                // abort(), and its reason would be lost as if the user had cancelled. A stopped
                // transfer ends the download, without trying the next base.
                if (!transfer->stopped.isEmpty())
                {
                    file->cancelWriting();
                    m_details << QStringLiteral("%1: %2").arg(url.toDisplayString(), transfer->raw);
                    emit sigDownloadFailed(transfer->stopped, m_details.join(QLatin1Char('\n')));
                    return;
                }
                // Cancelled by the user: nothing to say, nothing kept.
                if (reply->error() == QNetworkReply::OperationCanceledError || !current)
                {
                    file->cancelWriting();
                    return;
                }
                const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                // A server that began its answer and broke off did answer: the user hears why.
                if (!isUnreachable(reply->error()) || status != 0)
                    m_anyAnswered = true;
                if (reply->error() != QNetworkReply::NoError || status != 200)
                {
                    file->cancelWriting();
                    // What came before the end counts for the words, not for the installer.
                    transfer->received += reply->readAll().size();
                    QString cause = failureCause(reply);
                    if (reply->error() == QNetworkReply::RemoteHostClosedError && transfer->received > 0)
                        cause = tr("The download ended after %1 bytes, before the installer was whole.")
                                    .arg(transfer->received);
                    noteFailure(url, cause,
                                reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                         : QStringLiteral("HTTP %1").arg(status));
                    fetchInstaller(index + 1);
                    return;
                }
                // A server that closes early without saying how long the body was still leaves the
                // published hash to tell.
                const QByteArray rest = reply->readAll();
                // These bytes came after the last readyRead. Without them the hash and the file
                // would lack the end of the installer.
                transfer->hash.addData(rest);
                if (file->write(rest) != rest.size())
                {
                    failDownload(tr("The installer cannot be written to %1.").arg(path), file->errorString());
                    return;
                }
                // A SHA-256 in hex has 64 digits, so an offer with a missing or shortened hash is
                // refused as well. toHex() gives lower case, hence the toLower() on the published
                // one.
                if (m_offer.sha256.size() != 64 || transfer->hash.result().toHex() != m_offer.sha256.toLower())
                {
                    file->cancelWriting();
                    failDownload(tr("The installer does not carry the published SHA-256; it was not kept."),
                                 QStringLiteral("%1: SHA-256 %2")
                                     .arg(url.toDisplayString(), QString::fromLatin1(transfer->hash.result().toHex())));
                    return;
                }
                // The commit comes after the hash has matched, so a file with other content never
                // appears under the installer's name.
                if (!ovCommitSaveFile(*file))
                {
                    failDownload(tr("The installer cannot be written to %1.").arg(path), file->errorString());
                    return;
                }
                // From here on the folder outlives this handler. Set any earlier, a failure above
                // would leave it behind.
                folder->setAutoRemove(false);
                QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                m_downloaded = path;
                emit sigDownloaded(path);
            });
}

// Clearing m_download first makes the finished handler drop the file and emit no signal of
// failure. Without a running download this does nothing.
void ovUpdateChecker::cancelDownload()
{
    if (m_download)
    {
        QNetworkReply* reply = m_download;
        m_download = nullptr;
        reply->abort();
    }
}

bool ovEndOrviProcess(qint64 pid, int waitMs)
{
    // kill() takes 0 and negative numbers as process groups, and 1 is the init process; none of
    // them may get the signal.
    if (pid <= 1)
        return false;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    const QFileInfo exe(proc + QStringLiteral("/exe"));
    // A pid may have passed to another program since it was noted, so the name of the executable
    // must match. An unreadable link gives an empty target and ends here too.
    if (exe.symLinkTarget().isEmpty() || QFileInfo(exe.symLinkTarget()).fileName() != QLatin1String("ORVI"))
        return false;
    if (::kill(pid_t(pid), SIGTERM) != 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    // Looks every 100 ms until the process is gone or waitMs has passed. No harder signal follows:
    // a process that ignores SIGTERM gives false. One that has ended but was not yet reaped by its
    // parent keeps its /proc entry and counts as running.
    while (QFileInfo::exists(proc) && timer.elapsed() < waitMs)
        QThread::msleep(100);
    return !QFileInfo::exists(proc);
}
