// The chip robot on images: made by the factory with its defaults, its sections and body,
// dragging, a template learnt and boards judged against it, failures that leave no stale GOOD,
// the automatic body placement while it is drawn, and its template file round trip.

#include "landRobotFixture.h"
#include "mlccTestChip.h"
#include "ovTestSupport.h"

#include "board/chiptools/ovb_MLCC.h"
#include "core/ovCore_ImageManager.h"

#include <QFile>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <memory>

using namespace landTest;

namespace {
// The chip of the imaging tests placed at (50, 52) on a 180 x 130 board; the robot's outer
// rectangle (40, 40) 100 x 50 lies round it with the body between the ends.
mlccTest::Chip boardChip(int along = 0)
{
    // The offset of the chip from the robot's corner is the same as in the imaging tests, (50, 52)
    // - (40, 40) = (10, 12), so lengths and limits known from there hold here too.
    mlccTest::Chip c;
    c.topLeft = cv::Point(50 + along, 52);
    return c;
}

cv::Mat chipBoard(int along = 0, unsigned seed = 1)
{
    // The seed changes the noise and nothing else, so a board can differ from its template in its
    // pixels and still show the same chip.
    return mlccTest::board(180, 130, boardChip(along), 2.0, seed);
}

ovb_MLCC* newChip()
{
    // The robot comes back as a raw pointer and the caller has to take it over, either in a
    // unique_ptr or by adding it to a Placed board. The cast is unchecked and relies on the
    // factory returning this class for RobotMLCC.
    auto* robot = static_cast<ovb_MLCC*>(ovRobotFactory::instance()->createRobot(RobotMLCC));
    ovRobotFactory::applyDefaultsOnce(robot);
    robot->setRect(40, 40, 100, 50, false);
    robot->setBodyRect(QRectF(70, 55, 40, 20));
    return robot;
}
} // namespace

// The slots follow the robot's life: creation, editing, learning on a template, judging boards,
// and saving. Robots that need an image are put on a Placed object, which is marked as template or
// board by its second argument; that decides whether an inspection learns or judges. The folder
// made in initTestCase() is used by the file test.
class tst_mlccrobot : public QObject
{
    Q_OBJECT

    QString folder;

private slots:
    void initTestCase() { folder = ovTest::makeTempFolder(QStringLiteral("mlccrobot")); }

    void factoryMakesTheChipRobot()
    {
        std::unique_ptr<ovb_MLCC> robot(newChip());
        QVERIFY(robot);
        QCOMPARE(robot->typeId(), int(RobotMLCC));
        QCOMPARE(robot->typeName(), QStringLiteral("KardoMLCC"));
        QVERIFY(robot->hasOwnInspection());
        QCOMPARE(robot->property("CheckBoundary").toBool(), true);
        // The per-section values are indexed like the sections: 0 and 2 are the lands and 1 is the
        // body. The second land is thus at 2 here, but at 1 in the arrays of the imaging layer.
        QCOMPARE(robot->ParaLandAreaMin.value(2), 30);
        std::unique_ptr<ovbRobot> copy(ovRobotFactory::instance()->cloneRobot(robot.get()));
        // The clone must be of the concrete class and not just a general robot, and all its points
        // must lie where the original has them, body corners included.
        QVERIFY(qobject_cast<ovb_MLCC*>(copy.get()));
        QCOMPARE(copy->typeName(), QStringLiteral("KardoMLCC"));
        for (int i = 0; i < ovb_MLCC::PointCount; ++i)
            QCOMPARE(copy->points().at(i)->pos(), robot->points().at(i)->pos());
    }

    void sectionsAreTheHalves()
    {
        std::unique_ptr<ovb_MLCC> robot(newChip());
        QList<QRectF> s = robot->sectionRects();
        QCOMPARE(s.size(), 3);
        QCOMPARE(s.at(0), QRectF(40, 40, 50, 50));
        QCOMPARE(s.at(1), QRectF(70, 55, 40, 20));
        QCOMPARE(s.at(2), QRectF(90, 40, 50, 50));

        // Turning the chip puts the body at the middle thirds and clears Evaluated.
        robot->evaluated = true;
        // Setting the orientation the robot already has changes nothing, so the placed body and
        // the evaluated mark survive. Only a real turn resets them.
        robot->setHorizontal(true);
        QVERIFY(robot->evaluated);
        QCOMPARE(robot->sectionRects().at(1), QRectF(70, 55, 40, 20));
        robot->setHorizontal(false);
        QVERIFY(!robot->evaluated);
        // The list is a copy made before the turn and has to be fetched again. The lands are now
        // the upper and lower half, split at y = 65.
        s = robot->sectionRects();
        QCOMPARE(s.at(0), QRectF(40, 40, 100, 25));
        QCOMPARE(s.at(2), QRectF(40, 65, 100, 25));
        QCOMPARE(s.at(1).topLeft(), QPointF(40 + 100.0 / 3, 40 + 50.0 / 3));
    }

    void draggingABodyCornerKeepsItRectangular()
    {
        Placed board(chipBoard(), false);
        ovb_MLCC* robot = board.add(newChip());
        robot->setFlag(QGraphicsItem::ItemIsMovable, true);
        const QPointF p5 = robot->points().at(5)->pos();
        // The point has to be picked before the mouse events, since the drag moves the picked
        // point. Points 0 to 3 are the outer corners and 4 to 7 those of the body, both clockwise
        // from the top left, so 5 is the body's top right corner.
        robot->pickPointAt(p5);
        QCOMPARE(robot->pickedIndex(), 5);
        mouse(robot, QEvent::GraphicsSceneMousePress, p5);
        mouse(robot, QEvent::GraphicsSceneMouseMove, p5 + QPointF(4, -3), Qt::LeftButton, p5);
        const QPointF moved = robot->points().at(5)->pos();
        QVERIFY(moved != p5);
        // Corner 5 shares its y with corner 4 and its x with corner 6, so both must follow it. The
        // outer rectangle stays as it was.
        QCOMPARE(robot->points().at(4)->y(), moved.y());
        QCOMPARE(robot->points().at(6)->x(), moved.x());
        QCOMPARE(robot->points().at(0)->pos(), QPointF(40, 40));
        QCOMPARE(robot->points().at(2)->pos(), QPointF(140, 90));
    }

    void templateThenBoards_data()
    {
        QTest::addColumn<int>("along");
        QTest::addColumn<bool>("good");
        QTest::addColumn<QString>("result");
        QTest::newRow("same chip") << 0 << true << "GOOD";
        QTest::newRow("moved 7 px along") << 7 << false << "EndOvHa";
    }
    void templateThenBoards()
    {
        QFETCH(int, along);
        QFETCH(bool, good);
        QFETCH(QString, result);
        Placed templ(chipBoard(), true);
        ovb_MLCC* source = templ.add(newChip());
        QVERIFY(ovbInspection::instance()->inspectRobot(source, false));
        QVERIFY(source->isResultGood());
        // On a template the values are learnt and not judged, so there is no report. They are
        // stored in the robot itself, and this is how the copy on the board gets its references.
        QVERIFY(source->infoText().isEmpty());
        QCOMPARE(source->property("ChipBoundingRect_TempW").toInt(), 81);
        QCOMPARE(source->property("BaseLength").toInt(), 81);
        QVERIFY(source->ParaLandArea.value(0) > 0 && source->ParaLandArea.value(2) > 0);

        Placed boardImage(chipBoard(along, 9), false);
        bool inspected = false;
        ovb_MLCC* copy = inspectCopy(boardImage, source, &inspected);
        // The return value gives the verdict, not just whether the inspection ran: for the moved
        // chip it is false, yet the copy counts as evaluated. An inspection that could not be done
        // also returns false but leaves the robot unevaluated, as the next tests show.
        QCOMPARE(inspected, good);
        QVERIFY(copy->isEvaluated());
        QCOMPARE(copy->isResultGood(), good);
        QVERIFY2(copy->resultText().contains(result), qPrintable(copy->resultText()));
        QVERIFY(copy->infoText().contains(QStringLiteral("[check end overhang]")));
        QVERIFY(copy->infoText().contains(QStringLiteral("[check land area]")));
        QVERIFY(!copy->inspectionImage().empty());

        // The boundary rectangle is drawn round the chip it was found at, in the tool's colour.
        QImage picture(180, 130, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            QStyleOptionGraphicsItem option;
            copy->paint(&painter, &option, nullptr);
        }
        // The stored rectangle is measured from the inspected region, which starts 20 px outside
        // the robot's corner at 40, hence the 20 added here. The picture was filled with
        // transparent pixels, so any alpha near that corner comes from paint(). One pixel of play
        // allows for the pen.
        const int bx = 20 + copy->property("CheckBoundaryRectX").toInt();
        const int by = 20 + copy->property("CheckBoundaryRectY").toInt();
        QVERIFY(copy->property("CheckBoundaryRectW").toInt() > 0);
        bool drawnNearCorner = false;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                drawnNearCorner = drawnNearCorner || qAlpha(picture.pixel(bx + dx, by + dy)) != 0;
        QVERIFY(drawnNearCorner);
    }

    void boardBeforeTemplateFailsClearly()
    {
        Placed boardImage(chipBoard(), false);
        ovb_MLCC* robot = boardImage.add(newChip());
        // Without learnt values the robot refuses to judge: it is neither good nor evaluated, and
        // the error text tells the user what to do first.
        QVERIFY(!ovbInspection::instance()->inspectRobot(robot, false));
        QVERIFY(!robot->isResultGood());
        QVERIFY(!robot->isEvaluated());
        QVERIFY(robot->inspectionError().contains(QStringLiteral("inspect the template first")));
    }

    void unusableRegionLeavesNoStaleGood()
    {
        Placed templ(chipBoard(), true);
        ovb_MLCC* source = templ.add(newChip());
        QVERIFY(ovbInspection::instance()->inspectRobot(source, false));
        // A flat grey of 5 is below the darkest level that is still inspected, 10, so the region
        // is refused as uniform.
        Placed dark(cv::Mat(130, 180, CV_8UC1, cv::Scalar(5)), false);
        ovb_MLCC* copy = dark.add(static_cast<ovb_MLCC*>(ovRobotFactory::instance()->cloneRobot(source)));
        // The marks of an earlier good inspection are set by hand. A failed inspection must clear
        // both, or the old GOOD would stand for a board that was never judged.
        copy->resultGood = true;
        copy->evaluated = true;
        QVERIFY(!ovbInspection::instance()->inspectRobot(copy, false));
        QCOMPARE(copy->defectFlags(), int(DefectMissing));
        QVERIFY(!copy->isResultGood());
        QVERIFY(!copy->isEvaluated());
    }

    void templateWithoutUsableChipLearnsNothing()
    {
        // A chip running off both sides of the region: every blob is an edge object.
        mlccTest::Chip c;
        c.topLeft = cv::Point(0, 52);
        // Ends of 70 and a body of 40 make 70 + 40 + 70 = 180, the full width of the board.
        c.endLength = 70;
        c.bodyLength = 40;
        Placed templ(mlccTest::board(180, 130, c), true);
        ovb_MLCC* robot = templ.add(newChip());
        ovbInspection::instance()->inspectRobot(robot, false);
        QVERIFY(robot->defectFlags() & DefectMissing);
        // A dynamic property that was never set reads as an invalid QVariant, so this shows that
        // no width was stored at all, not even a 0 that later boards would be judged against.
        QVERIFY(!robot->property("ChipBoundingRect_TempW").isValid());
        QVERIFY(!robot->property("BaseLength").isValid() || robot->property("BaseLength").toInt() >= 0);
    }

    void bodyIsPlacedWhileDrawing()
    {
        // A resistor: two dark ends with a light element between them.
        cv::Mat pixels(130, 180, CV_8UC1, cv::Scalar(190));
        cv::rectangle(pixels, cv::Rect(58, 50, 12, 20), cv::Scalar(40), cv::FILLED);
        cv::rectangle(pixels, cv::Rect(90, 50, 12, 20), cv::Scalar(40), cv::FILLED);
        Placed on(pixels, false);
        auto* robot = on.add(static_cast<ovb_MLCC*>(ovRobotFactory::instance()->createRobot(RobotMLCC)));
        ovRobotFactory::applyDefaultsOnce(robot);
        // Set to the wrong orientation first, so that the check for true further down can only
        // pass if the placement itself has found the direction.
        robot->NSection_Horizontal = false;
        robot->setupAt(QPointF(50, 40));
        // The placement belongs to drawing, so the robot must still be unfinished when its corners
        // are moved. Setting the points alone does not start it; geometryChanged() does.
        QVERIFY(!robot->isFinished());
        robot->points().at(1)->setPos(110, 40);
        robot->points().at(2)->setPos(110, 80);
        robot->points().at(3)->setPos(50, 80);
        robot->geometryChanged();
        QVERIFY(robot->NSection_Horizontal);
        QVERIFY(robot->NSection_IsRChip);
        // The region is 60 x 40 with its origin at (50, 40), and the ends lie in it as in the
        // imaging test. The body found there, x 20 to 40 and y 7 to 33, becomes 70 to 90 and 47 to
        // 73 on the image.
        const QRectF body = robot->sectionRects().at(1);
        QVERIFY2(std::abs(body.left() - 70) <= 1 && std::abs(body.right() - 90) <= 1, "between the ends");
        QVERIFY2(std::abs(body.top() - 47) <= 1 && std::abs(body.bottom() - 73) <= 1, "3 px beyond the ends");
        // The outer rectangle is laid round the body.
        QVERIFY(robot->points().at(0)->x() < body.left() && robot->points().at(2)->x() > body.right());

        // A region with a single dark part keeps the orientation and takes the middle thirds.
        cv::Mat one(130, 180, CV_8UC1, cv::Scalar(190));
        cv::rectangle(one, cv::Rect(60, 50, 40, 20), cv::Scalar(40), cv::FILLED);
        Placed single(one, false);
        auto* other = single.add(static_cast<ovb_MLCC*>(ovRobotFactory::instance()->createRobot(RobotMLCC)));
        other->setupAt(QPointF(50, 40));
        other->points().at(1)->setPos(110, 40);
        other->points().at(2)->setPos(110, 80);
        other->points().at(3)->setPos(50, 80);
        other->geometryChanged();
        QVERIFY(other->NSection_Horizontal);
        // One third of the 60 x 40 rectangle is 20 x 13.33, so the middle part starts at 50 + 20 =
        // 70 and 40 + 13.33.
        QCOMPARE(other->sectionRects().at(1), QRectF(70, 40 + 40.0 / 3, 20, 40.0 / 3));
    }

    void templateFileRoundTrip()
    {
        Placed templ(chipBoard(), true);
        ovb_MLCC* robot = templ.add(newChip());
        robot->setId(7);
        robot->NSection_IsRChip = true;
        robot->setProperty("CheckMoro", true);
        // Run for the values it stores in the robot, so that the file has learnt areas to carry.
        // The verdict does not matter here.
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false) || true);
        robot->setMovable(false);
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        QVERIFY(manager->writeTemplateFile(templ.image.get(), folder, QStringLiteral("chips"), true));
        const QString xml = folder + QStringLiteral("/chips.xml");
        QFile file(xml);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray first = file.readAll();
        file.close();
        QVERIFY(first.contains("<KardoMLCC "));

        std::unique_ptr<ovImage> back(manager->readTemplateFile(xml));
        QVERIFY(back);
        // The pointer refers to a tool of the image just read, so that image has to stay alive for
        // as long as the checks use it.
        ovb_MLCC* read = nullptr;
        for (ovMTBase* tool : back->measurementTools())
            if (auto* chip = qobject_cast<ovb_MLCC*>(tool))
                read = chip;
        QVERIFY(read);
        for (int i = 0; i < ovb_MLCC::PointCount; ++i)
            QCOMPARE(read->points().at(i)->pos(), robot->points().at(i)->pos());
        QVERIFY(read->NSection_IsRChip);
        QVERIFY(read->property("CheckMoro").toBool());
        QCOMPARE(read->ParaLandArea.value(2), robot->ParaLandArea.value(2));
        QCOMPARE(read->sectionRects(), robot->sectionRects());
        back->markAsTemplate();
        QVERIFY(manager->writeTemplateFile(back.get(), folder, QStringLiteral("chips"), false));
        QFile again(xml);
        QVERIFY(again.open(QIODevice::ReadOnly));
        // Comparing the bytes of both files also covers everything the single checks above do not
        // name: a value lost, changed or written in another order on the way through reading would
        // show up here.
        QCOMPARE(again.readAll(), first);
    }
};

OV_TEST_MAIN(tst_mlccrobot)
#include "tst_mlccrobot.moc"
