// The BGA checks read blob outlines without building a label image. These tests hold them to
// the full blob analysis: the same blobs in the same order with the same outlines, boxes and
// areas (holes taken off), and the same largest ball, on segmented boards and on the cases
// where the two could part: holes, blobs in holes, ties of area, blobs on the border, a ball
// merged with its neighbour and isolated pixels.
#include "ovTestSupport.h"

#include "board/pintools/imaging/ovb_BGA_Outlines.h"
#include "board/pintools/ovb_BGA.h"
#include "platform/imaging/ovBlobs.h"

#include "bgaTestBoard.h"

#include <QtTest>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgproc.hpp>

Q_DECLARE_METATYPE(cv::Mat)

class tst_bgaoutlines : public QObject
{
    Q_OBJECT

    static void compareWithBlobs(const cv::Mat& image, int background)
    {
        ovBlobResult blobs;
        QVERIFY(blobs.build(image, background));
        std::vector<ovbBallOutline> outlines;
        QVERIFY(ovbBallOutlines(image, background, outlines));
        QCOMPARE(static_cast<int>(outlines.size()), blobs.count());
        for (int i = 0; i < blobs.count(); ++i)
        {
            const ovBlob* b = blobs.blob(i);
            const ovbBallOutline& o = outlines[static_cast<size_t>(i)];
            QCOMPARE(o.area, b->area);
            QCOMPARE(o.boundingBox, b->boundingBox);
            QCOMPARE(o.firstPixel, b->firstPixel);
            QVERIFY(o.outerContour == b->outerContour);
        }
        QCOMPARE(ovbLargestOutline(outlines), blobs.largestBlob());
    }

private slots:
    void sameAsBlobAnalysis_data()
    {
        QTest::addColumn<cv::Mat>("image");
        QTest::addColumn<int>("background");

        cv::Mat empty(40, 40, CV_8UC1, cv::Scalar(255));
        QTest::newRow("no blob") << empty << 255;

        cv::Mat rings(80, 80, CV_8UC1, cv::Scalar(255));
        cv::circle(rings, cv::Point(40, 40), 30, cv::Scalar(0), cv::FILLED);
        cv::circle(rings, cv::Point(40, 40), 18, cv::Scalar(255), cv::FILLED);
        cv::circle(rings, cv::Point(40, 40), 6, cv::Scalar(0), cv::FILLED); // a blob in the hole
        cv::rectangle(rings, cv::Rect(2, 2, 5, 5), cv::Scalar(0), cv::FILLED);
        QTest::newRow("hole with a blob inside") << rings << 255;

        // Equal squares: the first in raster order is the largest.
        cv::Mat ties(60, 60, CV_8UC1, cv::Scalar(255));
        cv::rectangle(ties, cv::Rect(35, 5, 10, 10), cv::Scalar(0), cv::FILLED);
        cv::rectangle(ties, cv::Rect(5, 5, 10, 10), cv::Scalar(0), cv::FILLED);
        cv::rectangle(ties, cv::Rect(20, 30, 10, 10), cv::Scalar(0), cv::FILLED);
        QTest::newRow("equal areas") << ties << 255;

        cv::Mat border(50, 50, CV_8UC1, cv::Scalar(255));
        cv::circle(border, cv::Point(0, 25), 10, cv::Scalar(0), cv::FILLED);
        cv::circle(border, cv::Point(49, 49), 8, cv::Scalar(0), cv::FILLED);
        border.at<uchar>(20, 30) = 0;
        border.at<uchar>(21, 31) = 0; // diagonal neighbours: one blob
        border.at<uchar>(5, 40) = 0;
        QTest::newRow("border and single pixels") << border << 255;

        // A ball bridged to its neighbour, as a short leaves it.
        bgaTest::Board board;
        cv::Mat grey = bgaTest::draw(board);
        cv::line(grey, board.centre(1, 1), board.centre(1, 2), cv::Scalar(board.ball), 3);
        cv::Mat segmented;
        cv::threshold(grey, segmented, 128, 255, cv::THRESH_BINARY);
        QTest::newRow("segmented board with a bridge") << segmented << 255;

        // Noise thresholded: many small blobs with holes and odd shapes.
        cv::Mat noise(120, 140, CV_8UC1);
        cv::RNG rng(11);
        rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
        cv::GaussianBlur(noise, noise, cv::Size(5, 5), 1.2);
        cv::Mat speckle;
        cv::threshold(noise, speckle, 127, 255, cv::THRESH_BINARY);
        QTest::newRow("speckle") << speckle << 255;

        // Another background value: every other grey is foreground.
        cv::Mat grey0 = bgaTest::draw(board, cv::Point(2, -1));
        cv::Mat zeroBackground;
        cv::threshold(grey0, zeroBackground, 128, 200, cv::THRESH_BINARY_INV);
        QTest::newRow("background zero") << zeroBackground << 0;
    }

    void sameAsBlobAnalysis()
    {
        QFETCH(cv::Mat, image);
        QFETCH(int, background);
        compareWithBlobs(image, background);
        // A window into a larger image, as the per-ball search passes it.
        if (image.rows > 20 && image.cols > 20)
            compareWithBlobs(image(cv::Rect(3, 4, image.cols - 9, image.rows - 11)), background);
    }

    // The single-blob search must give exactly what the general outlines give: the blob count
    // class, and for one blob the same border points in the same order from the same start.
    static void compareSingle(const cv::Mat& window, int background, ovbWindowScratch& scratch, int& ones)
    {
        std::vector<ovbBallOutline> outlines;
        QVERIFY(ovbBallOutlines(window, background, outlines));
        std::vector<cv::Point> contour{cv::Point(-1, -1)};
        const ovbWindowBlobs kind = ovbSingleOutline(window, background, contour, scratch);
        if (outlines.empty())
        {
            QCOMPARE(int(kind), int(ovbWindowBlobs::None));
            QVERIFY(contour.empty());
        }
        else if (outlines.size() > 1)
        {
            QCOMPARE(int(kind), int(ovbWindowBlobs::Several));
            QVERIFY(contour.empty());
        }
        else
        {
            QCOMPARE(int(kind), int(ovbWindowBlobs::One));
            QVERIFY2(contour == outlines.front().outerContour,
                     qPrintable(QStringLiteral("%1 points against %2")
                                    .arg(contour.size())
                                    .arg(outlines.front().outerContour.size())));
            ++ones;
        }
    }

    void singleOutlineOnShapes_data()
    {
        QTest::addColumn<cv::Mat>("image");
        QTest::addColumn<int>("background");
        auto blank = [](int rows, int cols) { return cv::Mat(rows, cols, CV_8UC1, cv::Scalar(255)); };

        cv::Mat pixel = blank(9, 9);
        pixel.at<uchar>(4, 4) = 0;
        QTest::newRow("single pixel") << pixel << 255;
        cv::Mat corner = blank(9, 9);
        corner.at<uchar>(0, 0) = 0;
        QTest::newRow("pixel in the corner") << corner << 255;
        cv::Mat row = blank(9, 12);
        cv::line(row, cv::Point(2, 3), cv::Point(9, 3), cv::Scalar(0));
        QTest::newRow("horizontal line") << row << 255;
        cv::Mat column = blank(12, 9);
        cv::line(column, cv::Point(3, 1), cv::Point(3, 10), cv::Scalar(0));
        QTest::newRow("vertical line") << column << 255;
        cv::Mat diagonal = blank(12, 12);
        cv::line(diagonal, cv::Point(10, 1), cv::Point(1, 10), cv::Scalar(0), 1, cv::LINE_8);
        QTest::newRow("anti-diagonal line") << diagonal << 255;
        cv::Mat full(7, 11, CV_8UC1, cv::Scalar(0));
        QTest::newRow("whole window") << full << 255;
        cv::Mat ring = blank(40, 40);
        cv::circle(ring, cv::Point(20, 20), 15, cv::Scalar(0), cv::FILLED);
        cv::circle(ring, cv::Point(20, 20), 7, cv::Scalar(255), cv::FILLED);
        QTest::newRow("ring") << ring << 255;
        cv::Mat cut = blank(30, 30);
        cv::circle(cut, cv::Point(2, 15), 10, cv::Scalar(0), cv::FILLED);
        QTest::newRow("ball cut by the border") << cut << 255;
        cv::Mat u = blank(20, 20);
        cv::rectangle(u, cv::Rect(3, 3, 3, 12), cv::Scalar(0), cv::FILLED);
        cv::rectangle(u, cv::Rect(14, 3, 3, 12), cv::Scalar(0), cv::FILLED);
        cv::rectangle(u, cv::Rect(3, 13, 14, 3), cv::Scalar(0), cv::FILLED);
        QTest::newRow("U joined at the bottom") << u << 255;
        cv::Mat two = u.clone();
        two(cv::Rect(0, 13, 20, 3)).setTo(255);
        QTest::newRow("two bars") << two << 255;
        cv::Mat grey(20, 20, CV_8UC1, cv::Scalar(0));
        cv::circle(grey, cv::Point(9, 9), 6, cv::Scalar(77), cv::FILLED);
        QTest::newRow("background zero, grey blob") << grey << 0;
        QTest::newRow("nothing") << blank(5, 5) << 255;
    }

    void singleOutlineOnShapes()
    {
        QFETCH(cv::Mat, image);
        QFETCH(int, background);
        ovbWindowScratch scratch;
        int ones = 0;
        compareSingle(image, background, scratch, ones);
        cv::Mat framed(image.rows + 6, image.cols + 8, CV_8UC1, cv::Scalar(background));
        image.copyTo(framed(cv::Rect(3, 2, image.cols, image.rows)));
        compareSingle(framed(cv::Rect(3, 2, image.cols, image.rows)), background, scratch, ones);
    }

    // Random shapes of every kind: speckle, and the largest blob of it kept alone (holes,
    // thin arms, diagonal joints), in windows of many sizes, one scratch for all.
    void singleOutlineOnRandomBlobs()
    {
        cv::RNG rng(20261214);
        ovbWindowScratch scratch;
        int ones = 0;
        for (int n = 0; n < 1500; ++n)
        {
            const int rows = rng.uniform(1, 48);
            const int cols = rng.uniform(1, 48);
            cv::Mat noise(rows, cols, CV_8UC1);
            rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
            if (n % 3 != 0)
                cv::GaussianBlur(noise, noise, cv::Size(5, 5), 0.6 + (n % 7) * 0.3);
            cv::Mat speckle;
            cv::threshold(noise, speckle, rng.uniform(60, 200), 255, cv::THRESH_BINARY);
            compareSingle(speckle, 255, scratch, ones);
            if (QTest::currentTestFailed())
                return;

            cv::Mat labels, stats, centroids;
            const cv::Mat foreground = speckle != 255;
            const int count = cv::connectedComponentsWithStats(foreground, labels, stats, centroids, 8);
            if (count < 2)
                continue;
            int best = 1;
            for (int l = 2; l < count; ++l)
                if (stats.at<int>(l, cv::CC_STAT_AREA) > stats.at<int>(best, cv::CC_STAT_AREA))
                    best = l;
            cv::Mat alone(rows, cols, CV_8UC1, cv::Scalar(255));
            alone.setTo(0, labels == best);
            compareSingle(alone, 255, scratch, ones);
            if (QTest::currentTestFailed())
                return;
        }
        // Most of the kept blobs are single ones: the tracer was really compared.
        QVERIFY(ones > 1000);
    }

    // The short check finds its blobs by runs: the same blobs, boxes and first pixels in the
    // same order as the general outlines, on boards and speckle of every density.
    void runComponentsAsOutlines()
    {
        cv::RNG rng(314);
        ovbWindowScratch scratch;
        std::vector<cv::Mat> images;
        bgaTest::Board board;
        cv::Mat grey = bgaTest::draw(board);
        cv::line(grey, board.centre(1, 1), board.centre(1, 2), cv::Scalar(board.ball), 3);
        cv::Mat segmented;
        cv::threshold(grey, segmented, 128, 255, cv::THRESH_BINARY);
        images.push_back(segmented);
        images.push_back(segmented(cv::Rect(5, 7, 201, 150)));
        for (int n = 0; n < 300; ++n)
        {
            cv::Mat noise(rng.uniform(1, 90), rng.uniform(1, 90), CV_8UC1);
            rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
            if (n % 2 == 0)
                cv::GaussianBlur(noise, noise, cv::Size(5, 5), 0.8 + (n % 5) * 0.4);
            cv::Mat speckle;
            cv::threshold(noise, speckle, rng.uniform(40, 220), 255, cv::THRESH_BINARY);
            images.push_back(speckle);
        }
        // Regions tall enough to be read in bands of rows, with blobs across the bands' edges.
        for (const cv::Size size : {cv::Size(61, 64), cv::Size(9, 997), cv::Size(2111, 131), cv::Size(300, 333)})
            for (int n = 0; n < 3; ++n)
            {
                cv::Mat noise(size, CV_8UC1);
                rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
                cv::GaussianBlur(noise, noise, cv::Size(5, 5), 1.0 + n);
                cv::Mat speckle;
                cv::threshold(noise, speckle, 110 + 10 * n, 255, cv::THRESH_BINARY);
                images.push_back(speckle);
            }
        const int threads = cv::getNumThreads();
        for (int cores : {1, 3, 8})
        {
            cv::setNumThreads(cores);
            for (const cv::Mat& image : images)
            {
                std::vector<ovbBallOutline> outlines;
                QVERIFY(ovbBallOutlines(image, 255, outlines));
                std::vector<ovbRunComponent> components;
                QVERIFY(ovbRunComponents(image, 255, components, scratch));
                QCOMPARE(components.size(), outlines.size());
                for (size_t i = 0; i < outlines.size(); ++i)
                {
                    QCOMPARE(components[i].box, outlines[i].boundingBox);
                    QCOMPARE(components[i].firstPixel, outlines[i].firstPixel);
                }
            }
        }
        cv::setNumThreads(threads);
        std::vector<ovbRunComponent> components(1);
        QVERIFY(!ovbRunComponents(cv::Mat(4, 4, CV_16UC1, cv::Scalar(0)), 255, components, scratch));
        QVERIFY(components.empty());
    }

    // Windows answered from the blobs of the whole image must get what the window alone gives:
    // the kind, the outline and the foreground runs, for windows that hold a blob whole, cut
    // it, hold several or none, on a board and on speckle.
    void roiBlobsAsWindows()
    {
        cv::RNG rng(2718);
        std::vector<cv::Mat> images;
        bgaTest::Board board;
        cv::Mat grey = bgaTest::draw(board, cv::Point(1, 2));
        cv::line(grey, board.centre(2, 1), board.centre(2, 2), cv::Scalar(board.ball), 3);
        cv::Mat segmented;
        cv::threshold(grey, segmented, 128, 255, cv::THRESH_BINARY);
        images.push_back(segmented);
        for (int n = 0; n < 20; ++n)
        {
            cv::Mat noise(rng.uniform(20, 150), rng.uniform(20, 150), CV_8UC1);
            rng.fill(noise, cv::RNG::UNIFORM, 0, 256);
            cv::GaussianBlur(noise, noise, cv::Size(7, 7), 1.0 + (n % 4));
            cv::Mat speckle;
            cv::threshold(noise, speckle, rng.uniform(100, 160), 255, cv::THRESH_BINARY);
            images.push_back(speckle);
        }
        int ones = 0;
        for (const cv::Mat& image : images)
        {
            ovbRoiBlobs blobs;
            QVERIFY(blobs.build(image, 255));
            ovbWindowScratch scratch;
            for (int q = 0; q < 300; ++q)
            {
                const int x = rng.uniform(0, image.cols);
                const int y = rng.uniform(0, image.rows);
                const cv::Rect win(x, y, rng.uniform(1, image.cols - x + 1), rng.uniform(1, image.rows - y + 1));
                std::vector<cv::Point> expected, contour;
                const ovbWindowBlobs alone = ovbSingleOutline(image(win), 255, expected, scratch);
                std::vector<ovbWindowScratch::Run> runs;
                QCOMPARE(int(blobs.find(win, contour, runs)), int(alone));
                QVERIFY(contour == expected);
                QCOMPARE(runs.size(), scratch.runs.size());
                for (size_t i = 0; i < runs.size(); ++i)
                {
                    QCOMPARE(runs[i].row, scratch.runs[i].row + win.y);
                    QCOMPARE(runs[i].begin, scratch.runs[i].begin + win.x);
                    QCOMPARE(runs[i].end, scratch.runs[i].end + win.x);
                }
                ones += alone == ovbWindowBlobs::One ? 1 : 0;
            }
        }
        QVERIFY(ones > 300);
    }

    void otherTypesAreRefused()
    {
        std::vector<ovbBallOutline> outlines(1);
        QVERIFY(!ovbBallOutlines(cv::Mat(10, 10, CV_16UC1, cv::Scalar(0)), 255, outlines));
        QVERIFY(outlines.empty());
        QCOMPARE(ovbLargestOutline(outlines), -1);
        QVERIFY(ovbBallOutlines(cv::Mat(), 255, outlines));
        QVERIFY(outlines.empty());
        ovbWindowScratch scratch;
        std::vector<cv::Point> contour;
        QCOMPARE(int(ovbSingleOutline(cv::Mat(10, 10, CV_16UC1, cv::Scalar(0)), 255, contour, scratch)),
                 int(ovbWindowBlobs::Refused));
        QCOMPARE(int(ovbSingleOutline(cv::Mat(), 255, contour, scratch)), int(ovbWindowBlobs::None));
    }
};

OV_TEST_MAIN(tst_bgaoutlines)
#include "tst_bgaoutlines.moc"
