#pragma once

#include "base/ovExecutor.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

// The pictures of templates listed from their headers, decoded whole one after another beside
// the window once a template library has been listed. Listing reads only a picture's header, so
// that a library of any size opens at once; a picture whose data are damaged behind a sound
// header (a DICOM whose JPEG data are garbled, say) is found here, without holding up the start,
// rather than at the template's first use. Each finding comes back on the thread that owns the
// check, by `sigRefused`; a template used before its turn is read whole, and so checked, at its
// use all the same.
class ovCore_TemplatePictureCheck : public QObject
{
    Q_OBJECT
public:
    struct Entry
    {
        QString name;
        QString picture;
    };

    explicit ovCore_TemplatePictureCheck(QObject* parent = nullptr);
    // Waits for the picture being decoded; the rest are not.
    ~ovCore_TemplatePictureCheck() override;

    // Checks these pictures, in this order, in place of any check still running.
    void start(const QList<Entry>& entries);
    // Stops the check in flight: none of its findings come any more.
    void cancel();
    // Whether a check has pictures left (tests wait for its end).
    bool isRunning() const;

signals:
    // The template's picture cannot be read, and why (in the reader's words).
    void sigRefused(const QString& name, const QString& picture, const QString& why);
    void sigFinished();

private:
    // One picture at a time: the check takes one core and one picture's memory, whatever the
    // size of the library.
    std::shared_ptr<ovWorkPool> m_pool =
        ovExecutor::instance()->makePool(QStringLiteral("template pictures"), 1, ovExecutor::Stage::Work);
    std::shared_ptr<std::atomic<bool>> m_cancelled;
    int m_running = 0;
};
