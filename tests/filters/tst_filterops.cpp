// The image filters' pixel operations against references computed directly (plain loops or the
// plain OpenCV call the operation is defined by), on 8- and 16-bit fixtures.
#include "filters/imaging/ovFilterOps.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <cmath>

using ovFilterOps::Status;
Q_DECLARE_METATYPE(cv::Mat)

namespace {
// Fills the whole range of the depth; the upper bound is exclusive, so 65536 allows values up to
// 65535. With the default seed, calls for the same type and size give the same pixels in each
// test.
cv::Mat randomImage(int type, int rows = 61, int cols = 77, uint64 seed = 7)
{
    cv::Mat m(rows, cols, type);
    cv::RNG rng(seed);
    const double top = CV_MAT_DEPTH(type) == CV_16U ? 65536.0 : CV_MAT_DEPTH(type) == CV_16S ? 32768.0 : 256.0;
    const double bottom = CV_MAT_DEPTH(type) == CV_16S ? -32768.0 : 0.0;
    rng.fill(m, cv::RNG::UNIFORM, cv::Scalar::all(bottom), cv::Scalar::all(top));
    return m;
}

// Exact equality, with no tolerance. Size and type are compared first because absdiff throws on
// matrices that do not match.
bool same(const cv::Mat& a, const cv::Mat& b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return false;
    cv::Mat d;
    // countNonZero takes one channel only, so the channels are laid side by side. A signed 16-bit
    // difference may saturate, but it can never saturate to 0.
    cv::absdiff(a.reshape(1), b.reshape(1), d);
    return cv::countNonZero(d) == 0;
}

// Runs f on each channel value and clamps the result to lo..hi. The final cast cuts off fractions,
// so f has to do any rounding itself. Parameters travel through ctx, since a plain function
// pointer cannot carry captures.
template <typename T> cv::Mat perValue(const cv::Mat& src, double (*f)(double, void*), void* ctx, double lo, double hi)
{
    cv::Mat out(src.size(), src.type());
    // Channels are counted as extra columns, so one loop serves grey, colour and alpha images
    // alike.
    const int n = src.cols * src.channels();
    for (int r = 0; r < src.rows; ++r)
        for (int c = 0; c < n; ++c)
        {
            // The clamp comes before the cast because converting a double outside the range of T
            // to an integer is undefined.
            const double v = std::min(std::max(f(src.ptr<T>(r)[c], ctx), lo), hi);
            out.ptr<T>(r)[c] = static_cast<T>(v);
        }
    return out;
}

// Window min/max midpoint threshold by brute force over the clipped window.
template <typename T> cv::Mat bernsenReference(const cv::Mat& src, int r, int limit, int half, int full)
{
    cv::Mat out(src.size(), src.type());
    for (int y = 0; y < src.rows; ++y)
        for (int x = 0; x < src.cols; ++x)
        {
            // The starting values lie outside what 8- and 16-bit unsigned pixels can exceed. The
            // window contains at least its own pixel, so both are replaced or equalled even at
            // radius 0.
            int g = 0, h = 1 << 30;
            // Near the border the window is cut off, not padded: the corner pixel at radius 1 sees
            // 4 values, not 9.
            for (int yy = std::max(0, y - r); yy <= std::min(src.rows - 1, y + r); ++yy)
                for (int xx = std::max(0, x - r); xx <= std::min(src.cols - 1, x + r); ++xx)
                {
                    g = std::max<int>(g, src.at<T>(yy, xx));
                    h = std::min<int>(h, src.at<T>(yy, xx));
                }
            const int mid = (g + h) / 2;
            const int v = src.at<T>(y, x);
            // A window with enough contrast compares the pixel with the midpoint; a flat one is
            // decided by the midpoint alone. With values 10 and 40 and a limit of 30, mid is 25,
            // so 10 gives 0 and 40 gives full. A value equal to the midpoint counts as full.
            out.at<T>(y, x) = static_cast<T>((g - h >= limit) ? (v < mid ? 0 : full) : (mid < half ? 0 : full));
        }
    return out;
}
} // namespace

// The tests share no state: each one builds its own matrices and can run alone. QtTest pairs a
// slot ending in _data with the test of the same name and runs that test once for each row, so the
// two names have to stay in step.
class tst_FilterOps : public QObject
{
    Q_OBJECT

private slots:
    void contrastMatchesRoundedSaturatedFormula_data();
    void contrastMatchesRoundedSaturatedFormula();
    void contrastEdgeValues();
    void curvesIdentityAndLookup();
    void curvesMatchSplineTable_data();
    void curvesMatchSplineTable();
    void curvesRefuseBadCurves();
    void gaussianMakesSizeAndSigmaOdd_data();
    void gaussianMakesSizeAndSigmaOdd();
    void invertAndSharpenMatchOpenCv_data();
    void invertAndSharpenMatchOpenCv();
    void thresholdTypes_data();
    void thresholdTypes();
    void edgeDetectionOf16Bit();
    void geometryMatchesWarps_data();
    void geometryMatchesWarps();
    void geometryRefusesEmptyResults();
    void localThresholdMatchesBruteForce_data();
    void localThresholdMatchesBruteForce();
    void localThresholdContrastLimit();
    void comparisonAndPreviewSource();
    void thumbnailSizeAndStretch_data();
    void thumbnailSizeAndStretch();
    void sobelEdgesKeepNegativeGradients();
    void rangeMirrorStretchAndConversion();
    void rotationsByWholeDegrees();
};

void tst_FilterOps::contrastMatchesRoundedSaturatedFormula_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    // The negative offset pushes dark pixels below 0: a value of 5 gives 6.85 - 12.5 = -5.65 and
    // is clamped to 0.
    QTest::newRow("8-bit") << CV_8UC1 << 1.37 << -12.5;
    // This pair produces exact halves, where the rounding rule shows: 2 gives 1.5 and 4 gives 2.5,
    // and both become 2.
    QTest::newRow("8-bit colour") << CV_8UC3 << 0.5 << 0.5;
    QTest::newRow("8-bit with alpha") << CV_8UC4 << 2.0 << 3.0;
    // Both ends are clamped here: 500 gives -50.5 and becomes 0, while 65535 gives far more than
    // 65535.
    QTest::newRow("16-bit") << CV_16UC1 << 1.9 << -1000.5;
    // A negative factor reverses the order of the values but stays within the signed range, from
    // about -24565 up to 24586.
    QTest::newRow("16-bit signed") << CV_16SC1 << -0.75 << 10.0;
}

void tst_FilterOps::contrastMatchesRoundedSaturatedFormula()
{
    QFETCH(int, type);
    QFETCH(double, a);
    QFETCH(double, b);
    const cv::Mat src = randomImage(type);
    cv::Mat out;
    QCOMPARE(ovFilterOps::contrast(src, out, a, b), Status::Ok);
    double ab[2] = {a, b};
    // The lambda captures nothing, which is what lets it convert to the function pointer that
    // perValue takes.
    auto f = [](double v, void* c) {
        const double* p = static_cast<double*>(c);
        return std::nearbyint(v * p[0] + p[1]); // default rounding: halves to even
    };
    cv::Mat ref;
    // The choice goes by depth and not by full type, so the colour and alpha rows share the 8-bit
    // limits.
    switch (CV_MAT_DEPTH(type))
    {
    case CV_8U:
        ref = perValue<uchar>(src, f, ab, 0, 255);
        break;
    case CV_16U:
        ref = perValue<ushort>(src, f, ab, 0, 65535);
        break;
    default:
        ref = perValue<short>(src, f, ab, -32768, 32767);
        break;
    }
    QVERIFY(same(out, ref));
    // In place gives the same.
    cv::Mat inPlace = src.clone();
    // Input and output are the same matrix here, so the operation must not depend on source pixels
    // it has already overwritten.
    QCOMPARE(ovFilterOps::contrast(inPlace, inPlace, a, b), Status::Ok);
    QVERIFY(same(inPlace, ref));
}

void tst_FilterOps::contrastEdgeValues()
{
    cv::Mat out;
    QCOMPARE(ovFilterOps::contrast(cv::Mat(1, 1, CV_8UC1, cv::Scalar(200)), out, 1.5, 10), Status::Ok);
    // 200 * 1.5 + 10 = 310 is cut to 255 in 8 bits, while the 16-bit pixel below keeps 310.
    QCOMPARE(int(out.at<uchar>(0)), 255);
    QCOMPARE(ovFilterOps::contrast(cv::Mat(1, 1, CV_16UC1, cv::Scalar(200)), out, 1.5, 10), Status::Ok);
    QCOMPARE(int(out.at<ushort>(0)), 310);
    const cv::Mat halves = (cv::Mat_<uchar>(1, 2) << 3, 2);
    QCOMPARE(ovFilterOps::contrast(halves, out, 1.0, 0.5), Status::Ok);
    // 3.5 rounds to 4 and 2.5 to 2, halves to even; rounding halves up would give 3 for the
    // second.
    QCOMPARE(int(out.at<uchar>(0)), 4);
    QCOMPARE(int(out.at<uchar>(1)), 2);
    // The same matrix is the output of the three refused calls that follow. Its 9 at the end shows
    // that a wrong type, an empty input and a parameter that is not a number write nothing.
    cv::Mat untouched(1, 1, CV_8UC1, cv::Scalar(9));
    QCOMPARE(ovFilterOps::contrast(cv::Mat(1, 1, CV_32FC1, cv::Scalar(1)), untouched, 2, 0), Status::UnsupportedType);
    QCOMPARE(ovFilterOps::contrast(cv::Mat(), untouched, 2, 0), Status::EmptyInput);
    QCOMPARE(ovFilterOps::contrast(cv::Mat(1, 1, CV_8UC1), untouched, std::nan(""), 0), Status::BadParameter);
    QCOMPARE(int(untouched.at<uchar>(0)), 9);
}

void tst_FilterOps::curvesIdentityAndLookup()
{
    // 8-bit identity: the table is indexed by sample number, so v maps to floor(v * 255 / 256).
    cv::Mat ramp8(1, 256, CV_8UC1);
    // The ramp holds each 8-bit value once, at the column equal to the value, so the output column
    // is the lookup table itself.
    for (int i = 0; i < 256; ++i)
        ramp8.at<uchar>(i) = uchar(i);
    cv::Mat out;
    QCOMPARE(ovFilterOps::curves(ramp8, out, {{0, 0}, {255, 255}}), Status::Ok);
    // The curve has 255 samples for 256 entries, so 0 stays 0 and each other value drops by one:
    // 255 * 255 / 256 = 254.
    for (int v = 0; v < 256; ++v)
        QCOMPARE(int(out.at<uchar>(v)), v * 255 / 256);

    cv::Mat ramp16(256, 256, CV_16UC1);
    // The 65536 values are laid out in 256 rows of 256, so value i sits at row i / 256 and column
    // i % 256.
    for (int i = 0; i < 65536; ++i)
        ramp16.at<ushort>(i / 256, i % 256) = ushort(i);
    QCOMPARE(ovFilterOps::curves(ramp16, out, {{0, 0}, {65535, 65535}}), Status::Ok);
    QCOMPARE(int(out.at<ushort>(0, 0)), 0);
    // As with 8 bits, there is one sample fewer than there are entries, so each value above 0
    // comes out one lower.
    for (int i = 1; i < 65536; ++i)
        QCOMPARE(int(out.at<ushort>(i / 256, i % 256)), i - 1);
    // An 8-bit curve on a 16-bit image is flat beyond its last point.
    QCOMPARE(ovFilterOps::curves(ramp16, out, {{0, 0}, {255, 255}}), Status::Ok);
    // Steps of 97 check a sample of the flat part, and since 97 and 256 share no factor the
    // columns vary from row to row.
    for (int i = 256; i < 65536; i += 97)
        QCOMPARE(int(out.at<ushort>(i / 256, i % 256)), 255);
}

void tst_FilterOps::curvesMatchSplineTable_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("8-bit") << CV_8UC1;
    QTest::newRow("8-bit colour") << CV_8UC3;
    QTest::newRow("16-bit") << CV_16UC1;
}

void tst_FilterOps::curvesMatchSplineTable()
{
    QFETCH(int, type);
    // Scales the control points below to the depth. They are listed out of x order, starting with
    // x = top, and the operation has to accept them that way.
    const double top = CV_MAT_DEPTH(type) == CV_16U ? 65535 : 255;
    // Whole-number control points, so that the curve has exactly one sample per input below the top.
    const std::vector<cv::Point2d> points = {{top, std::trunc(top * 0.9)},
                                             {0, std::trunc(top * 0.05)},
                                             {std::trunc(top * 0.3), std::trunc(top * 0.6)},
                                             {std::trunc(top * 0.7), std::trunc(top * 0.65)}};
    cv::Mat table;
    QCOMPARE(ovFilterOps::curveTable(points, type, table), Status::Ok);
    const std::vector<cv::Point2d> samples = ovFilterOps::curvePoints(points, type);
    // One sample for each whole x from 0 to just below the top, so 255 samples for 8 bits and
    // 65535 for 16 bits.
    QCOMPARE(int(samples.size()), int(top));
    const int size = int(table.total());
    // The table against the samples, entry by entry.
    for (int i = 0; i < size; i += 13)
    {
        // Entry i takes the sample at i * samples / size, so with 8 bits entry 13 uses sample 13 *
        // 255 / 256 = 12. The product is formed in 64 bits because 65535 * 65535 does not fit in
        // an int. A spline can overshoot its points, hence the clamp after cutting off the
        // fraction.
        const double y =
            std::min(std::max(std::trunc(samples[size_t(int64_t(i) * int64_t(samples.size()) / size)].y), 0.0), top);
        QCOMPARE(CV_MAT_DEPTH(type) == CV_8U ? double(table.at<uchar>(i)) : double(table.at<ushort>(i)), y);
    }
    const cv::Mat src = randomImage(type);
    cv::Mat out, ref;
    QCOMPARE(ovFilterOps::curves(src, out, points), Status::Ok);
    // cv::LUT looks up 8-bit values, one table for all channels. The 16-bit table has 65536
    // entries and is applied by hand.
    if (CV_MAT_DEPTH(type) == CV_8U)
        cv::LUT(src, table, ref);
    else
    {
        ref.create(src.size(), src.type());
        for (int r = 0; r < src.rows; ++r)
            for (int c = 0; c < src.cols; ++c)
                ref.at<ushort>(r, c) = table.at<ushort>(src.at<ushort>(r, c));
    }
    QVERIFY(same(out, ref));
}

void tst_FilterOps::curvesRefuseBadCurves()
{
    const cv::Mat src = randomImage(CV_8UC1);
    // Starts as a copy of the source, so the comparison further down shows that none of the
    // refused curves wrote anything.
    cv::Mat out = src.clone();
    // A single point describes no curve.
    QCOMPARE(ovFilterOps::curves(src, out, {{3, 3}}), Status::BadParameter);
    QCOMPARE(ovFilterOps::curves(src, out, {{3, 3}, {3, 9}}), Status::BadParameter); // equal x: no function
    QCOMPARE(ovFilterOps::curves(randomImage(CV_16SC1), out, {{0, 0}, {9, 9}}), Status::UnsupportedType);
    QVERIFY(same(out, src));
    // Without points the result is an empty list; this call has no status to report the refusal
    // with.
    QVERIFY(ovFilterOps::curvePoints({}, CV_8UC1).empty());
}

void tst_FilterOps::gaussianMakesSizeAndSigmaOdd_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("sigma");
    // k and s are the kernel size and sigma that must really be used, after even values have gone
    // up to the next odd one.
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("s");
    QTest::newRow("8-bit 4/2 -> 5/3") << CV_8UC1 << 4 << 2 << 5 << 3;
    QTest::newRow("16-bit 4/2 -> 5/3") << CV_16UC1 << 4 << 2 << 5 << 3;
    QTest::newRow("16-bit 0/0 -> 1/1") << CV_16UC1 << 0 << 0 << 1 << 1;
    QTest::newRow("16-bit 99/99") << CV_16UC1 << 99 << 99 << 99 << 99;
    // Size and sigma are adjusted independently: 7 is already odd and stays, 4 becomes 5.
    QTest::newRow("8-bit colour 7/4") << CV_8UC3 << 7 << 4 << 7 << 5;
}

void tst_FilterOps::gaussianMakesSizeAndSigmaOdd()
{
    QFETCH(int, type);
    QFETCH(int, size);
    QFETCH(int, sigma);
    QFETCH(int, k);
    QFETCH(int, s);
    const cv::Mat src = randomImage(type);
    cv::Mat out, ref;
    QCOMPARE(ovFilterOps::gaussianBlur(src, out, size, sigma), Status::Ok);
    // The reference gets the adjusted values directly. A vertical sigma of 0 makes OpenCV use the
    // horizontal one in both directions.
    cv::GaussianBlur(src, ref, cv::Size(k, k), s, 0, cv::BORDER_REFLECT_101);
    QVERIFY(same(out, ref));
    // 99999 is odd, so it is refused for being too large and not for its parity.
    QCOMPARE(ovFilterOps::gaussianBlur(src, out, 99999, 1), Status::BadParameter);
}

void tst_FilterOps::invertAndSharpenMatchOpenCv_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("8-bit") << CV_8UC1;
    QTest::newRow("16-bit") << CV_16UC1;
    QTest::newRow("16-bit signed") << CV_16SC1;
}

void tst_FilterOps::invertAndSharpenMatchOpenCv()
{
    QFETCH(int, type);
    const cv::Mat src = randomImage(type);
    cv::Mat out;
    QCOMPARE(ovFilterOps::invert(src, out), Status::Ok);
    // The full range of the type is mirrored, so 1000 becomes 64535. This differs from
    // mirrorRange, which uses the lowest and highest pixel of the image.
    if (type == CV_16UC1)
        QCOMPARE(int(out.at<ushort>(3, 4)), 65535 - src.at<ushort>(3, 4));
    cv::Mat back;
    // Inverting twice has to give back each pixel exactly, for signed values too, so the operation
    // must lose nothing at the ends of the range.
    QCOMPARE(ovFilterOps::invert(out, back), Status::Ok);
    QVERIFY(same(back, src));

    QCOMPARE(ovFilterOps::sharpen(src, out, 0.8, 2.5, 0), Status::Ok);
    cv::Mat blurred, ref;
    // With a kernel size of 0 OpenCV derives the kernel from the sigma, here the sharpening
    // radius.
    cv::GaussianBlur(src, blurred, cv::Size(0, 0), 2.5, 2.5);
    // Sharpening adds 0.8 times the difference between the pixel and its blurred value: a pixel of
    // 100 in surroundings of 90 becomes 180 - 72 = 108. The weights 1.8 and -0.8 add up to 1, so
    // flat areas keep their value.
    cv::addWeighted(src, 1.8, blurred, -0.8, 0.0, ref, src.depth());
    QVERIFY(same(out, ref));
    // A radius of 0 is refused rather than reaching the blur, which would throw.
    cv::Mat keep = src.clone();
    QCOMPARE(ovFilterOps::sharpen(src, keep, 1, 0, 0), Status::BadParameter);
    QVERIFY(same(keep, src));
}

void tst_FilterOps::thresholdTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("m");
    // The numbers are OpenCV's threshold types: 0 binary, 1 binary inverted, 3 to zero, 4 to zero
    // inverted. Type 2, truncation, is missing because it is refused.
    for (int mode : {0, 1, 3, 4})
    {
        QTest::addRow("8-bit type %d", mode) << CV_8UC1 << mode << 100.0 << 200.0;
        // The maximum is 255 on 16-bit pixels as well, so the value written must be the one passed
        // in and not the top of the type.
        QTest::addRow("16-bit type %d", mode) << CV_16UC1 << mode << 30000.0 << 255.0;
        QTest::addRow("16-bit signed type %d", mode) << CV_16SC1 << mode << -1000.0 << 255.0;
    }
}

void tst_FilterOps::thresholdTypes()
{
    QFETCH(int, type);
    QFETCH(int, mode);
    QFETCH(double, t);
    QFETCH(double, m);
    const cv::Mat src = randomImage(type);
    cv::Mat out;
    QCOMPARE(ovFilterOps::threshold(src, out, t, m, mode), Status::Ok);
    QCOMPARE(out.type(), src.type());
    cv::Mat srcD, outD;
    // In double one loop serves the three types, and 16-bit values are represented exactly, so
    // comparing for equality is sound.
    src.convertTo(srcD, CV_64F);
    out.convertTo(outD, CV_64F);
    for (int r = 0; r < src.rows; ++r)
        for (int c = 0; c < src.cols; ++c)
        {
            const double v = srcD.at<double>(r, c);
            // The comparison is strict: with t = 100 a pixel of exactly 100 is not above, so type
            // 0 gives it 0 and type 1 gives it the maximum.
            const bool above = v > t;
            const double want = mode == 0   ? (above ? m : 0)
                                : mode == 1 ? (above ? 0 : m)
                                : mode == 3 ? (above ? v : 0)
                                            : (above ? 0 : v);
            QCOMPARE(outD.at<double>(r, c), want);
        }
    // Truncation and anything else write nothing.
    cv::Mat keep = src.clone();
    QCOMPARE(ovFilterOps::threshold(src, keep, t, m, 2), Status::BadParameter);
    // THRESH_OTSU is a flag that makes OpenCV compute the threshold itself and ignore t, so it is
    // not accepted as a type.
    QCOMPARE(ovFilterOps::threshold(src, keep, t, m, cv::THRESH_OTSU), Status::BadParameter);
    QVERIFY(same(keep, src));
}

void tst_FilterOps::edgeDetectionOf16Bit()
{
    cv::Mat bright(64, 64, CV_16UC1, cv::Scalar(3000));
    bright(cv::Rect(20, 20, 20, 20)) = 60000; // a strong step, all above 255
    cv::Mat out;
    QCOMPARE(ovFilterOps::edgeDetection(bright, out, 10, 30), Status::Ok);
    QCOMPARE(out.type(), CV_8UC1);
    // Brought to 8 bits by saturation, both 3000 and 60000 become 255. The image is then flat, and
    // even a step this large leaves no edge.
    QCOMPARE(cv::countNonZero(out), 0);
    // Within 8 bits the same step has edges, and 8-bit input equals plain Canny with the L1 norm.
    cv::Mat low(64, 64, CV_16UC1, cv::Scalar(10));
    low(cv::Rect(20, 20, 20, 20)) = 200;
    QCOMPARE(ovFilterOps::edgeDetection(low, out, 10, 30), Status::Ok);
    QVERIFY(cv::countNonZero(out) > 0);
    const cv::Mat src = randomImage(CV_8UC1);
    cv::Mat ref;
    // The aperture of 3 and the choice of norm are fixed by the operation; the caller sets only
    // the two thresholds.
    cv::Canny(src, ref, 40, 120, 3, false);
    QCOMPARE(ovFilterOps::edgeDetection(src, out, 40, 120), Status::Ok);
    QVERIFY(same(out, ref));
}

void tst_FilterOps::geometryMatchesWarps_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("8-bit") << CV_8UC1;
    QTest::newRow("16-bit") << CV_16UC1;
}

void tst_FilterOps::geometryMatchesWarps()
{
    QFETCH(int, type);
    const cv::Mat src = randomImage(type);
    cv::Mat out, ref;

    // Straighten: the rotation matrix written out by hand, with the scale |angle / 45| + 1.
    const double angle = 30.0, s = std::abs(angle / 45.0) + 1.0, th = angle * CV_PI / 180.0;
    // The scale for 30 degrees is 30 / 45 + 1, about 1.67. The centre uses integer division, so 77
    // by 61 pixels gives (38, 30) and not a half-pixel centre.
    const double al = s * std::cos(th), be = s * std::sin(th), cx = src.cols / 2, cy = src.rows / 2;
    const cv::Mat m = (cv::Mat_<double>(2, 3) << al, be, (1 - al) * cx - be * cy, -be, al, be * cx + (1 - al) * cy);
    // The last column of the matrix keeps the centre in place: al * cx + be * cy + (1 - al) * cx -
    // be * cy is cx again. Areas outside the source are filled with black.
    cv::warpAffine(src, ref, m, src.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar::all(0));
    QCOMPARE(ovFilterOps::straighten(src, out, angle), Status::Ok);
    cv::Mat diff;
    cv::absdiff(out, ref, diff);
    double worst = 0;
    cv::minMaxLoc(diff, nullptr, &worst);
    // One level of difference is allowed, since two ways of computing the matrix may differ in
    // their last digits and so in the interpolated value.
    QVERIFY2(worst <= 1, "straighten differs from the hand-written rotation");
    // At 0 degrees the scale is 1 and nothing is interpolated, so here the match has to be exact.
    QCOMPARE(ovFilterOps::straighten(src, out, 0), Status::Ok);
    QVERIFY(same(out, src));

    // Affine: a whole-pixel translation moves the pixels and fills black.
    ovFilterOps::AffineParams p;
    // Positive tx moves the content right and negative ty moves it up: the pixel at column 0, row
    // 3 lands at column 5, row 0.
    p.tx = 5;
    p.ty = -3;
    p.cx = float(src.cols / 2);
    p.cy = float(src.rows / 2);
    QCOMPARE(ovFilterOps::affine(src, out, p), Status::Ok);
    // Only the overlap is compared, 72 by 58 pixels: the output from column 5 on against the
    // source from row 3 on.
    QVERIFY(same(out(cv::Rect(5, 0, src.cols - 5, src.rows - 3)), src(cv::Rect(0, 3, src.cols - 5, src.rows - 3))));
    // Column 0 belongs to the five columns that no source pixel reaches.
    QCOMPARE(cv::countNonZero(out.col(0)), 0);

    // Turns and flips: clockwise is transpose then left-right mirror; four turns are the identity.
    cv::Mat t;
    // Both turns start from the transposed image; mirroring it left to right gives the clockwise
    // turn, top to bottom the counterclockwise one.
    cv::transpose(src, t);
    cv::flip(t, ref, 1);
    QCOMPARE(ovFilterOps::quarterTurn(src, out, true), Status::Ok);
    QVERIFY(same(out, ref));
    cv::flip(t, ref, 0);
    QCOMPARE(ovFilterOps::quarterTurn(src, out, false), Status::Ok);
    QVERIFY(same(out, ref));
    out = src.clone();
    // The output is also the input, and each turn swaps 61 by 77 with 77 by 61, so the operation
    // must cope with its own source changing shape.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(ovFilterOps::quarterTurn(out, out, true), Status::Ok);
    QVERIFY(same(out, src));
    QCOMPARE(ovFilterOps::flip(src, out, true), Status::Ok);
    cv::flip(src, ref, 1);
    QVERIFY(same(out, ref));
    QCOMPARE(ovFilterOps::flip(src, out, false), Status::Ok);
    cv::flip(src, ref, 0);
    QVERIFY(same(out, ref));

    // Crop and rescale against the plain calls.
    QCOMPARE(ovFilterOps::crop(src, out, cv::Rect(3, 4, 20, 10)), Status::Ok);
    QVERIFY(same(out, src(cv::Rect(3, 4, 20, 10))));
    // The target size is taken as given, without keeping the proportions of the source.
    QCOMPARE(ovFilterOps::rescale(src, out, cv::Size(33, 21), cv::INTER_CUBIC), Status::Ok);
    cv::resize(src, ref, cv::Size(33, 21), 0, 0, cv::INTER_CUBIC);
    QVERIFY(same(out, ref));
}

void tst_FilterOps::geometryRefusesEmptyResults()
{
    const cv::Mat src = randomImage(CV_16UC1, 20, 30);
    cv::Mat keep = src.clone();
    // A width of 0 selects no pixels.
    QCOMPARE(ovFilterOps::crop(src, keep, cv::Rect(29, 0, 0, 5)), Status::BadParameter);
    // Columns 10..30 are asked for but the last one is 29. The operation refuses what does not
    // fit, so clamping is the task of the caller, as ovFilter_CmdCrop does.
    QCOMPARE(ovFilterOps::crop(src, keep, cv::Rect(10, 0, 21, 5)), Status::BadParameter);
    QCOMPARE(ovFilterOps::rescale(src, keep, cv::Size(0, 5), 1), Status::BadParameter);
    // The size is valid here; the interpolation code 9 is what gets refused.
    QCOMPARE(ovFilterOps::rescale(src, keep, cv::Size(5, 5), 9), Status::BadParameter);
    ovFilterOps::AffineParams p;
    // A scale of 0 would shrink the image to a point, and such a matrix cannot be inverted for the
    // warp.
    p.scale = 0;
    QCOMPARE(ovFilterOps::affine(src, keep, p), Status::BadParameter);
    QCOMPARE(ovFilterOps::straighten(cv::Mat(), keep, 3), Status::EmptyInput);
    QVERIFY(same(keep, src));
    // The whole image is a valid crop.
    cv::Mat out;
    // The rectangle ends exactly on the last row and column, which must still count as inside.
    QCOMPARE(ovFilterOps::crop(src, out, cv::Rect(0, 0, 30, 20)), Status::Ok);
    QVERIFY(same(out, src));
}

void tst_FilterOps::localThresholdMatchesBruteForce_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("radius");
    // Radius 0 is the single pixel. Radius 9 gives windows of 19 by 19 on an image of 40 by 53, so
    // many of them are cut off at the border.
    for (int r : {0, 1, 3, 9})
    {
        QTest::addRow("8-bit r%d", r) << CV_8UC1 << r;
        QTest::addRow("16-bit r%d", r) << CV_16UC1 << r;
    }
}

void tst_FilterOps::localThresholdMatchesBruteForce()
{
    QFETCH(int, type);
    QFETCH(int, radius);
    // Smooth noise, so that both the contrast branch and the flat branch occur.
    cv::Mat src = randomImage(type, 40, 53, 11);
    // Unsmoothed noise over the full range would give nearly each window a high contrast and leave
    // the flat branch almost untested.
    cv::GaussianBlur(src, src, cv::Size(0, 0), 2.0);
    cv::Mat out;
    QCOMPARE(ovFilterOps::localThreshold(src, out, radius), Status::Ok);
    // For 16 bits the limits are multiplied by 257, since 255 * 257 = 65535: the contrast limit 30
    // becomes 7710 and the middle 128 becomes 32896.
    const cv::Mat ref = type == CV_8UC1 ? bernsenReference<uchar>(src, radius, 30, 128, 255)
                                        : bernsenReference<ushort>(src, radius, 30 * 257, 128 * 257, 65535);
    QVERIFY(same(out, ref));
    cv::Mat keep = src.clone();
    QCOMPARE(ovFilterOps::localThreshold(randomImage(CV_8UC3), keep, 2), Status::UnsupportedType);
    QCOMPARE(ovFilterOps::localThreshold(src, keep, -1), Status::BadParameter);
    QVERIFY(same(keep, src));
}

void tst_FilterOps::localThresholdContrastLimit()
{
    cv::Mat out;
    // Radius 0: every pixel is its own flat window and follows the 128 rule.
    const cv::Mat single = (cv::Mat_<uchar>(1, 3) << 127, 128, 129);
    // The contrast of a single pixel is 0, below the limit, so 127 turns black and 128, the first
    // value of the upper half, turns white.
    QCOMPARE(ovFilterOps::localThreshold(single, out, 0), Status::Ok);
    QCOMPARE(int(out.at<uchar>(0)), 0);
    QCOMPARE(int(out.at<uchar>(1)), 255);
    // A window spanning exactly 30 compares with the midpoint; 29 follows the 128 rule.
    const cv::Mat spans30 = (cv::Mat_<uchar>(1, 2) << 10, 40);
    // Radius 1 puts both pixels in each window. The midpoint is 25, so 10 falls below it and 40
    // above.
    QCOMPARE(ovFilterOps::localThreshold(spans30, out, 1), Status::Ok);
    QCOMPARE(int(out.at<uchar>(0)), 0);
    QCOMPARE(int(out.at<uchar>(1)), 255);
    const cv::Mat spans29 = (cv::Mat_<uchar>(1, 2) << 10, 39);
    // The midpoint is now (10 + 39) / 2 = 24, below 128, so both pixels turn black although one is
    // much brighter than the other.
    QCOMPARE(ovFilterOps::localThreshold(spans29, out, 1), Status::Ok);
    QCOMPARE(int(out.at<uchar>(0)), 0);
    QCOMPARE(int(out.at<uchar>(1)), 0);
}

void tst_FilterOps::comparisonAndPreviewSource()
{
    const cv::Mat a(10, 9, CV_16UC1, cv::Scalar(1)), b(10, 9, CV_16UC1, cv::Scalar(2));
    cv::Mat out;
    QCOMPARE(ovFilterOps::halfAndHalf(a, b, out), Status::Ok);
    // The split is at 9 / 2 = 4: columns 0..3 come from the first image, and the odd middle column
    // already belongs to the second.
    QCOMPARE(int(out.at<ushort>(5, 3)), 1);
    QCOMPARE(int(out.at<ushort>(5, 4)), 2);
    QCOMPARE(int(a.at<ushort>(5, 4)), 1); // the inputs stay as they were
    QCOMPARE(ovFilterOps::halfAndHalf(a, cv::Mat(10, 8, CV_16UC1), out), Status::BadParameter);

    const cv::Mat big = randomImage(CV_16UC1, 1000, 3000);
    QCOMPARE(ovFilterOps::previewSource(big, out, 1024), Status::Ok);
    QCOMPARE(out.cols, 1024);
    // The longer side is brought to 1024 and the other follows: 1000 * 1024 / 3000 = 341.3, cut to
    // 341.
    QCOMPARE(out.rows, 341);
    QCOMPARE(out.type(), CV_16UC1);
    const cv::Mat small = randomImage(CV_8UC1, 10, 10);
    QCOMPARE(ovFilterOps::previewSource(small, out, 1024), Status::Ok);
    // An image already small enough is not copied, so whoever writes into the preview source would
    // change the original; clone it first.
    QCOMPARE(out.data, small.data); // shared, not copied
}

void tst_FilterOps::thumbnailSizeAndStretch_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("height");
    // At a width of 88 the height follows the proportions: 50 * 88 / 100 = 44.
    QTest::newRow("100x50") << 50 << 100 << CV_8UC1 << 44;
    QTest::newRow("51 high truncates") << 51 << 100 << CV_8UC1 << 44;
    // 52 * 88 / 100 = 45.76 is cut to 45, and an odd height goes up to the next even one, 46. The
    // row above gives 44.88, which is cut to 44 and stays.
    QTest::newRow("52 high made even") << 52 << 100 << CV_8UC1 << 46;
    QTest::newRow("16-bit grey") << 50 << 100 << CV_16UC1 << 44;
    QTest::newRow("16-bit three channels") << 50 << 100 << CV_16UC3 << 44;
    // 1 * 88 / 1000 would be 0 rows; the height never drops below 2.
    QTest::newRow("very wide keeps a row pair") << 1 << 1000 << CV_8UC1 << 2;
}

void tst_FilterOps::thumbnailSizeAndStretch()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, type);
    QFETCH(int, height);
    cv::Mat m(rows, cols, type);
    // A horizontal ramp 1000..3000: a grey 16-bit image is stretched onto 0..255, a colour one
    // saturates to white.
    for (int x = 0; x < cols; ++x)
        m.col(x).setTo(
            cv::Scalar::all(CV_MAT_DEPTH(type) == CV_16U ? 1000 + 2000 * x / std::max(1, cols - 1) : x % 256));
    cv::Mat thumb;
    QCOMPARE(ovFilterOps::thumbnail(m, thumb, 88), ovFilterOps::Status::Ok);
    QCOMPARE(thumb.cols, 88);
    QCOMPARE(thumb.rows, height);
    QCOMPARE(thumb.depth(), CV_8U);
    QCOMPARE(thumb.channels(), m.channels());
    double lo = 0, hi = 0;
    // minMaxLoc is run over the channels laid side by side, so lo is the darkest value in any of
    // them.
    cv::minMaxLoc(thumb.reshape(1), &lo, &hi);
    if (type == CV_16UC1)
    {
        // Reducing the width may average the first and last columns with their neighbours, so the
        // ends need not reach 0 and 255 exactly.
        QVERIFY(lo <= 2);
        QVERIFY(hi >= 253);
    }
    else if (type == CV_16UC3)
        QCOMPARE(lo, 255.0);
}

void tst_FilterOps::sobelEdgesKeepNegativeGradients()
{
    // A bright square on a 1000 background: its right and bottom edges have negative
    // gradients, which an unsigned computation would clip to nothing.
    cv::Mat m(40, 40, CV_16UC1, cv::Scalar(1000));
    // The square covers rows and columns 10..29, so columns 9 and 30 are the first ones outside
    // it, and a kernel of 3 still reaches the step from there.
    m(cv::Rect(10, 10, 20, 20)).setTo(3000);
    cv::Mat edges;
    QCOMPARE(ovFilterOps::sobelEdges(m, edges, 3), ovFilterOps::Status::Ok);
    QCOMPARE(edges.type(), CV_16UC1);
    QCOMPARE(int(edges.at<ushort>(20, 2)), 1000); // flat: only the shift
    QVERIFY(edges.at<ushort>(20, 9) > 1000);      // rising edge
    QVERIFY(edges.at<ushort>(20, 30) > 1000);     // falling edge, kept by its magnitude
    QVERIFY(edges.at<ushort>(30, 20) > 1000);
    QCOMPARE(int(m.at<ushort>(15, 15)), 3000); // the source is untouched
    // A Sobel kernel needs a middle pixel, so an even size is refused.
    QCOMPARE(ovFilterOps::sobelEdges(m, edges, 4), ovFilterOps::Status::BadParameter);
    QCOMPARE(ovFilterOps::sobelEdges(cv::Mat(4, 4, CV_8UC1), edges, 3), ovFilterOps::Status::UnsupportedType);
}

void tst_FilterOps::rangeMirrorStretchAndConversion()
{
    cv::Mat m16 = (cv::Mat_<ushort>(1, 3) << 1000, 2500, 3000);
    cv::Mat out;
    QCOMPARE(ovFilterOps::mirrorRange(m16, out), ovFilterOps::Status::Ok);
    // Each value becomes lowest + highest - value: 1000 gives 3000 and 2500 gives 1500.
    QCOMPARE(int(out.at<ushort>(0)), 3000);
    QCOMPARE(int(out.at<ushort>(1)), 1500);

    const cv::Mat m8 = (cv::Mat_<uchar>(1, 3) << 50, 100, 150);
    QCOMPARE(ovFilterOps::stretchRange(m8, out), ovFilterOps::Status::Ok);
    QCOMPARE(int(out.at<uchar>(0)), 0);
    // (100 - 50) * 255 / 100 = 127.5 is cut to 127, not rounded.
    QCOMPARE(int(out.at<uchar>(1)), 127);
    QCOMPARE(int(out.at<uchar>(2)), 255);
    const cv::Mat wide = (cv::Mat_<ushort>(1, 2) << 1000, 5000);
    QCOMPARE(ovFilterOps::stretchRange(wide, out), ovFilterOps::Status::Ok);
    QCOMPARE(out.type(), CV_16UC1);
    // The type stays 16-bit, but the values are stretched onto 0..255, so the highest pixel
    // becomes 255 and not 65535.
    QCOMPARE(int(out.at<ushort>(1)), 255);
    const cv::Mat flat(3, 3, CV_8UC1, cv::Scalar(7));
    QCOMPARE(ovFilterOps::stretchRange(flat, out), ovFilterOps::Status::Ok);
    // With equal lowest and highest values there is no range to divide by; the result is then 0
    // throughout.
    QCOMPARE(cv::countNonZero(out), 0);
    QCOMPARE(ovFilterOps::stretchRange(cv::Mat(2, 2, CV_32FC1), out), ovFilterOps::Status::UnsupportedType);
    // Four channels: the colours are stretched, alpha is kept.
    const cv::Mat bgra(1, 2, CV_8UC4, cv::Scalar(50, 100, 150, 200));
    cv::Mat bgra2 = bgra.clone();
    // The second pixel gets other colours and another alpha, so there is a range to stretch and
    // two different alpha values to keep.
    bgra2.at<cv::Vec4b>(1) = cv::Vec4b(60, 70, 80, 90);
    QCOMPARE(ovFilterOps::stretchRange(bgra2, out), ovFilterOps::Status::Ok);
    QCOMPARE(int(out.at<cv::Vec4b>(0)[3]), 200);
    QCOMPARE(int(out.at<cv::Vec4b>(1)[3]), 90);

    // 16 bits to grey: the range 100..1100 onto 0..255; 0..1000 keeps 0 at 0.
    const cv::Mat range = (cv::Mat_<ushort>(1, 2) << 100, 1100);
    // The last argument chooses the target: 0 is 8-bit grey, 1 is 8-bit with three channels and 2
    // is 16-bit grey. Other numbers, such as the 3 below, are refused.
    QCOMPARE(ovFilterOps::convertType(range, out, 0), ovFilterOps::Status::Ok);
    QCOMPARE(out.type(), CV_8UC1);
    QCOMPARE(int(out.at<uchar>(0)), 0);
    QCOMPARE(int(out.at<uchar>(1)), 255);
    // The conversion stretches into its own output, and the source keeps its 16-bit values.
    QCOMPARE(int(range.at<ushort>(1)), 1100);
    const cv::Mat fromZero = (cv::Mat_<ushort>(1, 2) << 0, 1000);
    QCOMPARE(ovFilterOps::convertType(fromZero, out, 1), ovFilterOps::Status::Ok);
    QCOMPARE(out.type(), CV_8UC3);
    QCOMPARE(int(out.at<cv::Vec3b>(1)[0]), 255);
    QCOMPARE(ovFilterOps::convertType(m8, out, 2), ovFilterOps::Status::Ok);
    QCOMPARE(out.type(), CV_16UC1);
    // Going up to 16 bits keeps the numbers as they are: 150 stays 150 and is not spread over the
    // larger range.
    QCOMPARE(int(out.at<ushort>(2)), 150);
    QCOMPARE(ovFilterOps::convertType(m8, out, 3), ovFilterOps::Status::BadParameter);
    QCOMPARE(ovFilterOps::convertType(cv::Mat(2, 2, CV_32FC1), out, 0), ovFilterOps::Status::UnsupportedType);
}

void tst_FilterOps::rotationsByWholeDegrees()
{
    cv::Mat m(3, 5, CV_8UC1);
    // A newly allocated matrix has no gaps between its rows, so it can be filled through the data
    // pointer. The 15 values are all different, so a wrong turn or mirror cannot pass unnoticed.
    for (int i = 0; i < 15; ++i)
        m.data[i] = uchar(i);
    cv::Mat out, expected;
    // Degrees count counterclockwise, so 90 matches the counterclockwise quarter turn and 270 the
    // clockwise one.
    QCOMPARE(ovFilterOps::rotate(m, out, 90), ovFilterOps::Status::Ok);
    cv::rotate(m, expected, cv::ROTATE_90_COUNTERCLOCKWISE);
    // The largest difference being 0 means that the pixels are equal. norm throws for matrices of
    // different size, so the change from 3 by 5 to 5 by 3 is checked as well.
    QCOMPARE(cv::norm(out, expected, cv::NORM_INF), 0.0);
    QCOMPARE(ovFilterOps::rotate(m, out, 270), ovFilterOps::Status::Ok);
    cv::rotate(m, expected, cv::ROTATE_90_CLOCKWISE);
    QCOMPARE(cv::norm(out, expected, cv::NORM_INF), 0.0);
    QCOMPARE(ovFilterOps::rotate(m, out, 180), ovFilterOps::Status::Ok);
    cv::rotate(m, expected, cv::ROTATE_180);
    QCOMPARE(cv::norm(out, expected, cv::NORM_INF), 0.0);
    QCOMPARE(ovFilterOps::rotate(m, out, 0), ovFilterOps::Status::Ok);
    QCOMPARE(cv::norm(out, m, cv::NORM_INF), 0.0);
    // Angles between the quarter turns keep the size of the image instead of growing it, so turned
    // corners that reach outside are cut off. Only the size is compared here.
    QCOMPARE(ovFilterOps::rotate(m, out, 45), ovFilterOps::Status::Ok);
    QCOMPARE(out.size(), m.size());
    QCOMPARE(ovFilterOps::rotate(m, out, 361), ovFilterOps::Status::BadParameter);
}

// No application object is created, which is enough here because the tests handle plain matrices
// and no widgets or events.
QTEST_APPLESS_MAIN(tst_FilterOps)
#include "tst_filterops.moc"
