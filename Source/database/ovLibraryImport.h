#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <memory>

#include "base/ovExecutor.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImageHeader.h"

// The image library's Import Images of any number of files, the window answering throughout:
// beside it each chosen file is read once by the picture reader (its header, and its data decoded
// to check it and draw its thumbnail, the pixels not kept); on the window's thread the sound ones
// become images of the image list from what was read, in batches, without the file being opened
// again; each batch is recorded in the library in one transaction beside the window (the library's
// writer), and the import is told done once they are all in. Refused files are collected with
// their causes and told once the import ends (sigImportEnded), with one summary line in the log;
// progress is told per batch, and cancel stops it between batches.
class ovLibraryImport : public QObject
{
    Q_OBJECT
public:
    explicit ovLibraryImport(QObject* parent = nullptr);
    ~ovLibraryImport() override;

    // Files looked through and listed per batch.
    static constexpr int kBatch = 50;

    // Begins importing the files; false (nothing begun) while an import runs or with no file.
    bool start(const QStringList& files);
    bool isRunning() const { return m_run != 0; }
    // Stops at the next batch: what was listed stays listed and recorded.
    void cancel();
    // Where the files are looked through (one thread).
    ovWorkPool* pool() { return m_pool.get(); }

    // What the look at one file found, beside the window.
    struct Checked
    {
        QString path;
        // Why the file cannot be imported (not a regular file, empty, damaged: the reader's
        // words); empty for a sound picture, and for one whose header claims more than the guard
        // to show (the image manager refuses that one for memory).
        QString refusal;
        // The header as read, and the file's stamp taken before it was read.
        ovImageHeader header;
        QVariantList stamp;
        // The library's thumbnail, drawn from the pixels decoded to check them; null for a
        // picture that was only looked through (more than the memory left).
        QImage thumbnail;
        // The look was given up (the import was cancelled): nothing is known of the file.
        bool givenUp = false;
    };
    // Reads the file once: its header, then its pixels decoded within the memory the process has
    // left (drawn from the one allowance, waiting there until `stop`), so damage anywhere in its
    // data is found and the thumbnail drawn; the pixels are dropped before it returns. A picture
    // past what is left is looked through for damage without decoding. Any thread.
    static Checked check(const QString& path, qint64 guardBytes, const std::atomic<bool>* stop);

signals:
    void sigStarted(int fileCount);
    void sigProgress(int done, int total);
    // `imported` images were listed of `fileCount` files; the refused ones with their causes.
    void sigFinished(int imported, int fileCount, const QStringList& refusedPaths, const QStringList& causes,
                     bool cancelled);

private:
    struct Batch
    {
        QList<Checked> sound;
        QStringList refused;
        QStringList causes;
        int done = 0;
        bool last = false;
        // The library's uuid and display name of the sound files (empty for a file without a
        // row), read beside the window; empty when the library could not be read.
        QHash<QString, QStringList> stored;
    };
    void take(quint64 run, const Batch& batch);
    void finish(bool cancelled);
    // The library's last import, once per import.
    void tellLastImport();

    quint64 m_run = 0;
    quint64 m_lastRun = 0;
    bool m_lastImportTold = false;
    QStringList m_files;
    QStringList m_imported;
    QStringList m_refused;
    QStringList m_causes;
    std::unique_ptr<ovCore_ImageManager::RefusalWatch> m_watch;
    std::unique_ptr<ovCore_ImageManager::MemoryRefusalBox> m_memoryBox;
    std::shared_ptr<std::atomic<bool>> m_stop;
    // One thread of the executor's; the destructor waits for the look in flight before the rest goes.
    std::shared_ptr<ovWorkPool> m_pool =
        ovExecutor::instance()->makePool(QStringLiteral("library import"), 1, ovExecutor::Stage::Work);
};
