// What a view and the framework show around the image: the information line of a calibrated
// 16-bit image, the brightness/contrast/gamma drag, the log panel, the overlay stack at the bottom
// edge and the floating tool parameter dock.

#include "ovTestSupport.h"

#include "viewsTestTools.h"

#include "base/ovLog.h"
#include "mtbase/ovMTParaBase.h"
#include "mtbase/ovMTParaDlg.h"
#include "views/ovLogPanelLimits.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

// A panel that records the tool it edits, registered for the rectangle test tool.
class RecordingPanel : public ovMTParaBase
{
    Q_OBJECT
public:
    // Counts the living panels, so a test can see that the dock really destroyed the old panel
    // without touching a pointer that may dangle.
    static int alive;
    RecordingPanel(QWidget* parent) : ovMTParaBase(parent) { ++alive; }
    ~RecordingPanel() override { --alive; }
};
int RecordingPanel::alive = 0;

// The tests on the framework share one instance, set up once with View1 active at 900 x 600. Tests
// that change the window size or the active view put them back at their end, because later tests
// rely on them. The last two dock tests need no framework and use a plain host widget instead.
class tst_ViewPanels : public QObject
{
    Q_OBJECT

    ovCore_DisplayFramework* fw() { return ovCore_DisplayFramework::instance(); }
    // Looked up at each call, so it follows slotSetActiveView; a test that switches to View0 gets
    // the image and dock of View0 from then on.
    ovGraphicsView* view() { return fw()->activeView(); }

    // Delivers the event directly, without the event queue. As in Qt, button is the one that
    // caused the event, so it is NoButton for a move, and buttons is the state after the event, so
    // it is NoButton for the release of the last one.
    void sendMouse(QWidget* target, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
                   Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, local, global, button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    }

private slots:
    void initTestCase()
    {
        viewsTest::registerTools();
        fw()->resize(900, 600);
        fw()->show();
        viewsTest::installPeers();
        fw()->slotSetActiveView(fw()->viewByName(QStringLiteral("View1")));
        fw()->setDisplayLayout(1);
        // Lets pending show and resize events arrive before a test reads any geometry.
        QApplication::processEvents();
    }
    void cleanupTestCase()
    {
        // The images go first, while the views that may show them still exist.
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
        delete ovCore_DisplayFramework::instance();
    }
    void cleanup()
    {
        // The adjust mode outlives a drag, so it is reset here; otherwise the next test's mouse
        // events could change its image.
        view()->setMouseAdjustMode(0);
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
    }

    // --- information line

    void infoLineOfACalibrated16BitImage_data()
    {
        QTest::addColumn<QPointF>("imagePos");
        // The text expected after the summary; an empty one means that the line ends with the
        // summary, without position or value.
        QTest::addColumn<QString>("pixelPart");
        // Pixel centres map to their own pixel; the last column still shows a value.
        // Positions in the information line follow the tools' info precision (one decimal by default).
        QTest::newRow("inside") << QPointF(10.5, 20.5) << QStringLiteral(" (0.3,0.5) value=1234");
        // One pixel is 2.5 / 100 = 0.025 mm, so column 299 lies at 7.475 mm, shown as 7.5, and row
        // 20 at 0.5 mm.
        QTest::newRow("last column") << QPointF(299.5, 20.5) << QStringLiteral(" (7.5,0.5) value=4321");
        // The columns run from 0 to 299, so 300.5 is already outside.
        QTest::newRow("right of the image") << QPointF(300.5, 20.5) << QString();
        // Half a pixel above the image. Truncating -0.5 to an integer gives row 0, so the position
        // must be rounded down or tested before the conversion.
        QTest::newRow("above the image") << QPointF(10.5, -0.5) << QString();
    }
    void infoLineOfACalibrated16BitImage()
    {
        QFETCH(QPointF, imagePos);
        QFETCH(QString, pixelPart);
        cv::Mat pixels(200, 300, CV_16UC1, cv::Scalar(1000));
        // cv::Mat takes the row first: this is x = 10, y = 20. The two marked values differ from
        // the background of 1000, so the value in the line proves which pixel was read.
        pixels.at<ushort>(20, 10) = 1234;
        pixels.at<ushort>(20, 299) = 4321;
        ovImage* img = viewsTest::newImage(pixels, QStringLiteral("cal16"));
        viewsTest::show(img);
        // 100 pixels are 2.5 millimetres: the image is 7.5 x 5 mm.
        QVERIFY(img->setCalibration(QStringLiteral("millimeter"), 100.0, 2.5, true));
        ovPixmapItem_Image* item = img->existingPixmapItem();
        QVERIFY(item);
        // Mapping through the item gives the scene position for whatever scale and offset the
        // image was shown with.
        view()->slotMouseOnImagePos(item->mapToScene(imagePos));
        // Read from the image, because the scale it is shown with is not fixed by this test.
        const QString zoom = QString::number(img->scaled() * 100.0, 'f', 2);
        const QString summary =
            QStringLiteral("[cal16 <font color=\"yellow\">Calibrated</font>] 7.5x5mm, %1%, 16bit, 1ch,").arg(zoom);
        QCOMPARE(view()->infoSummary(), summary);
        QCOMPARE(view()->infoText(), summary + pixelPart);
    }

    void infoLineFollowsCalibrationChanges()
    {
        ovImage* img = viewsTest::newImage(cv::Mat(50, 80, CV_16UC1, cv::Scalar(7)), QStringLiteral("c"));
        viewsTest::show(img);
        QVERIFY(view()->infoText().contains(QStringLiteral("Not Calibrated</font>] 80x50px")));
        // The image announces the new calibration; the view shows pixel (0, 0) in the new unit.
        img->setCalibration(QStringLiteral("micrometer"), 1.0, 20.0, true);
        // 80 pixels x 20 um = 1600 and 50 x 20 = 1000. The line changes without any mouse event in
        // this test.
        QVERIFY2(view()->infoText().contains(QStringLiteral("Calibrated</font>] 1600x1000um")),
                 qPrintable(view()->infoText()));
        QVERIFY(view()->infoText().endsWith(QStringLiteral(" (0,0) value=7")));
        // Back to pixels.
        img->setCalibration(QStringLiteral("pixels"), 1.0, 1.0, true);
        QVERIFY(view()->infoText().contains(QStringLiteral("Not Calibrated</font>] 80x50px")));
        // The view forgets a removed image and empties its line.
        ovCore_ImageManager::instance()->slotRemoveVImage(img);
        QCOMPARE(view()->infoText(), QString());
    }

    // --- brightness, contrast and gamma by dragging

    void adjustDrag_data()
    {
        // Horizontal and vertical movement are added, and right or down counts as positive. Only
        // brightness on 16-bit images grows with that sum; the other adjustments shrink with it.
        QTest::addColumn<int>("cvType");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<double>("contrast");
        QTest::addColumn<double>("gamma");
        // Brightness of 8-bit and colour images moves in whole steps of 20 pixels, rounded towards
        // zero: 19 gives none, 40 gives -2.
        QTest::newRow("8-bit brightness, under one step") << CV_8UC1 << 1 << QPoint(19, 0) << 0.0 << 1.0 << 1.0;
        QTest::newRow("8-bit brightness right darker") << CV_8UC1 << 1 << QPoint(40, 0) << -2.0 << 1.0 << 1.0;
        // -30 - 15 = -45 pixels, which are two whole steps, so the brightness rises by 2.
        QTest::newRow("8-bit brightness left brighter") << CV_8UC1 << 1 << QPoint(-30, -15) << 2.0 << 1.0 << 1.0;
        QTest::newRow("colour brightness") << CV_8UC3 << 1 << QPoint(-20, 0) << 1.0 << 1.0 << 1.0;
        // 7 + 3 = 10 pixels give 30, which is 3 for each pixel.
        QTest::newRow("16-bit brightness right brighter") << CV_16UC1 << 1 << QPoint(7, 3) << 30.0 << 1.0 << 1.0;
        QTest::newRow("16-bit brightness left") << CV_16UC1 << 1 << QPoint(-10, 0) << -30.0 << 1.0 << 1.0;
        // Contrast is not held to whole steps: 30 pixels change it by 0.05 and 15 pixels by 0.025.
        QTest::newRow("8-bit contrast 30 left") << CV_8UC1 << 2 << QPoint(-30, 0) << 0.0 << 1.05 << 1.0;
        QTest::newRow("8-bit contrast 15 left") << CV_8UC1 << 2 << QPoint(-15, 0) << 0.0 << 1.025 << 1.0;
        QTest::newRow("8-bit contrast 30 right") << CV_8UC1 << 2 << QPoint(30, 0) << 0.0 << 0.95 << 1.0;
        // 16-bit images react more slowly: 100 pixels are needed for the 0.05 that 30 pixels give
        // on 8-bit images, so 30 pixels give 0.015. The gamma rows use the same two rates.
        QTest::newRow("16-bit contrast 100 left") << CV_16UC1 << 2 << QPoint(-100, 0) << 0.0 << 1.05 << 1.0;
        QTest::newRow("16-bit contrast 30 left") << CV_16UC1 << 2 << QPoint(-30, 0) << 0.0 << 1.015 << 1.0;
        QTest::newRow("8-bit gamma 30 left") << CV_8UC1 << 3 << QPoint(-30, 0) << 0.0 << 1.0 << 1.05;
        QTest::newRow("16-bit gamma 100 right") << CV_16UC1 << 3 << QPoint(100, 0) << 0.0 << 1.0 << 0.95;


    }
    void adjustDrag()
    {
        QFETCH(int, cvType);
        QFETCH(int, mode);
        QFETCH(QPoint, drag);
        QFETCH(double, brightness);
        QFETCH(double, contrast);
        QFETCH(double, gamma);
        // A new image for each row starts at brightness 0, contrast 1 and gamma 1, so the expected
        // columns are absolute values.
        ovImage* img = viewsTest::newImage(cv::Mat(60, 80, cvType, cv::Scalar::all(100)), QStringLiteral("adj"));
        viewsTest::show(img);
        QCOMPARE(view()->image(), img);
        view()->setMouseAdjustMode(mode);
        QWidget* vp = view()->viewport();
        const QPoint local(100, 100);
        // Local and global positions start at different points but move by the same amount, so the
        // result is the same whichever of them is used for the distance.
        const QPoint global(500, 400);
        sendMouse(vp, QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton);
        // Steps are measured from the press point: an intermediate move does not add up.
        sendMouse(vp, QEvent::MouseMove, local + drag / 2, global + drag / 2, Qt::NoButton, Qt::LeftButton);
        sendMouse(vp, QEvent::MouseMove, local + drag, global + drag, Qt::NoButton, Qt::LeftButton);
        sendMouse(vp, QEvent::MouseButtonRelease, local + drag, global + drag, Qt::LeftButton, Qt::NoButton);
        // Compared with a tolerance, because steps such as 1.015 have no exact binary value.
        QVERIFY2(qAbs(img->brightness() - brightness) < 1e-4, qPrintable(QString::number(img->brightness())));
        QVERIFY2(qAbs(img->contrast() - contrast) < 1e-4, qPrintable(QString::number(img->contrast())));
        QVERIFY2(qAbs(img->gamma() - gamma) < 1e-4, qPrintable(QString::number(img->gamma())));
        // After the release a move without button changes nothing more.
        sendMouse(vp, QEvent::MouseMove, local + drag * 3, global + drag * 3, Qt::NoButton, Qt::NoButton);
        QVERIFY(qAbs(img->brightness() - brightness) < 1e-4);
        // The release ends the drag but not the mode, so another drag could follow at once.
        QCOMPARE(view()->mouseAdjustMode(), mode);
    }

    void doubleClickEndsAdjustMode()
    {
        ovImage* img = viewsTest::newImage(cv::Mat(60, 80, CV_8UC1, cv::Scalar(100)), QStringLiteral("adj"));
        viewsTest::show(img);
        view()->setMouseAdjustMode(2);
        sendMouse(view()->viewport(), QEvent::MouseButtonDblClick, QPoint(50, 50), QPoint(50, 50), Qt::LeftButton,
                  Qt::LeftButton);
        QCOMPARE(view()->mouseAdjustMode(), 0);
        // A drag is now an ordinary drag: the contrast stays.
        sendMouse(view()->viewport(), QEvent::MouseButtonPress, QPoint(50, 50), QPoint(50, 50), Qt::LeftButton,
                  Qt::LeftButton);
        // 40 pixels to the left would raise the contrast to about 1.067 if mode 2 were still on.
        sendMouse(view()->viewport(), QEvent::MouseMove, QPoint(10, 50), QPoint(10, 50), Qt::NoButton, Qt::LeftButton);
        sendMouse(view()->viewport(), QEvent::MouseButtonRelease, QPoint(10, 50), QPoint(10, 50), Qt::LeftButton,
                  Qt::NoButton);
        QCOMPARE(img->contrast(), 1.0f);
    }

    // --- log panel and overlay widgets

    void logPanelCollectsMessages()
    {
        // The panel is shared by all tests, so lines logged earlier must go before the text is
        // compared as a whole.
        fw()->clearLogPanel();
        ovLog::instance()->showLogInfo(QStringLiteral("first"), 1);
        // Messages of type 3 do not go to the panel; types 0, 1 and 2 do, in the order they were
        // logged.
        ovLog::instance()->showLogInfo(QStringLiteral("pointer"), 3);
        ovLog::instance()->showLogInfo(QStringLiteral("second"), 2);
        ovLog::instance()->showLogInfo(QStringLiteral("quiet"), 0);
        QCOMPARE(fw()->logPanel()->toPlainText(), QStringLiteral("first\nsecond\nquiet"));
        QVERIFY(fw()->logPanel()->isReadOnly());
        fw()->clearLogPanel();
        QVERIFY(fw()->logPanel()->toPlainText().isEmpty());
    }

    // Every request's payload reaches the log hub; a long session of large requests keeps the
    // newest lines, each cut to a screen's worth, instead of growing without end.
    void logPanelKeepsTheNewestLines()
    {
        fw()->clearLogPanel();
        const int maxLines = ovLogPanelLimits::kMaxLines;
        const int maxChars = ovLogPanelLimits::kMaxLineChars;
        // Twenty times the line limit, so every request has to be cut.
        const QString payload(20 * maxChars, QLatin1Char('p'));
        // 500 requests more than the panel holds, numbered from 0: requests 0 to 499 must drop out
        // and 500 becomes the oldest line.
        for (int i = 0; i < maxLines + 500; ++i)
            ovLog::instance()->showLogInfo(QStringLiteral("[UDP]: request %1 [%2]").arg(i).arg(payload), 0);
        const QString text = fw()->logPanel()->toPlainText();
        // Each request takes exactly one text block, so the number of blocks equals the line
        // limit.
        QCOMPARE(fw()->logPanel()->document()->blockCount(), maxLines);
        // The extra 100 characters for each line leave room for the prefix and the note about the
        // cut.
        QVERIFY(text.size() < maxLines * (maxChars + 100));
        // The space and bracket after the number keep longer numbers such as 4990 from matching.
        QVERIFY(!text.contains(QStringLiteral("request 499 [")));
        QVERIFY(text.contains(QStringLiteral("request 500 [")));
        const QString last = fw()->logPanel()->document()->lastBlock().text();
        QVERIFY(last.startsWith(QStringLiteral("[UDP]: request %1 [ppp").arg(maxLines + 499)));
        QVERIFY(last.contains(QStringLiteral("more characters")));
        fw()->clearLogPanel();
    }

    void logPanelPlacement()
    {
        fw()->resize(900, 600);
        QApplication::processEvents();
        QVERIFY(!fw()->isLogPanelShown());
        QVERIFY(!fw()->logPanel()->isVisible());
        fw()->toggleLogPanel();
        QVERIFY(fw()->logPanel()->isVisible());
        // The lower third: rows 400 to 599, columns 1 to 899.
        QCOMPARE(fw()->logPanel()->geometry(), QRect(QPoint(1, 400), QPoint(899, 599)));
        ovLog::instance()->showLogInfo(QStringLiteral("while shown"), 1);
        // The columns depend on what placed the panel last: showing it gives 1 to 899, a new
        // message while it is shown gives 0 to 899, and a resize of the framework gives 1 to 898.
        // The rows stay the lower third in each case.
        QCOMPARE(fw()->logPanel()->geometry(), QRect(QPoint(0, 400), QPoint(899, 599)));
        fw()->resize(900, 450);
        QApplication::processEvents();
        // Two thirds of 450 is 300, so the panel covers rows 300 to 449.
        QCOMPARE(fw()->logPanel()->geometry(), QRect(QPoint(1, 300), QPoint(898, 449)));
        // A layout change hides the panel; the next toggle shows it again.
        fw()->setDisplayLayout(1);
        QVERIFY(!fw()->isLogPanelShown());
        QVERIFY(!fw()->logPanel()->isVisible());
        fw()->toggleLogPanel();
        QVERIFY(fw()->logPanel()->isVisible());
        fw()->toggleLogPanel();
        QVERIFY(!fw()->logPanel()->isVisible());
        fw()->resize(900, 600);
        QApplication::processEvents();
    }

    void overlayWidgetsStackUpFromTheBottom()
    {
        fw()->resize(900, 600);
        QApplication::processEvents();
        auto* first = new QWidget;
        // Only the heights of the two widgets matter: the layout keeps them and replaces the
        // widths.
        first->resize(50, 100);
        auto* second = new QWidget;
        second->resize(50, 40);
        fw()->addOverlayWidget(first);
        fw()->addOverlayWidget(second);
        QCOMPARE(first->parentWidget(), fw());
        first->show();
        second->show();
        fw()->layoutOverlayWidgets();
        // The stack leaves one pixel free at the sides and the bottom. The first widget added sits
        // lowest: with its last row at 598 and a height of 100 it starts at 499, and the second
        // ends just above at 498.
        QCOMPARE(first->geometry(), QRect(QPoint(1, 499), QPoint(898, 598)));
        QCOMPARE(second->geometry(), QRect(QPoint(1, 459), QPoint(898, 498)));
        first->hide();
        fw()->layoutOverlayWidgets();
        // A hidden widget takes no space, so the second one moves down to the bottom: 598 - 40 + 1
        // = 559.
        QCOMPARE(second->geometry(), QRect(QPoint(1, 559), QPoint(898, 598)));
        // A resize lays them out again.
        first->show();
        fw()->resize(800, 500);
        QApplication::processEvents();
        QCOMPARE(first->geometry(), QRect(QPoint(1, 399), QPoint(798, 498)));
        QCOMPARE(second->geometry(), QRect(QPoint(1, 359), QPoint(798, 398)));
        // A deleted overlay widget drops out of the stack.
        delete first;
        fw()->layoutOverlayWidgets();
        QCOMPARE(second->geometry(), QRect(QPoint(1, 459), QPoint(798, 498)));
        // Deleted before the framework is resized back, so that resize finds no test widget to lay
        // out.
        delete second;
        fw()->resize(900, 600);
        QApplication::processEvents();
    }

    // --- tool parameter dock

    void parameterDockPanels()
    {
        // The factory is registered for the rectangle tool alone. It hands the tool to the panel
        // before returning it, and the parent it receives becomes the panel's owner.
        ovMTParaDlg::registerPanel(ViewRect::kTypeId, [](ovMTBase* tool, QWidget* parent) {
            auto* panel = new RecordingPanel(parent);
            panel->setMeasurementTool(tool);
            return panel;
        });
        // The dock lives in View0: work there so that it can be seen.
        fw()->slotSetActiveView(fw()->viewByName(QStringLiteral("View0")));
        fw()->setDisplayLayout(1);
        QApplication::processEvents();
        ovImage* img = viewsTest::newImage(cv::Mat(60, 80, CV_8UC1, cv::Scalar(100)), QStringLiteral("p"));
        viewsTest::show(img);
        ViewRect* rect = viewsTest::addRect(img, 5, 5);
        auto* line =
            static_cast<ViewRect*>(ovCore_ImageManager::instance()->createMeasurementTool(img, ViewLine::kTypeId));
        line->setupBox(QPointF(20, 20), 10, 10);
        ovMTParaDlg* dock = view()->parameterDock();
        // A second call returns the same dock, so it is reused instead of being built again.
        QCOMPARE(view()->parameterDock(), dock);
        QCOMPARE(dock->allowedAreas(), Qt::DockWidgetAreas(Qt::NoDockWidgetArea));
        dock->setMeasurementTool(nullptr);
        QCOMPARE(dock->panel(), static_cast<ovMTParaBase*>(nullptr));
        dock->setMeasurementTool(rect);
        QVERIFY(dock->panel());
        QCOMPARE(dock->panel()->measurementTool(), rect);
        QCOMPARE(dock->windowTitle(), QStringLiteral("ViewRect"));
        // Exactly one panel was built for the rectangle, and the dock holds it.
        QCOMPARE(RecordingPanel::alive, 1);
        // Another kind of tool: the old panel is gone and the dock stays empty.
        dock->setMeasurementTool(line);
        QCOMPARE(dock->panel(), static_cast<ovMTParaBase*>(nullptr));
        QCOMPARE(RecordingPanel::alive, 0);
        QCOMPARE(dock->windowTitle(), QStringLiteral("ViewLine"));
        // Showing another image hides a visible dock.
        QCOMPARE(dock->parentWidget(), fw()->viewByName(QStringLiteral("View0")));
        dock->show();
        // A child widget counts as visible only while its parents are, which is why View0 had to
        // be on screen first.
        QVERIFY(dock->isVisible());
        ovImage* other = viewsTest::newImage(cv::Mat(60, 80, CV_8UC1, cv::Scalar(10)), QStringLiteral("q"));
        viewsTest::show(other);
        QVERIFY(!dock->isVisible());
        // Back to View1, which the other tests expect as the active view.
        fw()->slotSetActiveView(fw()->viewByName(QStringLiteral("View1")));
        fw()->setDisplayLayout(1);
    }

    // A glued dock ends one pixel inside the edge: 500 - 200 - 1 = 299 on the right and 400 - 100
    // - 1 = 299 at the bottom. It keeps that distance when the view grows, which gives 600 - 200 -
    // 1 = 399.
    void parameterDockFollowsTheViewEdges_data()
    {
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QSize>("oldSize");
        QTest::addColumn<QSize>("newSize");
        QTest::addColumn<QPoint>("expected");
        // The dock is 200 x 100 (set below).
        QTest::newRow("glued right, view grows")
            << QPoint(299, 50) << QSize(500, 400) << QSize(600, 400) << QPoint(399, 50);
        // The dock ends at 299, far from the right edge at 499, so it stays where it is.
        QTest::newRow("middle, view grows") << QPoint(100, 50) << QSize(500, 400) << QSize(600, 400) << QPoint(100, 50);
        // A dock at 250 would reach 450 in a view only 400 wide, so it is pushed back to 400 - 200
        // - 1 = 199.
        QTest::newRow("view shrinks under the dock")
            << QPoint(250, 50) << QSize(500, 400) << QSize(400, 400) << QPoint(199, 50);
        // 150 - 200 - 1 = -51 would hide the left side of the dock; the lower limit of 1 wins.
        QTest::newRow("view narrower than the dock")
            << QPoint(250, 50) << QSize(500, 400) << QSize(150, 400) << QPoint(1, 50);
        // The same rule in the vertical direction: 450 - 100 - 1 = 349.
        QTest::newRow("glued bottom, view grows")
            << QPoint(100, 299) << QSize(500, 400) << QSize(500, 450) << QPoint(100, 349);
    }
    void parameterDockFollowsTheViewEdges()
    {
        QFETCH(QPoint, start);
        QFETCH(QSize, oldSize);
        QFETCH(QSize, newSize);
        QFETCH(QPoint, expected);
        QWidget host;
        host.resize(oldSize);
        // Declared after its parent, so it is destroyed first and leaves the parent's child list;
        // otherwise the host would delete an object on the stack.
        ovMTParaDlg dock(&host);
        // This form of setParent resets the window flags, so the dock becomes an ordinary child
        // and pos() counts from the host's corner.
        dock.setParent(&host);
        dock.setFixedSize(200, 100);
        dock.move(start);
        // The host keeps its old size here, so the new position has to come from the two sizes
        // passed in.
        dock.slotViewResized(newSize, oldSize);
        QCOMPARE(dock.pos(), expected);
    }

    void parameterDockDragStaysInside()
    {
        QWidget host;
        host.resize(500, 400);
        ovMTParaDlg dock(&host);
        dock.setParent(&host);
        dock.setFixedSize(200, 100);
        dock.move(100, 100);
        host.show();
        dock.show();
        // The press point is given in dock coordinates and the release point in host coordinates,
        // so the expected position is the release point minus the press point, before any limit.
        auto drag = [&](QPoint pressInDock, QPoint releaseInHost) {
            sendMouse(&dock, QEvent::MouseButtonPress, pressInDock, dock.mapToGlobal(pressInDock), Qt::LeftButton,
                      Qt::LeftButton);
            // Worked out before the move is sent, because the move changes dock.pos().
            const QPoint inDock = releaseInHost - dock.pos();
            sendMouse(&dock, QEvent::MouseMove, inDock, host.mapToGlobal(releaseInHost), Qt::NoButton, Qt::LeftButton);
            sendMouse(&dock, QEvent::MouseButtonRelease, inDock, host.mapToGlobal(releaseInHost), Qt::LeftButton,
                      Qt::NoButton);
        };
        drag(QPoint(10, 10), QPoint(60, 80));
        // (60, 80) - (10, 10) = (50, 70), well inside the host, so no limit applies.
        QCOMPARE(dock.pos(), QPoint(50, 70));
        // Beyond the top-left corner: stops at (1, 1).
        drag(QPoint(10, 10), QPoint(-40, -40));
        // The unlimited position would be (-50, -50).
        QCOMPARE(dock.pos(), QPoint(1, 1));
        // Beyond the bottom-right corner: one pixel inside.
        drag(QPoint(10, 10), QPoint(900, 900));
        // 500 - 200 - 1 and 400 - 100 - 1 both give 299.
        QCOMPARE(dock.pos(), QPoint(299, 299));
        // A move without a press does not drag.
        sendMouse(&dock, QEvent::MouseMove, QPoint(5, 5), host.mapToGlobal(QPoint(20, 20)), Qt::NoButton, Qt::NoButton);
        QCOMPARE(dock.pos(), QPoint(299, 299));
    }
};

// Both Q_OBJECT classes are defined in this .cpp file, so their generated meta-object code has to
// be included after them.
OV_TEST_MAIN(tst_ViewPanels)
#include "tst_viewpanels.moc"
