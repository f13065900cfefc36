#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class ovImage;
class ovWorkPool;

// Pictures of the view as the operator saw it when an inspection ended (image, tools, results
// and overlays, one pixel per image pixel), kept for the image report. Pictures stay in memory
// until the program grows: above the first memory threshold the oldest picture is moved to a
// bitmap file of the cache folder, above the second every picture is. The report asks for a
// picture by the image's identity key; removing the image forgets it.
//
// The cache folder is "ViewShotCache" in the data folder and is deleted when the program ends.
// File names are made from the identity key only when the key is a UUID; any other key is
// hashed, so a key read from a file can never name a path outside the folder.
class ovCore_ViewshotManager : public QObject
{
    Q_OBJECT
public:
    static ovCore_ViewshotManager* instance();

    // The picture of the image with that identity key: from memory, or read back from its file
    // when it was moved to disk; a null pixmap when there is none, or when its file was damaged
    // or replaced (said in the log).
    QPixmap viewshot(const QString& key);
    // True when the key has a picture and it lives in a file, not in memory.
    bool isOnDisk(const QString& key) const;
    bool contains(const QString& key) const { return m_shotTimes.contains(key); }
    QDateTime shotTime(const QString& key) const { return m_shotTimes.value(key); }
    int count() const { return m_shotTimes.size(); }
    // Whether a picture is still being drawn (a large one is drawn a few rows a turn of the event
    // loop) or written to the cache folder (beside the window).
    bool isBusy() const { return !m_takes.isEmpty() || m_spillsPending > 0; }
    // The most pixels drawn in one turn of the event loop; a picture of fewer is taken at once.
    static constexpr int kPixelsPerTurn = 1500000;

    static QString cacheFolder();
    // The file of a key's picture inside the cache folder.
    static QString cacheFilePath(const QString& key);
    // Deletes the cache folder with everything in it; the pictures in memory stay.
    static void clearCacheFolder();

    // The memory thresholds in MB (800 and 1200 with the memory guard at its default, from the
    // settings "OVSETTING_ViewshotSpillOldestMB" and "OVSETTING_ViewshotSpillAllMB"). Both follow
    // the guard: they are never above the same share of it (800 and 1200 of 1,300,000 KB), so a
    // lower guard spills sooner. Above the guard itself a picture that cannot be moved to disk is
    // dropped (and said so) rather than kept in memory.
    int spillOldestMB() const;
    int spillAllMB() const;
    void setSpillThresholds(int oldestMB, int allMB);
    // How the program's memory is measured, in MB (tests install their own figures).
    using MemoryProbe = std::function<double()>;
    void setMemoryProbe(const MemoryProbe& probe);

public slots:
    void slotGenerateViewshot(ovImage* image);
    void slotRemoveVImage(ovImage* image);
    void slotCleanerThread();

private:
    ovCore_ViewshotManager();
    double memoryMB() const;
    // Writes a picture to its file; false (and the picture stays in memory) when that fails. A
    // large picture is written beside the window: it stays in memory until its file is in place.
    bool spill(const QString& key);
    static bool writePicture(const QString& path, const QImage& picture);
    struct Take;
    void drawNextRows(const std::shared_ptr<Take>& take);
    void keep(const QString& key, const QPixmap& picture, qint64 tookMs);

    QHash<QString, std::shared_ptr<Take>> m_takes;
    // Keys whose picture is being written to its file, with the time of the picture written.
    QHash<QString, QDateTime> m_spilling;
    int m_spillsPending = 0;
    std::shared_ptr<ovWorkPool> m_writer;

    QHash<QString, QPixmap> m_viewshots;
    QHash<QString, QDateTime> m_shotTimes;
    // The size of each picture moved to disk, to know its file again when it is read back.
    QHash<QString, QSize> m_spilledSizes;
    int m_spillOldestMB = 800;
    int m_spillAllMB = 1200;
    MemoryProbe m_memoryProbe;
};

// The name the viewshot cache goes by in the image report.
using ovCore_ViewshotCache = ovCore_ViewshotManager;
