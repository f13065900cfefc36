// Known geometries of the measurement tools: circles through three points, polygon masks
// against OpenCV's point test (also for moved and turned tools), areas and perimeters,
// circle results, chord segments and perpendicular distances, with exact values.

#include "ovTestSupport.h"

#include "mtoolsTestTools.h"

#include "mtools/ovMT_Chord.h"
#include "mtools/ovMT_Circle.h"
#include "mtools/ovMT_CircleCircle.h"
#include "mtools/ovMT_Ellipse.h"
#include "mtools/ovMT_Perpendicular.h"
#include "mtools/ovMT_Polygon.h"
#include "mtools/ovMT_Rectangle.h"
#include "mtools/ovMT_Spline.h"
#include "mtools/ovMT_Star.h"
#include "mtools/ovMToolsCommon.h"

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <memory>

namespace {
// The reference: every pixel whose centre OpenCV finds inside or on the polygon.
cv::Mat referenceMask(const QPolygonF& polygon, cv::Size size)
{
    // A brute force check that shares no code with the tools: each pixel is tested on its own,
    // with column j as x and row i as y, so whole coordinates are pixel centres.
    std::vector<cv::Point2f> contour;
    for (const QPointF& p : polygon)
        contour.emplace_back(float(p.x()), float(p.y()));
    cv::Mat mask = cv::Mat::zeros(size, CV_8UC1);
    // Without distance measuring pointPolygonTest gives +1 inside, 0 on the border and -1 outside,
    // so >= 0 counts the border as part of the region.
    for (int i = 0; i < size.height; ++i)
        for (int j = 0; j < size.width; ++j)
            if (cv::pointPolygonTest(contour, cv::Point2f(float(j), float(i)), false) >= 0)
                mask.at<uchar>(i, j) = 255;
    return mask;
}

// The first corner is not repeated at the end; the closing edge is implied.
QPolygonF polygonOf(const QList<QPointF>& corners)
{
    QPolygonF polygon;
    for (const QPointF& p : corners)
        polygon << p;
    return polygon;
}
} // namespace

// Needed before the type is used with addColumn and QFETCH, and it has to stand outside any
// namespace.
Q_DECLARE_METATYPE(QList<QPointF>)

class tst_MToolsGeometry : public QObject
{
    Q_OBJECT

private slots:
    // The columns hold three clicks, whether a circle exists, and its centre and radius. Rows
    // without a circle expect (0, 0) and 0.
    void circleThroughThreePoints_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<QPointF>("c");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("radius");
        // The right angle sits at b, so the line from a to c is a diameter: the centre is its
        // middle (5, 5) and the radius half of sqrt(200), which is sqrt(50).
        QTest::newRow("right angle") << QPointF(0, 0) << QPointF(0, 10) << QPointF(10, 10) << true << QPointF(5, 5)
                                     << std::sqrt(50.0);
        // Clicks that a slope formula divides by zero on: shared x, shared y, last two on a column.
        QTest::newRow("first two share x")
            << QPointF(100, 50) << QPointF(100, 150) << QPointF(150, 100) << true << QPointF(100, 100) << 50.0;
        // The three rows with a shared coordinate describe the same circle around (100, 100) with
        // radius 50, reached through different clicks.
        QTest::newRow("first two share y")
            << QPointF(50, 100) << QPointF(150, 100) << QPointF(100, 150) << true << QPointF(100, 100) << 50.0;
        QTest::newRow("last two share x")
            << QPointF(50, 100) << QPointF(100, 50) << QPointF(100, 150) << true << QPointF(100, 100) << 50.0;
        // The centre lies on x = 10000 at a height k above 20000. Equal distances give 9 + k * k =
        // (4 - k) * (4 - k), so k = 0.875 and the radius is 4 - 0.875 = 3.125.
        QTest::newRow("far from origin") << QPointF(10003, 20000) << QPointF(10000, 20004) << QPointF(9997, 20000)
                                         << true << QPointF(10000, 20000.875) << 3.125;
        // Points on one line have no circle through them; three equal points are the extreme case
        // of this.
        QTest::newRow("collinear") << QPointF(0, 0) << QPointF(10, 10) << QPointF(30, 30) << false << QPointF(0, 0)
                                   << 0.0;
        QTest::newRow("coincident") << QPointF(7, 7) << QPointF(7, 7) << QPointF(7, 7) << false << QPointF(0, 0) << 0.0;
    }
    void circleThroughThreePoints()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(QPointF, c);
        QFETCH(bool, found);
        QFETCH(QPointF, centre);
        QFETCH(double, radius);
        // The outputs start at -1, values no row expects. In rows without a circle this proves
        // that the function sets them to zero instead of leaving them alone.
        QPointF gotCentre(-1, -1);
        double gotRadius = -1;
        QCOMPARE(ovMToolsCommon::circleThroughPoints(a, b, c, &gotCentre, &gotRadius), found);
        // The message prints the centre that was found, which a bare comparison would hide.
        QVERIFY2(mtoolsTest::near(gotCentre, centre, 1e-9),
                 qPrintable(QStringLiteral("%1,%2").arg(gotCentre.x()).arg(gotCentre.y())));
        QVERIFY(std::fabs(gotRadius - radius) < 1e-9);
    }

    void polygonMaskMatchesThePointTest_data()
    {
        // The corners are in the tool's own coordinates; itemPos and angle then place the tool on
        // the image of 90 x 80 pixels.
        QTest::addColumn<QList<QPointF>>("corners");
        QTest::addColumn<QPointF>("itemPos");
        QTest::addColumn<double>("angle");
        // With corners on whole pixels the border runs exactly through pixel centres, so this row
        // depends on border pixels being counted.
        QTest::newRow("square on whole pixels")
            << QList<QPointF>{{10, 10}, {30, 10}, {30, 25}, {10, 25}} << QPointF() << 0.0;
        // Corners between pixels: no corner coincides with a pixel centre, and the slanted edges
        // decide pixel by pixel.
        QTest::newRow("triangle on half pixels")
            << QList<QPointF>{{5.5, 40.5}, {60.5, 5.5}, {70.5, 60.5}} << QPointF() << 0.0;
        // The corner (35, 30) cuts a notch into the right side, which a mask of the convex hull
        // would fill.
        QTest::newRow("concave") << QList<QPointF>{{10, 10}, {60, 10}, {35, 30}, {60, 60}, {10, 60}} << QPointF()
                                 << 0.0;
        // Corners lie beyond the left, top and bottom borders, so the mask must be cut off at the
        // image without shifting.
        QTest::newRow("crossing the image border")
            << QList<QPointF>{{-20, -5}, {40, 12}, {90, 95}, {-7, 70}} << QPointF() << 0.0;
        // The tool lies moved or turned on the image: the mask follows the image coordinates.
        QTest::newRow("moved item") << QList<QPointF>{{0, 0}, {20, 0}, {20, 20}, {0, 20}} << QPointF(45, 30) << 0.0;
        // The only row that takes the branch with the angle and the tolerance at the border.
        QTest::newRow("turned item") << QList<QPointF>{{20, 20}, {60, 20}, {60, 40}, {20, 40}} << QPointF() << 30.0;
    }
    void polygonMaskMatchesThePointTest()
    {
        QFETCH(QList<QPointF>, corners);
        QFETCH(QPointF, itemPos);
        QFETCH(double, angle);
        ovMT_Polygon polygon;
        polygon.setPolygon(polygonOf(corners));
        polygon.setPos(itemPos);
        // The centre is brought up to date before the angle is set. The reference is taken from
        // polygonInParent() after both steps, so it describes the tool as it finally lies.
        if (angle != 0.0)
        {
            polygon.updateCenterPoint();
            polygon.setRotationAngle(angle);
        }
        const cv::Mat image(80, 90, CV_8UC1, cv::Scalar(0));
        const cv::Mat mask = polygon.regionMask(image);
        QCOMPARE(mask.type(), CV_8UC1);
        QCOMPARE(mask.size(), image.size());
        // Built from image coordinates, since the mask is laid out in image pixels and not in
        // those of the tool.
        const cv::Mat expected = referenceMask(polygon.polygonInParent(), image.size());
        // Keeps the test from passing on nothing: two all-zero masks would match as well.
        QVERIFY(cv::countNonZero(expected) > 0);
        // OpenCV tests in single precision: pixels may differ only where they touch the border.
        std::vector<cv::Point2f> contour;
        // The same single precision corners as in referenceMask(), so the distance below is
        // measured to the very border that decided the reference.
        for (const QPointF& p : polygon.polygonInParent())
            contour.emplace_back(float(p.x()), float(p.y()));
        const cv::Mat differ = mask != expected;
        // With distance measuring on, pointPolygonTest gives the signed distance to the nearest
        // edge. A pixel that differs is accepted only within 0.001 of the border, where rounding
        // can tip it either way.
        for (int i = 0; i < differ.rows; ++i)
            for (int j = 0; j < differ.cols; ++j)
                if (differ.at<uchar>(i, j))
                    QVERIFY2(std::fabs(cv::pointPolygonTest(contour, cv::Point2f(float(j), float(i)), true)) < 1e-3,
                             qPrintable(QStringLiteral("%1,%2").arg(j).arg(i)));
        // Without a turn the corners are whole or half numbers, which single precision holds
        // exactly, so no deviation is accepted.
        if (angle == 0.0)
            QCOMPARE(cv::countNonZero(differ), 0);
    }

    void polygonMaskEdges()
    {
        ovMT_Polygon polygon;
        const cv::Mat image(50, 50, CV_8UC1, cv::Scalar(0));
        // A right triangle whose slanted edge is the diagonal y = x from (10, 10) to (20, 20).
        polygon.setPolygon(polygonOf({{10, 10}, {20, 10}, {20, 20}}));
        const cv::Mat mask = polygon.regionMask(image);
        // Border pixels count, the corners and the slanted edge's pixels included.
        QCOMPARE(int(mask.at<uchar>(10, 10)), 255);
        // at() takes the row before the column; on the diagonal both are equal, so the order does
        // not matter here.
        QCOMPARE(int(mask.at<uchar>(20, 20)), 255);
        QCOMPARE(int(mask.at<uchar>(15, 15)), 255);
        // Row 16, column 15 is the point x = 15, y = 16, just below the diagonal and therefore
        // outside.
        QCOMPARE(int(mask.at<uchar>(16, 15)), 0);
        // No pixels, or no finished shape: no mask at all.
        QVERIFY(polygon.regionMask(cv::Mat()).empty());
        // A new polygon without corners is not finished. Its empty mask differs from the all-zero
        // mask further down, which a finished tool gives when it covers no pixel.
        ovMT_Polygon unfinished;
        QVERIFY(unfinished.regionMask(image).empty());
        // A triangle wholly off the image: an all-zero mask of the image size.
        polygon.setPolygon(polygonOf({{-30, -30}, {-10, -30}, {-10, -10}}));
        // The same polygon object is used again, so the mask must follow the new corners and keep
        // nothing of the old ones.
        const cv::Mat outside = polygon.regionMask(image);
        QCOMPARE(outside.size(), image.size());
        QCOMPARE(cv::countNonZero(outside), 0);
    }

    void polygonAreas_data()
    {
        QTest::addColumn<QList<QPointF>>("corners");
        QTest::addColumn<double>("area");
        QTest::newRow("rectangle 20 x 15") << QList<QPointF>{{10, 10}, {30, 10}, {30, 25}, {10, 25}} << 300.0;
        // The same rectangle as above with the corners in the opposite direction. The sign of the
        // cross product sum flips, but the area must stay positive.
        QTest::newRow("clockwise or not") << QList<QPointF>{{10, 25}, {30, 25}, {30, 10}, {10, 10}} << 300.0;
        // Twice the area is 9. The expected 4.0 instead of 4.5 shows that area() halves to a whole
        // number and drops the rest.
        QTest::newRow("triangle, odd doubled area") << QList<QPointF>{{0, 0}, {3, 0}, {0, 3}} << 4.0;
        // The square of 40 x 40 covers 1600; the notch from the right side to (20, 20) takes away
        // 40 * 20 / 2 = 400.
        QTest::newRow("concave") << QList<QPointF>{{0, 0}, {40, 0}, {20, 20}, {40, 40}, {0, 40}} << 1200.0;
        // Two corners enclose nothing. QCOMPARE against 0.0 leaves no room for a small remainder.
        QTest::newRow("two corners") << QList<QPointF>{{0, 0}, {40, 0}} << 0.0;
    }
    void polygonAreas()
    {
        QFETCH(QList<QPointF>, corners);
        QFETCH(double, area);
        ovMT_Polygon polygon;
        polygon.setPolygon(polygonOf(corners));
        QCOMPARE(polygon.area(), area);
    }

    void starIsRegularAndMasksItsTips()
    {
        // Only two of the eleven points are stored: the centre (50, 50) and the first tip (50,
        // 10), which sets the tip radius to 40.
        QMap<QString, QString> values{{QStringLiteral("Points"), QStringLiteral("11_50_50_50_10_")}};
        std::unique_ptr<ovMTBase> read(mtoolsTest::readFrom(ovMT_Star::kTypeId, QStringLiteral("Star"), values));
        auto* s = static_cast<ovMT_Star*>(read.get());
        // Works out the remaining points from tip 1 and the centre. Without this call the points
        // that were not stored would have no star geometry to check.
        s->rebuildFromTip(1);
        const QPointF c(50, 50);
        // Tips and inner corners alternate around the centre: odd indices are tips at 40, even
        // ones inner corners at half of that, 20.
        for (int k = 1; k <= 10; ++k)
        {
            const double r = QLineF(c, s->points().at(k)->pos()).length();
            QVERIFY2(std::fabs(r - (k % 2 ? 40.0 : 20.0)) < 1e-9, qPrintable(QString::number(k)));
        }
        // Neighbouring tips 72 degrees apart: the regular pentagon of the tips.
        const double side = 2.0 * 40.0 * std::sin(M_PI / 5.0);
        // Steps over the tips only, 1, 3, 5, 7, 9, and closes the round from 9 back to 1. The
        // expected side is the chord over 72 degrees, 2 * 40 * sin(36 degrees), about 47.02.
        for (int k = 1; k <= 9; k += 2)
        {
            const QPointF next = s->points().at(k == 9 ? 1 : k + 2)->pos();
            QVERIFY(std::fabs(QLineF(s->points().at(k)->pos(), next).length() - side) < 1e-9);
        }
        const cv::Mat image(100, 100, CV_8UC1, cv::Scalar(0));
        const cv::Mat mask = s->regionMask(image);
        // No tolerance at the border here: the star's mask has to match the reference in each
        // pixel.
        QCOMPARE(cv::countNonZero(mask != referenceMask(s->polygonInParent(), image.size())), 0);
        // The polygon behind the mask has five corners, not the ten points around the centre.
        QCOMPARE(s->polygonInParent().size(), 5);
    }

    void circleResultsAndAreas_data()
    {
        // rx and ry are half axes while width and height are the full box. The two area columns
        // differ on purpose: resultArea is the whole number shown in the results, area the exact
        // value.
        QTest::addColumn<int>("typeId");
        QTest::addColumn<double>("rx");
        QTest::addColumn<double>("ry");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("resultArea");
        QTest::addColumn<double>("area");
        // The inscribed ellipse of a W x H box covers pi W H / 4, for the results as for area().
        QTest::newRow("circle r 100") << 3 << 100.0 << 100.0 << 200.0 << 200.0 << 31415.0 << M_PI * 10000.0;
        // pi * 10.5 * 10.5 is about 346.36 and becomes 346. The row above shows that the fraction
        // is cut and not rounded: 31415.93 becomes 31415.
        QTest::newRow("circle r 10.5") << 3 << 10.5 << 10.5 << 21.0 << 21.0 << 346.0 << M_PI * 110.25;
        QTest::newRow("ellipse 60 x 20") << 6 << 30.0 << 10.0 << 60.0 << 20.0 << 942.0 << M_PI * 300.0;
    }
    void circleResultsAndAreas()
    {
        QFETCH(int, typeId);
        QFETCH(double, rx);
        QFETCH(double, ry);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, resultArea);
        QFETCH(double, area);
        std::unique_ptr<ovMTBase> tool(ovCore_MTFactory::instance()->create(typeId));
        // The cast covers both types, as the ellipse is a kind of ovMT_Circle; a null here ends
        // the test before the pointer is used.
        auto* circle = qobject_cast<ovMT_Circle*>(tool.get());
        QVERIFY(circle);
        circle->setCircle(0, 0, rx, ry, 0);
        const QMap<QString, double> results = circle->results();
        QCOMPARE(results.value(QStringLiteral("Width")), width);
        QCOMPARE(results.value(QStringLiteral("Height")), height);
        QCOMPARE(results.value(QStringLiteral("Area")), resultArea);
        // area() keeps the fraction that the "Area" result drops, so it is held against pi * rx *
        // ry directly.
        QVERIFY(std::fabs(circle->area() - area) < 1e-9);
    }

    // What the histogram of a selected tool counts: the tool's region within a box of the tool's
    // own size, the same pixels its whole-picture mask holds, however large the picture is.
    void regionMaskInBoxIsBoundedByTheTool_data()
    {
        // The kind also decides how shape is read: left, top, width and height for the rectangle
        // and the polygon, but centre and half axes for the ellipse. QRectF(3000, 2500, 25, 25) is
        // thus a circle of radius 25 around (3000, 2500).
        QTest::addColumn<int>("kind"); // 0 rectangle, 1 circle or ellipse, 2 polygon
        QTest::addColumn<QRectF>("shape");
        QTest::addColumn<double>("angle");
        QTest::newRow("rectangle") << 0 << QRectF(1200.5, 900.5, 60, 40) << 0.0;
        QTest::newRow("rectangle turned") << 0 << QRectF(2000, 1500, 90, 30) << 30.0;
        QTest::newRow("rectangle over the corner") << 0 << QRectF(-20, -10, 60, 40) << 0.0;
        // The rectangle ends at x = 4040 and y = 4030, beyond the picture of 4000 x 4000, so the
        // box has to be cut at the far edges.
        QTest::newRow("rectangle past the far corner") << 0 << QRectF(3980, 3990, 60, 40) << 0.0;
        // Spans x from -300 to -240 and covers no pixel; this row takes the early return.
        QTest::newRow("rectangle outside") << 0 << QRectF(-300, 50, 60, 40) << 0.0;
        QTest::newRow("circle") << 1 << QRectF(3000, 2500, 25, 25) << 0.0;
        QTest::newRow("ellipse turned") << 1 << QRectF(1000, 3000, 40, 12) << 60.0;
        // Centre at x = 5 with radius 30: the circle reaches to x = -25, and the box has to begin
        // at the picture's edge.
        QTest::newRow("circle over the edge") << 1 << QRectF(5, 1800, 30, 30) << 0.0;
        QTest::newRow("polygon") << 2 << QRectF(2500, 700, 80, 50) << 0.0;
        QTest::newRow("polygon over the edge") << 2 << QRectF(3970, 100, 80, 50) << 0.0;
    }
    void regionMaskInBoxIsBoundedByTheTool()
    {
        QFETCH(int, kind);
        QFETCH(QRectF, shape);
        QFETCH(double, angle);
        std::unique_ptr<ovMTBase> tool;
        if (kind == 0)
        {
            // Configured through the concrete type first, then handed to the unique_ptr, which
            // owns it from there on.
            auto* rect = new ovMT_Rectangle;
            rect->setRect(shape.x(), shape.y(), shape.width(), shape.height(), false);
            rect->setRotationAngle(angle);
            tool.reset(rect);
        }
        else if (kind == 1)
        {
            auto* ellipse = new ovMT_Ellipse;
            ellipse->setCircle(shape.x(), shape.y(), shape.width(), shape.height(), angle);
            tool.reset(ellipse);
        }
        else
        {
            // Four corners within and slightly beyond the shape: the left one lies 5 pixels
            // outside it, so the polygon is 5 pixels wider than the given width.
            auto* polygon = new ovMT_Polygon;
            const QPointF o = shape.topLeft();
            polygon->setPolygon(
                polygonOf({o, o + QPointF(shape.width(), 10), o + QPointF(shape.width() / 2, shape.height()),
                           o + QPointF(-5, shape.height() / 2)}));
            tool.reset(polygon);
        }
        const cv::Mat picture(4000, 4000, CV_8UC1, cv::Scalar(7));
        const cv::Mat whole = tool->regionMask(picture);
        // Filled with arbitrary numbers, so that a call that leaves the box alone fails the size
        // comparison.
        cv::Rect box(1, 2, 3, 4);
        const cv::Mat inBox = tool->regionMaskInBox(picture, &box);
        // An empty mask counts as zero pixels, which treats "no mask" and "nothing covered" alike.
        const int count = whole.empty() ? 0 : cv::countNonZero(whole);
        if (count == 0)
        {
            // For a tool off the picture both an empty mask and an all-zero one are accepted, and
            // the box is not looked at.
            QVERIFY(inBox.empty() || cv::countNonZero(inBox) == 0);
            return;
        }
        QCOMPARE(inBox.type(), CV_8UC1);
        QCOMPARE(inBox.size(), box.size());
        // Intersecting with the picture must change nothing, so the box lies wholly inside it.
        // Cutting whole(box) out below depends on this, as OpenCV throws for a region outside the
        // matrix.
        QCOMPARE(box & cv::Rect(0, 0, picture.cols, picture.rows), box);
        // The box follows the tool: no larger than the square about its longer side, with a pixel
        // or two for rounding; nothing near the picture's size.
        const double reach = 2.0 * std::max(shape.width(), shape.height()) + 4.0;
        // For the circle of radius 25 the limit is 2 * 25 + 4 = 54 pixels. The rectangle of 90 x
        // 30 may take up to 184, and its diagonal of about 95 fits in at any angle.
        QVERIFY2(box.width <= reach && box.height <= reach,
                 qPrintable(QStringLiteral("%1 x %2").arg(box.width).arg(box.height)));
        // The same pixels as the whole mask, all of them inside the box.
        QCOMPARE(cv::countNonZero(inBox), count);
        // The largest difference of any pixel must be 0. Together with the equal counts this also
        // rules out that the whole mask has pixels outside the box.
        QCOMPARE(cv::norm(whole(box), inBox, cv::NORM_INF), 0.0);
    }

    void circleMask()
    {
        const cv::Mat image(60, 80, CV_8UC1, cv::Scalar(0));
        ovMT_Circle circle;
        // A circle that was never set is unfinished and has no mask.
        QVERIFY(circle.regionMask(image).empty());
        circle.setCircle(30, 25, 10, 10, 0);
        const cv::Mat mask = circle.regionMask(image);
        QCOMPARE(mask.size(), image.size());
        // The pixels within r of the centre; the last column and row of the box stay out.
        int expected = 0;
        // Rows 15 to 34 and columns 20 to 39 are the box of 20 x 20 pixels, with its far edges
        // excluded; the pixel centres are tested against r * r = 100.
        for (int i = 15; i < 35; ++i)
            for (int j = 20; j < 40; ++j)
                expected += (i - 25) * (i - 25) + (j - 30) * (j - 30) <= 100 ? 1 : 0;
        QCOMPARE(cv::countNonZero(mask), expected);
        QCOMPARE(int(mask.at<uchar>(25, 30)), 255);
        // Row 15 lies exactly 10 above the centre, and 100 <= 100 counts as inside.
        QCOMPARE(int(mask.at<uchar>(15, 30)), 255);
        // Row 35 is just as far below the centre but outside the half-open box, so it stays 0.
        QCOMPARE(int(mask.at<uchar>(35, 30)), 0);
        // Wholly left of the image: all zero, of the image's size.
        circle.setCircle(-40, 25, 10, 10, 0);
        const cv::Mat left = circle.regionMask(image);
        QCOMPARE(left.size(), image.size());
        QCOMPARE(cv::countNonZero(left), 0);
        // A turned ellipse: its long axis follows the angle.
        ovMT_Ellipse ellipse;
        // Half axes 20 and 5 turned by 90 degrees: the ellipse now spans y from 10 to 50 but x
        // only from 35 to 45.
        ellipse.setCircle(40, 30, 20, 5, 90);
        const cv::Mat turned = ellipse.regionMask(image);
        // 18 pixels above the centre is inside only along the long axis; 18 pixels to the right,
        // the next check, is far beyond the short one.
        QCOMPARE(int(turned.at<uchar>(12, 40)), 255);
        QCOMPARE(int(turned.at<uchar>(30, 58)), 0);
    }

    void chordSegments_data()
    {
        // Angles are stored in sixteenths of a degree: 2880 is 180 degrees and 5760 a full turn.
        QTest::addColumn<double>("span16");
        QTest::addColumn<double>("area");
        const double r = 10.0;
        QTest::newRow("half disc") << 2880.0 << M_PI * r * r / 2.0;
        // A segment is the sector less the triangle between its two radii: 78.54 - 50 = 28.54 for
        // r = 10.
        QTest::newRow("quarter turn, smaller segment") << 1440.0 << M_PI * r * r / 4.0 - r * r / 2.0;
        // Beyond half a turn the triangle is added instead: 235.62 + 50 = 285.62.
        QTest::newRow("three quarter turn, larger segment") << 4320.0 << 3.0 * M_PI * r * r / 4.0 + r * r / 2.0;
        QTest::newRow("full turn") << 5760.0 << M_PI * r * r;
    }
    void chordSegments()
    {
        QFETCH(double, span16);
        QFETCH(double, area);
        // 1440 is 90 degrees, so the start is chosen to centre the span on the vertical. A span of
        // 1440 runs from 720 to 2160, that is from 45 to 135 degrees. The corners give a circle of
        // radius 10 around the origin.
        const QMap<QString, QString> values{{QStringLiteral("CenterPoint"), QStringLiteral("0_0")},
                                            {QStringLiteral("LeftTop"), QStringLiteral("-10_-10")},
                                            {QStringLiteral("RightTop"), QStringLiteral("10_-10")},
                                            {QStringLiteral("RightBottom"), QStringLiteral("10_10")},
                                            {QStringLiteral("LeftBottom"), QStringLiteral("-10_10")},
                                            {QStringLiteral("StartAngle"), QString::number(1440.0 - span16 / 2.0)},
                                            {QStringLiteral("SpanAngle"), QString::number(span16)}};
        std::unique_ptr<ovMTBase> tool(mtoolsTest::readFrom(ovMT_Chord::kTypeId, QStringLiteral("Chord"), values));
        auto* chord = qobject_cast<ovMT_Chord*>(tool.get());
        QVERIFY(chord);
        QVERIFY2(std::fabs(chord->area() - area) < 1e-9, qPrintable(QString::number(chord->area())));
        // Both ends of the arc lie on the circle, symmetric about the vertical through the centre.
        const QPointF s = chord->arcStartPoint();
        const QPointF e = chord->arcEndPoint();
        QVERIFY(std::fabs(QLineF(QPointF(0, 0), s).length() - 10.0) < 1e-9);
        // Mirrored about x = 0 the two x values cancel and the heights agree. For the full turn
        // both ends fall on the same point, which meets the condition too.
        QVERIFY(std::fabs(s.x() + e.x()) < 1e-9 && std::fabs(s.y() - e.y()) < 1e-9);
    }

    void perpendicularDistances_data()
    {
        QTest::addColumn<QString>("points");
        QTest::addColumn<double>("distance");
        QTest::addColumn<QString>("text");
        // The first two pairs are the line, the third the measured point. The percentage relates
        // the distance to the line's length: 50 of 200 is 25 %.
        QTest::newRow("above the middle")
            << QStringLiteral("3_0_100_200_100_100_50_") << 50.0 << QStringLiteral("50.00px,25.00%");
        // The distance goes to the endless line, not to the nearest end: 130 - 100 = 30, whereas
        // the end (200, 100) is about 67 away.
        QTest::newRow("beyond the end") << QStringLiteral("3_0_100_200_100_260_130_") << 30.0
                                        << QStringLiteral("30.00px,15.00%");
        // The line from (0, 0) to (40, 30) is 50 long. The distance of (0, 25) is 40 * 25 / 50 =
        // 20, which is 40 % of the length.
        QTest::newRow("slanted line, 3-4-5")
            << QStringLiteral("3_0_0_40_30_0_25_") << 20.0 << QStringLiteral("20.00px,40.00%");
        // The point (80, 60) lies on the extension of the line past its end, so the distance is
        // still 0.
        QTest::newRow("on the line") << QStringLiteral("3_0_0_40_30_80_60_") << 0.0 << QStringLiteral("0.00px,0.00%");
        // Both ends are (5, 5), so there is no direction and no length to divide by. The distance
        // is measured to that point, sqrt(9 + 16) = 5, and the text leaves the percentage out.
        QTest::newRow("line without length") << QStringLiteral("3_5_5_5_5_8_9_") << 5.0 << QStringLiteral("5.00px");
    }
    void perpendicularDistances()
    {
        QFETCH(QString, points);
        QFETCH(double, distance);
        QFETCH(QString, text);
        // Declared before the tool and therefore destroyed after it, since the tool is given its
        // address.
        ovImage image(cv::Mat(10, 10, CV_8UC1, cv::Scalar(0)), QStringLiteral("perp"));
        const QMap<QString, QString> values{{QStringLiteral("Points"), points},
                                            {QStringLiteral("PenSize"), QStringLiteral("2")},
                                            {QStringLiteral("ShowInfoPrecision"), QStringLiteral("2")}};
        std::unique_ptr<ovMTBase> tool(ovCore_MTFactory::instance()->create(ovMT_Perpendicular::kTypeId));
        auto* perpendicular = static_cast<ovMT_Perpendicular*>(tool.get());
        // The tool is put together step by step here, so that it has its image before fromXml()
        // reads the points and fills the labels.
        perpendicular->setImage(&image);
        QDomDocument document;
        QDomElement element = document.createElement(QStringLiteral("Perpendicular"));
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            element.setAttribute(it.key(), it.value());
        perpendicular->fromXml(element.attributes(), element);
        // Index 2 is the first measured point, behind the two ends of the line at 0 and 1.
        QVERIFY(std::fabs(perpendicular->distanceOf(2) - distance) < 1e-9);
        QCOMPARE(perpendicular->distanceLabels().size(), 1);
        QCOMPARE(perpendicular->distanceLabels().first()->toPlainText(), text);
    }

    void splineOutlineLength()
    {
        // The segments are 5, 6 and 6 long, 17 in all. The last check below adds 5 + 6 up to (3,
        // 10) and 3 more to (6, 10), which gives 14.
        const QPolygonF polyline(QVector<QPointF>{{0, 0}, {3, 4}, {3, 10}, {9, 10}});
        // The arguments are the polyline, the point on it and the start of its segment. With a
        // default point the result is the whole length.
        QCOMPARE(ovMT_Spline::outlineLengthTo(polyline, QPointF(), QPointF(3, 4)), 17.0);
        // With a point but a default segment start the result is 0. QPointF() has the value (0,
        // 0), the same as the polyline's first corner.
        QCOMPARE(ovMT_Spline::outlineLengthTo(polyline, QPointF(3, 7), QPointF()), 0.0);
        // Up to the segment start (3, 10) and on to the point on that segment.
        QCOMPARE(ovMT_Spline::outlineLengthTo(polyline, QPointF(6, 10), QPointF(3, 10)), 14.0);
    }

    void circleToCircleDistance()
    {
        const QMap<QString, QString> values{
            {QStringLiteral("P0"), QStringLiteral("0_0")},   {QStringLiteral("P1"), QStringLiteral("-5_-5")},
            {QStringLiteral("P2"), QStringLiteral("5_-5")},  {QStringLiteral("P3"), QStringLiteral("5_5")},
            {QStringLiteral("P4"), QStringLiteral("-5_5")},  {QStringLiteral("P5"), QStringLiteral("30_40")},
            {QStringLiteral("P6"), QStringLiteral("20_30")}, {QStringLiteral("P7"), QStringLiteral("40_30")},
            {QStringLiteral("P8"), QStringLiteral("40_50")}, {QStringLiteral("P9"), QStringLiteral("20_50")},
            {QStringLiteral("P10"), QStringLiteral("15_20")}};
        // P0 and P5 are the two centres, P1 to P4 and P6 to P9 the corners of the boxes around
        // them, and P10 lies halfway between the centres.
        std::unique_ptr<ovMTBase> tool(
            mtoolsTest::readFrom(ovMT_CircleCircle::kTypeId, QStringLiteral("Circle2Circle"), values));
        auto* cc = static_cast<ovMT_CircleCircle*>(tool.get());
        // Each radius is half the width of its box: 10 / 2 = 5 and 20 / 2 = 10.
        QCOMPARE(cc->radius1(), 5.0);
        QCOMPARE(cc->radius2(), 10.0);
        // From (0, 0) to (30, 40) it is sqrt(900 + 1600) = 50.
        QCOMPARE(cc->centerDistance(), 50.0);
        // Both discs are added up: pi * (25 + 100).
        QVERIFY(std::fabs(cc->area() - M_PI * 125.0) < 1e-9);
        QCOMPARE(cc->center2(), QPointF(30, 40));
        // The tool cannot be turned.
        cc->setRotationAngle(30);
        // The call must leave no trace, neither in the item's transform nor in the angle the tool
        // reports.
        QVERIFY(cc->transform().isIdentity());
        QCOMPARE(cc->rotationAngle(), 0.0);
    }
};

OV_TEST_MAIN(tst_MToolsGeometry)
#include "tst_mtoolsgeometry.moc"
