// What is selected on the image worked on is shown everywhere alike, and nothing is shown when
// nothing is: the tool properties dock's table, panel and previews, the property bar and the MT
// usage dock, after a robot goes (inspected again, Clear All, Inspect without a template, Remove
// All from the Images dock or the remote control, Remove Template) and after another image was
// shown. The bar moves a robot only along the coordinate typed, the view keeps no trace of a
// robot that went or moved, and the ribbon names the template Inspect will use.
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "ovRemoteLine.h"

#include "../admin/adminFixture.h"
#include "../pcb/pcbTestBoard.h"

#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "board/panels/ovbPara_Info.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_MTUsage.h"
#include "docks/ovbDock_ToolProperties.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "ribbons/ovToolBar_MTProperty.h"
#include "ribbons/ovTopRibbon.h"
#include "shell/ovMainWindow.h"
#include "views/ovGraphicsView.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeView>
#include <QWindow>

using namespace ovAlignmentKeys;

namespace {
enum class Step
{
    InspectAgain,
    ClearAll,
    InspectWithoutTemplate,
    RemoveAllFromMenu,
    RemoveAllRemotely,
    RemoveTemplate
};

QString exact(double v)
{
    return QString::number(v, 'g', 17);
}
} // namespace

Q_DECLARE_METATYPE(Step)

class tst_selectionfollow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void goneRobotLeavesDockBarAndTable_data();
    void goneRobotLeavesDockBarAndTable();
    void shownImageBringsItsSelection();
    void typedCoordinateMovesOnlyThatWay_data();
    void typedCoordinateMovesOnlyThatWay();
    void groupRowLeavesNoTemplateNamed();
    void viewKeepsNoTraceOfARobot_data();
    void viewKeepsNoTraceOfARobot();
    void usageDockAfterLanguageSwitch_data();
    void usageDockAfterLanguageSwitch();

private:
    // A template with land robots made by New Template > From Current Image, listed in the
    // Templates dock, and the current template of the PCB tab.
    ovImage* makeTemplate();
    // A board of the template's layout, added to the Images dock and shown.
    ovImage* addBoard(const QString& stem);
    ovImage* addImage(const QString& stem, const cv::Mat& pixels);
    void clickInspect();
    void clickRow(ovMTBase* robot);
    QModelIndex templateRow(const QString& text) const;
    void clickTemplateRow(const QString& text);
    // The row's context menu of the Images dock or the Templates dock with `entry` picked and
    // the question that follows answered Yes.
    void pickFromContextMenu(QAbstractItemView* tree, const QModelIndex& row, const QString& entry);
    void typeInto(QDoubleSpinBox* box, const QString& text);
    // Says what of the dock, the bar, the usage dock and the table does not show the selection
    // of the image worked on; empty when all of them show it (or, with nothing selected, nothing).
    QString outOfStep() const;
    // The view as the screen shows it.
    QImage onScreen() const;
    // Where the screen shows of the view what a whole new paint of it does not show.
    QRect staleArea() const;

    ovMainWindow* m_window = nullptr;
    ovRibbon_PCBInspection* m_tab = nullptr;
    ovbDock_ToolProperties* m_dock = nullptr;
    ovDock_MTUsage* m_usage = nullptr;
    QTableView* m_table = nullptr;
    ovToolBar_MTProperty* m_bar = nullptr;
    ovTest::RemoteLine m_line;
    int m_serial = 0;
    pcbTest::Layout m_layout;
};

void tst_selectionfollow::initTestCase()
{
    qRegisterMetaType<ovImage*>("ovImage*");
    adminTest::resetStore(adminTest::kPassword);
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    m_layout = pcbTest::smallBoard();

    m_tab = road::startWindowAt<ovRibbon_PCBInspection>(QStringLiteral("PCB INSPECTION"));
    QVERIFY(m_tab);
    m_window = ovMainWindow::instance();
    m_dock = road::openToolProperties(m_tab);
    QVERIFY(m_dock);
    QTRY_VERIFY(m_dock->isVisible());
    m_table = road::robotTable();
    QVERIFY(m_table);
    QVERIFY(road::showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")));
    QVERIFY(road::showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")));
    QVERIFY(road::showDock(QStringLiteral("cb_showMTUsage"), QStringLiteral("ovDock_MTUsage")));
    m_usage = m_window->findChild<ovDock_MTUsage*>();
    QVERIFY(m_usage);
    m_bar = ovToolBar_MTProperty::instance();
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
}

void tst_selectionfollow::cleanupTestCase()
{
    if (QAction* english = m_window->topRibbon()->languageAction(QStringLiteral("English")))
        english->trigger();
    ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), QStringLiteral("English"));
}

void tst_selectionfollow::init()
{
    QVERIFY(ovUserDatabase::instance()->logIn(adminTest::kPassword));
    road::openTab(QStringLiteral("PCB INSPECTION"));
}

void tst_selectionfollow::cleanup()
{
    // Every test starts in English, whatever the one before switched to.
    QAction* english = m_window->topRibbon()->languageAction(QStringLiteral("English"));
    if (english && !english->isChecked())
    {
        english->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    ovUserDatabase::instance()->logOut();
    // Nothing of one test stays for the next: every image goes.
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    QApplication::processEvents();
}

ovImage* tst_selectionfollow::addImage(const QString& stem, const cv::Mat& pixels)
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    const QString name = QStringLiteral("%1%2").arg(stem).arg(++m_serial);
    ovImage* image =
        m->newImageFromMat(pixels, name, ovTest::homeDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
    if (image)
        m->addImage(image, false);
    QApplication::processEvents();
    return image;
}

ovImage* tst_selectionfollow::makeTemplate()
{
    ovImage* source = addImage(QStringLiteral("source"), pcbTest::templateView(m_layout));
    if (!source)
        return nullptr;
    for (const cv::Rect& land : m_layout.lands)
    {
        const cv::Rect r = pcbTest::Layout::landRobotRect(land);
        road::addRobot(source, RobotRect, QRect(r.x, r.y, r.width, r.height));
    }
    // Logged in already: the command is given as the user gives it, with no password asked.
    road::openTab(QStringLiteral("PCB INSPECTION"));
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_createTemplate")),
                       QStringLiteral("From Current Image"));
    ovImage* t = nullptr;
    QTest::qWaitFor(
        [&t] {
            t = ovCore_ImageManager::instance()->processingImage();
            return t && t->isTemplate();
        },
        5000);
    if (!t || !t->isTemplate())
        return nullptr;
    t->setProperty(Defined, true);
    t->setProperty(UseAlignment, true);
    t->setProperty(Algorithm, 1);
    t->setProperty(Speed, QStringLiteral("x2"));
    t->setProperty(MaxScore, 1000);
    for (ovMTBase* tool : t->measurementTools())
        if (auto* robot = qobject_cast<ovbRobot*>(tool))
            ovbInspection::instance()->inspectRobot(robot, false);
    return m_tab->currentTemplate() == t ? t : nullptr;
}

ovImage* tst_selectionfollow::addBoard(const QString& stem)
{
    return addImage(stem, pcbTest::boardView(m_layout, 1.0, cv::Point2d(3, -2)));
}

void tst_selectionfollow::clickInspect()
{
    auto* inspect = m_tab->findChild<QToolButton*>(QStringLiteral("tb_inspection"));
    QVERIFY(inspect && inspect->isEnabled());
    QSignalSpy finished(m_tab->boardInspection(), &ovbBoardInspection::sigFinished);
    QTest::mouseClick(inspect, Qt::LeftButton);
    QVERIFY(finished.count() == 1 || finished.wait(30000));
    QApplication::processEvents();
}

void tst_selectionfollow::clickRow(ovMTBase* robot)
{
    QVERIFY(robot);
    m_dock->refreshRobotTable();
    QAbstractItemModel* model = m_table->model();
    for (int row = 0; row < model->rowCount(); ++row)
    {
        if (model->index(row, 0).data().toString() != QString::number(robot->id()))
            continue;
        const QModelIndex index = model->index(row, 1);
        m_table->scrollTo(index);
        QTest::mouseClick(m_table->viewport(), Qt::LeftButton, Qt::NoModifier, m_table->visualRect(index).center());
        QTRY_VERIFY(robot->isSelected());
        return;
    }
    QFAIL("the robot has no row in the dock's table");
}

QModelIndex tst_selectionfollow::templateRow(const QString& text) const
{
    auto* dock = road::named<QDockWidget>(QStringLiteral("ovDock_Templates"));
    auto* tree = dock ? dock->findChild<QTreeView*>() : nullptr;
    if (!tree)
        return QModelIndex();
    QAbstractItemModel* model = tree->model();
    for (int r = 0; r < model->rowCount(); ++r)
    {
        const QModelIndex group = model->index(r, 0);
        if (group.data().toString() == text)
            return group;
        for (int c = 0; c < model->rowCount(group); ++c)
            if (model->index(c, 0, group).data().toString() == text)
                return model->index(c, 0, group);
    }
    return QModelIndex();
}

void tst_selectionfollow::clickTemplateRow(const QString& text)
{
    auto* tree = road::named<QDockWidget>(QStringLiteral("ovDock_Templates"))->findChild<QTreeView*>();
    QVERIFY(tree);
    const QModelIndex row = templateRow(text);
    QVERIFY2(row.isValid(), qPrintable(text));
    tree->scrollTo(row);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualRect(row).center());
    QApplication::processEvents();
}

void tst_selectionfollow::pickFromContextMenu(QAbstractItemView* tree, const QModelIndex& row, const QString& entry)
{
    bool answered = false;
    road::whenShown([&answered, entry](QWidget* shown) {
        if (auto* box = qobject_cast<QMessageBox*>(shown))
        {
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            answered = true;
            return true;
        }
        // Later, not inside this check: the entry's question runs its own event loop, in which
        // this check must come again to answer it.
        if (qobject_cast<QMenu*>(shown))
            QTimer::singleShot(0, shown, [shown, entry] { road::clickMenuEntry(shown, entry); });
        return false;
    });
    tree->scrollTo(row);
    const QPoint at = tree->visualRect(row).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, tree->viewport()->mapToGlobal(at));
    QApplication::sendEvent(tree->viewport(), &menu);
    QTRY_VERIFY(answered);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QApplication::processEvents();
}

void tst_selectionfollow::typeInto(QDoubleSpinBox* box, const QString& text)
{
    QVERIFY(box && box->isVisible());
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QApplication::processEvents();
}

QString tst_selectionfollow::outOfStep() const
{
    QStringList wrong;
    const QList<ovMTBase*> selected = ovCore_ImageManager::instance()->selectedMTs();
    QSet<QString> robotIds;
    for (ovMTBase* tool : selected)
        if (qobject_cast<ovbRobot*>(tool))
            robotIds.insert(QString::number(tool->id()));
    QSet<QString> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows(0))
        rows.insert(index.data().toString());
    if (rows != robotIds)
        wrong << QStringLiteral("table rows %1 for robots %2")
                     .arg(QStringList(rows.values()).join(QLatin1Char(',')),
                          QStringList(robotIds.values()).join(QLatin1Char(',')));
    auto* x = m_bar->findChild<QDoubleSpinBox*>(QStringLiteral("spin_x"));
    auto* usageButton = m_bar->findChild<QToolButton*>(QStringLiteral("tb_usage"));
    if (m_bar->selectedTools() != selected)
        wrong
            << QStringLiteral("the bar holds %1 tools for %2").arg(m_bar->selectedTools().size()).arg(selected.size());
    if (selected.isEmpty())
    {
        if (!m_dock->templatePreview().isNull() || !m_dock->inspectionPreview().isNull())
            wrong << QStringLiteral("a preview is left");
        if (!m_dock->infoPanel()->text().isEmpty())
            wrong << QStringLiteral("the info text is left: ") + m_dock->infoPanel()->text().left(60);
        auto* box = m_dock->findChild<QGroupBox*>(QStringLiteral("groupBox_3"));
        for (QWidget* w : box->findChildren<QWidget*>())
        {
            const bool editor = qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
                                qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w);
            if (editor && w->isVisible() && w->isEnabled())
            {
                wrong << QStringLiteral("the panel still takes edits in %1").arg(w->objectName());
                break;
            }
        }
        if (x->isVisible())
            wrong << QStringLiteral("the bar shows a place");
        if (usageButton->text() != QCoreApplication::translate("ovToolBar_MTProperty", "MT Usage"))
            wrong << QStringLiteral("the bar shows the usage ") + usageButton->text();
        if (m_usage->idLabel()->text() != QCoreApplication::translate("ovDock_MTUsage", "Please Select One MT"))
            wrong << QStringLiteral("the usage dock shows ") + m_usage->idLabel()->text();
    }
    else
    {
        QString ids;
        for (ovMTBase* tool : selected)
            ids += QStringLiteral("%1 ").arg(tool->id());
        if (m_usage->idLabel()->text() != ovDock_MTUsage::shownIds(ids))
            wrong << QStringLiteral("the usage dock shows ") + m_usage->idLabel()->text();
        if (!x->isVisible())
            wrong << QStringLiteral("the bar shows no place");
        else if (!qFuzzyCompare(x->value(), std::round(selected.first()->pointsBoundingRect().left() * 100.0) / 100.0))
            wrong << QStringLiteral("the bar shows X %1 for %2")
                         .arg(x->value())
                         .arg(selected.first()->pointsBoundingRect().left());
        if (selected.size() == 1 && qobject_cast<ovbRobot*>(selected.first()) &&
            m_dock->infoPanel()->text().isEmpty() && !m_dock->currentImage()->isTemplate())
            wrong << QStringLiteral("the dock shows nothing of the robot");
    }
    return wrong.join(QStringLiteral("; "));
}

QImage tst_selectionfollow::onScreen() const
{
    QWidget* viewport = road::mainView()->viewport();
    const QPoint at = viewport->mapTo(m_window, QPoint(0, 0));
    QScreen* screen = m_window->windowHandle()->screen();
    return screen->grabWindow(m_window->winId(), at.x(), at.y(), viewport->width(), viewport->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QRect tst_selectionfollow::staleArea() const
{
    // Everything the last step asked to be drawn is drawn first.
    for (int i = 0; i < 5; ++i)
    {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    QTest::qWait(50);
    const QImage shown = onScreen();
    road::mainView()->viewport()->repaint();
    const QImage painted = onScreen();
    QRect stale;
    for (int y = 0; y < shown.height() && y < painted.height(); ++y)
        for (int x = 0; x < shown.width() && x < painted.width(); ++x)
            if (shown.pixel(x, y) != painted.pixel(x, y))
                stale |= QRect(x, y, 1, 1);
    if (!stale.isEmpty())
        shown.save(ovTest::homeDir() + QStringLiteral("/../stale-view.png"));
    return stale;
}

void tst_selectionfollow::goneRobotLeavesDockBarAndTable_data()
{
    QTest::addColumn<Step>("step");
    QTest::newRow("Inspect again") << Step::InspectAgain;
    QTest::newRow("Clear All") << Step::ClearAll;
    QTest::newRow("Inspect without a template") << Step::InspectWithoutTemplate;
    QTest::newRow("Remove All from the Images dock") << Step::RemoveAllFromMenu;
    QTest::newRow("Remove All by the remote control") << Step::RemoveAllRemotely;
    QTest::newRow("Remove Template") << Step::RemoveTemplate;
}

// A robot picked in the dock's table (a board's after Inspect, or the template's own), then it
// goes: the dock, the bar, the usage dock and the table show nothing of it, and no panel is left
// to take an edit.
void tst_selectionfollow::goneRobotLeavesDockBarAndTable()
{
    QFETCH(Step, step);
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    QPointer<ovImage> t = makeTemplate();
    QVERIFY(t);
    QPointer<ovImage> board = addBoard(QStringLiteral("board"));
    QVERIFY(board);
    QCOMPARE(m_tab->currentImage(), board.data());
    clickInspect();
    QVERIFY(board->isInspected());

    ovImage* worked = step == Step::RemoveTemplate ? t.data() : board.data();
    if (worked == t)
        m->setProcessingImage(t, true);
    QTRY_COMPARE(m_dock->currentImage(), worked);
    QPointer<ovMTBase> robot;
    for (ovMTBase* tool : worked->measurementTools())
        if (qobject_cast<ovbRobot*>(tool))
            robot = tool;
    QVERIFY(robot);
    clickRow(robot);
    QTRY_VERIFY2(outOfStep().isEmpty(), qPrintable(outOfStep()));
    QVERIFY(!m_dock->inspectionPreview().isNull());

    switch (step)
    {
    case Step::InspectAgain:
        clickInspect();
        break;
    case Step::ClearAll: {
        auto* clear = m_tab->findChild<QToolButton*>(QStringLiteral("tb_clear"));
        QVERIFY(clear && clear->isEnabled());
        QTest::mouseClick(clear, Qt::LeftButton);
        break;
    }
    case Step::InspectWithoutTemplate:
        clickTemplateRow(QStringLiteral("Default Group"));
        QTRY_VERIFY(!m_tab->currentTemplate());
        clickInspect();
        QVERIFY(board->statusFlags() & ovImage::StatusNoTemplate);
        break;
    case Step::RemoveAllFromMenu: {
        auto* tree = road::named<QDockWidget>(QStringLiteral("ovDock_Images"))->findChild<QTreeWidget*>();
        QVERIFY(tree);
        const QModelIndexList rows = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, board->name(),
                                                          -1, Qt::MatchContains | Qt::MatchRecursive);
        QCOMPARE(rows.size(), 1);
        pickFromContextMenu(tree, rows.first(), QStringLiteral("Remove All"));
        break;
    }
    case Step::RemoveAllRemotely: {
        m_line.send(ovRemote::RemoveAllImages, QString());
        QTRY_VERIFY_WITH_TIMEOUT(!board, 30000);
        break;
    }
    case Step::RemoveTemplate: {
        auto* tree = road::named<QDockWidget>(QStringLiteral("ovDock_Templates"))->findChild<QTreeView*>();
        pickFromContextMenu(tree, templateRow(t->name()), QStringLiteral("Remove Template"));
        QTRY_VERIFY(!t);
        break;
    }
    }
    QTRY_VERIFY(!robot);
    QTRY_VERIFY2(outOfStep().isEmpty(), qPrintable(outOfStep()));
    QVERIFY(m->selectedMTs().isEmpty() || step == Step::InspectAgain);
}

// A robot selected on one image, another image shown, the first shown again: the robot still
// has its handles, and the table's row, the dock's panel, the bar and the usage dock show it;
// on the other image they show that image's selection (none).
void tst_selectionfollow::shownImageBringsItsSelection()
{
    QPointer<ovImage> t = makeTemplate();
    QVERIFY(t);
    QPointer<ovImage> first = addBoard(QStringLiteral("first"));
    QVERIFY(first);
    clickInspect();
    QPointer<ovImage> second = addBoard(QStringLiteral("second"));
    QVERIFY(second);
    clickInspect();

    QVERIFY(road::clickImageRow(first->name()));
    QTRY_COMPARE(m_dock->currentImage(), first.data());
    ovMTBase* robot = nullptr;
    for (ovMTBase* tool : first->measurementTools())
        if (qobject_cast<ovbRobot*>(tool))
            robot = tool;
    clickRow(robot);
    QTRY_VERIFY2(outOfStep().isEmpty(), qPrintable(outOfStep()));

    QVERIFY(road::clickImageRow(second->name()));
    QTRY_COMPARE(m_dock->currentImage(), second.data());
    QVERIFY(ovCore_ImageManager::instance()->selectedMTs().isEmpty());
    QTRY_VERIFY2(outOfStep().isEmpty(), qPrintable(outOfStep()));

    QVERIFY(road::clickImageRow(first->name()));
    QTRY_COMPARE(m_dock->currentImage(), first.data());
    QCOMPARE(ovCore_ImageManager::instance()->selectedMTs(), QList<ovMTBase*>{robot});
    QTRY_VERIFY2(outOfStep().isEmpty(), qPrintable(outOfStep()));
    QCOMPARE(m_table->selectionModel()->selectedRows().size(), 1);
}

void tst_selectionfollow::typedCoordinateMovesOnlyThatWay_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("robots");
    QTest::newRow("X of one robot") << QStringLiteral("spin_x") << 1;
    QTest::newRow("Y of one robot") << QStringLiteral("spin_y") << 1;
    QTest::newRow("X of two robots") << QStringLiteral("spin_x") << 2;
    QTest::newRow("Y of two robots") << QStringLiteral("spin_y") << 2;
}

// A robot (two robots) at places with many digits, after a robot of another image was on the bar:
// the bar shows a selected robot, and the number typed moves the selected robots of the image
// shown along that coordinate only; the other coordinate stays to the last digit, and the robot
// of the other image stays where it is.
void tst_selectionfollow::typedCoordinateMovesOnlyThatWay()
{
    QFETCH(QString, box);
    QFETCH(int, robots);
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    const cv::Mat plain(600, 800, CV_8UC1, cv::Scalar(170));

    ovImage* other = addImage(QStringLiteral("other"), plain);
    QVERIFY(other);
    QPointer<ovbRobot> elsewhere = road::addRobot(other, RobotRect, QRectF(520.5, 400.25, 90, 60));
    QVERIFY(elsewhere);
    road::clickOnImage(road::mainView(), elsewhere->pointsRectInParent().center() + QPointF(20, 0));
    QTRY_VERIFY(elsewhere->isSelected());
    const QRectF elsewhereAt = elsewhere->pointsRectInParent();

    ovImage* image = addImage(QStringLiteral("digits"), plain);
    QVERIFY(image);
    QList<QPointer<ovbRobot>> moved;
    moved << road::addRobot(image, RobotRect, QRectF(100.12345678901234, 184.88745980707395, 80, 50));
    if (robots == 2)
        moved << road::addRobot(image, RobotRect, QRectF(260.123456789012, 97.00000000000003, 70, 40));
    for (const auto& robot : moved)
        QVERIFY(robot);
    if (robots == 1)
    {
        road::clickOnImage(road::mainView(), moved.first()->pointsRectInParent().center() + QPointF(20, 0));
    }
    else
    {
        road::clickOnImage(road::mainView(), QPointF(700, 550));
        QTest::keyClick(road::mainView(), Qt::Key_A, Qt::ControlModifier);
    }
    QTRY_COMPARE(m->selectedMTs().size(), robots);
    QTRY_VERIFY2(outOfStep().isEmpty(), qPrintable(outOfStep()));

    QList<QRectF> before;
    for (const auto& robot : moved)
        before << robot->pointsRectInParent();
    typeInto(m_bar->findChild<QDoubleSpinBox*>(box), QStringLiteral("123"));

    const bool x = box == QLatin1String("spin_x");
    for (int i = 0; i < moved.size(); ++i)
    {
        const QRectF after = moved.at(i)->pointsRectInParent();
        const double typed = x ? after.left() : after.top();
        const double kept = x ? after.top() : after.left();
        const double keptBefore = x ? before.at(i).top() : before.at(i).left();
        QVERIFY2(qAbs(typed - 123.0) < 1e-9, qPrintable(exact(typed)));
        QVERIFY2(kept == keptBefore, qPrintable(QStringLiteral("%1 became %2").arg(exact(keptBefore), exact(kept))));
        QCOMPARE(after.size(), before.at(i).size());
    }
    QCOMPARE(elsewhere->pointsRectInParent(), elsewhereAt);
}

// A click on a group row of the Templates dock chooses no template: the ribbon's Current
// Template says so, as Inspect then marks the board "No Template"; a click on the template's
// row names it again.
void tst_selectionfollow::groupRowLeavesNoTemplateNamed()
{
    auto* label = road::named<QLabel>(QStringLiteral("label_TemplateName"));
    QVERIFY(label);
    QPointer<ovImage> t = makeTemplate();
    QVERIFY(t);
    QPointer<ovImage> board = addBoard(QStringLiteral("named"));
    QVERIFY(board);
    QCOMPARE(label->text(), t->name());

    clickTemplateRow(QStringLiteral("Default Group"));
    QTRY_COMPARE(label->text(), QCoreApplication::translate("ovRibbon_PCBInspection", "(Empty)"));
    QCOMPARE(m_tab->currentImage(), board.data());
    clickInspect();
    QVERIFY(board->statusFlags() & ovImage::StatusNoTemplate);

    clickTemplateRow(t->name());
    QTRY_COMPARE(label->text(), t->name());
    clickInspect();
    QVERIFY(!(board->statusFlags() & ovImage::StatusNoTemplate));
}

void tst_selectionfollow::viewKeepsNoTraceOfARobot_data()
{
    QTest::addColumn<bool>("clearAll");
    QTest::newRow("Clear All") << true;
    QTest::newRow("X typed") << false;
}

// A robot selected in the view (its handles and frame drawn), then Clear All or a new X typed
// into the bar: the screen shows what a whole new paint of the view shows, no line is left where
// the robot was.
void tst_selectionfollow::viewKeepsNoTraceOfARobot()
{
    QFETCH(bool, clearAll);
    QPointer<ovImage> t = makeTemplate();
    QVERIFY(t);
    QPointer<ovImage> board = addBoard(QStringLiteral("trace"));
    QVERIFY(board);
    clickInspect();
    ovbRobot* robot = nullptr;
    for (ovMTBase* tool : board->measurementTools())
        if (auto* r = qobject_cast<ovbRobot*>(tool))
            robot = r;
    QVERIFY(robot);
    road::clickOnImage(road::mainView(), robot->pointsRectInParent().center() + QPointF(6, 0));
    QTRY_VERIFY(robot->isSelected());
    // The way of looking is sound: with everything drawn, a whole new paint changes nothing.
    QCOMPARE(staleArea(), QRect());

    if (clearAll)
    {
        QTest::mouseClick(m_tab->findChild<QToolButton*>(QStringLiteral("tb_clear")), Qt::LeftButton);
        QTRY_VERIFY(board->measurementTools().isEmpty());
    }
    else
    {
        typeInto(m_bar->findChild<QDoubleSpinBox*>(QStringLiteral("spin_x")), QStringLiteral("150"));
        QTRY_VERIFY(qAbs(robot->pointsBoundingRect().left() - 150.0) < 1e-6);
    }
    QCOMPARE(staleArea(), QRect());
}

void tst_selectionfollow::usageDockAfterLanguageSwitch_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("selected");
    for (const char* language : {"Korean", "Japanese", "English"})
        for (bool selected : {false, true})
            QTest::addRow("%s, %s", language, selected ? "a tool selected" : "nothing selected")
                << QString::fromLatin1(language) << selected;
}

// The interface language switched while the usage dock is open: it shows the selection as it
// is (the IDs of the selected tools, or the request to select one), not a bare "0".
void tst_selectionfollow::usageDockAfterLanguageSwitch()
{
    QFETCH(QString, language);
    QFETCH(bool, selected);
    ovImage* image = addImage(QStringLiteral("words"), cv::Mat(400, 500, CV_8UC1, cv::Scalar(150)));
    QVERIFY(image);
    ovbRobot* robot = road::addRobot(image, RobotRect, QRectF(120, 100, 90, 60));
    QVERIFY(robot);
    if (selected)
    {
        road::clickOnImage(road::mainView(), robot->pointsRectInParent().center() + QPointF(20, 0));
        QTRY_VERIFY(robot->isSelected());
    }
    QAction* choice = m_window->topRibbon()->languageAction(language);
    QVERIFY(choice);
    // English is reached from another language.
    if (choice->isChecked())
        m_window->topRibbon()->languageAction(QStringLiteral("Korean"))->trigger();
    choice->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QApplication::processEvents();
    QTRY_VERIFY2(outOfStep().isEmpty(), qPrintable(outOfStep()));
}

OV_TEST_MAIN(tst_selectionfollow)
#include "tst_selectionfollow.moc"
