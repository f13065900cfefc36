// The rectangle, the angle tools, the parallel-lines gauge and the text tool: drawing with the
// pointer, their measured values and texts in pixels and calibrated units, masks and file
// attributes.

#include "ovTestSupport.h"

#include "mtoolsTestTools.h"

#include "base/ovUserDatabase.h"
#include "mtools/ovMT_Angle2Lines.h"
#include "mtools/ovMT_Angle3Points.h"
#include "mtools/ovMT_ParaLine.h"
#include "mtools/ovMT_Rectangle.h"
#include "mtools/ovMT_Text.h"
#include "mtools/ovTextItem_Text.h"
#include "base/ovLog.h"

#include <QSignalSpy>

#include <cmath>
#include <memory>

using mtoolsTest::near;
using mtoolsTest::Pointer;

namespace {
// The point at `length` from `from` in the direction `degrees` counter-clockwise on screen.
QPointF polar(const QPointF& from, double degrees, double length)
{
    // The line starts out pointing right with the wanted length; setAngle then turns it about
    // `from` and keeps that length. QLineF counts angles counter-clockwise although y grows
    // downwards, so 30 degrees and length 100 from (200, 200) end near (286.6, 150), above the
    // start.
    QLineF l(from, from + QPointF(length, 0.0));
    l.setAngle(degrees);
    return l.p2();
}
} // namespace

// Each test draws its tool on m_image with a simulated pointer in image coordinates, then compares
// points, values and label texts. Tools from startDrawing are used through plain pointers, while
// tools read back from attributes or copied belong to the test and are held in a unique_ptr.
class tst_MToolsShapes : public QObject
{
    Q_OBJECT

    ovImage* m_image = nullptr;

    // Length labels of tools started with the 2 given here are expected with two decimals, such as
    // "200.00"; tests that need others call setPrecision on the tool.
    template <class Tool> Tool* startDrawing() { return mtoolsTest::startDrawing<Tool>(2); }

private slots:
    void initTestCase()
    {
        mtoolsTest::setUpFramework();
        // Applies to the whole application and so to every test below: a second press counts as a
        // double click only within 60 ms of the first.
        QApplication::setDoubleClickInterval(60);
    }
    void cleanupTestCase() { mtoolsTest::tearDownFramework(); }
    // Qt Test runs this before each test function and before each row of a data-driven one, and
    // cleanup() after it even when a check failed, so no tool is left over from an earlier row.
    void init() { m_image = mtoolsTest::showImage(); }
    void cleanup() { mtoolsTest::removeAllImages(); }

    // --- rectangle

    void rectangleDrawing_data()
    {
        // Equal from and to stand for a click without a drag. The box is signed: from (200, 200)
        // to (150, 170) the width is 150 - 200 = -50 and the height 170 - 200 = -30, which is why
        // the test takes fabs before it compares sizes.
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("box");
        QTest::newRow("drag") << QPointF(100, 100) << QPointF(160, 140) << QRectF(100, 100, 60, 40);
        QTest::newRow("click gives 200 x 100") << QPointF(50, 60) << QPointF(50, 60) << QRectF(50, 60, 200, 100);
        // Inside out: the corners keep their roles, width and height stay positive.
        QTest::newRow("dragged up and left") << QPointF(200, 200) << QPointF(150, 170) << QRectF(200, 200, -50, -30);
    }
    void rectangleDrawing()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QRectF, box);
        auto* rect = startDrawing<ovMT_Rectangle>();
        QVERIFY(rect);
        // The spy must be connected before the first press, as it counts only later emissions.
        // Exactly one is expected, whether the box came from a click or from a drag.
        QSignalSpy finished(rect, &ovMTBase::sigDrawingFinished);
        Pointer pointer(m_image);
        if (from == to)
            pointer.click(from);
        else
            pointer.drag(from, to);
        QCOMPARE(finished.count(), 1);
        QVERIFY(rect->isFinished());
        QCOMPARE(rect->rect(), box);
        QCOMPARE(rect->width(), std::fabs(box.width()));
        QCOMPARE(rect->height(), std::fabs(box.height()));
        const QMap<QString, double> results = rect->results();
        QCOMPARE(results.value(QStringLiteral("Width")), std::fabs(box.width()));
        QCOMPARE(results.value(QStringLiteral("Height")), std::fabs(box.height()));
        QCOMPARE(results.value(QStringLiteral("Area")), std::fabs(box.width() * box.height()));
        QCOMPARE(rect->widthLabel()->toPlainText(), QString::number(std::fabs(box.width()), 'f', 2));
        QCOMPARE(rect->heightLabel()->toPlainText(), QString::number(std::fabs(box.height()), 'f', 2));
        // Centre in the middle; rotation handle 40 above the middle of the top edge, never
        // further than the longer side.
        QCOMPARE(rect->centerPosInParent(), box.center());
        // Averaging left and right also works for a negative width. In the row dragged up and
        // left, top() is the y of the start, 200, the lower edge on screen, and the handle is
        // still expected at a smaller y, which there means inside the box.
        const QPointF top((box.left() + box.right()) / 2.0, box.top());
        // 40 screen units of the image item's scale.
        const double scale = rect->parentItem()->scale();
        // At scale 1 the three rows all give 40, as their longer sides are 60, 200 and 50. At
        // scale 0.5 the handle would want 40 / 0.5 = 80 and the first row would hold it at 60.
        const double reach = std::min(40.0 / scale, std::max(std::fabs(box.width()), std::fabs(box.height())));
        QVERIFY(near(rect->points().at(5)->pos(), top - QPointF(0, reach)));
    }

    void rectangleTextsAndEditing()
    {
        auto* rect = startDrawing<ovMT_Rectangle>();
        Pointer pointer(m_image);
        pointer.drag(QPointF(100, 100), QPointF(300, 200));
        QCOMPARE(rect->widthLabel()->prefix(), QStringLiteral("W = "));
        QCOMPARE(rect->widthLabel()->toPlainText(), QStringLiteral("200.00"));
        // 16 pixels are one millimetre, so 200 pixels read 200 / 16 = 12.50 mm and 100 pixels 6.25
        // mm. The box was drawn before the calibration changed, so the test has the texts rebuilt
        // before it compares them.
        QVERIFY(m_image->setCalibration(QStringLiteral("millimeter"), 16.0, 1.0, false));
        rect->updateInfoText();
        QCOMPARE(rect->widthLabel()->toPlainText(), QStringLiteral("12.50 mm"));
        QCOMPARE(rect->heightLabel()->toPlainText(), QStringLiteral("6.25 mm"));
        // Dragging the right-bottom corner of the finished box keeps it rectangular.
        rect->setSelected(true);
        pointer.drag(QPointF(300, 200), QPointF(320, 230));
        // Points 0 to 3 are the corners clockwise from left top. Corner 2 hands its new x to
        // corner 1 and its new y to corner 3 while corner 0 stays, giving 320 - 100 = 220 by 230 -
        // 100 = 130.
        QCOMPARE(rect->rect(), QRectF(100, 100, 220, 130));
        QCOMPARE(rect->points().at(1)->pos(), QPointF(320, 100));
        QCOMPARE(rect->points().at(3)->pos(), QPointF(100, 230));
        // movePointBy couples the neighbours the same way.
        rect->movePointBy(0, -10, -20);
        // Corner 0 goes from (100, 100) to (90, 80) and the opposite corner stays at (320, 230),
        // so the size grows to 230 x 150. This time corner 1 follows in y and corner 3 in x.
        QCOMPARE(rect->rect(), QRectF(90, 80, 230, 150));
        QCOMPARE(rect->points().at(1)->pos(), QPointF(320, 80));
        QCOMPARE(rect->points().at(3)->pos(), QPointF(90, 230));
        // setRect places any box, and the outline follows.
        rect->setRect(10, 20, 30, 40, false);
        // The outline names each corner once, clockwise from left top, and does not repeat the
        // first one to close itself.
        QCOMPARE(rect->outlinePolygon(), QPolygonF({{10, 20}, {40, 20}, {40, 60}, {10, 60}}));
    }

    void rectangleMask_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<double>("angle");
        QTest::addColumn<int>("count");
        // Pixel centres strictly inside: 59 x 39 for a 60 x 40 box on whole pixels.
        QTest::newRow("level") << QRectF(100, 100, 60, 40) << 0.0 << 59 * 39;
        // Half-pixel edges, so that no pixel centre lies on a turned edge.
        QTest::newRow("turned a quarter") << QRectF(100.5, 100.5, 60, 40) << 90.0 << 60 * 40;
        // Of x -20 to 40 and y -10 to 30 only columns 0 to 39 and rows 0 to 29 lie in the image.
        // Column 0 and row 0 count, because the image border is not an edge of the box; column 40
        // and row 30 lie on its edges and do not.
        QTest::newRow("over the corner") << QRectF(-20, -10, 60, 40) << 0.0 << 40 * 30;
        // A box wholly outside, ending at x -240 here or starting at y 700 below a 400-row image,
        // still has to give a mask of the image's size, just with no pixel set.
        QTest::newRow("left of the image") << QRectF(-300, 50, 60, 40) << 0.0 << 0;
        QTest::newRow("below the image") << QRectF(50, 700, 60, 40) << 0.0 << 0;
    }
    void rectangleMask()
    {
        QFETCH(QRectF, box);
        QFETCH(double, angle);
        QFETCH(int, count);
        ovMT_Rectangle rect;
        // Without a box the result is an empty Mat, not a black mask of the image's size as for a
        // box outside the image. Code using the mask has to tell these two cases apart.
        QVERIFY(rect.regionMask(cv::Mat(400, 500, CV_8UC1)).empty());
        rect.setRect(box.x(), box.y(), box.width(), box.height(), false);
        rect.setRotationAngle(angle);
        const cv::Mat mask = rect.regionMask(cv::Mat(400, 500, CV_8UC1, cv::Scalar(1)));
        QCOMPARE(mask.rows, 400);
        QCOMPARE(mask.cols, 500);
        QCOMPARE(cv::countNonZero(mask), count);
        // The count alone is the same with and without the turn, so two pixels are probed, given
        // as row, column. Turned, the box spans x 110.5 to 150.5 and y 90.5 to 150.5: row 95 is
        // inside only after the turn, column 105 only before it.
        if (count > 0 && angle == 90.0)
        {
            // Turned about its centre (130.5, 120.5): 40 wide and 60 high.
            QCOMPARE(mask.at<uchar>(95, 130), uchar(255));
            QCOMPARE(mask.at<uchar>(120, 105), uchar(0));
        }
        // The box is set by now, so here it is the empty image alone that leads to an empty mask.
        QVERIFY(rect.regionMask(cv::Mat()).empty());
    }

    void rectangleFile()
    {
        auto* rect = startDrawing<ovMT_Rectangle>();
        Pointer pointer(m_image);
        pointer.drag(QPointF(100.5, 100), QPointF(160.5, 140));
        const QMap<QString, ovAttribute> map = rect->toAttributes();
        QCOMPARE(map.value(QStringLiteral("LeftTop")).value, QStringLiteral("100.5_100"));
        QCOMPARE(map.value(QStringLiteral("RightBottom")).value, QStringLiteral("160.5_140"));
        QCOMPARE(map.value(QStringLiteral("CenterPos")).value, QStringLiteral("130.5_120"));
        // QMap::value() returns a default attribute for a missing key, so contains() is asked
        // first: the key has to be written even when it carries no value.
        QVERIFY(map.contains(QStringLiteral("PositionToParent")));
        QVERIFY(map.value(QStringLiteral("PositionToParent")).value.isEmpty());
        std::unique_ptr<ovMTBase> back(mtoolsTest::readBack(rect));
        auto* backRect = qobject_cast<ovMT_Rectangle*>(back.get());
        QVERIFY(backRect && backRect->isFinished());
        QCOMPARE(backRect->rect(), rect->rect());
        // The rotation handle's reach depends on the image item's scale; the rest is the same.
        QCOMPARE(mtoolsTest::positions(backRect).mid(0, 5), mtoolsTest::positions(rect).mid(0, 5));
        // The centre moves the box; broken corners stay at the origin.
        std::unique_ptr<ovMTBase> moved(mtoolsTest::readFrom(ovMT_Rectangle::kTypeId, QStringLiteral("Rectangle"),
                                                             {{"LeftTop", "0_0"},
                                                              {"RightTop", "20_0"},
                                                              {"RightBottom", "20_10"},
                                                              {"LeftBottom", "0_10"},
                                                              {"CenterPos", "100_50"}}));
        // The corners give only the size, 20 x 10, once a centre is stored: the box is laid around
        // (100, 50), so it starts at 100 - 10 = 90 and 50 - 5 = 45.
        QCOMPARE(static_cast<ovMT_Rectangle*>(moved.get())->rect(), QRectF(90, 45, 20, 10));
        std::unique_ptr<ovMTBase> broken(
            mtoolsTest::readFrom(ovMT_Rectangle::kTypeId, QStringLiteral("Rectangle"),
                                 {{"LeftTop", "5"}, {"RightTop", "x_y"}, {"CenterPos", "1_2_3"}}));
        // Values with too few or too many parts, or with parts that are not numbers, must not stop
        // the reading. The tool counts as finished and simply has no width.
        QVERIFY(broken->isFinished());
        QCOMPARE(static_cast<ovMT_Rectangle*>(broken.get())->width(), 0.0);
    }

    void rectangleResultsWithFewPoints()
    {
        // Nothing was drawn or set on this tool, so asking for its values must give 0 instead of
        // reaching for corners that have no place yet.
        ovMT_Rectangle rect;
        QCOMPARE(rect.results().value(QStringLiteral("Width")), 0.0);
        QCOMPARE(rect.area(), 0.0);
    }

    // --- angles

    // Known geometries drawn as three points (first end, vertex, second end).
    void threePointAngles_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("v");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<double>("angle");
        QTest::addColumn<double>("length1");
        QTest::addColumn<double>("length2");
        const QPointF v(200, 200);
        // The legs are 40 to the right and (40, -30), which is sqrt(1600 + 900) = 50 long and
        // points up on screen. The angle is atan(30 / 40) = 36.8699 degrees, rounded to four
        // decimals, hence the tolerance of 1e-3 in the test.
        QTest::newRow("3-4-5 triangle") << QPointF(240, 200) << v << QPointF(240, 170) << 36.8699 << 40.0 << 50.0;
        QTest::newRow("right angle") << QPointF(300, 200) << v << QPointF(200, 100) << 90.0 << 100.0 << 100.0;
        QTest::newRow("30 degrees") << QPointF(300, 200) << v << polar(v, 30, 100) << 30.0 << 100.0 << 100.0;
        // Opening 200 degrees counter-clockwise shows the smaller side.
        QTest::newRow("200 degrees shows 160")
            << polar(v, 10, 100) << v << polar(v, 210, 100) << 160.0 << 100.0 << 100.0;
        // The upper limit of what is shown: both sides of a straight angle are 180 degrees, so
        // taking the smaller one changes nothing.
        QTest::newRow("straight") << QPointF(300, 200) << v << QPointF(100, 200) << 180.0 << 100.0 << 100.0;
    }
    void threePointAngles()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, v);
        QFETCH(QPointF, b);
        QFETCH(double, angle);
        QFETCH(double, length1);
        QFETCH(double, length2);
        auto* tool = startDrawing<ovMT_Angle3Points>();
        // Three decimals here tell the two kinds of label apart: in the first row the length must
        // read "40.000" while the angle still reads "36.9".
        tool->setPrecision(3, false);
        QSignalSpy finished(tool, &ovMTBase::sigDrawingFinished);
        Pointer pointer(m_image);
        pointer.click(a);
        pointer.click(v);
        // The first end and the vertex are not enough; only the third click may finish the tool.
        QCOMPARE(finished.count(), 0);
        pointer.click(b);
        QCOMPARE(finished.count(), 1);
        QVERIFY(tool->isFinished());
        QVERIFY(qAbs(tool->angle() - angle) < 1e-3);
        QVERIFY(qAbs(tool->length1() - length1) < 1e-9);
        QVERIFY(qAbs(tool->length2() - length2) < 1e-9);
        QCOMPARE(tool->results().value(QStringLiteral("Line1 Length")), tool->length1());
        // One decimal whatever the precision.
        QCOMPARE(tool->angleLabel()->toPlainText(), QString::number(angle, 'f', 1));
        QCOMPARE(tool->angleLabel()->prefix(), QStringLiteral("ang = "));
        QCOMPARE(tool->firstLengthLabel()->toPlainText(), QString::number(length1, 'f', 3));
        // The arc spans the angle, its radius the shorter arm (half the shorter leg).
        QVERIFY(qAbs(tool->arc().span16 - 16 * angle) < 16e-3);
        // The rectangle is the arc's full width, so it equals the shorter leg: 40 in the 3-4-5
        // row, for a radius of 20. The angle label is anchored on the arc, also 20 from the
        // vertex.
        QVERIFY(qAbs(tool->arc().rect.width() - std::min(length1, length2)) < 1e-9);
        QVERIFY(qAbs(QLineF(v, tool->angleLabel()->anchor()).length() - std::min(length1, length2) / 2) < 1e-9);
    }

    // Two lines, each given start and end; the angle is measured between the arms from the
    // intersection to the middles of the lines.
    void twoLineAngles_data()
    {
        QTest::addColumn<QLineF>("first");
        QTest::addColumn<QLineF>("second");
        QTest::addColumn<double>("angle");
        QTest::addColumn<QPointF>("vertex");
        // The second line begins at y 120 and never touches the first, so the vertex (100, 100)
        // lies on its extension. The tool has to intersect endless lines, not the drawn pieces.
        QTest::newRow("right angle") << QLineF(100, 100, 200, 100) << QLineF(100, 120, 100, 250) << 90.0
                                     << QPointF(100, 100);
        QTest::newRow("right angle drawn the other way")
            << QLineF(200, 100, 100, 100) << QLineF(100, 250, 100, 120) << 90.0 << QPointF(100, 100);
        // The rows below are laid around this vertex, so the expected angles follow from the
        // directions. In the V row the middles lie at 0 and 30 degrees. In the row with the
        // middles apart they lie at 0 and 210, and since 210 is more than half a turn, 360 - 210 =
        // 150 is shown.
        const QPointF v(200, 200);
        QTest::newRow("V of 30") << QLineF(polar(v, 0, 40), polar(v, 0, 140))
                                 << QLineF(polar(v, 30, 40), polar(v, 30, 140)) << 30.0 << v;
        // An X of 30: the middles lie on opposite sides of the vertex.
        QTest::newRow("X of 30, middles apart")
            << QLineF(polar(v, 0, 20), polar(v, 0, 120)) << QLineF(polar(v, 210, 20), polar(v, 210, 120)) << 150.0 << v;
        // Crossing at both middles: the arms have no direction; the lines' own directions count.
        QTest::newRow("X crossing at the middles")
            << QLineF(polar(v, 180, 50), polar(v, 0, 50)) << QLineF(polar(v, 210, 50), polar(v, 30, 50)) << 30.0 << v;
        // The middles lie 80 from the vertex at 10 and 210 degrees; 360 - 200 = 160. The value 160
        // also switches on the arc checks in the test, so another row with that angle would have
        // to fit their start of 210.
        QTest::newRow("arms opening 200 shows 160") << QLineF(polar(v, 10, 30), polar(v, 10, 130))
                                                    << QLineF(polar(v, 210, 30), polar(v, 210, 130)) << 160.0 << v;
    }
    void twoLineAngles()
    {
        QFETCH(QLineF, first);
        QFETCH(QLineF, second);
        QFETCH(double, angle);
        QFETCH(QPointF, vertex);
        auto* tool = startDrawing<ovMT_Angle2Lines>();
        tool->setPrecision(3, false);
        QSignalSpy finished(tool, &ovMTBase::sigDrawingFinished);
        Pointer pointer(m_image);
        pointer.drag(first.p1(), first.p2());
        QCOMPARE(finished.count(), 0);
        QVERIFY(!tool->isFinished());
        pointer.drag(second.p1(), second.p2());
        QCOMPARE(finished.count(), 1);
        QVERIFY(tool->isFinished());
        // Points 0 to 3 are the line ends in the order they were drawn. Point 5 is the vertex,
        // which the pointer never places: the tool works it out from the two lines.
        QCOMPARE(tool->points().size(), 6);
        QVERIFY2(near(tool->points().at(5)->pos(), vertex, 1e-6),
                 qPrintable(QStringLiteral("%1 %2").arg(tool->points().at(5)->x()).arg(tool->points().at(5)->y())));
        QVERIFY2(qAbs(tool->angle() - angle) < 1e-6, qPrintable(QString::number(tool->angle())));
        // The label follows the tool's precision.
        QCOMPARE(tool->angleLabel()->toPlainText(), QString::number(angle, 'f', 3));
        QVERIFY(qAbs(tool->length1() - first.length()) < 1e-9);
        QVERIFY(qAbs(tool->length2() - second.length()) < 1e-9);
        // Arc angles are in sixteenths of a degree, as in QPainter::drawArc, so the start is 16 *
        // 210 = 3360 and the span 2560. Going 160 counter-clockwise from 210 ends at 370, which is
        // 10 degrees, the first arm; starting at the first arm would draw the arc on the wrong
        // side.
        if (angle == 160.0)
        {
            // The arc starts at the second arm and spans 160 degrees.
            QVERIFY(qAbs(tool->arc().start16 - 16 * 210.0) < 1e-6);
            QVERIFY(qAbs(tool->arc().span16 - 16 * 160.0) < 1e-6);
        }
    }

    void twoLineEditingAndFile()
    {
        auto* tool = startDrawing<ovMT_Angle2Lines>();
        Pointer pointer(m_image);
        pointer.drag(QPointF(100, 100), QPointF(200, 100));
        pointer.drag(QPointF(100, 120), QPointF(100, 220));
        QCOMPARE(tool->points().at(5)->pos(), QPointF(100, 100));
        // "Line1 Length" is the arm from the vertex to the middle of the first line.
        QCOMPARE(tool->results().value(QStringLiteral("Line1 Length")), 50.0);
        // The second line's middle is (100, 170), 70 from the vertex, and the first line's is
        // (150, 100), 50 away. length1() differs from the result named "Line1 Length": it is the
        // whole drawn line, 100.
        QCOMPARE(tool->results().value(QStringLiteral("Line2 Length")), 70.0);
        QCOMPARE(tool->length1(), 100.0);
        // Pressing near the first line and dragging moves only that line; the vertex follows.
        tool->setSelected(true);
        // (The first line's label sits at its middle and would take a press there.)
        pointer.drag(QPointF(120, 102), QPointF(120, 132));
        // A press 2 pixels beside the line still takes it, and the line moves down by 132 - 102 =
        // 30. The second line keeps x = 100, so the vertex moves to (100, 130), which now lies on
        // that line and not on its extension.
        QCOMPARE(tool->points().at(0)->pos(), QPointF(100, 130));
        QCOMPARE(tool->points().at(2)->pos(), QPointF(100, 120));
        QCOMPARE(tool->points().at(5)->pos(), QPointF(100, 130));
        QCOMPARE(tool->angle(), 90.0);

        // Read back, the vertex is the stored one until the tool is moved.
        std::unique_ptr<ovMTBase> back(mtoolsTest::readFrom(
            ovMT_Angle2Lines::kTypeId, QStringLiteral("Angle_2Lines"),
            {{"P1", "0_0"}, {"P2", "100_0"}, {"P3", "0_10"}, {"P4", "0_100"}, {"P5", "50_50"}, {"P6", "7_8"}}));
        QCOMPARE(back->points().at(5)->pos(), QPointF(7, 8));
        auto* backTool = static_cast<ovMT_Angle2Lines*>(back.get());
        QVERIFY(backTool->isFinished());
        // The stored lines are y = 0 and x = 0 and meet at the origin, not at the stored (7, 8).
        // Reading leaves the stored vertex alone; this call works it out again.
        backTool->updateDerivedPoints();
        QCOMPARE(back->points().at(5)->pos(), QPointF(0, 0));
        const QMap<QString, ovAttribute> map = tool->toAttributes();
        // Attribute names count from 1 and points from 0, so "P6" holds point 5, here the vertex
        // as it stands after the drag.
        QCOMPARE(map.value(QStringLiteral("P6")).value, QStringLiteral("100_130"));
        std::unique_ptr<ovMTBase> again(mtoolsTest::readBack(tool));
        QCOMPARE(mtoolsTest::positions(again.get()), mtoolsTest::positions(tool));
        QCOMPARE(static_cast<ovMT_Angle2Lines*>(again.get())->angle(), 90.0);

        // Parallel lines: the vertex stays where it was.
        std::unique_ptr<ovMTBase> parallel(
            mtoolsTest::readFrom(ovMT_Angle2Lines::kTypeId, QStringLiteral("Angle_2Lines"),
                                 {{"P1", "0_0"}, {"P2", "100_0"}, {"P3", "0_10"}, {"P4", "100_10"}, {"P6", "-5_3"}}));
        // The lines y = 0 and y = 10 have no intersection, so there is nothing to compute and the
        // stored (-5, 3) must survive the update.
        static_cast<ovMT_Angle2Lines*>(parallel.get())->updateDerivedPoints();
        QCOMPARE(parallel->points().at(5)->pos(), QPointF(-5, 3));
    }

    void angleTextsCalibrated()
    {
        // 10 pixels are one millimetre, so the legs of 40 and 50 pixels read 4.00 and 5.00 mm; the
        // angle has no unit and does not change. The calibration is set before the tool is
        // started, so no separate update of the texts is needed.
        QVERIFY(m_image->setCalibration(QStringLiteral("millimeter"), 10.0, 1.0, false));
        auto* tool = startDrawing<ovMT_Angle3Points>();
        Pointer pointer(m_image);
        pointer.click(QPointF(240, 200));
        pointer.click(QPointF(200, 200));
        pointer.click(QPointF(240, 170));
        QCOMPARE(tool->firstLengthLabel()->toPlainText(), QStringLiteral("4.00 mm"));
        QCOMPARE(tool->secondLengthLabel()->toPlainText(), QStringLiteral("5.00 mm"));
        QCOMPARE(tool->angleLabel()->toPlainText(), QStringLiteral("36.9"));
        std::unique_ptr<ovMTBase> back(mtoolsTest::readBack(tool));
        auto* backTool = static_cast<ovMT_Angle3Points*>(back.get());
        // Point 3 is not one of the three clicks; after reading it has to lie on the vertex, point
        // 1.
        QCOMPARE(backTool->points().at(3)->pos(), backTool->points().at(1)->pos());
        QVERIFY(qAbs(backTool->angle() - tool->angle()) < 1e-9);
    }

    // --- parallel lines

    void paraLineClickAndDrag()
    {
        auto* gauge = startDrawing<ovMT_ParaLine>();
        Pointer pointer(m_image);
        pointer.click(QPointF(50, 60));
        QVERIFY(gauge->isFinished());
        // Points 0 and 1 end the first segment, 2 and 3 the second. Point 4 is the middle of the
        // gauge and point 5 lies 40 above the first segment. Points 7 and 8 are the ends of the
        // first chord, halfway at (50 + 250) / 2 = 150; every further chord adds two points behind
        // them.
        QCOMPARE(gauge->points().size(), 9);
        // The points are kept in the gauge's own coordinates, so they are mapped to its parent
        // before they are compared with places on the image.
        auto at = [gauge](int i) { return gauge->mapToParent(gauge->points().at(i)->pos()); };
        QCOMPARE(at(0), QPointF(50, 60));
        QCOMPARE(at(1), QPointF(250, 60));
        QCOMPARE(at(2), QPointF(50, 160));
        QCOMPARE(at(3), QPointF(250, 160));
        QCOMPARE(at(7), QPointF(150, 60));
        QCOMPARE(at(8), QPointF(150, 160));
        QCOMPARE(at(4), QPointF(150, 110));
        QCOMPARE(at(5), QPointF(150, 20));

        auto* drawn = startDrawing<ovMT_ParaLine>();
        // The drag runs from point 0 to the opposite point 3, so the segments lie at y 100 and
        // 180, both from x 300 to 400, with the chord at x 350.
        pointer.drag(QPointF(300, 100), QPointF(400, 180));
        auto at2 = [drawn](int i) { return drawn->mapToParent(drawn->points().at(i)->pos()); };
        QCOMPARE(at2(1), QPointF(400, 100));
        QCOMPARE(at2(2), QPointF(300, 180));
        QCOMPARE(at2(3), QPointF(400, 180));
        QCOMPARE(at2(7), QPointF(350, 100));
    }

    void paraLineEditing()
    {
        auto* gauge = startDrawing<ovMT_ParaLine>();
        Pointer pointer(m_image);
        pointer.click(QPointF(50, 60));
        gauge->setSelected(true);
        auto at = [gauge](int i) { return gauge->mapToParent(gauge->points().at(i)->pos()); };
        // Point 0 dragged by (5, 7): the first segment moves down, the second keeps its height.
        pointer.move(QPointF(50, 60));
        // Point 0 shares its y with point 1 and its x with point 2, so 60 + 7 = 67 goes to the one
        // and 50 + 5 = 55 to the other. Point 3 shares neither and stays.
        pointer.drag(QPointF(50, 60), QPointF(55, 67), 1);
        QCOMPARE(at(0), QPointF(55, 67));
        QCOMPARE(at(1), QPointF(250, 67));
        QCOMPARE(at(2), QPointF(55, 160));
        QCOMPARE(at(3), QPointF(250, 160));
        // The chord slides along and stops at the end.
        pointer.move(at(7));
        // The chord is found through at(7) and not by a fixed number, as the corner drag changed
        // the segment it sits on. A pull of 400 is far more than the room left, so the chord stops
        // at x 250, where its ratio is 0.
        pointer.drag(at(7), at(7) + QPointF(400, 0));
        QCOMPARE(gauge->points().at(7)->labelRatioX(), 0.0);
        QCOMPARE(at(7), at(1));
        QCOMPARE(at(8), at(3));
        // A double click away from the handles adds a chord at the clicked x.
        pointer.move(QPointF(100, 110));
        pointer.doubleClick(QPointF(100, 110));
        // The new chord's ends are appended as points 9 and 10. Only the x of the click counts:
        // the ends lie on the segments at y 67 and 160, not at the clicked 110.
        QCOMPARE(gauge->chordCount(), 2);
        QVERIFY(near(at(9), QPointF(100, 67), 1e-9));
        QVERIFY(near(at(10), QPointF(100, 160), 1e-9));
        // A double click on the first chord's end removes it; on a corner nothing happens.
        pointer.move(at(7));
        pointer.doubleClick(at(7));
        // Eleven points become nine and the remaining chord moves down from index 9 to 7, so an
        // index remembered from before a removal may name another chord.
        QCOMPARE(gauge->points().size(), 9);
        QVERIFY(near(at(7), QPointF(100, 67), 1e-9));
        pointer.move(at(0));
        pointer.doubleClick(at(0));
        QCOMPARE(gauge->points().size(), 9);
        pointer.move(at(7));
        pointer.doubleClick(at(7));
        // The last chord may go as well; the seven points of the bare gauge remain.
        QCOMPARE(gauge->points().size(), 7);
        QCOMPARE(gauge->chordCount(), 0);
    }

    void paraLineFile()
    {
        auto* gauge = startDrawing<ovMT_ParaLine>();
        Pointer pointer(m_image);
        pointer.drag(QPointF(300, 100), QPointF(400, 180));
        gauge->setSelected(true);
        pointer.move(QPointF(320, 140));
        pointer.doubleClick(QPointF(320, 140));
        QCOMPARE(gauge->chordCount(), 2);
        // Turned before it is written, so that the comparison also covers a gauge whose own axes
        // no longer run along the image's.
        gauge->setRotationAngle(30);
        // Saved and read back the gauge keeps its segments and chords.
        std::unique_ptr<ovMTBase> back(mtoolsTest::readBack(gauge));
        QCOMPARE(mtoolsTest::positions(back.get()), mtoolsTest::positions(gauge));
        QCOMPARE(static_cast<ovMT_ParaLine*>(back.get())->chordCount(), 2);
        QCOMPARE(back->points().at(9)->labelRatioX(), gauge->points().at(9)->labelRatioX());
        // Truncated values read what is there; a short list leaves the origin.
        std::unique_ptr<ovMTBase> shortList(mtoolsTest::readFrom(ovMT_ParaLine::kTypeId, QStringLiteral("ParaLine"),
                                                                 {{"Points", "40_1_2_3"}, {"ChordRatios", "x"}}));
        // The first number announces 40 points, yet only three numbers follow. The announced count
        // must not decide the size: the gauge has its usual nine points, one chord included.
        QCOMPARE(shortList->points().size(), 9);
        QVERIFY(shortList->isFinished());
        std::unique_ptr<ovMTBase> noChords(
            mtoolsTest::readFrom(ovMT_ParaLine::kTypeId, QStringLiteral("ParaLine"),
                                 {{"Points", "7_0_0_10_0_0_5_10_5_5_2_5_-40_5_0_"}, {"ChordRatios", ""}}));
        // The list is a count followed by x_y pairs: after the 7 come (0, 0), (10, 0), (0, 5),
        // (10, 5) and three more, so point 3 is (10, 5). Seven points mean two segments and no
        // chord.
        QCOMPARE(noChords->points().size(), 7);
        QCOMPARE(noChords->points().at(3)->pos(), QPointF(10, 5));
    }

    // --- text

    void textClickAndBox()
    {
        auto* text = startDrawing<ovMT_Text>();
        QSignalSpy finished(text, &ovMTBase::sigDrawingFinished);
        Pointer pointer(m_image);
        pointer.click(QPointF(60, 70));
        QCOMPARE(finished.count(), 1);
        QVERIFY(text->isFinished());
        QCOMPARE(text->text(), QStringLiteral("Text"));
        QVERIFY(!text->showInfoId());
        // The size is asked from the text item because it depends on the fonts of the machine; the
        // other corners are checked relative to the clicked place.
        const QRectF box = text->textItem()->boundingRect();
        QCOMPARE(text->points().at(0)->pos(), QPointF(60, 70));
        QCOMPARE(text->points().at(2)->pos(), QPointF(60 + box.width(), 70 + box.height()));
        QCOMPARE(text->textItem()->pos(), QPointF(60, 70));
        QCOMPARE(text->anchorPoint(), text->points().at(4));
        // Typing re-fits the box after every key.
        text->textItem()->setTextInteractionFlags(Qt::TextEditorInteraction);
        QVERIFY(text->isEditingText());
        // One key event may carry several characters; four wide letters make the box grow clearly.
        // The scene hands the event straight to the item, so the test does not depend on keyboard
        // focus, but the interaction flags must be set first for the item to take keys.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QStringLiteral("WWWW"));
        mtoolsTest::scene()->sendEvent(text->textItem(), &key);
        QVERIFY(text->text().contains(QStringLiteral("WWWW")));
        QVERIFY(text->points().at(1)->x() > 60 + box.width());
        QCOMPARE(text->points().at(1)->x(), 60 + text->textItem()->boundingRect().width());
        // A pop-up (the editor's context menu) keeps the edit; any other focus loss ends it.
        QSignalSpy ended(text->textItem(), &ovTextItem_Text::sigEditFinished);
        // The pop-up case has to come first: once an edit has ended, a further focus loss could no
        // longer show that this one kept it open.
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        mtoolsTest::scene()->sendEvent(text->textItem(), &popup);
        QCOMPARE(ended.count(), 0);
        QVERIFY(text->isEditingText());
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        mtoolsTest::scene()->sendEvent(text->textItem(), &out);
        QCOMPARE(ended.count(), 1);
        QVERIFY(!text->isEditingText());
    }

    void textEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("blanks") << "two words here"
                                << "two%20words%20here";
        // The percent sign has to be encoded before the blanks, or the % of each new %20 would be
        // encoded again. A typed %20 thus becomes %2520 and comes back as those three characters
        // instead of a blank.
        QTest::newRow("literal %20") << "50%20 of it"
                                     << "50%2520%20of%20it";
        QTest::newRow("percent") << "100 %"
                                 << "100%20%25";
        // Only percent signs and blanks are replaced; the line break, quotes and angle brackets
        // pass through encodeText unchanged.
        QTest::newRow("line break and quotes") << "a\n\"b\" <c>"
                                               << "a\n\"b\"%20<c>";
        QTest::newRow("empty") << ""
                               << "";
    }
    void textEncoding()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        QCOMPARE(ovMT_Text::encodeText(text), value);
        QCOMPARE(ovMT_Text::decodeText(value), text);
        // Through the file element (XML escaping takes care of the rest).
        auto* tool = startDrawing<ovMT_Text>();
        Pointer pointer(m_image);
        pointer.click(QPointF(30, 40));
        tool->setText(text);
        std::unique_ptr<ovMTBase> back(mtoolsTest::readBack(tool));
        QCOMPARE(static_cast<ovMT_Text*>(back.get())->text(), text);
    }

    // Decoding has to cope with a percent sign that was never encoded: the one ending "100%" has
    // no digits after it and is kept, and so are plain blanks.
    void textFromOlderFiles()
    {
        // Files of earlier versions encode only blanks.
        QCOMPARE(ovMT_Text::decodeText(QStringLiteral("a%20b 100%")), QStringLiteral("a b 100%"));
        std::unique_ptr<ovMTBase> tool(mtoolsTest::readFrom(ovMT_Text::kTypeId, QStringLiteral("Text"),
                                                            {{"Text", "Hello%20there"}, {"LeftTop", "12.5_30"}}));
        auto* text = static_cast<ovMT_Text*>(tool.get());
        QCOMPARE(text->text(), QStringLiteral("Hello there"));
        // The place is the item's position; the points stay at the item's origin.
        QCOMPARE(text->pos(), QPointF(12.5, 30));
        QCOMPARE(text->points().at(0)->pos(), QPointF(0, 0));
        // The box is fitted to the text during reading, without any click, so the right-bottom
        // point has already left the origin.
        QVERIFY(text->points().at(2)->x() > 0);
        // Written again, the same place and no offset of the item, so a second reading puts
        // it in the same spot.
        const QMap<QString, ovAttribute> map = text->toAttributes();
        QCOMPARE(map.value(QStringLiteral("LeftTop")).value, QStringLiteral("12.5_30"));
        QCOMPARE(map.value(QStringLiteral("PositionToParent")).value, QStringLiteral("0_0"));
        std::unique_ptr<ovMTBase> broken(
            mtoolsTest::readFrom(ovMT_Text::kTypeId, QStringLiteral("Text"), {{"LeftTop", "7"}}));
        // One number is not a place, so the item stays at the origin, and without a "Text"
        // attribute the tool keeps its default text.
        QCOMPARE(broken->pos(), QPointF(0, 0));
        QCOMPARE(static_cast<ovMT_Text*>(broken.get())->text(), QStringLiteral("Text"));
    }

    void textDoubleClickEdits()
    {
        auto* text = startDrawing<ovMT_Text>();
        Pointer pointer(m_image);
        pointer.click(QPointF(200, 200));
        QVERIFY(!text->isEditingText());
        // Connected only after the text was placed, so that messages from the placing click are
        // not searched as well.
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        pointer.doubleClick(QPointF(210, 205));
        QVERIFY(text->isEditingText());
        QCOMPARE(text->textItem()->textInteractionFlags(), Qt::TextEditorInteraction);
        // Other messages may be logged during the double click, so the whole list is searched; the
        // wording and the second argument must match in one and the same message.
        bool hinted = false;
        for (const QList<QVariant>& line : log)
            hinted |= line.at(0).toString() == QStringLiteral("Double Click Again to Enable Multiline Editor") &&
                      line.at(1).toInt() == 2;
        QVERIFY(hinted);
    }

    // Copies through the factory keep geometry, texts and turns.
    void copies()
    {
        Pointer pointer(m_image);
        auto* rect = startDrawing<ovMT_Rectangle>();
        pointer.drag(QPointF(100, 100), QPointF(160, 140));
        rect->setRotationAngle(30);
        // The factory hands over a new tool that the caller owns. The box is turned beforehand so
        // that the copy must carry the turn too; width and height still read 60 and 40, as they
        // are measured along the box's own sides.
        std::unique_ptr<ovMTBase> rectCopy(ovCore_MTFactory::instance()->copy(*rect));
        auto* r = qobject_cast<ovMT_Rectangle*>(rectCopy.get());
        QVERIFY(r && r->isFinished());
        QCOMPARE(r->rotationAngle(), 30.0);
        QVERIFY(near(r->centerPosInParent(), rect->centerPosInParent(), 1e-9));
        QCOMPARE(r->width(), 60.0);
        QCOMPARE(r->height(), 40.0);

        auto* text = startDrawing<ovMT_Text>();
        pointer.click(QPointF(300, 300));
        text->setText(QStringLiteral("copy me"));
        std::unique_ptr<ovMTBase> textCopy(ovCore_MTFactory::instance()->copy(*text));
        QCOMPARE(static_cast<ovMT_Text*>(textCopy.get())->text(), QStringLiteral("copy me"));
        QCOMPARE(mtoolsTest::positions(textCopy.get()), mtoolsTest::positions(text));

        auto* angle = startDrawing<ovMT_Angle3Points>();
        pointer.click(QPointF(240, 50));
        pointer.click(QPointF(200, 50));
        pointer.click(QPointF(240, 20));
        std::unique_ptr<ovMTBase> angleCopy(ovCore_MTFactory::instance()->copy(*angle));
        // The legs are again (40, 0) and (40, -30), and the copy must show 36.9 without a call
        // that refreshes its texts.
        QCOMPARE(static_cast<ovMT_Angle3Points*>(angleCopy.get())->angleLabel()->toPlainText(), QStringLiteral("36.9"));

        // Parallel lines are measured where they were drawn and are never duplicated.
        auto* gauge = startDrawing<ovMT_ParaLine>();
        pointer.click(QPointF(50, 250));
        // For such a tool copy() returns null, so code that duplicates tools has to check the
        // result.
        QVERIFY(!ovCore_MTFactory::instance()->copy(*gauge));
    }

    void textAnchorDrag()
    {
        auto* text = startDrawing<ovMT_Text>();
        Pointer pointer(m_image);
        pointer.click(QPointF(100, 100));
        text->setSelected(true);
        // The anchor (point 4) sits on the left-top corner; dragging it moves it alone.
        pointer.move(QPointF(100, 100));
        pointer.drag(QPointF(100, 100), QPointF(80, 140));
        // Anchor and left-top corner lie on the same spot, so the press must prefer the anchor.
        // Had the corner taken it, point 0 would have moved from (100, 100).
        QCOMPARE(text->points().at(4)->pos(), QPointF(80, 140));
        QCOMPARE(text->points().at(0)->pos(), QPointF(100, 100));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the generated .moc has to be included after it;
// without that its meta-object code would be missing at link time.
OV_TEST_MAIN(tst_MToolsShapes)
#include "tst_mtoolsshapes.moc"
