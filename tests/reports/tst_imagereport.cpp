// The inspection report: the column choice of the tool and void tables, their cell texts, and
// the PDF pages read back with poppler's tools (page count and text per page).
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "image/ovVoid.h"
#include "mtbase/ovMTBase.h"
#include "mtools/ovMT_ArrowVertical.h"
#include "mtools/ovMT_Point.h"
#include "mtools/ovMT_Rectangle.h"
#include "reports/ovMTReportFormat.h"
#include "reports/ovPdfCheck.h"
#include "reports/ovReportPictures.h"
#include "reports/ovReportWidgetManager.h"
#include "reports/ovWidget_ImageReport.h"
#include "reports/ovWidget_PrintImages.h"
#include "views/ovViewsHooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// Builds a measurement tool the way drawing would: image, ID and precision first, then the points
// one by one, then the finished mark. With finished set to false the tool stays in the state of a
// drawing still in progress. The tool is appended to the image's own list and returned as
// ovMTBase, and the tests delete it through that list with qDeleteAll followed by clear.
ovMTBase* addTool(ovImage* image, ovMTBase* tool, int id, const QList<QPointF>& points, bool finished = true)
{
    tool->setImage(image);
    tool->setId(id);
    tool->setPrecision(2, false);
    for (const QPointF& p : points)
        tool->addPoint(p, 0x004);
    if (finished)
        tool->setFinished();
    image->measurementTools().append(tool);
    return tool;
}

// Returns what the program wrote to standard output. A program that does not start or runs longer
// than 30 seconds gives an empty string, which the callers turn into a failing check: pageCount
// returns -1 and a search in pageText finds nothing. The exit code is not looked at.
QString run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A file that is missing or cannot be opened reads as empty, so a comparison with the expected
// bytes fails instead of needing its own check.
QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Takes the number from the "Pages:" line of pdfinfo. Without such a line the result is -1, which
// matches no expected count, so a missing tool or an unreadable PDF fails the test.
int pageCount(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The same number as first and last page limits pdftotext to one page. The layout option keeps the
// text of a table row together in reading order, and the final "-" sends the text to standard
// output, where run collects it.
QString pageText(const QString& pdf, int page)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Ticks every box of the dialog except those named, so a test only lists what it wants off.
// Nothing is stored until the caller runs slotOK.
void setBoxes(QDialog* dialog, const QStringList& unchecked)
{
    // The boxes the dialog forces off at start stay as they are.
    const QStringList forced{"cb_id",        "cb_defectID", "cb_voidArea", "cb_voidDiameter",
                             "cb_voidCount", "cb_status",   "cb_comments"};
    for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
        if (!forced.contains(box->objectName()))
            box->setChecked(!unchecked.contains(box->objectName()));
}

// The dialog held by the report manager, as opposed to the local ones other tests create.
// pdfReport sets its picture option here before exporting.
ovMTReportFormat* sharedFormat()
{
    return ovReportWidgetManager::instance()->mtReportFormat();
}
} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data feeds
// the rows to the slot of the same name. The tests share the report manager, the image manager and
// the stored settings, so each one that changes them puts them back at its end. A failed QVERIFY
// or QCOMPARE returns at once and skips that clean-up, so one failure can cause others further
// down.
class tst_ImageReport : public QObject
{
    Q_OBJECT

private slots:
    // Titles and widths run in parallel, one entry per shown column. ID stays in every row because
    // setBoxes does not touch its box. An empty unit means that no image is handed over, and the
    // titles then read px.
    void columnChoice_data()
    {
        QTest::addColumn<QStringList>("unchecked");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("widths");
        QTest::newRow("all columns, no image")
            << QStringList() << QString() << QStringList{"ID",    "Type",    "Name",
                                                         "X(px)", "Y(px)",   "W(px)",
                                                         "H(px)", "Len(px)", QStringLiteral("Area(px\u00B2)")}
            << QList<int>{30, 80, 80, 60, 60, 60, 60, 60, 80};
        // Dropping Type and X removes the second and fourth entries from both lists: the widths
        // 30, 80, 80, 60, 60, 60, 60, 60, 80 become 30, 80, 60, 60, 60, 60, 80.
        QTest::newRow("type and x off")
            << QStringList{"cb_type", "cb_x"} << QString()
            << QStringList{"ID", "Name", "Y(px)", "W(px)", "H(px)", "Len(px)", QStringLiteral("Area(px\u00B2)")}
            << QList<int>{30, 80, 60, 60, 60, 60, 80};
        // Only ID and Area are left, and the calibrated unit must show up in the title as mm with
        // the square sign.
        QTest::newRow("millimetre image, only area")
            << QStringList{"cb_type", "cb_name", "cb_x", "cb_y", "cb_width", "cb_height", "cb_length"}
            << QStringLiteral("millimeter") << QStringList{"ID", QStringLiteral("Area(mm\u00B2)")}
            << QList<int>{30, 80};
    }
    void columnChoice()
    {
        QFETCH(QStringList, unchecked);
        QFETCH(QString, unit);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, widths);
        ovMTReportFormat dialog;
        setBoxes(&dialog, unchecked);
        // OK is what makes the ticked boxes the current choice and stores them, so it has to come
        // before the titles are read.
        dialog.slotOK();
        std::unique_ptr<ovImage> image;
        if (!unit.isEmpty())
        {
            image = std::make_unique<ovImage>(cv::Mat(8, 8, CV_8UC1, cv::Scalar(0)), QStringLiteral("cal"));
            QVERIFY(image->setCalibration(unit, 10.0, 1.0, false));
        }
        // With an empty unit image.get() is null, so this row also checks that titles can be asked
        // for without an image.
        QCOMPARE(dialog.mtHeaderTitles(image.get()), titles);
        QCOMPARE(dialog.mtColumnWidths(), widths);
        QCOMPARE(dialog.mtColumnCount(), titles.size());
        QCOMPARE(dialog.mtStatusColumn(), 0);
        // A second dialog reads the same choice back from the settings.
        ovMTReportFormat again;
        QCOMPARE(again.mtHeaderTitles(image.get()), titles);
        // The choice is stored in the settings and would outlive this test. All columns are turned
        // on again because later tests, such as rowTexts, address cells by their fixed position.
        setBoxes(&dialog, {});
        dialog.slotOK();
    }

    // Cancel gives back what was shown, so the hidden status box stays off although its key is
    // absent (which reads as on) and an OK afterwards does not store it as on.
    void cancelKeepsShownState()
    {
        // Relies on Name being stored as on, which columnChoice leaves behind. The box is unticked
        // after the dialog is shown, so Cancel has a change to undo.
        ovMTReportFormat dialog;
        dialog.show();
        auto* name = dialog.findChild<QCheckBox*>(QStringLiteral("cb_name"));
        name->setChecked(false);
        dialog.slotCancel();
        QVERIFY(name->isChecked());
        QVERIFY(!dialog.isMTStatusChecked());
        // OK straight after Cancel writes the state that Cancel restored. The next dialog then
        // reads it from the settings, which shows whether the status box was stored as off.
        dialog.slotOK();
        ovMTReportFormat next;
        next.slotCancel();
        QVERIFY(!next.isMTStatusChecked());
    }

    // With all columns on, the cells are 0 ID, 1 Type, 2 Name, 3 X, 4 Y, 5 W, 6 H, 7 Len and 8
    // Area. The tests below use these positions, so a new column in between would shift them.
    void rowTexts()
    {
        ovImage image(cv::Mat(200, 200, CV_8UC1, cv::Scalar(0)), QStringLiteral("rows"));
        ovMTReportFormat format;
        // The corners give a width of 110.504 - 10.004 = 100.50 and a height of 60 - 20 = 40.00,
        // while X shows 10.004 rounded to 10.00. A rectangle has no length, so that cell holds
        // dashes.
        auto* rect = addTool(&image, new ovMT_Rectangle, 3, {{10.004, 20}, {110.504, 60}});
        // The arrow runs from y 30 to y 17.7, so its length is 17.7 - 30 = -12.3. The sign is kept
        // in the cell.
        auto* up = addTool(&image, new ovMT_ArrowVertical, 4, {{5, 30}, {5, 17.7}});
        auto* point = addTool(&image, new ovMT_Point, 5, {{7, 7}});
        // One point and no finished mark: position and size are not settled yet, so cells 3 to 6
        // must show dashes instead of numbers.
        auto* drawing = addTool(&image, new ovMT_Rectangle, 6, {{1, 1}}, false);
        // Starts at a value no tool is expected to report, so that a status written by mtRowTexts
        // can be told from one left alone. The finished rectangle, which has been given no result,
        // reports 2.
        int status = -1;
        const QStringList r = format.mtRowTexts(rect, &status);
        QCOMPARE(status, 2);
        QCOMPARE(r.mid(0, 1), QStringList{"3"});
        QCOMPARE(r.mid(2), (QStringList{rect->name(), "10.00", "20.00", "100.50", "40.00", "--",
                                        QString::number(rect->area(), 'f', 2)}));
        QCOMPARE(format.mtRowTexts(up, &status).value(7), QStringLiteral("-12.3"));
        const QStringList p = format.mtRowTexts(point, &status);
        QCOMPARE(p.value(7), QStringLiteral("--"));
        QCOMPARE(p.value(8), QStringLiteral("--"));
        QCOMPARE(format.mtRowTexts(drawing, &status).mid(3, 4), (QStringList{"--", "--", "--", "--"}));
        // Set back to -1 because the calls above have written to it. A null tool must give an
        // empty row and leave the caller's status untouched.
        status = -1;
        QVERIFY(format.mtRowTexts(nullptr, &status).isEmpty());
        QCOMPARE(status, -1);
        // The tools are deleted while the image still exists, and the list is cleared so that the
        // image does not hold pointers to deleted tools when it goes out of scope.
        qDeleteAll(image.measurementTools());
        image.measurementTools().clear();
    }

    // A void row has twelve cells when all columns are on: number, region and pin, X and Y come
    // first, status and reason are cells 10 and 11.
    void voidRows()
    {
        ovImage image(cv::Mat(200, 200, CV_8UC1, cv::Scalar(0)), QStringLiteral("voids"));
        ovMTReportFormat format;
        auto* region = addTool(&image, new ovMT_Rectangle, 4, {{0, 0}, {100, 100}});
        auto* ng = new ovVoid(region);
        ng->setNumber(1);
        // The second cell joins the tool's ID and the pin ID, here 4 and 12 to "4_12". The other
        // void gets no pin, so its cell is just "4".
        ng->setPinId(12);
        // The table shows the centre of the void, not its corner: 10 + 4 / 2 = 12.00 and 20 + 6 /
        // 2 = 23.00.
        ng->setRect(10, 20, 4, 6);
        ng->setNG(true);
        // The trailing space is intended: the reason must reach the cell unchanged. A good void
        // shows "Good" in the reason cell as well.
        ng->setNgText(QStringLiteral("Area "));
        auto* good = new ovVoid(region);
        good->setNumber(2);
        region->addVoid(ng);
        region->addVoid(good);
        const QList<QStringList> rows = format.voidRows(region);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].mid(0, 4), (QStringList{"1", "4_12", "12.00", "23.00"}));
        QCOMPARE(rows[0].mid(10), (QStringList{"NG", "Area "}));
        QCOMPARE(rows[1].mid(0, 2), (QStringList{"2", "4"}));
        QCOMPARE(rows[1].mid(10), (QStringList{"Good", "Good"}));
        // The flags are a by-product of the last voidRows call, one per row in the same order,
        // with 1 for NG and 0 for good. They have to be read before the next call replaces them.
        QCOMPARE(format.voidStatusFlags(), (QList<int>{1, 0}));
        // Without the Status column no flags are kept, and a row has one text per chosen column.
        setBoxes(&format, {"cb_defectROIID", "cb_defectX", "cb_defectY", "cb_defectWidth", "cb_defectHeight",
                           "cb_defectDiameter", "cb_defectVoidArea", "cb_defectVoidDiameter", "cb_defectStatus",
                           "cb_defectNGReason"});
        format.slotOK();
        QCOMPARE(format.voidRows(region).value(0).join(QLatin1Char('|')), QStringLiteral("1|0.00"));
        QVERIFY(format.voidStatusFlags().isEmpty());
        // Ten of the twelve columns were just switched off and stored, so the full choice is
        // written back for the tests that follow.
        setBoxes(&format, {});
        format.slotOK();
        qDeleteAll(image.measurementTools());
        image.measurementTools().clear();
    }

    // Two images without pictures: one section each on its own page, none empty after the
    // last; tools printed by ascending ID while the image's own list keeps its order.
    void pdfReport_data()
    {
        // Each image takes one page, which gives 2. A cover adds one, and pictures add one for the
        // first image only, since the second has no tools and so no table to move to another page.
        QTest::addColumn<bool>("cover");
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<int>("pages");
        QTest::newRow("no cover, no pictures") << false << false << 2;
        QTest::newRow("cover, no pictures") << true << false << 3;
        QTest::newRow("no cover, pictures") << false << true << 3; // first image's table on its own page
    }
    void pdfReport()
    {
        QFETCH(bool, cover);
        QFETCH(bool, pictures);
        QFETCH(int, pages);
        // Set in every row, since the shared dialog keeps the choice of the row before.
        sharedFormat()->findChild<QGroupBox*>(QStringLiteral("gb_exportImage"))->setChecked(pictures);
        ovImage first(cv::Mat(300, 400, CV_8UC1, cv::Scalar(90)), QStringLiteral("first board"));
        // Differs from the first image in each point checked on the last page: 16 bit, never
        // inspected and without tools.
        ovImage second(cv::Mat(100, 100, CV_16UC1, cv::Scalar(900)), QStringLiteral("second board"));
        // Added in the order 3, 1, 2, so that a report that simply follows the image's list would
        // fail the order check.
        for (int id : {3, 1, 2})
            addTool(&first, new ovMT_Rectangle, id, {{10.0 * id, 10}, {10.0 * id + 5, 30}})
                ->setName(QStringLiteral("tool%1").arg(id));
        first.setInspected(true);
        first.setNG(true);
        // A copy of the list in its unsorted order. Comparing it after the export shows whether
        // the report sorted the image's own list instead of a copy.
        const QList<ovMTBase*> before = first.measurementTools();

        const QString file = ovTest::makeTempFolder(QStringLiteral("pdf")) + QStringLiteral("/report.pdf");
        ovReportWidgetManager::instance()->setReportImages({&first, &second});
        QVERIFY(ovReportWidgetManager::instance()->exportPdfReport(file, cover));
        QCOMPARE(pageCount(file), pages);
        // A cover moves the first image's section to page 2; its table follows on the same page,
        // or on the next one when pictures are printed.
        const int firstPage = cover ? 2 : 1;
        if (cover)
            QVERIFY(pageText(file, 1).contains(QStringLiteral("Kelmar Visual Systems")));
        const QString section = pageText(file, firstPage);
        QVERIFY(section.contains(QStringLiteral("first board")));
        QVERIFY(section.contains(QStringLiteral("Image is NG")));
        const QString table = pictures ? pageText(file, firstPage + 1) : section;
        // indexOf gives -1 for a name that is not there. Requiring a to be at least 0 and the
        // positions to rise therefore proves both that all three tools are printed and that they
        // stand in ID order.
        const int a = table.indexOf(QStringLiteral("tool1")), b = table.indexOf(QStringLiteral("tool2")),
                  c = table.indexOf(QStringLiteral("tool3"));
        QVERIFY2(a >= 0 && a < b && b < c, qPrintable(table));
        QCOMPARE(first.measurementTools(), before);
        const QString last = pageText(file, pages);
        QVERIFY(last.contains(QStringLiteral("second board")));
        QVERIFY(last.contains(QStringLiteral("NOT Inspected")));
        QVERIFY(last.contains(QStringLiteral("16bit")));
        qDeleteAll(first.measurementTools());
        first.measurementTools().clear();
        // The manager was given pointers to images on this function's stack, so its list is
        // emptied before they go out of scope.
        ovReportWidgetManager::instance()->setReportImages({});
    }

    // A report that cannot be written says so and leaves what was at the target.
    void failedReportKeepsEarlierFile()
    {
        // Two different failures: first a folder that does not exist, with an image to print, then
        // a valid target with no images to print. The second must not touch the file already at
        // that path.
        ovImage image(cv::Mat(50, 50, CV_8UC1, cv::Scalar(0)), QStringLiteral("x"));
        ovReportWidgetManager::instance()->setReportImages({&image});
        const QString dir = ovTest::makeTempFolder(QStringLiteral("fail"));
        QVERIFY(!ovReportWidgetManager::instance()->exportPdfReport(dir + QStringLiteral("/missing/r.pdf"), false));
        const QString kept = dir + QStringLiteral("/kept.pdf");
        QVERIFY(ovTest::writeFile(kept, "earlier"));
        ovReportWidgetManager::instance()->setReportImages({});
        QVERIFY(!ovReportWidgetManager::instance()->exportPdfReport(kept, false));
        QFile f(kept);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier"));
    }

    // A caption takes a strip 68 high at the top, and the picture is scaled to fit and centred in
    // what is left. The caption box has the picture's left edge and width, and without a caption
    // it is a null rectangle.
    void printPageLayout_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("page");
        QTest::addColumn<bool>("caption");
        QTest::addColumn<QRect>("expected");
        QTest::addColumn<QRect>("captionBox");
        // The width limits the scale: 794 / 2000 turns a height of 1000 into 397. Below the
        // caption 1123 - 68 = 1055 is free, so the top is 68 + (1055 - 397) / 2 = 397.
        QTest::newRow("wide picture under a caption")
            << QSize(2000, 1000) << QSize(794, 1123) << true << QRect(0, 397, 794, 397) << QRect(0, 0, 794, 68);
        // The same scale, but the whole page is free, so the top is (1123 - 397) / 2 = 363.
        QTest::newRow("no caption: centred in the full height")
            << QSize(2000, 1000) << QSize(794, 1123) << false << QRect(0, 363, 794, 397) << QRect();
        QTest::newRow("equal ratios go by the height")
            << QSize(100, 200) << QSize(500, 1000) << false << QRect(0, 0, 500, 1000) << QRect();
        // The free height of 468 - 68 = 400 limits the scale to 10, so the picture grows to 100 by
        // 400 and starts at (400 - 100) / 2 = 150 from the left.
        QTest::newRow("small tall picture enlarged to the free height")
            << QSize(10, 40) << QSize(400, 468) << true << QRect(150, 68, 100, 400) << QRect(150, 0, 100, 68);
    }
    void printPageLayout()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, page);
        QFETCH(bool, caption);
        QFETCH(QRect, expected);
        QFETCH(QRect, captionBox);
        const auto layout = ovWidget_PrintImages::layoutPage(picture, page.width(), page.height(), caption);
        QCOMPARE(layout.picture, expected);
        QCOMPARE(layout.caption, captionBox);
    }

    // The selected images, one per page in load order with their names above them; a removed
    // image leaves the pages instead of leaving a dangling caption behind.
    void printImagesPages()
    {
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        QList<ovImage*> loaded;
        for (const char* name : {"p1.tif", "p2.tif", "p3.tif"})
        {
            // cv::Mat takes rows before columns, so 60, 80 is a picture 80 wide and 60 high, the
            // size checked below.
            loaded << manager->newImageFromMat(cv::Mat(60, 80, CV_8UC1, cv::Scalar(100)), QLatin1String(name),
                                               QString());
            loaded.last()->setSelected(true);
        }
        ovWidget_PrintImages* panel = ovReportWidgetManager::instance()->printImagesWidget();
        // The manager must hand out the same panel each time, since the printer set up on it below
        // is used again later.
        QCOMPARE(panel, ovReportWidgetManager::instance()->printImagesWidget());
        panel->show();
        QCOMPARE(panel->images(), loaded);
        QCOMPARE(panel->pictures().size(), 3);
        QCOMPARE(panel->pictures().first().size(), QSize(80, 60));
        const QString file = ovTest::makeTempFolder(QStringLiteral("print")) + QStringLiteral("/print.pdf");
        panel->printer()->setOutputFormat(QPrinter::PdfFormat);
        panel->printer()->setOutputFileName(file);
        // Called directly with the panel's printer switched to PDF, so the pages land in a file
        // that can be read back and no preview window is needed.
        panel->slotPrintPreview(panel->printer());
        QCOMPARE(pageCount(file), 3);
        for (int page = 1; page <= 3; ++page)
            QVERIFY(pageText(file, page).contains(QStringLiteral("p%1.tif").arg(page)));

        // The middle image is removed while the panel is open, so the panel must drop it without
        // being shown again. The next output overwrites the same file and has 2 pages.
        manager->slotRemoveVImage(loaded[1]);
        QCOMPARE(panel->images().size(), 2);
        // Switches from the image names to one fixed title. It is looked for on page 2, because a
        // title printed only on the first page would otherwise go unnoticed.
        panel->findChild<QRadioButton*>(QStringLiteral("rb_titleText"))->setChecked(true);
        panel->findChild<QLineEdit*>(QStringLiteral("le_title"))->setText(QStringLiteral("Batch 7"));
        panel->slotPrintPreview(panel->printer());
        QCOMPARE(pageCount(file), 2);
        QVERIFY(pageText(file, 2).contains(QStringLiteral("Batch 7")));
        panel->hide();
        // The images belong to the shared image manager and would still be loaded in later tests.
        manager->slotRemoveVImage(loaded[0]);
        manager->slotRemoveVImage(loaded[2]);
    }

    // The picture of an image that no view shows carries its tools as the view would draw
    // them (they used to be left out while the table listed them); the image keeps its picture
    // item and its tools afterwards.
    void pictureWithoutViewShowsTools_data()
    {
        QTest::addColumn<bool>("attached");
        QTest::newRow("tool attached to the picture") << true;
        QTest::newRow("tool not yet attached") << false;
    }
    void pictureWithoutViewShowsTools()
    {
        QFETCH(bool, attached);
        ovImage image(cv::Mat(100, 120, CV_8UC1, cv::Scalar(0)), QStringLiteral("unseen"));
        ovPixmapItem_Image* item = image.pixmapItem();
        // Confirms the starting point: the image has a picture item, but no scene shows it.
        QVERIFY(item && !item->scene());
        ovMTBase* tool = addTool(&image, new ovMT_Rectangle, 1, {{20, 20}, {100, 80}});
        if (attached)
            tool->setParentItem(item);
        const QImage picture = ovReportPictures::render(&image).toImage();
        QCOMPARE(picture.size(), QSize(120, 100));
        // The image is black, so a pixel that is lit or coloured must come from the tool. Red and
        // blue are compared as well because qGray rounds down: a faint blue of 4 gives 4 * 5 / 32
        // = 0. The limit of 50 is far below the outline of an 80 by 60 rectangle, so pen style and
        // width do not matter.
        int drawn = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += qGray(picture.pixel(x, y)) > 0 || qRed(picture.pixel(x, y)) != qBlue(picture.pixel(x, y));
        QVERIFY2(drawn > 50, qPrintable(QString::number(drawn)));
        // Rendering may place the items in a scene for a while, but afterwards neither the picture
        // item nor the tool may be in one, and the tool must have the parent it had before, or
        // none.
        QVERIFY(!item->scene());
        QCOMPARE(tool->parentItem(), attached ? static_cast<QGraphicsItem*>(item) : nullptr);
        QVERIFY(!tool->scene());
        QCOMPARE(image.measurementTools(), QList<ovMTBase*>{tool});
        tool->setParentItem(nullptr);
        qDeleteAll(image.measurementTools());
        image.measurementTools().clear();
    }

    // Print on a machine without a printer: the user is told, and no file is written, neither
    // the report saved last nor a file beside it (the printer used to stay in PDF mode on the
    // last file it wrote).
    void printWithoutPrinterWritesNothing()
    {
        // With a printer installed the click would take another path and could start a real print,
        // so the test only runs where there is none.
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a printer is installed here");
        ovImage image(cv::Mat(50, 60, CV_8UC1, cv::Scalar(40)), QStringLiteral("printed board"));
        ovReportWidgetManager* manager = ovReportWidgetManager::instance();
        manager->setReportImages({&image});
        const QString dir = ovTest::makeTempFolder(QStringLiteral("noprinter"));
        const QString report = dir + QStringLiteral("/report.pdf");
        QVERIFY(manager->exportPdfReport(report, false));
        // Hidden files are listed too, so a temporary file left beside the report would show up in
        // the comparison after each click.
        const QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(files, QStringList{QStringLiteral("report.pdf")});
        QFile written(report);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        written.close();

        // The print panel as the user leaves it after printing to a file elsewhere.
        ovWidget_PrintImages* printPanel = manager->printImagesWidget();
        // Points the panel's printer at the saved report. If printing still used this set-up, the
        // click would overwrite the report and the byte comparison would fail.
        printPanel->printer()->setOutputFormat(QPrinter::PdfFormat);
        printPanel->printer()->setOutputFileName(report);

        for (QWidget* panel : {static_cast<QWidget*>(manager->imageReportWidget()), static_cast<QWidget*>(printPanel)})
        {
            panel->show();
            QString told;
            QTimer closer;
            // The message box is modal and the click does not return until it is closed. The timer
            // fires inside the box's own event loop, keeps the text and accepts the box; without
            // it the test would hang.
            connect(&closer, &QTimer::timeout, [&told] {
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                {
                    told = box->text();
                    box->accept();
                }
            });
            closer.start(20);
            auto* print = panel->findChild<QPushButton*>(QStringLiteral("btn_print"));
            QVERIFY(print);
            QTest::mouseClick(print, Qt::LeftButton);
            closer.stop();
            QVERIFY2(told.contains(QStringLiteral("No printer")), qPrintable(told));
            panel->hide();
            QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), files);
            // Opened anew for each panel so that the bytes are read from the start of the file.
            QVERIFY(written.open(QIODevice::ReadOnly));
            QCOMPARE(written.readAll(), bytes);
            written.close();
        }
        manager->setReportImages({});
    }

    // The "Open PDF" choice survives a restart; before the panel exists nothing is written.
    void openPdfChoiceIsKept()
    {
        // Stored as on beforehand, so that the off value read later can only come from
        // saveSettings.
        ovSettings::instance()->setValue(QStringLiteral("REM_WIR_OpenPDF"), true);
        ovWidget_ImageReport* panel = ovReportWidgetManager::instance()->imageReportWidget();
        QVERIFY(panel->isHidden());
        panel->findChild<QCheckBox*>(QStringLiteral("cb_openPDF"))->setChecked(false);
        ovReportWidgetManager::instance()->saveSettings();
        // A second panel reads the settings as one would after a restart. It takes its state from
        // there, not from the first panel.
        ovWidget_ImageReport next;
        QVERIFY(!next.findChild<QCheckBox*>(QStringLiteral("cb_openPDF"))->isChecked());
        panel->findChild<QCheckBox*>(QStringLiteral("cb_openPDF"))->setChecked(true);
        ovReportWidgetManager::instance()->saveSettings();
    }

    // "Export as PDF" with "Open PDF" ticked on a desktop that has no program for PDF files: the
    // report is written and the user is told where it is; with a program, nothing more is said.
    void openPdfWithoutAProgramSaysWhereItIs()
    {
        // Exports twice with the same button: first with no program for the file, then with one.
        // Only the answer of the open hook differs.
        ovImage image(cv::Mat(80, 120, CV_8UC1, cv::Scalar(70)), QStringLiteral("open board"));
        ovReportWidgetManager* manager = ovReportWidgetManager::instance();
        manager->setReportImages({&image});
        ovWidget_ImageReport* panel = manager->imageReportWidget();
        panel->setImages({&image});
        panel->findChild<QCheckBox*>(QStringLiteral("cb_openPDF"))->setChecked(true);
        const QString file = ovTest::makeTempFolder(QStringLiteral("open")) + QStringLiteral("/opened.pdf");
        QStringList opened;
        bool programFound = false;
        // The hooks stand in for the file dialog and the desktop. They capture local variables by
        // reference, so they must be reset before this function ends.
        ovViewsHooks::saveFileNameHook = [&](const QString&, const QString&, const QString&) { return file; };
        ovViewsHooks::openFileHook = [&](const QString& path) {
            opened << path;
            return programFound;
        };
        const QString told = QStringLiteral("No program opened the PDF file; the report is kept at %1.").arg(file);
        auto* button = panel->findChild<QPushButton*>(QStringLiteral("btn_pdf"));
        QVERIFY(button);
        {
            // Each export has its own log catcher, so the message of the first run cannot be
            // mistaken for one of the second.
            ovLogCatcher log;
            button->click();
            QTRY_COMPARE(opened, QStringList{file}); // once the file is checked, beside the window
            QVERIFY(QFileInfo(file).size() > 0);
            QVERIFY(log.has(told, 2));
        }
        {
            ovLogCatcher log;
            programFound = true;
            // The button is disabled while a file is being checked, and a click on a disabled
            // button does nothing. Without this wait the second export might never start.
            QTRY_VERIFY(button->isEnabled());
            button->click();
            QTRY_COMPARE(opened.size(), 2);
            QVERIFY(!log.has(told, 2));
        }
        // The second check must be over before the hooks and the images are taken away, since it
        // may still need them.
        QTRY_VERIFY(button->isEnabled());
        ovViewsHooks::saveFileNameHook = nullptr;
        ovViewsHooks::openFileHook = nullptr;
        panel->setImages({});
        manager->setReportImages({});
    }

    // "Save as PDF" reads the written file through beside the window: while it does, the window
    // answers, the button waits and the earlier file is still in place; then the new file takes
    // its place and is opened, or, when the check refuses it, the earlier file stays, nothing of
    // the new one is left and the user is told.
    void pdfIsCheckedBesideTheWindow_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("whole") << true;
        QTest::newRow("refused") << false;
    }
    void pdfIsCheckedBesideTheWindow()
    {
        QFETCH(bool, whole);
        ovImage image(cv::Mat(80, 120, CV_8UC1, cv::Scalar(70)), QStringLiteral("checked board"));
        ovReportWidgetManager* manager = ovReportWidgetManager::instance();
        manager->setReportImages({&image});
        ovWidget_ImageReport* panel = manager->imageReportWidget();
        panel->setImages({&image});
        panel->findChild<QCheckBox*>(QStringLiteral("cb_openPDF"))->setChecked(true);
        const QString folder = ovTest::makeTempFolder(QStringLiteral("beside"));
        const QString file = folder + QStringLiteral("/checked.pdf");
        // An earlier file at the target, so that the test can tell when the new one takes its
        // place and whether a refused one leaves it alone.
        QVERIFY(ovTest::writeFile(file, "earlier"));
        QStringList opened;
        ovViewsHooks::saveFileNameHook = [&](const QString&, const QString&, const QString&) { return file; };
        ovViewsHooks::openFileHook = [&](const QString& path) {
            opened << path;
            return true;
        };
        // The two semaphores hold the check at a known point: entered tells the test that the
        // check has begun, and go keeps it waiting until the test has looked at the window in
        // between.
        QSemaphore entered;
        QSemaphore go;
        QThread* checkThread = nullptr;
        QThread* const windowThread = QCoreApplication::instance()->thread();
        ovWidget_ImageReport::setPdfCheckHook([&](const QString& path) {
            checkThread = QThread::currentThread();
            entered.release();
            if (checkThread != windowThread) // on the window's thread it would wait for ever
                go.acquire();
            // In the refused row the file is rejected without being read, so the failure path runs
            // although the PDF itself may be in order.
            return whole && ovPdfIsWhole(path);
        });
        // Collects the text of each message box and closes it, since an open modal box would block
        // the test. The list must stay empty when the file is accepted.
        QStringList boxes;
        QTimer boxWatch;
        boxWatch.setInterval(20);
        connect(&boxWatch, &QTimer::timeout, [&boxes] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
            {
                boxes << box->text();
                box->done(QMessageBox::Ok);
            }
        });
        boxWatch.start();

        auto* button = panel->findChild<QPushButton*>(QStringLiteral("btn_pdf"));
        button->click();
        // Waits until the hook has been entered. From here to go.release the check is held, so the
        // state examined in between cannot change under the test.
        QTRY_VERIFY(entered.available() > 0);
        QVERIFY(checkThread != windowThread);
        bool answered = false;
        // A zero timer fires only when the window's thread gets back to its event loop, so this
        // shows that the window is not blocked by the check.
        QTimer::singleShot(0, [&answered] { answered = true; });
        QTRY_VERIFY(answered);
        QVERIFY(panel->isCheckingPdf());
        QVERIFY(!button->isEnabled());
        QCOMPARE(contentsOf(file), QByteArray("earlier"));
        QVERIFY(opened.isEmpty());

        // Lets the check finish. The button coming back is the sign that the result has been dealt
        // with on the window's side.
        go.release();
        QTRY_VERIFY(button->isEnabled());
        QVERIFY(!panel->isCheckingPdf());
        if (whole)
        {
            QTRY_COMPARE(opened, QStringList{file});
            QVERIFY(ovPdfIsWhole(file));
            QVERIFY(boxes.isEmpty());
        }
        else
        {
            // The box is closed by boxWatch, so its text may arrive a little after the button is
            // enabled again, hence the wait.
            QTRY_COMPARE(boxes, QStringList{QStringLiteral("The PDF file %1 could not be written.").arg(file)});
            QCOMPARE(contentsOf(file), QByteArray("earlier"));
            QVERIFY(opened.isEmpty());
        }
        // Neither outcome may leave a second file in the folder, hidden ones included.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("checked.pdf")});
        // The check has ended by now, so the hook can go. It refers to the semaphores and other
        // locals of this function and must not outlive them.
        ovWidget_ImageReport::setPdfCheckHook({});
        ovViewsHooks::saveFileNameHook = nullptr;
        ovViewsHooks::openFileHook = nullptr;
        panel->setImages({});
        manager->setReportImages({});
    }

    // The console option and the remote command reach the PDF writer through the image manager.
    void generateReportWritesPdf()
    {
        // Connects the image manager to the report code. It has to run before generateReport,
        // which is called on the image manager and not on the report manager.
        ovReportWidgetManager::installHandOffs();
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        ovImage* image = manager->newImageFromMat(cv::Mat(64, 64, CV_8UC1, cv::Scalar(30)),
                                                  QStringLiteral("remote image"), QString());
        QVERIFY(image);
        const QString file = ovTest::makeTempFolder(QStringLiteral("gen")) + QStringLiteral("/g.pdf");
        QCOMPARE(manager->generateReport(file, QString()), int(ovCore_ImageManager::ReportWritten));
        // The image is looked for on page 1, which holds only if no cover is printed; the check
        // below confirms that the cover option of the panel is off.
        QVERIFY(pageText(file, 1).contains(QStringLiteral("remote image")));
        QVERIFY(!ovReportWidgetManager::instance()
                     ->imageReportWidget()
                     ->findChild<QGroupBox*>(QStringLiteral("gb_coverPage"))
                     ->isChecked());
        manager->slotRemoveVImage(image);
    }
};

// The test class is declared in a .cpp file, so the code that moc generates for Q_OBJECT has to be
// included here, after the class.
OV_TEST_MAIN(tst_ImageReport)
#include "tst_imagereport.moc"
