/*
 * Tests how text scripts, one filter per line, are applied to images and edited in a settings
 * dialog. Expected pixels mostly come from direct OpenCV calls on seeded synthetic images, so the
 * script runner is compared with independent results. The checks go from single script lines and
 * filter functions, through the image manager that keeps an image's unfiltered pixels between
 * runs, up to the dialog that splits a script into table rows and joins it again. Test functions
 * share no data members, but the image manager they use is one process-wide instance.
 */
#include "ovTestSupport.h"
#include "ovLogCatcher.h"

#include "board/engine/imaging/ovGreyTransforms.h"
#include "core/ovvDialog_AlignmentSetting.h"
#include "core/ovCore_ImageFilters.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "base/ovLog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

// Lets cv::Mat travel through the QtTest data tables; addColumn and QFETCH need the type known to
// Qt's meta-type system, and the declaration has to stand outside any namespace.
Q_DECLARE_METATYPE(cv::Mat)

namespace {
using LogCatcher = ovLogCatcher;

// Smoothed noise gives gradients in every direction, so blurs, edges and rotations have a visible
// effect. The fixed seed makes equal calls return equal images. Values span 20 to 235, or 20 to
// 60000 for CV_16U, which leaves room at both ends of the range.
cv::Mat texture(int rows, int cols, int type, unsigned seed = 3)
{
    cv::Mat m(rows, cols, CV_32F);
    cv::RNG rng(seed);
    rng.fill(m, cv::RNG::UNIFORM, 0.0, 1.0);
    cv::GaussianBlur(m, m, cv::Size(0, 0), 2.0);
    // Scaling happens while the image is still float; converting the 0 to 1 noise to integers
    // first would leave almost nothing but zeros and ones.
    cv::normalize(m, m, 20, type == CV_16U ? 60000 : 235, cv::NORM_MINMAX);
    cv::Mat out;
    m.convertTo(out, type);
    return out;
}

// Gives each row as "name|parameters", so one list comparison checks row count, order and both
// cells. Every cell must hold an item, even an empty one, because item() returns null for a cell
// without one.
QStringList rows(QTableWidget* table)
{
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out << table->item(r, 0)->text() + QLatin1Char('|') + table->item(r, 1)->text();
    return out;
}

// The table reports selected cells, not rows, and in no promised order. Rows are therefore
// collected once each and sorted, so that the result can be compared with a literal list.
QList<int> selected(QTableWidget* table)
{
    QList<int> out;
    for (QTableWidgetItem* item : table->selectedItems())
        if (!out.contains(item->row()))
            out << item->row();
    std::sort(out.begin(), out.end());
    return out;
}

// Selects both cells of each listed row. The old selection is cleared first, because setSelected
// only adds to it.
void selectRows(QTableWidget* table, const QList<int>& which)
{
    table->clearSelection();
    for (int r : which)
        for (int c = 0; c < 2; ++c)
            table->item(r, c)->setSelected(true);
}
} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name without the suffix, so the two names
// must be changed together.
class tst_alignmentscript : public QObject
{
    Q_OBJECT
private slots:
    void scriptLines_data();
    void scriptLines();
    void filterValues();
    void curvesLookup();
    void outOfRangeLinesAreRefused_data();
    void outOfRangeLinesAreRefused();
    void scriptRunsOnKeptPixels();
    void imageWithoutPixelsStaysUnchanged();
    void dialogScriptRows();
    void dialogMovesAndRemovesRows();
    void dialogValues();
};

// Each row: the script, and the same effect computed directly (or the input unchanged).
void tst_alignmentscript::scriptLines_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<cv::Mat>("input");
    QTest::addColumn<cv::Mat>("expected");
    QTest::addColumn<int>("applied");

    const cv::Mat img = texture(40, 48, CV_8U);
    cv::Mat blur55;
    // The script says 4 and 2 while the expected blur uses 5 and 3: even values move up to the
    // next odd number. The 16-bit row below, with 3 and 1, shows that odd values stay as they are.
    // The final 0 makes the vertical sigma equal the horizontal one.
    cv::GaussianBlur(img, blur55, cv::Size(5, 5), 3, 0);
    QTest::newRow("Smooth 4 2 blurs 5x5 with sigma 3") << "Smooth 4 2" << img << blur55 << 1;
    QTest::newRow("GaussianBlur 4 2 the same") << "GaussianBlur 4 2" << img << blur55 << 1;
    // In this table an ignored line leaves the pixels alone, is not counted as applied and is not
    // reported as refused either. That differs from a known filter with bad values, which
    // outOfRangeLinesAreRefused covers.
    QTest::newRow("Smooth with two tokens is ignored") << "Smooth 5" << img << img << 0;
    QTest::newRow("Smooth with two blanks is ignored") << "Smooth  5 3" << img << img << 0;
    QTest::newRow("lower-case contrast is ignored") << "contrast 1.2 10" << img << img << 0;
    QTest::newRow("unknown name is ignored") << "Blur 3 3" << img << img << 0;
    QTest::newRow("empty script") << "" << img << img << 0;

    cv::Mat inverted;
    cv::bitwise_not(img, inverted);
    QTest::newRow("Invert with a trailing blank") << "Invert " << img << inverted << 1;
    QTest::newRow("empty lines and a final line feed") << "\n\nInvert\n" << img << inverted << 1;
    cv::Mat twice;
    cv::bitwise_not(inverted, twice);
    QTest::newRow("lines run in order") << "Invert\nInvert" << img << twice << 2;

    // A quarter turn clockwise about (w/2, h/2), same size, corners cut off and black.
    cv::Mat square = texture(41, 41, CV_8U);
    // The odd size matters: 41 / 2 is 20, the exact centre pixel, so a quarter turn maps pixels
    // onto pixels without interpolation. OpenCV counts positive angles counter-clockwise, hence
    // -90 for the script's clockwise 90.
    cv::Mat turned;
    cv::warpAffine(square, turned, cv::getRotationMatrix2D(cv::Point2f(20, 20), -90, 1.0), square.size(),
                   cv::INTER_LINEAR, cv::BORDER_CONSTANT, 0);
    QTest::newRow("Rotate 90") << "Rotate 90" << square << turned << 1;
    cv::Mat clockwise;
    cv::rotate(square, clockwise, cv::ROTATE_90_CLOCKWISE);
    QVERIFY(ovTest::sameMat(turned, clockwise)); // a square about its centre pixel: exact

    cv::Mat contrasted;
    // The -1 keeps the input depth, so each pixel becomes v * 1.5 + 10, clamped to 255. A pixel of
    // 100 becomes 160, and one of 200 would be 310 and ends as 255.
    img.convertTo(contrasted, -1, 1.5, 10);
    QTest::newRow("Contrast 1.5 10") << "Contrast 1.5 10" << img << contrasted << 1;
    cv::Mat curved;
    ovImageFilters::curves(img, curved, {QPointF(0, 0), QPointF(255, 255)});
    QTest::newRow("CURVES in upper case runs") << "CURVES 0,0,255,255" << img << curved << 1;
    // Unlike "contrast" above, the curve filter is matched in any letter case. The extra word
    // after the point list has no effect on the result.
    QTest::newRow("curves in lower case runs") << "curves 0,0,255,255 ignored" << img << curved << 1;
    cv::Mat edited;
    // Points are x,y pairs separated by commas. The script in this row also ends in a comma, which
    // must not count as a further, empty number; an odd count such as the five numbers below makes
    // the line ignored.
    ovImageFilters::curves(img, edited, {QPointF(-0.5, 0), QPointF(254.5, 255)});
    QTest::newRow("the curve editor's line with its edge at -0.5 runs")
        << "Curves -0.5,0,254.5,255," << img << edited << 1;
    QTest::newRow("Curves with five numbers is ignored") << "Curves 0,0,128,160,255" << img << img << 0;
    QTest::newRow("Curves without points is ignored") << "Curves" << img << img << 0;
    QTest::newRow("Curves with an empty point list is ignored") << "Curves " << img << img << 0;
    cv::Mat thresholded;
    cv::threshold(img, thresholded, 100, 255, cv::THRESH_BINARY);
    QTest::newRow("Threshold 100 255 0") << "Threshold 100 255 0" << img << thresholded << 1;
    cv::Mat edges;
    cv::Canny(img, edges, 10, 40, 3, false);
    QTest::newRow("EdgeDetection 10 40") << "EdgeDetection 10 40" << img << edges << 1;
    cv::Mat gamma;
    double g = 2.0;
    autoGammaCorrect(img, gamma, g, false);
    QTest::newRow("Gamma 2") << "Gamma 2" << img << gamma << 1;

    const cv::Mat img16 = texture(30, 30, CV_16U);
    cv::Mat blur16;
    cv::GaussianBlur(img16, blur16, cv::Size(3, 3), 1, 0);
    QTest::newRow("16-bit Smooth 3 1") << "Smooth 3 1" << img16 << blur16 << 1;
}

void tst_alignmentscript::scriptLines()
{
    QFETCH(QString, script);
    QFETCH(cv::Mat, input);
    QFETCH(cv::Mat, expected);
    QFETCH(int, applied);
    // runScript changes the pixels in place, and copying a cv::Mat shares its data. Without the
    // clone, rows that pass the same image as input and expected would compare it with itself, and
    // later rows would start from filtered pixels.
    cv::Mat pixels = input.clone();
    const ovImageFilters::ScriptReport report = ovImageFilters::runScript(pixels, script);
    QCOMPARE(report.applied, applied);
    QVERIFY(report.refused.isEmpty());
    QVERIFY(ovTest::sameMat(pixels, expected));
}

void tst_alignmentscript::filterValues()
{
    // 200 * 1.5 + 10 is 310, which saturates to 255 in 8 bits but fits in 16 bits, so the same
    // call gives different values for the two depths.
    cv::Mat v8 = (cv::Mat_<uchar>(1, 3) << 200, 3, 2);
    QVERIFY(ovImageFilters::contrast(v8, 1.5, 10));
    QCOMPARE(int(v8.at<uchar>(0)), 255);
    cv::Mat v16 = (cv::Mat_<ushort>(1, 1) << 200);
    QVERIFY(ovImageFilters::contrast(v16, 1.5, 10));
    QCOMPARE(int(v16.at<ushort>(0)), 310);
    // Halves go to the even integer.
    cv::Mat halves = (cv::Mat_<uchar>(1, 2) << 3, 2);
    QVERIFY(ovImageFilters::contrast(halves, 1.0, 0.5));
    QCOMPARE(int(halves.at<uchar>(0)), 4);
    QCOMPARE(int(halves.at<uchar>(1)), 2);
    // Float pixels are refused, which shows in the return value.
    cv::Mat f32(2, 2, CV_32F, cv::Scalar(1));
    QVERIFY(!ovImageFilters::contrast(f32, 2, 0));

    // Threshold types other than 0, 1, 3, 4 write nothing.
    cv::Mat src(4, 4, CV_8U, cv::Scalar(50));
    // Filled with 7 beforehand so that any write would show; truncating the source value 50 at 10
    // would leave 10 here.
    cv::Mat dst(4, 4, CV_8U, cv::Scalar(7));
    QVERIFY(!ovImageFilters::threshold(src, dst, 10, 255, cv::THRESH_TRUNC));
    QCOMPARE(int(dst.at<uchar>(0, 0)), 7);

    // A 16-bit image whose values are all above 255 has no edges.
    cv::Mat bright = texture(20, 20, CV_16U) + 1000;
    cv::Mat edges;
    QVERIFY(ovImageFilters::edgeDetection(bright, edges, 10, 30));
    QCOMPARE(cv::countNonZero(edges), 0);

    // Sharpening keeps the source where the detail is below the threshold.
    const cv::Mat img = texture(30, 30, CV_8U);
    cv::Mat sharp;
    // The arguments are amount, radius and threshold. Threshold 0 lets the detail through, which
    // proves that these settings do change the image; the second call differs only in its
    // threshold.
    QVERIFY(ovImageFilters::sharpen(img, sharp, 1.0, 2.0, 0));
    QVERIFY(!ovTest::sameMat(sharp, img));
    cv::Mat kept;
    // Two 8-bit values differ by 255 at most, so no detail reaches 256 and the source comes back
    // unchanged.
    QVERIFY(ovImageFilters::sharpen(img, kept, 1.0, 2.0, 256));
    QVERIFY(ovTest::sameMat(kept, img));
}

void tst_alignmentscript::curvesLookup()
{
    // 8-bit identity curve: v -> floor(v * 255 / 256) (the table is indexed by sample number).
    cv::Mat ramp(1, 256, CV_8U);
    for (int i = 0; i < 256; ++i)
        ramp.at<uchar>(i) = uchar(i);
    cv::Mat out;
    QVERIFY(ovImageFilters::curves(ramp, out, {QPointF(0, 0), QPointF(255, 255)}));
    for (int i = 0; i < 256; ++i)
        QCOMPARE(int(out.at<uchar>(i)), i * 255 / 256);
    QCOMPARE(ovImageFilters::curvePoints({QPointF(0, 0), QPointF(255, 255)}, CV_8UC1).size(), 255);

    // 16-bit: 0 stays, every other value loses one; a curve ending at 255 flattens above it.
    cv::Mat r16 = (cv::Mat_<ushort>(1, 4) << 0, 1, 40000, 65535);
    QVERIFY(ovImageFilters::curves(r16, out, {QPointF(0, 0), QPointF(65535, 65535)}));
    QCOMPARE(int(out.at<ushort>(0)), 0);
    QCOMPARE(int(out.at<ushort>(1)), 0);
    QCOMPARE(int(out.at<ushort>(2)), 39999);
    QCOMPARE(int(out.at<ushort>(3)), 65534);
    cv::Mat low = (cv::Mat_<ushort>(1, 2) << 256, 60000);
    QVERIFY(ovImageFilters::curves(low, out, {QPointF(0, 0), QPointF(255, 255)}));
    QCOMPARE(int(out.at<ushort>(0)), 255);
    QCOMPARE(int(out.at<ushort>(1)), 255);

    // A bent curve through a middle point lifts the middle grey.
    QVERIFY(ovImageFilters::curves(ramp, out, {QPointF(0, 0), QPointF(128, 160), QPointF(255, 255)}));
    // The middle point asks for 160 at input 128. The range around it leaves room for the
    // interpolation and the one-step shift of the table.
    QVERIFY(out.at<uchar>(128) > 150 && out.at<uchar>(128) < 170);
    // One point, or two points on one input, is no curve: nothing is written.
    cv::Mat untouched = ramp.clone();
    QVERIFY(!ovImageFilters::curves(ramp, untouched, {QPointF(3, 3)}));
    QVERIFY(!ovImageFilters::curves(ramp, untouched, {QPointF(3, 3), QPointF(3, 9)}));
    QVERIFY(ovTest::sameMat(untouched, ramp));
}

// Values from a template file reach OpenCV only within bounds; such lines are skipped and named.
void tst_alignmentscript::outOfRangeLinesAreRefused_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("huge kernel") << "Smooth 99999 3";
    QTest::newRow("negative kernel") << "GaussianBlur -5 3";
    QTest::newRow("negative sigma") << "Smooth 5 -3";
    QTest::newRow("gamma zero") << "Gamma 0";
    QTest::newRow("gamma negative") << "Gamma -2";
    QTest::newRow("gamma text") << "Gamma bright";
    QTest::newRow("unknown threshold type") << "Threshold 10 255 8";
    QTest::newRow("sharpen radius zero") << "Sharpen 1.5 0 10";
    QTest::newRow("sharpen huge amount") << "Sharpen 1e300 2 10";
    QTest::newRow("contrast infinite") << "Contrast inf 0";
    QTest::newRow("curve point out of range") << "Curves 0,0,99999,255";
    QTest::newRow("edge thresholds negative") << "EdgeDetection -1 30";
}

void tst_alignmentscript::outOfRangeLinesAreRefused()
{
    QFETCH(QString, line);
    const cv::Mat img = texture(32, 32, CV_8U);
    cv::Mat pixels = img.clone();
    // The added Invert proves that a refused line does not stop the script. One applied and one
    // refused line, with pixels equal to a plain inversion, also show that the refused line
    // changed nothing before it was turned down.
    const ovImageFilters::ScriptReport report = ovImageFilters::runScript(pixels, line + "\nInvert");
    QCOMPARE(report.applied, 1);
    QCOMPARE(report.refused.size(), 1);
    // Only the start is compared, so the entry may say more after the line's text.
    QVERIFY(report.refused.first().startsWith(line));
    cv::Mat inverted;
    cv::bitwise_not(img, inverted);
    QVERIFY(ovTest::sameMat(pixels, inverted));
}

void tst_alignmentscript::scriptRunsOnKeptPixels()
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    const cv::Mat pixels = texture(24, 24, CV_16U);
    cv::Mat inverted;
    cv::bitwise_not(pixels, inverted);

    // An image made from pixels has no file to re-read: its own pixels are kept and filtered.
    ovImage made(pixels.clone(), QStringLiteral("clipboard"));
    m->applyFilterScript(&made, QStringLiteral("Invert"));
    QVERIFY(ovTest::sameMat(made.originalMat(), inverted));
    // Inverting twice in a row would restore the input. Still seeing the inverted image shows that
    // each run starts from the kept pixels and not from the previous result.
    m->applyFilterScript(&made, QStringLiteral("Invert"));
    QVERIFY2(ovTest::sameMat(made.originalMat(), inverted), "a second run compounded the first");
    // An empty script applies no filter to the kept pixels, so it brings back the unfiltered
    // image.
    m->applyFilterScript(&made, QString());
    QVERIFY(ovTest::sameMat(made.originalMat(), pixels));

    // An image of a file that was never shown: the first run reads the file once; later runs
    // work on that copy even when the file has gone.
    const QString folder = ovTest::makeTempFolder();
    const QString path = folder + "/board.png";
    const cv::Mat grey = texture(20, 22, CV_8U);
    // PNG is lossless, so the pixels read back can be compared exactly with grey.
    QVERIFY(cv::imwrite(path.toStdString(), grey));
    ovImage fromFile(path);
    QVERIFY(fromFile.originalMat().empty());
    m->applyFilterScript(&fromFile, QStringLiteral("Invert"));
    cv::Mat greyInverted;
    cv::bitwise_not(grey, greyInverted);
    QVERIFY(ovTest::sameMat(fromFile.originalMat(), greyInverted));
    QVERIFY(QFile::remove(path));
    // With the file gone, only the kept copy can supply pixels. Two inversions of that copy give
    // grey again; starting from the earlier result would make three and give greyInverted.
    m->applyFilterScript(&fromFile, QStringLiteral("Invert\nInvert"));
    QVERIFY(ovTest::sameMat(fromFile.originalMat(), grey));

    // The template's script runs only on an image not yet transformed by a template.
    ovImage templ(cv::Mat(), QStringLiteral("T"));
    // The script travels as a dynamic property of the template image, which needs no pixels of its
    // own here.
    templ.setProperty("REM_Alignment_Script", QStringLiteral("Invert"));
    ovImage image(pixels.clone(), QStringLiteral("board"));
    // Only this flag differs between the two calls, so it alone decides whether the script runs.
    image.templateState().transformed = true;
    m->applyAlignmentScript(&image, &templ);
    QVERIFY(ovTest::sameMat(image.originalMat(), pixels));
    image.templateState().transformed = false;
    m->applyAlignmentScript(&image, &templ);
    QVERIFY(ovTest::sameMat(image.originalMat(), inverted));
    QVERIFY(!image.templateState().isTransformed()); // not set by the script itself
}

void tst_alignmentscript::imageWithoutPixelsStaysUnchanged()
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    // Created before the filter runs, so that the message is caught.
    LogCatcher log;
    // The path points into a new temporary folder where no such file is written, so the image has
    // neither pixels nor a file to take them from.
    ovImage gone(ovTest::makeTempFolder() + "/missing_640x480.raw");
    m->applyFilterScript(&gone, QStringLiteral("Invert"));
    QVERIFY(gone.originalMat().empty());
    QVERIFY(log.hasPrefix(QStringLiteral("The preprocessing script cannot run"), 2));
    m->applyFilterScript(nullptr, QStringLiteral("Invert")); // nothing happens
}

void tst_alignmentscript::dialogScriptRows()
{
    ovvDialog_AlignmentSetting dialog;
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tw_filterList"));
    QVERIFY(table);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);

    dialog.setScript(QStringLiteral("Invert\nSmooth 5 3"));
    QCOMPARE(rows(table), QStringList({"Invert|", "Smooth|5 3"}));
    // The text does not come back character for character: name and parameters are joined with a
    // blank even when there are no parameters, so "Invert" returns as "Invert ". The runner
    // accepts that form, as the trailing-blank row of scriptLines_data shows.
    QCOMPARE(dialog.script(), QStringLiteral("Invert \nSmooth 5 3"));

    // Empty lines make no rows, and setScript replaces the two earlier rows instead of adding to
    // them.
    dialog.setScript(QStringLiteral("\n\nRotate 90\n"));
    QCOMPARE(rows(table), QStringList({"Rotate|90"}));
    QCOMPARE(dialog.script(), QStringLiteral("Rotate 90"));

    // A line is split at its first blank and not trimmed. " Invert" therefore gets an empty name
    // and "Invert" as its parameter.
    dialog.setScript(QStringLiteral("Sharpen 1.5 2 10\n Invert"));
    QCOMPARE(rows(table), QStringList({"Sharpen|1.5 2 10", "|Invert"}));

    dialog.setScript(QString());
    QCOMPARE(table->rowCount(), 0);
    QCOMPARE(dialog.script(), QString());
}

void tst_alignmentscript::dialogMovesAndRemovesRows()
{
    ovvDialog_AlignmentSetting dialog;
    auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("tw_filterList"));
    auto* up = dialog.findChild<QToolButton*>(QStringLiteral("tb_shiftUp"));
    auto* down = dialog.findChild<QToolButton*>(QStringLiteral("tb_shiftDown"));
    auto* remove = dialog.findChild<QToolButton*>(QStringLiteral("tb_removeRow"));
    // findChild returns null when an object name or type does not match, so this stops the test
    // before the pointers are used.
    QVERIFY(table && up && down && remove);
    // The names are no real filters; the dialog keeps them as plain text. The numbers show that
    // parameters move together with their names.
    const QString four = QStringLiteral("A 0\nB 1\nC 2\nD 3");

    dialog.setScript(four);
    // Row 2 has room above it but must stay as well, because the selection moves as a whole or not
    // at all.
    selectRows(table, {0, 2});
    up->click();
    QCOMPARE(dialog.script(), four); // row 0 is already at the top: the block does not move

    selectRows(table, {1, 2});
    up->click();
    // A passes below the pair, B and C keep their order, and the selection follows them to rows 0
    // and 1, so repeated clicks keep moving the same filters.
    QCOMPARE(dialog.script(), QStringLiteral("B 1\nC 2\nA 0\nD 3"));
    QCOMPARE(selected(table), QList<int>({0, 1}));

    // The last row cannot go down, the counterpart of the top-row check above.
    selectRows(table, {3});
    down->click();
    QCOMPARE(dialog.script(), QStringLiteral("B 1\nC 2\nA 0\nD 3"));
    selectRows(table, {0, 1});
    down->click();
    QCOMPARE(dialog.script(), QStringLiteral("A 0\nB 1\nC 2\nD 3"));
    QCOMPARE(selected(table), QList<int>({1, 2}));

    dialog.setScript(QStringLiteral("A 0\nB 1\nC 2\nD 3\nE 4"));
    // The selection has a gap on purpose. Row numbers shift as rows disappear, so removing by the
    // original numbers from the top would take the wrong rows; B and E must remain.
    selectRows(table, {0, 2, 3});
    remove->click();
    QCOMPARE(dialog.script(), QStringLiteral("B 1\nE 4"));
    // With nothing selected, both buttons leave the script as it is.
    table->clearSelection();
    up->click();
    remove->click();
    QCOMPARE(dialog.script(), QStringLiteral("B 1\nE 4"));
}

void tst_alignmentscript::dialogValues()
{
    ovvDialog_AlignmentSetting dialog;
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    // These are the values of a new dialog, so they have to be read before any setter is called.
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->currentIndex(), 2);
    QCOMPARE(dialog.maxScore(), 1000);
    QCOMPARE(dialog.algorithm(), 0);
    QCOMPARE(dialog.speed(), QStringLiteral("x1"));

    // 5 ends as 1, so an index that is too high does not leave the choice empty or unchanged.
    dialog.setAlgorithm(5);
    QCOMPARE(dialog.algorithm(), 1);
    dialog.setAlgorithm(0);
    QCOMPARE(dialog.algorithm(), 0);
    dialog.setSpeed(QStringLiteral("x16"));
    QCOMPARE(dialog.speed(), QStringLiteral("x16"));
    // Speed names are matched with their letter case. An unknown one clears the choice, so speed()
    // returns an empty string and not the earlier "x16".
    dialog.setSpeed(QStringLiteral("X4"));
    QCOMPARE(dialog.speed(), QString());
    // The score is held between 0 and 900000; values outside are moved to the nearer limit.
    dialog.setMaxScore(2000000);
    QCOMPARE(dialog.maxScore(), 900000);
    dialog.setMaxScore(-5);
    QCOMPARE(dialog.maxScore(), 0);
    dialog.setSubtraction(true);
    QVERIFY(dialog.isSubtraction());
    dialog.setLargeAngle(true);
    dialog.setUseEdge(true);
    dialog.setHybrid(true);
    dialog.setUseImageAlignment(true);
    // Read only after all four setters have run, so a setter that switched off one of the other
    // options would be noticed.
    QVERIFY(dialog.isLargeAngle() && dialog.isUseEdge() && dialog.isHybrid() && dialog.isUseImageAlignment());

    // OK accepts, Cancel rejects; read-only refuses OK.
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    // -1 is neither Accepted (1) nor Rejected (0), so the next check cannot pass on a leftover
    // result.
    dialog.setResult(-1);
    dialog.slotButtonClicked(box->button(QDialogButtonBox::Ok));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    dialog.slotButtonClicked(box->button(QDialogButtonBox::Cancel));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    dialog.setReadOnly(true);
    // Calling the slot directly gets past the disabled button and shows that the slot itself
    // refuses OK. The result stays Rejected from the Cancel before it; an accepted OK would have
    // changed it.
    dialog.slotButtonClicked(box->button(QDialogButtonBox::Ok));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!box->button(QDialogButtonBox::Ok)->isEnabled());
}

// The .moc include has to follow because the Q_OBJECT class is defined in this source file and not
// in a header; without it the class's meta-object code would not be linked in.
OV_TEST_MAIN(tst_alignmentscript)
#include "tst_alignmentscript.moc"
