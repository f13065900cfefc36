// The statistics database, its collector, the tray tables and the viewer with its CSV export.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUuid>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include <sqlite3.h>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovStoreFaults.h"
#include "database/ovAnalyst.h"
#include "database/ovAnalystDataBase.h"
#include "database/ovAnalystViewTab.h"
#include "database/ovAnalystViewer.h"
#include "image/ovImage.h"
#include "ovTestSupport.h"

Q_DECLARE_METATYPE(QList<int>)

namespace {
// The kill test's writer: trays of this many images; it stops inside the recording after this
// many trays and prints the line.
constexpr int kWriterTrayImages = 200;
constexpr int kWriterTraysBeforeKill = 3;
constexpr const char kWriterInsideRecording[] = "inside a recording\n";

// Reads a file with a connection of its own, as an outside sqlite3 reader would.
struct Reader
{
    QString name = QUuid::createUuid().toString();
    QSqlDatabase db;
    explicit Reader(const QString& path)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.open();
    }
    ~Reader()
    {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    QVariant one(const QString& sql)
    {
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }
    QList<QVariantList> rows(const QString& sql)
    {
        QList<QVariantList> out;
        QSqlQuery q(db);
        q.exec(sql);
        while (q.next())
        {
            QVariantList row;
            for (int c = 0; c < q.record().count(); ++c)
                row << q.value(c);
            out << row;
        }
        return out;
    }
};

// A loaded image as the board inspection leaves it.
std::unique_ptr<ovImage> board(const QString& name, const QString& templ, const QDateTime& finished, int flags = 0,
                               bool ng = false)
{
    auto image = std::make_unique<ovImage>(cv::Mat(), name);
    image->setName(name);
    image->setId(QUuid::createUuid().toString());
    image->setInspected(true);
    image->setStatusFlags(flags);
    image->setNG(ng);
    image->templateState().usingTemplate = templ;
    image->setProperty("Time_InspectionFinished", finished);
    return image;
}

QList<ovImage*> raw(const std::vector<std::unique_ptr<ovImage>>& images)
{
    QList<ovImage*> list;
    for (const auto& i : images)
        list << i.get();
    return list;
}

QString cell(ovAnalystViewTab* tab, int row, int column)
{
    return tab->tableModel()->item(row, column) ? tab->tableModel()->item(row, column)->text() : QString();
}

const QDateTime kDay(QDate(2026, 3, 2), QTime(8, 0));
} // namespace

class tst_statistics : public QObject
{
    Q_OBJECT
    QString m_folder;
    QString freshFile()
    {
        return m_folder + QStringLiteral("/%1.sqlite").arg(QUuid::createUuid().toString(QUuid::Id128));
    }
    // Templates "T<group>..." lie in the group named after their second character.
    static QString groupOf(const QString& templ)
    {
        return templ.startsWith(QLatin1Char('T')) ? templ.mid(1, 1) : QString();
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<_ANALYST_INSPECTION_STATUS>("_ANALYST_INSPECTION_STATUS");
        qRegisterMetaType<IMAGE_READY_FOR_INSPECTION>("IMAGE_READY_FOR_INSPECTION");
        qRegisterMetaType<ovImage*>("ovImage*");
        m_folder = ovTest::makeTempFolder(QStringLiteral("stats"));
    }

    // A second start on the same file keeps the rows and does not repeat the result types.
    void reopeningKeepsRowsAndWritesResultTypesOnce()
    {
        const QString path = freshFile();
        {
            ovAnalystDataBase store(path, nullptr);
            QVERIFY(store.isOpen());
            int tray = -1;
            QVERIFY(store.updateTrayInfoTable(TrayPeriod{kDay, kDay.addSecs(60)}, tray));
            QCOMPARE(tray, 1);
        }
        ovAnalystDataBase again(path, nullptr);
        Reader r(path);
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_INSPECTION_RESULT_TYPE")).toInt(), 9);
        QCOMPARE(r.one(QStringLiteral("SELECT inspectionResultType FROM _ANALYST_INSPECTION_RESULT_TYPE WHERE ID=7"))
                     .toString(),
                 QStringLiteral("ALIGNMENT TO GOOD"));
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TRAY_INFO")).toInt(), 1);
    }

    void namesAreStoredAsGiven_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("quote forging the columns") << QStringLiteral("x', 1, 1, 1, 1, 1) --");
        QTest::newRow("double quote") << QStringLiteral("Module01_\"top\".png");
        QTest::newRow("comment") << QStringLiteral("-- a");
        QTest::newRow("statement end") << QStringLiteral("a; DELETE FROM _ANALYST_IMAGE_INFO;");
        QTest::newRow("apostrophe") << QStringLiteral("O'Brien's board");
    }
    // Names from folders and remote commands go into every table unchanged and cannot
    // rewrite a statement.
    void namesAreStoredAsGiven()
    {
        QFETCH(QString, name);
        const QString path = freshFile();
        ovAnalystDataBase store(path, nullptr);
        ovAnalyst collector(&store);
        collector.setGroupOfTemplate([&](const QString&) { return name + QStringLiteral(" group"); });
        auto image = board(name, name + QStringLiteral(" tmpl"), kDay, 0, true);
        const int tray = collector.recordTray({image.get()});
        QCOMPARE(tray, 1);
        Reader r(path);
        const QList<QVariantList> rows = r.rows(QStringLiteral("SELECT * FROM _ANALYST_IMAGE_INFO"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), image->id());
        QCOMPARE(rows[0][1].toString(), name);
        QCOMPARE(rows[0][4].toInt(), 1);
        QCOMPARE(rows[0][5].toInt(), int(ANALYST_NG));
        QCOMPARE(r.one(QStringLiteral("SELECT templateName FROM _ANALYST_TEMPLATE_INFO")).toString(),
                 name + QStringLiteral(" tmpl"));
        QCOMPARE(r.one(QStringLiteral("SELECT groupName FROM _ANALYST_GROUP_INFO")).toString(),
                 name + QStringLiteral(" group"));
        ImageInfo back;
        QVERIFY(store.imageTableInfo(back, image->id()));
        QCOMPARE(back.imageName, name);
        QList<GroupStatistics> stats;
        store.statisticsFromTray(stats, 1);
        QCOMPARE(stats.size(), 1);
        QCOMPARE(stats[0].groupName, name + QStringLiteral(" group"));
    }

    // A row that fails takes its whole batch back, reports it, and leaves no open
    // transaction holding later writes.
    void failingRowRollsBackItsBatch()
    {
        const QString path = freshFile();
        ovAnalystDataBase store(path, nullptr);
        {
            Reader r(path);
            QSqlQuery q(r.db);
            QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON _ANALYST_IMAGE_INFO WHEN "
                                          "NEW.imageName = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
            QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER refuseGroup BEFORE INSERT ON _ANALYST_GROUP_INFO WHEN "
                                          "NEW.groupName = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        }
        ImageInfo ok, bad;
        ok.imageID = QStringLiteral("{a}");
        ok.imageName = QStringLiteral("fine");
        bad.imageID = QStringLiteral("{b}");
        bad.imageName = QStringLiteral("boom");
        QVERIFY(!store.updateImageInfoTable({ok, bad}));
        QVERIFY(!store.updateGroupInfoTable(
            {GroupInfo{-1, QStringLiteral("first")}, GroupInfo{-1, QStringLiteral("boom")}}));
        // The next write commits on its own and is seen by another connection.
        QVERIFY(store.updateImageInfoTable({ok}));
        Reader r(path);
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_IMAGE_INFO")).toInt(), 1);
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_GROUP_INFO")).toInt(), 0);

        // A recording whose image step fails leaves no tray, group or template behind.
        ovAnalyst collector(&store);
        collector.setGroupOfTemplate(&groupOf);
        auto good = board(QStringLiteral("Module01_a.png"), QStringLiteral("TA1"), kDay);
        auto boom = board(QStringLiteral("boom"), QStringLiteral("TA1"), kDay);
        QCOMPARE(collector.recordTray({good.get(), boom.get()}), -1);
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TRAY_INFO")).toInt(), 0);
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TEMPLATE_INFO")).toInt(), 0);
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_IMAGE_INFO")).toInt(), 1);
    }

    // Batches: what qualifies, one template/group row per name, the period, tray reuse.
    void recordingBuildsTheDescribedRows()
    {
        const QString path = freshFile();
        ovAnalystDataBase store(path, nullptr);
        ovAnalyst collector(&store);
        collector.setGroupOfTemplate(&groupOf);
        std::vector<std::unique_ptr<ovImage>> images;
        images.push_back(board(QStringLiteral("Module02_a.png"), QStringLiteral("TA1"), kDay.addSecs(30)));
        images.push_back(board(QStringLiteral("Module01_a.png"), QStringLiteral("TA1"), kDay, 0, true));
        images.push_back(board(QStringLiteral("Module03_a.png"), QStringLiteral("TA2"), kDay.addSecs(90),
                               ovAnalystFlags::AlignmentError));
        images.push_back(
            board(QStringLiteral("x_b.png"), QStringLiteral("TB1"), kDay.addSecs(10), ovAnalystFlags::ManualGood));
        images.push_back(board(QStringLiteral("nogroup.png"), QStringLiteral("outside"), kDay.addSecs(-500)));
        images.push_back(board(QStringLiteral("notemplate.png"), QString(), kDay.addSecs(-500)));
        images.push_back(board(QStringLiteral("uninspected.png"), QStringLiteral("TA1"), kDay.addSecs(-500)));
        images.back()->setInspected(false);

        QCOMPARE(collector.recordTray(raw(images)), 1);
        QCOMPARE(collector.lastGroupName(), QStringLiteral("B"));
        Reader r(path);
        QCOMPARE(r.rows(QStringLiteral("SELECT ID, groupName FROM _ANALYST_GROUP_INFO ORDER BY ID")),
                 (QList<QVariantList>{{1, QStringLiteral("A")}, {2, QStringLiteral("B")}}));
        QCOMPARE(r.rows(QStringLiteral("SELECT ID, templateName, groupID FROM _ANALYST_TEMPLATE_INFO ORDER BY ID")),
                 (QList<QVariantList>{
                     {1, QStringLiteral("TA1"), 1}, {2, QStringLiteral("TA2"), 1}, {3, QStringLiteral("TB1"), 2}}));
        QCOMPARE(r.rows(QStringLiteral("SELECT startTime, endTime FROM _ANALYST_TRAY_INFO")),
                 (QList<QVariantList>{{kDay.toSecsSinceEpoch(), kDay.addSecs(90).toSecsSinceEpoch()}}));
        QCOMPARE(r.rows(QStringLiteral("SELECT imageName, templateID, templateGroupID, trayID, inspectionResult, "
                                       "moduleNumber FROM _ANALYST_IMAGE_INFO ORDER BY imageName")),
                 (QList<QVariantList>{{QStringLiteral("Module01_a.png"), 1, 1, 1, 2, 1},
                                      {QStringLiteral("Module02_a.png"), 1, 1, 1, 1, 2},
                                      {QStringLiteral("Module03_a.png"), 2, 1, 1, 5, 3},
                                      {QStringLiteral("x_b.png"), 3, 2, 1, 3, -1}}));

        // The same batch again: same tray, rows replaced, IDs kept.
        QCOMPARE(collector.recordTray(raw(images)), 1);
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_IMAGE_INFO")).toInt(), 4);
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TEMPLATE_INFO")).toInt(), 3);

        // A longer batch enclosing that one tray reuses it and widens its period, so period
        // queries still find its images.
        images.push_back(board(QStringLiteral("Module04_a.png"), QStringLiteral("TA1"), kDay.addDays(2)));
        QCOMPARE(collector.recordTray(raw(images)), 1);
        QCOMPARE(r.rows(QStringLiteral("SELECT startTime, endTime FROM _ANALYST_TRAY_INFO")),
                 (QList<QVariantList>{{kDay.toSecsSinceEpoch(), kDay.addDays(2).toSecsSinceEpoch()}}));
        QList<GroupStatistics> stats;
        store.statisticsOfPeriod(stats, kDay.addDays(2).addSecs(-1), kDay.addDays(3));
        QCOMPARE(stats.size(), 2);

        // A template moved to another group keeps its ID and points to the new group; a case
        // variant of a template name in one batch finds the first spelling's IDs.
        auto moved = board(QStringLiteral("Module09_m.png"), QStringLiteral("TB1"), kDay.addDays(5));
        collector.setGroupOfTemplate(
            [](const QString& t) { return t.toUpper() == QLatin1String("TB1") ? QStringLiteral("A") : QString(); });
        auto variant = board(QStringLiteral("Module08_m.png"), QStringLiteral("tb1"), kDay.addDays(5));
        QCOMPARE(collector.recordTray({moved.get(), variant.get()}), 2);
        QCOMPARE(r.rows(QStringLiteral("SELECT ID, groupID FROM _ANALYST_TEMPLATE_INFO WHERE templateName='TB1'")),
                 (QList<QVariantList>{{3, 1}}));
        QCOMPARE(r.rows(QStringLiteral(
                     "SELECT templateID, templateGroupID FROM _ANALYST_IMAGE_INFO WHERE imageName='Module08_m.png'")),
                 (QList<QVariantList>{{3, 1}}));
    }

    // Nothing that qualifies: no tray row at all (it could never be found or pruned).
    void nothingQualifiedWritesNothing()
    {
        const QString path = freshFile();
        ovAnalystDataBase store(path, nullptr);
        ovAnalyst collector(&store);
        collector.setGroupOfTemplate(&groupOf);
        auto outside = board(QStringLiteral("a.png"), QStringLiteral("outside"), kDay);
        QSignalSpy refresh(&collector, &ovAnalyst::sigUpdateViewer);
        QCOMPARE(collector.recordTray({}), -1);
        collector.recordImages({outside.get()});
        QCOMPARE(collector.lastTrayID(), -1);
        QCOMPARE(refresh.count(), 1);
        Reader r(path);
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TRAY_INFO")).toInt(), 0);
        int tray = 7;
        QVERIFY(!store.updateTrayInfoTable(TrayPeriod{}, tray));
        QCOMPARE(tray, 7);
    }

    // Aggregation: groups in ascending ID whatever the row order, trays overlapping the
    // period counted whole, results outside the counters skipped.
    void aggregationCountsPerGroupTrayAndModule()
    {
        const QString path = freshFile();
        ovAnalystDataBase store(path, nullptr);
        Reader r(path);
        QSqlQuery q(r.db);
        QVERIFY(q.exec(QStringLiteral("INSERT INTO _ANALYST_GROUP_INFO VALUES(1,'one'),(2,'two')")));
        const qint64 t0 = kDay.toSecsSinceEpoch();
        QVERIFY(q.exec(QStringLiteral("INSERT INTO _ANALYST_TRAY_INFO VALUES(5,%1,%2),(6,%3,%4)")
                           .arg(t0 - 3600)
                           .arg(t0 + 60)
                           .arg(t0 + 7200)
                           .arg(t0 + 7300)));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO _ANALYST_IMAGE_INFO VALUES"
                                      "('a','a',1,2,5,1,3),('b','b',1,1,5,6,-1),('c','c',1,2,5,2,3),"
                                      "('d','d',1,2,5,42,3),('e','e',1,2,6,1,1),('f','f',1,9,5,1,1)")));
        QList<GroupStatistics> stats;
        store.statisticsOfPeriod(stats, kDay, kDay.addSecs(3600));
        QCOMPARE(stats.size(), 3);
        QCOMPARE(stats[0].groupName, QStringLiteral("one"));
        QCOMPARE(stats[0].trayModuleCounts.keys(), QList<int>{5});
        QCOMPARE(stats[0].trayModuleCounts[5][-1], (QList<int>{0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
        QCOMPARE(stats[1].groupName, QStringLiteral("two"));
        QCOMPARE(stats[1].trayModuleCounts[5][3], (QList<int>{0, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(stats[1].trayPeriods[5].startTime, kDay.addSecs(-3600));
        QCOMPARE(stats[2].groupName, QString()); // a group ID without a row
        stats.clear();
        store.statisticsFromTray(stats, -3);
        QCOMPARE(stats.size(), 3);
        QCOMPARE(stats[1].trayModuleCounts.keys(), (QList<int>{5, 6}));

        QMultiMap<QString, int> templates;
        QVERIFY(q.exec(QStringLiteral("INSERT INTO _ANALYST_TEMPLATE_INFO VALUES(4,'tm',2)")));
        store.templateNameIDInfo(templates, QString());
        QCOMPARE(templates.values(QStringLiteral("tm")), (QList<int>{2, 4}));
        ImageInfo untouched;
        untouched.imageName = QStringLiteral("keep");
        QVERIFY(!store.imageTableInfo(untouched, QStringLiteral("missing")));
        QCOMPARE(untouched.imageName, QStringLiteral("keep"));
        QVERIFY(!store.updateInspectionResult(QStringLiteral("a"), 0));
        QVERIFY(!store.updateInspectionResult(QStringLiteral("a"), 10));
        QVERIFY(store.updateInspectionResult(QStringLiteral("missing"), 3));
    }

    void removingAndClearing()
    {
        const QString path = freshFile();
        ovAnalystDataBase store(path, nullptr);
        ovAnalyst collector(&store);
        collector.setGroupOfTemplate(&groupOf);
        auto old = board(QStringLiteral("Module01_a.png"), QStringLiteral("TA1"), kDay.addDays(-3));
        auto recent = board(QStringLiteral("Module02_a.png"), QStringLiteral("TA1"), kDay);
        QCOMPARE(collector.recordTray({old.get()}), 1);
        QCOMPARE(collector.recordTray({recent.get()}), 2);
        Reader r(path);
        collector.slotRemoveRecords(QDateTime(), QDateTime());
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TRAY_INFO")).toInt(), 2);
        QSignalSpy refresh(&collector, &ovAnalyst::sigUpdateViewer);
        collector.removeRecordsAndRefresh(kDay.addDays(-1), QDateTime());
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(refresh.at(0).at(0).toBool(), true);
        QCOMPARE(r.rows(QStringLiteral("SELECT ID FROM _ANALYST_TRAY_INFO")), (QList<QVariantList>{{2}}));
        QCOMPARE(r.rows(QStringLiteral("SELECT imageName FROM _ANALYST_IMAGE_INFO")),
                 (QList<QVariantList>{{QStringLiteral("Module02_a.png")}}));
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TEMPLATE_INFO")).toInt(), 1);
        collector.slotRemoveRecords(QDateTime(), kDay);
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TRAY_INFO")).toInt(), 0);

        collector.slotClearAllTables();
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_GROUP_INFO")).toInt(), 0);
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_INSPECTION_RESULT_TYPE")).toInt(), 9);
        QCOMPARE(collector.recordTray({old.get()}), 1);
    }

    void moduleNumbers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("module");
        QTest::newRow("number") << "Module07_top.png" << 7;
        QTest::newRow("zero") << "Module0_a.png" << 0;
        QTest::newRow("negative") << "Module-3_a.png" << -1;
        QTest::newRow("three parts") << "Tray12_Module3_x.png" << -1;
        QTest::newRow("six characters") << "Module_top.png" << -1;
        QTest::newRow("one part") << "Module07.png" << -1;
        QTest::newRow("letters") << "Moduleab_x.png" << -1;
        QTest::newRow("empty second part") << "Board_42_" << -1;
    }
    void moduleNumbers()
    {
        QFETCH(QString, name);
        QFETCH(int, module);
        QCOMPARE(ovAnalyst::moduleNumberOf(name), module);
    }

    void resultTypes_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("ng");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("judgement");
        QTest::addColumn<int>("atRecording");
        QTest::addColumn<int>("afterJudgement");
        using namespace ovAnalystFlags;
        QTest::newRow("good judged NG") << 0 << false << 1 << 16 << 1 << 4;
        QTest::newRow("good judged GOOD") << 0 << false << 1 << 8 << 1 << 0;
        QTest::newRow("NG judged GOOD") << 0 << true << 2 << 8 << 2 << 3;
        QTest::newRow("manual good judged NG") << ManualGood << true << 3 << 16 << 3 << 2;
        QTest::newRow("manual good judged GOOD") << ManualGood << true << 3 << 8 << 3 << 0;
        QTest::newRow("manual NG judged GOOD") << ManualNG << false << 4 << 8 << 4 << 1;
        QTest::newRow("alignment judged GOOD") << AlignmentError << false << 5 << 8 << 5 << 7;
        QTest::newRow("alignment judged NG") << AlignmentError << false << 5 << 16 << 5 << 8;
        QTest::newRow("alignment to NG judged GOOD") << 0 << true << 8 << 8 << 2 << 7;
        QTest::newRow("alignment to GOOD judged NG") << 0 << false << 7 << 16 << 1 << 8;
        QTest::newRow("no object") << NoObject << false << 6 << 8 << 6 << 0;
        QTest::newRow("no template alone") << NoTemplate << false << 9 << 8 << 9 << 0;
        QTest::newRow("unknown bits") << 0x40 << false << 9 << 16 << 9 << 0;
    }
    void resultTypes()
    {
        QFETCH(int, flags);
        QFETCH(bool, ng);
        QFETCH(int, stored);
        QFETCH(int, judgement);
        QFETCH(int, atRecording);
        QFETCH(int, afterJudgement);
        QCOMPARE(ovAnalyst::resultAtRecording(flags, ng), atRecording);
        QCOMPARE(ovAnalyst::resultAfterJudgement(flags, ng, stored, judgement), afterJudgement);
    }

    // A board whose verdict turned by hand after it was recorded: an inspection's GOOD or NG
    // follows it; an operator's judgement and the alignment results stay as stored.
    void resultAfterVerdictChange_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("ng");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("after");
        using namespace ovAnalystFlags;
        QTest::newRow("GOOD turned NG") << 0 << true << 1 << 2;
        QTest::newRow("NG turned GOOD") << 0 << false << 2 << 1;
        QTest::newRow("GOOD still GOOD") << 0 << false << 1 << 0;
        QTest::newRow("over kill stays") << 0 << true << 3 << 0;
        QTest::newRow("under kill stays") << 0 << false << 4 << 0;
        QTest::newRow("alignment to GOOD stays") << 0 << true << 7 << 0;
        QTest::newRow("manual GOOD board") << ManualGood << false << 1 << 0;
        QTest::newRow("alignment error") << AlignmentError << true << 1 << 0;
    }
    void resultAfterVerdictChange()
    {
        QFETCH(int, flags);
        QFETCH(bool, ng);
        QFETCH(int, stored);
        QFETCH(int, after);
        QCOMPARE(ovAnalyst::resultAfterVerdictChange(flags, ng, stored), after);
    }

    // The remote judgement through the image manager's hand-off stores the new result and
    // tells the viewer the result before it; an image never recorded takes none.
    void judgementStoresAndAnnounces()
    {
        const QString path = freshFile();
        ovAnalystDataBase store(path, nullptr);
        ovAnalyst collector(&store);
        collector.setGroupOfTemplate(&groupOf);
        QStringList warnings;
        collector.setWarningSink([&](const QString&, const QString& text) { warnings << text; });
        auto image = board(QStringLiteral("Module01_a.png"), QStringLiteral("TA1"), kDay, 0, true);
        auto stranger = board(QStringLiteral("Module02_a.png"), QStringLiteral("TA1"), kDay, 0, true);
        QCOMPARE(collector.recordTray({image.get()}), 1);
        QSignalSpy judged(&collector, &ovAnalyst::sigSetManualGoodOrNG);
        collector.slotSetManualGoodOrNG(stranger.get(), IMAGE_JUDGED_GOOD);
        collector.slotSetManualGoodOrNG(nullptr, IMAGE_JUDGED_GOOD);
        collector.slotSetManualGoodOrNG(image.get(), IMAGE_JUDGED_NG); // already NG: no change
        QCOMPARE(judged.count(), 0);
        collector.slotSetManualGoodOrNG(image.get(), IMAGE_JUDGED_GOOD);
        QCOMPARE(judged.count(), 1);
        QCOMPARE(judged.at(0).at(1).value<_ANALYST_INSPECTION_STATUS>(), ANALYST_NG);
        ImageInfo row;
        QVERIFY(store.imageTableInfo(row, image->id()));
        QCOMPARE(row.inspectionResult, int(ANALYST_OVER_KILL));
        // The remote control then marks the image manually GOOD; NG again stores NG.
        image->setStatusFlags(ovAnalystFlags::ManualGood);
        collector.slotSetManualGoodOrNG(image.get(), IMAGE_JUDGED_NG);
        QVERIFY(store.imageTableInfo(row, image->id()));
        QCOMPARE(row.inspectionResult, int(ANALYST_NG));
        QVERIFY(warnings.isEmpty());

        // A store that refuses the write, whatever its error (here a trigger of another program),
        // keeps the judgement and keeps it in sight until it is written; nothing is announced for
        // it meanwhile. A trigger is no part of the shape ORVI writes: the file is set aside whole
        // and the judgement written into a new one that holds every result the file held.
        {
            Reader r(path);
            QSqlQuery q(r.db);
            QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER frozen BEFORE UPDATE ON _ANALYST_IMAGE_INFO BEGIN SELECT "
                                          "RAISE(ABORT, 'frozen'); END")));
        }
        image->setStatusFlags(ovAnalystFlags::ManualNG);
        collector.slotSetManualGoodOrNG(image.get(), IMAGE_JUDGED_GOOD);
        QVERIFY(warnings.isEmpty());
        QCOMPARE(judged.count(), 2);
        QVERIFY(collector.keptWrites() >= 1);
        QCOMPARE(ovStoreFaults::current().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(collector.keptWrites(), 0, 30000);
        QVERIFY(store.imageTableInfo(row, image->id()));
        QCOMPARE(row.inspectionResult, int(ANALYST_GOOD));
        QCOMPARE(judged.count(), 2);
        QVERIFY(ovStoreFaults::current().isEmpty());
        const QFileInfo file(path);
        const QStringList aside =
            QDir(file.absolutePath()).entryList({file.fileName() + QStringLiteral(".damaged-*")}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        {
            Reader r(path);
            QSqlQuery q(r.db);
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger'")) && q.next());
            QCOMPARE(q.value(0).toInt(), 0);
        }
    }

    // --- tray table

    void trayTableCountsModules()
    {
        GroupStatistics g;
        g.groupName = QStringLiteral("G");
        auto counters = [](std::initializer_list<std::pair<int, int>> places) {
            QList<int> c{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            for (auto p : places)
                c[p.first] = p.second;
            return c;
        };
        g.trayModuleCounts[3][1] = counters({{1, 2}});
        g.trayModuleCounts[3][2] = counters({{1, 1}, {2, 1}});
        g.trayModuleCounts[3][3] = counters({{6, 1}});
        g.trayModuleCounts[3][4] = counters({{3, 1}, {7, 1}});
        g.trayPeriods[3] = TrayPeriod{kDay, kDay.addSecs(65)};
        ovAnalystViewTab tab;
        tab.addGroupStatistics(GroupStatistics());
        QCOMPARE(tab.tableModel()->columnCount(), 0);
        tab.addGroupStatistics(g);
        QCOMPARE(tab.trayTotals()[3], (QList<int>{3, 2, 1, 3, 1, 1, 0, 1, 1}));
        QCOMPARE(cell(&tab, 0, 0), QStringLiteral("Tray3"));
        QCOMPARE(cell(&tab, 0, 1), QStringLiteral("2026/3/02 08:00:00"));
        QCOMPARE(cell(&tab, 0, 5), QStringLiteral("1"));
        // The same tray again (reused or fetched twice): one row, totals not doubled.
        tab.addGroupStatistics(g);
        QCOMPARE(tab.tableModel()->rowCount(), 1);
        QCOMPARE(tab.trayTotals()[3], (QList<int>{3, 2, 1, 3, 1, 1, 0, 1, 1}));
        QCOMPARE(cell(&tab, 0, 4), QStringLiteral("2"));

        // A manual NG on a GOOD image of the good module 1 turns it NG.
        auto image = board(QStringLiteral("Module01_a.png"), QStringLiteral("TA1"), kDay);
        tab.applyManualJudgement(3, 1, image.get(), ANALYST_GOOD, IMAGE_JUDGED_NG);
        QCOMPARE(tab.trayTotals()[3], (QList<int>{3, 1, 2, 2, 1, 1, 1, 1, 1}));
        QCOMPARE(cell(&tab, 0, 9), QStringLiteral("1"));
        // A module or tray the table does not show is left alone.
        tab.applyManualJudgement(3, 77, image.get(), ANALYST_GOOD, IMAGE_JUDGED_NG);
        tab.applyManualJudgement(9, 1, image.get(), ANALYST_GOOD, IMAGE_JUDGED_NG);
        QCOMPARE(tab.trayTotals()[3], (QList<int>{3, 1, 2, 2, 1, 1, 1, 1, 1}));
        // The ALIGNMENT TO GOOD image of module 4 judged NG: module 4 turns NG, the image's NG
        // flag is set.
        tab.applyManualJudgement(3, 4, image.get(), ANALYST_ALIGNMENT_TO_GOOD, IMAGE_JUDGED_NG);
        QCOMPARE(tab.trayTotals()[3], (QList<int>{3, 0, 3, 2, 1, 1, 1, 1, 1}));
        QVERIFY(image->isNG());
        // A judgement the image's state does not allow changes nothing.
        image->setStatusFlags(ovAnalystFlags::ManualGood);
        tab.applyManualJudgement(3, 4, image.get(), ANALYST_OVER_KILL, IMAGE_JUDGED_GOOD);
        QCOMPARE(tab.trayTotals()[3], (QList<int>{3, 0, 3, 2, 1, 1, 1, 1, 1}));
        // Module 4's OVER KILL image judged NG.
        tab.applyManualJudgement(3, 4, image.get(), ANALYST_OVER_KILL, IMAGE_JUDGED_NG);
        QCOMPARE(tab.trayTotals()[3], (QList<int>{3, 0, 3, 2, 2, 0, 1, 1, 1}));
    }

    // --- viewer

    void periods_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::newRow("today") << 0 << QDate(2026, 3, 4) << QDate(2026, 3, 4);
        QTest::newRow("last 7 days") << 1 << QDate(2026, 3, 4) << QDate(2026, 2, 26);
        QTest::newRow("last 30 days") << 2 << QDate(2026, 3, 4) << QDate(2026, 2, 3);
        QTest::newRow("this week on a Monday") << 3 << QDate(2026, 3, 2) << QDate(2026, 3, 2);
        QTest::newRow("this week on a Sunday") << 3 << QDate(2026, 3, 8) << QDate(2026, 3, 2);
        QTest::newRow("this month") << 4 << QDate(2026, 3, 17) << QDate(2026, 3, 1);
        QTest::newRow("unknown") << 9 << QDate(2026, 3, 17) << QDate(2026, 3, 17);
    }
    void periods()
    {
        QFETCH(int, index);
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QCOMPARE(ovAnalystViewer::periodStart(index, today), QDateTime(from, QTime(0, 0)));
    }

    void keepCutOffs()
    {
        const QDate today(2026, 3, 31);
        QCOMPARE(ovAnalystViewer::keepCutOff(0, today), QDateTime(today, QTime(0, 0)));
        QCOMPARE(ovAnalystViewer::keepCutOff(1, today), QDateTime(QDate(2026, 3, 25), QTime(0, 0)));
        QCOMPARE(ovAnalystViewer::keepCutOff(2, today), QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    }

    void summaryAndCsvTexts()
    {
        QMap<int, QList<int>> totals;
        totals[1] = {3, 2, 1, 5, 1, 0, 0, 2, 0};
        QCOMPARE(ovAnalystViewer::summaryText(QStringLiteral("G"), totals),
                 QStringLiteral(
                     "G\nTotal(M)     3\nGood(M)    2 (66.6667%)\nNg(M)        1 (33.3333%)\nTotal "
                     "Images:\nGood [5],  NG [1],  Overkill [0],  Underkill [0],  Alignment [2],  NoObject [0]\n"));
        QMap<int, QList<int>> empty;
        empty[4] = {0, 0, 0, 0, 0, 0, 0, 0, 3};
        QVERIFY(ovAnalystViewer::summaryText(QStringLiteral("G"), empty)
                    .contains(QStringLiteral("Total(M)     0\nGood(M)    0 (0)\nNG(M)      0 (0)\n")));

        QMap<int, TrayPeriod> periods;
        periods[1] = TrayPeriod{kDay, kDay.addSecs(61)};
        QCOMPARE(
            ovAnalystViewer::csvBlock(QStringLiteral("Group A"), totals, periods),
            QStringLiteral("Group A\nTrayID, Start Time, EndTime, Total(M), Good(M), NG(M), Good, NG, Overkill, "
                           "Underkill, AlignmentError, No Object\n1,2026-03-02 08-00-00,2026-03-02 08-01-01,3,2,1,5,"
                           "1,0,0,2,0\nTotal(M)     3\nGood(M)    2 (66.6667%)\nNG(M)        1 (33.3333%)\n\n\n\n"));
        QVERIFY(ovAnalystViewer::csvBlock(QStringLiteral("G"), empty, {})
                    .contains(QStringLiteral(
                        "\n4,,,0,0,0,0,0,0,0,0,3\nTotal(M)     0\nGood(M)    0 (0)\nNG(M)      0 (0)\n")));
    }

    void csvFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Line 3 boards"
                               << "Line 3 boards";
        QTest::newRow("formula") << "=HYPERLINK(\"x\")"
                                 << "\"'=HYPERLINK(\"\"x\"\")\"";
        QTest::newRow("plus") << "+1"
                              << "'+1";
        QTest::newRow("minus") << "-2"
                               << "'-2";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::newRow("line break") << "a\nb"
                                    << "\"a\nb\"";
    }
    void csvFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(ovAnalystViewer::csvField(text), field);
    }

    // The viewer end to end on its own store: a recording adds its group's tab, a judgement
    // adjusts the image's own tray even after a later tray was recorded, the export writes
    // every tab and reports a file it cannot write.
    void viewerFollowsTheCollector()
    {
        const QString path = freshFile();
        ovAnalystDataBase store(path, nullptr);
        ovAnalyst collector(&store);
        collector.setGroupOfTemplate(&groupOf);
        const QDateTime now = QDateTime::currentDateTime();
        auto first = board(QStringLiteral("Module01_a.png"), QStringLiteral("TA1"), now.addSecs(-20));
        auto second = board(QStringLiteral("Module02_b.png"), QStringLiteral("TB1"), now.addSecs(-10), 0, true);
        ovAnalystViewer viewer(nullptr, &collector);
        QStringList warnings;
        viewer.setWarningSink([&](const QString&, const QString& text) { warnings << text; });
        QCOMPARE(viewer.tabWidget()->count(), 0);
        collector.recordImages({first.get()});
        collector.recordImages({second.get()});
        QCOMPARE(viewer.tabWidget()->count(), 2);
        QCOMPARE(viewer.tabWidget()->tabText(viewer.tabWidget()->currentIndex()), QStringLiteral("B"));
        QVERIFY(viewer.summary()->toPlainText().startsWith(QStringLiteral("B\nTotal(M)     1\n")));
        // A failed recording adds no duplicate rows.
        collector.recordImages({});
        QCOMPARE(viewer.tabOfGroup(QStringLiteral("A"))->tableModel()->rowCount(), 1);

        collector.slotSetManualGoodOrNG(first.get(), IMAGE_JUDGED_NG);
        ovAnalystViewTab* a = viewer.tabOfGroup(QStringLiteral("A"));
        QCOMPARE(a->trayTotals().value(1), (QList<int>{1, 0, 1, 0, 0, 0, 1, 0, 0}));
        QCOMPARE(viewer.tabOfGroup(QStringLiteral("B"))->trayTotals().value(2),
                 (QList<int>{1, 0, 1, 0, 1, 0, 0, 0, 0}));
        QVERIFY(viewer.summary()->toPlainText().startsWith(QStringLiteral("A\n")));

        // A full refresh shows the same numbers from the database.
        viewer.slotApplieChangedStatisticsParams();
        QTRY_VERIFY(!viewer.isUpdating());
        QCOMPARE(viewer.tabOfGroup(QStringLiteral("A"))->trayTotals().value(1),
                 (QList<int>{1, 0, 1, 0, 0, 0, 1, 0, 0}));

        const QString csv = m_folder + QStringLiteral("/all.csv");
        QString error;
        QVERIFY(viewer.exportToFile(csv, false, &error));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text.count(QStringLiteral("TrayID, Start Time")), 2);
        QVERIFY(text.startsWith(QStringLiteral("A\n")));
        QVERIFY(text.contains(QStringLiteral("\n\n\n\nB\n")));
        QVERIFY(!viewer.exportToFile(m_folder + QStringLiteral("/missing/folder/x.csv"), false, &error));
        QVERIFY(!error.isEmpty());

        // The period's end before its start is refused and leaves the tabs.
        viewer.toEditor()->setDateTime(viewer.fromEditor()->dateTime().addSecs(-1));
        viewer.slotApplieChangedStatisticsParams();
        QCOMPARE(warnings,
                 QStringList{QStringLiteral("Start date time is larger than end date time, please check it.")});
        QCOMPARE(viewer.tabWidget()->count(), 2);
    }

    void updateReadsBesideTheWindow_data()
    {
        QTest::addColumn<int>("secondPeriod");
        QTest::addColumn<QStringList>("groups");
        // One click on "Today"; a second click on the same period while it is read; a second
        // click on "Last 7 Days" while "Today" is read, which is then shown instead.
        QTest::newRow("one click") << -1 << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        QTest::newRow("same period again") << 0 << QStringList{QStringLiteral("A"), QStringLiteral("B")};
        QTest::newRow("another period") << 1 << QStringList{QStringLiteral("A"), QStringLiteral("B")};
    }

    // "Update Statistics" reads the period and lays its tables out beside the window: while the
    // read is held the button says it is busy, the tables shown stay, the window answers, and a
    // tray recorded meanwhile is not lost; once in, the tables count what the file holds for the
    // period last asked for.
    void updateReadsBesideTheWindow()
    {
        QFETCH(int, secondPeriod);
        QFETCH(QStringList, groups);
        const QString path = freshFile();
        ovAnalystDataBase store(path, nullptr);
        ovAnalyst collector(&store);
        collector.setGroupOfTemplate(&groupOf);
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(12, 0));
        std::vector<std::unique_ptr<ovImage>> boards;
        boards.push_back(board(QStringLiteral("Module01_old.png"), QStringLiteral("TA1"), yesterday));
        boards.push_back(
            board(QStringLiteral("Module02_old.png"), QStringLiteral("TA1"), yesterday.addSecs(5), 0, true));
        collector.recordImages({boards[0].get(), boards[1].get()});
        boards.push_back(board(QStringLiteral("Module01_b.png"), QStringLiteral("TB1"), now.addSecs(-30)));
        collector.recordImages({boards[2].get()});
        // Kept for a week, so that the viewer's start keeps yesterday's tray.
        ovSettings::instance()->setValue(QStringLiteral("_ANALYST_DATA_KEEP_PEROID"), 1);
        const std::shared_ptr<void> keepPeriod(
            nullptr, [](void*) { ovSettings::instance()->remove(QStringLiteral("_ANALYST_DATA_KEEP_PEROID")); });
        ovAnalystViewer viewer(nullptr, &collector);
        viewer.show();
        QTRY_VERIFY(!viewer.isUpdating());
        viewer.periodCombo()->setCurrentIndex(0);
        QTest::mouseClick(viewer.updateButton(), Qt::LeftButton);
        QTRY_VERIFY(!viewer.isUpdating());
        QCOMPARE(viewer.tabWidget()->count(), 1);
        QVERIFY(viewer.tabOfGroup(QStringLiteral("B")));
        const QString idle = viewer.updateButton()->text();
        const QPointer<ovAnalystViewTab> tabB = viewer.tabOfGroup(QStringLiteral("B"));
        const QPointer<QAbstractItemModel> tableB = tabB->model();

        auto gate = std::make_shared<QSemaphore>();
        auto started = std::make_shared<QSemaphore>();
        viewer.readPool()->start([gate, started] {
            started->release();
            gate->acquire();
        });
        QVERIFY(QTest::qWaitFor([started] { return started->available() > 0; }, 60000));
        QTest::mouseClick(viewer.updateButton(), Qt::LeftButton);
        QVERIFY(viewer.isUpdating());
        QVERIFY(viewer.updateButton()->text() != idle);
        bool ticked = false;
        QTimer::singleShot(0, [&ticked] { ticked = true; });
        QTRY_VERIFY(ticked);
        // The tables shown stay until the read is in.
        QCOMPARE(viewer.tabWidget()->count(), 1);
        if (secondPeriod >= 0)
        {
            viewer.periodCombo()->setCurrentIndex(secondPeriod);
            QTest::mouseClick(viewer.updateButton(), Qt::LeftButton);
            QVERIFY(viewer.isUpdating());
        }
        // A tray of group A recorded today while the read waits.
        boards.push_back(board(QStringLiteral("Module03_c.png"), QStringLiteral("TA2"), now.addSecs(-5)));
        collector.recordImages({boards.back().get()});
        gate->release();
        QTRY_VERIFY(!viewer.isUpdating());
        QCOMPARE(viewer.updateButton()->text(), idle);
        // The group read again keeps its tab, which shows the new table; the old one is let go
        // of as the window turns, not while the new one is put in.
        QVERIFY(tabB && viewer.tabOfGroup(QStringLiteral("B")) == tabB.data());
        QVERIFY(tabB->model() != tableB.data());
        QTRY_VERIFY(tableB.isNull());

        QStringList shown;
        for (int i = 0; i < viewer.tabWidget()->count(); ++i)
            shown << viewer.tabWidget()->tabText(i);
        shown.sort();
        QCOMPARE(shown, groups);
        // What the file holds for the period asked for last, tray by tray.
        QList<GroupStatistics> stored;
        store.statisticsOfPeriod(stored, viewer.fromEditor()->dateTime(), viewer.toEditor()->dateTime());
        for (const GroupStatistics& g : qAsConst(stored))
        {
            ovAnalystViewTab* tab = viewer.tabOfGroup(g.groupName);
            QVERIFY2(tab, qPrintable(g.groupName));
            QList<int> trays = g.trayModuleCounts.keys();
            QList<int> rows = tab->shownTrays();
            std::sort(rows.begin(), rows.end());
            QCOMPARE(rows, trays);
        }
        const int yesterdayTrays = secondPeriod == 1 ? 1 : 0;
        QCOMPARE(viewer.tabOfGroup(QStringLiteral("A"))->shownTrays().size(), 1 + yesterdayTrays);
        QVERIFY(viewer.summary()->toPlainText().startsWith(
            viewer.tabWidget()->tabText(viewer.tabWidget()->currentIndex())));
        // Every column, on the tab in front and on those behind it, holds its caption and its
        // widest cell whole.
        for (int i = 0; i < viewer.tabWidget()->count(); ++i)
        {
            auto* tab = qobject_cast<ovAnalystViewTab*>(viewer.tabWidget()->widget(i));
            QVERIFY(tab);
            QHeaderView* header = tab->horizontalHeader();
            for (int c = 0; c < tab->model()->columnCount(); ++c)
            {
                const int needed =
                    qMax(header->sectionSizeHint(c), static_cast<QAbstractItemView*>(tab)->sizeHintForColumn(c));
                QTRY_VERIFY2(tab->columnWidth(c) >= needed, qPrintable(QStringLiteral("tab %1 column %2: %3 < %4")
                                                                           .arg(i)
                                                                           .arg(c)
                                                                           .arg(tab->columnWidth(c))
                                                                           .arg(needed)));
            }
        }
    }

    // "Auto Inspection Stopped" records the loaded boards again after one was inspected anew:
    // they move to a new tray, and the viewer and its exports count each board once, as the file
    // does, without "Update Statistics". A group left without boards loses its tab.
    void viewerCountsMovedBoardsOnce()
    {
        const QString path = freshFile();
        ovAnalystDataBase store(path, nullptr);
        ovAnalyst collector(&store);
        collector.setGroupOfTemplate(&groupOf);
        const QDateTime now = QDateTime::currentDateTime();
        std::vector<std::unique_ptr<ovImage>> boards;
        boards.push_back(board(QStringLiteral("Module01_a.png"), QStringLiteral("TA1"), now.addSecs(-40)));
        boards.push_back(board(QStringLiteral("Module02_b.png"), QStringLiteral("TA1"), now.addSecs(-30), 0, true));
        boards.push_back(board(QStringLiteral("Module03_c.png"), QStringLiteral("TB1"), now.addSecs(-20)));
        collector.setImageSource([&boards] { return raw(boards); });
        ovAnalystViewer viewer(nullptr, &collector);
        Reader file(path);
        // Per group, what the tables of the viewer count: boards (images) and NG boards.
        const auto shown = [&viewer](const QString& group) {
            QList<int> sum{0, 0};
            if (ovAnalystViewTab* tab = viewer.tabOfGroup(group))
                for (const QList<int>& t : tab->trayTotals())
                    sum = {sum[0] + t[3] + t[4] + t[5] + t[6] + t[7] + t[8], sum[1] + t[4]};
            return sum;
        };
        const auto stored = [&file](const QString& group) {
            const QString where = QStringLiteral(" FROM _ANALYST_IMAGE_INFO i JOIN _ANALYST_GROUP_INFO g ON "
                                                 "g.ID = i.templateGroupID WHERE g.groupName = '%1'")
                                      .arg(group);
            const QString count = QStringLiteral("SELECT COUNT(*)") + where;
            return QList<int>{file.one(count).toInt(),
                              file.one(count + QStringLiteral(" AND i.inspectionResult = 2")).toInt()};
        };

        collector.slotUpdateTables();
        QCOMPARE(collector.lastTrayID(), 1);
        QCOMPARE(shown(QStringLiteral("A")), (QList<int>{2, 1}));

        // Board a inspected again, later than the tray's end; board c now with a template of
        // group A. The new period holds no stored tray whole: a new tray takes all three.
        boards[0]->setProperty("Time_InspectionFinished", now.addSecs(-5));
        boards[0]->setNG(true);
        boards[2]->templateState().usingTemplate = QStringLiteral("TA2");
        collector.slotUpdateTables();
        QCOMPARE(collector.lastTrayID(), 2);
        QCOMPARE(stored(QStringLiteral("A")), (QList<int>{3, 2}));
        QCOMPARE(shown(QStringLiteral("A")), stored(QStringLiteral("A")));
        QCOMPARE(viewer.tabOfGroup(QStringLiteral("A"))->shownTrays(), QList<int>{2});
        QVERIFY(!viewer.tabOfGroup(QStringLiteral("B")));
        QCOMPARE(viewer.tabWidget()->count(), 1);
        QCOMPARE(viewer.tabWidget()->tabText(viewer.tabWidget()->currentIndex()), QStringLiteral("A"));

        // Both exports hold the one tray row of the file.
        for (bool currentOnly : {true, false})
        {
            const QString csv = m_folder + QStringLiteral("/moved%1.csv").arg(currentOnly);
            QString error;
            QVERIFY(viewer.exportToFile(csv, currentOnly, &error));
            QFile out(csv);
            QVERIFY(out.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(out.readAll());
            QVERIFY2(!text.contains(QStringLiteral("\n1,")), qPrintable(text));
            QCOMPARE(text.count(QStringLiteral("\n2,")), 1);
        }
        // A full refresh shows the same.
        viewer.slotApplieChangedStatisticsParams();
        QTRY_VERIFY(!viewer.isUpdating());
        QCOMPARE(shown(QStringLiteral("A")), (QList<int>{3, 2}));
    }

    // A kill in the middle of recordings leaves a file whose every image belongs to a stored
    // tray with a valid period. The writer stops inside its fourth recording, half of the tray's
    // images written, and says so; the kill lands there however slow the machine is.
    void killedRecordingLeavesConsistentFile()
    {
        const QString path = freshFile();
        {
            ovAnalystDataBase prepare(path, nullptr);
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVI_STATISTICS_WRITER"), path);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForStarted());
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        while (!said.contains(kWriterInsideRecording) && child.state() == QProcess::Running &&
               waited.elapsed() < 600000)
        {
            child.waitForReadyRead(1000);
            said += child.readAllStandardOutput();
        }
        QVERIFY2(said.contains(kWriterInsideRecording), (said + child.readAllStandardError()).constData());
        child.kill();
        child.waitForFinished();
        Reader r(path);
        QCOMPARE(r.one(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // The three finished recordings, nothing of the fourth.
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TRAY_INFO")).toInt(), kWriterTraysBeforeKill);
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_IMAGE_INFO")).toInt(),
                 kWriterTraysBeforeKill * kWriterTrayImages);
        QCOMPARE(
            r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_IMAGE_INFO WHERE trayID NOT IN (SELECT ID FROM "
                                 "_ANALYST_TRAY_INFO) OR templateID NOT IN (SELECT ID FROM _ANALYST_TEMPLATE_INFO)"))
                .toInt(),
            0);
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TRAY_INFO WHERE ID NOT IN (SELECT trayID FROM "
                                      "_ANALYST_IMAGE_INFO) OR startTime IS NULL OR endTime < startTime"))
                     .toInt(),
                 0);
        // Every tray holds all 200 images of its recording or none.
        QCOMPARE(r.one(QStringLiteral("SELECT COUNT(*) FROM (SELECT trayID, COUNT(*) AS n FROM _ANALYST_IMAGE_INFO "
                                      "GROUP BY trayID) WHERE n <> 200"))
                     .toInt(),
                 0);
    }
};

// The writer of the kill test: records trays of 200 new images until it is killed. Inside the
// recording after kWriterTraysBeforeKill trays, half of its images written, it tells the test and
// waits to be killed.
static void waitHalfWayThroughARecording(void*, int operation, const char*, const char* table, sqlite3_int64)
{
    static int images = 0;
    if (operation != SQLITE_INSERT || qstrcmp(table, "_ANALYST_IMAGE_INFO") != 0)
        return;
    if (++images != kWriterTraysBeforeKill * kWriterTrayImages + kWriterTrayImages / 2)
        return;
    std::fputs(kWriterInsideRecording, stdout);
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

static int runWriter(const QString& path)
{
    ovAnalystDataBase store(path, nullptr);
    for (const QString& name : QSqlDatabase::connectionNames())
    {
        const QVariant handle = QSqlDatabase::database(name, false).driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
            sqlite3_update_hook(*static_cast<sqlite3* const*>(handle.data()), waitHalfWayThroughARecording, nullptr);
    }
    ovAnalyst collector(&store);
    collector.setGroupOfTemplate([](const QString& t) { return QStringLiteral("G") + t.right(1); });
    for (int round = 0; round < 100000; ++round)
    {
        std::vector<std::unique_ptr<ovImage>> images;
        const QDateTime t = QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(round * 1000);
        for (int i = 0; i < kWriterTrayImages; ++i)
            images.push_back(
                board(QStringLiteral("Module%1_x.png").arg(i), QStringLiteral("T%1").arg(i % 7), t.addSecs(i)));
        collector.recordTray(raw(images));
    }
    return 0;
}

int main(int argc, char** argv)
{
    const QString writer = qEnvironmentVariable("ORVI_STATISTICS_WRITER");
    if (!writer.isEmpty())
    {
        QCoreApplication app(argc, argv);
        return runWriter(writer);
    }
    ovTest::prepareEnvironment();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    tst_statistics tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_statistics.moc"
