// Robots deleted while the window still shows them: a robot picked in the tool-properties dock's
// table is on the property bar, with the tool-properties dock and the MT usage dock open; then
// Inspect again, Clear All or another template deletes it. The bar's boxes are typed into, the
// usage dock and the dock's table are used, as a person goes on working: nothing touches the
// deleted robot and no other robot takes the edits.
#include "ovTestSupport.h"
#include "windowRoad.h"

#include "../admin/adminFixture.h"
#include "../pcb/pcbTestBoard.h"

#include "base/ovUserDatabase.h"
#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pcb/ovbBoardInspection.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_MTUsage.h"
#include "docks/ovbDock_ToolProperties.h"
#include "image/ovImage.h"
#include "ribbons/ovRibbon_PCBInspection.h"
#include "ribbons/ovToolBar_MTProperty.h"
#include "shell/ovMainWindow.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

using namespace ovAlignmentKeys;

namespace {
int serial = 0;

enum class Deletion
{
    InspectAgain,
    ClearAll,
    AnotherTemplate
};

} // namespace

Q_DECLARE_METATYPE(Deletion)

class tst_heldtools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void deletedRobotLeavesBarAndDocks_data();
    void deletedRobotLeavesBarAndDocks();

private:
    ovImage* makeTemplate(const pcbTest::Layout& l);
    void clickInspect();
    // Types a number into one of the bar's boxes and confirms it, as a person does.
    void typeInto(const char* box, const QString& text);

    ovRibbon_PCBInspection* m_tab = nullptr;
    ovbDock_ToolProperties* m_dock = nullptr;
    QTableView* m_table = nullptr;
};

void tst_heldtools::initTestCase()
{
    qRegisterMetaType<ovImage*>("ovImage*");
    adminTest::resetStore(adminTest::kPassword);
    ovbInspection::instance()->setErrorNotifier([](ovbRobot*, const QString&) {});
    m_tab = road::startWindowAt<ovRibbon_PCBInspection>(QStringLiteral("PCB INSPECTION"));
    QVERIFY(m_tab);
    m_dock = road::openToolProperties(m_tab);
    QVERIFY(m_dock);
    QTRY_VERIFY(m_dock->isVisible());
    m_table = m_dock->findChild<QTableView*>(QStringLiteral("tableView"));
    QVERIFY(m_table);
}

void tst_heldtools::cleanup()
{
    ovUserDatabase::instance()->logOut();
}

ovImage* tst_heldtools::makeTemplate(const pcbTest::Layout& l)
{
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    auto* t = new ovImage(pcbTest::templateView(l), QStringLiteral("Held%1").arg(++serial));
    m->registerTemplate(t);
    t->setProperty(Defined, true);
    t->setProperty(UseAlignment, true);
    t->setProperty(Algorithm, 1);
    t->setProperty(Speed, QStringLiteral("x2"));
    t->setProperty(MaxScore, 1000);
    for (const cv::Rect& land : l.lands)
    {
        const cv::Rect r = pcbTest::Layout::landRobotRect(land);
        ovbRobot* rect = road::addRobot(t, RobotRect, QRect(r.x, r.y, r.width, r.height));
        ovbInspection::instance()->inspectRobot(rect, false);
    }
    return t;
}

void tst_heldtools::clickInspect()
{
    auto* inspect = m_tab->findChild<QToolButton*>(QStringLiteral("tb_inspection"));
    QVERIFY(inspect && inspect->isEnabled());
    QSignalSpy finished(m_tab->boardInspection(), &ovbBoardInspection::sigFinished);
    QTest::mouseClick(inspect, Qt::LeftButton);
    QVERIFY(finished.count() == 1 || finished.wait(30000));
}

void tst_heldtools::typeInto(const char* name, const QString& text)
{
    auto* box = ovToolBar_MTProperty::instance()->findChild<QDoubleSpinBox*>(QLatin1String(name));
    QVERIFY(box);
    if (!box->isVisible())
        return; // nothing left to type into
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

void tst_heldtools::deletedRobotLeavesBarAndDocks_data()
{
    QTest::addColumn<Deletion>("deletion");
    QTest::newRow("Inspect again") << Deletion::InspectAgain;
    QTest::newRow("Clear All") << Deletion::ClearAll;
    QTest::newRow("another template") << Deletion::AnotherTemplate;
}

void tst_heldtools::deletedRobotLeavesBarAndDocks()
{
    QFETCH(Deletion, deletion);
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    const pcbTest::Layout l = pcbTest::smallBoard();
    ovImage* t = makeTemplate(l);
    m->selectTemplate(t->name());
    QCOMPARE(m_tab->currentTemplate(), t);
    const QString name = QStringLiteral("held%1").arg(++serial);
    ovImage* board = m->newImageFromMat(pcbTest::boardView(l, 1.0, cv::Point2d(3, -2)), name,
                                        ovTest::homeDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
    m->setProcessingImage(board, true);
    QCOMPARE(m_tab->currentImage(), board);
    clickInspect();
    QVERIFY(board->isInspected());

    // The third row of the dock's table, clicked: the bar shows that robot.
    m_dock->refreshRobotTable();
    QTRY_VERIFY(m_table->model()->rowCount() >= 3);
    const QModelIndex third = m_table->model()->index(2, 1);
    const int id = m_table->model()->index(2, 0).data().toInt();
    QPointer<ovMTBase> robot;
    for (ovMTBase* tool : board->measurementTools())
        if (tool->id() == id)
            robot = tool;
    QVERIFY(robot);
    m_table->scrollTo(third);
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, Qt::NoModifier, m_table->visualRect(third).center());
    ovToolBar_MTProperty* bar = ovToolBar_MTProperty::instance();
    QTRY_COMPARE(bar->selectedTools(), QList<ovMTBase*>{robot.data()});
    auto* spinX = bar->findChild<QDoubleSpinBox*>(QStringLiteral("spin_x"));
    QVERIFY(spinX);
    QTRY_VERIFY(spinX->isVisible());
    QCOMPARE(spinX->value(), std::round(robot->pointsBoundingRect().left() * 100.0) / 100.0);

    // The MT usage dock opened from the bar, beside the tool-properties dock.
    auto* usageButton = bar->findChild<QToolButton*>(QStringLiteral("tb_usage"));
    QVERIFY(usageButton);
    QTest::mouseClick(usageButton, Qt::LeftButton);
    QWidget* usageDock = ovMainWindow::instance()->findChild<QWidget*>(QStringLiteral("ovDock_MTUsage"));
    QVERIFY(usageDock);
    QTRY_VERIFY(usageDock->isVisible());
    QVERIFY(m_dock->isVisible());

    switch (deletion)
    {
    case Deletion::InspectAgain:
        clickInspect();
        break;
    case Deletion::ClearAll: {
        auto* clear = m_tab->findChild<QToolButton*>(QStringLiteral("tb_clear"));
        QVERIFY(clear && clear->isEnabled());
        QTest::mouseClick(clear, Qt::LeftButton);
        break;
    }
    case Deletion::AnotherTemplate: {
        ovImage* other = makeTemplate(l);
        m->selectTemplate(other->name());
        QCOMPARE(m_tab->currentTemplate(), other);
        m->setProcessingImage(board, true);
        clickInspect();
        break;
    }
    }
    QTRY_VERIFY(!robot);

    // Where every robot of the board is now; none of them may take the edits below.
    QList<QPair<QPointer<ovMTBase>, QRectF>> before;
    for (ovMTBase* tool : board->measurementTools())
        before.append({tool, tool->pointsRectInParent()});

    // The person goes on: a new X, Y, width and height on the bar, a pen style, an opacity.
    typeInto("spin_x", QStringLiteral("123"));
    typeInto("spin_y", QStringLiteral("77"));
    typeInto("spin_w", QStringLiteral("31"));
    typeInto("spin_h", QStringLiteral("17"));
    auto* penStyle = bar->findChild<QComboBox*>(QStringLiteral("cb_penStyle"));
    QVERIFY(penStyle);
    if (penStyle->isVisible())
    {
        penStyle->setFocus();
        QTest::keyClick(penStyle, Qt::Key_Down);
    }
    auto* opacity = bar->findChild<QSpinBox*>(QStringLiteral("spin_opacity"));
    QVERIFY(opacity);
    if (opacity->isVisible())
    {
        opacity->setFocus();
        QTest::keyClick(opacity, Qt::Key_Down);
    }
    // The usage dock's buttons and the dock's table.
    for (QRadioButton* button : usageDock->findChildren<QRadioButton*>())
        if (button->isVisible() && button->isEnabled())
            QTest::mouseClick(button, Qt::LeftButton);
    // The edits above reached the bar and the dock before either heard of the deletion; once
    // they have, neither shows the robot any more: no place or ID on the bar, and the usage dock
    // asks for a selection.
    QTRY_COMPARE(usageButton->text(), QCoreApplication::translate("ovToolBar_MTProperty", "MT Usage"));
    QTRY_VERIFY(!spinX->isVisible());
    auto* usage = qobject_cast<ovDock_MTUsage*>(usageDock);
    QVERIFY(usage);
    QTRY_COMPARE(usage->idLabel()->text(), QCoreApplication::translate("ovDock_MTUsage", "Please Select One MT"));
    if (m_table->model()->rowCount() > 0)
    {
        const QModelIndex first = m_table->model()->index(0, 1);
        QTest::mouseClick(m_table->viewport(), Qt::LeftButton, Qt::NoModifier, m_table->visualRect(first).center());
    }
    QApplication::processEvents();

    for (const auto& tool : before)
    {
        QVERIFY(tool.first);
        QCOMPARE(tool.first->pointsRectInParent(), tool.second);
    }
    for (ovMTBase* held : bar->selectedTools())
        QVERIFY(board->measurementTools().contains(held));
}

OV_TEST_MAIN(tst_heldtools)
#include "tst_heldtools.moc"
