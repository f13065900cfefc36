// The image library at production size: listing 20,000 images (every path of the "All
// Images" filter and its record) against plain sqlite3 selecting the same rows; and the memory
// an import of 30 large 16-bit pictures takes while the library records them.
#include "benchIsolatedMain.h"
#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QScrollBar>

#include <QDir>

#include <opencv2/imgcodecs.hpp>

#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "database/ovDatabase.h"
#include "database/ovDatabase_MainUI.h"
#include "database/ovDatabase_View.h"
#include "image/ovImage.h"
#include "platform/ovProcessMemory.h"

namespace {
constexpr int kImages = 20000;

QTemporaryDir& libraryDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString thumbnailPrefix()
{
    return libraryDir().filePath(QStringLiteral("Thumbnails"));
}

QString seededLibrary()
{
    QTemporaryDir& dir = libraryDir();
    static QString path;
    if (!path.isEmpty())
        return path;
    path = dir.filePath(QStringLiteral("library.sqlite"));
    {
        ovDatabase create(path, dir.filePath(QStringLiteral("Thumbnails")));
    }
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO _ORVIMAIN VALUES(?, ?, ?, '', '2048 x 2048', 8388608, 1700000000, ?, 1, ?, 0, "
                       "'0', 0, 0, 0, '', '')",
                       -1, &insert, nullptr);
    // Every image gets a thumbnail file (copies of one picture, as the library writes them).
    const QString model = dir.filePath(QStringLiteral("model.png"));
    QImage picture(200, 150, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    picture.save(model, "PNG");
    for (int i = 0; i < kImages; ++i)
    {
        const QByteArray uuid = QUuid::createUuid().toByteArray();
        QFile::copy(model, thumbnailPrefix() + QString::fromLatin1(uuid) + QStringLiteral(".png"));
        const QByteArray name = QStringLiteral("Module%1_top.tif").arg(i).toUtf8();
        const QByteArray full = QStringLiteral("/data/line%1/Module%2_top.tif").arg(i / 500).arg(i).toUtf8();
        sqlite3_bind_text(insert, 1, uuid.constData(), uuid.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, name.constData(), name.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, full.constData(), full.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 4, 1700000000 + i);
        sqlite3_bind_int(insert, 5, i % 13 == 0);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// A fresh store each time, so every record is read from its row as on a first listing.
void BM_List20000_Ours(benchmark::State& state)
{
    const QString path = seededLibrary();
    for (auto _ : state)
    {
        ovDatabase store(path, QString());
        const QList<ovLibraryImageRecord*> records = store.records(SHOW_ALL);
        qint64 bytes = 0;
        for (const ovLibraryImageRecord* r : records)
            bytes += r->filesize;
        if (records.size() != kImages)
            state.SkipWithError("wrong number of images");
        benchmark::DoNotOptimize(bytes);
    }
}

// Plain sqlite3: all columns of all rows in one prepared select inside one transaction.
void BM_List20000_Reference(benchmark::State& state)
{
    const QString path = seededLibrary();
    for (auto _ : state)
    {
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM _ORVIMAIN", -1, &select, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        int rows = 0;
        qint64 bytes = 0;
        while (sqlite3_step(select) == SQLITE_ROW)
        {
            QString full = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)));
            benchmark::DoNotOptimize(full);
            bytes += sqlite3_column_int64(select, 5);
            ++rows;
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(select);
        sqlite3_close(db);
        if (rows != kImages)
            state.SkipWithError("wrong number of images");
        benchmark::DoNotOptimize(bytes);
    }
}

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * 4 : 0;
}


constexpr int kLargeImages = 30;
constexpr int kLargeWidth = 3000;
constexpr int kLargeHeight = 2700;

// 30 uncompressed 16-bit TIFF pictures of 3000 x 2700 (about 486 MB on disk), as a detector
// line leaves them.
QStringList largePictures()
{
    static QStringList files;
    if (!files.isEmpty())
        return files;
    const QString folder = libraryDir().filePath(QStringLiteral("large"));
    QDir().mkpath(folder);
    cv::Mat pixels(kLargeHeight, kLargeWidth, CV_16UC1);
    for (int i = 0; i < kLargeImages; ++i)
    {
        cv::randu(pixels, cv::Scalar(1000 + 100 * i), cv::Scalar(40000));
        const QString file = QDir(folder).filePath(QStringLiteral("Module%1_top.tif").arg(i));
        cv::imwrite(file.toStdString(), pixels, {cv::IMWRITE_TIFF_COMPRESSION, 1});
        files << file;
    }
    return files;
}

// One import of the 30 pictures through the image manager with the library recording them, up
// to the last thumbnail written: the peak resident memory it takes and what stays, against the
// sum of the decoded pictures (16-bit samples only, without their display copies).
void BM_Import30Large16Bit_Memory(benchmark::State& state)
{
    const QStringList files = largePictures();
    ovSettings::instance(); // makes the data folders the library writes into
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovDatabase* library = ovDatabase::instance();
    for (auto _ : state)
    {
        const long before = long(ovProcessResidentKB());
        ovResetPeakResident();
        const QList<ovImage*> images = manager->importImageFiles(files, false, true);
        // Until every image has its thumbnail (or a few seconds have passed).
        QElapsedTimer wait;
        wait.start();
        int thumbnails = 0;
        while (wait.elapsed() < 60000)
        {
            thumbnails = 0;
            for (const ovImage* image : images)
                thumbnails += QFile::exists(library->thumbnailPath(image->id())) ? 1 : 0;
            if (thumbnails == images.size())
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        const long peak = long(ovProcessPeakResidentKB());
        const long after = long(ovProcessResidentKB());
        int sized = 0;
        for (const ovImage* image : images)
            sized += library->value(image->fullPath(), QStringLiteral("resolution")).toString() ==
                             QStringLiteral("%1 x %2").arg(kLargeWidth).arg(kLargeHeight)
                         ? 1
                         : 0;
        state.counters["images"] = images.size();
        state.counters["thumbnails"] = thumbnails;
        state.counters["rows_with_true_size"] = sized;
        state.counters["decoded_sum_MiB"] = double(kLargeImages) * kLargeWidth * kLargeHeight * 2 / 1048576.0;
        state.counters["rss_before_MiB"] = double(before) / 1024.0;
        state.counters["peak_growth_MiB"] = double(peak - before) / 1024.0;
        state.counters["kept_growth_MiB"] = double(after - before) / 1024.0;
        manager->slotRemoveAllVImages();
    }
}

// The library window from a fresh store to its first painted screen of 20,000 images (tiles
// without pictures yet; they follow when shown).
void BM_FirstPaint20000_Ours(benchmark::State& state)
{
    const QString path = seededLibrary();
    for (auto _ : state)
    {
        ovDatabase store(path, thumbnailPrefix());
        ovDatabase_MainUI window;
        ovDatabase_MainUI::connectStore(&window, &store);
        window.resize(1183, 796);
        window.show(); // the first show lists "All Images"
        const QPixmap shot = window.view()->viewport()->grab();
        benchmark::DoNotOptimize(shot);
        if (window.displayedCount() != kImages)
            state.SkipWithError("wrong number of images");
    }
}

// Scrolls the library window screen by screen from the top through `screens` screens (all of
// them when negative), every shown screen's pictures loaded, and reports the resident memory
// the scroll added and the pictures still held.
void scrollAndMeasure(benchmark::State& state, int screens)
{
    const QString path = seededLibrary();
    for (auto _ : state)
    {
        ovDatabase store(path, thumbnailPrefix());
        ovDatabase_MainUI window;
        ovDatabase_MainUI::connectStore(&window, &store);
        window.resize(1183, 796);
        window.show();
        const long before = residentKiB();
        QScrollBar* bar = window.view()->verticalScrollBar();
        const int step = window.view()->viewport()->height();
        int shown = 0;
        for (int screen = 0; (screens < 0 || screen < screens) && screen * step <= bar->maximum(); ++screen)
        {
            bar->setValue(screen * step);
            window.view()->viewport()->grab();
            QElapsedTimer wait;
            wait.start();
            while (wait.elapsed() < 80)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ++shown;
        }
        state.counters["screens"] = shown;
        state.counters["loaded_pictures"] = window.view()->loadedThumbnailCount();
        state.counters["rss_growth_MiB"] = double(residentKiB() - before) / 1024.0;
        state.counters["rss_MiB"] = double(residentKiB()) / 1024.0;
    }
}

// Resident memory after scrolling screen by screen through 400 screens (8,000 of the images),
// every shown screen's pictures loaded: the number of pictures held stays bounded.
void BM_ScrollMemory20000_Ours(benchmark::State& state)
{
    scrollAndMeasure(state, 400);
}

// The same through all 20,000 images: what the scroll adds must not grow with its length.
void BM_FullScrollMemory20000_Ours(benchmark::State& state)
{
    scrollAndMeasure(state, -1);
}

BENCHMARK(BM_Import30Large16Bit_Memory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstPaint20000_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScrollMemory20000_Ours)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FullScrollMemory20000_Ours)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_List20000_Ours)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_List20000_Reference)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
