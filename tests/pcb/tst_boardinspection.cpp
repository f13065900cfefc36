// The board inspection road end to end: a template board with a BGA and land robots, mapped
// onto a turned and shifted copy of the board, every robot judged on worker threads and the
// image stamped; the failure table (dark, white, alignment error, size); re-mapping; a stopped
// run; the image manager's hand-off.
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include "../admin/adminFixture.h"
#include "pcbTestBoard.h"

#include "../chiptools/mlccTestChip.h"
#include "../qfp/qfpTestBoard.h"
#include "../ring/ringTestBoard.h"

#include "board/chiptools/ovb_3Sections.h"
#include "board/chiptools/ovb_MLCC.h"
#include "board/chiptools/ovb_Rect.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pcb/ovbBoardInspection.h"
#include "board/pintools/ovPin_old.h"
#include "board/pintools/ovb_BGA.h"
#include "board/pintools/ovb_QFP.h"
#include "board/ringtools/ovb_Ring.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "mtbase/ovMTPoint.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSignalSpy>

using namespace ovAlignmentKeys;

namespace {
int serial = 0;
QString uniqueName(const QString& base)
{
    return QStringLiteral("%1_%2").arg(base).arg(++serial);
}

void place(ovMTBase* tool, ovImage* image)
{
    tool->setImage(image);
    image->measurementTools().append(tool);
}

QList<ovbRobot*> robotsOf(const ovImage* image)
{
    QList<ovbRobot*> out;
    for (ovMTBase* tool : image->measurementTools())
        if (auto* robot = qobject_cast<ovbRobot*>(tool))
            out.append(robot);
    return out;
}

// Each robot, inspected again whole on this thread, keeps the verdict, report and flags the
// board's run gave it.
void verifyAsInspectedAlone(const QList<ovbRobot*>& robots)
{
    for (ovbRobot* robot : robots)
    {
        const QString report = robot->infoText();
        const QString result = robot->resultText();
        const int flags = robot->defectFlags();
        ovbBoardInspection::inspectRobot(robot, false);
        QCOMPARE(robot->infoText(), report);
        QCOMPARE(robot->resultText(), result);
        QCOMPARE(robot->defectFlags(), flags);
    }
}

// A template of the layout with a BGA robot and one rectangle robot per land, their references
// learnt by inspecting the template; rigid alignment on the whole board.
ovImage* makeTemplate(const pcbTest::Layout& l)
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    auto* t = new ovImage(pcbTest::templateView(l), uniqueName(QStringLiteral("Board")));
    m->registerTemplate(t);
    t->setProperty(Defined, true);
    t->setProperty(UseAlignment, true);
    t->setProperty(Algorithm, 1);
    t->setProperty(LargeAngle, false);
    t->setProperty(Speed, QStringLiteral("x2"));
    t->setProperty(MaxScore, 1000);
    t->setProperty(Hybrid, false);
    t->setProperty(UseEdge, false);

    const cv::Rect b = l.bgaRobotRect();
    auto* bga = static_cast<ovb_BGA*>(ovRobotFactory::instance()->createRobot(RobotBGA));
    ovRobotFactory::applyDefaultsOnce(bga);
    bga->setRect(b.x, b.y, b.width, b.height, false);
    place(bga, t);
    bga->createPins();
    if (!ovbInspection::instance()->inspectRobot(bga, false))
        qWarning("the template's BGA was not inspected");
    for (const cv::Rect& land : l.lands)
    {
        const cv::Rect r = pcbTest::Layout::landRobotRect(land);
        auto* rect = static_cast<ovb_Rect*>(ovRobotFactory::instance()->createRobot(RobotRect));
        ovRobotFactory::applyDefaultsOnce(rect);
        rect->setRect(r.x, r.y, r.width, r.height, false);
        place(rect, t);
        if (!ovbInspection::instance()->inspectRobot(rect, false))
            qWarning("a template land was not inspected");
    }
    return t;
}

ovImage* newBoard(const cv::Mat& pixels)
{
    const QString name = uniqueName(QStringLiteral("board"));
    return ovCore_ImageManager::instance()->newImageFromMat(pixels, name, ovTest::homeDir() + "/" + name + ".png");
}

bool stampedNow(const ovImage* image)
{
    const QString stamp = image->property("Time_InspectionFinished").toString();
    const QDateTime when = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return when.isValid() && qAbs(when.secsTo(QDateTime::currentDateTime())) < 60;
}
} // namespace

class tst_boardinspection : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void turnedBoardIsJudged_data();
    void turnedBoardIsJudged();
    void failureTable_data();
    void failureTable();
    void inspectingAgainKeepsHandDrawnTools();
    void anotherTemplateAlignsAgain();
    void asLoadedPixelsKeptOnce_data();
    void asLoadedPixelsKeptOnce();
    void ringGoesOntoTheRingFound();
    void workerRunMatchesAndStops();
    void alignmentRunsOnAWorker_data();
    void alignmentRunsOnAWorker();
    void ringQfpAndChipJudgedOnWorkers_data();
    void ringQfpAndChipJudgedOnWorkers();
    void robotsWithoutJudgementNeverFail();
    void ballArrayMadeFirstAndWrittenBackLast();
    void handOffJudgesTheNamedImage();

private:
    ovCore_ImageManager* m = nullptr;
};

void tst_boardinspection::initTestCase()
{
    qRegisterMetaType<ovImage*>("ovImage*");
    adminTest::resetStore();
    m = ovCore_ImageManager::instance();
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
}

void tst_boardinspection::turnedBoardIsJudged_data()
{
    QTest::addColumn<QVector<int>>("missingBalls");
    QTest::addColumn<QVector<int>>("missingLands");
    QTest::addColumn<bool>("bgaNG");
    QTest::addColumn<QVector<int>>("ngLands");

    QTest::newRow("good copy") << QVector<int>{} << QVector<int>{} << false << QVector<int>{};
    QTest::newRow("ball missing") << QVector<int>{12} << QVector<int>{} << true << QVector<int>{};
    QTest::newRow("land missing") << QVector<int>{} << QVector<int>{2} << false << QVector<int>{2};
}

void tst_boardinspection::turnedBoardIsJudged()
{
    QFETCH(QVector<int>, missingBalls);
    QFETCH(QVector<int>, missingLands);
    QFETCH(bool, bgaNG);
    QFETCH(QVector<int>, ngLands);

    pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    for (ovbRobot* robot : robotsOf(t))
        QVERIFY2(robot->isResultGood(), qPrintable(robot->resultText()));
    l.missingBalls.assign(missingBalls.begin(), missingBalls.end());
    l.missingLands.assign(missingLands.begin(), missingLands.end());
    ovImage* board = newBoard(pcbTest::boardView(l, 3.0, cv::Point2d(6.5, -4.0)));

    ovbBoardInspection inspection;
    inspection.setTemplate(t);
    QSignalSpy status(m, &ovCore_ImageManager::sigImageStatusChanged);
    QVERIFY(inspection.inspectNow(board, true));

    QCOMPARE(board->statusFlags(), 0);
    QVERIFY(board->templateState().isTransformed());
    QCOMPARE(board->templateState().usingTemplate, t->name());
    QVERIFY(board->isInspected());
    QVERIFY(stampedNow(board));
    QVERIFY(status.count() >= 1);

    // The robots sit where they were drawn on the template, and the board was brought under
    // them: the template's pixels and the aligned board agree around every robot.
    const QList<ovbRobot*> robots = robotsOf(board);
    QCOMPARE(robots.size(), 1 + int(l.lands.size()));
    for (int i = 0; i < robots.size(); ++i)
    {
        QVERIFY(!robots[i]->isMovable());
        QCOMPARE(robots[i]->pointsRectInParent(), robotsOf(t)[i]->pointsRectInParent());
    }
    cv::Mat diff;
    cv::absdiff(board->mat8(), t->mat8(), diff);
    const cv::Rect inner(20, 20, l.size - 40, l.size - 40);
    QVERIFY2(cv::mean(diff(inner))[0] < 8.0, qPrintable(QString::number(cv::mean(diff(inner))[0])));

    auto* bga = qobject_cast<ovb_BGA*>(robots[0]);
    QVERIFY(bga);
    QCOMPARE(ovbBoardInspection::isRobotNG(bga), bgaNG);
    if (bgaNG)
        QVERIFY2(bga->defectFlags() & DefectMissing, qPrintable(bga->resultText()));
    else
        QCOMPARE(bga->resultText(), QStringLiteral("GOOD"));
    for (int i = 0; i < int(l.lands.size()); ++i)
    {
        ovbRobot* land = robots[1 + i];
        QVERIFY(land->isEvaluated() || ngLands.contains(i));
        QCOMPARE(ovbBoardInspection::isRobotNG(land), ngLands.contains(i));
        if (ngLands.contains(i))
            QVERIFY2(land->defectFlags() != 0, qPrintable(land->resultText()));
    }
    QCOMPARE(board->isNG(), bgaNG || !ngLands.isEmpty());

    // Judged on helpers while the next jobs were made: the same verdict, report and flags as
    // each robot inspected whole on this thread.
    verifyAsInspectedAlone(robots);
}

void tst_boardinspection::failureTable_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("mapped");
    QTest::addColumn<QString>("logText");

    QTest::newRow("dark") << 0 << int(ovImage::StatusDarkOrWhite) << true << "Image is dark or white";
    QTest::newRow("white") << 1 << int(ovImage::StatusDarkOrWhite) << true << "Image is dark or white";
    QTest::newRow("alignment error") << 2 << int(ovImage::StatusAlignmentError) << true << "";
    QTest::newRow("size differs") << 3 << int(ovImage::StatusAlignmentError) << false
                                  << "Target image size [300x400] != Template image size [400x400]";
}

void tst_boardinspection::failureTable()
{
    QFETCH(int, kind);
    QFETCH(int, flags);
    QFETCH(bool, mapped);
    QFETCH(QString, logText);

    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    cv::Mat pixels;
    switch (kind)
    {
    case 0:
        pixels = cv::Mat(l.size, l.size, CV_8UC1, cv::Scalar(2));
        break;
    case 1:
        pixels = cv::Mat(l.size, l.size, CV_8UC1, cv::Scalar(253));
        break;
    case 2: {
        // Another board altogether: nothing of the template's region is found on it.
        pcbTest::Layout other;
        other.seed = 99;
        other.bgaOrigin = cv::Point(230, 210);
        other.bgaRows = 3;
        other.lands = {cv::Rect(40, 40, 120, 60), cv::Rect(60, 300, 60, 60)};
        pixels = pcbTest::templateView(other);
        cv::flip(pixels, pixels, -1);
        break;
    }
    default:
        pixels = cv::Mat(l.size, 300, CV_8UC1, cv::Scalar(120));
        break;
    }
    ovImage* board = newBoard(pixels);
    const cv::Mat before = board->originalMat().clone();

    ovbBoardInspection inspection;
    inspection.setTemplate(t);
    ovLogCatcher log;
    const bool judged = inspection.inspectNow(board, true);
    QVERIFY(!judged);
    QCOMPARE(board->statusFlags(), flags);
    if (!logText.isEmpty())
        QVERIFY2(log.texts.join(" | ").contains(logText), qPrintable(log.texts.join(" | ")));
    // A board that was not aligned keeps its pixels as loaded.
    QVERIFY(ovTest::sameMat(board->originalMat(), before));
    // A board the template could not be aligned to, or not even mapped onto (another size), is
    // NG for that reason, as the line is told; a board with no object keeps the line's own
    // verdict. Each is done with: inspected and stamped, so no record calls it "not inspected".
    QCOMPARE(board->isNG(), kind >= 2);
    QVERIFY(board->isInspected());
    QVERIFY(stampedNow(board));
    // Copied, but no robot was judged, and none reads GOOD.
    QCOMPARE(robotsOf(board).size(), mapped ? 1 + int(l.lands.size()) : 0);
    for (ovbRobot* robot : robotsOf(board))
    {
        QVERIFY(!robot->isEvaluated());
        QVERIFY(robot->isNotInspected());
        QVERIFY(!robot->isResultGood());
        QCOMPARE(robot->resultText(), QStringLiteral("Not Inspected"));
        // Showing the robot (the dock recolours it) keeps it so.
        robot->updateResultColour();
        QVERIFY(!robot->isResultGood());
    }

    // Inspect pressed in the window takes the same verdict for a board of another size.
    if (!mapped)
    {
        ovImage* pressed = newBoard(pixels.clone());
        QSignalSpy finished(&inspection, &ovbBoardInspection::sigFinished);
        QVERIFY(!inspection.start(pressed, true));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(pressed->statusFlags(), flags);
        QVERIFY(pressed->isNG());
        QVERIFY(pressed->isInspected());
    }
}

void tst_boardinspection::inspectingAgainKeepsHandDrawnTools()
{
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    ovImage* board = newBoard(pcbTest::boardView(l, -2.0, cv::Point2d(-3.0, 5.0)));
    ovbBoardInspection inspection;
    inspection.setTemplate(t);
    QVERIFY(inspection.inspectNow(board, true));
    const cv::Mat aligned = board->originalMat().clone();

    ovMTBase* hand = m->createMeasurementTool(board, ovCore_MTFactory::kGenericTypeId);
    hand->addPoint(QPointF(5, 5), ovMTPoint::Vertex);
    hand->addPoint(QPointF(15, 12), ovMTPoint::Vertex);
    QVERIFY(inspection.inspectNow(board, true));
    QVERIFY(board->measurementTools().contains(hand));
    QCOMPARE(robotsOf(board).size(), 1 + int(l.lands.size()));
    QCOMPARE(board->measurementTools().size(), 2 + int(l.lands.size()));
    // Aligned once: the second mapping moved nothing.
    QVERIFY(ovTest::sameMat(board->originalMat(), aligned));
    QVERIFY(!board->isNG());
}

void tst_boardinspection::anotherTemplateAlignsAgain()
{
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* first = makeTemplate(l);
    ovImage* board = newBoard(pcbTest::boardView(l, 2.5, cv::Point2d(4.0, 3.0)));
    const cv::Mat asLoaded = board->originalMat().clone();
    ovbBoardInspection inspection;
    inspection.setTemplate(first);
    QVERIFY(inspection.inspectNow(board, true));
    const cv::Mat alignedToFirst = board->originalMat().clone();

    // The same board drawn 10 px to the right as a second template: the board is aligned to it
    // from its pixels as loaded, not from the first template's frame.
    pcbTest::Layout shifted = l;
    shifted.bgaOrigin.x += 10;
    for (cv::Rect& land : shifted.lands)
        land.x += 10;
    ovImage* second = makeTemplate(shifted);
    second->setProperty(Script, QStringLiteral("Smooth 1 1"));
    inspection.setTemplate(second);
    QVERIFY(inspection.inspectNow(board, true));
    QCOMPARE(board->templateState().alignedToTemplate(), second->name());
    QVERIFY(!ovTest::sameMat(board->originalMat(), alignedToFirst));
    QVERIFY(!ovTest::sameMat(board->originalMat(), asLoaded));
    QCOMPARE(board->statusFlags(), 0);
    QVERIFY(!board->isNG());
}

void tst_boardinspection::asLoadedPixelsKeptOnce_data()
{
    QTest::addColumn<bool>("shared");
    QTest::newRow("held by the board alone") << false;
    QTest::newRow("shared with the caller") << true;
}

// The pixels as loaded are kept for the next template whatever holds them; those the board
// alone holds are kept as they are (the aligned pixels are a buffer of their own), never copied
// on every board, and those someone else holds are kept as a copy of their own.
void tst_boardinspection::asLoadedPixelsKeptOnce()
{
    QFETCH(bool, shared);
    // 16-bit, as the line's boards come: 8-bit pixels are the board's grey too, and are copied.
    pcbTest::Layout l = pcbTest::smallBoard();
    l.sixteenBit = true;
    ovImage* t = makeTemplate(l);
    cv::Mat sharedPixels = pcbTest::boardView(l, 2.5, cv::Point2d(4.0, 3.0));
    const cv::Mat asLoaded = sharedPixels.clone();
    ovImage* board = newBoard(shared ? sharedPixels : sharedPixels.clone());
    if (!shared)
        sharedPixels.release();
    const uchar* loaded = board->originalMat().data;
    QVERIFY(!board->hasKeptOriginal());

    ovbBoardInspection inspection;
    inspection.setTemplate(t);
    QVERIFY(inspection.inspectNow(board, true));
    QCOMPARE(board->statusFlags(), 0);
    QVERIFY(board->originalMat().data != loaded);
    QVERIFY(ovTest::sameMat(board->keptOriginal(), asLoaded));
    QCOMPARE(board->keptOriginal().data == loaded, !shared);
    if (shared)
        QVERIFY(ovTest::sameMat(sharedPixels, asLoaded));
}

void tst_boardinspection::ringGoesOntoTheRingFound()
{
    // A board without parts but with a ring that sits 4 px right and 3 px up of where the
    // template has it: the board is aligned on its vias and traces, the ring robot then moved
    // onto the ring.
    pcbTest::Layout l;
    l.bgaRows = 0;
    cv::Mat templPixels = pcbTest::templateView(l);
    cv::circle(templPixels, cv::Point(200, 200), 40, cv::Scalar(60), 8, cv::LINE_8);
    cv::Mat boardPixels = pcbTest::boardView(l, 0.0, cv::Point2d(0, 0));
    cv::circle(boardPixels, cv::Point(204, 197), 40, cv::Scalar(60), 8, cv::LINE_8);

    auto* t = new ovImage(templPixels, uniqueName(QStringLiteral("Ring")));
    m->registerTemplate(t);
    t->setProperty(Defined, true);
    t->setProperty(UseAlignment, false);
    auto* ring = static_cast<ovb_Ring*>(ovRobotFactory::instance()->createRobot(RobotRing));
    ovRobotFactory::applyDefaultsOnce(ring);
    ring->setupAt(QPointF(140, 140));
    const QPointF corners[8] = {{140, 140}, {260, 140}, {260, 260}, {140, 260},
                                {170, 170}, {230, 170}, {230, 230}, {170, 230}};
    for (int i = 0; i < 8; ++i)
        ring->points().at(i)->setPos(corners[i]);
    ring->setFinished();
    place(ring, t);
    const QPointF before = ring->centre();

    ovImage* board = newBoard(boardPixels);
    ovbBoardInspection inspection;
    QVERIFY(inspection.mapTemplate(board, t));
    ovb_Ring* copy = nullptr;
    for (ovMTBase* tool : board->measurementTools())
        if (auto* r = qobject_cast<ovb_Ring*>(tool))
            copy = r;
    QVERIFY(copy);
    const QPointF moved = copy->centre() - before;
    QVERIFY2(qAbs(moved.x() - 4.0) <= 1.0 && qAbs(moved.y() + 3.0) <= 1.0,
             qPrintable(QString("%1, %2").arg(moved.x()).arg(moved.y())));
}

void tst_boardinspection::workerRunMatchesAndStops()
{
    pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    l.missingLands = {1};
    ovImage* board = newBoard(pcbTest::boardView(l, 1.5, cv::Point2d(2.0, -6.0)));
    ovbBoardInspection inspection;
    inspection.setTemplate(t);

    QSignalSpy progress(&inspection, &ovbBoardInspection::sigProgress);
    QSignalSpy finished(&inspection, &ovbBoardInspection::sigFinished);
    QVERIFY(inspection.start(board, true));
    QVERIFY(inspection.isRunning());
    QVERIFY(!inspection.start(board, true)); // one run at a time
    QVERIFY(finished.wait(20000));
    QVERIFY(!inspection.isRunning());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(1).toBool(), true);
    QCOMPARE(finished.first().at(2).toBool(), false);
    QVERIFY(board->isInspected());
    QVERIFY(board->isNG());
    QVERIFY(ovbBoardInspection::isRobotNG(robotsOf(board)[2]));
    QVERIFY(!ovbBoardInspection::isRobotNG(robotsOf(board)[1]));
    if (!progress.isEmpty())
        QCOMPARE(progress.last().at(1).toInt(), 1 + int(l.lands.size()));

    // Stopped before any robot began: no robot keeps the verdict of the run before, and the
    // image is neither stamped again nor judged.
    board->setProperty("Time_InspectionFinished", QStringLiteral("earlier"));
    board->setInspected(false);
    connect(&inspection, &ovbBoardInspection::sigStarted, &inspection, &ovbBoardInspection::cancel);
    finished.clear();
    QVERIFY(inspection.start(board, true));
    if (finished.isEmpty())
        QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().at(2).toBool(), true);
    QCOMPARE(board->property("Time_InspectionFinished").toString(), QStringLiteral("earlier"));
    QVERIFY(!board->isInspected());
    QVERIFY(!board->isNG());
    for (ovbRobot* robot : robotsOf(board))
    {
        QVERIFY(!robot->isEvaluated());
        QVERIFY(!robot->isResultGood());
        QCOMPARE(robot->defectFlags(), 0);
        QVERIFY(!robot->inspectionError().isEmpty());
    }
}

void tst_boardinspection::robotsWithoutJudgementNeverFail()
{
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    // A three-section chip keeps only stored values; a land robot marked "not inspected".
    auto* chip = static_cast<ovb_3Sections*>(ovRobotFactory::instance()->createRobot(Robot3Sections));
    ovRobotFactory::applyDefaultsOnce(chip);
    chip->setRect(150, 330, 60, 30, false);
    place(chip, t);
    robotsOf(t)[1]->setUsage(robotsOf(t)[1]->usage() | 0x8);

    ovImage* board = newBoard(pcbTest::boardView(l, 0.0, cv::Point2d(3.0, 2.0)));
    ovbBoardInspection inspection;
    inspection.setTemplate(t);
    QVERIFY(inspection.inspectNow(board, true));
    QVERIFY(!board->isNG());
    const QList<ovbRobot*> robots = robotsOf(board);
    QCOMPARE(robots.size(), 2 + int(l.lands.size()));
    QVERIFY(!ovbBoardInspection::isRobotNG(robots.last()));
    QCOMPARE(robots[1]->defectFlags(), 0);

    // A robot that is good but marked as a defect makes the board NG.
    robots[2]->setProperty("IsDefect", true);
    QVERIFY(ovbBoardInspection::isRobotNG(robots[2]));

    // The one-robot rule: an inspection that cannot judge leaves NG with Missing.
    auto* lost = static_cast<ovb_Rect*>(ovRobotFactory::instance()->createRobot(RobotRect));
    QVERIFY(!ovbBoardInspection::inspectRobot(lost, false));
    QCOMPARE(lost->defectFlags(), int(DefectMissing));
    QVERIFY(!lost->isResultGood());
    delete lost;
}

void tst_boardinspection::ballArrayMadeFirstAndWrittenBackLast()
{
    // The ball array between the lands, a ball missing: the board's verdict comes from the
    // robot written back last.
    pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    t->measurementTools().move(0, 2);
    l.missingBalls = {5};
    ovImage* board = newBoard(pcbTest::boardView(l, 1.0, cv::Point2d(-2.0, 3.0)));
    ovbBoardInspection inspection;
    inspection.setTemplate(t);
    QVERIFY(inspection.inspectNow(board, true));
    QVERIFY(board->isNG());
    QList<ovbRobot*> robots = robotsOf(board);
    QCOMPARE(robots.size(), 1 + int(l.lands.size()));
    QVERIFY(qobject_cast<ovb_BGA*>(robots[2]));
    for (int i = 0; i < robots.size(); ++i)
        QCOMPARE(ovbBoardInspection::isRobotNG(robots[i]), i == 2);
    verifyAsInspectedAlone(robots);

    // A land placed after it that was never learnt on the template fails at its write-back,
    // with a log line: the ball array's line follows it, every job's line comes before both,
    // and the ball array's job is made first.
    const cv::Rect r = pcbTest::Layout::landRobotRect(l.lands[3]);
    auto* unlearnt = static_cast<ovb_Rect*>(ovRobotFactory::instance()->createRobot(RobotRect));
    ovRobotFactory::applyDefaultsOnce(unlearnt);
    unlearnt->setRect(r.x, r.y, r.width, r.height, false);
    place(unlearnt, t);
    ovLogCatcher log;
    QVERIFY(inspection.inspectNow(board, true));
    robots = robotsOf(board);
    QCOMPARE(robots.size(), 2 + int(l.lands.size()));
    QVERIFY(ovbBoardInspection::isRobotNG(robots.last()));
    int firstJob = -1, lastJob = -1, land = -1, ballArray = -1;
    for (int i = 0; i < log.texts.size(); ++i)
    {
        if (log.texts[i].startsWith(QStringLiteral("Inspect robot ")))
        {
            if (firstJob < 0)
                firstJob = i;
            lastJob = i;
        }
        else if (log.texts[i].contains(QStringLiteral("inspect the template first")))
            land = i;
        else if (log.texts[i].startsWith(QStringLiteral("BGA Inspection processing time")))
            ballArray = i;
    }
    QVERIFY2(lastJob >= 0 && land > lastJob && ballArray > land, qPrintable(log.texts.join(" | ")));
    QCOMPARE(log.texts[firstJob], QStringLiteral("Inspect robot ") + robots[2]->typeName());
}

void tst_boardinspection::handOffJudgesTheNamedImage()
{
    pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    l.missingBalls = {3};
    ovImage* board = newBoard(pcbTest::boardView(l, -1.0, cv::Point2d(5.0, 1.0)));
    // Another image is the processing image: the named one is aligned and judged all the same.
    ovImage* other = newBoard(pcbTest::templateView(l));
    m->setProcessingImage(other, false);

    // Judged by the board inspection's road: `done` follows once the board is judged.
    const auto judgeNamed = [this](const QString& imageName, const QString& templateName) {
        auto told = std::make_shared<int>(-1);
        m->judgeImageNamed(imageName, templateName, [told](bool judged) { *told = judged ? 1 : 0; });
        // A bound that only ends a test that would otherwise wait for ever.
        return QTest::qWaitFor([told] { return *told >= 0; }, 120000) ? *told : -1;
    };
    QCOMPARE(judgeNamed(board->fileName(), t->name()), 0); // nothing installed yet
    ovbBoardInspection inspection;
    m->setBoardInspector(&inspection);
    QCOMPARE(judgeNamed(QStringLiteral("nobody.png"), t->name()), 0);
    QCOMPARE(judgeNamed(board->fileName(), t->name()), 1);
    QCOMPARE(board->statusFlags(), 0);
    QVERIFY(board->isInspected());
    QVERIFY(board->isNG());
    QVERIFY(!other->templateState().isTransformed());
    QVERIFY(robotsOf(other).isEmpty());
    m->setBoardInspector(nullptr);
}

OV_TEST_MAIN(tst_boardinspection)
#include "tst_boardinspection.moc"

namespace {
// A board of three tiles: a leaded package (0,0 400x400), a ring joint (400,0 200x200) and a
// two-terminal chip (410,250 180x130). Faulty: one thin lead, a gap in the ring, the chip moved.
const cv::Point kRingAt(400, 0);
const cv::Point kChipAt(410, 250);

cv::Mat threeTileBoard(bool faulty, unsigned seed)
{
    cv::Mat board(400, 600, CV_8UC1, cv::Scalar(190));
    qfpTest::Package pkg;
    pkg.seed = seed;
    if (faulty)
        pkg.width[pkg.index(1, 4)] = 3;
    pkg.draw().copyTo(board(cv::Rect(0, 0, 400, 400)));
    ringTest::Ring ring;
    ring.seed = seed;
    if (faulty)
        ring.gaps = {{74.0, 91.0}};
    ringTest::drawRing(ring).copyTo(board(cv::Rect(kRingAt, cv::Size(200, 200))));
    mlccTest::Chip chip;
    chip.topLeft = cv::Point(50 + (faulty ? 7 : 0), 52);
    mlccTest::board(180, 130, chip, 2.0, seed).copyTo(board(cv::Rect(kChipAt, cv::Size(180, 130))));
    return board;
}

ovImage* threeTileTemplate()
{
    auto* t = new ovImage(threeTileBoard(false, 1), uniqueName(QStringLiteral("Tiles")));
    ovCore_ImageManager::instance()->registerTemplate(t);
    t->setProperty(Defined, true);
    t->setProperty(UseAlignment, false);

    auto* qfp = static_cast<ovb_QFP*>(ovRobotFactory::instance()->createRobot(RobotQFP));
    ovRobotFactory::applyDefaultsOnce(qfp);
    const cv::Rect2d r = qfpTest::Package().robot();
    qfp->setRect(r.x, r.y, r.width, r.height, false);
    qfp->ParaLandAreaMin = {60, 60};
    qfp->ParaLandAreaMax = {140, 140};
    place(qfp, t);
    qfp->segment();

    auto* ring = static_cast<ovb_Ring*>(ovRobotFactory::instance()->createRobot(RobotRing));
    ovRobotFactory::applyDefaultsOnce(ring);
    const QPointF at(kRingAt.x, kRingAt.y);
    ring->setupAt(at + QPointF(35, 35));
    const QPointF corners[8] = {{35, 35}, {165, 35}, {165, 165}, {35, 165}, {70, 70}, {130, 70}, {130, 130}, {70, 130}};
    for (int i = 0; i < 8; ++i)
        ring->points().at(i)->setPos(at + corners[i]);
    ring->setFinished();
    ring->setLandCount(24, 0);
    place(ring, t);

    auto* chip = static_cast<ovb_MLCC*>(ovRobotFactory::instance()->createRobot(RobotMLCC));
    ovRobotFactory::applyDefaultsOnce(chip);
    chip->setRect(kChipAt.x + 40, kChipAt.y + 40, 100, 50, false);
    chip->setBodyRect(QRectF(kChipAt.x + 70, kChipAt.y + 55, 40, 20));
    place(chip, t);

    for (ovbRobot* robot : robotsOf(t))
        if (!ovbInspection::instance()->inspectRobot(robot, false))
            qWarning("a template robot was not inspected: %s", qPrintable(robot->typeName()));
    return t;
}
} // namespace

void tst_boardinspection::ringQfpAndChipJudgedOnWorkers_data()
{
    QTest::addColumn<bool>("faulty");
    QTest::addColumn<QStringList>("verdicts"); // leaded package, ring, chip
    QTest::newRow("good") << false << QStringList{"GOOD", "GOOD", "GOOD"};
    QTest::newRow("faulty") << true << QStringList{"LessLead", "Disconnected", "EndOvHa"};
}

void tst_boardinspection::ringQfpAndChipJudgedOnWorkers()
{
    QFETCH(bool, faulty);
    QFETCH(QStringList, verdicts);
    ovImage* t = threeTileTemplate();
    for (ovbRobot* robot : robotsOf(t))
    {
        QCOMPARE(robot->resultText(), QStringLiteral("GOOD"));
        // Each of them hands the engine a job whose work a worker does.
        ovbInspectionJob job;
        QVERIFY(robot->makeInspectionJob(job));
        QVERIFY2(job.compute, qPrintable(robot->typeName()));
        job.compute();
        QVERIFY(job.finish());
    }

    ovImage* board = newBoard(threeTileBoard(faulty, 7));
    ovbBoardInspection inspection;
    inspection.setTemplate(t);
    QSignalSpy finished(&inspection, &ovbBoardInspection::sigFinished);
    QVERIFY(inspection.start(board, true));
    QVERIFY(finished.wait(20000));
    QCOMPARE(finished.first().at(1).toBool(), true);
    QCOMPARE(board->isNG(), faulty);
    const QList<ovbRobot*> robots = robotsOf(board);
    QCOMPARE(robots.size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        ovbRobot* robot = robots[i];
        QVERIFY(robot->isEvaluated());
        QVERIFY2(robot->resultText().contains(verdicts[i]), qPrintable(robot->resultText()));
        // The same verdict, report and flags as the robot inspected whole on this thread.
        const QString report = robot->infoText();
        const int flags = robot->defectFlags();
        ovbBoardInspection::inspectRobot(robot, false);
        QCOMPARE(robot->infoText(), report);
        QCOMPARE(robot->defectFlags(), flags);
    }
}

void tst_boardinspection::alignmentRunsOnAWorker_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("runs through") << false;
    QTest::newRow("stopped while aligning") << true;
}

void tst_boardinspection::alignmentRunsOnAWorker()
{
    QFETCH(bool, stop);
    pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    l.missingLands = {0};
    ovImage* board = newBoard(pcbTest::boardView(l, -1.5, cv::Point2d(4.0, 3.0)));
    const cv::Mat asLoaded = board->mat8().clone();
    ovbBoardInspection inspection;
    inspection.setTemplate(t);
    QSignalSpy mapping(&inspection, &ovbBoardInspection::sigMapping);
    QSignalSpy started(&inspection, &ovbBoardInspection::sigStarted);
    QSignalSpy finished(&inspection, &ovbBoardInspection::sigFinished);

    // start() returns while the registration runs: nothing is written onto the image until this
    // thread takes the result.
    QVERIFY(inspection.start(board, true));
    QCOMPARE(mapping.count(), 1);
    QVERIFY(inspection.isRunning());
    QVERIFY(board->measurementTools().isEmpty());
    QCOMPARE(cv::norm(board->mat8(), asLoaded, cv::NORM_INF), 0.0);
    QVERIFY(!inspection.start(board, true)); // one run at a time
    if (stop)
        inspection.cancel();

    QVERIFY(finished.wait(20000));
    QVERIFY(!inspection.isRunning());
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().at(2).toBool(), stop);
    QCOMPARE(finished.first().at(1).toBool(), !stop);
    // Aligned and mapped either way: the pixels are in the template's frame, the robots on them.
    QCOMPARE(board->statusFlags(), 0);
    QVERIFY(cv::norm(board->mat8(), asLoaded, cv::NORM_INF) > 0.0);
    const QList<ovbRobot*> robots = robotsOf(board);
    QCOMPARE(robots.size(), 1 + int(l.lands.size()));
    QCOMPARE(board->isInspected(), !stop);
    if (stop)
    {
        for (ovbRobot* robot : robots)
            QVERIFY(!robot->isEvaluated());
        return;
    }
    QCOMPARE(started.count(), 1);
    QVERIFY(board->isNG());
    QVERIFY(ovbBoardInspection::isRobotNG(robots[1]));
    QVERIFY(!ovbBoardInspection::isRobotNG(robots[0]));
    QVERIFY(!ovbBoardInspection::isRobotNG(robots[2]));
}
