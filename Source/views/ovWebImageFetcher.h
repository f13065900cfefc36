#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <opencv2/core.hpp>

class QNetworkAccessManager;
class QNetworkReply;

// Downloads images dropped as web addresses without blocking the window: http and https only,
// a time-out and a size cap per download. What arrives is read by the one picture reader, as a
// file is: weighed against the memory guard, looked through for damage, DICOM known by its
// content, 16-bit pixels kept 16-bit. Every download ends in exactly one of the two signals.
// Deleting the fetcher (with its owner) aborts what is still running.
class ovWebImageFetcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr qint64 kDefaultMaxBytes = 200 * 1024 * 1024;

    explicit ovWebImageFetcher(QObject* parent = nullptr);
    ~ovWebImageFetcher() override;

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    // False (and sigFailed) for anything but an http or https address.
    bool fetch(const QUrl& url);
    int pendingCount() const { return m_pending; }

signals:
    void sigImageFetched(cv::Mat pixels, QUrl url);
    void sigFailed(QUrl url, QString reason);

private:
    void finishReply(QNetworkReply* reply);

    QNetworkAccessManager* m_network = nullptr;
    int m_timeoutMs = kDefaultTimeoutMs;
    qint64 m_maxBytes = kDefaultMaxBytes;
    int m_pending = 0;
};
