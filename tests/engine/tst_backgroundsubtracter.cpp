/*
 * Checks a rolling-ball background estimate and its subtraction on small synthetic images whose
 * answers can be worked out by hand. Most tests go through subtractBackground, which overwrites
 * the image with the difference and puts the estimate into a second matrix. The last test calls
 * the rolling pass alone and compares it with a slow reference. Both sides of that comparison use
 * the same ball table, so an error in the table would not show there; ballTable checks it
 * separately.
 */
#include "ovTestSupport.h"

#include "board/engine/imaging/ovBackgroundSubtracter.h"

#include <cfloat>

namespace {
// The ball rolled position by position, each window scanned pixel by pixel: the plain
// statement of the rolling, for comparison with the engine's whole-row passes.
void rollBallByPositions(cv::Mat& g, const cv::Mat& mask, const ovRollingBall& ball, int from, int to)
{
    const int W = g.cols, H = g.rows, r = ball.halfWidth, w = ball.width;
    // From 100 columns up, the outermost columns stay outside the windows, and the same holds for
    // rows. Each axis decides for itself, so a 104 x 30 image has a frame on the left and right
    // only.
    const int xB = W >= 100 ? 1 : 0;
    const int yB = H >= 100 ? 1 : 0;
    // The windows must read the untouched grey values, because g is collecting the running maximum
    // at the same time. The very low start value lets the first ball placed over a pixel win.
    const cv::Mat original = g.clone();
    g.setTo(-FLT_MAX);
    // Ball centres also lie up to r outside the image, so that every part of the ball can pass
    // over the edge pixels. The windows are clipped below; one that ends up empty writes nothing.
    for (int y = -r; y < H + r; ++y)
        for (int x = -r; x < W + r; ++x)
        {
            const int y0 = std::max(y - r, yB), y1 = std::min(y + r, H - 1 - yB);
            const int x0 = std::max(x - r, xB), x1 = std::min(x + r, W - 1 - xB);
            float z = FLT_MAX;
            double sum = 0.0;
            int n = 0;
            for (int yp = y0; yp <= y1; ++yp)
                for (int xp = x0; xp <= x1; ++xp)
                {
                    if (!mask.empty() && mask.at<float>(yp, xp) == 255.0f)
                        continue;
                    const float gv = original.at<float>(yp, xp);
                    // The highest the ball can be lifted before it touches a pixel. heights is
                    // stored row by row with the ball's centre at (r, r), so the image offset from
                    // the centre is shifted by r on both axes.
                    z = std::min(z, gv - ball.heights[size_t((yp - y + r) * w + xp - x + r)]);
                    sum += gv;
                    ++n;
                }
            // A window without a usable pixel leaves z at FLT_MAX, which the test against to turns
            // into 255. The mean of 256 keeps an empty window from dividing by zero.
            const double mean = n > 0 ? sum / n : 256.0;
            if (z >= to || mean <= from)
                z = 255.0f;
            // Masked pixels are left out of the measuring above but still receive a background
            // here. The 2 taken off is what a flat image keeps: at grey 120 with centre height h,
            // z is 120 - h and the centre gets 120 - h + h - 2 = 118.
            for (int yp = y0; yp <= y1; ++yp)
                for (int xp = x0; xp <= x1; ++xp)
                    g.at<float>(yp, xp) =
                        std::max(g.at<float>(yp, xp), z + ball.heights[size_t((yp - y + r) * w + xp - x + r)] - 2.0f);
        }
    // No window has written to the frame, so it still holds -FLT_MAX until it is set here.
    if (xB)
    {
        g.col(0).setTo(255.0f);
        g.col(W - 1).setTo(255.0f);
    }
    if (yB)
    {
        g.row(0).setTo(255.0f);
        g.row(H - 1).setTo(255.0f);
    }
}
} // namespace

// Qt Test runs a slot ending in _data first and then calls the slot without that ending once for
// each row, where QFETCH reads the columns by name.
class tst_backgroundsubtracter : public QObject
{
    Q_OBJECT
private slots:
    void ballTable_data();
    void ballTable();
    void flatImageKeepsTwoGreyLevels_data();
    void flatImageKeepsTwoGreyLevels();
    void removesASlope();
    void sizeGuards();
    void fullyMaskedWindowsRaiseTheBackground();
    void darkWindowsBelowFromRaiseTheBackground();
    void tinyShrunkImageStaysInBounds();
    void refusesUnsuitableInput();
    void rollingMatchesPositionByPosition_data();
    void rollingMatchesPositionByPosition();
};

void tst_backgroundsubtracter::ballTable_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("shrink");
    QTest::addColumn<int>("halfWidth");
    QTest::newRow("10") << 10 << 1 << 8;    // r 10, trim 2, v 8
    QTest::newRow("11") << 11 << 2 << 4;    // r 5.5, trim 1, v 4.5: a half rounds down
    QTest::newRow("30") << 30 << 2 << 12;   // r 15, trim 3, v 12
    QTest::newRow("50") << 50 << 4 << 8;    // r 12.5, trim 4, v 8.5 -> 8
    QTest::newRow("200") << 200 << 4 << 34; // r 50, trim 16, v 34
    QTest::newRow("201") << 201 << 8 << 15; // r 25.125, trim 10, v 15.125
}

void tst_backgroundsubtracter::ballTable()
{
    QFETCH(int, radius);
    QFETCH(int, shrink);
    QFETCH(int, halfWidth);
    const ovRollingBall ball(radius);
    QCOMPARE(ball.shrinkFactor, shrink);
    QCOMPARE(ball.halfWidth, halfWidth);
    QCOMPARE(ball.width, 2 * halfWidth + 1);
    // The table is a full square, so the centre of the 17 x 17 ball below is at 8 * 17 + 8.
    QCOMPARE(int(ball.heights.size()), ball.width * ball.width);
    // Fourth-root profile: the centre of R = 50 (r 12.5) is 156.25^(1/4).
    if (radius == 50)
        QVERIFY(qAbs(ball.heights[8 * 17 + 8] - std::pow(156.25, 0.25)) < 1e-5);
}

void tst_backgroundsubtracter::flatImageKeepsTwoGreyLevels_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("radius");
    // The shrink factor for radius 50 is 4, and 396 / 4 = 99 stays just under the 100 from which
    // the rolling leaves out a frame.
    QTest::newRow("396 r50 (shrunk below 100)") << 396 << 50;
    QTest::newRow("64 r5 (no shrinking)") << 64 << 5;
    QTest::newRow("90 r20") << 90 << 20;
}

void tst_backgroundsubtracter::flatImageKeepsTwoGreyLevels()
{
    QFETCH(int, size);
    QFETCH(int, radius);
    cv::Mat image(size, size, CV_8UC1, cv::Scalar(120));
    cv::Mat background;
    ovBackgroundSubtracter subtracter;
    QVERIFY(subtracter.subtractBackground(image, background, radius, 0, 255));
    QCOMPARE(background.size(), image.size());
    // 120 - 2 = 118 for the background, which leaves 120 - 118 = 2 in the image.
    QCOMPARE(cv::countNonZero(background != 118), 0);
    QCOMPARE(cv::countNonZero(image != 2), 0);
}

void tst_backgroundsubtracter::removesASlope()
{
    // A gentle ramp with a few small dark spots: the background follows the ramp, the spots
    // stay dark against a flat result.
    cv::Mat image = ovTest::makeRamp(200, 200, CV_8UC1, 60, 180);
    // The clone keeps the spots out of the ramp, as cv::Mat assignment would only share the
    // pixels.
    cv::Mat spots = image.clone();
    for (int i = 0; i < 4; ++i)
        spots(cv::Rect(30 + 40 * i, 90, 5, 5)) -= 40;
    cv::Mat background;
    ovBackgroundSubtracter subtracter;
    QVERIFY(subtracter.subtractBackground(spots, background, 20, 0, 255));
    double lo, hi;
    // Rows 20 to 69 lie above the spots, which start at row 90, and keep clear of the image
    // border.
    cv::minMaxLoc(spots(cv::Rect(20, 20, 160, 50)), &lo, &hi);
    QVERIFY2(hi - lo <= 6, qPrintable(QString("%1..%2").arg(lo).arg(hi)));
    // Row 92, column 72 is the middle of the second spot. It lies 40 below the ramp, far more than
    // the 2 levels left on flat ground, so the difference saturates at 0.
    QVERIFY(spots.at<uchar>(92, 72) == 0);
    QVERIFY(background.at<uchar>(100, 150) > background.at<uchar>(100, 50) + 40);
}

void tst_backgroundsubtracter::sizeGuards()
{
    cv::Mat thin(5, 100, CV_8UC1, cv::Scalar(80));
    cv::Mat background(3, 3, CV_8UC1, cv::Scalar(9));
    ovBackgroundSubtracter subtracter;
    // Five rows are too few to work on, yet the call succeeds. A true result therefore does not
    // promise that background was written.
    QVERIFY(subtracter.subtractBackground(thin, background, 10, 0, 255));
    QCOMPARE(cv::countNonZero(thin != 80), 0);
    QCOMPARE(background.size(), cv::Size(3, 3)); // not written
    cv::Mat six(6, 6, CV_8UC1, cv::Scalar(80));
    QVERIFY(subtracter.subtractBackground(six, background, 10, 0, 255));
    QCOMPARE(background.size(), cv::Size(6, 6));
    QCOMPARE(cv::countNonZero(six != 2), 0);
}

void tst_backgroundsubtracter::fullyMaskedWindowsRaiseTheBackground()
{
    cv::Mat image(40, 40, CV_8UC1, cv::Scalar(120));
    cv::Mat mask(40, 40, CV_32FC1, cv::Scalar(255));
    ovBackgroundSubtracter subtracter;
    QVERIFY(subtracter.setMask(mask));
    cv::Mat background;
    QVERIFY(subtracter.subtractBackground(image, background, 5, 0, 255));
    // With each window masked the ball sits at 255, so the background is at least 255 - 2 = 253,
    // and 120 minus that saturates at 0.
    QCOMPARE(cv::countNonZero(background < 253), 0);
    QCOMPARE(cv::countNonZero(image), 0);
}

void tst_backgroundsubtracter::darkWindowsBelowFromRaiseTheBackground()
{
    cv::Mat image(40, 40, CV_8UC1, cv::Scalar(40));
    image.colRange(20, 40).setTo(150);
    cv::Mat background;
    ovBackgroundSubtracter subtracter;
    QVERIFY(subtracter.subtractBackground(image, background, 3, 50, 255));
    // Windows round column 5 see only grey 40, and their mean is not above from = 50, so the ball
    // is lifted to 255. Column 35 is far enough from the dark half to give the usual 150 - 2 =
    // 148.
    QVERIFY(background.at<uchar>(20, 5) >= 253);
    QCOMPARE(int(image.at<uchar>(20, 5)), 0);
    QCOMPARE(int(background.at<uchar>(20, 35)), 148);
}

void tst_backgroundsubtracter::tinyShrunkImageStaysInBounds()
{
    // Radius 300 shrinks by 8: a 6 x 6 image becomes one pixel, which has no neighbour to
    // interpolate with.
    cv::Mat image = ovTest::makeRamp(6, 6, CV_8UC1, 10, 60);
    cv::Mat background;
    ovBackgroundSubtracter subtracter;
    QVERIFY(subtracter.subtractBackground(image, background, 300, 0, 255));
    QCOMPARE(background.size(), cv::Size(6, 6));
    // Again six pixels on one side, but 40 on the other: the shrunk image is one pixel thick along
    // one axis only.
    cv::Mat wide = ovTest::makeRamp(6, 40, CV_8UC1, 10, 60);
    QVERIFY(subtracter.subtractBackground(wide, background, 300, 0, 255));
}

void tst_backgroundsubtracter::refusesUnsuitableInput()
{
    ovBackgroundSubtracter subtracter;
    cv::Mat background;
    cv::Mat colour(20, 20, CV_8UC3, cv::Scalar::all(3));
    QVERIFY(!subtracter.subtractBackground(colour, background, 5, 0, 255));
    cv::Mat wide(20, 20, CV_16UC1, cv::Scalar(3));
    QVERIFY(!subtracter.subtractBackground(wide, background, 5, 0, 255));
    cv::Mat image(20, 20, CV_8UC1, cv::Scalar(3));
    QVERIFY(!subtracter.subtractBackground(image, background, ovBackgroundSubtracter::MaximumRadius + 1, 0, 255));
    // A mask has to be a single-channel float matrix, even though it holds just 0 and 255.
    QVERIFY(!subtracter.setMask(cv::Mat(20, 20, CV_8UC1, cv::Scalar(0))));
    // The size cannot be judged here, since setMask does not see the image; the mismatch comes out
    // at the next subtraction.
    QVERIFY(subtracter.setMask(cv::Mat(10, 10, CV_32FC1, cv::Scalar(0))));
    QVERIFY(!subtracter.subtractBackground(image, background, 5, 0, 255)); // mask of another size
    // The refused calls have left the image as it was.
    QCOMPARE(cv::countNonZero(image != 3), 0);
}

void tst_backgroundsubtracter::rollingMatchesPositionByPosition_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("radius");
    QTest::addColumn<bool>("masked");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("small, no gate") << 37 << 23 << 3 << false << 0 << 255;
    QTest::newRow("frame columns only") << 104 << 30 << 5 << false << 0 << 255;
    // Grey runs from 60 to just under 60 + 102 + 40 = 202 here, so from = 110 catches windows on
    // the left and to = 150 those on the right.
    QTest::newRow("frame, mask, both gates") << 103 << 101 << 4 << true << 110 << 150;
    // Radius 10 gives a half width of 8, so the ball is 17 across while the image is 9 x 7, and
    // each window is clipped.
    QTest::newRow("ball wider than the image") << 9 << 7 << 10 << true << 0 << 255;
    QTest::newRow("single row") << 12 << 1 << 2 << false << 0 << 255;
    QTest::newRow("dark gate") << 40 << 33 << 8 << false << 125 << 255;
    // The min/max passes run in blocks of 16 columns, over an odd or even number of ball columns.
    QTest::newRow("one block, ball of three") << 16 << 5 << 1 << false << 0 << 255;
    QTest::newRow("a block and one") << 17 << 18 << 2 << false << 0 << 255;
    QTest::newRow("single column") << 1 << 20 << 3 << false << 0 << 255;
    QTest::newRow("two blocks less one, mask, gates") << 31 << 35 << 7 << true << 100 << 170;
}

void tst_backgroundsubtracter::rollingMatchesPositionByPosition()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, radius);
    QFETCH(bool, masked);
    QFETCH(int, from);
    QFETCH(int, to);
    // Grey values in sixteenths, as a 3 x 3 Gaussian of whole grey levels leaves them, with
    // a slope so that both gates split the image.
    cv::RNG rng(unsigned(cols * 131 + rows));
    cv::Mat g(rows, cols, CV_32F);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x)
            g.at<float>(y, x) = float(60 + x + rng.uniform(0, 40 * 16) / 16.0);
    cv::Mat mask;
    if (masked)
    {
        mask = cv::Mat(rows, cols, CV_32F, cv::Scalar(0));
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x)
                if (rng.uniform(0, 5) == 0)
                    mask.at<float>(y, x) = 255.0f;
        // std::min keeps the rectangle inside small images, as cv::Mat throws on a region that
        // reaches past its edge.
        mask(cv::Rect(0, 0, std::min(cols, 6), std::min(rows, 5))).setTo(255.0f); // a fully masked corner
    }
    const ovRollingBall ball(radius);
    // Both versions work in place, so each needs its own copy of the input.
    cv::Mat expected = g.clone();
    rollBallByPositions(expected, mask, ball, from, to);
    ovBackgroundSubtracter::rollBall(g, mask, ball, from, to);
    QVERIFY(ovTest::sameMat(g, expected));
}

OV_TEST_MAIN_APPLESS(tst_backgroundsubtracter)
#include "tst_backgroundsubtracter.moc"
