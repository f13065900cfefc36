// The polygon, three-section chip and auto-line robots: how the factory makes them, their
// judgement (stored values, none, longest section), reports, vertices and dividers, and their
// editing with the mouse.

#include "landRobotFixture.h"
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include <QDomDocument>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

#include <memory>

using namespace landTest;

namespace {
// QDom elements only refer to nodes of their document, so the document belongs to the caller and
// must live as long as the element is read.
QDomElement elementWith(QDomDocument& document, const QList<QPair<QString, QString>>& attributes)
{
    QDomElement element = document.createElement(QStringLiteral("Robot"));
    for (const auto& a : attributes)
        element.setAttribute(a.first, a.second);
    document.appendChild(element);
    return element;
}

// Sets the vertices one by one, as clicks would, and closes the outline. It bypasses the factory
// and applies no defaults, so a test that judges the robot must apply them itself. The caller owns
// the result.
ovb_Polygon* polygonOf(const QVector<QPointF>& vertices)
{
    auto* robot = new ovb_Polygon;
    for (const QPointF& p : vertices)
        robot->setupAt(p);
    robot->setFinished();
    return robot;
}

// The robot comes without its type's defaults, which the report test relies on. The caller takes
// ownership, through a smart pointer or by adding it to a Placed image.
ovb_3Sections* chip(const QRectF& r)
{
    auto* robot = static_cast<ovb_3Sections*>(ovRobotFactory::instance()->createRobot(Robot3Sections));
    robot->setRect(r.x(), r.y(), r.width(), r.height(), false);
    return robot;
}

// Paints the robot onto a transparent picture; true when anything was drawn.
bool paints(ovbRobot* robot)
{
    // The robot paints in its own coordinates without any shift, so only what falls within 240 x
    // 200 from the origin is noticed.
    QImage picture(240, 200, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own scope because it must have finished with the picture before
        // the pixels are read.
        QPainter painter(&picture);
        QStyleOptionGraphicsItem option;
        robot->paint(&painter, &option, nullptr);
    }
    // Looking at alpha rather than colour makes even black strokes count, since the untouched
    // background has alpha 0.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) != 0)
                return true;
    return false;
}

// A bright row with a dark run of `run` samples from column 30 on.
cv::Mat runImage(int run, int cols = 160)
{
    cv::Mat image(40, cols, CV_8UC1, cv::Scalar(200));
    // The run must end inside the image, so run can be at most cols - 30; OpenCV rejects a region
    // that reaches outside.
    image(cv::Rect(30, 0, run, 40)).setTo(50);
    return image;
}

// Builds a finished line from a to b as if drawn, but without the dragged mark that a real drag
// would leave. One setupAt call already creates the second end, which is then moved to b directly.
// The caller owns the robot.
ovb_AutoLine* scanLine(const QPointF& a, const QPointF& b)
{
    auto* robot = new ovb_AutoLine;
    ovbInspection::instance()->applyDefaultParameters(robot);
    robot->setupAt(a);
    robot->points().at(1)->setPos(b);
    robot->setFinished();
    return robot;
}
} // namespace

// Each slot builds its own robots and images; what they share are the factory and the inspection
// engine, both single instances. Robots are held by a smart pointer or by a Placed image, never by
// both, since each would delete them.
class tst_chiprobots : public QObject
{
    Q_OBJECT

private slots:
    void factoryMakesAndCopiesEachType()
    {
        ovRobotFactory* factory = ovRobotFactory::instance();
        std::unique_ptr<ovbRobot> rect(factory->createRobot(RobotRect));
        // A checked cast: it yields null for a wrong class. The helpers above use static_cast on
        // factory robots and depend on what is proved here.
        QVERIFY(qobject_cast<ovb_Rect*>(rect.get()));
        QCOMPARE(rect->typeName(), QStringLiteral("KardoRectangle"));
        std::unique_ptr<ovbRobot> chip3(factory->createRobot(Robot3Sections));
        QVERIFY(qobject_cast<ovb_3Sections*>(chip3.get()));
        QCOMPARE(chip3->typeName(), QStringLiteral("KardoChip"));
        QCOMPARE(chip3->sectionCount(), 3);
        // No command makes polygon or auto-line robots, but templates bring them back.
        QVERIFY(!factory->createRobot(RobotPolygon));
        QVERIFY(!factory->createRobot(RobotAutoLine));
        std::unique_ptr<ovbRobot> polygon(factory->makeRobot(RobotPolygon));
        QCOMPARE(polygon->typeName(), QStringLiteral("KardoPolygon"));
        std::unique_ptr<ovbRobot> line(factory->makeRobot(RobotAutoLine));
        QCOMPARE(line->typeName(), QStringLiteral("iAutoLine"));

        // The chip's own members through the type defaults.
        auto* c = static_cast<ovb_3Sections*>(chip3.get());
        // A value that is not the default, so the comparison with 1 shows that the defaults really
        // overwrote the member.
        c->EdgeWeight = 9;
        QVERIFY(ovRobotFactory::applyDefaultsOnce(c));
        QCOMPARE(c->EdgeWeight, 1);
        QCOMPARE(c->ParaLandAreaMin.value(2), 30);
        // Setting a property that the class does not declare would create a dynamic one and leave
        // the member as it was; its absence shows that the default reached the member.
        QVERIFY(c->dynamicPropertyNames().indexOf("EdgeWeight") < 0);

        std::unique_ptr<ovbRobot> copies[] = {std::unique_ptr<ovbRobot>(factory->cloneRobot(rect.get())),
                                              std::unique_ptr<ovbRobot>(factory->cloneRobot(chip3.get())),
                                              std::unique_ptr<ovbRobot>(factory->cloneRobot(polygon.get())),
                                              std::unique_ptr<ovbRobot>(factory->cloneRobot(line.get()))};
        // Must stay in the order of the copies above, as the loop pairs them by index.
        const int types[] = {RobotRect, Robot3Sections, RobotPolygon, RobotAutoLine};
        for (int i = 0; i < 4; ++i)
        {
            QVERIFY(copies[i]);
            QCOMPARE(copies[i]->typeId(), types[i]);
        }
        // Robots without an inspection of their own are refused by the engine; the polygon and
        // chip tests below check that their stored results survive this.
        QVERIFY(rect->hasOwnInspection());
        QVERIFY(line->hasOwnInspection());
        QVERIFY(!polygon->hasOwnInspection());
        QVERIFY(!chip3->hasOwnInspection());
    }

    // --- polygon

    void polygonIsJudgedFromStoredValues_data()
    {
        QTest::addColumn<int>("measured");
        QTest::addColumn<int>("reference");
        QTest::addColumn<QString>("result");
        // The measured area is judged as a percentage of the reference. At 20 % two defects apply
        // at once and their names are joined by a bar; at 40 % only the milder one is left.
        QTest::newRow("20 of 100") << 20 << 100 << "Missing|LessLead";
        QTest::newRow("40 of 100") << 40 << 100 << "LessLead";
        QTest::newRow("201 of 100") << 201 << 100 << "OverLead";
        // With a reference of 0 there is no percentage to form, so any measured area passes.
        QTest::newRow("never learnt") << 150 << 0 << "GOOD";
    }
    void polygonIsJudgedFromStoredValues()
    {
        QFETCH(int, measured);
        QFETCH(int, reference);
        QFETCH(QString, result);
        // The outline plays no part in the judgement; three vertices are merely enough for a
        // finished polygon.
        std::unique_ptr<ovb_Polygon> robot(polygonOf(QVector<QPointF>{{0, 0}, {30, 0}, {30, 20}}));
        ovbInspection::instance()->applyDefaultParameters(robot.get());
        robot->setMeasuredLandArea(measured, 0);
        robot->setLandArea(reference, 0);
        robot->evaluate();
        QCOMPARE(robot->resultText(), result);
        QCOMPARE(robot->isResultGood(), result == QLatin1String("GOOD"));
        // The second evaluation must replace the note, not add to it: for 20 it still reads "Land
        // Size = 20;" once.
        robot->evaluate();
        if (result != QLatin1String("GOOD"))
            QCOMPARE(robot->evaluationNote, QStringLiteral("Land Size = %1;").arg(measured));
    }

    void polygonInspectionChangesNothing()
    {
        // The land covers columns 60 to 99 and rows 52 to 67, wholly inside the polygon. An
        // inspection that measured it would overwrite the stored 40.
        Placed board(boardOf({standardLand()}), false);
        ovb_Polygon* robot = board.add(polygonOf(QVector<QPointF>{{50, 40}, {110, 40}, {110, 80}, {50, 80}}));
        ovbInspection::instance()->applyDefaultParameters(robot);
        robot->setLandArea(100, 0);
        robot->setMeasuredLandArea(40, 0);
        robot->evaluate();
        const int flags = robot->defectFlags();
        // Without a defect beforehand, the later comparison of the flags could not show that they
        // were kept.
        QVERIFY(flags != 0);
        QVERIFY(!ovbInspection::instance()->inspectRobot(robot, false));
        QCOMPARE(robot->defectFlags(), flags);
        QCOMPARE(robot->measuredLandAreaValue(0), 40);
        // A polygon is held by its vertices alone; the refused inspection must not give it a
        // rectangle either.
        QCOMPARE(robot->width(), 0.0);
        QCOMPARE(robot->height(), 0.0);
    }

    void polygonReport()
    {
        std::unique_ptr<ovb_Polygon> robot(polygonOf(QVector<QPointF>{{0, 0}, {30, 0}, {30, 20}}));
        robot->IsInspectSize = true;
        robot->ParaThresholdValue[0] = 50;
        robot->ParaLandAreaMin[0] = 50;
        robot->ParaLandAreaMax[0] = 200;
        // Nothing is measured or learnt yet, and the size reads as 100 %. With 150 measured
        // against 200 learnt it becomes 75 % below.
        QCOMPARE(robot->infoText(), QStringLiteral("[check land size]\n   - threshold: 50   - size range:  50% ~ "
                                                   "200%   - land size:     100%"));
        robot->setMeasuredLandArea(150, 0);
        robot->setLandArea(200, 0);
        QVERIFY(robot->infoText().endsWith(QStringLiteral("   - land size:     75%")));
    }

    void polygonVerticesFromTheTemplate()
    {
        QDomDocument document;
        // The vertices are listed out of order on purpose: the number in the name decides the
        // place. RP_7 lies beyond the count of 5 and must be left out.
        const QDomElement element = elementWith(document, {{"PolygonPoints", "5"},
                                                           {"RP_0", "10_10"},
                                                           {"RP_3", "40_60"},
                                                           {"RP_1", "50_10"},
                                                           {"RP_2", "60.5_40"},
                                                           {"RP_4", "10_50"},
                                                           {"RP_7", "99_99"}});
        ovb_Polygon robot;
        robot.fromXml(element.attributes(), element);
        const QVector<QPointF> expected{{10, 10}, {50, 10}, {60.5, 40}, {40, 60}, {10, 50}};
        QCOMPARE(robot.points().size(), 5);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(robot.points().at(i)->pos(), expected.at(i));
        // A polygon read from a template needs no closing double-click.
        QVERIFY(robot.isFinished());
        const QMap<QString, ovAttribute> written = robot.toAttributes();
        QCOMPARE(written.value(QStringLiteral("PolygonPoints")).value, QStringLiteral("5"));
        QCOMPARE(written.value(QStringLiteral("RP_2")).value, QStringLiteral("60.5_40"));
        // Writing stops at the last vertex: five of them are RP_0 to RP_4.
        QVERIFY(!written.contains(QStringLiteral("RP_5")));
    }

    void polygonWithDamagedCount_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("negative") << "-3";
        // Trusting this count would mean two thousand million rounds or an enormous allocation;
        // the reader must stop at the attributes that exist.
        QTest::newRow("huge") << "2000000000";
        QTest::newRow("text") << "five";
    }
    void polygonWithDamagedCount()
    {
        QFETCH(QString, count);
        QDomDocument document;
        const QDomElement element =
            elementWith(document, {{"PolygonPoints", count}, {"RP_0", "1_1"}, {"RP_1", "9_1"}, {"RP_2", "9_9"}});
        // Has to exist before the template is read, or the warning would be missed.
        ovLogCatcher log;
        ovb_Polygon robot;
        robot.fromXml(element.attributes(), element);
        // The vertices stored are read, no more.
        QCOMPARE(robot.points().size(), 3);
        QCOMPARE(robot.points().at(2)->pos(), QPointF(9, 9));
        QVERIFY(log.hasPrefix(QStringLiteral("KardoPolygon"), 2));
    }

    void polygonDrawingAndEditing()
    {
        Placed board(boardOf({}), false);
        auto* robot = board.add(new ovb_Polygon);
        // Each press sets a vertex. The release that follows carries no pressed button, as in real
        // Qt events.
        for (const QPointF& p : {QPointF(10, 10), QPointF(60, 10), QPointF(60, 50), QPointF(10, 50)})
        {
            mouse(robot, QEvent::GraphicsSceneMousePress, p);
            mouse(robot, QEvent::GraphicsSceneMouseRelease, p, Qt::NoButton);
        }
        QVERIFY(!robot->isFinished()); // a release ends nothing
        QCOMPARE(robot->points().size(), 4);
        // Falls on the last vertex and closes the outline without adding one: the next insertion
        // brings the count from 4 to 5.
        mouse(robot, QEvent::GraphicsSceneMouseDoubleClick, QPointF(10, 50));
        QVERIFY(robot->isFinished());

        // A double-click beside a side inserts a vertex there; the closing side too.
        mouse(robot, QEvent::GraphicsSceneMouseDoubleClick, QPointF(35, 12));
        // The click lies 2 px below the side from (10, 10) to (60, 10), so the new vertex goes
        // between those two and keeps the clicked position instead of snapping to the side.
        QCOMPARE(robot->points().size(), 5);
        QCOMPARE(robot->points().at(1)->pos(), QPointF(35, 12));
        mouse(robot, QEvent::GraphicsSceneMouseDoubleClick, QPointF(8, 30));
        QCOMPARE(robot->points().size(), 6);
        // The side from the last vertex back to the first has no vertex after it in the list, so
        // the new one is appended.
        QCOMPARE(robot->points().last()->pos(), QPointF(8, 30));
        // Far from every side: nothing.
        mouse(robot, QEvent::GraphicsSceneMouseDoubleClick, QPointF(35, 30));
        // The point is 18 px from the nearest part of the outline.
        QCOMPARE(robot->points().size(), 6);
        // A picked vertex goes, down to three.
        for (int expected : {5, 4, 3, 3})
        {
            // The position is read anew in each round, because after a removal the next vertex has
            // moved up to index 1. The fourth round starts with three vertices and must leave them
            // all.
            robot->pickPointAt(robot->points().at(1)->pos());
            mouse(robot, QEvent::GraphicsSceneMouseDoubleClick, robot->points().at(1)->pos());
            QCOMPARE(robot->points().size(), expected);
        }
    }

    // --- three-section chip

    // The handles come from the "RP_n" attributes; a value that is no position leaves its handle
    // where it was and is named as the robot's geometry problem, other "RP_" names are ignored.
    void chipHandlesFromTheTemplate_data()
    {
        // The two expectations are separate: an unusable value neither moves the handle nor passes
        // silently, while an unknown name does neither and reports nothing.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("moved");
        QTest::addColumn<QString>("problem");
        QTest::newRow("position") << "RP_1"
                                  << "70.5_12" << true << QString();
        QTest::newRow("no position") << "RP_1"
                                     << "x_12" << false << QStringLiteral("point RP_1 = \"x_12\" is no position");
        QTest::newRow("one number") << "RP_1"
                                    << "70" << false << QStringLiteral("point RP_1 = \"70\" is no position");
        QTest::newRow("no such handle") << "RP_99"
                                        << "70.5_12" << false << QString();
        QTest::newRow("no index") << "RP_x"
                                  << "70.5_12" << false << QString();
    }
    void chipHandlesFromTheTemplate()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(bool, moved);
        QFETCH(QString, problem);
        std::unique_ptr<ovb_3Sections> robot(chip(QRectF(0, 0, 90, 60)));
        QVERIFY(robot->points().size() > 1);
        // Taken before reading, as the rows with unusable values must find the handle exactly here
        // again.
        const QPointF before = robot->points().at(1)->pos();
        QDomDocument document;
        // RP_0 is sound in every row, which shows that one bad handle does not stop the others
        // from being read.
        const QDomElement element = elementWith(document, {{"RP_0", "3_4"}, {name, value}});
        robot->fromXml(element.attributes(), element);
        QCOMPARE(robot->points().at(0)->pos(), QPointF(3, 4));
        QCOMPARE(robot->points().at(1)->pos(), moved ? QPointF(70.5, 12) : before);
        QCOMPARE(robot->geometryProblem(), problem);
    }

    void chipIsNeverInspected()
    {
        Placed board(boardOf({standardLand()}), false);
        ovb_3Sections* robot = board.add(chip(QRectF(40, 40, 90, 60)));
        // Set by hand as a marker: an inspection that ran would start by judging afresh and could
        // lose it. The land under the chip gives it something to measure.
        robot->setDefectFlags(DefectTilt);
        robot->evaluate();
        QVERIFY(!ovbInspection::instance()->inspectRobot(robot, true));
        QCOMPARE(robot->defectFlags(), int(DefectTilt));
        QVERIFY(robot->isEvaluated());
        // The refusal holds for a direct call as well, not only through the engine.
        QVERIFY(!robot->inspect());
    }

    void chipOrientationPlacesTheDividers()
    {
        std::unique_ptr<ovb_3Sections> robot(chip(QRectF(0, 0, 90, 60)));
        robot->setHorizontal(true);
        robot->evaluate();
        QVERIFY(robot->isEvaluated());
        // The same orientation changes nothing.
        robot->setHorizontal(true);
        // A new chip is already horizontal, so neither call was a change and the dividers still
        // lie at the origin instead of at x = 30.
        QCOMPARE(robot->points().at(4)->pos(), QPointF(0, 0));
        QVERIFY(robot->isEvaluated());

        robot->setHorizontal(false);
        // A real change moves the sections, so the earlier judgement no longer holds and is
        // dropped.
        QVERIFY(!robot->isEvaluated());
        // Points 4 and 5 are the ends of the first divider, 6 and 7 those of the second. They cut
        // the height of 60 into thirds, at y = 20 and 40.
        QCOMPARE(robot->points().at(4)->pos(), QPointF(0, 20));
        QCOMPARE(robot->points().at(5)->pos(), QPointF(90, 20));
        QCOMPARE(robot->points().at(6)->pos(), QPointF(0, 40));
        QCOMPARE(robot->points().at(7)->pos(), QPointF(90, 40));
        const QList<QRectF> sections = robot->sectionRects();
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections.at(0), QRectF(0, 0, 90, 20));
        QCOMPARE(sections.at(1), QRectF(0, 20, 90, 20));
        QCOMPARE(sections.at(2), QRectF(0, 40, 90, 20));

        // Turned back, the dividers cut the width instead: 90 / 3 gives x = 30 and 60.
        robot->setHorizontal(true);
        QCOMPARE(robot->points().at(4)->pos(), QPointF(30, 0));
        QCOMPARE(robot->points().at(7)->pos(), QPointF(60, 60));
    }

    void chipDividerStaysInside()
    {
        Placed board(boardOf({}), false);
        ovb_3Sections* robot = board.add(chip(QRectF(10, 10, 90, 60)));
        // Written straight to the member, so that the next call sees a change of orientation and
        // places the dividers.
        robot->NSection_Horizontal = false;
        robot->setHorizontal(true); // dividers at x = 40 and 70
        robot->setFlag(QGraphicsItem::ItemIsMovable, true);
        robot->pickPointAt(QPointF(40, 10));
        QCOMPARE(robot->pickedIndex(), 4);
        mouse(robot, QEvent::GraphicsSceneMouseMove, QPointF(12, 10), Qt::LeftButton, QPointF(40, 10));
        // The pointer asks for x = 12, but the divider stops at 16, which is 6 px inside the left
        // edge at 10. Its other end follows, so it stays upright.
        QCOMPARE(robot->points().at(4)->x(), 16.0);
        QCOMPARE(robot->points().at(5)->x(), 16.0);
        // Against the edge it no longer moves.
        mouse(robot, QEvent::GraphicsSceneMouseMove, QPointF(2, 10), Qt::LeftButton, QPointF(16, 10));
        QCOMPARE(robot->points().at(4)->x(), 16.0);

        // A corner moves alone; the dividers stay.
        robot->pickPointAt(QPointF(100, 70));
        QCOMPARE(robot->pickedIndex(), 2);
        mouse(robot, QEvent::GraphicsSceneMousePress, QPointF(100, 70));
        mouse(robot, QEvent::GraphicsSceneMouseMove, QPointF(110, 80), Qt::LeftButton, QPointF(100, 70));
        // Corners count clockwise from the top left. Dragging corner 2 by (10, 10) takes the right
        // edge along through corner 1 and the bottom edge through corner 3, so the outline stays a
        // rectangle.
        QCOMPARE(robot->points().at(1)->pos(), QPointF(110, 10));
        QCOMPARE(robot->points().at(3)->pos(), QPointF(10, 80));
        // The dividers are not spread again over the new width of 100; thirds of it would put this
        // one near x = 76.7.
        QCOMPARE(robot->points().at(6)->pos(), QPointF(70, 10));
    }

    void chipReport()
    {
        std::unique_ptr<ovb_3Sections> robot(chip(QRectF(0, 0, 90, 60)));
        // Before the defaults are applied there is nothing to check and so nothing to report.
        QVERIFY(robot->infoText().isEmpty());
        ovbInspection::instance()->applyDefaultParameters(robot.get());
        // No reference area is set here, and the measured 7 is reported as 700 %, the same as a
        // division by 1.
        robot->setMeasuredLandArea(7, 0);
        QVERIFY(robot->infoText().startsWith(QStringLiteral("[check land size]\n  use ratio \n"
                                                            "   - s1 auto threshold: sigma = 6\n"
                                                            "   - s1 size range: 30% ~ 200%\n"
                                                            "   - s1 land size:     700%\n")));
        // The limits keep their numbers and only change meaning: 30 and 200 were percentages and
        // are now areas in square pixels.
        robot->IsUseAreaRatio = false;
        QVERIFY(robot->infoText().contains(QStringLiteral("   - s3 size range: 30px\u00B2 ~ 200px\u00B2\n")));
        QVERIFY(robot->infoText().contains(QStringLiteral("   - s1 land size:       7px\u00B2\n")));
    }

    void chipMembersFromTheTemplate()
    {
        QDomDocument document;
        // Mixes sound and unsound values: RP_9 exceeds the eight handles, RP_3 is no position, and
        // SolderEdgePoint2 has three parts where two are needed.
        const QDomElement element = elementWith(document, {{"RP_0", "1_2"},
                                                           {"RP_7", "8_9"},
                                                           {"RP_9", "5_5"},
                                                           {"RP_3", "broken"},
                                                           {"NSection_Horizontal", "0"},
                                                           {"SolderEdgePoint0", "3.5_4"},
                                                           {"SolderEdgePoint2", "1_2_3"},
                                                           {"SolderDistance", "2.25"}});
        // Built without the type's defaults. A missing EdgeWeight reads as 3, whereas applying the
        // defaults gives 1, so the two sources must not be confused.
        ovb_3Sections robot;
        // Differs from an empty point, so that keeping the old value can be told from resetting it
        // to (0, 0).
        robot.SolderEdgePoint2 = QPointF(7, 7);
        robot.fromXml(element.attributes(), element);
        QCOMPARE(robot.points().size(), 8);
        QCOMPARE(robot.points().at(0)->pos(), QPointF(1, 2));
        QCOMPARE(robot.points().at(7)->pos(), QPointF(8, 9));
        QVERIFY(robot.geometryProblem().contains(QStringLiteral("RP_3")));
        QVERIFY(!robot.isHorizontal());
        QCOMPARE(robot.SolderEdgePoint0, QPointF(3.5, 4));
        QCOMPARE(robot.SolderEdgePoint2, QPointF(7, 7)); // three parts: kept
        QCOMPARE(robot.SolderDistance, 2.25);
        // Absent: the reader's own defaults.
        QCOMPARE(robot.EdgeWeight, 3);
        QCOMPARE(robot.LengthDifference, 4);
    }

    // --- auto line

    void autoLineFindsSectionsAfterADrag()
    {
        Placed board(runImage(20), false);
        // From x = 10 to 109 is 99 px but 100 samples, as both ends count. Sample i lies at column
        // 10 + i, so the dark columns 30 to 49 are samples 20 to 39.
        ovb_AutoLine* robot = board.add(scanLine(QPointF(10, 20), QPointF(109, 20)));
        QCOMPARE(robot->lineProfile(board.image->mat8()).size(), 100);
        // Without a drag only exact 0/255 steps count: none here.
        robot->findSections();
        // The picture holds only 50 and 200, so no step between 0 and 255 exists; the plot is
        // built all the same.
        QVERIFY(robot->sectionLines.isEmpty());
        QVERIFY(!robot->profilePolygon.isEmpty());

        // Marks the line as dragged, after which the search finds the run of 50 between the
        // samples of 200.
        robot->dragged = true;
        robot->findSections();
        QCOMPARE(robot->sectionLines.size(), 1);
        // Samples 20..39 of the 100 along the 99 px line from x = 10: 20/100 to 40/100 of it.
        QCOMPARE(robot->sectionLines.first().p1(), QPointF(10 + 99 * 0.2, 20));
        // That is 10 + 39.6 = 49.6. Positions are shares of the 99 px length, so the 20 samples
        // make a section of 19.8 px, not 20.
        QCOMPARE(robot->sectionLines.first().p2(), QPointF(10 + 99 * 0.4, 20));
        // A maximum of 50 shows that no bright sample slipped in at either end of the section.
        QCOMPARE(robot->sectionStats.first().maximum, 50.0f);
        QCOMPARE(robot->profileMin, 50.0f);
        QCOMPARE(robot->profileMax, 200.0f);

        // A double-click turns to the bright runs at once.
        robot->dragged = true;
        mouse(robot, QEvent::GraphicsSceneMouseDoubleClick, QPointF(50, 20));
        QVERIFY(!robot->darkSections);
        // The bright samples lie on both sides of the dark run, 0 to 19 and 40 to 99.
        QCOMPARE(robot->sectionLines.size(), 2);
    }

    void autoLineJudgesTheLongestSection_data()
    {
        QTest::addColumn<int>("run");
        QTest::addColumn<QString>("result");
        QTest::newRow("15 px") << 15 << "GOOD";
        QTest::newRow("25 px") << 25 << "Length";
        // A length of 0 is below any upper limit, yet finding nothing must count as a defect too.
        QTest::newRow("no section") << 0 << "Length";
    }
    void autoLineJudgesTheLongestSection()
    {
        QFETCH(int, run);
        QFETCH(QString, result);
        // The template always has the 15 px run; only the board varies from row to row.
        Placed templ(runImage(15), true);
        ovb_AutoLine* robot = templ.add(scanLine(QPointF(10, 20), QPointF(109, 20)));
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));
        QVERIFY(robot->isResultGood());

        // A copy inspects without being dragged first.
        Placed board(run > 0 ? runImage(run) : cv::Mat(40, 160, CV_8UC1, cv::Scalar(200)), false);
        bool inspected = false;
        ovb_AutoLine* copy = inspectCopy(board, robot, &inspected);
        QVERIFY(inspected);
        QVERIFY(copy->isEvaluated());
        QCOMPARE(copy->resultText(), result);
        // Each sample stands for 0.99 px: 15 samples give 14.85, 25 give 24.75, and without a
        // section the length is 0.
        QCOMPARE(copy->longestLength, run * 99 / 100.0);
    }

    void autoLineWithDamagedLimitFails()
    {
        Placed board(runImage(15), false);
        ovb_AutoLine* robot = board.add(scanLine(QPointF(10, 20), QPointF(109, 20)));
        // Text where a number is needed. The inspection must fail and name the property, not carry
        // on with a limit of 0.
        robot->setProperty("PI_maxLength", QStringLiteral("twenty"));
        ovLogCatcher log;
        QVERIFY(!ovbInspection::instance()->inspectRobot(robot, false));
        QVERIFY(!robot->isResultGood());
        QVERIFY(robot->inspectionError().contains(QStringLiteral("PI_maxLength")));
        QVERIFY(log.hasPrefix(QStringLiteral("iAutoLine"), 2));
    }

    void autoLineThresholdHandleStopsBelowThePlot()
    {
        Placed board(runImage(20), false);
        ovb_AutoLine* robot = board.add(scanLine(QPointF(10, 20), QPointF(109, 20)));
        robot->setFlag(QGraphicsItem::ItemIsMovable, true);
        // The sections have to be found first, because that search places the threshold handles
        // beside the plot.
        robot->dragged = true;
        robot->findSections();
        const QPointF handle = robot->points().at(3)->pos();
        robot->pickPointAt(handle);
        QCOMPARE(robot->pickedIndex(), 3);
        mouse(robot, QEvent::GraphicsSceneMousePress, handle);
        // Pulls the handle 200 px down, far beyond the plot, to reach the stop.
        mouse(robot, QEvent::GraphicsSceneMouseMove, handle + QPointF(0, 200), Qt::LeftButton, handle);
        QVERIFY(robot->manualThreshold);
        // The line lies at y = 20 and the handle stops 56 px below it. Points 2 and 3 are the two
        // ends of the threshold line and share one height.
        QCOMPARE(robot->points().at(3)->y(), 20.0 + 56.0);
        QCOMPARE(robot->points().at(2)->y(), 20.0 + 56.0);
        QVERIFY(robot->property("PI_Sigma").isValid());
    }

    void everyRobotPaints()
    {
        Placed templ(boardOf({standardLand()}), true);
        ovb_Rect* rect = templ.add(newRect());
        // Inspected before painting, so that the robot has results to draw as well as its outline.
        QVERIFY(ovbInspection::instance()->inspectRobot(rect, false));
        rect->setProperty("CheckWrongPart", true);
        QVERIFY(paints(rect));

        ovb_Polygon* polygon = templ.add(new ovb_Polygon);
        QVERIFY(!paints(polygon)); // nothing without vertices
        polygon->setupAt(QPointF(10, 10));
        // Two vertices and no setFinished leave the polygon in the middle of being drawn.
        polygon->setupAt(QPointF(60, 10));
        QVERIFY(paints(polygon)); // the rubber band while drawing
        polygon->setupAt(QPointF(60, 50));
        polygon->setFinished();
        QVERIFY(paints(polygon));

        ovb_3Sections* c = templ.add(chip(QRectF(20, 20, 90, 60)));
        c->setHorizontal(false);
        QVERIFY(paints(c));

        Placed board(runImage(20), false);
        ovb_AutoLine* line = board.add(scanLine(QPointF(10, 20), QPointF(109, 20)));
        QVERIFY(ovbInspection::instance()->inspectRobot(line, false));
        // Qt ignores setSelected on an item that is not selectable, so the flag has to come first.
        line->setFlag(QGraphicsItem::ItemIsSelectable, true);
        line->setSelected(true);
        // The line itself is flat; the height comes from the plot. Qt expects an item to paint
        // only inside its bounding rectangle, so the plot must be included in it.
        QVERIFY(line->boundingRect().height() > 60.0);
        QVERIFY(paints(line));
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included after
// it, at the end.
OV_TEST_MAIN(tst_chiprobots)
#include "tst_chiprobots.moc"
