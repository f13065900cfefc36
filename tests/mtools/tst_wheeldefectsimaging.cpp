// Flaw finding of the wheel polygon in the imaging layer: only flaws inside the polygon count
// and show, a 16-bit region gives the flaws of its 8-bit form, and bad input is refused.

#include "mtools/imaging/ovWheelDefects.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

namespace {
// Ground 50 with two bright spots: one inside the square (20, 20)-(120, 120), one outside.
cv::Mat spotsRegion()
{
    cv::Mat region(200, 200, CV_8UC1, cv::Scalar(50));
    cv::circle(region, cv::Point(70, 70), 10, cv::Scalar(200), cv::FILLED);
    cv::circle(region, cv::Point(160, 160), 10, cv::Scalar(200), cv::FILLED);
    return region;
}

const std::vector<cv::Point2f> kSquare = {{20, 20}, {120, 20}, {120, 120}, {20, 120}};
} // namespace

class tst_wheeldefectsimaging : public QObject
{
    Q_OBJECT

private slots:
    void countsOnlyInsidePolygon();
    void sixteenBit();
    void refuses();
};

void tst_wheeldefectsimaging::countsOnlyInsidePolygon()
{
    ovWheelDefectResult result;
    QCOMPARE(ovFindWheelDefects(spotsRegion(), kSquare, {}, result), ovWheelDefectStatus::Ok);
    // The polygon's border pixels belong to it.
    QCOMPARE(result.roiArea, 101 * 101);
    // About the inside spot's area (pi * 10^2), and not the outside one's as well.
    QVERIFY2(result.defectArea > 200 && result.defectArea < 420, qPrintable(QString::number(result.defectArea)));
    QVERIFY(cv::countNonZero(result.defects) > 0);
    QCOMPARE(int(result.defects.at<uchar>(70, 70)), 255);
    QCOMPARE(int(result.defects.at<uchar>(160, 160)), 0);
    cv::Mat outsideShown = result.defects.clone();
    outsideShown(cv::Rect(20, 20, 101, 101)).setTo(0);
    QCOMPARE(cv::countNonZero(outsideShown), 0);
    // The spot's rim lies in the edge band and is never shown.
    QCOMPARE(int(result.hidden.at<uchar>(70, 60)), 255);
    QCOMPARE(int(result.defects.at<uchar>(70, 60)), 0);
    QCOMPARE(int(result.hidden.at<uchar>(5, 5)), 255);
}

void tst_wheeldefectsimaging::sixteenBit()
{
    const cv::Mat region8 = spotsRegion();
    cv::Mat region16;
    // 50 -> 0 and 200 -> 60000 after stretching over the region's own range.
    region8.convertTo(region16, CV_16U, 400.0, -20000.0);
    ovWheelDefectResult r8, r16;
    cv::Mat stretched;
    region16.convertTo(stretched, CV_8U, 255.0 / 60000.0);
    QCOMPARE(ovFindWheelDefects(stretched, kSquare, {}, r8), ovWheelDefectStatus::Ok);
    QCOMPARE(ovFindWheelDefects(region16, kSquare, {}, r16), ovWheelDefectStatus::Ok);
    QCOMPARE(r16.defectArea, r8.defectArea);
    QCOMPARE(cv::countNonZero(r16.defects != r8.defects), 0);
    QVERIFY(r16.defectArea > 0);
}

void tst_wheeldefectsimaging::refuses()
{
    ovWheelDefectResult result;
    QCOMPARE(ovFindWheelDefects(cv::Mat(), kSquare, {}, result), ovWheelDefectStatus::BadImage);
    QCOMPARE(ovFindWheelDefects(cv::Mat(10, 10, CV_32F), kSquare, {}, result), ovWheelDefectStatus::BadImage);
    QCOMPARE(ovFindWheelDefects(spotsRegion(), {{1, 1}, {5, 5}}, {}, result), ovWheelDefectStatus::BadPolygon);
    ovWheelDefectParams huge;
    huge.gaussian = 99999;
    QCOMPARE(ovFindWheelDefects(spotsRegion(), kSquare, huge, result), ovWheelDefectStatus::BadParameter);
    // An even kernel size is made odd; size 0 is a 1 x 1 kernel.
    ovWheelDefectParams even;
    even.gaussian = 0;
    QCOMPARE(ovFindWheelDefects(spotsRegion(), kSquare, even, result), ovWheelDefectStatus::Ok);
    even.gaussian = 4;
    QCOMPARE(ovFindWheelDefects(spotsRegion(), kSquare, even, result), ovWheelDefectStatus::Ok);
}

QTEST_APPLESS_MAIN(tst_wheeldefectsimaging)
#include "tst_wheeldefectsimaging.moc"
