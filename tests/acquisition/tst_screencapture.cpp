// The screen capture overlay: the region arithmetic (selection in any drag direction, handles,
// resizing, moving against the edges, menu placement, the saved file's name) and a capture run
// on a synthetic desktop: a click on a window takes exactly that window, a drag its rectangle,
// save, send and copy deliver that area, and with no region nothing is delivered; Escape ends the
// capture whether or not a region was chosen.
#include "ovTestSupport.h"

#include <QClipboard>
#include <QPainter>
#include <QSignalSpy>
#include <QToolButton>

#include "acquisition/ovScreenCapture.h"
#include "acquisition/ovScreenCaptureGeometry.h"
#include "acquisition/ovScreenCaptureMenu.h"

namespace geo = ovScreenCaptureGeometry;

namespace {
// Red covers x 100 to 399 and y 50 to 249, green x 150 to 249 and y 100 to 179 on top of it. The
// tests use the same rectangles as windows and regions, so a pixel's colour tells where a result
// was cut out.
QPixmap desktopPicture()
{
    QPixmap shot(800, 600);
    shot.fill(QColor(10, 20, 30));
    QPainter painter(&shot);
    painter.fillRect(QRect(100, 50, 300, 200), QColor(200, 0, 0));
    painter.fillRect(QRect(150, 100, 100, 80), QColor(0, 200, 0));
    return shot;
}

// held is the state after the event, as Qt defines it: a press names the button in both arguments,
// a release has it only in button. sendEvent() returns after the widget has handled the event, so
// a check can follow at once.
void mouse(QWidget* w, QEvent::Type type, const QPoint& at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}
} // namespace

class tst_screencapture : public QObject
{
    Q_OBJECT
private slots:
    void selectionAnyDirection();
    void handles_data();
    void handles();
    void resizeNormalises();
    void moveStopsAtEdges_data();
    void moveStopsAtEdges();
    void menuPlacement_data();
    void menuPlacement();
    void pngName_data();
    void pngName();
    void clickTakesTopmostWindow();
    void dragSavesAndSends();
    void noRegionDeliversNothing();
    void escapeEndsTheCapture_data();
    void escapeEndsTheCapture();
};

// The second point lies just outside the region: 110 - 10 gives a width of 100, where QRect's
// constructor from two points would give 101.
void tst_screencapture::selectionAnyDirection()
{
    QCOMPARE(geo::selection(QPoint(10, 20), QPoint(110, 70)), QRect(10, 20, 100, 50));
    QCOMPARE(geo::selection(QPoint(110, 70), QPoint(10, 20)), QRect(10, 20, 100, 50));
    QCOMPARE(geo::selection(QPoint(110, 20), QPoint(10, 70)), QRect(10, 20, 100, 50));
}

// The pointer need not hit an edge exactly: two pixels outside (98 for the left edge at 100) or
// inside (148 for the bottom at 150) still count. Near a corner both edges match, and the corner
// wins.
void tst_screencapture::handles_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("handle");
    // Region 100,100 .. 200,150 (right 200 and bottom 150 just outside).
    QTest::newRow("inside") << QPoint(150, 120) << int(geo::Inside);
    QTest::newRow("far outside") << QPoint(300, 120) << int(geo::Outside);
    QTest::newRow("top-left") << QPoint(101, 99) << int(geo::TopLeft);
    QTest::newRow("bottom-right") << QPoint(200, 151) << int(geo::BottomRight);
    QTest::newRow("top-right") << QPoint(199, 100) << int(geo::TopRight);
    QTest::newRow("bottom-left") << QPoint(100, 150) << int(geo::BottomLeft);
    QTest::newRow("left") << QPoint(98, 125) << int(geo::LeftEdge);
    QTest::newRow("right") << QPoint(201, 125) << int(geo::RightEdge);
    QTest::newRow("top") << QPoint(150, 102) << int(geo::TopEdge);
    QTest::newRow("bottom") << QPoint(150, 148) << int(geo::BottomEdge);
}

void tst_screencapture::handles()
{
    QFETCH(QPoint, pointer);
    QFETCH(int, handle);
    QCOMPARE(geo::handleAt(QRect(100, 100, 100, 50), pointer), handle);
}

void tst_screencapture::resizeNormalises()
{
    const QRect start(100, 100, 100, 50);
    // An edge follows one coordinate only. The pointer's y of 0 is ignored here, and the width
    // becomes 250 - 100 = 150.
    QCOMPARE(geo::resized(start, geo::RightEdge, QPoint(250, 0)), QRect(100, 100, 150, 50));
    // The opposite corner (200, 150) stays in place: 200 - 90 = 110 wide and 150 - 80 = 70 high.
    QCOMPARE(geo::resized(start, geo::TopLeft, QPoint(90, 80)), QRect(90, 80, 110, 70));
    // Dragging the left edge past the right one flips the rectangle instead of a negative width.
    QCOMPARE(geo::resized(start, geo::LeftEdge, QPoint(260, 0)), QRect(200, 100, 60, 50));
    // The bottom edge is dragged above the top one at 100, so the result spans 90 to 100, a height
    // of 10.
    QCOMPARE(geo::resized(start, geo::BottomEdge, QPoint(0, 90)), QRect(100, 90, 100, 10));
}

// The limits are width - 1 and height - 1, so a region whose right side is 200 can move by 799 -
// 200 = 599 and one whose bottom is 150 by 599 - 150 = 449. To the left and upwards it stops at 0,
// an offset of -100 each.
void tst_screencapture::moveStopsAtEdges_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("expected");
    // Region 100,100 100x50 on an 800x600 overlay.
    QTest::newRow("free") << QPoint(10, -10) << QPoint(10, -10);
    QTest::newRow("past right") << QPoint(1000, 0) << QPoint(799 - 200, 0);
    QTest::newRow("past bottom") << QPoint(0, 1000) << QPoint(0, 599 - 150);
    QTest::newRow("past left and top") << QPoint(-500, -500) << QPoint(-100, -100);
}

void tst_screencapture::moveStopsAtEdges()
{
    QFETCH(QPoint, offset);
    QFETCH(QPoint, expected);
    QCOMPARE(geo::clampedOffset(QRect(100, 100, 100, 50), offset, QSize(800, 600)), expected);
}

// The menu is 125x28, lines up with the region's right side and keeps a gap of 8. Below: x = 300 -
// 125 = 175, y = 200 + 8 = 208. With the bottom at 590 it would reach 626, past 600, so it goes
// above: 400 - 8 - 28 = 364. With room on neither side it sits at the top, inside the region. At
// the left edge 50 - 125 is negative and becomes 0.
void tst_screencapture::menuPlacement_data()
{
    QTest::addColumn<QRect>("region");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("below") << QRect(100, 100, 200, 100) << QPoint(175, 208);
    QTest::newRow("above when no room below") << QRect(100, 400, 200, 190) << QPoint(175, 400 - 36);
    QTest::newRow("whole height") << QRect(0, 0, 800, 600) << QPoint(675, 0);
    QTest::newRow("left edge") << QRect(0, 10, 50, 20) << QPoint(0, 38);
}

void tst_screencapture::menuPlacement()
{
    QFETCH(QRect, region);
    QFETCH(QPoint, expected);
    QCOMPARE(geo::menuPosition(region, QSize(125, 28), QSize(800, 600)), expected);
}

// An existing .png is recognised in either case and kept as typed. Another suffix is not replaced;
// .png is added after it.
void tst_screencapture::pngName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("bare") << "/tmp/a"
                          << "/tmp/a.png";
    QTest::newRow("with png") << "/tmp/a.png"
                              << "/tmp/a.png";
    QTest::newRow("upper case") << "/tmp/a.PNG"
                                << "/tmp/a.PNG";
    QTest::newRow("other suffix") << "/tmp/a.jpg"
                                  << "/tmp/a.jpg.png";
}

void tst_screencapture::pngName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(geo::pngFileName(chosen), written);
}

void tst_screencapture::clickTakesTopmostWindow()
{
    ovScreenCapture overlay;
    // Windows in global coordinates, topmost first; the desktop starts at (1000, 0).
    overlay.startCapture(desktopPicture(), QRect(1000, 0, 800, 600),
                         {QRect(1150, 100, 100, 80), QRect(1100, 50, 300, 200)});
    // Mouse positions are relative to the overlay: (160, 110) is (1160, 110) on the desktop,
    // inside both windows, and the first in the list wins. Its left side becomes 1150 - 1000 =
    // 150.
    mouse(&overlay, QEvent::MouseMove, QPoint(160, 110), Qt::NoButton, Qt::NoButton);
    QCOMPARE(overlay.hoverRect(), QRect(150, 100, 100, 80));
    mouse(&overlay, QEvent::MouseMove, QPoint(120, 60), Qt::NoButton, Qt::NoButton);
    QCOMPARE(overlay.hoverRect(), QRect(100, 50, 300, 200));
    // Press and release at the same point make a click, which takes the hovered window instead of
    // an empty selection.
    mouse(&overlay, QEvent::MouseButtonPress, QPoint(120, 60), Qt::LeftButton, Qt::LeftButton);
    mouse(&overlay, QEvent::MouseButtonRelease, QPoint(120, 60), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(overlay.region(), QRect(100, 50, 300, 200));
    QCOMPARE(overlay.result().size(), QSize(300, 200));
    // Pixel (10, 10) of the result is (110, 60) on the desktop, in the part of the red window that
    // green does not cover.
    QCOMPARE(overlay.result().toImage().pixelColor(10, 10), QColor(200, 0, 0));
    QVERIFY(overlay.menu()->tb_sendToORVI->isEnabled());
    overlay.slotClose();
}

void tst_screencapture::dragSavesAndSends()
{
    ovScreenCapture overlay;
    // Without windows there is nothing to hover over, so the region can come only from the drag.
    overlay.startCapture(desktopPicture(), QRect(0, 0, 800, 600), {});
    // Dragged from bottom-right to top-left: the same region as the other way round.
    mouse(&overlay, QEvent::MouseButtonPress, QPoint(250, 180), Qt::LeftButton, Qt::LeftButton);
    mouse(&overlay, QEvent::MouseMove, QPoint(200, 140), Qt::NoButton, Qt::LeftButton);
    mouse(&overlay, QEvent::MouseMove, QPoint(150, 100), Qt::NoButton, Qt::LeftButton);
    mouse(&overlay, QEvent::MouseButtonRelease, QPoint(150, 100), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(overlay.region(), QRect(150, 100, 100, 80));
    // The middle of the region, (200, 140) on the desktop, is green.
    QCOMPARE(overlay.result().toImage().pixelColor(50, 40), QColor(0, 200, 0));

    // Moving the region far right stops it against the edge.
    mouse(&overlay, QEvent::MouseButtonPress, QPoint(200, 140), Qt::LeftButton, Qt::LeftButton);
    // The press was inside the region, so this drag moves it instead of starting a new selection.
    mouse(&overlay, QEvent::MouseMove, QPoint(210, 140), Qt::NoButton, Qt::LeftButton);
    mouse(&overlay, QEvent::MouseMove, QPoint(2000, 140), Qt::NoButton, Qt::LeftButton);
    mouse(&overlay, QEvent::MouseButtonRelease, QPoint(2000, 140), Qt::LeftButton, Qt::NoButton);
    // The pointer travels 1800 pixels, but the offset stops at 799 - 250 = 549, which puts the
    // left side at 150 + 549 = 699.
    QCOMPARE(overlay.region(), QRect(799 - 100, 100, 100, 80));
    // The result is cut out afresh at the new place: (704, 105) shows the plain background, no
    // longer green.
    QCOMPARE(overlay.result().toImage().pixelColor(5, 5), QColor(10, 20, 30));

    // A name typed with its extension is written once, not as "shot.png.png".
    const QString folder = ovTest::makeTempFolder(QStringLiteral("cap"));
    ovScreenCapture::setSaveNameAsker([&](QWidget*, const QString&) { return folder + QStringLiteral("/shot.png"); });
    QSignalSpy ended(&overlay, &ovScreenCapture::beVisible);
    overlay.menu()->tb_save->click();
    // The asker is shared by all overlays and holds folder by reference, so it must be taken out
    // before the test returns.
    ovScreenCapture::setSaveNameAsker({});
    // Saving ends the capture, which is signalled once.
    QCOMPARE(ended.count(), 1);
    QImage saved(folder + QStringLiteral("/shot.png"));
    QCOMPARE(saved.size(), QSize(100, 80));
    QVERIFY(!QFile::exists(folder + QStringLiteral("/shot.png.png")));

    // The same overlay starts again after the save; the earlier region must not carry over into
    // the 100x50 one dragged here.
    overlay.startCapture(desktopPicture(), QRect(0, 0, 800, 600), {});
    mouse(&overlay, QEvent::MouseButtonPress, QPoint(100, 50), Qt::LeftButton, Qt::LeftButton);
    mouse(&overlay, QEvent::MouseMove, QPoint(200, 100), Qt::NoButton, Qt::LeftButton);
    mouse(&overlay, QEvent::MouseButtonRelease, QPoint(200, 100), Qt::LeftButton, Qt::NoButton);
    QSignalSpy sent(&overlay, &ovScreenCapture::sigSendToORVI);
    overlay.menu()->tb_sendToORVI->click();
    QCOMPARE(sent.count(), 1);
    QCOMPARE(sent.first().first().value<QImage>().size(), QSize(100, 50));
}

void tst_screencapture::noRegionDeliversNothing()
{
    ovScreenCapture overlay;
    overlay.startCapture(desktopPicture(), QRect(0, 0, 800, 600), {});
    // A click where no window is: no region, and nothing to save, send or copy.
    mouse(&overlay, QEvent::MouseMove, QPoint(700, 500), Qt::NoButton, Qt::NoButton);
    mouse(&overlay, QEvent::MouseButtonPress, QPoint(700, 500), Qt::LeftButton, Qt::LeftButton);
    mouse(&overlay, QEvent::MouseButtonRelease, QPoint(700, 500), Qt::LeftButton, Qt::NoButton);
    QVERIFY(overlay.result().isNull());
    QVERIFY(!overlay.menu()->tb_sendToORVI->isEnabled());
    QVERIFY(!overlay.menu()->tb_save->isEnabled());
    QVERIFY(!overlay.menu()->tb_finish->isEnabled());
    QSignalSpy sent(&overlay, &ovScreenCapture::sigSendToORVI);
    // A disabled button ignores clicks, so the slots are called directly to show that they too
    // refuse to deliver without a region.
    overlay.slotSendToORVI();
    QCOMPARE(sent.count(), 0);
    // A known text shows whether the copy touched the clipboard: an empty image put there would
    // have replaced it.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    overlay.slotCopyToClipboard();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    overlay.slotClose();
}

// Both phases are tried because the menu is visible only once a region has been chosen.
void tst_screencapture::escapeEndsTheCapture_data()
{
    QTest::addColumn<bool>("regionChosen");
    QTest::newRow("while selecting") << false;
    QTest::newRow("region chosen, menu shown") << true;
}

void tst_screencapture::escapeEndsTheCapture()
{
    QFETCH(bool, regionChosen);
    ovScreenCapture overlay;
    overlay.startCapture(desktopPicture(), QRect(0, 0, 800, 600), {});
    overlay.show();
    overlay.activateWindow();
    // The window system activates the window in its own time; the test goes on only once that has
    // happened and fails if it does not.
    QVERIFY(QTest::qWaitForWindowActive(&overlay));
    if (regionChosen)
    {
        mouse(&overlay, QEvent::MouseButtonPress, QPoint(150, 100), Qt::LeftButton, Qt::LeftButton);
        mouse(&overlay, QEvent::MouseMove, QPoint(250, 180), Qt::NoButton, Qt::LeftButton);
        mouse(&overlay, QEvent::MouseButtonRelease, QPoint(250, 180), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(overlay.region(), QRect(150, 100, 100, 80));
        QVERIFY(overlay.menu()->isVisible());
    }
    // Created after the drag, so the spy counts only what Escape brings about.
    QSignalSpy ended(&overlay, &ovScreenCapture::beVisible);
    QTest::keyClick(&overlay, Qt::Key_Escape);
    QCOMPARE(ended.count(), 1);
    QVERIFY(!overlay.isVisible());
    // The menu must go together with the overlay; in the second row it was visible just before.
    QVERIFY(!overlay.menu()->isVisible());
}

OV_TEST_MAIN(tst_screencapture)
#include "tst_screencapture.moc"
