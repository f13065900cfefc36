// The PCB INSPECTION tab in the main window as a person uses it: the order of its groups, what
// it offers without administrator rights, the log-in dialog answered with Return, and what the
// window shows after a robot was moved or another image was chosen (the QFP leads, the template
// preview of the tool properties dock and the property bar).
#include "ovTestSupport.h"

#include "windowRoad.h"

#include "../qfp/qfpTestBoard.h"

#include "base/ovUserDatabase.h"
#include "board/engine/ovbInspection.h"
#include "board/pintools/ovPin_old.h"
#include "board/pintools/ovb_QFP.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_Templates.h"
#include "docks/ovbDock_ToolProperties.h"
#include "image/ovImage.h"
#include "mtools/ovMT_Rectangle.h"
#include "ribbons/ovToolBar_MTProperty.h"
#include "shell/ovUserManagerment.h"

#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QTreeWidget>

namespace {
// A light board: a leaded package in the middle, and at the right a strip whose grey rises
// downwards, so that any two places in it look different.
cv::Mat board()
{
    qfpTest::Package p;
    p.cols = 640;
    p.rows = 500;
    cv::Mat pixels = p.draw();
    for (int y = 0; y < pixels.rows; ++y)
        for (int x = 500; x < pixels.cols; ++x)
            pixels.at<uchar>(y, x) = static_cast<uchar>(20 + (y * 200) / pixels.rows + ((x / 10) % 2) * 15);
    return pixels;
}

// Every region the viewport was asked to paint while it was recorded.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget* watched) : m_watched(watched) { watched->installEventFilter(this); }
    ~PaintRecorder() override { m_watched->removeEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_watched && event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QWidget* m_watched;
};

template <class T> T* robotNear(ovGraphicsView* view, const QPointF& pixel)
{
    for (QGraphicsItem* item : view->items(road::viewportPoint(view, pixel)))
        if (auto* robot = dynamic_cast<T*>(item))
            if (robot->isFinished())
                return robot;
    return nullptr;
}

QString rectText(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

class tst_pcbwindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void returnLogsIn();
    void groupsInTheirPlaces();
    void newTemplateNeedsRights();
    void propertyBarFollowsTheImage();
    void templatePreviewFollowsAMove();
    void movedQfpLeavesNoLeadsBehind();

private:
    bool show(const QString& place);
    // Gives up the rights, or gets them through the Templates dock's lock (password set first).
    bool setAdministrator(bool on);

    ovMainWindow* m_window = nullptr;
    road::PasswordAnswers m_passwords;
    bool m_templateMade = false;
};

void tst_pcbwindow::initTestCase()
{
    m_window = road::startWindow();
    const QString folder = ovTest::makeTempFolder(QStringLiteral("boards"));
    const QString first = road::writePicture(folder, QStringLiteral("boardA.png"), board());
    const QString second = road::writePicture(folder, QStringLiteral("boardB.png"), board());
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    QVERIFY(road::showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")));
    road::importImage(first);
    QTRY_VERIFY(road::shownImageItem(road::mainView()));
    road::importImage(second);
    QTRY_COMPARE(ovCore_ImageManager::instance()->allImages().size(), 2);
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_showProperties")), Qt::LeftButton);
    QTRY_VERIFY(road::named<QDockWidget>(QStringLiteral("ovbDock_ToolProperties"))->isVisible());
}

// An image by a click on its row of the Images dock; the template (made once, from boardA) by
// New Template > From Current Image.
bool tst_pcbwindow::show(const QString& place)
{
    if (place == QLatin1String("template"))
    {
        if (!m_templateMade && show(QStringLiteral("boardA")) && setAdministrator(true))
            m_templateMade = road::newTemplateFromCurrentImage(m_window, &m_passwords);
        if (!m_templateMade)
            return false;
        ovImage* templ = ovCore_ImageManager::instance()->templates().value(0);
        if (!templ)
            return false;
        if (ovCore_ImageManager::instance()->processingImage() != templ)
            ovCore_ImageManager::instance()->setProcessingImage(templ);
        return QTest::qWaitFor([] { return road::shownImageItem(road::mainView()) != nullptr; }, 5000);
    }
    auto* dock = road::named<QDockWidget>(QStringLiteral("ovDock_Images"));
    auto* tree = dock ? dock->findChild<QTreeWidget*>() : nullptr;
    if (!tree)
        return false;
    const QList<QTreeWidgetItem*> rows = tree->findItems(place, Qt::MatchContains | Qt::MatchRecursive);
    if (rows.size() != 1)
        return false;
    tree->scrollToItem(rows.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(rows.first()).center());
    QApplication::processEvents();
    return QTest::qWaitFor([place] {
        ovImage* shown = ovCore_ImageManager::instance()->processingImage();
        return shown && shown->name().contains(place);
    });
}

bool tst_pcbwindow::setAdministrator(bool on)
{
    // Through the Templates dock's lock, as a user gives and gives up the rights.
    ovUserDatabase* users = ovUserDatabase::instance();
    if (!road::showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")))
        return false;
    QToolButton* lock = m_window->templatesDock()->lockButton();
    const bool unlocked = lock->toolTip() == QLatin1String("Lock template editing");
    if (unlocked && (!on || !users->isAdministrator()))
        QTest::mouseClick(lock, Qt::LeftButton); // locks, and gives up the rights
    if (!on)
    {
        users->logOut();
        QApplication::processEvents();
        return !users->isAdministrator();
    }
    if (users->isAdministrator())
        return true;
    if (!users->hasPassword() && !users->setFirstPassword(road::kPassword))
        return false;
    users->setNoPassword(false);
    // Answers the password dialog; done once the rights are there, so that it answers no later one.
    road::whenShown(
        [this, users](QWidget* shown) { return users->isAdministrator() || road::answerPassword(shown, &m_passwords); },
        10000);
    QTest::mouseClick(lock, Qt::LeftButton);
    return QTest::qWaitFor([users] { return users->isAdministrator(); }, 10000);
}

// The tab reads Template, Chip Tools, Inspection (with Batch), View, Font, Current Template and
// Results, in that order; the settings button and "Hide MTs" exist but are not shown.
void tst_pcbwindow::groupsInTheirPlaces()
{
    m_window->topRibbon()->switchToTab(QStringLiteral("PCB INSPECTION"));
    QWidget* tab = m_window->ribbonTabs().value(QStringLiteral("PCB INSPECTION"));
    QVERIFY(tab);
    QTRY_VERIFY(tab->isVisible());
    auto* row = tab->findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout"));
    QVERIFY(row);
    QStringList groups;
    for (int i = 0; i < row->count(); ++i)
        if (auto* box = qobject_cast<QGroupBox*>(row->itemAt(i)->widget()))
            groups << box->objectName();
    QCOMPARE(groups, QStringList({"gb_boardSettings", "gb_tools", "gb_preprocessing", "gb_manualInspection",
                                  "groupBox_2", "groupBox_3", "groupBox", "groupBox_4"}));
    // As shown: Results is the right-most group, after the template's name.
    auto* results = tab->findChild<QGroupBox*>(QStringLiteral("groupBox_4"));
    auto* current = tab->findChild<QGroupBox*>(QStringLiteral("groupBox"));
    QVERIFY(results->isVisible() && current->isVisible());
    QVERIFY(results->geometry().left() > current->geometry().right());

    auto* inspection = tab->findChild<QGroupBox*>(QStringLiteral("gb_manualInspection"));
    auto* batch = tab->findChild<QToolButton*>(QStringLiteral("tb_batch"));
    QVERIFY(batch);
    QCOMPARE(batch->parentWidget(), static_cast<QWidget*>(inspection));
    QVERIFY(batch->isVisible());
    QCOMPARE(batch->text(), QStringLiteral("Batch"));
    QVERIFY(!results->findChild<QToolButton*>(QStringLiteral("tb_batch")));
    auto* settings = tab->findChild<QToolButton*>(QStringLiteral("tb_settings"));
    QVERIFY(settings);
    QCOMPARE(settings->parentWidget(), static_cast<QWidget*>(inspection));
    QVERIFY(settings->isHidden());
    auto* hide = tab->findChild<QCheckBox*>(QStringLiteral("cb_hideMTs"));
    QVERIFY(hide);
    QCOMPARE(hide->parentWidget(), tab->findChild<QWidget*>(QStringLiteral("groupBox_2")));
    QVERIFY(hide->isHidden());
}

// Without administrator rights New Template is not offered (its tooltip says what to do); it is
// as soon as the rights are given.
void tst_pcbwindow::newTemplateNeedsRights()
{
    QVERIFY(setAdministrator(false));
    QVERIFY(show(QStringLiteral("boardB")));
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    auto* create = road::named<QToolButton>(QStringLiteral("tb_createTemplate"));
    QVERIFY(create && create->isVisible());
    QTRY_VERIFY(!create->isEnabled());
    QVERIFY2(create->toolTip().contains(QLatin1String("administrator")), qPrintable(create->toolTip()));
    QVERIFY(create->menu());
    for (QAction* action : create->menu()->actions())
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    // A click on the disabled button's arrow does nothing and asks nothing.
    const int templates = ovCore_ImageManager::instance()->templates().size();
    QTest::mouseClick(create, Qt::LeftButton, Qt::NoModifier, QPoint(create->width() - 4, create->height() / 2));
    QApplication::processEvents();
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(ovCore_ImageManager::instance()->templates().size(), templates);

    // The rights given (the log-in dialog itself is tested above): the command is offered.
    QVERIFY(ovUserDatabase::instance()->logIn(road::kPassword));
    QTRY_VERIFY(create->isEnabled());
    QCOMPARE(create->toolTip(), QStringLiteral("Create a new Template"));
    for (QAction* action : create->menu()->actions())
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
}

// The log-in dialog takes the password and Return as its OK.
void tst_pcbwindow::returnLogsIn()
{
    ovUserDatabase* users = ovUserDatabase::instance();
    if (!users->hasPassword())
        QVERIFY(users->setFirstPassword(road::kPassword));
    // The password is asked for: only an administrator can turn going without it off.
    QVERIFY(setAdministrator(true));
    users->setNoPassword(false);
    QVERIFY(!users->isNoPasswordAllowed());
    QVERIFY(setAdministrator(false));
    // The dialog the Templates dock's lock opens, over the main window.
    ovUserManagerment dialog(m_window);
    // Shared with the answering timers, which may outlive this function.
    auto typed = std::make_shared<bool>(false);
    auto leftOpen = std::make_shared<bool>(false);
    road::whenShown(
        [typed](QWidget* shown) {
            auto* dialog = qobject_cast<ovUserManagerment*>(shown);
            auto* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("logInPswPsw")) : nullptr;
            if (!field || !field->isVisible())
                return false;
            field->setFocus();
            QTest::keyClicks(field, road::kPassword);
            QTest::keyClick(field, Qt::Key_Return);
            *typed = true;
            return true;
        },
        10000);
    // A dialog that Return did not close is closed after a while, so that the test goes on.
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    road::whenShown(
        [leftOpen, typed, since](QWidget* shown) {
            auto* dialog = qobject_cast<ovUserManagerment*>(shown);
            if (!dialog || !*typed || since->elapsed() < 30000)
                return false;
            *leftOpen = true;
            dialog->reject();
            return true;
        },
        60000);
    const int answer = dialog.execLogIn();
    QVERIFY(*typed);
    QCOMPARE(answer, int(QDialog::Accepted));
    QTRY_VERIFY_WITH_TIMEOUT(users->isAdministrator() || *leftOpen, 60000);
    QVERIFY2(!*leftOpen, "Return left the log-in dialog open");
    QVERIFY(users->isAdministrator());
}

// Another image without tools: the property bar no longer shows the last tool's place, usage
// and statistics.
void tst_pcbwindow::propertyBarFollowsTheImage()
{
    QVERIFY(show(QStringLiteral("boardA")));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    ovImage* image = manager->processingImage();
    auto* rect = static_cast<ovMT_Rectangle*>(manager->createMeasurementTool(image, ovMT_Rectangle::kTypeId));
    QVERIFY(rect);
    rect->setRect(40, 30, 60, 40, false);
    rect->setFinished();
    ovGraphicsView* view = road::mainView();
    road::clickOnImage(view, QPointF(70, 50));
    ovToolBar_MTProperty* bar = ovToolBar_MTProperty::instance();
    auto* coords = bar->findChild<QWidget*>(QStringLiteral("frame_coords"));
    auto* x = bar->findChild<QDoubleSpinBox*>(QStringLiteral("spin_x"));
    auto* usage = bar->findChild<QToolButton*>(QStringLiteral("tb_usage"));
    QVERIFY(coords && x && usage);
    QTRY_VERIFY(!coords->isHidden());
    QVERIFY2(qAbs(x->value() - 40.0) < 1, qPrintable(QString::number(x->value())));

    QVERIFY(show(QStringLiteral("boardB")));
    QVERIFY(manager->processingImage()->measurementTools().isEmpty());
    QTRY_VERIFY(coords->isHidden());
    QCOMPARE(usage->text(), QStringLiteral("MT Usage"));
    QVERIFY(bar->findChild<QLabel*>(QStringLiteral("label_statistics"))->isHidden());

    manager->deleteMeasurementTool(rect);
}

// A selected robot dragged elsewhere on the template: the dock's template preview shows the
// template where the robot now lies, as a new selection of it would.
void tst_pcbwindow::templatePreviewFollowsAMove()
{
    QVERIFY(show(QStringLiteral("template")));
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), QStringLiteral("General (Rectangle)"));
    ovGraphicsView* view = road::mainView();
    road::dragOnImage(view, QPointF(520, 40), QPointF(600, 100));
    auto* robot = robotNear<ovbRobot>(view, QPointF(560, 70));
    QVERIFY(robot);
    road::clickOnImage(view, QPointF(560, 70));
    auto* dock = road::named<ovbDock_ToolProperties>(QStringLiteral("ovbDock_ToolProperties"));
    QVERIFY(dock);
    QTRY_COMPARE(dock->currentRobot(), robot);
    ovImage* templ = robot->image();
    QVERIFY(templ && templ->isTemplate());
    const auto expected = [robot, templ] {
        return templ->pixmap().copy(ovbInspection::instance()->robotRoiRect(robot, false).toRect()).toImage();
    };
    QTRY_VERIFY(!dock->templatePreview().isNull());
    const QImage before = dock->templatePreview().toImage();
    QCOMPARE(before, expected());

    road::dragOnImage(view, QPointF(560, 70), QPointF(560, 330), 10);
    QVERIFY2(robot->pointsRectInParent().top() > 250, qPrintable(rectText(robot->pointsRectInParent())));
    QCOMPARE(dock->currentRobot(), robot);
    QTRY_VERIFY(dock->templatePreview().toImage() != before);
    QCOMPARE(dock->templatePreview().toImage(), expected());
}

// A QFP robot moved through the property bar takes its leads along; Reset Pins finds them
// again, and the view repaints where the old leads were drawn, so none stays on screen.
void tst_pcbwindow::movedQfpLeavesNoLeadsBehind()
{
    QVERIFY(show(QStringLiteral("template")));
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    qfpTest::Package package;
    package.cols = 640;
    package.rows = 500;
    const cv::Rect2d r = package.robot();
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), QStringLiteral("QFP/QFN"));
    ovGraphicsView* view = road::mainView();
    road::dragOnImage(view, QPointF(r.x, r.y), QPointF(r.x + r.width, r.y + r.height));
    auto* qfp = robotNear<ovb_QFP>(view, QPointF(r.x + 4, r.y + 4));
    QVERIFY(qfp);
    road::clickOnImage(view, QPointF(r.x + 4, r.y + r.height / 2));
    QTRY_COMPARE(road::named<ovbDock_ToolProperties>(QStringLiteral("ovbDock_ToolProperties"))->currentRobot(),
                 static_cast<ovbRobot*>(qfp));
    QVERIFY2(qfp->leads.size() >= 4 * package.perSide, qPrintable(QString::number(qfp->leads.size())));
    const auto leadsInside = [qfp] {
        const QRectF frame = qfp->pointsRectInParent().adjusted(-1, -1, 1, 1);
        for (const ovPin_old* lead : qAsConst(qfp->leads))
            if (!frame.contains(lead->rect))
                return rectText(lead->rect) + QStringLiteral(" outside ") + rectText(frame);
        return QString();
    };
    QCOMPARE(leadsInside(), QString());

    // 40 pixels to the left, typed into the property bar's X box.
    auto* x = ovToolBar_MTProperty::instance()->findChild<QDoubleSpinBox*>(QStringLiteral("spin_x"));
    QVERIFY(x && x->isVisible());
    const double drawnX = qfp->pointsRectInParent().left();
    QVERIFY2(qAbs(drawnX - r.x) < 3 && qAbs(x->value() - drawnX) < 1, qPrintable(QString::number(x->value())));
    const int movedX = int(drawnX) - 40;
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, QString::number(movedX));
    QTest::keyClick(x, Qt::Key_Return);
    QTRY_COMPARE(qfp->pointsRectInParent().left(), double(movedX));
    QCOMPARE(leadsInside(), QString());

    // Reset Pins in the robot's panel: the area of every lead drawn before is painted again.
    QRegion before;
    for (const ovPin_old* lead : qAsConst(qfp->leads))
        before += view->mapFromScene(qfp->mapToScene(qfp->mapRectFromParent(lead->rect)).boundingRect())
                      .boundingRect()
                      .adjusted(1, 1, -1, -1);
    // Only what the viewport shows is painted.
    before &= view->viewport()->rect();
    QVERIFY(!before.isEmpty());
    auto* dock = road::named<ovbDock_ToolProperties>(QStringLiteral("ovbDock_ToolProperties"));
    QToolButton* reset = nullptr;
    for (QToolButton* b : dock->findChildren<QToolButton*>(QStringLiteral("tb_reset")))
        if (b->isVisible())
            reset = b;
    QVERIFY(reset && reset->isEnabled());
    QApplication::processEvents();
    PaintRecorder recorder(view->viewport());
    QTest::mouseClick(reset, Qt::LeftButton);
    QTRY_VERIFY(!recorder.painted.isEmpty());
    QTest::qWait(100);
    // Moved 40 pixels left, the robot no longer holds the right-hand leads: the other three sides.
    QVERIFY2(qfp->leads.size() >= 3 * package.perSide, qPrintable(QString::number(qfp->leads.size())));
    QCOMPARE(leadsInside(), QString());
    const QRegion missed = before.subtracted(recorder.painted);
    QVERIFY2(missed.isEmpty(), qPrintable(rectText(missed.boundingRect())));
}

OV_TEST_MAIN(tst_pcbwindow)
#include "tst_pcbwindow.moc"
