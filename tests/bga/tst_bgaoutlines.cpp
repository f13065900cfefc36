// The BGA checks read blob outlines without building a label image. These tests hold them to
// the full blob analysis: the same blobs in the same order with the same outlines, boxes and
// areas (holes taken off), and the same largest ball, on segmented boards and on the cases
// where the two could part: holes, blobs in holes, ties of area, blobs on the border, a ball
// merged with its neighbour and isolated pixels.
#include "ovTestSupport.h"

#include "board/pintools/ovb_BGA.h"
#include "board/pintools/ovb_BGA_Outlines.h"
#include "platform/ovBlobs.h"

#include "bgaTestBoard.h"

#include <QtTest>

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

    void otherTypesAreRefused()
    {
        std::vector<ovbBallOutline> outlines(1);
        QVERIFY(!ovbBallOutlines(cv::Mat(10, 10, CV_16UC1, cv::Scalar(0)), 255, outlines));
        QVERIFY(outlines.empty());
        QCOMPARE(ovbLargestOutline(outlines), -1);
        QVERIFY(ovbBallOutlines(cv::Mat(), 255, outlines));
        QVERIFY(outlines.empty());
    }
};

OV_TEST_MAIN(tst_bgaoutlines)
#include "tst_bgaoutlines.moc"
