#include "views/ovWebImageFetcher.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryFile>

#include "core/ovCore_ImageManager.h"

// The network manager is made at the first fetch: making it starts Qt's network threads (the
// bearer watch, its D-Bus connection), which a window that never fetches has no use for.
ovWebImageFetcher::ovWebImageFetcher(QObject* parent) : QObject(parent) {}

ovWebImageFetcher::~ovWebImageFetcher()
{
    // Replies are children of the network manager; abort them before anything is reported.
    if (!m_network)
        return;
    const QList<QNetworkReply*> replies = m_network->findChildren<QNetworkReply*>();
    for (QNetworkReply* reply : replies)
    {
        reply->disconnect(this);
        reply->abort();
    }
}

bool ovWebImageFetcher::fetch(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
    {
        emit sigFailed(url, tr("only http and https addresses are fetched"));
        return false;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkReply* reply = m_network->get(request);
    ++m_pending;
    QPointer<QNetworkReply> guard(reply);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, guard](qint64 received, qint64 total) {
        if (guard && (received > m_maxBytes || total > m_maxBytes))
        {
            guard->setProperty("ovTooLarge", true);
            guard->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finishReply(reply); });
    return true;
}

void ovWebImageFetcher::finishReply(QNetworkReply* reply)
{
    --m_pending;
    reply->deleteLater();
    const QUrl url = reply->request().url();
    if (reply->property("ovTooLarge").toBool())
    {
        emit sigFailed(url, tr("the download is larger than %1 bytes").arg(m_maxBytes));
        return;
    }
    if (reply->error() != QNetworkReply::NoError)
    {
        emit sigFailed(url, reply->errorString());
        return;
    }
    const QByteArray bytes = reply->readAll();
    // The reader takes a file: the download goes into a private one of its own naming (the
    // address's suffix only as a hint to the reader), removed when this returns.
    QString suffix = QFileInfo(url.path()).suffix();
    if (!QRegularExpression(QStringLiteral("^[A-Za-z0-9]{1,5}$")).match(suffix).hasMatch())
        suffix = QStringLiteral("img");
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/orvi-web-XXXXXX.") + suffix);
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
    {
        emit sigFailed(url, tr("the download cannot be kept for reading: %1").arg(file.errorString()));
        return;
    }
    QString refusal;
    const cv::Mat pixels = ovCore_ImageManager::instance()->readPictureToShow(file.fileName(), &refusal);
    if (pixels.empty())
    {
        emit sigFailed(url, refusal);
        return;
    }
    emit sigImageFetched(pixels, url);
}
