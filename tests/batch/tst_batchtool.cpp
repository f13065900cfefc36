// The batch tool end to end on a fixture folder: the configuration file, template assignment
// and chips (the "Apply:" choice on rows clicked in the table, 16-bit boards matched to their
// 16-bit template), a folder run on workers (verdicts, Match column, counters), the record file
// and its accuracy report, Stop, pictures that cannot be judged, and the memory a long run holds.
#include "batchFixture.h"
#include "ovFifoWatch.h"
#include "ovFileSizeLimit.h"
#include "ovLogCatcher.h"
#include "ovPictureGate.h"
#include "ovPoolGate.h"
#include "ovTestSupport.h"

#include <QFileSystemModel>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QTreeView>

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "board/batch/ovbBatchConfig.h"
#include "board/batch/ovbBatchRun.h"
#include "board/batch/ovbDialog_BatchTool.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "image/ovImage.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QTranslator>

#include <memory>

namespace {
QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

int residentKB()
{
    const QString status = readText(QStringLiteral("/proc/self/status"));
    for (const QString& line : status.split(QLatin1Char('\n')))
    {
        if (line.startsWith(QLatin1String("VmRSS:")))
            return line.mid(6).trimmed().split(QLatin1Char(' ')).first().toInt();
    }
    return 0;
}

void selectRows(ovbDialog_BatchTool& dlg, QItemSelectionModel* selection, const QList<int>& rows)
{
    selection->clearSelection();
    for (int r : rows)
        selection->select(selection->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    Q_UNUSED(dlg);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct ErrorLines : QObject
{
    QStringList lines;
    ErrorLines()
    {
        connect(ovLog::instance(), &ovLog::sigShowLogInfo, this, [this](const QString& text, int level) {
            if (level == 2)
                lines << text;
        });
    }
    bool names(const QString& file) const
    {
        for (const QString& line : lines)
            if (line.contains(file) && line.contains(QLatin1String("could not be saved")))
                return true;
        return false;
    }
};

QString cell(QStandardItemModel* model, int row, int column)
{
    return model->index(row, column).data().toString();
}
} // namespace

class tst_batchtool : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void folderImagesAreComparedLiterally_data();
    void folderImagesAreComparedLiterally();
    void chipValues_data();
    void chipValues();
    void recordFileAndReport();
    void recordGroupsSurviveTheIniFile();
    void folderRunWritesConfigRecordAndReport();
    void stopGivesIncomplete();
    void picturesThatCannotBeJudgedNeverMatch_data();
    void picturesThatCannotBeJudgedNeverMatch();
    void recordRatesAddUpToTheWhole_data();
    void recordRatesAddUpToTheWhole();
    void longRunHoldsBoundedMemory();
    void unreadablePicturesSayWhy_data();
    void unreadablePicturesSayWhy();
    void autoConfAssignsOnWorkers();
    void autoConfThenInspectTellsWhatWasNotJudged_data();
    void autoConfThenInspectTellsWhatWasNotJudged();
    void removeConfigForgetsTheFile();
    void saveNames_data();
    void saveNames();
    void opensAtHomeWithoutPlaceholder();
    void applyChoiceSetsTheClickedRows();
    void followsALiveChangeOfLanguage_data();
    void followsALiveChangeOfLanguage();
    void fullDiskKeepsTheToolFiles();
    void largePreviewFollowsTheLastChoice();
    // Registers a second template: kept last so the others see only the first.
    void sixteenBitBoardsMatchTheirTemplate();

private:
    QString makeFolder(int boards);
    ovImage* m_template = nullptr;
    pcbTest::Layout m_layout;
};

// A large picture chosen in the list after a run (its picture let go since) is drawn, and its
// preview scaled, beside the window: the window turns while either is held, the preview shows only
// the picture chosen last, with the pixels the window's own scaling gave it.
void tst_batchtool::largePreviewFollowsTheLastChoice()
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("large"));
    const QStringList names{QStringLiteral("wide0.tif"), QStringLiteral("wide1.tif")};
    QStringList paths;
    for (int i = 0; i < names.size(); ++i)
        paths << ovTest::writeLargePicture(folder, names.at(i), 2100, CV_16UC1, quint64(40 + i));
    QVERIFY(!paths.contains(QString()));
    {
        QSettings zoo(QDir(folder).filePath(QStringLiteral("zoo.ini")), QSettings::IniFormat);
        for (const QString& name : names)
            zoo.setValue(name + QStringLiteral("/Template"), QStringLiteral("BoardT"));
    }
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> loaded = manager->importImageFiles(paths, false, true);
    QCOMPARE(loaded.size(), 2);
    // The preview as the window's thread made it: the picture drawn there and scaled there.
    QList<QImage> expected;
    for (ovImage* image : loaded)
    {
        expected << image->pixmap().scaled(200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
        image->releasePicture();
        QVERIFY(!image->isDisplayReady());
    }
    const auto preview = [](ovbDialog_BatchTool& dlg) {
        QList<QImage> shown;
        for (QGraphicsItem* item : dlg.findChild<QGraphicsView*>(QStringLiteral("gv_image"))->scene()->items())
            if (auto* picture = dynamic_cast<QGraphicsPixmapItem*>(item))
                shown << picture->pixmap().toImage();
        return shown;
    };
    ovbDialog_BatchTool dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.selectFolder(folder);
    auto* table = dlg.findChild<QTableView*>(QStringLiteral("tv_image"));
    QVERIFY(table);
    const auto click = [&](const QString& name) {
        const QList<QStandardItem*> found = dlg.images()->findItems(name, Qt::MatchExactly, 0);
        QCOMPARE(found.size(), 1);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(found.first()->index()).center());
    };

    // Both chosen while the picture thread is held: nothing is drawn here meanwhile.
    ovCore_PictureShowing* showing = ovCore_PictureShowing::instance();
    {
        ovTest::PictureGate gate;
        QVERIFY(gate.hold());
        click(names.at(0));
        click(names.at(1));
        ovTest::windowKeepsTurning();
        QVERIFY(preview(dlg).isEmpty());
        QVERIFY(!loaded.at(0)->isDisplayReady());
        QVERIFY(!loaded.at(1)->isDisplayReady());
    }
    QTRY_COMPARE(preview(dlg).size(), 1);
    QCOMPARE(preview(dlg).first(), expected.at(1));
    QTRY_VERIFY(!showing->isShowing());
    QCOMPARE(manager->processingImage(), loaded.at(1));
    QVERIFY(!loaded.at(0)->isDisplayReady());

    // The first chosen again while the workers are held: its picture is drawn on the picture
    // thread, its preview waits for the workers, the window turns meanwhile.
    {
        ovTest::PoolGate gate;
        QVERIFY(gate.hold());
        click(names.at(0));
        QTRY_VERIFY(loaded.at(0)->isDisplayReady());
        ovTest::windowKeepsTurning();
        QVERIFY(preview(dlg).isEmpty());
    }
    QTRY_COMPARE(preview(dlg).size(), 1);
    QCOMPARE(preview(dlg).first(), expected.at(0));
    for (ovImage* image : loaded)
        manager->slotRemoveVImage(image);
}

void tst_batchtool::initTestCase()
{
    qRegisterMetaType<ovImage*>("ovImage*");
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    m_layout = pcbTest::smallBoard();
    m_template = batchTest::makeTemplate(m_layout, QStringLiteral("BoardT"));
}

// Boards board00.png.. (land 2 left out of board01), the template's picture and XML beside them.
QString tst_batchtool::makeFolder(int boards)
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("lot"));
    for (int i = 0; i < boards; ++i)
    {
        const QString path = QDir(folder).filePath(QStringLiteral("board%1.png").arg(i, 2, 10, QLatin1Char('0')));
        if (!batchTest::writeBoard(path, m_layout, i == 1 ? std::vector<int>{2} : std::vector<int>{}, 1.0 + 0.5 * i))
            return QString();
    }
    ovTest::writeFile(QDir(folder).filePath(QStringLiteral("BoardT.png")), QByteArray("x"));
    ovTest::writeFile(QDir(folder).filePath(QStringLiteral("BoardT.xml")), QByteArray("<x/>"));
    return folder;
}

void tst_batchtool::folderImagesAreComparedLiterally_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("template source left out, any case")
        << QStringList{"Board_A.xml", "Board_A.bmp", "board_a.tif", "img1.png", "notes.txt"} << QStringList{"img1.png"};
    // A name with pattern characters is a name: "a+b" leaves out a+b.png and keeps aab.png.
    QTest::newRow("no pattern matching") << QStringList{"a+b.xml", "a+b.png", "aab.png"} << QStringList{"aab.png"};
    QTest::newRow("suffix case") << QStringList{"X1.PNG", "x2.Tiff", "x3.jpeg"} << QStringList{"X1.PNG", "x2.Tiff"};
    QTest::newRow("dots") << QStringList{"t.v2.xml", "t.bmp", "t.v3.png", "u.v2.png"} << QStringList{"u.v2.png"};
}

void tst_batchtool::folderImagesAreComparedLiterally()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("names"));
    for (const QString& f : files)
        QVERIFY(ovTest::writeFile(QDir(folder).filePath(f), QByteArray("x")));
    QCOMPARE(ovbBatch::folderImages(folder), expected);
}

void tst_batchtool::chipValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("agrees");
    QTest::newRow("good good") << "KardoRectangle;Good;Good" << true;
    QTest::newRow("ng ng") << "KardoBGA;NG;NG" << true;
    QTest::newRow("good unknown") << "KardoBGA;Good;Unknown" << false;
    QTest::newRow("two fields") << "KardoBGA;Good" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("four fields") << "KardoBGA;Good;Good;x" << false;
}

void tst_batchtool::chipValues()
{
    QFETCH(QString, value);
    QFETCH(bool, agrees);
    QCOMPARE(ovbBatch::chipValueAgrees(value), agrees);
}

void tst_batchtool::recordFileAndReport()
{
    const QString path =
        QDir(ovTest::makeTempFolder(QStringLiteral("rec"))).filePath(QStringLiteral("BatchRecord.ini"));
    const QDateTime when(QDate(2026, 3, 2), QTime(10, 11, 12));
    ovbBatch::Counters c;
    c.total[QStringLiteral("A")] = 10;
    c.matched[QStringLiteral("A")] = 9;
    c.expectedNg[QStringLiteral("A")] = 2;
    c.overkill[QStringLiteral("A")] = 1;
    c.total[QStringLiteral("KardoRectangleLong")] = 2;
    c.matched[QStringLiteral("KardoRectangleLong")] = 1;
    c.underkill[QStringLiteral("KardoRectangleLong")] = 1;
    c.total[QStringLiteral("Old")] = 1;
    {
        QSettings records(path, QSettings::IniFormat);
        ovbBatch::writeFolderRecord(records, QStringLiteral("/lots/lot1"), c, true, when);
        records.setValue(QStringLiteral("\\lots\\lot1/Comments"), QStringLiteral("first lot"));
        // The second record of the folder keeps the comments and drops the type it lacks now.
        c.total.remove(QStringLiteral("Old"));
        const double accuracy = ovbBatch::writeFolderRecord(records, QStringLiteral("/lots/lot1"), c, false, when);
        // Each type weighs the same: (0.9 + 0.5) / 2, not 10 / 12.
        QCOMPARE(ovbBatch::accuracyText(accuracy), QStringLiteral("70%"));
        QCOMPARE(ovbBatch::accuracyText(ovbBatch::recordAccuracy(records, QStringLiteral("\\lots\\lot1"))),
                 QStringLiteral("70%"));
    }
    QCOMPARE(readText(path), QStringLiteral("[%5Clots%5Clot1]\n"
                                            "A=\"9;10;2;1;0\"\n"
                                            "Comments=first lot\n"
                                            "Inspection=Incomplete\n"
                                            "KardoRectangleLong=\"1;2;0;0;1\"\n"
                                            "Time=2026-03-02T10:11:12\n"));

    QSettings records(path, QSettings::IniFormat);
    const QString report = ovbBatch::accuracyReport(records, {QStringLiteral("/lots/lot1")});
    QCOMPARE(report, QStringLiteral("/lots/lot1\n"
                                    "A              : matched=   9, total=  10, NG=  2, accuracy=    90%\n"
                                    "KardoRectangleLong: matched=   1, total=   2, NG=  0, accuracy=    50%\n"
                                    "\n\n-------------------------------------------------------------\n\n"
                                    "A              : matched=   9, total=  10, NG=  2, accuracy=    90%\n"
                                    "                overkill=    10%, underkill=     0%\n\n"
                                    "KardoRectangleLong: matched=   1, total=   2, NG=  0, accuracy=    50%\n"
                                    "                overkill=     0%, underkill=    50%\n\n"
                                    "\n------------- total accuracy 70%-----------------\n\n\n"));
    // No type line: no report at all.
    QCOMPARE(ovbBatch::accuracyReport(records, {QStringLiteral("/nowhere")}), QString());
}

void tst_batchtool::recordGroupsSurviveTheIniFile()
{
    const QString path = QDir(ovTest::makeTempFolder(QStringLiteral("ini"))).filePath(QStringLiteral("r.ini"));
    const QStringList folders{QStringLiteral("/home/op/lots/lot 1"), QStringLiteral("D:/lots/lot1"),
                              QStringLiteral("/a/b:c/d")};
    {
        QSettings s(path, QSettings::IniFormat);
        for (const QString& f : folders)
            s.setValue(ovbBatch::recordGroup(f) + QStringLiteral("/Time"), f);
    }
    QSettings s(path, QSettings::IniFormat);
    QStringList back;
    for (const QString& g : s.childGroups())
    {
        back << ovbBatch::recordFolder(g);
        QCOMPARE(s.value(g + QStringLiteral("/Time")).toString(), ovbBatch::recordFolder(g));
    }
    QStringList sorted = folders;
    sorted.sort();
    back.sort();
    QCOMPARE(back, sorted);
    // Records written with "\" paths read back as the same folder.
    QCOMPARE(ovbBatch::recordGroup(QStringLiteral("D:\\lots\\lot1")), QStringLiteral("D:\\lots\\lot1"));
}

void tst_batchtool::folderRunWritesConfigRecordAndReport()
{
    const QString folder = makeFolder(3);
    QVERIFY(!folder.isEmpty());
    ovbDialog_BatchTool dlg;
    dlg.selectFolder(folder);
    QCOMPARE(dlg.configLabel(), QStringLiteral("No configure file"));
    dlg.createConfiguration(false);
    QCOMPARE(dlg.images()->rowCount(), 3);
    const QString zoo = QDir(folder).filePath(QStringLiteral("zoo.ini"));
    dlg.configuration()->sync();
    QString expectedNew;
    for (int i = 0; i < 3; ++i)
        expectedNew += QStringLiteral("[board%1.png]\nChips=\nPath=%2\nTemplate=NotDecided\n\n")
                           .arg(i, 2, 10, QLatin1Char('0'))
                           .arg(folder);
    expectedNew.chop(1);
    QCOMPARE(readText(zoo), expectedNew);

    // All three take the template; board01 lacks land R2 (the second twin): the user expects NG
    // there. On board02 the user expects the unnamed land NG, which it is not (underkill).
    selectRows(dlg, dlg.imageSelectionModel(), {0, 1, 2});
    dlg.slotApplyTemplate(QStringLiteral("BoardT"));
    QCOMPARE(dlg.chips()->rowCount(), 5);
    QStringList names;
    for (int r = 0; r < 5; ++r)
        names << cell(dlg.chips(), r, 0);
    QCOMPARE(names, (QStringList{"U1", "R1", "R2#3", "R2#4", "#5"}));
    // Selecting a picture lists its chips as the file orders them.
    selectRows(dlg, dlg.imageSelectionModel(), {1});
    selectRows(dlg, dlg.chipSelectionModel(), {dlg.chips()->findItems("R2#4").first()->row()});
    dlg.slotSetChipAsNG();
    selectRows(dlg, dlg.imageSelectionModel(), {2});
    QCOMPARE(cell(dlg.chips(), 0, 0), QStringLiteral("#5"));
    selectRows(dlg, dlg.chipSelectionModel(), {0});
    dlg.slotSetChipAsNG();
    // Expected NG and not judged yet: nothing disagrees, nothing is red.
    selectRows(dlg, dlg.imageSelectionModel(), {1});
    selectRows(dlg, dlg.imageSelectionModel(), {2});
    QCOMPARE(cell(dlg.chips(), 0, 2), QStringLiteral("NG"));
    QCOMPARE(cell(dlg.chips(), 0, 3), QStringLiteral("Unknown"));
    for (int r = 0; r < 5; ++r)
        QVERIFY(dlg.chips()->item(r, 0)->data(Qt::BackgroundRole).isNull());
    dlg.configuration()->sync();
    // Values holding ";" are quoted by the INI format.
    const QString chips = QStringLiteral("Chip_%23%1=\"KardoRectangle;%2;Unknown\"\n"
                                         "Chip_R1=\"KardoRectangle;Good;Unknown\"\n"
                                         "Chip_R2%233=\"KardoRectangle;Good;Unknown\"\n"
                                         "Chip_R2%234=\"KardoRectangle;%3;Unknown\"\n"
                                         "Chip_U1=\"KardoBGA;Good;Unknown\"\n");
    QString expectedChips;
    expectedChips += QStringLiteral("[board00.png]\n") + chips.arg(5).arg("Good", "Good") +
                     QStringLiteral("Chips=\nPath=%1\nTemplate=BoardT\n\n").arg(folder);
    expectedChips += QStringLiteral("[board01.png]\n") + chips.arg(5).arg("Good", "NG") +
                     QStringLiteral("Chips=\nPath=%1\nTemplate=BoardT\n\n").arg(folder);
    expectedChips += QStringLiteral("[board02.png]\n") + chips.arg(5).arg("NG", "Good") +
                     QStringLiteral("Chips=\nPath=%1\nTemplate=BoardT\n").arg(folder);
    QCOMPARE(readText(zoo).split('\n'), expectedChips.split('\n'));

    QSignalSpy finished(&dlg, &ovbDialog_BatchTool::sigRunFinished);
    dlg.slotInspectCurrentDir();
    QVERIFY(dlg.isRunning());
    QVERIFY(finished.wait(120000));
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(cell(dlg.images(), 0, 2), QStringLiteral("Match"));
    QCOMPARE(cell(dlg.images(), 1, 2), QStringLiteral("Match"));
    QCOMPARE(cell(dlg.images(), 2, 2), QStringLiteral("NotMatch"));
    QVERIFY(cell(dlg.images(), 2, 4).endsWith(QLatin1String("ms")));
    // The chip table shows the last picture: the unnamed land judged Good against NG, in red.
    QCOMPARE(cell(dlg.chips(), 0, 3), QStringLiteral("Good"));
    QCOMPARE(dlg.chips()->item(0, 0)->background().color(), QColor(Qt::red));
    for (int r = 1; r < 5; ++r)
        QVERIFY(dlg.chips()->item(r, 0)->data(Qt::BackgroundRole).isNull());
    // The run judges but never writes its verdicts into the configuration.
    QCOMPARE(readText(zoo), expectedChips);

    const ovbBatch::Counters& c = dlg.counters();
    QCOMPARE(c.total.value("KardoBGA"), 3);
    QCOMPARE(c.total.value("KardoRectangle"), 12);
    QCOMPARE(c.matched.value("KardoRectangle"), 11);
    QCOMPARE(c.expectedNg.value("KardoRectangle"), 2);
    QCOMPARE(c.underkill.value("KardoRectangle"), 1);
    QCOMPARE(c.overkill.value("KardoRectangle"), 0);

    dlg.recordFile()->sync();
    const QString recordText = readText(dlg.recordFile()->fileName());
    const QString group = QStringLiteral("[") + QString(ovbBatch::recordGroup(folder)).replace("\\", "%5C") + "]";
    QVERIFY2(
        recordText.contains(group + QStringLiteral("\nComments=\nInspection=Complete\n"
                                                   "KardoBGA=\"3;3;0;0;0\"\nKardoRectangle=\"11;12;2;0;1\"\nTime=")),
        qPrintable(recordText));
    QCOMPARE(cell(dlg.recordTable(), dlg.recordTable()->rowCount() - 1, 0), folder);
    // The record table's view sees the new row.
    auto* recordView = dlg.findChild<QTableView*>(QStringLiteral("tv_record"));
    QVERIFY(recordView);
    QCOMPARE(recordView->verticalHeader()->count(), dlg.recordTable()->rowCount());
    QCOMPARE(cell(dlg.recordTable(), dlg.recordTable()->rowCount() - 1, 1), QStringLiteral("95.8333%"));
    QCOMPARE(dlg.reportText(),
             folder + QStringLiteral("\n"
                                     "KardoBGA       : matched=   3, total=   3, NG=  0, accuracy=   100%\n"
                                     "KardoRectangle : matched=  11, total=  12, NG=  2, accuracy= 91.67%\n"
                                     "\n\n-------------------------------------------------------------\n\n"
                                     "KardoBGA       : matched=   3, total=   3, NG=  0, accuracy=   100%\n"
                                     "                overkill=     0%, underkill=     0%\n\n"
                                     "KardoRectangle : matched=  11, total=  12, NG=  2, accuracy= 91.67%\n"
                                     "                overkill=     0%, underkill= 8.333%\n\n"
                                     "\n------------- total accuracy 95.8333%-----------------\n\n\n"));
    // Only the last picture stays loaded.
    int loaded = 0;
    for (ovImage* image : ovCore_ImageManager::instance()->allImages())
        loaded += image->fullPath().startsWith(folder) ? 1 : 0;
    QCOMPARE(loaded, 1);

    // A picture chosen again after the run shows what the run found for its chips, red where
    // that disagrees with what the user expects: as its Match cell says.
    for (int image : {0, 1, 2, 1})
    {
        selectRows(dlg, dlg.imageSelectionModel(), {image});
        QStringList verdicts, red;
        for (int r = 0; r < dlg.chips()->rowCount(); ++r)
        {
            verdicts << cell(dlg.chips(), r, 0) + QLatin1Char('=') + cell(dlg.chips(), r, 3);
            if (!dlg.chips()->item(r, 0)->data(Qt::BackgroundRole).isNull())
                red << cell(dlg.chips(), r, 0);
        }
        const QString lacking = image == 1 ? QStringLiteral("NG") : QStringLiteral("Good");
        QCOMPARE(verdicts, (QStringList{"#5=Good", "R1=Good", "R2#3=Good", "R2#4=" + lacking, "U1=Good"}));
        QCOMPARE(red, image == 2 ? QStringList{"#5"} : QStringList());
        QCOMPARE(cell(dlg.images(), image, 2), red.isEmpty() ? QStringLiteral("Match") : QStringLiteral("NotMatch"));
    }
    // The folder chosen again reads the same; a new window, which has judged nothing, tells no
    // match either way for pictures whose chips have no verdict yet.
    dlg.selectFolder(QFileInfo(folder).absolutePath());
    dlg.selectFolder(folder);
    QCOMPARE(dlg.images()->rowCount(), 3);
    QCOMPARE((QStringList{cell(dlg.images(), 0, 2), cell(dlg.images(), 1, 2), cell(dlg.images(), 2, 2)}),
             (QStringList{"Match", "Match", "NotMatch"}));
    ovbDialog_BatchTool fresh;
    fresh.selectFolder(folder);
    QCOMPARE(fresh.images()->rowCount(), 3);
    QCOMPARE((QStringList{cell(fresh.images(), 0, 2), cell(fresh.images(), 1, 2), cell(fresh.images(), 2, 2)}),
             (QStringList{"", "", ""}));
}

void tst_batchtool::stopGivesIncomplete()
{
    const QString folder = makeFolder(5);
    ovbDialog_BatchTool dlg;
    dlg.selectFolder(folder);
    dlg.createConfiguration(false);
    selectRows(dlg, dlg.imageSelectionModel(), {0, 1, 2, 3, 4});
    dlg.slotApplyTemplate(QStringLiteral("BoardT"));
    // The second picture is being judged when Stop comes: it is finished, no other begins.
    ovbBatchRun* run = dlg.findChild<ovbBatchRun*>();
    QVERIFY(run);
    int started = 0;
    connect(run, &ovbBatchRun::sigImageStarted, &dlg, [&](int, ovImage*) {
        if (++started == 2)
            dlg.slotStopInspection();
    });
    for (int r = 0; r < 5; ++r)
        dlg.images()->item(r, 2)->setText(QStringLiteral("before"));
    QSignalSpy finished(&dlg, &ovbDialog_BatchTool::sigRunFinished);
    dlg.slotInspectCurrentDir();
    QVERIFY(finished.wait(120000));
    QCOMPARE(finished.first().first().toBool(), false);
    QCOMPARE(started, 2);
    QCOMPARE(cell(dlg.images(), 0, 2), QStringLiteral("Match"));
    QCOMPARE(cell(dlg.images(), 1, 2), QStringLiteral("NotMatch")); // land R2 left out, expected Good
    for (int r = 2; r < 5; ++r)
        QCOMPARE(cell(dlg.images(), r, 2), QStringLiteral("before"));
    dlg.recordFile()->sync();
    QSettings records(dlg.recordFile()->fileName(), QSettings::IniFormat);
    QCOMPARE(records.value(ovbBatch::recordGroup(folder) + QStringLiteral("/Inspection")).toString(),
             QStringLiteral("Incomplete"));
    QCOMPARE(records.value(ovbBatch::recordGroup(folder) + QStringLiteral("/KardoBGA")).toString(),
             QStringLiteral("2;2;0;0;0"));
    QVERIFY(!dlg.isRunning());
}

void tst_batchtool::picturesThatCannotBeJudgedNeverMatch_data()
{
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QByteArray>("picture");
    QTest::newRow("template not open") << "NoSuchTemplate" << QByteArray();
    QTest::newRow("unreadable picture") << "BoardT" << QByteArray("not a png");
    QTest::newRow("size differs") << "BoardT" << QByteArray("small");
}

void tst_batchtool::picturesThatCannotBeJudgedNeverMatch()
{
    QFETCH(QString, templateName);
    QFETCH(QByteArray, picture);
    const QString folder = makeFolder(1);
    const QString path = QDir(folder).filePath(QStringLiteral("board00.png"));
    if (picture == "small")
        QVERIFY(cv::imwrite(path.toStdString(), pcbTest::templateView(m_layout)(cv::Rect(0, 0, 200, 200))));
    else if (!picture.isEmpty())
        QVERIFY(ovTest::writeFile(path, picture));

    // The image group holds only agreeing chips: a loose rule would call it a match.
    {
        QSettings zoo(QDir(folder).filePath(QStringLiteral("zoo.ini")), QSettings::IniFormat);
        zoo.beginGroup(QStringLiteral("board00.png"));
        zoo.setValue(QStringLiteral("Template"), templateName);
        zoo.setValue(QStringLiteral("Chip_U1"), QStringLiteral("KardoBGA;Good;Good"));
        zoo.setValue(QStringLiteral("Chip_R1"), QStringLiteral("KardoRectangle;NG;NG"));
        zoo.endGroup();
    }
    ovbDialog_BatchTool dlg;
    dlg.selectFolder(folder);
    QCOMPARE(dlg.configLabel(), QStringLiteral("Found configure file"));
    QCOMPARE(cell(dlg.images(), 0, 2), QStringLiteral("Match"));
    QSignalSpy finished(&dlg, &ovbDialog_BatchTool::sigRunFinished);
    dlg.slotInspectCurrentDir();
    QVERIFY(finished.wait(60000));
    QCOMPARE(cell(dlg.images(), 0, 2), QStringLiteral("NotMatch"));
    const ovbBatch::Counters& c = dlg.counters();
    QCOMPARE(c.total.value("KardoBGA"), 1);
    QCOMPARE(c.total.value("KardoRectangle"), 1);
    // Rejected whole, as a line is told: the chip expected Good is overkill, the one expected NG
    // is what the board was judged; the counts add up to the whole.
    QCOMPARE(c.matched.value("KardoBGA"), 0);
    QCOMPARE(c.overkill.value("KardoBGA"), 1);
    QCOMPARE(c.matched.value("KardoRectangle"), 1);
    QCOMPARE(c.overkill.value("KardoRectangle"), 0);
    QCOMPARE(c.underkill.value("KardoRectangle"), 0);
    QCOMPARE(c.expectedNg.value("KardoRectangle"), 1);
}

void tst_batchtool::recordRatesAddUpToTheWhole_data()
{
    QTest::addColumn<QString>("missingLandExpected");
    QTest::addColumn<bool>("chipLeftOut");
    QTest::addColumn<QList<int>>("bga");  // matched, total, expected NG, overkill, underkill
    QTest::addColumn<QList<int>>("land"); // the same for the lands
    // board00 good, board01 without land R2#4, board02 of another size than its template
    // (judged NG as an alignment error), every chip expected Good unless the row says.
    QTest::newRow("missing land expected NG")
        << "NG" << false << QList<int>{2, 3, 0, 1, 0} << QList<int>{8, 12, 1, 4, 0};
    QTest::newRow("missing land expected Good")
        << "Good" << false << QList<int>{2, 3, 0, 1, 0} << QList<int>{7, 12, 0, 5, 0};
    // A robot of the template the configuration holds no chip for: expected Good.
    QTest::newRow("a robot without its chip")
        << "NG" << true << QList<int>{2, 3, 0, 1, 0} << QList<int>{8, 12, 1, 4, 0};
}

// A folder with a board that cannot be aligned, a board with a land missing and a good board: the
// record counts every robot once, as matched, overkill or underkill, and the report's rates of
// every type add up to 100 %.
void tst_batchtool::recordRatesAddUpToTheWhole()
{
    QFETCH(QString, missingLandExpected);
    QFETCH(bool, chipLeftOut);
    QFETCH(QList<int>, bga);
    QFETCH(QList<int>, land);
    const QString folder = makeFolder(3);
    QVERIFY(!folder.isEmpty());
    QVERIFY(cv::imwrite(QDir(folder).filePath(QStringLiteral("board02.png")).toStdString(),
                        pcbTest::templateView(m_layout)(cv::Rect(0, 0, 200, 200))));
    ovbDialog_BatchTool dlg;
    dlg.selectFolder(folder);
    dlg.createConfiguration(false);
    selectRows(dlg, dlg.imageSelectionModel(), {0, 1, 2});
    dlg.slotApplyTemplate(QStringLiteral("BoardT"));
    {
        QSettings& zoo = *dlg.configuration();
        zoo.setValue(QStringLiteral("board01.png/Chip_R2#4"), "KardoRectangle;" + missingLandExpected + ";Unknown");
        if (chipLeftOut)
            zoo.remove(QStringLiteral("board00.png/Chip_R1"));
        zoo.sync();
    }
    QSignalSpy finished(&dlg, &ovbDialog_BatchTool::sigRunFinished);
    dlg.slotInspectCurrentDir();
    QVERIFY(finished.wait(120000));
    QCOMPARE(cell(dlg.images(), 2, 2), QStringLiteral("NotMatch"));

    dlg.recordFile()->sync();
    QSettings records(dlg.recordFile()->fileName(), QSettings::IniFormat);
    const QString group = ovbBatch::recordGroup(folder) + QLatin1Char('/');
    auto fields = [](const QList<int>& counts) {
        QStringList texts;
        for (int n : counts)
            texts << QString::number(n);
        return texts.join(QLatin1Char(';'));
    };
    QCOMPARE(records.value(group + QStringLiteral("KardoBGA")).toString(), fields(bga));
    QCOMPARE(records.value(group + QStringLiteral("KardoRectangle")).toString(), fields(land));
    for (const QList<int>& counts : {bga, land})
        QCOMPARE(counts.at(0) + counts.at(3) + counts.at(4), counts.at(1));

    // What the status shows: per type accuracy, overkill and underkill, which make 100 %.
    const QString report = dlg.reportText();
    const QRegularExpression rates(QStringLiteral("accuracy=\\s*([0-9.]+)%\\n\\s*overkill=\\s*([0-9.]+)%, "
                                                  "underkill=\\s*([0-9.]+)%"));
    int types = 0;
    for (auto it = rates.globalMatch(report); it.hasNext(); ++types)
    {
        const QRegularExpressionMatch m = it.next();
        const double sum = m.captured(1).toDouble() + m.captured(2).toDouble() + m.captured(3).toDouble();
        QVERIFY2(qAbs(sum - 100.0) < 0.02, qPrintable(report));
    }
    QCOMPARE(types, 2);
}

void tst_batchtool::unreadablePicturesSayWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // What the user must read about the file: the reader's cause, not only that it failed.
    QTest::addColumn<QString>("cause");
    const QByteArray png = ovTest::encoded(".png", pcbTest::boardView(m_layout, 1.0, cv::Point2d(4.0, -3.0)));
    const QByteArray bmp = ovTest::encoded(".bmp", pcbTest::boardView(m_layout, 1.0, cv::Point2d(4.0, -3.0)));
    QTest::newRow("cut PNG") << "board01.png" << png.left(png.size() * 6 / 10) << "the file is damaged";
    QTest::newRow("truncated BMP") << "board01.bmp" << bmp.left(bmp.size() / 2) << "the file is damaged";
    for (const ovTest::DamagedPicture& damaged : ovTest::damagedPictures())
        if (damaged.name.startsWith(QLatin1String("grey-")) || damaged.name.endsWith(QLatin1String(".png")) ||
            damaged.name == QLatin1String("short-strip-16.tif"))
            QTest::newRow(qPrintable(damaged.name))
                << QStringLiteral("board01.") + QFileInfo(damaged.name).suffix() << damaged.bytes
                << QStringLiteral("the file is damaged: ") + damaged.reason;
    QTest::newRow("FIFO") << "board01.png" << QByteArray("fifo") << "not a regular file";
    QTest::newRow("missing") << "board01.png" << QByteArray() << "does not exist";
}

// A damaged file chosen in the batch table after a sound one: the preview shows no picture under
// the damaged file's name but says it cannot be read and why; the table marks the row with the
// cause. A run over a table where the file was never chosen finds it unreadable and marks it the
// same way, and counts it as NotMatch.
void tst_batchtool::unreadablePicturesSayWhy()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, cause);
    const QString folder = makeFolder(1);
    const QString path = QDir(folder).filePath(name);
    std::unique_ptr<FifoWatch> fifo;
    if (bytes == "fifo")
    {
        fifo = std::make_unique<FifoWatch>(path);
        QVERIFY(fifo->isMade());
    }
    else if (!bytes.isEmpty())
        QVERIFY(ovTest::writeFile(path, bytes));
    {
        QSettings zoo(QDir(folder).filePath(QStringLiteral("zoo.ini")), QSettings::IniFormat);
        for (const QString& picture : {QStringLiteral("board00.png"), name})
        {
            zoo.beginGroup(picture);
            zoo.setValue(QStringLiteral("Template"), QStringLiteral("BoardT"));
            zoo.setValue(QStringLiteral("Chip_U1"), QStringLiteral("KardoBGA;Good;Unknown"));
            zoo.endGroup();
        }
    }
    const auto rowOf = [](ovbDialog_BatchTool& dlg, const QString& picture) {
        const QList<QStandardItem*> found = dlg.images()->findItems(picture, Qt::MatchExactly, 0);
        return found.size() == 1 ? found.first()->row() : -1;
    };
    const auto previewText = [](ovbDialog_BatchTool& dlg) {
        QString text;
        for (QGraphicsItem* item : dlg.findChild<QGraphicsView*>(QStringLiteral("gv_image"))->scene()->items())
            if (auto* shown = dynamic_cast<QGraphicsTextItem*>(item))
                text += shown->toPlainText();
        return text;
    };
    const auto previewPictures = [](ovbDialog_BatchTool& dlg) {
        int pictures = 0;
        for (QGraphicsItem* item : dlg.findChild<QGraphicsView*>(QStringLiteral("gv_image"))->scene()->items())
            pictures += dynamic_cast<QGraphicsPixmapItem*>(item) != nullptr;
        return pictures;
    };
    {
        ovbDialog_BatchTool dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        dlg.selectFolder(folder);
        QCOMPARE(dlg.images()->rowCount(), 2);
        auto* table = dlg.findChild<QTableView*>(QStringLiteral("tv_image"));
        QVERIFY(table);
        const int sound = rowOf(dlg, QStringLiteral("board00.png"));
        const int damaged = rowOf(dlg, name);
        QVERIFY(sound >= 0 && damaged >= 0);
        const auto click = [&](int row) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                              table->visualRect(dlg.images()->index(row, 0)).center());
        };
        click(sound);
        QCOMPARE(previewPictures(dlg), 1);
        QVERIFY(dlg.images()->item(sound, 0)->toolTip().isEmpty());

        click(damaged);
        QCOMPARE(dlg.findChild<QLabel*>(QStringLiteral("label_image"))->text(), name);
        // No earlier picture under the new name; the preview says why there is none.
        QCOMPARE(previewPictures(dlg), 0);
        const QString said = previewText(dlg);
        QVERIFY2(said.startsWith(QStringLiteral("This file cannot be read: ")), qPrintable(said));
        QVERIFY2(said.contains(cause), qPrintable(said));
        QStandardItem* mark = dlg.images()->item(damaged, 0);
        QVERIFY2(mark->toolTip().contains(cause), qPrintable(mark->toolTip()));
        QVERIFY(!mark->icon().isNull());
        QVERIFY(dlg.images()->item(sound, 0)->icon().isNull());

        // Back to the sound one: its picture again.
        click(sound);
        QCOMPARE(previewPictures(dlg), 1);
        QVERIFY(previewText(dlg).isEmpty());
    }
    if (fifo)
        QCOMPARE(fifo->readersSeen(), 0);

    // A run finds what the table did not know yet.
    ovbDialog_BatchTool dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.selectFolder(folder);
    const int damaged = rowOf(dlg, name);
    QVERIFY(damaged >= 0);
    QVERIFY(dlg.images()->item(damaged, 0)->toolTip().isEmpty());
    // Both rows chosen at once (no preview), then "Inspect" of the chosen pictures.
    selectRows(dlg, dlg.imageSelectionModel(), {0, 1});
    ovLogCatcher log;
    QSignalSpy finished(&dlg, &ovbDialog_BatchTool::sigRunFinished);
    auto* inspect = dlg.findChild<QPushButton*>(QStringLiteral("btn_inspectImage"));
    QVERIFY(inspect);
    QTest::mouseClick(inspect, Qt::LeftButton);
    QVERIFY(finished.wait(120000));
    QStandardItem* mark = dlg.images()->item(damaged, 0);
    QVERIFY2(mark->toolTip().contains(cause), qPrintable(mark->toolTip()));
    QVERIFY(!mark->icon().isNull());
    QCOMPARE(cell(dlg.images(), damaged, 2), QStringLiteral("NotMatch"));
    QVERIFY2(dlg.images()->item(damaged, 2)->toolTip().contains(cause),
             qPrintable(dlg.images()->item(damaged, 2)->toolTip()));
    QVERIFY2(log.hasPrefix(QStringLiteral("Batch: image not loaded [%1]: ").arg(path), 2),
             qPrintable(log.texts.join(QLatin1Char('\n'))));
    if (fifo)
        QCOMPARE(fifo->readersSeen(), 0);
}

void tst_batchtool::longRunHoldsBoundedMemory()
{
    // 200 pictures of one board through the template, read from one file under many names.
    const QString folder = ovTest::makeTempFolder(QStringLiteral("long"));
    const QString first = QDir(folder).filePath(QStringLiteral("p000.png"));
    QVERIFY(batchTest::writeBoard(first, m_layout, {}, 1.0));
    QVector<ovbBatchRun::Job> jobs;
    QSettings config(QDir(folder).filePath(QStringLiteral("zoo.ini")), QSettings::IniFormat);
    for (int i = 0; i < 200; ++i)
    {
        const QString path = QDir(folder).filePath(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0')));
        if (i > 0)
            QVERIFY(QFile::copy(first, path));
        jobs.append({i, path, QStringLiteral("BoardT")});
    }
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    m->slotRemoveAllVImages();
    ovbBatch::Counters counters;
    ovbBatchRun run;
    int mostLoaded = 0;
    int matched = 0;
    QVector<int> rss;
    connect(&run, &ovbBatchRun::sigImageDone, &run, [&](int row, ovImage*, const ovbBatch::ImageJudgement& j, qint64) {
        mostLoaded = std::max(mostLoaded, int(m->allImages().size()));
        matched += j.failure.isEmpty() ? 1 : 0;
        if (row == 9 || row == 199)
            rss << residentKB();
    });
    QSignalSpy finished(&run, &ovbBatchRun::sigFinished);
    QVERIFY(run.start(jobs, &config, &counters));
    QVERIFY(finished.wait(600000));
    QCOMPARE(matched, 200);
    QCOMPARE(counters.total.value("KardoBGA"), 200);
    // The picture being judged and the one shown before it, never more.
    QVERIFY2(mostLoaded <= 2, qPrintable(QString::number(mostLoaded)));
    QCOMPARE(m->allImages().size(), 1);
    QCOMPARE(rss.size(), 2);
    qInfo("resident memory after 10 pictures: %d KB, after 200: %d KB", rss[0], rss[1]);
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer keeps freed memory in its quarantine, so resident memory grows by
    // design there; the bound on loaded pictures above is the check of such builds.
#else
    QVERIFY2(rss[1] - rss[0] < 40 * 1024, qPrintable(QStringLiteral("%1 -> %2 KB").arg(rss[0]).arg(rss[1])));
#endif
}

void tst_batchtool::autoConfAssignsOnWorkers()
{
    const QString folder = makeFolder(2);
    QVERIFY(ovTest::writeFile(QDir(folder).filePath(QStringLiteral("broken.png")), QByteArray("not a picture")));
    // A flat picture matches every template equally badly.
    QVERIFY(cv::imwrite(QDir(folder).filePath(QStringLiteral("flat.png")).toStdString(),
                        cv::Mat(400, 400, CV_8U, cv::Scalar(128))));
    ovbDialog_BatchTool dlg;
    dlg.selectFolder(folder);
    // Stopped: nothing is written.
    dlg.createConfiguration(true);
    QVERIFY(dlg.isAssigning());
    dlg.slotStopInspection();
    dlg.waitForAutoAssign();
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("zoo.ini"))));
    QCOMPARE(dlg.configLabel(), QStringLiteral("No configure file"));

    dlg.createConfiguration(true);
    QVERIFY(dlg.isAssigning());
    dlg.waitForAutoAssign();
    QVERIFY(!dlg.isAssigning());
    QCOMPARE(dlg.configLabel(), QStringLiteral("Found configure file"));
    QSettings zoo(QDir(folder).filePath(QStringLiteral("zoo.ini")), QSettings::IniFormat);
    QCOMPARE(zoo.childGroups(), (QStringList{"board00.png", "board01.png", "broken.png", "flat.png"}));
    QCOMPARE(zoo.value("board00.png/Template").toString(), QStringLiteral("BoardT"));
    QCOMPARE(zoo.value("board01.png/Template").toString(), QStringLiteral("BoardT"));
    QCOMPARE(zoo.value("board01.png/Chip_U1").toString(), QStringLiteral("KardoBGA;Good;Unknown"));
    QCOMPARE(zoo.value("broken.png/Template").toString(), QStringLiteral("NotDecided"));
    QCOMPARE(zoo.value("flat.png/Template").toString(), QStringLiteral("NotDecided"));
    QVERIFY(!zoo.contains("broken.png/Chip_U1"));
    QCOMPARE(cell(dlg.images(), 1, 1), QStringLiteral("BoardT"));

    // New Config over it: every picture undecided again, the chips stay.
    dlg.createConfiguration(false);
    QSettings again(QDir(folder).filePath(QStringLiteral("zoo.ini")), QSettings::IniFormat);
    QCOMPARE(again.value("board01.png/Template").toString(), QStringLiteral("NotDecided"));
    QCOMPARE(again.value("board01.png/Chip_U1").toString(), QStringLiteral("KardoBGA;Good;Unknown"));
    QCOMPARE(cell(dlg.images(), 1, 1), QStringLiteral("NotDecided"));
}

void tst_batchtool::autoConfThenInspectTellsWhatWasNotJudged_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("English") << QString();
    QTest::newRow("Korean") << QStringLiteral("ko");
    QTest::newRow("Japanese") << QStringLiteral("ja");
}

// A picture the assignment cannot read is left undecided; neither the table nor the run passes it
// off as a match: its row says it was not judged and why, and so does the run's summary, in the
// language chosen. One that was read but fits no template is named in the summary too, its Match
// cell left empty; neither counts for the accuracy.
void tst_batchtool::autoConfThenInspectTellsWhatWasNotJudged()
{
    QFETCH(QString, code);
    QTranslator language;
    if (!code.isEmpty())
    {
        const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/lang/orvi_%1.qm").arg(code);
        QVERIFY2(language.load(file), qPrintable(file));
        QCoreApplication::installTranslator(&language);
    }
    const auto shown = [](const char* text) { return QCoreApplication::translate("ovbDialog_BatchTool", text); };
    const QString folder = makeFolder(2);
    QVERIFY(ovTest::writeFile(QDir(folder).filePath(QStringLiteral("broken.png")), QByteArray("not a picture")));
    QVERIFY(cv::imwrite(QDir(folder).filePath(QStringLiteral("flat.png")).toStdString(),
                        cv::Mat(400, 400, CV_8U, cv::Scalar(128))));
    ovbDialog_BatchTool dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.selectFolder(folder);
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("btn_autoConf")), Qt::LeftButton);
    dlg.waitForAutoAssign();
    const auto rowOf = [&dlg](const QString& picture) {
        const QList<QStandardItem*> found = dlg.images()->findItems(picture, Qt::MatchExactly, 0);
        return found.size() == 1 ? found.first()->row() : -1;
    };
    const int broken = rowOf(QStringLiteral("broken.png"));
    const int flat = rowOf(QStringLiteral("flat.png"));
    QVERIFY(broken >= 0 && flat >= 0);
    QCOMPARE(cell(dlg.images(), broken, 1), QStringLiteral("NotDecided"));
    // Undecided pictures have nothing to match, whatever their chips.
    QCOMPARE(cell(dlg.images(), broken, 2), QString());
    QCOMPARE(cell(dlg.images(), flat, 2), QString());
    // The unreadable one is marked with the reader's cause at once.
    const QString cause = dlg.images()->item(broken, 0)->data(ovbDialog_BatchTool::UnreadableRole).toString();
    QVERIFY2(!cause.isEmpty() && dlg.images()->item(broken, 0)->toolTip().contains(cause),
             qPrintable(dlg.images()->item(broken, 0)->toolTip()));
    QVERIFY(dlg.images()->item(flat, 0)->toolTip().isEmpty());

    ovLogCatcher log;
    QSignalSpy finished(&dlg, &ovbDialog_BatchTool::sigRunFinished);
    QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("btn_inspect")), Qt::LeftButton);
    QVERIFY(finished.wait(120000));
    QCOMPARE(cell(dlg.images(), rowOf(QStringLiteral("board00.png")), 2), QStringLiteral("Match"));
    QCOMPARE(cell(dlg.images(), broken, 2), shown("Not judged"));
    const QString why = shown("it cannot be read: %1").arg(cause);
    QCOMPARE(dlg.images()->item(broken, 2)->toolTip(), shown("Not judged: %1").arg(why));
    QCOMPARE(cell(dlg.images(), flat, 2), QString());
    const QString summary = dlg.findChild<QTextEdit*>(QStringLiteral("te_statistical"))->toPlainText();
    QVERIFY2(summary.contains(shown("Pictures not judged: %1").arg(2) + QLatin1Char('\n')), qPrintable(summary));
    QVERIFY2(summary.contains(shown("%1: %2").arg(QStringLiteral("broken.png"), why)), qPrintable(summary));
    QVERIFY2(summary.contains(shown("%1: %2").arg(QStringLiteral("flat.png"), shown("no template is assigned to it"))),
             qPrintable(summary));
    QVERIFY2(log.hasPrefix(shown("Batch: %1 was not judged: %2").arg(QStringLiteral("broken.png"), why), 2),
             qPrintable(log.texts.join(QLatin1Char('\n'))));
    if (!code.isEmpty())
        QVERIFY(shown("Not judged") != QLatin1String("Not judged"));
    // Only the two boards were judged.
    QCOMPARE(dlg.counters().total.value("KardoBGA"), 2);
    QCoreApplication::removeTranslator(&language);
}

void tst_batchtool::removeConfigForgetsTheFile()
{
    const QString folder = makeFolder(1);
    ovbDialog_BatchTool dlg;
    dlg.selectFolder(folder);
    dlg.createConfiguration(false);
    QCOMPARE(dlg.images()->rowCount(), 1);
    dlg.slotRemoveConfiguration();
    QVERIFY(!dlg.configuration());
    QCOMPARE(dlg.images()->rowCount(), 0);
    // An edit after the removal must not bring back a partial file.
    dlg.slotApplyTemplate(QStringLiteral("BoardT"));
    dlg.slotResetTemplate();
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("zoo.ini"))));

    // No key closes the window.
    dlg.show();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    QTest::keyClick(&dlg, Qt::Key_Return);
    QVERIFY(dlg.isVisible());
}

void tst_batchtool::saveNames_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("base");
    QTest::newRow("png") << "/out/a.png"
                         << "/out/a";
    QTest::newRow("tiff") << "/out/board.tiff"
                          << "/out/board";
    QTest::newRow("no suffix") << "/out/abcdef"
                               << "/out/abcdef";
    QTest::newRow("dotted folder") << "/lot.a/img7"
                                   << "/lot.a/img7";
}

void tst_batchtool::saveNames()
{
    QFETCH(QString, chosen);
    QFETCH(QString, base);
    QCOMPARE(ovbDialog_BatchTool::saveBase(chosen), base);
}

void tst_batchtool::opensAtHomeWithoutPlaceholder()
{
    // A first start (no remembered folder): the folder tree opens at the home folder, and the
    // configuration label is empty until a folder is chosen.
    QSettings(QStringLiteral("ORVI"), QStringLiteral("KardoTesting")).remove(QStringLiteral("LastDir"));
    ovbDialog_BatchTool dlg;
    QCOMPARE(dlg.configLabel(), QString());
    auto* tree = dlg.findChild<QTreeView*>(QStringLiteral("tv_dir"));
    QVERIFY(tree);
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    QVERIFY(model);
    QTRY_VERIFY(model->index(QDir::homePath()).isValid());
    QVERIFY(tree->isExpanded(model->index(QDir::homePath())));
    QVERIFY(tree->isExpanded(model->index(QFileInfo(QDir::homePath()).absolutePath())));
}

void tst_batchtool::applyChoiceSetsTheClickedRows()
{
    const QString folder = makeFolder(3);
    ovbDialog_BatchTool dlg;
    dlg.selectFolder(folder);
    dlg.createConfiguration(false);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* table = dlg.findChild<QTableView*>(QStringLiteral("tv_image"));
    auto* apply = dlg.findChild<QComboBox*>(QStringLiteral("cb_applyTemplate"));
    QVERIFY(table && apply);
    QCOMPARE(dlg.images()->rowCount(), 3);
    // The user clicks the name of the first picture and ctrl-clicks the third.
    const auto cellCentre = [&](int row) { return table->visualRect(dlg.images()->index(row, 0)).center(); };
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(2));
    // ... and picks the template in the "Apply:" list.
    QCOMPARE(apply->findText(QStringLiteral("BoardT")), 0);
    apply->showPopup();
    QTRY_VERIFY(apply->view()->isVisible());
    apply->view()->setCurrentIndex(apply->model()->index(0, 0));
    QTest::keyClick(apply->view(), Qt::Key_Return);

    QCOMPARE(cell(dlg.images(), 0, 1), QStringLiteral("BoardT"));
    QCOMPARE(cell(dlg.images(), 1, 1), QStringLiteral("NotDecided"));
    QCOMPARE(cell(dlg.images(), 2, 1), QStringLiteral("BoardT"));
    QSettings zoo(QDir(folder).filePath(QStringLiteral("zoo.ini")), QSettings::IniFormat);
    QCOMPARE(zoo.value("board00.png/Template").toString(), QStringLiteral("BoardT"));
    QCOMPARE(zoo.value("board01.png/Template").toString(), QStringLiteral("NotDecided"));
    QCOMPARE(zoo.value("board02.png/Template").toString(), QStringLiteral("BoardT"));
    QCOMPARE(zoo.value("board02.png/Chip_U1").toString(), QStringLiteral("KardoBGA;Good;Unknown"));
}

void tst_batchtool::followsALiveChangeOfLanguage_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("Korean") << QStringLiteral("ko");
    QTest::newRow("Chinese") << QStringLiteral("zh");
    QTest::newRow("Japanese") << QStringLiteral("ja");
}

// The window open while the language changes: its title, table captions, configuration line and
// filter choices read in the new language at once, and back in English after; a filter choice
// still finds its own word ("Frame0") in the picture names, and a template picked in the image
// table still reaches the folder's configuration.
void tst_batchtool::followsALiveChangeOfLanguage()
{
    QFETCH(QString, code);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("frames"));
    for (const char* name : {"Module01_Frame0.png", "Module01_Frame1.png", "Module02_Frame0.png"})
        QVERIFY(batchTest::writeBoard(QDir(folder).filePath(QLatin1String(name)), m_layout, {}, 1.0));
    ovbDialog_BatchTool dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.selectFolder(folder);
    dlg.createConfiguration(false);
    QCOMPARE(dlg.images()->rowCount(), 3);
    auto* filter = dlg.findChild<QComboBox*>(QStringLiteral("cb_filter"));
    QVERIFY(filter);
    QCOMPARE(filter->itemText(0), QStringLiteral("Frame0"));

    const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/lang/orvi_%1.qm").arg(code);
    QTranslator language;
    QVERIFY2(language.load(file), qPrintable(file));
    QCoreApplication::installTranslator(&language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    const auto shown = [](const char* text) { return QCoreApplication::translate("ovbDialog_BatchTool", text); };
    QVERIFY(shown("Image") != QLatin1String("Image"));
    QCOMPARE(dlg.windowTitle(), shown("Batch Inspection"));
    QCOMPARE(dlg.images()->headerData(0, Qt::Horizontal).toString(), shown("Image"));
    QCOMPARE(dlg.chips()->headerData(3, Qt::Horizontal).toString(), shown("Inspection"));
    QCOMPARE(dlg.recordTable()->headerData(0, Qt::Horizontal).toString(), shown("Inspected Folder"));
    QCOMPARE(dlg.configLabel(), shown("Found configure file"));
    QCOMPARE(filter->itemText(0), shown("Frame%1").arg(0));
    QVERIFY(filter->itemText(0) != QLatin1String("Frame0"));

    // The user picks the first filter choice: the pictures of frame 0 are selected.
    filter->showPopup();
    QTRY_VERIFY(filter->view()->isVisible());
    filter->view()->setCurrentIndex(filter->model()->index(0, 0));
    QTest::keyClick(filter->view(), Qt::Key_Return);
    QStringList selected;
    for (const QModelIndex& row : dlg.imageSelectionModel()->selectedRows(0))
        selected << row.data().toString();
    selected.sort();
    QCOMPARE(selected, QStringList({QStringLiteral("Module01_Frame0.png"), QStringLiteral("Module02_Frame0.png")}));

    // A template chosen in the image table's combo reaches the configuration.
    auto* table = dlg.findChild<QTableView*>(QStringLiteral("tv_image"));
    QVERIFY(table);
    const QModelIndex templateCell = dlg.images()->index(0, 1);
    QAbstractItemDelegate* delegate = table->itemDelegateForColumn(1);
    QVERIFY(delegate);
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(delegate->createEditor(table->viewport(), option, templateCell));
    auto* choices = qobject_cast<QComboBox*>(editor.get());
    QVERIFY(choices && choices->findText(QStringLiteral("BoardT")) >= 0);
    choices->setCurrentIndex(choices->findText(QStringLiteral("BoardT")));
    delegate->setModelData(choices, dlg.images(), templateCell);
    const QString picture = templateCell.sibling(0, 0).data().toString();
    QCOMPARE(dlg.configuration()->value(picture + QStringLiteral("/Template")).toString(), QStringLiteral("BoardT"));

    QCoreApplication::removeTranslator(&language);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Batch Inspection"));
    QCOMPARE(dlg.images()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Image"));
    QCOMPARE(dlg.configLabel(), QStringLiteral("Found configure file"));
    QCOMPARE(filter->itemText(0), QStringLiteral("Frame0"));
}

// A disk that fills while the tool saves: the folder's configuration, the record file and the
// tool's own settings each keep what they held (they were cut to the keys that fit, with no
// error), and the log names each file that could not be saved.
void tst_batchtool::fullDiskKeepsTheToolFiles()
{
    const QString folder = makeFolder(3);
    const QString other = makeFolder(1);
    const QString toolFile =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVI"), QStringLiteral("KardoTesting"))
            .fileName();
    {
        QSettings tool(QStringLiteral("ORVI"), QStringLiteral("KardoTesting"));
        tool.setValue(QStringLiteral("LastDir"), folder);
        tool.setValue(QStringLiteral("IS_CHANGE_TEMPLATE_DIR"), false);
    }
    ovbDialog_BatchTool dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    dlg.selectFolder(folder);
    dlg.createConfiguration(false);
    selectRows(dlg, dlg.imageSelectionModel(), {0, 1, 2});
    dlg.slotApplyTemplate(QStringLiteral("BoardT"));
    dlg.writeFolderRecord(true);
    const QString zoo = QDir(folder).filePath(QStringLiteral("zoo.ini"));
    const QString recordFile = dlg.recordFile()->fileName();
    const QStringList files{zoo, recordFile, toolFile};
    QList<QByteArray> before;
    for (const QString& file : files)
    {
        before << readBytes(file);
        QVERIFY2(before.last().size() > 64, qPrintable(file));
    }
    auto* reset = dlg.findChild<QPushButton*>(QStringLiteral("btn_resetTemplate"));
    auto* comments = dlg.findChild<QTextEdit*>(QStringLiteral("text_comments"));
    QVERIFY(reset && comments);

    ErrorLines log;
    {
        const FileSizeLimit limit(32);
        // The user resets the templates of the chosen pictures, types a comment on the record
        // and turns to another folder.
        QTest::mouseClick(reset, Qt::LeftButton);
        QCOMPARE(cell(dlg.images(), 0, 1), QStringLiteral("NotDecided"));
        comments->setFocus();
        QTest::keyClicks(comments, QStringLiteral("lot checked"));
        dlg.selectFolder(other);
    }
    for (int i = 0; i < files.size(); ++i)
    {
        QVERIFY2(log.names(files.at(i)), qPrintable(log.lines.join(QLatin1Char('\n'))));
        QCOMPARE(readBytes(files.at(i)), before.at(i));
    }
    // With room again the next save writes what is pending.
    comments->setPlainText(QStringLiteral("lot checked"));
    QCOMPARE(QSettings(recordFile, QSettings::IniFormat)
                 .value(ovbBatch::recordGroup(folder) + QStringLiteral("/Comments"))
                 .toString(),
             QStringLiteral("lot checked"));
}

void tst_batchtool::sixteenBitBoardsMatchTheirTemplate()
{
    pcbTest::Layout deep = m_layout;
    deep.sixteenBit = true;
    ovImage* deepTemplate = batchTest::makeTemplate(deep, QStringLiteral("Board16"));
    // A display window far from the data range: what the user looks at must not matter.
    deepTemplate->setDisplayWindow(20000.0, 30000.0);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("deep"));
    for (int i = 0; i < 2; ++i)
    {
        const QString path = QDir(folder).filePath(QStringLiteral("deep%1.png").arg(i));
        QVERIFY(batchTest::writeBoard(path, deep, {}, 1.0 + 0.5 * i));
        QCOMPARE(cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED).depth(), CV_16U);
    }
    ovbDialog_BatchTool dlg;
    dlg.selectFolder(folder);
    dlg.createConfiguration(true);
    dlg.waitForAutoAssign();
    QSettings zoo(QDir(folder).filePath(QStringLiteral("zoo.ini")), QSettings::IniFormat);
    QCOMPARE(zoo.value("deep0.png/Template").toString(), QStringLiteral("Board16"));
    QCOMPARE(zoo.value("deep1.png/Template").toString(), QStringLiteral("Board16"));
}

OV_TEST_MAIN(tst_batchtool)
#include "tst_batchtool.moc"
