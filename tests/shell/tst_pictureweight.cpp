// What showing a picture costs in the running program, pixel kind by pixel kind: the main window
// shows a large picture as an import shows it (the pixels, the display buffer the pixmap shows,
// the grey copy, the panels that follow the shown image), and the peak of the resident set is
// compared with what the memory guard weighs the picture at before it is read. A picture the
// guard lets through keeps the program under its limit; one that would not fit is refused before
// a pixel of it is allocated. Detector pictures of 81 and 100 million pixels open under the
// default guard.
#include "windowRoad.h"

#include "ovLogCatcher.h"
#include "ovMemoryGuard.h"
#include "ovOneProcessor.h"

#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovImageHeader.h"
#include "image/ovMemoryManager.h"
#include "platform/ovProcessMemory.h"
#include "views/ovGraphicsView.h"

#include <QDataStream>
#include <QFile>

#include <algorithm>
#include <limits>

#include <opencv2/imgcodecs.hpp>

#include <sched.h>
#include <unistd.h>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#endif

namespace {
const char* const kGuardKey = "OVSETTING_MemoryGuardKB";

// Readings of the resident set on many processors are off by more than what tells a picture's
// weight from one copy too many: every thread of this test runs on one processor.
const bool kOnOneProcessor = ovTest::runOnOneProcessor();

// What a growth read at the start and at the peak may be off by on one processor: a batch each.
qint64 counterSlackBytes()
{
    const long processors = std::max(1L, sysconf(_SC_NPROCESSORS_CONF));
    return 2 * std::max(32L, 2 * processors) * std::max(4096L, sysconf(_SC_PAGESIZE));
}

// The growth of the resident set's peak from its construction on, in bytes. Memory the allocator
// kept from earlier work is given back to the system first: what the measured work takes is then
// counted whole, never hidden among pages the allocator happened to hold.
class PeakMeter
{
public:
    PeakMeter() : m_known(trimmed() && ovResetPeakResident()), m_start(now()) {}
    // All of it, in every build: the address sanitizer's shadow of the large buffers stays
    // untouched zero pages and adds next to nothing.
    qint64 growthBytes() const { return (now() - m_start) * 1024; }
    bool isPeak() const { return m_known; }

private:
    static bool trimmed()
    {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
        malloc_trim(0);
#endif
        return true;
    }
    long long now() const
    {
        return m_known ? ovProcessPeakResidentKB() : ovProcessResidentKB();
    }
    bool m_known;
    long long m_start;
};

// Noise over the whole range of the kind, so no decoder or renderer gets away with less.
cv::Mat noisePicture(int side, int type)
{
    cv::Mat pixels(side, side, type);
    cv::randu(pixels, 0, CV_MAT_DEPTH(type) == CV_16U ? 65536 : 256);
    return pixels;
}

// An uncompressed grey TIFF file as detector programs write it, without compressing megabytes of
// noise on the way.
bool writeTiff(const QString& path, const cv::Mat& pixels)
{
    return cv::imwrite(QFile::encodeName(path).toStdString(), pixels, {cv::IMWRITE_TIFF_COMPRESSION, 1});
}

// A 16-bit grey TIFF of width x height black pixels, uncompressed in one strip: the file has the
// size such a picture has, but its pixels are a hole the file system does not store, so a picture
// far larger than memory takes no time to write.
bool writeBlankTiff(const QString& path, quint32 width, quint32 height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const quint64 dataBytes = quint64(width) * height * 2;
    const quint64 ifdAt = 8 + dataBytes;
    if (ifdAt > std::numeric_limits<quint32>::max())
        return false;
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("II", 2);
    out << quint16(42) << quint32(ifdAt);
    QByteArray ifd;
    QDataStream entries(&ifd, QIODevice::WriteOnly);
    entries.setByteOrder(QDataStream::LittleEndian);
    auto entry = [&](quint16 tag, quint16 type, quint32 value) {
        entries << tag << type << quint32(1);
        if (type == 3)
            entries << quint16(value) << quint16(0);
        else
            entries << value;
    };
    entries << quint16(9);
    entry(256, 4, width);
    entry(257, 4, height);
    entry(258, 3, 16);
    entry(259, 3, 1);
    entry(262, 3, 1);
    entry(273, 4, 8);
    entry(277, 3, 1);
    entry(278, 4, height);
    entry(279, 4, quint32(dataBytes));
    entries << quint32(0);
    return file.write(header) == header.size() && file.resize(qint64(ifdAt)) && file.seek(qint64(ifdAt)) &&
           file.write(ifd) == ifd.size();
}

// Everything the window does once an image became the processing image, done: the panels that
// follow it have had their signals and the view has painted it, into the window's own buffer as
// the screen gets it (a grab would add a picture of the window that ORVI never makes).
void settle(ovMainWindow* window)
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    window->repaint();
    QCoreApplication::processEvents();
}
} // namespace

class tst_pictureweight : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void shownPictureStaysWithinItsWeight_data();
    void shownPictureStaysWithinItsWeight();
    void largeSixteenBitPictureKeepsTheGuard();
    void largeDetectorPicturesOpenUnderTheDefaultGuard_data();
    void largeDetectorPicturesOpenUnderTheDefaultGuard();
    void pictureAboveTheGuardIsRefusedBeforeItIsRead();

private:
    ovMainWindow* m_window = nullptr;
    QString m_folder;
};

void tst_pictureweight::initTestCase()
{
    // About memory: the guard as shipped where a test sets none.
    ovTest::guardAsShipped();
    m_window = road::startWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_folder = ovTest::makeTempFolder(QStringLiteral("weight"));
    if (!PeakMeter().isPeak())
        QSKIP("the peak of the resident set cannot be reset here");
    if (!kOnOneProcessor)
        qWarning("this test could not keep to one processor: the resident set it reads may be off by a batch of "
                 "pages on each processor");
}

void tst_pictureweight::cleanup()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    ovSettings::instance()->remove(QLatin1String(kGuardKey));
    settle(m_window);
}

void tst_pictureweight::shownPictureStaysWithinItsWeight_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("8-bit grey png") << "grey8.png" << CV_8UC1;
    QTest::newRow("16-bit grey png") << "grey16.png" << CV_16UC1;
    QTest::newRow("16-bit grey tiff") << "grey16.tif" << CV_16UC1;
    QTest::newRow("8-bit colour png") << "colour.png" << CV_8UC3;
    QTest::newRow("8-bit colour jpeg") << "colour.jpg" << CV_8UC3;
    QTest::newRow("8-bit colour with alpha png") << "alpha.png" << CV_8UC4;
}

void tst_pictureweight::shownPictureStaysWithinItsWeight()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    const int side = 3000;
    const QString path = m_folder + QLatin1Char('/') + name;
    QVERIFY(cv::imwrite(QFile::encodeName(path).toStdString(), noisePicture(side, type)));
    const ovImageHeader header = ovImageHeader::readFile(path);
    QVERIFY(header.isValid());
    const double pixels = double(side) * side;

    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // Measured, not guarded: the sanitizer build alone may be past the default guard.
    ovSettings::instance()->setValue(QLatin1String(kGuardKey), 16000000);
    settle(m_window);
    const PeakMeter peak;
    const QList<ovImage*> loaded = manager->importImageFiles({path});
    QCOMPARE(loaded.size(), 1);
    ovImage* image = loaded.first();
    QCOMPARE(manager->processingImage(), image);
    QTRY_VERIFY(image->isDisplayReady());
    settle(m_window);
    // A window of its own renders into the second display buffer, as dragging the window does.
    double max = 0, min = 0;
    image->dataRange(max, min);
    image->setDisplayWindow(min + (max - min) / 4, max - (max - min) / 4);
    settle(m_window);
    image->setDisplayWindow(min, max);
    settle(m_window);
    const qint64 grown = peak.growthBytes();
    qInfo("%s: shown at a peak of %.2f bytes a pixel, weighed at %lld", qPrintable(name), grown / pixels,
          ovImageHeader::shownBytesPerPixel(header.channels, header.bytesPerSample));
    QVERIFY2(grown <= header.displayBytes() + counterSlackBytes(),
             qPrintable(QStringLiteral("%1 bytes a pixel, weighed at %2")
                            .arg(grown / pixels)
                            .arg(ovImageHeader::shownBytesPerPixel(header.channels, header.bytesPerSample))));
}

// A 16-bit grey picture as a detector gives it, under a guard that leaves less than showing it
// takes: refused for showing, the program kept below its limit. With room enough, it is shown and the
// program stays under its limit.
void tst_pictureweight::largeSixteenBitPictureKeepsTheGuard()
{
    const int side = 4000;
    const QString path = m_folder + QStringLiteral("/detector.png");
    QVERIFY(cv::imwrite(QFile::encodeName(path).toStdString(), noisePicture(side, CV_16UC1)));
    const ovImageHeader header = ovImageHeader::readFile(path);
    const qint64 weighed = header.displayBytes();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();

    // Room for the pixels and the display buffer, but not for all that showing takes.
    settle(m_window);
    const qint64 tight = qint64(side) * side * (2 + 4);
    QVERIFY(tight < weighed);
    ovSettings::instance()->setValue(QLatin1String(kGuardKey), int(ovProcessResidentKB() + tight / 1024));
    {
        ovLogCatcher log;
        // The refusal is told in a warning box, closed as the user closes it.
        QTimer watch;
        watch.setInterval(30);
        QObject::connect(&watch, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
                box->done(QMessageBox::Ok);
        });
        watch.start();
        const PeakMeter peak;
        const QList<ovImage*> loaded = manager->importImageFiles({path});
        watch.stop();
        settle(m_window);
        QVERIFY(loaded.isEmpty() || loaded.first()->originalMat().empty());
        QVERIFY(manager->processingImage() == nullptr || manager->processingImage()->fullPath() != path ||
                manager->processingImage()->originalMat().empty());
        // Its data are looked through for damage (a damaged file is refused whatever the memory),
        // within the room the guard leaves, and let go at once: the program stays below its limit.
        QVERIFY2(peak.growthBytes() < tight,
                 qPrintable(QStringLiteral("the peak rose by %1 MB").arg(peak.growthBytes() >> 20)));
        QVERIFY2(
            log.hasPrefix(QStringLiteral("Cannot read image file [%1]: its 4000 x 4000 pixels need").arg(path), 2) ||
                log.hasPrefix(QStringLiteral("Image not loaded [%1]: its 4000 x 4000 pixels need").arg(path), 2),
            qPrintable(log.texts.join(QLatin1Char('\n'))));
    }
    manager->slotRemoveAllVImages();
    settle(m_window);

    // Room for what it is weighed at: shown, and the program under its limit all along.
    // What the import itself takes before the picture is weighed (its listing, the log) is left
    // on top.
    const long long guardKB = ovProcessResidentKB() + weighed / 1024 + 32 * 1024;
    ovSettings::instance()->setValue(QLatin1String(kGuardKey), int(guardKB));
    const PeakMeter peak;
    const long long startKB = ovProcessResidentKB();
    const QList<ovImage*> loaded = manager->importImageFiles({path});
    QCOMPARE(loaded.size(), 1);
    QTRY_VERIFY(loaded.first()->isDisplayReady());
    QCOMPARE(manager->processingImage(), loaded.first());
    settle(m_window);
    double max = 0, min = 0;
    loaded.first()->dataRange(max, min);
    loaded.first()->setDisplayWindow(min + 100, max - 100);
    settle(m_window);
    const long long peakKB = startKB + peak.growthBytes() / 1024;
    qInfo("4000 x 4000 16-bit grey: peak +%lld MB, %.2f bytes a pixel; guard %lld KB, peak %lld KB",
          peak.growthBytes() >> 20, peak.growthBytes() / (double(side) * side), guardKB, peakKB);
    QVERIFY2(peakKB <= guardKB,
             qPrintable(QStringLiteral("peak %1 KB over the guard of %2 KB").arg(peakKB).arg(guardKB)));
}

void tst_pictureweight::largeDetectorPicturesOpenUnderTheDefaultGuard_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("type");
    QTest::newRow("9000 x 9000 8-bit grey") << 9000 << CV_8UC1;
    QTest::newRow("8000 x 8000 16-bit grey") << 8000 << CV_16UC1;
    QTest::newRow("10000 x 10000 16-bit grey") << 10000 << CV_16UC1;
}

// FILE > Load Images on a picture as large detectors take them, with the memory guard as ORVI
// starts with it: the picture is shown in the view, whole, and the program never passes the
// guard on the way.
void tst_pictureweight::largeDetectorPicturesOpenUnderTheDefaultGuard()
{
    QFETCH(int, side);
    QFETCH(int, type);
    const QString path = m_folder + QStringLiteral("/detector%1.tif").arg(side);
    QVERIFY(writeTiff(path, noisePicture(side, type)));
    settle(m_window);

    ovLogCatcher log;
    const PeakMeter peak;
    road::importImage(path);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    QTRY_VERIFY_WITH_TIMEOUT(manager->processingImage() && manager->processingImage()->fullPath() == path, 60000);
    ovImage* image = manager->processingImage();
    QTRY_VERIFY_WITH_TIMEOUT(image->isDisplayReady(), 60000);
    settle(m_window);
    QVERIFY2(!log.texts.join(QLatin1Char('\n')).contains(QStringLiteral("need")),
             qPrintable(log.texts.join(QLatin1Char('\n'))));
    QCOMPARE(image->originalMat().type(), type);
    ovPixmapItem_Image* shown = road::shownImageItem(road::mainView());
    QCOMPARE(shown, image->existingPixmapItem());
    QCOMPARE(shown->pixmap().size(), QSize(side, side));

    const long long peakKB = peak.isPeak() ? ovProcessPeakResidentKB() : ovProcessResidentKB();
    qInfo("%d x %d, %d-bit: peak growth %.2f bytes a pixel, peak %lld KB under the guard of %d KB", side, side,
          CV_MAT_DEPTH(type) == CV_16U ? 16 : 8, peak.growthBytes() / (double(side) * side), peakKB,
          ovMemoryManager::guardKB());
    // Hundreds of megabytes of pictures are not left lying about for the rows after this one.
    QFile::remove(path);
    QVERIFY2(
        peakKB <= ovMemoryManager::guardKB(),
        qPrintable(QStringLiteral("peak %1 KB over the guard of %2 KB").arg(peakKB).arg(ovMemoryManager::guardKB())));
}

// A picture whose pixels alone fit in memory, but not with what showing them takes: refused when
// it is loaded, before any of it is read, and the user is told how much it needs.
void tst_pictureweight::pictureAboveTheGuardIsRefusedBeforeItIsRead()
{
    const int side = 13000;
    const QString path = m_folder + QStringLiteral("/detector13000.tif");
    QVERIFY(writeBlankTiff(path, side, side));
    const ovImageHeader header = ovImageHeader::readFile(path);
    QVERIFY(header.isValid());
    QVERIFY(header.pixelBytes() < qint64(ovMemoryManager::guardKB()) * 1024);
    QVERIFY(header.displayBytes() > qint64(ovMemoryManager::guardKB()) * 1024);
    settle(m_window);

    ovLogCatcher log;
    const PeakMeter peak;
    const int listed = ovCore_ImageManager::instance()->allImages().size();
    QStringList boxes;
    QTimer watch;
    watch.setInterval(30);
    QObject::connect(&watch, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
        {
            boxes << box->text();
            box->done(QMessageBox::Ok);
        }
    });
    watch.start();
    road::importImage(path);
    QTRY_COMPARE(boxes.size(), 1);
    watch.stop();
    settle(m_window);
    QCOMPARE(ovCore_ImageManager::instance()->allImages().size(), listed);
    const QString needs = QStringLiteral("Image not loaded [%1]: its 13000 x 13000 pixels need %2 KB")
                              .arg(path)
                              .arg((header.displayBytes() + 1023) >> 10);
    QVERIFY2(boxes.first().contains(needs), qPrintable(boxes.first()));
    QVERIFY2(log.hasPrefix(needs, 2), qPrintable(needs + QLatin1Char('\n') + log.texts.join(QLatin1Char('\n'))));
    QVERIFY2(road::statusText().startsWith(needs), qPrintable(road::statusText()));
    QFile::remove(path);
    QVERIFY2(peak.growthBytes() < qint64(side) * side,
             qPrintable(QStringLiteral("the peak rose by %1 MB").arg(peak.growthBytes() >> 20)));
}

OV_TEST_MAIN(tst_pictureweight)
#include "tst_pictureweight.moc"
