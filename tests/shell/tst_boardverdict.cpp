// One board, one verdict after its robots change by hand: a robot drawn on an inspected board
// while Inspect judges it anew (its siblings copied from the template and not judged yet) is
// judged on its own, and the verdict the inspection gives at its end takes it in. The word on
// the image, the robot table, the Images dock, the line's 203 and 204 then tell the same.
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

#include <QGraphicsTextItem>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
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

private:
    ovRemote::Reply remote(quint16 command, const QString& payload)
    {
        bool answered = false;
        const ovRemote::Reply reply = m_line.request(command, payload, 60000, &answered);
        if (!answered)
            qWarning("no reply to remote command %d", command);
        return reply;
    }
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

    // The Add Tool menu would turn the event loop: the ring kind is picked as its entry does.
    const int before = board->measurementTools().size();
    QVERIFY(ovCore_DisplayFramework::instance()->slotDrawMeasurementTool(RobotRing, MT_USAGE_PCB_INSPECTION));
    const QSizeF size(board->mat8().cols, board->mat8().rows);
    const QRectF drawn(QPointF(size.width() * 0.02, size.height() * 0.02),
                       QPointF(size.width() * 0.10, size.height() * 0.10));
    QWidget* viewport = m_view->viewport();
    const QPoint a = road::viewportPoint(m_view, drawn.topLeft());
    const QPoint b = road::viewportPoint(m_view, drawn.bottomRight());
    road::moveHeld(viewport, a, Qt::NoButton);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, a);
    for (int i = 1; i <= 6; ++i)
        road::moveHeld(viewport, a + (b - a) * i / 6, Qt::LeftButton);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, b);
    QCOMPARE(board->measurementTools().size(), before + 1);
    QPointer<ovbRobot> ring = qobject_cast<ovbRobot*>(board->measurementTools().last());
    QVERIFY(ring);
    QVERIFY(ring->isFinished());
    // Selected as the operator looks at it (a click on it, or on its circle): judged on its own,
    // NG on a bare corner.
    for (const QPointF& at :
         {drawn.center(), QPointF(drawn.left(), drawn.center().y()), QPointF(drawn.center().x(), drawn.top())})
    {
        if (ring->isEvaluated() || ring->defectFlags() != 0)
            break;
        const QPoint on = road::viewportPoint(m_view, at);
        road::moveHeld(viewport, on, Qt::NoButton);
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, on);
    }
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

OV_TEST_MAIN(tst_boardverdict)
#include "tst_boardverdict.moc"
