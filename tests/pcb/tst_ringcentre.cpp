// The ring found under a mapped ring robot: the roundest outline wider than the robot's radius.
#include "ovTestSupport.h"

#include "board/pcb/imaging/ovRingCentre.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

// Draws a dark ring on a light 100 by 100 image for each data row, then checks whether a centre is
// reported and, where one is, that it lies within a pixel of the drawn one.
class tst_ringcentre : public QObject
{
    Q_OBJECT
private slots:
    void findsTheRing_data();
    void findsTheRing();
};

void tst_ringcentre::findsTheRing_data()
{
    QTest::addColumn<QPoint>("centre");
    QTest::addColumn<int>("ringRadius");
    QTest::addColumn<double>("robotRadius");
    QTest::addColumn<bool>("found");
    // Returning the image's middle would fail here: (50, 50) is 2 and 3 pixels off, beyond the
    // tolerance of 1.
    QTest::newRow("ring off the middle") << QPoint(52, 47) << 22 << 15.0 << true;
    QTest::newRow("ring in the middle") << QPoint(50, 50) << 25 << 20.0 << true;
    QTest::newRow("no radius") << QPoint(50, 50) << 22 << 0.0 << false;
}

void tst_ringcentre::findsTheRing()
{
    QFETCH(QPoint, centre);
    QFETCH(int, ringRadius);
    QFETCH(double, robotRadius);
    QFETCH(bool, found);
    cv::Mat grey(100, 100, CV_8UC1, cv::Scalar(200));
    // The 5 pixel stroke straddles the radius: 22 gives a band of about 20 to 24, wholly outside a
    // robot radius of 15.
    cv::circle(grey, cv::Point(centre.x(), centre.y()), ringRadius, cv::Scalar(60), 5, cv::LINE_8);
    cv::Point2d at;
    QCOMPARE(ovFindRingCentre(grey, robotRadius, at), found);
    if (found)
    {
        QVERIFY2(std::abs(at.x - centre.x()) < 1.0 && std::abs(at.y - centre.y()) < 1.0,
                 qPrintable(QString("%1, %2").arg(at.x).arg(at.y)));
    }
    // Other input is refused.
    QVERIFY(!ovFindRingCentre(cv::Mat(), 10.0, at));
    // The pixels are left unset, so the refusal must not depend on their values.
    QVERIFY(!ovFindRingCentre(cv::Mat(10, 10, CV_16UC1), 10.0, at));
}

OV_TEST_MAIN_APPLESS(tst_ringcentre)
#include "tst_ringcentre.moc"
