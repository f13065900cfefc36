// The board result export: the item and void tables, the CSV file byte for byte, and the .xls
// workbook read back by a real reader (python3-xlrd) and by our own compound-file parser.
#include "../qfp/qfpTestBoard.h"
#include "ovFileSizeLimit.h"
#include "ovTestSupport.h"

#include "base/ovSettings.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_QFP.h"
#include "board/ringtools/ovb_Ring.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtools/ovMT_Rectangle.h"
#include "reports/ovMTBoardReportFormat.h"
#include "reports/ovMTReportFormat.h"
#include "reports/ovReportWidgetManager.h"
#include "reports/ovStatistics.h"
#include "reports/ovXlsWorkbook.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

namespace {
// A blank 64 x 64 picture with robots on it, for tests that need tables and no real inspection.
// The picture's tool list holds raw pointers, and this struct owns what is in them: a pointer
// returned by add() is good until the Board goes out of scope.
struct Board
{
    std::unique_ptr<ovImage> image;
    explicit Board(const QString& path) : image(std::make_unique<ovImage>(cv::Mat(64, 64, CV_8UC1, cv::Scalar(0)), "b"))
    {
        image->setFullPath(path);
    }
    // The body runs before the member `image` is destroyed, so the tools go first, while their
    // picture still exists, and the list is emptied so that the picture holds no dangling
    // pointers. qDeleteAll() suits robots that don't delete one another; for a QFP robot with its
    // lead tools use Pictured.
    ~Board()
    {
        qDeleteAll(image->measurementTools());
        image->measurementTools().clear();
    }
    // The factory defaults come before the rectangle, name and ID, so they can't overwrite what
    // the caller asked for. The factory's answer is used without a null check: a caller unsure
    // whether a type can be made has to probe for it first, as itemLineCountFollowsLayouts() does.
    ovbRobot* add(int type, const QString& name, int id)
    {
        ovbRobot* robot = ovRobotFactory::instance()->createRobot(type);
        ovRobotFactory::applyDefaultsOnce(robot);
        robot->setRect(10, 20, 30, 40, false);
        robot->setName(name);
        robot->setId(id);
        robot->setImage(image.get());
        image->measurementTools().append(robot);
        return robot;
    }
};

// Ticks exactly the item positions given (every other item key off).
void chooseItems(const QList<int>& positions)
{
    // Writes true or false to each key rather than just adding ticks, so a choice made earlier in
    // the same test doesn't linger. chooseItems({0, 5}) leaves exactly the columns NAME and W(px).
    for (int p = 0; p < ovMTBoardReportFormat::ItemPositions; ++p)
        ovSettings::instance()->setValue(ovMTBoardReportFormat::itemKey(p), positions.contains(p));
}

// Ticks the item and the defect columns in the settings. The dialog's check boxes aren't touched
// here; a test that looks at the boxes calls loadSettings() afterwards.
void chooseAllColumns()
{
    for (int p = 0; p < ovMTBoardReportFormat::ItemPositions; ++p)
        ovSettings::instance()->setValue(ovMTBoardReportFormat::itemKey(p), true);
    for (int c = 0; c < ovMTBoardReportFormat::DefectColumns; ++c)
        ovSettings::instance()->setValue(ovMTBoardReportFormat::defectKey(c), true);
}

// A picture with its tools deleted as the image manager deletes them: a QFP robot's lead tools
// go with the robot.
struct Pictured
{
    std::unique_ptr<ovImage> image;
    Pictured(const cv::Mat& pixels, const QString& path, bool isTemplate)
        : image(std::make_unique<ovImage>(pixels, QFileInfo(path).fileName()))
    {
        image->setFullPath(path);
        if (isTemplate)
            image->markAsTemplate();
    }
    // Deleting one tool may delete others in the same list, so a plain loop over raw pointers
    // could delete a lead twice. Each pointer is first held in a QPointer, which turns null when
    // its object dies, and deleting null does nothing.
    ~Pictured()
    {
        QList<QPointer<ovMTBase>> tools;
        for (ovMTBase* tool : image->measurementTools())
            tools << tool;
        // Emptied before the first deletion, so the picture lists no half-deleted tools while the
        // loop below runs.
        image->measurementTools().clear();
        for (const QPointer<ovMTBase>& tool : qAsConst(tools))
            delete tool.data();
    }
    // Takes over a robot made elsewhere, either fresh from the factory or cloned from a template's
    // robot, and changes nothing in it but its picture. From here on the destructor deletes it, so
    // the caller must not.
    ovbRobot* add(ovbRobot* robot)
    {
        robot->setImage(image.get());
        image->measurementTools().append(robot);
        return robot;
    }
};

ovMTBoardReportFormat* format()
{
    return ovReportWidgetManager::instance()->mtBoardReportFormat();
}

// The fixed path is tried first, so that a different python3 earlier on PATH, with its own set of
// modules, doesn't decide whether xlrd is found.
QString readerPython()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// Runs a python3 script with the file as argument and returns its JSON output; skips the test
// when python3-xlrd is not installed.
QJsonObject readWithXlrd(const QString& file, const QString& script, bool* available)
{
    // The probe is a run of its own so that a missing module can be told from a script that fails.
    // A python3 that can't be started, that takes more than 20 seconds or that can't import xlrd
    // gives `*available` = false. Skipping is left to the caller.
    QProcess probe;
    probe.start(readerPython(), {QStringLiteral("-c"), QStringLiteral("import xlrd")});
    *available = probe.waitForFinished(20000) && probe.exitCode() == 0;
    if (!*available)
        return {};
    QProcess p;
    // With -c the script's own arguments start at sys.argv[1], which is where the scripts look for
    // the file.
    p.start(readerPython(), {QStringLiteral("-c"), script, file});
    // A script that hangs for a minute gives an empty object while `*available` stays true, so the
    // caller's comparisons fail instead of the test being skipped.
    if (!p.waitForFinished(60000))
        return {};
    const QByteArray out = p.readAllStandardOutput();
    // The script's error text goes to the test log; its output is parsed all the same. A script
    // that died before printing gives an empty object, and the log then tells why.
    if (p.exitCode() != 0)
        qWarning().noquote() << p.readAllStandardError();
    return QJsonDocument::fromJson(out).object();
}

// Our own reading of a compound document: follows the FAT (through DIFAT sectors where there
// are more than 109 FAT sectors) and returns the stream of the second directory entry.
QByteArray streamOfCompoundDocument(const QByteArray& file)
{
    // Reads a little-endian 32-bit number. A position outside the file gives 0xFFFFFFFF, which as
    // a sector number is larger than the table built below and so ends the chain walk, and no read
    // goes past the buffer. Each byte is widened before the shift, since shifting an int by 24
    // could run into its sign bit.
    auto u32 = [&file](qint64 at) -> quint32 {
        if (at < 0 || at + 4 > file.size())
            return 0xFFFFFFFF;
        const auto* d = reinterpret_cast<const uchar*>(file.constData() + at);
        return quint32(d[0]) | quint32(d[1]) << 8 | quint32(d[2]) << 16 | quint32(d[3]) << 24;
    };
    // The header fills the first 512 bytes and sector 0 follows it, hence the + 1: sector 2 starts
    // at byte 1536.
    auto sector = [](quint32 s) { return qint64(s + 1) * 512; };
    if (!file.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return {};
    const quint32 fatCount = u32(44), dirStart = u32(48), difatStart = u32(68);
    QVector<quint32> fatSectors;
    // The header has room for 109 FAT sector numbers, from byte 76 to its end: 76 + 4 * 109 = 512.
    // The loop stops earlier when the file has fewer FAT sectors.
    for (int i = 0; i < 109 && quint32(fatSectors.size()) < fatCount; ++i)
        fatSectors << u32(76 + 4 * i);
    // Each DIFAT sector holds 127 more FAT sector numbers and, in its last four bytes at 508, the
    // number of the next DIFAT sector. The loop ends when the header's count is reached or when
    // the next number is one of the format's special marks at the top of the range.
    for (quint32 d = difatStart; quint32(fatSectors.size()) < fatCount && d < 0xFFFFFFFA;)
    {
        for (int i = 0; i < 127 && quint32(fatSectors.size()) < fatCount; ++i)
            fatSectors << u32(sector(d) + 4 * i);
        d = u32(sector(d) + 508);
    }
    // The FAT sectors are joined in their listed order, 128 entries of four bytes each, so that
    // fat[s] is the sector that follows sector s in its stream. A sector taken out of order would
    // shift all entries after it.
    QVector<quint32> fat;
    for (quint32 s : fatSectors)
        for (int i = 0; i < 128; ++i)
            fat << u32(sector(s) + 4 * i);
    // Directory entries are 128 bytes long and the first is the root, so the stream's entry starts
    // 128 bytes into the directory. Its first sector stands at 116 and its length at 120.
    const qint64 entry = sector(dirStart) + 128;
    const quint32 start = u32(entry + 116), size = u32(entry + 120);
    QByteArray stream;
    // The end-of-chain mark is larger than any index of the table, so it stops the walk. The
    // length check stops it too, which keeps a chain that runs in a circle from looping forever. A
    // length of 70000 takes 137 sectors, 70144 bytes, and left() then cuts the surplus.
    for (quint32 s = start; s < quint32(fat.size()) && stream.size() < qint64(size); s = fat[int(s)])
        stream += file.mid(sector(s), 512);
    return stream.left(int(size));
}
} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data gives rows, and calls init() before each run. The tests share the settings and the
// manager's dialogs, so a test that changes something init() doesn't set has to put it back
// itself.
class tst_ResultExport : public QObject
{
    Q_OBJECT
private slots:
    // Brings the shared settings to one known state: export on, defect table off, all columns
    // ticked. Tests then set just what they need. The ticks of the measurement-tool format aren't
    // among these settings.
    void init()
    {
        ovSettings::instance()->setValue(QStringLiteral("Evaluation_Report_Format_Data_Export"), true);
        ovSettings::instance()->setValue(QStringLiteral("MT_Board_Defect_Report_Format_Check_Defect"), false);
        chooseAllColumns();
    }

    // Two rules meet here. A comma, a quote or a line break puts the cell in quotes, with inner
    // quotes doubled. A leading =, + or @ gets an apostrophe so that a spreadsheet shows the text
    // and doesn't calculate it.
    void csvField_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Land 3"
                               << "Land 3";
        // A minus sign can begin a formula as well, but it gets no apostrophe: measured values may
        // be negative and have to stay numbers for whoever opens the file.
        QTest::newRow("negative number stays") << "-12.3"
                                               << "-12.3";
        QTest::newRow("filler stays") << "     -     "
                                      << "     -     ";
        QTest::newRow("comma") << "a,b"
                               << "\"a,b\"";
        QTest::newRow("quote") << "say \"hi\""
                               << "\"say \"\"hi\"\"\"";
        QTest::newRow("line feed") << "a\nb"
                                   << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb"
                                         << "\"a\rb\"";
        QTest::newRow("formula") << "=SUM(A1:A3)"
                                 << "'=SUM(A1:A3)";
        QTest::newRow("plus") << "+1+2"
                              << "'+1+2";
        QTest::newRow("at") << "@cmd"
                            << "'@cmd";
        // Fixes the order of the two rules: the apostrophe is added first and the quotes go round
        // the result, so the apostrophe ends up inside them.
        QTest::newRow("formula with comma") << "=A1,B1"
                                            << "\"'=A1,B1\"";
    }
    void csvField()
    {
        QFETCH(QString, cell);
        QFETCH(QString, written);
        QCOMPARE(ovReportCells::csvField(cell), written);
    }

    // The number texts of the cells are written without the locale machinery; they must read
    // exactly as QString::number writes them, rounding ties away from zero included.
    void numberTexts_data()
    {
        // The values sit where a hand-written number formatter goes astray. 0.125 is exact in
        // binary, a true tie, and gives 0.13; 1.005 is stored slightly below its decimal value and
        // gives 1.00; 9.9996 with three decimals carries through to 10.000. From 2^53 on, a double
        // no longer has bits for a fraction.
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        const struct
        {
            const char* name;
            double value;
            int decimals;
        } cases[] = {
            {"zero", 0.0, 2},
            {"negative zero", -0.0, 2},
            {"binary tie up", 0.125, 2},
            {"binary tie, no decimals", 2.5, 0},
            {"just below a decimal tie", 1.005, 2},
            {"rounds to zero", 0.00049, 3},
            {"rounds up to the first decimal", 0.0005, 3},
            {"carry into the whole part", 9.9996, 3},
            {"carry to a new digit", 999.9999, 2},
            {"smallest positive", 5e-324, 9},
            {"whole below 2^53", 9007199254740991.0, 9},
            {"2^53", 9007199254740992.0, 2},
            {"huge", 1e20, 1},
            {"negative", -12.345, 2},
            {"nine decimals", 3.9, 9},
            {"more decimals than the fast way", 0.1, 12},
            {"no decimals asked", 1234.5678, -1},
            {"not a number", std::nan(""), 2},
            {"infinity", std::numeric_limits<double>::infinity(), 2},
            {"general: whole", 1500.0, 0},
            {"general: six digits", 999999.0, 0},
            {"general: seven digits", 1000000.0, 0},
            {"general: negative whole", -42.0, 0},
            {"general: fraction", 11.7, 0},
            {"general: tiny", 1.5e-7, 0},
        };
        for (const auto& c : cases)
            QTest::newRow(c.name) << c.value << c.decimals;
    }
    // The expected texts come from QString::number itself, so there is no list to keep up.
    // general() takes no decimals: 999999 stays as it is and 1000000 becomes 1e+06, as six
    // significant digits demand.
    void numberTexts()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QCOMPARE(ovReportCells::fixed(value, decimals), QString::number(value, 'f', decimals));
        QCOMPARE(ovReportCells::general(value), QString::number(value, 'g', 6));
        // Casting a double that is not finite or lies outside the 64-bit range is undefined in
        // C++. The bound sits just below 2^63, about 9.22e18, so the rows with 1e20, infinity and
        // not-a-number leave this comparison out.
        if (std::isfinite(value) && std::fabs(value) < 9e18)
            QCOMPARE(ovReportCells::number(qint64(value)), QString::number(qint64(value)));
    }

    // Two images, the first with a robot whose name and path hold a comma, quotes and a line
    // break; the second without robots. Every byte of the file is fixed.
    void csvOfTwoImages()
    {
        const QString odd = QStringLiteral("/data/a,b \"q\"\nc.tif");
        Board first(odd);
        Board second(QStringLiteral("/data/b.tif"));
        ovbRobot* rect = first.add(RobotRect, QStringLiteral("Land, \"1\""), 7);
        rect->IsInspectSize = true;
        rect->IsUseAreaRatio = true;
        // With the base area off, the share is measured against the land area: 1500 / 1200 = 1.25,
        // the 125 expected under AREA(%).
        rect->setProperty("UseBaseArea", false);
        rect->setLandArea(1200, 0);
        rect->setMeasuredLandArea(1500, 0);
        // The positions have to match the titles in `expected` below: 0 NAME, 1 ID, 7 RESULT, 18
        // AREA, 19 AREA(%) and 41 Image Path.
        chooseItems({0, 1, 7, 18, 19, 41});

        const QString file = ovTest::makeTempFolder(QStringLiteral("csv")) + QStringLiteral("/out.csv");
        QString error;
        QVERIFY2(ovStatistics::instance()->writeCsv({first.image.get(), second.image.get()}, file, &error),
                 qPrintable(error));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray quotedPath = "\"/data/a,b \"\"q\"\"\nc.tif\"";
        // The title line ends in CR LF and the other lines in a bare LF, each after a trailing
        // comma, and two empty lines close a block. The second image shows that a picture without
        // robots still gets its title and header. Programs reading the file may depend on these
        // bytes, so a change here is a change of format.
        const QByteArray expected = "Image," + quotedPath + "\r\n" +
                                    "NAME,ID,RESULT,AREA,AREA(%),Image Path,\n"
                                    "\"Land, \"\"1\"\"\",7,Good,1500,125," +
                                    quotedPath +
                                    ",\n"
                                    "\n\n"
                                    "Image,/data/b.tif\r\n"
                                    "NAME,ID,RESULT,AREA,AREA(%),Image Path,\n"
                                    "\n\n";
        QCOMPARE(f.readAll(), expected);
    }

    void exportSwitches()
    {
        Board board(QStringLiteral("/x/y.tif"));
        ovbRobot* bga = board.add(RobotBGA, QStringLiteral("U1"), 1);
        auto* v = new ovVoid(bga);
        v->setRect(10, 20, 5, 7);
        bga->addVoid(v);
        chooseItems({0});
        const QList<ovImage*> images{board.image.get()};

        // The same image is exported three times: with the defect table, without it, and with the
        // export switched off, which gives no bytes at all, not even the title line.
        ovSettings::instance()->setValue(QStringLiteral("MT_Board_Defect_Report_Format_Check_Defect"), true);
        const QByteArray withDefects = ovStatistics::instance()->csvBytes(images);
        QVERIFY2(withDefects.contains("\n\ndefect,/x/y.tif\r\nID,PIN ID,X(px),"), withDefects.constData());

        ovSettings::instance()->setValue(QStringLiteral("MT_Board_Defect_Report_Format_Check_Defect"), false);
        QVERIFY(!ovStatistics::instance()->csvBytes(images).contains("defect"));

        ovSettings::instance()->setValue(QStringLiteral("Evaluation_Report_Format_Data_Export"), false);
        QVERIFY(ovStatistics::instance()->csvBytes(images).isEmpty());
    }

    // The VOID INSPECTION tab's export: after the board table, the measurement-tool table of every
    // tool and (when its group is ticked) the void table, in the columns of the measurement
    // report format; "Data Export" there leaves both out. The other exports never write them.
    void toolTablesFollowTheMeasurementFormat()
    {
        Board board(QStringLiteral("/v/a,b.tif"));
        board.add(RobotRect, QStringLiteral("R"), 3);
        // A plain measurement tool in the same list as the robot. It must stay out of the board
        // table, which covers robots, and appear in the tool table. There it is expected ahead of
        // R, which was added earlier but has the higher ID.
        auto* roi = new ovMT_Rectangle;
        roi->setRect(10, 10, 20, 20, false);
        roi->setName(QStringLiteral("Void A"));
        roi->setId(2);
        roi->setImage(board.image.get());
        board.image->measurementTools().append(roi);
        auto* ng = new ovVoid(roi);
        ng->setNumber(1);
        ng->setNG(true);
        roi->addVoid(ng);
        auto* good = new ovVoid(roi);
        good->setNumber(2);
        roi->addVoid(good);
        chooseItems({0});

        ovMTReportFormat* tools = ovReportWidgetManager::instance()->mtReportFormat();
        const QStringList chosen = {"cb_id", "cb_name", "cb_defectID", "cb_defectStatus"};
        // Sets the ticked boxes and clears the others, because the dialog may still hold another
        // choice. Boxes are found by object name, so renaming one in the dialog drops its column
        // here without a compile error.
        for (QCheckBox* box : tools->findChildren<QCheckBox*>())
            box->setChecked(chosen.contains(box->objectName()));
        // Gives null when no group has that name, and the calls below use the result unchecked: a
        // renamed group crashes the test.
        auto group = [tools](const char* name) { return tools->findChild<QGroupBox*>(QLatin1String(name)); };
        group("gb_dataExport")->setChecked(true);
        group("gb_defectProperty")->setChecked(true);
        tools->slotOK();

        const QList<ovImage*> images{board.image.get()};
        const auto both = ovStatistics::Tables::BoardAndTools;
        const QByteArray boardPart = "Image,\"/v/a,b.tif\"\r\n"
                                     "NAME,\n"
                                     "R,\n"
                                     "\n\n";
        const QByteArray toolPart = "Measurement Tools,\"/v/a,b.tif\"\r\n"
                                    "ID,Name,\n"
                                    "2,Void A,\n"
                                    "3,R,\n"
                                    "\n\n";
        const QByteArray voidPart = "Image Defects,\"/v/a,b.tif\"\r\n"
                                    "ID,Status,\n"
                                    "1,NG,\n"
                                    "2,Good,\n"
                                    "\n\n";
        QCOMPARE(ovStatistics::instance()->csvBytes(images, nullptr, {}, both), boardPart + toolPart + voidPart);
        // Without the last argument the same images give the board table alone, although the tool
        // format is set up and ticked at this point.
        QCOMPARE(ovStatistics::instance()->csvBytes(images), boardPart);

        // The same tables in the workbook, each under its title row.
        const QString file = ovTest::makeTempFolder(QStringLiteral("tools")) + QStringLiteral("/out.xls");
        QString error;
        QVERIFY2(ovStatistics::instance()->writeExcel(images, file, &error, {}, both), qPrintable(error));
        bool available = false;
        const QJsonObject o = readWithXlrd(file,
                                           QStringLiteral("import sys, json, xlrd\n"
                                                          "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                                          "print(json.dumps({'rows': [[str(v) for v in s.row_values(r)]"
                                                          " for r in range(s.nrows)]}))\n"),
                                           &available);
        // A missing xlrd leaves out just the workbook comparison. QSKIP would end the test here,
        // and the checks below, as well as the restoring of the dialog at the end, would not run.
        if (available)
        {
            // Each row is cut down to its first two cells, joined by a bar, so an empty row reads
            // "|". The IDs come back as "2" and not "2.0", which shows that they are stored as
            // text: xlrd gives number cells as floats. No empty rows follow the last table.
            QStringList firstCells;
            for (const QJsonValue& row : o["rows"].toArray())
                firstCells << row.toArray().at(0).toString() + QLatin1Char('|') + row.toArray().at(1).toString();
            QCOMPARE(firstCells, QStringList({"Image|/v/a,b.tif", "NAME|", "R|", "|", "|",
                                              "Measurement Tools|/v/a,b.tif", "ID|Name", "2|Void A", "3|R", "|", "|",
                                              "Image Defects|/v/a,b.tif", "ID|Status", "1|NG", "2|Good"}));
        }

        // Without the void table, then without "Data Export": only what is left is written.
        group("gb_defectProperty")->setChecked(false);
        tools->slotOK();
        QCOMPARE(ovStatistics::instance()->csvBytes(images, nullptr, {}, both), boardPart + toolPart);
        group("gb_dataExport")->setChecked(false);
        tools->slotOK();
        QCOMPARE(ovStatistics::instance()->csvBytes(images, nullptr, {}, both), boardPart);
        ovSettings::instance()->setValue(QStringLiteral("Evaluation_Report_Format_Data_Export"), false);
        QVERIFY(ovStatistics::instance()->csvBytes(images, nullptr, {}, both).isEmpty());
        // This dialog is shared and init() leaves it alone, so the group and all boxes are ticked
        // again and stored; otherwise a later test would start from the narrow choice made above.
        group("gb_dataExport")->setChecked(true);
        for (QCheckBox* box : tools->findChildren<QCheckBox*>())
            box->setChecked(true);
        tools->slotOK();
    }

    // OK stores every tick and the cell count of a full line; Cancel and closing bring back the
    // stored ticks. The dialog is the one the manager hands out, hidden until shown.
    void formatDialog()
    {
        ovMTBoardReportFormat* dialog = format();
        QCOMPARE(format(), dialog);
        QVERIFY(dialog->isHidden());
        auto box = [dialog](const char* name) { return dialog->findChild<QCheckBox*>(QString::fromLatin1(name)); };
        QVERIFY(box("cb_length") && box("cb_name") && box("cb_defectStatus"));
        // init() wrote the ticks to the settings only; this brings the boxes into line with them.
        dialog->loadSettings();

        for (auto* b : dialog->findChildren<QCheckBox*>())
            b->setChecked(false);
        // One box stands for two columns here: LENGTH brings its Tolerance along. The stored count
        // is therefore 2 for a single tick, and counting boxes would give the wrong line length.
        box("cb_length")->setChecked(true);
        dialog->slotOK();
        QCOMPARE(ovSettings::instance()->value(QStringLiteral("MT_Board_Report_Format_Item_Count")).toInt(), 2);
        QCOMPARE(format()->itemHeaderTitles(), QStringList({"LENGTH", "Tolerance"}));
        QCOMPARE(ovSettings::instance()->value(QStringLiteral("MT_Board_Defect_Report_Format_Check_Status")).toBool(),
                 false);

        // Two changes are made without OK. After Cancel both the boxes and the titles must again
        // show the state stored before, LENGTH ticked and NAME not.
        box("cb_name")->setChecked(true);
        box("cb_length")->setChecked(false);
        dialog->slotCancel();
        QVERIFY(!box("cb_name")->isChecked());
        QVERIFY(box("cb_length")->isChecked());
        QCOMPARE(format()->itemHeaderTitles(), QStringList({"LENGTH", "Tolerance"}));

        chooseAllColumns();
        dialog->loadSettings();
        dialog->slotOK();
        QCOMPARE(ovSettings::instance()->value(QStringLiteral("MT_Board_Report_Format_Item_Count")).toInt(), 42);
    }

    void headerAndWidths()
    {
        const QStringList all = format()->itemHeaderTitles();
        QCOMPARE(all.size(), 42);
        QCOMPARE(all.at(29), QStringLiteral("HEIGHT(tolerance"));
        QCOMPARE(format()->itemColumnWidths().size(), 42);
        QCOMPARE(ovMTBoardReportFormat::itemCount(), 42);

        chooseItems({0, 1, 5});
        QCOMPARE(format()->itemHeaderTitles(), QStringList({"NAME", "ID", "W(px)"}));
        chooseItems({0, 5});
        format()->itemHeaderTitles();
        QCOMPARE(format()->itemColumnWidths(), QList<int>({3000, 3000}));
        QCOMPARE(ovMTBoardReportFormat::itemCount(), 2);
    }

    // Every line of a robot has as many cells as the header has titles, whatever the choice,
    // and a BGA pin's result and defect stand under RESULT and DEFECT.
    void linesAlignWithHeader_data()
    {
        // An empty list stands for "all columns": the test then doesn't call chooseItems() and the
        // choice made by init() holds. Two of the rows leave out position 7, RESULT, so the
        // alignment is also checked where there is no result column.
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("all") << QList<int>();
        QTest::newRow("result only") << QList<int>({7, 9, 18, 41});
        QTest::newRow("defect before name") << QList<int>({0, 8, 40});
        QTest::newRow("no identity") << QList<int>({9, 10, 11, 41});
    }
    void linesAlignWithHeader()
    {
        QFETCH(QList<int>, positions);
        if (!positions.isEmpty())
            chooseItems(positions);
        Board board(QStringLiteral("/p.tif"));
        ovbRobot* bga = board.add(RobotBGA, QStringLiteral("U1"), 1);
        for (int i = 0; i < 2; ++i)
        {
            auto* pin = new ovPin;
            pin->setPinStatus(i == 1 ? 2 : 0);
            pin->setCheckArea(true);
            bga->pins().append(pin);
        }
        board.add(RobotRect, QStringLiteral("R1"), 2);
        board.add(RobotMLCC, QStringLiteral("C1"), 3);
        const QStringList header = format()->itemHeaderTitles();
        const QList<ovReportLines> rows = format()->itemRows(board.image.get());
        QCOMPARE(rows.size(), 3);
        const int resultAt = int(header.indexOf(QStringLiteral("RESULT")));
        // The plain rectangle, robot 1, has a full line from the start, while the other two begin
        // with a summary that is skipped. For example rows[1][0] is compared with the header's
        // length, rows[0][0] is not.
        for (int r = 0; r < rows.size(); ++r)
            for (int l = (r == 1 ? 0 : 1); l < rows[r].size(); ++l) // summary lines may be short
                QCOMPARE(rows[r][l].size(), header.size());
        // indexOf() gives -1 when RESULT isn't among the chosen columns, and there is then no cell
        // to look at.
        if (resultAt >= 0)
        {
            QCOMPARE(rows[0][1].at(resultAt), QStringLiteral("Good"));
            QCOMPARE(rows[0][2].at(resultAt), QStringLiteral("NG"));
        }
    }

    // The .xls export lays out an image's block from the counted item lines before building
    // them: the count must follow every robot layout.
    void itemLineCountFollowsLayouts()
    {
        Board board(QStringLiteral("/p.tif"));
        // Type, lines it gives (the pinned types get three pins, the second ring three balls).
        const QList<QPair<int, int>> layouts = {{RobotRect, 1}, {RobotPolygon, 1}, {RobotQFP, 1},
                                                {RobotRing, 1}, {RobotRing, 3},    {RobotNSections, 4},
                                                {RobotBGA, 4},  {RobotMLCC, 3},    {RobotRect, 0}};
        int expected = 0;
        int made = 0;
        for (int i = 0; i < layouts.size(); ++i)
        {
            const int type = layouts.at(i).first;
            // Makes a robot just to see whether the factory can; the unnamed unique_ptr deletes it
            // at the end of the condition. Without this probe, Board::add() would work on a null
            // pointer. A skipped type adds nothing to `expected`, so the sums stay comparable.
            if (!std::unique_ptr<ovbRobot>(ovRobotFactory::instance()->createRobot(type)))
                continue; // a type the factory makes only from template files
            ovbRobot* robot = board.add(type, QStringLiteral("T%1").arg(i), i + 1);
            ++made;
            if (type == RobotRing && layouts.at(i).second == 3)
            {
                auto* ring = qobject_cast<ovb_Ring*>(robot);
                QVERIFY(ring);
                ring->matchedBallSizes = {1.5, 2.5, 3.5};
            }
            // Three pins and the robot's own summary line make the four lines listed for these
            // types.
            if (type == RobotNSections || type == RobotBGA)
                for (int p = 0; p < 3; ++p)
                    robot->pins().append(new ovPin);
            if (layouts.at(i).second == 0)
                robot->setUsage(64); // a mask gives no line
            expected += layouts.at(i).second;
        }
        // If the factory made hardly any robots, the sums below would agree without proving much,
        // so a minimum number of layouts is demanded.
        QVERIFY(made >= 4);
        int built = 0;
        for (const ovReportLines& lines : format()->itemRows(board.image.get()))
            built += int(lines.size());
        // Three figures must agree: the sum from the list above, the lines really built, and the
        // count made without building them. If the count were off, the blocks in the workbook
        // would be laid out with the wrong number of rows.
        QCOMPARE(built, expected);
        QCOMPARE(ovMTBoardReportFormat::itemLineCount(board.image.get()), built);
        QCOMPARE(ovMTBoardReportFormat::itemLineCount(nullptr), 0);
    }

    void defectCells_data()
    {
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<QStringList>("expected");
        // The void's rectangle starts at (10, 20) and is 5 x 7, so its centre is 10 + 2.5 = 12.50
        // and 20 + 3.5 = 23.50. The ratios 0.125 and 0.3 are shown as percentages, 12.50 and
        // 30.00. The -1 in second place is the pin ID of a void added to the robot itself.
        QTest::newRow("pixels") << false
                                << QStringList({"4", "-1", "12.50", "23.50", "5.00", "7.00", "200.00", "16.00", "12.50",
                                                "30.00", "NG", "too big"});
        // At 0.1 mm per pixel lengths shrink by 10, 12.50 to 1.25, but the area shrinks by 100,
        // 200 to 2.00. The two percentages have no unit and stay the same.
        QTest::newRow("0.1 mm per pixel") << true
                                          << QStringList({"4", "-1", "1.25", "2.35", "0.50", "0.70", "2.00", "1.60",
                                                          "12.50", "30.00", "NG", "too big"});
    }
    void defectCells()
    {
        QFETCH(bool, calibrated);
        QFETCH(QStringList, expected);
        Board board(QStringLiteral("/v.tif"));
        // Ten pixels to one millimetre. The units in the header titles must change together with
        // the values, which is checked further down.
        if (calibrated)
            QVERIFY(board.image->setCalibration(QStringLiteral("millimeter"), 10.0, 1.0, false));
        ovbRobot* bga = board.add(RobotBGA, QStringLiteral("U1"), 1);
        bga->setPrecision(2, false);
        auto* v = new ovVoid(bga);
        v->setNumber(4);
        v->setRect(10, 20, 5, 7);
        v->setArea(200);
        v->setDiameter(16);
        v->setAreaRatio(0.125);
        v->setDiameterRatio(0.3);
        v->setNG(true);
        v->setNgText(QStringLiteral("too big"));
        bga->addVoid(v);
        QCOMPARE(format()->defectRows(bga), QList<QStringList>({expected}));
        const QStringList header = format()->defectHeaderTitles(board.image.get());
        QCOMPARE(header.at(2), calibrated ? QStringLiteral("X(mm)") : QStringLiteral("X(px)"));
        QCOMPARE(header.at(6), calibrated ? QStringLiteral("Area(mm\u00B2)") : QStringLiteral("Area(px\u00B2)"));
        ovbRobot* rect = board.add(RobotRect, QStringLiteral("R"), 2);
        QVERIFY(format()->defectRows(rect).isEmpty());
    }

    void qfpAreaCellsTellItsLeads_data()
    {
        QTest::addColumn<int>("missing");
        QTest::addColumn<QString>("result");
        QTest::newRow("the template's board") << 0 << QStringLiteral("Good");
        QTest::newRow("four leads missing") << 4 << QStringLiteral("NG");
        QTest::newRow("eight leads missing") << 8 << QStringLiteral("NG");
    }
    // A QFP robot taught on a template and inspected on a board whose leads are all there or
    // partly missing, the workbook read back by a spreadsheet reader: its row tells the area the
    // leads cover on the board (never 0 while leads were found), the area they cover on the
    // template as the target, and the share between them.
    void qfpAreaCellsTellItsLeads()
    {
        QFETCH(int, missing);
        QFETCH(QString, result);
        qfpTest::Package package;
        Pictured templ(package.draw(), QStringLiteral("/t/qfp.tif"), true);
        auto* robot = static_cast<ovb_QFP*>(templ.add(ovRobotFactory::instance()->createRobot(RobotQFP)));
        ovRobotFactory::applyDefaultsOnce(robot);
        const cv::Rect2d r = package.robot();
        robot->setRect(r.x, r.y, r.width, r.height, false);
        robot->setName(QStringLiteral("U7"));
        robot->IsInspectSize = true;
        robot->IsUseAreaRatio = true;
        // The limits are percentages of the target area. They come back in the tolerance cell as
        // (60%~140%), so a change here needs the same change at the end of the test.
        robot->ParaLandAreaMin = {60, 60};
        robot->ParaLandAreaMax = {140, 140};
        // The leads are found on the template first, then the template is inspected, and the robot
        // is cloned only after that, so the copy can carry what was learned here. The count check
        // ensures that the areas below rest on a full set of leads.
        robot->segment();
        const int leads = 4 * package.perSide;
        QCOMPARE(robot->leads.size(), leads);
        QVERIFY(ovbInspection::instance()->inspectRobot(robot, false));

        qfpTest::Package drawn = package;
        drawn.seed = 9;
        // Spreads the missing leads evenly. For k = 0 to 3 the first argument runs from 1 to 4
        // with the second at 2; for k = 4 to 7 it runs through 1 to 4 again with the second at 3.
        // No lead is named twice, so `missing` is the true number.
        for (int k = 0; k < missing; ++k)
            drawn.absent.insert(drawn.index(1 + k % 4, k / 4 + 2));
        Pictured board(drawn.draw(), QStringLiteral("/b/qfp.tif"), false);
        auto* copy = static_cast<ovb_QFP*>(board.add(ovRobotFactory::instance()->cloneRobot(robot)));
        QVERIFY(ovbInspection::instance()->inspectRobot(copy, false));

        chooseItems({0, 7, 18, 19, 20, 21});
        const QString file = ovTest::makeTempFolder(QStringLiteral("qfp")) + QStringLiteral("/qfp.xls");
        QString error;
        QVERIFY2(ovStatistics::instance()->writeExcel({board.image.get()}, file, &error), qPrintable(error));
        bool available = false;
        const QJsonObject o = readWithXlrd(file,
                                           QStringLiteral("import sys, json, xlrd\n"
                                                          "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                                          "print(json.dumps({'rows': [[str(v) for v in s.row_values(r)]"
                                                          " for r in range(s.nrows)]}))\n"),
                                           &available);
        if (!available)
            QSKIP("python3-xlrd is not installed");
        const QJsonArray rows = o["rows"].toArray();
        // Row 0 is the image title, row 1 the header and row 2 the robot's line.
        QVERIFY(rows.size() >= 3);
        QStringList header, cells;
        for (const QJsonValue& v : rows.at(1).toArray())
            header << v.toString();
        for (const QJsonValue& v : rows.at(2).toArray())
            cells << v.toString();
        QCOMPARE(header, QStringList({"NAME", "RESULT", "AREA", "AREA(%)", "AREA(target)", "AREA(tolerance)"}));
        QCOMPARE(cells.value(0), QStringLiteral("U7"));
        QCOMPARE(cells.value(1), result);
        // A lead is drawn 8 x 30 pixels; the thresholds find it to a few pixels.
        const double drawnLead = package.leadWidth * package.leadLength;
        bool ok = false;
        const double area = cells.value(2).toDouble(&ok);
        QVERIFY2(ok, qPrintable(cells.value(2)));
        const double ratio = cells.value(3).toDouble(&ok);
        QVERIFY2(ok, qPrintable(cells.value(3)));
        const double target = cells.value(4).toDouble(&ok);
        QVERIFY2(ok, qPrintable(cells.value(4)));
        // The allowance is 15 percent of the area of all leads, for the target and for the board's
        // area alike, since thresholding moves a lead's edges a little. The board's area is
        // compared with the leads that are left.
        QVERIFY2(std::abs(target - leads * drawnLead) < 0.15 * leads * drawnLead, qPrintable(cells.join('|')));
        QVERIFY2(std::abs(area - (leads - missing) * drawnLead) < 0.15 * leads * drawnLead,
                 qPrintable(cells.join('|')));
        // With 10 leads a side and 4 missing, for instance, this is 100 * 36 / 40 = 90, and a
        // share between 87 and 93 passes. The allowance is narrower than for the areas because
        // edge errors act on both sides of the division.
        const double expected = 100.0 * (leads - missing) / leads;
        QVERIFY2(std::abs(ratio - expected) < 3.0, qPrintable(cells.join('|')));
        // The share must also follow from the two area cells of the same row, taken as whole
        // numbers, so a reader who divides them arrives at the figure shown.
        QVERIFY2(std::abs(ratio - 100.0 * int(area) / int(target)) < 0.01, qPrintable(cells.join('|')));
        QCOMPARE(cells.value(5), QStringLiteral("(60%~140%)"));
    }

    // The sheet as a spreadsheet reader sees it: the cells, the merged path cell, the widths,
    // the bold title font and the borders of the table.
    void xlsReadBack()
    {
        Board board(QStringLiteral("/data/a,b.tif"));
        for (int i = 0; i < 3; ++i)
            board.add(RobotRect, QStringLiteral("R%1").arg(i), i + 1);
        chooseItems({0, 1, 7});
        ovSettings::instance()->setValue(QStringLiteral("MT_Board_Defect_Report_Format_Check_Defect"), true);
        Board second(QStringLiteral("/data/c.tif"));
        ovbRobot* bga = second.add(RobotBGA, QStringLiteral("U1"), 9);
        auto* v = new ovVoid(bga);
        v->setRect(1, 2, 3, 4);
        bga->addVoid(v);

        const QString file = ovTest::makeTempFolder(QStringLiteral("xls")) + QStringLiteral("/out.xls");
        QString error;
        QVERIFY2(ovStatistics::instance()->writeExcel({board.image.get(), second.image.get()}, file, &error),
                 qPrintable(error));
        // xlrd supplies fonts, borders and merged ranges only when the workbook is opened with
        // formatting_info. The helper xf() boils a cell's format down to seven numbers, in the
        // order the comparisons at the end expect.
        const QString script = QStringLiteral(R"(
import sys, json, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = b.sheet_by_index(0)
def xf(r, c):
    x = b.xf_list[s.cell_xf_index(r, c)]
    bd = x.border
    return [int(b.font_list[x.font_index].weight >= 700), bd.left_line_style, bd.right_line_style, bd.top_line_style,
            bd.bottom_line_style, x.alignment.hor_align, x.alignment.vert_align]
out = {"sheets": b.sheet_names(), "rows": [[s.cell_value(r, c) for c in range(s.ncols)] for r in range(s.nrows)],
       "merged": [list(m) for m in s.merged_cells],
       "widths": [s.colinfo_map[c].width for c in range(3)],
       "font": b.font_list[b.xf_list[s.cell_xf_index(1, 0)].font_index].name,
       "fmt": {k: xf(*v) for k, v in {"t0": (1, 0), "t2": (1, 2), "b00": (2, 0), "b12": (3, 2), "b22": (4, 2),
                                    "only": (14, 1)}.items()}}
print(json.dumps(out))
)");
        bool available = false;
        const QJsonObject o = readWithXlrd(file, script, &available);
        if (!available)
            QSKIP("python3-xlrd is not installed");
        QVERIFY(!o.isEmpty());
        QCOMPARE(o["sheets"].toArray(), QJsonArray({"PCB", "Sheet1"}));
        const QJsonArray rows = o["rows"].toArray();
        // The row numbers follow from the layout: title 0, header 1, three robots 2 to 4, two
        // empty rows, then the second image with title 7, header 8 and U1 at 9. Its defect table
        // has its title at 12, its header at 13 and the void at 14. The first image has no voids
        // and gets no such table.
        auto cell = [&rows](int r, int c) { return rows.at(r).toArray().at(c).toString(); };
        QCOMPARE(cell(0, 0), QStringLiteral("Image"));
        QCOMPARE(cell(0, 1), QStringLiteral("/data/a,b.tif"));
        QCOMPARE(cell(1, 2), QStringLiteral("RESULT"));
        QCOMPARE(cell(2, 0), QStringLiteral("R0"));
        QCOMPARE(cell(4, 1), QStringLiteral("3"));
        QCOMPARE(cell(7, 1), QStringLiteral("/data/c.tif")); // two empty rows after three data rows
        QCOMPARE(cell(9, 0), QStringLiteral("U1"));
        QCOMPARE(cell(10, 0), QString()); // two empty rows after the item block
        QCOMPARE(cell(11, 0), QString());
        QCOMPARE(cell(12, 0), QStringLiteral("Defects"));
        QCOMPARE(cell(13, 2), QStringLiteral("X(px)"));
        QCOMPARE(cell(14, 1), QStringLiteral("-1"));
        QCOMPARE(cell(14, 10), QStringLiteral("Good"));
        // xlrd gives a merged range as first row, end row, first column, end column, with the ends
        // not included. [0, 1, 1, 3] is thus row 0, columns 1 and 2: the path spans the rest of
        // the three chosen columns.
        QCOMPARE(o["merged"].toArray(), QJsonArray({QJsonArray({0, 1, 1, 3}), QJsonArray({7, 8, 1, 3})}));
        QCOMPARE(o["widths"].toArray(), QJsonArray({3000, 2000, 2800}));
        QCOMPARE(o["font"].toString(), QStringLiteral("Arial"));
        // In these lists 5 stands on the outer edges of the table, 6 between header and body, and
        // 1 on inner lines. A cell's style thus depends on its place: b00 is an upper left body
        // cell, b22 the lower right one, and "only" is both first and last row of its table, with
        // 6 above and 5 below.
        const QJsonObject fmt = o["fmt"].toObject();
        // bold, left, right, top, bottom, horizontal, vertical
        QCOMPARE(fmt["t0"].toArray(), QJsonArray({1, 5, 1, 5, 6, 2, 0}));
        QCOMPARE(fmt["t2"].toArray(), QJsonArray({1, 1, 5, 5, 6, 2, 0}));
        QCOMPARE(fmt["b00"].toArray(), QJsonArray({0, 5, 1, 6, 1, 2, 0}));
        QCOMPARE(fmt["b12"].toArray(), QJsonArray({0, 1, 5, 1, 1, 2, 1}));
        QCOMPARE(fmt["b22"].toArray(), QJsonArray({0, 1, 5, 1, 5, 2, 1}));
        QCOMPARE(fmt["only"].toArray(), QJsonArray({0, 1, 1, 6, 5, 2, 0}));
    }

    // A row that grows after later rows were started keeps its cells; a literal and an equal
    // text built at run time share one string; alternating literals in one column each keep
    // their own text; a cell written with text and format at once has both.
    void xlsRowsGrowAndTextsRepeat()
    {
        ovXlsWorkbook book;
        // A format refers to its font by the number addFont() returns, so the font is added first.
        const int bold = book.addFormat([&book] {
            ovXlsWorkbook::Format f;
            ovXlsWorkbook::Font font;
            font.weight = 700;
            f.font = book.addFont(font);
            return f;
        }());
        QVERIFY(book.setText(0, 0, 0, QStringLiteral("first")));
        for (int c = 0; c < 5; ++c)
            QVERIFY(book.setText(0, 1, c, QStringLiteral("second %1").arg(c)));
        QVERIFY(book.setText(0, 0, 200, QStringLiteral("far right"))); // row 0 outgrows its room
        // The two literals take turns in one column. Should the writer remember the last text of a
        // column to save a lookup, it must not hand out the wrong one.
        for (int r = 2; r < 8; ++r)
            QVERIFY(book.setText(0, r, 64, r % 2 ? QStringLiteral("odd") : QStringLiteral("even")));
        // Joined at run time, this text has its own memory, so it can be matched with the first
        // cell's text by content but not by address.
        QVERIFY(book.setText(0, 8, 0, QStringLiteral("fi") + QStringLiteral("rst")));
        QVERIFY(book.setCell(0, 9, 3, QStringLiteral("both"), bold));
        // The number after the last format is unknown and the call reports failure, yet the text
        // itself is kept: "9,4" is among the expected cells below.
        QVERIFY(!book.setCell(0, 9, 4, QStringLiteral("bad format"), bold + 1));

        const QString file = ovTest::makeTempFolder(QStringLiteral("xlsgrow")) + QStringLiteral("/grow.xls");
        QString error;
        QVERIFY2(book.save(file, &error), qPrintable(error));
        bool available = false;
        const QJsonObject o = readWithXlrd(file, QStringLiteral(R"(
import sys, json, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = b.sheet_by_index(0)
cells = {"%d,%d" % (r, c): s.cell_value(r, c) for r in range(s.nrows) for c in range(s.ncols) if s.cell_value(r, c)}
weight = b.font_list[b.xf_list[s.cell_xf_index(9, 3)].font_index].weight
print(json.dumps({"cells": cells, "weight": weight}))
)"),
                                           &available);
        if (!available)
            QSKIP("python3-xlrd is not installed");
        const QJsonObject cells = o["cells"].toObject();
        QJsonObject expected{
            {"0,0", "first"}, {"0,200", "far right"}, {"8,0", "first"}, {"9,3", "both"}, {"9,4", "bad format"}};
        for (int c = 0; c < 5; ++c)
            expected.insert(QStringLiteral("1,%1").arg(c), QStringLiteral("second %1").arg(c));
        for (int r = 2; r < 8; ++r)
            expected.insert(QStringLiteral("%1,64").arg(r), r % 2 ? "odd" : "even");
        QCOMPARE(cells, expected);
        // The shared-string table holds "first" once: eleven unique texts.
        const QByteArray stream = book.workbookStream();
        quint32 unique = 0;
        // Walks the stream record by record: two bytes of type, two bytes of length, then the
        // data. 0x00FC is the shared-string table, whose data starts with the total count and then
        // the unique count, hence bytes 8 to 11 from the record's start. If the record is missing,
        // `unique` stays 0 and the comparison fails.
        for (int at = 0; at + 4 <= stream.size();)
        {
            const auto* d = reinterpret_cast<const uchar*>(stream.constData() + at);
            const int id = d[0] | d[1] << 8, size = d[2] | d[3] << 8;
            if (id == 0x00FC)
            {
                unique = quint32(d[8]) | quint32(d[9]) << 8 | quint32(d[10]) << 16 | quint32(d[11]) << 24;
                break;
            }
            at += 4 + size;
        }
        // The texts are "first", five of "second", "far right", "even", "odd", "both" and "bad
        // format": 1 + 5 + 1 + 2 + 1 + 1 = 11.
        QCOMPARE(unique, 11u);
        QCOMPARE(o["weight"].toInt(), 700);
    }

    // Strings past one record's 8,224 bytes continue in further records, also in the middle of a
    // string and with characters beyond Latin-1.
    void xlsLongStrings()
    {
        ovXlsWorkbook book;
        QStringList written;
        // Together these short texts exceed 30,000 characters, so record borders fall at many
        // different places in and between them. The two long ones then need several records each:
        // 9000 characters at two bytes are 18,000 bytes.
        for (int i = 0; i < 1500; ++i)
            written << QStringLiteral("cell %1 with some text").arg(i);
        written << QString(20000, QLatin1Char('x')) + QStringLiteral("\u00E9\u4E2D end");
        written << QString(9000, QChar(0x4E2D));
        for (int i = 0; i < written.size(); ++i)
            QVERIFY(book.setText(0, i, 0, written.at(i)));
        const QString file = ovTest::makeTempFolder(QStringLiteral("xlslong")) + QStringLiteral("/long.xls");
        QString error;
        QVERIFY2(book.save(file, &error), qPrintable(error));
        bool available = false;
        const QJsonObject o = readWithXlrd(file, QStringLiteral(R"(
import sys, json, xlrd
s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
print(json.dumps({"cells": [s.cell_value(r, 0) for r in range(s.nrows)]}))
)"),
                                           &available);
        if (!available)
            QSKIP("python3-xlrd is not installed");
        QJsonArray cells = o["cells"].toArray();
        QCOMPARE(cells.size(), written.size());
        for (int i = 0; i < written.size(); ++i)
            QCOMPARE(cells.at(i).toString(), written.at(i));
    }

    // Rows and columns past the format's limits are refused, and an export that would need them
    // fails with its reason, leaving the earlier file as it was.
    void xlsRowLimit()
    {
        ovXlsWorkbook book;
        // Indexes count from 0, so MaxRows - 1 and column 255 are the last valid cell, while
        // MaxRows and MaxColumns themselves are already outside.
        QVERIFY(book.setText(0, ovXlsWorkbook::MaxRows - 1, 255, QStringLiteral("last")));
        QVERIFY(!book.setText(0, ovXlsWorkbook::MaxRows, 0, QStringLiteral("past")));
        QVERIFY(!book.setText(0, 0, ovXlsWorkbook::MaxColumns, QStringLiteral("past")));
        // Starts inside the sheet but would end at column 250 + 7 - 1 = 256, so the far end of a
        // merge has to be checked as well.
        QVERIFY(!book.merge(0, 0, 250, 1, 7));

        Board board(QStringLiteral("/big.tif"));
        ovbRobot* bga = board.add(RobotBGA, QStringLiteral("U1"), 1);
        // The pins alone would fill a sheet; with title, header and summary the block needs 65536
        // + 3 rows. It fits no sheet, so moving on to a further one can't help and the export has
        // to fail.
        for (int i = 0; i < ovXlsWorkbook::MaxRows; ++i)
            bga->pins().append(new ovPin);
        chooseItems({0});
        const QString file = ovTest::makeTempFolder(QStringLiteral("xlsbig")) + QStringLiteral("/big.xls");
        QVERIFY(ovTest::writeFile(file, "earlier"));
        QString error;
        QVERIFY(!ovStatistics::instance()->writeExcel({board.image.get()}, file, &error));
        QVERIFY(error.contains(QStringLiteral("65536")));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier"));
    }

    // An image block that no longer fits under the last one continues on a further sheet.
    void xlsFurtherSheet()
    {
        Board first(QStringLiteral("/one.tif"));
        Board second(QStringLiteral("/two.tif"));
        for (Board* board : {&first, &second})
        {
            ovbRobot* bga = board->add(RobotBGA, QStringLiteral("U1"), 1);
            // One block takes 40000 pins plus title, header and summary, 40003 rows. It fits a
            // sheet by itself, but two need 80006 and the limit is 65536.
            for (int i = 0; i < 40000; ++i)
                bga->pins().append(new ovPin);
        }
        chooseItems({0});
        const QString file = ovTest::makeTempFolder(QStringLiteral("xlstwo")) + QStringLiteral("/two.xls");
        QString error;
        QVERIFY2(ovStatistics::instance()->writeExcel({first.image.get(), second.image.get()}, file, &error),
                 qPrintable(error));
        bool available = false;
        const QJsonObject o = readWithXlrd(file, QStringLiteral(R"(
import sys, json, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
print(json.dumps({"sheets": b.sheet_names(), "rows": [s.nrows for s in b.sheets()],
                  "first": b.sheet_by_index(1).cell_value(0, 1)}))
)"),
                                           &available);
        if (!available)
            QSKIP("python3-xlrd is not installed");
        // The further sheet takes the first one's name with a number and stands before the empty
        // Sheet1. Cell (0, 1) of it is the second image's path, which shows that the block moved
        // over whole, title included.
        QCOMPARE(o["sheets"].toArray(), QJsonArray({"PCB", "PCB (2)", "Sheet1"}));
        QCOMPARE(o["rows"].toArray(), QJsonArray({40003, 40003, 0}));
        QCOMPARE(o["first"].toString(), QStringLiteral("/two.tif"));
    }

    void compoundDocument_data()
    {
        QTest::addColumn<int>("size");
        // The format keeps streams under 4096 bytes in a separate small-sector area. The writer
        // pads instead, so the stream read back is at least 4096 bytes long and the test compares
        // just its first `size` bytes.
        QTest::newRow("small, padded") << 100;
        QTest::newRow("several sectors") << 70000;
        // 9 MB are 18432 sectors of 512 bytes. At 128 entries per FAT sector they need at least
        // 144 FAT sectors, more than the 109 the header can list, so the DIFAT chain comes into
        // play.
        QTest::newRow("more FAT sectors than the header lists") << 9 * 1024 * 1024;
    }
    void compoundDocument()
    {
        QFETCH(int, size);
        QByteArray stream(size, '\0');
        // i * 131 alone repeats every 256 bytes and would make all sectors alike, hiding a swap.
        // Adding i / 512 shifts the pattern by one from sector to sector. For the largest size the
        // product stays near 1.24e9, within an int.
        for (int i = 0; i < size; ++i)
            stream[i] = char((i * 131 + i / 512) & 0xFF);
        const QByteArray file = ovXlsWorkbook::compoundDocument(stream, QStringLiteral("Workbook"));
        QCOMPARE(file.size() % 512, 0);
        const QByteArray back = streamOfCompoundDocument(file);
        QCOMPARE(back.left(size), stream);
        QVERIFY(back.size() >= 4096);
    }

    void failuresLeaveEarlierFile()
    {
        Board board(QStringLiteral("/a.tif"));
        board.add(RobotRect, QStringLiteral("R"), 1);
        const QString dir = ovTest::makeTempFolder(QStringLiteral("fail"));
        QString error;
        // The folder doesn't exist, so the file can't be created; the writer must return false and
        // give a reason.
        QVERIFY(
            !ovStatistics::instance()->writeCsv({board.image.get()}, dir + QStringLiteral("/no/such/x.csv"), &error));
        QVERIFY(!error.isEmpty());

        const QString file = dir + QStringLiteral("/kept.csv");
        QVERIFY(ovTest::writeFile(file, "earlier"));
        // A progress callback that returns false on its first call stops the export. Both writers
        // are aimed at the same file, so neither may have replaced or emptied it by the time it is
        // read back.
        auto cancel = [](int, int) { return false; };
        QVERIFY(!ovStatistics::instance()->writeCsv({board.image.get()}, file, &error, cancel));
        QVERIFY(!ovStatistics::instance()->writeExcel({board.image.get()}, file, &error, cancel));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier"));
    }

    // A disk that fills while a report is written: the writer says so and the earlier report
    // stays whole (the report is small enough that only the last flush meets the full disk).
    void fullDiskLeavesEarlierFile_data()
    {
        QTest::addColumn<bool>("excel");
        QTest::newRow("csv") << false;
        QTest::newRow("xls") << true;
    }

    void fullDiskLeavesEarlierFile()
    {
        QFETCH(bool, excel);
        Board board(QStringLiteral("/a.tif"));
        board.add(RobotRect, QStringLiteral("R"), 1);
        chooseItems({0, 1, 7});
        const QString file = ovTest::makeTempFolder(QStringLiteral("full")) +
                             (excel ? QStringLiteral("/kept.xls") : QStringLiteral("/kept.csv"));
        QVERIFY(ovTest::writeFile(file, "earlier"));
        QString error;
        // Starts as true so that the check below can pass only if a writer really returned false.
        bool written = true;
        {
            // The limit lasts for this block alone, so that the checks and the reading of the file
            // come after it has ended.
            const FileSizeLimit limit(16);
            written = excel ? ovStatistics::instance()->writeExcel({board.image.get()}, file, &error)
                            : ovStatistics::instance()->writeCsv({board.image.get()}, file, &error);
        }
        QVERIFY(!written);
        QVERIFY(!error.isEmpty());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("earlier"));
        // The folder must hold the earlier report and nothing else: a half-written temporary file
        // left beside it would show up in this list.
        QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
    }

    // The image manager's report generation reaches the writers once they are installed, and
    // answers by the file's ending.
    void generateReport()
    {
        ovReportWidgetManager::installHandOffs();
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        const QString dir = ovTest::makeTempFolder(QStringLiteral("gen"));
        // No image has been loaded into the manager, so the answer is ReportNoImage although the
        // path and its ending are fine.
        QCOMPARE(manager->generateReport(dir + QStringLiteral("/r.csv"), QString()),
                 int(ovCore_ImageManager::ReportNoImage));
    }
};

OV_TEST_MAIN(tst_ResultExport)
#include "tst_resultexport.moc"
