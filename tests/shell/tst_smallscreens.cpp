// The window on the small screens it is used on (a laptop's 1366x768, 1280x720 and 1024x768):
// the Batch Inspection dialog opens with its whole frame on the screen, its lists' scroll bars
// and its size grip in reach; and VIEW's "MT Info" tells whether the Measurement Tools dock is
// shown while FILE > Report takes the work area and after.
#include "windowLayout.h"
#include "windowRoad.h"

#include "base/ovScreenFit.h"
#include "board/batch/ovbDialog_BatchTool.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"

#include <QCheckBox>
#include <QDockWidget>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

Q_DECLARE_METATYPE(QMargins)

namespace {
QString rectText(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

ovbDialog_BatchTool* batchDialog()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<ovbDialog_BatchTool*>(top))
            return dialog;
    return nullptr;
}
} // namespace

class tst_smallscreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fitIntoRoom_data();
    void fitIntoRoom();
    void batchDialogOnTheScreen_data();
    void batchDialogOnTheScreen();
    void mtInfoFollowsTheReport();

private:
    ovMainWindow* m_window = nullptr;
};

void tst_smallscreens::initTestCase()
{
    m_window = road::startWindowWithDocks();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void tst_smallscreens::fitIntoRoom_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("room");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<QRect>("fitted");
    // The batch dialog's own size, framed by a window manager's 19 px title bar and 1 px borders.
    const QMargins openbox(1, 19, 1, 1);
    QTest::newRow("1366x768") << QRect(0, 0, 1693, 844) << openbox << QRect(0, 0, 1366, 768) << QSize(400, 300)
                              << QRect(1, 19, 1364, 748);
    QTest::newRow("1280x720") << QRect(0, 0, 1693, 844) << openbox << QRect(0, 0, 1280, 720) << QSize(400, 300)
                              << QRect(1, 19, 1278, 700);
    QTest::newRow("1024x768") << QRect(0, 0, 1693, 844) << openbox << QRect(0, 0, 1024, 768) << QSize(400, 300)
                              << QRect(1, 19, 1022, 748);
    // A panel of the desktop above: the room starts below it.
    QTest::newRow("1366x768 under a panel")
        << QRect(0, 0, 1366, 768) << openbox << QRect(0, 28, 1366, 740) << QSize(400, 300) << QRect(1, 47, 1364, 720);
    // Small enough already: only moved until its frame is on the screen.
    QTest::newRow("past the right edge") << QRect(1200, 500, 400, 300) << openbox << QRect(0, 0, 1366, 768)
                                         << QSize(100, 100) << QRect(965, 467, 400, 300);
    QTest::newRow("fits as it is") << QRect(100, 100, 400, 300) << openbox << QRect(0, 0, 1366, 768) << QSize(100, 100)
                                   << QRect(100, 100, 400, 300);
    // Larger than the room can take: its title bar stays on the screen.
    QTest::newRow("minimum larger than the room") << QRect(300, 300, 1500, 900) << openbox << QRect(0, 0, 1024, 768)
                                                  << QSize(1200, 800) << QRect(1, 19, 1200, 800);
}

void tst_smallscreens::fitIntoRoom()
{
    QFETCH(QRect, geometry);
    QFETCH(QMargins, frame);
    QFETCH(QRect, room);
    QFETCH(QSize, minimum);
    QTEST(ovFitIntoRoom(geometry, frame, room, minimum), "fitted");
}

void tst_smallscreens::batchDialogOnTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    for (const QSize& size : {QSize(1366, 768), QSize(1280, 720), QSize(1024, 768)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size;
}

// Opened from the PCB INSPECTION tab's batch button: the dialog, with room for the title bar a
// window manager puts above it, lies on the screen, and so do its lists' scroll bars and its size
// grip (the platform of the test draws no frame; where one is known it is counted).
void tst_smallscreens::batchDialogOnTheScreen()
{
    QFETCH(QSize, screen);
    QVERIFY(layout::fillScreen(m_window, screen));
    auto* batch = road::named<QToolButton>(QStringLiteral("tb_batch"));
    QVERIFY(batch);
    // A click on the tab shown already would close the ribbon.
    if (!batch->isVisible())
        QVERIFY(road::openTab(QStringLiteral("PCB INSPECTION")));
    QTRY_VERIFY(batch->isVisible());
    if (ovbDialog_BatchTool* open = batchDialog())
        open->hide();
    QTest::mouseClick(batch, Qt::LeftButton);
    ovbDialog_BatchTool* dialog = batchDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    // The test platform's screen (800x600) may be narrower than the dialog can be: across, its
    // left edge is then kept on the screen; up and down it always fits.
    const QRect room = dialog->screen()->availableGeometry() & QRect(QPoint(0, 0), screen);
    const bool fitsAcross = dialog->minimumSizeHint().width() + 2 <= room.width();
    const auto onScreen = [&room, fitsAcross](const QRect& r) {
        return r.top() >= room.top() && r.bottom() <= room.bottom() &&
               (fitsAcross ? r.left() >= room.left() && r.right() <= room.right() : r.left() >= room.left());
    };
    // Where no frame is drawn, a title bar's room is left above the dialog all the same.
    const auto placed = [dialog, &room, &onScreen] {
        return onScreen(dialog->frameGeometry()) &&
               (dialog->frameGeometry() != dialog->geometry() || dialog->geometry().top() - room.top() >= 19);
    };
    QTest::qWaitFor(placed, 5000);
    const QRect frame = dialog->frameGeometry();
    QStringList off;
    if (!placed())
        off << QStringLiteral("the frame %1 (the dialog %2) on the room %3")
                   .arg(rectText(frame), rectText(dialog->geometry()), rectText(room));
    QList<QWidget*> parts;
    for (QAbstractScrollArea* list : dialog->findChildren<QAbstractScrollArea*>())
        if (list->isVisible() && (qobject_cast<QTableView*>(list) || qobject_cast<QTreeView*>(list)))
            parts << list->horizontalScrollBar() << list;
    for (QSizeGrip* grip : dialog->findChildren<QSizeGrip*>())
        if (grip->isVisible())
            parts << grip;
    QVERIFY(!dialog->findChildren<QSizeGrip*>().isEmpty());
    for (QWidget* part : qAsConst(parts))
    {
        if (!part->isVisible())
            continue;
        const QRect global(part->mapToGlobal(QPoint(0, 0)), part->size());
        if (!onScreen(global))
            off << QStringLiteral("%1 at %2 on the room %3")
                       .arg(layout::describe(part), rectText(global), rectText(room));
    }
    dialog->hide();
    QVERIFY2(off.isEmpty(), qPrintable(off.join(QLatin1Char('\n'))));
}

// FILE > Report takes the work area and hides the Measurement Tools dock: VIEW's "MT Info" is
// unticked with it, and both come back when the report is closed again; ticked meanwhile, the
// box shows the dock at once.
void tst_smallscreens::mtInfoFollowsTheReport()
{
    QVERIFY(layout::fillScreen(m_window, QSize(1366, 768)));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    cv::Mat pixels(300, 400, CV_8UC1, cv::Scalar(90));
    ovImage* image = manager->newImageFromMat(pixels, QStringLiteral("reported.png"), QString());
    manager->addImage(image, true);
    manager->setProcessingImage(image, true);
    QVERIFY(road::showDock(QStringLiteral("cb_showMTs"), QStringLiteral("ovDock_MTReport")));
    auto* box = road::named<QCheckBox>(QStringLiteral("cb_showMTs"));
    auto* dock = road::named<QDockWidget>(QStringLiteral("ovDock_MTReport"));
    QVERIFY(box && dock);
    QVERIFY(box->isChecked());

    QToolButton* report = layout::showReportPanel(m_window);
    QVERIFY(report);
    QTRY_VERIFY(!dock->isVisible());
    QVERIFY(!box->isChecked());

    // Closed again by its button: the dock and the tick are back.
    QTest::mouseClick(report, Qt::LeftButton);
    QTRY_VERIFY(dock->isVisible());
    QVERIFY(box->isChecked());

    // The report again, and the box ticked while it is shown: the dock shows, ticked.
    report = layout::showReportPanel(m_window);
    QVERIFY(report);
    QTRY_VERIFY(!dock->isVisible());
    QVERIFY(road::showDock(QStringLiteral("cb_showMTs"), QStringLiteral("ovDock_MTReport")));
    QVERIFY(box->isChecked());
    QTest::mouseClick(report, Qt::LeftButton);
    QTRY_VERIFY(dock->isVisible());
    QVERIFY(box->isChecked());
}

OV_TEST_MAIN(tst_smallscreens)
#include "tst_smallscreens.moc"
