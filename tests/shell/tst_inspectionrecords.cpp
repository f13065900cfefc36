// What ORVI records of its boards, driven as a line drives it (requests to the remote-control
// server of the main window) and as an operator does (the template library, Inspect, the docks):
// a board the template cannot be aligned to is NG everywhere and gets no tray frame, its robots
// read "Not Inspected"; the statistics take the boards once, at "Auto Inspection Stopped", and
// the viewer with its exports counts what the database holds, a judgement written late included;
// the ribbon names no template that a folder switch unloaded.
#include "ovRemoteLine.h"
#include "ovStatisticsFile.h"
#include "ovTestSupport.h"
#include "storeFaults.h"
#include "windowRoad.h"

#include "../pcb/pcbTemplateFile.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "board/engine/ovbInspection.h"
#include "board/panels/ovbStatus.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_ImageManager.h"
#include "database/ovAnalyst.h"
#include "database/ovAnalystDataBase.h"
#include "database/ovAnalystViewTab.h"
#include "database/ovAnalystViewer.h"
#include "docks/ovDock_Images.h"
#include "docks/ovDock_Templates.h"
#include "docks/ovSortModel_DockTemplate.h"
#include "docks/ovTreeView_Templates.h"
#include "docks/ovbDock_ToolProperties.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "reports/ovMTBoardReportFormat.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardItem>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QUuid>

#include <opencv2/imgcodecs.hpp>

namespace {
const QString kTemplate = QStringLiteral("PCB_T1");
// The same board with an acceptance limit no registration meets: every board an alignment error.
const QString kTight = QStringLiteral("PCB_TIGHT");

using Statistics = ovTest::StatisticsFile;

// The numbers the viewer shows, over all its tabs and rows: boards (images), NG, OverKill,
// AlignmentError.
QList<int> viewerCounts(ovAnalystViewer* viewer)
{
    QList<int> sum{0, 0, 0, 0};
    for (int i = 0; i < viewer->tabWidget()->count(); ++i)
    {
        auto* tab = qobject_cast<ovAnalystViewTab*>(viewer->tabWidget()->widget(i));
        for (const QList<int>& t : tab->trayTotals())
            sum = {sum[0] + t[3] + t[4] + t[5] + t[6] + t[7] + t[8], sum[1] + t[4], sum[2] + t[5], sum[3] + t[7]};
    }
    return sum;
}
} // namespace

class tst_inspectionrecords : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void misalignedBoardIsNeverGood();
    void statisticsCountEachBoardOnce();
    void folderSwitchEmptiesTheCurrentTemplate();

private:
    ovRemote::Reply request(quint16 command, const QString& payload) { return m_line.request(command, payload); }
    QString boardFile(const QString& name, bool missingLand = false);
    QStringList robotRows(int column) const;

    ovMainWindow* m_window = nullptr;
    ovRibbon_PCBInspection* m_tab = nullptr;
    ovTest::RemoteLine m_line;
    QString m_boards;
    QString m_templates;
};

void tst_inspectionrecords::initTestCase()
{
    qRegisterMetaType<ovImage*>("ovImage*");
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    m_tab = road::startWindowAt<ovRibbon_PCBInspection>(QStringLiteral("PCB INSPECTION"));
    QVERIFY(m_tab);
    m_window = ovMainWindow::instance();

    m_templates = ovTest::makeTempFolder(QStringLiteral("templates"));
    const pcbTest::Layout l = pcbTest::smallBoard();
    QVERIFY(pcbTest::writeTemplateFile(l, m_templates, kTemplate));
    QVERIFY(pcbTest::writeTemplateFile(l, m_templates, kTight, 1));
    m_boards = ovTest::makeTempFolder(QStringLiteral("boards"));
    // The line loads the template folder.
    const ovRemote::Reply loaded = request(ovRemote::LoadTemplates, m_templates);
    QCOMPARE(loaded.result, quint16(0));
    QElapsedTimer clock;
    clock.start();
    QString names;
    while (clock.elapsed() < 60000)
    {
        names = request(ovRemote::GetAllTemplateNames, QString()).text;
        if (names.contains(kTemplate) && names.contains(kTight))
            break;
        QTest::qWait(100);
    }
    QVERIFY2(names.contains(kTemplate) && names.contains(kTight), qPrintable(names));
}

QString tst_inspectionrecords::boardFile(const QString& name, bool missingLand)
{
    pcbTest::Layout l = pcbTest::smallBoard();
    if (missingLand)
        l.missingLands = {1};
    const QString path = QDir(m_boards).filePath(name);
    cv::imwrite(QFile::encodeName(path).toStdString(), pcbTest::boardView(l, 1.0, cv::Point2d(3.0, -2.0)));
    return path;
}

// The RESULT or NOTES cells of the robots in the tool-properties dock's table.
QStringList tst_inspectionrecords::robotRows(int column) const
{
    auto* dock = m_window->findChild<ovbDock_ToolProperties*>(QStringLiteral("ovbDock_ToolProperties"));
    QStringList cells;
    if (!dock)
        return cells;
    dock->refreshRobotTable();
    QAbstractItemModel* model = dock->tableView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
    {
        const QString type = model->index(row, 2).data().toString();
        if (type == QLatin1String("BGA/Pins") || type == QLatin1String("General(Rect)"))
            cells << model->index(row, column).data().toString();
    }
    return cells;
}

// A tray of boards over the remote control with the tray records open; the sixth board cannot
// be aligned. Then the operator inspects another misaligned board with the Inspect button.
void tst_inspectionrecords::misalignedBoardIsNeverGood()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    auto* images = m_window->findChild<ovDock_Images*>();
    QVERIFY(images);
    // The tray records are kept while their panel is open.
    auto* open = m_tab->traySimple()->findChild<QToolButton*>(QStringLiteral("tb_open"));
    QVERIFY(open);
    if (!m_tab->trayDetail()->isVisible())
        QTest::mouseClick(open, Qt::LeftButton);
    QVERIFY(m_tab->trayDetail()->isVisible());
    auto* showProperties = m_tab->findChild<QToolButton*>(QStringLiteral("tb_showProperties"));
    QVERIFY(showProperties);
    QTest::mouseClick(showProperties, Qt::LeftButton);

    QCOMPARE(request(ovRemote::AutoInspectionStarted, QString()).result, quint16(0));
    for (int f = 0; f < 5; ++f)
    {
        const ovRemote::Reply good =
            request(ovRemote::AddImageWithTemplate,
                    boardFile(QStringLiteral("Module0_Frame%1.png").arg(f)) + QLatin1Char(';') + kTemplate);
        QCOMPARE(good.result, quint16(0));
        QCOMPARE(good.text.section(QLatin1Char(';'), 1), QStringLiteral("GOOD"));
    }
    const QString tray = m_tab->trayDetail()->trayPath(QStringLiteral("Tray_1"));
    QVERIFY(QFile::exists(tray));
    const QString misaligned = QStringLiteral("Module0_Frame5.png");
    const ovRemote::Reply ng =
        request(ovRemote::AddImageWithTemplate, boardFile(misaligned) + QLatin1Char(';') + kTight);
    QCOMPARE(ng.result, quint16(0));
    QCOMPARE(ng.text.section(QLatin1Char(';'), 1), QStringLiteral("NG"));
    ovImage* board = manager->findImageByName(misaligned);
    QVERIFY(board);
    QVERIFY(board->statusFlags() & ovImage::StatusAlignmentError);

    // The tray record: the five aligned frames, none for the misaligned board.
    QSettings record(tray, QSettings::IniFormat);
    for (int f = 0; f < 5; ++f)
        QCOMPARE(record.value(QStringLiteral("Board0/Frame%1/IsGood").arg(f)).toString(), QStringLiteral("true"));
    QVERIFY2(!record.childGroups().isEmpty(), qPrintable(tray));
    record.beginGroup(QStringLiteral("Board0"));
    QVERIFY2(!record.childGroups().contains(QStringLiteral("Frame5")), qPrintable(record.childGroups().join(',')));
    record.endGroup();

    // The Images dock counts it NG; the robot table and the remote queries read no GOOD robot.
    QVERIFY2(images->windowTitle().endsWith(QStringLiteral("[T6|G5|N1]")), qPrintable(images->windowTitle()));
    QCOMPARE(request(ovRemote::ShowImage, misaligned).result, quint16(0));
    const QStringList results = robotRows(3);
    QCOMPARE(results.size(), 5);
    for (const QString& text : results)
        QCOMPARE(text, QStringLiteral("Not Inspected"));
    for (const QString& text : robotRows(4))
        QCOMPARE(text, QStringLiteral("Not Inspected"));
    QCOMPARE(request(ovRemote::GetDefectInfo, misaligned).text, QStringLiteral("NG"));
    const QStringList rois = request(ovRemote::GetRoiList, misaligned).text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QCOMPARE(rois.size(), 5);
    for (const QString& roi : rois)
        QVERIFY2(roi.endsWith(QStringLiteral(":Not Inspected")), qPrintable(roi));
    // The board report: name, ID, result and result text of each robot.
    for (int p = 0; p < ovMTBoardReportFormat::ItemPositions; ++p)
        ovSettings::instance()->setValue(ovMTBoardReportFormat::itemKey(p), p == 0 || p == 1 || p == 7 || p == 8);
    const QString report = QDir(m_boards).filePath(QStringLiteral("misaligned.csv"));
    QCOMPARE(request(ovRemote::GenerateReport, misaligned + QLatin1Char(';') + report).result, quint16(0));
    QFile reportFile(report);
    QVERIFY(reportFile.open(QIODevice::ReadOnly));
    const QString reportText = QString::fromUtf8(reportFile.readAll());
    QVERIFY2(reportText.count(QStringLiteral(",Not Inspected,Not Inspected")) >= 5, qPrintable(reportText));
    QVERIFY2(!reportText.contains(QStringLiteral("Good")) && !reportText.contains(QStringLiteral("GOOD")),
             qPrintable(reportText));

    // The run ends: the statistics keep the alignment error as such.
    QCOMPARE(request(ovRemote::AutoInspectionStopped, QString()).result, quint16(0));
    {
        Statistics file;
        QCOMPARE(file.resultOf(misaligned), int(ANALYST_ALIGNMENT_ERROR));
        QCOMPARE(file.resultOf(QStringLiteral("Module0_Frame0.png")), int(ANALYST_GOOD));
    }
    QCOMPARE(viewerCounts(m_tab->statisticsViewer()), (QList<int>{6, 0, 0, 1}));

    // The operator picks the strict template in the library and presses Inspect on a board.
    auto* library = qobject_cast<ovDock_Templates*>(manager->templateDock());
    QVERIFY(library);
    QStandardItem* item = library->findTemplateItem(kTight);
    QVERIFY(item);
    const QModelIndex index = library->proxy()->mapFromSource(item->index());
    library->treeView()->scrollTo(index);
    QTest::mouseClick(library->treeView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      library->treeView()->visualRect(index).center());
    QTRY_COMPARE(m_tab->currentTemplate() ? m_tab->currentTemplate()->name() : QString(), kTight);
    const QList<ovImage*> loaded = manager->importImageFiles({boardFile(QStringLiteral("bench.png"))});
    QCOMPARE(loaded.size(), 1);
    manager->setProcessingImage(loaded.first(), true);
    QCOMPARE(m_tab->currentImage(), loaded.first());
    auto* inspect = m_tab->findChild<QToolButton*>(QStringLiteral("tb_inspection"));
    QVERIFY(inspect && inspect->isEnabled());
    QSignalSpy finished(m_tab->boardInspection(), &ovbBoardInspection::sigFinished);
    QTest::mouseClick(inspect, Qt::LeftButton);
    QVERIFY(finished.count() == 1 || finished.wait(60000));
    QVERIFY(loaded.first()->statusFlags() & ovImage::StatusAlignmentError);
    QVERIFY2(images->windowTitle().endsWith(QStringLiteral("[T7|G5|N2]")), qPrintable(images->windowTitle()));
    QCOMPARE(robotRows(3),
             QStringList({"Not Inspected", "Not Inspected", "Not Inspected", "Not Inspected", "Not Inspected"}));
    // Inspect adds no statistics of its own.
    Statistics file;
    QCOMPARE(file.resultOf(QStringLiteral("bench.png")), -1);
    QCOMPARE(request(ovRemote::RemoveAllImages, QString()).result, quint16(0));
}

// Boards inspected over the remote control and one inspected again: the statistics count each
// board once, in the trays "Auto Inspection Stopped" records; the viewer and both CSV exports
// count what the file holds, and a judgement kept while another program held the file reaches
// the viewer's table once it is written.
void tst_inspectionrecords::statisticsCountEachBoardOnce()
{
    ovAnalyst::instance()->slotClearAllTables();
    ovAnalystViewer* viewer = m_tab->statisticsViewer();
    QVERIFY(viewer);
    const QStringList names{QStringLiteral("Module01_a.png"), QStringLiteral("Module02_b.png"),
                            QStringLiteral("Module03_c.png")};
    for (const QString& name : names)
    {
        QTest::qWait(1100); // the finish times are kept to the second: one board a second
        const bool missing = name == names.last();
        const ovRemote::Reply reply =
            request(ovRemote::AddImageWithTemplate, boardFile(name, missing) + QLatin1Char(';') + kTemplate);
        QCOMPARE(reply.result, quint16(0));
        QCOMPARE(reply.text.section(QLatin1Char(';'), 1), missing ? QStringLiteral("NG") : QStringLiteral("GOOD"));
    }
    {
        Statistics file;
        // An inspection writes nothing into the statistics; the end of the run does.
        QCOMPARE(file.count(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TRAY_INFO")), 0);
        QCOMPARE(file.count(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_IMAGE_INFO")), 0);
    }
    QTest::qWait(1100); // the finish times are kept to the second
    QCOMPARE(request(ovRemote::AutoInspectionStopped, QString()).result, quint16(0));
    {
        Statistics file;
        QCOMPARE(file.count(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_TRAY_INFO")), 1);
        QCOMPARE(file.count(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_IMAGE_INFO")), 3);
    }
    QCOMPARE(viewerCounts(viewer), (QList<int>{3, 1, 0, 0}));

    // The first board inspected again, later: recorded again, it leaves the tray that held it.
    QTest::qWait(1100);
    QCOMPARE(request(ovRemote::InspectImage, names.first()).result, quint16(0));
    QTest::qWait(1100);
    QCOMPARE(request(ovRemote::AutoInspectionStopped, QString()).result, quint16(0));
    {
        Statistics file;
        QCOMPARE(file.count(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_IMAGE_INFO")), 3);
        QCOMPARE(file.count(QStringLiteral("SELECT COUNT(*) FROM _ANALYST_IMAGE_INFO WHERE inspectionResult = 2")), 1);
    }
    QCOMPARE(viewerCounts(viewer), (QList<int>{3, 1, 0, 0}));
    for (bool currentOnly : {true, false})
    {
        const QString csv = QDir(m_boards).filePath(QStringLiteral("export%1.csv").arg(currentOnly));
        QString error;
        QVERIFY(viewer->exportToFile(csv, currentOnly, &error));
        QFile out(csv);
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(out.readAll()).split(QLatin1Char('\n'));
        int boards = 0, ng = 0;
        for (const QString& line : lines)
        {
            const QStringList f = line.split(QLatin1Char(','));
            if (f.size() == 12 && f.first().toInt() > 0)
            {
                for (int k = 6; k < 12; ++k)
                    boards += f.at(k).toInt();
                ng += f.at(7).toInt();
            }
        }
        QCOMPARE(boards, 3);
        QCOMPARE(ng, 1);
    }

    // Another program holds the file while the operator judges the NG board GOOD.
    const QString holderName = QStringLiteral("holder");
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holderName);
        holder.setDatabaseName(ovAnalystDataBase::defaultFilePath());
        QVERIFY(holder.open());
        QSqlQuery q(holder);
        QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    QCOMPARE(request(ovRemote::Feedback, names.last() + QStringLiteral(";GOOD")).result, quint16(0));
    QCOMPARE(ovAnalyst::instance()->keptWrites(), 1);
    {
        QSqlDatabase holder = QSqlDatabase::database(holderName, false);
        QSqlQuery q(holder);
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
        holder.close();
    }
    QSqlDatabase::removeDatabase(holderName);
    QTRY_COMPARE_WITH_TIMEOUT(ovAnalyst::instance()->keptWrites(), 0, 30000);
    {
        Statistics file;
        QCOMPARE(file.resultOf(names.last()), int(ANALYST_OVER_KILL));
    }
    QCOMPARE(viewerCounts(viewer), (QList<int>{3, 0, 1, 0}));

    // A database folder that cannot be written while the operator judges a GOOD board NG: the
    // judgement is acknowledged and kept, the status line says so, and it is written once the
    // folder can be written again.
    {
        QSignalSpy status(m_window->statusBar(), &QStatusBar::messageChanged);
        storeFaults::BlockedFolder blocked(ovSettings::databaseDir());
        QVERIFY(blocked.block());
        QCOMPARE(request(ovRemote::Feedback, names.first() + QStringLiteral(";NG")).result, quint16(0));
        QCOMPARE(ovAnalyst::instance()->keptWrites(), 1);
        bool told = false;
        for (const QList<QVariant>& message : qAsConst(status))
            told = told || (message.first().toString().contains(QStringLiteral("orvi.statistics.sqlite")) &&
                            message.first().toString().contains(QStringLiteral("cannot be written")));
        QVERIFY(told);
        // It stays in sight while the next lines come and go, until the judgement is written.
        auto* notice = m_window->statusBar()->findChild<QLabel*>(QStringLiteral("storeFault"));
        QVERIFY(notice);
        QVERIFY(notice->isVisibleTo(m_window));
        // The library, in the same folder, keeps the board's verdict too: the notice names the
        // first fault and lists every one.
        QVERIFY(notice->toolTip().contains(QStringLiteral("Statistics results")));
        // The tip says why, which the lines that come and go no longer do.
        QVERIFY2(notice->toolTip().contains(QStringLiteral("The statistics database ")) &&
                     notice->toolTip().contains(QStringLiteral("orvi.statistics.sqlite")),
                 qPrintable(notice->toolTip()));
        ovLog::log(QStringLiteral("Total inspection time: 865 ms"), 1);
        QCOMPARE(m_window->statusBar()->currentMessage(), QStringLiteral("Total inspection time: 865 ms"));
        QVERIFY(notice->isVisibleTo(m_window));
        QVERIFY(blocked.unblock());
        QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisibleTo(m_window), 30000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(ovAnalyst::instance()->keptWrites(), 0, 30000);
    {
        Statistics file;
        QCOMPARE(file.resultOf(names.first()), int(ANALYST_UNDER_KILL));
    }
    QCOMPARE(request(ovRemote::RemoveAllImages, QString()).result, quint16(0));
}

// The line switches the template folder: the template that was current is unloaded, and the
// ribbon no longer names it.
void tst_inspectionrecords::folderSwitchEmptiesTheCurrentTemplate()
{
    auto* label = m_tab->findChild<QLabel*>(QStringLiteral("label_TemplateName"));
    QVERIFY(label);
    ovCore_ImageManager::instance()->selectTemplate(kTemplate);
    QCOMPARE(label->text(), kTemplate);
    const QString other = ovTest::makeTempFolder(QStringLiteral("other"));
    QVERIFY(pcbTest::writeTemplateFile(pcbTest::smallBoard(), other, QStringLiteral("PCB_OTHER")));
    const ovRemote::Reply switched = request(ovRemote::LoadTemplates, other);
    QCOMPARE(switched.result, quint16(0));
    QCOMPARE(switched.text, QLatin1Char(';') + other);
    QVERIFY(!m_tab->currentTemplate());
    QCOMPARE(label->text(), QStringLiteral("(Empty)"));
    // A template of the new folder chosen afterwards is named again.
    QTRY_VERIFY(request(ovRemote::GetAllTemplateNames, QString()).text.contains(QStringLiteral("PCB_OTHER")));
    ovCore_ImageManager::instance()->selectTemplate(QStringLiteral("PCB_OTHER"));
    QCOMPARE(label->text(), QStringLiteral("PCB_OTHER"));
}

OV_TEST_MAIN(tst_inspectionrecords)
#include "tst_inspectionrecords.moc"
