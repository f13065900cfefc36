/*
 * Compares the local threshold routines pixel by pixel with plain versions of their formulas, and
 * checks their size limits, return values, log lines and debug images. boardPatch() makes
 * repeatable noisy images; the plain functions filter mean and variance planes with ovRankFilter
 * and then decide one pixel at a time. The routines overwrite their input, so the expected image
 * is always computed before the call. init() installs the recording sink and cleanup() removes it,
 * which keeps messages and debug mode from leaking between tests.
 */
#include "ovTestSupport.h"

#include "board/engine/imaging/ovAutoThreshold.h"
#include "board/engine/imaging/ovImagingDiagnostics.h"
#include "board/engine/imaging/ovLocalSegmentation.h"
#include "board/engine/imaging/ovRankFilter.h"

#include <QRegularExpression>

#include <cmath>

namespace {
// Boards in miniature: a slope, dark discs and noise, so that many pixels lie close to their
// local thresholds.
cv::Mat boardPatch(int rows, int cols, unsigned seed)
{
    // Slope, discs and noise are added up in float, so rounding and clipping to 0..255 happen
    // once, in the final conversion.
    cv::Mat f(rows, cols, CV_32F);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            f.at<float>(y, x) = 120.0f + 60.0f * x / std::max(cols, 1) - 20.0f * y / std::max(rows, 1);
    // Centres lie 15 apart with radius 5, at 6, 21, 36 and so on, so even a 25x25 image holds four
    // discs. Their grey of 50 stands against a background between 100 and 180.
    for (int cy = 6; cy < rows; cy += 15)
        for (int cx = 6; cx < cols; cx += 15)
            cv::circle(f, cv::Point(cx, cy), 5, cv::Scalar(50), cv::FILLED, cv::LINE_AA);
    cv::Mat n(rows, cols, CV_32F);
    // A generator seeded by the caller gives the same noise in each run, so a mismatch can be
    // reproduced.
    cv::RNG(seed).fill(n, cv::RNG::NORMAL, 0.0, 12.0);
    f += n;
    cv::Mat image;
    f.convertTo(image, CV_8U);
    return image;
}

// The local thresholds computed plainly: float planes filtered one by one, one pixel at a time.
cv::Mat plainPhansalkar(const cv::Mat& image, int radius, double k, double r, double p, double q, bool white)
{
    // The factor is 1/255 and brings grey values to 0..1, the scale on which r and q are given.
    cv::Mat c, m, v;
    image.convertTo(c, CV_32F, 0.00392156862745098);
    // rank() replaces the plane it is given, so mean and variance each need their own copy and c
    // keeps the pixels for the comparison.
    m = c.clone();
    v = c.clone();
    ovRankFilter filter;
    filter.rank(m, radius, ovRankFilter::Mean);
    filter.rank(v, radius, ovRankFilter::Variance);
    cv::Mat out(image.size(), CV_8UC1);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
        {
            const double mm = m.at<float>(y, x);
            // The variance itself, not its root, is divided by r. With m = 0.5, variance 0.01, k =
            // 0.1, r = 0.5, p = 2 and q = 15 the factor is 1 + 0.001 - 0.098, so t is about 0.452,
            // or grey level 115.
            const double t = mm * (1.0 + p * std::exp(-q * mm) + k * (v.at<float>(y, x) / r - 1.0));
            // Comparing the test result with white swaps the two outputs: above the threshold
            // gives 255 for white objects and 0 for dark ones. A pixel equal to its threshold
            // counts as below.
            out.at<uchar>(y, x) = (c.at<float>(y, x) > t) == white ? 255 : 0;
        }
    return out;
}

cv::Mat plainSauvola(const cv::Mat& image, double k, double R, bool white)
{
    cv::Mat mean, variance;
    image.convertTo(mean, CV_32F);
    variance = mean.clone();
    ovRankFilter filter;
    // The window radius is fixed at 50, and the planes stay in grey levels, so R is on the 0..255
    // scale here.
    filter.rank(mean, 50, ovRankFilter::Mean);
    filter.rank(variance, 50, ovRankFilter::Variance);
    cv::Mat out(image.size(), CV_8UC1);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
        {
            const float v = variance.at<float>(y, x);
            // Keeps a variance that rounding has pushed slightly below zero from turning into NaN.
            const float s = v > 0.0f ? static_cast<float>(std::sqrt(static_cast<double>(v))) : 0.0f;
            // The threshold is cut to a whole grey level: mean 101, s = 64, R = 128 and k = 0.5
            // give 0.75 * 101 = 75.75, so t is 75 and a pixel of 76 already lies above it.
            const int t = static_cast<int>(((s / R - 1.0) * k + 1.0) * mean.at<float>(y, x));
            out.at<uchar>(y, x) = (image.at<uchar>(y, x) > t) == white ? 255 : 0;
        }
    return out;
}

// Steps 3 to 11 of the fixed-weight PHA threshold without the statistics after it.
cv::Mat plainPha(const cv::Mat& source, int radius, double k)
{
    // Copying a cv::Mat shares its pixels; without the clone the caller's image would be changed
    // before the tested routine sees it.
    cv::Mat image = source.clone();
    // Pixels more than 10 above the mean are flattened to the mean without its fraction. At a mean
    // of 150.7, a pixel of 161 becomes 150 while 160 stays.
    const double mu0 = cv::mean(image)[0];
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            if (image.at<uchar>(y, x) > mu0 + 10)
                image.at<uchar>(y, x) = static_cast<uchar>(static_cast<int>(mu0));
    cv::Scalar mean1, dev1;
    cv::meanStdDev(image, mean1, dev1);
    // Moves the mean to 100 plus twice the deviation: with mean 130 and deviation 20 the shift is
    // 10 and the new mean 140, which puts a pixel two deviations below the mean at 100. Clipping
    // at 0 and 255 can disturb this slightly.
    const int shift = cvRound(2 * dev1[0] + 100 - mean1[0]);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            image.at<uchar>(y, x) = cv::saturate_cast<uchar>(image.at<uchar>(y, x) + shift);
    cv::Mat c, m, v;
    image.convertTo(c, CV_32F, 0.00392156862745098);
    m = c.clone();
    v = c.clone();
    ovRankFilter filter;
    filter.rank(m, radius, ovRankFilter::Mean);
    // The variance window keeps radius 5 whatever radius is asked for the mean.
    filter.rank(v, 5, ovRankFilter::Variance);
    double lo = 0, hi = 0;
    cv::minMaxLoc(v, &lo, &hi);
    cv::Mat out(image.size(), CV_8UC1);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
        {
            // Dividing by the largest variance brings vn to 0..1. This needs an image that is not
            // flat, which the noise of boardPatch() ensures.
            const float vn = v.at<float>(y, x) / static_cast<float>(hi);
            const float v2 = vn * vn;
            // The fifth power over 15 lowers the threshold factor by at most 1/15: with k = 0.1 it
            // runs from 0.9 down to about 0.833. The grouping in float matters, since another
            // order of multiplication can round differently and break the exact comparison.
            const float term = vn * (v2 * v2) / 15.0f;
            const double t = (1.0 - k - static_cast<double>(term)) * m.at<float>(y, x);
            out.at<uchar>(y, x) = c.at<float>(y, x) > t ? 0 : 255;
        }
    return out;
}
} // namespace

// Collects what the routines report, as the engine's sink would show it.
class RecordingSink final : public ovImagingDiagnostics::Sink
{
public:
    // Only the title is kept, as the tests check which images are shown and in what order, not
    // their content.
    void showImage(const std::string& title, const cv::Mat&) override { shown << QString::fromStdString(title); }
    void logLine(const std::string& text) override { log << QString::fromStdString(text); }
    void trace(const std::string&) override {}
    bool traceEnabled() const override { return false; }
    QStringList log;
    QStringList shown;
};

class tst_localsegmentation : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sizeGuardsLeaveImagesUntouched();
    void fixedWeightReturnsItsPercent();
    void segmentsDarkDiscs();
    void adaptiveModeLogsEveryDecision();
    void adaptiveModeRefusesWhiteObjects();
    void uniformImageGivesTheOtherValue();
    void debugImagesOnlyInDebugMode();
    void simpleThresholdSegmentsDiscs();
    void bernsen_data();
    void bernsen();
    void phansalkarMatchesThePlainFormula_data();
    void phansalkarMatchesThePlainFormula();
    void phansalkarNearTiesMatchThePlainFormula_data();
    void phansalkarNearTiesMatchThePlainFormula();
    void sauvolaMatchesThePlainFormula_data();
    void sauvolaMatchesThePlainFormula();
    void phaMatchesThePlainFormula_data();
    void phaMatchesThePlainFormula();

private:
    RecordingSink m_sink;
    // Short names bound to the lists inside the sink; m_sink has to stay declared before them,
    // because members are initialised in that order.
    QStringList& m_log = m_sink.log;
    QStringList& m_shown = m_sink.shown;
};

void tst_localsegmentation::init()
{
    // Runs before each test and each data row, so counts and first or last lines refer to one case
    // only.
    m_log.clear();
    m_shown.clear();
    ovImagingDiagnostics::setSink(&m_sink);
}

void tst_localsegmentation::cleanup()
{
    // Takes the pointer back before this object and its sink go away. Debug mode is reset here
    // rather than in the test, because cleanup also runs after a failed check.
    ovImagingDiagnostics::setSink(nullptr);
    ovImagingDiagnostics::setDebugMode(false);
}

void tst_localsegmentation::sizeGuardsLeaveImagesUntouched()
{
    // Nine rows are one too few: the 10x10 case further down is processed. -1 reports the refusal,
    // whereas a processed image returns its k in percent.
    cv::Mat small = ovTest::makeRamp(9, 100, CV_8UC1, 0, 255);
    const cv::Mat before = small.clone();
    QCOMPARE(phaSegment(small, 5, 0, 0, 0, 0, false, false, false, 0), -1);
    QCOMPARE(phaSegmentHuang(small, 5, 0, 0, 0, 0, false, false, false, 0), -1);
    QVERIFY(ovTest::sameMat(small, before));
    cv::Mat narrow = ovTest::makeRamp(24, 200, CV_8UC1, 0, 255);
    const cv::Mat narrowBefore = narrow.clone();
    // The simple variant answers true for an image with a side of 24 although it leaves it alone;
    // from 25 on it computes. Its false is tested with the wrong number of channels.
    QVERIFY(phaSegmentSimple(narrow, 5, 0, 0, 0, 0, false));
    QVERIFY(ovTest::sameMat(narrow, narrowBefore));
    cv::Mat colour(40, 40, CV_8UC3, cv::Scalar::all(9));
    QCOMPARE(phaSegment(colour, 5, 0, 0, 0, 0, false, false, false, 0), -1);
    QVERIFY(!phaSegmentSimple(colour, 5, 0, 0, 0, 0, false));
    QVERIFY(!bernsenThreshold(colour, 5, 0, 0, false));
}

void tst_localsegmentation::fixedWeightReturnsItsPercent()
{
    cv::Mat image = ovTest::makeDiscGrid(60, 60, CV_8UC1, 2, 2, 8, 180, 60, 3.0);
    // A k of 0 selects the default 0.1, returned as 10; the explicit 0.25 below comes back as 25.
    QCOMPARE(phaSegment(image, 6, 0, 0, 0, 0, false, false, false, 0), 10);
    cv::Mat again = ovTest::makeDiscGrid(60, 60, CV_8UC1, 2, 2, 8, 180, 60, 3.0);
    QCOMPARE(phaSegment(again, 6, 0.25, 0, 0, 0, false, false, false, 0), 25);
    QVERIFY(m_log.first().startsWith("msk: "));
    QVERIFY(m_log.filter(QRegularExpression("^k_value")).isEmpty()); // no decisions without adaptive mode
}

void tst_localsegmentation::segmentsDarkDiscs()
{
    cv::Mat image = ovTest::makeDiscGrid(90, 90, CV_8UC1, 3, 3, 9, 190, 50, 2.0);
    phaSegment(image, 12, 0, 0, 0, 0, false, false, false, 0);
    // Dark objects: a disc pixel lies below its threshold and takes the other value (255)...
    const cv::Point centres[] = {{15, 15}, {45, 45}, {75, 15}};
    for (const cv::Point& c : centres)
        QCOMPARE(int(image.at<uchar>(c)), 255);
    // ...and the background, above its threshold, the object value 0.
    QCOMPARE(int(image.at<uchar>(30, 30)), 0);
}

void tst_localsegmentation::adaptiveModeLogsEveryDecision()
{
    cv::Mat image = ovTest::makeDiscGrid(80, 80, CV_8UC1, 2, 2, 12, 170, 70, 5.0);
    const int k = phaSegment(image, 10, 0.3, 0, 0, 0, false, false, true, 0);
    QVERIFY(k > -100 && k < 100);
    // The first pass always uses 0.1, whatever k was passed.
    int first = 0;
    while (first < m_log.size() && !m_log.at(first).startsWith("msk1: "))
        ++first;
    QVERIFY(first < m_log.size());
    // The number after the last comma is k in percent, so 10 stands for 0.1 although 0.3 was
    // passed.
    QVERIFY2(m_log.at(first).endsWith(",10"), qPrintable(m_log.at(first)));
    // Every pass ends with a decision, the last one included.
    const int passes = m_log.filter(QRegularExpression("^msk1: ")).size();
    const int decisions = m_log.filter(QRegularExpression("^k_value decreased to ")).size();
    QCOMPARE(decisions, passes);
    QVERIFY(m_log.last().startsWith("k_value decreased to "));
    QVERIFY(passes <= PhaMaximumPasses);
    // != binds tighter than &, so the mask marks pixels that are neither 0 nor 255, and none may
    // remain.
    const cv::Mat values = image != 0 & image != 255;
    QCOMPARE(cv::countNonZero(values), 0);
}

void tst_localsegmentation::adaptiveModeRefusesWhiteObjects()
{
    cv::Mat image = ovTest::makeDiscGrid(60, 60, CV_8UC1, 2, 2, 8, 60, 180, 3.0);
    const cv::Mat before = image.clone();
    QCOMPARE(phaSegment(image, 6, 0, 0, 0, 0, true, false, true, 0), -1);
    QCOMPARE(phaSegmentHuang(image, 6, 0, 0, 0, 0, true, false, true, 0), -1);
    QVERIFY(ovTest::sameMat(image, before));
    // Without adaptive mode white objects are fine.
    QCOMPARE(phaSegment(image, 6, 0, 0, 0, 0, true, false, false, 0), 10);
}

void tst_localsegmentation::uniformImageGivesTheOtherValue()
{
    for (bool adaptive : {false, true})
    {
        // The routines overwrite the image, so each call gets a fresh one. With equal pixels there
        // is no variance to scale by, and the result must still be 255 throughout, with and
        // without adaptive mode.
        cv::Mat flat(30, 30, CV_8UC1, cv::Scalar(140));
        phaSegment(flat, 5, 0, 0, 0, 0, false, false, adaptive, 0);
        QCOMPARE(cv::countNonZero(flat != 255), 0);
        cv::Mat flatHuang(30, 30, CV_8UC1, cv::Scalar(140));
        phaSegmentHuang(flatHuang, 5, 0, 0, 0, 0, false, false, adaptive, 0);
        QCOMPARE(cv::countNonZero(flatHuang != 255), 0);
    }
}

void tst_localsegmentation::debugImagesOnlyInDebugMode()
{
    cv::Mat image = ovTest::makeDiscGrid(60, 60, CV_8UC1, 2, 2, 8, 180, 60, 3.0);
    cv::Mat copy = image.clone();
    phaSegmentHuang(copy, 6, 0, 0, 0, 0, false, false, false, 0);
    QVERIFY(m_shown.isEmpty());
    ovImagingDiagnostics::setDebugMode(true);
    copy = image.clone();
    phaSegmentHuang(copy, 6, 0, 0, 0, 0, false, false, false, 0);
    // The list also fixes the order of the steps: the titles arrive as the stages run.
    QCOMPARE(m_shown, QStringList({"huang", "compensate", "PHA"}));
    m_shown.clear();
    copy = image.clone();
    phaSegment(copy, 6, 0, 0, 0, 0, false, false, false, 0);
    // The inner quotation marks are part of the titles and have to match exactly.
    QCOMPARE(m_shown, QStringList({"mat_\"pha_mean\"", "mat_\"pha_+100\"", "PHA"}));
    m_shown.clear();
    copy = image.clone();
    phaSegmentSimple(copy, 6, 0, 0, 0, 0, false);
    QCOMPARE(m_shown, QStringList({"PHA1"}));
}

void tst_localsegmentation::simpleThresholdSegmentsDiscs()
{
    cv::Mat image = ovTest::makeDiscGrid(90, 90, CV_8UC1, 3, 3, 9, 190, 50, 2.0);
    // Cloned before the first call overwrites the image, so both polarities start from the same
    // pixels and must give opposite values.
    cv::Mat white = image.clone();
    QVERIFY(phaSegmentSimple(image, 15, 0, 0, 0, 0, false));
    QCOMPARE(int(image.at<uchar>(45, 45)), 255);
    QCOMPARE(int(image.at<uchar>(30, 30)), 0);
    QVERIFY(phaSegmentSimple(white, 15, 0, 0, 0, 0, true));
    QCOMPARE(int(white.at<uchar>(45, 45)), 0);
    QCOMPARE(int(white.at<uchar>(30, 30)), 255);
}

void tst_localsegmentation::bernsen_data()
{
    QTest::addColumn<int>("grey");
    QTest::addColumn<bool>("white");
    QTest::addColumn<int>("expected");
    // A flat window has no contrast, so its grey is compared with 128 instead of with the pixel.
    // 128 itself counts as bright: it gives 255 for white objects, while 127 gives 0.
    QTest::newRow("128 white objects") << 128 << true << 255;
    QTest::newRow("127 white objects") << 127 << true << 0;
    QTest::newRow("200 dark objects") << 200 << false << 0;
    QTest::newRow("20 dark objects") << 20 << false << 255;
}

void tst_localsegmentation::bernsen()
{
    QFETCH(int, grey);
    QFETCH(bool, white);
    QFETCH(int, expected);
    cv::Mat flat(7, 9, CV_8UC1, cv::Scalar(grey));
    QVERIFY(bernsenThreshold(flat, 2, 0, 0, white));
    QCOMPARE(cv::countNonZero(flat != expected), 0);

    // With contrast in the window each pixel is compared with the window's middle value.
    cv::Mat step(5, 10, CV_8UC1, cv::Scalar(40));
    step.colRange(5, 10).setTo(100); // mid 70 near the step, contrast 60 >= 15
    QVERIFY(bernsenThreshold(step, 1, 0, 0, true));
    // With radius 1, column 4 sees columns 3 to 5 and column 5 sees 4 to 6. Both windows hold 40
    // and 100, so 40 falls below the middle 70 and 100 above it.
    QCOMPARE(int(step.at<uchar>(2, 4)), 0);
    QCOMPARE(int(step.at<uchar>(2, 5)), 255);
    QCOMPARE(int(step.at<uchar>(2, 0)), 0); // flat 40 window: mid 40 < 128
}

void tst_localsegmentation::phansalkarMatchesThePlainFormula_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("defaults");
    QTest::addColumn<bool>("white");
    // 25 is the smallest side that is computed. The shapes are wide, tall and square, and at
    // radius 50 the window reaches past all borders of the smaller ones.
    const int shapes[][2] = {{25, 25}, {26, 97}, {97, 26}, {130, 41}};
    for (const auto& shape : shapes)
        for (int radius : {1, 2, 3, 5, 10, 50})
            QTest::newRow(qPrintable(QString("%1x%2 r%3").arg(shape[0]).arg(shape[1]).arg(radius)))
                << shape[0] << shape[1] << radius << true << false;
    QTest::newRow("64x64 r7 own constants") << 64 << 64 << 7 << false << false;
    QTest::newRow("64x64 r7 white objects") << 64 << 64 << 7 << true << true;
}

void tst_localsegmentation::phansalkarMatchesThePlainFormula()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, radius);
    QFETCH(bool, defaults);
    QFETCH(bool, white);
    // The default k is 0.1 stored as a float and widened to double; a plain 0.1 would shift
    // thresholds in their last bits. In the default rows the routine gets zeros and has to choose
    // these same constants itself.
    const double k = defaults ? 0.10000000149011612 : 0.25, r = defaults ? 0.5 : 0.4;
    const double p = defaults ? 2.0 : 3.0, q = defaults ? 15.0 : 10.0;
    cv::Mat image = boardPatch(rows, cols, static_cast<unsigned>(rows + 7 * cols + radius));
    const cv::Mat expected = plainPhansalkar(image, radius, k, r, p, q, white);
    if (defaults)
        QVERIFY(phaSegmentSimple(image, radius, 0, 0, 0, 0, white));
    else
        QVERIFY(phaSegmentSimple(image, radius, k, r, p, q, white));
    QVERIFY(ovTest::sameMat(image, expected));
    const int objects = cv::countNonZero(expected == (white ? 255 : 0));
    QVERIFY(objects > 0 && objects < rows * cols); // both values occur: the comparison means something
}

void tst_localsegmentation::phansalkarNearTiesMatchThePlainFormula_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("tieLevel");
    QTest::addColumn<bool>("white");
    for (int radius : {1, 2, 3, 10, 25})
        for (int level : {37, 100, 201})
            QTest::newRow(qPrintable(QString("r%1 level %2").arg(radius).arg(level))) << radius << level << false;
    QTest::newRow("r5 level 100 white objects") << 5 << 100 << true;
}

void tst_localsegmentation::phansalkarNearTiesMatchThePlainFormula()
{
    // Flat patches of one grey level whose threshold equals the level itself up to the last
    // bits (p e^(-q m) = k there), beside noisy ones: every pixel of the patches lies on its
    // threshold, where only the exact local mean and variance can tell its side.
    QFETCH(int, radius);
    QFETCH(int, tieLevel);
    QFETCH(bool, white);
    const double k = 0.10000000149011612, r = 0.5, p = 2.0;
    // Rounded to float, because the planes hold floats and the tie has to be at the value stored
    // there.
    const double m0 = static_cast<float>(tieLevel * 0.00392156862745098);
    // Solves p * exp(-q * m0) = k. In a flat window the variance term is -k and cancels it, so the
    // threshold becomes m0 itself. For level 100, m0 is about 0.392 and q is ln(20) / 0.392, about
    // 7.64.
    const double q = std::log(p / k) / m0;
    cv::Mat image = boardPatch(90, 120, static_cast<unsigned>(radius * 13 + tieLevel));
    // The largest window, 51 pixels at radius 25, still fits inside this patch of 70 by 60. The
    // second one is 30 wide and holds whole windows only up to radius 10.
    image(cv::Rect(5, 5, 70, 60)).setTo(tieLevel);
    image(cv::Rect(80, 10, 30, 75)).setTo(tieLevel);
    // Two pixels one level off nudge the mean and variance of the windows around them, so nearby
    // pixels fall just beside their threshold instead of on it.
    image.at<uchar>(30, 30) = static_cast<uchar>(tieLevel + 1);
    image.at<uchar>(40, 50) = static_cast<uchar>(tieLevel - 1);
    const cv::Mat expected = plainPhansalkar(image, radius, k, r, p, q, white);
    QVERIFY(phaSegmentSimple(image, radius, k, r, p, q, white));
    QVERIFY(ovTest::sameMat(image, expected));
}

void tst_localsegmentation::sauvolaMatchesThePlainFormula_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("R");
    QTest::addColumn<bool>("white");
    // Up to 51 pixels a side, the fixed radius of 50 reaches the whole length from any pixel; the
    // longer sides make the window really slide.
    QTest::newRow("50x50") << 50 << 50 << 0.0 << 0.0 << false;
    QTest::newRow("51x130") << 51 << 130 << 0.0 << 0.0 << false;
    QTest::newRow("130x51 white objects") << 130 << 51 << 0.0 << 0.0 << true;
    QTest::newRow("120x120 own constants") << 120 << 120 << 0.2 << 40.0 << false;
}

void tst_localsegmentation::sauvolaMatchesThePlainFormula()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(double, k);
    QFETCH(double, R);
    QFETCH(bool, white);
    cv::Mat image = boardPatch(rows, cols, static_cast<unsigned>(rows * cols));
    // Zeros in the table ask the routine for its defaults, so the plain version has to be given
    // 0.5 and 128 outright.
    const cv::Mat expected = plainSauvola(image, k == 0.0 ? 0.5 : k, R == 0.0 ? 128.0 : R, white);
    QVERIFY(sauvolaThreshold(image, 7, k, R, white)); // the radius argument plays no part
    QVERIFY(ovTest::sameMat(image, expected));
    const int objects = cv::countNonZero(expected == (white ? 255 : 0));
    QVERIFY(objects > 0 && objects < rows * cols);
}

void tst_localsegmentation::phaMatchesThePlainFormula_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("radius");
    QTest::newRow("10x10 r1") << 10 << 10 << 1;
    // The variance window is 11 pixels across at radius 5, more than the 10 rows here, and its
    // radius is larger than that of the mean.
    QTest::newRow("10x40 r4") << 10 << 40 << 4;
    QTest::newRow("33x57 r15") << 33 << 57 << 15;
    QTest::newRow("90x70 r4") << 90 << 70 << 4;
}

void tst_localsegmentation::phaMatchesThePlainFormula()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, radius);
    cv::Mat image = boardPatch(rows, cols, static_cast<unsigned>(3 * rows + cols));
    const cv::Mat expected = plainPha(image, radius, 0.10000000149011612);
    // The returned 10 confirms that the default weight was used, the same one that went into the
    // expected image.
    QCOMPARE(phaSegment(image, radius, 0, 0, 0, 0, false, false, false, 0), 10);
    QVERIFY(ovTest::sameMat(image, expected));
}

OV_TEST_MAIN_APPLESS(tst_localsegmentation)
#include "tst_localsegmentation.moc"
