// The statistics database when its file cannot serve: a path that cannot be opened, a file
// that is no database, a file another program holds. The user is told, nothing hangs and no
// result is lost.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QUuid>
#include <atomic>
#include <memory>

#include <sqlite3.h>

#include "core/ovCore_ImageManager.h"
#include "database/ovAnalyst.h"
#include "database/ovAnalystDataBase.h"
#include "database/ovAnalystViewTab.h"
#include "database/ovAnalystViewer.h"
#include "image/ovImage.h"
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

namespace {
std::unique_ptr<ovImage> inspected(const QString& name, bool ng)
{
    auto image = std::make_unique<ovImage>(cv::Mat(), name);
    image->setName(name);
    image->setId(QUuid::createUuid().toString());
    image->setInspected(true);
    image->setNG(ng);
    image->templateState().usingTemplate = QStringLiteral("TA1");
    image->setProperty("Time_InspectionFinished", QDateTime(QDate(2026, 3, 2), QTime(8, 0)));
    return image;
}

QString groupOf(const QString&)
{
    return QStringLiteral("A");
}

bool anyLineContains(const ovLogCatcher& log, const QString& part, int level)
{
    for (int i = 0; i < log.texts.size(); ++i)
        if (log.levels.at(i) == level && log.texts.at(i).contains(part))
            return true;
    return false;
}

// SQLite's own file layer with its sleep counted: the only way SQLite waits for another
// program's lock is to sleep in it (the busy handler), so a count of 0 proves no statement waited.
std::atomic<int> g_sleeps{0};
sqlite3_vfs* g_plainVfs = nullptr;
sqlite3_vfs g_countingVfs;

int countedSleep(sqlite3_vfs*, int microseconds)
{
    ++g_sleeps;
    return g_plainVfs->xSleep(g_plainVfs, microseconds);
}

void countSqliteSleeps()
{
    if (g_plainVfs)
        return;
    g_plainVfs = sqlite3_vfs_find(nullptr);
    g_countingVfs = *g_plainVfs;
    g_countingVfs.zName = "orvi-test-counting";
    g_countingVfs.pNext = nullptr;
    g_countingVfs.xSleep = countedSleep;
    sqlite3_vfs_register(&g_countingVfs, 1);
}

QMessageBox* shownBox(const QString& text)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget))
            if (box->isVisible() && box->text() == text)
                return box;
    return nullptr;
}
} // namespace

class tst_statisticsdatabase : public QObject
{
    Q_OBJECT
    QString m_folder;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<_ANALYST_INSPECTION_STATUS>("_ANALYST_INSPECTION_STATUS");
        qRegisterMetaType<IMAGE_READY_FOR_INSPECTION>("IMAGE_READY_FOR_INSPECTION");
        m_folder = ovTest::makeTempFolder(QStringLiteral("statsdb"));
        // Before any connection is opened: a connection keeps the file layer it was opened with.
        countSqliteSleeps();
    }

    void unopenableDatabaseNeitherBlocksNorHangs()
    {
        // The program's database folder is a file, so its database cannot be made (a folder in
        // the database's place would be set aside). A remote "Auto Inspection Stopped" arrives
        // while the store is being built and asks for the collector.
        const QString file = ovAnalystDataBase::defaultFilePath();
        const QString folder = QFileInfo(file).absolutePath();
        QDir(folder).removeRecursively();
        QVERIFY(ovTest::writeFile(folder, "not a folder"));
        ovAnalyst::installHandOffs();
        bool requestServed = false;
        QTimer::singleShot(0, this, [&] {
            ovCore_ImageManager::handOffs().updateStatisticsTables();
            requestServed = true;
        });
        ovLogCatcher log;
        ovAnalyst* collector = ovAnalyst::instance();
        QVERIFY(collector && collector->store());
        QVERIFY(!collector->store()->isOpen());
        QTRY_VERIFY(requestServed);
        QVERIFY(anyLineContains(log, QStringLiteral("Statistics DB open error"), 2));
        // The user sees it in a box that does not stop the program.
        QTRY_VERIFY(shownBox(QStringLiteral("Statistics DB open error")));
        QVERIFY(!QApplication::activeModalWidget());
        shownBox(QStringLiteral("Statistics DB open error"))->close();
        QVERIFY(QFileInfo(folder).isFile());
    }

    void damagedDatabaseIsKeptAsideAndTold()
    {
        const QString folder = m_folder + QStringLiteral("/damaged");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/orvi.statistics.sqlite");
        const QByteArray junk = QByteArray("this is no statistics database\n").repeated(200);
        QVERIFY(ovTest::writeFile(path, junk));
        ovLogCatcher log;
        ovAnalystDataBase store(path, nullptr);
        QVERIFY(store.isOpen());
        // The damaged file is kept beside, untouched, and the user is told where.
        const QStringList aside = QDir(folder).entryList({QStringLiteral("orvi.statistics.sqlite.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(folder + QLatin1Char('/') + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), junk);
        QVERIFY(anyLineContains(log, aside.first(), 2));
        // Statistics are recorded again in the new file.
        ovAnalyst collector(&store);
        collector.setGroupOfTemplate(&groupOf);
        auto image = inspected(QStringLiteral("Module01_a.png"), false);
        QCOMPARE(collector.recordTray({image.get()}), 1);
    }

    void lockedDatabaseKeepsResultsWithoutStalling()
    {
        const QString path = m_folder + QStringLiteral("/locked.sqlite");
        {
            ovAnalystDataBase prepared(path, nullptr);
            QVERIFY(prepared.isOpen());
        }
        // Another program holds the file for writing and reading.
        const QString name = QStringLiteral("holder");
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            holder.setDatabaseName(path);
            QVERIFY(holder.open());
            QSqlQuery q(holder);
            QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        }
        ovLogCatcher log;
        ovAnalystDataBase store(path, nullptr);
        ovAnalyst collector(&store);
        collector.setGroupOfTemplate(&groupOf);
        QSignalSpy viewer(&collector, &ovAnalyst::sigUpdateViewer);
        QSignalSpy judged(&collector, &ovAnalyst::sigSetManualGoodOrNG);
        auto image = inspected(QStringLiteral("Module01_a.png"), true);
        image->setProperty("Time_InspectionFinished", QDateTime::currentDateTime().addSecs(-5));
        // The viewer of the day, whose tables must come to agree with the file.
        ovAnalystViewer tables(nullptr, &collector);

        // What a remote "Auto Inspection Stopped" and a remote judgement do: both return while the
        // other program still holds the file, neither having waited for its lock; the remote
        // control sets the image's own status to the judgement at once.
        const int sleepsBefore = g_sleeps;
        collector.recordImages({image.get()});
        collector.slotSetManualGoodOrNG(image.get(), IMAGE_JUDGED_GOOD);
        image->setStatusFlags(ovAnalystFlags::ManualGood);
        image->setNG(false);
        QCOMPARE(collector.keptWrites(), 2);
        QVERIFY(anyLineContains(log, QStringLiteral("in use by another program"), 1));
        // Retries while the file is still held wait no more than the first try.
        QTRY_VERIFY_WITH_TIMEOUT(collector.keptWrites() == 2 && collector.keptWriteTries() >= 2, 30000);
        QCOMPARE(g_sleeps - sleepsBefore, 0);

        // Once the other program lets go, both are written in order.
        {
            QSqlDatabase holder = QSqlDatabase::database(name, false);
            QSqlQuery q(holder);
            QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
            holder.close();
        }
        QSqlDatabase::removeDatabase(name);
        QTRY_COMPARE_WITH_TIMEOUT(collector.keptWrites(), 0, 30000);
        ImageInfo row;
        QVERIFY(store.imageTableInfo(row, image->id()));
        QCOMPARE(row.inspectionResult, int(ANALYST_OVER_KILL));
        QCOMPARE(collector.lastTrayID(), 1);
        // The late judgement reaches the viewer as the stored numbers (the image's state is no
        // longer the one judged): one module, the NG board now an OVER KILL.
        QCOMPARE(judged.count(), 0);
        QVERIFY(viewer.count() >= 3);
        ovAnalystViewTab* tab = tables.tabOfGroup(QStringLiteral("A"));
        QVERIFY(tab);
        QCOMPARE(tab->trayTotals().value(1), (QList<int>{1, 1, 0, 0, 0, 1, 0, 0, 0}));
    }
};

OV_TEST_MAIN(tst_statisticsdatabase)
#include "tst_statisticsdatabase.moc"
