// The histogram dock: its bins against OpenCV's calcHist over the same range (8-bit, 16-bit
// whole and under a mask, signed and floating-point data), the brightest 16-bit pixels
// counted, the statistics, the painter's polygon and readout, and the labels of a colour image
// shown after a grey one.
#include "ovTestSupport.h"

#include <QLabel>
#include <QMouseEvent>

#include "docks/imaging/ovDockHistogram.h"
#include "docks/ovDock_Histogram.h"
#include "docks/ovWidget_DockHistogram.h"

#include <opencv2/imgproc.hpp>

#include <random>

namespace {
// The upper bound of a uniform fill is exclusive, so 0 to 256 gives 8-bit values 0 to 255 without
// saturating. The fixed seed makes a failing image come back identically on the next run.
cv::Mat noise(int rows, int cols, int type, double lo, double hi, unsigned seed)
{
    cv::Mat m(rows, cols, type);
    cv::RNG rng(seed);
    rng.fill(m, cv::RNG::UNIFORM, lo, hi);
    return m;
}

// Counts channel 0 into 256 equal bins. calcHist takes the upper edge as exclusive: a value equal
// to hi is not counted, so callers must pass a hi above the brightest pixel. An empty mask means
// the whole image. The float bins are widened to double to match the type of the dock's counts.
std::vector<double> reference(const cv::Mat& image, const cv::Mat& mask, float lo, float hi)
{
    const int channels[] = {0};
    const int sizes[] = {256};
    const float range[] = {lo, hi};
    const float* ranges[] = {range};
    cv::Mat hist;
    cv::calcHist(&image, 1, channels, mask, hist, 1, sizes, ranges, true, false);
    return std::vector<double>(hist.begin<float>(), hist.end<float>());
}
} // namespace

// The first slot checks the numbers against OpenCV itself; the others use small images whose
// counts can be worked out by hand, first on compute(), then on the painter widget and last on the
// whole dock.
class tst_dockhistogram : public QObject
{
    Q_OBJECT
private slots:
    void againstCalcHist_data();
    void againstCalcHist();
    void colourPlanesAndStatistics();
    void badInput();
    void painterPolygonAndReadout();
    void dockLabelsGreyThenColour();
    void emptyImageEmptiesCurves();
};

// lo and hi are the bounds of the generated noise; for depths other than 8-bit the bin range is
// then taken from the pixels really drawn.
void tst_dockhistogram::againstCalcHist_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("lo");
    QTest::addColumn<double>("hi");
    QTest::addColumn<bool>("masked");
    QTest::newRow("8u whole") << CV_8UC1 << 0.0 << 256.0 << false;
    QTest::newRow("8u mask") << CV_8UC1 << 0.0 << 256.0 << true;
    QTest::newRow("16u whole") << CV_16UC1 << 0.0 << 65536.0 << false;
    QTest::newRow("16u mask") << CV_16UC1 << 0.0 << 65536.0 << true;
    // About 300 grey levels over 256 bins: a bin is roughly 1.17 levels wide, so rounding at the
    // bin edges shows up here.
    QTest::newRow("16u narrow") << CV_16UC1 << 1000.0 << 1300.0 << false;
    QTest::newRow("16s with negatives") << CV_16SC1 << -2000.0 << 3000.0 << true;
    QTest::newRow("32f") << CV_32FC1 << -1.5 << 2.5 << true;
}

void tst_dockhistogram::againstCalcHist()
{
    QFETCH(int, type);
    QFETCH(double, lo);
    QFETCH(double, hi);
    QFETCH(bool, masked);
    const cv::Mat image = noise(300, 400, type, lo, hi, 7);
    cv::Mat mask;
    if (masked)
    {
        mask = cv::Mat::zeros(image.size(), CV_8UC1);
        // The disc of radius 90 around x 200, y 150 lies wholly inside the 400 by 300 image.
        cv::circle(mask, cv::Point(200, 150), 90, cv::Scalar(255), cv::FILLED);
    }
    ovDockHistogram::Result result;
    QCOMPARE(ovDockHistogram::compute(image, mask, result), ovDockHistogram::Status::Ok);
    QCOMPARE(result.counts.size(), size_t(1));

    double mn = 0;
    double mx = 0;
    // No mask is passed: the bin range is expected to come from the whole image even when the
    // counting is masked. The masked extremes are a separate result, compared at the end.
    cv::minMaxIdx(image, &mn, &mx);
    std::vector<double> expected;
    if (CV_MAT_DEPTH(type) == CV_8U)
        expected = reference(image, mask, 0.f, 256.f);
    else
    {
        // Same range as the dock: from the minimum to just above the maximum, so the brightest
        // pixel is in the last bin.
        QCOMPARE(result.low, mn);
        // Strictly greater, because a range ending exactly at the maximum would lose the brightest
        // pixels to the exclusive upper edge.
        QVERIFY(result.high > mx);
        // calcHist does not take signed 16-bit data. Float holds every 16-bit integer exactly, so
        // the conversion changes no count.
        cv::Mat asFloat;
        image.convertTo(asFloat, CV_32F);
        expected =
            reference(CV_MAT_DEPTH(type) == CV_16U ? image : asFloat, mask, float(result.low), float(result.high));
    }
    QCOMPARE(result.counts[0], expected);
    const double counted = std::accumulate(result.counts[0].begin(), result.counts[0].end(), 0.0);
    // The sum shows that no pixel fell outside the bins: 120000 for the unmasked 300 by 400 image,
    // the size of the disc otherwise.
    QCOMPARE(counted, double(mask.empty() ? image.total() : size_t(cv::countNonZero(mask))));

    cv::Scalar mean;
    cv::Scalar dev;
    cv::meanStdDev(image, mean, dev, mask);
    QCOMPARE(result.mean, mean[0]);
    QCOMPARE(result.stdDev, dev[0]);
    double mmn = 0;
    double mmx = 0;
    // Unlike the bin range, these extremes are those of the masked pixels.
    cv::minMaxLoc(image, &mmn, &mmx, nullptr, nullptr, mask);
    QCOMPARE(result.minValue, mmn);
    QCOMPARE(result.maxValue, mmx);
}

void tst_dockhistogram::colourPlanesAndStatistics()
{
    // Blue plane all 10, green all 20, red all 30, alpha ignored.
    cv::Mat image(20, 30, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    ovDockHistogram::Result result;
    QCOMPARE(ovDockHistogram::compute(image, cv::Mat(), result), ovDockHistogram::Status::Ok);
    QCOMPARE(result.counts.size(), size_t(3));
    // 20 rows by 30 columns are 600 pixels, and a uniform plane puts them into a single bin. The
    // planes stay in OpenCV's order: blue, green, red.
    QCOMPARE(result.counts[0][10], 600.0);
    QCOMPARE(result.counts[1][20], 600.0);
    QCOMPARE(result.counts[2][30], 600.0);
    QCOMPARE(result.maxCount, 600.0);
    // The other 255 bins of a plane are empty, which makes the smallest count zero.
    QCOMPARE(result.minCount, 0.0);
    QVERIFY(!result.hasGreyRange);

    // A uniform 16-bit image at the top of the range is counted, in one bin.
    cv::Mat flat(10, 10, CV_16UC1, cv::Scalar(65535));
    QCOMPARE(ovDockHistogram::compute(flat, cv::Mat(), result), ovDockHistogram::Status::Ok);
    // The minimum is the lower edge of the range, so a uniform image lands in bin 0 whatever its
    // value. The result object is the one used for the colour image, so this also shows that its
    // old counts are replaced.
    QCOMPARE(result.counts[0][0], 100.0);
    QCOMPARE(result.maxCount, 100.0);
}

// Each kind of refusal has its own status. The pixels of the refused images are left
// uninitialised, as their type and size alone decide.
void tst_dockhistogram::badInput()
{
    ovDockHistogram::Result result;
    QCOMPARE(ovDockHistogram::compute(cv::Mat(), cv::Mat(), result), ovDockHistogram::Status::EmptyInput);
    QCOMPARE(ovDockHistogram::compute(cv::Mat(4, 4, CV_16UC3), cv::Mat(), result),
             ovDockHistogram::Status::UnsupportedType);
    // The mask has five rows against the image's four.
    QCOMPARE(ovDockHistogram::compute(cv::Mat(4, 4, CV_8UC1), cv::Mat(5, 4, CV_8UC1), result),
             ovDockHistogram::Status::MaskMismatch);
    // A mask that selects nothing: zero counts and no grey range instead of stale values.
    QCOMPARE(ovDockHistogram::compute(cv::Mat(4, 4, CV_16UC1, cv::Scalar(9)), cv::Mat::zeros(4, 4, CV_8UC1), result),
             ovDockHistogram::Status::Ok);
    QVERIFY(!result.hasGreyRange);
    QCOMPARE(result.maxCount, 0.0);
}

void tst_dockhistogram::painterPolygonAndReadout()
{
    // With four values across a width of 100 the points are 25 apart, and y is 50 - value * 50 /
    // 100, so 50 gives 25 and 100 gives 0. One extra point at each end, on the base line, closes
    // the area: six points in all.
    const QPolygonF polygon = ovWidget_DockHistogram::curvePolygon({0, 50, 100, 200}, 100, 50, 100);
    QCOMPARE(polygon.size(), 6);
    QCOMPARE(polygon.first(), QPointF(0, 50));
    QCOMPARE(polygon.at(1), QPointF(0, 50));
    QCOMPARE(polygon.at(2), QPointF(25, 25));
    QCOMPARE(polygon.at(3), QPointF(50, 0));
    QCOMPARE(polygon.at(4), QPointF(75, -50)); // above the maximum: above the top edge
    QCOMPARE(polygon.last(), QPointF(100, 50));
    // A maximum of zero leaves nothing to scale by, so no polygon is expected instead of a
    // division by zero.
    QVERIFY(ovWidget_DockHistogram::curvePolygon({1, 2}, 100, 50, 0).isEmpty());

    ovWidget_DockHistogram painter;
    // As wide as there are values, so one pixel is one bin: x 100.5 reads bin 100, whose value is
    // 2 * 100.
    painter.resize(256, 150);
    QList<double> values;
    for (int i = 0; i < 256; ++i)
        values.append(i * 2);
    painter.setMaxValue(600);
    painter.setGrayValues(values);
    QMouseEvent move(QEvent::MouseMove, QPointF(100.5, 20), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&painter, &move);
    QCOMPARE(painter.readout(), QStringLiteral("I[100],Count[200]"));

    // Dragging down with the left button stretches the scale, clamped at 10.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&painter, &press);
    QMouseEvent down(QEvent::MouseMove, QPointF(10, 40), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&painter, &down);
    // The drag of 30 pixels, from y 10 to y 40, adds 6 to the 600 set above.
    QCOMPARE(painter.maxValue(), 606.0);
    painter.setMaxValue(10);
    // No release was sent, so this move continues the drag upwards, from y 40 to y 5; the scale
    // already stands at its lower limit and must stay there.
    QMouseEvent up(QEvent::MouseMove, QPointF(10, 5), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&painter, &up);
    QCOMPARE(painter.maxValue(), 10.0);
}

// One dock gets a grey image, a colour image and a profile in turn, because the risk lies in what
// the earlier display leaves behind.
void tst_dockhistogram::dockLabelsGreyThenColour()
{
    ovDock_Histogram dock;
    cv::Mat grey = ovTest::makeRamp(50, 100, CV_16UC1, 100, 4000);
    dock.updateHistogram(grey, cv::Mat());
    QVERIFY(dock.painter()->isGrayMode());
    QCOMPARE(dock.valueText(0), QStringLiteral("100"));
    QCOMPARE(dock.valueText(1), QStringLiteral("4000"));
    QVERIFY(!dock.valueText(2).isEmpty());

    dock.updateHistogram(cv::Mat(10, 10, CV_8UC3, cv::Scalar(1, 2, 3)), cv::Mat());
    QVERIFY(!dock.painter()->isGrayMode());
    // No grey range of the earlier image is left on a colour image.
    QCOMPARE(dock.valueText(0), QString());
    QCOMPARE(dock.valueText(1), QString());
    // The value of the uniform blue plane.
    QCOMPARE(dock.valueText(2), QStringLiteral("1"));
    // The 100 pixels are blue 1, green 2, red 3, so swapped planes would put them into the wrong
    // bins.
    QCOMPARE(dock.painter()->redValues().at(3), 100.0);
    QCOMPARE(dock.painter()->blueValues().at(1), 100.0);

    dock.showProfile(grey, {1, 2, 3});
    QVERIFY(dock.painter()->isGrayMode());
    // A profile is drawn on the fixed scale of 255, not on its own maximum of 3, and the
    // statistics text of the previous image goes.
    QCOMPARE(dock.painter()->maxValue(), 255.0);
    QCOMPARE(dock.valueText(2), QString());
}

void tst_dockhistogram::emptyImageEmptiesCurves()
{
    ovDock_Histogram dock;
    dock.updateHistogram(cv::Mat(8, 8, CV_8UC1, cv::Scalar(5)), cv::Mat());
    // There must be curves first, or the emptiness checked below would prove nothing.
    QCOMPARE(dock.painter()->grayValues().size(), 256);
    dock.updateHistogram(cv::Mat(), cv::Mat());
    QVERIFY(dock.painter()->grayValues().isEmpty());
    QVERIFY(dock.painter()->grayPolygon().isEmpty());
}

OV_TEST_MAIN(tst_dockhistogram)
#include "tst_dockhistogram.moc"
