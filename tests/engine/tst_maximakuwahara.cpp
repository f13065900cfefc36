#include "ovTestSupport.h"

#include "board/engine/imaging/ovKuwaharaFilter.h"
#include "board/engine/imaging/ovMaximaFinder.h"

#include <opencv2/core/utility.hpp>

#include <limits>

namespace {
// Kuwahara by direct sums over each quadrant, for comparison.
cv::Mat referenceKuwahara(const cv::Mat& in, int a)
{
    const int q = (a + 1) / 2, b = (a - 1) / 2;
    cv::Mat out(in.size(), CV_8UC1);
    auto stats = [&](int top, int left, float& mean, float& spread) {
        double s = 0, s2 = 0;
        int n = 0;
        for (int y = std::max(top, 0); y < std::min(top + q, in.rows); ++y)
            for (int x = std::max(left, 0); x < std::min(left + q, in.cols); ++x)
            {
                const double v = in.at<uchar>(y, x);
                s += v;
                s2 += v * v;
                ++n;
            }
        mean = float(s / n);
        spread = float(s2 - s * s / n);
    };
    for (int i = 0; i < in.rows; ++i)
        for (int k = 0; k < in.cols; ++k)
        {
            const int tops[4] = {i - b, i - b, i, i};
            const int lefts[4] = {k - b, k, k, k - b};
            float bestMean = 0, bestSpread = 0;
            for (int c = 0; c < 4; ++c)
            {
                float m, s;
                stats(tops[c], lefts[c], m, s);
                if (c == 0 || s < bestSpread)
                {
                    bestMean = m;
                    bestSpread = s;
                }
            }
            out.at<uchar>(i, k) = uchar(int(bestMean + 0.5f));
        }
    return out;
}

QList<QPointF> maximaOf(const cv::Mat& image, int tolerance)
{
    QList<QPointF> maxima;
    for (const cv::Point2f& m : ovMaximaFinder().findMaxima(image, tolerance))
        maxima.append(QPointF(m.x, m.y));
    return maxima;
}
} // namespace

class tst_maximakuwahara : public QObject
{
    Q_OBJECT
private slots:
    void constantImageHasNoMaxima();
    void singlePeakIsReportedAtItsPixel();
    void maximaTouchingTheBorderAreLeftOut();
    void plateauIsReportedNearItsCentre();
    void toleranceMergesPeaks();
    void maximaComeHighestFirst();
    void maximaRefuseOtherTypes();
    void kuwaharaMatchesQuadrantMeans_data();
    void kuwaharaMatchesQuadrantMeans();
    void kuwaharaCornerAndTies();
    void kuwaharaRefusesOtherTypes();
    void kuwaharaSizesAndWindows_data();
    void kuwaharaSizesAndWindows();
    void kuwaharaSameInBandsAndInOne();
    void kuwaharaWritesOnlyItsView();
    void kuwaharaHugeWindow();
};

void tst_maximakuwahara::constantImageHasNoMaxima()
{
    cv::Mat flat(20, 20, CV_32FC1, cv::Scalar(3.5));
    QVERIFY(maximaOf(flat, 0).isEmpty());
}

void tst_maximakuwahara::singlePeakIsReportedAtItsPixel()
{
    cv::Mat image(20, 30, CV_32FC1, cv::Scalar(1));
    image.at<float>(7, 12) = 9;
    const QList<QPointF> maxima = maximaOf(image, 2);
    QCOMPARE(maxima.size(), 1);
    QCOMPARE(maxima.first(), QPointF(12, 7));
    // The input is never changed.
    QCOMPARE(image.at<float>(7, 12), 9.0f);
}

void tst_maximakuwahara::maximaTouchingTheBorderAreLeftOut()
{
    cv::Mat image(20, 20, CV_32FC1, cv::Scalar(1));
    image.at<float>(0, 10) = 9; // on the border: never a candidate
    image.at<float>(1, 5) = 9;  // its region within the tolerance reaches row 0
    image.at<float>(0, 5) = 8.5f;
    image.at<float>(10, 10) = 6; // interior
    const QList<QPointF> maxima = maximaOf(image, 2);
    QCOMPARE(maxima.size(), 1);
    QCOMPARE(maxima.first(), QPointF(10, 10));
}

void tst_maximakuwahara::plateauIsReportedNearItsCentre()
{
    cv::Mat image(20, 20, CV_32FC1, cv::Scalar(0));
    image(cv::Rect(5, 6, 5, 3)).setTo(4); // columns 5..9, rows 6..8: centre (7, 7)
    const QList<QPointF> maxima = maximaOf(image, 1);
    QCOMPARE(maxima.size(), 1);
    QCOMPARE(maxima.first(), QPointF(7, 7));
}

void tst_maximakuwahara::toleranceMergesPeaks()
{
    cv::Mat image(20, 30, CV_32FC1, cv::Scalar(0));
    image.row(10).colRange(5, 25).setTo(5); // a ridge joining the peaks
    image.at<float>(10, 6) = 9;
    image.at<float>(10, 22) = 8;
    QList<QPointF> maxima = maximaOf(image, 5);
    QCOMPARE(maxima.size(), 1);
    QCOMPARE(maxima.first(), QPointF(6, 10));
    maxima = maximaOf(image, 2);
    QCOMPARE(maxima.size(), 2);
}

void tst_maximakuwahara::maximaComeHighestFirst()
{
    cv::Mat image(30, 30, CV_32FC1, cv::Scalar(0));
    image.at<float>(5, 5) = 3;
    image.at<float>(20, 20) = 7;
    image.at<float>(10, 24) = 5;
    const QList<QPointF> maxima = maximaOf(image, 1);
    QCOMPARE(maxima.size(), 3);
    QCOMPARE(maxima[0], QPointF(20, 20));
    QCOMPARE(maxima[1], QPointF(24, 10));
    QCOMPARE(maxima[2], QPointF(5, 5));
}

void tst_maximakuwahara::maximaRefuseOtherTypes()
{
    cv::Mat bytes(10, 10, CV_8UC1, cv::Scalar(0));
    bytes.at<uchar>(5, 5) = 9;
    QVERIFY(maximaOf(bytes, 1).isEmpty());
    QVERIFY(maximaOf(cv::Mat(), 1).isEmpty());
}

void tst_maximakuwahara::kuwaharaMatchesQuadrantMeans_data()
{
    QTest::addColumn<int>("window");
    QTest::newRow("3") << 3;
    QTest::newRow("4") << 4;
    QTest::newRow("5") << 5;
    QTest::newRow("9") << 9;
    // A single-pixel window and one wider than the image: every quadrant is clipped.
    QTest::newRow("1") << 1;
    QTest::newRow("41 beyond the image") << 41;
    QTest::newRow("16 even, clipped") << 16;
}

void tst_maximakuwahara::kuwaharaMatchesQuadrantMeans()
{
    QFETCH(int, window);
    cv::Mat image(17, 23, CV_8UC1);
    cv::RNG(window).fill(image, cv::RNG::UNIFORM, 0, 256);
    const cv::Mat expected = referenceKuwahara(image, window);
    ovKuwaharaFilter filter(image, window);
    QVERIFY(filter.isApplied());
    QVERIFY(ovTest::sameMat(image, expected));
}

void tst_maximakuwahara::kuwaharaCornerAndTies()
{
    // Window 3: a corner pixel's outer quadrant holds only itself (spread 0): it keeps its value.
    cv::Mat image(6, 6, CV_8UC1);
    cv::RNG(3).fill(image, cv::RNG::UNIFORM, 0, 256);
    const uchar corner = image.at<uchar>(0, 0);
    QVERIFY(ovKuwaharaFilter::apply(image, 3));
    QCOMPARE(image.at<uchar>(0, 0), corner);

    // Equal spreads everywhere (a flat image): the first quadrant wins, the value stays.
    cv::Mat flat(6, 6, CV_8UC1, cv::Scalar(33));
    QVERIFY(ovKuwaharaFilter::apply(flat, 5));
    QCOMPARE(cv::countNonZero(flat != 33), 0);

    // A pixel between a flat dark quadrant and a varied bright one takes the dark mean.
    cv::Mat step(9, 9, CV_8UC1, cv::Scalar(20));
    for (int y = 0; y < 9; ++y)
        for (int x = 5; x < 9; ++x)
            step.at<uchar>(y, x) = uchar(150 + 20 * ((x + y) % 2));
    QVERIFY(ovKuwaharaFilter::apply(step, 5));
    QCOMPARE(int(step.at<uchar>(4, 4)), 20);
}

void tst_maximakuwahara::kuwaharaRefusesOtherTypes()
{
    cv::Mat words(8, 8, CV_16UC1, cv::Scalar(300));
    words.at<ushort>(3, 3) = 900;
    const cv::Mat before = words.clone();
    ovKuwaharaFilter filter(words, 5);
    QVERIFY(!filter.isApplied());
    QVERIFY(ovTest::sameMat(words, before));
    cv::Mat image(5, 5, CV_8UC1, cv::Scalar(1));
    QVERIFY(!ovKuwaharaFilter::apply(image, 0));
}

namespace {
// Grey-value patterns that stress the quadrant choice: every level, two far levels (large and
// equal spreads), two near levels (many equal spreads from different sums) and a noisy ramp.
enum class Pattern { Uniform, Binary, TwoNear, NoisyRamp };

cv::Mat patternImage(int rows, int cols, Pattern pattern, unsigned seed)
{
    cv::Mat image(rows, cols, CV_8UC1);
    cv::RNG rng(seed);
    switch (pattern)
    {
    case Pattern::Uniform:
        rng.fill(image, cv::RNG::UNIFORM, 0, 256);
        break;
    case Pattern::Binary:
        rng.fill(image, cv::RNG::UNIFORM, 0, 2);
        image *= 255;
        break;
    case Pattern::TwoNear:
        rng.fill(image, cv::RNG::UNIFORM, 0, 2);
        image += 100;
        break;
    case Pattern::NoisyRamp:
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                image.at<uchar>(y, x) = cv::saturate_cast<uchar>(2 * x + y + rng.gaussian(6.0));
        break;
    }
    return image;
}
} // namespace

void tst_maximakuwahara::kuwaharaSizesAndWindows_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    // Rows of 64 and more interior pixels go by blocks, the last one moved back to the row's end.
    const QList<QPair<int, int>> sizes = {{1, 1}, {1, 37}, {29, 1}, {2, 2},  {3, 5},  {4, 4},
                                          {7, 6}, {9, 9},  {31, 47}, {64, 33}, {5, 66}, {4, 67}, {6, 200}};
    for (const auto& size : sizes)
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.first).arg(size.second)))
            << size.first << size.second;
}

void tst_maximakuwahara::kuwaharaSizesAndWindows()
{
    // Every window size, including the small ones with a shortcut inside the image and the
    // larger ones without, gives the direct quadrant statistics, at the border as well.
    QFETCH(int, rows);
    QFETCH(int, cols);
    const Pattern patterns[] = {Pattern::Uniform, Pattern::Binary, Pattern::TwoNear, Pattern::NoisyRamp};
    for (int window = 1; window <= 10; ++window)
        for (Pattern pattern : patterns)
        {
            const cv::Mat source = patternImage(rows, cols, pattern, unsigned(rows * 131 + cols * 7 + window));
            const cv::Mat expected = referenceKuwahara(source, window);
            cv::Mat image = source.clone();
            QVERIFY(ovKuwaharaFilter::apply(image, window));
            QVERIFY2(ovTest::sameMat(image, expected),
                     qPrintable(QStringLiteral("window %1, pattern %2").arg(window).arg(int(pattern))));
        }
}

void tst_maximakuwahara::kuwaharaSameInBandsAndInOne()
{
    // Row bands filtered side by side meet without seams.
    const int threads = cv::getNumThreads();
    for (int window : {3, 5, 7})
    {
        const cv::Mat source = patternImage(203, 150, Pattern::NoisyRamp, unsigned(window));
        cv::Mat single = source.clone(), banded = source.clone();
        cv::setNumThreads(1);
        QVERIFY(ovKuwaharaFilter::apply(single, window));
        cv::setNumThreads(4);
        QVERIFY(ovKuwaharaFilter::apply(banded, window));
        QVERIFY(ovTest::sameMat(single, banded));
        QVERIFY(ovTest::sameMat(single, referenceKuwahara(source, window)));
    }
    cv::setNumThreads(threads);
}

void tst_maximakuwahara::kuwaharaWritesOnlyItsView()
{
    // A ROI of a larger image is filtered as an image of its own; the pixels around it stay.
    cv::Mat whole = patternImage(40, 50, Pattern::Uniform, 11);
    const cv::Mat before = whole.clone();
    const cv::Rect roi(7, 5, 30, 27);
    cv::Mat view = whole(roi);
    QVERIFY(ovKuwaharaFilter::apply(view, 3));
    QVERIFY(ovTest::sameMat(view, referenceKuwahara(before(roi), 3)));
    cv::Mat outside = whole != before;
    outside(roi).setTo(0);
    QCOMPARE(cv::countNonZero(outside), 0);

    // Into another matrix the source stays as it was; into an overlapping view of the same
    // image every window still sees the unfiltered source.
    for (int window : {1, 3, 5, 11})
    {
        const cv::Mat source = patternImage(40, 50, Pattern::NoisyRamp, unsigned(window));
        cv::Mat target;
        QVERIFY(ovKuwaharaFilter::apply(source, target, window));
        QVERIFY(ovTest::sameMat(target, referenceKuwahara(source, window)));

        cv::Mat shared = source.clone();
        cv::Mat shiftedTarget = shared(cv::Rect(3, 2, 30, 27));
        QVERIFY(ovKuwaharaFilter::apply(shared(roi), shiftedTarget, window));
        QVERIFY(ovTest::sameMat(shiftedTarget, referenceKuwahara(source(roi), window)));
    }
    cv::Mat words(4, 4, CV_16UC1, cv::Scalar(7)), untouched(4, 4, CV_8UC1, cv::Scalar(9));
    QVERIFY(!ovKuwaharaFilter::apply(words, untouched, 3));
    QCOMPARE(cv::countNonZero(untouched != 9), 0);
}

void tst_maximakuwahara::kuwaharaHugeWindow()
{
    // A window size far beyond the image (a damaged template value) filters like any window
    // that clips every quadrant to the image, without tables of its size.
    const cv::Mat source = patternImage(17, 23, Pattern::Uniform, 5);
    const cv::Mat expected = referenceKuwahara(source, 1000001);
    QVERIFY(ovTest::sameMat(expected, referenceKuwahara(source, 47)));
    for (int window : {1000001, std::numeric_limits<int>::max()})
    {
        cv::Mat image = source.clone();
        QVERIFY(ovKuwaharaFilter::apply(image, window));
        QVERIFY(ovTest::sameMat(image, expected));
    }
}

OV_TEST_MAIN_APPLESS(tst_maximakuwahara)
#include "tst_maximakuwahara.moc"
