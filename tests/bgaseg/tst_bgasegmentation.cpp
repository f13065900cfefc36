/*
 * Checks the segmentation of BGA balls by working out each expected image a second, simpler way
 * and comparing it pixel by pixel with what the robot code returns. One test replays the chain of
 * filters and threshold from the robot's own settings, two compare the removal of border balls
 * with an outline fill, and the last runs the segmentation function under several thread counts.
 * The images are drawn or come from seeded generators, so a failing case can be repeated.
 * Functions that work in place get a clone, so that both sides start from equal pixels.
 */
#include "ovTestSupport.h"

#include "board/engine/imaging/ovAutoThreshold.h"
#include "board/engine/imaging/ovKuwaharaFilter.h"
#include "board/engine/imaging/ovRankFilter.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/imaging/ovb_BGA_Segmentation.h"
#include "board/pintools/ovb_BGA.h"
#include "platform/imaging/ovBlobs.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>

namespace {
// Stretches the values so that the largest becomes 255, without moving the smallest to 0: with a
// maximum of 51 the factor is 5 and a 10 becomes 50. Negative values come out as their absolute
// value. A maximum of 0 gives factor 0, a black image instead of a division by zero.
cv::Mat scaled8(const cv::Mat& values)
{
    double maxValue = 0.0;
    cv::minMaxLoc(values, nullptr, &maxValue);
    cv::Mat out;
    cv::convertScaleAbs(values, out, maxValue != 0.0 ? 255.0 / maxValue : 0.0);
    return out;
}

// The global-threshold segmentation as a plain sequence of in-place steps, each filter on the
// image the step before left: what the robot's buffer handling must reproduce.
void inPlaceSegmentation(ovb_BGA& robot, cv::Mat& S)
{
    cv::medianBlur(S, S, 3);
    // A range below 10 counts as unusable and means 255; the row with 5 levels takes this path.
    int levels = robot.property("ThresholdRangeMax").toInt();
    if (levels < 10)
        levels = 255;
    if (robot.property("RemoveBackground").toBool())
    {
        // Inverted, the dark balls are peaks: a minimum filter wears them away and leaves the
        // background, a maximum filter widens them.
        cv::Mat inv = 255 - S;
        const bool partial = robot.property("PartialBoard").toBool();
        cv::Mat F;
        inv.convertTo(F, CV_32F);
        // Only one of the two is filtered below. On a partial board A stays an exact copy of F, so
        // the mean and deviation taken from A there are those of the inverted image.
        cv::Mat A = F.clone(), B = F.clone();
        int r = robot.property("RemoveBackgroundRadius").toInt();
        if (r < 2 || r > 200)
            r = 8;
        ovRankFilter filter;
        // Each pass filters the result of the one before, so the extremes spread further than a
        // single pass with r would carry them.
        for (int pass = 0; pass < 3; ++pass)
        {
            if (!partial)
                filter.rank(A, r, ovRankFilter::Minimum, 0, 50.0f);
            else
                filter.rank(B, r, ovRankFilter::Maximum, 0, 50.0f);
        }
        cv::Mat G;
        if (!partial)
            G = F - A;
        else
        {
            cv::Scalar m, s;
            cv::meanStdDev(A, m, s);
            // White everywhere except near bright peaks of the inverted image. With mean 80 and
            // deviation 30, a pixel with B = 210 and F = 200 becomes 10, while one with B = 100 is
            // not above 110 and stays 255. Balls are therefore dark already, and only the
            // full-board result is inverted below.
            G = cv::Mat(F.size(), CV_32F, cv::Scalar(255.0));
            cv::Mat diff = B - F;
            diff.copyTo(G, B > m[0] + s[0]);
        }
        cv::Mat E8 = scaled8(G);
        if (!partial)
            E8 = 255 - E8;
        cv::Scalar m2, s2;
        cv::meanStdDev(E8, m2, s2);
        // Moves mean minus two deviations to 0, cutting off what is darker. With mean 200 and
        // deviation 30, 140 is taken away, the old mean lands on 60, and levels becomes 60 too.
        cv::subtract(E8, cv::Scalar(m2[0] - 2.0 * s2[0]), E8);
        levels = static_cast<int>(2.0 * s2[0]);
        // S is a reference, so this hands the caller's Mat a new buffer; the old one is not
        // written to again.
        S = E8;
    }
    if (robot.IsUseSmoothing)
    {
        // Setting the lowest bit makes even values odd, 2 becomes 3 and 4 becomes 5. k1 is the
        // sigma of the Gaussian, whose window stays 5 x 5; k2 is the Kuwahara window.
        const int k1 = robot.SmoothingIteration | 1;
        const int k2 = robot.SmoothingKernel | 1;
        ovKuwaharaFilter::apply(S, k2);
        cv::GaussianBlur(S, S, cv::Size(5, 5), k1, 0);
    }
    // Background removal can leave 0 levels on a flat image, so at least 1 is passed on.
    const int t = huangThreshold(S, qBound(1, levels, 256));
    // Pixels equal to the limit count as ball: with t = 100 and offset 4, 104 becomes 0 and 105
    // becomes 255.
    cv::threshold(S, S, t + robot.property("ThresholdOffset").toInt(), 255, cv::THRESH_BINARY);
    // This step borrows the robot's own function, so an error in it would not show here; the edge
    // ball tests check it independently.
    if (robot.property("FilterRemoveEdgePins").toBool())
        robot.removeEdgeBalls(S);
}
// Balls at the border removed by filling the outer outline of every blob whose bounding box
// comes within 1 px (left, top) or 2 px (right, bottom) of the border.
void outlineRemoval(cv::Mat& segmented)
{
    ovBlobResult blobs;
    if (!blobs.build(segmented, 255))
        return;
    for (int i = 0; i < blobs.count(); ++i)
    {
        const cv::Rect b = blobs.blob(i)->boundingBox;
        // The box end is one past the last pixel, so with 40 columns a blob is removed once its
        // last column is 37: 38 >= 40 - 2.
        if (b.x <= 1 || b.y <= 1 || b.x + b.width >= segmented.cols - 2 || b.y + b.height >= segmented.rows - 2)
            blobs.fill(i, segmented, cv::Scalar(255), cv::Point(), true);
    }
}

// The caller owns the robot. The result is null when the factory makes none, so each test checks
// it before use.
std::unique_ptr<ovb_BGA> newRobot()
{
    std::unique_ptr<ovb_BGA> robot(static_cast<ovb_BGA*>(ovRobotFactory::instance()->createRobot(RobotBGA)));
    if (robot)
        ovRobotFactory::applyDefaultsOnce(robot.get());
    return robot;
}
} // namespace

// Qt Test runs a slot once for every row of the slot with the same name and the ending _data. A
// failed check leaves the slot at once.
class tst_bgasegmentation : public QObject
{
    Q_OBJECT
private slots:
    void sameAsInPlaceSteps_data();
    void sameAsInPlaceSteps();
    void edgeBallsGoWithTheirInsides_data();
    void edgeBallsGoWithTheirInsides();
    void edgeBallsOnRandomImages();
    void smoothingOnAllCoresAsOnTheWhole_data();
    void smoothingOnAllCoresAsOnTheWhole();
};

void tst_bgasegmentation::sameAsInPlaceSteps_data()
{
    QTest::addColumn<bool>("smoothing");
    QTest::addColumn<int>("kernel");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<bool>("removeBackground");
    QTest::addColumn<bool>("partialBoard");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("levels");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("edgeBalls");
    QTest::newRow("defaults") << true << 3 << 3 << false << false << 8 << 200 << 0 << false;
    QTest::newRow("kernel 5, edge balls removed") << true << 5 << 2 << false << false << 8 << 200 << 4 << true;
    // Kernel 4 must act as 5 and 2 iterations as sigma 3; 256 is the highest level count the
    // reference lets through.
    QTest::newRow("even kernel and iterations") << true << 4 << 2 << false << false << 8 << 256 << 0 << false;
    QTest::newRow("kernel 11") << true << 11 << 1 << false << false << 8 << 200 << 0 << false;
    QTest::newRow("no smoothing, 255 levels") << false << 3 << 3 << false << false << 8 << 5 << -6 << false;
    QTest::newRow("background removed") << true << 3 << 3 << true << false << 6 << 200 << 0 << false;
    QTest::newRow("partial board, radius out of range") << true << 3 << 3 << true << true << 300 << 200 << 0 << true;
    QTest::newRow("background removed, no smoothing") << false << 3 << 3 << true << false << 5 << 200 << 0 << false;
}

void tst_bgasegmentation::sameAsInPlaceSteps()
{
    QFETCH(bool, smoothing);
    QFETCH(int, kernel);
    QFETCH(int, iterations);
    QFETCH(bool, removeBackground);
    QFETCH(bool, partialBoard);
    QFETCH(int, radius);
    QFETCH(int, levels);
    QFETCH(int, offset);
    QFETCH(bool, edgeBalls);

    auto robot = newRobot();
    QVERIFY(robot);
    // Some settings are dynamic or declared properties, others plain members; the reference reads
    // them back from the robot by the same two ways.
    robot->setProperty("UseGlobalThresholding", true);
    robot->IsUseSmoothing = smoothing;
    robot->SmoothingKernel = kernel;
    robot->SmoothingIteration = iterations;
    robot->setProperty("RemoveBackground", removeBackground);
    robot->setProperty("PartialBoard", partialBoard);
    robot->setProperty("RemoveBackgroundRadius", radius);
    robot->setProperty("ThresholdRangeMax", levels);
    robot->setProperty("ThresholdOffset", offset);
    robot->setProperty("FilterRemoveEdgePins", edgeBalls);

    // Balls on a grid that the ROI cuts at its right and bottom edges, over a shaded background.
    cv::Mat roi = ovTest::makeDiscGrid(131, 157, CV_8UC1, 4, 5, 9.0, 180.0, 70.0, 5.0, 3);
    cv::Mat shade = ovTest::makeRamp(131, 157, CV_8UC1, 0.0, 40.0);
    roi -= shade;
    // The clone makes the cut a real image border. On a view, OpenCV's Gaussian would take
    // neighbours from beyond the cut.
    roi = roi(cv::Rect(0, 0, 150, 124)).clone();

    cv::Mat expected = roi.clone();
    // Runs before the robot does, so it still sees a radius of 300 and makes its own fallback to
    // 8.
    inPlaceSegmentation(*robot, expected);
    cv::Mat segmented = roi.clone();
    robot->segmentBalls(segmented);
    QVERIFY(ovTest::sameMat(segmented, expected));
    // Balls 0, background 255, and some of each.
    QCOMPARE(cv::countNonZero(segmented != 0 & segmented != 255), 0);
    QVERIFY(cv::countNonZero(segmented) > 0 && cv::countNonZero(segmented) < segmented.rows * segmented.cols);
    // The robot also writes the fallback into its property, which the reference never does.
    if (radius > 200)
        QCOMPARE(robot->property("RemoveBackgroundRadius").toInt(), 8);
}

void tst_bgasegmentation::edgeBallsGoWithTheirInsides_data()
{
    QTest::addColumn<int>("x"); // left of a 9 x 9 ring with a hole, a blob inside the hole
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("removed");
    // 30 x 40 image: removed when the ring reaches column 0, 1 or 37..39 / row 0, 1 or 27..29.
    QTest::newRow("left edge") << 0 << 10 << true;
    QTest::newRow("one pixel in") << 1 << 10 << true;
    QTest::newRow("two pixels in") << 2 << 10 << false;
    QTest::newRow("top, one pixel in") << 15 << 1 << true;
    QTest::newRow("top, two pixels in") << 15 << 2 << false;
    QTest::newRow("right, last pixel at cols - 3") << 29 << 10 << true;
    QTest::newRow("right, last pixel at cols - 4") << 28 << 10 << false;
    // The ring covers rows 19 to 27, so its box ends at 28, which equals 30 - 2; one row higher it
    // ends at 27 and stays.
    QTest::newRow("bottom, last pixel at rows - 3") << 15 << 19 << true;
    QTest::newRow("bottom, last pixel at rows - 4") << 15 << 18 << false;
}

void tst_bgasegmentation::edgeBallsGoWithTheirInsides()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, removed);
    cv::Mat image(30, 40, CV_8UC1, cv::Scalar(255));
    image(cv::Rect(x, y, 9, 9)).setTo(0);                              // a ring 2 px wide ...
    image(cv::Rect(x + 2, y + 2, 5, 5)).setTo(255);                    // ... round a 5 x 5 hole
    // Two bright pixels separate the island from the ring on every side, so following connected
    // pixels from the ring would never reach it.
    image.at<uchar>(y + 4, x + 4) = 0;                                 // island in the hole
    // Covers rows 2 to 8: the box starts just past the top limit of 1, and the highest ring beside
    // it starts at row 10.
    cv::circle(image, cv::Point(30, 5), 3, cv::Scalar(0), cv::FILLED); // clear of the border and the ring
    const cv::Mat before = image.clone();
    auto robot = newRobot();
    QVERIFY(robot);
    robot->removeEdgeBalls(image);
    cv::Mat expected = before.clone();
    outlineRemoval(expected);
    QVERIFY(ovTest::sameMat(image, expected));
    QCOMPARE(image.at<uchar>(y + 4, x + 4), uchar(removed ? 255 : 0)); // the island goes with its ring
    QCOMPARE(image.at<uchar>(y, x), uchar(removed ? 255 : 0));
    QCOMPARE(image.at<uchar>(5, 30), uchar(0));
}

void tst_bgasegmentation::edgeBallsOnRandomImages()
{
    // Blobs of every shape (thin diagonal links, holes with islands, grey objects) on images
    // down to a single pixel, compared with filling each edge blob's outer outline.
    auto robot = newRobot();
    QVERIFY(robot);
    // Rows first, then columns. Up to 5 x 5 no blob can keep clear of the border zone; at 6 x 7
    // only one inside row 2, columns 2 to 3, survives.
    const QList<QPair<int, int>> sizes = {{1, 1}, {1, 9}, {7, 1}, {3, 4}, {5, 5}, {6, 7}, {17, 23}, {48, 61}};
    for (const auto& size : sizes)
        for (unsigned seed = 1; seed <= 12; ++seed)
        {
            cv::RNG rng(seed * 977 + unsigned(size.first * 31 + size.second));
            cv::Mat noise(size.first, size.second, CV_8UC1);
            rng.fill(noise, cv::RNG::UNIFORM, 0, 100);
            // Seed 1 gives 35, so noise values 0 to 34 of the range 0 to 99 become object pixels.
            const int density = 25 + int(seed % 4) * 10; // percent of object pixels
            cv::Mat image(noise.size(), CV_8UC1, cv::Scalar(255));
            image.setTo(0, noise < density);
            // Seed 3 has density 55, and 55 / 3 is 18, so noise 0 to 17 turns grey and 18 to 54
            // stays black.
            if (seed % 3 == 0)
                image.setTo(90, noise < density / 3); // grey objects are objects too
            cv::Mat expected = image.clone();
            outlineRemoval(expected);
            robot->removeEdgeBalls(image);
            QVERIFY2(ovTest::sameMat(image, expected),
                     qPrintable(QStringLiteral("%1x%2 seed %3").arg(size.first).arg(size.second).arg(seed)));
        }
    // An image without pixels must pass through without an exception and stay empty.
    cv::Mat empty;
    robot->removeEdgeBalls(empty);
    QVERIFY(empty.empty());
}

void tst_bgasegmentation::smoothingOnAllCoresAsOnTheWhole_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("kernel");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<bool>("view"); // the region a view into a larger image
    QTest::newRow("bench size") << 1120 << 1120 << 3 << 3 << false;
    QTest::newRow("fewest rows for bands") << 48 << 61 << 3 << 3 << false;
    QTest::newRow("one row more, view") << 49 << 61 << 3 << 3 << true;
    QTest::newRow("tall and narrow") << 997 << 8 << 5 << 1 << false;
    QTest::newRow("wide rows") << 131 << 2111 << 3 << 5 << true;
    QTest::newRow("kernel 7") << 301 << 257 << 7 << 2 << false;
    // The values passed are both 8; setting the lowest bit makes each of them 9.
    QTest::newRow("kernel 9, even iterations") << 257 << 199 << 8 << 8 << true;
    QTest::newRow("kernel 11") << 301 << 257 << 11 << 3 << false;
    QTest::newRow("kernel 1") << 150 << 90 << 1 << 3 << false;
}

void tst_bgasegmentation::smoothingOnAllCoresAsOnTheWhole()
{
    // The median, Kuwahara and Gaussian smoothing may run in bands of rows on several cores:
    // every pixel, and the threshold found, must be those of the filters on the whole region.
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, kernel);
    QFETCH(int, iterations);
    QFETCH(bool, view);
    // The margin of 6 rows and 10 columns gives the view real pixels on all four sides. Code that
    // read them as neighbours would differ from the reference, whose first filter already writes
    // to a buffer of its own.
    cv::Mat picture = ovTest::makeDiscGrid(rows + 6, cols + 10, CV_8UC1, std::max(1, rows / 40), std::max(1, cols / 40),
                                           9.0, 185.0, 60.0, 9.0, 11);
    picture -= ovTest::makeRamp(rows + 6, cols + 10, CV_8UC1, 0.0, 30.0);
    const cv::Mat region = view ? picture(cv::Rect(4, 3, cols, rows)) : picture(cv::Rect(0, 0, cols, rows)).clone();

    const int k1 = iterations | 1, k2 = kernel | 1;
    cv::Mat smoothed;
    cv::medianBlur(region, smoothed, 3);
    ovKuwaharaFilter::apply(smoothed, k2);
    cv::GaussianBlur(smoothed, smoothed, cv::Size(5, 5), k1, 0);
    cv::Mat expected;
    // The 200 levels and the offset 3 must match those given to the segmentation below.
    cv::threshold(smoothed, expected, huangThreshold(smoothed, 200) + 3, 255, cv::THRESH_BINARY);

    ovbBallSegmentation p;
    p.smoothing = true;
    p.smoothingKernel = kernel;
    p.smoothingIterations = iterations;
    p.levels = 200;
    p.thresholdOffset = 3;
    // OpenCV's thread count holds for the whole process, so it is kept here and set again after
    // the loop.
    const int threads = cv::getNumThreads();
    for (int cores : {1, 2, 3, 8})
    {
        cv::setNumThreads(cores);
        // A fresh Mat for each count, so that no pixels of the previous pass can hide a band that
        // was not written.
        cv::Mat segmented;
        ovbSegmentBalls(region, segmented, p);
        QVERIFY2(ovTest::sameMat(segmented, expected), qPrintable(QStringLiteral("%1 cores").arg(cores)));
    }
    cv::setNumThreads(threads);
}

OV_TEST_MAIN(tst_bgasegmentation)
#include "tst_bgasegmentation.moc"
