// The image document: pixels, display window and rendering, the 8-bit copy, calibration,
// attributes and their XML form, RAW sizes from file names.
#include "ovTestSupport.h"
#include "ovLogCatcher.h"

#include <QDomDocument>
#include <QDataStream>
#include <QSignalSpy>
#include <cmath>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "core/Cvq.h"
#include "image/ovImage.h"
#include "image/ovImageRendering.h"
#include "image/ovPixmapItem_Image.h"
#include "image/ovRawFile.h"
#include "image/ovTiffFile.h"
#include "base/ovLog.h"

namespace {
// Grey of a value through a window, written straight from the rule (ramp of n entries,
// i * 256 / n in single precision, index clamped to the window).
int referenceGrey(double v, double min, double max)
{
    // Works in double so that fractional window ends survive until the steps are counted. A window
    // of zero width has no ramp at all, so it becomes a step: values above min are 255, min itself
    // and everything below are 0.
    const double span = max - min;
    if (span <= 0.0)
        return v > min ? 255 : 0;
    // The ramp has one entry per whole step plus one for the start. Window 1000..1003.5 has span
    // 3.5, so n is 4 and the possible greys are 0, 64, 128 and 192. The top of a narrow window is
    // therefore not 255.
    const long long n = static_cast<long long>(std::trunc(span)) + 1;
    // The cast cuts towards zero, so a value up to one step below min already lands on entry 0.
    // Values further below give a negative index, which the next test lifts to 0.
    long long k = static_cast<long long>(v - min);
    if (k < 0)
        k = 0;
    // Compared with the uncut span, since for 1000.25..1003.75 the value 1004 is 3.75 steps up and
    // lies outside, yet still takes the last entry, 3. The index never passes n - 1.
    if (v - min > span)
        k = static_cast<long long>(std::trunc(span));
    // With k at most n - 1 the quotient stays under 256. For 0..65535 the last entry is 65535 *
    // 256 / 65536 = 255.99, cut to 255. For 0..255 each value maps to itself.
    return static_cast<int>(static_cast<float>(k) * 256.0f / static_cast<float>(n));
}

// Applies referenceGrey pixel by pixel to a single-channel 8U, 16U or 16S matrix. There is no
// branch for other depths, so v would stay 0 for them and the expected picture would mean nothing.
cv::Mat referenceRender(const cv::Mat& pixels, double min, double max)
{
    cv::Mat out(pixels.size(), CV_8UC1);
    for (int y = 0; y < pixels.rows; ++y)
        for (int x = 0; x < pixels.cols; ++x)
        {
            double v = 0;
            switch (pixels.depth())
            {
            case CV_8U:
                v = pixels.at<uchar>(y, x);
                break;
            case CV_16U:
                v = pixels.at<ushort>(y, x);
                break;
            case CV_16S:
                v = pixels.at<short>(y, x);
                break;
            }
            out.at<uchar>(y, x) = static_cast<uchar>(referenceGrey(v, min, max));
        }
    return out;
}

// The grey channel of what the pixmap item shows.
cv::Mat shownGrey(ovImage& image)
{
    // RGB32 gives four bytes per pixel whatever format the pixmap hands back, which is the layout
    // the CV_8UC4 header below relies on.
    const QImage shown = image.pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    // Only a header over the QImage's memory, with Qt's own row stride. The image must stay alive
    // until the split has copied the channels out, and the memory is only read, which is why the
    // cast from const is acceptable here.
    cv::Mat bgra(shown.height(), shown.width(), CV_8UC4, const_cast<uchar*>(shown.constBits()),
                 static_cast<size_t>(shown.bytesPerLine()));
    std::vector<cv::Mat> channels;
    cv::split(bgra, channels);
    // A picture whose three colour channels differ is not a grey rendering. The empty matrix
    // returned for it cannot match a reference that has pixels, so the calling test fails there.
    if (!ovTest::sameMat(channels[0], channels[1]) || !ovTest::sameMat(channels[0], channels[2]))
        return cv::Mat();
    return channels[0].clone();
}

// A 16-bit grey TIFF with an unassociated alpha channel (opaque), uncompressed, in strips of
// `rowsPerStrip` rows, as detector programs write them.
QByteArray greyAlphaTiff(const cv::Mat& grey16, bool bigEndian, int rowsPerStrip)
{
    // Layout of the bytes built here: 8 bytes of header, the pixels, the directory, then the strip
    // offset and strip size arrays when there is more than one strip. All offsets are computed
    // ahead, so the writing order must stay exactly this one.
    const int w = grey16.cols;
    const int h = grey16.rows;
    // Division rounded up: 23 rows in strips of 5 give 27 / 5 = 5 strips, in strips of 7 give 29 /
    // 7 = 4, and in strips of 64 a single one.
    const int strips = (h + rowsPerStrip - 1) / rowsPerStrip;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Must come before the first number is streamed, as QDataStream starts out big-endian. The two
    // order letters go through writeRawData, which adds no length and does no swapping.
    out.setByteOrder(bigEndian ? QDataStream::BigEndian : QDataStream::LittleEndian);
    out.writeRawData(bigEndian ? "MM" : "II", 2);
    out << quint16(42);
    const quint32 dataAt = 8;
    // Four bytes per pixel, two for grey and two for alpha. For 31 x 23 pixels that is 2852 bytes,
    // which puts the directory at offset 2860.
    const quint32 dataSize = quint32(w) * quint32(h) * 4;
    const quint32 ifdAt = dataAt + dataSize;
    out << ifdAt;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out << grey16.at<quint16>(y, x) << quint16(65535);
    // Has to equal the number of directory entries written below, the one streamed by hand
    // included. arraysAt is derived from it, and a wrong count would shift the strip arrays away
    // from where the entries point.
    const int entries = 11;
    const quint32 arraysAt = ifdAt + 2 + entries * 12 + 4;
    // Writes one 12-byte directory entry. TIFF stores a single 16-bit value left-aligned in the
    // 4-byte field, so the value goes first and the padding after it. Written as one 32-bit number
    // it would land in the wrong half in big-endian files.
    auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        out << tag << type << count;
        if (type == 3 && count == 1)
            out << quint16(value) << quint16(0);
        else
            out << value;
    };
    out << quint16(entries);
    entry(256, 4, 1, quint32(w));
    entry(257, 4, 1, quint32(h));
    // Two 16-bit values fill the 4-byte field exactly, so they stand in the entry itself. The
    // lambda would write the field as one 32-bit number, hence the streaming by hand. Entries must
    // stay sorted by ascending tag, as TIFF demands.
    out << quint16(258) << quint16(3) << quint32(2) << quint16(16) << quint16(16);
    entry(259, 3, 1, 1);
    entry(262, 3, 1, 1);
    // With one strip the offset fits in the entry and points straight at the pixels. With several
    // the entry points to the array of offsets behind the directory, and the sizes follow right
    // after it, strips * 4 bytes further on.
    entry(273, 4, quint32(strips), strips == 1 ? dataAt : arraysAt);
    entry(277, 3, 1, 2);
    entry(278, 4, 1, quint32(rowsPerStrip));
    entry(279, 4, quint32(strips), strips == 1 ? dataSize : arraysAt + quint32(strips) * 4);
    entry(284, 3, 1, 1);
    entry(338, 3, 1, 2);
    // A next-directory offset of zero ends the chain: the file holds one picture.
    out << quint32(0);
    if (strips > 1)
    {
        const quint32 stripBytes = quint32(w) * quint32(rowsPerStrip) * 4;
        for (int i = 0; i < strips; ++i)
            out << dataAt + quint32(i) * stripBytes;
        // The last strip holds only the rows that are left. With 23 rows in strips of 5, strip 4
        // has min(5, 23 - 20) = 3 rows and so 3 * 31 * 4 = 372 bytes.
        for (int i = 0; i < strips; ++i)
            out << quint32(std::min(rowsPerStrip, h - i * rowsPerStrip)) * quint32(w) * 4;
    }
    return bytes;
}

using LogCatcher = ovLogCatcher;
} // namespace

// Qt Test calls the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot named before the suffix, which then runs once per row and reads its
// columns with QFETCH by the same names and types.
class tst_image : public QObject
{
    Q_OBJECT
private slots:
    void constructors();
    void regionCopy();
    void windowRendering_data();
    void windowRendering();
    void windowEdges();
    void sampleLookupEveryValue_data();
    void sampleLookupEveryValue();
    void newPixelsRenderPictureAndGrey_data();
    void newPixelsRenderPictureAndGrey();
    void greyFollowsWindowUntilAskedFor();
    void uniformSixteenBitRendersAndCopies();
    void signedDataKeepOrder();
    void brightnessContrastGamma_data();
    void brightnessContrastGamma();
    void fourChannelKeepsColours();
    void releaseAndRefresh();
    void pixmapCopiesOutliveTheImage();
    void pixelText_data();
    void pixelText();
    void readFiles();
    void corruptFilesGiveNoPixels();
    void sixteenBitGreyWithAlphaStaysSixteenBit_data();
    void sixteenBitGreyWithAlphaStaysSixteenBit();
    void rawNameRule_data();
    void rawNameRule();
    void calibration_data();
    void calibration();
    void calibrationTextsAndSignal();
    void calibrationRefusesNonPositive_data();
    void calibrationRefusesNonPositive();
    void attributesRoundTrip();
    void attributeEdges();
    void cvqConversions();
};

// Covers the ways to make an image: from pixels, from a path, from a QImage, and what marking as a
// template changes. A path alone reads nothing; it is only split into folder (with its trailing
// slash), name and type.
void tst_image::constructors()
{
    ovImage empty(cv::Mat(), QStringLiteral("blank"));
    QVERIFY(!empty.existingPixmapItem());
    QCOMPARE(empty.property("VTYPE").toString(), QStringLiteral("VIMAGE"));

    ovImage fromPath(QStringLiteral("/data/scans/board_7"));
    QCOMPARE(fromPath.property("ImageType").toString(), QString());
    QCOMPARE(fromPath.folder(), QStringLiteral("/data/scans/"));
    QCOMPARE(fromPath.name(), QStringLiteral("board_7"));
    QVERIFY(!fromPath.existingPixmapItem());
    QCOMPARE(fromPath.caliTargetUnit(), QStringLiteral("pixels"));
    QCOMPARE(fromPath.registration().type(), CV_64F);
    // The registration starts as the 2 x 3 identity, the affine transform that moves nothing.
    QVERIFY(ovTest::sameMat(fromPath.registration(), cv::Mat::eye(2, 3, CV_64F)));

    ovImage tif(QStringLiteral("/x/y/scan.TIF"));
    // The type is the suffix as written, with its case kept. A name without a dot, as above, gives
    // an empty type.
    QCOMPARE(tif.property("ImageType").toString(), QStringLiteral("TIF"));

    // A shared buffer: the image holds the caller's pixels, not a copy.
    cv::Mat pixels = ovTest::makeRamp(4, 8, CV_8UC1, 0, 255);
    ovImage shared(pixels, QStringLiteral("ramp"));
    QCOMPARE(shared.originalMat().data, pixels.data);
    QVERIFY(shared.isDisplayReady() || shared.existingPixmapItem());

    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorCount(256);
    indexed.fill(7);
    ovImage fromIndexed(indexed);
    QCOMPARE(fromIndexed.originalMat().type(), CV_8UC1);
    // Indexed images keep the index of each pixel as its 8-bit value; the colour table is not
    // applied.
    QCOMPARE(int(fromIndexed.originalMat().at<uchar>(1, 2)), 7);

    QImage argb(2, 2, QImage::Format_ARGB32);
    argb.fill(qRgba(30, 20, 10, 200));
    ovImage fromArgb(argb);
    QCOMPARE(fromArgb.originalMat().type(), CV_8UC4);
    // qRgba takes red first, OpenCV stores blue first, so 30, 20, 10 reads back as 10, 20, 30 with
    // alpha still last.
    QCOMPARE(fromArgb.originalMat().at<cv::Vec4b>(0, 0), cv::Vec4b(10, 20, 30, 200));

    QImage rgb(2, 2, QImage::Format_RGB888);
    rgb.fill(qRgb(30, 20, 10));
    ovImage fromRgb(rgb);
    QCOMPARE(fromRgb.originalMat().type(), CV_8UC3);
    QCOMPARE(fromRgb.originalMat().at<cv::Vec3b>(1, 1), cv::Vec3b(10, 20, 30));

    // One bit per pixel has no matching matrix type. The image is still constructed, only without
    // pixels.
    ovImage unsupported(QImage(2, 2, QImage::Format_Mono));
    QVERIFY(unsupported.originalMat().empty());

    ovImage templ(pixels, QStringLiteral("t"));
    templ.markAsTemplate();
    QVERIFY(templ.isTemplate());
    QCOMPARE(templ.property("INVIEW").toInt(), 0);
}

// An image cut from another gets its own pixels and takes over name, calibration, inspection state
// and dynamic properties, while its measurement tools start empty.
void tst_image::regionCopy()
{
    cv::Mat pixels = ovTest::makeRamp(20, 30, CV_16UC1, 100, 4000);
    ovImage source(pixels, QStringLiteral("src.tif"));
    source.setCalibration(QStringLiteral("millimeter"), 200, 1.5, false);
    source.setProperty("REM_Alignment_Speed", QStringLiteral("x4"));
    source.setInspected(true);

    // A QRect made from two corner points includes both of them: columns 5 to 14 and rows 2 to 11,
    // so 10 by 10 pixels.
    ovImage part(&source, QRect(QPoint(5, 2), QPoint(14, 11)));
    QCOMPARE(part.originalMat().cols, 10);
    QCOMPARE(part.originalMat().rows, 10);
    QVERIFY(ovTest::sameMat(part.originalMat(), pixels(cv::Rect(5, 2, 10, 10))));
    // The part must not share the source's buffer, or drawing into one would change the other.
    QVERIFY(part.originalMat().data != pixels.data);
    QCOMPARE(part.name(), QStringLiteral("src.tif"));
    QVERIFY(part.isCalibrated());
    QCOMPARE(part.caliTargetUnit(), QStringLiteral("millimeter"));
    QCOMPARE(part.kind(), 0);
    QVERIFY(part.measurementTools().isEmpty());
    QVERIFY(part.isInspected());
    QCOMPARE(part.property("REM_Alignment_Speed").toString(), QStringLiteral("x4"));
    QCOMPARE(part.existingPixmapItem()->pixmap().width(), 10);

    // Inverted region: the whole source.
    ovImage whole(&source, QRect(QPoint(14, 11), QPoint(5, 2)));
    QVERIFY(ovTest::sameMat(whole.originalMat(), pixels));
    QCOMPARE(whole.existingPixmapItem()->pixmap().width(), 30);

    // A region reaching past the pixels is cut to them.
    ovImage past(&source, QRect(QPoint(25, 15), QPoint(40, 40)));
    // Columns 25 to 29 and rows 15 to 19 are what is left of a 30 x 20 source, five of each.
    QCOMPARE(past.originalMat().cols, 5);
    QCOMPARE(past.originalMat().rows, 5);
}

void tst_image::windowRendering_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("wmin");
    QTest::addColumn<double>("wmax");
    // A pair of -1 is not a window but a marker of this table: the test then leaves the window the
    // image chose for itself.
    QTest::newRow("8U reset") << CV_8UC1 << 20.0 << 200.0 << -1.0 << -1.0;
    QTest::newRow("8U window") << CV_8UC1 << 0.0 << 255.0 << 40.0 << 90.0;
    QTest::newRow("16U reset") << CV_16UC1 << 100.0 << 4195.0 << -1.0 << -1.0;
    // A span of 3.5 gives only four greys over the whole 16-bit ramp, which shows any difference
    // in how fractional ends are rounded.
    QTest::newRow("16U narrow") << CV_16UC1 << 0.0 << 60000.0 << 1000.0 << 1003.5;
    QTest::newRow("16U wide") << CV_16UC1 << 0.0 << 60000.0 << 500.0 << 50000.0;
    QTest::newRow("16S reset") << CV_16SC1 << -3000.0 << 2000.0 << -1.0 << -1.0;
    QTest::newRow("16S window") << CV_16SC1 << -3000.0 << 2000.0 << -1000.0 << 1000.0;
}

// Reads back the window the image really uses and renders the same pixels through the reference.
// The picture is thus checked against the rule and, for the marker rows, the window against the
// pixels.
void tst_image::windowRendering()
{
    QFETCH(int, type);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, wmin);
    QFETCH(double, wmax);
    cv::Mat pixels = ovTest::makeRamp(7, 257, type, from, to);
    ovImage image(pixels, QStringLiteral("ramp"));
    if (!(wmin == -1.0 && wmax == -1.0))
        image.setDisplayWindow(wmin, wmax);
    double mx = 0, mn = 0;
    // displayWindow hands back the maximum first, the reverse of the order in which
    // setDisplayWindow takes its arguments.
    image.displayWindow(mx, mn);
    if (wmin == -1.0 && wmax == -1.0)
    {
        double dmin = 0, dmax = 0;
        cv::minMaxLoc(pixels, &dmin, &dmax);
        // 8-bit images start with the full 0..255 and not with the range of their data; here the
        // ramp covers only 20 to 200.
        if (type == CV_8UC1)
        {
            dmin = 0;
            dmax = 255;
        }
        QCOMPARE(mn, dmin);
        QCOMPARE(mx, dmax);
    }
    const cv::Mat expected = referenceRender(pixels, mn, mx);
    const cv::Mat shown = shownGrey(image);
    QVERIFY(ovTest::sameMat(shown, expected));
    // The analysis copy of 16U data is the grey the user sees.
    if (type == CV_16UC1)
        QVERIFY(ovTest::sameMat(image.mat8(), expected));
    // For 8-bit data the analysis copy holds the pixels themselves, untouched by the window.
    if (type == CV_8UC1)
        QVERIFY(ovTest::sameMat(image.mat8(), pixels));
}

void tst_image::sampleLookupEveryValue_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<double>("wmin");
    QTest::addColumn<double>("wmax");
    QTest::newRow("16U data range") << CV_16U << 1000.0 << 40000.0;
    QTest::newRow("16U whole range") << CV_16U << 0.0 << 65535.0;
    QTest::newRow("16U fractional end") << CV_16U << 1000.0 << 1003.75;
    // Narrower than one step but not zero: n is 1, so each value, even one far above the window,
    // gets entry 0 and grey 0. Only a width of exactly zero makes the 0/255 step.
    QTest::newRow("16U narrower than a step") << CV_16U << 1000.0 << 1000.5;
    QTest::newRow("16U fractional start") << CV_16U << 1000.25 << 1003.75;
    // Ends outside the 16-bit range still count in the ramp. Sample 0 sits at entry 5, and sample
    // 65535 at entry 65540 of 70006, which gives grey 239 instead of 255.
    QTest::newRow("16U below and past the data") << CV_16U << -5.0 << 70000.0;
    // Only the highest sample reaches the window, and it sits on the first entry, so the whole
    // table is 0.
    QTest::newRow("16U at the top") << CV_16U << 65535.0 << 65540.0;
    QTest::newRow("16U zero width") << CV_16U << 20000.0 << 20000.0;
    QTest::newRow("16S around zero") << CV_16S << -1000.0 << 1000.0;
    QTest::newRow("16S whole range") << CV_16S << -32768.0 << 32767.0;
    QTest::newRow("16S fractional start") << CV_16S << -7.5 << 30.0;
}

// The grey of every possible 16-bit sample as the window rule gives it, whatever the window.
void tst_image::sampleLookupEveryValue()
{
    QFETCH(int, depth);
    QFETCH(double, wmin);
    QFETCH(double, wmax);
    const std::vector<int> ramp = ovImageRender::windowLookup(wmin, wmax);
    std::vector<uchar> table;
    QCOMPARE(ovImageRender::sampleLookup(depth, wmin, wmax, ramp, table), ovImageRender::Ok);
    QCOMPARE(table.size(), size_t(65536));
    for (int raw = 0; raw < 65536; ++raw)
    {
        // The table is indexed by the bit pattern of the sample, not by its value. For signed data
        // entry 65535 stands for -1 and entry 32768 for -32768.
        const double v = depth == CV_16U ? raw : static_cast<short>(static_cast<ushort>(raw));
        // QFAIL leaves the slot, so only the first wrong sample is reported, with both greys.
        if (table[static_cast<size_t>(raw)] != referenceGrey(v, wmin, wmax))
            QFAIL(qPrintable(QStringLiteral("sample %1: %2 instead of %3")
                                 .arg(v)
                                 .arg(table[static_cast<size_t>(raw)])
                                 .arg(referenceGrey(v, wmin, wmax))));
    }
}

void tst_image::newPixelsRenderPictureAndGrey_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("cols");
    QTest::addColumn<double>("wmin");
    QTest::addColumn<double>("wmax");
    QTest::addColumn<bool>("resetWindow");
    QTest::addColumn<float>("contrast");
    // The column counts are mostly odd or just past a round number, so that rows do not divide
    // evenly into blocks and the pixels left at the end of a row are checked too.
    QTest::newRow("16U kept window") << CV_16UC1 << 257 << 1000.0 << 40000.0 << false << 1.0f;
    QTest::newRow("16U fractional window") << CV_16UC1 << 33 << 1000.25 << 1003.75 << false << 1.0f;
    QTest::newRow("16U zero-width window") << CV_16UC1 << 64 << 20000.0 << 20000.0 << false << 1.0f;
    QTest::newRow("16U window reset") << CV_16UC1 << 1031 << 1000.0 << 40000.0 << true << 1.0f;
    QTest::newRow("16U contrast") << CV_16UC1 << 257 << 0.0 << 65535.0 << false << 0.5f;
    QTest::newRow("16S") << CV_16SC1 << 129 << -1000.0 << 1000.0 << false << 1.0f;
    QTest::newRow("8U") << CV_8UC1 << 129 << 40.0 << 90.0 << false << 1.0f;
}

// New pixels put into an image render its picture and, for 16-bit data, its grey in one pass:
// both as the separate renderings give them, at every width and window.
void tst_image::newPixelsRenderPictureAndGrey()
{
    QFETCH(int, type);
    QFETCH(int, cols);
    QFETCH(double, wmin);
    QFETCH(double, wmax);
    QFETCH(bool, resetWindow);
    QFETCH(float, contrast);
    const double from = type == CV_16SC1 ? -3000 : 0;
    const double to = type == CV_8UC1 ? 255 : (type == CV_16UC1 ? 60000 : 3000);
    const cv::Mat first = ovTest::makeRamp(5, cols, type, from, to);
    // The ramp runs the other way than in the first picture, so a picture left over from the old
    // pixels cannot pass for the new one. Two rows of random values are added because a ramp alone
    // only has neighbours in order.
    cv::Mat next = ovTest::makeRamp(5, cols, type, to, from);
    cv::randu(next(cv::Rect(0, 2, cols, 2)), from, to);

    // The one-pass rendering against the two renderings, into a fresh and a reused buffer.
    const std::vector<int> ramp = ovImageRender::windowLookup(wmin, wmax);
    cv::Mat bgra, grey;
    QCOMPARE(ovImageRender::renderWindowAndGrey(next, wmin, wmax, ramp, bgra, grey), ovImageRender::Ok);
    cv::Mat bgraApart, greyApart;
    QCOMPARE(ovImageRender::renderWindow(next, wmin, wmax, ramp, bgraApart), ovImageRender::Ok);
    QCOMPARE(ovImageRender::renderGrey(next, wmin, wmax, ramp, greyApart), ovImageRender::Ok);
    QVERIFY(ovTest::sameMat(bgra, bgraApart));
    QVERIFY(ovTest::sameMat(grey, greyApart));
    QVERIFY(ovTest::sameMat(grey, referenceRender(next, wmin, wmax)));
    // Filled with 7 beforehand so that a pixel the renderer skips would stand out. Size and type
    // already fit, so the rendering has to write into this very buffer, which the pointer check
    // confirms.
    cv::Mat reused(next.size(), CV_8UC4, cv::Scalar::all(7));
    const uchar* buffer = reused.data;
    QCOMPARE(ovImageRender::renderWindowAndGrey(next, wmin, wmax, ramp, reused, grey), ovImageRender::Ok);
    QVERIFY(reused.data == buffer);
    QVERIFY(ovTest::sameMat(reused, bgraApart));

    // Through the image: the picture and the grey after new pixels are those of an image
    // made with the same pixels and settings.
    ovImage image(first, QStringLiteral("first"));
    // Window and adjustments are set while the old pixels are in place and must still apply,
    // window reset aside, when setOriginalMat renders the new ones.
    image.setDisplayWindow(wmin, wmax);
    image.setBrightnessContrastGamma(0.0f, contrast, 1.0f, true);
    image.setOriginalMat(next, resetWindow);
    ovImage expected(next, QStringLiteral("expected"));
    double mx = 0, mn = 0;
    // With resetWindow the window has moved to the range of the new pixels, so the settings for
    // the comparison image are read back and not taken from the row.
    image.displayWindow(mx, mn);
    expected.setBrightnessContrastGamma(0.0f, contrast, 1.0f, false);
    expected.setDisplayWindow(mn, mx);
    QVERIFY(ovTest::sameMat(image.mat8(), expected.mat8()));
    QVERIFY(ovTest::sameMat(shownGrey(image), shownGrey(expected)));
    // The reference knows only the window. With contrast 0.5 the pixels are adjusted before they
    // are rendered, so it can be compared only in the neutral rows.
    if (type == CV_16UC1 && contrast == 1.0f)
        QVERIFY(ovTest::sameMat(image.mat8(), referenceRender(next, mn, mx)));
}

// The grey of new 16-bit pixels is the one of the window and adjustments it is first asked for
// through; once asked for, or put in place by hand, it stays what it is.
void tst_image::greyFollowsWindowUntilAskedFor()
{
    const cv::Mat pixels = ovTest::makeRamp(6, 300, CV_16UC1, 100, 60000);
    ovImage changed(pixels, QStringLiteral("changed"));
    // No grey has been asked for yet, so this window decides it. The call to mat8 on the next line
    // then fixes it, and the later return to 100..60000 changes only the picture.
    changed.setDisplayWindow(20000, 30000);
    QVERIFY(ovTest::sameMat(changed.mat8(), referenceRender(pixels, 20000, 30000)));
    changed.setDisplayWindow(100, 60000);
    QVERIFY(ovTest::sameMat(changed.mat8(), referenceRender(pixels, 20000, 30000)));

    ovImage adjusted(pixels, QStringLiteral("adjusted"));
    adjusted.setBrightnessContrastGamma(0.0f, 0.5f, 1.0f, false);
    ovImage expected(pixels, QStringLiteral("expected"));
    expected.setBrightnessContrastGamma(0.0f, 0.5f, 1.0f, true);
    // The last argument of the adjustment call differs between the two images, yet the grey first
    // asked for afterwards is the same.
    QVERIFY(ovTest::sameMat(adjusted.mat8(), expected.mat8()));

    ovImage byHand(pixels, QStringLiteral("by hand"));
    const cv::Mat working(pixels.size(), CV_8UC1, cv::Scalar(7));
    byHand.setMat8(working);
    byHand.setDisplayWindow(20000, 30000);
    byHand.setBrightnessContrastGamma(0.0f, 0.5f, 1.0f, false);
    // Compares the buffer address and not the values: the matrix put in by hand must still be the
    // one held, neither rebuilt nor copied after the window and the contrast changed.
    QVERIFY(byHand.mat8().data == working.data);
}

void tst_image::windowEdges()
{
    cv::Mat pixels(1, 3, CV_16UC1);
    pixels.at<ushort>(0, 0) = 100;
    pixels.at<ushort>(0, 1) = 4195;
    pixels.at<ushort>(0, 2) = 2000;
    ovImage image(pixels, QStringLiteral("w"));
    // The initial window is the data range, and 4195 - 100 + 1 gives 4096 entries. The last is
    // 4095 * 256 / 4096 = 255.9, cut to 255.
    QCOMPARE(image.windowLookup().size(), size_t(4096));
    QCOMPARE(image.windowLookup().back(), 255);
    QCOMPARE(image.windowLookup().front(), 0);

    cv::Mat probe(1, 2, CV_16UC1);
    probe.at<ushort>(0, 0) = 50;
    probe.at<ushort>(0, 1) = 5000;
    // The false keeps the window in place while the pixels change. 50 and 5000 lie on either side
    // of 100..4195 and must clamp to black and white instead of wrapping round.
    image.setOriginalMat(probe, false);
    image.setDisplayWindow(100, 4195);
    const cv::Mat grey = shownGrey(image);
    QCOMPARE(int(grey.at<uchar>(0, 0)), 0);
    QCOMPARE(int(grey.at<uchar>(0, 1)), 255);

    // An inverted window changes nothing.
    image.setDisplayWindow(10, 5);
    QCOMPARE(image.displayMin(), 100.0);
    QCOMPARE(image.displayMax(), 4195.0);

    // 8-bit data always hold the window 0..255 after a reset.
    ovImage eight(ovTest::makeRamp(2, 10, CV_8UC1, 50, 60), QStringLiteral("8"));
    eight.resetDisplayWindow();
    QCOMPARE(eight.displayMin(), 0.0);
    QCOMPARE(eight.displayMax(), 255.0);
    // The default range is 0..255 as well, although the data only cover 50 to 60.
    QCOMPARE(eight.defaultMax(), 255.0);
}

void tst_image::uniformSixteenBitRendersAndCopies()
{
    // Every new 16-bit image is uniform: the window has zero width, yet it must render and
    // its 8-bit copy must be built without touching an empty pixmap.
    for (int value : {0, 128, 65535})
    {
        cv::Mat pixels(40, 30, CV_16UC1, cv::Scalar(value));
        ovImage image(pixels, QStringLiteral("blank"));
        // Minimum and maximum are equal here, so the lookup takes the zero-width path: no sample
        // lies above the value and the picture is black, but it must exist.
        QVERIFY(image.refreshDisplay());
        QVERIFY(!image.pixmap().isNull());
        QCOMPARE(image.mat8().type(), CV_8UC1);
        QCOMPARE(image.mat8().rows, 40);
        QVERIFY(image.isDisplayReady());

        // After the release the 8-bit copy is asked for before the picture is rendered again. It
        // has to come from the original pixels, since there is no pixmap to take it from at that
        // point.
        image.releaseDisplayMemory();
        QVERIFY(!image.isDisplayReady());
        QVERIFY(image.mat8().data); // rebuilt from the pixels, no crash
        QVERIFY(image.refreshDisplay());
        QVERIFY(image.isDisplayReady());
    }
    // A zero-width window is a step at its value.
    cv::Mat pixels(1, 3, CV_16UC1);
    pixels.at<ushort>(0, 0) = 6;
    pixels.at<ushort>(0, 1) = 7;
    pixels.at<ushort>(0, 2) = 8;
    ovImage image(pixels, QStringLiteral("step"));
    // The value itself belongs to the dark side: 6 and 7 give 0, and 8 is the first to give 255.
    image.setDisplayWindow(7, 7);
    const cv::Mat grey = shownGrey(image);
    QCOMPARE(int(grey.at<uchar>(0, 0)), 0);
    QCOMPARE(int(grey.at<uchar>(0, 1)), 0);
    QCOMPARE(int(grey.at<uchar>(0, 2)), 255);
}

// Guards against signed samples being read as unsigned, where -1 would become 65535 and outshine
// 2000.
void tst_image::signedDataKeepOrder()
{
    cv::Mat pixels(1, 5, CV_16SC1);
    const short values[] = {-2000, -1000, -1, 1000, 2000};
    for (int i = 0; i < 5; ++i)
        pixels.at<short>(0, i) = values[i];
    ovImage image(pixels, QStringLiteral("signed"));
    QCOMPARE(image.displayMin(), -2000.0);
    // The window is -2000..2000 with 4001 entries, so the five values give 0, 63, 127, 191 and
    // 255. The strict comparison below would also catch two values falling on one grey.
    const cv::Mat grey = shownGrey(image);
    for (int i = 1; i < 5; ++i)
        QVERIFY2(grey.at<uchar>(0, i) > grey.at<uchar>(0, i - 1), qPrintable(QString::number(i)));
    QCOMPARE(int(grey.at<uchar>(0, 0)), 0);
    const cv::Mat& m8 = image.mat8();
    for (int i = 1; i < 5; ++i)
        QVERIFY(m8.at<uchar>(0, i) > m8.at<uchar>(0, i - 1));
    QCOMPARE(image.pixelValueText(0, 0), QStringLiteral("-2000"));
}

void tst_image::brightnessContrastGamma_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<float>("b");
    QTest::addColumn<float>("c");
    QTest::addColumn<float>("g");
    QTest::newRow("8U neutral") << CV_8UC1 << 0.0f << 1.0f << 1.0f;
    // Adding 300 lifts even 0 beyond 255, so the whole ramp must saturate at 255 and not wrap.
    QTest::newRow("8U bright") << CV_8UC1 << 300.0f << 1.0f << 1.0f;
    QTest::newRow("8U contrast gamma") << CV_8UC1 << -20.0f << 1.7f << 0.6f;
    QTest::newRow("16U gamma") << CV_16UC1 << 0.0f << 1.0f << 2.2f;
    QTest::newRow("16U contrast") << CV_16UC1 << 1000.0f << 0.5f << 1.0f;
    // Signed data are passed through unchanged whatever the three settings are, and the call still
    // reports Ok.
    QTest::newRow("16S ignored") << CV_16SC1 << 500.0f << 2.0f << 2.0f;
}

void tst_image::brightnessContrastGamma()
{
    QFETCH(int, type);
    QFETCH(float, b);
    QFETCH(float, c);
    QFETCH(float, g);
    const double to = type == CV_8UC1 ? 255 : (type == CV_16UC1 ? 65535 : 3000);
    const double from = type == CV_16SC1 ? -3000 : 0;
    cv::Mat pixels = ovTest::makeRamp(3, 300, type, from, to);
    cv::Mat adjusted;
    QCOMPARE(ovImageRender::applyBrightnessContrastGamma(pixels, adjusted, b, c, g), ovImageRender::Ok);
    // The exponent is the inverse of gamma, computed in double and then cut to single precision.
    // The steps below keep the same precisions, because a result next to a whole number could
    // otherwise fall on the other side.
    const float e = static_cast<float>(1.0 / double(g));
    for (int x = 0; x < pixels.cols; ++x)
    {
        if (type == CV_8UC1)
        {
            const int i = pixels.at<uchar>(0, x);
            const float p = std::pow(float(i / 255.0), e);
            // For 8-bit data the gamma result is cut to a whole grey before contrast and
            // brightness are applied, while saturate_cast rounds and clamps at the end. With -20,
            // 1.7 and 0.6 the value 255 gives 255 * 1.7 - 20 = 413.5, held at 255.
            const uchar gg = uchar(int(p * 255.0));
            const int v = cv::saturate_cast<uchar>(float(gg) * c + b);
            QCOMPARE(int(adjusted.at<uchar>(0, x)), v);
            if (b == 300.0f)
                QCOMPARE(v, 255);
        }
        else if (type == CV_16UC1)
        {
            const int i = pixels.at<ushort>(0, x);
            const float p = std::pow(float(i / 65535.0), e);
            // 16-bit data have no whole-number step in between: gamma, contrast and brightness are
            // one expression, rounded once. With contrast 0.5 and brightness 1000 the value 0
            // becomes 1000.
            QCOMPARE(int(adjusted.at<ushort>(0, x)), int(cv::saturate_cast<ushort>(p * 65535.0f * c + b)));
        }
        else
        {
            QCOMPARE(adjusted.at<short>(0, x), pixels.at<short>(0, x));
        }
    }
    // What the image shows is the adjusted pixels through the window.
    ovImage image(pixels, QStringLiteral("bcg"));
    image.setBrightnessContrastGamma(b, c, g, true);
    // The window is read back from the image and applied to the adjusted matrix, which pins the
    // order of the steps: adjustment first, window second.
    QVERIFY(ovTest::sameMat(shownGrey(image), referenceRender(adjusted, image.displayMin(), image.displayMax())));
}

void tst_image::fourChannelKeepsColours()
{
    cv::Mat pixels(2, 2, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    ovImage image(pixels, QStringLiteral("bgra"));
    // Colour pictures do not go through a window, so this call must leave 0..255 as it was.
    image.setDisplayWindow(50, 60);
    QCOMPARE(image.displayMin(), 0.0);
    QCOMPARE(image.displayMax(), 255.0);
    const QImage shown = image.pixmap().toImage();
    QCOMPARE(QColor(shown.pixel(1, 1)), QColor(30, 20, 10));

    cv::Mat bgr(2, 2, CV_8UC3, cv::Scalar(10, 20, 30));
    ovImage colour(bgr, QStringLiteral("bgr"));
    QCOMPARE(QColor(colour.pixmap().toImage().pixel(0, 0)), QColor(30, 20, 10));
    // Three-channel pixels still yield a single-channel copy for analysis.
    QCOMPARE(colour.mat8().type(), CV_8UC1);

    // Float pixels are held but not shown; their text is the value.
    cv::Mat f(2, 2, CV_32FC1, cv::Scalar(1.25));
    ovImage floats(f, QStringLiteral("f"));
    QVERIFY(floats.pixmap().isNull());
    QCOMPARE(floats.pixelValueText(1, 1), QStringLiteral("1.25"));
    QVERIFY(floats.mat8().empty());
}

void tst_image::releaseAndRefresh()
{
    cv::Mat pixels = ovTest::makeRamp(10, 10, CV_16UC1, 0, 1000);
    ovImage image(pixels, QStringLiteral("r"));
    image.setDisplayWindow(100, 200);
    // The picture already exists at this point; being ready for display also takes the 8-bit copy,
    // which refreshDisplay builds.
    QVERIFY(!image.isDisplayReady()); // no 8-bit copy yet
    QVERIFY(image.refreshDisplay());
    QVERIFY(image.isDisplayReady());
    // The spy is attached before the release, so the single signal counted below is the total for
    // release and refresh together.
    QSignalSpy changed(&image, &ovImage::sigPropertyChanged);
    image.releaseDisplayMemory();
    QVERIFY(!image.isDisplayReady());
    QVERIFY(image.displayBuffer().empty());
    QVERIFY(!image.originalMat().empty());
    QVERIFY(image.refreshDisplay());
    QVERIFY(image.isDisplayReady());
    QCOMPARE(changed.count(), 1);
    // The empty ramp resets the window to the data range.
    QCOMPARE(image.displayMax(), 1000.0);

    // A template ignores the release and stays ready, in contrast to the ordinary image above.
    ovImage templ(pixels, QStringLiteral("t"));
    templ.markAsTemplate();
    templ.refreshDisplay();
    templ.releaseDisplayMemory();
    QVERIFY(templ.isDisplayReady());
}

void tst_image::pixmapCopiesOutliveTheImage()
{
    // Pictures handed out (thumbnails, captures, region copies) keep their pixels after the image
    // rendered again, released its display or went away.
    cv::Mat pixels = ovTest::makeRamp(16, 64, CV_8UC1, 0, 255);
    // On the heap so that it can be deleted in the middle of the test, and with cloned pixels so
    // that no buffer is kept alive from outside.
    auto* image = new ovImage(pixels.clone(), QStringLiteral("kept"));
    const QPixmap first = image->pixmap();
    // copy() makes a deep copy. Without it the reference could share memory with the pixmap it is
    // meant to check, and damage would show on both sides alike.
    const QImage firstThen = first.toImage().copy();
    image->setDisplayWindow(100, 150);
    const QPixmap second = image->pixmap();
    const QImage secondThen = second.toImage().copy();
    image->releaseDisplayMemory();
    delete image;
    // Fresh allocations of the same size would take the freed buffers' place.
    std::vector<cv::Mat> reuse;
    for (int i = 0; i < 8; ++i)
        reuse.emplace_back(16, 64, CV_8UC4, cv::Scalar(7, 7, 7, 7));
    QCOMPARE(first.toImage(), firstThen);
    QCOMPARE(second.toImage(), secondThen);
    QCOMPARE(qGray(firstThen.pixel(63, 5)), 255);
    // The two windows must give different pictures, or a first pixmap overwritten by the second
    // rendering would go unnoticed.
    QVERIFY(firstThen != secondThen);
}

void tst_image::pixelText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("x");
    QTest::addColumn<QString>("text");
    QTest::newRow("bgr") << CV_8UC3 << 0 << "10,20,30";
    QTest::newRow("bgra") << CV_8UC4 << 1 << "10,20,30,40";
    QTest::newRow("16U") << CV_16UC1 << 0 << "4095";
    // Positions outside the picture, here columns -1 and 2 of a two-column row, give an empty text
    // instead of reading past the row.
    QTest::newRow("left of image") << CV_16UC1 << -1 << "";
    QTest::newRow("right of image") << CV_16UC1 << 2 << "";
    // Two-channel and 32-bit integer pixels have no text form and also give an empty string, even
    // at a valid position.
    QTest::newRow("two channels") << CV_8UC2 << 0 << "";
    QTest::newRow("32S") << CV_32SC1 << 0 << "";
    // Kinds held but not drawn: every channel's value, floating point with 6 significant digits.
    QTest::newRow("16-bit colour") << CV_16UC3 << 0 << "10,20,30";
    QTest::newRow("16-bit colour with alpha") << CV_16UC4 << 1 << "10,20,30,40";
    QTest::newRow("float") << CV_32FC1 << 0 << "10";
    QTest::newRow("float colour") << CV_32FC3 << 1 << "10,20,30";
    QTest::newRow("double") << CV_64FC1 << 0 << "10";
    QTest::newRow("32S colour") << CV_32SC3 << 0 << "";
}

void tst_image::pixelText()
{
    QFETCH(int, type);
    QFETCH(int, x);
    QFETCH(QString, text);
    // OpenCV takes as many of the four scalar values as the type has channels, so one line serves
    // all rows. Only the 16-bit grey row starts with 4095, a value that would not fit in 8 bits.
    cv::Mat pixels(1, 2, type, cv::Scalar(type == CV_16UC1 ? 4095 : 10, 20, 30, 40));
    ovImage image(pixels, QStringLiteral("p"));
    QCOMPARE(image.pixelValueText(x, 0), text);
}

void tst_image::readFiles()
{
    const QString dir = ovTest::makeTempFolder(QStringLiteral("read"));
    struct Case
    {
        const char* file;
        cv::Mat pixels;
    };
    cv::Mat colour(9, 11, CV_8UC3);
    cv::randu(colour, 0, 255);
    // PNG and TIFF are used because they lose nothing, so the pixels read back can be compared
    // exactly and type and depth must survive as well.
    const Case cases[] = {
        {"g8.png", ovTest::makeRamp(9, 11, CV_8UC1, 0, 255)},
        {"g16.png", ovTest::makeRamp(9, 11, CV_16UC1, 0, 60000)},
        {"g16.tif", ovTest::makeRamp(9, 11, CV_16UC1, 7, 4000)},
        {"c8.png", colour},
        {"c8.tif", colour},
    };
    for (const Case& c : cases)
    {
        const QString path = dir + QLatin1Char('/') + QLatin1String(c.file);
        QVERIFY(cv::imwrite(path.toStdString(), c.pixels));
        ovImage image(path);
        // The path constructor has read nothing yet. The first refreshDisplay loads the file and
        // renders it in one go.
        QVERIFY(image.originalMat().empty());
        QVERIFY(image.refreshDisplay());
        QVERIFY2(ovTest::sameMat(image.originalMat(), c.pixels), c.file);
        QVERIFY(image.isDisplayReady());
    }
    // RAW by name: 16-bit little-endian samples; bytes behind the pixels are ignored.
    cv::Mat raw = ovTest::makeRamp(6, 5, CV_16UC1, 1, 65000);
    QByteArray bytes(reinterpret_cast<const char*>(raw.data), int(raw.total() * 2));
    // The name gives width before height: 5x6 stands for 5 columns and 6 rows, the reverse of the
    // row and column order in the matrix call above.
    const QString rawPath = dir + QStringLiteral("/2020-01-02_10-20-30_raw_5x6.raw");
    QVERIFY(ovTest::writeFile(rawPath, bytes + QByteArray("tail")));
    ovImage rawImage(rawPath);
    QVERIFY(rawImage.reloadFromFile());
    QVERIFY(ovTest::sameMat(rawImage.originalMat(), raw));
}

void tst_image::corruptFilesGiveNoPixels()
{
    const QString dir = ovTest::makeTempFolder(QStringLiteral("corrupt"));
    cv::Mat pixels = ovTest::makeRamp(64, 64, CV_8UC1, 0, 255);
    std::vector<uchar> png;
    cv::imencode(".png", pixels, png);
    const QByteArray full(reinterpret_cast<const char*>(png.data()), int(png.size()));
    const QString truncated = dir + QStringLiteral("/truncated.png");
    // Half of a valid PNG still has a good header, so the decoder starts and fails only later,
    // unlike the garbage file, which is refused at once.
    QVERIFY(ovTest::writeFile(truncated, full.left(full.size() / 2)));
    const QString garbage = dir + QStringLiteral("/garbage.tif");
    QVERIFY(ovTest::writeFile(garbage, QByteArray(300, '\x5a')));
    const QString tiny = dir + QStringLiteral("/tiny.bmp");
    QVERIFY(ovTest::writeFile(tiny, QByteArray("BM")));
    for (const QString& path : {truncated, garbage, tiny, dir + QStringLiteral("/missing.png")})
    {
        ovImage image(path);
        // Either the load reports failure or there are pixels; success with an empty matrix is
        // what must not happen. A decoder may keep the part of a cut file it could read, so pixels
        // are allowed here.
        QVERIFY(!image.reloadFromFile() || !image.originalMat().empty());
        // The results are dropped on purpose. These calls only have to get through on an image
        // that may have no pixels.
        image.refreshDisplay();
        image.pixmap();
        image.mat8();
        QVERIFY(image.pixelValueText(0, 0).isEmpty() || !image.originalMat().empty());
    }
}

void tst_image::sixteenBitGreyWithAlphaStaysSixteenBit_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::addColumn<int>("rowsPerStrip");
    // 64 rows per strip is more than the 23 of the picture, so there is one short strip and its
    // offset stands in the directory entry. The other rows give 5 and 4 strips with the last one
    // incomplete.
    QTest::newRow("intel one strip") << false << 64;
    QTest::newRow("intel strips") << false << 5;
    QTest::newRow("motorola strips") << true << 7;
}

void tst_image::sixteenBitGreyWithAlphaStaysSixteenBit()
{
    QFETCH(bool, bigEndian);
    QFETCH(int, rowsPerStrip);
    const QString dir = ovTest::makeTempFolder(QStringLiteral("tiff16"));
    const cv::Mat pixels = ovTest::makeRamp(23, 31, CV_16UC1, 5000, 56000);
    const QString path = dir + QStringLiteral("/board.tif");
    QVERIFY(ovTest::writeFile(path, greyAlphaTiff(pixels, bigEndian, rowsPerStrip)));

    ovImage image(path);
    QVERIFY(image.refreshDisplay());
    // The alpha channel has to be dropped without the grey being reduced to 8 bits or widened to
    // colour.
    QCOMPARE(image.originalMat().type(), CV_16UC1);
    QVERIFY(ovTest::sameMat(image.originalMat(), pixels));
    QCOMPARE(image.bitDepth(), 16);
    // Shown through the window of its 16-bit data range, and through a narrower one.
    double max = 0, min = 0;
    image.displayWindow(max, min);
    QCOMPARE(min, 5000.0);
    QCOMPARE(max, 56000.0);
    QVERIFY(ovTest::sameMat(shownGrey(image), referenceRender(pixels, 5000, 56000)));
    image.setDisplayWindow(20000, 30000);
    QVERIFY(ovTest::sameMat(shownGrey(image), referenceRender(pixels, 20000, 30000)));

    // A damaged copy (cut inside the pixels, or a strip offset past the end) never crashes and
    // never gives 16-bit pixels read outside the file.
    QByteArray cut = greyAlphaTiff(pixels, bigEndian, rowsPerStrip);
    // Half the length ends inside the pixels, while the directory comes after them. The header
    // therefore points to an offset beyond the end, which the reader must check before it follows
    // it.
    cut.truncate(cut.size() / 2);
    cv::Mat out;
    QVERIFY(!ovTiffFile::readGrey16(cut, out));
    QVERIFY(out.empty());
    // Built from a C string, the array ends at the zero byte and holds just the three bytes "II*",
    // too few for a complete header.
    QVERIFY(!ovTiffFile::readGrey16(QByteArray("II*\0"), out));
}

void tst_image::rawNameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("loads");
    // 16 x 8 samples of two bytes make 256 bytes. More is accepted, one byte less is refused, so a
    // short file is never filled up.
    QTest::newRow("exact") << "scan_01_16x8.raw" << 16 * 8 * 2 << true;
    QTest::newRow("longer") << "scan_01_16x8.raw" << 16 * 8 * 2 + 9 << true;
    QTest::newRow("one byte short") << "scan_01_16x8.raw" << 16 * 8 * 2 - 1 << false;
    QTest::newRow("two parts") << "scan_16x8.raw" << 512 << false;
    QTest::newRow("upper-case X") << "a_b_16X8.raw" << 512 << false;
    QTest::newRow("zero width") << "a_b_0x768.raw" << 512 << false;
    QTest::newRow("no number") << "a_b_wxh.raw" << 512 << false;
    // 65536 * 32768 is 2 to the power of 31, one more than a signed 32-bit number holds, and the
    // size in bytes would wrap to 0 in 32 bits. Such a product would make any file look long
    // enough.
    QTest::newRow("overflowing product") << "a_b_65536x32768.raw" << 512 << false;
    // Each number is 2 to the power of 32 plus 1. Cut to 32 bits it would read as 1, and the 512
    // bytes would pass for a 1 x 1 picture.
    QTest::newRow("huge numbers") << "a_b_4294967297x4294967297.raw" << 512 << false;
    // Only the suffix is free in its case; the x between the numbers must be lower case, as the
    // row with 16X8 shows.
    QTest::newRow("upper-case suffix") << "a_b_16x8.RAW" << 256 << true;
}

void tst_image::rawNameRule()
{
    QFETCH(QString, name);
    QFETCH(int, bytes);
    QFETCH(bool, loads);
    const QString path = ovTest::makeTempFolder(QStringLiteral("rawname")) + QLatin1Char('/') + name;
    // Equal bytes make each sample 0x0101 in either byte order, so this test depends on sizes
    // only. Byte order is covered by readFiles.
    QVERIFY(ovTest::writeFile(path, QByteArray(bytes, '\x01')));
    ovImage image(path);
    QCOMPARE(image.reloadFromFile(), loads);
    QCOMPARE(!image.originalMat().empty(), loads);
    if (loads)
    {
        QCOMPARE(image.originalMat().type(), CV_16UC1);
        QCOMPARE(image.originalMat().cols, 16);
        QCOMPARE(image.originalMat().rows, 8);
        // The last pixel of the last row, which shows that the file was read to the end of the
        // picture.
        QCOMPARE(int(image.originalMat().at<ushort>(7, 15)), 0x0101);
    }
}

void tst_image::calibration_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<double>("expected400px");
    QTest::addColumn<QString>("text400px");
    // Calibrated as 200 px = 1.5 mm.
    QTest::newRow("nanometer") << "nanometer" << 3e6 << "3e+06 nm";
    // 400 px * 1.5 / 200 is 3 mm, and each row states that length in its own unit. The texts carry
    // six significant digits, so large numbers turn to exponent form.
    QTest::newRow("micrometer") << "micrometer" << 3000.0 << "3000 um";
    QTest::newRow("millimeter") << "millimeter" << 3.0 << "3 mm";
    QTest::newRow("centimeter") << "centimeter" << 0.3 << "0.3 cm";
    QTest::newRow("meter") << "meter" << 0.003 << "0.003 m";
    // 3 mm is 0.3 cm, and divided by 2.54 that is 0.11811 inch.
    QTest::newRow("inch") << "inch" << 3.0 / 10.0 / 2.54 << "0.11811 inch";
    QTest::newRow("pixels") << "pixels" << 400.0 << "400 px";
    // Unit names are matched with their case. An unknown one converts nothing and has no
    // abbreviation, so the text is the pixel count followed by a bare space.
    QTest::newRow("unknown") << "Millimeter" << 400.0 << "400 ";
}

void tst_image::calibration()
{
    QFETCH(QString, unit);
    QFETCH(double, expected400px);
    QFETCH(QString, text400px);
    ovImage image(cv::Mat(), QStringLiteral("c"));
    QVERIFY(image.setCalibration(QStringLiteral("millimeter"), 200, 1.5, false));
    QVERIFY(qFuzzyCompare(image.calibratedValue(400, unit), expected400px));
    QCOMPARE(image.formatCalibratedValue(400, unit), text400px);

    // Every unit converts back to millimetres through the table of the other direction.
    for (const QString& from : ovImage::unitNames().mid(1))
    {
        ovImage other(cv::Mat(), QStringLiteral("o"));
        other.setCalibration(from, 1, 1, false);
        // Neither a pixel count nor an unknown unit carries a length, so there is nothing to
        // convert back.
        if (unit == QLatin1String("pixels") || unit == QLatin1String("Millimeter"))
            continue;
        // One pixel is set to one of the first unit and expressed in the second, then a second
        // image is calibrated with that number and asked for the first. From inch to millimetre
        // this is 25.4, and back 25.4 / 25.4 = 1, so the two factors must be exact inverses.
        const double there = other.calibratedValue(1, unit);
        ovImage back(cv::Mat(), QStringLiteral("b"));
        back.setCalibration(unit, 1, there, false);
        QVERIFY2(qFuzzyCompare(back.calibratedValue(1, from), 1.0), qPrintable(from + " " + unit));
    }
}

void tst_image::calibrationTextsAndSignal()
{
    LogCatcher log;
    ovImage image(cv::Mat(), QStringLiteral("c"));
    // Without a calibration the factor is 1, so lengths and areas come back as pixel counts.
    QCOMPARE(image.formatCalibratedLength(12.5), QStringLiteral("12.5 px"));
    QCOMPARE(image.calibratedArea(9), 9.0);
    QCOMPARE(image.caliTargetUnitShort(), QStringLiteral("px"));

    QSignalSpy spy(&image, &ovImage::sigUpdateCalibrationInfo);
    image.setCalibration(QStringLiteral("millimeter"), 200, 1.5, true);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(log.texts.last(), QStringLiteral("New calibration : 200pixel = 1.5millimeter"));
    QCOMPARE(log.levels.last(), 1);
    QCOMPARE(image.calibratedLength(400), 3.0);
    // Areas take the factor squared: 40000 * 0.0075 * 0.0075 is 2.25 square millimetres.
    // toPixelArea has to divide by the same square.
    QVERIFY(qFuzzyCompare(image.calibratedArea(40000), 2.25));
    QCOMPARE(image.toPixelLength(3), 400.0);
    QVERIFY(qFuzzyCompare(image.toPixelArea(2.25), 40000.0));
    QCOMPARE(image.calibratedValue(5, QStringLiteral("pixels")), 5.0);
    QCOMPARE(ovImage::unitAbbreviation(QStringLiteral("Millimeter")), QString());

    // With false as the last argument the calibration changes but the signal stays silent, so the
    // count remains 1.
    image.setCalibration(QStringLiteral("nanometer"), 1, 500, false);
    QCOMPARE(spy.count(), 1);
    // 2 px are 1000 nm, which is 0.000001 m.
    QVERIFY(qFuzzyCompare(image.calibratedValue(2, QStringLiteral("meter")), 1e-06));

    // Choosing pixels as the unit removes the calibration. The 10 and 20 are discarded in favour
    // of 1 to 1, which the log text shows, and the signal is still sent.
    image.setCalibration(QStringLiteral("pixels"), 10, 20, true);
    QVERIFY(!image.isCalibrated());
    QCOMPARE(image.caliSourceValue(), 1.0);
    QCOMPARE(log.texts.last(), QStringLiteral("New calibration : 1pixel = 1pixels"));
    QCOMPARE(spy.count(), 2);

    ovImage other(cv::Mat(), QStringLiteral("o"));
    other.setCalibration(QStringLiteral("inch"), 10, 2, false);
    image.copyCalibration(&other, true);
    QCOMPARE(image.caliTargetUnit(), QStringLiteral("inch"));
    QCOMPARE(spy.count(), 3);
    // A null source is ignored: no signal goes out and the calibration copied before stays.
    image.copyCalibration(nullptr, true);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(image.caliTargetUnit(), QStringLiteral("inch"));
}

void tst_image::calibrationRefusesNonPositive_data()
{
    QTest::addColumn<double>("source");
    QTest::addColumn<double>("target");
    QTest::newRow("zero source") << 0.0 << 1.0;
    QTest::newRow("zero target") << 10.0 << 0.0;
    QTest::newRow("negative") << -5.0 << 1.0;
    // NaN compares false with everything, so a check for values at or below zero alone would let
    // it through.
    QTest::newRow("not a number") << std::nan("") << 1.0;
}

void tst_image::calibrationRefusesNonPositive()
{
    QFETCH(double, source);
    QFETCH(double, target);
    LogCatcher log;
    ovImage image(cv::Mat(), QStringLiteral("c"));
    // A valid calibration is put in place first, so the end of the test can show that a refused
    // one leaves it untouched: 2 px at 4 px = 2 um are still 1.
    image.setCalibration(QStringLiteral("micrometer"), 4, 2, false);
    QSignalSpy spy(&image, &ovImage::sigUpdateCalibrationInfo);
    QVERIFY(!image.setCalibration(QStringLiteral("millimeter"), source, target, true));
    // The last argument asked for a signal, yet a refusal only writes a log entry.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(log.levels.last(), 2);
    QCOMPARE(image.caliTargetUnit(), QStringLiteral("micrometer"));
    QCOMPARE(image.calibratedLength(2), 1.0);
}

void tst_image::attributesRoundTrip()
{
    cv::Mat pixels(768, 1024, CV_16UC1, cv::Scalar(0));
    // One bright pixel on black makes the data range 0..4195, so the window set on the next lines
    // differs from the one the image would pick itself.
    pixels.at<ushort>(0, 0) = 4195;
    ovImage image(pixels, QStringLiteral("scan.bmp"));
    image.setDisplayWindow(100, 4195);
    image.setId(QStringLiteral("{7d4c}"));
    // Seven significant digits on purpose: the attribute text keeps six, and the loss is checked
    // both here and after reading back.
    image.setCalibration(QStringLiteral("micrometer"), 1234567, 0.1, false);
    image.setUseRegistration(true);
    image.setFilterSizePatch(true);
    image.setScenePos(12.5, -3);
    image.setProperty("ImageType", QStringLiteral("bmp"));
    image.setProperty("REM_Alignment_MaxScore", 1000);
    // Dynamic properties go into the XML with the prefix DPN_, but a name that starts with an
    // underscore stays private to the running program.
    image.setProperty("_private", 1);

    const QMap<QString, ovAttribute> attrs = image.attributes();
    // Pins the number of entries, so a new attribute has to be counted here as well.
    QCOMPARE(attrs.size(), 16);
    QCOMPARE(attrs.value(QStringLiteral("Resolution")).value, QStringLiteral("1024 x 768"));
    QCOMPARE(attrs.value(QStringLiteral("DisplayMin")).value, QStringLiteral("100"));
    QCOMPARE(attrs.value(QStringLiteral("DisplayMax")).value, QStringLiteral("4195"));
    QCOMPARE(attrs.value(QStringLiteral("CaliSourceValue")).value, QStringLiteral("1.23457e+06"));
    QCOMPARE(attrs.value(QStringLiteral("CaliTargetValue")).value, QStringLiteral("0.1"));
    QVERIFY(attrs.value(QStringLiteral("ID")).readOnly);
    QVERIFY(!attrs.value(QStringLiteral("ID")).secondary);
    QCOMPARE(attrs.value(QStringLiteral("ID")).name, QStringLiteral("ID"));

    const QMap<QString, QString> xml = image.toXmlAttributes();
    QCOMPARE(xml.value(QStringLiteral("DPN_ImageType")), QStringLiteral("bmp"));
    QCOMPARE(xml.value(QStringLiteral("DPN_VTYPE")), QStringLiteral("VIMAGE"));
    QVERIFY(!xml.contains(QStringLiteral("DPN__private")));
    QVERIFY(!xml.contains(QStringLiteral("DPN__bUpdateSceneSize")));
    QCOMPARE(image.toAttributes(), xml);

    // Written as one element, read back into a displayed image.
    QDomDocument doc;
    QDomElement info = doc.createElement(QStringLiteral("Template_Info"));
    for (auto it = xml.cbegin(); it != xml.cend(); ++it)
        info.setAttribute(it.key(), it.value());
    // Two foreign values are slipped in: a scale, which reading must ignore so that scaled() stays
    // 1, and a type, which must not replace the image's own.
    info.setAttribute(QStringLiteral("Scaled"), QStringLiteral("2"));
    info.setAttribute(QStringLiteral("DPN_VTYPE"), QStringLiteral("VMT"));
    doc.appendChild(info);

    ovImage back(pixels.clone(), QStringLiteral("other"));
    back.fromXml(doc.documentElement().attributes());
    QCOMPARE(back.id(), QStringLiteral("{7d4c}"));
    QVERIFY(back.isCalibrated());
    QCOMPARE(back.caliTargetUnit(), QStringLiteral("micrometer"));
    QCOMPARE(back.caliSourceValue(), 1234570.0); // six significant digits travel
    QCOMPARE(back.displayMin(), 100.0);
    QCOMPARE(back.displayMax(), 4195.0);
    QVERIFY(back.useRegistration());
    QVERIFY(back.filterSizePatch());
    QCOMPARE(back.scenePosX(), 12.5);
    QCOMPARE(back.scaled(), 1.0);
    // XML carries text only, so the number set above comes back as a string.
    QCOMPARE(back.property("REM_Alignment_MaxScore").toString(), QStringLiteral("1000"));
    QCOMPARE(back.property("ImageType").toString(), QStringLiteral("bmp"));
    // A file cannot make an image pose as a tool.
    QCOMPARE(back.property("VTYPE").toString(), QStringLiteral("VIMAGE"));

    // The same through the plain map reader.
    ovImage viaMap(pixels.clone(), QStringLiteral("m"));
    viaMap.fromAttributes(xml);
    QCOMPARE(viaMap.displayMax(), 4195.0);
    QCOMPARE(viaMap.caliTargetUnit(), QStringLiteral("micrometer"));
}

void tst_image::attributeEdges()
{
    cv::Mat pixels = ovTest::makeRamp(4, 4, CV_16UC1, 10, 900);
    ovImage shown(pixels, QStringLiteral("s"));
    shown.refreshDisplay();
    QDomDocument doc;
    QDomElement e = doc.createElement(QStringLiteral("Template_Info"));
    // The minimum lies above the maximum, so this window cannot be used. The image ends up at
    // 10..900, which is both its data range and the default range written below.
    e.setAttribute(QStringLiteral("DisplayMin"), QStringLiteral("500"));
    e.setAttribute(QStringLiteral("DisplayMax"), QStringLiteral("200"));
    e.setAttribute(QStringLiteral("DefaultMin"), QStringLiteral("10"));
    e.setAttribute(QStringLiteral("DefaultMax"), QStringLiteral("900"));
    shown.fromXml(e.attributes());
    QCOMPARE(shown.displayMin(), 10.0);
    QCOMPARE(shown.displayMax(), 900.0);

    ovImage notShown(QStringLiteral("/none/x.png"));
    // The same element now holds 20..200, a valid window. An image that has no pixels yet must
    // store it without making a pixmap.
    e.setAttribute(QStringLiteral("DisplayMin"), QStringLiteral("20"));
    notShown.fromXml(e.attributes());
    QCOMPARE(notShown.displayMin(), 20.0);
    QVERIFY(!notShown.existingPixmapItem());

    ovImage image(cv::Mat(), QStringLiteral("a"));
    QMap<QString, ovAttribute> map = image.attributes();
    QCOMPARE(map.value(QStringLiteral("Resolution")).value, QStringLiteral("0 x 0"));
    // Edits a copy of the attribute map and hands it back. The calibration flag and the display
    // maximum do not take effect this way, the ID does although it is marked read-only, and text
    // that is no number leaves the position at 0.
    map[QStringLiteral("Calibrated")].value = QStringLiteral("true");
    map[QStringLiteral("ID")].value = QStringLiteral("17");
    map[QStringLiteral("ScenePosX")].value = QStringLiteral("abc");
    map[QStringLiteral("DisplayMax")].value = QStringLiteral("77");
    image.setAttributes(map);
    QVERIFY(!image.isCalibrated());
    QCOMPARE(image.id(), QStringLiteral("17"));
    QCOMPARE(image.scenePosX(), 0.0);
    QCOMPARE(image.displayMax(), 0.0);
}

namespace {
// A Qt message handler is a plain function without a context argument, so what it collects has to
// live outside the test class.
QStringList g_warnings;
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << text;
}
} // namespace

void tst_image::cvqConversions()
{
    // Formats the converters do not take give empty results; why is a developer trace, never a
    // warning on standard error.
    g_warnings.clear();
    // The handler applies to the whole process, so the previous one is kept and put back before
    // the result is checked.
    const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
    QVERIFY(Cvq::QImageToCvMat(QImage(), true).empty());

    QImage rgb(3, 2, QImage::Format_RGB888);
    rgb.fill(qRgb(1, 2, 3));
    cv::Mat bgr = Cvq::QImageToCvMat(rgb, false);
    QCOMPARE(bgr.type(), CV_8UC3);
    QCOMPARE(bgr.at<cv::Vec3b>(1, 2), cv::Vec3b(3, 2, 1));
    // Overwriting the QImage must not reach the matrix: red and blue were swapped into memory of
    // its own.
    rgb.fill(qRgb(9, 9, 9));
    QCOMPARE(bgr.at<cv::Vec3b>(1, 2), cv::Vec3b(3, 2, 1));

    QImage indexed(2, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 255, 0)});
    indexed.fill(1);
    // As in the image constructor, an indexed picture gives the index, 1, and not the green it
    // stands for.
    QCOMPARE(int(Cvq::QImageToCvMat(indexed, true).at<uchar>(0, 0)), 1);

    QVERIFY(Cvq::cvMatToQImage(cv::Mat(2, 2, CV_16UC1)).isNull());
    qInstallMessageHandler(previous);
    QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('|'))));

    cv::Mat grey(2, 3, CV_8UC1, cv::Scalar(40));
    // An 8-bit grey matrix is not copied: the QImage looks at the same buffer, as the write below
    // proves. The matrix must therefore live at least as long as the image.
    QImage shared = Cvq::cvMatToQImage(grey);
    QCOMPARE(shared.format(), QImage::Format_Indexed8);
    grey.at<uchar>(0, 0) = 99;
    QCOMPARE(qGray(shared.pixel(0, 0)), 99);

    cv::Mat colour(1, 1, CV_8UC3, cv::Scalar(10, 20, 30));
    QImage copy = Cvq::cvMatToQImage(colour);
    // Colour pictures are converted and so copied. Blackening the matrix leaves the image as it
    // was, with blue-first 10, 20, 30 read as red 30, green 20, blue 10.
    colour.setTo(cv::Scalar(0, 0, 0));
    QCOMPARE(QColor(copy.pixel(0, 0)), QColor(30, 20, 10));
}

OV_TEST_MAIN(tst_image)
#include "tst_image.moc"
