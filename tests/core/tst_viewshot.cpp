// The viewshot cache: a picture of the active view when an inspection ends, spilled to the cache
// folder when memory grows, read back for the report, forgotten with the image, and the folder
// deleted at the end of the program.

#include "ovMemoryGuard.h"
#include "ovTestSupport.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "core/ovCore_ViewshotCache.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

class tst_Viewshot : public QObject
{
    Q_OBJECT

    double m_memoryMB = 100.0;
    ovCore_ViewshotManager* cache() { return ovCore_ViewshotManager::instance(); }
    ovCore_ImageManager* manager() { return ovCore_ImageManager::instance(); }
    ovCore_DisplayFramework* fw() { return ovCore_DisplayFramework::instance(); }

    // A new image shown in the active view: a full 0..255 ramp (so the display shows the values
    // as they are) with `value` in its top-left 10 x 10 corner.
    ovImage* shown(int value)
    {
        cv::Mat pixels = ovTest::makeRamp(40, 60, CV_8UC1, 0, 255);
        pixels(cv::Rect(0, 0, 10, 10)).setTo(value);
        ovImage* img = manager()->newImageFromMat(pixels, QStringLiteral("img%1").arg(value), QString());
        manager()->setProcessingImage(img, true);
        return img;
    }
    // Inspections end in later milliseconds than the pictures before them.
    void inspected(ovImage* img)
    {
        QTest::qWait(3);
        manager()->emitImageInspected(img);
    }
    static QStringList logLines(const QSignalSpy& spy)
    {
        QStringList lines;
        for (const QList<QVariant>& call : spy)
            lines << call.at(0).toString();
        return lines;
    }

private slots:
    void initTestCase()
    {
        // About memory: the guard as shipped where a test sets none.
        ovTest::guardAsShipped();
        cache()->setMemoryProbe([this] { return m_memoryMB; });
        fw()->resize(800, 600);
        fw()->show();
        fw()->slotSetActiveView(fw()->viewByName(QStringLiteral("View1")));
        fw()->setDisplayLayout(1);
    }
    void cleanupTestCase()
    {
        manager()->slotRemoveAllVImages();
        delete ovCore_DisplayFramework::instance();
    }
    void init()
    {
        m_memoryMB = 100.0;
        ovSettings::instance()->setValue(QStringLiteral("OVSETTING_General_CaptureResultingImage"), true);
    }
    void cleanup()
    {
        manager()->slotRemoveAllVImages();
        QCOMPARE(cache()->count(), 0);
        ovCore_ViewshotManager::clearCacheFolder();
    }

    void pictureOfTheInspectedImage()
    {
        QCOMPARE(cache()->cacheFolder(), QDir(ovSettings::dataDir()).filePath(QStringLiteral("ViewShotCache")));
        QVERIFY(!QFileInfo::exists(cache()->cacheFolder()));
        cv::Mat pixels(40, 60, CV_8UC1, cv::Scalar(20));
        pixels(cv::Rect(30, 0, 30, 40)).setTo(230);
        ovImage* img = manager()->newImageFromMat(pixels, QStringLiteral("halves"), QString());
        manager()->setProcessingImage(img, true);
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        manager()->emitImageInspected(img);
        QVERIFY(cache()->contains(img->id()));
        const QImage picture = cache()->viewshot(img->id()).toImage();
        // One picture pixel per image pixel, whatever the view's zoom.
        QCOMPARE(picture.size(), QSize(60, 40));
        QVERIFY(qGray(picture.pixel(5, 20)) < 60);
        QVERIFY(qGray(picture.pixel(55, 20)) > 180);
        QVERIFY(QFileInfo(cache()->cacheFolder()).isDir());
        QVERIFY(!cache()->isOnDisk(img->id()));
        QVERIFY(logLines(log).last().startsWith(QStringLiteral("[Viewshot] take view short ")));
        QCOMPARE(log.last().at(1).toInt(), 1);

        // A second inspection replaces the picture and its time.
        const QDateTime first = cache()->shotTime(img->id());
        inspected(img);
        QCOMPARE(cache()->count(), 1);
        QVERIFY(cache()->shotTime(img->id()) > first);
    }

    // A picture larger than one turn's share is drawn a few rows a turn of the event loop, the
    // window answering in between: the cache holds it once every row is drawn, and it is the
    // picture drawn at once. Written to the cache folder, it is written beside the window and
    // handed out from memory until its file is in place.
    void largePictureIsDrawnAFewRowsATurn()
    {
        const int width = 2000;
        const int height = ovCore_ViewshotManager::kPixelsPerTurn / width * 2 + 7;
        cv::Mat pixels = ovTest::makeRamp(height, width, CV_8UC1, 0, 255);
        pixels(cv::Rect(0, 0, 10, 10)).setTo(33);
        pixels(cv::Rect(width - 10, height - 10, 10, 10)).setTo(77);
        ovImage* img = manager()->newImageFromMat(pixels, QStringLiteral("tall"), QString());
        manager()->setProcessingImage(img, true);
        QTRY_VERIFY(!ovCore_PictureShowing::instance()->isShowing());
        auto* scene = qobject_cast<ovSceneProcessingBase*>(fw()->activeView()->viewScene());
        QVERIFY(scene && scene->image() == img);
        const QImage whole = scene->renderToPixmap(1).toImage();
        QCOMPARE(whole.size(), QSize(width, height));

        manager()->emitImageInspected(img);
        QVERIFY(cache()->isBusy());
        QVERIFY(!cache()->contains(img->id()));
        int turns = 0;
        while (cache()->isBusy() && turns < 100000)
        {
            QCoreApplication::processEvents();
            ++turns;
        }
        QVERIFY(turns >= 2);
        QVERIFY(cache()->contains(img->id()));
        QCOMPARE(cache()->viewshot(img->id()).toImage().convertToFormat(whole.format()), whole);

        // Past the second threshold: the large picture's file is written beside the window.
        m_memoryMB = 1300.0;
        ovImage* small = shown(70);
        inspected(small);
        QVERIFY(cache()->isOnDisk(small->id()));
        QVERIFY(!cache()->viewshot(img->id()).isNull());
        QTRY_VERIFY(!cache()->isBusy());
        QVERIFY(cache()->isOnDisk(img->id()));
        const QImage back = cache()->viewshot(img->id()).toImage();
        QCOMPARE(back.size(), QSize(width, height));
        QCOMPARE(qGray(back.pixel(1, 1)), 33);
        QCOMPARE(qGray(back.pixel(width - 2, height - 2)), 77);
    }

    // A large picture still being drawn when its image goes is dropped, and one whose image is
    // shown no more in that view is not finished.
    void largePictureOfAnImageGoneIsDropped()
    {
        const int width = 2000;
        const int height = ovCore_ViewshotManager::kPixelsPerTurn / width + 7;
        ovImage* img = manager()->newImageFromMat(ovTest::makeRamp(height, width, CV_8UC1, 0, 255),
                                                  QStringLiteral("going"), QString());
        manager()->setProcessingImage(img, true);
        QTRY_VERIFY(!ovCore_PictureShowing::instance()->isShowing());
        manager()->emitImageInspected(img);
        QVERIFY(cache()->isBusy());
        const QString key = img->id();
        manager()->slotRemoveVImage(img);
        QTRY_VERIFY(!cache()->isBusy());
        QVERIFY(!cache()->contains(key));

        ovImage* again = manager()->newImageFromMat(ovTest::makeRamp(height, width, CV_8UC1, 0, 255),
                                                    QStringLiteral("left"), QString());
        manager()->setProcessingImage(again, true);
        QTRY_VERIFY(!ovCore_PictureShowing::instance()->isShowing());
        manager()->emitImageInspected(again);
        QVERIFY(cache()->isBusy());
        shown(10);
        QTRY_VERIFY(!cache()->isBusy());
        QVERIFY(!cache()->contains(again->id()));
    }

    void noPictureWhenSwitchedOffOrNotShown()
    {
        ovSettings::instance()->setValue(QStringLiteral("OVSETTING_General_CaptureResultingImage"), false);
        ovImage* a = shown(10);
        manager()->emitImageInspected(a);
        QVERIFY(!cache()->contains(a->id()));
        QVERIFY(!QFileInfo::exists(cache()->cacheFolder()));
        ovSettings::instance()->setValue(QStringLiteral("OVSETTING_General_CaptureResultingImage"), true);
        // Another image in the active view: the inspected one gets nothing.
        shown(20);
        manager()->emitImageInspected(a);
        QVERIFY(!cache()->contains(a->id()));
        manager()->emitImageInspected(nullptr);
        QCOMPARE(cache()->count(), 0);
        QVERIFY(cache()->viewshot(QStringLiteral("{00000000-0000-0000-0000-000000000001}")).isNull());
    }

    void oldestPictureGoesToDiskAboveTheFirstThreshold()
    {
        ovImage* a = shown(30);
        inspected(a);
        ovImage* b = shown(60);
        inspected(b);
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        m_memoryMB = 900.0;
        ovImage* c = shown(90);
        inspected(c);
        QVERIFY(cache()->isOnDisk(a->id()));
        QVERIFY(!cache()->isOnDisk(b->id()) && !cache()->isOnDisk(c->id()));
        QVERIFY(QFileInfo(cache()->cacheFilePath(a->id())).isFile());
        QVERIFY(logLines(log).contains(QStringLiteral("Cache Viewshot: save image %1").arg(a->id())));
        // Read back from the file for the report.
        log.clear();
        const QImage back = cache()->viewshot(a->id()).toImage();
        QCOMPARE(back.size(), QSize(60, 40));
        QCOMPARE(qGray(back.pixel(1, 1)), 30);
        QCOMPARE(logLines(log), QStringList{QStringLiteral("Cache Viewshot: load image from disk [%1]").arg(a->id())});
        QVERIFY(cache()->isOnDisk(a->id())); // not put back into memory
        // Removing the image deletes its file.
        log.clear();
        const QString keyA = a->id();
        manager()->slotRemoveVImage(a);
        QVERIFY(!QFileInfo::exists(cache()->cacheFilePath(keyA)));
        QVERIFY(!cache()->contains(keyA));
        QVERIFY(logLines(log).contains(QStringLiteral("Cache Viewshot: Remove cached file from disk [%1]").arg(keyA)));
        // Removing an image without a picture on disk touches no file.
        const int files = QDir(cache()->cacheFolder()).entryList(QDir::Files).size();
        manager()->slotRemoveVImage(b);
        QCOMPARE(QDir(cache()->cacheFolder()).entryList(QDir::Files).size(), files);
    }

    void nothingOlderThanTheNewPicture()
    {
        m_memoryMB = 900.0;
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        ovImage* a = shown(40);
        inspected(a);
        QVERIFY(logLines(log).contains(QStringLiteral("Cache Viewshot: cannot find old images, break;")));
        QVERIFY(!cache()->isOnDisk(a->id()));
        QVERIFY(!cache()->viewshot(a->id()).isNull());
    }

    void everythingGoesToDiskAboveTheSecondThreshold()
    {
        ovImage* a = shown(50);
        inspected(a);
        m_memoryMB = 1300.0;
        ovImage* b = shown(70);
        inspected(b);
        QVERIFY(cache()->isOnDisk(a->id()));
        QVERIFY(cache()->isOnDisk(b->id()));
        QCOMPARE(qGray(cache()->viewshot(b->id()).toImage().pixel(1, 1)), 70);
        // The end of the program deletes the folder: spilled pictures are gone.
        manager()->prepareQuit();
        QVERIFY(!QFileInfo::exists(cache()->cacheFolder()));
        QVERIFY(cache()->viewshot(a->id()).isNull());
    }

    void aFailedSpillKeepsThePicture()
    {
        ovImage* a = shown(80);
        inspected(a);
        // Something that is no folder stands where the cache folder belongs.
        QVERIFY(QDir(cache()->cacheFolder()).removeRecursively());
        QVERIFY(ovTest::writeFile(cache()->cacheFolder(), QByteArray("not a folder")));
        // Past the second threshold, below the memory guard.
        m_memoryMB = 1250.0;
        ovImage* b = shown(100);
        inspected(b);
        QVERIFY(!cache()->isOnDisk(a->id()));
        QVERIFY(!cache()->isOnDisk(b->id()));
        QCOMPARE(qGray(cache()->viewshot(a->id()).toImage().pixel(1, 1)), 80);
        // Past the guard the pictures that cannot go to disk are not kept, and that is said.
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        m_memoryMB = ovMemoryManager::guardKB() / 1024.0 + 10.0;
        ovImage* c = shown(120);
        inspected(c);
        QVERIFY(!cache()->contains(a->id()) && !cache()->contains(b->id()) && !cache()->contains(c->id()));
        QVERIFY(cache()->viewshot(a->id()).isNull());
        bool said = false;
        for (const QString& line : logLines(log))
            said |= line.contains(QLatin1String("could not be written to the cache folder"));
        QVERIFY(said);
        QVERIFY(QFile::remove(cache()->cacheFolder()));
    }

    // A picture's file read back for the report goes through the picture reader: when it was cut
    // short or replaced, the report gets no picture and the log says why; nothing ends.
    void aDamagedOrReplacedFileIsNotShown_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("why"); // the reason given after the path
        QTest::newRow("cut at half") << "half"
                                     << "the file is damaged: ";
        QTest::newRow("cut at 97 %") << "97"
                                     << "the file is damaged: ";
        QTest::newRow("replaced by garbage") << "garbage"
                                             << "";
        QTest::newRow("replaced by another picture") << "other"
                                                     << "it is not the picture that was written there";
        QTest::newRow("replaced by a folder") << "folder"
                                              << "";
    }
    void aDamagedOrReplacedFileIsNotShown()
    {
        QFETCH(QString, change);
        QFETCH(QString, why);
        ovImage* a = shown(30);
        inspected(a);
        m_memoryMB = 900.0;
        ovImage* b = shown(60);
        inspected(b);
        QVERIFY(cache()->isOnDisk(a->id()));
        const QString path = cache()->cacheFilePath(a->id());
        QFile spilled(path);
        QVERIFY(spilled.open(QIODevice::ReadOnly));
        const QByteArray bytes = spilled.readAll();
        spilled.close();
        QVERIFY(bytes.startsWith("BM"));
        QVERIFY(QFile::remove(path));
        if (change == QLatin1String("half"))
            QVERIFY(ovTest::writeFile(path, bytes.left(bytes.size() / 2)));
        else if (change == QLatin1String("97"))
            QVERIFY(ovTest::writeFile(path, bytes.left(bytes.size() * 97 / 100)));
        else if (change == QLatin1String("garbage"))
            QVERIFY(ovTest::writeFile(path, QByteArray(bytes.size(), '\x5A')));
        else if (change == QLatin1String("other"))
            QVERIFY(ovTest::writeFile(path, ovTest::encoded(".bmp", cv::Mat(20, 30, CV_8UC3, cv::Scalar(1, 2, 3)))));
        else
            QVERIFY(QDir().mkdir(path));

        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        QVERIFY(cache()->viewshot(a->id()).isNull());
        const QString said =
            QStringLiteral("[Viewshot] The picture of the inspected view cannot be read back from %1: ").arg(path);
        bool told = false;
        for (const QList<QVariant>& call : log)
        {
            const QString line = call.at(0).toString();
            if (line.startsWith(said))
            {
                told = true;
                QVERIFY2(line.mid(said.size()).startsWith(why), qPrintable(line));
                QVERIFY(line.size() > said.size() + 2);
                QCOMPARE(call.at(1).toInt(), 2);
            }
        }
        QVERIFY2(told, qPrintable(logLines(log).join(QLatin1Char('\n'))));
        // The other pictures are untouched; removing the image still clears its entry.
        QCOMPARE(qGray(cache()->viewshot(b->id()).toImage().pixel(1, 1)), 60);
        if (change == QLatin1String("folder"))
            QVERIFY(QDir().rmdir(path));
    }

    // The thresholds are shares of the memory guard: a lower guard spills sooner.
    void thresholdsFollowTheGuard()
    {
        ovSettings* settings = ovSettings::instance();
        QCOMPARE(cache()->spillOldestMB(), 800);
        QCOMPARE(cache()->spillAllMB(), 1200);
        settings->setValue(QStringLiteral("OVSETTING_MemoryGuardKB"), 650000);
        QCOMPARE(cache()->spillOldestMB(), 400);
        QCOMPARE(cache()->spillAllMB(), 600);
        ovImage* a = shown(30);
        inspected(a);
        m_memoryMB = 650.0;
        ovImage* b = shown(60);
        inspected(b);
        settings->remove(QStringLiteral("OVSETTING_MemoryGuardKB"));
        QVERIFY(cache()->isOnDisk(a->id()));
        QVERIFY(cache()->isOnDisk(b->id()));
    }

    void keysNeverLeaveTheCacheFolder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("parent folders") << QStringLiteral("../../outside");
        QTest::newRow("absolute") << QStringLiteral("/tmp/outside");
        QTest::newRow("uuid and more") << QStringLiteral("{12345678-1234-1234-1234-123456789abc}/../../x");
        QTest::newRow("uuid") << QStringLiteral("{12345678-1234-1234-1234-123456789abc}");
    }
    void keysNeverLeaveTheCacheFolder()
    {
        QFETCH(QString, key);
        const QFileInfo file(ovCore_ViewshotManager::cacheFilePath(key));
        QCOMPARE(file.absolutePath(), QDir(ovCore_ViewshotManager::cacheFolder()).absolutePath());
        QVERIFY(file.fileName().endsWith(QStringLiteral(".bmp")));
        QVERIFY(!file.fileName().contains(QLatin1Char('/')));
        if (key.startsWith(QLatin1Char('{')) && !key.contains(QLatin1Char('/')))
            QCOMPARE(file.fileName(), key + QStringLiteral(".bmp"));

        // The whole road with such a key: the picture is written inside the folder and deleted.
        ovImage* img = shown(120);
        img->setId(key);
        m_memoryMB = 1300.0;
        inspected(img);
        QVERIFY(cache()->isOnDisk(key));
        QVERIFY(file.exists());
        QCOMPARE(QDir(ovCore_ViewshotManager::cacheFolder()).entryList(QDir::Files).size(), 1);
        manager()->slotRemoveVImage(img);
        QVERIFY(!QFileInfo::exists(file.absoluteFilePath()));
    }
};

OV_TEST_MAIN(tst_Viewshot)
#include "tst_viewshot.moc"
