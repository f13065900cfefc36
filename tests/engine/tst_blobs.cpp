/*
 * Checks the blob finder and the one-dimensional persistence pairing against hand-made pictures
 * and short number series. A blob result is built from an image and then asked for contours,
 * moments, mean grey and painted pixels by blob index. The larger tests take their expected values
 * from OpenCV's contour tracing and connected-component labelling, which work independently of the
 * blob code. Blob order matters throughout, because the tests address blobs by index and expect
 * them sorted by their first pixel.
 */
#include "ovTestSupport.h"

#include "platform/imaging/ovBlobs.h"
#include "platform/imaging/ovPersistence1D.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>

// Lets QVariant hold a cv::Mat, which the image column of a test table needs. It has to stand at
// global scope and before the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(cv::Mat)

class tst_blobs : public QObject
{
    Q_OBJECT
private slots:
    void areaIsOuterMinusHoles();
    void eightConnectedRegionsAreOneBlob();
    void blobsComeInRasterOrder();
    void boundingBoxMomentsAndMeanGrey();
    void fillPaintsOwnPixelsAtAnOffset();
    void badIndexOrImageNeverThrows();
    void sameBlobsAsContoursAndLabels_data();
    void sameBlobsAsContoursAndLabels();
    void resultsAliveTogetherKeepTheirOwnPixels();
    void persistencePairs_data();
    void persistencePairs();
    void persistenceRefusesEmptyOrNaN();
};

void tst_blobs::areaIsOuterMinusHoles()
{
    cv::Mat image(30, 30, CV_8UC1, cv::Scalar(255));
    image(cv::Rect(5, 5, 12, 12)).setTo(0);
    image(cv::Rect(9, 9, 4, 4)).setTo(255); // a hole
    ovBlobResult result;
    QVERIFY(result.build(image));
    QCOMPARE(result.count(), 1);
    const ovBlob* b = result.blob(0);
    QVERIFY(b);
    QCOMPARE(int(b->holes.size()), 1);
    // Area is geometric and not a pixel count: the ring has 144 - 16 = 128 pixels, but its outer
    // contour encloses only 11 x 11 = 121, from which the hole's contour area is still taken off.
    const double outer = cv::contourArea(b->outerContour);
    const double hole = cv::contourArea(b->holes[0]);
    QCOMPARE(outer, 121.0); // a contour through the pixel centres of a 12 x 12 square
    QVERIFY(hole > 0.0);
    QCOMPARE(b->area, outer - hole);
    // The zeroth moment leaves out the hole as well, so centroids taken as m10 / m00 are those of
    // the ring without its hole.
    QCOMPARE(b->m00, b->area);

    // An island inside the hole is a blob of its own, not part of the ring.
    image.at<uchar>(10, 10) = 0;
    // The hole spans rows and columns 9 to 12, so pixels at 10 and 11 keep at least one background
    // pixel between themselves and the ring, and not even a diagonal joins them.
    image.at<uchar>(10, 11) = 0;
    image.at<uchar>(11, 10) = 0;
    QVERIFY(result.build(image));
    QCOMPARE(result.count(), 2);
}

void tst_blobs::eightConnectedRegionsAreOneBlob()
{
    cv::Mat image(10, 10, CV_8UC1, cv::Scalar(255));
    image.at<uchar>(2, 2) = 0;
    image.at<uchar>(3, 3) = 10; // diagonal neighbour, another non-background value
    image.at<uchar>(4, 4) = 0;
    image.at<uchar>(7, 2) = 0; // separate
    ovBlobResult result;
    QVERIFY(result.build(image));
    QCOMPARE(result.count(), 2);
    QCOMPARE(result.blob(0)->boundingBox, cv::Rect(2, 2, 3, 3));
    // The separate pixel is at row 7, column 2; cv::Rect takes x first, hence (2, 7).
    QCOMPARE(result.blob(1)->boundingBox, cv::Rect(2, 7, 1, 1));
}

void tst_blobs::blobsComeInRasterOrder()
{
    cv::Mat image(40, 40, CV_8UC1, cv::Scalar(255));
    // Drawn in a scrambled order; the first pixels are (30,5), (2,8), (10,8), (0,20).
    cv::rectangle(image, cv::Rect(0, 20, 6, 6), cv::Scalar(0), cv::FILLED);
    cv::rectangle(image, cv::Rect(10, 8, 3, 9), cv::Scalar(0), cv::FILLED);
    cv::rectangle(image, cv::Rect(30, 5, 5, 5), cv::Scalar(0), cv::FILLED);
    cv::rectangle(image, cv::Rect(2, 8, 4, 4), cv::Scalar(0), cv::FILLED);
    ovBlobResult result;
    QVERIFY(result.build(image));
    QCOMPARE(result.count(), 4);
    // Sorted by row first and then by column: row 5, then row 8 at column 2 before column 10, then
    // row 20. For filled rectangles the first pixel is also the corner of the bounding box, which
    // is why tl() can stand in for it.
    const cv::Point expected[] = {{30, 5}, {2, 8}, {10, 8}, {0, 20}};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(result.blob(i)->boundingBox.tl(), expected[i]);
    // The 6 x 6 square wins by contour area, 25 against 16, 16 and 9, and also by pixel count, 36
    // against 27 at most.
    QCOMPARE(result.largestBlob(), 3); // 6 x 6 square
}

void tst_blobs::boundingBoxMomentsAndMeanGrey()
{
    cv::Mat image(50, 60, CV_8UC1, cv::Scalar(255));
    image(cv::Rect(10, 20, 21, 11)).setTo(40);
    image(cv::Rect(10, 20, 21, 1)).setTo(80);
    ovBlobResult result;
    QVERIFY(result.build(image));
    QCOMPARE(result.count(), 1);
    const ovBlob* b = result.blob(0);
    QCOMPARE(b->boundingBox, cv::Rect(10, 20, 21, 11));
    QCOMPARE(b->area, 200.0); // (21 - 1) x (11 - 1)
    // Columns 10 to 30 and rows 20 to 30 centre on (20, 25). The brighter top row does not pull
    // the centroid up, so the moments describe the shape and ignore grey values.
    QVERIFY(qAbs(b->m10 / b->m00 - 20.0) < 1e-9);
    QVERIFY(qAbs(b->m01 / b->m00 - 25.0) < 1e-9);
    double mean = 0;
    QVERIFY(result.meanGrey(0, image, mean));
    // The mean is taken over the 21 x 11 = 231 pixels and not over the area of 200: 1680 from the
    // top row and 8400 from the other ten rows give about 43.6.
    QVERIFY(qAbs(mean - (21 * 80 + 210 * 40) / 231.0) < 1e-9);
}

void tst_blobs::fillPaintsOwnPixelsAtAnOffset()
{
    cv::Mat image(20, 20, CV_8UC1, cv::Scalar(255));
    image(cv::Rect(2, 2, 9, 9)).setTo(0);
    image(cv::Rect(5, 5, 3, 3)).setTo(255);
    ovBlobResult result;
    QVERIFY(result.build(image));
    cv::Mat canvas(30, 30, CV_8UC1, cv::Scalar(0));
    // The offset is x first, so image pixel (2, 2) lands in column 6, row 8 of the canvas.
    QVERIFY(result.fill(0, canvas, cv::Scalar(7), cv::Point(4, 6)));
    QCOMPARE(cv::countNonZero(canvas), 81 - 9);
    QCOMPARE(int(canvas.at<uchar>(2 + 6, 2 + 4)), 7);
    QCOMPARE(int(canvas.at<uchar>(6 + 6, 6 + 4)), 0); // the hole stays
    cv::Mat whole(30, 30, CV_8UC1, cv::Scalar(0));
    // The last argument asks for the holes to be painted too, which brings the count from 72 to
    // the full 9 x 9 = 81.
    QVERIFY(result.fill(0, whole, cv::Scalar(7), cv::Point(4, 6), true));
    QCOMPARE(cv::countNonZero(whole), 81);
    // Partly outside the target: the rest is clipped.
    cv::Mat small(5, 5, CV_8UC1, cv::Scalar(0));
    // With an offset of -4 the 5 x 5 target shows image rows and columns 4 to 8, which lie wholly
    // inside the square's outer edge at 2 to 10.
    QVERIFY(result.fill(0, small, cv::Scalar(1), cv::Point(-4, -4)));
    QCOMPARE(cv::countNonZero(small), 25 - 9); // image pixels 4..8 hold the whole hole
}

void tst_blobs::badIndexOrImageNeverThrows()
{
    cv::Mat image(10, 10, CV_8UC1, cv::Scalar(255));
    image.at<uchar>(5, 5) = 0;
    ovBlobResult result;
    QVERIFY(result.build(image));
    QVERIFY(result.blob(-1) == nullptr);
    QVERIFY(result.blob(1) == nullptr);
    double mean = -1;
    // Index 3 is past the single blob; the call reports it through its return value.
    QVERIFY(!result.meanGrey(3, image, mean));
    QVERIFY(!result.fill(9, image, cv::Scalar(0)));
    cv::Mat colour(10, 10, CV_8UC3, cv::Scalar::all(0));
    // A refused image also drops the blobs of the earlier build, so a caller that ignores the
    // result cannot go on with stale ones.
    QVERIFY(!result.build(colour));
    QCOMPARE(result.count(), 0);
    // An empty image counts as success with no blobs, unlike an unsuitable type. Since 0 would be
    // a valid index, largestBlob answers -1.
    QVERIFY(result.build(cv::Mat()));
    QCOMPARE(result.count(), 0);
    QCOMPARE(result.largestBlob(), -1);
}

void tst_blobs::sameBlobsAsContoursAndLabels_data()
{
    QTest::addColumn<cv::Mat>("image");
    QTest::addColumn<int>("background");

    // Foreground grey stays within 0 to 199, as the upper bound of uniform is exclusive, and so
    // never equals the background of 255. The fixed seeds make the pictures repeatable.
    auto noise = [](int rows, int cols, double share, std::uint64_t seed) {
        cv::RNG rng(seed);
        cv::Mat image(rows, cols, CV_8UC1);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                image.at<uchar>(y, x) = rng.uniform(0.0, 1.0) < share ? uchar(rng.uniform(0, 200)) : uchar(255);
        return image;
    };
    QTest::newRow("sparse specks") << noise(97, 131, 0.08, 11) << 255;
    QTest::newRow("touching specks") << noise(120, 90, 0.45, 12) << 255;
    QTest::newRow("mostly foreground, many holes") << noise(80, 160, 0.8, 13) << 255;

    // Rings inside holes inside rings, each with an island; one touches the next diagonally.
    cv::Mat nested(120, 120, CV_8UC1, cv::Scalar(255));
    // Radii 55, 45, 35, 25 and 15 are painted over each other, alternating dark and background:
    // two rings and a disc in the middle remain.
    for (int r = 55; r > 5; r -= 10)
        cv::circle(nested, cv::Point(60, 60), r, cv::Scalar((55 - r) / 10 % 2 == 0 ? 0 : 255), cv::FILLED);
    // Three pixels that touch only at their corners, and so form one blob under 8-connectivity.
    nested.at<uchar>(3, 3) = 0;
    nested.at<uchar>(4, 4) = 0;
    nested.at<uchar>(5, 3) = 0;
    QTest::newRow("nested rings and diagonal touches") << nested << 255;

    // Blobs on every edge and corner, where the tracing frame lies.
    cv::Mat edges(40, 50, CV_8UC1, cv::Scalar(255));
    edges.row(0).colRange(0, 20).setTo(0);
    // Another grey value than the neighbouring runs, since foreground is whatever differs from the
    // background.
    edges.col(49).setTo(7);
    edges.row(39).colRange(10, 30).setTo(0);
    edges(cv::Rect(0, 15, 6, 10)).setTo(0);
    // Columns 2 and 3, rows 18 to 20, inside the block that starts at column 0: two foreground
    // columns separate this hole from the image edge.
    edges(cv::Rect(2, 18, 2, 3)).setTo(255); // a hole beside the left edge
    QTest::newRow("edges and corners") << edges << 255;

    QTest::newRow("all foreground") << cv::Mat(20, 30, CV_8UC1, cv::Scalar(0)) << 255;
    QTest::newRow("one pixel") << cv::Mat(1, 1, CV_8UC1, cv::Scalar(3)) << 255;
    QTest::newRow("one row") << noise(1, 64, 0.5, 14) << 255;

    // Background 0, and a region that is a view into a larger picture.
    cv::Mat picture = noise(200, 200, 0.3, 15);
    cv::Mat bright;
    cv::threshold(picture, bright, 100, 255, cv::THRESH_BINARY);
    // The rows of the view are 101 pixels long but lie 200 apart in memory, so code that treats
    // the pixels as one run would fail here. The view shares ownership of the buffer, which keeps
    // it alive after this function returns.
    QTest::newRow("background 0, a view into a picture") << cv::Mat(bright(cv::Rect(33, 41, 101, 77))) << 0;
}

// The blobs are those that the contour tracing and the 8-connected labelling of the same
// foreground give: contours and holes point for point, and each blob's own pixels.
void tst_blobs::sameBlobsAsContoursAndLabels()
{
    QFETCH(cv::Mat, image);
    QFETCH(int, background);
    const cv::Mat before = image.clone();

    const cv::Mat foreground = image != background;
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    // RETR_CCOMP gives two levels: outer contours without a parent, and holes as their children.
    // An island inside a hole is again an outer contour, which matches how blobs are counted.
    // CHAIN_APPROX_NONE keeps each point, as the comparison is point for point.
    cv::findContours(foreground, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_NONE);
    cv::Mat labels;
    cv::connectedComponents(foreground, labels, 8, CV_32S);
    const auto outers = std::count_if(hierarchy.begin(), hierarchy.end(), [](const cv::Vec4i& h) { return h[3] < 0; });

    ovBlobResult result;
    QVERIFY(result.build(image, background));
    QCOMPARE(cv::norm(image, before, cv::NORM_INF), 0.0); // the input is only read
    QCOMPARE(result.count(), int(outers));
    // Without a blob the loop below would check nothing and still pass.
    QVERIFY(result.count() > 0);

    cv::Mat covered(image.size(), CV_8UC1, cv::Scalar(0));
    for (int i = 0; i < result.count(); ++i)
    {
        const ovBlob& b = *result.blob(i);
        int match = -1;
        // The order of findContours need not be that of the blobs, so the partner is searched for
        // by its points.
        for (int c = 0; c < int(contours.size()); ++c)
            if (hierarchy[c][3] < 0 && contours[c] == b.outerContour)
                match = c;
        QVERIFY2(match >= 0, qPrintable(QStringLiteral("blob %1 has no outer contour of its own").arg(i)));
        std::vector<std::vector<cv::Point>> holes;
        // hierarchy holds next, previous, first child and parent; the walk starts at the first
        // child and follows next. The holes have to agree in order as well as in content.
        for (int h = hierarchy[match][2]; h >= 0; h = hierarchy[h][0])
            holes.push_back(contours[h]);
        QVERIFY(holes == b.holes);

        cv::Mat own(image.size(), CV_8UC1, cv::Scalar(0));
        QVERIFY(result.fill(i, own, cv::Scalar(255)));
        // Label numbers need not follow blob order either, so the label is read at the blob's
        // first pixel.
        const cv::Mat expected = labels == labels.at<int>(b.firstPixel);
        QCOMPARE(cv::norm(own, expected, cv::NORM_INF), 0.0);
        QCOMPARE(cv::boundingRect(own), b.boundingBox);
        // No pixel may be painted by two blobs. Together with the final check, which finds the
        // whole foreground covered, this proves a clean partition.
        QCOMPARE(cv::countNonZero(covered & own), 0);
        covered |= own;

        double mean = -1.0;
        QVERIFY(result.meanGrey(i, image, mean));
        QCOMPARE(mean, cv::mean(image, expected)[0]);
    }
    // Every foreground pixel belongs to exactly one blob.
    QCOMPARE(cv::norm(covered, foreground, cv::NORM_INF), 0.0);
}

namespace {
// Each blob's own pixels as the 8-connected labelling of the foreground gives them, in blob order.
std::vector<cv::Mat> ownPixels(const cv::Mat& image, int background)
{
    cv::Mat labels;
    cv::connectedComponents(image != background, labels, 8, CV_32S);
    // The fresh result supplies only the order and the first pixels; the masks themselves come
    // from the labelling.
    ovBlobResult fresh;
    fresh.build(image, background);
    std::vector<cv::Mat> out;
    for (const ovBlob& b : fresh.blobs())
        out.push_back(labels == labels.at<int>(b.firstPixel));
    return out;
}

// Returns a bool because a failing QVERIFY in a helper would leave only the helper; this way the
// calling test stops.
bool fillsAsLabelled(const ovBlobResult& result, const std::vector<cv::Mat>& expected)
{
    if (result.count() != int(expected.size()))
        return false;
    for (int i = 0; i < result.count(); ++i)
    {
        cv::Mat own(expected[size_t(i)].size(), CV_8UC1, cv::Scalar(0));
        if (!result.fill(i, own, cv::Scalar(255)) || cv::norm(own, expected[size_t(i)], cv::NORM_INF) != 0.0)
            return false;
    }
    return true;
}
} // namespace

// Results of regions of one size built one after another, some alive together, copied and built
// again: each keeps answering for its own region, however the buffers behind them are shared out.
void tst_blobs::resultsAliveTogetherKeepTheirOwnPixels()
{
    cv::Mat first(60, 80, CV_8UC1, cv::Scalar(255));
    cv::circle(first, cv::Point(20, 20), 12, cv::Scalar(0), cv::FILLED);
    cv::circle(first, cv::Point(20, 20), 5, cv::Scalar(255), cv::FILLED);
    cv::rectangle(first, cv::Rect(50, 30, 20, 20), cv::Scalar(3), cv::FILLED);
    cv::Mat second(60, 80, CV_8UC1, cv::Scalar(255));
    cv::rectangle(second, cv::Rect(0, 0, 80, 10), cv::Scalar(0), cv::FILLED);
    cv::line(second, cv::Point(5, 59), cv::Point(60, 15), cv::Scalar(0), 2);
    second.at<uchar>(40, 75) = 0;
    const std::vector<cv::Mat> firstOwn = ownPixels(first, 255);
    const std::vector<cv::Mat> secondOwn = ownPixels(second, 255);
    // Two blobs against three, so a result that answered for the wrong region would already differ
    // in its count.
    QVERIFY(firstOwn.size() != secondOwn.size());

    {
        // This result is gone before the next is built, so buffers it gives back can be taken up
        // by a.
        ovBlobResult earlier;
        QVERIFY(earlier.build(second));
    }
    ovBlobResult a;
    QVERIFY(a.build(first));
    ovBlobResult b;
    QVERIFY(b.build(second));
    QVERIFY(fillsAsLabelled(a, firstOwn));
    QVERIFY(fillsAsLabelled(b, secondOwn));

    // A copy keeps the first region while the original is built again on the second.
    ovBlobResult copy = a;
    QVERIFY(a.build(second));
    QVERIFY(fillsAsLabelled(copy, firstOwn));
    QVERIFY(fillsAsLabelled(a, secondOwn));

    // Let go of one, then build another: the one still alive is untouched.
    {
        // Destroying a copy must not release what b still uses, and assigning an empty result
        // afterwards lets go of b's own share.
        ovBlobResult gone = b;
    }
    b = ovBlobResult();
    ovBlobResult c;
    QVERIFY(c.build(first));
    QVERIFY(fillsAsLabelled(copy, firstOwn));
    QVERIFY(fillsAsLabelled(a, secondOwn));
    QVERIFY(fillsAsLabelled(c, firstOwn));
    double mean = -1.0;
    QVERIFY(copy.meanGrey(copy.count() - 1, first, mean));
    // The last blob in raster order is the rectangle of grey 3; the ring starts further up.
    QCOMPARE(mean, 3.0);
}

void tst_blobs::persistencePairs_data()
{
    QTest::addColumn<QVector<double>>("data");
    QTest::addColumn<QVector<int>>("expected"); // min, max, persistence x 1 per pair, in order
    QTest::addColumn<int>("globalMin");
    // The minimum at 2 joins the basin of 0 over the maximum at 1, 3 - 1 = 2, and the minimum at 4
    // joins over index 3, 4 - 2 = 2. The lowest minimum never joins another and is reported
    // separately.
    QTest::newRow("two basins") << QVector<double>{0, 3, 1, 4, 2, 5} << QVector<int>{2, 1, 2, 4, 3, 2} << 0;
    // The wide basin at index 1 has persistence 9 - 1 = 8 and comes after the shallow one at 5
    // with 4 - 3 = 1, although it lies further left.
    QTest::newRow("ordered by persistence")
        << QVector<double>{5, 1, 9, 0, 4, 3, 8} << QVector<int>{5, 4, 1, 1, 2, 8} << 3;
    QTest::newRow("monotone") << QVector<double>{1, 2, 3, 4} << QVector<int>{} << 0;
    // A flat minimum is reported at its left end, index 1, with 4 - 1 = 3.
    QTest::newRow("plateau minimum") << QVector<double>{3, 1, 1, 4, 0, 2} << QVector<int>{1, 3, 3} << 4;
    QTest::newRow("equal minima: the left one lives") << QVector<double>{1, 5, 1} << QVector<int>{2, 1, 4} << 0;
}

void tst_blobs::persistencePairs()
{
    QFETCH(QVector<double>, data);
    QFETCH(QVector<int>, expected);
    QFETCH(int, globalMin);
    ovPersistence1D p;
    QVERIFY(p.run(std::vector<double>(data.begin(), data.end())));
    const std::vector<ovPersistencePair> pairs = p.pairs();
    // The expected values are flat triples, so the number of pairs is a third of their count.
    QCOMPARE(int(pairs.size()) * 3, expected.size());
    for (size_t i = 0; i < pairs.size(); ++i)
    {
        QCOMPARE(pairs[i].minIndex, expected[int(3 * i)]);
        QCOMPARE(pairs[i].maxIndex, expected[int(3 * i + 1)]);
        QCOMPARE(pairs[i].persistence, double(expected[int(3 * i + 2)]));
    }
    QCOMPARE(p.globalMinimumIndex(), globalMin);
    // The threshold drops weak pairs: of the persistences 1 and 8 in the second row only 8
    // remains.
    QCOMPARE(int(p.pairs(2.5).size()), int(std::count_if(pairs.begin(), pairs.end(), [](const ovPersistencePair& q) {
                 return q.persistence >= 2.5;
             })));
}

void tst_blobs::persistenceRefusesEmptyOrNaN()
{
    ovPersistence1D p;
    QVERIFY(!p.run({}));
    // NaN compares false with every number, so a series that holds one cannot be sorted into a
    // merge order.
    QVERIFY(!p.run({1.0, std::nan(""), 2.0}));
    QCOMPARE(p.globalMinimumIndex(), -1);
    QVERIFY(p.pairs().empty());
}

OV_TEST_MAIN_APPLESS(tst_blobs)
#include "tst_blobs.moc"
