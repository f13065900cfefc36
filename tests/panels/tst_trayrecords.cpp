// Tray records: a scripted run of board images gives exactly the expected INI files, trays of the
// same images replace each other, and names typed into the table never leave the records folder.
#include "board/engine/ovbRobot.h"
#include "board/panels/ovbStatus.h"
#include "board/pcb/ovRobotFactory.h"
#include "image/ovImage.h"
#include "ovFileSizeLimit.h"
#include "ovLogCatcher.h"
#include "ovTestSupport.h"
#include "platform/ovKeeper.h"
#include "storeFaults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QUuid>

#include <memory>

namespace {
using Flat = QMap<QString, QString>;

// Every key of an INI file with its value as text.
Flat read(const QString& path)
{
    Flat out;
    QSettings store(path, QSettings::IniFormat);
    for (const QString& key : store.allKeys())
        out.insert(key, store.value(key).toString());
    return out;
}

class Run
{
public:
    QString images = ovTest::makeTempFolder(QStringLiteral("images"));
    QString records = ovTest::makeTempFolder(QStringLiteral("records"));
    std::unique_ptr<ovbStatus_Simple> simple = std::make_unique<ovbStatus_Simple>();
    std::unique_ptr<ovbStatus_Detail> detail;
    QList<std::shared_ptr<ovImage>> kept;

    Run() { reopen(); }
    void reopen()
    {
        detail = std::make_unique<ovbStatus_Detail>(nullptr, records);
        detail->setSimplePanel(simple.get());
    }
    // One inspected image with a rectangle robot (id 7) and a BGA robot (id 9).
    void add(const QString& name, bool ng = false, bool bgaGood = true, bool withFile = true)
    {
        const QString path = QDir(images).filePath(name);
        if (withFile && !QFile::exists(path))
            ovTest::writeFile(path, "x");
        auto image = std::make_shared<ovImage>(cv::Mat(4, 4, CV_8UC1, cv::Scalar(0)), name);
        image->setSourceFile(path);
        image->setNG(ng);
        for (auto [type, id, good] : {std::tuple<int, int, bool>{RobotRect, 7, true}, {RobotBGA, 9, bgaGood}})
        {
            ovbRobot* robot = ovRobotFactory::instance()->makeRobot(type);
            robot->setId(id);
            robot->setName(QStringLiteral("R%1").arg(id));
            robot->resultGood = good;
            image->measurementTools().append(robot);
        }
        detail->addInspectedImage(image.get());
        qDeleteAll(image->measurementTools());
        image->measurementTools().clear();
    }
    // The same, the image and its robots kept (for a later change by hand).
    ovImage* addKept(const QString& name, bool ng)
    {
        const QString path = QDir(images).filePath(name);
        ovTest::writeFile(path, "x");
        auto image = std::make_shared<ovImage>(cv::Mat(4, 4, CV_8UC1, cv::Scalar(0)), name);
        image->setSourceFile(path);
        // Its key, as the image manager gives every image it loads.
        image->setId(QUuid::createUuid().toString());
        image->setNG(ng);
        for (auto [type, id, good] : {std::tuple<int, int, bool>{RobotRect, 7, true}, {RobotBGA, 9, !ng}})
        {
            ovbRobot* robot = ovRobotFactory::instance()->makeRobot(type);
            robot->setId(id);
            robot->setName(QStringLiteral("R%1").arg(id));
            robot->resultGood = good;
            image->measurementTools().append(robot);
        }
        detail->addInspectedImage(image.get());
        kept.append(image);
        return image.get();
    }
    QString tray(const QString& name) const { return QDir(records).filePath(name + QStringLiteral(".ini")); }
    Flat list() const { return read(QDir(records).filePath(QStringLiteral(".orviTrayRecord.ini"))); }
    QString row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < 4; ++c)
            cells << detail->model()->item(r, c)->text();
        return cells.join(QLatin1Char('|'));
    }
};
} // namespace

class tst_TrayRecords : public QObject
{
    Q_OBJECT

private slots:
    // Each picture and caption of the tray line names in its tooltip what stands beside it (the
    // total's once said "Good Count").
    void lineTipsNameTheirCount_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("tip");
        const QList<QPair<const char*, const char*>> tips = {{"label_9", "Current Tray"}, {"label_4", "Current Tray"},
                                                             {"label_7", "Board Count"},  {"label_8", "Board Count"},
                                                             {"label_3", "Good Count"},   {"label_5", "Good Count"},
                                                             {"label", "NG Count"},       {"label_6", "NG Count"}};
        for (const auto& tip : tips)
            QTest::newRow(tip.first) << QString::fromLatin1(tip.first) << QString::fromLatin1(tip.second);
    }
    void lineTipsNameTheirCount()
    {
        QFETCH(QString, label);
        QFETCH(QString, tip);
        ovbStatus_Simple line;
        QWidget* shown = line.findChild<QWidget*>(label);
        QVERIFY(shown);
        QCOMPARE(shown->toolTip(), tip);
    }

    // The records panel at the widths the view leaves it, from a wide screen down to a laptop's
    // with docks at both sides (placed by its host as the view places it, whatever it asks): both
    // tabs whole in sight - under the table where the two no longer fit side by side - and the
    // table at least as wide as its widest column.
    void panelWholeAtEveryWidth_data()
    {
        QTest::addColumn<int>("width");
        for (int width : {1000, 480, 400, 370, 300, 260})
            QTest::addRow("%d px", width) << width;
    }
    void panelWholeAtEveryWidth()
    {
        QFETCH(int, width);
        Run run;
        QWidget host;
        host.resize(1100, 400);
        run.detail->setParent(&host);
        // The run owns the panel: the host gives it back before it goes, however the case ends.
        const auto giveBack = qScopeGuard([&] { run.detail->setParent(nullptr); });
        run.detail->setGeometry(0, 0, width, 300);
        run.detail->show();
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        auto* tabs = run.detail->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
        QTableView* table = run.detail->tableView();
        QVERIFY(tabs && table);
        const auto whole = [&] {
            QStringList cut;
            const QRect seen = tabs->tabBar()->visibleRegion().boundingRect();
            for (int i = 0; i < tabs->count(); ++i)
                if (!seen.contains(tabs->tabBar()->tabRect(i)))
                    cut << QStringLiteral("tab %1 at %2 px, %3 px of the bar in sight")
                               .arg(tabs->tabText(i))
                               .arg(tabs->tabBar()->tabRect(i).x())
                               .arg(seen.width());
            int widest = 0;
            for (int c = 0; c + 1 < table->horizontalHeader()->count(); ++c)
                widest = qMax(widest, table->horizontalHeader()->sectionSize(c));
            if (table->viewport()->width() < widest)
                cut << QStringLiteral("the table is %1 px wide, its widest column %2")
                           .arg(table->viewport()->width())
                           .arg(widest);
            const QRect frame = run.detail->rect();
            for (QWidget* part : {static_cast<QWidget*>(tabs), static_cast<QWidget*>(table)})
                if (!frame.contains(QRect(part->mapTo(run.detail.get(), QPoint(0, 0)), part->size())))
                    cut << part->objectName() + QStringLiteral(" runs past the panel");
            return cut;
        };
        QStringList cut;
        QTest::qWaitFor(
            [&] {
                cut = whole();
                return cut.isEmpty();
            },
            30000);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // Five frames in sequence start the tray; later frames are added as they come; the file
    // holds exactly the header keys and one group per frame with its chips.
    void scriptedRunWritesExactFiles()
    {
        Run run;
        for (int f = 0; f < 4; ++f)
            run.add(QStringLiteral("Module0_Frame%1.png").arg(f));
        QCOMPARE(run.detail->state(), ovbStatus_Detail::Collecting);
        QVERIFY(!QFile::exists(run.tray(QStringLiteral("Tray_1"))));
        run.add(QStringLiteral("Module0_Frame4.png"), false, false);
        QCOMPARE(run.detail->state(), ovbStatus_Detail::Recording);
        run.add(QStringLiteral("Module1_Frame5.png"), true);
        run.add(QStringLiteral("Module1_Frame6.png"));

        Flat file = read(run.tray(QStringLiteral("Tray_1")));
        const QString magic =
            ovbStatus_Detail::fileMagic(QDir(run.images).filePath(QStringLiteral("Module0_Frame0.png")));
        QVERIFY(!magic.isEmpty());
        QCOMPARE(file.take(QStringLiteral("FileMagic")), magic);
        QVERIFY(!file.take(QStringLiteral("Time_InspectionFinished")).isEmpty());
        Flat expected;
        const auto frame = [&expected](int board, int f, bool good, bool bga) {
            const QString group = QStringLiteral("Board%1/Frame%2/").arg(board).arg(f);
            expected.insert(group + QStringLiteral("IsGood"), good ? "true" : "false");
            expected.insert(group + QStringLiteral("Chip_7_102_R7"), "true");
            expected.insert(group + QStringLiteral("Chip_9_101_R9"), bga ? "true" : "false");
        };
        for (int f = 0; f < 4; ++f)
            frame(0, f, true, true);
        frame(0, 4, true, false);
        frame(1, 5, false, true);
        frame(1, 6, true, true);
        QCOMPARE(file, expected);
        QCOMPARE(run.list(), (Flat{{QStringLiteral("Tray_1"), magic}}));
        // Board 1 was first seen above frame 0 and still counts, as it does when read back.
        QCOMPARE(run.detail->boards().size(), 2);
        QCOMPARE(run.row(0), QStringLiteral("Tray_1|2|1|1"));
        QCOMPARE(run.simple->counts(), QStringLiteral("2/1/1"));
        run.reopen();
        QCOMPARE(run.row(0), QStringLiteral("Tray_1|2|1|1"));
        QVERIFY(run.detail->summaryText().contains(QStringLiteral("bga: total=  7, good=  6, ng=  1")) ||
                run.detail->summaryText().contains(QStringLiteral("bga: total= 7, good= 6, ng= 1")));
    }

    // The tray being recorded stands in the table as a row that can be seen, with the counts
    // the line below it gives.
    void recordedTrayRowCanBeSeen()
    {
        Run run;
        run.detail->resize(1000, 300);
        run.detail->show();
        QVERIFY(QTest::qWaitForWindowExposed(run.detail.get()));
        for (int f = 0; f < 5; ++f)
            run.add(QStringLiteral("Module0_Frame%1.png").arg(f), f == 4);
        QCOMPARE(run.detail->state(), ovbStatus_Detail::Recording);
        QCOMPARE(run.simple->counts(), QStringLiteral("1/0/1"));
        auto* table = run.detail->findChild<QTableView*>(QStringLiteral("tableView"));
        QVERIFY(table);
        QCoreApplication::processEvents();
        const QModelIndex first = table->model()->index(0, 0);
        QCOMPARE(first.data().toString(), QStringLiteral("Tray_1"));
        const QRect cell = table->visualRect(first);
        QVERIFY2(cell.height() >= table->fontMetrics().height() && table->viewport()->rect().contains(cell),
                 qPrintable(QStringLiteral("row 0 at %1,%2 %3x%4")
                                .arg(cell.x())
                                .arg(cell.y())
                                .arg(cell.width())
                                .arg(cell.height())));
        QCOMPARE(table->indexAt(cell.center()), first);
    }

    // A disk that fills while a tray is recorded: the tray file and the list keep what they
    // held, the log hub says so, and the next frame with room again is written whole.
    void fullDiskKeepsTheTrayRecords()
    {
        Run run;
        for (int f = 0; f < 5; ++f)
            run.add(QStringLiteral("Module0_Frame%1.png").arg(f));
        QCOMPARE(run.detail->state(), ovbStatus_Detail::Recording);
        const QString tray = run.tray(QStringLiteral("Tray_1"));
        QFile file(tray);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        QVERIFY(before.size() > 64);
        {
            const FileSizeLimit limit(before.size() / 2);
            ovLogCatcher log;
            run.add(QStringLiteral("Module0_Frame5.png"));
            QVERIFY(
                log.hasPrefix(QStringLiteral("The tray records %1 could not be written; the file keeps its previous "
                                             "contents")
                                  .arg(tray),
                              2));
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        file.close();
        run.add(QStringLiteral("Module0_Frame6.png"));
        const Flat after = read(tray);
        QVERIFY(after.contains(QStringLiteral("Board0/Frame5/IsGood")));
        QVERIFY(after.contains(QStringLiteral("Board0/Frame6/IsGood")));
    }

    void ignoredNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no prefix") << "Board0_Frame0.png";
        QTest::newRow("extra separator") << "Module0__Frame0.png";
        QTest::newRow("two suffixes") << "Module0_Frame0.old.png";
        QTest::newRow("no suffix") << "Module0_Frame0";
        QTest::newRow("lower case") << "module0_Frame0.png";
    }
    void ignoredNames()
    {
        QFETCH(QString, name);
        Run run;
        run.add(name);
        QCOMPARE(run.detail->state(), ovbStatus_Detail::Idle);
    }

    // Frame parts shorter than "Frame" are the frame number itself: "Module0_7.png" is frame 7,
    // not a frame 0 that starts a new tray; longer parts keep dropping their first five letters.
    void shortFramePartsAreTheNumber()
    {
        Run run;
        for (int f = 0; f < 5; ++f)
            run.add(QStringLiteral("Module0_%1.png").arg(f));
        QCOMPARE(run.detail->state(), ovbStatus_Detail::Recording);
        run.add(QStringLiteral("Module1_5.png"), true);
        run.add(QStringLiteral("Module1_Frame6.png"));
        run.add(QStringLiteral("Module1_7.png"));
        const Flat file = read(run.tray(QStringLiteral("Tray_1")));
        QStringList frames;
        for (auto it = file.cbegin(); it != file.cend(); ++it)
            if (it.key().endsWith(QLatin1String("/IsGood")))
                frames << it.key().chopped(7) + QLatin1Char('=') + it.value();
        QCOMPARE(frames, (QStringList{"Board0/Frame0=true", "Board0/Frame1=true", "Board0/Frame2=true",
                                      "Board0/Frame3=true", "Board0/Frame4=true", "Board1/Frame5=false",
                                      "Board1/Frame6=true", "Board1/Frame7=true"}));
        QCOMPARE(run.detail->currentTrayName(), QStringLiteral("Tray_1"));
    }

    // The same first image inspected again replaces the earlier tray under its name; images
    // whose identity cannot be read never replace anything.
    void sameImagesReplaceTheirTray()
    {
        Run run;
        for (int f = 0; f < 5; ++f)
            run.add(QStringLiteral("Module0_Frame%1.png").arg(f));
        run.detail->model()->item(0, 0)->setText(QStringLiteral("Morning"));
        for (int f = 0; f < 5; ++f)
            run.add(QStringLiteral("Module0_Frame%1.png").arg(f), f == 2);
        QCOMPARE(run.detail->model()->rowCount(), 1);
        QCOMPARE(run.row(0), QStringLiteral("Morning|1|0|1"));
        QCOMPARE(run.list().keys(), QStringList{QStringLiteral("Morning")});

        Run bare;
        for (int round = 0; round < 2; ++round)
            for (int f = 0; f < 5; ++f)
                bare.add(QStringLiteral("Module0_Frame%1.png").arg(f), false, true, false);
        QCOMPARE(bare.detail->model()->rowCount(), 2);
        QCOMPARE(bare.list().size(), 2);
        QVERIFY(bare.list().value(QStringLiteral("Tray_1")).isEmpty());
    }

    // A recording stops at a frame out of sequence; the next tray takes the next free number.
    void stopsOutOfSequenceAndNumbersTrays()
    {
        Run run;
        for (int f = 0; f < 5; ++f)
            run.add(QStringLiteral("Module0_Frame%1.png").arg(f));
        run.add(QStringLiteral("Module0_Frame9.png"));
        QCOMPARE(run.detail->state(), ovbStatus_Detail::Idle);
        run.add(QStringLiteral("Module0_Frame10.png"));
        QVERIFY(!read(run.tray(QStringLiteral("Tray_1"))).contains(QStringLiteral("Board0/Frame10/IsGood")));
        run.detail->model()->item(0, 0)->setText(QStringLiteral("Tray_4"));
        QDir(run.images).removeRecursively();
        QDir().mkpath(run.images);
        for (int f = 0; f < 5; ++f)
            run.add(QStringLiteral("Module0_Frame%1.png").arg(f), false, true, false);
        QCOMPARE(run.detail->currentTrayName(), QStringLiteral("Tray_5"));
    }

    void namesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        QTest::newRow("parent folder") << "../escaped" << false;
        QTest::newRow("absolute") << "/tmp/escaped" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("the list file") << ".orviTrayRecord" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("control character") << QStringLiteral("a\nb") << false;
        QTest::newRow("plain") << "Night shift 2" << true;
    }
    // A typed name that would leave the records folder is refused and the old name comes
    // back; an accepted one renames the file, the list key, and where the recording goes on.
    void namesStayInTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, taken);
        Run run;
        for (int f = 0; f < 5; ++f)
            run.add(QStringLiteral("Module0_Frame%1.png").arg(f));
        const QString magic = run.list().value(QStringLiteral("Tray_1"));
        run.detail->model()->item(0, 0)->setText(name);
        const QString now = taken ? name : QStringLiteral("Tray_1");
        QCOMPARE(run.detail->model()->item(0, 0)->text(), now);
        QCOMPARE(run.list(), (Flat{{now, magic}}));
        QVERIFY(QFile::exists(run.tray(now)));
        QCOMPARE(QDir(run.records).entryList(QDir::Files | QDir::Hidden).size(), 2);
        run.add(QStringLiteral("Module1_Frame5.png"));
        QVERIFY(read(run.tray(now)).contains(QStringLiteral("Board1/Frame5/IsGood")));
        QCOMPARE(QDir(run.records).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }

    // Removing the tray being recorded ends the recording instead of re-creating an unlisted
    // file; keys of the list that are not tray names are never turned into paths.
    void removingTheRecordingTray()
    {
        Run run;
        for (int f = 0; f < 5; ++f)
            run.add(QStringLiteral("Module0_Frame%1.png").arg(f));
        run.detail->slotRemoveAllRecords();
        QCOMPARE(run.detail->state(), ovbStatus_Detail::Idle);
        run.add(QStringLiteral("Module1_Frame5.png"));
        QCOMPARE(QDir(run.records).entryList(QDir::Files | QDir::Hidden), QStringList{".orviTrayRecord.ini"});
        QVERIFY(run.list().isEmpty());

        // A planted key naming a file outside the folder with the first image's fingerprint.
        const QString outside = ovTest::makeTempFolder(QStringLiteral("outside"));
        ovTest::writeFile(QDir(outside).filePath(QStringLiteral("victim.ini")), "keep");
        const QString planted = QDir(run.records).relativeFilePath(QDir(outside).filePath(QStringLiteral("victim")));
        {
            QSettings list(QDir(run.records).filePath(QStringLiteral(".orviTrayRecord.ini")), QSettings::IniFormat);
            list.setValue(planted,
                          ovbStatus_Detail::fileMagic(QDir(run.images).filePath(QStringLiteral("Module0_Frame0.png"))));
        }
        run.reopen();
        run.add(QStringLiteral("Module0_Frame0.png"));
        QVERIFY(QFile::exists(QDir(outside).filePath(QStringLiteral("victim.ini"))));
    }

    // The compact panel names the recorded trays as soon as it is linked, as it does after a change of
    // language: never empty at start and something else after a switch.
    void linkedPanelNamesTheTraysAtOnce_data()
    {
        QTest::addColumn<QStringList>("trays");
        QTest::addColumn<QString>("title");
        QTest::newRow("none") << QStringList() << QStringLiteral("No Trays");
        QTest::newRow("one") << QStringList{QStringLiteral("Zeta")} << QStringLiteral("Zeta");
        QTest::newRow("two") << QStringList{QStringLiteral("Zeta"), QStringLiteral("Alpha")}
                             << QStringLiteral("Multi-Trays");
    }
    void linkedPanelNamesTheTraysAtOnce()
    {
        QFETCH(QStringList, trays);
        QFETCH(QString, title);
        const QString records = ovTest::makeTempFolder(QStringLiteral("records"));
        for (const QString& name : trays)
        {
            QSettings list(QDir(records).filePath(QStringLiteral(".orviTrayRecord.ini")), QSettings::IniFormat);
            list.setValue(name, QStringLiteral("m"));
        }
        ovbStatus_Simple simple;
        ovbStatus_Detail detail(nullptr, records);
        detail.setSimplePanel(&simple);
        QCOMPARE(simple.currentTray(), title);
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&detail, &change);
        QCoreApplication::sendEvent(&simple, &change);
        QCOMPARE(simple.currentTray(), title);
    }

    // After the table was sorted, the counts still land in the recording tray's own row.
    void countsFollowTheRecordingRowAfterSorting()
    {
        Run run;
        for (const char* name : {"Zeta", "Alpha"})
        {
            QSettings store(run.tray(QString::fromLatin1(name)), QSettings::IniFormat);
            store.setValue(QStringLiteral("Time_InspectionFinished"), QStringLiteral("2026-01-01 08:00:00"));
            QSettings list(QDir(run.records).filePath(QStringLiteral(".orviTrayRecord.ini")), QSettings::IniFormat);
            list.setValue(QString::fromLatin1(name), QStringLiteral("m"));
        }
        run.reopen();
        for (int f = 0; f < 5; ++f)
            run.add(QStringLiteral("Module0_Frame%1.png").arg(f));
        run.detail->tableView()->sortByColumn(0, Qt::DescendingOrder);
        run.add(QStringLiteral("Module1_Frame5.png"), true);
        for (int r = 0; r < run.detail->model()->rowCount(); ++r)
        {
            const QString row = run.row(r);
            if (row.startsWith(QLatin1String("Tray_1")))
                QCOMPARE(row, QStringLiteral("Tray_1|2|1|1"));
            else
                QVERIFY2(row.endsWith(QLatin1String("|0|0|0")), qPrintable(row));
        }
        QCOMPARE(run.simple->currentTray(), QStringLiteral("Tray_1"));
    }

    // A board's verdict turned by hand after its frame was recorded (a robot drawn NG, an NG
    // robot deleted): the frame in the file and in memory takes the new verdict and robots, and
    // the tray counts the board once, under its verdict now. Frames still waiting for their tray
    // are recorded as they are when it starts.
    void verdictChangeReachesItsFrames_data()
    {
        QTest::addColumn<int>("recorded");   // frames added before the change
        QTest::addColumn<bool>("wasNG");     // the verdict of Module2_Frame0 when it was recorded
        QTest::addColumn<bool>("drawnRing"); // a ring robot added (NG) or, when it was NG, removed
        QTest::addColumn<QString>("counts");
        QTest::newRow("good board turned NG by a drawn robot") << 5 << false << true << "5/4/1";
        QTest::newRow("NG board turned GOOD by a deleted robot") << 5 << true << false << "5/5/0";
        QTest::newRow("frame still waiting for its tray") << 3 << false << true << "5/4/1";
    }
    void verdictChangeReachesItsFrames()
    {
        QFETCH(int, recorded);
        QFETCH(bool, wasNG);
        QFETCH(bool, drawnRing);
        QFETCH(QString, counts);
        Run run;
        ovImage* board = nullptr;
        for (int b = 0; b < recorded; ++b)
        {
            ovImage* image = run.addKept(QStringLiteral("Module%1_Frame0.png").arg(b), b == 2 && wasNG);
            if (b == 2)
                board = image;
        }
        QVERIFY(board);
        if (wasNG)
        {
            // Its NG came from a ring that is deleted by hand; the other robots are good.
            ovbRobot* ring = ovRobotFactory::instance()->makeRobot(RobotRing);
            ring->setId(11);
            ring->setName(QStringLiteral("R11"));
            ring->resultGood = false;
            board->measurementTools().append(ring);
            run.detail->slotBoardVerdictChanged(board);
            delete board->measurementTools().takeLast();
            qobject_cast<ovbRobot*>(board->measurementTools().at(1))->resultGood = true;
        }
        if (drawnRing)
        {
            ovbRobot* ring = ovRobotFactory::instance()->makeRobot(RobotRing);
            ring->setId(11);
            ring->setName(QStringLiteral("R11"));
            ring->resultGood = false;
            board->measurementTools().append(ring);
        }
        board->setNG(drawnRing);
        run.detail->slotBoardVerdictChanged(board);
        for (int b = recorded; b < 5; ++b)
            run.addKept(QStringLiteral("Module%1_Frame0.png").arg(b), false);

        QCOMPARE(run.detail->state(), ovbStatus_Detail::Recording);
        QCOMPARE(run.simple->counts(), counts);
        QCOMPARE(run.row(0), QStringLiteral("Tray_1|") + QString(counts).replace(QLatin1Char('/'), QLatin1Char('|')));
        const Flat file = read(run.tray(QStringLiteral("Tray_1")));
        QCOMPARE(file.value(QStringLiteral("Board2/Frame0/IsGood")), drawnRing ? "false" : "true");
        QCOMPARE(file.value(QStringLiteral("Board2/Frame0/Chip_11_104_R11")), drawnRing ? "false" : QString());
        QCOMPARE(file.value(QStringLiteral("Board2/Frame0/Chip_7_102_R7")), QStringLiteral("true"));
        // Read back from the file, the tray counts the same.
        run.reopen();
        QCOMPARE(run.row(0), QStringLiteral("Tray_1|") + QString(counts).replace(QLatin1Char('/'), QLatin1Char('|')));
    }

    // A board that began again at frame 0 after an NG frame stays NG, as its earlier frame in the
    // file says: a later change of its new frame's verdict does not count it GOOD.
    void boardBegunAgainKeepsItsEarlierNG()
    {
        Run run;
        for (int f = 0; f < 5; ++f)
            run.addKept(QStringLiteral("Module0_Frame%1.png").arg(f), false);
        run.addKept(QStringLiteral("Module1_Frame5.png"), true);
        ovImage* again = run.addKept(QStringLiteral("Module1_Frame0.png"), true);
        QCOMPARE(run.simple->counts(), QStringLiteral("2/1/1"));
        again->setNG(false);
        qobject_cast<ovbRobot*>(again->measurementTools().at(1))->resultGood = true;
        run.detail->slotBoardVerdictChanged(again);
        QCOMPARE(read(run.tray(QStringLiteral("Tray_1"))).value(QStringLiteral("Board1/Frame0/IsGood")),
                 QStringLiteral("true"));
        QCOMPARE(run.simple->counts(), QStringLiteral("2/1/1"));
        run.reopen();
        QCOMPARE(run.row(0), QStringLiteral("Tray_1|2|1|1"));
    }

    void trayKeptAtOnceWhileItsFolderCannotBeWritten_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("quit during the fault") << "quit";
        QTest::newRow("tray removed during the fault") << "remove";
        QTest::newRow("a link where it is kept") << "link";
    }

    // The records folder cannot be written (a file in its place): the tray is kept at once,
    // synced, where the next start takes it up, and so counts as kept; what is kept is never
    // written through a link; a tray the user removes meanwhile does not come back.
    void trayKeptAtOnceWhileItsFolderCannotBeWritten()
    {
        QFETCH(QString, then);
        Run run;
        for (int f = 0; f < 5; ++f)
            run.add(QStringLiteral("Module0_Frame%1.png").arg(f));
        QCOMPARE(run.detail->state(), ovbStatus_Detail::Recording);
        const QString keptFolder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/ORVI/unsaved-tray-records/") +
            QString::fromLatin1(
                QCryptographicHash::hash(QFileInfo(run.records).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1)
                    .toHex()
                    .left(16));
        const QString kept = keptFolder + QStringLiteral("/Tray_1.ini");
        const QString elsewhere = ovTest::makeTempFolder(QStringLiteral("elsewhere")) + QStringLiteral("/other.ini");
        ovTest::writeFile(elsewhere, "[other]\nkey=1\n");
        if (then == QLatin1String("link"))
        {
            QVERIFY(QDir().mkpath(keptFolder));
            QVERIFY(QFile::link(elsewhere, kept));
        }
        storeFaults::BlockedFolder blocked(run.records);
        QVERIFY(blocked.block());
        run.add(QStringLiteral("Module0_Frame5.png"));
        // The write really failed.
        QVERIFY(!read(blocked.away() + QStringLiteral("/Tray_1.ini")).contains(QStringLiteral("Board0/Frame5/IsGood")));
        QCOMPARE(storeFaults::contents(elsewhere), QByteArray("[other]\nkey=1\n"));
        if (then == QLatin1String("link"))
        {
            // Not written through the link: neither written nor kept, so not acknowledged.
            QVERIFY(QFileInfo(kept).isSymLink());
            QVERIFY(ovKeeper::instance()->holdsUnkept());
            QVERIFY(blocked.unblock());
            ovKeeper::instance()->retryNow();
            QVERIFY(!ovKeeper::instance()->holdsUnkept());
            QVERIFY(read(run.tray(QStringLiteral("Tray_1"))).contains(QStringLiteral("Board0/Frame5/IsGood")));
            QVERIFY(QFile::remove(kept));
            return;
        }
        QVERIFY(!ovKeeper::instance()->holdsUnkept());
        QVERIFY(read(kept).contains(QStringLiteral("Board0/Frame5/IsGood")));
        if (then == QLatin1String("remove"))
        {
            run.detail->slotRemoveAllRecords();
            QVERIFY(!QFileInfo::exists(kept));
        }
        run.detail.reset();
        QVERIFY(blocked.unblock());
        run.reopen();
        const Flat tray = read(run.tray(QStringLiteral("Tray_1")));
        QCOMPARE(tray.contains(QStringLiteral("Board0/Frame5/IsGood")), then == QLatin1String("quit"));
        QVERIFY(!QFileInfo::exists(kept));
    }
};

OV_TEST_MAIN(tst_TrayRecords)
#include "tst_trayrecords.moc"
