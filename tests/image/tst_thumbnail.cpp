// The one thumbnail maker: the size it gives for a box, stretched or in the picture's proportions,
// the window a picture is first shown with, area averaging (a fine pattern becomes its mean grey,
// where sampling would keep one of its values), and the refusals of what it cannot make small.
#include "ovTestSupport.h"

#include "image/imaging/ovThumbnail.h"

#include <opencv2/core.hpp>

// Feeds one thumbnail maker with pictures made in memory and checks the status, size, type and
// window that come back; no file is read. The _data slots fill tables whose cells travel as
// QVariant, so the matrix, size and status types must be declared as metatypes before QFETCH can
// take them out by column name. Each test then fills an ovThumbnail::Params, calls make and looks
// at the status before it trusts the picture or the window. The tests share nothing, so they can
// run alone or in any order.
Q_DECLARE_METATYPE(cv::Mat)
Q_DECLARE_METATYPE(cv::Size)
Q_DECLARE_METATYPE(ovThumbnail::Status)

class tst_thumbnail : public QObject
{
    Q_OBJECT
private slots:
    void sizeForTheBox_data()
    {
        QTest::addColumn<cv::Size>("picture");
        QTest::addColumn<cv::Size>("box");
        QTest::addColumn<bool>("keepAspect");
        QTest::addColumn<cv::Size>("expected");
        QTest::newRow("wide, stretched") << cv::Size(1600, 400) << cv::Size(200, 150) << false << cv::Size(200, 150);
        QTest::newRow("wide, kept") << cv::Size(1600, 400) << cv::Size(200, 150) << true << cv::Size(200, 50);
        // The height sets the scale, 150/1200 = 0.125, and the width 300 * 0.125 = 37.5 is
        // expected as 37: the fraction is dropped.
        QTest::newRow("tall, kept") << cv::Size(300, 1200) << cv::Size(200, 150) << true << cv::Size(37, 150);
        QTest::newRow("square in a square") << cv::Size(640, 640) << cv::Size(100, 100) << true << cv::Size(100, 100);
        // A small picture is enlarged to meet the box: the scale is the smaller of 200/40 and
        // 200/30, so 5, which gives 200x150.
        QTest::newRow("smaller than the box, kept")
            << cv::Size(40, 30) << cv::Size(200, 200) << true << cv::Size(200, 150);
        // The scale 100/5000 would leave 2 * 0.02 = 0.04 rows; a side never falls below one pixel.
        QTest::newRow("a line of pixels keeps one row")
            << cv::Size(5000, 2) << cv::Size(100, 100) << true << cv::Size(100, 1);
        QTest::newRow("a column of pixels keeps one column")
            << cv::Size(1, 900) << cv::Size(200, 150) << true << cv::Size(1, 150);
    }
    void sizeForTheBox()
    {
        QFETCH(cv::Size, picture);
        QFETCH(cv::Size, box);
        QFETCH(bool, keepAspect);
        QFETCH(cv::Size, expected);
        // The size must not depend on the pixel type, and the thumbnail keeps the type it was
        // given.
        for (int type : {CV_8UC1, CV_16UC1, CV_16SC1, CV_8UC3, CV_8UC4})
        {
            ovThumbnail::Params params;
            params.pixels = cv::Mat(picture, type, cv::Scalar::all(7));
            params.box = box;
            params.keepAspect = keepAspect;
            const ovThumbnail::Result made = ovThumbnail::make(params);
            QCOMPARE(made.status, ovThumbnail::Status::Ok);
            QCOMPARE(made.small.size(), expected);
            QCOMPARE(made.small.type(), type);
        }
    }

    // The window of the whole picture, not of the thumbnail: a single bright pixel averaged away
    // still sets its top.
    void windowOfTheWholePicture_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::newRow("8-bit grey: the full range") << int(CV_8UC1) << 0.0 << 255.0;
        QTest::newRow("8-bit colour: the full range") << int(CV_8UC3) << 0.0 << 255.0;
        QTest::newRow("16-bit: the data range") << int(CV_16UC1) << 1000.0 << 50000.0;
        QTest::newRow("signed 16-bit: the data range") << int(CV_16SC1) << -3000.0 << 20000.0;
    }
    void windowOfTheWholePicture()
    {
        QFETCH(int, type);
        QFETCH(double, low);
        QFETCH(double, high);
        // The 8-bit pictures hold only the value 20, so an expected window of 0 to 255 shows that
        // theirs does not follow the data.
        cv::Mat pixels(800, 800, type, cv::Scalar::all(type == CV_16UC1 ? 1000 : type == CV_16SC1 ? -3000 : 20));
        // Signed and unsigned 16-bit elements have the same size, and 20000 has the same bits in
        // both, so one ushort access serves the two types. In a 40x40 thumbnail this pixel shares
        // a 20x20 block with 399 others: 50000 among 1000s averages to about 1122, far from the
        // expected top.
        if (pixels.depth() != CV_8U)
            pixels.at<ushort>(400, 400) = type == CV_16UC1 ? ushort(50000) : ushort(short(20000));
        ovThumbnail::Params params;
        params.pixels = pixels;
        params.box = cv::Size(40, 40);
        const ovThumbnail::Result made = ovThumbnail::make(params);
        QCOMPARE(made.status, ovThumbnail::Status::Ok);
        QCOMPARE(made.min, low);
        QCOMPARE(made.max, high);
    }

    // Every pixel counts: a fine checkerboard of 0 and 200 becomes a flat 100, what no sampling of
    // single pixels would give.
    void averagedByArea()
    {
        // 100x75 divides the 800x600 board by exactly 8 each way; 37x11 does not divide it evenly,
        // so pixels on the edges of blocks count in part.
        for (const cv::Size box : {cv::Size(100, 75), cv::Size(37, 11)})
        {
            cv::Mat board(600, 800, CV_8UC1);
            for (int y = 0; y < board.rows; ++y)
                for (int x = 0; x < board.cols; ++x)
                    board.at<uchar>(y, x) = (x + y) % 2 ? 200 : 0;
            ovThumbnail::Params params;
            params.pixels = board;
            params.box = box;
            const ovThumbnail::Result made = ovThumbnail::make(params);
            QCOMPARE(made.status, ovThumbnail::Status::Ok);
            double low = 0, high = 0;
            cv::minMaxLoc(made.small, &low, &high);
            // The margin of 10 around the mean of 100 allows for uneven shares of the two values
            // in a block, yet excludes both 0 and 200.
            QVERIFY2(low >= 90 && high <= 110, qPrintable(QStringLiteral("%1..%2").arg(low).arg(high)));
        }
    }

    void refusals_data()
    {
        QTest::addColumn<cv::Mat>("pixels");
        QTest::addColumn<cv::Size>("box");
        QTest::addColumn<ovThumbnail::Status>("status");
        QTest::newRow("no pixels") << cv::Mat() << cv::Size(100, 100) << ovThumbnail::Status::EmptyInput;
        QTest::newRow("a box of no width")
            << cv::Mat(10, 10, CV_8UC1, cv::Scalar(1)) << cv::Size(0, 100) << ovThumbnail::Status::InvalidSize;
        QTest::newRow("a box of negative height")
            << cv::Mat(10, 10, CV_8UC1, cv::Scalar(1)) << cv::Size(10, -4) << ovThumbnail::Status::InvalidSize;
        QTest::newRow("floating point") << cv::Mat(10, 10, CV_32FC1, cv::Scalar(1)) << cv::Size(5, 5)
                                        << ovThumbnail::Status::UnsupportedType;
        QTest::newRow("16-bit colour") << cv::Mat(10, 10, CV_16UC3, cv::Scalar::all(1)) << cv::Size(5, 5)
                                       << ovThumbnail::Status::UnsupportedType;
    }
    void refusals()
    {
        QFETCH(cv::Mat, pixels);
        QFETCH(cv::Size, box);
        QFETCH(ovThumbnail::Status, status);
        // A refusal must not depend on how the box would be filled, so each bad input is tried
        // both ways.
        for (bool keepAspect : {false, true})
        {
            ovThumbnail::Params params;
            params.pixels = pixels;
            params.box = box;
            params.keepAspect = keepAspect;
            const ovThumbnail::Result made = ovThumbnail::make(params);
            QCOMPARE(made.status, status);
            // A refused input leaves no picture behind, not even a partial one.
            QVERIFY(made.small.empty());
        }
    }
};

OV_TEST_MAIN_APPLESS(tst_thumbnail)
#include "tst_thumbnail.moc"
