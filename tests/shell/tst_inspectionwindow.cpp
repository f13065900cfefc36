// The inspection road as an operator walks it in the main window: Escape while a robot is being
// drawn, the tool-properties dock for operators and administrators, selecting robots that
// inspect nothing themselves, the chip kind and orientation of chip robots, Inspect again after
// a failed alignment, the BGA panel's Reset Pins reaching the template file, the template lock
// holding against the property bar, the view's keys and the calibration, and FILE > Calibration
// of a template reaching its file; robots no inspection judged read "Not Inspected", a locked
// template keeps nothing its robots learn that its file lacks, a locked redo is refused once;
// a verdict the line gives by hand outlasts a look at the board's robots, Inspect without a
// template reads "No Template", and ball outlines are green or red only once judged.
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "ovRemoteLine.h"

#include "../admin/adminFixture.h"
#include "../pcb/pcbTestBoard.h"
#include "ovLogCatcher.h"

#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "board/chiptools/ovb_3Sections.h"
#include "board/engine/ovEngineDebug.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "board/panels/ovbPara_General.h"
#include "board/panels/ovbPara_Info.h"
#include "board/panels/ovbPreview.h"
#include "board/panels/ovbTableModel_DockProperty.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pcb/ovbBoardInspection.h"
#include "board/pintools/ovb_BGA.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovbDock_ToolProperties.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "ribbons/ovToolBar_MTProperty.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovDebugImageWindows.h"
#include "shell/ovMainWindow.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"
#include "views/ovSceneProcessingBase.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>

#include <cmath>
#include <thread>

using namespace ovAlignmentKeys;

namespace {
int serial = 0;

// The "Template_Info" attributes of a template file as they are on disk.
QMap<QString, QString> templateInfo(const QString& path)
{
    QMap<QString, QString> attributes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return attributes;
    QXmlStreamReader reader(&file);
    while (reader.readNextStartElement())
    {
        if (reader.name() == QLatin1String("Template_Info"))
        {
            for (const QXmlStreamAttribute& a : reader.attributes())
                attributes.insert(a.name().toString(), a.value().toString());
            return attributes;
        }
        if (reader.name() != QLatin1String("MK9R7"))
            reader.skipCurrentElement();
    }
    return attributes;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pixels of the grabbed view around the balls of a BGA: how many read as the GOOD green and
// as the defect red.
struct OutlineColours
{
    int green = 0;
    int red = 0;
};

OutlineColours outlineColours(ovGraphicsView* view, const QImage& shot, const std::vector<cv::Point>& centres,
                              int radius)
{
    OutlineColours found;
    QSet<QPair<int, int>> seen;
    for (const cv::Point& c : centres)
    {
        for (double r = radius - 3.0; r <= radius + 3.0; r += 0.5)
        {
            for (int degree = 0; degree < 360; degree += 2)
            {
                const double a = degree * CV_PI / 180.0;
                const QPoint at = road::viewportPoint(view, QPointF(c.x + r * std::cos(a), c.y + r * std::sin(a)));
                if (!shot.rect().contains(at) || seen.contains({at.x(), at.y()}))
                    continue;
                seen.insert({at.x(), at.y()});
                const QColor colour = shot.pixelColor(at);
                if (colour.green() >= 150 && colour.red() <= 90 && colour.blue() <= 90)
                    ++found.green;
                else if (colour.red() >= 150 && colour.green() <= 90 && colour.blue() <= 90)
                    ++found.red;
            }
        }
    }
    return found;
}
} // namespace

class tst_inspectionwindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void escapeCancelsTheRobotBeingDrawn();
    void escapeStopsARunningInspection_data();
    void escapeStopsARunningInspection();
    void dockPanelsForOperatorsAndAdministrators();
    void selectingRobotsWithoutOwnInspection_data();
    void selectingRobotsWithoutOwnInspection();
    void chipKindAndOrientation();
    void failedAlignmentIsRetried();
    void resetPinsWritesTheTemplate();
    void lockedTemplateKeepsItsRobots();
    void calibrationReachesTheTemplateFile();
    void debugModeShowsTheStepsInWindows();
    void pixelViewerFollowsTheDock();
    void loadedBoardReadsNotInspectedUntilJudged();
    void lockedTemplateKeepsWhatItsFileHolds();
    void lockedUndoKeysAreRefusedOnce();
    void manualVerdictOutlastsALookAtItsRobots();
    void inspectWithoutTemplateReadsNoTemplate();
    void ballOutlinesTellOnlyAJudgedVerdict();

private:
    // PCB INSPECTION > Load Image with the board's picture typed into the file dialog; the image
    // it loads (the tab's current image), or null.
    ovImage* loadImageWithTemplate(const cv::Mat& pixels);
    // A template with land robots, written into the template folder (as an administrator).
    ovImage* writtenTemplate(const pcbTest::Layout& l, QString* xmlPath);
    // Clicks the middle of a tool in the main view, as the user selects it.
    void clickTool(ovMTBase* tool);
    ovImage* showBoard(const cv::Mat& pixels);
    ovImage* makeTemplate(const pcbTest::Layout& l, bool withBga);
    // Clicks the dock's table row of the robot, as the operator selects it.
    void clickRow(ovbRobot* robot);
    QString rowText(ovbRobot* robot, int column) const;
    void clickInspect();
    void escapeDropsARectangleBeingDrawn(ovImage* board);
    // A request to the window's remote-control server, as the line's client sends it.
    ovRemote::Reply remote(quint16 command, const QString& payload) { return m_line.ask(command, payload, 20000); }
    // The big status word on the shown image, empty while it is hidden.
    QString stamp() const;

    ovMainWindow* m_window = nullptr;
    ovRibbon_PCBInspection* m_tab = nullptr;
    ovbDock_ToolProperties* m_dock = nullptr;
    QTableView* m_table = nullptr;
    ovGraphicsView* m_view = nullptr;
    ovTest::RemoteLine m_line;
};

void tst_inspectionwindow::initTestCase()
{
    qRegisterMetaType<ovImage*>("ovImage*");
    adminTest::resetStore(adminTest::kPassword);
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    // The window's remote-control server listens on ports of this test alone.
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    m_tab = road::startWindowAt<ovRibbon_PCBInspection>(QStringLiteral("PCB INSPECTION"));
    QVERIFY(m_tab);
    m_window = ovMainWindow::instance();
    auto* showProperties = m_tab->findChild<QToolButton*>(QStringLiteral("tb_showProperties"));
    QVERIFY(showProperties);
    QTest::mouseClick(showProperties, Qt::LeftButton);
    m_dock = m_window->findChild<ovbDock_ToolProperties*>(QStringLiteral("ovbDock_ToolProperties"));
    QVERIFY(m_dock);
    QVERIFY(m_dock->isVisible());
    m_table = m_dock->findChild<QTableView*>(QStringLiteral("tableView"));
    QVERIFY(m_table);
    m_view = ovCore_DisplayFramework::instance()->mainView();
    QVERIFY(m_view);
}

void tst_inspectionwindow::init()
{
    ovUserDatabase::instance()->logOut();
    ovCore_ImageManager::instance()->setDebugMode(false);
}

void tst_inspectionwindow::cleanup()
{
    ovUserDatabase::instance()->logOut();
    ovCore_ImageManager::instance()->setDebugMode(false);
}

ovImage* tst_inspectionwindow::showBoard(const cv::Mat& pixels)
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    const QString name = QStringLiteral("board%1").arg(++serial);
    ovImage* image = m->newImageFromMat(pixels, name, ovTest::homeDir() + QLatin1Char('/') + name + ".png");
    m->setProcessingImage(image, true);
    return image;
}

ovImage* tst_inspectionwindow::makeTemplate(const pcbTest::Layout& l, bool withBga)
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    auto* t = new ovImage(pcbTest::templateView(l), QStringLiteral("Road%1").arg(++serial));
    m->registerTemplate(t);
    t->setProperty(Defined, true);
    t->setProperty(UseAlignment, true);
    t->setProperty(Algorithm, 1);
    t->setProperty(Speed, QStringLiteral("x2"));
    t->setProperty(MaxScore, 1000);
    if (withBga)
    {
        const cv::Rect b = l.bgaRobotRect();
        road::addRobot(t, RobotBGA, QRect(b.x, b.y, b.width, b.height));
    }
    for (const cv::Rect& land : l.lands)
    {
        const cv::Rect r = pcbTest::Layout::landRobotRect(land);
        ovbRobot* rect = road::addRobot(t, RobotRect, QRect(r.x, r.y, r.width, r.height));
        ovbInspection::instance()->inspectRobot(rect, false);
    }
    return t;
}

QString tst_inspectionwindow::rowText(ovbRobot* robot, int column) const
{
    QAbstractItemModel* model = m_table->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == QString::number(robot->id()))
            return model->index(row, column).data().toString();
    return QStringLiteral("<no row>");
}

void tst_inspectionwindow::clickRow(ovbRobot* robot)
{
    m_dock->refreshRobotTable();
    QAbstractItemModel* model = m_table->model();
    for (int row = 0; row < model->rowCount(); ++row)
    {
        const QModelIndex index = model->index(row, 1);
        if (model->index(row, 0).data().toString() != QString::number(robot->id()))
            continue;
        m_table->scrollTo(index);
        QTest::mouseClick(m_table->viewport(), Qt::LeftButton, Qt::NoModifier, m_table->visualRect(index).center());
        return;
    }
    QFAIL("the robot has no row in the dock's table");
}

ovImage* tst_inspectionwindow::loadImageWithTemplate(const cv::Mat& pixels)
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("loaded%1").arg(++serial));
    const QString path = road::writePicture(folder, QStringLiteral("board%1.png").arg(serial), pixels);
    if (path.isEmpty())
        return nullptr;
    auto* load = m_tab->findChild<QToolButton*>(QStringLiteral("tb_semi"));
    if (!load || !load->isEnabled())
        return nullptr;
    ovImage* before = m_tab->currentImage();
    road::whenShown([path](QWidget* shown) { return road::typeIntoFileDialog(shown, path); });
    QTest::mouseClick(load, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return m_tab->currentImage() && m_tab->currentImage() != before; }, 20000))
        return nullptr;
    QApplication::processEvents();
    return m_tab->currentImage();
}

QString tst_inspectionwindow::stamp() const
{
    auto* scene = qobject_cast<ovSceneProcessingBase*>(m_view->scene());
    if (!scene || !scene->statusTextItem()->isVisible())
        return QString();
    return scene->statusTextItem()->toPlainText();
}

void tst_inspectionwindow::clickInspect()
{
    auto* inspect = m_tab->findChild<QToolButton*>(QStringLiteral("tb_inspection"));
    QVERIFY(inspect && inspect->isEnabled());
    QSignalSpy finished(m_tab->boardInspection(), &ovbBoardInspection::sigFinished);
    QTest::mouseClick(inspect, Qt::LeftButton);
    QVERIFY(finished.count() == 1 || finished.wait(30000));
}

// Starts a General (Rectangle) robot from the tab and presses Escape in the view: the robot
// being drawn is gone.
void tst_inspectionwindow::escapeDropsARectangleBeingDrawn(ovImage* board)
{
    QToolButton* rectangle = nullptr;
    for (QToolButton* b : m_tab->findChildren<QToolButton*>())
        if (b->text() == QLatin1String("General (Rectangle)") && b->isVisible())
            rectangle = b;
    QVERIFY(rectangle);
    const int before = board->measurementTools().size();
    QTest::mouseClick(rectangle, Qt::LeftButton);
    // Being drawn, it lies on the view but is no tool of the board yet.
    auto* scene = qobject_cast<ovSceneProcessingBase*>(m_view->scene());
    QVERIFY(scene);
    QPointer<ovMTBase> drawn = scene->drawingTool();
    QVERIFY(drawn);
    QCOMPARE(drawn->image(), board);
    QCOMPARE(board->measurementTools().size(), before);
    m_view->setFocus();
    QTRY_VERIFY(m_view->hasFocus());
    ovLogCatcher log;
    QTest::keyClick(m_view->viewport(), Qt::Key_Escape);
    QVERIFY(log.has(QStringLiteral("[Scene] Drawing canceled"), 1));
    QTRY_VERIFY(!drawn);
    QCOMPARE(board->measurementTools().size(), before);
}

void tst_inspectionwindow::escapeCancelsTheRobotBeingDrawn()
{
    ovImage* board = showBoard(pcbTest::templateView(pcbTest::smallBoard()));
    QCOMPARE(m_view->image(), board);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // The operator changes his mind: Escape in the view drops the robot being drawn.
    escapeDropsARectangleBeingDrawn(board);
    if (QTest::currentTestFailed())
        return;

    // Escape still leaves the brightness/contrast drag mode of the view.
    m_view->setMouseAdjustMode(1);
    QTest::keyClick(m_view->viewport(), Qt::Key_Escape);
    QCOMPARE(m_view->mouseAdjustMode(), 0);
}

void tst_inspectionwindow::escapeStopsARunningInspection_data()
{
    QTest::addColumn<bool>("inTheView");
    QTest::newRow("focus in the view") << true;
    QTest::newRow("focus in the tab") << false;
}

// Escape stops a running board inspection wherever the focus is: the view's own Escape (for a
// tool half drawn) used to share the key with the tab's and then neither fired. With nothing
// running, Escape in the view still drops the robot being drawn.
void tst_inspectionwindow::escapeStopsARunningInspection()
{
    QFETCH(bool, inTheView);
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l, false);
    ovCore_ImageManager::instance()->selectTemplate(t->name());
    ovImage* board = showBoard(pcbTest::boardView(l, 1.0, cv::Point2d(4, -3)));
    QCOMPARE(m_tab->currentImage(), board);
    auto* inspect = m_tab->findChild<QToolButton*>(QStringLiteral("tb_inspection"));
    auto* stop = m_tab->findChild<QToolButton*>(QStringLiteral("tb_stop"));
    auto* preprocessing = m_tab->findChild<QComboBox*>(QStringLiteral("cb_preprocessing"));
    QVERIFY(inspect && stop && preprocessing);
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QWidget* focus = inTheView ? static_cast<QWidget*>(m_view) : preprocessing;
    focus->setFocus();
    QTRY_VERIFY(focus->hasFocus());

    QSignalSpy finished(m_tab->boardInspection(), &ovbBoardInspection::sigFinished);
    QTest::mouseClick(inspect, Qt::LeftButton);
    // The board is aligned on a worker: the run is under way until this thread hears the end.
    QVERIFY(m_tab->boardInspection()->isRunning());
    QVERIFY(stop->isEnabled());
    QVERIFY(focus->hasFocus());
    QTest::keyClick(inTheView ? m_view->viewport() : focus, Qt::Key_Escape);
    QVERIFY(finished.count() == 1 || finished.wait(30000));
    QCOMPARE(finished.first().at(2).toBool(), true);
    QVERIFY(!board->isInspected());
    QVERIFY(inspect->isEnabled());
    QVERIFY(!stop->isEnabled());

    // Nothing runs: Escape in the view is the view's again.
    escapeDropsARectangleBeingDrawn(board);
}

void tst_inspectionwindow::dockPanelsForOperatorsAndAdministrators()
{
    ovImage* board = showBoard(pcbTest::templateView(pcbTest::smallBoard()));
    const cv::Rect land = pcbTest::Layout::landRobotRect(pcbTest::smallBoard().lands.front());
    ovbRobot* robot = road::addRobot(board, RobotRect, QRect(land.x, land.y, land.width, land.height));
    ovbRobot* other = road::addRobot(board, RobotRect, QRect(land.x, land.y + 100, land.width, land.height));
    QVERIFY(robot && other);
    robot->setProperty("ThresholdTo", 50);
    auto* general = m_dock->findChild<ovbPara_General*>();
    auto* info = m_dock->findChild<ovbPara_Info*>();
    QVERIFY(general && info);
    auto* threshold = general->findChild<QSpinBox*>(QStringLiteral("spin_thresholdTo"));
    QVERIFY(threshold);

    // An operator on an ordinary image sees the robot's results, not its parameters.
    clickRow(robot);
    QCOMPARE(m_dock->currentRobot(), robot);
    QVERIFY(info->isVisible());
    QVERIFY(!general->isVisible());

    // In the debug mode the parameters show, but only an administrator may change them; a change
    // that reaches the panel anyway leaves the robot as it was.
    ovCore_ImageManager::instance()->setDebugMode(true);
    clickRow(other);
    clickRow(robot);
    QCOMPARE(m_dock->currentRobot(), robot);
    QVERIFY(general->isVisible());
    QVERIFY(!general->isEnabled());
    threshold->setValue(80);
    general->settle();
    QCOMPARE(robot->property("ThresholdTo").toInt(), 50);
    QCOMPARE(threshold->value(), 50);

    QVERIFY(ovUserDatabase::instance()->logIn(adminTest::kPassword));
    QVERIFY(general->isEnabled());
    threshold->setValue(80);
    general->settle();
    QCOMPARE(robot->property("ThresholdTo").toInt(), 80);
}

void tst_inspectionwindow::selectingRobotsWithoutOwnInspection_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("polygon") << int(RobotPolygon);
    QTest::newRow("three-section chip") << int(Robot3Sections);
}

void tst_inspectionwindow::selectingRobotsWithoutOwnInspection()
{
    QFETCH(int, type);
    ovImage* board = showBoard(pcbTest::templateView(pcbTest::smallBoard()));
    ovbRobot* robot = nullptr;
    if (type == RobotPolygon)
    {
        // No command creates polygons: they come as copies of existing ones.
        std::unique_ptr<ovbRobot> source(ovRobotFactory::instance()->makeRobot(RobotPolygon));
        ovRobotFactory::applyDefaultsOnce(source.get());
        robot = qobject_cast<ovbRobot*>(ovCore_ImageManager::instance()->duplicateMeasurementTool(source.get(), board));
    }
    else
    {
        robot = road::addRobot(board, type, QRect(100, 100, 90, 30));
    }
    QVERIFY(robot);
    QCOMPARE(robot->defectFlags(), 0);

    clickRow(robot);
    QCOMPARE(m_dock->currentRobot(), robot);
    QCOMPARE(robot->defectFlags(), 0);
    QVERIFY2(!rowText(robot, 4).contains(QLatin1String("Missing")), qPrintable(rowText(robot, 4)));
    QVERIFY2(rowText(robot, 3) != QLatin1String("NG"), qPrintable(rowText(robot, 3)));
    QVERIFY(!board->isNG());
}

void tst_inspectionwindow::chipKindAndOrientation()
{
    ovImage* board = showBoard(pcbTest::templateView(pcbTest::smallBoard()));
    auto* resistor = qobject_cast<ovb_3Sections*>(road::addRobot(board, RobotMLCC, QRect(100, 100, 90, 30)));
    auto* inductor = qobject_cast<ovb_3Sections*>(road::addRobot(board, RobotMLCC, QRect(100, 200, 90, 30)));
    QVERIFY(resistor && inductor);
    resistor->NSection_IsRChip = true;
    m_dock->refreshRobotTable();
    QCOMPARE(rowText(resistor, 2), QStringLiteral("R Chip"));
    QCOMPARE(rowText(inductor, 2), QStringLiteral("L Chip"));

    // The vertical three-section chip: the robot being drawn is upright from the start.
    QToolButton vertical;
    vertical.setText(QStringLiteral("3-Section Chip (Ver)"));
    connect(&vertical, &QToolButton::clicked, m_tab, &ovRibbon_PCBInspection::slotAddRobot);
    const int before = board->measurementTools().size();
    QTest::mouseClick(&vertical, Qt::LeftButton);
    // Not one of the board's tools until drawn.
    QCOMPARE(board->measurementTools().size(), before);
    auto* scene = qobject_cast<ovSceneProcessingBase*>(m_view->scene());
    QVERIFY(scene);
    auto* drawn = qobject_cast<ovb_3Sections*>(scene->drawingTool());
    QVERIFY(drawn);
    QVERIFY(!drawn->isHorizontal());
    QTest::keyClick(m_view->viewport(), Qt::Key_Escape);
}

void tst_inspectionwindow::failedAlignmentIsRetried()
{
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l, false);
    // A template whose acceptance limit no registration can meet.
    t->setProperty(MaxScore, 1);
    ovCore_ImageManager::instance()->selectTemplate(t->name());
    QCOMPARE(m_tab->currentTemplate(), t);
    ovImage* board = showBoard(pcbTest::boardView(l, 1.0, cv::Point2d(4, -3)));
    QCOMPARE(m_tab->currentImage(), board);

    clickInspect();
    QVERIFY(board->statusFlags() & ovImage::StatusAlignmentError);

    // The template is mended; Inspect again aligns the same board, no reload needed.
    t->setProperty(MaxScore, 1000);
    clickInspect();
    QCOMPARE(board->statusFlags() & ovImage::StatusAlignmentError, 0);
    QVERIFY(board->isInspected());
    QVERIFY(!board->templateState().hasAlignmentError());
}

void tst_inspectionwindow::resetPinsWritesTheTemplate()
{
    QVERIFY(ovUserDatabase::instance()->logIn(adminTest::kPassword));
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l, true);
    auto* bga = qobject_cast<ovb_BGA*>(t->measurementTools().first());
    QVERIFY(bga);
    QVERIFY(bga->pinList().isEmpty());
    const QString folder = ovSettings::instance()->templateDir();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(m->writeTemplateFile(t, folder, t->name(), true));
    m->setProcessingImage(t, true);

    clickRow(bga);
    QCOMPARE(m_dock->currentRobot(), static_cast<ovbRobot*>(bga));
    auto* resetPins = m_dock->findChild<QToolButton*>(QStringLiteral("tb_resetPins"));
    QVERIFY(resetPins && resetPins->isVisible() && resetPins->isEnabled());
    // The panel may be squeezed to nothing in the dock on a small screen; the button is pressed
    // as the keyboard would.
    resetPins->click();
    const int learnt = bga->pinList().size();
    QCOMPARE(learnt, l.bgaRows * l.bgaCols);

    // What the next session reads: the template file holds the learnt pins.
    std::unique_ptr<ovImage> reread(m->readTemplateFile(QDir(folder).filePath(t->name() + ".xml")));
    QVERIFY(reread);
    ovb_BGA* stored = nullptr;
    for (ovMTBase* tool : reread->measurementTools())
        if (auto* b = qobject_cast<ovb_BGA*>(tool))
            stored = b;
    QVERIFY(stored);
    QCOMPARE(stored->pinList().size(), learnt);
}

ovImage* tst_inspectionwindow::writtenTemplate(const pcbTest::Layout& l, QString* xmlPath)
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    const bool wasAdministrator = ovUserDatabase::instance()->isAdministrator();
    if (!wasAdministrator && !ovUserDatabase::instance()->logIn(adminTest::kPassword))
        return nullptr;
    ovImage* t = makeTemplate(l, false);
    const QString folder = ovSettings::instance()->templateDir();
    QDir().mkpath(folder);
    const bool written = m->writeTemplateFile(t, folder, t->name(), true);
    if (!wasAdministrator)
        ovUserDatabase::instance()->logOut();
    *xmlPath = QDir(folder).filePath(t->name() + QStringLiteral(".xml"));
    return written ? t : nullptr;
}

void tst_inspectionwindow::clickTool(ovMTBase* tool)
{
    const QPointF centre = tool->mapToScene(tool->pointsBoundingRect().center());
    const QPoint at = m_view->mapFromScene(centre);
    QMouseEvent move(QEvent::MouseMove, at, m_view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(m_view->viewport(), &move);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

// Without an administrator nothing changes a template's robots: not the property bar's boxes,
// not the view's Delete, paste or undo keys. The board is judged by the robots the file holds.
void tst_inspectionwindow::lockedTemplateKeepsItsRobots()
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    const pcbTest::Layout l = pcbTest::smallBoard();
    QString xml;
    ovImage* t = writtenTemplate(l, &xml);
    QVERIFY(t);
    const QByteArray fileBefore = fileBytes(xml);
    QVERIFY(!fileBefore.isEmpty());
    QVERIFY(!ovUserDatabase::instance()->isAdministrator());

    m->selectTemplate(t->name());
    ovImage* board = showBoard(pcbTest::boardView(l, 1.0, cv::Point2d(3, -2)));
    clickInspect();
    QVERIFY(board->isInspected());
    const bool ngBefore = board->isNG();
    const int robotsBefore = t->measurementTools().size();

    // The template in the view, one of its robots clicked.
    m->setProcessingImage(t, true);
    QTRY_COMPARE(m_view->image(), t);
    auto* robot = qobject_cast<ovbRobot*>(t->measurementTools().last());
    QVERIFY(robot);
    const QRectF rectBefore = robot->pointsRectInParent();
    clickTool(robot);
    QTRY_COMPARE(m->selectedMTs(), QList<ovMTBase*>{robot});

    ovToolBar_MTProperty* bar = ovToolBar_MTProperty::instance();
    for (const char* name : {"spin_w", "spin_h", "spin_x", "spin_y"})
    {
        auto* box = bar->findChild<QDoubleSpinBox*>(QLatin1String(name));
        QVERIFY(box);
        QTRY_VERIFY(box->isVisible());
        ovLogCatcher log;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("57"));
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY2(log.has(QStringLiteral("Template is Locked."), 2), name);
        QCOMPARE(robot->pointsRectInParent(), rectBefore);
        // The box shows the robot as it still is.
        const double shown = QByteArray(name) == "spin_w"   ? robot->width()
                             : QByteArray(name) == "spin_h" ? robot->height()
                             : QByteArray(name) == "spin_x" ? robot->pointsBoundingRect().left()
                                                            : robot->pointsBoundingRect().top();
        QCOMPARE(box->value(), std::round(shown * 100.0) / 100.0);
    }

    // The bar's usage button opens the usage dock; its buttons leave the robot's usage as it is.
    {
        const int usage = robot->usage();
        auto* usageButton = bar->findChild<QToolButton*>(QStringLiteral("tb_usage"));
        QVERIFY(usageButton);
        QTest::mouseClick(usageButton, Qt::LeftButton);
        QWidget* usageDock = m_window->findChild<QWidget*>(QStringLiteral("ovDock_MTUsage"));
        QVERIFY(usageDock);
        QTRY_VERIFY(usageDock->isVisible());
        auto* noUsage = usageDock->findChild<QRadioButton*>(QStringLiteral("rb_noUsage"));
        QVERIFY(noUsage);
        ovLogCatcher log;
        noUsage->click();
        QVERIFY(log.has(QStringLiteral("Template is Locked."), 2));
        QCOMPARE(robot->usage(), usage);
        QVERIFY(!noUsage->isChecked() || usage == 0);
    }

    // The view's keys: Delete, copy and paste, Ctrl+Z.
    clickTool(robot);
    QTRY_COMPARE(m->selectedMTs(), QList<ovMTBase*>{robot});
    m_view->setFocus();
    QTest::keyClick(m_view->viewport(), Qt::Key_Delete);
    QTest::keyClick(m_view->viewport(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(m_view->viewport(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(m_view->viewport(), Qt::Key_Z, Qt::ControlModifier);
    // Drags in the view: a plain one moves nothing, one with Ctrl copies nothing.
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)})
    {
        QWidget* viewport = m_view->viewport();
        const QPoint from = m_view->mapFromScene(robot->mapToScene(robot->pointsBoundingRect().center()));
        const QPoint to = from + QPoint(25, 15);
        QTest::mousePress(viewport, Qt::LeftButton, modifiers, from);
        for (int i = 1; i <= 5; ++i)
        {
            const QPoint at = from + (to - from) * i / 5;
            QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, modifiers);
            QApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, to);
        QApplication::processEvents();
    }
    QCOMPARE(t->measurementTools().size(), robotsBefore);
    QVERIFY(t->measurementTools().contains(robot));
    QCOMPARE(robot->pointsRectInParent(), rectBefore);
    QCOMPARE(fileBytes(xml), fileBefore);

    // The next inspection of the board uses the template as its file holds it.
    m->clearMTSelection();
    m->setProcessingImage(board, true);
    clickInspect();
    QVERIFY(board->isInspected());
    QCOMPARE(board->isNG(), ngBefore);
    bool found = false;
    for (ovMTBase* tool : board->measurementTools())
        if (tool->id() == robot->id())
        {
            found = true;
            QCOMPARE(tool->pointsRectInParent(), rectBefore);
        }
    QVERIFY(found);
}

// FILE > Calibration on a shown template: its file holds the new calibration, so the next
// session reads it. Without an administrator the calibration is refused and nothing changes.
void tst_inspectionwindow::calibrationReachesTheTemplateFile()
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    const pcbTest::Layout l = pcbTest::smallBoard();
    QString xml;
    ovImage* t = writtenTemplate(l, &xml);
    QVERIFY(t);
    QCOMPARE(templateInfo(xml).value(QStringLiteral("Calibrated")), QStringLiteral("0"));
    m->setProcessingImage(t, true);
    QTRY_COMPARE(m_view->image(), t);
    m->clearMTSelection();
    m_window->topRibbon()->switchToTab(QStringLiteral("FILE"));
    auto* calibrate = m_window->findChild<QToolButton*>(QStringLiteral("tb_calibration"));
    QVERIFY(calibrate && calibrate->isVisible());

    // Answers the calibration dialog: 1 pixel = `value` millimetres, OK.
    int dialogs = 0;
    QList<QPointer<QTimer>> answering;
    auto answer = [&dialogs, &answering](double value) {
        auto* timer = new QTimer;
        answering << timer;
        timer->setInterval(30);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, value, &dialogs] {
            QWidget* shown = QApplication::activeModalWidget();
            if (!shown || shown->objectName() != QLatin1String("ovDialog_Calibration"))
                return;
            ++dialogs;
            shown->findChild<QDoubleSpinBox*>(QStringLiteral("spin_sourceValue"))->setValue(1.0);
            shown->findChild<QDoubleSpinBox*>(QStringLiteral("spin_targetValue"))->setValue(value);
            auto* unit = shown->findChild<QComboBox*>(QStringLiteral("cb_targetUnit"));
            for (int i = 0; i < unit->count(); ++i)
                if (unit->itemText(i).contains(QStringLiteral("millimeter")) ||
                    unit->itemData(i).toString() == QLatin1String("millimeter"))
                    unit->setCurrentIndex(i);
            QTest::mouseClick(shown->findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
            timer->deleteLater();
        });
        QTimer::singleShot(5000, timer, &QObject::deleteLater);
        timer->start();
    };

    QVERIFY(ovUserDatabase::instance()->logIn(adminTest::kPassword));
    answer(0.05);
    QTest::mouseClick(calibrate, Qt::LeftButton);
    QTRY_COMPARE(dialogs, 1);
    QVERIFY(t->isCalibrated());
    QCOMPARE(t->caliTargetUnit(), QStringLiteral("millimeter"));
    QMap<QString, QString> info = templateInfo(xml);
    QCOMPARE(info.value(QStringLiteral("Calibrated")), QStringLiteral("1"));
    QCOMPARE(info.value(QStringLiteral("CaliTarget")), QStringLiteral("millimeter"));
    QCOMPARE(info.value(QStringLiteral("CaliSourceValue")).toDouble(), 1.0);
    QCOMPARE(info.value(QStringLiteral("CaliTargetValue")).toDouble(), 0.05);
    {
        std::unique_ptr<ovImage> reread(m->readTemplateFile(xml));
        QVERIFY(reread);
        QVERIFY(reread->isCalibrated());
        QCOMPARE(reread->calibratedLength(10.0), 0.5);
    }

    // The command line's pixel size on the shown template reaches the file too.
    m_window->slotProcessConsoleParameters(QStringLiteral("-xp;0.02;"));
    QCOMPARE(templateInfo(xml).value(QStringLiteral("CaliTargetValue")).toDouble(), 0.02);

    // Locked: no dialog, the lock is logged, memory and file keep the calibration.
    ovUserDatabase::instance()->logOut();
    const QByteArray fileBefore = fileBytes(xml);
    ovLogCatcher log;
    answer(0.5);
    QTest::mouseClick(calibrate, Qt::LeftButton);
    QTest::qWait(300);
    QCOMPARE(dialogs, 1);
    QVERIFY(log.has(QStringLiteral("Template is Locked."), 2));
    m_window->slotProcessConsoleParameters(QStringLiteral("-xp;0.3;"));
    QCOMPARE(t->calibratedLength(10.0), 0.2);
    QCOMPARE(fileBytes(xml), fileBefore);
    for (const QPointer<QTimer>& timer : answering)
        delete timer.data();
    m_window->topRibbon()->switchToTab(QStringLiteral("PCB INSPECTION"));
}

// Alt+F1: the steps of a judgement appear in windows of their own, one per name, replaced by the
// next image of that name, also when a worker thread shows them; leaving the mode closes them all
// and nothing more appears.
void tst_inspectionwindow::debugModeShowsTheStepsInWindows()
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovDebugImageWindows* windows = ovDebugImageWindows::instance();
    auto showFromWorker = [](const char* title, const cv::Mat& image) {
        std::thread worker([title, image] { ovEngineDebug::show(QLatin1String(title), image); });
        worker.join();
    };
    showFromWorker("mat_roi_0", cv::Mat(20, 30, CV_8UC1, cv::Scalar(90)));
    QApplication::processEvents();
    QVERIFY(windows->titles().isEmpty());

    m_window->activateWindow();
    QTest::keyClick(m_window, Qt::Key_F1, Qt::AltModifier);
    QVERIFY(manager->isDebugMode());

    // A board inspection with a ball array shows its steps.
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l, true);
    manager->selectTemplate(t->name());
    showBoard(pcbTest::boardView(l, 1.0, cv::Point2d(2, -1)));
    clickInspect();
    QTRY_VERIFY(!windows->titles().isEmpty());
    const QString first = windows->titles().first();
    QPointer<QWidget> shown = windows->window(first);
    QVERIFY(shown && shown->isWindow() && shown->isVisible());
    QCOMPARE(shown->windowTitle(), first);

    // One window per name; the next image of the name replaces the picture in the same window.
    showFromWorker("mat_foreground_1", cv::Mat(40, 50, CV_16UC1, cv::Scalar(256 * 200)));
    QTRY_VERIFY(windows->window(QStringLiteral("mat_foreground_1")));
    QPointer<QWidget> foreground = windows->window(QStringLiteral("mat_foreground_1"));
    QVERIFY(foreground->isWindow() && foreground->isVisible());
    QCOMPARE(windows->picture(QStringLiteral("mat_foreground_1")).size(), QSize(50, 40));
    QCOMPARE(qGray(windows->picture(QStringLiteral("mat_foreground_1")).pixel(3, 3)), 200);
    // The user may make it larger.
    QVERIFY(foreground->maximumSize().width() > 2000);
    const int count = windows->titles().size();
    showFromWorker("mat_foreground_1", cv::Mat(60, 70, CV_8UC1, cv::Scalar(30)));
    QTRY_COMPARE(windows->picture(QStringLiteral("mat_foreground_1")).size(), QSize(70, 60));
    QCOMPARE(windows->window(QStringLiteral("mat_foreground_1")), foreground.data());
    QCOMPARE(windows->titles().size(), count);

    // Leaving the mode closes every window; nothing appears any more.
    m_window->activateWindow();
    QTest::keyClick(m_window, Qt::Key_F1, Qt::AltModifier);
    QVERIFY(!manager->isDebugMode());
    QTRY_VERIFY(windows->titles().isEmpty());
    QTRY_VERIFY(!shown && !foreground);
    showFromWorker("mat_roi_0", cv::Mat(20, 30, CV_8UC1, cv::Scalar(90)));
    QTest::qWait(50);
    QVERIFY(windows->titles().isEmpty());
    for (QWidget* top : QApplication::topLevelWidgets())
        QVERIFY2(!top->isVisible() || !top->windowTitle().startsWith(QLatin1String("mat_")),
                 qPrintable(top->windowTitle()));
}

// The large pixel viewer, opened by a double-click on the dock's picture, takes the new picture
// when the dock shows another robot.
void tst_inspectionwindow::pixelViewerFollowsTheDock()
{
    cv::Mat pixels = pcbTest::templateView(pcbTest::smallBoard());
    ovImage* board = showBoard(pixels);
    const cv::Rect land = pcbTest::Layout::landRobotRect(pcbTest::smallBoard().lands.front());
    ovbRobot* robot = road::addRobot(board, RobotRect, QRect(land.x, land.y, land.width, land.height));
    // The other robot lies on a region of another size, so its picture differs.
    ovbRobot* other = road::addRobot(board, RobotRect, QRect(20, 20, 120, 40));
    QVERIFY(robot && other);
    clickRow(robot);
    auto* view = m_dock->findChild<QGraphicsView*>(QStringLiteral("gv_inspection"));
    QVERIFY(view);
    auto* preview = qobject_cast<ovbPreview_ToolProperties*>(view->scene());
    QVERIFY(preview);
    QTRY_VERIFY(!preview->pictureItem()->pixmap().isNull());
    const QPoint middle = view->mapFromScene(preview->pictureItem()->sceneBoundingRect().center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
    ovPixelItemPreview* viewer = preview->pixelViewer();
    QTRY_VERIFY(viewer->isVisible());
    const QImage before = viewer->pictureItem()->pixmap().toImage();
    QCOMPARE(before, preview->pictureItem()->pixmap().toImage());

    clickRow(other);
    QTRY_VERIFY(preview->pictureItem()->pixmap().toImage() != before);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->pictureItem()->pixmap().toImage(), preview->pictureItem()->pixmap().toImage());
    viewer->slotHide();
}

// Load Image maps the template onto a board without judging it: its robots read "Not Inspected"
// in the robot table until Inspect judges them. A board the template cannot be aligned to keeps
// them so, also when the operator clicks a robot's row: nothing is judged on unaligned pixels.
void tst_inspectionwindow::loadedBoardReadsNotInspectedUntilJudged()
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l, false);
    m->selectTemplate(t->name());
    QCOMPARE(m_tab->currentTemplate(), t);

    ovImage* board = loadImageWithTemplate(pcbTest::boardView(l, 1.0, cv::Point2d(3, -2)));
    QVERIFY(board);
    QCOMPARE(board->statusFlags(), 0);
    m->setProcessingImage(board, true);
    m_dock->refreshRobotTable();
    QList<ovbRobot*> robots;
    for (ovMTBase* tool : board->measurementTools())
        if (auto* robot = qobject_cast<ovbRobot*>(tool))
            robots << robot;
    QCOMPARE(robots.size(), int(l.lands.size()));
    for (ovbRobot* robot : robots)
    {
        QCOMPARE(rowText(robot, 3), QStringLiteral("Not Inspected"));
        QCOMPARE(rowText(robot, 4), QStringLiteral("Not Inspected"));
    }
    QVERIFY(!board->isInspected());

    // Judged: the table reads the verdicts.
    clickInspect();
    QVERIFY(board->isInspected());
    for (ovMTBase* tool : board->measurementTools())
        if (auto* robot = qobject_cast<ovbRobot*>(tool))
        {
            QCOMPARE(rowText(robot, 3), QStringLiteral("Good"));
            QCOMPARE(rowText(robot, 4), QStringLiteral("GOOD"));
        }

    // A template no registration meets: the loaded board is not aligned.
    t->setProperty(MaxScore, 1);
    ovImage* misaligned = loadImageWithTemplate(pcbTest::boardView(l, 1.0, cv::Point2d(3, -2)));
    QVERIFY(misaligned);
    QVERIFY(misaligned->statusFlags() & ovImage::StatusAlignmentError);
    m->setProcessingImage(misaligned, true);
    m_dock->refreshRobotTable();
    ovbRobot* land = nullptr;
    for (ovMTBase* tool : misaligned->measurementTools())
        if (tool->typeId() == RobotRect)
            land = qobject_cast<ovbRobot*>(tool);
    QVERIFY(land);
    QCOMPARE(rowText(land, 3), QStringLiteral("Not Inspected"));
    clickRow(land);
    QCOMPARE(m_dock->currentRobot(), land);
    QCOMPARE(rowText(land, 3), QStringLiteral("Not Inspected"));
    QCOMPARE(rowText(land, 4), QStringLiteral("Not Inspected"));
    QVERIFY(!land->isEvaluated());
    QVERIFY(!misaligned->isInspected());
    t->setProperty(MaxScore, 1000);
}

// On a locked template the view's undo and redo keys are refused, and said so once per key.
void tst_inspectionwindow::lockedUndoKeysAreRefusedOnce()
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    QString xml;
    ovImage* t = writtenTemplate(pcbTest::smallBoard(), &xml);
    QVERIFY(t);
    QVERIFY(!ovUserDatabase::instance()->isAdministrator());
    m->setProcessingImage(t, true);
    QTRY_COMPARE(m_view->image(), t);
    auto* robot = qobject_cast<ovbRobot*>(t->measurementTools().first());
    QVERIFY(robot);
    clickTool(robot);
    QTRY_COMPARE(m->selectedMTs(), QList<ovMTBase*>{robot});
    m_view->setFocus();
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier), Qt::KeyboardModifiers(Qt::ControlModifier)})
    {
        ovLogCatcher log;
        QTest::keyClick(m_view->viewport(), Qt::Key_Z, modifiers);
        QApplication::processEvents();
        QCOMPARE(log.texts.count(QStringLiteral("Template is Locked.")), 1);
    }
    ovLogCatcher log;
    QTest::keyClick(m_view->viewport(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(log.texts.count(QStringLiteral("Template is Locked.")), 1);
    m->clearMTSelection();
}

// A template saved before its robots learnt anything, opened without an administrator: the
// operator's click on a robot judges it, but what it learns cannot reach the file, so it is not
// kept either. Memory and file agree, and a board is judged the same as after a restart.
void tst_inspectionwindow::lockedTemplateKeepsWhatItsFileHolds()
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    const pcbTest::Layout l = pcbTest::smallBoard();
    QVERIFY(ovUserDatabase::instance()->logIn(adminTest::kPassword));
    auto* t = new ovImage(pcbTest::templateView(l), QStringLiteral("Unlearnt%1").arg(++serial));
    m->registerTemplate(t);
    for (const cv::Rect& land : l.lands)
    {
        const cv::Rect r = pcbTest::Layout::landRobotRect(land);
        QVERIFY(road::addRobot(t, RobotRect, QRect(r.x, r.y, r.width, r.height)));
    }
    const QString folder = ovSettings::instance()->templateDir();
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(m->writeTemplateFile(t, folder, t->name(), true));
    const QString xml = QDir(folder).filePath(t->name() + QStringLiteral(".xml"));
    ovUserDatabase::instance()->logOut();

    m->setProcessingImage(t, true);
    QTRY_COMPARE(m_view->image(), t);
    auto* robot = qobject_cast<ovbRobot*>(t->measurementTools().first());
    QVERIFY(robot);
    clickRow(robot);
    QCOMPARE(m_dock->currentRobot(), robot);

    std::unique_ptr<ovImage> reread(m->readTemplateFile(xml));
    QVERIFY(reread);
    auto* inFile = qobject_cast<ovbRobot*>(reread->measurementTools().first());
    QVERIFY(inFile);
    QCOMPARE(robot->ParaLandArea, inFile->ParaLandArea);
    QCOMPARE(robot->ParaLandVolume, inFile->ParaLandVolume);

    // A board judged by the template in memory and by the template as read back from its file.
    m->clearMTSelection();
    const cv::Mat pixels = pcbTest::boardView(l, 1.0, cv::Point2d(3, -2));
    m->selectTemplate(t->name());
    ovImage* first = showBoard(pixels);
    clickInspect();
    QVERIFY(first->isInspected());
    ovImage* restarted = reread.release();
    restarted->setName(t->name() + QStringLiteral("_restarted"));
    m->registerTemplate(restarted);
    m->selectTemplate(restarted->name());
    QCOMPARE(m_tab->currentTemplate(), restarted);
    ovImage* second = showBoard(pixels);
    clickInspect();
    QVERIFY(second->isInspected());
    QCOMPARE(second->isNG(), first->isNG());
    QCOMPARE(second->measurementTools().size(), first->measurementTools().size());
    for (int i = 0; i < first->measurementTools().size(); ++i)
    {
        auto* a = qobject_cast<ovbRobot*>(first->measurementTools().at(i));
        auto* b = qobject_cast<ovbRobot*>(second->measurementTools().at(i));
        QVERIFY(a && b);
        QCOMPARE(b->resultText(), a->resultText());
        QCOMPARE(b->landArea(0), a->landArea(0));
    }
}

// The line's feedback (remote "Feedback") sets a judged board GOOD or NG by hand. The operator
// then clicks the board's robots in the dock: each is measured again, but the verdict given by
// hand stays on the robot, the board and every record of it (table, view, remote replies),
// until Inspect judges the board anew.
void tst_inspectionwindow::manualVerdictOutlastsALookAtItsRobots()
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l, false);
    m->selectTemplate(t->name());
    QCOMPARE(m_tab->currentTemplate(), t);
    const auto landsOf = [](ovImage* board) {
        QList<ovbRobot*> lands;
        for (ovMTBase* tool : board->measurementTools())
            if (tool->typeId() == RobotRect)
                lands << qobject_cast<ovbRobot*>(tool);
        return lands;
    };

    // A board with a land missing: NG, then set GOOD by the line.
    pcbTest::Layout missing = l;
    missing.missingLands = {1};
    ovImage* board = loadImageWithTemplate(pcbTest::boardView(missing, 1.0, cv::Point2d(3, -2)));
    QVERIFY(board);
    m->setProcessingImage(board, true);
    clickInspect();
    QVERIFY(board->isNG());
    const QList<ovbRobot*> lands = landsOf(board);
    QCOMPARE(lands.size(), int(l.lands.size()));
    ovbRobot* absent = lands.at(1);
    QCOMPARE(rowText(absent, 3), QStringLiteral("NG"));
    const QString findings = rowText(absent, 4);
    QVERIFY(findings != QLatin1String("GOOD"));
    const QString name = board->fileName();
    QCOMPARE(remote(ovRemote::GetDefectInfo, name).text, QStringLiteral("NG"));
    QCOMPARE(remote(ovRemote::Feedback, name + QStringLiteral(";GOOD")).result, quint16(0));
    QCOMPARE(board->statusFlags(), 0x8);
    QCOMPARE(m->processingImage(), board);
    m_dock->refreshRobotTable();
    QCOMPARE(rowText(absent, 3), QStringLiteral("Good"));

    for (ovbRobot* robot : {absent, lands.at(0)})
    {
        clickRow(robot);
        QCOMPARE(m_dock->currentRobot(), robot);
        QCOMPARE(rowText(robot, 3), QStringLiteral("Good"));
        QVERIFY(robot->isEvaluated());
        QVERIFY(!robot->isNotInspected());
    }
    // Measured again: the missing land is found as before, but the verdict is the line's.
    QCOMPARE(rowText(absent, 4), findings);
    QCOMPARE(board->statusFlags(), 0x8);
    QVERIFY(!board->isNG());
    QCOMPARE(stamp(), QStringLiteral("Manually set GOOD"));
    QCOMPARE(remote(ovRemote::GetDefectInfo, name).text, QStringLiteral("GOOD"));

    // An administrator tries a limit of the robot in its panel (shown on a board in debug
    // mode): the robot is judged with it, the line's verdict stays.
    QVERIFY(ovUserDatabase::instance()->logIn(adminTest::kPassword));
    m->setDebugMode(true);
    clickRow(lands.at(0));
    clickRow(absent);
    QCOMPARE(m_dock->currentRobot(), absent);
    ovbPara_General* panel = nullptr;
    for (ovbPara_General* p : m_dock->findChildren<ovbPara_General*>())
        if (p->isVisible())
            panel = p;
    QVERIFY(panel);
    QVERIFY(panel->isEnabled());
    auto* areaMin = panel->findChild<QSpinBox*>(QStringLiteral("spin_areaMin"));
    QVERIFY(areaMin);
    QSignalSpy settled(panel, &ovbParaPanel::sigSettled);
    const int limit = absent->ParaLandAreaMin.value(0);
    areaMin->setFocus();
    QTest::keyClick(areaMin, Qt::Key_Up);
    QVERIFY(settled.count() > 0 || settled.wait(30000));
    QCOMPARE(absent->ParaLandAreaMin.value(0), limit + 1);
    m_dock->refreshRobotTable();
    QCOMPARE(rowText(absent, 3), QStringLiteral("Good"));
    QVERIFY(!absent->isNotInspected());
    QCOMPARE(board->statusFlags(), 0x8);
    QVERIFY(!board->isNG());
    QCOMPARE(remote(ovRemote::GetDefectInfo, name).text, QStringLiteral("GOOD"));
    m->setDebugMode(false);
    ovUserDatabase::instance()->logOut();

    // A good board set NG by the line keeps its NG through a click on a robot.
    ovImage* good = loadImageWithTemplate(pcbTest::boardView(l, 1.0, cv::Point2d(-2, 3)));
    QVERIFY(good);
    m->setProcessingImage(good, true);
    clickInspect();
    QVERIFY(!good->isNG());
    const QString goodName = good->fileName();
    QCOMPARE(remote(ovRemote::Feedback, goodName + QStringLiteral(";NG")).result, quint16(0));
    QCOMPARE(good->statusFlags(), 0x10);
    ovbRobot* land = landsOf(good).at(2);
    clickRow(land);
    QCOMPARE(m_dock->currentRobot(), land);
    QCOMPARE(rowText(land, 3), QStringLiteral("NG"));
    QVERIFY(!land->isNotInspected());
    QCOMPARE(good->statusFlags(), 0x10);
    QVERIFY(good->isNG());
    QCOMPARE(stamp(), QStringLiteral("Manually set NG"));
    QCOMPARE(remote(ovRemote::GetDefectInfo, goodName).text, QStringLiteral("NG"));

    // Inspect judges the board anew: the hand-set verdict gives way to the robots' own.
    clickInspect();
    QCOMPARE(good->statusFlags(), 0);
    QVERIFY(!good->isNG());
    for (ovbRobot* robot : landsOf(good))
    {
        QCOMPARE(rowText(robot, 3), QStringLiteral("Good"));
        QVERIFY(!robot->isResultSetByUser());
    }
    QCOMPARE(stamp(), QStringLiteral("GOOD"));
    QCOMPARE(remote(ovRemote::GetDefectInfo, goodName).text, QStringLiteral("GOOD"));
}

// Inspect with no template chosen inspects nothing: the board reads "No Template", never a GOOD
// it was not judged to be, and a board judged with a template before loses that template's
// robots and verdict.
void tst_inspectionwindow::inspectWithoutTemplateReadsNoTemplate()
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    pcbTest::Layout bad = pcbTest::smallBoard();
    bad.missingLands = {0, 2};
    bad.missingBalls = {7, 12};

    m->selectTemplate(QString());
    QVERIFY(!m_tab->currentTemplate());
    ovImage* board = showBoard(pcbTest::boardView(bad, 1.0, cv::Point2d(0, 0)));
    QCOMPARE(m_tab->currentImage(), board);
    QVERIFY(board->measurementTools().isEmpty());
    QCOMPARE(stamp(), QString());
    clickInspect();
    QCOMPARE(board->statusFlags() & ovImage::StatusNoTemplate, int(ovImage::StatusNoTemplate));
    QVERIFY(!board->isInspected());
    QVERIFY(board->property("Time_InspectionFinished").toString().isEmpty());
    QCOMPARE(stamp(), QStringLiteral("No Template"));
    // Not judged: the line hears so, not a verdict.
    QCOMPARE(remote(ovRemote::GetDefectInfo, board->fileName()).result, quint16(ovRemote::ErrNotInspected));

    // Judged NG with a template, then inspected with none.
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l, false);
    m->selectTemplate(t->name());
    QCOMPARE(m_tab->currentTemplate(), t);
    ovImage* judged = loadImageWithTemplate(pcbTest::boardView(bad, 1.0, cv::Point2d(2, 1)));
    QVERIFY(judged);
    m->setProcessingImage(judged, true);
    clickInspect();
    QVERIFY(judged->isNG());
    m->selectTemplate(QString());
    QVERIFY(!m_tab->currentTemplate());
    clickInspect();
    QCOMPARE(judged->statusFlags() & ovImage::StatusNoTemplate, int(ovImage::StatusNoTemplate));
    QVERIFY(judged->isNG());
    QCOMPARE(stamp(), QStringLiteral("No Template"));
    m_dock->refreshRobotTable();
    QCOMPARE(m_table->model()->rowCount(), 0);
    QCOMPARE(remote(ovRemote::GetDefectInfo, judged->fileName()).text, QStringLiteral("NG"));
    // No robot is left to list: the line hears a failure, not an empty list that reads as no fault.
    QCOMPARE(remote(ovRemote::GetRoiList, judged->fileName()).result, quint16(ovRemote::Failure));

    // With the template chosen again the board is judged as before.
    m->selectTemplate(t->name());
    clickInspect();
    QCOMPARE(judged->statusFlags(), 0);
    QVERIFY(judged->isNG());
    QCOMPARE(stamp(), QStringLiteral("NG"));
}

// The balls' outlines of a BGA are drawn green (good) or red (defect) only once an inspection
// judged the robot: not on a board just loaded, not on a board the template cannot be aligned
// to. Read from the pixels of the view.
void tst_inspectionwindow::ballOutlinesTellOnlyAJudgedVerdict()
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l, true);
    auto* bga = qobject_cast<ovb_BGA*>(t->measurementTools().first());
    QVERIFY(bga);
    bga->createPins();
    QCOMPARE(bga->pinList().size(), l.bgaRows * l.bgaCols);
    QVERIFY(ovbInspection::instance()->inspectRobot(bga, false));
    // The pins' numbers would be drawn in green over the balls.
    bga->setProperty("ShowPinID", false);
    m->selectTemplate(t->name());
    QCOMPARE(m_tab->currentTemplate(), t);

    // The balls away from the view's status word at the top left; ball 18 is left out of the
    // NG board.
    std::vector<cv::Point> far;
    for (int r = 2; r < l.bgaRows; ++r)
        for (int c = 2; c < l.bgaCols; ++c)
            if (r * l.bgaCols + c != 18)
                far.push_back(l.bgaOrigin + cv::Point(c * l.pitch, r * l.pitch));
    const std::vector<cv::Point> ball18{l.bgaOrigin + cv::Point(3 * l.pitch, 3 * l.pitch)};
    const auto colours = [&](const std::vector<cv::Point>& centres) {
        return outlineColours(m_view, m_view->viewport()->grab().toImage(), centres, l.ballRadius);
    };
    const auto bgaOf = [](ovImage* board) -> ovb_BGA* {
        for (ovMTBase* tool : board->measurementTools())
            if (auto* b = qobject_cast<ovb_BGA*>(tool))
                return b;
        return nullptr;
    };

    // Loaded, not judged yet.
    ovImage* board = loadImageWithTemplate(pcbTest::boardView(l, 1.0, cv::Point2d(3, -2)));
    QVERIFY(board);
    m->setProcessingImage(board, true);
    ovb_BGA* copy = bgaOf(board);
    QVERIFY(copy);
    QCOMPARE(copy->pinList().size(), l.bgaRows * l.bgaCols);
    OutlineColours seen = colours(far);
    QCOMPARE(seen.green, 0);
    QCOMPARE(seen.red, 0);

    // Judged GOOD: green.
    clickInspect();
    QVERIFY(!board->isNG());
    seen = colours(far);
    QVERIFY2(seen.green > 20, qPrintable(QString::number(seen.green)));
    QCOMPARE(seen.red, 0);

    // Judged NG for a missing ball: that ball red, the others green.
    pcbTest::Layout missing = l;
    missing.missingBalls = {18};
    ovImage* ng = loadImageWithTemplate(pcbTest::boardView(missing, 1.0, cv::Point2d(-2, 2)));
    QVERIFY(ng);
    m->setProcessingImage(ng, true);
    clickInspect();
    QVERIFY(ng->isNG());
    seen = colours(ball18);
    QVERIFY2(seen.red > 5, qPrintable(QString::number(seen.red)));
    seen = colours(far);
    QVERIFY2(seen.green > 20, qPrintable(QString::number(seen.green)));
    QCOMPARE(seen.red, 0);

    // A template no registration meets: the board is not aligned and its balls are not judged,
    // neither when loaded nor when inspected.
    t->setProperty(MaxScore, 1);
    ovImage* unaligned = loadImageWithTemplate(pcbTest::boardView(missing, 1.0, cv::Point2d(3, -2)));
    QVERIFY(unaligned);
    QVERIFY(unaligned->statusFlags() & ovImage::StatusAlignmentError);
    m->setProcessingImage(unaligned, true);
    QVERIFY(bgaOf(unaligned));
    for (int pass = 0; pass < 2; ++pass)
    {
        seen = colours(far);
        QCOMPARE(seen.green, 0);
        QCOMPARE(seen.red, 0);
        seen = colours(ball18);
        QCOMPARE(seen.green, 0);
        QCOMPARE(seen.red, 0);
        clickInspect();
        QVERIFY(unaligned->statusFlags() & ovImage::StatusAlignmentError);
    }
    t->setProperty(MaxScore, 1000);
}

OV_TEST_MAIN(tst_inspectionwindow)
#include "tst_inspectionwindow.moc"
