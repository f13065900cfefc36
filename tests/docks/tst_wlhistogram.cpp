// The window/level histogram strips and the histogram behind them: the brightest pixels are
// counted, a uniform image gives one bin and no ramp, the end bins do not set the height, the
// gestures and the two-handle strip's values.
#include "ovTestSupport.h"

#include <QSignalSpy>
#include <QWheelEvent>

#include <opencv2/imgproc.hpp>

#include "docks/imaging/ovGreyHistogram.h"
#include "docks/ovWLHistogram.h"

// Checks the grey histogram first on small images whose bins can be counted by hand, then on large
// ones against a single cv::calcHist. compute() fills a Result with range, counts and peak, and
// heights() turns that into bar heights relative to the peak. The later tests give images to the
// two strip widgets and read the outline, ramp and handle positions they derive from them. Mouse
// and wheel events are sent straight to the widgets, and signal spies record the answers.
class tst_wlhistogram : public QObject
{
    Q_OBJECT
private slots:
    void sixteenBitCountsMaximum();
    void largePicturesCountedAsAWhole_data();
    void largePicturesCountedAsAWhole();
    void crowdedBinRoundedOnce();
    void uniformImageOneBin_data();
    void uniformImageOneBin();
    void signedSamplesKeepNegatives();
    void endBinsDoNotSetPeak();
    void peakFromAllBinsWhenInnerEmpty();
    void unsupportedType();
    void stripOutlineAndRamp();
    void uniformImageDrawsNoRamp();
    void gestures();
    void twoHandleStrip();
};

void tst_wlhistogram::sixteenBitCountsMaximum()
{
    cv::Mat image(4, 4, CV_16UC1, cv::Scalar(100));
    image.at<ushort>(0, 0) = 4000; // the only pixel at the maximum
    ovGreyHistogram::Result r;
    QCOMPARE(ovGreyHistogram::compute(image, {}, r), ovGreyHistogram::Status::Ok);
    QCOMPARE(r.counts.size(), size_t(256));
    QCOMPARE(r.low, 100.0);
    // The upper end is exclusive, so it lies one above the maximum of 4000. Over 256 bins from 100
    // to 4001 each is about 15.2 wide, which puts 4000 into the last bin; with 4000 as the end,
    // that pixel would not be counted.
    QCOMPARE(r.high, 4001.0);
    QCOMPARE(r.counts.back(), 1.0);
    QCOMPARE(r.counts.front(), 15.0);
    double total = 0;
    for (double c : r.counts)
        total += c;
    // All 4 x 4 pixels are found again, so none fell outside the range.
    QCOMPARE(total, 16.0);
}

void tst_wlhistogram::largePicturesCountedAsAWhole_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<bool>("region"); // a window into a larger picture: rows not one after the other
    QTest::newRow("8-bit grey, tall") << int(CV_8UC1) << 3001 << 2003 << false;
    QTest::newRow("8-bit grey, one row a band") << int(CV_8UC1) << 5 << 1100001 << false;
    QTest::newRow("8-bit grey, region") << int(CV_8UC1) << 1999 << 1501 << true;
    QTest::newRow("16-bit grey") << int(CV_16UC1) << 3001 << 2003 << false;
    QTest::newRow("16-bit grey, region") << int(CV_16UC1) << 1201 << 1777 << true;
    QTest::newRow("16-bit signed") << int(CV_16SC1) << 1601 << 1203 << false;
    QTest::newRow("8-bit colour") << int(CV_8UC3) << 1601 << 1203 << true;
    QTest::newRow("8-bit colour with alpha") << int(CV_8UC4) << 1203 << 1601 << false;
}

// A picture of millions of pixels gives the counts one count of the whole picture gives, however
// it is split to be counted.
void tst_wlhistogram::largePicturesCountedAsAWhole()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(bool, region);
    // The margin of 7 rows and 11 columns leaves room for the region starting at column 5 and row
    // 3. Its rows then have a gap between them in memory.
    cv::Mat whole(rows + (region ? 7 : 0), cols + (region ? 11 : 0), type);
    // The seed comes from the size, so each row of the table gets the same picture on every run.
    cv::RNG random(rows * 31 + cols);
    // The upper bound of a uniform fill is exclusive, so 256 includes grey 255. The signed case is
    // spread around -200 to give plenty of negative samples.
    if (CV_MAT_DEPTH(type) == CV_8U)
        random.fill(whole, cv::RNG::UNIFORM, 0, 256);
    else if (type == CV_16SC1)
        random.fill(whole, cv::RNG::NORMAL, -200, 3000);
    else
        random.fill(whole, cv::RNG::UNIFORM, 300, 40000);
    const cv::Mat image = region ? whole(cv::Rect(5, 3, cols, rows)) : whole;
    ovGreyHistogram::Result r;
    QCOMPARE(ovGreyHistogram::compute(image, {}, r), ovGreyHistogram::Status::Ok);

    cv::Mat counted = image;
    // The reference needs one channel of a depth calcHist accepts. That excludes signed 16-bit,
    // which is converted to float; a float holds each such value exactly.
    if (CV_MAT_CN(type) > 1)
        cv::cvtColor(image, counted, CV_MAT_CN(type) == 3 ? cv::COLOR_BGR2GRAY : cv::COLOR_BGRA2GRAY);
    else if (type == CV_16SC1)
        image.convertTo(counted, CV_32F);
    // Bin count and range are taken from the result itself, so this comparison checks the counting
    // and not the choice of range.
    const int bins = int(r.counts.size());
    const float range[] = {float(r.low), float(r.high)};
    const float* ranges[] = {range};
    const int channels[] = {0};
    cv::Mat hist;
    cv::calcHist(&counted, 1, channels, cv::Mat(), hist, 1, &bins, ranges, true, false);
    QCOMPARE(hist.total(), r.counts.size());
    for (int i = 0; i < bins; ++i)
        QVERIFY2(
            r.counts[size_t(i)] == double(hist.at<float>(i)),
            qPrintable(QStringLiteral("bin %1: %2 against %3").arg(i).arg(r.counts[size_t(i)]).arg(hist.at<float>(i))));
}

// More pixels of one grey than a float counts exactly: rounded once, as one count of the whole
// picture rounds it.
void tst_wlhistogram::crowdedBinRoundedOnce()
{
    // 4201 x 4099 gives 17219899 pixels, of which 17219896 keep grey 7. A float raised by one at a
    // time would stop at 16777216, because the next whole number has no float of its own.
    cv::Mat image(4201, 4099, CV_8UC1, cv::Scalar(7));
    image(cv::Rect(0, 0, 3, 1)).setTo(200);
    ovGreyHistogram::Result r;
    QCOMPARE(ovGreyHistogram::compute(image, {}, r), ovGreyHistogram::Status::Ok);
    const double crowded = double(image.total()) - 3.0;
    QVERIFY(crowded > double(1 << 24));
    // For 8-bit images the bin index is the grey level itself, even though this picture holds just
    // the levels 7 and 200.
    QCOMPARE(r.counts[7], double(float(crowded)));
    QCOMPARE(r.counts[200], 3.0);
}

void tst_wlhistogram::uniformImageOneBin_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("value");
    QTest::newRow("all zero 16-bit") << int(CV_16UC1) << 0.0;
    QTest::newRow("uniform 16-bit") << int(CV_16UC1) << 3000.0;
    QTest::newRow("uniform signed") << int(CV_16SC1) << -20.0;
}

void tst_wlhistogram::uniformImageOneBin()
{
    QFETCH(int, type);
    QFETCH(double, value);
    const cv::Mat image(8, 8, type, cv::Scalar(value));
    ovGreyHistogram::Result r;
    QCOMPARE(ovGreyHistogram::compute(image, {}, r), ovGreyHistogram::Status::Ok);
    // With lowest and highest value equal there is no width to divide into bins, so the 64 pixels
    // share a single one. It is also the peak, which makes its height 64 / 64 = 1.
    QCOMPARE(r.counts.size(), size_t(1));
    QCOMPARE(r.counts[0], 64.0);
    QCOMPARE(r.peak, 64.0);
    QCOMPARE(ovGreyHistogram::heights(r), std::vector<double>{1.0});
}

void tst_wlhistogram::signedSamplesKeepNegatives()
{
    cv::Mat image(1, 4, CV_16SC1);
    image.at<short>(0, 0) = -300;
    image.at<short>(0, 1) = -300;
    image.at<short>(0, 2) = 0;
    image.at<short>(0, 3) = 300;
    ovGreyHistogram::Result r;
    QCOMPARE(ovGreyHistogram::compute(image, {}, r), ovGreyHistogram::Status::Ok);
    QCOMPARE(r.low, -300.0);
    // Read as unsigned, -300 would become 65236 and land above 300. Here the two darkest samples
    // must be in the first bin.
    QCOMPARE(r.counts.front(), 2.0);
    QCOMPARE(r.counts.back(), 1.0);
}

void tst_wlhistogram::endBinsDoNotSetPeak()
{
    cv::Mat image(10, 10, CV_8UC1, cv::Scalar(0)); // black background
    // Two rows of ten make 20 pixels of grey 128 and leave 80 at 0. The peak comes from the inner
    // bins and is 20, so the first bin gets the height 80 / 20 = 4.
    image(cv::Rect(0, 0, 10, 2)).setTo(128);
    ovGreyHistogram::Result r;
    QCOMPARE(ovGreyHistogram::compute(image, {}, r), ovGreyHistogram::Status::Ok);
    QCOMPARE(r.peak, 20.0);
    QCOMPARE(ovGreyHistogram::heights(r)[0], 4.0); // above the top, cut off by the strip
}

void tst_wlhistogram::peakFromAllBinsWhenInnerEmpty()
{
    // The 99 white pixels and the single black one fill just the two end bins. An inner peak of 0
    // would mean dividing by zero, so the peak falls back to all bins and becomes 99.
    cv::Mat image(10, 10, CV_8UC1, cv::Scalar(255));
    image.at<uchar>(0, 0) = 0;
    ovGreyHistogram::Result r;
    QCOMPARE(ovGreyHistogram::compute(image, {}, r), ovGreyHistogram::Status::Ok);
    QCOMPARE(r.peak, 99.0);
    const std::vector<double> h = ovGreyHistogram::heights(r);
    for (double v : h)
        QVERIFY(std::isfinite(v));
}

void tst_wlhistogram::unsupportedType()
{
    ovGreyHistogram::Result r;
    QCOMPARE(ovGreyHistogram::compute(cv::Mat(4, 4, CV_32FC1, cv::Scalar(1)), {}, r),
             ovGreyHistogram::Status::UnsupportedType);
    // An empty image has its own status, separate from a type that cannot be counted.
    QCOMPARE(ovGreyHistogram::compute(cv::Mat(), {}, r), ovGreyHistogram::Status::EmptyInput);
    // After a failed compute there are no bins, and heights() answers with an empty list.
    QVERIFY(ovGreyHistogram::heights(r).empty());
}

void tst_wlhistogram::stripOutlineAndRamp()
{
    ovWLHistogram strip;
    strip.resize(256 + 0, 65);
    strip.updateHistogram(ovTest::makeRamp(16, 4096, CV_16UC1, 1000, 5095));
    const QPolygonF outline = strip.outline();
    // One point for each of the 256 bins, plus one at each end to bring the outline down to the
    // base line. That line is at y = 60 in a strip 65 high.
    QCOMPARE(outline.size(), 258);
    QCOMPARE(outline.first(), QPointF(0, 60));
    QCOMPARE(outline.last(), QPointF(256, 60));
    strip.setWindow(1000, 5095, 4095);
    QVERIFY(strip.hasRamp());
    QCOMPARE(strip.rampLow(), QPointF(0, 60));
    QCOMPARE(strip.rampHigh(), QPointF(256, 0));
    strip.setWindow(2000, 3000, 4095);
    // Positions count from the darkest value, 1000: a low end of 2000 is 1000 / 4095 of the width,
    // about x = 62.5.
    QCOMPARE(strip.rampLow().x(), 256.0 * 1000 / 4095);
}

void tst_wlhistogram::uniformImageDrawsNoRamp()
{
    ovWLHistogram strip;
    strip.resize(200, 50);
    strip.updateHistogram(cv::Mat(8, 8, CV_16UC1, cv::Scalar(5)));
    // Both ends and the range are degenerate here. The ramp is left out, while the outline still
    // shows the single bin.
    strip.setWindow(5, 5, 0);
    QVERIFY(!strip.hasRamp());
    QVERIFY(!strip.outline().isEmpty());
    strip.show();
    QVERIFY(!strip.grab().isNull()); // paints without dividing by zero
}

void tst_wlhistogram::gestures()
{
    ovWLHistogram strip;
    strip.resize(200, 50);
    QSignalSpy incLevel(&strip, &ovWLHistogram::sigIncreaseLevel);
    QSignalSpy decLevel(&strip, &ovWLHistogram::sigDecreaseLevel);
    QSignalSpy incWindow(&strip, &ovWLHistogram::sigIncreaseWindow);
    QSignalSpy decWindow(&strip, &ovWLHistogram::sigDecreaseWindow);
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    // Each move is compared with the one before, not with the press at 100. 90 is to the left and
    // raises the level; 95 is to the right of 90 and lowers it; the second 95 has not moved and
    // lowers it too.
    for (int x : {90, 95, 95})
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&strip, &move);
    }
    QCOMPARE(incLevel.size(), 1);
    QCOMPARE(decLevel.size(), 2); // right, and straight
    // This move goes far to the left and would raise the level if the strip did not insist on the
    // left button.
    QMouseEvent rightButton(QEvent::MouseMove, QPointF(10, 10), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&strip, &rightButton);
    QCOMPARE(incLevel.size(), 1);
    // The angle delta of 120 is one wheel notch. One notch each way must give one signal of each
    // kind.
    QWheelEvent forward(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip, &forward);
    QWheelEvent back(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&strip, &back);
    QCOMPARE(incWindow.size(), 1);
    QCOMPARE(decWindow.size(), 1);
}

void tst_wlhistogram::twoHandleStrip()
{
    ovWLHistogramQuellan strip;
    strip.resize(200, 50);
    QSignalSpy spy(&strip, &ovWLHistogramQuellan::sigSetMinMax);
    strip.setMinValue(7); // no kind yet
    // Before setRange is called, the one value is passed on for both ends. takeFirst also removes
    // the entry, so the later checks see just what follows.
    QCOMPARE(spy.takeFirst(), QVariantList({7.0, 7.0}));
    strip.updateHistogram(ovTest::makeRamp(4, 1000, CV_16UC1, 0, 1999));
    QVERIFY(!strip.outline().isEmpty());
    strip.setRange(CV_16UC1, 0, 2000);
    // The axis runs half a window width past either end: 0 to 2000 is shown as -1000 to 3000. The
    // handles therefore sit at 50 and 150 of 200 pixels.
    QCOMPARE(strip.minHandleX(), 200.0 * 1000 / 4000);
    QCOMPARE(strip.maxHandleX(), 200.0 * 3000 / 4000);
    double low = 0, high = 0;
    strip.valueRange(low, high);
    QCOMPARE(low, -1000.0);
    QCOMPARE(high, 3000.0);
    QCOMPARE(strip.valueAt(strip.minHandleX()), 0.0);
    strip.setMaxValue(1000);
    // This is the first entry since the spy was emptied, so setRange itself passed no signal.
    QCOMPARE(spy.takeFirst(), QVariantList({0.0, 1000.0}));
    strip.setMinValue(2500); // would pass the maximum handle
    // A minimum above the current maximum of 1000 is dropped: nothing is emitted and the handles
    // do not cross.
    QVERIFY(spy.isEmpty());
    QTest::mousePress(&strip, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    QCOMPARE(spy.size(), 1);
    // The press alone moves the minimum handle to the mouse; no drag is needed.
    QCOMPARE(strip.minHandleX(), 60.0);
    // Colour images are not shown by this strip.
    strip.updateHistogram(cv::Mat(4, 4, CV_8UC3, cv::Scalar(1, 2, 3)));
    // The outline of the previous grey image is removed and does not stay on screen.
    QVERIFY(strip.outline().isEmpty());
}

OV_TEST_MAIN(tst_wlhistogram)
#include "tst_wlhistogram.moc"
