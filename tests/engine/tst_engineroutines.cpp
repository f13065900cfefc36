/*
 * Checks the helper routines of the engine: cutting out a region, reusing image buffers, choosing
 * thresholds, measuring masked pixels and picking out the largest blob. Inputs are small drawn
 * images, so that expected values follow from simple geometry, and the sigma threshold is also
 * compared with a slow search over the levels. Objects are dark on a background of 255 in the blob
 * tests, and a mask value of 0 selects a pixel for the statistics. Several routines change their
 * argument in place, which is why tests keep a copy or check the input afterwards.
 */
#include "ovTestSupport.h"

#include "board/engine/imaging/ovbEngineRoutines.h"

#include <opencv2/imgproc.hpp>

using namespace ovbEngineRoutines;

namespace {
// The threshold search as described: binarise at every level and measure the dark pixels.
int slowThresholdBySigma(const cv::Mat& grey, double sigma)
{
    // THRESH_BINARY sets pixels up to and including t to 0, and maskedMeanStdDev measures exactly
    // those. The first level that passes is the answer, so the levels must be tried upwards.
    for (int t = 10; t <= 199; ++t)
    {
        cv::Mat binary;
        cv::threshold(grey, binary, t, 255, cv::THRESH_BINARY);
        double mean = 0, dev = 0;
        const int n = maskedMeanStdDev(grey, binary, mean, dev);
        // Fewer than 30 dark pixels are not enough for a verdict, however widely they scatter.
        if (n >= 30 && dev > sigma)
            return t;
    }
    return -1;
}
} // namespace

class tst_engineroutines : public QObject
{
    Q_OBJECT
private slots:
    void roiRect_data();
    void roiRect();
    void roiImage();
    void sparesKeepTheNewestOwnBuffers();
    void thresholdBySigma_data();
    void thresholdBySigma();
    void thresholdBySigmaGuards();
    void maskedStatistics();
    void longestEdgeContourNeedsMoreThanTheMinimum();
    void countPixels();
    void keepLargestBlobAndSectionCuts_data();
    void keepLargestBlobAndSectionCuts();
    void edgePointOfTheLargestBlob();
    void valleyThreshold();
};

void tst_engineroutines::roiRect_data()
{
    QTest::addColumn<QRectF>("handles");
    QTest::addColumn<bool>("withoutMargin");
    QTest::addColumn<QRectF>("expected");
    // A margin of 20 on each side gives -15 to 75 across and 80 to 170 down; clipping at 0 leaves
    // a width of 75 and a height of 90.
    QTest::newRow("5 px from the left edge") << QRectF(5, 100, 50, 50) << false << QRectF(0, 80, 75, 90);
    // With the margin the box would end at 1030 and 830. It is cut at 999 and 799, leaving 999 -
    // 930 = 69 and 799 - 740 = 59.
    QTest::newRow("bottom-right corner") << QRectF(950, 760, 60, 50) << false << QRectF(930, 740, 69, 59);
    QTest::newRow("without margin") << QRectF(100, 100, 30, 40) << true << QRectF(100, 100, 30, 40);
    QTest::newRow("too small") << QRectF(100, 100, 9, 40) << true << QRectF(0, 0, 0, 0);
    // The size is judged after clipping: 999 - 995 leaves only 4 columns of the 30.
    QTest::newRow("clipped below 10") << QRectF(995, 100, 30, 40) << true << QRectF(0, 0, 0, 0);
}

void tst_engineroutines::roiRect()
{
    QFETCH(QRectF, handles);
    QFETCH(bool, withoutMargin);
    QFETCH(QRectF, expected);
    // The qualified name is needed because the test slot of the same name hides the routine inside
    // this class.
    const cv::Rect2d cr = ovbEngineRoutines::roiRect(
        cv::Rect2d(handles.x(), handles.y(), handles.width(), handles.height()), withoutMargin, 1000, 800);
    const QRectF r(cr.x, cr.y, cr.width, cr.height);
    QCOMPARE(r, expected);
    if (!r.isEmpty())
    {
        // The last column and row are never reached.
        QVERIFY(r.x() + r.width() - 1 <= 998);
        QVERIFY(r.y() + r.height() - 1 <= 798);
    }
}

void tst_engineroutines::roiImage()
{
    cv::Mat mat8 = ovTest::makeRamp(50, 60, CV_8UC1, 0, 255);
    const cv::Mat roi = ovbEngineRoutines::roiImage(mat8, cv::Rect2d(10.7, 5.2, 20.9, 10.5));
    // Position and size are each cut down to whole numbers: 10.7 and 5.2 become 10 and 5, 20.9 x
    // 10.5 becomes 20 x 10.
    QCOMPARE(roi.size(), cv::Size(20, 10));
    QCOMPARE(roi.at<uchar>(0, 0), mat8.at<uchar>(5, 10));
    QVERIFY(roi.data != mat8.data + 5 * mat8.step + 10); // a deep copy
    QVERIFY(ovbEngineRoutines::roiImage(mat8, cv::Rect2d()).empty());
    QVERIFY(ovbEngineRoutines::roiImage(cv::Mat(), cv::Rect2d(0, 0, 20, 20)).empty());
    // The box would end at column 70, past the edge; the answer is an empty matrix and not a
    // clipped copy.
    QVERIFY(ovbEngineRoutines::roiImage(mat8, cv::Rect2d(50, 40, 20, 20)).empty());

    // A buffer of an earlier copy takes the pixels when nobody else holds it and it fits; a
    // shared one, a view into another matrix or one of another size is never written.
    const cv::Rect2d box(10.7, 5.2, 20.9, 10.5);
    cv::Mat own(10, 20, CV_8UC1, cv::Scalar(1));
    const uchar* buffer = own.data;
    const cv::Mat written = ovbEngineRoutines::roiImage(mat8, box, own);
    QVERIFY(written.data == buffer);
    QCOMPARE(cv::norm(written, roi, cv::NORM_INF), 0.0);

    cv::Mat shared(10, 20, CV_8UC1, cv::Scalar(1));
    // A second header on the same pixels; writing into the buffer would change holder behind its
    // back.
    const cv::Mat holder = shared;
    cv::Mat larger(30, 40, CV_8UC1, cv::Scalar(1));
    cv::Mat view = larger(cv::Rect(0, 0, 20, 10));
    // Leaves the view as the only holder of the larger allocation, so a look at the reference
    // count alone would take it for a free buffer.
    larger.release();
    cv::Mat other(10, 21, CV_8UC1, cv::Scalar(1));
    for (cv::Mat* offered : {&shared, &view, &other})
    {
        const cv::Mat copy = ovbEngineRoutines::roiImage(mat8, box, *offered);
        QVERIFY(copy.data != offered->data);
        QCOMPARE(cv::norm(copy, roi, cv::NORM_INF), 0.0);
        // The offered buffer still holds its old value of 1 throughout.
        QCOMPARE(cv::countNonZero(*offered != 1), 0);
    }
    cv::Mat kept(10, 20, CV_8UC1, cv::Scalar(1));
    // A box that yields no copy must leave the offered buffer alone too.
    QVERIFY(ovbEngineRoutines::roiImage(mat8, cv::Rect2d(50, 40, 20, 20), kept).empty());
    QCOMPARE(cv::countNonZero(kept != 1), 0);
}

void tst_engineroutines::sparesKeepTheNewestOwnBuffers()
{
    using namespace ovbEngineRoutines;
    // Sizes no other judgement of this thread uses; what earlier work left among the spares
    // counts towards the four kept, so only the newest buffers are looked for.
    const cv::Size size(53, 37);
    std::vector<const uchar*> kept;
    for (int i = 0; i < 5; ++i)
    {
        cv::Mat buffer(size, CV_8UC1, cv::Scalar(i));
        kept.push_back(buffer.data);
        // Moving hands over the reference; a copy left in buffer would make it count as shared. Of
        // the five buffers the first is pushed out.
        keepSpare(std::move(buffer));
    }
    // The newest first, four at most.
    for (int i = 4; i >= 1; --i)
    {
        const cv::Mat spare = takeSpare(size, CV_8UC1);
        QVERIFY(spare.data == kept[size_t(i)]);
        QVERIFY(isOwnBuffer(spare, size, CV_8UC1));
    }
    // Taking a spare removes it from the store, so after four takes nothing of this size is left.
    QVERIFY(takeSpare(size, CV_8UC1).empty());
    QVERIFY(takeSpare(size, CV_16UC1).empty());

    // Only a buffer nobody else holds, and none too large to keep.
    cv::Mat shared(size, CV_8UC1, cv::Scalar(1));
    const cv::Mat holder = shared;
    keepSpare(shared);
    // The temporary matrix dies at the end of the statement and leaves the view as sole holder. It
    // has full-width rows and is continuous, so only its start one row into the allocation gives
    // it away.
    cv::Mat view = cv::Mat(size.height + 1, size.width, CV_8UC1)(cv::Rect(cv::Point(0, 1), size));
    keepSpare(std::move(view));
    QVERIFY(takeSpare(size, CV_8UC1).empty());
    // 4200 x 4200 is 17.64 million bytes in one buffer.
    const cv::Size huge(4200, 4200);
    keepSpare(cv::Mat(huge, CV_8UC1, cv::Scalar(0)));
    QVERIFY(takeSpare(huge, CV_8UC1).empty());
}

void tst_engineroutines::thresholdBySigma_data()
{
    QTest::addColumn<int>("seed");
    QTest::addColumn<double>("sigma");
    QTest::newRow("discs, sigma 5") << 1 << 5.0;
    QTest::newRow("discs, sigma 12") << 2 << 12.0;
    QTest::newRow("discs, sigma 30") << 3 << 30.0;
}

void tst_engineroutines::thresholdBySigma()
{
    QFETCH(int, seed);
    QFETCH(double, sigma);
    cv::Mat image = ovTest::makeDiscGrid(80, 80, CV_8UC1, 2, 2, 12, 170, 40, 4.0, unsigned(seed));
    const int expected = slowThresholdBySigma(image, sigma);
    // The routine overwrites its argument with the binary image on success and leaves it unchanged
    // on -1, so it works on a copy.
    cv::Mat work = image.clone();
    const int t = autoThresholdBySigma(work, sigma);
    QCOMPARE(t, expected);
    if (t >= 0)
    {
        cv::Mat binary;
        cv::threshold(image, binary, t, 255, cv::THRESH_BINARY);
        QVERIFY(ovTest::sameMat(work, binary));
    }
    else
    {
        QVERIFY(ovTest::sameMat(work, image));
    }
}

void tst_engineroutines::thresholdBySigmaGuards()
{
    cv::Mat thin(4, 100, CV_8UC1, cv::Scalar(50));
    QCOMPARE(autoThresholdBySigma(thin, 1.0), -1);
    cv::Mat flat(40, 40, CV_8UC1, cv::Scalar(50));
    // The dark pixels of a flat image have a deviation of 0 at any level, so no level passes and
    // the image stays as it is.
    QCOMPARE(autoThresholdBySigma(flat, 0.5), -1);
    QCOMPARE(cv::countNonZero(flat != 50), 0);
    cv::Mat two(10, 10, CV_8UC2);
    QCOMPARE(autoThresholdBySigma(two, 1.0), -1);
    // A dark disc in a mid-grey ring: the dark pixels stop being uniform at the ring's level.
    cv::Mat colour(40, 40, CV_8UC3, cv::Scalar(200, 200, 200));
    cv::circle(colour, cv::Point(20, 20), 14, cv::Scalar(100, 100, 100), cv::FILLED);
    cv::circle(colour, cv::Point(20, 20), 10, cv::Scalar(20, 20, 20), cv::FILLED);
    // From 20 to 99 the dark pixels are all of grey 20 and their deviation is 0. At 100 the ring
    // joins them and the deviation jumps far above 5.
    QCOMPARE(autoThresholdBySigma(colour, 5.0), 100);
    // The colour image has been replaced by a single-channel one.
    QCOMPARE(colour.type(), CV_8UC1);
}

void tst_engineroutines::maskedStatistics()
{
    cv::Mat grey = (cv::Mat_<uchar>(1, 4) << 10, 20, 30, 200);
    cv::Mat mask = (cv::Mat_<uchar>(1, 4) << 0, 0, 0, 255);
    double mean = -1, dev = -1;
    QCOMPARE(maskedMeanStdDev(grey, mask, mean, dev), 3);
    QCOMPARE(mean, 20.0);
    // The squared distances are 100, 0 and 100. Dividing by n = 3 gives 200 / 3; dividing by n - 1
    // would give 100.
    QVERIFY(qAbs(dev - std::sqrt(200.0 / 3)) < 1e-12); // population form
    mask.setTo(255);
    // Marker values: with no pixel selected the routine returns 0 and must not touch the outputs,
    // so callers have to look at the count first.
    mean = dev = -7;
    QCOMPARE(maskedMeanStdDev(grey, mask, mean, dev), 0);
    QCOMPARE(mean, -7.0);
    QCOMPARE(dev, -7.0);
}

void tst_engineroutines::longestEdgeContourNeedsMoreThanTheMinimum()
{
    cv::Mat image(60, 60, CV_8UC1, cv::Scalar(0));
    cv::rectangle(image, cv::Rect(10, 10, 30, 20), cv::Scalar(255), cv::FILLED);
    cv::rectangle(image, cv::Rect(45, 45, 6, 6), cv::Scalar(255), cv::FILLED);
    const std::vector<cv::Point> longest = longestEdgeContour(image, 0);
    QVERIFY(longest.size() > 50);
    const unsigned n = unsigned(longest.size());
    // The minimum is exclusive: a contour of n points passes for n - 1 and is refused for n.
    QCOMPARE(longestEdgeContour(image, n - 1).size(), size_t(n));
    QVERIFY(longestEdgeContour(image, n).empty());
    QVERIFY(longestEdgeContour(cv::Mat(), 0).empty());
}

void tst_engineroutines::countPixels()
{
    cv::Mat image(4, 5, CV_8UC1, cv::Scalar(7));
    image.at<uchar>(1, 1) = 8;
    QCOMPARE(countPixelsNotEqual(image, 7), 1);
    // No 8-bit pixel can equal 300, so all 4 x 5 = 20 differ.
    QCOMPARE(countPixelsNotEqual(image, 300), 20);
    QCOMPARE(countPixelsNotEqual(cv::Mat(), 1), 0);
    // An unsuitable type gives -1, which keeps it apart from the 0 of an empty image.
    QCOMPARE(countPixelsNotEqual(cv::Mat(3, 3, CV_16UC1), 1), -1);
}

void tst_engineroutines::keepLargestBlobAndSectionCuts_data()
{
    QTest::addColumn<int>("cut");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("objectPixels");
    // Largest blob: columns 10..29 (w 20), rows 5..44 (h 40).
    QTest::newRow("no cut") << int(SectionCut::None) << 0 << 20 * 40;
    // Rows 5 to 14 remain, as y + w/2 = 5 + 10 = 15.
    QTest::newRow("vertical, section 0: rows above y + w/2") << int(SectionCut::Vertical) << 0 << 20 * 10;
    // y + h - w/2 = 45 - 10 = 35, so rows 35 to 44 remain.
    QTest::newRow("vertical, section 2: rows from y + h - w/2") << int(SectionCut::Vertical) << 2 << 20 * 10;
    // Half the height is 20, the full width of this blob, so neither horizontal cut removes
    // anything: the limits are 10 + 20 = 30 and 30 - 20 = 10.
    QTest::newRow("horizontal, section 0: columns left of x + h/2") << int(SectionCut::Horizontal) << 0 << 20 * 40;
    QTest::newRow("horizontal, section 1: columns from x + w - h/2") << int(SectionCut::Horizontal) << 1 << 20 * 40;
}

void tst_engineroutines::keepLargestBlobAndSectionCuts()
{
    QFETCH(int, cut);
    QFETCH(int, section);
    QFETCH(int, objectPixels);
    cv::Mat image(60, 60, CV_8UC1, cv::Scalar(255));
    image(cv::Rect(10, 5, 20, 40)).setTo(0);
    image(cv::Rect(40, 40, 5, 5)).setTo(0);
    image(cv::Rect(50, 5, 3, 3)).setTo(0);
    const double area = keepLargestBlob(image, section, SectionCut(cut));
    // The contour area of the whole blob, 741, in each row of the table: the cut changes the image
    // but not the returned value.
    QCOMPARE(area, 19.0 * 39.0);
    QCOMPARE(image.total() - size_t(cv::countNonZero(image)), size_t(objectPixels));
    // Blobs other than the largest are painted over with background.
    QCOMPARE(int(image.at<uchar>(42, 42)), 255);
    cv::Mat empty(10, 10, CV_8UC1, cv::Scalar(255));
    // 0 means that there was no blob, -1 that the image type is unsuitable.
    QCOMPARE(keepLargestBlob(empty, 0, SectionCut::None), 0.0);
    cv::Mat colour(10, 10, CV_8UC3);
    QCOMPARE(keepLargestBlob(colour, 0, SectionCut::None), -1.0);
}

void tst_engineroutines::edgePointOfTheLargestBlob()
{
    cv::Mat image(60, 80, CV_8UC1, cv::Scalar(255));
    image(cv::Rect(10, 20, 41, 11)).setTo(0); // columns 10..50, rows 20..30, centroid (30, 25)
    image(cv::Rect(70, 50, 3, 3)).setTo(0);
    cv::Point p;
    int extent = 0;
    QVERIFY(largestBlobEdgePoint(image, 0, true, false, p, extent));
    // Section 0 gives the far end along the chosen axis at the height of the centroid, here the
    // last column, 50. The extent is the 41 columns of the blob.
    QCOMPARE(p, cv::Point(50, 25));
    QCOMPARE(extent, 41);
    QVERIFY(largestBlobEdgePoint(image, 2, true, true, p, extent));
    QCOMPARE(p, cv::Point(10, 25));
    // With the fourth argument set, the expected extent is half the size across the axis, rounded
    // down: 11 / 2 = 5 here and 41 / 2 = 20 in the vertical case below.
    QCOMPARE(extent, 5);
    QVERIFY(largestBlobEdgePoint(image, 1, true, false, p, extent));
    // Section 1 gives the centroid itself.
    QCOMPARE(p, cv::Point(30, 25));
    QVERIFY(largestBlobEdgePoint(image, 0, false, false, p, extent));
    QCOMPARE(p, cv::Point(30, 30));
    QCOMPARE(extent, 11);
    QVERIFY(largestBlobEdgePoint(image, 2, false, true, p, extent));
    QCOMPARE(p, cv::Point(30, 20));
    QCOMPARE(extent, 20);
    cv::Mat blank(10, 10, CV_8UC1, cv::Scalar(255));
    QVERIFY(!largestBlobEdgePoint(blank, 0, true, false, p, extent));
}

void tst_engineroutines::valleyThreshold()
{
    // Peaks at 20 (small), 40 (tall) and 150 over a floor of 2, with a shelf of 5 over
    // 61..120 broken by a dip at 90.
    std::vector<uchar> pixels;
    auto add = [&](int level, int count) { pixels.insert(pixels.end(), size_t(count), uchar(level)); };
    for (int g = 0; g < 256; ++g)
        add(g, (g > 60 && g <= 120 && g != 90) ? 5 : 2);
    add(40, 300);
    add(41, 150);
    add(39, 150);
    add(150, 200);
    add(149, 100);
    add(151, 100);
    add(20, 40);
    // The matrix only wraps the vector's memory, so pixels must not grow or go away while image is
    // in use.
    cv::Mat image(1, int(pixels.size()), CV_8UC1, pixels.data());
    // The four most persistent pairs peak at 20, 40, 120 and 150; below 60 + 5 the first two
    // are dropped, so the deepest minimum strictly between 60 and 120 is the dip.
    QCOMPARE(histogramValleyThreshold(image, 60.0), 90);
    // Peaks would have to lie above 200 + 5, and the highest is at 150, so no valley is left and
    // the answer is 0.
    QCOMPARE(histogramValleyThreshold(image, 200.0), 0);
    QCOMPARE(histogramValleyThreshold(cv::Mat(), 0.0), 0);
}

OV_TEST_MAIN_APPLESS(tst_engineroutines)
#include "tst_engineroutines.moc"
