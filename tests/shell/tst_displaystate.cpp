// What the main window shows after a change is the state it changed to, on the line's 1600x900
// (and 1920x1080) screen: a robot made lower in the property bar leaves no handles at its old
// bottom edge, the MT Usage dock forgets the last image's tools when another image is shown,
// the robot table gets its room back once a tall chip panel has gone, and the picture keeps its
// place and scale on the screen from picking a robot kind until the robot is drawn, with and
// without the tool properties dock beside the view, in each interface language.
#include "windowLayout.h"
#include "windowRoad.h"

#include "base/ovSettings.h"

#include "board/engine/ovbRobot.h"
#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_MTUsage.h"
#include "image/ovImage.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPaintEvent>
#include <QRadioButton>
#include <QRegion>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <opencv2/imgproc.hpp>

namespace {
const QSize kScreen(1600, 900);

cv::Mat board(int shade)
{
    // Larger than the view, so that the view fits it and a new view size rescales it.
    cv::Mat pixels(990, 1400, CV_8UC1, cv::Scalar(shade));
    for (int c = 0; c < 6; ++c)
        cv::circle(pixels, cv::Point(300 + 40 * c, 460), 9, cv::Scalar(60), cv::FILLED);
    cv::rectangle(pixels, cv::Rect(520, 100, 80, 40), cv::Scalar(90), cv::FILLED);
    return pixels;
}

// Every region the widget was asked to paint while it is installed.
class PaintRecorder : public QObject
{
public:
    explicit PaintRecorder(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintRecorder() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    QRegion painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

QString rectText(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

class tst_displaystate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void lowerRobotLeavesNoOldHandles();
    void usageDockFollowsTheImage();
    void robotTableAfterTallPanel_data();
    void robotTableAfterTallPanel();
    void pictureStaysWhileDrawing_data();
    void pictureStaysWhileDrawing();
    void pictureStaysAtInspection();

private:
    void useLanguage(const QString& language);
    bool showImage(const QString& name);
    bool showTemplate();
    bool setPropertiesDockShown(bool shown);
    QDockWidget* propertiesDock() const;
    ovbRobot* drawRobot(const QString& entry, const QPointF& from, const QPointF& to);
    bool clickRobot(ovbRobot* robot);

    ovMainWindow* m_window = nullptr;
    road::PasswordAnswers m_passwords;
    QPointer<ovbRobot> m_rect; // on the image "boardA"
    QPointer<ovbRobot> m_chip; // on the template
    QPointer<ovImage> m_template;
    int m_statusHeight = 0; // the status bar's height before anything was inspected
};

void tst_displaystate::initTestCase()
{
    m_window = road::startWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(layout::fillScreen(m_window, kScreen));
    m_statusHeight = m_window->statusBar()->height();
    const QString folder = ovTest::makeTempFolder(QStringLiteral("boards"));
    const QString a = road::writePicture(folder, QStringLiteral("boardA.png"), board(190));
    const QString b = road::writePicture(folder, QStringLiteral("boardB.png"), board(170));
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    QVERIFY(road::showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")));
    road::importImage(a);
    QTRY_VERIFY(road::shownImageItem(road::mainView()));
    road::importImage(b);
    QTRY_VERIFY(road::named<QTreeWidget>(QString(), road::named<QDockWidget>(QStringLiteral("ovDock_Images")))
                    ->findItems(QStringLiteral("boardB"), Qt::MatchContains | Qt::MatchRecursive)
                    .size() == 1);

    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_showProperties")), Qt::LeftButton);
    QTRY_VERIFY(propertiesDock()->isVisible());

    // A rectangle robot on an ordinary image, and an R/L chip (the tallest parameter panel) on a
    // template made from the other image.
    QVERIFY(showImage(QStringLiteral("boardA")));
    m_rect = drawRobot(QStringLiteral("General (Rectangle)"), QPointF(100, 120), QPointF(300, 240));
    QVERIFY(m_rect);
    QVERIFY(showImage(QStringLiteral("boardB")));
    QVERIFY(road::newTemplateFromCurrentImage(m_window, &m_passwords));
    m_template = ovCore_ImageManager::instance()->processingImage();
    QVERIFY(m_template && m_template->isTemplate());
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    m_chip = drawRobot(QStringLiteral("R/L Chip"), QPointF(500, 80), QPointF(640, 170));
    QVERIFY(m_chip);
}

void tst_displaystate::cleanupTestCase()
{
    ovSettings::instance()->setValue(QStringLiteral("SoftwareLanguage"), QStringLiteral("English"));
}

QDockWidget* tst_displaystate::propertiesDock() const
{
    return m_window->findChild<QDockWidget*>(QStringLiteral("ovbDock_ToolProperties"));
}

// The language chosen from the ribbon's menu, the window filling the screen.
void tst_displaystate::useLanguage(const QString& language)
{
    QAction* choice = m_window->topRibbon()->languageAction(language);
    QVERIFY(choice);
    if (!choice->isChecked())
        choice->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QVERIFY(layout::fillScreen(m_window, kScreen));
    QTest::qWait(50);
}

// An image brought into the view by a click on its row of the Images dock.
bool tst_displaystate::showImage(const QString& name)
{
    if (!road::clickImageRow(name))
        return false;
    return QTest::qWaitFor(
        [name] {
            ovImage* shown = ovCore_ImageManager::instance()->processingImage();
            return shown && shown->name().contains(name) && !shown->isTemplate();
        },
        5000);
}

// The template brought back into the view by a double click on its row of the Templates dock.
bool tst_displaystate::showTemplate()
{
    if (!m_template)
        return false;
    if (ovCore_ImageManager::instance()->processingImage() == m_template)
        return true;
    if (!road::showDock(QStringLiteral("cb_showTemplate"), QStringLiteral("ovDock_Templates")))
        return false;
    auto* dock = road::named<QDockWidget>(QStringLiteral("ovDock_Templates"));
    auto* tree = dock->findChild<QAbstractItemView*>();
    if (!tree)
        return false;
    QModelIndex row;
    for (int r = 0; r < tree->model()->rowCount() && !row.isValid(); ++r)
    {
        const QModelIndex group = tree->model()->index(r, 0);
        if (group.data().toString().contains(m_template->name()))
            row = group;
        for (int c = 0; c < tree->model()->rowCount(group) && !row.isValid(); ++c)
            if (tree->model()->index(c, 0, group).data().toString().contains(m_template->name()))
                row = tree->model()->index(c, 0, group);
    }
    if (!row.isValid())
        return false;
    tree->scrollTo(row);
    const QPoint at = tree->visualRect(row).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return QTest::qWaitFor([this] { return ovCore_ImageManager::instance()->processingImage() == m_template; }, 5000);
}

// The tool properties dock opened by the PCB tab's Properties, closed by its title bar's close.
bool tst_displaystate::setPropertiesDockShown(bool shown)
{
    QDockWidget* dock = propertiesDock();
    if (dock->isVisible() == shown)
        return true;
    m_window->topRibbon()->switchToTab(QStringLiteral("PCB INSPECTION"));
    if (shown)
        QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_showProperties")), Qt::LeftButton);
    else if (auto* close = dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton")))
        QTest::mouseClick(close, Qt::LeftButton);
    return QTest::qWaitFor([dock, shown] { return dock->isVisible() == shown; }, 3000);
}

ovbRobot* tst_displaystate::drawRobot(const QString& entry, const QPointF& from, const QPointF& to)
{
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), entry);
    ovGraphicsView* view = road::mainView();
    road::dragOnImage(view, from, to);
    QApplication::processEvents();
    for (QGraphicsItem* item : view->items(road::viewportPoint(view, from + QPointF(6, 6))))
        if (auto* robot = dynamic_cast<ovbRobot*>(item); robot && robot->isFinished())
            return robot;
    return nullptr;
}

// Selects a robot as a user does: a click inside it on the view (the only tool there).
bool tst_displaystate::clickRobot(ovbRobot* robot)
{
    if (!robot)
        return false;
    const QRectF r = robot->pointsRectInParent();
    road::clickOnImage(road::mainView(), r.center() + QPointF(r.width() / 4, 0));
    return QTest::qWaitFor([robot] { return robot->isSelected(); }, 2000);
}

// A selected robot made lower by typing its height into the property bar: the view repaints
// where its bottom handles were, not only where the robot now lies (else they stay drawn until
// the pointer next crosses them).
void tst_displaystate::lowerRobotLeavesNoOldHandles()
{
    useLanguage(QStringLiteral("English"));
    QVERIFY(showImage(QStringLiteral("boardA")));
    QVERIFY(m_rect);
    // A former run may have left it low: it starts from its drawn height each time.
    m_rect->setHeight(120);
    QVERIFY(clickRobot(m_rect));
    ovGraphicsView* view = road::mainView();
    auto* height = road::named<QDoubleSpinBox>(QStringLiteral("spin_h"));
    QVERIFY(height && height->isVisible());
    QTRY_COMPARE(qRound(height->value()), 120);
    QTest::qWait(100);

    const QRectF before = m_rect->pointsRectInParent();
    const QPoint oldLeft = road::viewportPoint(view, before.bottomLeft());
    const QPoint oldRight = road::viewportPoint(view, before.bottomRight());
    QVERIFY(view->viewport()->rect().contains(oldLeft) && view->viewport()->rect().contains(oldRight));

    PaintRecorder recorder(view->viewport());
    QTest::mouseClick(height, Qt::LeftButton);
    QTest::keyClick(height, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(height, QStringLiteral("30"));
    QTest::keyClick(height, Qt::Key_Return);
    QTRY_COMPARE(qRound(m_rect->pointsRectInParent().height()), 30);
    QTest::qWait(200);
    QVERIFY2(recorder.painted.contains(oldLeft) && recorder.painted.contains(oldRight),
             qPrintable(QStringLiteral("the old bottom corners %1,%2 and %3,%4 were not repainted; painted: %5")
                            .arg(oldLeft.x())
                            .arg(oldLeft.y())
                            .arg(oldRight.x())
                            .arg(oldRight.y())
                            .arg(rectText(recorder.painted.boundingRect()))));
}

// The MT Usage dock shows the selection of the image in the view: a robot's ID while it is
// selected, the request to select a tool once an image without a selection is shown, and the
// first image's selection again when it comes back.
void tst_displaystate::usageDockFollowsTheImage()
{
    useLanguage(QStringLiteral("English"));
    QVERIFY(road::showDock(QStringLiteral("cb_showMTUsage"), QStringLiteral("ovDock_MTUsage")));
    auto* dock = m_window->findChild<ovDock_MTUsage*>();
    QVERIFY(dock);
    const QString none = QCoreApplication::translate("ovDock_MTUsage", "Please Select One MT");
    const auto shown = [] {
        QString ids;
        for (ovMTBase* tool : ovCore_ImageManager::instance()->selectedMTs())
            ids += QStringLiteral("%1 ").arg(tool->id());
        return ids;
    };

    QVERIFY(showImage(QStringLiteral("boardA")));
    QVERIFY(clickRobot(m_rect));
    QTRY_COMPARE(dock->idLabel()->text(), ovDock_MTUsage::shownIds(QStringLiteral("%1 ").arg(m_rect->id())));

    QVERIFY(showImage(QStringLiteral("boardB")));
    QVERIFY(shown().isEmpty());
    QTRY_COMPARE(dock->idLabel()->text(), none);
    QVERIFY(!dock->option(QStringLiteral("rb_noUsage"))->isEnabled());

    QVERIFY(showImage(QStringLiteral("boardA")));
    QTRY_COMPARE(dock->idLabel()->text(), shown().isEmpty() ? none : ovDock_MTUsage::shownIds(shown()));
}

void tst_displaystate::robotTableAfterTallPanel_data()
{
    QTest::addColumn<QString>("language");
    for (const char* language : {"English", "Korean", "Chinese", "Japanese"})
        QTest::newRow(language) << QString::fromLatin1(language);
}

// The R/L chip's tall panel shown on the template, then an ordinary image shown (no panel): the
// panel box shrinks to what it holds and the robot table below it gets the room back.
void tst_displaystate::robotTableAfterTallPanel()
{
    QFETCH(QString, language);
    useLanguage(language);
    QVERIFY(setPropertiesDockShown(true));
    QDockWidget* dock = propertiesDock();
    auto* box = dock->findChild<QGroupBox*>(QStringLiteral("groupBox_3"));
    auto* tabs = dock->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
    QVERIFY(box && tabs);

    QVERIFY(showTemplate());
    QVERIFY(clickRobot(m_chip));
    QTRY_VERIFY(box->height() > 200);
    QTest::qWait(100);

    QVERIFY(showImage(QStringLiteral("boardB")));
    QTest::qWait(200);
    QCoreApplication::processEvents();
    const int held = box->sizeHint().expandedTo(box->minimumSizeHint()).height();
    QVERIFY2(box->height() <= held + 4,
             qPrintable(QStringLiteral("the panel box is %1 px high for %2 px of panel; the table %3 px")
                            .arg(box->height())
                            .arg(held)
                            .arg(tabs->height())));
    auto* splitter = qobject_cast<QSplitter*>(tabs->parentWidget());
    QVERIFY(splitter);
    const QList<int> sizes = splitter->sizes();
    QCOMPARE(sizes.size(), 3);
    // The table takes all the room the previews and the panel leave.
    QVERIFY2(sizes.at(2) >= splitter->height() - sizes.at(0) - held - 2 * splitter->handleWidth() - 4,
             qPrintable(QStringLiteral("splitter %1 px: previews %2, panel %3, table %4")
                            .arg(splitter->height())
                            .arg(sizes.at(0))
                            .arg(sizes.at(1))
                            .arg(sizes.at(2))));
}

void tst_displaystate::pictureStaysWhileDrawing_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("withDock");
    QTest::addColumn<QSize>("screen");
    for (const char* language : {"English", "Korean", "Chinese", "Japanese"})
        for (bool dock : {true, false})
            for (const QSize& screen : {QSize(1600, 900), QSize(1920, 1080)})
                QTest::addRow("%s, %s, %dx%d", language, dock ? "tool properties dock" : "no dock", screen.width(),
                              screen.height())
                    << QString::fromLatin1(language) << dock << screen;
}

// A robot selected, another robot kind picked from the Add Tool menu and drawn with a drag:
// before the pick, after it, at the press, along the drag and after the release the same image
// point lies at the same place on the screen and the view keeps its scale.
void tst_displaystate::pictureStaysWhileDrawing()
{
    QFETCH(QString, language);
    QFETCH(bool, withDock);
    QFETCH(QSize, screen);
    useLanguage(language);
    QVERIFY(layout::fillScreen(m_window, screen));
    QVERIFY(setPropertiesDockShown(withDock));
    QVERIFY(showImage(QStringLiteral("boardA")));
    m_window->topRibbon()->switchToTab(QStringLiteral("PCB INSPECTION"));
    QTest::qWait(100);
    QVERIFY(clickRobot(m_rect));
    QTest::qWait(100);

    ovGraphicsView* view = road::mainView();
    ovPixmapItem_Image* image = road::shownImageItem(view);
    QVERIFY(view && image);
    // Two image points: where the first lies on the screen, and how far apart they are there
    // (the view may zoom by its transform or by the image item's own).
    const QPointF fixed(480, 360);
    const QPointF far(1380, 360);
    QStringList steps;
    const auto onScreen = [&](const QPointF& pixel) {
        return view->viewport()->mapToGlobal(view->mapFromScene(image->mapToScene(pixel)));
    };
    const auto record = [&](const char* step) {
        QTest::qWait(50);
        QCoreApplication::processEvents();
        const QPoint at = onScreen(fixed);
        const double scale = (onScreen(far).x() - at.x()) / (far.x() - fixed.x());
        steps << QStringLiteral("%1: %2,%3 at %4 % (view %5 %)")
                     .arg(QLatin1String(step))
                     .arg(at.x())
                     .arg(at.y())
                     .arg(scale * 100.0, 0, 'f', 1)
                     .arg(view->transform().m11() * 100.0, 0, 'f', 1);
    };
    record("before");

    // A free place of the board for each run.
    static int runs = 0;
    const QPointF from(40 + 60 * (runs % 12), 560 + 20 * ((runs / 12) % 5));
    ++runs;
    const QPoint press = road::viewportPoint(view, from);
    const QPoint release = road::viewportPoint(view, from + QPointF(50, 40));
    // A kind is picked by its English key, whatever language its button shows.
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), QStringLiteral("BGA/Pins"));
    record("picked");
    QWidget* viewport = view->viewport();
    road::moveHeld(viewport, press, Qt::NoButton);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, press);
    record("pressed");
    for (int i = 1; i <= 4; ++i)
    {
        road::moveHeld(viewport, press + (release - press) * i / 4, Qt::LeftButton);
        record("dragging");
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, release);
    QTest::qWait(150);
    record("released");

    // The drag drew the robot.
    bool drawn = false;
    for (QGraphicsItem* item : view->items((press + release) / 2))
        if (auto* robot = dynamic_cast<ovbRobot*>(item); robot && robot->isFinished() && robot != m_rect)
            drawn = true;
    QVERIFY(drawn);

    QStringList moved;
    const QString first = steps.first().section(QLatin1String(": "), 1);
    for (const QString& step : steps)
        if (step.section(QLatin1String(": "), 1) != first)
            moved << step;
    QVERIFY2(moved.isEmpty(), qPrintable(steps.join(QLatin1String("; "))));
}

// Inspect on the template shown beside the tool properties dock: the status bar, which shows the
// run's progress, keeps the height it had before anything was inspected, and the picture its
// scale and place (a taller bar once shrank the view and rescaled the board by a step).
void tst_displaystate::pictureStaysAtInspection()
{
    useLanguage(QStringLiteral("English"));
    QVERIFY(setPropertiesDockShown(true));
    QVERIFY(showTemplate());
    m_window->topRibbon()->switchToTab(QStringLiteral("PCB INSPECTION"));
    QTest::qWait(100);
    QCoreApplication::processEvents();
    ovGraphicsView* view = road::mainView();
    ovPixmapItem_Image* image = road::shownImageItem(view);
    QVERIFY(view && image);
    const auto place = [&] {
        const QPoint at = view->viewport()->mapTo(m_window, view->mapFromScene(image->mapToScene(QPointF(0, 0))));
        const QPoint far = view->viewport()->mapTo(m_window, view->mapFromScene(image->mapToScene(QPointF(1000, 0))));
        return QStringLiteral("%1,%2 at %3 %").arg(at.x()).arg(at.y()).arg((far.x() - at.x()) / 10.0, 0, 'f', 2);
    };
    const QString before = place();
    QCOMPARE(m_window->statusBar()->height(), m_statusHeight);

    auto* inspect = road::named<QToolButton>(QStringLiteral("tb_inspection"));
    QVERIFY(inspect && inspect->isEnabled());
    QTest::mouseClick(inspect, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(inspect->isEnabled(), 120000);
    QTest::qWait(100);
    QCoreApplication::processEvents();
    QCOMPARE(m_window->statusBar()->height(), m_statusHeight);
    QCOMPARE(place(), before);
}

OV_TEST_MAIN(tst_displaystate)
#include "tst_displaystate.moc"
