#include "ovTestSupport.h"

#include "board/engine/ovBackgroundSubtracter.h"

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
    QCOMPARE(int(ball.heights.size()), ball.width * ball.width);
    // Fourth-root profile: the centre of R = 50 (r 12.5) is 156.25^(1/4).
    if (radius == 50)
        QVERIFY(qAbs(ball.heights[8 * 17 + 8] - std::pow(156.25, 0.25)) < 1e-5);
}

void tst_backgroundsubtracter::flatImageKeepsTwoGreyLevels_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("radius");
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
    QCOMPARE(cv::countNonZero(background != 118), 0);
    QCOMPARE(cv::countNonZero(image != 2), 0);
}

void tst_backgroundsubtracter::removesASlope()
{
    // A gentle ramp with a few small dark spots: the background follows the ramp, the spots
    // stay dark against a flat result.
    cv::Mat image = ovTest::makeRamp(200, 200, CV_8UC1, 60, 180);
    cv::Mat spots = image.clone();
    for (int i = 0; i < 4; ++i)
        spots(cv::Rect(30 + 40 * i, 90, 5, 5)) -= 40;
    cv::Mat background;
    ovBackgroundSubtracter subtracter;
    QVERIFY(subtracter.subtractBackground(spots, background, 20, 0, 255));
    double lo, hi;
    cv::minMaxLoc(spots(cv::Rect(20, 20, 160, 50)), &lo, &hi);
    QVERIFY2(hi - lo <= 6, qPrintable(QString("%1..%2").arg(lo).arg(hi)));
    QVERIFY(spots.at<uchar>(92, 72) == 0);
    QVERIFY(background.at<uchar>(100, 150) > background.at<uchar>(100, 50) + 40);
}

void tst_backgroundsubtracter::sizeGuards()
{
    cv::Mat thin(5, 100, CV_8UC1, cv::Scalar(80));
    cv::Mat background(3, 3, CV_8UC1, cv::Scalar(9));
    ovBackgroundSubtracter subtracter;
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
    QVERIFY(!subtracter.setMask(cv::Mat(20, 20, CV_8UC1, cv::Scalar(0))));
    QVERIFY(subtracter.setMask(cv::Mat(10, 10, CV_32FC1, cv::Scalar(0))));
    QVERIFY(!subtracter.subtractBackground(image, background, 5, 0, 255)); // mask of another size
    QCOMPARE(cv::countNonZero(image != 3), 0);
}

OV_TEST_MAIN(tst_backgroundsubtracter)
#include "tst_backgroundsubtracter.moc"
