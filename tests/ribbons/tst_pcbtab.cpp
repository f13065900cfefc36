// The PCB INSPECTION tab and its tool-properties dock: following the current image and template,
// Inspect judging a turned board on worker threads with the dock's table filled, the dock's
// selection, information panel, reset and inspection of single robots, the result editor, the
// preview colours, the template lock and the loaders.
#include "ovTestSupport.h"
#include "ribbonTestTools.h"

#include "../admin/adminFixture.h"
#include "../pcb/pcbTestBoard.h"

#include "base/ovUserDatabase.h"
#include "board/chiptools/ovb_Rect.h"
#include "board/engine/ovbInspection.h"
#include "board/panels/ovbPara_Info.h"
#include "board/panels/ovbStatus.h"
#include "board/panels/ovbTableModel_DockProperty.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pcb/ovbBoardInspection.h"
#include "board/pintools/ovb_BGA.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_MTManager.h"
#include "docks/ovbDock_ToolProperties.h"
#include "image/ovImage.h"
#include "mtools/ovMT_Rectangle.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "ribbons/ovRibbon_VoidInspection.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <opencv2/imgcodecs.hpp>

using namespace ovAlignmentKeys;

namespace {
int serial = 0;

ovImage* makeTemplate(const pcbTest::Layout& l)
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    auto* t = new ovImage(pcbTest::templateView(l), QStringLiteral("Tab%1").arg(++serial));
    m->registerTemplate(t);
    t->setProperty(Defined, true);
    t->setProperty(UseAlignment, true);
    t->setProperty(Algorithm, 1);
    t->setProperty(Speed, QStringLiteral("x2"));
    t->setProperty(MaxScore, 1000);
    const cv::Rect b = l.bgaRobotRect();
    auto* bga = static_cast<ovb_BGA*>(ovRobotFactory::instance()->createRobot(RobotBGA));
    ovRobotFactory::applyDefaultsOnce(bga);
    bga->setRect(b.x, b.y, b.width, b.height, false);
    bga->setImage(t);
    bga->setId(1);
    t->measurementTools().append(bga);
    bga->createPins();
    ovbInspection::instance()->inspectRobot(bga, false);
    for (const cv::Rect& land : l.lands)
    {
        const cv::Rect r = pcbTest::Layout::landRobotRect(land);
        auto* rect = static_cast<ovb_Rect*>(ovRobotFactory::instance()->createRobot(RobotRect));
        ovRobotFactory::applyDefaultsOnce(rect);
        rect->setRect(r.x, r.y, r.width, r.height, false);
        rect->setImage(t);
        rect->setId(t->measurementTools().size() + 1);
        t->measurementTools().append(rect);
        ovbInspection::instance()->inspectRobot(rect, false);
    }
    return t;
}

ovImage* newBoard(const cv::Mat& pixels)
{
    const QString name = QStringLiteral("tabboard%1").arg(++serial);
    return ovCore_ImageManager::instance()->newImageFromMat(pixels, name, ovTest::homeDir() + "/" + name + ".png");
}
// The image an import with a template gives once it is read and judged (the window's event loop
// turning meanwhile); null when none came.
ovImage* importJudged(ovCore_ImageManager* m, const QString& file, const QString& templateName)
{
    struct Came
    {
        bool came = false;
        QPointer<ovImage> image;
    };
    const auto came = std::make_shared<Came>();
    m->importWithTemplate(file, templateName, [came](ovImage* image) {
        came->image = image;
        came->came = true;
    });
    // A bound that only ends a test that would otherwise wait for ever.
    if (!QTest::qWaitFor([came] { return came->came; }, 120000))
        return nullptr;
    return came->image.data();
}
} // namespace

class tst_pcbtab : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void followsImageAndTemplate();
    void inspectFillsTheTable();
    void dockSelectsResetsAndInspects();
    void resultEditor();
    void previewColours_data();
    void previewColours();
    void templateLock();
    void loadersReadEveryDepth();
    void arrangeMenus_data();
    void arrangeMenus();
    void clearAllGoesThroughTheVoidTab();
    void importWithTemplate();
    void trayPanelsFollowTheTab();
    void exportDialogProposesBoardFile_data();
    void exportDialogProposesBoardFile();
    void exportRefusesAnotherEnding();
    void resultsGroupAndTextsKeptInEnglish();

private:
    ovCore_ImageManager* m = nullptr;
    ribbonTest::RecordingPeers* peers = nullptr;
    ovRibbon_PCBInspection* tab = nullptr;
};

void tst_pcbtab::initTestCase()
{
    qRegisterMetaType<ovImage*>("ovImage*");
    adminTest::resetStore();
    m = ovCore_ImageManager::instance();
    peers = new ribbonTest::RecordingPeers;
    m->setPeers(peers);
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    tab = new ovRibbon_PCBInspection(nullptr);
    QCOMPARE(m->boardInspector(), static_cast<ovCore_BoardInspector*>(tab->boardInspection()));
}

void tst_pcbtab::cleanupTestCase()
{
    delete tab;
    QVERIFY(!m->boardInspector());
    // No tab, no board inspection: the import says so instead of reaching a deleted tab.
    ovLogCatcher log;
    QVERIFY(!importJudged(m, QStringLiteral("/nowhere/board.png"), QString()));
    QVERIFY(log.has(QStringLiteral("No inspection is available to load image /nowhere/board.png"), 2));
}

void tst_pcbtab::followsImageAndTemplate()
{
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    auto* label = tab->findChild<QLabel*>(QStringLiteral("label_TemplateName"));
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("(Empty)"));

    m->setProcessingImage(t, true);
    QCOMPARE(tab->currentTemplate(), t);
    QVERIFY(!tab->currentImage());
    QCOMPARE(label->text(), t->name());
    // A template without an administrator: editing controls off.
    QVERIFY(!tab->findChild<QWidget*>(QStringLiteral("gb_tools"))->isEnabled());

    ovImage* board = newBoard(pcbTest::boardView(l, 1.0, cv::Point2d(2, 2)));
    m->setProcessingImage(board, true);
    QCOMPARE(tab->currentImage(), board);
    QCOMPARE(tab->currentTemplate(), t);
    QVERIFY(tab->findChild<QWidget*>(QStringLiteral("gb_tools"))->isEnabled());
    QCOMPARE(tab->dock()->robotTableModel()->image(), board);

    // No template selected: the tab has none, and the label names none (Inspect uses none).
    m->clearTemplateSelection();
    m->notifyTemplateSelectionChanged();
    QVERIFY(!tab->currentTemplate());
    QCOMPARE(label->text(), QStringLiteral("(Empty)"));
    QVERIFY(!tab->mapROIsToCurrentImage());
    m->selectTemplate(t->name());
    QCOMPARE(tab->currentTemplate(), t);
    QCOMPARE(label->text(), t->name());
}

void tst_pcbtab::inspectFillsTheTable()
{
    pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    m->selectTemplate(t->name());
    l.missingLands = {0};
    ovImage* board = newBoard(pcbTest::boardView(l, -2.0, cv::Point2d(5, -3)));
    m->setProcessingImage(board, true);
    QCOMPARE(tab->currentImage(), board);

    QSignalSpy finished(tab->boardInspection(), &ovbBoardInspection::sigFinished);
    tab->slotInspect();
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    QVERIFY(board->isInspected());
    QVERIFY(board->isNG());

    ovbTableModel_DockProperty* model = tab->dock()->robotTableModel();
    QCOMPARE(model->rowCount(), 1 + int(l.lands.size()));
    QCOMPARE(model->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("RESULT"));
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("BGA/Pins"));
    QCOMPARE(model->index(0, 3).data().toString(), QStringLiteral("Good"));
    QCOMPARE(model->index(0, 4).data().toString(), QStringLiteral("GOOD"));
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("General(Rect)"));
    QCOMPARE(model->index(1, 3).data().toString(), QStringLiteral("NG"));
    QVERIFY2(model->index(1, 4).data().toString() != QStringLiteral("GOOD"),
             qPrintable(model->index(1, 4).data().toString()));
    QCOMPARE(model->index(2, 3).data().toString(), QStringLiteral("Good"));

    // Inspect again: the same robots, no duplicates.
    finished.clear();
    tab->slotInspect();
    QVERIFY(finished.count() == 1 || finished.wait(20000));
    QCOMPARE(model->rowCount(), 1 + int(l.lands.size()));
}

void tst_pcbtab::dockSelectsResetsAndInspects()
{
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    m->selectTemplate(t->name());
    ovImage* board = newBoard(pcbTest::boardView(l, 0.5, cv::Point2d(1, 3)));
    m->setProcessingImage(board, true);
    QVERIFY(tab->boardInspection()->inspectNow(board, true));
    tab->dock()->refreshRobotTable();

    ovMTBase* land = board->measurementTools().at(1);
    auto* robot = qobject_cast<ovbRobot*>(land);
    QVERIFY(robot);
    // Selecting one robot inspects it (forced, even when its usage would skip it) and shows its
    // report in the information panel.
    robot->setUsage(robot->usage() | 0x8);
    robot->setDefectFlags(DefectShort);
    m->selectMeasurementTool(robot, true, false);
    QCOMPARE(tab->dock()->currentRobot(), robot);
    QVERIFY(robot->isEvaluated());
    QCOMPARE(robot->resultText(), QStringLiteral("GOOD"));
    QVERIFY(tab->dock()->infoPanel()->text().startsWith(QStringLiteral("GOOD")));
    QVERIFY(!tab->dock()->inspectionPreview().isNull());
    const QModelIndexList rows = tab->dock()->tableView()->selectionModel()->selectedRows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().row(), 1);
    QVERIFY(board->isInspected());
    QVERIFY(!board->isNG());

    // The table selects in the scene.
    tab->dock()->tableView()->selectRow(2);
    QCOMPARE(m->selectedMTs().size(), 1);
    QCOMPARE(m->selectedMTs().first(), board->measurementTools().at(2));

    // Reset: the type's defaults again, then the robot is inspected anew.
    auto* second = qobject_cast<ovbRobot*>(board->measurementTools().at(2));
    second->IsInspectSize = !second->IsInspectSize;
    tab->dock()->slotResetRobotParameters();
    auto* fresh = static_cast<ovbRobot*>(ovRobotFactory::instance()->createRobot(RobotRect));
    ovbInspection::instance()->applyDefaultParameters(fresh);
    QCOMPARE(second->IsInspectSize, fresh->IsInspectSize);
    delete fresh;
    QVERIFY(second->isEvaluated());

    // Nothing selected: no robot, previews empty.
    m->clearMTSelection();
    for (ovMTBase* tool : board->measurementTools())
        tool->setItemSelected(false);
    tab->dock()->slotSetMTSelected(nullptr);
    QVERIFY(!tab->dock()->currentRobot());
    QVERIFY(tab->dock()->infoPanel()->text().isEmpty());
}

void tst_pcbtab::resultEditor()
{
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    m->selectTemplate(t->name());
    ovImage* board = newBoard(pcbTest::boardView(l, 0.0, cv::Point2d(2, 2)));
    QVERIFY(tab->boardInspection()->inspectNow(board, true));

    ovbTableModel_DockProperty model;
    model.setImage(board);
    ovbRobotDelegate delegate;
    delegate.setImage(board);
    QWidget parent;
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, option, model.index(1, 3)));
    auto* box = qobject_cast<QComboBox*>(editor.get());
    QVERIFY(box);
    delegate.setEditorData(box, model.index(1, 3));
    QCOMPARE(box->currentText(), QStringLiteral("GOOD")); // "Good" matches no item: item 0
    box->setCurrentIndex(1);
    delegate.setModelData(box, &model, model.index(1, 3));
    auto* robot = qobject_cast<ovbRobot*>(board->measurementTools().at(1));
    QVERIFY(!robot->isResultGood());
    QVERIFY(robot->isResultSetByUser());
    QCOMPARE(model.index(1, 3).data().toString(), QStringLiteral("NG"));

    // Names: an empty text changes nothing.
    QVERIFY(model.setData(model.index(1, 1), QStringLiteral("C12"), Qt::EditRole));
    QCOMPARE(robot->name(), QStringLiteral("C12"));
    QVERIFY(model.setData(model.index(1, 1), QString(), Qt::EditRole));
    QCOMPARE(robot->name(), QStringLiteral("C12"));
    QVERIFY(!model.setData(model.index(99, 1), QStringLiteral("x"), Qt::EditRole));

    // A template's results are never overruled from the table.
    delegate.setImage(t);
    std::unique_ptr<QWidget> plain(delegate.createEditor(&parent, option, model.index(1, 3)));
    QVERIFY(!qobject_cast<QComboBox*>(plain.get()));
    model.removeImage(board);
    QCOMPARE(model.rowCount(), 0);
}

void tst_pcbtab::previewColours_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("grey");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("not solder") << 0 << 77 << QColor(196, 0, 0);
    QTest::newRow("solder 1") << 1 << 77 << QColor(0, 128, 0);
    QTest::newRow("solder 199") << 199 << 77 << QColor(0, 128, 0);
    QTest::newRow("background 200") << 200 << 77 << QColor(77, 77, 77);
    QTest::newRow("background 255") << 255 << 140 << QColor(140, 140, 140);
}

void tst_pcbtab::previewColours()
{
    QFETCH(int, mask);
    QFETCH(int, grey);
    QFETCH(QColor, colour);
    const QImage image = ovbDock_ToolProperties::colourPreview(cv::Mat(3, 4, CV_8UC1, cv::Scalar(mask)),
                                                               cv::Mat(3, 4, CV_8UC1, cv::Scalar(grey)));
    QCOMPARE(image.size(), QSize(4, 3));
    QCOMPARE(QColor(image.pixel(3, 2)), colour);
    // A grey picture smaller than the mask is never read outside.
    const QImage partly = ovbDock_ToolProperties::colourPreview(cv::Mat(3, 4, CV_8UC1, cv::Scalar(mask)),
                                                                cv::Mat(1, 1, CV_8UC1, cv::Scalar(grey)));
    QCOMPARE(partly.size(), QSize(4, 3));
}

void tst_pcbtab::templateLock()
{
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    ovMTBase* tool = t->measurementTools().at(1);
    const int size = tool->infoFont().pointSize();
    m->setProcessingImage(t, true);
    m->selectMeasurementTool(tool, true, false);
    ovLogCatcher log;
    tab->slotFontUp();
    QVERIFY(log.has(QStringLiteral("Template is Locked."), 2));
    QCOMPARE(tool->infoFont().pointSize(), size);
    tab->slotCreateTemplateFromCurrentImage();
    QCOMPARE(log.texts.count(QStringLiteral("Template is Locked.")), 2);
    tab->slotCreateTemplate();
    QVERIFY(log.has(QStringLiteral("Template is Locked"), 2));
    QVERIFY(peers->fileQuestions.isEmpty());
    m->clearMTSelection();
}

void tst_pcbtab::loadersReadEveryDepth()
{
    QCOMPARE(ovbBoardInspection::originalViewPath(QStringLiteral("/d/ImageView/x/ImageView.png")),
             QStringLiteral("/d/ImageView_ORG/x/ImageView.png"));
    QCOMPARE(ovbBoardInspection::originalViewPath(QStringLiteral("/d/MyImageView/a.png")),
             QStringLiteral("/d/MyImageView/a.png"));

    const QString folder = ovTest::makeTempFolder(QStringLiteral("load"));
    cv::Mat sixteen(40, 50, CV_16UC1, cv::Scalar(30000));
    const QString tif = folder + QStringLiteral("/board16.tif");
    QVERIFY(cv::imwrite(tif.toStdString(), sixteen));
    cv::Mat out;
    QVERIFY(ovbBoardInspection::readImageAsGray(tif, out));
    QCOMPARE(out.type(), CV_16UC1);
    cv::Mat bgra(20, 30, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    const QString png = folder + QStringLiteral("/board.png");
    QVERIFY(cv::imwrite(png.toStdString(), bgra));
    QVERIFY(ovbBoardInspection::readImageAsGray(png, out));
    QCOMPARE(out.type(), CV_8UC1);
    QVERIFY(!ovbBoardInspection::readImageAsGray(folder + QStringLiteral("/none.png"), out));

    // Automatic loading of a 16-bit board with a template chosen: loaded, mapped and judged.
    pcbTest::Layout l = pcbTest::smallBoard();
    l.sixteenBit = true;
    ovImage* t = makeTemplate(l);
    m->selectTemplate(t->name());
    const QString boardFile = folder + QStringLiteral("/turned16.tif");
    QVERIFY(cv::imwrite(boardFile.toStdString(), pcbTest::boardView(l, 1.0, cv::Point2d(3, -2))));
    ovImage* board = importJudged(m, boardFile, t->name());
    QVERIFY(board);
    QCOMPARE(board->statusFlags(), 0);
    QVERIFY(board->isInspected());
    QVERIFY(!board->isNG());
    QVERIFY(!importJudged(m, folder + QStringLiteral("/missing.tif"), t->name()));
}

void tst_pcbtab::trayPanelsFollowTheTab()
{
    ovbStatus_Simple* simple = tab->traySimple();
    ovbStatus_Detail* detail = tab->trayDetail();
    QVERIFY(simple->isHidden());
    QVERIFY(detail->isHidden());

    // The compact panel comes with the tab; its button opens and closes the tray records.
    tab->show();
    QVERIFY(!simple->isHidden());
    QVERIFY(detail->isHidden());
    QToolButton* open = simple->findChild<QToolButton*>(QStringLiteral("tb_open"));
    QVERIFY(open);
    open->click();
    QVERIFY(!detail->isHidden());
    QCOMPARE(open->text(), QStringLiteral("Close"));

    // Leaving the tab takes both panels away: they cover nothing of another tab's work area. The
    // records stay open (they are kept) and come back with the tab.
    tab->hide();
    QVERIFY(simple->isHidden());
    QVERIFY(detail->isHidden());
    QVERIFY(tab->trayRecordsOpen());
    tab->show();
    QVERIFY(!simple->isHidden());
    QVERIFY(!detail->isHidden());
    QCOMPARE(open->text(), QStringLiteral("Close"));
    open->click();
    QVERIFY(!tab->trayRecordsOpen());
    QVERIFY(detail->isHidden());
    QCOMPARE(open->text(), QStringLiteral("Open"));
    tab->hide();
}

void tst_pcbtab::exportDialogProposesBoardFile_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("filter");
    QTest::newRow("csv") << "CSV,Selected"
                         << "Save to CSV File"
                         << "Board0.csv"
                         << "CSV (*.csv)";
    QTest::newRow("xls") << "Excel,All"
                         << "Save to XLS File"
                         << "Board0.xls"
                         << "XLS (*.xls)";
}

// The export menu's save dialog proposes a board file of its kind in the last image folder.
void tst_pcbtab::exportDialogProposesBoardFile()
{
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QString, file);
    QFETCH(QString, filter);
    auto* menu = tab->findChild<QMenu*>(QStringLiteral("m_exportMenu"));
    QVERIFY(menu);
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == action)
            entry = a;
    QVERIFY(entry);
    QString shownTitle, shownFile;
    QStringList shownFilters;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shownTitle = dialog->windowTitle();
        shownFile = dialog->selectedFiles().value(0);
        shownFilters = dialog->nameFilters();
        dialog->reject();
    });
    poll.start(20);
    entry->trigger();
    poll.stop();
    QCOMPARE(shownTitle, title);
    QCOMPARE(QFileInfo(shownFile).fileName(), file);
    QCOMPARE(shownFilters, QStringList{filter});
}

// A name without the export's ending, typed into the save dialog's name box as the user does:
// the debug line, then one box with a single Yes; nothing is written. The name goes through the
// dialog's own box, whatever widget of the dialog has the keyboard focus.
void tst_pcbtab::exportRefusesAnotherEnding()
{
    auto* menu = tab->findChild<QMenu*>(QStringLiteral("m_exportMenu"));
    QVERIFY(menu);
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("CSV,Selected"))
            entry = a;
    QVERIFY(entry);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("ending"));
    const QString target = folder + QStringLiteral("/board.txt");
    bool answered = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        answered = true;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!name)
        {
            dialog->reject();
            return;
        }
        // The name is typed into the name box; selectFile() then takes the dialog to its folder
        // and drops the entry the typing picked in the list. selectFile() alone would leave a
        // name box that has the focus as it was.
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        QTest::keyClicks(name, target);
        dialog->selectFile(target);
        // Return in the name box presses the dialog's Save button.
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start(20);
    peers->boxes.clear();
    QTest::ignoreMessage(QtDebugMsg, "(slotExportToExcel) Extension should be CSV.");
    entry->trigger();
    poll.stop();
    QVERIFY(answered);
    QCOMPARE(peers->boxes, QStringList{QStringLiteral("Extension should be CSV.|&Yes")});
    QVERIFY(!QFileInfo::exists(target));
}

namespace {
// Marks every translated text, so that what stays English shows.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* source, const char* = nullptr, int = -1) const override
    {
        return QStringLiteral("T:") + QString::fromUtf8(source);
    }
};
} // namespace

// The Results group holds the statistics and the export; the preprocessing label asks what to
// set the tool as; the focus kinds and the robot buttons keep their English names in every
// language.
void tst_pcbtab::resultsGroupAndTextsKeptInEnglish()
{
    auto* results = tab->findChild<QGroupBox*>(QStringLiteral("groupBox_4"));
    QVERIFY(results);
    QCOMPARE(results->title(), QStringLiteral("Results"));
    QVERIFY(results->findChild<QToolButton*>(QStringLiteral("tb_stat")));
    QVERIFY(results->findChild<QToolButton*>(QStringLiteral("tb_exportExcel")));
    auto* preprocessing = tab->findChild<QGroupBox*>(QStringLiteral("gb_preprocessing"));
    QVERIFY(preprocessing);
    auto* setAs = preprocessing->findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(setAs);
    QCOMPARE(setAs->text(), QStringLiteral("Set MT As:"));
    auto* focus = tab->findChild<QComboBox*>(QStringLiteral("cb_focusType"));
    QVERIFY(focus);
    QCOMPARE(focus->itemText(focus->count() - 1), QStringLiteral("ImageView"));

    // A robot kind's button shows its name in the interface language; its key, which picks the
    // kind, stays English.
    auto robotTexts = [this](const char* what) {
        QStringList texts;
        for (QToolButton* b : tab->findChildren<QToolButton*>())
            if (b->property("RobotKey").isValid())
                texts << (what ? b->property(what).toString() : b->text());
        return texts;
    };
    const QStringList english = robotTexts(nullptr);
    QVERIFY(english.contains(QStringLiteral("General (Rectangle)")));
    QCOMPARE(robotTexts("RobotKey"), english);
    MarkingTranslator marking;
    QCoreApplication::installTranslator(&marking);
    const auto remove = qScopeGuard([&] { QCoreApplication::removeTranslator(&marking); });
    QTRY_COMPARE(results->title(), QStringLiteral("T:Results"));
    QCOMPARE(setAs->text(), QStringLiteral("T:Set MT As:"));
    QStringList marked;
    for (const QString& name : english)
        marked << QStringLiteral("T:") + name;
    QCOMPARE(robotTexts(nullptr), marked);
    QCOMPARE(robotTexts("RobotKey"), english);
    QCOMPARE(focus->itemText(focus->count() - 1), QStringLiteral("ImageView"));
}

OV_TEST_MAIN(tst_pcbtab)
#include "tst_pcbtab.moc"

namespace {
QAction* menuAction(QToolButton* button, const QString& text)
{
    if (!button || !button->menu())
        return nullptr;
    for (QAction* action : button->menu()->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}
} // namespace

void tst_pcbtab::arrangeMenus_data()
{
    // Box a (40,30 50x40) is arranged against the reference b (150,120 80x30); b never moves.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QRectF>("expected");
    QTest::newRow("left") << QStringLiteral("tb_arrange") << QStringLiteral("Align Left") << QRectF(150, 30, 50, 40);
    QTest::newRow("center") << QStringLiteral("tb_arrange") << QStringLiteral("Align Center")
                            << QRectF(165, 30, 50, 40);
    QTest::newRow("right") << QStringLiteral("tb_arrange") << QStringLiteral("Align Right") << QRectF(180, 30, 50, 40);
    QTest::newRow("top") << QStringLiteral("tb_arrange") << QStringLiteral("Align Top") << QRectF(40, 120, 50, 40);
    QTest::newRow("middle") << QStringLiteral("tb_arrange") << QStringLiteral("Align Middle")
                            << QRectF(40, 115, 50, 40);
    QTest::newRow("bottom") << QStringLiteral("tb_arrange") << QStringLiteral("Align Bottom")
                            << QRectF(40, 110, 50, 40);
    // Two tools: distribution keeps both where they are.
    QTest::newRow("distribute") << QStringLiteral("tb_arrange") << QStringLiteral("Distribute Horizontally")
                                << QRectF(40, 30, 50, 40);
    QTest::newRow("width") << QStringLiteral("tb_sizes") << QStringLiteral("Same Width") << QRectF(25, 30, 80, 40);
    QTest::newRow("height") << QStringLiteral("tb_sizes") << QStringLiteral("Same Height") << QRectF(40, 35, 50, 30);
    QTest::newRow("size") << QStringLiteral("tb_sizes") << QStringLiteral("Same Size") << QRectF(25, 35, 80, 30);
}

void tst_pcbtab::arrangeMenus()
{
    QFETCH(QString, button);
    QFETCH(QString, action);
    QFETCH(QRectF, expected);
    auto* image = newBoard(cv::Mat(300, 300, CV_8UC1, cv::Scalar(90)));
    auto* a = new ovMT_Rectangle;
    a->setRect(40, 30, 50, 40, false);
    auto* b = new ovMT_Rectangle;
    b->setRect(150, 120, 80, 30, false);
    for (ovMT_Rectangle* box : {a, b})
    {
        box->setImage(image);
        image->measurementTools().append(box);
    }
    m->setProcessingImage(image, true);
    m->selectMeasurementTool(a, true, false);
    m->selectMeasurementTool(b, true, false);
    QCOMPARE(m->selectedMTs().size(), 2);
    ovCore_MTManager::instance()->setReferenceMT(b);

    QAction* item = menuAction(tab->findChild<QToolButton*>(button), action);
    QVERIFY2(item, qPrintable(action));
    QVERIFY(!item->icon().isNull());
    item->trigger();
    const QRectF r = a->pointsRectInParent();
    QVERIFY2(qAbs(r.x() - expected.x()) < 0.01 && qAbs(r.y() - expected.y()) < 0.01 &&
                 qAbs(r.width() - expected.width()) < 0.01 && qAbs(r.height() - expected.height()) < 0.01,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    QCOMPARE(b->pointsRectInParent(), QRectF(150, 120, 80, 30));
    m->clearMTSelection();
    ovCore_MTManager::instance()->setReferenceMT(nullptr);
}

void tst_pcbtab::clearAllGoesThroughTheVoidTab()
{
    ovImage* image = newBoard(cv::Mat(100, 100, CV_8UC1, cv::Scalar(90)));
    auto* roi = new ovMT_Rectangle;
    roi->setRect(10, 10, 30, 30, false);
    roi->setImage(image);
    image->measurementTools().append(roi);
    image->setVoidInspected(true);
    image->setVoidDefective(true);
    m->setProcessingImage(image, true);
    auto* clear = tab->findChild<QToolButton*>(QStringLiteral("tb_clear"));
    QVERIFY(clear);

    // Without a void tab there are no void results to clear.
    clear->click();
    QVERIFY(image->isVoidInspected());
    QCOMPARE(image->measurementTools().size(), 1);

    auto* voidTab = new ovRibbon_VoidInspection(nullptr);
    voidTab->slotSetProcessingImage(image);
    tab->setVoidInspectionRibbon(voidTab);
    clear->click();
    QVERIFY(!image->isVoidInspected());
    QVERIFY(!image->isVoidDefective());
    QVERIFY(image->measurementTools().isEmpty());

    // A void tab that is gone is never called.
    delete voidTab;
    image->setVoidInspected(true);
    clear->click();
    QVERIFY(image->isVoidInspected());
}

void tst_pcbtab::importWithTemplate()
{
    // The remote "Add Image With Template" road: the image manager selects the template by name
    // and hands the file to the board inspection's road, which lists, maps and judges it.
    pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("import"));
    l.missingLands = {0};
    const QString file = folder + QStringLiteral("/turned.png");
    QVERIFY(cv::imwrite(file.toStdString(), pcbTest::boardView(l, -1.0, cv::Point2d(2, 4))));
    m->clearTemplateSelection();
    m->notifyTemplateSelectionChanged();

    ovImage* judged = importJudged(m, file, t->name());
    QVERIFY(judged);
    QCOMPARE(tab->currentTemplate(), t);
    QCOMPARE(tab->currentImage(), judged);
    QCOMPARE(judged->statusFlags(), 0);
    QVERIFY(judged->isInspected());
    QVERIFY(judged->isNG());
    QCOMPARE(judged->templateState().usingTemplate, t->name());

    // A name no loaded template has: loaded all the same, marked "No Template" and inspected,
    // with no robot copied onto it.
    QSignalSpy status(m, &ovCore_ImageManager::sigImageStatusChanged);
    ovImage* orphan = importJudged(m, file, QStringLiteral("no such template"));
    QVERIFY(orphan);
    QVERIFY(orphan != judged);
    QVERIFY(orphan->statusFlags() & ovImage::StatusNoTemplate);
    QVERIFY(orphan->isInspected());
    QVERIFY(orphan->measurementTools().isEmpty());
    QVERIFY(!status.isEmpty());
    QCOMPARE(status.last().first().value<ovImage*>(), orphan);

    // An unreadable file: nothing.
    QVERIFY(!importJudged(m, folder + QStringLiteral("/missing.png"), t->name()));
}
