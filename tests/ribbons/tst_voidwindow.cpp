// The VOID INSPECTION tab in the main window, as a user works it: the Results menu exports the
// inspected images through the result export (CSV and .xls, in the columns ticked under Export
// Settings), read back with Python's csv module and python3-xlrd; and every control of the tab
// is readable on the screens the program is used on, in English and in Korean.
#include "../shell/windowLayout.h"
#include "../shell/windowRoad.h"
#include "ovLogCatcher.h"

#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtools/ovMT_Rectangle.h"
#include "ribbons/ovRibbon_VoidInspection.h"
#include "ribbons/ovTopRibbon.h"
#include "void/ovVoidEditorDialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <opencv2/imgproc.hpp>

namespace {
ovCore_ImageManager* manager()
{
    return ovCore_ImageManager::instance();
}

ovRibbon_VoidInspection* voidTab()
{
    return road::named<ovRibbon_VoidInspection>(QStringLiteral("ovRibbon_VoidInspection"));
}

// Runs /usr/bin/python3 with the script and the file; the JSON it prints. `missing` tells a
// module that is not installed apart from a failure.
QJsonDocument runPython(const QString& script, const QString& file, bool* missing = nullptr)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
    if (!python.waitForFinished(60000))
        return {};
    const QByteArray errors = python.readAllStandardError();
    if (missing)
        *missing = errors.contains("ModuleNotFoundError");
    if (python.exitCode() != 0)
        qWarning().noquote() << errors;
    return QJsonDocument::fromJson(python.readAllStandardOutput());
}

// A JSON array of rows of strings as a table.
QList<QStringList> tableOf(const QJsonDocument& json)
{
    QList<QStringList> rows;
    for (const QJsonValue& row : json.array())
    {
        QStringList cells;
        for (const QJsonValue& cell : row.toArray())
            cells << cell.toString();
        rows << cells;
    }
    return rows;
}

// The rows of a CSV file as Python's csv module reads them, without the empty cell that the
// closing comma of each line leaves.
QList<QStringList> csvRows(const QString& file)
{
    return tableOf(runPython(QStringLiteral("import csv, json, sys\n"
                                            "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8')))\n"
                                            "print(json.dumps([r[:-1] if r and r[-1] == '' else r for r in rows]))\n"),
                             file));
}

// The rows of the first sheet of an .xls workbook as python3-xlrd reads them, trailing empty
// cells dropped.
QList<QStringList> xlsRows(const QString& file, bool* missing)
{
    return tableOf(runPython(QStringLiteral("import json, sys, xlrd\n"
                                            "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                                            "rows = [[str(v) for v in s.row_values(r)] for r in range(s.nrows)]\n"
                                            "for r in rows:\n"
                                            "    while r and r[-1] == '':\n"
                                            "        r.pop()\n"
                                            "print(json.dumps(rows))\n"),
                             file, missing));
}

// The table that follows the title row `title`: its column titles and its rows up to the first
// empty row.
struct Table
{
    QStringList path; // the title row
    QStringList columns;
    QList<QStringList> rows;
};

Table tableAfter(const QList<QStringList>& rows, const QString& title)
{
    Table t;
    for (int r = 0; r < rows.size(); ++r)
    {
        if (rows.at(r).value(0) != title)
            continue;
        t.path = rows.at(r);
        t.columns = rows.value(r + 1);
        for (int i = r + 2; i < rows.size() && !rows.at(i).isEmpty(); ++i)
            t.rows << rows.at(i);
        break;
    }
    return t;
}

// Presses the Export button and picks the entry; a file dialog on the way gets `file` typed in,
// a message box is noted and closed.
struct Answers
{
    QStringList messages;
    QString dialogFolder;
    QString proposedFile;
};

void exportFromMenu(const QString& entry, const QString& file, Answers* answers)
{
    // Answers until the export has returned; a dialog after that is left to whoever waits for it.
    auto finished = std::make_shared<bool>(false);
    road::whenShown([file, answers, finished](QWidget* shown) {
        if (*finished)
            return true;
        if (auto* box = qobject_cast<QMessageBox*>(shown))
        {
            answers->messages << box->windowTitle() + QLatin1Char('|') + box->text();
            QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        }
        else if (auto* dialog = qobject_cast<QFileDialog*>(shown))
        {
            answers->dialogFolder = dialog->directory().absolutePath();
            answers->proposedFile = dialog->selectedFiles().value(0);
            if (file.isEmpty())
                dialog->reject();
            else
                road::typeIntoFileDialog(shown, file);
        }
        return false;
    });
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_exportExcel"), voidTab()), entry);
    *finished = true;
}
} // namespace

class tst_voidwindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void exportWritesTheChosenColumns_data();
    void exportWritesTheChosenColumns();
    void exportRefusesOtherEndings();
    void everyControlIsReadable_data();
    void everyControlIsReadable();
    void exportMenuReadsEnabled();
    void blackBoundaryIsOneUnit();
    void editorToolsHaveTheirOwnCursors();

private:
    ovMainWindow* m_window = nullptr;
    ovImage* m_image = nullptr;
    ovMT_Rectangle* m_a = nullptr;
    ovMT_Rectangle* m_b = nullptr;
    QString m_folder;
};

void tst_voidwindow::initTestCase()
{
    qRegisterMetaType<ovImage*>("ovImage*");
    ovSettings::instance()->setProperty("Save_VoidBinaryImage", false);
    m_window = road::startWindow();
    m_folder = ovTest::makeTempFolder(QStringLiteral("voidexport"));

    // A board with two bright voids inside ROI a and none inside ROI b.
    cv::Mat pixels(120, 160, CV_8UC1, cv::Scalar(90));
    cv::circle(pixels, cv::Point(30, 30), 6, cv::Scalar(220), cv::FILLED);
    cv::circle(pixels, cv::Point(50, 50), 4, cv::Scalar(220), cv::FILLED);
    // Loaded as a user loads it: FILE > Load Images.
    const QString path = road::writePicture(m_folder, QStringLiteral("voids, one.png"), pixels);
    QVERIFY(!path.isEmpty());
    road::importImage(path);
    QTRY_VERIFY(manager()->processingImage() && manager()->processingImage()->fullPath() == path);
    m_image = manager()->processingImage();
    m_a = static_cast<ovMT_Rectangle*>(manager()->createMeasurementTool(m_image, ovMT_Rectangle::kTypeId));
    m_a->setRect(10, 10, 60, 60, false);
    m_a->setFinished();
    m_b = static_cast<ovMT_Rectangle*>(manager()->createMeasurementTool(m_image, ovMT_Rectangle::kTypeId));
    m_b->setRect(90, 10, 50, 50, false);
    m_b->setFinished();
    manager()->selectMeasurementTools({m_a, m_b}, true, true);

    QVERIFY(road::openTab(QStringLiteral("VOID INSPECTION")));
    ovRibbon_VoidInspection* tab = voidTab();
    QVERIFY(tab && tab->isVisible());
    // A fixed threshold without smoothing or flattening: the bright discs are the voids.
    tab->blockParameterSignals(true);
    tab->spin_smoothSize->setValue(0);
    tab->gb_useBGFlatten->setChecked(false);
    tab->rb_autoThreshold->setChecked(false);
    tab->rb_fixedThreshold->setChecked(true);
    tab->spin_thLower->setValue(150);
    tab->gb_useContourIndent->setChecked(false);
    tab->blockParameterSignals(false);
    tab->slotSetMTSelected(nullptr);
    QVERIFY(tab->applyParametersToSelectedROIs(false));

    QSignalSpy finished(tab, &ovRibbon_VoidInspection::sigInspectionFinished);
    QTest::mouseClick(tab->tb_inspect, Qt::LeftButton, Qt::NoModifier, QPoint(10, tab->tb_inspect->height() / 2));
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    QCOMPARE(m_a->voids().size(), 2);
    QCOMPARE(m_b->voids().size(), 0);
    manager()->selectObject(m_image);
    QCOMPARE(manager()->firstSelectedImage(), m_image);
}

void tst_voidwindow::cleanupTestCase()
{
    if (QAction* english = m_window->topRibbon()->languageAction(QStringLiteral("English")))
        english->trigger();
    for (const char* key : {"Defect_Report_Format_Check_Defect", "MT_Report_Format_Check_Length"})
        ovSettings::instance()->remove(QLatin1String(key));
}

void tst_voidwindow::exportWritesTheChosenColumns_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("file");
    QTest::newRow("csv") << "Export to CSV(All Images)"
                         << "results.csv";
    QTest::newRow("xls") << "Export to Excel(Selected Image)"
                         << "results.xls";
}

void tst_voidwindow::exportWritesTheChosenColumns()
{
    QFETCH(QString, entry);
    QFETCH(QString, file);
    // Export Settings: the void table ticked, the length column of the tool table unticked.
    bool answered = false;
    road::whenShown([&answered](QWidget* shown) {
        auto* dialog = qobject_cast<QDialog*>(shown);
        if (!dialog || !dialog->inherits("ovMTReportFormat"))
            return false;
        auto* voids = dialog->findChild<QGroupBox*>(QStringLiteral("gb_defectProperty"));
        auto* length = dialog->findChild<QCheckBox*>(QStringLiteral("cb_length"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!voids || !length || !buttons)
            return false;
        if (!voids->isChecked())
        {
            voids->setFocus();
            QTest::keyClick(voids, Qt::Key_Space);
        }
        if (length->isChecked())
            QTest::mouseClick(length, Qt::LeftButton, Qt::NoModifier, QPoint(8, length->height() / 2));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        answered = true;
        return true;
    });
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_exportExcel"), voidTab()),
                       QStringLiteral("Export Settings"));
    QTRY_VERIFY(answered);
    QVERIFY(ovSettings::instance()->value(QStringLiteral("Defect_Report_Format_Check_Defect")).toBool());
    QVERIFY(!ovSettings::instance()->value(QStringLiteral("MT_Report_Format_Check_Length")).toBool());
    QVERIFY(ovSettings::instance()->value(QStringLiteral("Defect_Report_Format_Data_Export"), true).toBool());

    const QString folder = ovTest::makeTempFolder(QStringLiteral("written"));
    const QString target = QDir(folder).filePath(file);
    Answers answers;
    ovLogCatcher log;
    exportFromMenu(entry, target, &answers);
    QTRY_VERIFY(QFileInfo::exists(target));
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.messages.join(QLatin1Char('\n'))));
    QCOMPARE(QFileInfo(answers.proposedFile).fileName(),
             file.endsWith(QLatin1String("csv")) ? QStringLiteral("Board0.csv") : QStringLiteral("Board0.xls"));

    QList<QStringList> rows;
    if (file.endsWith(QLatin1String("csv")))
    {
        rows = csvRows(target);
    }
    else
    {
        bool missing = false;
        rows = xlsRows(target, &missing);
        if (missing)
            QSKIP("python3-xlrd is not installed");
    }
    QVERIFY(!rows.isEmpty());
    // The board table of the image comes first, as every result export writes it.
    QCOMPARE(rows.first().value(0), QStringLiteral("Image"));
    QCOMPARE(rows.first().value(1), m_image->fullPath());

    const Table tools = tableAfter(rows, QStringLiteral("Measurement Tools"));
    QCOMPARE(tools.path.value(1), m_image->fullPath());
    QCOMPARE(tools.columns, QStringList({"ID", "Type", "Name", "X(px)", "Y(px)", "W(px)", "H(px)",
                                         QStringLiteral("Area(px%1)").arg(QChar(0x00B2))}));
    QCOMPARE(tools.rows.size(), 2);
    QCOMPARE(tools.rows.at(0).value(0), QString::number(m_a->id()));
    QCOMPARE(tools.rows.at(1).value(0), QString::number(m_b->id()));

    const Table voids = tableAfter(rows, QStringLiteral("Image Defects"));
    QCOMPARE(voids.columns.value(0), QStringLiteral("ID"));
    QCOMPARE(voids.columns.value(1), QStringLiteral("ROI ID"));
    QCOMPARE(voids.columns.last(), QStringLiteral("NG Reasons"));
    QCOMPARE(voids.rows.size(), 2);
    for (const QStringList& row : voids.rows)
        QCOMPARE(row.value(1), QString::number(m_a->id()));

    // The next export starts in the folder of this one.
    QVERIFY(log.has(QStringLiteral("Void results written: %1").arg(QDir::toNativeSeparators(target)), 1));
    Answers next;
    exportFromMenu(entry, QString(), &next);
    QTRY_COMPARE(next.dialogFolder, folder);
}

void tst_voidwindow::exportRefusesOtherEndings()
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("refused"));
    struct Case
    {
        const char* entry;
        const char* file;
        const char* message;
    };
    const QList<Case> cases = {{"Export to Excel(All Images)", "results.xlsx", "Extension should be XLS."},
                               {"Export to CSV(All Images)", "results.CSV", "Extension should be CSV."}};
    for (const Case& c : cases)
    {
        const QString target = QDir(folder).filePath(QLatin1String(c.file));
        Answers answers;
        exportFromMenu(QLatin1String(c.entry), target, &answers);
        QTRY_COMPARE(answers.messages, QStringList(QStringLiteral("|") + QLatin1String(c.message)));
        QVERIFY(!QFileInfo::exists(target));
    }
    QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());

    // A folder that is not there: the failure is shown and nothing is written.
    const QString nowhere = QDir(folder).filePath(QStringLiteral("gone/results.csv"));
    Answers failed;
    ovLogCatcher log;
    exportFromMenu(QStringLiteral("Export to CSV(All Images)"), nowhere, &failed);
    QTRY_COMPARE(failed.messages.size(), 1);
    QVERIFY2(failed.messages.first().startsWith(QLatin1String("Unable to save file|")),
             qPrintable(failed.messages.first()));
    QVERIFY(!QFileInfo::exists(nowhere));
    QVERIFY(!log.has(QStringLiteral("Void results written: %1").arg(QDir::toNativeSeparators(nowhere)), 1));
}

void tst_voidwindow::everyControlIsReadable_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("bottomDock");
    // English again after Korean: the widths Korean texts took must not stay.
    const QList<QPair<const char*, const char*>> languages = {{"English", "English"},
                                                              {"Korean", "Korean"},
                                                              {"Chinese", "Chinese"},
                                                              {"Japanese", "Japanese"},
                                                              {"English after Korean", "English"}};
    for (const auto& language : languages)
        for (const QSize& screen : {QSize(1366, 768), QSize(1600, 900), QSize(1920, 1080)})
            for (bool bottom : {false, true})
                QTest::addRow("%s %dx%d%s", language.first, screen.width(), screen.height(),
                              bottom ? " bottom dock" : "")
                    << QString::fromLatin1(language.second) << screen << bottom;
}

// Every control of the tab, in the window filling the screen with the docks a first start shows
// (and the bottom dock), gets at least the room its text and frame ask for, lies wholly inside
// the ribbon and in sight - clear of the screen's edge, or where the ribbon scrolls to on a
// screen narrower than the tab: nothing is elided or cut. The tools of the column left of the
// view stay in reach.
void tst_voidwindow::everyControlIsReadable()
{
    QFETCH(QString, language);
    QFETCH(QSize, screen);
    QFETCH(bool, bottomDock);
    QAction* choice = m_window->topRibbon()->languageAction(language);
    QVERIFY(choice);
    choice->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    if (language == QLatin1String("Korean"))
    {
        // The translations built beside the program must have been found.
        QVERIFY2(road::named<QGroupBox>(QStringLiteral("groupBox_5"), voidTab())->title() != QLatin1String("Results"),
                 "no Korean translation was loaded");
    }
    QVERIFY(layout::fillScreen(m_window, screen));
    QVERIFY(layout::setDockShown(m_window, "cb_showMTs", "ovDock_MTReport", bottomDock));
    ovTopRibbon* ribbon = m_window->topRibbon();
    ovRibbon_VoidInspection* tab = voidTab();
    if (!tab->isVisible())
        for (const QString& name : ribbon->tabNames())
            if (ribbon->ribbonByName(name) == tab)
                QTest::mouseClick(ribbon->tabButton(name), Qt::LeftButton);
    QTRY_COMPARE(m_window->size(), screen);
    QTest::qWait(50);
    QVERIFY(tab->isVisible());

    QStringList cut;
    auto* scroll = ribbon->findChild<QScrollArea*>(QStringLiteral("sa_ribbon"));
    QVERIFY(scroll);
    const bool scrolls = tab->width() > scroll->viewport()->width();
    if (scrolls && scroll->horizontalScrollBar()->maximum() < tab->width() - scroll->viewport()->width())
        cut << QStringLiteral("the tab is %1 px wide and scrolls %2 px in %3")
                   .arg(tab->width())
                   .arg(scroll->horizontalScrollBar()->maximum())
                   .arg(scroll->viewport()->width());
    for (QWidget* w : tab->findChildren<QWidget*>())
    {
        const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                             qobject_cast<QGroupBox*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w);
        if (!control || !w->isVisible())
            continue;
        const QSize hint = w->sizeHint();
        const QRect inTab(w->mapTo(tab, QPoint(0, 0)), w->size());
        const bool roomy = !hint.isValid() || (w->width() >= hint.width() && w->height() >= hint.height());
        const bool inside = tab->rect().contains(inTab) && (scrolls ? layout::outOfReach(w, scroll).isEmpty()
                                                                    : w->visibleRegion().boundingRect() == w->rect());
        if (!roomy || !inside)
        {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(w))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                text = button->text();
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                text = group->title();
            cut << QStringLiteral("%1 \"%2\": %3x%4 of %5x%6 at %7,%8")
                       .arg(w->objectName(), text)
                       .arg(w->width())
                       .arg(w->height())
                       .arg(hint.width())
                       .arg(hint.height())
                       .arg(inTab.x())
                       .arg(inTab.y());
        }
    }
    // The groups keep clear of the screen's edge (a frame drawn on the last pixel reads as cut).
    const int kEdge = 1;
    for (QGroupBox* group : tab->findChildren<QGroupBox*>())
    {
        const QRect onScreen(group->mapTo(m_window, QPoint(0, 0)), group->size());
        if (group->isVisible() && !scrolls && onScreen.right() > m_window->width() - 1 - kEdge)
            cut << QStringLiteral("%1 \"%2\" ends at %3, at the screen's edge %4")
                       .arg(group->objectName(), group->title())
                       .arg(onScreen.right())
                       .arg(m_window->width() - 1);
    }
    cut += layout::unreachableTools(m_window);
    QVERIFY2(cut.isEmpty(),
             qPrintable(QStringLiteral("tab %1 wide, wants %2:\n").arg(tab->width()).arg(tab->sizeHint().width()) +
                        cut.join(QLatin1Char('\n'))));
    QVERIFY(scrolls || tab->minimumSizeHint().width() <= screen.width());
}

// The Export menu reads as a menu whose entries can be chosen: dark text on its light grey (the
// window's light text there looked disabled), light text on the entry under the mouse.
void tst_voidwindow::exportMenuReadsEnabled()
{
    auto* button = road::named<QToolButton>(QStringLiteral("tb_exportExcel"), voidTab());
    QVERIFY(button && button->menu());
    QMenu* menu = button->menu();
    int darkest = 255;
    int lightest = 0;
    bool looked = false;
    road::whenShown([&](QWidget* shown) {
        if (shown != menu)
            return false;
        QAction* entry = menu->actions().first();
        const QImage picture = menu->grab(menu->actionGeometry(entry)).toImage();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
            {
                const int grey = qGray(picture.pixel(x, y));
                darkest = qMin(darkest, grey);
                lightest = qMax(lightest, grey);
            }
        looked = true;
        menu->close();
        return true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(looked);
    QVERIFY(menu->actions().first()->isEnabled());
    // The menu's grey is #ABABAB (171): an entry that can be chosen writes far darker on it.
    QVERIFY2(lightest - darkest >= 110,
             qPrintable(QStringLiteral("the entry's pixels run from %1 to %2 only").arg(darkest).arg(lightest)));
}

// The black boundary box on an image calibrated at 0.05 mm a pixel: its unit label says pixels,
// and a width typed, typed again, chosen from the list or shown again from the ROI is that many
// pixels on the ROIs, never converted on the way.
void tst_voidwindow::blackBoundaryIsOneUnit()
{
    QVERIFY(road::openTab(QStringLiteral("VOID INSPECTION")));
    ovRibbon_VoidInspection* tab = voidTab();
    const ovImage uncalibrated(cv::Mat(4, 4, CV_8UC1, cv::Scalar(0)), QStringLiteral("uncalibrated"));
    QVERIFY(m_image->setCalibration(QStringLiteral("millimeter"), 1.0, 0.05, false));
    manager()->selectMeasurementTools({m_a, m_b}, true, false);
    const bool wasOn = tab->gb_useBlackBoundary->isChecked();
    tab->gb_useBlackBoundary->setChecked(true);
    auto* unit = road::named<QLabel>(QStringLiteral("lb_maxSize_4"), tab);
    QVERIFY(unit);
    QCOMPARE(unit->text(), QStringLiteral("px"));
    QComboBox* box = tab->cb_blackBoundary;
    QLineEdit* edit = box->lineEdit();
    auto type = [edit](const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    auto widths = [this] {
        return QStringList{m_a->property("BlackBoundaryPixel").toString(),
                           m_b->property("BlackBoundaryPixel").toString()};
    };
    const QStringList six{QStringLiteral("6"), QStringLiteral("6")};

    type(QStringLiteral("6"));
    QCOMPARE(widths(), six);
    // Shown again from the ROIs: the same number.
    manager()->selectMeasurementTools({m_a, m_b}, false, false);
    manager()->selectMeasurementTools({m_a, m_b}, true, false);
    QCOMPARE(box->currentText(), QStringLiteral("6"));
    type(QStringLiteral("6"));
    QCOMPARE(widths(), six);
    // Chosen from the list.
    const int five = box->findText(QStringLiteral("5"));
    QVERIFY(five >= 0);
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex index = box->model()->index(five, 0);
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(box->currentText(), QStringLiteral("5"));
    QCOMPARE(widths(), (QStringList{QStringLiteral("5"), QStringLiteral("5")}));
    manager()->selectMeasurementTools({m_a, m_b}, false, false);
    manager()->selectMeasurementTools({m_a, m_b}, true, false);
    QCOMPARE(box->currentText(), QStringLiteral("5"));

    // As the other tests found it.
    tab->gb_useBlackBoundary->setChecked(wasOn);
    type(QStringLiteral("4"));
    m_image->copyCalibration(&uncalibrated, false);
    manager()->selectMeasurementTools({m_a, m_b}, true, true);
}

// The void editor's pen and paint bucket point with this program's own pictures: the pen with
// its tip, the bucket where its paint lands; the view takes them when the tool is chosen.
void tst_voidwindow::editorToolsHaveTheirOwnCursors()
{
    QVERIFY(road::openTab(QStringLiteral("VOID INSPECTION")));
    ovRibbon_VoidInspection* tab = voidTab();
    manager()->selectObject(m_image);
    QTest::mouseClick(tab->tb_editor, Qt::LeftButton);
    auto shownPanel = [] {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* panel = qobject_cast<ovVoidEditorDialog*>(widget))
                if (panel->isVisible())
                    return panel;
        return static_cast<ovVoidEditorDialog*>(nullptr);
    };
    ovVoidEditorDialog* panel = nullptr;
    QTRY_VERIFY((panel = shownPanel()) != nullptr);
    ovGraphicsView* view = road::mainView();
    QVERIFY(view);
    struct Case
    {
        const char* button;
        QPoint hotSpot; // (0, -3): three pixels above the picture's foot
    };
    for (const Case& c : {Case{"tb_pencil", QPoint(0, 0)}, Case{"tb_pencilRegion", QPoint(0, 0)},
                          Case{"tb_regionGrowing", QPoint(0, -3)}})
    {
        auto* button = panel->findChild<QToolButton*>(QLatin1String(c.button));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY2(button->isChecked(), c.button);
        const QCursor cursor = view->viewport()->cursor();
        QVERIFY2(cursor.shape() == Qt::BitmapCursor, c.button);
        const QPixmap picture = cursor.pixmap();
        QVERIFY2(!picture.isNull(), c.button);
        const QPoint hotSpot = c.hotSpot.y() < 0 ? QPoint(0, picture.height() - 3) : c.hotSpot;
        QCOMPARE(cursor.hotSpot(), hotSpot);
        // The hot spot lies on the drawing, not on a transparent pixel beside it.
        QVERIFY2(qAlpha(picture.toImage().pixel(hotSpot)) == 255, c.button);
    }
    QTest::mouseClick(panel->findChild<QToolButton*>(QStringLiteral("tb_cancel")), Qt::LeftButton);
    panel->close();
    QCOMPARE(m_a->voids().size(), 2);
}

OV_TEST_MAIN(tst_voidwindow)
#include "tst_voidwindow.moc"
