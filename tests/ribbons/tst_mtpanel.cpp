// The measurements panel and its settings dialog: what a tool button asks the display framework
// to draw, releasing or restarting when a drawing ends, the template lock, the drawing mode, and
// the desktop-wide capture shortcut of the FILE tab where no X11 desktop exists.
#include "ovTestSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "ribbonTestTools.h"
#include "ribbons/ovDialog_MTSettings.h"
#include "ribbons/ovRibbon_File.h"
#include "ribbons/ovWidget_Measurements.h"
#include "base/ovSettings.h"
#include "views/ovViewsHooks.h"

using ribbonTest::LogCatcher;
using ribbonTest::RecordingPeers;

// Clicks the buttons of one shared measurements panel and reads the signals it emits to see what
// drawing is asked for, ended or started again. RecordingPeers takes the place of the manager's
// peers, and a hook answers the settings dialog, so no drawing and no user is needed. A test calls
// show() to have a current image; without it the panel has nothing to draw on. The panel outlives
// the single tests, so init() resets its mode and buttons. The last test turns to the FILE tab and
// its capture shortcut.
Q_DECLARE_METATYPE(MT_USAGE)

class tst_mtpanel : public QObject
{
    Q_OBJECT
private:
    ovCore_ImageManager* manager = nullptr;
    RecordingPeers* peers = nullptr;
    ovWidget_Measurements* panel = nullptr;

    // The index is the position in the panel's list. The tests name buttons by these numbers, so a
    // new order of the buttons means new numbers here.
    QToolButton* button(int index) const { return panel->buttons().at(index); }
    ovImage* show()
    {
        auto* image = new ovImage(ovTest::makeRamp(16, 16, CV_8UC1, 0, 255), QStringLiteral("img"));
        manager->registerImage(image);
        manager->setProcessingImage(image);
        return image;
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buttons();
    void clickRequestsDrawing_data();
    void clickRequestsDrawing();
    void secondClickCancels();
    void noImageSpringsBack();
    void templateRefusedWithoutAdministrator();
    void finishedDrawingReleasesButtons();
    void continuousDrawingKeepsUsage_data();
    void continuousDrawingKeepsUsage();
    void drawingModeStored();
    void buttonsStayInReachWhenLow();
    void settingsDialog();
    void settingsDialogCancelKeepsMode();
    void captureShortcutUnavailableOffscreen();
};

void tst_mtpanel::initTestCase()
{
    // Lets the signal spies keep the usage argument, which the tests read back with
    // value<MT_USAGE>().
    qRegisterMetaType<MT_USAGE>("MT_USAGE");
    manager = ovCore_ImageManager::instance();
    panel = new ovWidget_Measurements;
}

void tst_mtpanel::init()
{
    peers = new RecordingPeers;
    manager->setPeers(peers);
    panel->setDrawingMode(false);
    // A button left down by the previous test would turn the next click on it into a cancel.
    for (QToolButton* b : panel->buttons())
        b->setChecked(false);
}

void tst_mtpanel::cleanup()
{
    manager->slotRemoveAllVImages();
    manager->setPeers(nullptr);
    // The hooks of the dialog tests capture local variables by reference, so none may stay
    // installed after its test.
    ovViewsHooks::execDialogHook = nullptr;
}

void tst_mtpanel::buttons()
{
    QCOMPARE(panel->buttons().size(), 25);
    QCOMPARE(panel->maximumWidth(), 40);
    QCOMPARE(button(11)->property("ButtonUsage").toString(), QStringLiteral("Alignment"));
    // Type 4 is shared with the rectangle at index 10; the usage is what tells the two buttons
    // apart.
    QCOMPARE(button(11)->property("Type").toInt(), 4);
    // The last button opens the settings dialog, so it has no state to keep pressed.
    QVERIFY(!button(24)->isCheckable());
    QCOMPARE(button(0)->size(), QSize(36, 28));
    // The tool tip of "Angle from three points" is 20 pixels wider than its text.
    const int width = QFontMetrics(QToolTip::font()).horizontalAdvance(QStringLiteral("Angle from three points"));
    QVERIFY(button(16)->toolTip().contains(QStringLiteral("width='%1'").arg(width + 20)));
}

// A work area too low for the column (a small screen, the bottom dock open): the buttons run on
// into further columns, every one wholly inside the panel, and go back to one column when there
// is room again.
void tst_mtpanel::buttonsStayInReachWhenLow()
{
    QWidget holder;
    auto* low = new ovWidget_Measurements(&holder);
    holder.resize(200, 300);
    low->setGeometry(0, 0, 40, 300);
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    low->resize(low->width(), 300);
    // Waits instead of checking at once, as the column count may settle only after events have
    // run.
    QTRY_VERIFY(low->columnCount() >= 2);
    // Columns of 36 with gaps of 2 and a margin of 4 in all: two columns give 2 * 36 + 2 + 4 = 78,
    // one gives 40.
    QCOMPARE(low->width(), low->columnCount() * 36 + (low->columnCount() - 1) * 2 + 4);
    QCoreApplication::processEvents();
    for (QToolButton* b : low->buttons())
    {
        const QRect in(b->mapTo(low, QPoint(0, 0)), b->size());
        // Lying inside the panel is not enough: the visible region also shows whether the holder
        // or another widget cuts a button off.
        QVERIFY2(low->rect().contains(in) && b->visibleRegion().boundingRect() == b->rect(),
                 qPrintable(b->objectName()));
    }
    // 25 buttons of 28 with 2 for the gap, plus 4, make 754, enough for a single column.
    low->resize(low->width(), 25 * 30 + 4);
    QTRY_COMPARE(low->columnCount(), 1);
    QCOMPARE(low->width(), 40);
}

void tst_mtpanel::clickRequestsDrawing_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("usage");
    QTest::newRow("rectangle") << 10 << 4 << 1;
    // Same type as the row above, so a panel that sent the type alone, or a fixed usage for it,
    // would fail here.
    QTest::newRow("alignment") << 11 << 4 << 16;
    QTest::newRow("line") << 2 << 2 << 0;
    QTest::newRow("horizontal arrow") << 23 << 31 << 0;
}

void tst_mtpanel::clickRequestsDrawing()
{
    QFETCH(int, index);
    QFETCH(int, type);
    QFETCH(int, usage);
    show();
    QSignalSpy spy(panel, &ovWidget_Measurements::sigDrawMeasurementTool);
    button(index)->click();
    QVERIFY(button(index)->isChecked());
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), type);
    QCOMPARE(int(spy.at(0).at(1).value<MT_USAGE>()), usage);
}

void tst_mtpanel::secondClickCancels()
{
    show();
    QSignalSpy cancel(panel, &ovWidget_Measurements::sigRemoveDrawingMT);
    button(5)->click();
    // The button is still down from the first click, so this one releases it and asks for the
    // drawing to be dropped.
    button(5)->click();
    QCOMPARE(cancel.size(), 1);
    QVERIFY(!button(5)->isChecked());
}

void tst_mtpanel::noImageSpringsBack()
{
    QSignalSpy spy(panel, &ovWidget_Measurements::sigDrawMeasurementTool);
    // show() was not called and cleanup() removes the images of earlier tests, so there is no
    // current image.
    button(1)->click();
    QVERIFY(!button(1)->isChecked());
    QCOMPARE(spy.size(), 0);
}

void tst_mtpanel::templateRefusedWithoutAdministrator()
{
    auto* templ = new ovImage(ovTest::makeRamp(16, 16, CV_8UC1, 0, 255), QStringLiteral("T"));
    manager->registerTemplate(templ);
    manager->setProcessingImage(templ);
    QSignalSpy spy(panel, &ovWidget_Measurements::sigDrawMeasurementTool);
    // Must exist before the click to catch the message the click causes.
    LogCatcher log;
    button(10)->click();
    QVERIFY(!button(10)->isChecked());
    QCOMPARE(spy.size(), 0);
    QVERIFY(log.has(QStringLiteral("Please login as Admin to unlock Template"), 2));
}

void tst_mtpanel::finishedDrawingReleasesButtons()
{
    show();
    button(10)->click();
    // Pressed without a click, so that both buttons of type 4 are down together with the line
    // button.
    button(11)->setChecked(true);
    button(2)->click();
    // Created after the clicks, so their own requests are not counted; a signal seen here could
    // only be a restart.
    QSignalSpy spy(panel, &ovWidget_Measurements::sigDrawMeasurementTool);
    // Only the type is reported, so both buttons of type 4 are released, while the line button,
    // type 2, stays down.
    panel->slotMTDrawingFinished(4, false);
    QVERIFY(!button(10)->isChecked());
    QVERIFY(!button(11)->isChecked());
    QVERIFY(button(2)->isChecked());
    QCOMPARE(spy.size(), 0);
}

void tst_mtpanel::continuousDrawingKeepsUsage_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("usage");
    QTest::newRow("alignment rectangle stays alignment") << 11 << 4 << 16;
    QTest::newRow("rectangle stays void ROI") << 10 << 4 << 1;
    QTest::newRow("point stays a plain point") << 1 << 1 << 0;
}

void tst_mtpanel::continuousDrawingKeepsUsage()
{
    QFETCH(int, index);
    QFETCH(int, type);
    QFETCH(int, usage);
    show();
    panel->setDrawingMode(true);
    button(index)->click();
    // Created after the click, so the one signal expected is the restart and not the first
    // request.
    QSignalSpy spy(panel, &ovWidget_Measurements::sigDrawMeasurementTool);
    // The call carries the type but no usage: for type 4 the panel must take 16 or 1 from the
    // button that is still down.
    panel->slotMTDrawingFinished(type, false);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), type);
    QCOMPARE(int(spy.at(0).at(1).value<MT_USAGE>()), usage);
    QVERIFY(button(index)->isChecked());
    // Cancelled drawing: released even in continuous mode.
    panel->slotMTDrawingFinished(type, true);
    QVERIFY(!button(index)->isChecked());
}

void tst_mtpanel::drawingModeStored()
{
    // An invalid value stands for a mode that was never stored. Loading must then give false even
    // though the panel is set to true.
    ovSettings::instance()->setValue("REM_DrawingMode", QVariant());
    panel->setDrawingMode(true);
    panel->loadDrawingMode();
    QVERIFY(!panel->drawingMode());
    panel->setDrawingMode(true);
    panel->saveDrawingMode();
    // Changed after saving, so the true found below must have been loaded.
    panel->setDrawingMode(false);
    panel->loadDrawingMode();
    QVERIFY(panel->drawingMode());
}

void tst_mtpanel::settingsDialog()
{
    ovDialog_MTSettings dialog;
    QVERIFY(dialog.groupBox_2->isHidden());
    QCOMPARE(dialog.height(), 118);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("MT Settings"));
    bool shownChecked = false;
    // Runs in place of the dialog's own event loop, while the click on the settings button is
    // still being handled.
    ovViewsHooks::execDialogHook = [&](QDialog* d) {
        auto* settings = qobject_cast<ovDialog_MTSettings*>(d);
        // Read before the box is changed, to see what state the dialog opened with.
        shownChecked = settings->drawContinuously();
        settings->cb_drawContinuously->setChecked(true);
        settings->buttonBox->button(QDialogButtonBox::Ok)->click();
        // The button clicked above has already set the result, which tells the caller whether to
        // take over the choice.
        return d->result();
    };
    button(24)->click();
    QVERIFY(!shownChecked);
    QVERIFY(panel->drawingMode());
}

void tst_mtpanel::settingsDialogCancelKeepsMode()
{
    // Starts as true so that the unchecked box would show if Cancel let it through.
    panel->setDrawingMode(true);
    bool shownChecked = false;
    ovViewsHooks::execDialogHook = [&](QDialog* d) {
        auto* settings = qobject_cast<ovDialog_MTSettings*>(d);
        shownChecked = settings->drawContinuously();
        settings->cb_drawContinuously->setChecked(false);
        settings->buttonBox->button(QDialogButtonBox::Cancel)->click();
        return d->result();
    };
    button(24)->click();
    QVERIFY(shownChecked);
    QVERIFY(panel->drawingMode());
}

void tst_mtpanel::captureShortcutUnavailableOffscreen()
{
    ovRibbon_File* file = ovRibbon_File::instance();
    // Offscreen there is no desktop to grab a key on: reported, and nothing is left installed.
    QVERIFY(!file->setKeyboardHook(true));
    QVERIFY(!file->isKeyboardHookInstalled());
    // Removing a hook that was never installed also returns false: the value tells whether one is
    // installed.
    QVERIFY(!file->setKeyboardHook(false));
    int started = 0;
    // The starter is static and refers to the local counter, so it has to be taken out again
    // before the test returns.
    ovRibbon_File::setScreenCaptureStarter([&] { ++started; });
    QVERIFY(file->tb_captureScreen->isEnabled());
    // The signal sent by itself and the click on the button each start one capture, which makes
    // two.
    emit file->sigCaptureScreen();
    file->tb_captureScreen->click();
    QCOMPARE(started, 2);
    ovRibbon_File::setScreenCaptureStarter(nullptr);
    // Without a starter there is nothing to run, so the button is disabled.
    QVERIFY(!file->tb_captureScreen->isEnabled());
}

OV_TEST_MAIN(tst_mtpanel)
#include "tst_mtpanel.moc"
