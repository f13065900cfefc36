// The ring robot on images: made by the factory with its defaults, its ellipses and fragment
// points, a closed ring judged GOOD, a gap judged Disconnected, an unusable region that leaves no
// stale GOOD, and its template file round trip.

#include "ringTestBoard.h"

#include "ovTestSupport.h"

#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/ringtools/ovb_Ring.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"

#include <QDomDocument>
#include <QFile>
#include <QLineF>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <memory>

using namespace ringTest;

namespace {
// Holds an image together with the tools put on it, and deletes both at the end of a test. A robot
// passed to add belongs to this object from then on, and the returned pointer is good only while
// the object lives.
struct Placed
{
    std::unique_ptr<ovImage> image;
    Placed(const cv::Mat& pixels, bool isTemplate)
        : image(std::make_unique<ovImage>(pixels, isTemplate ? QStringLiteral("template") : QStringLiteral("board")))
    {
        if (isTemplate)
            image->markAsTemplate();
    }
    ~Placed()
    {
        // The tools are deleted first and the list emptied, so the image, destroyed after this
        // body, finds no dangling pointers in it.
        qDeleteAll(image->measurementTools());
        image->measurementTools().clear();
    }
    ovb_Ring* add(ovb_Ring* robot)
    {
        robot->setImage(image.get());
        image->measurementTools().append(robot);
        return robot;
    }
};

// Outer rectangle (35, 35)-(165, 165), inner (70, 70)-(130, 130): the default ring's band.
ovb_Ring* newRing(int fragments = 120)
{
    // The caller owns the robot until it is placed on an image. The cast is unchecked and relies
    // on the factory making an ovb_Ring for this type code; factoryMakesTheRingRobot checks the
    // type with its clone.
    auto* robot = static_cast<ovb_Ring*>(ovRobotFactory::instance()->createRobot(RobotRing));
    ovRobotFactory::applyDefaultsOnce(robot);
    robot->setupAt(QPointF(35, 35));
    // Handles 0 to 3 are the outer corners and 4 to 7 the inner ones, both clockwise from the top
    // left.
    const QPointF corners[8] = {{35, 35}, {165, 35}, {165, 165}, {35, 165}, {70, 70}, {130, 70}, {130, 130}, {70, 130}};
    for (int i = 0; i < 8; ++i)
        robot->points().at(i)->setPos(corners[i]);
    robot->setFinished();
    // The count is set last, once the corners are in place: ringPoints reads the fragment points
    // straight from the returned robot, and they must fit the final ellipses.
    robot->setLandCount(fragments, 0);
    return robot;
}
} // namespace

class tst_ringrobot : public QObject
{
    Q_OBJECT

    QString folder;

private slots:
    void initTestCase() { folder = ovTest::makeTempFolder(QStringLiteral("ringrobot")); }

    void factoryMakesTheRingRobot()
    {
        // This robot goes on no image, so the test has to delete it itself.
        std::unique_ptr<ovb_Ring> robot(newRing());
        QCOMPARE(robot->typeName(), QStringLiteral("KardoRing"));
        QCOMPARE(robot->typeId(), int(RobotRing));
        QVERIFY(robot->resetFragments());
        QCOMPARE(robot->fragmentResults.size(), 120);
        QCOMPARE(robot->ParaLandAreaMin.value(0), 120);
        QCOMPARE(robot->ParaLandAreaMin.value(1), 10);
        // These follow from the corners: the centre is (35 + 165) / 2 = 100, the inner radius (130
        // - 70) / 2 = 30 and the outer one (165 - 35) / 2 = 65.
        QCOMPARE(robot->centre(), QPointF(100, 100));
        QCOMPARE(robot->radius(), 30.0f);
        QCOMPARE(robot->outerRadiusY(), 65.0f);
        std::unique_ptr<ovbRobot> copy(ovRobotFactory::instance()->cloneRobot(robot.get()));
        QVERIFY(qobject_cast<ovb_Ring*>(copy.get()));
        QVERIFY(copy->isFinished());
        for (int i = 0; i < ovb_Ring::PointCount; ++i)
            QCOMPARE(copy->points().at(i)->pos(), robot->points().at(i)->pos());
    }

    void ringPoints_data()
    {
        QTest::addColumn<int>("fragments");
        QTest::addColumn<int>("fragment");
        QTest::addColumn<int>("degrees");
        QTest::newRow("120 fragments, first") << 120 << 0 << 0;
        QTest::newRow("120 fragments, 3 degrees") << 120 << 1 << 3;
        // Angles are whole degrees with the fraction dropped: 360 / 7 = 51.43 gives 51, and 2 *
        // 360 / 7 = 102.86 gives 102, where rounding would give 103.
        QTest::newRow("7 fragments, 51 degrees") << 7 << 1 << 51;
        QTest::newRow("7 fragments, 102 degrees") << 7 << 2 << 102;
        QTest::newRow("4 fragments, straight up") << 4 << 1 << 90;
        QTest::newRow("4 fragments, straight down") << 4 << 3 << 270;
    }
    void ringPoints()
    {
        QFETCH(int, fragments);
        QFETCH(int, fragment);
        QFETCH(int, degrees);
        std::unique_ptr<ovb_Ring> robot(newRing(fragments));
        QCOMPARE(robot->ringPoints.size(), 2 * fragments);
        // The points lie in pairs, the inner one at 2 * fragment and the outer one right after it.
        const QPointF inner = robot->ringPoints.at(2 * fragment);
        const QPointF outer = robot->ringPoints.at(2 * fragment + 1);
        QVERIFY(std::abs(QLineF(QPointF(100, 100), inner).length() - 30) < 1e-3);
        QVERIFY(std::abs(QLineF(QPointF(100, 100), outer).length() - 65) < 1e-3);
        // QLineF measures angles counter-clockwise from the right as seen on the screen, so 90
        // degrees is straight up although y grows downwards.
        QVERIFY(std::abs(QLineF(QPointF(100, 100), outer).angle() - degrees) < 1e-3);
        // Drawing the fragments outside an inspection marks no defect.
        QCOMPARE(robot->defectFlags(), 0);
    }

    void closedRingIsGood()
    {
        Placed board(drawRing(Ring()), false);
        ovb_Ring* robot = board.add(newRing());
        // A value that differs from the expected 120 shows that the inspection writes the
        // automatic thickness back to the robot.
        robot->ParaLandAreaMin[0] = 40;
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        QVERIFY(robot->isEvaluated());
        QCOMPARE(robot->resultText(), QStringLiteral("GOOD"));
        QCOMPARE(robot->ParaLandAreaMin.value(0), 120); // ThicknessAuto
        QCOMPARE(robot->fragmentResults.size(), 120);
        for (int count : robot->fragmentResults)
            QVERIFY(count > 0);
        QVERIFY(robot->infoText().endsWith(QStringLiteral("\nNo Solder Ball\n")));
        QCOMPARE(robot->property("TempInfo").toString(), robot->infoText());
        QVERIFY(!robot->inspectionImage().empty());
    }

    void gapIsDisconnected()
    {
        Ring ring;
        ring.gaps = {{74.0, 91.0}};
        Placed board(drawRing(ring), false);
        ovb_Ring* robot = board.add(newRing(24));
        // False here means a bad ring, not a failed inspection: the robot is still evaluated. In
        // unusableRegionLeavesNoStaleGood the same false comes with isEvaluated() false.
        QVERIFY(!ovbInspection::instance()->inspectRobot(robot, false));
        QVERIFY(robot->isEvaluated());
        QVERIFY(!robot->isResultGood());
        QVERIFY(robot->resultText().contains(QStringLiteral("Disconnected")));
        QCOMPARE(robot->fragmentResults.at(5), 0);

        // The empty fragment is drawn as a wide red arc on the outer ellipse (the NG outline is red
        // all round, but thin).
        QImage picture(200, 200, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&picture);
            QStyleOptionGraphicsItem option;
            robot->paint(&painter, &option, nullptr);
        }
        int red = 0, redElsewhere = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) == qRgb(255, 0, 0))
                {
                    // The arc of the empty fragment is compared with the arc of equal width
                    // directly opposite, which carries the outline only. Asking for more than
                    // twice as much red also fails a picture with no red at all, since 0 > 0 is
                    // false.
                    const double angle = QLineF(QPointF(100, 100), QPointF(x, y)).angle();
                    if (angle > 75 && angle < 90)
                        ++red;
                    else if (angle > 255 && angle < 270)
                        ++redElsewhere;
                }
        QVERIFY2(red > 2 * redElsewhere, qPrintable(QStringLiteral("%1 %2").arg(red).arg(redElsewhere)));
    }

    void unusableRegionLeavesNoStaleGood()
    {
        Placed board(drawRing(Ring()), false);
        ovb_Ring* robot = board.add(newRing());
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        // The robot must leave the first image before it joins the second, or both Placed objects
        // would delete it.
        board.image->measurementTools().removeAll(robot);
        Placed flat(cv::Mat(200, 200, CV_8UC1, cv::Scalar(252)), false);
        flat.add(robot);
        QVERIFY(!ovbInspection::instance()->inspectRobot(robot, false));
        // The first inspection left a good result on this robot. The refused one has to replace it
        // with Missing alone and take back the evaluated state.
        QCOMPARE(robot->defectFlags(), int(DefectMissing));
        QVERIFY(!robot->isResultGood());
        QVERIFY(!robot->isEvaluated());
    }

    void noFragmentIsRefused()
    {
        Placed board(drawRing(Ring()), false);
        ovb_Ring* robot = board.add(newRing(0));
        // Zero fragments is accepted when set and simply gives no points; the refusal comes at
        // inspection, with an error that names LandCount.
        QVERIFY(robot->ringPoints.isEmpty());
        QVERIFY(!ovbInspection::instance()->inspectRobot(robot, false));
        QVERIFY(!robot->isResultGood());
        QVERIFY(robot->inspectionError().contains(QStringLiteral("LandCount")));
    }

    void readingPoints()
    {
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("KardoRing"));
        // A point is written as x and y joined by an underscore. Index 9 is beyond the eight
        // handles and must add none, and the unreadable value for 5 must leave that handle at
        // (130, 70).
        element.setAttribute(QStringLiteral("RP_4"), QStringLiteral("71.5_72"));
        element.setAttribute(QStringLiteral("RP_9"), QStringLiteral("1_1"));
        element.setAttribute(QStringLiteral("RP_5"), QStringLiteral("nonsense"));
        document.appendChild(element);
        std::unique_ptr<ovb_Ring> robot(newRing());
        robot->fromXml(element.attributes(), element);
        QCOMPARE(robot->points().at(4)->pos(), QPointF(71.5, 72));
        QCOMPARE(robot->points().at(5)->pos(), QPointF(130, 70));
        QCOMPARE(robot->points().size(), 8);
    }

    void templateFileRoundTrip()
    {
        Placed templ(drawRing(Ring()), true);
        ovb_Ring* robot = templ.add(newRing());
        robot->setId(3);
        // The values set here differ from those newRing leaves. The quarter pixel shows whether
        // the file keeps fractions.
        robot->points().at(5)->setPos(130.25, 70);
        robot->setProperty("CheckContinuity", true);
        robot->setMovable(false);
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        QVERIFY(manager->writeTemplateFile(templ.image.get(), folder, QStringLiteral("rings"), true));
        const QString xml = folder + QStringLiteral("/rings.xml");
        QFile file(xml);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray first = file.readAll();
        // The file is closed because the same path is written again below, which an open handle
        // can prevent on some systems.
        file.close();
        QVERIFY(first.contains("<KardoRing "));
        QVERIFY(first.contains("RP_5=\"130.25_70\""));

        std::unique_ptr<ovImage> back(manager->readTemplateFile(xml));
        QVERIFY(back);
        // Stays null if the file brought back no ring, which the check after the loop catches
        // before the pointer is used.
        ovb_Ring* read = nullptr;
        for (ovMTBase* tool : back->measurementTools())
            if (auto* ring = qobject_cast<ovb_Ring*>(tool))
                read = ring;
        QVERIFY(read);
        for (int i = 0; i < ovb_Ring::PointCount; ++i)
            QCOMPARE(read->points().at(i)->pos(), robot->points().at(i)->pos());
        QCOMPARE(read->LandCount.value(0), 120);
        QVERIFY(read->property("CheckContinuity").toBool());
        back->markAsTemplate();
        QVERIFY(manager->writeTemplateFile(back.get(), folder, QStringLiteral("rings"), false));
        QFile again(xml);
        QVERIFY(again.open(QIODevice::ReadOnly));
        // The second file must equal the first byte for byte, which also covers values not
        // compared singly above, as far as the file holds them.
        QCOMPARE(again.readAll(), first);
    }
};

OV_TEST_MAIN(tst_ringrobot)
#include "tst_ringrobot.moc"
