// Shared fixtures of the test executables: an isolated home per test process and
// small synthetic images.
#pragma once

#include <QDateTime>
#include <QStandardPaths>
#include <QString>
#include <QTest>
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif

#include <opencv2/core.hpp>

#include <vector>

namespace ovTest {
// How long QTRY_VERIFY, QTRY_VERIFY2 and QTRY_COMPARE wait for what they check. Qt's 5 s is
// not always enough on a loaded machine (a sanitizer build beside other work); they return as
// soon as the check holds, so the longer wait costs a passing test nothing, and a check that
// never holds still fails well within the test's time-out.
constexpr int kWaitMs = 30000;

// Points HOME, the XDG folders and the runtime folder at a fresh temporary folder that
// is removed when the process ends, and makes the Qt platform headless. Must run
// before the application object is built.
void prepareEnvironment();

// The temporary home of this test process.
QString homeDir();

// A new, empty folder below the temporary home.
QString makeTempFolder(const QString& prefix = QStringLiteral("tmp"));

// Writes bytes to a file, creating its folder; returns false on failure.
bool writeFile(const QString& path, const QByteArray& bytes);

// Sets a file's modification time (used for age-based clean-ups).
bool setModified(const QString& path, const QDateTime& when);

// A horizontal ramp from `from` to `to` over the columns, of the given OpenCV depth (1 channel).
cv::Mat makeRamp(int rows, int cols, int cvType, double from, double to);

// A light background with dark discs on a regular grid, with optional Gaussian noise.
// The shape every solder-ball test starts from.
cv::Mat makeDiscGrid(int rows, int cols, int cvType, int gridRows, int gridCols, double radius, double background,
                     double foreground, double noiseSigma = 0.0, unsigned seed = 1);

// A small PNG file whose header claims width x height pixels (grey of `bitDepth` bits for colour
// type 0, colour for 2) and whose data hold only a few rows: what a decoder allocates for it is
// what the header claims, not what the file holds.
QByteArray pngClaiming(quint32 width, quint32 height, int bitDepth = 8, int colourType = 0);

// Small picture files crafted against the readers of headers: each hides a huge picture (or a
// huge chunk) from a reader that does not read the header the way the decoder does.
struct HostilePicture
{
    QString name;
    QByteArray bytes;
    // The size the decoder would allocate for ("20000 x 20000"); empty for a damaged file.
    QString claim;
};
QList<HostilePicture> hostilePictures();

// Pictures whose data are cut or damaged although their structure looks whole (or, for the cut
// JPEG, plainly cut): the decoders would fill in or drop what is wrong and only warn. `reason` is
// what the user is told after "the file is damaged: ".
struct DamagedPicture
{
    QString name;
    QByteArray bytes;
    QString reason;
};
QList<DamagedPicture> damagedPictures();

// Pictures of pixel kinds that are held but not drawn: floating point, 16-bit colour, deep JPEG
// 2000. The pixel at column 3, row 2 reads `value` as the pixel text gives it.
struct HeldPicture
{
    QString name;
    QByteArray bytes;
    int type; // the OpenCV type of the pixels as read
    QString value;
};
QList<HeldPicture> heldPictures();

// A PNG with a text chunk inserted after its header, whose checksum is sound or not.
QByteArray pngWithText(const QByteArray& png, bool soundChecksum);

// A 320 x 240 board-like picture (a ramp with a noisy square), 8-bit grey or colour.
cv::Mat boardPicture(int type);

// The bytes of a picture as OpenCV encodes it (the extension picks the format).
QByteArray encoded(const char* extension, const cv::Mat& pixels, const std::vector<int>& parameters = {});

// True when both matrices have the same size, type and samples.
bool sameMat(const cv::Mat& a, const cv::Mat& b);
} // namespace ovTest

#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, ovTest::kWaitMs)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, ovTest::kWaitMs)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, ovTest::kWaitMs)

// Entry point of a test of the imaging layer: an isolated home and Qt's test paths, but no
// application object (the routines need none).
#define OV_TEST_MAIN_APPLESS(TestObject)                                                                               \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        ovTest::prepareEnvironment();                                                                                  \
        QStandardPaths::setTestModeEnabled(true);                                                                      \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }

#ifdef QT_WIDGETS_LIB
// Entry point of a Qt Test executable with an isolated home and Qt's test paths.
#define OV_TEST_MAIN(TestObject)                                                                                       \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        ovTest::prepareEnvironment();                                                                                  \
        QStandardPaths::setTestModeEnabled(true);                                                                      \
        QApplication app(argc, argv);                                                                                  \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&tc, argc, argv);                                                                          \
    }
#endif
