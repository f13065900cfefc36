// Every robot of the PCB INSPECTION tab's Add Tool menu drawn in the main window as a person
// draws it: picked in the menu, then a press-drag-release or a single click on the view, on an
// 8-bit image, on a 16-bit image and on a template. The robot table lists the robot, the status
// bar leaves the drawing hint, and no row is left without a robot.
#include "ovTestSupport.h"

#include "windowRoad.h"

#include "board/engine/ovPinManager.h"
#include "board/engine/ovbRobot.h"
#include "board/pintools/ovb_BGA.h"

#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include <opencv2/imgproc.hpp>

namespace {
// A light board with a few dark parts; `sixteenBit` spreads the same picture over 16 bits.
cv::Mat board(bool sixteenBit)
{
    cv::Mat pixels(500, 640, CV_8UC1, cv::Scalar(190));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            cv::circle(pixels, cv::Point(80 + 40 * c, 80 + 40 * r), 9, cv::Scalar(60), cv::FILLED);
    cv::rectangle(pixels, cv::Rect(380, 80, 60, 20), cv::Scalar(60), cv::FILLED);
    cv::rectangle(pixels, cv::Rect(380, 300, 80, 26), cv::Scalar(90), cv::FILLED);
    if (!sixteenBit)
        return pixels;
    cv::Mat wide;
    pixels.convertTo(wide, CV_16U, 220.0);
    return wide;
}

// The robot whose drawn rectangle is the smallest one holding the image pixel.
ovbRobot* robotAt(ovGraphicsView* view, const QPointF& pixel)
{
    ovbRobot* found = nullptr;
    for (QGraphicsItem* item : view->items(road::viewportPoint(view, pixel)))
        if (auto* robot = dynamic_cast<ovbRobot*>(item))
            if (robot->isFinished() && (!found || robot->zValue() > found->zValue()))
                found = robot;
    return found;
}

// The table rows the view shows (its own count, which a model change it missed leaves behind).
int shownRows(QTableView* table)
{
    return table->verticalHeader()->count();
}

QString rowsText(QTableView* table)
{
    QStringList rows;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        rows << QStringLiteral("[%1|%2|%3]")
                    .arg(road::cell(table, r, 0), road::cell(table, r, 1), road::cell(table, r, 2));
    return rows.join(QLatin1Char(' '));
}
} // namespace

class tst_robotdrawing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void clickedBgaFindsItsBalls();
    void drawEveryRobot_data();
    void drawEveryRobot();
    void escapeLeavesNoRow();

private:
    bool show(const QString& place);
    bool makeTemplate();

    ovMainWindow* m_window = nullptr;
    QString m_folder;
    road::PasswordAnswers m_passwords;
    bool m_templateMade = false;
};

void tst_robotdrawing::initTestCase()
{
    m_window = road::startWindow();
    m_folder = ovTest::makeTempFolder(QStringLiteral("boards"));
    const QString eight = road::writePicture(m_folder, QStringLiteral("board8.png"), board(false));
    const QString sixteen = road::writePicture(m_folder, QStringLiteral("board16.tif"), board(true));
    QVERIFY(!eight.isEmpty() && !sixteen.isEmpty());

    // The docks a person opens for this work: the images, and the robot table.
    QVERIFY(road::showDock(QStringLiteral("cb_showImages"), QStringLiteral("ovDock_Images")));

    road::importImage(eight);
    QTRY_VERIFY(road::shownImageItem(road::mainView()));
    road::importImage(sixteen);
    QTRY_VERIFY(road::named<QTreeWidget>(QString(), road::named<QDockWidget>(QStringLiteral("ovDock_Images")))
                    ->findItems(QStringLiteral("board16"), Qt::MatchContains | Qt::MatchRecursive)
                    .size() == 1);

    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    QTest::mouseClick(road::named<QToolButton>(QStringLiteral("tb_showProperties")), Qt::LeftButton);
    QTRY_VERIFY(road::named<QDockWidget>(QStringLiteral("ovbDock_ToolProperties"))->isVisible());
    QVERIFY(road::robotTable());
}

// Brings the place of a row into the view: an image by a click on its row of the Images dock,
// the template (made once, from the 16-bit image) by New Template > From Current Image.
bool tst_robotdrawing::show(const QString& place)
{
    if (place == QLatin1String("template"))
        return m_templateMade || makeTemplate();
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
    return true;
}

bool tst_robotdrawing::makeTemplate()
{
    if (!show(QStringLiteral("board16")))
        return false;
    m_templateMade = road::newTemplateFromCurrentImage(m_window, &m_passwords);
    return m_templateMade;
}

void tst_robotdrawing::drawEveryRobot_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("drag");

    const QList<QPair<QString, QString>> robots = {
        {QStringLiteral("General (Rectangle)"), QStringLiteral("General(Rect)")},
        {QStringLiteral("R/L Chip"), QStringLiteral("L Chip|R Chip")},
        {QStringLiteral("N-Section Chip"), QStringLiteral("NSection")},
        {QStringLiteral("Ring"), QStringLiteral("Ring")},
        {QStringLiteral("BGA/Pins"), QStringLiteral("BGA/Pins")},
        {QStringLiteral("QFP/QFN"), QStringLiteral("QFP/QFN")}};
    for (const QString& place : {QStringLiteral("board8"), QStringLiteral("board16"), QStringLiteral("template")})
        for (const auto& robot : robots)
            for (bool drag : {true, false})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(place, robot.first, drag ? "drag" : "click")))
                    << place << robot.first << robot.second << drag;
}

void tst_robotdrawing::drawEveryRobot()
{
    QFETCH(QString, place);
    QFETCH(QString, button);
    QFETCH(QString, type);
    QFETCH(bool, drag);

    QVERIFY(show(place));
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    QTableView* table = road::robotTable();
    const int before = shownRows(table);
    const QList<int> typedBefore = road::rowsOfType(table, type);

    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), button);
    QVERIFY2(road::statusText().startsWith(QStringLiteral("Draw a ")), qPrintable(road::statusText()));

    ovGraphicsView* view = road::mainView();
    QVERIFY(view);
    const QPointF from(260, 120);
    const QPointF to(420, 260);
    if (drag)
        road::dragOnImage(view, from, to);
    else
        road::clickOnImage(view, from);

    // The hint goes once the robot is drawn; the table has exactly one row more, for it.
    QVERIFY2(!road::statusText().startsWith(QStringLiteral("Draw a ")), qPrintable(road::statusText()));
    QTRY_COMPARE(shownRows(table), before + 1);
    QCOMPARE(table->model()->rowCount(), before + 1);
    QVERIFY2(road::rowsOfType(table, type).size() == typedBefore.size() + 1, qPrintable(rowsText(table)));
    for (int r = 0; r < table->model()->rowCount(); ++r)
        QVERIFY2(!road::cell(table, r, 0).isEmpty(), qPrintable(rowsText(table)));

    // It lies where it was drawn: the dragged box, or the robot's own size from the click.
    ovbRobot* robot = robotAt(view, from + QPointF(4, 4));
    QVERIFY(robot);
    const QRectF drawn = robot->pointsRectInParent();
    const QRectF wanted = drag ? QRectF(from, to) : QRectF(from, QSizeF(200, 100));
    QVERIFY2(
        qAbs(drawn.left() - wanted.left()) < 3 && qAbs(drawn.top() - wanted.top()) < 3 &&
            qAbs(drawn.right() - wanted.right()) < 3 && qAbs(drawn.bottom() - wanted.bottom()) < 3,
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(drawn.x()).arg(drawn.y()).arg(drawn.width()).arg(drawn.height())));

    // A press elsewhere afterwards draws nothing more.
    road::clickOnImage(view, QPointF(40, 420));
    QCOMPARE(shownRows(table), before + 1);
}

void tst_robotdrawing::escapeLeavesNoRow()
{
    QVERIFY(show(QStringLiteral("board8")));
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    QTableView* table = road::robotTable();
    const int before = shownRows(table);
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), QStringLiteral("BGA/Pins"));
    QVERIFY(road::statusText().startsWith(QStringLiteral("Draw a ")));
    ovGraphicsView* view = road::mainView();
    QTest::keyClick(view->viewport(), Qt::Key_Escape);
    QVERIFY2(!road::statusText().startsWith(QStringLiteral("Draw a ")), qPrintable(road::statusText()));
    QTRY_COMPARE(shownRows(table), before);
    QCOMPARE(table->model()->rowCount(), before);
    // The drag that follows draws no robot.
    road::dragOnImage(view, QPointF(100, 300), QPointF(200, 380));
    QCOMPARE(shownRows(table), before);
}

// A click draws a BGA of the robot's own size, and its balls are found in it as after a drag.
void tst_robotdrawing::clickedBgaFindsItsBalls()
{
    QVERIFY(show(QStringLiteral("template")));
    QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    road::pickFromMenu(road::named<QToolButton>(QStringLiteral("tb_addTool")), QStringLiteral("BGA/Pins"));
    ovGraphicsView* view = road::mainView();
    road::clickOnImage(view, QPointF(60, 60));
    ovb_BGA* bga = nullptr;
    for (QGraphicsItem* item : view->items(road::viewportPoint(view, QPointF(64, 64))))
        if (auto* found = dynamic_cast<ovb_BGA*>(item))
            if ((found->pointsRectInParent().topLeft() - QPointF(60, 60)).manhattanLength() < 3)
                bga = found;
    QVERIFY(bga);
    const QSizeF size = bga->pointsRectInParent().size();
    QVERIFY2(qAbs(size.width() - 200) < 1 && qAbs(size.height() - 100) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QCOMPARE(ovPinManager::pinsOf(bga).size(), 8);
}

OV_TEST_MAIN(tst_robotdrawing)
#include "tst_robotdrawing.moc"
