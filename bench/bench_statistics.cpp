// The statistics database at production size: recording one 500-image tray into a file of
// 100,000 images and 2,000 trays, and the 30-day aggregation the viewer shows. Each is paired
// with plain sqlite3 doing the same rows with prepared statements in one transaction. And keeping
// one result while another program holds the file, with 0, 1,000 and 5,000 results kept already:
// the cost must not grow with what is kept.
#include "benchAnalystTrays.h"
#include "benchIsolatedMain.h"
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <vector>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "database/ovAnalyst.h"
#include "database/ovAnalystDataBase.h"
#include "image/ovImage.h"

namespace {
// Trays times images per tray gives the 100,000 seeded images.
constexpr int kTrays = 2000;
constexpr int kImagesPerTray = 50;
constexpr int kTrayImages = 500;
constexpr int kGroups = 4;
constexpr int kTemplates = 40;
// A fixed moment, so the seeded dates and the queried period keep the same distance whatever day
// the benchmark runs.
const QDateTime kNow(QDate(2026, 6, 30), QTime(12, 0));

QString groupName(int g)
{
    return QStringLiteral("Line %1").arg(g);
}
// The prefix must stay six characters long: BM_RecordTray_Ours cuts it off with mid(6) to get the
// number back.
QString templateName(int t)
{
    return QStringLiteral("Board-%1").arg(t);
}

// One file of 2,000 trays over the last 60 days with 50 images each.
QString seededFile()
{
    static QTemporaryDir dir;
    // A new file for each call, so rows recorded by one run do not enlarge the database of the
    // next. The static folder keeps the files until the process ends.
    static int serial = 0;
    const QString path = dir.filePath(QStringLiteral("stats%1.sqlite").arg(serial++));
    {
        ovAnalystDataBase create(path, nullptr); // the program's tables and indexes
    }
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    // One transaction around all the seeding; otherwise SQLite would commit each insert by itself,
    // which is far slower.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (int g = 0; g < kGroups; ++g)
    {
        const QByteArray sql =
            QStringLiteral("INSERT INTO _ANALYST_GROUP_INFO VALUES(%1,'%2')").arg(g + 1).arg(groupName(g)).toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    for (int t = 0; t < kTemplates; ++t)
    {
        const QByteArray sql = QStringLiteral("INSERT INTO _ANALYST_TEMPLATE_INFO VALUES(%1,'%2',%3)")
                                   .arg(t + 1)
                                   .arg(templateName(t))
                                   .arg(t % kGroups + 1)
                                   .toUtf8();
        sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    const qint64 start = kNow.addDays(-60).toSecsSinceEpoch();
    // 60 days are 5,184,000 seconds, so the step is 2592 seconds, a little over 43 minutes.
    const qint64 step = 60LL * 86400 / kTrays;
    insertAnalystTrays(db, kTrays, kImagesPerTray, start, step, [](int i, int k) {
        // Shifting by the tray number varies the templates from tray to tray, and the group is
        // worked out as in the template table. Tray 3, image 49: 52 % 40 = 12, so template ID 13
        // and group ID 1.
        const int t = (i + k) % kTemplates;
        return AnalystImageRow{t + 1, t % kGroups + 1, k % 10};
    });
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

std::vector<std::unique_ptr<ovImage>> trayImages()
{
    std::vector<std::unique_ptr<ovImage>> images;
    for (int k = 0; k < kTrayImages; ++k)
    {
        // The pictures are empty; only the names, verdicts and properties are filled in. The ID
        // and the finishing time are left to the caller, which renews them every round.
        auto image = std::make_unique<ovImage>(cv::Mat(), QStringLiteral("Module%1_top.png").arg(k % 10));
        image->setName(QStringLiteral("Module%1_top.png").arg(k % 10));
        image->setInspected(true);
        // Images 0, 9, 18 and so on fail, 56 of the 500. The reference writes its verdicts by the
        // same rule.
        image->setNG(k % 9 == 0);
        image->setProperty("UsingTemplate", templateName(k % kTemplates));
        images.push_back(std::move(image));
    }
    return images;
}

void BM_RecordTray_Ours(benchmark::State& state)
{
    ovAnalystDataBase store(seededFile(), nullptr);
    ovAnalyst collector(&store);
    collector.setGroupOfTemplate([](const QString& t) { return groupName(t.mid(6).toInt() % kGroups); });
    auto images = trayImages();
    // Holds plain pointers; the images stay owned by the vector, which must outlive the list.
    QList<ovImage*> list;
    for (auto& i : images)
        list << i.get();
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Each round is an hour after the last, the first at 13:00. The images finish one second
        // apart, so a tray spans 500 seconds and never reaches into the next.
        const QDateTime t = kNow.addSecs(++round * 3600);
        for (int k = 0; k < kTrayImages; ++k)
        {
            // New IDs with the clock stopped, so every round records new images and the cost of
            // making the IDs is not measured.
            images[k]->setId(QUuid::createUuid().toString());
            images[k]->setProperty("Time_InspectionFinished", t.addSecs(k));
        }
        state.ResumeTiming();
        if (collector.recordTray(list) < 0)
            state.SkipWithError("recording failed");
    }
}

void BM_RecordTray_Reference(benchmark::State& state)
{
    const QString path = seededFile();
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_stmt* tray = nullptr;
    sqlite3_stmt* image = nullptr;
    // Both statements are compiled once, before the loop. The tray's ID column is left out so that
    // SQLite assigns it.
    sqlite3_prepare_v2(db, "INSERT INTO _ANALYST_TRAY_INFO (startTime, endTime) VALUES(?,?)", -1, &tray, nullptr);
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO _ANALYST_IMAGE_INFO VALUES(?,?,?,?,?,?,?)", -1, &image, nullptr);
    std::vector<QByteArray> names;
    for (int k = 0; k < kTrayImages; ++k)
        names.push_back(QStringLiteral("Module%1_top.png").arg(k % 10).toUtf8());
    int round = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<QByteArray> ids;
        for (int k = 0; k < kTrayImages; ++k)
            ids.push_back(QUuid::createUuid().toByteArray());
        const qint64 t = kNow.addSecs(++round * 3600).toSecsSinceEpoch();
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(tray, 1, t);
        sqlite3_bind_int64(tray, 2, t + kTrayImages);
        sqlite3_step(tray);
        // A statement must be reset before it can be bound and run again in the next round.
        sqlite3_reset(tray);
        // Read straight after the tray's insert, since the image inserts that follow can change
        // the last row ID.
        const sqlite3_int64 trayID = sqlite3_last_insert_rowid(db);
        for (int k = 0; k < kTrayImages; ++k)
        {
            // SQLITE_STATIC means SQLite keeps the pointer without copying, so ids and names must
            // stay alive and unchanged while the statement uses them.
            sqlite3_bind_text(image, 1, ids[k].constData(), ids[k].size(), SQLITE_STATIC);
            sqlite3_bind_text(image, 2, names[k].constData(), names[k].size(), SQLITE_STATIC);
            sqlite3_bind_int(image, 3, k % kTemplates + 1);
            sqlite3_bind_int(image, 4, k % kGroups + 1);
            sqlite3_bind_int64(image, 5, trayID);
            // 2 marks the images that trayImages() sets as NG, 1 the others.
            sqlite3_bind_int(image, 6, k % 9 == 0 ? 2 : 1);
            sqlite3_bind_int(image, 7, k % 10);
            sqlite3_step(image);
            sqlite3_reset(image);
        }
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
    // Statements go before the connection: sqlite3_close refuses to close while one is still open.
    sqlite3_finalize(tray);
    sqlite3_finalize(image);
    sqlite3_close(db);
}

void BM_Aggregate30Days_Ours(benchmark::State& state)
{
    ovAnalystDataBase store(seededFile(), nullptr);
    const QDateTime from = kNow.addDays(-30);
    for (auto _ : state)
    {
        QList<GroupStatistics> stats;
        store.statisticsOfPeriod(stats, from, kNow);
        // The seeded images are spread over all four groups throughout the 60 days, so a 30-day
        // period must show each of them.
        if (stats.size() != kGroups)
            state.SkipWithError("wrong number of groups");
        benchmark::DoNotOptimize(stats);
    }
}

void BM_Aggregate30Days_Reference(benchmark::State& state)
{
    const QString path = seededFile();
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_stmt* select = nullptr;
    // Takes every tray that overlaps the period, including one that started before it and ended
    // inside it. At 2592 seconds a tray, 30 days hold about 1000 trays, or half of the images.
    sqlite3_prepare_v2(db,
                       "SELECT templateGroupID, trayID, inspectionResult, moduleNumber FROM _ANALYST_IMAGE_INFO WHERE "
                       "trayID IN (SELECT ID FROM _ANALYST_TRAY_INFO WHERE endTime >= ? AND startTime <= ?)",
                       -1, &select, nullptr);
    const qint64 from = kNow.addDays(-30).toSecsSinceEpoch();
    const qint64 to = kNow.toSecsSinceEpoch();
    for (auto _ : state)
    {
        // The same counting into a plain array: group x result.
        long counts[kGroups + 1][10] = {};
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_bind_int64(select, 1, from);
        sqlite3_bind_int64(select, 2, to);
        while (sqlite3_step(select) == SQLITE_ROW)
        {
            const int g = sqlite3_column_int(select, 0);
            const int r = sqlite3_column_int(select, 2);
            // Group IDs start at 1, hence the extra row in the array. The bounds test keeps an
            // unexpected ID or result from writing outside it.
            if (g >= 0 && g <= kGroups && r >= 0 && r < 10)
                counts[g][r] += sqlite3_column_int(select, 1) > 0;
        }
        // Without the reset, binding the period again in the next iteration would fail.
        sqlite3_reset(select);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(counts);
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

// One board of a line, recorded as its own tray while the file is held: kept in the journal.
void BM_KeepResult(benchmark::State& state)
{
    static QTemporaryDir dir;
    static int serial = 0;
    const QString path = dir.filePath(QStringLiteral("kept%1.sqlite").arg(serial++));
    // Opened before the lock is taken below, while the file is still free.
    ovAnalystDataBase store(path, nullptr);
    ovAnalyst collector(&store);
    collector.setGroupOfTemplate([](const QString&) { return groupName(0); });
    // The serial makes the connection name unique to this run, as Qt would replace an earlier
    // connection of the same name.
    const QString holderName = QStringLiteral("holder%1").arg(serial);
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
        holder.setDatabaseName(path);
        holder.open();
        // Qt keeps the named connection open after this block's handle is gone, so the exclusive
        // lock lasts until the ROLLBACK at the end.
        QSqlQuery(holder).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    ovImage image(cv::Mat(), QStringLiteral("Module1_top.png"));
    image.setName(QStringLiteral("Module1_top.png"));
    image.setInspected(true);
    image.setProperty("UsingTemplate", templateName(0));
    int round = 0;
    // Used for both the filling and the timed loop, so the results already kept are of the same
    // kind as the measured ones. Each gets its own ID and a time one second later.
    const auto keepOne = [&] {
        image.setId(QUuid::createUuid().toString());
        image.setProperty("Time_InspectionFinished", kNow.addSecs(++round));
        collector.recordTray({&image});
    };
    // The backlog is built before timing starts.
    for (int i = 0; i < state.range(0); ++i)
        keepOne();
    for (auto _ : state)
        keepOne();
    // Proves that every result went the journal's way: with 5000 kept beforehand and 200 timed,
    // the count must be 5200. A lower count would mean the lock did not hold and something else
    // was measured.
    if (collector.keptWrites() != state.range(0) + int(state.iterations()))
        state.SkipWithError("a result was not kept");
    {
        // False asks for the connection as it is, without opening it. The block ends the handle's
        // life before removeDatabase, which needs the connection to be out of use.
        QSqlDatabase holder = QSqlDatabase::database(holderName, false);
        QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
        holder.close();
    }
    QSqlDatabase::removeDatabase(holderName);
}

// The fixed count limits how far the backlog grows while timed: from 0 to 200, or from 5000 to
// 5200.
BENCHMARK(BM_KeepResult)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(200);
// Fixed at 20 for both sides, so each adds the same 10,000 images to its 100,000 and the two files
// stay comparable in size.
BENCHMARK(BM_RecordTray_Ours)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RecordTray_Reference)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Aggregate30Days_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Aggregate30Days_Reference)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
