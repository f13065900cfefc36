#include "platform/ovUpdateChecker.h"
#include "platform/ovSaveFile.h"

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
constexpr qint64 kDescriptionReadBytes = 64 * 1024;
constexpr qint64 kMaxInstallerBytes = qint64(2) << 30;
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
    const QFileInfoList entries =
        QDir(installersFolder()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries)
        if (entry.lastModified().secsTo(now) >= olderThanSecs)
            QDir(entry.absoluteFilePath()).removeRecursively();
}

ovUpdateChecker::~ovUpdateChecker()
{
    cancelDownload();
}

QNetworkReply* ovUpdateChecker::get(const QUrl& url)
{
    QNetworkRequest request(url);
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
    m_checkExpired = false;
    m_checkTimer->start(m_checkTimeLimitMs);
    fetchDescription(0);
}

void ovUpdateChecker::endCheck(bool offered, const QString& message)
{
    m_checkTimer->stop();
    m_description = nullptr;
    emit sigChecked(offered, message);
}

void ovUpdateChecker::fetchDescription(int index)
{
    if (index >= m_descriptionUrls.size())
    {
        if (index > 0 && !m_anyAnswered)
            emit sigCheckUnreachable(siteHost());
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
    auto transfer = std::make_shared<Transfer>();
    // A server that takes the request and never answers, or answers a byte at a time, would keep
    // the check waiting: the address has this long for the whole description.
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply, transfer]() {
        transfer->timedOut = true;
        reply->abort();
    });
    timer->start(m_timeoutMs);
    auto refuseTooLarge = [reply, transfer]() {
        transfer->tooLarge = true;
        transfer->body.clear();
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuseTooLarge]() {
        bool known = false;
        const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && declared > kMaxDescriptionBytes)
            refuseTooLarge();
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, transfer, refuseTooLarge]() {
        if (transfer->tooLarge)
            return;
        transfer->body += reply->read(kMaxDescriptionBytes + 1 - transfer->body.size());
        if (transfer->body.size() > kMaxDescriptionBytes)
            refuseTooLarge();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, index, transfer, timer]() {
        timer->stop();
        reply->deleteLater();
        const QUrl url = m_descriptionUrls.at(index);
        if (m_checkExpired)
        {
            m_warning =
                QStringLiteral("[AutoUpdater]: The update check did not end within %1 ms.").arg(m_checkTimeLimitMs);
            emit sigCheckUnreachable(siteHost());
            endCheck(false, m_warning);
            return;
        }
        if (transfer->tooLarge)
        {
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
            fetchDescription(index + 1);
            return;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!isUnreachable(reply->error()))
            m_anyAnswered = true;
        if (reply->error() != QNetworkReply::NoError || status != 200)
        {
            // The next address, or the end of the check.
            fetchDescription(index + 1);
            return;
        }
        transfer->body += reply->read(kMaxDescriptionBytes + 1 - transfer->body.size());
        if (transfer->body.size() > kMaxDescriptionBytes || !reply->atEnd())
        {
            m_warning = tooLargeWarning(url);
            fetchDescription(index + 1);
            return;
        }
        QString warning;
        const bool parsed = ovParseUpdateDescription(transfer->body, m_application, m_offer, warning);
        m_offered = parsed && ovIsOfferUsable(m_offer, m_version[0], m_version[1], m_version[2]);
        // A warning of a description that was still read (another root) is passed on to be logged.
        endCheck(m_offered, warning);
    });
}

void ovUpdateChecker::download()
{
    if (!m_offered || m_download)
        return;
    m_downloaded.clear();
    m_anyAnswered = false;
    fetchInstaller(0);
}

void ovUpdateChecker::fetchInstaller(int index)
{
    const QString name = ovSafeInstallerName(m_offer.fileName);
    if (!name.isEmpty() && index > 0 && index >= m_downloadBases.size() && !m_anyAnswered)
    {
        emit sigDownloadUnreachable(siteHost());
        return;
    }
    if (name.isEmpty() || index >= m_downloadBases.size())
    {
        emit sigDownloadFailed(QStringLiteral("[AutoUpdater]: Download Error"));
        return;
    }
    QUrl url = m_downloadBases.at(index);
    url.setPath(url.path() + QStringLiteral("/updates/") + name);
    QNetworkReply* reply = get(url);
    m_download = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply](qint64 received, qint64 total) {
        if (received > kMaxInstallerBytes)
            reply->abort();
        emit sigProgress(received, total);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, index, name]() {
        reply->deleteLater();
        m_download = nullptr;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::OperationCanceledError)
            return;
        if (!isUnreachable(reply->error()))
            m_anyAnswered = true;
        if (reply->error() != QNetworkReply::NoError || status != 200)
        {
            fetchInstaller(index + 1);
            return;
        }
        const QByteArray bytes = reply->readAll();
        if (!ovInstallerMatches(bytes, m_offer.sha256))
        {
            emit sigDownloadFailed(QStringLiteral("[AutoUpdater]: Download Error: the installer does not carry "
                                                  "the published SHA-256; it was not kept"));
            return;
        }
        // A folder of our own (mode 0700) under a name nobody else chose, in the user's cache:
        // the installer must outlive this program, which ends as the installer is opened. It
        // goes at a later start (see removeOldInstallers).
        QDir().mkpath(installersFolder());
        QFile::setPermissions(installersFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QTemporaryDir folder(QDir(installersFolder()).filePath(QStringLiteral("installer-XXXXXX")));
        if (!folder.isValid())
        {
            emit sigDownloadFailed(QStringLiteral("Unable to save the file %1: %2.").arg(name, folder.errorString()));
            return;
        }
        const QString path = folder.filePath(name);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !ovCommitSaveFile(file))
        {
            emit sigDownloadFailed(QStringLiteral("Unable to save the file %1: %2.").arg(path, file.errorString()));
            return;
        }
        folder.setAutoRemove(false);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_downloaded = path;
        emit sigDownloaded(path);
    });
}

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
    if (pid <= 1)
        return false;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    const QFileInfo exe(proc + QStringLiteral("/exe"));
    if (exe.symLinkTarget().isEmpty() || QFileInfo(exe.symLinkTarget()).fileName() != QLatin1String("ORVI"))
        return false;
    if (::kill(pid_t(pid), SIGTERM) != 0)
        return false;
    QElapsedTimer timer;
    timer.start();
    while (QFileInfo::exists(proc) && timer.elapsed() < waitMs)
        QThread::msleep(100);
    return !QFileInfo::exists(proc);
}
