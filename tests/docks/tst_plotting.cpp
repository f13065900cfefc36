// The 3-D surface plot: one column-major copy of the image shared by the whole image and the
// region, the region clamped as the plot asks, a large image averaged down to a bounded grid (a
// region of it sampled at its own resolution), inverting twice restores the values, colour map
// files (comment skipped, a last line without a line feed kept, typed names that are no plain
// word refused), the widget itself built and loaded, and closing it gives its memory back (both
// skipped where no OpenGL is available).
#include "ovTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QOpenGLContext>
#include <QToolButton>

#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "docks/imaging/ovPlotGrid.h"
#include "docks/ovWidget_Plotting.h"

#include <qwtplot3d/qwt3d_surfaceplot.h>

namespace {
// The bytes the heap holds for the program now (what the process keeps from the system need not
// drop when memory is freed, so its resident size proves nothing here).
size_t heapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}
} // namespace

class tst_plotting : public QObject
{
    Q_OBJECT
private slots:
    void gridLayoutAndSharedRegion();
    void regionClamp_data();
    void regionClamp();
    void invertTwiceRestores();
    void largeImageGridIsBounded_data();
    void largeImageGridIsBounded();
    void colorMapFiles();
    void colorMapNames_data();
    void colorMapNames();
    void widgetLoadsAndAnimates();
    void closingThePlotFreesItsMemory();
};

void tst_plotting::gridLayoutAndSharedRegion()
{
    cv::Mat image(48, 64, CV_8UC1);
    for (int y = 0; y < image.rows; ++y)
        for (int x = 0; x < image.cols; ++x)
            image.at<uchar>(y, x) = uchar((x * 3 + y) % 256);
    ovPlotGrid grid;
    const cv::Rect2d roi(10, 5, 20, 12);
    QCOMPARE(grid.build(image, &roi), ovPlotGrid::Status::Ok);
    QCOMPARE(grid.columns, 64);
    QCOMPARE(grid.rows, 48);
    for (int x : {0, 13, 63})
        for (int y : {0, 7, 47})
            QCOMPARE(grid.columnPointers[size_t(x)][y], double(image.at<uchar>(y, x)));
    QVERIFY(grid.hasRegion());
    QCOMPARE(grid.region, cv::Rect(10, 5, 20, 12));
    QCOMPARE(grid.regionPointers[3][4], double(image.at<uchar>(5 + 4, 10 + 3)));
    // The region reads the same copy: no second array of the image's size.
    QCOMPARE(grid.bytes(), size_t(64 * 48) * sizeof(double) + size_t(64 + 20) * sizeof(double*));
    QCOMPARE(grid.build(cv::Mat(4, 4, CV_16UC1), nullptr), ovPlotGrid::Status::UnsupportedType);
    QCOMPARE(grid.build(cv::Mat(), nullptr), ovPlotGrid::Status::EmptyInput);
    QCOMPARE(grid.columns, 0);
}

void tst_plotting::regionClamp_data()
{
    QTest::addColumn<QRectF>("roi");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("negative left") << QRectF(-10, 20, 200, 100) << QRect(0, 20, 200, 100);
    QTest::newRow("to the right edge") << QRectF(600, 400, 40, 80) << QRect(600, 400, 39, 79);
    QTest::newRow("fractions truncated") << QRectF(10.9, 10.9, 50.9, 50.9) << QRect(10, 10, 50, 50);
    QTest::newRow("too small") << QRectF(100, 100, 4, 50) << QRect();
    QTest::newRow("too low after clamping") << QRectF(100, 476, 50, 50) << QRect();
}

void tst_plotting::regionClamp()
{
    QFETCH(QRectF, roi);
    QFETCH(QRect, expected);
    ovPlotGrid grid;
    const cv::Rect2d r(roi.x(), roi.y(), roi.width(), roi.height());
    QCOMPARE(grid.build(cv::Mat(480, 640, CV_8UC1, cv::Scalar(7)), &r), ovPlotGrid::Status::Ok);
    const QRect got(grid.region.x, grid.region.y, grid.region.width, grid.region.height);
    QCOMPARE(got, expected);
    QCOMPARE(grid.hasRegion(), !expected.isNull());
}

void tst_plotting::invertTwiceRestores()
{
    ovPlotGrid grid;
    const cv::Mat image = ovTest::makeRamp(20, 30, CV_8UC1, 0, 255);
    QCOMPARE(grid.build(image, nullptr), ovPlotGrid::Status::Ok);
    const std::vector<double> before = grid.values;
    grid.invert();
    QCOMPARE(grid.columnPointers[0][0], 255.0 - before[0]);
    QCOMPARE(grid.columnPointers[29][19], 255.0 - before[29 * 20 + 19]);
    grid.invert();
    QVERIFY(grid.values == before);
}

void tst_plotting::largeImageGridIsBounded_data()
{
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QRect>("roi");
    QTest::addColumn<QSize>("samples");
    QTest::addColumn<QSize>("regionSamples");
    QTest::newRow("6000 square") << QSize(6000, 6000) << QRect() << QSize(512, 512) << QSize();
    QTest::newRow("wide") << QSize(6000, 1500) << QRect() << QSize(512, 128) << QSize();
    QTest::newRow("tall") << QSize(1024, 4096) << QRect() << QSize(128, 512) << QSize();
    QTest::newRow("small region keeps detail")
        << QSize(6000, 6000) << QRect(100, 200, 300, 150) << QSize(512, 512) << QSize(300, 150);
    QTest::newRow("large region reduced")
        << QSize(6000, 6000) << QRect(0, 0, 4000, 2000) << QSize(512, 512) << QSize(512, 256);
}

void tst_plotting::largeImageGridIsBounded()
{
    QFETCH(QSize, image);
    QFETCH(QRect, roi);
    QFETCH(QSize, samples);
    QFETCH(QSize, regionSamples);
    // Columns of 10 and 30 alternating: the reduced surface shows their average, not one of them.
    cv::Mat gray(image.height(), image.width(), CV_8UC1);
    for (int x = 0; x < gray.cols; ++x)
        gray.col(x).setTo(x % 2 ? 30 : 10);
    ovPlotGrid grid;
    const cv::Rect2d r(roi.x(), roi.y(), roi.width(), roi.height());
    QCOMPARE(grid.build(gray, roi.isNull() ? nullptr : &r), ovPlotGrid::Status::Ok);
    QCOMPARE(QSize(grid.columns, grid.rows), samples);
    QCOMPARE(QSize(grid.imageWidth, grid.imageHeight), image);
    QCOMPARE(grid.columnPointers.size(), size_t(samples.width()));
    QVERIFY(qAbs(grid.columnPointers[7][3] - 20.0) < 0.5);
    QCOMPARE(grid.hasRegion(), !roi.isNull());
    if (!roi.isNull())
    {
        QCOMPARE(grid.region, cv::Rect(roi.x(), roi.y(), roi.width(), roi.height()));
        QCOMPARE(QSize(grid.regionColumns, grid.regionRows), regionSamples);
        QCOMPARE(grid.regionPointers.size(), size_t(regionSamples.width()));
        if (regionSamples.width() == roi.width())
            QCOMPARE(grid.regionPointers[1][0], double(gray.at<uchar>(roi.y(), roi.x() + 1)));
        const double last = grid.regionPointers.back()[regionSamples.height() - 1];
        QVERIFY(last >= 10.0 && last <= 30.0);
    }
    QVERIFY(grid.bytes() <= 2 * size_t(512 * 512) * (sizeof(double) + sizeof(double*)));
    grid.invert();
    QVERIFY(qAbs(grid.columnPointers[7][3] - 235.0) < 0.5);
    grid.clear();
    QCOMPARE(grid.bytes(), size_t(0));
}

void tst_plotting::colorMapFiles()
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("maps"));
    const QString path = folder + QStringLiteral("/T.MAP");
    QVERIFY(ovTest::writeFile(path, "0 128 255 a comment\n255 0 0\n10.5 20 30"));
    QVector<QColor> colours;
    QVERIFY(ovWidget_Plotting::readColorMapFile(colours, path));
    QCOMPARE(colours.size(), 3);
    QCOMPARE(colours[0].redF(), 0.0);
    QVERIFY(qAbs(colours[0].greenF() - 128 / 255.0) < 1e-4);
    QCOMPARE(colours[0].blueF(), 1.0);
    // The last line has no line feed and still counts.
    QVERIFY(qAbs(colours[2].redF() - 10.5 / 255.0) < 1e-4);
    QVERIFY(ovTest::writeFile(path, "no numbers here\n1 2 3\n"));
    QVERIFY(ovWidget_Plotting::readColorMapFile(colours, path));
    QVERIFY(colours.isEmpty());
    QVERIFY(!ovWidget_Plotting::readColorMapFile(colours, folder + QStringLiteral("/missing.MAP")));
    QVERIFY(!ovWidget_Plotting::readColorMapFile(colours, QString()));
}

void tst_plotting::colorMapNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("GRAY") << "GRAY" << true;
    QTest::newRow("_STANDARD") << "_STANDARD" << true;
    QTest::newRow("parent folder") << "../../etc/passwd" << false;
    QTest::newRow("absolute") << "/tmp/x" << false;
    QTest::newRow("blank") << "GR AY" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_plotting::colorMapNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    const QString file = ovWidget_Plotting::colorMapFile(name);
    QCOMPARE(!file.isEmpty(), accepted);
    if (accepted)
        QVERIFY(file.endsWith(QStringLiteral("/colormaps/%1.MAP").arg(name)));
}

void tst_plotting::widgetLoadsAndAnimates()
{
    QOpenGLContext probe;
    if (!probe.create())
        QSKIP("no OpenGL context on this platform");
    ovWidget_Plotting plot;
    plot.setROIs({QRectF(10, 10, 40, 30)});
    QVERIFY(!plot.cb_image->isChecked());
    plot.setData(ovTest::makeRamp(120, 160, CV_8UC1, 0, 255));
    plot.updateData();
    plot.show();
    QTRY_VERIFY(!plot.isPreparing());
    QVERIFY(plot.grid().hasRegion());
    plot.setROIs({});
    QVERIFY(plot.cb_image->isChecked());
    plot.cb_invert->click();
    QCOMPARE(plot.grid().columnPointers[0][0], 255.0);
    plot.surface()->setRotation(0, 0, 359.7);
    plot.slotAnimationZ();
    QVERIFY(qAbs(plot.surface()->zRotation() - 1 / 3.0) < 1e-3);
    plot.slotAnimation(QStringLiteral("AnimationX"));
    plot.slotHide();
    QVERIFY(!plot.isVisible());
}

// The plot of a large image holds its grid and the surface's own vertices and normals (tens of
// megabytes); the close button gives all of it back, every time the plot is opened again.
void tst_plotting::closingThePlotFreesItsMemory()
{
    QOpenGLContext probe;
    if (!probe.create())
        QSKIP("no OpenGL context on this platform");
    const cv::Mat picture = ovTest::makeRamp(3000, 4000, CV_8UC1, 0, 255);
    ovWidget_Plotting plot;
    plot.resize(640, 480);
    QVERIFY(plot.tb_close);
    constexpr size_t MB = size_t(1) << 20;
    for (int round = 0; round < 2; ++round)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const size_t before = heapInUse();
        plot.setROIs({});
        plot.setData(picture);
        plot.updateData();
        plot.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plot));
        QTRY_VERIFY(!plot.isPreparing());
        QVERIFY(plot.surface());
        const size_t open = heapInUse();
        QVERIFY2(open > before + 8 * MB, qPrintable(QStringLiteral("%1 MB").arg(double(open - before) / MB)));
        QTest::mouseClick(plot.tb_close, Qt::LeftButton);
        QVERIFY(!plot.isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const size_t after = heapInUse();
        QVERIFY2(after < before + (open - before) / 20, qPrintable(QStringLiteral("open %1 MB, kept %2 MB")
                                                                       .arg(double(open - before) / MB)
                                                                       .arg((double(after) - double(before)) / MB)));
    }
}

OV_TEST_MAIN(tst_plotting)
#include "tst_plotting.moc"
