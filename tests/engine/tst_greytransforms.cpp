/*
 * Checks the grey-level routines of the imaging engine on small images whose results can be worked
 * out by hand: gamma correction, sharpening, local contrast, rescaling, contour roundness and
 * region filling. Each test builds its own images and shares no state with the others, so their
 * order does not matter. Several routines overwrite their argument, so a test that still needs the
 * input clones it first. Refused input must give false, and where the output or gamma is checked
 * after a refusal, it has to be unchanged.
 */
#include "ovTestSupport.h"

#include "board/engine/imaging/ovGreyTransforms.h"

#include <cmath>

class tst_greytransforms : public QObject
{
    Q_OBJECT
private slots:
    void automaticGammaMapsTheMeanToMidGrey();
    void gammaTableOf16BitImages();
    void gammaChannelsAndDepths();
    void sharpeningFilters();
    void subtractLocalMeanCentresOnMidRange();
    void contrastStretch();
    void rescaleToFullRange();
    void roundness_data();
    void roundness();
    void regionsFromSeeds();
};

void tst_greytransforms::automaticGammaMapsTheMeanToMidGrey()
{
    cv::Mat image = ovTest::makeRamp(10, 255, CV_8UC1, 0, 254); // mean 127
    // Starts far from 1, so the value checked below can only be one that the routine wrote back.
    double gamma = 5.0;
    cv::Mat out;
    QVERIFY(autoGammaCorrect(image, out, gamma, true));
    QVERIFY2(qAbs(gamma - 1.0) < 0.01, qPrintable(QString::number(gamma)));
    QVERIFY(cv::norm(image, out, cv::NORM_INF) <= 1.0);

    cv::Mat dark(10, 10, CV_8UC1, cv::Scalar(40));
    gamma = 1.0;
    QVERIFY(autoGammaCorrect(dark, dark, gamma, true)); // in place
    // A gamma below 1 brightens: lifting 40 to about 127 takes an exponent of roughly 0.37, since
    // (40/255)^0.37 is about 0.5.
    QVERIFY(gamma < 1.0);
    QVERIFY(qAbs(int(dark.at<uchar>(0, 0)) - 127) <= 1);

    // Black and white images have no gamma that moves their mean: copied, gamma kept.
    cv::Mat black(4, 4, CV_8UC1, cv::Scalar(0));
    gamma = 1.7;
    QVERIFY(autoGammaCorrect(black, out, gamma, true));
    QCOMPARE(gamma, 1.7);
    QVERIFY(ovTest::sameMat(out, black));
}

void tst_greytransforms::gammaTableOf16BitImages()
{
    cv::Mat image = (cv::Mat_<ushort>(1, 4) << 0, 16384, 32768, 65535);
    cv::Mat out;
    double gamma = 2.0;
    QVERIFY(autoGammaCorrect(image, out, gamma, false));
    // (i / 65536)^2 * 65536
    QCOMPARE(int(out.at<ushort>(0, 1)), 4096);
    QCOMPARE(int(out.at<ushort>(0, 2)), 16384);
    // 65535 * 65535 / 65536 is just over 65534, so the top value drops by one step. A table scaled
    // by 65535 would keep it and fail here.
    QCOMPARE(int(out.at<ushort>(0, 3)), 65534);
    gamma = 1.0;
    QVERIFY(autoGammaCorrect(image, out, gamma, false));
    QVERIFY(ovTest::sameMat(out, image));
}

void tst_greytransforms::gammaChannelsAndDepths()
{
    // Two channels are accepted but copied as they are; applying gamma 0.5 would have turned 40
    // into about 101.
    cv::Mat two(3, 3, CV_8UC2, cv::Scalar(40, 90));
    cv::Mat out;
    double gamma = 0.5;
    QVERIFY(autoGammaCorrect(two, out, gamma, false));
    QVERIFY(ovTest::sameMat(out, two));

    cv::Mat four(3, 3, CV_8UC4, cv::Scalar(64, 64, 64, 64));
    QVERIFY(autoGammaCorrect(four, out, gamma, false));
    const cv::Vec4b px = out.at<cv::Vec4b>(1, 1);
    QCOMPARE(int(px[0]), 128); // sqrt(64/255) * 255 = 127.7
    QCOMPARE(int(px[2]), 128);
    // The fourth channel is copied, not corrected, although it holds the same 64 as the others.
    QCOMPARE(int(px[3]), 64);

    cv::Mat floats(3, 3, CV_32FC1, cv::Scalar(0.5));
    // Its size differs from the input's, so an output reallocated before the refusal would show.
    cv::Mat untouched(2, 2, CV_8UC1, cv::Scalar(7));
    gamma = 0.5;
    QVERIFY(!autoGammaCorrect(floats, untouched, gamma, true));
    QCOMPARE(gamma, 0.5);
    QCOMPARE(untouched.size(), cv::Size(2, 2));
}

void tst_greytransforms::sharpeningFilters()
{
    cv::Mat flat(20, 20, CV_8UC1, cv::Scalar(90));
    QVERIFY(sharpenGaussian(flat));
    QCOMPARE(cv::countNonZero(flat != 90), 0);
    QVERIFY(unsharpMask(flat, 5, 0.6f));
    QCOMPARE(cv::countNonZero(flat != 90), 0);

    cv::Mat edge(20, 20, CV_8UC1, cv::Scalar(80));
    edge.colRange(10, 20).setTo(160);
    cv::Mat sharp = edge.clone();
    QVERIFY(unsharpMask(sharp, 5, 0.6f));
    // The 5-wide kernel at column 9 takes in the bright columns 10 and 11, so the blurred value
    // exceeds 80 and sharpening pushes the pixel the other way.
    QVERIFY(sharp.at<uchar>(10, 9) < 80);   // undershoot on the dark side
    QVERIFY(sharp.at<uchar>(10, 10) > 160); // overshoot on the bright side

    // An even kernel side is refused instead of raising OpenCV's error.
    cv::Mat before = edge.clone();
    QVERIFY(!unsharpMask(edge, 4, 0.6f));
    QVERIFY(!unsharpMask(edge, 5, 1.0f));
    QVERIFY(ovTest::sameMat(edge, before));
}

void tst_greytransforms::subtractLocalMeanCentresOnMidRange()
{
    cv::Mat image = ovTest::makeRamp(12, 30, CV_8UC1, 20, 200);
    QVERIFY(subtractLocalMean(image, 2, 2, 3.0));
    QCOMPARE(cv::countNonZero(image.row(0) != 255), 0);
    // On a ramp the local mean of a window one pixel up-left lies below the pixel: the
    // result sits a little above mid range (110) away from the borders.
    const int v = image.at<uchar>(6, 15);
    QVERIFY2(v > 110 && v < 125, qPrintable(QString::number(v)));

    cv::Mat flat(8, 8, CV_8UC1, cv::Scalar(50));
    QVERIFY(subtractLocalMean(flat, 0, 0, 3.0)); // windows without pixels at the border
    // Minimum, maximum and local mean are all 50, so the centred result is 50 again. The pixel is
    // taken from the middle to stay clear of the border windows.
    QCOMPARE(int(flat.at<uchar>(4, 4)), 50);
    cv::Mat oneRow(1, 8, CV_8UC1, cv::Scalar(50));
    QVERIFY(subtractLocalMean(oneRow, 2, 2, 3.0));
}

void tst_greytransforms::contrastStretch()
{
    cv::Mat flat(10, 10, CV_8UC1, cv::Scalar(70));
    QVERIFY(localContrastStretch(flat, 2, 2, 1.0));
    QCOMPARE(cv::countNonZero(flat != 70), 0);

    cv::Mat noisy(30, 30, CV_8UC1);
    // The upper bound of randu is exclusive: values run from 100 to 139, which leaves room to
    // stretch on both sides.
    cv::randu(noisy, 100, 140);
    cv::Mat stretched = noisy.clone();
    QVERIFY(localContrastStretch(stretched, 3, 3, 1.0));
    double lo, hi, slo, shi;
    cv::minMaxLoc(noisy, &lo, &hi);
    cv::minMaxLoc(stretched, &slo, &shi);
    QVERIFY(shi - slo > hi - lo); // the band around each mean is spread over the full range

    cv::Mat global = noisy.clone();
    QVERIFY(localContrastStretchGlobal(global, 3, 3, 1.0));
    cv::Mat colour(5, 5, CV_8UC3);
    QVERIFY(!localContrastStretch(colour, 1, 1, 1.0));
}

void tst_greytransforms::rescaleToFullRange()
{
    cv::Mat words = (cv::Mat_<ushort>(1, 3) << 1000, 2000, 3000);
    cv::Mat out(1, 3, CV_16UC1, cv::Scalar(7));
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside the class.
    QVERIFY(::rescaleToFullRange(words, out));
    QCOMPARE(int(out.at<ushort>(0, 0)), 0);
    // (2000 - 1000) / 2000 * 255 is 127.5 and is cut to 127, not rounded. The output stays 16-bit
    // although its values end at 255.
    QCOMPARE(int(out.at<ushort>(0, 1)), 127);
    QCOMPARE(int(out.at<ushort>(0, 2)), 255);

    cv::Mat rgba(2, 2, CV_8UC4, cv::Scalar(10, 20, 30, 40));
    rgba.at<cv::Vec4b>(0, 0) = cv::Vec4b(50, 60, 70, 80);
    cv::Mat dst(2, 2, CV_8UC4, cv::Scalar(1, 2, 3, 99));
    QVERIFY(::rescaleToFullRange(rgba, dst));
    QCOMPARE(int(dst.at<cv::Vec4b>(1, 1)[0]), 0);
    // One range serves all channels: the minimum 10 comes from the first and the maximum 80 from
    // the fourth, hence the divisor 70 and the result 218. With a range per channel, 70 would
    // become 255.
    QCOMPARE(int(dst.at<cv::Vec4b>(0, 0)[2]), int((70.0f - 10.0f) / 70.0f * 255.0f));
    QCOMPARE(int(dst.at<cv::Vec4b>(1, 1)[3]), 99); // the fourth value stays
    cv::Mat wrong(2, 2, CV_8UC1);
    QVERIFY(!::rescaleToFullRange(rgba, wrong));
}

void tst_greytransforms::roundness_data()
{
    QTest::addColumn<QVector<int>>("xy");
    QTest::addColumn<double>("expected");
    // The measure is 4 * pi * area / perimeter^2: for the square 4 * pi * 100 / 1600, which is pi
    // / 4.
    QTest::newRow("square") << QVector<int>{0, 0, 10, 0, 10, 10, 0, 10} << M_PI / 4;
    QTest::newRow("two points") << QVector<int>{0, 0, 5, 5} << -1.0;
    // Three points are enough to be measured, but the perimeter is 0 and the result has to be 0,
    // not a division by it.
    QTest::newRow("same point thrice") << QVector<int>{3, 3, 3, 3, 3, 3} << 0.0;
    QTest::newRow("thin rectangle") << QVector<int>{0, 0, 100, 0, 100, 1, 0, 1} << 4 * M_PI * 100 / (202.0 * 202.0);
}

void tst_greytransforms::roundness()
{
    QFETCH(QVector<int>, xy);
    QFETCH(double, expected);
    std::vector<cv::Point> points;
    for (int i = 0; i + 1 < xy.size(); i += 2)
        points.emplace_back(xy[i], xy[i + 1]);
    QVERIFY(qAbs(contourRoundness(points) - expected) < 1e-9);
}

void tst_greytransforms::regionsFromSeeds()
{
    cv::Mat image = cv::Mat::zeros(8, 10, CV_8UC1);
    // Group A: a diagonal chain; group B: an L shape, far from A.
    image.at<uchar>(1, 1) = 1;
    image.at<uchar>(2, 2) = 1;
    image.at<uchar>(3, 3) = 1;
    image.at<uchar>(1, 8) = 1;
    image.at<uchar>(2, 8) = 1;
    image.at<uchar>(2, 7) = 1;
    // A leftover region that has to be gone afterwards; results replace the list instead of being
    // appended.
    std::vector<std::vector<cv::Point>> regions{{cv::Point(9, 9)}};
    QVERIFY(fillRegionsFromSeeds(image, regions));
    QCOMPARE(int(regions.size()), 2);
    // cv::Point is (x, y) while at() takes (row, column). The comparison also fixes the order:
    // points run row by row from left to right, and diagonal neighbours belong together.
    const std::vector<cv::Point> a{{1, 1}, {2, 2}, {3, 3}};
    const std::vector<cv::Point> b{{8, 1}, {7, 2}, {8, 2}};
    QVERIFY(regions[0] == a);
    QVERIFY(regions[1] == b);

    // Only the value 1 marks a seed: with the same pixels at 255 the call succeeds and finds
    // nothing.
    cv::Mat white = image * 255;
    QVERIFY(fillRegionsFromSeeds(white, regions));
    QVERIFY(regions.empty());
}

OV_TEST_MAIN_APPLESS(tst_greytransforms)
#include "tst_greytransforms.moc"
