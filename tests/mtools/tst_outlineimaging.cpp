// The object outline of the automatic rectangle in the imaging layer: a bright disc, a dark
// disc, a box running off the image, and boxes and images it must refuse.

#include "mtools/imaging/ovObjectOutline.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

// Registers these OpenCV types with Qt's meta-type system, so that the data tables can carry them
// as columns and QFETCH can read them back out of a QVariant.
Q_DECLARE_METATYPE(cv::Rect2d)
Q_DECLARE_METATYPE(cv::Mat)
Q_DECLARE_METATYPE(cv::Point)

namespace {
// The default disc covers x 100 to 200 and y 90 to 190, well inside the 320 x 300 image. The
// anti-aliased rim has grey steps between the two levels instead of a hard edge.
cv::Mat discImage(int background, int disc, cv::Point centre = {150, 140}, int radius = 50)
{
    cv::Mat image(300, 320, CV_8UC1, cv::Scalar(background));
    cv::circle(image, centre, radius, cv::Scalar(disc), cv::FILLED, cv::LINE_AA);
    return image;
}
} // namespace

class tst_outlineimaging : public QObject
{
    Q_OBJECT

private slots:
    void findsDisc_data();
    void findsDisc();
    void refuses_data();
    void refuses();
};

void tst_outlineimaging::findsDisc_data()
{
    QTest::addColumn<int>("background");
    QTest::addColumn<int>("disc");
    QTest::addColumn<cv::Rect2d>("box");
    QTest::addColumn<cv::Point>("centre");
    // The box runs from 70 to 230 in x and from 60 to 220 in y, which leaves 30 px of background
    // on every side of the disc.
    QTest::newRow("bright disc") << 60 << 180 << cv::Rect2d(70, 60, 160, 160) << cv::Point(150, 140);
    QTest::newRow("dark disc") << 170 << 40 << cv::Rect2d(70, 60, 160, 160) << cv::Point(150, 140);
    // The disc spans x 30 to 130 and the box ends at 159.5, so the part of the box left inside the
    // image still holds the whole disc.
    QTest::newRow("box off the left") << 60 << 180 << cv::Rect2d(-40.5, 60, 200, 160) << cv::Point(80, 140);
}

void tst_outlineimaging::findsDisc()
{
    QFETCH(int, background);
    QFETCH(int, disc);
    QFETCH(cv::Rect2d, box);
    QFETCH(cv::Point, centre);
    const int radius = 50;
    ovObjectOutlineResult result;
    QCOMPARE(ovFitObjectOutline(discImage(background, disc, centre, radius), box, {}, result),
             ovObjectOutlineStatus::Ok);
    QVERIFY(result.outline.size() > 5);
    // The outline is a closed polygon: the first point is repeated as the last.
    QCOMPARE(result.outline.front(), result.outline.back());
    // Every corner of the fitted polygon lies on the rim; the dilated edge puts it a little outside.
    for (const cv::Point& p : result.outline)
    {
        const double r = std::hypot(p.x - centre.x, p.y - centre.y);
        QVERIFY2(r >= radius - 1.0 && r <= radius + 3.0,
                 qPrintable(QStringLiteral("%1,%2 r=%3").arg(p.x).arg(p.y).arg(r)));
    }
    const cv::Rect bounds = cv::boundingRect(result.outline);
    QVERIFY(std::abs(bounds.x - (centre.x - radius)) <= 2);
    QVERIFY(std::abs(bounds.y - (centre.y - radius)) <= 2);
    // The bottom right corner of a cv::Rect is exclusive, hence the extra 1: a rim at x = 200
    // gives 201.
    QVERIFY(std::abs(bounds.br().x - (centre.x + radius + 1)) <= 2);
    QVERIFY(std::abs(bounds.br().y - (centre.y + radius + 1)) <= 2);
    // Matters for the box that starts at -40.5: the box in the result must not reach left of the
    // image.
    QVERIFY(result.box.x >= 0);
}

void tst_outlineimaging::refuses_data()
{
    QTest::addColumn<cv::Mat>("image");
    QTest::addColumn<cv::Rect2d>("box");
    // The status travels as an int, so the enum needs no meta-type declaration.
    QTest::addColumn<int>("status");
    const cv::Mat disc = discImage(60, 180);
    QTest::newRow("16-bit") << cv::Mat(100, 100, CV_16UC1, cv::Scalar(300)) << cv::Rect2d(10, 10, 50, 50)
                            << int(ovObjectOutlineStatus::BadImage);
    QTest::newRow("empty image") << cv::Mat() << cv::Rect2d(10, 10, 50, 50) << int(ovObjectOutlineStatus::BadImage);
    QTest::newRow("no width") << disc << cv::Rect2d(10, 10, 0, 50) << int(ovObjectOutlineStatus::TooSmall);
    QTest::newRow("4 px high") << disc << cv::Rect2d(10, 10, 50, 4) << int(ovObjectOutlineStatus::TooSmall);
    // The box starts at x = 400 in an image 320 px wide, so no part of it overlaps the image.
    QTest::newRow("off the right") << disc << cv::Rect2d(400, 10, 50, 50) << int(ovObjectOutlineStatus::TooSmall);
    QTest::newRow("not finite") << disc << cv::Rect2d(std::nan(""), 10, 50, 50) << int(ovObjectOutlineStatus::TooSmall);
    QTest::newRow("flat ground") << cv::Mat(100, 100, CV_8UC1, cv::Scalar(90)) << cv::Rect2d(10, 10, 50, 50)
                                 << int(ovObjectOutlineStatus::NotFound);
}

void tst_outlineimaging::refuses()
{
    QFETCH(cv::Mat, image);
    QFETCH(cv::Rect2d, box);
    QFETCH(int, status);
    ovObjectOutlineResult result;
    // A leftover point from an earlier call, so the last check proves that a refusal clears the
    // outline and does not merely leave it untouched.
    result.outline = {{1, 1}};
    QCOMPARE(int(ovFitObjectOutline(image, box, {}, result)), status);
    QVERIFY(result.outline.empty());
}

QTEST_APPLESS_MAIN(tst_outlineimaging)
#include "tst_outlineimaging.moc"
