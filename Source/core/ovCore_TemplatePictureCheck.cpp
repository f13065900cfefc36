#include "core/ovCore_TemplatePictureCheck.h"

#include "image/ovMemoryManager.h"
#include "image/ovPictureReader.h"

#include <QCoreApplication>

ovCore_TemplatePictureCheck::ovCore_TemplatePictureCheck(QObject* parent) : QObject(parent)
{
    // A program ending with the check under way (a test, or a quit before the manager goes) stops
    // it while the decoders' own state still lives, not after.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QObject::destroyed, this, [this] {
            cancel();
            m_pool->waitForDone();
        });
}

ovCore_TemplatePictureCheck::~ovCore_TemplatePictureCheck()
{
    cancel();
    m_pool->waitForDone();
}

void ovCore_TemplatePictureCheck::cancel()
{
    if (m_cancelled)
        m_cancelled->store(true);
    m_cancelled.reset();
}

bool ovCore_TemplatePictureCheck::isRunning() const
{
    return m_running > 0;
}

void ovCore_TemplatePictureCheck::start(const QList<Entry>& entries)
{
    cancel();
    if (entries.isEmpty())
        return;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_cancelled = cancelled;
    // The program's end stops the check where it is.
    m_pool->setCancel([cancelled] { cancelled->store(true); });
    ++m_running;
    // The guard as the window's settings hold it now, handed to the worker: QSettings is the
    // window's alone.
    const qint64 guardBytes = qint64(ovMemoryManager::guardKB()) * 1024;
    // The check outlives no job of its pool (its destructor waits for them), and what a job sends
    // back is dropped with the check.
    const bool started = m_pool->start([this, cancelled, entries, guardBytes] {
        for (const Entry& entry : entries)
        {
            if (cancelled->load())
                break;
            // Decoded whole, by the reader every road goes through, drawing from the one allowance
            // as every other decode (and waiting there for a board being read), and let go at once.
            ovPictureReader::Request request;
            request.path = entry.picture;
            request.allowance = guardBytes;
            request.givenUp = cancelled.get();
            const ovPictureReader::Result read = ovPictureReader::read(request);
            // Too large for the memory left now is no damage: the use decides.
            const bool refused = read.pixels.empty() && !read.tooLarge && !read.givenUp && !read.refusal.isEmpty();
            const QString why = read.refusal;
            if (!refused || cancelled->load())
                continue;
            QMetaObject::invokeMethod(
                this,
                [this, cancelled, entry, why] {
                    if (!cancelled->load())
                        emit sigRefused(entry.name, entry.picture, why);
                },
                Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(
            this,
            [this] {
                --m_running;
                emit sigFinished();
            },
            Qt::QueuedConnection);
    });
    // Refused once the program ends: nothing is checked any more.
    if (!started)
        --m_running;
}
