// Drawing the measurement tools with the pointer in the processing scene, editing them by
// dragging and double-clicking, and their measurement texts in pixels and calibrated units.

#include "ovTestSupport.h"

#include "mtoolsTestTools.h"

#include "base/ovLog.h"
#include "base/ovUserDatabase.h"
#include "mtools/ovMT_Chord.h"
#include "mtools/ovMT_Circle.h"
#include "mtools/ovMT_Circle3Points.h"
#include "mtools/ovMT_CircleCenter.h"
#include "mtools/ovMT_CircleCircle.h"
#include "mtools/ovMT_Ellipse.h"
#include "mtools/ovMT_Perpendicular.h"
#include "mtools/ovMT_Point.h"
#include "mtools/ovMT_Polygon.h"
#include "mtools/ovMT_Spline.h"
#include "mtools/ovMT_Star.h"

#include <QSignalSpy>

#include <cmath>
#include <memory>

using mtoolsTest::near;
using mtoolsTest::Pointer;
using mtoolsTest::startDrawing;

// Plays pointer gestures into the processing scene and checks what each measurement tool makes of
// them: its points, areas, masks, label texts and log lines. A typical test binds a Pointer to
// m_image, starts a tool, draws it with clicks or drags, then selects the finished tool before
// editing it. Qt Test runs init and cleanup around each test function and each data row, so
// m_image is set anew for every run. The locked template test is the exception: it reads its tools
// from stored values and calls their event handlers directly.
class tst_MToolsDrawing : public QObject
{
    Q_OBJECT

    ovImage* m_image = nullptr;

    // Each recorded emission is a list of arguments, and the text is taken from the first. A spy
    // records only what is emitted after it is created, so callers create theirs just before the
    // step whose messages they count.
    QStringList logLines(const QSignalSpy& spy) const
    {
        QStringList lines;
        for (const QList<QVariant>& l : spy)
            lines << l.at(0).toString();
        return lines;
    }

private slots:
    void initTestCase()
    {
        mtoolsTest::setUpFramework();
        // Presses of the spline closer than this are one double click: presses sent one after
        // the other are within it on any machine; the pointer pauses where a new press is meant.
        QApplication::setDoubleClickInterval(60000);
    }
    void cleanupTestCase() { mtoolsTest::tearDownFramework(); }
    void init() { m_image = mtoolsTest::showImage(); }
    void cleanup() { mtoolsTest::removeAllImages(); }

    // --- polygon

    void polygonClicksAndDoubleClick()
    {
        Pointer pointer(m_image);
        auto* polygon = startDrawing<ovMT_Polygon>();
        QVERIFY(polygon);
        QSignalSpy finished(polygon, &ovMTBase::sigDrawingFinished);
        pointer.click(QPointF(50, 50));
        pointer.click(QPointF(150, 50));
        // The double click places the third corner and ends the drawing in one gesture. Its second
        // press must not leave a duplicate corner, which is why exactly three corners are expected
        // below.
        pointer.doubleClick(QPointF(150, 130));
        QCOMPARE(finished.count(), 1);
        QVERIFY(polygon->isFinished());
        QVERIFY(!mtoolsTest::scene()->isDrawing());
        // polygonInParent returns the corners alone, while points() also holds the centre at index
        // 0. The centre is the middle of the bounding box, ((50 + 150) / 2, (50 + 130) / 2) =
        // (100, 90), and not the mean of the corners, which would be about (116.7, 76.7).
        QCOMPARE(polygon->polygonInParent(), QPolygonF(QVector<QPointF>{{50, 50}, {150, 50}, {150, 130}}));
        // The centre sits in the middle of the corners.
        QVERIFY(near(polygon->centerPosInParent(), QPointF(100, 90)));
        // A right triangle with legs of 100 and 80 pixels: 100 * 80 / 2 = 4000.
        QCOMPARE(polygon->area(), 4000.0);
        const cv::Mat mask = polygon->regionMask(m_image->originalMat());
        // cv::Mat::at takes row before column, so this is pixel x = 140, y = 60. The slanted edge
        // is at y = 122 for x = 140, which puts the pixel inside. The next one, x = 60, y = 120,
        // lies below the edge, which is at y = 58 there.
        QCOMPARE(int(mask.at<uchar>(60, 140)), 255);
        QCOMPARE(int(mask.at<uchar>(120, 60)), 0);
    }

    void polygonOfOneCorner()
    {
        Pointer pointer(m_image);
        auto* polygon = startDrawing<ovMT_Polygon>();
        pointer.doubleClick(QPointF(70, 70));
        QVERIFY(polygon->isFinished());
        // The two points are the centre and the single corner. Finishing with one corner is
        // allowed and gives an area of zero.
        QCOMPARE(polygon->points().size(), 2);
        QCOMPARE(polygon->area(), 0.0);
    }

    void polygonDoubleClickEditing()
    {
        Pointer pointer(m_image);
        auto* polygon = startDrawing<ovMT_Polygon>();
        pointer.click(QPointF(100, 100));
        pointer.click(QPointF(300, 100));
        pointer.doubleClick(QPointF(300, 300));
        // On the line through an edge but beyond both its ends: nothing.
        QGraphicsSceneMouseEvent beyond(QEvent::GraphicsSceneMouseDoubleClick);
        // The event goes straight to the handler with an item position, not through the pointer.
        // (330, 100) has no distance to the endless line through the top edge but is 30 pixels
        // past its end at x = 300, so a test of the line distance alone would wrongly insert a
        // corner.
        beyond.setPos(QPointF(330, 100));
        polygon->mouseDoubleClickEvent(&beyond);
        QCOMPARE(polygon->points().size(), 4);
        polygon->setSelected(true);
        // Near the edge from corner 1 to corner 2, between its ends: a corner after corner 1.
        pointer.doubleClick(QPointF(200, 104));
        // The count includes the centre, so four corners make five points. The new corner takes
        // index 2 and the later ones move up by one, which keeps the list in outline order.
        QCOMPARE(polygon->points().size(), 5);
        QVERIFY(near(polygon->points().at(2)->pos(), QPointF(200, 104)));
        // Near the closing edge: the new corner becomes corner 1.
        pointer.doubleClick(QPointF(205, 198));
        // The closing edge runs from (300, 300) back to (100, 100), and the click is about 5
        // pixels off it. Inserting at the front, just after the centre, gives the same closed
        // outline as appending after the last corner would.
        QCOMPARE(polygon->points().size(), 6);
        QVERIFY(near(polygon->points().at(1)->pos(), QPointF(205, 198)));
        // A picked corner goes, with a log line.
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        // The filter matches only the start of the message, so the index of the removed corner is
        // left open here. The loop below checks that it was the corner at (300, 300) that went.
        pointer.doubleClick(QPointF(300, 300));
        QCOMPARE(polygon->points().size(), 5);
        QVERIFY(logLines(log).filter(QStringLiteral("[Polygon] Double clicked on")).size() == 1);
        for (const ovMTPoint* p : polygon->points())
            QVERIFY(!near(p->pos(), QPointF(300, 300)));
    }

    void polygonKeepsItsLastCorner()
    {
        Pointer pointer(m_image);
        auto* polygon = startDrawing<ovMT_Polygon>();
        pointer.doubleClick(QPointF(120, 120));
        polygon->setSelected(true);
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        // A double click on a corner normally removes it, but the last one has to stay. The click
        // is still logged with the corner's index 1, so the log line shows that the corner was hit
        // and the removal refused.
        pointer.doubleClick(QPointF(120, 120));
        QCOMPARE(polygon->points().size(), 2);
        QVERIFY(logLines(log).contains(QStringLiteral("[Polygon] Double clicked on 1")));
    }

    // --- spline

    void splineDrawing()
    {
        Pointer pointer(m_image);
        auto* spline = startDrawing<ovMT_Spline>();
        QVERIFY(spline);
        // First anchor with a tangent pulled to the right and up.
        pointer.drag(QPointF(100, 200), QPointF(130, 180));
        // The double-click interval is set to a minute, so without this pause the next press would
        // count as the second press of a double click and would add no anchor.
        pointer.pause();
        pointer.doubleClick(QPointF(250, 220));
        QVERIFY(spline->isFinished() && spline->isCompleted());
        // Centre, then incoming handle, anchor, outgoing handle, incoming handle, anchor.
        QCOMPARE(mtoolsTest::kinds(spline),
                 (QList<int>{ovMTPoint::Center, 0x40, ovMTPoint::Vertex, 0x40, 0x40, ovMTPoint::Vertex}));
        // Point 3 is the outgoing handle and lies where the drag ended. The incoming handle at
        // index 1 is its mirror image about the anchor (100, 200): 2 * 100 - 130 = 70 and 2 * 200
        // - 180 = 220.
        QVERIFY(near(spline->points().at(3)->pos(), QPointF(130, 180)));
        // The incoming handle mirrors the outgoing one about the anchor.
        QVERIFY(near(spline->points().at(1)->pos(), QPointF(70, 220)));
        // Only the anchors count as polygon corners; the handles and the centre are left out.
        QCOMPARE(spline->polygonInParent(), QPolygonF(QVector<QPointF>{{100, 200}, {250, 220}}));
    }

    void splineQuickSecondPressAddsNothing()
    {
        Pointer pointer(m_image);
        auto* spline = startDrawing<ovMT_Spline>();
        pointer.click(QPointF(100, 100));
        pointer.click(QPointF(180, 100));
        // The first click gives four points: the centre, and an anchor with its two handles. The
        // second press adds nothing although it is 80 pixels away, so the time between presses
        // decides here and not the distance.
        QCOMPARE(spline->points().size(), 4);
        pointer.pause();
        pointer.click(QPointF(180, 100));
        // After the pause the same position counts as a new press and adds three points, an anchor
        // and two handles: 4 + 3 = 7.
        QCOMPARE(spline->points().size(), 7);
    }

    void splineEditing()
    {
        Pointer pointer(m_image);
        auto* spline = startDrawing<ovMT_Spline>();
        pointer.drag(QPointF(100, 200), QPointF(140, 200));
        pointer.pause();
        pointer.drag(QPointF(250, 200), QPointF(290, 200));
        pointer.pause();
        pointer.doubleClick(QPointF(380, 250));
        // One centre, three points for each of the two dragged anchors, and two for the last
        // anchor, which has no outgoing handle: 1 + 3 + 3 + 2 = 9. The second anchor is therefore
        // point 5, with its handles at 4 and 6.
        QCOMPARE(spline->points().size(), 9);
        spline->setSelected(true);
        pointer.pause();

        // The incoming handle of the second anchor turned: its outgoing handle follows on the
        // opposite side with its own length.
        const QPointF anchor = spline->points().at(5)->pos();
        // The length is read before the drag because the expected position is built from it. The
        // outgoing handle was pulled from (250, 200) to (290, 200), so it is 40 long and should
        // end at (250, 240) once the incoming one points straight up.
        const double outLength = QLineF(anchor, spline->points().at(6)->pos()).length();
        pointer.drag(spline->points().at(4)->pos(), anchor + QPointF(0, -40));
        pointer.pause();
        QVERIFY(near(spline->points().at(4)->pos(), anchor + QPointF(0, -40)));
        QVERIFY(near(spline->points().at(6)->pos(), anchor + QPointF(0, outLength), 1e-3));

        // A drag that starts on the curve, off the handles, moves nothing.
        const QList<QPointF> before = mtoolsTest::positions(spline);
        // Half way along the first segment: (P0 + 3 P1 + 3 P2 + P3) / 8 of its Bezier points.
        const QPointF onCurve =
            (QPointF(100, 200) + 3 * QPointF(140, 200) + 3 * QPointF(250, 160) + QPointF(250, 200)) / 8.0;
        // With the turned handle at (250, 160) as P2, the point works out as x = (100 + 420 + 750
        // + 250) / 8 = 190 and y = (200 + 600 + 480 + 200) / 8 = 185. If the handle drag above
        // changes, P2 in the formula has to change with it.
        pointer.drag(onCurve, onCurve + QPointF(30, 30));
        pointer.pause();
        QCOMPARE(mtoolsTest::positions(spline), before);

        // Double-clicking the last anchor removes it and its incoming handle only.
        pointer.doubleClick(QPointF(380, 250));
        // Nine points less two leave the centre and two complete anchors. The outgoing handle of
        // the anchor that is now last stays, so this spline ends with a handle that a freshly
        // drawn one would not have.
        QCOMPARE(spline->points().size(), 7);
        QCOMPARE(spline->polygonInParent().size(), 2);
    }

    // --- star

    void starDrawingAndTipDrag()
    {
        Pointer pointer(m_image);
        auto* star = startDrawing<ovMT_Star>();
        QVERIFY(star);
        pointer.drag(QPointF(200, 200), QPointF(200, 100));
        QVERIFY(star->isFinished());
        QCOMPARE(star->points().size(), ovMT_Star::kPointCount);
        QVERIFY(near(star->points().at(1)->pos(), QPointF(200, 100)));
        // Point 0 is the centre. Odd indices are the tips at the full radius of 100, even ones the
        // inner corners at half of it, 50.
        for (int k = 1; k <= 10; ++k)
            QVERIFY(std::fabs(QLineF(QPointF(200, 200), star->points().at(k)->pos()).length() - (k % 2 ? 100 : 50)) <
                    1e-9);
        // Tip 5 dragged: the centre stays, the star turns and scales about it.
        star->setSelected(true);
        const QPointF tip5 = star->points().at(5)->pos();
        // The factor 0.6 pulls the tip inwards and the extra 10 pixels to the right take it off
        // its old direction, so a single drag asks for both scaling and turning.
        const QPointF target = QPointF(200, 200) + (tip5 - QPointF(200, 200)) * 0.6 + QPointF(10, 0);
        pointer.drag(tip5, target);
        QVERIFY(near(star->points().at(0)->pos(), QPointF(200, 200)));
        // The new radius is read back from the dragged tip, and the loop then checks that every
        // other point kept its share of it: tips at the same length, inner corners at half.
        const double tip = QLineF(QPointF(200, 200), star->points().at(5)->pos()).length();
        for (int k = 1; k <= 10; ++k)
            QVERIFY(std::fabs(QLineF(QPointF(200, 200), star->points().at(k)->pos()).length() -
                              (k % 2 ? tip : tip / 2)) < 1e-6);
    }

    void starClickWithoutDrag()
    {
        Pointer pointer(m_image);
        auto* star = startDrawing<ovMT_Star>();
        // Without a drag the star gets no default size: it finishes with all its points on the
        // click, unlike the circle, which falls back to a radius of 100.
        pointer.click(QPointF(60, 70));
        QVERIFY(star->isFinished());
        for (const QPointF& p : mtoolsTest::positions(star))
            QCOMPARE(p, QPointF(60, 70));
    }

    // --- circles

    void circleFamilyDrags_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("box");
        // Every drag starts at (100, 100), and box is the expected rectangle of the points. This
        // one spans 60 by 20 pixels, and the shorter side decides the square, hence 20 by 20.
        QTest::newRow("circle keeps its box square")
            << int(ovMT_Circle::kTypeId) << int(Qt::NoModifier) << QPointF(160, 120) << QRectF(100, 100, 20, 20);
        QTest::newRow("ellipse follows the pointer")
            << int(ovMT_Ellipse::kTypeId) << int(Qt::NoModifier) << QPointF(160, 120) << QRectF(100, 100, 60, 20);
        QTest::newRow("ellipse with Shift")
            << int(ovMT_Ellipse::kTypeId) << int(Qt::ShiftModifier) << QPointF(160, 120) << QRectF(100, 100, 20, 20);
        // The start is the centre here, so the shorter offset, 30 of (30, 60), becomes half the
        // side: the box runs from 70 to 130 on both axes.
        QTest::newRow("circle from its centre")
            << int(ovMT_CircleCenter::kTypeId) << int(Qt::NoModifier) << QPointF(130, 160) << QRectF(70, 70, 60, 60);
        QTest::newRow("chord like the circle")
            << int(ovMT_Chord::kTypeId) << int(Qt::NoModifier) << QPointF(150, 180) << QRectF(100, 100, 50, 50);
        // A click without a drag gives the default radius of 100 around the click.
        QTest::newRow("circle clicked") << int(ovMT_Circle::kTypeId) << int(Qt::NoModifier) << QPointF(100, 100)
                                        << QRectF(0, 0, 200, 200);
    }
    void circleFamilyDrags()
    {
        QFETCH(int, typeId);
        QFETCH(int, modifiers);
        QFETCH(QPointF, to);
        QFETCH(QRectF, box);
        Pointer pointer(m_image);
        // The type comes from the data row, so the tool is started by its id rather than through
        // the template helper. The cast needs every type in the table to derive from ovMT_Circle;
        // a row with another kind of tool would fail at the next line.
        auto* circle = qobject_cast<ovMT_Circle*>(mtoolsTest::scene()->slotDrawMeasurementTool(typeId));
        QVERIFY(circle);
        QSignalSpy finished(circle, &ovMTBase::sigDrawingFinished);
        pointer.drag(QPointF(100, 100), to, 4, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!mtoolsTest::scene()->isDrawing());
        QCOMPARE(circle->pointsRectInParent(), box);
        QVERIFY(near(circle->centerPosInParent(), box.center()));
        // The rotation handle sits in the middle of the top edge.
        QVERIFY(near(circle->points().at(5)->pos(), QPointF(box.center().x(), box.top())));
    }

    void circleTextsInPixelsAndCalibratedUnits()
    {
        Pointer pointer(m_image);
        auto* circle = startDrawing<ovMT_Circle>();
        circle->setPrecision(2, false);
        pointer.drag(QPointF(100, 100), QPointF(180, 180));
        QCOMPARE(circle->radiusLabel()->prefix(), QStringLiteral("R = "));
        QCOMPARE(circle->radiusLabel()->toPlainText(), QStringLiteral("40.00"));
        // The scale is 10 pixels to the millimetre, so the radius of 40 pixels reads 4.00 mm once
        // the text is refreshed.
        QVERIFY(m_image->setCalibration(QStringLiteral("millimeter"), 10.0, 1.0, false));
        circle->updateInfoText();
        QCOMPARE(circle->radiusLabel()->toPlainText(), QStringLiteral("4.00 mm"));
        // The label hangs beside the radius line and follows it when the tool moves.
        const QPointF offset = circle->radiusLabel()->pos() - circle->radiusLabel()->anchor();
        // Moving point 0, the centre, moves the whole tool. The centre goes from (140, 140) to
        // (170, 130), and the label's anchor sits half a radius to its right: 170 + 20 = 190.
        circle->movePointBy(0, 30, -10);
        QCOMPARE(circle->radiusLabel()->anchor(), QPointF(190, 130));
        QVERIFY(near(circle->radiusLabel()->pos() - circle->radiusLabel()->anchor(), offset));

        auto* ellipse = startDrawing<ovMT_Ellipse>();
        ellipse->setPrecision(1, false);
        pointer.drag(QPointF(300, 100), QPointF(360, 120));
        QCOMPARE(ellipse->radiusLabel()->prefix(), QStringLiteral("rW = "));
        // The calibration belongs to the image, so a tool drawn later uses it without further
        // setup. The box of 60 by 20 pixels has half axes of 30 and 10, which is 3.0 and 1.0 mm.
        QCOMPARE(ellipse->radiusLabel()->toPlainText(), QStringLiteral("3.0 mm"));
        QCOMPARE(ellipse->secondRadiusLabel()->prefix(), QStringLiteral("rH = "));
        QCOMPARE(ellipse->secondRadiusLabel()->toPlainText(), QStringLiteral("1.0 mm"));
    }

    void circleCornerDragAndSizes()
    {
        Pointer pointer(m_image);
        auto* circle = startDrawing<ovMT_Circle>();
        pointer.drag(QPointF(100, 100), QPointF(140, 140));
        circle->setSelected(true);
        // Left-top corner pulled out: the right-bottom corner stays, the box stays square.
        pointer.drag(QPointF(100, 100), QPointF(80, 60));
        // The drag would make the box 60 wide and 80 high, measured from the fixed corner at (140,
        // 140). The shorter side wins, so the left-top corner ends at (80, 80) and not under the
        // pointer at (80, 60).
        QCOMPARE(circle->pointsRectInParent(), QRectF(80, 80, 60, 60));
        circle->setWidth(50);
        QCOMPARE(circle->radiusX(), 25.0);
        QCOMPARE(circle->radiusY(), 25.0);
        auto* ellipse = startDrawing<ovMT_Ellipse>();
        pointer.drag(QPointF(300, 100), QPointF(360, 120));
        // Setting the width of an ellipse leaves its height alone: the vertical radius remains 20
        // / 2 = 10, whereas the circle above changed both radii.
        ellipse->setWidth(50);
        QCOMPARE(ellipse->radiusX(), 25.0);
        QCOMPARE(ellipse->radiusY(), 10.0);
    }

    void circleNotMovableKeepsItsCorners()
    {
        Pointer pointer(m_image);
        auto* circle = startDrawing<ovMT_Circle>();
        pointer.drag(QPointF(100, 100), QPointF(140, 140));
        circle->setSelected(true);
        // Not movable also covers resizing: the drag below starts on the right-bottom corner of a
        // selected circle and must change no point.
        circle->setMovable(false);
        const QList<QPointF> before = mtoolsTest::positions(circle);
        pointer.drag(QPointF(140, 140), QPointF(200, 200));
        QCOMPARE(mtoolsTest::positions(circle), before);
    }

    void threePointCircle_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<QPointF>("c");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QString>("text");
        QTest::newRow("right angle") << QPointF(100, 100) << QPointF(100, 110) << QPointF(110, 110) << QPointF(105, 105)
                                     << std::sqrt(50.0) << QStringLiteral("7.07");
        // The first two points share an x, so the line through them has no finite slope, a case
        // that slope-based formulas divide by zero on. All three points are 50 pixels from (200,
        // 150).
        QTest::newRow("first two on one column") << QPointF(200, 100) << QPointF(200, 200) << QPointF(250, 150)
                                                 << QPointF(200, 150) << 50.0 << QStringLiteral("50.00");
        // No circle passes through three points on one line. The tool still finishes, with centre
        // (0, 0) and radius 0, and the test expects exactly one log message for this row and none
        // for the others.
        QTest::newRow("collinear") << QPointF(10, 10) << QPointF(20, 20) << QPointF(40, 40) << QPointF(0, 0) << 0.0
                                   << QStringLiteral("0.00");
    }
    void threePointCircle()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(QPointF, c);
        QFETCH(QPointF, centre);
        QFETCH(double, radius);
        QFETCH(QString, text);
        Pointer pointer(m_image);
        auto* circle = startDrawing<ovMT_Circle3Points>();
        circle->setPrecision(2, false);
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        pointer.click(a);
        pointer.click(b);
        QVERIFY(!circle->isFinished());
        // Until the third click the list holds only the clicked points. The full set of six
        // appears once the circle can be computed.
        QCOMPARE(circle->points().size(), 2);
        pointer.click(c);
        QVERIFY(circle->isFinished());
        QCOMPARE(circle->points().size(), 6);
        QVERIFY(near(circle->centerPosInParent(), centre, 1e-9));
        QVERIFY(std::fabs(circle->radiusX() - radius) < 1e-9);
        QCOMPARE(circle->radiusLabel()->toPlainText(), text);
        QCOMPARE(logLines(log).filter(QStringLiteral("lie on one line")).size(), radius == 0.0 ? 1 : 0);
    }

    void circleToCircle()
    {
        Pointer pointer(m_image);
        auto* cc = startDrawing<ovMT_CircleCircle>();
        QVERIFY(cc);
        cc->setPrecision(2, false);
        pointer.click(QPointF(50, 100));
        pointer.click(QPointF(100, 50));
        pointer.click(QPointF(150, 100));
        // First circle built, second one under way.
        QCOMPARE(cc->points().size(), 5);
        QCOMPARE(cc->firstRadiusLabel()->toPlainText(), QStringLiteral("50.00"));
        QVERIFY(!cc->isFinished());
        pointer.click(QPointF(300, 170));
        pointer.click(QPointF(330, 200));
        QCOMPARE(cc->points().size(), 7);
        pointer.click(QPointF(300, 230));
        QVERIFY(cc->isFinished());
        // The two provisional points of the second circle give way to its final set, so the count
        // goes from 7 to 11 rather than to 8.
        QCOMPARE(cc->points().size(), 11);
        QCOMPARE(cc->center1(), QPointF(100, 100));
        QCOMPARE(cc->center2(), QPointF(300, 200));
        QCOMPARE(cc->radius2(), 30.0);
        QVERIFY(std::fabs(cc->centerDistance() - std::sqrt(200.0 * 200.0 + 100.0 * 100.0)) < 1e-9);
        QCOMPARE(cc->distanceLabel()->toPlainText(), QStringLiteral("223.61"));
        QCOMPARE(cc->secondRadiusLabel()->toPlainText(), QStringLiteral("30.00"));

        // A drag inside the second circle moves only that one; outside both nothing moves.
        cc->setSelected(true);
        // The press is about 14 pixels from the second centre, within its radius of 30, and the
        // drag by (20, 10) shifts that centre to (320, 210). The later press at (200, 220) is over
        // 120 pixels from either centre, outside both circles.
        pointer.drag(QPointF(310, 210), QPointF(330, 220));
        QCOMPARE(cc->center2(), QPointF(320, 210));
        QCOMPARE(cc->center1(), QPointF(100, 100));
        const QList<QPointF> before = mtoolsTest::positions(cc);
        pointer.drag(QPointF(200, 220), QPointF(220, 240));
        QCOMPARE(mtoolsTest::positions(cc), before);
    }

    void chordHandle()
    {
        Pointer pointer(m_image);
        auto* chord = startDrawing<ovMT_Chord>();
        chord->setPrecision(2, false);
        pointer.drag(QPointF(100, 100), QPointF(200, 200));
        QCOMPARE(chord->startAngle(), 0.0);
        // Angles are in sixteenths of a degree, as in Qt's arc functions: 2880 / 16 = 180, the
        // half circle that the label shows in degrees.
        QCOMPARE(chord->spanAngle(), 2880.0);
        QCOMPARE(chord->angleLabel()->toPlainText(), QStringLiteral("[0.00~180.00]"));
        QVERIFY(std::fabs(chord->area() - M_PI * 2500.0 / 2.0) < 1e-9);
        // The handle in the middle of the right edge, dragged far above the box.
        QVERIFY(near(chord->points().at(6)->pos(), QPointF(200, 150)));
        chord->setSelected(true);
        pointer.drag(QPointF(200, 150), QPointF(200, 20));
        // The handle only slides along the right edge, so a pull to y = 20 stops at the top of the
        // box, y = 100. The ratio grows upwards: 1 at the top, 0 at the bottom. There the chord
        // starts at 720 / 16 = 45 degrees and spans 1440 / 16 = 90.
        QCOMPARE(chord->points().at(6)->labelRatioY(), 1.0);
        QVERIFY(near(chord->points().at(6)->pos(), QPointF(200, 100)));
        QVERIFY(std::fabs(chord->startAngle() - 720.0) < 1e-3);
        QVERIFY(std::fabs(chord->spanAngle() - 1440.0) < 1e-3);
        // Far below: the larger segment.
        pointer.drag(QPointF(200, 100), QPointF(200, 390));
        QCOMPARE(chord->points().at(6)->labelRatioY(), 0.0);
        QVERIFY(std::fabs(chord->spanAngle() - 4320.0) < 1e-3);
        // A span of 270 degrees covers three quarters of the disc plus the triangle between the
        // two radii and the chord, 50 * 50 / 2 = 1250.
        QVERIFY(std::fabs(chord->area() - (3.0 * M_PI * 2500.0 / 4.0 + 1250.0)) < 1e-2);
        // The mask is the whole circle.
        const cv::Mat mask = chord->regionMask(m_image->originalMat());
        QCOMPARE(int(mask.at<uchar>(110, 150)), 255);
        // The chord now runs at about y = 185, so the pixel at x = 150, y = 190 is in the part it
        // cuts off. It is still set, which shows that the mask ignores the chord.
        QCOMPARE(int(mask.at<uchar>(190, 150)), 255);
    }

    // --- perpendicular

    void perpendicularMeasuring()
    {
        Pointer pointer(m_image);
        auto* perpendicular = startDrawing<ovMT_Perpendicular>();
        perpendicular->setPrecision(2, false);
        // A click without a drag: a base line of 200 pixels to the right.
        pointer.click(QPointF(100, 300));
        QCOMPARE(perpendicular->points().at(1)->pos(), QPointF(300, 300));
        QCOMPARE(perpendicular->baseLabel()->toPlainText(), QStringLiteral("200.00 px"));
        pointer.click(QPointF(200, 250));
        pointer.doubleClick(QPointF(420, 320));
        QVERIFY(perpendicular->isFinished());
        // The list holds the two ends of the base line and then the measured points, with no
        // centre. Label i therefore belongs to point i + 2.
        QCOMPARE(perpendicular->points().size(), 4);
        QCOMPARE(perpendicular->distanceLabels().size(), 2);
        QCOMPARE(perpendicular->distanceLabels().at(0)->toPlainText(), QStringLiteral("50.00px,25.00%"));
        // The point at x = 420 is past the end of the base line, so its distance is taken to the
        // extended line: 320 - 300 = 20 pixels, 10 percent of the 200 pixel base.
        QCOMPARE(perpendicular->distanceLabels().at(1)->toPlainText(), QStringLiteral("20.00px,10.00%"));
        QVERIFY(m_image->setCalibration(QStringLiteral("millimeter"), 10.0, 1.0, false));
        perpendicular->updateInfoText();
        QCOMPARE(perpendicular->baseLabel()->toPlainText(), QStringLiteral("20.00 mm"));
        // Calibration changes the length but not the percentage, which is a ratio to the base
        // line.
        QCOMPARE(perpendicular->distanceLabels().at(0)->toPlainText(), QStringLiteral("5.00mm,25.00%"));

        // Editing: a double click in empty space adds a point, on a measured point removes it,
        // on an end of the base line changes nothing.
        perpendicular->setSelected(true);
        pointer.doubleClick(QPointF(150, 290));
        QCOMPARE(perpendicular->points().size(), 5);
        QCOMPARE(perpendicular->distanceLabels().size(), 3);
        pointer.doubleClick(QPointF(200, 250));
        QCOMPARE(perpendicular->points().size(), 4);
        QCOMPARE(perpendicular->distanceLabels().size(), 2);
        // Removing the first measured point must take its own label along. The label now at index
        // 0 is the one of (420, 320), 20 pixels or 2.00 mm.
        QCOMPARE(perpendicular->distanceLabels().at(0)->toPlainText(), QStringLiteral("2.00mm,10.00%"));
        pointer.doubleClick(QPointF(100, 300));
        QCOMPARE(perpendicular->points().size(), 4);

        // Only measured points move; a drag elsewhere warns once and moves nothing.
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        const QList<QPointF> before = mtoolsTest::positions(perpendicular);
        pointer.drag(QPointF(250, 300), QPointF(260, 340));
        QCOMPARE(mtoolsTest::positions(perpendicular), before);
        QCOMPARE(logLines(log).filter(QStringLiteral("doesn't support moving")).size(), 1);
    }

    // --- locked templates

    void toolsOnALockedTemplateStayPut_data()
    {
        QTest::addColumn<int>("typeId");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QPointF>("from");
        QTest::newRow("spline dragged off its curve") << int(ovMT_Spline::kTypeId) << "Spline"
                                                      << "PolygonPoints"
                                                      << "3_0_0_64_50_50_4_100_0_64_" << QPointF(50, 20);
        QTest::newRow("circle pair dragged inside a circle") << int(ovMT_CircleCircle::kTypeId) << "Circle2Circle"
                                                             << "P1"
                                                             << "-20_-20" << QPointF(-10, -10);
    }
    void toolsOnALockedTemplateStayPut()
    {
        QFETCH(int, typeId);
        QFETCH(QString, tag);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QPointF, from);
        // The expected lock applies to an ordinary user, so the test first makes sure that no
        // administrator is logged in.
        QVERIFY(!ovUserDatabase::instance()->isAdministrator());
        // The tool is given a pointer to this local image. Locals are destroyed in reverse order,
        // so declaring the image before the tool keeps it alive for as long as the tool exists.
        ovImage templ(cv::Mat(200, 200, CV_8UC1, cv::Scalar(0)), QStringLiteral("templ"));
        templ.markAsTemplate();
        QMap<QString, QString> values{{key, value}};
        // A data row carries one key and value, but the pair of circles needs a second centre,
        // which is added here.
        if (typeId == ovMT_CircleCircle::kTypeId)
            values.insert(QStringLiteral("P3"), QStringLiteral("20_20"));
        std::unique_ptr<ovMTBase> tool(mtoolsTest::readFrom(typeId, tag, values));
        tool->setImage(&templ);
        const QList<QPointF> before = mtoolsTest::positions(tool.get());
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setPos(from);
        press.setScenePos(from);
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        // Exactly one of the two casts succeeds in each row. The else branches use pair without a
        // check, so a row with a third type would need its own branch.
        auto* spline = qobject_cast<ovMT_Spline*>(tool.get());
        auto* pair = qobject_cast<ovMT_CircleCircle*>(tool.get());
        if (spline)
            spline->mousePressEvent(&press);
        else
            pair->mousePressEvent(&press);
        // Each move starts where the previous one ended, giving three steps of (10, 10). Several
        // moves are sent so that the check below can show that the lock message comes once per
        // gesture and not once per event.
        for (int i = 1; i <= 3; ++i)
        {
            QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
            move.setLastScenePos(from + QPointF(10 * (i - 1), 10 * (i - 1)));
            move.setScenePos(from + QPointF(10 * i, 10 * i));
            move.setButtons(Qt::LeftButton);
            if (spline)
                spline->mouseMoveEvent(&move);
            else
                pair->mouseMoveEvent(&move);
        }
        QCOMPARE(mtoolsTest::positions(tool.get()), before);
        QCOMPARE(logLines(log).filter(QStringLiteral("Template is Locked.")).size(), 1);
    }

    // --- point

    void pointTool()
    {
        Pointer pointer(m_image);
        auto* point = startDrawing<ovMT_Point>();
        QSignalSpy finished(point, &ovMTBase::sigDrawingFinished);
        // Press and release are sent apart to show that the press alone finishes the tool. Neither
        // the release nor the later click may add points or signal the end again.
        pointer.press(QPointF(120, 140));
        QVERIFY(point->isFinished());
        QCOMPARE(finished.count(), 1);
        pointer.release(QPointF(120, 140));
        pointer.click(QPointF(200, 200));
        QCOMPARE(point->points().size(), 5);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(point->centerPosInParent(), QPointF(120, 140));
        // A drag on an arm end moves the whole cross.
        point->setSelected(true);
        // The five points are the centre and four arm ends, and (135, 140) is the right end, 15
        // pixels from the centre. The last check makes sure that the arm kept its length, so the
        // drag moved the cross and did not stretch it.
        pointer.drag(QPointF(135, 140), QPointF(145, 150));
        QCOMPARE(point->centerPosInParent(), QPointF(130, 150));
        QCOMPARE(point->points().at(2)->pos() - point->points().at(0)->pos(), QPointF(15, 0));
    }
};

// The Q_OBJECT class is defined in a source file, so its generated moc code has to be included
// after the class for the slots to be found and linked.
OV_TEST_MAIN(tst_MToolsDrawing)
#include "tst_mtoolsdrawing.moc"
