// The void measurement of the imaging layer on synthetic ROIs: region and area pictures against
// the plain per-pixel rules, exact void areas and ratios for every shape, bounds with their end
// values, the contour indent, defect-mask overrides, voids at the image edge, dark voids, balls
// of a BGA robot, flattening, LED verification and the defect layer.
#include <QtTest>

#include "void/imaging/ovVoidFlatten.h"
#include "void/imaging/ovVoidJudge.h"
#include "void/imaging/ovVoidLayer.h"
#include "void/imaging/ovVoidMaskTools.h"
#include "void/imaging/ovVoidRoi.h"
#include "void/imaging/ovVoidShape.h"
#include "void/imaging/ovVoidZeroed.h"

#include <opencv2/imgproc.hpp>

#include <cmath>

// Compares the void measurement with slow per-pixel versions and with pictures whose answer is
// known in advance. Small builders make shapes with the vertexRect the code under test starts
// from; referenceRegion, referenceRegions and referenceOverrides then work out the expected
// pixels. The ROI tests paint bright or dark patches on a flat 140 x 120 picture, fill the
// parameters, call ovVoidRoi::inspect and check areas, ratios, positions and the verdict. Other
// tests call the judging, labelling, flattening, mask, layer and zeroed-matrix functions directly.
// Each test builds its own pictures, so none depends on another having run.
Q_DECLARE_METATYPE(ovVoidShape)

namespace {
// --- shapes

ovVoidShape circle(double cx, double cy, double r, int type = ovVoidShape::Circle)
{
    ovVoidShape s;
    s.typeId = type;
    s.centre = {cx, cy};
    s.radiusX = s.radiusY = r;
    s.vertexRect = cv::Rect2d(cx - r, cy - r, 2 * r, 2 * r);
    return s;
}

ovVoidShape polygon(const std::vector<cv::Point2d>& points, int type = ovVoidShape::Polygon)
{
    ovVoidShape s;
    s.typeId = type;
    s.outline = points;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const cv::Point2d& p : points)
    {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    s.vertexRect = cv::Rect2d(x0, y0, x1 - x0, y1 - y0);
    return s;
}

ovVoidShape turnedRect(double cx, double cy, double w, double h, double degrees, int type = ovVoidShape::Rectangle)
{
    // With y pointing down, a positive angle turns the corners clockwise on screen: at 90 degrees
    // the top right corner (w/2, -h/2) moves to (h/2, w/2), the bottom right. The order top left,
    // top right, bottom right, bottom left is kept, so consecutive corners stay joined by a side.
    const double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    std::vector<cv::Point2d> p;
    for (const cv::Point2d& q : {cv::Point2d(-w / 2, -h / 2), cv::Point2d(w / 2, -h / 2), cv::Point2d(w / 2, h / 2),
                                 cv::Point2d(-w / 2, h / 2)})
        p.emplace_back(cx + c * q.x - s * q.y, cy + s * q.x + c * q.y);
    return polygon(p, type);
}

ovVoidShape ellipse(double cx, double cy, double a, double b, double degrees)
{
    // Taking the larger semi-axis as the radius gives a square vertexRect that holds the ellipse
    // at any rotation; 35 and 15 give 70 x 70. The true semi-axes then replace the radii without
    // touching that square.
    ovVoidShape s = circle(cx, cy, std::max(a, b), ovVoidShape::Ellipse);
    s.radiusX = a;
    s.radiusY = b;
    s.rotationDeg = degrees;
    return s;
}

ovVoidShape twoCircles(cv::Point2d c1, double r1, cv::Point2d c2, double r2)
{
    ovVoidShape s;
    s.typeId = ovVoidShape::CircleCircle;
    s.centre = c1;
    s.radiusX = r1;
    s.centre2 = c2;
    s.radius2 = r2;
    // The box encloses both circles: centres (45, 50) and (75, 58) with radii 20 and 15.5 give x
    // from 25 to 90.5 and y from 30 to 73.5.
    const double x0 = std::min(c1.x - r1, c2.x - r2), y0 = std::min(c1.y - r1, c2.y - r2);
    const double x1 = std::max(c1.x + r1, c2.x + r2), y1 = std::max(c1.y + r1, c2.y + r2);
    s.vertexRect = cv::Rect2d(x0, y0, x1 - x0, y1 - y0);
    return s;
}

// A circle cut by a horizontal line `below` pixels under its centre; the centre side stays.
ovVoidShape chord(double cx, double cy, double r, double below)
{
    ovVoidShape s = circle(cx, cy, r, ovVoidShape::Chord);
    // The two ends only give the line its place and direction; they lie off the circle unless
    // below is 0. Running from right to left puts the centre on the positive side of the signed
    // distance in referenceRegion, so swapping them would keep the other part.
    s.arcStart = {cx + r, cy + below};
    s.arcEnd = {cx - r, cy + below};
    return s;
}

// --- the plain rules, pixel by pixel

cv::Point local(const cv::Point2d& p, const ovVoidPixelRect& r)
{
    // Maps a coordinate to a pixel index by rounding up and taking off one, so 9.3 and 10.0 both
    // give 9 while 10.2 gives 10; subtracting the rectangle's left and top then makes it local.
    return cv::Point(static_cast<int>(std::ceil(p.x)) - 1 - r.left, static_cast<int>(std::ceil(p.y)) - 1 - r.top);
}

// Turns the offset into the ellipse's own axes and applies the standard equation, rim included.
// The sign of w does not matter as it is squared. Both semi-axes must stay above 0; the smallest
// one tested is 12 - 5 = 7.
bool inEllipse(double dx, double dy, double a, double b, double theta)
{
    const double u = std::cos(theta) * dx + std::sin(theta) * dy;
    const double w = std::sin(theta) * dx - std::cos(theta) * dy;
    return u * u / (a * a) + w * w / (b * b) <= 1.0;
}

// Builds the expected mask of a shape inside r, 255 for a pixel that belongs. With area set it
// gives the pixels counted as ROI area, otherwise the region searched for voids, which stays t
// pixels clear of the contour.
cv::Mat referenceRegion(const ovVoidShape& s, const ovVoidPixelRect& r, int t, bool area)
{
    cv::Mat m = cv::Mat::zeros(r.size(), CV_8UC1);
    if (s.family() == ovVoidShape::Quadrilateral)
    {
        // The quadrilateral's rule is itself a filled convex polygon.
        if (area)
        {
            const cv::Point q[4] = {local(s.outline[0], r), local(s.outline[1], r), local(s.outline[2], r),
                                    local(s.outline[3], r)};
            cv::fillConvexPoly(m, q, 4, cv::Scalar(255), cv::LINE_8);
        }
        else
        {
            m = ovVoidShapes::regionMask(s, r, t);
        }
        return m;
    }
    std::vector<cv::Point2f> poly;
    for (const cv::Point2d& p : s.outline)
    {
        const cv::Point q = local(p, r);
        poly.emplace_back(static_cast<float>(q.x), static_cast<float>(q.y));
    }
    const cv::Point c = local(s.centre, r), c2 = local(s.centre2, r);
    for (int y = 0; y < m.rows; ++y)
        for (int x = 0; x < m.cols; ++x)
        {
            const double d = std::hypot(x - c.x, y - c.y);
            bool in = false;
            switch (s.family())
            {
            case ovVoidShape::PolygonFamily: {
                if (poly.size() < 3)
                    break;
                // With its last argument true the test returns a signed distance: positive inside,
                // 0 on the edge, negative outside. An indent of 5 therefore keeps pixels at least
                // 5 away from the nearest side.
                const double sd = cv::pointPolygonTest(poly, cv::Point2f(x, y), true);
                in = sd >= 0 && sd >= (area ? 0 : t);
                break;
            }
            case ovVoidShape::CircleFamily:
                in = d <= s.radiusX - (area ? 0 : t);
                break;
            case ovVoidShape::TwoCircles: {
                // For the region a pixel must lie in one of the circles and at least t deep in one
                // of them, so a rim that runs deeper than t inside the other circle is not
                // indented. At t = 0 a pixel exactly on the second rim and outside the first
                // circle belongs to the area but not to the region.
                const double d2 = std::hypot(x - c2.x, y - c2.y);
                if (area)
                    in = d <= s.radiusX || d2 <= s.radius2;
                else
                    in = (d <= s.radiusX || d2 < s.radius2) && (d <= s.radiusX - t || d2 <= s.radius2 - t);
                break;
            }
            case ovVoidShape::ChordFamily: {
                const double ax = s.arcStart.x - r.left, ay = s.arcStart.y - r.top;
                const double bx = s.arcEnd.x - r.left, by = s.arcEnd.y - r.top;
                // Signed distance from the chord line, positive on the side that stays. For the
                // chord at (60, 55) with radius 30 and 12 below, the rectangle's top is 24, the
                // line lies at local row 43 and n is 43 - y: rows up to 43 belong without an
                // indent, up to 38 with one of 5.
                const double n = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / std::hypot(bx - ax, by - ay);
                const int k = area ? 0 : t;
                in = d <= s.radiusX && n >= 0 && d <= s.radiusX - k && std::fabs(n) >= k;
                break;
            }
            case ovVoidShape::EllipseFamily: {
                const double th = s.rotationDeg * M_PI / 180.0;
                // The one family whose area shrinks with the indent; the others ignore t when area
                // is set.
                if (area && t > 0)
                    in = inEllipse(x - c.x, y - c.y, s.radiusX - t, s.radiusY - t, th);
                else
                    in = inEllipse(x - c.x, y - c.y, s.radiusX, s.radiusY, th) &&
                         (t <= 0 || inEllipse(x - c.x, y - c.y, s.radiusX - t, s.radiusY - t, th));
                break;
            }
            default:
                break;
            }
            m.at<uchar>(y, x) = in ? 255 : 0;
        }
    return m;
}

// --- ROIs with voids

const cv::Size ImageSize(140, 120);

ovVoidRoiParameters plainParameters(const ovVoidShape& shape)
{
    // The threshold of 150 separates a ground of 100 from the voids of 200 that drawVoids paints.
    // What is not set here keeps its default, and each test switches on the stage it is about.
    ovVoidRoiParameters p;
    p.shape = shape;
    p.preparation.defectIsWhite = true;
    p.preparation.threshold = 150;
    return p;
}

// Three bright voids of known pixel count near (cx, cy); returns their pictures in image pixels
// in the order a row-by-row scan meets them.
std::vector<cv::Mat> drawVoids(cv::Mat& image, int cx, int cy)
{
    // Around (60, 55) the patches start in rows 49, 52 and 59, which fixes their scan order, and
    // together they span columns 52 to 66 and rows 49 to 63. They do not touch, even at a corner.
    std::vector<cv::Mat> voids(3);
    for (cv::Mat& v : voids)
        v = cv::Mat::zeros(image.size(), CV_8UC1);
    cv::rectangle(voids[0], cv::Rect(cx - 8, cy - 6, 3, 3), cv::Scalar(255), cv::FILLED);
    cv::circle(voids[1], cv::Point(cx + 4, cy - 1), 2, cv::Scalar(255), cv::FILLED, cv::LINE_8);
    cv::rectangle(voids[2], cv::Rect(cx - 1, cy + 4, 2, 5), cv::Scalar(255), cv::FILLED);
    for (const cv::Mat& v : voids)
        image.setTo(200, v);
    return voids;
}

bool same(const cv::Mat& a, const cv::Mat& b)
{
    // The sizes are compared first because a != b throws on matrices of different size.
    return a.size() == b.size() && cv::countNonZero(a != b) == 0;
}
// --- plain references for the pixel passes

// Random pictures of the given values, with blobs large enough to join in several places.
cv::Mat randomPicture(cv::Size size, unsigned seed, const std::vector<uchar>& values)
{
    // The seed fixes the picture, so a failing case can be run again. The upper bound of uniform
    // is exclusive, which keeps the index valid, and repeating a value raises its share: {0, 1, 1,
    // 255} gives about half ones.
    cv::RNG rng(seed);
    cv::Mat picture(size, CV_8UC1);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            picture.at<uchar>(y, x) = values[static_cast<size_t>(rng.uniform(0, static_cast<int>(values.size())))];
    return picture;
}

// The regions of the 1-pixels as OpenCV's labelling sees them, in the order a row-by-row scan
// meets them, each with its pixels in scan order.
std::vector<std::vector<cv::Point>> referenceRegions(const cv::Mat& binary)
{
    cv::Mat labels;
    // Comparing with 1 drops every other value, 255 included, before labelling. Label 0 is the
    // background and is counted in n.
    const int n = cv::connectedComponents(binary == 1, labels, 8, CV_32S);
    // Maps an OpenCV label to its place in the result, -1 until the label is first met. Regions
    // are numbered on that first meeting, because the labels themselves need not follow the
    // row-by-row order.
    std::vector<int> order(static_cast<size_t>(n), -1);
    std::vector<std::vector<cv::Point>> regions;
    for (int y = 0; y < labels.rows; ++y)
        for (int x = 0; x < labels.cols; ++x)
        {
            const int l = labels.at<int>(y, x);
            if (l == 0)
                continue;
            int& o = order[static_cast<size_t>(l)];
            if (o < 0)
            {
                o = static_cast<int>(regions.size());
                regions.emplace_back();
            }
            regions[static_cast<size_t>(o)].emplace_back(x, y);
        }
    return regions;
}

// The overrides pixel by pixel: 1 sets, 2 and 255 clear, outside the region clears.
cv::Mat referenceOverrides(cv::Mat voids, const cv::Mat& region, const cv::Mat& overrides)
{
    voids = voids.clone();
    for (int y = 0; y < voids.rows; ++y)
        for (int x = 0; x < voids.cols; ++x)
        {
            const uchar m = overrides.empty() ? 0 : overrides.at<uchar>(y, x);
            // A forced void is tested first and so holds even outside the region. A code without a
            // meaning here, such as 3, leaves the pixel to the region rule.
            if (m == VoidMaskVoid)
                voids.at<uchar>(y, x) = 1;
            else if (m == VoidMaskNoVoid || m == VoidMaskExcluded || (!region.empty() && !region.at<uchar>(y, x)))
                voids.at<uchar>(y, x) = 0;
        }
    return voids;
}
} // namespace

class tst_voidimaging : public QObject
{
    Q_OBJECT

private slots:
    void zeroedMatrixIsZeroAndSharedAsAnyOther_data();
    void zeroedMatrixIsZeroAndSharedAsAnyOther();
    void pixelRectOfVertexRect()
    {
        // The right and bottom edges are inclusive: 10 to 15 becomes pixels 9 to 14, six columns
        // for a width of 5.
        ovVoidPixelRect r = ovVoidShapes::pixelRect(cv::Rect2d(10.0, 20.0, 5.0, 4.0), 0, ImageSize);
        QCOMPARE(r.left, 9);
        QCOMPARE(r.top, 19);
        QCOMPARE(r.right, 14);
        QCOMPARE(r.bottom, 23);
        // The margin of 2 would start at 0 - 2 = -2 and is clipped to the image.
        r = ovVoidShapes::pixelRect(cv::Rect2d(0.5, 0.5, 5.0, 4.0), 2, ImageSize);
        QCOMPARE(r.left, 0);
        QCOMPARE(r.top, 0);
        QVERIFY(!ovVoidShapes::pixelRect(cv::Rect2d(-50, -50, 10, 10), 0, ImageSize).isValid());
        QVERIFY(!ovVoidShapes::pixelRect(cv::Rect2d(NAN, 0, 10, 10), 0, ImageSize).isValid());
    }

    void regionAndAreaFollowThePlainRules_data()
    {
        QTest::addColumn<ovVoidShape>("shape");
        QTest::addColumn<int>("indent");
        const std::vector<cv::Point2d> star{{20.5, 10},   {60, 30.25}, {110, 12}, {95, 70},
                                            {120, 100.5}, {40, 95},    {55, 60},  {12, 75}};
        // Ten shapes run with each indent, and the number in the row name keeps the names apart.
        // The star is concave and has corners with fractions, so rounding and re-entrant sides are
        // both covered.
        for (int t : {0, 2, 5})
        {
            const QByteArray k = QByteArray::number(t);
            QTest::newRow(("circle " + k).constData()) << circle(50.3, 40.7, 20.5) << t;
            QTest::newRow(("centre circle " + k).constData()) << circle(70, 60, 30, ovVoidShape::CircleCenter) << t;
            QTest::newRow(("ellipse " + k).constData()) << ellipse(60.5, 55.2, 35, 15, 30) << t;
            QTest::newRow(("upright ellipse " + k).constData()) << ellipse(60, 55, 12, 30, 0) << t;
            QTest::newRow(("two circles " + k).constData()) << twoCircles({45, 50}, 20, {75, 58}, 15.5) << t;
            QTest::newRow(("chord " + k).constData()) << chord(60, 55, 30, 12) << t;
            QTest::newRow(("polygon " + k).constData()) << polygon(star) << t;
            QTest::newRow(("live wire " + k).constData()) << polygon(star, ovVoidShape::LiveWire) << t;
            QTest::newRow(("turned rectangle " + k).constData()) << turnedRect(70, 60, 70, 40, 30) << t;
            QTest::newRow(("rectangle at the edge " + k).constData()) << turnedRect(10, 60, 50, 40, 0) << t;
        }
        // Spans x 105 to 155 and y -20 to 30, so the rectangle is cut at the top and the right
        // while the centre is still inside.
        QTest::newRow("circle cut by the image") << circle(130, 5, 25) << 3;
        // Twice the indent is 12, more than either side, so no pixel can keep 6 away from all four
        // sides.
        QTest::newRow("indent swallowing a rectangle") << turnedRect(70, 60, 10, 8, 0) << 6;
        QTest::newRow("wheel polygon") << polygon(star, 10002) << 0;
    }

    void regionAndAreaFollowThePlainRules()
    {
        QFETCH(ovVoidShape, shape);
        QFETCH(int, indent);
        const ovVoidPixelRect r = ovVoidShapes::pixelRect(shape.vertexRect, 0, ImageSize);
        QVERIFY(r.isValid());
        const cv::Mat region = ovVoidShapes::regionMask(shape, r, indent);
        QVERIFY(same(region, referenceRegion(shape, r, indent, false)));
        cv::Mat area;
        const int pixels = ovVoidShapes::areaPixels(shape, r, indent, &area);
        QVERIFY(same(area, referenceRegion(shape, r, indent, true)));
        QCOMPARE(pixels, cv::countNonZero(area));
        // Every white region pixel is an ROI pixel, except the ellipse's whose area is the
        // indented ellipse (the same pixels).
        QCOMPARE(cv::countNonZero(region & ~area), 0);
    }

    void turnedRectangleIndentIsEuclidean()
    {
        // At 45 degrees a band measured along the Manhattan length of the sides is only t / sqrt 2
        // wide; the void region keeps t whole pixels out.
        const ovVoidShape square = turnedRect(70, 60, 60, 60, 45);
        const ovVoidPixelRect r = ovVoidShapes::pixelRect(square.vertexRect, 0, ImageSize);
        const int t = 8;
        const cv::Mat euclid = ovVoidShapes::regionMask(square, r, t);
        const cv::Mat manhattan = ovVoidShapes::regionMask(square, r, t, ovVoidShapes::SideLength::Manhattan);
        // The square root of the pixel count is the side of the square left: 60 - 2 * 8 = 44, with
        // 2 pixels allowed for the stepped edges. Measured by Manhattan length the side is about
        // 84.9, the band shrinks to 8 / 1.414 = 5.7, and a square of about 48.7 remains.
        const double side = std::sqrt(double(cv::countNonZero(euclid)));
        QVERIFY(std::fabs(side - (60 - 2 * t)) <= 2.0);
        QVERIFY(cv::countNonZero(manhattan) > cv::countNonZero(euclid));
        // An axis-parallel rectangle is the same either way.
        const ovVoidShape upright = turnedRect(70, 60, 60, 40, 0);
        // Along an axis one of dx and dy is 0, so both lengths agree and the masks must be the
        // same.
        const ovVoidPixelRect u = ovVoidShapes::pixelRect(upright.vertexRect, 0, ImageSize);
        QVERIFY(same(ovVoidShapes::regionMask(upright, u, t),
                     ovVoidShapes::regionMask(upright, u, t, ovVoidShapes::SideLength::Manhattan)));
    }

    void diameters()
    {
        // A polygon whose vertices fit a circle of radius 9.6 has diameter 20.
        QCOMPARE(ovVoidShapes::diameter(polygon({{10, 10}, {29, 15}, {15, 12}})), 20.0);
        // A circle gives twice its radius, two circles the sum of both diameters, 10 + 14 = 24,
        // and not the 32 pixels they span together.
        QCOMPARE(ovVoidShapes::diameter(circle(50, 50, 12.5)), 25.0);
        QCOMPARE(ovVoidShapes::diameter(twoCircles({10, 10}, 5, {30, 10}, 7)), 24.0);
        // 0 means there is no diameter; the diameter criteria are then left out, as roiCriteria
        // shows.
        QCOMPARE(ovVoidShapes::diameter(ellipse(50, 50, 10, 5, 0)), 0.0);
    }

    void exactAreasAndRatiosOnEveryShape_data()
    {
        // Each shape has to hold all three patches of drawVoids around (60, 55) completely,
        // because the test expects their full pixel counts. A new row must cover columns 52 to 66
        // and rows 49 to 63.
        QTest::addColumn<ovVoidShape>("shape");
        QTest::newRow("circle") << circle(60.5, 55.5, 25);
        QTest::newRow("three-point circle") << circle(60, 55, 24, ovVoidShape::Circle3Points);
        QTest::newRow("rectangle") << turnedRect(60, 56, 50, 36, 0);
        QTest::newRow("turned rectangle") << turnedRect(60, 56, 50, 36, 20);
        QTest::newRow("LED") << turnedRect(60, 56, 50, 36, 0, ovVoidShape::LED);
        QTest::newRow("polygon") << polygon({{30, 30}, {95, 28}, {88, 90}, {60, 70}, {35, 85}});
        QTest::newRow("automatic rectangle")
            << polygon({{30, 30}, {95, 30}, {95, 85}, {30, 85}}, ovVoidShape::RectAuto);
        QTest::newRow("ellipse") << ellipse(60, 55, 32, 20, 15);
        QTest::newRow("two circles") << twoCircles({58, 55}, 22, {85, 60}, 12);
        QTest::newRow("chord") << chord(60, 55, 26, 14);
    }

    void exactAreasAndRatiosOnEveryShape()
    {
        QFETCH(ovVoidShape, shape);
        cv::Mat image(ImageSize, CV_8UC1, cv::Scalar(100));
        const std::vector<cv::Mat> voids = drawVoids(image, 60, 55);
        ovVoidRoiParameters p = plainParameters(shape);
        ovVoidRoiResult r;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(r.outcome, ovVoidRoiResult::Judged);
        const ovVoidPixelRect rect = ovVoidShapes::pixelRect(shape.vertexRect, 0, ImageSize);
        const double area = cv::countNonZero(referenceRegion(shape, rect, 0, true));
        QCOMPARE(r.roiArea, area);
        QCOMPARE(int(r.judgement.voids.size()), 3);
        double sum = 0;
        for (size_t i = 0; i < voids.size(); ++i)
        {
            const ovVoidFound& v = r.judgement.voids[i];
            const cv::Rect box = cv::boundingRect(voids[i]);
            // Voids are numbered from 1 in scan order, the order in which drawVoids returns its
            // pictures, and their boxes are in image pixels.
            QCOMPARE(v.number, int(i) + 1);
            QCOMPARE(v.area, double(cv::countNonZero(voids[i])));
            QCOMPARE(v.rect, box);
            QCOMPARE(v.areaRatio, v.area / area);
            // A void's mask holds 128 when it passes and 255 when it is NG; no criterion is set
            // here.
            QCOMPARE(cv::countNonZero(v.mask == 128), int(v.area));
            sum += v.area;
        }
        QCOMPARE(r.judgement.totalArea, sum);
        QCOMPARE(r.judgement.totalRatio, sum / area);
        const double largest =
            std::max({cv::countNonZero(voids[0]), cv::countNonZero(voids[1]), cv::countNonZero(voids[2])});
        QCOMPARE(r.judgement.largestAreaRatio, largest / area);
        QCOMPARE(r.judgement.count, 3);
        // The void picture holds exactly the void pixels.
        cv::Mat all = voids[0] | voids[1] | voids[2];
        // The void picture covers the ROI's rectangle only, so the expected one is cropped to it
        // first.
        QVERIFY(same(r.voidPixels != 0, all(rect.rect())));
        QVERIFY(!r.defective);
    }

    void boundsIncludeTheirEndValueUnrounded_data()
    {
        QTest::addColumn<bool>("legacy");
        // The shift is in percent. The ratio is near 2 percent, where neighbouring doubles are
        // less than 1e-15 apart, so 1e-12 survives the addition; a ratio rounded before the
        // comparison could turn the second and fourth rows NG.
        QTest::addColumn<double>("shift");
        QTest::addColumn<bool>("ng");
        QTest::newRow("list, lower bound at the ratio") << false << 0.0 << true;
        QTest::newRow("list, lower bound a hair above") << false << 1e-12 << false;
        QTest::newRow("single, lower bound at the ratio") << true << 0.0 << true;
        QTest::newRow("single, lower bound a hair above") << true << 1e-12 << false;
    }

    void boundsIncludeTheirEndValueUnrounded()
    {
        QFETCH(bool, legacy);
        QFETCH(double, shift);
        QFETCH(bool, ng);
        const ovVoidShape shape = circle(60.5, 55.5, 25);
        cv::Mat image(ImageSize, CV_8UC1, cv::Scalar(100));
        drawVoids(image, 60, 55);
        ovVoidRoiParameters p = plainParameters(shape);
        // A first run without criteria measures the ratio, which then serves as the bound, turned
        // from a fraction into percent.
        ovVoidRoiResult first;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, first), ovVoidRoi::Status::Ok);
        const double percent = 100.0 * first.judgement.totalRatio;
        if (legacy)
        {
            p.judge.legacy.totalRatio.use = true;
            p.judge.legacy.totalRatio.lower = ovVoidBound::at(percent + shift);
        }
        else
        {
            p.judge.conditionCount = 1;
            ovVoidCondition c;
            // -1 leaves an end open, so that only the bound set below limits the ratio.
            c.lower.fill(-1);
            c.upper.fill(-1);
            c.use[TotalAreaRatio] = true;
            c.lower[TotalAreaRatio] = percent + shift;
            p.judge.conditions = {c};
        }
        ovVoidRoiResult r;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(r.defective, ng);
        if (!legacy)
            QCOMPARE(r.judgement.matches.at(0)[TotalAreaRatio], ng);
    }

    void perVoidCriteriaAndFilter()
    {
        // Voids of 3 x 3, a disc of radius 2 and 2 x 5 pixels (drawVoids).
        const ovVoidShape shape = circle(60.5, 55.5, 25);
        cv::Mat image(ImageSize, CV_8UC1, cv::Scalar(100));
        const std::vector<cv::Mat> voids = drawVoids(image, 60, 55);
        const double a0 = cv::countNonZero(voids[0]), a1 = cv::countNonZero(voids[1]), a2 = cv::countNonZero(voids[2]);
        ovVoidRoiParameters p = plainParameters(shape);
        ovVoidRoiResult r;

        // The filter keeps a void equal to either bound and drops one beyond.
        p.judge.filterEnabled = true;
        // The same value at both ends leaves just the disc: the 9 and 10 pixels of the two
        // rectangles fall outside.
        p.judge.filterMin = ovVoidBound::at(a1);
        p.judge.filterMax = ovVoidBound::at(a1);
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(int(r.judgement.voids.size()), 1);
        QCOMPARE(r.judgement.voids[0].area, a1);
        // A default bound is open, so an enabled filter without bounds drops nothing.
        p.judge.filterMin = ovVoidBound();
        p.judge.filterMax = ovVoidBound();
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(int(r.judgement.voids.size()), 3);
        p.judge.filterEnabled = false;

        // Single condition, area "--" .. a0: only the voids up to a0 pixels are NG.
        p.judge.legacy.area.use = true;
        p.judge.legacy.area.upper = ovVoidBound::at(a0);
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QVERIFY(r.defective);
        // One entry per void. With a0 = 9 the first is true and the third, with 10 pixels, false.
        QCOMPARE(r.judgement.conditionResults, (std::vector<bool>{a0 <= a0, a1 <= a0, a2 <= a0}));
        QVERIFY(r.judgement.voids[0].ng);
        QCOMPARE(r.judgement.voids[0].mask.at<uchar>(0, 0), uchar(255));
        // Cleared so the area criterion does not take part in the runs that follow.
        p.judge.legacy = ovVoidLegacyCondition();

        // Two conditions with the width range 3..5: the 3-wide and 5-wide voids match both, and
        // carry the mark twice; the 2-wide one does not.
        ovVoidCondition c;
        c.lower.fill(-1);
        c.upper.fill(-1);
        c.use[VoidWidth] = true;
        c.lower[VoidWidth] = 3;
        c.upper[VoidWidth] = 5;
        p.judge.conditionCount = 2;
        p.judge.conditions = {c, c};
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QVERIFY(r.defective);
        QCOMPARE(r.judgement.voids[0].marks, (std::vector<ovVoidNgMark>{MarkWidth, MarkWidth}));
        QVERIFY(r.judgement.voids[2].marks.empty());
        QVERIFY(!r.judgement.voids[2].ng);
        // A count above the records held judges the records there are; a negative one nothing.
        p.judge.conditionCount = 7;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(int(r.judgement.matches.size()), 2);
        p.judge.conditionCount = -1;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QVERIFY(!r.defective);
    }

    void roiCriteria()
    {
        ovVoidJudgeParameters p;
        ovVoidJudgement j;
        // No void: a count range 0..0 is NG, 1..5 GOOD; no largest-void criterion is judged.
        p.conditionCount = 1;
        ovVoidCondition c;
        c.lower.fill(-1);
        c.upper.fill(-1);
        c.use[VoidCount] = true;
        // Both ends of a range belong to it, so 0..0 is met by a count of exactly 0.
        c.lower[VoidCount] = 0;
        c.upper[VoidCount] = 0;
        c.use[LargestAreaRatio] = true;
        p.conditions = {c};
        const cv::Mat empty = cv::Mat::zeros(20, 20, CV_8UC1);
        // Calls the judge on its own: a 0/1 picture, its origin in the image, an ROI area of 400
        // for 20 x 20 pixels and a diameter of 0, meaning none.
        QCOMPARE(ovVoidJudge::measureAndJudge(empty, {}, 400, 0, 1, p, j), ovVoidJudge::Status::Ok);
        QVERIFY(j.defective);
        // Both ends of this criterion are open, so any void would match it; with no void there is
        // nothing to match.
        QVERIFY(!j.matches[0][LargestAreaRatio]);
        p.conditions[0].lower[VoidCount] = 1;
        p.conditions[0].upper[VoidCount] = 5;
        QCOMPARE(ovVoidJudge::measureAndJudge(empty, {}, 400, 0, 1, p, j), ovVoidJudge::Status::Ok);
        QVERIFY(!j.defective);

        // Two voids of equal largest area: the one met first is the largest void.
        cv::Mat two = cv::Mat::zeros(20, 20, CV_8UC1);
        // Row 2 is met before row 8, so this square comes first although it lies further right.
        two(cv::Rect(12, 2, 2, 2)).setTo(1);
        two(cv::Rect(2, 8, 2, 2)).setTo(1);
        // A fresh condition also drops the count range of the last step, whose 1..5 the two voids
        // would meet.
        p.conditions[0] = ovVoidCondition();
        p.conditions[0].lower.fill(-1);
        p.conditions[0].upper.fill(-1);
        p.conditions[0].use[LargestAreaRatio] = true;
        QCOMPARE(ovVoidJudge::measureAndJudge(two, {}, 400, 0, 1, p, j), ovVoidJudge::Status::Ok);
        QCOMPARE(j.voids[0].marks, (std::vector<ovVoidNgMark>{MarkLargestArea}));
        QVERIFY(j.voids[1].marks.empty());
        // An ROI of area 0 gives ratios 0, never undefined.
        QCOMPARE(ovVoidJudge::measureAndJudge(two, {}, 0, 0, 1, p, j), ovVoidJudge::Status::Ok);
        QCOMPARE(j.totalRatio, 0.0);
        QCOMPARE(j.voids[0].areaRatio, 0.0);
        // Without an ROI diameter the diameter criteria are not judged.
        p.conditions[0].use[LargestDiameterRatio] = true;
        p.conditions[0].use[DiameterRatio] = true;
        p.conditions[0].use[LargestAreaRatio] = false;
        QCOMPARE(ovVoidJudge::measureAndJudge(two, {}, 400, 0, 1, p, j), ovVoidJudge::Status::Ok);
        QVERIFY(!j.defective);
        QCOMPARE(j.diameterRatio, 0.0);
        // The same criteria with a diameter of 10: their ends are open, so any ratio makes the ROI
        // NG.
        QCOMPARE(ovVoidJudge::measureAndJudge(two, {}, 400, 10, 1, p, j), ovVoidJudge::Status::Ok);
        QVERIFY(j.defective);
        QCOMPARE(j.diameterRatio, (j.voids[0].diameter + j.voids[1].diameter) / 10.0);
        // An erase mark on a void's border drops it.
        p.removedPoints = {cv::Point2d(102, 108)};
        // Erase marks are in image pixels. With the origin at (100, 100) the square at (2, 8)
        // covers (102, 108) to (103, 109) and is hit; the other one, at (112, 102), remains.
        QCOMPARE(ovVoidJudge::measureAndJudge(two, {100, 100}, 400, 10, 1, p, j), ovVoidJudge::Status::Ok);
        QCOMPARE(int(j.voids.size()), 1);
        QCOMPARE(j.voids[0].rect, cv::Rect(112, 102, 2, 2));
    }

    void labelling()
    {
        ovVoidRegions regions;
        cv::Mat b = cv::Mat::zeros(6, 8, CV_8UC1);
        b.at<uchar>(1, 5) = 1;
        b.at<uchar>(2, 6) = 1; // touches the first at a corner: one region
        b.at<uchar>(3, 1) = 1;
        b.at<uchar>(4, 1) = 1;
        b.at<uchar>(4, 0) = 1;
        b.at<uchar>(0, 7) = 255; // not a void value
        QCOMPARE(ovVoidJudge::labelRegions(b, regions), ovVoidJudge::Status::Ok);
        QCOMPARE(int(regions.regions.size()), 2);
        QCOMPARE(regions.regions[0].count, 2);
        QCOMPARE(regions.regions[0].box, cv::Rect(5, 1, 2, 2));
        // pixels is one flat list; a region owns count entries from first on, in scan order. The
        // second region thus starts with (1, 3) and goes on with row 4.
        QCOMPARE(regions.pixels[static_cast<size_t>(regions.regions[1].first)], cv::Point(1, 3));
        // Multiplying turns the 1s into 255, which is no void value, and the regions of the last
        // call must be gone.
        QCOMPARE(ovVoidJudge::labelRegions(b * 255, regions), ovVoidJudge::Status::Ok);
        QVERIFY(regions.regions.empty());
        QCOMPARE(ovVoidJudge::labelRegions(cv::Mat(4, 4, CV_16UC1), regions), ovVoidJudge::Status::BadInput);
    }

    void contourIndentKeepsTheBandOut()
    {
        const ovVoidShape shape = circle(60.5, 55.5, 25);
        cv::Mat image(ImageSize, CV_8UC1, cv::Scalar(100));
        // A void 23 to 24 pixels from the centre: inside the circle, inside a 3-pixel band.
        image(cv::Rect(59, 31, 2, 2)).setTo(200);
        // The circle's centre is pixel (60, 55). The void's pixels are 23 to 24.02 away, within
        // 25, but beyond the 25 - 3 = 22 left by the indent.
        ovVoidRoiParameters p = plainParameters(shape);
        ovVoidRoiResult r;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(int(r.judgement.voids.size()), 1);
        p.useContourIndent = true;
        p.indentThickness = 3;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(int(r.judgement.voids.size()), 0);
        // The ROI area of a circle does not follow the indent.
        QCOMPARE(r.roiArea, double(cv::countNonZero(referenceRegion(shape, r.rect, 0, true))));
    }

    void defectMaskForcesVoidNoVoidAndExclusion()
    {
        const ovVoidShape shape = circle(60.5, 55.5, 25);
        cv::Mat image(ImageSize, CV_8UC1, cv::Scalar(100));
        image(cv::Rect(50, 50, 3, 3)).setTo(200); // bright, forced to no void
        image(cv::Rect(70, 50, 3, 3)).setTo(200); // bright, excluded
        image(cv::Rect(60, 65, 4, 2)).setTo(200); // bright, left alone
        cv::Mat mask = cv::Mat::zeros(ImageSize, CV_8UC1);
        mask(cv::Rect(50, 50, 3, 3)).setTo(VoidMaskNoVoid);
        mask(cv::Rect(70, 50, 3, 3)).setTo(VoidMaskExcluded);
        mask(cv::Rect(55, 40, 4, 4)).setTo(VoidMaskVoid); // dark, forced void
        // (36, 31) is about 34 pixels from the centre, outside the radius of 25, but the rectangle
        // starts at (35, 30). A forced void there still counts.
        mask(cv::Rect(36, 31, 2, 2)).setTo(VoidMaskVoid); // outside the circle, inside its rectangle
        ovVoidRoiParameters p = plainParameters(shape);
        ovVoidRoiResult r;
        QCOMPARE(ovVoidRoi::inspect(image, mask, p, r), ovVoidRoi::Status::Ok);
        std::vector<cv::Rect> found;
        for (const ovVoidFound& v : r.judgement.voids)
            found.push_back(v.rect);
        // Rows 31, 40 and 65 give the order. The bright patches at row 50 are gone, one forced to
        // no void, one excluded.
        QCOMPARE(found,
                 (std::vector<cv::Rect>{cv::Rect(36, 31, 2, 2), cv::Rect(55, 40, 4, 4), cv::Rect(60, 65, 4, 2)}));
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(3, 3, CV_8UC1), p, r), ovVoidRoi::Status::BadInput);
    }

    void voidsAtTheImageEdgeStayInside()
    {
        cv::Mat image(ImageSize, CV_8UC1, cv::Scalar(100));
        image(cv::Rect(0, 30, 5, 6)).setTo(200); // a void cut by the left edge
        // A rectangle reaching 10 pixels beyond the left edge.
        ovVoidRoiParameters p = plainParameters(turnedRect(10, 40, 40, 30, 0));
        ovVoidRoiResult r;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        // The rectangle spans x -10 to 30; the cut moves its left side to 0 and the void is
        // reported from there.
        QCOMPARE(r.rect.left, 0);
        QCOMPARE(int(r.judgement.voids.size()), 1);
        QCOMPARE(r.judgement.voids[0].rect, cv::Rect(0, 30, 5, 6));
        QCOMPARE(r.judgement.voids[0].area, 30.0);

        // With a black border the picture grows as far as the image goes; the voids keep their
        // image positions (the border is not taken off a rectangle the image edge cut).
        image.setTo(100);
        image(cv::Rect(8, 40, 3, 3)).setTo(200);
        // Without the border the pixel rectangle starts at (3, 34). Four more pixels reach row 30,
        // but on the left 3 - 4 = -1 is clipped to 0, so the picture grew by 3 there. Taking off
        // the full 4 would place the void a column off.
        p = plainParameters(turnedRect(22, 50, 36, 30, 0));
        p.useBlackBoundary = true;
        p.blackBoundary = 4;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(r.rect.left, 0);
        QCOMPARE(r.rect.top, 34 - 4);
        QCOMPARE(int(r.judgement.voids.size()), 1);
        QCOMPARE(r.judgement.voids[0].rect, cv::Rect(8, 40, 3, 3));
    }

    void roiSizesAndBadInput()
    {
        cv::Mat image(ImageSize, CV_8UC1, cv::Scalar(200));
        ovVoidRoiResult r;
        ovVoidRoiParameters p = plainParameters(turnedRect(20, 20, 1.5, 1.5, 0)); // 2 x 2 pixels
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(r.outcome, ovVoidRoiResult::Judged);
        // 19.5 to 20 becomes pixel 19 alone. An ROI this narrow is skipped without an area, yet
        // the status is Ok, as it is for one wholly off the image; the 16-bit picture at the end
        // gives BadInput instead.
        p = plainParameters(turnedRect(19.75, 20, 0.5, 6, 0)); // 1 pixel wide
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(r.outcome, ovVoidRoiResult::Skipped);
        QVERIFY(!r.areaMeasured);
        p = plainParameters(circle(-100, -100, 10));
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(r.outcome, ovVoidRoiResult::Skipped);
        QCOMPARE(ovVoidRoi::inspect(cv::Mat(10, 10, CV_16UC1), cv::Mat(), p, r), ovVoidRoi::Status::BadInput);
    }

    void darkVoidsWithoutSmoothing()
    {
        const ovVoidShape shape = circle(60.5, 55.5, 25);
        cv::Mat image(ImageSize, CV_8UC1, cv::Scalar(100));
        image(cv::Rect(55, 50, 4, 5)).setTo(20);
        ovVoidRoiParameters p = plainParameters(shape);
        p.preparation.defectIsWhite = false;
        p.preparation.smoothSize = 0;
        p.preparation.threshold = 200; // 255 - 20 = 235 is a void, 255 - 100 = 155 is not
        ovVoidRoiResult r;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(int(r.judgement.voids.size()), 1);
        QCOMPARE(r.judgement.voids[0].area, 20.0);
    }

    void smoothingAndThreshold()
    {
        cv::Mat p(4, 4, CV_8UC1, cv::Scalar(90));
        p.rowRange(0, 2).setTo(110); // mean 100, deviation 10
        // The threshold is the mean plus the factor times the deviation: 100 + 0.5 * 10 = 105, and
        // 100 - 1.0 * 10 = 90.
        QCOMPARE(ovVoidRoi::automaticThreshold(p, 0.5), 105);
        QCOMPARE(ovVoidRoi::automaticThreshold(p, -1.0), 90);
        // A kernel of 4 and sigma 2 blur once with 5 x 5 and sigma 3.
        cv::Mat a(20, 20, CV_8UC1), b;
        cv::randu(a, 0, 255);
        a.copyTo(b);
        ovVoidPreparation prep;
        prep.defectIsWhite = true;
        prep.smoothSize = 4;
        prep.smoothSigma = 2;
        ovVoidRoi::smooth(a, prep);
        cv::GaussianBlur(b, b, cv::Size(5, 5), 3, 0, cv::BORDER_REFLECT_101);
        QVERIFY(same(a, b));
        // A pixel equal to the threshold is no void; one above it is.
        cv::Mat image(ImageSize, CV_8UC1, cv::Scalar(100));
        // at takes row and column, so these pixels are (60, 55) and (50, 55); the threshold of 150
        // is exceeded by the second alone.
        image.at<uchar>(55, 60) = 150;
        image.at<uchar>(55, 50) = 151;
        ovVoidRoiParameters q = plainParameters(circle(60.5, 55.5, 25));
        ovVoidRoiResult r;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), q, r), ovVoidRoi::Status::Ok);
        QCOMPARE(int(r.judgement.voids.size()), 1);
        QCOMPARE(r.judgement.voids[0].rect, cv::Rect(50, 55, 1, 1));
    }

    void flatteningRemovesTheBackgroundSlope()
    {
        cv::Mat image(100, 160, CV_8UC1);
        for (int x = 0; x < image.cols; ++x)
            image.col(x).setTo(60 + x * 120 / 159);
        cv::Mat voidMask = cv::Mat::zeros(image.size(), CV_8UC1);
        cv::circle(voidMask, cv::Point(80, 50), 4, cv::Scalar(255), cv::FILLED);
        // At column 80 the ground is 120, so the void there reaches 170, less than the ground's
        // 180 at the right edge: no single threshold separates it before flattening.
        cv::add(image, cv::Scalar(50), image, voidMask);
        cv::Mat global = image.clone();
        QVERIFY(!gFlattenBackground(global, 15).empty());
        double lo = 0, hi = 0;
        // The window lies above the void. Its ground runs from 97 to 142 before flattening, 45
        // grey levels, and may keep 12.
        cv::minMaxLoc(global(cv::Rect(50, 10, 60, 20)), &lo, &hi);
        QVERIFY2(hi - lo <= 12, qPrintable(QString::number(hi - lo)));
        QVERIFY(global.at<uchar>(50, 80) > hi + 30);
        cv::Mat untouched = image.clone();
        QVERIFY(gFlattenBackground(untouched, 0.5).empty());
        QVERIFY(same(untouched, image));

        // The local flattening of a circle ROI: the slope goes, the void stays.
        cv::Mat local = image.clone();
        const ovVoidShape shape = circle(80, 50, 45);
        QVERIFY(ovVoidFlatten::flattenBackgroundLocal(local, shape, cv::Point(0, 0), {0, 255, 20, 0}));
        cv::minMaxLoc(local(cv::Rect(60, 20, 40, 10)), &lo, &hi);
        QVERIFY2(hi - lo <= 8, qPrintable(QString::number(hi - lo)));
        QVERIFY(local.at<uchar>(50, 80) > hi + 30);
        // The weight mask: pixels beyond r - 1 of the centre and outside the grey range take no part.
        const cv::Mat weights = ovVoidFlatten::localWeightMask(image, shape, cv::Point(0, 0), {0, 150, 20, 0});
        // 0 marks a pixel that takes part and 255 one that does not. Column 70 has grey 112,
        // within 0 to 150, and lies about 9 pixels from the centre (79, 49).
        QCOMPARE(weights.at<float>(50, 70), 0.0f);
        QCOMPARE(weights.at<float>(50, 79 + 45), 255.0f);
        QCOMPARE(weights.at<float>(50, 80), 255.0f); // the void is brighter than 150
        // Other shapes let every pixel take part.
        QCOMPARE(
            cv::countNonZero(ovVoidFlatten::localWeightMask(image, ellipse(80, 50, 40, 20, 0), {}, {0, 10, 20, 0})), 0);
    }

    void flatteningStage()
    {
        // With flattening on, dark pixels below "from" are repaired and no pixel ends at 0.
        cv::Mat image(ImageSize, CV_8UC1, cv::Scalar(120));
        image(cv::Rect(50, 50, 2, 2)).setTo(5);
        ovVoidRoiParameters p = plainParameters(circle(60.5, 55.5, 25));
        p.preparation.useFlattening = true;
        p.preparation.flattenAlgorithm = 7; // no flattening, the repair and the added 1 still apply
        // The patch of 5 lies below this and is repaired; left alone it would be a hole in the
        // void.
        p.preparation.flattenFrom = 50;
        p.preparation.flattenTo = 255;
        p.preparation.threshold = 119;
        ovVoidRoiResult r;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        // Every pixel became 121 or so: above the threshold, the whole circle is one void.
        QCOMPARE(int(r.judgement.voids.size()), 1);
        QCOMPARE(r.judgement.voids[0].area, r.roiArea);
    }

    void ballsOfABgaRobot()
    {
        // Dark balls with bright voids of known size; the robot's own type has no region.
        cv::Mat image(ImageSize, CV_8UC1, cv::Scalar(200));
        ovVoidRoiParameters p;
        p.shape.typeId = 101;
        p.shape.vertexRect = cv::Rect2d(10, 10, 110, 90);
        // Makes inspect judge the area inside each pin's contour. The ground of 200 is above the
        // threshold of 100 as well, but lies outside the six ball contours and so is no void.
        p.insidePins = true;
        p.preparation.defectIsWhite = true;
        p.preparation.threshold = 100;
        std::vector<double> voidAreas;
        int id = 1;
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
            {
                const cv::Point c(35 + col * 30, 35 + row * 35);
                cv::circle(image, c, 10, cv::Scalar(60), cv::FILLED);
                // Sides of 1 to 6 give voids of 2, 4, 6, 8, 10 and 12 pixels, so a mixed-up ball
                // shows in its area.
                const int side = 1 + row * 3 + col;
                image(cv::Rect(c.x - 2, c.y - 2, side, 2)).setTo(180);
                voidAreas.push_back(2.0 * side);
                ovVoidPin pin;
                pin.id = id++;
                // 24 points at 15 degree steps, 8 pixels out and thus inside the ball's radius of
                // 10. The + 1 makes up for the shift between coordinates and pixels described at
                // local.
                for (int k = 0; k < 24; ++k)
                    pin.contour.emplace_back(c.x + 1 + 8.0 * std::cos(k * M_PI / 12),
                                             c.y + 1 + 8.0 * std::sin(k * M_PI / 12));
                p.pins.push_back(pin);
            }
        // Three points are too few for a contour that is judged; the pin still gets its entry in
        // the results, which keeps them aligned with the pins.
        ovVoidPin few;
        few.contour = {{20, 20}, {22, 20}, {22, 22}};
        p.pins.push_back(few);
        ovVoidRoiResult r;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(int(r.pins.size()), 7);
        QVERIFY(!r.pins[6].judged);
        double voids = 0, area = 0;
        int number = 1;
        for (int i = 0; i < 6; ++i)
        {
            const ovVoidPinResult& b = r.pins[static_cast<size_t>(i)];
            QVERIFY(b.judged);
            QCOMPARE(int(b.judgement.voids.size()), 1);
            QCOMPARE(b.judgement.totalArea, voidAreas[static_cast<size_t>(i)]);
            // Numbers run on from one ball to the next and do not restart at 1.
            QCOMPARE(b.judgement.voids[0].number, number++);
            QCOMPARE(b.judgement.roiArea, b.area);
            QCOMPARE(b.offset, b.rect.tl() - cv::Point(r.rect.left, r.rect.top));
            voids += b.judgement.totalArea;
            area += b.area;
        }
        // The ratio over all balls divides summed pixels, 42 of void, by summed ball areas; it is
        // not the mean of the six ratios.
        QCOMPARE(r.pinsRatio, voids / area);
        QCOMPARE(cv::countNonZero(r.voidPixels), int(voids));
        // A ball judged NG makes the ROI NG.
        p.judge.legacy.area.use = true;
        // 12 is the size of the sixth ball's void, which is NG as the bound includes its end; the
        // first ball has 2.
        p.judge.legacy.area.lower = ovVoidBound::at(12);
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QVERIFY(r.defective);
        QVERIFY(!r.pins[0].judgement.defective);
        QVERIFY(r.pins[5].judgement.defective);
    }

    void emptyLedIsNoObject_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("templateBackground");
        QTest::addColumn<bool>("noObject");
        QTest::addColumn<double>("difference");
        QTest::newRow("part present") << 60 << 180 << false << 0.0;
        // 178 against a ground of 180 differs by 2, less than the meanMin of 7, so the place looks
        // empty.
        QTest::newRow("part missing") << 178 << 180 << true << 2.0;
        // The ground of 180 is 80 away from the template's 100, more than the meanMax of 50. In
        // the first row the ground equals the template and the part is 120 away from the ground,
        // so the part is found.
        QTest::newRow("background differs from the template") << 60 << 100 << true << 80.0;
    }

    void emptyLedIsNoObject()
    {
        QFETCH(int, part);
        QFETCH(int, templateBackground);
        QFETCH(bool, noObject);
        QFETCH(double, difference);
        cv::Mat image(ImageSize, CV_8UC1, cv::Scalar(180));
        image(cv::Rect(39, 39, 41, 31)).setTo(part); // the LED's pixel rectangle
        ovVoidRoiParameters p = plainParameters(turnedRect(60, 55, 40, 30, 0, ovVoidShape::LED));
        p.preparation.defectIsWhite = false;
        // Inverted, the grey values are at most 255 - 60 = 195, below 250, so no void arises and
        // an NG verdict can come from the verification alone.
        p.preparation.threshold = 250;
        p.verification.enabled = true;
        // The rectangle leaves a margin around the LED, which covers columns 39 to 79 and rows 39
        // to 69; the template has the same 60 x 50 pixels.
        p.verification.cornerRect = cv::Rect(30, 30, 60, 50);
        p.verification.templateBackground = cv::Mat(50, 60, CV_8UC1, cv::Scalar(templateBackground));
        p.verification.meanMin = 7;
        p.verification.meanMax = 50;
        ovVoidRoiResult r;
        QCOMPARE(ovVoidRoi::inspect(image, cv::Mat(), p, r), ovVoidRoi::Status::Ok);
        QCOMPARE(r.outcome == ovVoidRoiResult::NoObject, noObject);
        QCOMPARE(r.defective, noObject);
        if (noObject)
        {
            QVERIFY(std::fabs(r.noObjectDifference - difference) < 1e-9);
            QVERIFY(r.judgement.voids.empty());
        }
    }

    void maskTools()
    {
        cv::Mat mask = cv::Mat::zeros(ImageSize, CV_8UC1);
        // A rectangle narrower than 3 pixels marks nothing; a circle its disc.
        ovVoidMaskTools::markEntireArea(mask, turnedRect(20, 20, 2, 10, 0), cv::Rect2d(19, 15, 2, 10));
        QCOMPARE(cv::countNonZero(mask), 0);
        ovVoidMaskTools::markEntireArea(mask, turnedRect(20, 20, 10, 10, 0), cv::Rect2d(15, 15, 10, 10));
        QCOMPARE(cv::countNonZero(mask == VoidMaskVoid), 100);
        // A two-circle shape marks nothing, so the count stays at the rectangle's 100.
        ovVoidMaskTools::markEntireArea(mask, twoCircles({60, 60}, 5, {70, 60}, 5), {});
        QCOMPARE(cv::countNonZero(mask == VoidMaskVoid), 100);
        // The segmented part of a tool: bright pixels become 1, the rest of its rectangle 2.
        cv::Mat image(ImageSize, CV_8UC1, cv::Scalar(100));
        image(cv::Rect(82, 42, 4, 4)).setTo(200);
        ovVoidPreparation prep;
        prep.defectIsWhite = true;
        prep.threshold = 150;
        ovVoidMaskTools::Segmentation s;
        QVERIFY(ovVoidMaskTools::segment(image, circle(85.5, 45.5, 10), prep, s));
        ovVoidMaskTools::markSegmentedVoid(mask, s);
        QCOMPARE(cv::countNonZero(mask == VoidMaskVoid), 116);
        cv::Mat noVoid = cv::Mat::zeros(ImageSize, CV_8UC1);
        ovVoidMaskTools::markSegmentedNoVoid(noVoid, s);
        // The bright pixels stay out of the no-void code, while the rest of the rectangle gets it,
        // corners outside the circle included.
        QCOMPARE(cv::countNonZero(noVoid == VoidMaskNoVoid), s.rect.width() * s.rect.height() - 16);
        // Exclusion keeps forced codes when asked to.
        ovVoidMaskTools::markExcluded(mask, circle(85.5, 45.5, 10), 0, true);
        QCOMPARE(cv::countNonZero(mask(cv::Rect(82, 42, 4, 4)) == VoidMaskVoid), 16);
        ovVoidMaskTools::markExcluded(mask, circle(85.5, 45.5, 10), 0, false);
        QCOMPARE(cv::countNonZero(mask(cv::Rect(82, 42, 4, 4)) == VoidMaskExcluded), 16);
    }

    void defectLayer()
    {
        cv::Mat ng(4, 4, CV_8UC1, cv::Scalar(255));
        cv::Mat good(4, 4, CV_8UC1, cv::Scalar(128));
        // Overlapping voids: the first placed wins.
        const cv::Mat layer =
            ovVoidLayer::voidLayer(cv::Size(20, 10), {{{2, 2}, ng}, {{4, 4}, good}, {{18, 8}, good}}, false);
        QCOMPARE(layer.at<uchar>(4, 4), uchar(255));
        QCOMPARE(layer.at<uchar>(7, 7), uchar(128));
        QCOMPARE(layer.at<uchar>(9, 19), uchar(128)); // cut at the image edge
        // The first piece shows all 16 pixels, the second loses the 2 x 2 overlap and shows 12,
        // and the third keeps the 2 x 2 inside the image.
        QCOMPARE(cv::countNonZero(layer), 16 + 12 + 4);
        // Edges only: the filled void becomes its outline, the inside transparent.
        cv::Mat big(9, 9, CV_8UC1, cv::Scalar(255));
        const cv::Mat edges = ovVoidLayer::voidLayer(cv::Size(20, 20), {{{5, 5}, big}}, true);
        QCOMPARE(edges.at<uchar>(9, 9), uchar(0));
        QVERIFY(cv::countNonZero(edges == 255) > 0);
        QCOMPARE(cv::countNonZero(edges != 0), cv::countNonZero(edges == 255));
        // Colours: forced no-void pixels faint cyan, voids in their class's colour.
        cv::Mat defects = cv::Mat::zeros(layer.size(), CV_8UC1);
        defects.at<uchar>(0, 0) = VoidMaskNoVoid;
        // This pixel is also covered by the NG piece, whose colour wins over the cyan.
        defects.at<uchar>(2, 2) = VoidMaskNoVoid;
        // The colours go in as R, G, B, A and come out as B, G, R, A: (255, 0, 0, 128) is read
        // back as (0, 0, 255, 128) for an NG void.
        const ovVoidLayer::Colours colours{cv::Vec4b(255, 0, 0, 128), cv::Vec4b(0, 255, 0, 64)};
        // The old content of 7 must vanish; a pixel that nothing covers ends as 0 in all four
        // channels.
        cv::Mat over(layer.size(), CV_8UC4, cv::Scalar::all(7));
        QVERIFY(ovVoidLayer::render({{{2, 2}, ng}, {{4, 4}, good}, {{18, 8}, good}}, defects, false, colours, over));
        QCOMPARE(over.at<cv::Vec4b>(0, 0), cv::Vec4b(255, 255, 0, 32));
        QCOMPARE(over.at<cv::Vec4b>(2, 2), cv::Vec4b(0, 0, 255, 128));
        QCOMPARE(over.at<cv::Vec4b>(7, 7), cv::Vec4b(0, 255, 0, 64));
        QCOMPARE(over.at<cv::Vec4b>(0, 10), cv::Vec4b(0, 0, 0, 0));
        // The outlines drawn on the voids' part of the image are those of the whole image.
        cv::Mat outlined(20, 20, CV_8UC4);
        QVERIFY(ovVoidLayer::render({{{5, 5}, big}}, cv::Mat(), true, colours, outlined));
        std::vector<cv::Mat> channels;
        cv::split(outlined, channels);
        QCOMPARE(cv::countNonZero(channels[3]), cv::countNonZero(edges));
        cv::Mat grey(4, 4, CV_8UC1);
        QVERIFY(!ovVoidLayer::render({}, cv::Mat(), false, colours, grey));
    }

    // The labelling against OpenCV's on random pictures: narrow, wide and tall ones, and ones
    // whose regions join from several sides.
    void labellingMatchesOpenCv_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<bool>("dense");
        QTest::newRow("one pixel") << 1 << 1 << 1u << true;
        QTest::newRow("one row") << 1 << 301 << 2u << true;
        QTest::newRow("one column") << 257 << 1 << 3u << true;
        QTest::newRow("two rows") << 2 << 300 << 4u << true;
        QTest::newRow("sparse") << 61 << 67 << 5u << false;
        QTest::newRow("dense") << 64 << 64 << 6u << true;
        QTest::newRow("wide") << 23 << 1031 << 7u << true;
        QTest::newRow("tall") << 517 << 19 << 8u << false;
    }

    void labellingMatchesOpenCv()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(unsigned, seed);
        QFETCH(bool, dense);
        // Dense pictures are about half void pixels, sparse ones a sixth; both draw from 255 too,
        // which must not be taken for a void.
        const cv::Mat b =
            randomPicture(cv::Size(cols, rows), seed,
                          dense ? std::vector<uchar>{0, 1, 1, 255} : std::vector<uchar>{0, 0, 0, 0, 1, 255});
        const std::vector<std::vector<cv::Point>> expected = referenceRegions(b);
        ovVoidRegions regions;
        QCOMPARE(ovVoidJudge::labelRegions(b, regions), ovVoidJudge::Status::Ok);
        QCOMPARE(regions.regions.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            const ovVoidRegion& r = regions.regions[i];
            QCOMPARE(r.count, static_cast<int>(expected[i].size()));
            QCOMPARE(r.box, cv::boundingRect(expected[i]));
            const std::vector<cv::Point> pixels(regions.pixels.begin() + r.first,
                                                regions.pixels.begin() + r.first + r.count);
            QCOMPARE(pixels, expected[i]);
        }
        // A spiral is one region, however often its arms meet the scan anew.
        cv::Mat spiral = cv::Mat::zeros(41, 41, CV_8UC1);
        // Draws ten one-pixel frames, each two pixels further in than the last: k = 1 starts at 2
        // with a side of 37, k = 9 at 18 with a side of 5. A line of zeros lies between
        // neighbours, and the expected count comes from the reference.
        for (int k = 0; k < 10; ++k)
            cv::rectangle(spiral, cv::Rect(2 * k, 2 * k, 41 - 4 * k, 41 - 4 * k), cv::Scalar(1), 1, cv::LINE_4);
        QCOMPARE(ovVoidJudge::labelRegions(spiral, regions), ovVoidJudge::Status::Ok);
        QCOMPARE(regions.regions.size(), referenceRegions(spiral).size());
    }

    // The overrides against the per-pixel rules, with and without a region or a defect mask.
    void overridesFollowThePlainRules()
    {
        const cv::Size size(97, 13);
        const cv::Mat voids = randomPicture(size, 11, {0, 1});
        const cv::Mat region = randomPicture(size, 12, {0, 255, 255, 1});
        const cv::Mat overrides = randomPicture(size, 13, {0, 0, 0, 1, 2, 3, 255});
        // An empty matrix stands for no region or no defect mask, so four combinations run on the
        // same voids.
        for (const cv::Mat& r : {region, cv::Mat()})
            for (const cv::Mat& o : {overrides, cv::Mat()})
            {
                cv::Mat out = voids.clone();
                ovVoidRoi::applyOverrides(out, r, o);
                QCOMPARE(cv::countNonZero(out != referenceOverrides(voids, r, o)), 0);
            }
    }

    // The weight mask's grey range saturates to 0..255 as an 8-bit range test does.
    void weightMaskGreyRange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("inside") << 40 << 200;
        QTest::newRow("below and above") << -5 << 300;
        QTest::newRow("both above") << 300 << 400;
        QTest::newRow("both below") << -20 << -3;
        QTest::newRow("upside down") << 200 << 40;
        QTest::newRow("one value") << 0 << 0;
    }

    void weightMaskGreyRange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        cv::Mat image = randomPicture(cv::Size(70, 50), 21, {0, 1, 40, 100, 200, 254, 255});
        const ovVoidShape shape = circle(35, 25, 30);
        const cv::Mat weights = ovVoidFlatten::localWeightMask(image, shape, cv::Point(0, 0), {from, to, 20, 0});
        cv::Mat taking = cv::Mat::zeros(image.size(), CV_8UC1), inRange;
        // The reference disc has its centre at (35 - 1, 25 - 1) and the radius 30 - 1 = 29, the
        // shape's coordinates taken to pixels and the rim left out.
        ovVoidShapes::fillDisc(taking, cv::Point(34, 24), 29.0, false, 255);
        cv::inRange(image, cv::Scalar(from), cv::Scalar(to), inRange);
        taking &= inRange;
        // Starts with all pixels taking part at weight 0 and sets 255 where the disc or the range
        // leaves one out.
        cv::Mat expected = cv::Mat::zeros(image.size(), CV_32FC1);
        expected.setTo(255.0f, taking == 0);
        QCOMPARE(cv::countNonZero(weights != expected), 0);
    }

    // A picture rendered again over its last rendering, clearing only what that drew, is the
    // picture rendered afresh: voids moved, gone, overlapping, cut at the edge, of other values,
    // over forced no-void pixels, and as outlines.
    void defectLayerRenderedAgain()
    {
        const cv::Size size(60, 40);
        const ovVoidLayer::Colours colours{cv::Vec4b(255, 0, 0, 128), cv::Vec4b(0, 255, 0, 64)};
        cv::Mat ng(5, 6, CV_8UC1, cv::Scalar(255)), good(4, 4, CV_8UC1, cv::Scalar(128));
        cv::Mat odd(3, 7, CV_8UC1, cv::Scalar(7));
        good.at<uchar>(1, 1) = 0;
        cv::Mat none = cv::Mat::zeros(size, CV_8UC1), defects = none.clone();
        defects(cv::Rect(10, 5, 20, 6)).setTo(VoidMaskNoVoid);
        defects.at<uchar>(30, 50) = VoidMaskNoVoid;
        struct Frame
        {
            std::vector<ovVoidLayer::Piece> pieces;
            cv::Mat defects;
            bool edges;
        };
        // The order counts, as each frame is rendered over the one before. The second has a piece
        // at (-2, -1), of which 4 x 4 pixels lie in the image, and the fifth has nothing to draw
        // and must leave a clear picture.
        const std::vector<Frame> frames = {
            {{{{2, 2}, ng}, {{5, 4}, good}, {{57, 38}, good}}, defects, false},
            {{{{12, 6}, odd}, {{14, 5}, ng}, {{-2, -1}, ng}}, defects, false},
            {{{{30, 20}, good}, {{31, 21}, odd}}, none, false},
            {{{{20, 10}, ng}, {{23, 12}, good}}, defects, true},
            {{}, none, false},
            {{{{40, 30}, ng}}, defects, false},
            {{{{0, 0}, good}, {{56, 36}, ng}}, none, true},
            {{{{8, 4}, good}}, none, false},
        };
        // The test never refills this picture; anything left over from an earlier frame shows up
        // against fresh, which starts from a full fill each time.
        cv::Mat again(size, CV_8UC4, cv::Scalar::all(99));
        // render clears the rectangles listed and replaces the list with what it has drawn, so one
        // list must accompany the same picture through all frames. It starts with the whole
        // picture because the 99s belong to no rendering.
        std::vector<cv::Rect> painted{cv::Rect(cv::Point(), size)};
        for (size_t i = 0; i < frames.size(); ++i)
        {
            const Frame& f = frames[i];
            cv::Mat fresh(size, CV_8UC4, cv::Scalar::all(99));
            QVERIFY(ovVoidLayer::render(f.pieces, f.defects, f.edges, colours, fresh));
            QVERIFY(ovVoidLayer::render(f.pieces, f.defects, f.edges, colours, again, &painted));
            cv::Mat difference;
            cv::absdiff(fresh, again, difference);
            QVERIFY2(cv::countNonZero(difference.reshape(1)) == 0, qPrintable(QString::number(i)));
        }
        // The pieces last to first give what the layer of first-come pieces gives.
        cv::Mat fresh(size, CV_8UC4);
        const std::vector<ovVoidLayer::Piece> pieces = frames[1].pieces;
        QVERIFY(ovVoidLayer::render(pieces, defects, false, colours, fresh));
        const cv::Mat layer = ovVoidLayer::voidLayer(size, pieces, false);
        // Column 14 of row 6 lies under both pieces, and the first one, columns 12 to 18 with
        // value 7, takes it.
        QCOMPARE(layer.at<uchar>(6, 14), uchar(7));
        QCOMPARE(fresh.at<cv::Vec4b>(6, 14), cv::Vec4b(255, 255, 0, 32)); // the odd value shows the cyan beneath
        QCOMPARE(fresh.at<cv::Vec4b>(6, 19), cv::Vec4b(0, 0, 255, 128));  // the NG piece beyond the odd one
    }
};

// A matrix made zeroed by the system reads zero everywhere, of any size, and behaves as one
// OpenCV made: views and copies share it, written places keep what was written, and it is given
// back when the last holder lets go.
void tst_voidimaging::zeroedMatrixIsZeroAndSharedAsAnyOther_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("type");
    QTest::newRow("one pixel") << 1 << 1 << CV_8UC1;
    QTest::newRow("mask of a large board") << 3000 << 2000 << CV_8UC1;
    QTest::newRow("four channels") << 517 << 333 << CV_8UC4;
}

void tst_voidimaging::zeroedMatrixIsZeroAndSharedAsAnyOther()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, type);
    cv::Mat made = ovVoidZeroed::matrix(cv::Size(cols, rows), type);
    QCOMPARE(made.rows, rows);
    QCOMPARE(made.cols, cols);
    QCOMPARE(made.type(), type);
    QVERIFY(made.isContinuous());
    QCOMPARE(cv::countNonZero(made.reshape(1)), 0);
    cv::Mat shared = made;
    cv::Mat view = made(cv::Rect(cols / 2, rows / 2, 1, 1));
    view.setTo(cv::Scalar::all(7));
    // The write through the view shows in shared: one pixel is non-zero in each of its channels, 1
    // for a mask and 4 for four channels.
    QCOMPARE(cv::countNonZero(shared.reshape(1)), made.channels());
    const cv::Mat copy = made.clone();
    // Lets go of one holder of three; shared and view keep the memory alive.
    made.release();
    QCOMPARE(cv::countNonZero(shared.reshape(1)), shared.channels());
    // After this the view alone holds the memory, although it covers a single pixel of it; the
    // clone has pixels of its own.
    shared.release();
    QCOMPARE(cv::countNonZero(view.reshape(1)), view.channels());
    QCOMPARE(cv::countNonZero(copy.reshape(1)), copy.channels());
    // A matrix made again from one of these takes memory of its own.
    cv::Mat again = ovVoidZeroed::matrix(cv::Size(cols, rows), type);
    // One row more does not fit the present size, so create has to let the memory go and allocate
    // anew.
    again.create(rows + 1, cols, type);
    QCOMPARE(again.rows, rows + 1);
}

QTEST_APPLESS_MAIN(tst_voidimaging)
#include "tst_voidimaging.moc"
