// The VOID INSPECTION tab: its remembered panel, Inspect (flags, time, signals; waiting and in
// the background; cancelled), the parameter edit reaching every selected ROI in pixels, the
// template lock, new ROIs, Clear, and the export of the void results to CSV and .xls (read
// back with the system's Python readers).
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "board/engine/ovVoidAdapter.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "image/ovVoid.h"
#include "mtbase/VAnnotationTextItem2.h"
#include "mtbase/ovMTUsage.h"
#include "mtools/ovMT_Rectangle.h"
#include "ribbons/ovRibbon_VoidInspection.h"
#include "void/ovVoidInspector.h"
#include "void/ovvDialog_VoidDefinition.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <opencv2/imgproc.hpp>

namespace {
// Returns the one image manager the whole test program shares. Images, selections and peers set by
// one test stay in it until they are taken out, so each test has to undo what it puts there.
ovCore_ImageManager* manager()
{
    return ovCore_ImageManager::instance();
}

// A board with two voids in ROI a and none in ROI b, both selected.
struct Board
{
    // Plain pointers for the tests to reach into. The image is handed to the manager in the
    // constructor and taken out of it in the destructor, so none of the three may be used once the
    // board is gone.
    ovImage* image = nullptr;
    ovMT_Rectangle* a = nullptr;
    ovMT_Rectangle* b = nullptr;

    // Builds the image, marks it as a template if asked, adds it to the manager, makes it the
    // processing image and only then creates the two ROIs on it. No file is written; the full path
    // only gives the image a place under the test's home folder.
    explicit Board(const QString& name, bool templ = false)
    {
        // cv::Mat takes rows before columns, so this is 160 wide and 120 high. The discs span
        // about 24 to 36 and 46 to 54 both ways, well inside ROI a (10 to 70), while ROI b (90 to
        // 140) sees nothing but the grey of 90.
        cv::Mat pixels(120, 160, CV_8UC1, cv::Scalar(90));
        cv::circle(pixels, cv::Point(30, 30), 6, cv::Scalar(220), cv::FILLED);
        cv::circle(pixels, cv::Point(50, 50), 4, cv::Scalar(220), cv::FILLED);
        image = new ovImage(pixels, name);
        image->setFullPath(QDir(ovTest::homeDir()).filePath(name));
        if (templ)
            image->markAsTemplate();
        manager()->addImage(image, false);
        manager()->setProcessingImage(image);
        // The cast is unchecked. It holds because the tool is asked for by the rectangle's own
        // type id.
        a = static_cast<ovMT_Rectangle*>(manager()->createMeasurementTool(image, ovMT_Rectangle::kTypeId));
        a->setRect(10, 10, 60, 60, false);
        a->setFinished();
        b = static_cast<ovMT_Rectangle*>(manager()->createMeasurementTool(image, ovMT_Rectangle::kTypeId));
        b->setRect(90, 10, 50, 50, false);
        b->setFinished();
        // Both ROIs have to be selected, since the tab writes its parameters to the selected ROIs.
        // The second argument of selectMeasurementTool switches the selection on or off; the
        // histogram test uses false there to leave only ROI a.
        manager()->selectMeasurementTools({a, b}, true, true);
        manager()->selectMeasurementTool(b, true, false);
    }
    // Runs also when a failed check returns early, so the image does not stay behind for the next
    // test. A tab declared after the board is destroyed before it, while the image is still in the
    // manager.
    ~Board() { manager()->slotRemoveVImage(image); }
};

// Fixed threshold, no smoothing or flattening: the bright discs are the voids.
void plainPanel(ovRibbon_VoidInspection& tab)
{
    // With the parameter signals blocked the panel changes as one step and no half-set panel
    // reaches an ROI. Nothing is written to the ROIs here: the caller does that with
    // applyParametersToSelectedROIs.
    tab.blockParameterSignals(true);
    tab.spin_smoothSize->setValue(0);
    tab.gb_useBGFlatten->setChecked(false);
    tab.rb_autoThreshold->setChecked(false);
    tab.rb_fixedThreshold->setChecked(true);
    // 150 lies between the background of 90 and the discs of 220, so the discs pass the threshold
    // and the background does not. This relies on white voids being switched on, which is not set
    // here.
    tab.spin_thLower->setValue(150);
    tab.gb_useContourIndent->setChecked(false);
    tab.blockParameterSignals(false);
}

// The active view's window/level histogram as the image manager reaches it.
struct HistogramPeers : ovCore_ImageManagerPeers
{
    // Tests switch this off to act as a view whose histogram is hidden. handed counts the pictures
    // received, so a test can tell a picture that was only computed from one that was delivered.
    bool shown = true;
    cv::Mat data;
    int handed = 0;
    bool isActiveViewHistogramVisible() const override { return shown; }
    void setActiveViewHistogramData(const cv::Mat& picture) override
    {
        // Copying a cv::Mat shares its pixels. The clone keeps this picture as it was when handed
        // over, whatever the sender does with its own buffer afterwards.
        data = picture.clone();
        ++handed;
    }
};

// Calls the tab's mouse slots directly with an event built by hand, so no graphics view has to be
// shown. Only the scene position and the buttons are filled in. A move goes to the move slot; any
// other type is delivered as a release.
void sceneMouse(ovRibbon_VoidInspection& tab, QEvent::Type type, const QPointF& at,
                Qt::MouseButton button = Qt::NoButton)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setButton(button);
    // A move carries no held button, so the tab sees a hover and not a drag.
    event.setButtons(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::MouseButtons(button));
    if (type == QEvent::GraphicsSceneMouseMove)
        tab.slotSceneMouseMoved(nullptr, &event);
    else
        tab.slotSceneMouseReleased(nullptr, &event);
}

// Starts the background inspection and returns once it has reported, or fails after 10 seconds.
// QVERIFY leaves only this helper when it fails, so the calling test carries on and its own checks
// have to notice missing results.
void inspectAndWait(ovRibbon_VoidInspection& tab)
{
    // The spy must exist before the start. A run may report before slotInspect returns, and a wait
    // begun after that would sit out its full time; hence the count is looked at first.
    QSignalSpy finished(&tab, &ovRibbon_VoidInspection::sigInspectionFinished);
    tab.slotInspect();
    QVERIFY(finished.count() == 1 || finished.wait(10000));
}

// Runs a script with the system's Python and returns its exit code, or -1 when it cannot be
// started or takes longer than 30 seconds; out is then left untouched. Standard output and error
// are joined in out, so a traceback shows in the failure message, and a stray warning breaks an
// exact comparison.
int runPython(const QString& script, QString* out)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script});
    if (!python.waitForFinished(30000))
        return -1;
    *out = QString::fromUtf8(python.readAllStandardOutput()).trimmed() +
           QString::fromUtf8(python.readAllStandardError()).trimmed();
    return python.exitCode();
}
} // namespace

// Qt Test runs the private slots in the order they are declared: initTestCase once at the start,
// cleanup after each test, and a function ending in _data to supply the rows for its namesake. The
// tests share the manager, the settings and the user database, so what one leaves there is seen by
// the next.
class tst_voidtab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Registered by name so that a signal spy can record image pointers as signal arguments.
        qRegisterMetaType<ovImage*>("ovImage*");
        ovSettings::instance()->setProperty("Save_VoidBinaryImage", false);
    }
    // Logs out after each test, failed ones too. The locked-template test starts from a locked
    // state and would fail if an earlier login were still in force.
    void cleanup() { ovUserDatabase::instance()->logOut(); }

    void evaluationDialogStaysOnScreen()
    {
        // The tab's window near the right edge of the screen: the evaluation dialog still opens
        // where all of it can be seen.
        Board board(QStringLiteral("onscreen.png"));
        ovRibbon_VoidInspection tab;
        // The available geometry leaves out task bars and docks, so the checks below hold the
        // dialog to the room that is really free.
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        // The tab is 300 wide and starts 320 left of the right edge, which leaves about 20 pixels
        // beside it. A dialog placed by the tab's position alone would easily run off the screen.
        tab.setGeometry(room.right() - 320, room.top() + 40, 300, 120);
        tab.show();
        // The window system may place the tab only when it maps it, so the dialog is opened after
        // the tab is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.slotSetDefectSettings();
        ovvDialog_VoidDefinition* dialog = tab.definitionDialog();
        QVERIFY(dialog->isVisible());
        // The frame geometry includes the title bar and borders, which have to be visible as well
        // as the contents.
        const QRect shown = dialog->frameGeometry();
        QVERIFY2(shown.left() >= room.left() && shown.top() >= room.top(),
                 qPrintable(QStringLiteral("%1,%2").arg(shown.left()).arg(shown.top())));
        // A dialog wider than the screen cannot fit. It is then accepted if it starts at the left
        // edge of the free room; the check of the bottom edge makes the same allowance for height.
        QVERIFY2(shown.right() <= room.right() || shown.left() == room.left(),
                 qPrintable(QStringLiteral("right edge %1 of %2").arg(shown.right()).arg(room.right())));
        QVERIFY(shown.bottom() <= room.bottom() || shown.top() == room.top());
        dialog->close();
    }

    void firstStartDefaultsAndRoundTrip()
    {
        // The defaults appear only while no remembered values are stored, which is why this test
        // removes the keys it changed before it ends.
        ovRibbon_VoidInspection tab;
        QCOMPARE(tab.objectName(), QStringLiteral("ovRibbon_VoidInspection"));
        tab.loadRememberedSettings();
        QCOMPARE(tab.spin_smoothSize->value(), 3);
        QCOMPARE(tab.spin_smoothIteration->value(), 3);
        QVERIFY(tab.cb_defectIsWhite->isChecked());
        QVERIFY(tab.gb_useBGFlatten->isChecked());
        QCOMPARE(tab.spin_bgFlatting->value(), 25);
        QCOMPARE(tab.spin_bgFlattingTo->value(), 255);
        QVERIFY(tab.rb_autoThreshold->isChecked());
        QVERIFY(!tab.rb_fixedThreshold->isChecked());
        QCOMPARE(tab.spin_thresholdOffset->value(), 0.5);
        QVERIFY(tab.gb_useContourIndent->isChecked());
        QVERIFY(!tab.gb_useDefectFilter->isChecked());
        // The two bounds of the void filter are held as text, because "--" stands for a bound that
        // is open and no number could say that.
        QCOMPARE(tab.heldFilterMin(), QStringLiteral("1"));
        QCOMPARE(tab.heldFilterMax(), QStringLiteral("--"));
        QCOMPARE(tab.cb_maxSize->currentText(), QStringLiteral("--"));
        QCOMPARE(tab.spin_defectAlpha->value(), 128);
        QCOMPARE(tab.defectColor(), QColor(255, 0, 0));
        QCOMPARE(tab.nonDefectColor(), QColor(0, 255, 0));
        QVERIFY(!tab.gb_useBlackBoundary->isChecked());
        QCOMPARE(tab.cb_blackBoundary->currentText(), QStringLiteral("4"));
        // isHidden is asked rather than isVisible: the tab itself is never shown here, so
        // isVisible would be false for any of its boxes, hidden on purpose or not.
        QVERIFY(tab.gb_mt->isHidden());
        QVERIFY(tab.gb_verifyROI->isHidden());

        // Changed, saved and read by a new tab (a new start).
        tab.rb_autoThreshold->setChecked(false);
        tab.rb_fixedThreshold->setChecked(true);
        tab.gb_useBlackBoundary->setChecked(true);
        tab.cb_blackBoundary->setEditText(QStringLiteral("7"));
        tab.spin_meanMax->setValue(42.5);
        tab.setDefectColor(QColor(10, 20, 30));
        tab.saveRememberedSettings();
        ovRibbon_VoidInspection again;
        // The second tab gets nothing from the first directly. What it shows has passed through
        // ovSettings, so a value that is saved but not loaded, or the reverse, is caught here.
        again.loadRememberedSettings();
        QVERIFY(!again.rb_autoThreshold->isChecked());
        QVERIFY(again.rb_fixedThreshold->isChecked());
        // isEnabledTo looks only at the widgets up to the named group, so the answer does not
        // depend on whether the tab as a whole is enabled. It shows that loading also switches on
        // the box that belongs to the fixed threshold.
        QVERIFY(again.spin_thLower->isEnabledTo(again.gb_useGlobalThresholding));
        QVERIFY(again.gb_useBlackBoundary->isChecked());
        QCOMPARE(again.cb_blackBoundary->currentText(), QStringLiteral("7"));
        QCOMPARE(again.spin_meanMax->value(), 42.5);
        QCOMPARE(again.defectColor(), QColor(10, 20, 30));
        QVERIFY(again.tb_defectColor->styleSheet().contains(QStringLiteral("rgba(10,20,30,255)")));

        // Stored values that do not fit.
        ovSettings::instance()->setValue("REM_Defect_Alpha", 9);
        // 10 is taken as it stands, while the 9 stored for the other alpha is refused and gives
        // the default of 128. In the same way "10_20" does not make a colour, and the default red
        // comes back.
        ovSettings::instance()->setValue("REM_NonDefect_Alpha", 10);
        ovSettings::instance()->setValue("REM_Defect_Color", "10_20");
        again.loadRememberedSettings();
        QCOMPARE(again.spin_defectAlpha->value(), 128);
        QCOMPARE(again.spin_nondefectAlpha->value(), 10);
        QCOMPARE(again.defectColor(), QColor(255, 0, 0));
        // Without this clean-up the altered and the unfitting values would stay in the shared
        // settings for the tests that follow.
        const QStringList keys = {"REM_Defect_UseAutoThresholding",
                                  "REM_Defect_UseBlackBoundary",
                                  "REM_Defect_BlackBoundaryPixel",
                                  "REM_VerifyROI_MeanMax",
                                  "REM_Defect_Alpha",
                                  "REM_NonDefect_Alpha",
                                  "REM_Defect_Color"};
        for (const QString& key : keys)
            ovSettings::instance()->remove(key);
    }

    void inspectSetsFlagsTimeAndSignals()
    {
        Board board(QStringLiteral("inspect.png"));
        ovRibbon_VoidInspection tab;
        plainPanel(tab);
        // The board made its selection before this tab existed, so the tab could not hear of it.
        // Calling the slot by hand makes it take up the current selection before the parameters
        // are applied.
        tab.slotSetMTSelected(nullptr);
        QVERIFY(tab.applyParametersToSelectedROIs(false));
        // Both connections write into one list, because two separate spies would count the signals
        // but not show which came first. The status change has to come before the inspected
        // signal, each once per run.
        QList<QString> order;
        auto c1 = connect(manager(), &ovCore_ImageManager::sigImageStatusChanged, this,
                          [&](ovImage*) { order << QStringLiteral("status"); });
        auto c2 = connect(manager(), &ovCore_ImageManager::sigImageInspected, this,
                          [&](ovImage*) { order << QStringLiteral("inspected"); });
        QVERIFY(tab.inspectCurrentImage());
        QCOMPARE(order, (QList<QString>{"status", "inspected"}));
        QVERIFY(board.image->isVoidInspected());
        // ROI b has no voids, so the image's verdict has to be that of ROI a. The test asks only
        // that the two agree, not which verdict it is.
        QVERIFY(board.image->isVoidDefective() == board.a->property("IsDefect").toBool());
        // Both discs lie in ROI a and are brighter than 150, which gives 2; the even grey of 90 in
        // ROI b gives 0.
        QCOMPARE(board.a->property("DefectNumber").toInt(), 2);
        QCOMPARE(board.b->property("DefectNumber").toInt(), 0);
        // Parsing with the exact format makes an empty or differently written time invalid, so the
        // next check covers both that the time is there and how it is written.
        const QDateTime when = QDateTime::fromString(board.image->property("Time_InspectionFinished").toString(),
                                                     QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QVERIFY(when.isValid());

        // In the background: the same results, reported when done.
        order.clear();
        // The voids of the first run are removed, so the 2 counted at the end can only come from
        // the background run.
        board.a->deleteVoids();
        QSignalSpy finished(&tab, &ovRibbon_VoidInspection::sigInspectionFinished);
        tab.slotInspect();
        // A board this small may be finished before slotInspect returns, so a run still going and
        // a run already reported are both accepted.
        QVERIFY(tab.isInspecting() || finished.count() == 1);
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(order, (QList<QString>{"status", "inspected"}));
        QCOMPARE(board.a->voids().size(), 2);
        // The lambdas hold a reference to the local list, but the connections are tied to the test
        // object, which outlives this function. Left connected, the next inspection would write
        // into a list that no longer exists.
        disconnect(c1);
        disconnect(c2);
    }

    void imageWithoutRoisIsStillInspected()
    {
        // Built by hand because a Board always brings two ROIs. For the same reason the image has
        // to be taken out of the manager at the end.
        ovImage* image = new ovImage(cv::Mat(40, 40, CV_8UC1, cv::Scalar(50)), QStringLiteral("empty.png"));
        manager()->addImage(image, false);
        manager()->setProcessingImage(image);
        ovRibbon_VoidInspection tab;
        QSignalSpy status(manager(), &ovCore_ImageManager::sigImageStatusChanged);
        QSignalSpy inspected(manager(), &ovCore_ImageManager::sigImageInspected);
        // With no ROI to measure, the results are there as soon as the slot returns, so nothing is
        // waited for. The flag and both signals come as usual, but the finishing time stays empty.
        tab.slotInspect();
        QVERIFY(image->isVoidInspected());
        QCOMPARE(status.count(), 1);
        QCOMPARE(inspected.count(), 1);
        QVERIFY(image->property("Time_InspectionFinished").toString().isEmpty());
        manager()->slotRemoveVImage(image);
    }

    void cancelledRunWritesNothing()
    {
        Board board(QStringLiteral("cancel.png"));
        ovRibbon_VoidInspection tab;
        plainPanel(tab);
        tab.slotSetMTSelected(nullptr);
        QVERIFY(tab.applyParametersToSelectedROIs(false));
        ovVoidInspector* inspector = ovVoidInspector::instance();
        // The steps of a run are called one by one here, so the cancel falls at a fixed point
        // instead of depending on the timing of a background thread.
        auto run = inspector->beginRun({board.a, board.b}, true);
        QVERIFY(run);
        QCOMPARE(ovVoidInspector::runSize(*run), 2);
        // Cancelled before measuring, so measuring and completing both meet a run that is already
        // called off. completeRun answers false and leaves the ROIs without voids and the image
        // without its inspected flag.
        ovVoidInspector::cancelRun(*run);
        ovVoidInspector::measureRun(*run);
        QVERIFY(!inspector->completeRun(*run, true));
        QVERIFY(board.a->voids().isEmpty());
        QVERIFY(!board.image->isVoidInspected());
    }

    void parameterEditReachesEverySelectedRoi()
    {
        Board board(QStringLiteral("calibrated.png"));
        // At 0.05 mm a pixel, one pixel covers 0.05 x 0.05 = 0.0025 mm², so areas are converted by
        // dividing by 0.0025: 1 mm² becomes 400 px².
        QVERIFY(board.image->setCalibration(QStringLiteral("millimeter"), 1.0, 0.05, false));
        ovRibbon_VoidInspection tab;
        tab.slotSetMTSelected(nullptr);
        tab.blockParameterSignals(true);
        tab.gb_useDefectFilter->setChecked(true);
        tab.cb_maxSize->setEditText(QStringLiteral("1"));
        // An open bound is no number and has to pass through the conversion as it is, which the
        // check for "--" on both ROIs confirms.
        tab.cb_minSize->setEditText(QStringLiteral("--"));
        tab.gb_useBlackBoundary->setChecked(true);
        tab.cb_blackBoundary->setEditText(QStringLiteral("4"));
        tab.blockParameterSignals(false);
        QVERIFY(tab.applyParametersToSelectedROIs(false));
        // 1 mm² at 0.05 mm a pixel is 400 px², on both ROIs; the black boundary is in pixels.
        for (ovMT_Rectangle* roi : {board.a, board.b})
        {
            QCOMPARE(roi->property("VI_VOIDFILTER_MAX").toString(), QStringLiteral("400"));
            QCOMPARE(roi->property("VI_VOIDFILTER_MIN").toString(), QStringLiteral("--"));
            QCOMPARE(roi->property("BlackBoundaryPixel").toString(), QStringLiteral("4"));
            QVERIFY(!roi->property("UseVerifyROI").toBool());
        }
        // Shown again in mm², and a reload and another edit do not shrink the bound.
        tab.slotSetMTSelected(nullptr);
        // The way back is 400 x 0.0025 = 1. If the box showed the 400 instead, the next apply
        // would take it for mm² and write 160000 to the ROIs.
        QCOMPARE(tab.cb_maxSize->currentText(), QStringLiteral("1"));
        QVERIFY(tab.applyParametersToSelectedROIs(false));
        QCOMPARE(board.a->property("VI_VOIDFILTER_MAX").toString(), QStringLiteral("400"));
        QCOMPARE(board.a->property("BlackBoundaryPixel").toString(), QStringLiteral("4"));
        // A bound that is no number keeps the bound it replaces; a reversed pair is not taken.
        tab.cb_maxSize->blockSignals(true);
        // The signals of the box are blocked so that the text is not acted on while it is being
        // set; only the explicit apply below meets the lone point.
        tab.cb_maxSize->setEditText(QStringLiteral("."));
        tab.cb_maxSize->blockSignals(false);
        QVERIFY(tab.applyParametersToSelectedROIs(false));
        QCOMPARE(board.b->property("VI_VOIDFILTER_MAX").toString(), QStringLiteral("400"));
        // The catcher has to be in place before the reversed pair is entered, so that the message
        // about it is caught.
        ovLogCatcher log;
        tab.blockParameterSignals(true);
        tab.cb_minSize->setEditText(QStringLiteral("2"));
        tab.cb_maxSize->setEditText(QStringLiteral("1"));
        tab.blockParameterSignals(false);
        QVERIFY(!tab.isVoidFilterRangeValid());
        tab.applyParametersToSelectedROIs(false);
        // The minimum of 2 was refused along with its maximum of 1, so the ROI still has the open
        // bound it had before the edit.
        QCOMPARE(board.b->property("VI_VOIDFILTER_MIN").toString(), QStringLiteral("--"));
        QVERIFY(log.has(QStringLiteral("Check Input value. Minimum value can't be higher than Maximum value."), 2));
    }

    // The black boundary box is in pixels, as its unit label says, on a calibrated image too: a
    // width typed there reaches every selected ROI as it is, and neither another edit nor showing
    // the ROI again converts it.
    void blackBoundaryStaysInPixels()
    {
        Board board(QStringLiteral("blackboundary.png"));
        QVERIFY(board.image->setCalibration(QStringLiteral("millimeter"), 1.0, 0.05, false));
        ovRibbon_VoidInspection tab;
        tab.slotSetMTSelected(nullptr);
        // The label is found by its object name in the form, so renaming it there breaks this
        // line.
        QCOMPARE(tab.gb_useBlackBoundary->findChild<QLabel*>(QStringLiteral("lb_maxSize_4"))->text(),
                 QStringLiteral("px"));
        tab.gb_useBlackBoundary->setChecked(true);
        QLineEdit* edit = tab.cb_blackBoundary->lineEdit();
        QVERIFY(edit);
        // Selecting the text first makes the typed digit replace what stands in the box instead of
        // being added to it.
        edit->selectAll();
        // Real key strokes are sent, so the text takes the same way through the line edit as a
        // user's typing; setEditText would go round that.
        QTest::keyClicks(edit, QStringLiteral("6"));
        QTest::keyClick(edit, Qt::Key_Return);
        // Had the width been converted like a length at 0.05 mm a pixel, 6 would have become 120
        // here.
        for (ovMT_Rectangle* roi : {board.a, board.b})
            QCOMPARE(roi->property("BlackBoundaryPixel").toString(), QStringLiteral("6"));
        // Another parameter changes: the width stays.
        QVERIFY(tab.applyParametersToSelectedROIs(false));
        QCOMPARE(board.a->property("BlackBoundaryPixel").toString(), QStringLiteral("6"));
        // Shown again, it reads as it was typed, and an edit keeps it.
        tab.slotSetMTSelected(nullptr);
        QCOMPARE(tab.cb_blackBoundary->currentText(), QStringLiteral("6"));
        QVERIFY(tab.applyParametersToSelectedROIs(false));
        for (ovMT_Rectangle* roi : {board.a, board.b})
            QCOMPARE(roi->property("BlackBoundaryPixel").toString(), QStringLiteral("6"));
        // A point cannot be typed: a width is a whole number of pixels.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("2.5"));
        QCOMPARE(tab.cb_blackBoundary->currentText(), QStringLiteral("25"));
        // Return was not pressed this time, so the typing alone carries the width to the ROIs.
        QCOMPARE(board.b->property("BlackBoundaryPixel").toString(), QStringLiteral("25"));
    }

    // A calibrated template whose void-filter bounds were never converted (a file from before)
    // gets them in square pixels once when it is shown; the file keeps them and the flag, so the
    // next session converts nothing. A template this program makes records that its bounds are
    // pixels already.
    void templateVoidFiltersConvertedOnce()
    {
        // Changing a template needs a login. Whichever test comes here first sets the password and
        // later ones log in with it, so the same password has to be used throughout; cleanup ends
        // the session.
        QVERIFY(ovUserDatabase::instance()->hasPassword()
                    ? ovUserDatabase::instance()->logIn(QStringLiteral("void-pass"))
                    : ovUserDatabase::instance()->setFirstPassword(QStringLiteral("void-pass")));
        const QString folder = ovSettings::instance()->templateDir();
        QVERIFY(QDir().mkpath(folder));
        ovRibbon_VoidInspection tab;
        auto* older = new ovImage(cv::Mat(80, 100, CV_8UC1, cv::Scalar(90)), QStringLiteral("OlderVoid"));
        manager()->registerTemplate(older);
        auto* roi = static_cast<ovMT_Rectangle*>(manager()->createMeasurementTool(older, ovMT_Rectangle::kTypeId));
        roi->setRect(10, 10, 40, 40, false);
        roi->setFinished();
        roi->setUsage(MT_USAGE_VOID_INSPECTION);
        // The bound is entered before the calibration and stands for 1 mm². Calibrating does not
        // convert it, and the flag checked below stays off, which is the state an older file would
        // be in.
        roi->setProperty("VI_VOIDFILTER_MAX", QStringLiteral("1"));
        roi->setProperty("VI_VOIDFILTER_MIN", QStringLiteral("--"));
        QVERIFY(older->setCalibration(QStringLiteral("millimeter"), 1.0, 0.05, false));
        QVERIFY(!older->filterSizePatch());
        // Written before the first showing, so the file starts out with the unconverted bound and
        // without the flag.
        QVERIFY(manager()->writeTemplateFile(older, folder, older->name(), true));
        const QString xml = QDir(folder).filePath(QStringLiteral("OlderVoid.xml"));

        // Making the template the processing image is what sets off the conversion: 1 / 0.0025 =
        // 400. The open minimum is left as it is.
        manager()->setProcessingImage(older, true);
        QCOMPARE(roi->property("VI_VOIDFILTER_MAX").toDouble(), 400.0);
        QCOMPARE(roi->property("VI_VOIDFILTER_MIN").toString(), QStringLiteral("--"));
        QVERIFY(older->filterSizePatch());
        // Shown again: nothing more.
        manager()->setProcessingImage(nullptr, true);
        // Another image, here none, has to come in between, so that this is a real change back to
        // the template. A second conversion would turn 400 into 160000.
        manager()->setProcessingImage(older, true);
        QCOMPARE(roi->property("VI_VOIDFILTER_MAX").toDouble(), 400.0);

        // The next session reads the converted bound and the flag, and converts nothing.
        std::unique_ptr<ovImage> reread(manager()->readTemplateFile(xml));
        // The test wrote the file only once, before the conversion. The flag and the 400 found in
        // it now can only have been saved when the template was shown.
        QVERIFY(reread);
        QVERIFY(reread->filterSizePatch());
        // value(0) gives a null pointer for an empty list, where at(0) would stop the whole
        // program; the next line turns that into an ordinary failure.
        ovMTBase* stored = reread->measurementTools().value(0);
        QVERIFY(stored);
        QCOMPARE(stored->property("VI_VOIDFILTER_MAX").toDouble(), 400.0);
        manager()->slotRemoveVImage(older);

        // A template made here from an image: its bounds are pixels, a calibration later
        // converts nothing.
        Board board(QStringLiteral("madehere.png"));
        board.a->setUsage(MT_USAGE_VOID_INSPECTION);
        board.a->setProperty("VI_VOIDFILTER_MAX", QStringLiteral("400"));
        ovImage* made = manager()->createTemplate(board.image, QRect());
        QVERIFY(made);
        // The flag is already set on a new template, before there is a calibration. That is what
        // keeps the later calibration from treating its pixel bounds as mm².
        QVERIFY(made->filterSizePatch());
        QVERIFY(made->setCalibration(QStringLiteral("millimeter"), 1.0, 0.05, false));
        // The ordinary image is shown first, so that showing the new template is a real change and
        // would set off a conversion if one were still due.
        manager()->setProcessingImage(board.image, true);
        manager()->setProcessingImage(made, true);
        // The template's ROIs are paired with those of the image by id, so the comparison does not
        // depend on the order of the two lists. A converted bound would read 160000 beside the 400
        // of its source.
        for (ovMTBase* tool : made->measurementTools())
            for (ovMTBase* source : board.image->measurementTools())
                if (source->id() == tool->id())
                    QCOMPARE(tool->property("VI_VOIDFILTER_MAX").toString(),
                             source->property("VI_VOIDFILTER_MAX").toString());
        QCOMPARE(board.a->property("VI_VOIDFILTER_MAX").toString(), QStringLiteral("400"));
        manager()->slotRemoveVImage(made);
    }

    void typedNumbersAreFiltered_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("fractions");
        QTest::addColumn<QString>("kept");
        // The letter goes and only the first point is kept, so the digits after the second one
        // join the fraction: 12.5 and 7 give 12.57.
        QTest::newRow("letters") << "1a2.5.7" << true << "12.57";
        // A single dash is kept although it is no value yet; otherwise "--" could not be typed one
        // key at a time.
        QTest::newRow("dash") << "-" << true << "-";
        QTest::newRow("open") << "--" << true << "--";
        QTest::newRow("points") << "12.3.4a" << true << "12.34";
        // The black boundary takes whole pixels only.
        QTest::newRow("whole pixels") << "1a2.5" << false << "125";
        QTest::newRow("whole pixels, open") << "--" << false << "--";
    }
    void typedNumbersAreFiltered()
    {
        QFETCH(QString, typed);
        QFETCH(bool, fractions);
        QFETCH(QString, kept);
        QCOMPARE(ovRibbon_VoidInspection::filterTypedNumber(typed, fractions), kept);
    }

    void colourDistance()
    {
        QVERIFY(ovRibbon_VoidInspection::coloursTooClose(QColor(0, 0, 0), QColor(30, 9, 3)));   // 999
        // The channels differ by 30 and 10, and 900 + 100 = 1000 already counts as far enough
        // apart. The function is static, so the rule is tested without a tab.
        QVERIFY(!ovRibbon_VoidInspection::coloursTooClose(QColor(0, 0, 0), QColor(30, 10, 0))); // 1000
    }

    void lockedTemplateKeepsItsParameters()
    {
        Board board(QStringLiteral("TVOID"), true);
        ovRibbon_VoidInspection tab;
        ovLogCatcher log;
        tab.slotSetMTSelected(nullptr);
        QVERIFY(!tab.gb_smooth->isEnabled());
        // Set on the ROI directly, which goes round the tab and its lock. With 1 on the ROI and 9
        // in the panel, a write that slipped past the lock would show.
        board.a->setProperty("SmoothSize", 1);
        tab.spin_smoothSize->blockSignals(true);
        tab.spin_smoothSize->setValue(9);
        tab.spin_smoothSize->blockSignals(false);
        QVERIFY(!tab.applyParametersToSelectedROIs(false));
        QCOMPARE(board.a->property("SmoothSize").toInt(), 1);
        QVERIFY(log.has(QStringLiteral("Template is Locked."), 2));
        QVERIFY(ovUserDatabase::instance()->hasPassword()
                    ? ovUserDatabase::instance()->logIn(QStringLiteral("void-pass"))
                    : ovUserDatabase::instance()->setFirstPassword(QStringLiteral("void-pass")));
        // The tab is told of the selection again after the login, so that it works out anew which
        // boxes may be edited.
        tab.slotSetMTSelected(nullptr);
        QVERIFY(tab.gb_smooth->isEnabled());
    }

    void newRoiTakesDefaultsUnlessItHasItsOwn()
    {
        Board board(QStringLiteral("newroi.png"));
        ovRibbon_VoidInspection tab;
        // The panel is set to 11 so that the new ROI's value tells where it came from: the 3 found
        // below is the default, not what the panel happens to show.
        tab.spin_smoothSize->blockSignals(true);
        tab.spin_smoothSize->setValue(11);
        tab.spin_smoothSize->blockSignals(false);
        auto* fresh =
            static_cast<ovMT_Rectangle*>(manager()->createMeasurementTool(board.image, ovMT_Rectangle::kTypeId));
        fresh->setRect(20, 80, 20, 20, false);
        tab.slotAddMeasurementTool(fresh);
        QVERIFY(fresh->property("HasInspectionParameters").toBool());
        QCOMPARE(fresh->property("SmoothSize").toInt(), 3);
        QVERIFY(fresh->property("DefectDefined").toBool());
        auto* own =
            static_cast<ovMT_Rectangle*>(manager()->createMeasurementTool(board.image, ovMT_Rectangle::kTypeId));
        own->setRect(50, 80, 20, 20, false);
        // This flag marks the ROI as having parameters of its own. The slot then leaves the
        // smoothing size of 7 alone instead of writing its default of 3.
        own->setProperty("HasInspectionParameters", true);
        own->setProperty("SmoothSize", 7);
        tab.slotAddMeasurementTool(own);
        QCOMPARE(own->property("SmoothSize").toInt(), 7);
    }

    void clearForms()
    {
        Board board(QStringLiteral("clear.png"));
        ovRibbon_VoidInspection tab;
        plainPanel(tab);
        tab.slotSetMTSelected(nullptr);
        tab.applyParametersToSelectedROIs(false);
        QVERIFY(tab.inspectCurrentImage());
        QSignalSpy cleared(&tab, &ovRibbon_VoidInspection::sigClearDefects);
        // A direct call only takes the layer away.
        tab.slotClear();
        // The signal is sent, but the inspected flag and both ROIs are still there, so this form
        // of the call can be undone by looking at the results again.
        QCOMPARE(cleared.count(), 1);
        QVERIFY(board.image->isVoidInspected());
        QCOMPARE(board.image->measurementTools().size(), 2);
        // The PCB tab's call clears the flags and the ROIs of an ordinary image.
        tab.slotClear(nullptr, true);
        // From here the image no longer lists its ROIs, so board.a and board.b are not used again
        // in this test.
        QVERIFY(!board.image->isVoidInspected());
        QVERIFY(board.image->measurementTools().isEmpty());
    }

    void exportedResultsOpenInTheirReaders()
    {
        // The comma in the name is there on purpose: unless the export quotes the field, a CSV
        // reader splits the name in two.
        Board board(QStringLiteral("export, one.png"));
        ovRibbon_VoidInspection tab;
        plainPanel(tab);
        tab.slotSetMTSelected(nullptr);
        tab.applyParametersToSelectedROIs(false);
        QVERIFY(tab.inspectCurrentImage());
        manager()->selectObject(board.image);
        const QString folder = ovTest::makeTempFolder("export");
        QString target;
        // Takes the place of the file dialog, which would wait for a user. The lambda refers to
        // target itself, so setting that variable before each trigger chooses the next file.
        tab.setExportFileChooser([&](const QString&, const QString&, const QString&) { return target; });

        target = QDir(folder).filePath("voids.csv");
        manager()->registerImage(board.image);
        tab.exportAction("CSV,All")->trigger();
        QVERIFY(QFileInfo::exists(target));
        // The folder of the chosen file is remembered as the last one used.
        QCOMPARE(ovSettings::instance()->lastDir(0), folder);
        QString out;
        // The board table of the image, then its measurement-tool table with both ROIs.
        const QString csvScript =
            QStringLiteral("import csv\n"
                           "rows=list(csv.reader(open('%1',newline='',encoding='utf-8')))\n"
                           "t=[r[0] if r else '' for r in rows].index('Measurement Tools')\n"
                           "print(rows[0][0], rows[0][1].endswith('export, one.png'), rows[t+1][0],"
                           " [r[0] for r in rows[t+2:t+4]])")
                .arg(target);
        QVERIFY2(runPython(csvScript, &out) == 0, qPrintable(out));
        // The row after the "Measurement Tools" heading holds the column names, starting with ID,
        // and the two rows after it are the ROIs, a before b. The reader returns text, hence the
        // quotes round the ids.
        QCOMPARE(out, QStringLiteral("Image True ID ['%1', '%2']").arg(board.a->id()).arg(board.b->id()));

        target = QDir(folder).filePath("voids.xls");
        tab.exportAction("Excel,All")->trigger();
        QVERIFY(QFileInfo::exists(target));
        // Needs the xlrd module in the system's Python. Without it the script ends with an error
        // code and the check below shows the traceback.
        const QString xlsScript = QStringLiteral("import xlrd\n"
                                                 "s=xlrd.open_workbook('%1').sheet_by_index(0)\n"
                                                 "print(s.cell_value(0,0), s.cell_value(0,1).endswith('one.png'))")
                                      .arg(target);
        QVERIFY2(runPython(xlsScript, &out) == 0, qPrintable(out));
        QCOMPARE(out, QStringLiteral("Image True"));

        // A name with another ending writes nothing.
        target = QDir(folder).filePath("upper.CSV");
        // The refusal opens a modal box that would hold up the trigger below. The timer has to be
        // set first: it fires in the box's own event loop and closes it. If no box is open,
        // nothing is closed.
        QTimer::singleShot(0, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        tab.exportAction("CSV,Selected")->trigger();
        QVERIFY(!QFileInfo::exists(target));
    }

    void hoverShowsTheVoidUnderTheMouse()
    {
        Board board(QStringLiteral("hover.png"));
        board.image->pixmapItem(); // shown: the scene's positions are image pixels
        ovRibbon_VoidInspection tab;
        plainPanel(tab);
        tab.slotSetMTSelected(nullptr);
        QVERIFY(tab.applyParametersToSelectedROIs(false));
        QVERIFY(tab.inspectCurrentImage());
        QCOMPARE(board.a->voids().size(), 2);
        ovVoid* near = nullptr;
        ovVoid* far = nullptr;
        // The voids are told apart by whether their rectangle holds the centre of the larger disc,
        // so their order in the list does not matter. If both or neither held it, one pointer
        // would stay null and the next check would fail.
        for (ovVoid* v : board.a->voids())
            (v->rect().contains(QPointF(30, 30)) ? near : far) = v;
        QVERIFY(near && far);
        QVERIFY(!near->rectItem()->isVisible());

        sceneMouse(tab, QEvent::GraphicsSceneMouseMove, QPointF(30, 30));
        QVERIFY(near->rectItem()->isVisible());
        QVERIFY(near->labelItem()->isVisible());
        QVERIFY(!far->rectItem()->isVisible());
        // Leaving it hides it again; a selected void stays shown.
        far->setSelected(true);
        // This point lies outside both ROIs, so no void can be under it.
        sceneMouse(tab, QEvent::GraphicsSceneMouseMove, QPointF(150, 110));
        QVERIFY(!near->rectItem()->isVisible());
        QVERIFY(!near->labelItem()->isVisible());
        QVERIFY(far->rectItem()->isVisible());
        // With the labels forced on, hovering changes nothing.
        tab.cb_voidLabel->setChecked(true);
        sceneMouse(tab, QEvent::GraphicsSceneMouseMove, QPointF(30, 30));
        QVERIFY(!near->rectItem()->isVisible());
        tab.cb_voidLabel->setChecked(false);
    }

    void eraseModeDropsTheClickedVoid()
    {
        Board board(QStringLiteral("erase.png"));
        board.image->pixmapItem();
        ovRibbon_VoidInspection tab;
        plainPanel(tab);
        tab.slotSetMTSelected(nullptr);
        QVERIFY(tab.applyParametersToSelectedROIs(false));
        inspectAndWait(tab);
        QCOMPARE(board.a->voids().size(), 2);

        // Outside erase mode a click selects the void under it and marks nothing.
        sceneMouse(tab, QEvent::GraphicsSceneMouseRelease, QPointF(50, 50), Qt::LeftButton);
        QVERIFY(board.a->voidMarks().isEmpty());
        QCOMPARE(board.a->voids().size(), 2);

        tab.tb_eraseRegion->click();
        QVERIFY(tab.tb_eraseRegion->isChecked());
        QCOMPARE(tab.cursor().shape(), Qt::CrossCursor);
        // A click beside every void marks nothing and inspects nothing.
        sceneMouse(tab, QEvent::GraphicsSceneMouseRelease, QPointF(60, 20), Qt::LeftButton);
        QVERIFY(board.a->voidMarks().isEmpty());
        // On a void: marked, inspected again, and that void is no longer found.
        QSignalSpy finished(&tab, &ovRibbon_VoidInspection::sigInspectionFinished);
        sceneMouse(tab, QEvent::GraphicsSceneMouseRelease, QPointF(30, 30), Qt::LeftButton);
        // The mark is there as soon as the click has been handled, before the new inspection
        // reports. It is kept on the ROI, and the inspection that follows leaves out the void it
        // lies on.
        QCOMPARE(board.a->voidMarks(), (QList<QPointF>{QPointF(30, 30)}));
        QVERIFY(finished.count() == 1 || finished.wait(10000));
        QCOMPARE(board.a->voids().size(), 1);
        QVERIFY(!board.a->voids().first()->rect().contains(QPointF(30, 30)));
        // Inspect from its button ends erase mode.
        tab.tb_inspect->click();
        QVERIFY(!tab.tb_eraseRegion->isChecked());
        QVERIFY(finished.count() == 2 || finished.wait(10000));
        QCOMPARE(tab.cursor().shape(), Qt::ArrowCursor);
    }

    // Each row names a control by its object name and the picture its change calls for. The
    // smoothing controls and the void colour give the smoothed picture even though flattening is
    // switched on in the panel; the threshold gives none.
    void histogramFollowsSmoothingAndFlattening_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("picture"); // 0 none, 1 smoothed, 2 smoothed and flattened
        QTest::newRow("smoothing size") << QStringLiteral("spin_smoothSize") << 1;
        QTest::newRow("smoothing sigma") << QStringLiteral("spin_smoothIteration") << 1;
        QTest::newRow("white voids") << QStringLiteral("cb_defectIsWhite") << 1;
        QTest::newRow("flattening radius") << QStringLiteral("spin_bgFlatting") << 2;
        QTest::newRow("flattening on") << QStringLiteral("gb_useBGFlatten") << 2;
        QTest::newRow("threshold") << QStringLiteral("spin_thLower") << 0;
    }
    void histogramFollowsSmoothingAndFlattening()
    {
        QFETCH(QString, control);
        QFETCH(int, picture);
        // A ramp across the board: the flattening takes it away.
        Board board(QStringLiteral("histogram.png"));
        // Each column has one grey, from 40 at the left to 199 at the right. Smoothing keeps such
        // a slope and flattening removes it, so the slope tells which picture came back.
        cv::Mat ramp(120, 160, CV_8UC1);
        for (int x = 0; x < ramp.cols; ++x)
            ramp.col(x).setTo(cv::Scalar(40 + x));
        board.image->setOriginalMat(ramp, false);
        auto* peers = new HistogramPeers;
        manager()->setPeers(peers);
        ovRibbon_VoidInspection tab;
        tab.blockParameterSignals(true);
        tab.spin_smoothSize->setValue(3);
        tab.gb_useBGFlatten->setChecked(true);
        tab.spin_bgFlatting->setValue(8);
        tab.spin_bgFlattingFrom->setValue(0);
        tab.spin_bgFlattingTo->setValue(255);
        tab.blockParameterSignals(false);
        // With ROI b taken out of the selection only ROI a is left, and the preview needs exactly
        // one selected ROI.
        manager()->selectMeasurementTool(board.b, false, true);
        QCOMPARE(manager()->selectedMTs().size(), 1);
        tab.slotSetMTSelected(nullptr);
        QVERIFY(tab.applyParametersToSelectedROIs(false));

        const cv::Mat shown = tab.histogramPreview(control);
        QCOMPARE(shown.empty(), picture == 0);
        if (picture != 0)
        {
            QCOMPARE(shown.type(), CV_8UC1);
            QCOMPARE(shown.cols, 61); // the ROI's pixels, both corners included
            cv::Mat columnMeans;
            // Reduces the rows to one row of column means, kept as doubles so that they are not
            // rounded to whole greys.
            cv::reduce(shown, columnMeans, 0, cv::REDUCE_AVG, CV_64F);
            double low = 0.0, high = 0.0;
            // Leaves out 8 columns at each side, as many as the flattening radius, where the
            // border affects the result. The 45 that remain span 44 steps of the ramp, so about 44
            // is expected with the slope and near 0 without it.
            cv::minMaxLoc(columnMeans.colRange(8, 53), &low, &high);
            // Smoothed only, the ramp of 1 grey a pixel remains; flattened, it is gone.
            if (picture == 1)
                QVERIFY2(high - low > 30.0, qPrintable(QString::number(high - low)));
            else
                QVERIFY2(high - low < 10.0, qPrintable(QString::number(high - low)));
        }
        // Two ROIs selected, or the histogram hidden: nothing is handed over.
        peers->shown = false;
        QVERIFY(tab.histogramPreview(control).empty());
        peers->shown = true;
        manager()->selectMeasurementTool(board.b, true, true);
        QVERIFY(tab.histogramPreview(control).empty());
        manager()->selectMeasurementTool(board.b, false, true);

        // Through the control itself: the picture reaches the histogram.
        if (control == QLatin1String("spin_smoothSize"))
        {
            // The value goes from 3 to 5, since a spin box sends no signal for an unchanged value.
            // A count of 1 also shows that the direct preview calls above only returned their
            // picture and delivered nothing.
            tab.spin_smoothSize->setValue(5);
            QCOMPARE(peers->handed, 1);
            QCOMPARE(peers->data.cols, 61);
        }
        // Takes the test's peers out of the shared manager, so that later tests do not send their
        // pictures to them.
        manager()->setPeers(nullptr);
    }

    void templateGetsItsOwnAlignmentSettings()
    {
        Board board(QStringLiteral("aligned.png"), true);
        ovRibbon_VoidInspection tab;
        QVERIFY(!manager()->hasAlignmentSettings(board.image));
        tab.slotUseImageAlignment();
        QVERIFY(manager()->hasAlignmentSettings(board.image));
        // An ordinary image is left alone.
        Board plain(QStringLiteral("plainimage.png"));
        // The second board has made its own image the processing image, so the same call now meets
        // an ordinary image and must not give it settings.
        tab.slotUseImageAlignment();
        QVERIFY(!manager()->hasAlignmentSettings(plain.image));
    }

    void tabServesTheVoidHandOff()
    {
        ovRibbon_VoidInspection tab;
        // A living tab is enough for the hand-off to have a ribbon; nothing is connected by hand
        // here.
        QVERIFY(ovInspectionVoid::instance()->hasRibbon());
        // A bare ROI with no image behind it: writing the parameters must not depend on one.
        ovMT_Rectangle roi;
        QVERIFY(ovInspectionVoid::instance()->writeVoidParameters(&roi));
        QVERIFY(roi.property("HasInspectionParameters").toBool());
    }
};

// The .moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header; its meta-object code has to be compiled together with it.
OV_TEST_MAIN(tst_voidtab)
#include "tst_voidtab.moc"
