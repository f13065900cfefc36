// How long the window is held by the image library's Import Images of 2,000 pictures (200 of
// them damaged) and by the statistics viewer's "Update Statistics" of a period of 50,000 recorded
// images: the longest and the median stretch the window's event loop did not turn, from the start
// of the work until it is shown. Goal: none over 100 ms on a quiet machine.
#include "benchAnalystTrays.h"
#include "benchHeldClock.h"
#include "benchIsolatedMain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUuid>
#include <sqlite3.h>

#include <opencv2/imgcodecs.hpp>

#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "database/ovAnalyst.h"
#include "database/ovAnalystDataBase.h"
#include "database/ovAnalystViewTab.h"
#include "database/ovAnalystViewer.h"
#include "database/ovDatabase.h"
#include "database/ovDatabase_MainUI.h"
#include "database/ovDatabase_View.h"
#include "database/ovLibraryImport.h"
#include "image/ovImage.h"

namespace {
constexpr int kPictures = 2000;
constexpr int kDamaged = 200;
constexpr int kTrays = 1000;
constexpr int kImagesPerTray = 50;
constexpr int kGroups = 4;

// A folder of small pictures, one in ten cut in half.
QStringList pictureFiles()
{
    static QTemporaryDir dir;
    static QStringList files;
    if (!files.isEmpty())
        return files;
    std::vector<uchar> png;
    for (int i = 0; i < kPictures; ++i)
    {
        cv::imencode(".png", cv::Mat(96, 128, CV_8UC1, cv::Scalar(i % 251)), png);
        const QString path = dir.filePath(QStringLiteral("board%1.png").arg(i, 4, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        const qint64 size = i % (kPictures / kDamaged) == 3 ? qint64(png.size()) / 2 : qint64(png.size());
        file.write(reinterpret_cast<const char*>(png.data()), size);
        files << path;
    }
    return files;
}

void BM_WindowHold_LibraryImport(benchmark::State& state)
{
    const QStringList files = pictureFiles();
    ovDatabase* store = ovDatabase::instance();
    // Not shown: the box that names the refused files at the end would wait for a click.
    ovDatabase_MainUI* window = ovDatabase_MainUI::create(store);
    QApplication::processEvents();
    ovLibraryImport* import = window->importer();
    // The longest of every iteration: the first lists tiles never made before.
    double worst = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        HeldClock clock(state);
        clock.begin();
        import->start(files);
        const double longest = clock.until([import] { return !import->isRunning(); });
        state.PauseTiming();
        worst = std::max(worst, longest);
        state.counters["longest_ms"] = worst;
        state.counters["median_ms"] = clock.median();
        state.counters["imported"] = ovCore_ImageManager::instance()->allImages().size();
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
        store->removeImages(files);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    delete window;
}

// The same import with the library window open on all images: the end of the import lists the
// window's mode again, a tile for every picture. Only the sound pictures, so that no box naming
// refused files waits for a click at the end.
void BM_WindowHold_LibraryImportShown(benchmark::State& state)
{
    QStringList files;
    const QStringList all = pictureFiles();
    for (int i = 0; i < all.size(); ++i)
    {
        if (i % (kPictures / kDamaged) != 3)
            files << all.at(i);
    }
    ovDatabase* store = ovDatabase::instance();
    ovDatabase_MainUI* window = ovDatabase_MainUI::create(store);
    window->resize(1366, 768);
    window->show();
    QApplication::processEvents();
    ovLibraryImport* import = window->importer();
    // The longest of every iteration: the first lists tiles never made before.
    double worst = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        HeldClock clock(state);
        clock.begin();
        import->start(files);
        // Until the window lists every tile again.
        const double longest =
            clock.until([import, window] { return !import->isRunning() && !window->view()->isListing(); });
        state.PauseTiming();
        worst = std::max(worst, longest);
        state.counters["longest_ms"] = worst;
        state.counters["median_ms"] = clock.median();
        state.counters["tiles"] = window->view()->folders().isEmpty() ? 0 : [window] {
            int n = 0;
            for (const auto& f : window->view()->folders())
                n += f.records.size();
            return n;
        }();
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
        store->removeImages(files);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    delete window;
}

// A statistics file of 1,000 trays over the last 29 days with 50 images each.
QString seededStatistics()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("statistics.sqlite"));
    {
        ovAnalystDataBase create(path, nullptr);
    }
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int g = 0; g < kGroups; ++g)
    {
        const QByteArray sql =
            QStringLiteral("INSERT INTO _ANALYST_GROUP_INFO VALUES(%1,'Line %1')").arg(g + 1).toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
        const QByteArray templ =
            QStringLiteral("INSERT INTO _ANALYST_TEMPLATE_INFO VALUES(%1,'Board-%1',%1)").arg(g + 1).toUtf8();
        sqlite3_exec(db, templ.constData(), nullptr, nullptr, nullptr);
    }
    const qint64 start = QDateTime(QDate::currentDate().addDays(-28), QTime(0, 0)).toSecsSinceEpoch();
    const qint64 step = 28LL * 86400 / kTrays;
    insertAnalystTrays(db, kTrays, kImagesPerTray, start, step, [](int i, int k) {
        const int g = (i + k) % kGroups;
        return AnalystImageRow{g + 1, g + 1, k};
    });
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

void BM_WindowHold_Statistics(benchmark::State& state)
{
    const QString path = seededStatistics();
    // A month kept, so that the viewer's start prunes nothing of the file.
    ovSettings::instance()->setValue(QStringLiteral("_ANALYST_DATA_KEEP_PEROID"), 2);
    ovAnalystDataBase store(path, nullptr);
    ovAnalyst collector(&store);
    ovAnalystViewer viewer(nullptr, &collector);
    viewer.resize(1366, 336);
    viewer.show();
    viewer.periodCombo()->setCurrentIndex(2); // "Last 30 Days"
    QApplication::processEvents();
    for (auto _ : state)
    {
        state.PauseTiming();
        HeldClock clock(state);
        clock.begin();
        viewer.updateButton()->click();
        const double longest = clock.until([&viewer] { return !viewer.isUpdating(); });
        state.PauseTiming();
        state.counters["longest_ms"] = longest;
        state.counters["median_ms"] = clock.median();
        int rows = 0;
        for (int i = 0; i < viewer.tabWidget()->count(); ++i)
            rows += viewer.tabOfGroup(QStringLiteral("Line %1").arg(i + 1))
                        ? viewer.tabOfGroup(QStringLiteral("Line %1").arg(i + 1))->shownTrays().size()
                        : 0;
        state.counters["tray_rows"] = rows;
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK(BM_WindowHold_LibraryImport)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_WindowHold_LibraryImportShown)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_WindowHold_Statistics)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
