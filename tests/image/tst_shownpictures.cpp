// What an image shows and the 8-bit copy it gives, pixel for pixel the same as the rendering
// drew them before the picture shared one buffer with the pixmap and the adjustments were folded
// into the window's table (kept in benchRenderReference.h): for every kind of pixel shown, along
// a road of windows and adjustments. And the buffers themselves: one picture, drawn again in
// place while nothing else holds it, the pixmap without a copy of its own, the 8-bit copy of 8-bit
// grey the pixels themselves until code writes into it.
#include "ovTestSupport.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <opencv2/imgcodecs.hpp>

#include "benchRenderReference.h"
#include "image/ovImage.h"
#include "image/ovImageRendering.h"
#include "image/ovPixmapItem_Image.h"

namespace {
// A picture with every value of its kind somewhere: a ramp over the range in the top half and
// noise below it, so that windows, tables and the ends of rows all meet real values.
cv::Mat pictureOf(int type, int rows, int cols, double from, double to)
{
    const int depth = CV_MAT_DEPTH(type);
    std::vector<cv::Mat> channels;
    for (int c = 0; c < CV_MAT_CN(type); ++c)
    {
        // Each colour its own way across the picture; alpha of every value, shown as it is or made
        // opaque by an adjustment.
        cv::Mat channel = c == 3 ? cv::Mat(rows, cols, depth)
                                 : ovTest::makeRamp(rows, cols, depth, c % 2 ? to : from, c % 2 ? from : to);
        if (c == 3)
            cv::randu(channel, 0, 256);
        else if (rows > 1)
            cv::randu(channel(cv::Rect(0, rows / 2, cols, rows - rows / 2)), from, to);
        channels.push_back(channel);
    }
    cv::Mat pixels;
    cv::merge(channels, pixels);
    return pixels;
}

// The bytes of a picture as a matrix over them (the picture must outlive it).
cv::Mat bytesOf(const QImage& picture)
{
    return cv::Mat(picture.height(), picture.width(), CV_8UC4, const_cast<uchar*>(picture.constBits()),
                   static_cast<size_t>(picture.bytesPerLine()));
}

QString differs(const cv::Mat& a, const cv::Mat& b)
{
    if (a.size() != b.size() || a.type() != b.type())
        return QStringLiteral("%1x%2 type %3 against %4x%5 type %6")
            .arg(a.cols)
            .arg(a.rows)
            .arg(a.type())
            .arg(b.cols)
            .arg(b.rows)
            .arg(b.type());
    cv::Mat diff;
    cv::compare(a.reshape(1), b.reshape(1), diff, cv::CMP_NE);
    const int n = cv::countNonZero(diff);
    if (n == 0)
        return QString();
    std::vector<cv::Point> at;
    cv::findNonZero(diff, at);
    return QStringLiteral("%1 bytes differ, the first at byte %2 of row %3").arg(n).arg(at[0].x).arg(at[0].y);
}

// One step on the road: a window, adjustments, or the window back to the data range.
struct Step
{
    enum What
    {
        Window,
        Adjust,
        Reset
    } what;
    double a, b, c;
};
} // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

class tst_shownpictures : public QObject
{
    Q_OBJECT
private slots:
    void shownAsBefore_data();
    void shownAsBefore();
    void onePictureDrawnInPlace_data();
    void onePictureDrawnInPlace();
    void heldPicturesKeepTheirPixels();
    void eightBitCopyIsThePixelsUntilWritten();
    void coloursWithAlphaShownFromThePixels();
};

void tst_shownpictures::shownAsBefore_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("cols");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<std::vector<Step>>("road");

    // Windows inside, across and beyond the data, fractional and of zero width; adjustments of
    // each kind, strong enough to saturate; then neutral again and the window reset.
    const std::vector<Step> road8 = {
        {Step::Window, 40.25, 200.5, 0}, {Step::Adjust, 30, 1.3, 0.7}, {Step::Window, -20, 400, 0},
        {Step::Adjust, 300, 1, 1},       {Step::Window, 128, 128, 0},  {Step::Adjust, -40, 0.5, 2.2},
        {Step::Adjust, 0, 1, 1},         {Step::Window, 3, 250, 0},    {Step::Reset, 0, 0, 0}};
    const std::vector<Step> road16 = {{Step::Window, 1000.25, 40000.75, 0},
                                      {Step::Adjust, 500, 1.3, 0.7},
                                      {Step::Window, -100, 70000, 0},
                                      {Step::Adjust, 30000, 1, 1},
                                      {Step::Window, 20000, 20000, 0},
                                      {Step::Adjust, -900, 0.5, 2.2},
                                      {Step::Adjust, 0, 1, 1},
                                      {Step::Window, 7, 9, 0},
                                      {Step::Reset, 0, 0, 0}};
    const std::vector<Step> roadSigned = {{Step::Window, -1000.5, 1000.5, 0},
                                          {Step::Adjust, 500, 1.3, 0.7},
                                          {Step::Window, -40000, 40000, 0},
                                          {Step::Window, 0, 0, 0},
                                          {Step::Adjust, 0, 1, 1},
                                          {Step::Reset, 0, 0, 0}};

    // Widths around the sixteen samples the one-pass rendering takes at a time.
    QTest::newRow("8-bit grey") << CV_8UC1 << 67 << 0.0 << 256.0 << road8;
    QTest::newRow("8-bit grey, narrow data") << CV_8UC1 << 16 << 90.0 << 110.0 << road8;
    QTest::newRow("16-bit grey") << CV_16UC1 << 131 << 0.0 << 65536.0 << road16;
    QTest::newRow("16-bit grey, detector range") << CV_16UC1 << 33 << 300.0 << 16000.0 << road16;
    QTest::newRow("16-bit grey, one column") << CV_16UC1 << 1 << 100.0 << 5000.0 << road16;
    QTest::newRow("16-bit signed") << CV_16SC1 << 45 << -3000.0 << 3000.0 << roadSigned;
    QTest::newRow("8-bit colour") << CV_8UC3 << 57 << 0.0 << 256.0 << road8;
    QTest::newRow("8-bit colour with alpha") << CV_8UC4 << 29 << 0.0 << 256.0 << road8;
    // Pictures of several megabytes, drawn into memory set aside for large buffers.
    QTest::newRow("8-bit grey, large") << CV_8UC1 << 140001 << 0.0 << 256.0 << road8;
    QTest::newRow("16-bit grey, large") << CV_16UC1 << 140003 << 300.0 << 16000.0 << road16;
    QTest::newRow("16-bit signed, large") << CV_16SC1 << 140005 << -3000.0 << 3000.0 << roadSigned;
    QTest::newRow("8-bit colour, large") << CV_8UC3 << 140007 << 0.0 << 256.0 << road8;
    QTest::newRow("8-bit colour with alpha, large") << CV_8UC4 << 140009 << 0.0 << 256.0 << road8;
}

// Every step gives the picture (the display buffer and what the pixmap shows) and the 8-bit copy
// the old rendering gave.
void tst_shownpictures::shownAsBefore()
{
    QFETCH(int, type);
    QFETCH(int, cols);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(std::vector<Step>, road);
    const cv::Mat pixels = pictureOf(type, 9, cols, from, to);
    QCOMPARE(pixels.type(), type);

    ovImage image(pixels, QStringLiteral("shown"));
    image.mat8();
    renderReference::Picture before;
    renderReference::show(before, pixels);

    auto compare = [&](const QString& where) {
        QCOMPARE(image.displayMin(), before.min);
        QCOMPARE(image.displayMax(), before.max);
        QString why = differs(image.displayBuffer(), before.display);
        QVERIFY2(why.isEmpty(), qPrintable(where + QStringLiteral(", display buffer: ") + why));
        const QImage shown = image.pixmap().toImage();
        QCOMPARE(shown.format(), QImage::Format_RGB32);
        why = differs(bytesOf(shown), bytesOf(before.pixmap.toImage()));
        QVERIFY2(why.isEmpty(), qPrintable(where + QStringLiteral(", pixmap: ") + why));
        why = differs(image.mat8(), before.grey);
        QVERIFY2(why.isEmpty(), qPrintable(where + QStringLiteral(", 8-bit copy: ") + why));
    };
    compare(QStringLiteral("shown"));
    if (QTest::currentTestFailed())
        return;
    for (size_t i = 0; i < road.size(); ++i)
    {
        const Step& step = road[i];
        switch (step.what)
        {
        case Step::Window:
            image.setDisplayWindow(step.a, step.b);
            renderReference::setWindow(before, step.a, step.b);
            break;
        case Step::Adjust:
            image.setBrightnessContrastGamma(float(step.a), float(step.b), float(step.c), true);
            renderReference::setAdjustments(before, float(step.a), float(step.b), float(step.c));
            break;
        case Step::Reset:
            image.resetDisplayWindow();
            renderReference::resetWindow(before);
            break;
        }
        compare(QStringLiteral("step %1").arg(i + 1));
        if (QTest::currentTestFailed())
            return;
    }
}

void tst_shownpictures::onePictureDrawnInPlace_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::newRow("8-bit grey") << CV_8UC1 << 40 << 50;
    QTest::newRow("16-bit grey") << CV_16UC1 << 40 << 50;
    QTest::newRow("16-bit signed") << CV_16SC1 << 40 << 50;
    QTest::newRow("8-bit colour") << CV_8UC3 << 40 << 50;
    // A picture of several megabytes, in memory set aside for large buffers.
    QTest::newRow("16-bit grey, large") << CV_16UC1 << 1001 << 1503;
    QTest::newRow("8-bit colour, large") << CV_8UC3 << 1001 << 1503;
}

// The pixmap shows the display buffer itself, and a new window or new adjustments are drawn into
// that buffer: a picture is held once, whatever is done to it.
void tst_shownpictures::onePictureDrawnInPlace()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(int, cols);
    const cv::Mat pixels = pictureOf(type, rows, cols, type == CV_16SC1 ? -500 : 0, 250);
    ovImage image(pixels, QStringLiteral("in place"));
    image.mat8();
    const uchar* buffer = image.displayBuffer().data;
    QVERIFY(buffer);
    QCOMPARE(image.pixmap().toImage().constBits(), buffer);
    image.setDisplayWindow(20, 100);
    QCOMPARE(image.displayBuffer().data, buffer);
    image.setBrightnessContrastGamma(10.0f, 1.5f, 0.8f, true);
    QCOMPARE(image.displayBuffer().data, buffer);
    image.resetDisplayWindow();
    QCOMPARE(image.displayBuffer().data, buffer);
    QCOMPARE(image.pixmap().toImage().constBits(), buffer);
    QCOMPARE(image.displayBuffer().u->refcount, 2); // the image and the picture on show
}

// A picture handed out (a thumbnail, a preview, a capture) is a picture of that moment: the next
// window is drawn into a buffer of its own, and the one handed out keeps its pixels.
void tst_shownpictures::heldPicturesKeepTheirPixels()
{
    const cv::Mat pixels = pictureOf(CV_16UC1, 30, 70, 0, 4000);
    ovImage image(pixels, QStringLiteral("held"));
    image.mat8();
    const QPixmap held = image.pixmap();
    const QImage heldThen = held.toImage().copy();
    const uchar* buffer = image.displayBuffer().data;
    image.setDisplayWindow(1000, 2000);
    QVERIFY(image.displayBuffer().data != buffer);
    QCOMPARE(held.toImage(), heldThen);
    QVERIFY(image.pixmap().toImage() != heldThen);
    // Once the copy is gone, the buffer on show is drawn into again.
    const uchar* second = image.displayBuffer().data;
    image.resetDisplayWindow();
    QCOMPARE(image.displayBuffer().data, second);
    QCOMPARE(image.pixmap().toImage(), heldThen);
}

// The 8-bit copy of 8-bit grey pixels holds no memory of its own; code that writes into it gets
// one first, and neither the pixels nor the picture change.
void tst_shownpictures::eightBitCopyIsThePixelsUntilWritten()
{
    const cv::Mat pixels = pictureOf(CV_8UC1, 20, 30, 0, 256);
    const cv::Mat kept = pixels.clone();
    ovImage image(pixels, QStringLiteral("grey"));
    QCOMPARE(image.mat8().data, image.originalMat().data);
    const QImage shownThen = image.pixmap().toImage().copy();

    cv::Mat& working = image.mat8ForWriting();
    QVERIFY(working.data != image.originalMat().data);
    QVERIFY(ovTest::sameMat(working, kept));
    working.setTo(cv::Scalar(7));
    QCOMPARE(image.mat8().data, working.data);
    QVERIFY(ovTest::sameMat(image.originalMat(), kept));
    image.setDisplayWindow(0, 255);
    QCOMPARE(image.pixmap().toImage(), shownThen);
    // A copy of its own is written into as it is.
    const uchar* own = working.data;
    QCOMPARE(image.mat8ForWriting().data, own);

    // 16-bit grey and colour have a copy of their own from the start.
    ovImage deep(pictureOf(CV_16UC1, 4, 4, 0, 900), QStringLiteral("deep"));
    QCOMPARE(deep.mat8ForWriting().data, deep.mat8().data);
}

// Colours with alpha are shown as they are, from the pixels themselves; brightness, contrast
// and gamma make a picture of their own, and never draw over the pixels.
void tst_shownpictures::coloursWithAlphaShownFromThePixels()
{
    const cv::Mat pixels = pictureOf(CV_8UC4, 10, 12, 0, 256);
    const cv::Mat kept = pixels.clone();
    ovImage image(pixels, QStringLiteral("alpha"));
    QCOMPARE(image.displayBuffer().data, image.originalMat().data);
    image.setBrightnessContrastGamma(40.0f, 1.0f, 1.0f, true);
    QVERIFY(image.displayBuffer().data != image.originalMat().data);
    QVERIFY(ovTest::sameMat(image.originalMat(), kept));
    const uchar* adjusted = image.displayBuffer().data;
    image.setBrightnessContrastGamma(80.0f, 1.0f, 1.0f, true);
    QCOMPARE(image.displayBuffer().data, adjusted);
    image.setBrightnessContrastGamma(0.0f, 1.0f, 1.0f, true);
    QCOMPARE(image.displayBuffer().data, image.originalMat().data);
    QVERIFY(ovTest::sameMat(image.originalMat(), kept));

    // A painter on the picture paints on a copy of it.
    QPixmap picture = image.pixmap();
    image.pixmapItem()->setPixmap(QPixmap());
    {
        QPainter painter(&picture);
        painter.fillRect(picture.rect(), Qt::red);
    }
    QVERIFY(ovTest::sameMat(image.originalMat(), kept));
}

OV_TEST_MAIN(tst_shownpictures)
#include "tst_shownpictures.moc"
