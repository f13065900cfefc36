#include "ovTestSupport.h"

#include "board/engine/imaging/ovRankFilter.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>

namespace {
// Straightforward disc statistics over edge-replicated neighbours, for comparison.
cv::Mat referenceRank(const cv::Mat& in, double radius, int type)
{
    const std::vector<int> k = ovRankFilter::makeKernel(radius);
    const int R = k.back();
    cv::Mat f;
    in.convertTo(f, CV_32F);
    cv::Mat out(in.size(), CV_32F);
    double lo = 0, hi = 0;
    cv::minMaxLoc(in, &lo, &hi);
    const double cap = in.depth() == CV_32F ? 3.4028234663852886e38 : hi;
    std::vector<float> vals;
    for (int y = 0; y < in.rows; ++y)
        for (int x = 0; x < in.cols; ++x)
        {
            vals.clear();
            for (int dy = -R; dy <= R; ++dy)
                for (int dx = k[2 * (dy + R)]; dx <= k[2 * (dy + R) + 1]; ++dx)
                {
                    const int yy = std::min(std::max(y + dy, 0), in.rows - 1);
                    const int xx = std::min(std::max(x + dx, 0), in.cols - 1);
                    vals.push_back(f.at<float>(yy, xx));
                }
            double r = 0;
            if (type == ovRankFilter::Minimum)
                r = *std::min_element(vals.begin(), vals.end());
            else if (type == ovRankFilter::Maximum)
                r = *std::max_element(vals.begin(), vals.end());
            else if (type == ovRankFilter::Median)
            {
                std::sort(vals.begin(), vals.end());
                r = vals[vals.size() / 2];
            }
            else
            {
                double s = 0, s2 = 0;
                for (float v : vals)
                {
                    s += v;
                    s2 += static_cast<double>(v) * v;
                }
                const double n = static_cast<double>(vals.size());
                r = type == ovRankFilter::Mean ? s / n : std::min((s2 - s * s / n) / n, cap);
            }
            out.at<float>(y, x) = static_cast<float>(r);
        }
    if (in.depth() == CV_32F)
        return out;
    cv::Mat rounded(in.size(), in.type());
    for (int y = 0; y < in.rows; ++y)
        for (int x = 0; x < in.cols; ++x)
        {
            const double v = std::trunc(out.at<float>(y, x) + 0.5);
            if (in.depth() == CV_8U)
                rounded.at<uchar>(y, x) = cv::saturate_cast<uchar>(v);
            else
                rounded.at<ushort>(y, x) = cv::saturate_cast<ushort>(v);
        }
    return rounded;
}

cv::Mat noise(int rows, int cols, int type, unsigned seed)
{
    cv::RNG rng(seed);
    cv::Mat m(rows, cols, type);
    if (CV_MAT_DEPTH(type) == CV_32F)
        rng.fill(m, cv::RNG::UNIFORM, 0.0, 1.0);
    else if (CV_MAT_DEPTH(type) == CV_16U)
        rng.fill(m, cv::RNG::UNIFORM, 0, 4000);
    else
        rng.fill(m, cv::RNG::UNIFORM, 0, 256);
    return m;
}
} // namespace

class tst_rankfilter : public QObject
{
    Q_OBJECT
private slots:
    void kernelShape_data();
    void kernelShape();
    void matchesDiscStatistics_data();
    void matchesDiscStatistics();
    void tallImagesMatchDiscStatistics_data();
    void tallImagesMatchDiscStatistics();
    void fullRange16BitMatchesDiscStatistics_data();
    void fullRange16BitMatchesDiscStatistics();
    void filteredPixelsReachEveryHeaderOfTheImage();
    void varianceIsCappedForIntegerImages();
    void constantImageAndSingleRow();
    void openingAndClosingRemoveSmallSpots();
    void outliersAreReplacedByTheMedian();
    void refusesWhatItCannotFilter_data();
    void refusesWhatItCannotFilter();
    void medianOfOddShapesAndWideLevels_data();
    void medianOfOddShapesAndWideLevels();
    void wideRowsAndFramesMatchDiscStatistics_data();
    void wideRowsAndFramesMatchDiscStatistics();
    void discMomentsEqualTheFloatFilter_data();
    void discMomentsEqualTheFloatFilter();
    void discMomentsRefuses();
    void discMomentsCalledFromARowConsumer();
};

void tst_rankfilter::kernelShape_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("R");
    QTest::addColumn<int>("points");
    QTest::newRow("0: cross") << 0.0 << 1 << 5;
    QTest::newRow("1") << 1.0 << 1 << 9;
    QTest::newRow("1.5 as 1.75") << 1.5 << 2 << 13;
    QTest::newRow("1.75") << 1.75 << 2 << 13;
    QTest::newRow("2.5 as 2.85") << 2.5 << 3 << 29;
    QTest::newRow("2.85") << 2.85 << 3 << 29;
    QTest::newRow("50") << 50.0 << 50 << 7861;
}

void tst_rankfilter::kernelShape()
{
    QFETCH(double, radius);
    QFETCH(int, R);
    QFETCH(int, points);
    const std::vector<int> k = ovRankFilter::makeKernel(radius);
    QCOMPARE(k.back(), R);
    QCOMPARE(int(k.size()), 2 * (2 * R + 1) + 2);
    QCOMPARE(k[k.size() - 2], points);
    QCOMPARE(k[2 * R], -R); // the middle row spans the full radius
    QCOMPARE(points % 2, 1);
}

void tst_rankfilter::matchesDiscStatistics_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("filterType");
    QTest::addColumn<double>("radius");
    const int types[] = {CV_8UC1, CV_16UC1, CV_32FC1};
    const char* typeNames[] = {"8u", "16u", "32f"};
    const int filters[] = {ovRankFilter::Mean, ovRankFilter::Minimum, ovRankFilter::Maximum, ovRankFilter::Variance,
                           ovRankFilter::Median};
    const char* filterNames[] = {"mean", "min", "max", "variance", "median"};
    // Small discs (up to a half size of 10) are taken by OpenCV's morphology and, at radius 1,
    // by its 3 x 3 median; 11 and above by the row runs.
    const double radii[] = {0.0, 1.0, 1.5, 2.0, 3.5, 5.0, 10.0, 11.0};
    for (int t = 0; t < 3; ++t)
        for (int f = 0; f < 5; ++f)
            for (double r : radii)
                QTest::newRow(qPrintable(QString("%1 %2 r%3").arg(typeNames[t], filterNames[f]).arg(r)))
                    << types[t] << filters[f] << r;
}

void tst_rankfilter::matchesDiscStatistics()
{
    QFETCH(int, type);
    QFETCH(int, filterType);
    QFETCH(double, radius);
    cv::Mat image = noise(23, 37, type, 7u + static_cast<unsigned>(filterType));
    const cv::Mat expected = referenceRank(image, radius, filterType);
    ovRankFilter filter;
    QVERIFY(filter.rank(image, radius, filterType));
    if (CV_MAT_DEPTH(type) == CV_32F)
    {
        const double err = cv::norm(image, expected, cv::NORM_INF);
        QVERIFY2(err < 1e-5, qPrintable(QString::number(err)));
    }
    else
    {
        // Integer pixels keep every sum exact, so the results agree to the last digit.
        QVERIFY(ovTest::sameMat(image, expected));
    }
}

void tst_rankfilter::tallImagesMatchDiscStatistics_data()
{
    // Images tall enough to be filtered in several bands of rows side by side, with discs
    // wider than a band's margin and than the image itself.
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("filterType");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("cols");
    const int types[] = {CV_8UC1, CV_16UC1, CV_32FC1};
    const char* typeNames[] = {"8u", "16u", "32f"};
    const int filters[] = {ovRankFilter::Mean, ovRankFilter::Minimum, ovRankFilter::Maximum, ovRankFilter::Variance,
                           ovRankFilter::Median};
    const char* filterNames[] = {"mean", "min", "max", "variance", "median"};
    for (int t = 0; t < 3; ++t)
        for (int f = 0; f < 5; ++f)
        {
            QTest::newRow(qPrintable(QString("%1 %2 r5").arg(typeNames[t], filterNames[f])))
                << types[t] << filters[f] << 5.0 << 29;
            QTest::newRow(qPrintable(QString("%1 %2 r17 narrow").arg(typeNames[t], filterNames[f])))
                << types[t] << filters[f] << 17.0 << 11;
        }
}

void tst_rankfilter::tallImagesMatchDiscStatistics()
{
    QFETCH(int, type);
    QFETCH(int, filterType);
    QFETCH(double, radius);
    QFETCH(int, cols);
    cv::Mat image = noise(301, cols, type, 99u + static_cast<unsigned>(filterType));
    const cv::Mat expected = referenceRank(image, radius, filterType);
    ovRankFilter filter;
    QVERIFY(filter.rank(image, radius, filterType));
    if (CV_MAT_DEPTH(type) == CV_32F)
    {
        const double err = cv::norm(image, expected, cv::NORM_INF);
        QVERIFY2(err < 1e-5, qPrintable(QString::number(err)));
    }
    else
    {
        QVERIFY(ovTest::sameMat(image, expected));
    }
}

void tst_rankfilter::fullRange16BitMatchesDiscStatistics_data()
{
    // 16-bit pixels over the whole level range: squares above 2^24 are rounded to single
    // precision by the float filter, and the integer sums must round them the same way.
    QTest::addColumn<int>("filterType");
    QTest::addColumn<double>("radius");
    for (int f :
         {int(ovRankFilter::Mean), int(ovRankFilter::Variance), int(ovRankFilter::Minimum), int(ovRankFilter::Median)})
        for (double r : {1.0, 2.0, 5.0, 17.0})
            QTest::newRow(qPrintable(QString("type %1 r%2").arg(f).arg(r))) << f << r;
}

void tst_rankfilter::fullRange16BitMatchesDiscStatistics()
{
    QFETCH(int, filterType);
    QFETCH(double, radius);
    cv::Mat image(67, 45, CV_16UC1);
    cv::RNG(11).fill(image, cv::RNG::UNIFORM, 0, 65536);
    image.at<ushort>(3, 4) = 65535;
    const cv::Mat expected = referenceRank(image, radius, filterType);
    ovRankFilter filter;
    QVERIFY(filter.rank(image, radius, filterType));
    QVERIFY(ovTest::sameMat(image, expected));
}

void tst_rankfilter::filteredPixelsReachEveryHeaderOfTheImage()
{
    // The result lands in the caller's pixels: a region of a larger image, and an image
    // shared by two headers, both see it.
    cv::Mat big = noise(40, 50, CV_8UC1, 3u);
    const cv::Mat before = big.clone();
    cv::Mat part = big(cv::Rect(5, 6, 30, 20));
    const cv::Mat expectedPart = referenceRank(part.clone(), 2, ovRankFilter::Maximum);
    ovRankFilter filter;
    QVERIFY(filter.rank(part, 2, ovRankFilter::Maximum));
    QVERIFY(ovTest::sameMat(big(cv::Rect(5, 6, 30, 20)), expectedPart));
    QCOMPARE(cv::countNonZero(big(cv::Rect(0, 0, 50, 6)) != before(cv::Rect(0, 0, 50, 6))), 0);
    cv::Mat other = before.clone();
    cv::Mat otherPart = other(cv::Rect(9, 3, 25, 31));
    const cv::Mat expectedMedian = referenceRank(otherPart.clone(), 1, ovRankFilter::Median);
    QVERIFY(filter.rank(otherPart, 1, ovRankFilter::Median));
    QVERIFY(ovTest::sameMat(other(cv::Rect(9, 3, 25, 31)), expectedMedian));

    cv::Mat shared = noise(30, 30, CV_16UC1, 4u);
    cv::Mat alias = shared;
    const cv::Mat expected = referenceRank(shared, 9, ovRankFilter::Mean);
    QVERIFY(filter.rank(shared, 9, ovRankFilter::Mean));
    QVERIFY(ovTest::sameMat(alias, expected));
    QVERIFY(alias.data == shared.data);
}

void tst_rankfilter::varianceIsCappedForIntegerImages()
{
    // A checkerboard of 0 and 40 has a local variance of about 400, above the largest pixel.
    cv::Mat board(20, 20, CV_8UC1);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            board.at<uchar>(y, x) = ((x + y) % 2) ? 40 : 0;
    cv::Mat asFloat;
    board.convertTo(asFloat, CV_32F);
    ovRankFilter filter;
    QVERIFY(filter.rank(board, 2, ovRankFilter::Variance));
    QVERIFY(filter.rank(asFloat, 2, ovRankFilter::Variance));
    double lo, hi;
    cv::minMaxLoc(board, &lo, &hi);
    QCOMPARE(hi, 40.0);
    cv::minMaxLoc(asFloat, &lo, &hi);
    QVERIFY(hi > 350.0);
}

void tst_rankfilter::constantImageAndSingleRow()
{
    for (int type : {ovRankFilter::Mean, ovRankFilter::Minimum, ovRankFilter::Maximum, ovRankFilter::Median})
    {
        cv::Mat flat(15, 17, CV_8UC1, cv::Scalar(77));
        ovRankFilter filter;
        QVERIFY(filter.rank(flat, 4, type));
        QCOMPARE(cv::countNonZero(flat != 77), 0);
    }
    cv::Mat flat(15, 17, CV_32FC1, cv::Scalar(0.25));
    ovRankFilter filter;
    QVERIFY(filter.rank(flat, 4, ovRankFilter::Variance));
    QCOMPARE(cv::countNonZero(flat != 0.0f), 0);

    // One row: every disc row sees that same row.
    cv::Mat row = (cv::Mat_<uchar>(1, 7) << 0, 0, 0, 90, 0, 0, 0);
    QVERIFY(filter.rank(row, 2, ovRankFilter::Maximum));
    const cv::Mat expected = (cv::Mat_<uchar>(1, 7) << 0, 90, 90, 90, 90, 90, 0);
    QVERIFY(ovTest::sameMat(row, expected));
}

void tst_rankfilter::openingAndClosingRemoveSmallSpots()
{
    cv::Mat bright(30, 30, CV_8UC1, cv::Scalar(50));
    bright(cv::Rect(10, 10, 2, 2)).setTo(200);
    bright(cv::Rect(20, 5, 8, 20)).setTo(200); // wider than the disc: it stays
    ovRankFilter filter;
    QVERIFY(filter.rank(bright, 2, ovRankFilter::Open));
    QCOMPARE(int(bright.at<uchar>(10, 10)), 50);
    QCOMPARE(int(bright.at<uchar>(15, 24)), 200);

    cv::Mat dark(30, 30, CV_8UC1, cv::Scalar(200));
    dark(cv::Rect(10, 10, 2, 2)).setTo(10);
    QVERIFY(filter.rank(dark, 2, ovRankFilter::Close));
    QCOMPARE(int(dark.at<uchar>(10, 10)), 200);
}

void tst_rankfilter::outliersAreReplacedByTheMedian()
{
    cv::Mat image(9, 9, CV_8UC1, cv::Scalar(100));
    image.at<uchar>(4, 4) = 220; // bright outlier
    image.at<uchar>(2, 2) = 20;  // dark one
    cv::Mat bright = image.clone();
    ovRankFilter filter;
    QVERIFY(filter.rank(bright, 1, ovRankFilter::Outliers, 0, 50.0f));
    QCOMPARE(int(bright.at<uchar>(4, 4)), 100);
    QCOMPARE(int(bright.at<uchar>(2, 2)), 20); // dark ones stay when bright ones are asked for
    cv::Mat dark = image.clone();
    QVERIFY(filter.rank(dark, 1, ovRankFilter::Outliers, 1, 50.0f));
    QCOMPARE(int(dark.at<uchar>(2, 2)), 100);
    QCOMPARE(int(dark.at<uchar>(4, 4)), 220);
}

void tst_rankfilter::refusesWhatItCannotFilter_data()
{
    QTest::addColumn<int>("cvType");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("filterType");
    QTest::newRow("type 6") << int(CV_8UC1) << 2.0 << 6;
    QTest::newRow("type 7") << int(CV_8UC1) << 2.0 << 7;
    QTest::newRow("type 10") << int(CV_8UC1) << 2.0 << 10;
    QTest::newRow("negative type") << int(CV_8UC1) << 2.0 << -1;
    QTest::newRow("three channels") << int(CV_8UC3) << 2.0 << 0;
    QTest::newRow("double pixels") << int(CV_64FC1) << 2.0 << 0;
    QTest::newRow("radius NaN") << int(CV_8UC1) << std::nan("") << 0;
    QTest::newRow("radius too large") << int(CV_8UC1) << 1e7 << 0;
}

void tst_rankfilter::refusesWhatItCannotFilter()
{
    QFETCH(int, cvType);
    QFETCH(double, radius);
    QFETCH(int, filterType);
    cv::Mat image(12, 12, cvType, cv::Scalar::all(3));
    const cv::Mat before = image.clone();
    ovRankFilter filter;
    QVERIFY(!filter.rank(image, radius, filterType));
    QVERIFY(ovTest::sameMat(image, before));
    cv::Mat empty;
    QVERIFY(!filter.rank(empty, 2, 0));
}

void tst_rankfilter::medianOfOddShapesAndWideLevels_data()
{
    // Shapes the row bands and the edge padding must cope with, and 16-bit pictures whose
    // medians jump across many coarse bins of the histogram from one pixel to the next.
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("spread");
    QTest::addColumn<double>("radius");
    QTest::newRow("1x1 8u") << 1 << 1 << int(CV_8UC1) << 256 << 3.0;
    QTest::newRow("1x40 8u") << 1 << 40 << int(CV_8UC1) << 256 << 4.0;
    QTest::newRow("40x1 16u") << 40 << 1 << int(CV_16UC1) << 65536 << 4.0;
    QTest::newRow("3x200 16u r12") << 3 << 200 << int(CV_16UC1) << 65536 << 12.0;
    QTest::newRow("47x33 16u full range r6") << 47 << 33 << int(CV_16UC1) << 65536 << 6.0;
    QTest::newRow("47x33 16u low levels r6") << 47 << 33 << int(CV_16UC1) << 300 << 6.0;
    QTest::newRow("130x21 16u full range r2") << 130 << 21 << int(CV_16UC1) << 65536 << 2.0;
    QTest::newRow("130x21 8u two levels r7") << 130 << 21 << int(CV_8UC1) << 2 << 7.0;
    QTest::newRow("61x45 8u r12") << 61 << 45 << int(CV_8UC1) << 256 << 12.0;
    // Discs of more points than a 16-bit count holds, most of them on one level.
    QTest::newRow("4x50 16u one level r150") << 4 << 50 << int(CV_16UC1) << 1 << 150.0;
    QTest::newRow("4x50 16u two levels r150") << 4 << 50 << int(CV_16UC1) << 2 << 150.0;
    // 8-bit discs counted in 16 bits up to nearly the most points that allow, and beyond.
    QTest::newRow("4x50 8u full range r140") << 4 << 50 << int(CV_8UC1) << 256 << 140.0;
    QTest::newRow("4x50 8u two levels r150") << 4 << 50 << int(CV_8UC1) << 2 << 150.0;
}

void tst_rankfilter::medianOfOddShapesAndWideLevels()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, type);
    QFETCH(int, spread);
    QFETCH(double, radius);
    // A slope across the picture plus noise: the median wanders over the whole level range.
    cv::Mat image(rows, cols, type);
    cv::RNG rng(rows * 1000 + cols);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
        {
            const double slope = (spread - 1) * (x + y) / double(rows + cols);
            const int v = std::min(spread - 1, std::max(0, int(slope + rng.gaussian(spread / 6.0))));
            if (type == CV_8UC1)
                image.at<uchar>(y, x) = static_cast<uchar>(v);
            else
                image.at<ushort>(y, x) = static_cast<ushort>(v);
        }
    const cv::Mat expected = referenceRank(image, radius, ovRankFilter::Median);
    ovRankFilter filter;
    QVERIFY(filter.rank(image, radius, ovRankFilter::Median));
    QVERIFY(ovTest::sameMat(image, expected));
}

void tst_rankfilter::wideRowsAndFramesMatchDiscStatistics_data()
{
    // Rows wider than the pieces a row is filtered in (several hundred pixels) and not a whole
    // number of vectors, single rows and columns, and a frame of extreme levels around the
    // picture that the replicated edges carry inwards. Radii on both sides of each change of
    // method: selection networks up to 128 disc points (radius 6), histograms beyond; mean
    // tables up to 400 points (radius 11).
    // Medians also of pictures other than noise: a handful of levels (the extremes among them),
    // a level that climbs, falls and jumps across the whole range (the median crosses the 16-bit
    // histogram's windows up and down, and leaves them far behind), and narrow stripes of far-apart levels (the median
    // takes turns between them, so a row gives up its window for the full histogram and later
    // rows take the window again).
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("filterType");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("picture");
    const int shapes[][2] = {{1, 1}, {1, 61}, {45, 1}, {7, 803}, {19, 1601}};
    for (int type : {int(CV_8UC1), int(CV_16UC1)})
        for (int filter : {int(ovRankFilter::Median), int(ovRankFilter::Mean)})
            for (double radius : {1.0, 2.0, 2.5, 3.0, 4.0, 6.0, 7.0, 11.0, 12.0})
                for (const auto& shape : shapes)
                    QTest::newRow(qPrintable(
                        QString("%1 %2 r%3 %4x%5")
                            .arg(type == CV_8UC1 ? "8u" : "16u", filter == ovRankFilter::Median ? "median" : "mean")
                            .arg(radius)
                            .arg(shape[0])
                            .arg(shape[1])))
                        << type << filter << radius << shape[0] << shape[1] << 0;
    const char* pictures[] = {"noise", "few levels", "climb, fall and jump", "stripes"};
    const int pictureShapes[][2] = {{1, 61}, {45, 1}, {7, 803}, {40, 300}};
    for (int type : {int(CV_8UC1), int(CV_16UC1)})
        for (int picture = 1; picture < 4; ++picture)
            for (double radius : {6.0, 7.0, 12.0, 30.0})
                for (const auto& shape : pictureShapes)
                {
                    if (radius > 12.0 && shape[0] * shape[1] > 10000)
                        continue;
                    QTest::newRow(qPrintable(QString("%1 median %2 r%3 %4x%5")
                                                 .arg(type == CV_8UC1 ? "8u" : "16u", pictures[picture])
                                                 .arg(radius)
                                                 .arg(shape[0])
                                                 .arg(shape[1])))
                        << type << int(ovRankFilter::Median) << radius << shape[0] << shape[1] << picture;
                }
}

void tst_rankfilter::wideRowsAndFramesMatchDiscStatistics()
{
    QFETCH(int, type);
    QFETCH(int, filterType);
    QFETCH(double, radius);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, picture);
    const double top = type == CV_8UC1 ? 255.0 : 65535.0;
    cv::Mat image(rows, cols, type);
    cv::RNG rng(rows * 7919 + cols + picture);
    if (picture == 0)
    {
        rng.fill(image, cv::RNG::UNIFORM, 0.0, top + 1.0);
        // Dark first row and column, bright last ones.
        image.row(0).setTo(0);
        image.col(0).setTo(0);
        image.row(rows - 1).setTo(top);
        image.col(cols - 1).setTo(top);
    }
    else
    {
        const double few[] = {0.0, 1.0, top / 2.0, top - 1.0, top};
        cv::Mat_<double> level(rows, cols);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
            {
                if (picture == 1)
                {
                    level(y, x) = few[rng.uniform(0, 5)];
                    continue;
                }
                double v;
                if (picture == 2)
                {
                    // A triangle wave over the whole range, 1200 pixels up and as many down,
                    // turned upside down in blocks, so that it also jumps far up and down.
                    const double t = std::fmod((x + 3.0 * y) / 1200.0, 2.0);
                    v = top * (t < 1.0 ? t : 2.0 - t);
                    if ((x / 160 + y / 10) % 2)
                        v = top - v;
                }
                else
                {
                    // Stripes three columns wide, one near black and one near white.
                    v = (x / 3 + y / 5) % 2 ? top * 0.9 : top * 0.1;
                }
                level(y, x) = std::min(std::max(v + rng.uniform(-top / 50.0, top / 50.0), 0.0), top);
            }
        level.convertTo(image, type);
    }
    const cv::Mat expected = referenceRank(image, radius, filterType);
    ovRankFilter filter;
    QVERIFY(filter.rank(image, radius, filterType));
    QVERIFY(ovTest::sameMat(image, expected));
}

void tst_rankfilter::discMomentsEqualTheFloatFilter_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("table");
    QTest::addColumn<bool>("withVariance");
    // Tables: 0 the grey levels themselves, 1 levels divided by 255 as the local thresholds
    // make them, 2 negative and fractional values, 3 values too fine for integer sums (the
    // float filter itself is used then).
    // The integer sums take four output rows at a time in bands of rows: row counts that leave
    // one, two or three rows over in a band or in the image, and discs far larger than it.
    const int shapes[][2] = {{1, 1}, {1, 40}, {40, 1}, {2, 3}, {7, 9}, {64, 67}, {301, 29}, {130, 70}};
    const double radii[] = {0.0, 2.5, 5.0, 17.0, 40.0};
    for (int table = 0; table < 4; ++table)
        for (const auto& shape : shapes)
            for (double r : radii)
                for (bool withVariance : {false, true})
                {
                    if (!withVariance && (shape[0] < 64 || r != 5.0))
                        continue; // the mean alone once per table is enough
                    QTest::newRow(qPrintable(QString("table %1 %2x%3 r%4 %5")
                                                 .arg(table)
                                                 .arg(shape[0])
                                                 .arg(shape[1])
                                                 .arg(r)
                                                 .arg(withVariance ? "mean+variance" : "mean")))
                        << shape[0] << shape[1] << r << table << withVariance;
                }
    QTest::newRow("table 1 120x130 r50") << 120 << 130 << 50.0 << 1 << true;
    QTest::newRow("table 0 120x130 r50") << 120 << 130 << 50.0 << 0 << true;
}

void tst_rankfilter::discMomentsEqualTheFloatFilter()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(double, radius);
    QFETCH(int, table);
    QFETCH(bool, withVariance);
    cv::Mat levels(1, 256, CV_8UC1);
    for (int g = 0; g < 256; ++g)
        levels.at<uchar>(0, g) = static_cast<uchar>(g);
    cv::Mat lut;
    if (table == 0)
        levels.convertTo(lut, CV_32F);
    else if (table == 1)
        levels.convertTo(lut, CV_32F, 0.00392156862745098);
    else if (table == 2)
        levels.convertTo(lut, CV_32F, 0.37, -3.5);
    else
        levels.convertTo(lut, CV_32F, 1e-30, 1e-32);

    const cv::Mat image = noise(rows, cols, CV_8UC1, static_cast<unsigned>(rows * 31 + cols));
    cv::Mat asFloat;
    cv::LUT(image, lut, asFloat);
    cv::Mat expectedMean = asFloat.clone(), expectedVariance = asFloat.clone();
    ovRankFilter filter;
    QVERIFY(filter.rank(expectedMean, radius, ovRankFilter::Mean));
    QVERIFY(filter.rank(expectedVariance, radius, ovRankFilter::Variance));

    cv::Mat mean(rows, cols, CV_32F, cv::Scalar(-1)), variance(rows, cols, CV_32F, cv::Scalar(-1));
    cv::Mat calls(rows, 1, CV_32S, cv::Scalar(0));
    bool varianceWhenNotAsked = false;
    QVERIFY(ovRankFilter::discMoments(image, radius, lut.ptr<float>(), withVariance,
                                      [&](int y, const float* m, const float* v) {
                                          ++calls.at<int>(y, 0);
                                          std::copy(m, m + cols, mean.ptr<float>(y));
                                          if (v)
                                              std::copy(v, v + cols, variance.ptr<float>(y));
                                          if (v && !withVariance)
                                              varianceWhenNotAsked = true;
                                      }));
    QCOMPARE(cv::countNonZero(calls != 1), 0); // every row exactly once
    QVERIFY(!varianceWhenNotAsked);
    // The same numbers to the last bit, not merely close.
    QCOMPARE(cv::countNonZero(mean != expectedMean), 0);
    if (withVariance)
        QCOMPARE(cv::countNonZero(variance != expectedVariance), 0);
}

void tst_rankfilter::discMomentsRefuses()
{
    float lut[256] = {};
    int calls = 0;
    const auto count = [&](int, const float*, const float*) { ++calls; };
    QVERIFY(!ovRankFilter::discMoments(cv::Mat(), 3, lut, true, count));
    QVERIFY(!ovRankFilter::discMoments(cv::Mat(5, 5, CV_16UC1, cv::Scalar(1)), 3, lut, true, count));
    QVERIFY(!ovRankFilter::discMoments(cv::Mat(5, 5, CV_8UC3, cv::Scalar::all(1)), 3, lut, true, count));
    QVERIFY(!ovRankFilter::discMoments(cv::Mat(5, 5, CV_8UC1, cv::Scalar(1)), std::nan(""), lut, true, count));
    QVERIFY(!ovRankFilter::discMoments(cv::Mat(5, 5, CV_8UC1, cv::Scalar(1)), 1e7, lut, true, count));
    QVERIFY(!ovRankFilter::discMoments(cv::Mat(5, 5, CV_8UC1, cv::Scalar(1)), 3, nullptr, true, count));
    QCOMPARE(calls, 0);
}

// A row consumer may itself ask for disc moments (of another region) while its rows are being
// formed; the inner call must not take over the buffers of the outer one on the same thread.
void tst_rankfilter::discMomentsCalledFromARowConsumer()
{
    float lut[256];
    for (int g = 0; g < 256; ++g)
        lut[g] = static_cast<float>(g) / 255.0f;
    const cv::Mat outer = noise(90, 80, CV_8UC1, 5u), inner = noise(40, 50, CV_8UC1, 6u);
    auto moments = [&](const cv::Mat& image, double radius, cv::Mat& mean, cv::Mat& variance,
                       const std::function<void()>& duringRows) {
        mean.create(image.size(), CV_32F);
        variance.create(image.size(), CV_32F);
        return ovRankFilter::discMoments(image, radius, lut, true, [&](int y, const float* m, const float* v) {
            std::copy(m, m + image.cols, mean.ptr<float>(y));
            std::copy(v, v + image.cols, variance.ptr<float>(y));
            if (duringRows)
                duringRows();
        });
    };
    cv::Mat outerMean, outerVariance, innerMean, innerVariance;
    QVERIFY(moments(outer, 30, outerMean, outerVariance, {}));
    QVERIFY(moments(inner, 12, innerMean, innerVariance, {}));

    std::mutex mutex;
    int innerCalls = 0, innerMismatches = 0;
    cv::Mat nestedMean, nestedVariance;
    QVERIFY(moments(outer, 30, nestedMean, nestedVariance, [&]() {
        cv::Mat m, v;
        const bool done = moments(inner, 12, m, v, {});
        std::lock_guard<std::mutex> lock(mutex);
        ++innerCalls;
        if (!done || cv::countNonZero(m != innerMean) || cv::countNonZero(v != innerVariance))
            ++innerMismatches;
    }));
    QCOMPARE(innerCalls, outer.rows);
    QCOMPARE(innerMismatches, 0);
    QCOMPARE(cv::countNonZero(nestedMean != outerMean), 0);
    QCOMPARE(cv::countNonZero(nestedVariance != outerVariance), 0);
}

OV_TEST_MAIN_APPLESS(tst_rankfilter)
#include "tst_rankfilter.moc"
