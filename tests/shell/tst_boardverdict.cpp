// One board, one verdict after its robots change by hand: a robot drawn on an inspected board
// while Inspect judges it anew (its siblings copied from the template and not judged yet) is
// judged on its own, and the verdict the inspection gives at its end takes it in. The word on
// the image, the robot table, the Images dock, the line's 203 and 204 then tell the same. A
// robot drawn on a board of a tray the line inspected, and deleted again, turns the board NG and
// back: its tray frame, the tray's counts and its statistics row follow, the board counted once.
#include "ovRemoteLine.h"
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "../admin/adminFixture.h"

#include "base/ovUserDatabase.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTUsage.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"

#include "board/panels/ovbStatus.h"
#include "database/ovAnalyst.h"
#include "database/ovAnalystTypes.h"

#include <QDir>
#include <QFile>
#include <QGraphicsTextItem>
#include <QPointer>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QThreadPool>
#include <QToolButton>

class tst_boardverdict : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void robotDrawnDuringInspectJoinsTheVerdict();
    void boardJudgedAnewHasNoVerdictUntilItsRunEnds();
    void handChangesReachEveryRecord();

private:
    // A ring robot drawn by hand over `drawn` (image pixels) with a drag on the viewport. The
    // kind is picked as the Add Tool menu's entry does, which would turn the event loop.
    ovbRobot* drawRing(ovImage* board, const QRectF& drawn)
    {
        const int before = board->measurementTools().size();
        if (!ovCore_DisplayFramework::instance()->slotDrawMeasurementTool(RobotRing, MT_USAGE_PCB_INSPECTION))
            return nullptr;
        QWidget* viewport = m_view->viewport();
        const QPoint a = road::viewportPoint(m_view, drawn.topLeft());
        const QPoint b = road::viewportPoint(m_view, drawn.bottomRight());
        road::moveHeld(viewport, a, Qt::NoButton);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 6; ++i)
            road::moveHeld(viewport, a + (b - a) * i / 6, Qt::LeftButton);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, b);
        if (board->measurementTools().size() != before + 1)
            return nullptr;
        return qobject_cast<ovbRobot*>(board->measurementTools().last());
    }
    // Clicks the ring (on it, or on its circle) until it is selected and judged, as the operator
    // looks at it.
    void selectByClick(ovbRobot* ring, const QRectF& drawn)
    {
        QWidget* viewport = m_view->viewport();
        for (const QPointF& at :
             {drawn.center(), QPointF(drawn.left(), drawn.center().y()), QPointF(drawn.center().x(), drawn.top())})
        {
            if (ring->isEvaluated() || ring->defectFlags() != 0)
                break;
            const QPoint on = road::viewportPoint(m_view, at);
            road::moveHeld(viewport, on, Qt::NoButton);
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, on);
        }
    }

    ovRemote::Reply remote(quint16 command, const QString& payload) { return m_line.ask(command, payload); }
    QString banner() const
    {
        auto* scene = qobject_cast<ovSceneProcessingBase*>(m_view->scene());
        return scene && scene->statusTextItem()->isVisible() ? scene->statusTextItem()->toPlainText() : QString();
    }
    QString rowOf(int id) const
    {
        QAbstractItemModel* model = m_table->model();
        for (int r = 0; r < model->rowCount(); ++r)
        {
            if (model->index(r, 0).data().toString() != QString::number(id))
                continue;
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            return cells.join(QLatin1Char(' '));
        }
        return QString();
    }

    ovRibbon_PCBInspection* m_tab = nullptr;
    QTableView* m_table = nullptr;
    ovGraphicsView* m_view = nullptr;
    ovTest::RemoteLine m_line;
};

void tst_boardverdict::initTestCase()
{
    adminTest::resetStore(adminTest::kPassword);
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    m_tab = road::startWithTutorials({QStringLiteral("PCB Inspection")});
    QVERIFY(m_tab);
    m_table = road::robotTable();
    QVERIFY(m_table);
    m_view = road::mainView();
    QVERIFY(m_view);
    ovUserDatabase::instance()->logOut();
}

void tst_boardverdict::robotDrawnDuringInspectJoinsTheVerdict()
{
    QVERIFY(road::pickImage(QStringLiteral("board_good")));
    ovImage* board = ovCore_ImageManager::instance()->processingImage();
    QVERIFY(road::pickTemplate(m_tab, QStringLiteral("PCB_Tutorial")));
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    QVERIFY(road::inspect(m_tab));
    QVERIFY(board->isInspected());
    QVERIFY(!board->isNG());
    const QString name = board->fileName();
    QCOMPARE(remote(ovRemote::GetDefectInfo, name).text, QStringLiteral("GOOD"));

    // Inspect again; once its robots are copied and their work is under way, a ring is drawn in
    // an empty corner of the board. Nothing here turns the event loop until the drawing is done,
    // so the inspection cannot end before the ring is judged.
    ovbBoardInspection* inspection = m_tab->boardInspection();
    QSignalSpy started(inspection, &ovbBoardInspection::sigStarted);
    QSignalSpy finished(inspection, &ovbBoardInspection::sigFinished);
    QTest::mouseClick(m_tab->findChild<QToolButton*>(QStringLiteral("tb_inspection")), Qt::LeftButton);
    QVERIFY(started.count() == 1 || started.wait(60000));
    QVERIFY(finished.isEmpty());

    const QSizeF size(board->mat8().cols, board->mat8().rows);
    const QRectF drawn(QPointF(size.width() * 0.02, size.height() * 0.02),
                       QPointF(size.width() * 0.10, size.height() * 0.10));
    QPointer<ovbRobot> ring = drawRing(board, drawn);
    QVERIFY(ring);
    QVERIFY(ring->isFinished());
    // Selected as the operator looks at it: judged on its own, NG on a bare corner.
    selectByClick(ring, drawn);
    QVERIFY(ring->isEvaluated() || ring->defectFlags() != 0);
    QVERIFY2(ovbBoardInspection::isRobotNG(ring), qPrintable(ring->resultText()));
    QVERIFY2(finished.isEmpty(), "the inspection ended before the ring was judged");

    QVERIFY(finished.wait(60000));
    QVERIFY(ring);
    QVERIFY(board->measurementTools().contains(ring.data()));
    // Every record tells NG.
    QVERIFY(board->isInspected());
    QVERIFY(board->isNG());
    QTRY_VERIFY2(banner().contains(QStringLiteral("NG")), qPrintable(banner()));
    QVERIFY2(!banner().contains(QStringLiteral("GOOD")), qPrintable(banner()));
    QVERIFY2(rowOf(ring->id()).contains(QStringLiteral("NG")), qPrintable(rowOf(ring->id())));
    QCOMPARE(remote(ovRemote::GetDefectInfo, name).text, QStringLiteral("NG"));
    const QString listed = remote(ovRemote::GetRoiList, name).text;
    QVERIFY2(listed.contains(ring->name() + QLatin1Char(':')), qPrintable(listed));

    // Inspected again, the ring is one of the board's robots and keeps it NG.
    QVERIFY(road::inspect(m_tab));
    QVERIFY(board->isNG());
    QCOMPARE(remote(ovRemote::GetDefectInfo, name).text, QStringLiteral("NG"));
}

// While Inspect judges a board again, its robots are copied from the template and not judged
// yet: a line asking then hears "not inspected", not GOOD beside robots still waiting. The
// workers are held, so the run cannot end before the line has asked.
void tst_boardverdict::boardJudgedAnewHasNoVerdictUntilItsRunEnds()
{
    QVERIFY(road::pickImage(QStringLiteral("board_bad")));
    ovImage* board = ovCore_ImageManager::instance()->processingImage();
    QVERIFY(road::pickTemplate(m_tab, QStringLiteral("PCB_Tutorial")));
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    QVERIFY(road::inspect(m_tab));
    QVERIFY(board->isNG());
    const QString name = board->fileName();
    QCOMPARE(remote(ovRemote::GetDefectInfo, name).text, QStringLiteral("NG"));

    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore release;
    const int held = pool->maxThreadCount();
    QSemaphore holding;
    for (int i = 0; i < held; ++i)
        pool->start([&] {
            holding.release();
            release.acquire();
        });
    holding.acquire(held);
    ovbBoardInspection* inspection = m_tab->boardInspection();
    QSignalSpy finished(inspection, &ovbBoardInspection::sigFinished);
    QTest::mouseClick(m_tab->findChild<QToolButton*>(QStringLiteral("tb_inspection")), Qt::LeftButton);
    const ovRemote::Reply verdict = remote(ovRemote::GetDefectInfo, name);
    const ovRemote::Reply robots = remote(ovRemote::GetRoiList, name);
    const bool ended = !finished.isEmpty();
    release.release(held);
    QVERIFY2(!ended, "the inspection ended while its workers were held");
    QCOMPARE(verdict.result, quint16(ovRemote::ErrNotInspected));
    QCOMPARE(robots.result, quint16(ovRemote::ErrNotInspected));

    QVERIFY(finished.wait(60000));
    QVERIFY(board->isInspected());
    QCOMPARE(remote(ovRemote::GetDefectInfo, name).text, QStringLiteral("NG"));
}

// Boards of a tray the line inspects, one of them GOOD turned NG by a ring drawn by hand and back
// to GOOD when the ring is deleted: after each change every record of that board tells its
// verdict, and the tray and the statistics count it once.
void tst_boardverdict::handChangesReachEveryRecord()
{
    // A click on the tab shown already would close the ribbon, and the tray records with it.
    if (!m_tab->isVisible())
        QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    QTRY_VERIFY(m_tab->isVisible());
    ovImage* tutorial = ovCore_ImageManager::instance()->findImageByName(QStringLiteral("board_good.png"));
    if (!tutorial)
    {
        QVERIFY(road::pickImage(QStringLiteral("board_good")));
        tutorial = ovCore_ImageManager::instance()->processingImage();
    }
    QVERIFY(tutorial && QFile::exists(tutorial->fullPath()));
    // The tray records are kept while their panel is open.
    ovbStatus_Detail* tray = m_tab->trayDetail();
    if (!tray->isVisible())
        QTest::mouseClick(m_tab->traySimple()->findChild<QToolButton*>(QStringLiteral("tb_open")), Qt::LeftButton);
    QVERIFY(tray->isVisible());

    // Five boards in sequence: a tray. The statistics take them when the run stops.
    const QString folder = ovTest::makeTempFolder(QStringLiteral("tray"));
    QCOMPARE(remote(ovRemote::AutoInspectionStarted, QString()).result, quint16(ovRemote::Success));
    for (int b = 0; b < 5; ++b)
    {
        const QString path = QDir(folder).filePath(QStringLiteral("Module%1_Frame0.png").arg(b));
        QVERIFY(QFile::copy(tutorial->fullPath(), path));
        const ovRemote::Reply reply = remote(ovRemote::AddImageWithTemplate, path + QStringLiteral(";PCB_Tutorial"));
        QCOMPARE(reply.result, quint16(ovRemote::Success));
        QCOMPARE(reply.text.section(QLatin1Char(';'), 1), QStringLiteral("GOOD"));
    }
    QCOMPARE(remote(ovRemote::AutoInspectionStopped, QString()).result, quint16(ovRemote::Success));
    const QString trayName = tray->currentTrayName();
    QVERIFY(!trayName.isEmpty());
    const QString trayFile = tray->trayPath(trayName);
    QVERIFY(QFile::exists(trayFile));
    const QString name = QStringLiteral("Module2_Frame0.png");
    ovImage* board = ovCore_ImageManager::instance()->findImageByName(name);
    QVERIFY(board);
    ImageInfo stored;
    QString group;
    QVERIFY2(ovAnalyst::instance()->recordOfImage(board, stored, group), "the board is not in the statistics");
    QCOMPARE(stored.inspectionResult, int(ANALYST_GOOD));
    const int trayID = stored.trayID;

    QVERIFY(road::pickImage(QStringLiteral("Module2_Frame0")));
    QCOMPARE(ovCore_ImageManager::instance()->processingImage(), board);
    QTRY_COMPARE(m_view->image(), board);

    // Every record of the board, after each change.
    const int robots = remote(ovRemote::GetRoiList, name).text.split(QLatin1Char(';'), Qt::SkipEmptyParts).size();
    QVERIFY(robots > 0);
    const auto compareRecords = [&](bool ng, ovbRobot* ring, const QString& chipKey) {
        const QString verdict = ng ? QStringLiteral("NG") : QStringLiteral("GOOD");
        QCOMPARE(board->isNG(), ng);
        QTRY_VERIFY2(banner().contains(verdict), qPrintable(banner()));
        QVERIFY2(ng || !banner().contains(QStringLiteral("NG")), qPrintable(banner()));
        if (ring)
            QVERIFY2(rowOf(ring->id()).contains(QStringLiteral("NG")), qPrintable(rowOf(ring->id())));
        QCOMPARE(remote(ovRemote::GetDefectInfo, name).text, verdict);
        // One entry per robot of the board, the ring's among them while it is there.
        const QString listed = remote(ovRemote::GetRoiList, name).text;
        QCOMPARE(listed.split(QLatin1Char(';'), Qt::SkipEmptyParts).size(), robots + (ring ? 1 : 0));
        // The tray: the frame of the board in its file, and the board counted once.
        QCOMPARE(m_tab->traySimple()->counts(), ng ? QStringLiteral("5/4/1") : QStringLiteral("5/5/0"));
        const QList<QStandardItem*> rows = tray->model()->findItems(trayName, Qt::MatchExactly, 0);
        QCOMPARE(rows.size(), 1);
        const int row = rows.first()->row();
        QCOMPARE(QStringLiteral("%1/%2/%3")
                     .arg(tray->model()->item(row, 1)->text(), tray->model()->item(row, 2)->text(),
                          tray->model()->item(row, 3)->text()),
                 m_tab->traySimple()->counts());
        QSettings file(trayFile, QSettings::IniFormat);
        file.beginGroup(QStringLiteral("Board2/Frame0"));
        QCOMPARE(file.value(QStringLiteral("IsGood")).toBool(), !ng);
        QCOMPARE(file.childKeys().contains(chipKey), ring != nullptr);
        file.endGroup();
        // The statistics row changed in place: no second row, the same tray.
        ImageInfo now;
        QVERIFY(ovAnalyst::instance()->recordOfImage(board, now, group));
        QCOMPARE(now.inspectionResult, int(ng ? ANALYST_NG : ANALYST_GOOD));
        QCOMPARE(now.trayID, trayID);
    };

    // A ring drawn by hand in a bare corner and looked at: NG.
    const QSizeF size(board->mat8().cols, board->mat8().rows);
    const QRectF drawn(QPointF(size.width() * 0.02, size.height() * 0.02),
                       QPointF(size.width() * 0.10, size.height() * 0.10));
    QPointer<ovbRobot> ring = drawRing(board, drawn);
    QVERIFY(ring);
    selectByClick(ring, drawn);
    QTRY_VERIFY(ovCore_ImageManager::instance()->selectedMTs().contains(ring.data()));
    QVERIFY2(ovbBoardInspection::isRobotNG(ring), qPrintable(ring->resultText()));
    const QString chipKey = QStringLiteral("Chip_%1_%2_%3").arg(ring->id()).arg(RobotRing).arg(ring->name());
    compareRecords(true, ring, chipKey);
    if (QTest::currentTestFailed())
        return;

    // Deleted again: the board is GOOD as its template's robots judged it.
    QTest::keyClick(m_view->viewport(), Qt::Key_Delete);
    QTRY_VERIFY(!ring || !board->measurementTools().contains(ring.data()));
    QTRY_VERIFY(!board->isNG());
    compareRecords(false, nullptr, chipKey);
}

OV_TEST_MAIN(tst_boardverdict)
#include "tst_boardverdict.moc"
