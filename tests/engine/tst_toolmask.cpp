/*
 * Checks how a tool's handle rectangle becomes a pixel rectangle, how a tool's shape is painted
 * white on black inside that rectangle, and how thinning reduces white areas to lines. The mask
 * tests go through pixelRectInImage first, since the mask is painted relative to the rectangle's
 * left and top. Shape coordinates land one pixel lower in the image, so a centre at 30 is pixel
 * 29. A positive indent strips a band of that width from inside the shape's edge.
 */
#include "ovTestSupport.h"

#include "board/engine/ovToolMask.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

using namespace ovToolMask;

namespace {
// Builds the mask at the size of the clipped pixel rectangle. Both edges of ovPixelRect belong to
// it, hence the + 1: handles from 10 to 30 give pixels 9 to 29, which is 21 columns.
cv::Mat picture(const QRectF& handles, const ovToolShape& shape, int indent, int width = 200, int height = 200)
{
    const ovPixelRect r = pixelRectInImage(handles, width, height);
    return maskForShape(cv::Size(r.right - r.left + 1, r.bottom - r.top + 1), r, shape, indent);
}
} // namespace

class tst_toolmask : public QObject
{
    Q_OBJECT
private slots:
    void pixelRect_data();
    void pixelRect();
    void circleWithIndent_data();
    void circleWithIndent();
    void rectangleBandCanSwallowTheRectangle();
    void polygonBorderIsInside();
    void ellipseChordAndTwoCircles();
    void otherToolsGiveBlackPictures();
    void pictureFormat();
    void thinningGivesOnePixelLines();
    void thinningKeepsTheBorderAndSmallImages();
};

void tst_toolmask::pixelRect_data()
{
    QTest::addColumn<QRectF>("handles");
    QTest::addColumn<QRect>("expected"); // left, top, right, bottom packed as QRect(l, t, r - l + 1, b - t + 1)
    // The expected values follow ceil(v) - 1 for each edge: 10.0 gives 9 and 15.0 gives 14, while
    // 10.2 gives 10 and 15.2 gives 15.
    QTest::newRow("whole coordinates") << QRectF(10.0, 20.0, 5, 5) << QRect(QPoint(9, 19), QPoint(14, 24));
    QTest::newRow("fraction starts a pixel later") << QRectF(10.2, 20.0, 5, 5) << QRect(QPoint(10, 19), QPoint(15, 24));
    // Edges are clamped to the 100 x 100 image: right would be 119 and bottom 124, and both become
    // 99.
    QTest::newRow("past right and bottom") << QRectF(90, 95, 30, 30) << QRect(QPoint(89, 94), QPoint(99, 99));
    QTest::newRow("left of and above") << QRectF(-5, -3, 10, 10) << QRect(QPoint(0, 0), QPoint(4, 6));
}

void tst_toolmask::pixelRect()
{
    QFETCH(QRectF, handles);
    QFETCH(QRect, expected);
    const ovPixelRect r = pixelRectInImage(handles, 100, 100);
    QCOMPARE(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)), expected);
}

void tst_toolmask::circleWithIndent_data()
{
    QTest::addColumn<int>("indent");
    QTest::newRow("no band") << 0;
    QTest::newRow("band of 3") << 3;
}

void tst_toolmask::circleWithIndent()
{
    QFETCH(int, indent);
    ovToolShape circle;
    circle.typeId = Circle;
    circle.handleRect = QRectF(20, 20, 20, 20);
    circle.centre = QPointF(30, 30);
    circle.radiusX = 10;
    const ovPixelRect r = pixelRectInImage(circle.handleRect, 200, 200);
    const cv::Mat mask = maskForShape(cv::Size(r.right - r.left + 1, r.bottom - r.top + 1), r, circle, indent);
    // The centre 30 is image pixel 29 and the rectangle starts at 19, so the circle's centre is
    // mask pixel (10, 10).
    const cv::Point c(29 - r.left, 29 - r.top);
    for (int y = 0; y < mask.rows; ++y)
        for (int x = 0; x < mask.cols; ++x)
        {
            // The band shortens the radius, and a pixel exactly on the shortened radius is still
            // white. With indent 3, a pixel 7 to the right of the centre is white and one 8 to the
            // right is black.
            const bool inside = std::hypot(x - c.x, y - c.y) <= 10 - indent;
            QCOMPARE(mask.at<uchar>(y, x) == 255, inside);
        }
}

void tst_toolmask::rectangleBandCanSwallowTheRectangle()
{
    ovToolShape rect;
    rect.typeId = Rectangle;
    rect.handleRect = QRectF(10, 10, 20, 10);
    rect.outline = QPolygonF({QPointF(10, 10), QPointF(30, 10), QPointF(30, 20), QPointF(10, 20)});
    const cv::Mat full = picture(rect.handleRect, rect, 0);
    QCOMPARE(cv::countNonZero(full), full.rows * full.cols);
    const cv::Mat banded = picture(rect.handleRect, rect, 2);
    // The full mask is 21 x 11; a band of 2 on every side leaves 21 - 4 = 17 by 11 - 4 = 7.
    QCOMPARE(cv::countNonZero(banded), 17 * 7);
    QCOMPARE(cv::countNonZero(picture(rect.handleRect, rect, 6)), 0); // more than half the height
    // With only three corners left the outline is no rectangle, and the mask stays black.
    rect.outline.removeLast();
    QCOMPARE(cv::countNonZero(picture(rect.handleRect, rect, 0)), 0);
}

void tst_toolmask::polygonBorderIsInside()
{
    ovToolShape poly;
    poly.typeId = Polygon;
    poly.handleRect = QRectF(10, 10, 10, 10);
    poly.outline = QPolygonF({QPointF(10, 10), QPointF(20, 10), QPointF(20, 20), QPointF(10, 20)});
    const cv::Mat mask = picture(poly.handleRect, poly, 0);
    QCOMPARE(cv::countNonZero(mask), 11 * 11); // border pixels at distance 0 are white
    const cv::Mat inner = picture(poly.handleRect, poly, 2);
    // Pixels exactly 2 from the border are kept, so indices 2 to 8 of 0 to 10 remain in each
    // direction, which is 7.
    QCOMPARE(cv::countNonZero(inner), 7 * 7);
}

void tst_toolmask::ellipseChordAndTwoCircles()
{
    ovToolShape ellipse;
    ellipse.typeId = Ellipse;
    ellipse.handleRect = QRectF(0, 0, 61, 41);
    ellipse.centre = QPointF(31, 21);
    ellipse.radiusX = 20;
    ellipse.radiusY = 10;
    const cv::Mat flat = picture(ellipse.handleRect, ellipse, 0);
    // at() takes row before column. The centre is pixel (30, 20), so this one lies 19 to the
    // right, within radiusX 20; the next lies 11 below, beyond radiusY 10.
    QCOMPARE(int(flat.at<uchar>(20, 30 + 19)), 255);
    QCOMPARE(int(flat.at<uchar>(20 + 11, 30)), 0);
    // A quarter turn swaps the axes: 19 below the centre is now inside and 11 to the right is
    // outside.
    ellipse.rotationDeg = 90;
    const cv::Mat turned = picture(ellipse.handleRect, ellipse, 0);
    QCOMPARE(int(turned.at<uchar>(20 + 19, 30)), 255);
    QCOMPARE(int(turned.at<uchar>(20, 30 + 11)), 0);
    // A zero radius must give a black mask.
    ellipse.radiusX = 0;
    QCOMPARE(cv::countNonZero(picture(ellipse.handleRect, ellipse, 0)), 0);

    ovToolShape chord;
    chord.typeId = Chord;
    chord.handleRect = QRectF(0, 0, 41, 41);
    chord.centre = QPointF(21, 21);
    chord.radiusX = 15;
    chord.arcStart = QPointF(5, 20);
    chord.arcEnd = QPointF(35, 20); // the chord through the centre: one half of the disc
    const cv::Mat half = picture(chord.handleRect, chord, 0);
    QCOMPARE(int(half.at<uchar>(30, 20)), 255); // below the chord
    QCOMPARE(int(half.at<uchar>(10, 20)), 0);
    // Equal end points define no chord, so nothing is painted.
    chord.arcEnd = chord.arcStart;
    QCOMPARE(cv::countNonZero(picture(chord.handleRect, chord, 0)), 0);

    ovToolShape two;
    two.typeId = CircleCircle;
    two.handleRect = QRectF(0, 0, 41, 41);
    two.centre = QPointF(11, 21);
    two.radiusX = 5;
    two.centre2 = QPointF(31, 21);
    two.radius2 = 5;
    const cv::Mat both = picture(two.handleRect, two, 0);
    QCOMPARE(int(both.at<uchar>(20, 10)), 255);
    QCOMPARE(int(both.at<uchar>(20, 30)), 255);
    // Column 20 lies midway between the centres at columns 10 and 30, 10 from each and so outside
    // both radii of 5. The gap between the circles is not filled.
    QCOMPARE(int(both.at<uchar>(20, 20)), 0);
}

void tst_toolmask::otherToolsGiveBlackPictures()
{
    ovToolShape line;
    line.typeId = 1;
    line.handleRect = QRectF(5, 5, 20, 12);
    const cv::Mat mask = picture(line.handleRect, line, 0);
    // A tool type without an area still gets a picture of its rectangle's size: columns 4 to 24
    // and rows 4 to 16.
    QCOMPARE(mask.size(), cv::Size(21, 13));
    QCOMPARE(cv::countNonZero(mask), 0);
    // A tool entirely outside the image has an empty rectangle: no picture at all.
    line.handleRect = QRectF(500, 500, 10, 10);
    const ovPixelRect r = pixelRectInImage(line.handleRect, 100, 100);
    QVERIFY(r.isEmpty());
    QVERIFY(maskForShape(cv::Size(10, 10), r, line, 0).empty());
    QVERIFY(maskImageForShape(cv::Size(10, 10), r, line, 0).isNull());
}

void tst_toolmask::pictureFormat()
{
    ovToolShape circle;
    circle.typeId = CircleCenter;
    circle.handleRect = QRectF(0, 0, 11, 11);
    circle.centre = QPointF(6, 6);
    circle.radiusX = 3;
    const ovPixelRect r = pixelRectInImage(circle.handleRect, 50, 50);
    // The requested size differs on purpose from the 11 x 11 pixel rectangle: the image takes the
    // size passed in.
    const QImage image = maskImageForShape(cv::Size(12, 9), r, circle, 0);
    QCOMPARE(image.format(), QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(12, 9));
    QCOMPARE(image.pixel(5, 5), qRgb(255, 255, 255));
    // The corner is about 7.1 pixels from the centre at (5, 5), well beyond the radius 3.
    QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
}

void tst_toolmask::thinningGivesOnePixelLines()
{
    cv::Mat bar = cv::Mat::zeros(20, 40, CV_8UC1);
    // The bar covers columns 5 to 34 and rows 8 to 12. Only columns 10 to 29 are counted below,
    // because thinning may shorten or shape the ends differently.
    bar(cv::Rect(5, 8, 30, 5)).setTo(255);
    QVERIFY(thinning(bar));
    // Every column of the bar's middle keeps exactly one pixel.
    for (int x = 10; x < 30; ++x)
        QCOMPARE(cv::countNonZero(bar.col(x)), 1);
    // Selects pixels that are neither 0 nor 255; there must be none, so the result is a pure black
    // and white image.
    const cv::Mat values = (bar != 0) & (bar != 255);
    QCOMPARE(cv::countNonZero(values), 0);
    // A skeleton is already thin: thinning it again changes nothing.
    cv::Mat again = bar.clone();
    QVERIFY(thinning(again));
    QVERIFY(ovTest::sameMat(again, bar));
}

void tst_toolmask::thinningKeepsTheBorderAndSmallImages()
{
    // With only 6 rows the image is turned to black and white but not thinned: 200 becomes 255,
    // 100 becomes 0, and all 6 * 99 bright pixels survive.
    cv::Mat small(6, 100, CV_8UC1, cv::Scalar(200));
    small.col(3).setTo(100);
    QVERIFY(thinning(small));
    QCOMPARE(cv::countNonZero(small == 255), 6 * 99);
    QCOMPARE(cv::countNonZero(small.col(3)), 0);

    cv::Mat framed(20, 20, CV_8UC1, cv::Scalar(255));
    QVERIFY(thinning(framed));
    // The outer three rows and columns are left as they were, even when everything is white: 3 *
    // 20 = 60 pixels.
    QCOMPARE(cv::countNonZero(framed.rowRange(0, 3)), 60);
    QCOMPARE(cv::countNonZero(framed.colRange(17, 20)), 60);
    cv::Mat empty;
    // An empty image and one with three channels are refused with false.
    QVERIFY(!thinning(empty));
    cv::Mat colour(10, 10, CV_8UC3);
    QVERIFY(!thinning(colour));
}

OV_TEST_MAIN(tst_toolmask)
#include "tst_toolmask.moc"
