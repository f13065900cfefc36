#include "views/ovWebImageFetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

ovWebImageFetcher::ovWebImageFetcher(QObject* parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
}

ovWebImageFetcher::~ovWebImageFetcher()
{
    // Replies are children of the network manager; abort them before anything is reported.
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
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
    {
        emit sigFailed(url, tr("the content is no image"));
        return;
    }
    emit sigImageFetched(image, url);
}
