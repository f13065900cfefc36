#pragma once

#include "platform/ovUpdateDescription.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QUrl>

#include <memory>

class QNetworkReply;
class QTimer;

// Fetches the update description, decides whether an update is offered, and downloads the
// installer into a private folder, keeping it only when its SHA-256 is the published one.
// HTTPS replies are checked against their certificates (the system's, or those given).
class ovUpdateChecker : public QObject
{
    Q_OBJECT
public:
    explicit ovUpdateChecker(QObject* parent = nullptr);
    ~ovUpdateChecker() override;

    // The description is tried at each address in turn; installers at base + "/updates/" + name.
    void setDescriptionUrls(const QList<QUrl>& urls) { m_descriptionUrls = urls; }
    void setDownloadBases(const QList<QUrl>& bases) { m_downloadBases = bases; }
    // Trusted certificate authorities in place of the system's (tests, private update servers).
    void setCaCertificates(const QList<QSslCertificate>& certificates) { m_caCertificates = certificates; }
    // How long one address may take for the whole description, however it trickles in; past it
    // the address counts as not answering, and a check where no address answered ends as
    // unreachable.
    static constexpr int kDefaultTimeoutMs = 30000;
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    // How long a whole check may take over all its addresses; past it the check ends as one that
    // reached no server (sigCheckUnreachable, then sigChecked(false)).
    static constexpr int kDefaultCheckTimeLimitMs = 60000;
    void setCheckTimeLimitMs(int ms) { m_checkTimeLimitMs = ms; }

    void check(const QString& application, int major, int minor, int build);
    const ovUpdateOffer& offer() const { return m_offer; }
    bool isOffered() const { return m_offered; }

    void download();
    void cancelDownload();
    // The verified installer, empty until sigDownloaded. It stays after the program ends (it
    // is opened as the program ends) in a private folder of its own under installersFolder().
    QString downloadedFile() const { return m_downloaded; }

    // Installers of earlier runs are kept this long, then removed when a checker is made.
    static constexpr qint64 kInstallerKeepSecs = 24 * 3600;
    static QString installersFolder();
    static void removeOldInstallers(qint64 olderThanSecs);

    // The largest installer taken: one that declares more is refused before any of it comes, one
    // that sends more is cut off there.
    static constexpr qint64 kDefaultInstallerLimitBytes = qint64(2) << 30;
    void setInstallerLimitBytes(qint64 bytes) { m_installerLimit = bytes; }

signals:
    // The check ended; `offered` when a newer, usable version is published.
    void sigChecked(bool offered, QString message);
    void sigProgress(qint64 received, qint64 total);
    void sigDownloaded(QString path);
    // `cause` says why in the user's language; `details` holds what each address answered, in
    // the network's own words, one line each.
    void sigDownloadFailed(QString cause, QString details);
    // No address answered at all (refused, unknown host, no network, no answer in time, endless
    // redirects): the user is sent to the product's web site instead, with the cause of the last
    // address. Emitted just before the check's or the download's end.
    void sigCheckUnreachable(QString site, QString cause, QString details);
    void sigDownloadUnreachable(QString site, QString cause, QString details);

private:
    QNetworkReply* get(const QUrl& url);
    void fetchDescription(int index);
    void fetchInstaller(int index);
    QString siteHost() const;
    void endCheck(bool offered, const QString& message);
    // Notes why a request to `url` failed: the cause kept for the user and a line of details.
    void noteFailure(const QUrl& url, const QString& cause, const QString& raw);
    QString failureCause(QNetworkReply* reply) const;
    void failDownload(const QString& cause, const QString& raw);

    QNetworkAccessManager m_network;
    QList<QUrl> m_descriptionUrls;
    QList<QUrl> m_downloadBases;
    QList<QSslCertificate> m_caCertificates;
    QString m_application;
    int m_version[3] = {0, 0, 0};
    ovUpdateOffer m_offer;
    bool m_offered = false;
    bool m_anyAnswered = false;
    int m_timeoutMs = kDefaultTimeoutMs;
    int m_checkTimeLimitMs = kDefaultCheckTimeLimitMs;
    QTimer* m_checkTimer = nullptr;
    bool m_checkExpired = false;
    QPointer<QNetworkReply> m_description;
    QString m_warning;
    QPointer<QNetworkReply> m_download;
    QString m_downloaded;
    qint64 m_installerLimit = kDefaultInstallerLimitBytes;
    QString m_cause;
    QStringList m_details;
};

// Asks the ORVI process `pid` to end (SIGTERM) when that process really is ORVI, and waits up to
// `waitMs` for it to go. Never ends a process by name. True when it has ended.
bool ovEndOrviProcess(qint64 pid, int waitMs = 30000);
