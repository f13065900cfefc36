// The manual void editor's image work: the mask of its overlay, the connected eraser (only the
// void under the stroke goes, never one that merely surrounds it) and the paint bucket.
#include <QtTest>

#include "void/imaging/ovVoidEditTools.h"

#include <opencv2/imgproc.hpp>

namespace {
const cv::Scalar kVoid(204, 241, 203, 255); // an opaque pen colour (B, G, R, A)

cv::Mat overlay(int w, int h)
{
    return cv::Mat(h, w, CV_8UC4, cv::Scalar::all(0));
}

int voidPixels(const cv::Mat& o)
{
    return cv::countNonZero(ovVoidEdit::voidMask(o));
}
} // namespace

class tst_voideditimaging : public QObject
{
    Q_OBJECT
private slots:
    void maskMarksEveryPixelWithAlpha();
    void connectedEraserErasesOnlyTheTouchedVoid_data();
    void connectedEraserErasesOnlyTheTouchedVoid();
    void connectedEraserOnLargeOverlay();
    void paintBucketGrowsWithinItsBand_data();
    void paintBucketGrowsWithinItsBand();
};

void tst_voideditimaging::maskMarksEveryPixelWithAlpha()
{
    cv::Mat o = overlay(5, 4);
    o.at<cv::Vec4b>(1, 2) = cv::Vec4b(0, 0, 0, 1); // black but not transparent: a void
    o.at<cv::Vec4b>(3, 4) = cv::Vec4b(9, 9, 9, 0); // coloured but transparent: none
    const cv::Mat mask = ovVoidEdit::voidMask(o);
    QCOMPARE(mask.type(), CV_8UC1);
    QCOMPARE(mask.size(), o.size());
    QCOMPARE(cv::countNonZero(mask), 1);
    QCOMPARE(int(mask.at<uchar>(1, 2)), 1);
    QVERIFY(ovVoidEdit::voidMask(cv::Mat(3, 3, CV_8UC3)).empty());
}

void tst_voideditimaging::connectedEraserErasesOnlyTheTouchedVoid_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("left");
    // A stroke drawn inside a ring (on empty ground) with a tiny dot: only the dot goes; the ring,
    // whose edge runs on both sides of the seed's row, stays.
    QTest::newRow("stroke inside a ring") << "ring" << 1;
    // A stroke across three voids joins them: all three and the stroke go.
    QTest::newRow("stroke across three voids") << "three" << 1;
    // A click on empty ground away from every void erases the click's own dot only.
    QTest::newRow("click on empty ground") << "empty" << 2;
    QTest::newRow("seed off the overlay") << "off" << 3;
}

void tst_voideditimaging::connectedEraserErasesOnlyTheTouchedVoid()
{
    QFETCH(QString, scene);
    QFETCH(int, left);
    cv::Mat o = overlay(200, 100);
    // Voids that stay in every case but the "three" one are counted by the components left.
    cv::circle(o, {50, 50}, 30, kVoid, 4);  // ring
    cv::circle(o, {150, 20}, 6, kVoid, -1); // spot A
    cv::circle(o, {150, 50}, 6, kVoid, -1); // spot B
    cv::circle(o, {150, 80}, 6, kVoid, -1); // spot C
    std::vector<cv::Point> stroke;
    if (scene == "ring")
    {
        stroke = {{48, 50}, {50, 50}, {52, 50}};
        cv::line(o, stroke.front(), stroke.back(), kVoid, 1);
    }
    else if (scene == "three")
    {
        for (int y = 20; y <= 80; ++y)
            stroke.emplace_back(150, y);
        cv::line(o, stroke.front(), stroke.back(), kVoid, 3);
    }
    else if (scene == "empty")
    {
        stroke = {{100, 95}};
        o.at<cv::Vec4b>(95, 100) = cv::Vec4b(204, 241, 203, 255);
    }
    else
        stroke = {{500, 500}};
    const int before = voidPixels(o);
    const int erased = ovVoidEdit::eraseConnectedVoid(o, stroke);
    QCOMPARE(voidPixels(o), before - erased);
    cv::Mat labels;
    const int components = cv::connectedComponents(ovVoidEdit::voidMask(o), labels, 8) - 1;
    QCOMPARE(components, left + (scene == "three" ? 0 : scene == "ring" ? 3 : scene == "empty" ? 2 : 1));
}

void tst_voideditimaging::connectedEraserOnLargeOverlay()
{
    // 2,000 voids on a 3000 x 3000 overlay: one stroke takes exactly the void it lies on.
    cv::Mat o = overlay(3000, 3000);
    for (int i = 0; i < 2000; ++i)
        cv::circle(o, {30 + (i % 50) * 59, 30 + (i / 50) * 73}, 12, kVoid, -1);
    const int before = voidPixels(o);
    const int disc = voidPixels(o(cv::Rect(0, 0, 60, 60)));
    const int erased = ovVoidEdit::eraseConnectedVoid(o, {{28, 30}, {30, 30}, {32, 30}});
    QCOMPARE(erased, disc);
    QCOMPARE(voidPixels(o), before - disc);
}

void tst_voideditimaging::paintBucketGrowsWithinItsBand_data()
{
    QTest::addColumn<QPoint>("seed");
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("expected");
    // A flat 40 x 40 square of 200 on a 50 ground: deviation 0, the band is the square's value.
    QTest::newRow("inside the square") << QPoint(30, 30) << 1.0 << 40 * 40;
    QTest::newRow("on the ground") << QPoint(2, 2) << 1.0 << -1;
    QTest::newRow("seed outside the image") << QPoint(-5, 10) << 1.0 << 0;
}

void tst_voideditimaging::paintBucketGrowsWithinItsBand()
{
    QFETCH(QPoint, seed);
    QFETCH(double, factor);
    QFETCH(int, expected);
    cv::Mat image(80, 80, CV_8UC1, cv::Scalar(50));
    image(cv::Rect(20, 20, 40, 40)).setTo(200);
    ovVoidEdit::GrowParameters p;
    p.radius = 3;
    p.factor = factor;
    const cv::Mat region = ovVoidEdit::growRegion(image, {seed.x(), seed.y()}, p);
    QCOMPARE(region.size(), image.size());
    const int grown = cv::countNonZero(region);
    if (expected >= 0)
    {
        // Smoothing blurs the square's rim, which leaves the band: the square's flat inside remains.
        QVERIFY2(grown <= expected && grown >= (expected == 0 ? 0 : 36 * 36), qPrintable(QString::number(grown)));
    }
    else
    {
        // The ground around the square (also blurred at the rim) and nothing of the square.
        QCOMPARE(cv::countNonZero(region(cv::Rect(22, 22, 36, 36))), 0);
        QVERIFY(grown > 80 * 80 - 44 * 44);
    }
}

QTEST_APPLESS_MAIN(tst_voideditimaging)
#include "tst_voideditimaging.moc"
