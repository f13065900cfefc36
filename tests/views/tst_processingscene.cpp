// The processing scene in the display framework: the drawing state machine, copies at the
// tool limit, z order, auto fit on a dark disc, the pixels under a moved tool, capture
// failures, the inspection status word, and the routing of dropped files.

#include "ovTestSupport.h"

#include "viewsTestTools.h"

#include "base/ovLog.h"
#include "mtools/ovMT_Circle.h"
#include "mtools/ovMT_Polygon.h"

#include <QClipboard>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QTranslator>
#include <QUrl>

#include <opencv2/imgproc.hpp>

// Drives the processing scene of the one display framework with hand-made key and scene mouse
// events, then checks the active image's tool list, the log signal and the warnings noted by
// m_peers. The framework, its window and the active view are set up once and shared, so the scene
// outlives each test. cleanup() runs after each test function and data row, removes the images and
// empties the warnings. A test therefore shows its own image first, and has to put back by itself
// what else it changes, such as hooks, translators, the grid or a registered tool class.
class tst_ProcessingScene : public QObject
{
    Q_OBJECT

    RecordingPeers* m_peers = nullptr;
    ovCore_DisplayFramework* fw() { return ovCore_DisplayFramework::instance(); }
    ovSceneProcessingBase* scene() { return viewsTest::activeScene(); }
    // Rows come before columns, as in cv::Mat, so showNew(50, 60) shows an image 60 wide and 50
    // high; the capture test relies on this when it expects QSize(60, 50).
    ovImage* showNew(int rows = 200, int cols = 300, int value = 200)
    {
        ovImage* img = viewsTest::newImage(cv::Mat(rows, cols, CV_8UC1, cv::Scalar(value)), QStringLiteral("img"));
        viewsTest::show(img);
        return img;
    }
    // The press goes straight to the scene, so neither the view nor the keyboard focus matters.
    // sendEvent() returns after the event is handled, which lets the event live on the stack and
    // the caller check the result on the next line. No key release follows.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QCoreApplication::sendEvent(scene(), &e);
    }
    // Positions are scene coordinates; points given in image pixels must first go through the
    // pixmap item's mapToScene(). `button` is the one that changed, so it is NoButton for a move,
    // while `buttons` are those held after the event, so it is NoButton when the only held button
    // is released. The caller passes the last position because no view fills it in here.
    void mouse(QEvent::Type type, QPointF scenePos, QPointF lastScenePos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
    {
        QGraphicsSceneMouseEvent e(type);
        e.setScenePos(scenePos);
        e.setLastScenePos(lastScenePos);
        e.setScreenPos(scenePos.toPoint());
        // Moves and releases carry the place of the press they belong to, which was kept in
        // m_downPos when that press was sent.
        e.setButtonDownScenePos(Qt::LeftButton, m_downPos);
        e.setButton(button);
        e.setButtons(buttons);
        e.setModifiers(mods);
        if (type == QEvent::GraphicsSceneMousePress)
            m_downPos = scenePos;
        QCoreApplication::sendEvent(scene(), &e);
    }
    // Written by mouse() at each press and not reset between tests, so a move or release is
    // meaningful only after a press in the same test.
    QPointF m_downPos;
    // Presses at `from` with Ctrl held and drags in steps to `to`; released unless asked otherwise.
    void ctrlDrag(QPointF from, QPointF to, bool release = true)
    {
        mouse(QEvent::GraphicsSceneMousePress, from, from, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        QPointF last = from;
        for (int i = 1; i <= 4; ++i)
        {
            // Quarter steps: a drag by (20, 0) passes the offsets 5, 10, 15 and 20. The divisor
            // must be 4.0, since i / 4 in integers would stay 0 until the last step.
            const QPointF p = from + (to - from) * (i / 4.0);
            mouse(QEvent::GraphicsSceneMouseMove, p, last, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
            last = p;
        }
        // With release set to false the button stays down, so a test can look at the tools in the
        // middle of the drag. The caller must then send the release itself.
        if (release)
            mouse(QEvent::GraphicsSceneMouseRelease, to, last, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    }

private slots:
    // The tool types are registered before anything else because the tests create tools by type
    // id. The peers installed here stay for the whole run, and m_peers is how the tests read the
    // warnings they noted.
    void initTestCase()
    {
        viewsTest::registerTools();
        fw()->resize(800, 600);
        fw()->show();
        m_peers = viewsTest::installPeers();
        fw()->slotSetActiveView(fw()->viewByName(QStringLiteral("View1")));
        fw()->setDisplayLayout(1);
    }
    // The images go first, while the views that show them still exist; the framework is deleted
    // after them.
    void cleanupTestCase()
    {
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
        delete ovCore_DisplayFramework::instance();
    }
    // Without clearing the warnings, rows would disturb each other: the "2560 + 1" row of the
    // paste test leaves one warning, and the "one tool" row of the Ctrl drag test, run later,
    // expects none.
    void cleanup()
    {
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
        m_peers->warnings.clear();
    }

    void drawingStateMachine()
    {
        showNew();
        // The signal carries the type id and a flag. The checks below expect the flag true when
        // drawing of that type is over (another type chosen, or Escape) and false when it may go
        // on (the same type chosen again, or a tool completed).
        QSignalSpy finished(scene(), &ovSceneBase::sigMTDrawingFinished);
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        key(Qt::Key_Escape);
        // Escape with no tool being drawn must not report an end of drawing.
        QCOMPARE(finished.count(), 0);

        auto* first = static_cast<ViewRect*>(scene()->slotDrawMeasurementTool(ViewRect::kTypeId));
        QVERIFY(first && scene()->isDrawing());
        // Tool z values start at 101, and a tool has its value already while it is being drawn.
        QCOMPARE(first->zValue(), 101.0);
        // The same type again: the half-drawn tool goes, drawing of the type may go on.
        scene()->slotDrawMeasurementTool(ViewRect::kTypeId);
        QCOMPARE(finished.last(), (QList<QVariant>{ViewRect::kTypeId, false}));
        // Another type: drawing of the first type has ended.
        auto* line = static_cast<ViewRect*>(scene()->slotDrawMeasurementTool(ViewLine::kTypeId));
        QCOMPARE(finished.last(), (QList<QVariant>{ViewRect::kTypeId, true}));
        // Being drawn, it lies on the image's item but is not yet one of the image's tools.
        QCOMPARE(scene()->image()->measurementTools().size(), 0);
        // The cast gives both sides the same pointer type, which QCOMPARE needs.
        QCOMPARE(line->parentItem(), static_cast<QGraphicsItem*>(scene()->image()->existingPixmapItem()));
        // Completed: kept on the image, idle.
        line->finishDrawing();
        QVERIFY(!scene()->isDrawing());
        QCOMPARE(finished.last(), (QList<QVariant>{ViewLine::kTypeId, false}));
        QCOMPARE(scene()->image()->measurementTools().size(), 1);
        // Escape while drawing: one log line, the tool removed.
        scene()->slotDrawMeasurementTool(ViewRect::kTypeId);
        // Dropping the earlier lines makes the count below cover this one Escape only.
        log.clear();
        key(Qt::Key_Escape);
        QCOMPARE(finished.last(), (QList<QVariant>{ViewRect::kTypeId, true}));
        int canceled = 0;
        for (const QList<QVariant>& l : log)
            canceled += l.at(0).toString() == QStringLiteral("[Scene] Drawing canceled") ? 1 : 0;
        QCOMPARE(canceled, 1);
        // Only the half-drawn rectangle went with Escape; the line completed before it is still
        // the image's single tool.
        QCOMPARE(scene()->image()->measurementTools().size(), 1);
        QVERIFY(scene()->image()->measurementTools().contains(line));
    }

    // onImage is the number of tools before the paste. The limit is 2560 tools on an image: 2559 +
    // 1 just reaches it and is allowed, 2560 + 1 would pass it and is refused as a whole.
    void pasteAtTheToolLimit_data()
    {
        QTest::addColumn<int>("onImage");
        QTest::addColumn<bool>("pasted");
        QTest::newRow("2559 + 1") << 2559 << true;
        QTest::newRow("2560 + 1") << 2560 << false;
    }
    void pasteAtTheToolLimit()
    {
        QFETCH(int, onImage);
        QFETCH(bool, pasted);
        ovImage* img = showNew();
        ViewRect* first = viewsTest::addRect(img, 10, 10);
        // One rectangle exists already, so the rest are made in bulk: for 2559 that is 1 + 2558.
        // The size check after it makes sure the row really starts at the intended count.
        ovCore_ImageManager::instance()->createMeasurementTools(img, ViewRect::kTypeId, onImage - 1);
        QCOMPARE(img->measurementTools().size(), onImage);
        first->setSelected(true);
        // The menu position is set once before copying and once before pasting. It goes from (0,
        // 0) to (40, 0) here, and the copy is expected shifted by just that much from its
        // original.
        scene()->setMenuPos(QPointF(0, 0));
        scene()->slotCopySelectedMTs();
        scene()->setMenuPos(QPointF(40, 0));
        scene()->slotPasteMTs();
        QCOMPARE(img->measurementTools().size(), pasted ? onImage + 1 : onImage);
        QCOMPARE(m_peers->warnings.size(), pasted ? 0 : 1);
        if (pasted)
        {
            // New tools are appended to the image's list, so the last one is the copy. It also
            // takes over the selection from the original.
            ovMTBase* copy = img->measurementTools().last();
            // 40 image pixels right of the original.
            QCOMPARE(copy->pointsRectInParent().topLeft(), first->pointsRectInParent().topLeft() + QPointF(40, 0));
            QVERIFY(copy->isSelected() && !first->isSelected());
        }
        else
        {
            // Only the start of the warning is compared, so the rest of its wording can change
            // without breaking the test.
            QVERIFY(m_peers->warnings.first().startsWith(QStringLiteral("Measurement Tools|Too many")));
        }
    }

    // Both rows make the same drag; they differ only in whether the image has room for one more
    // tool. The full image must refuse the copy and also leave the original alone.
    void ctrlDragCopiesTheSelection_data()
    {
        QTest::addColumn<int>("onImage");
        QTest::addColumn<bool>("copied");
        QTest::newRow("one tool") << 1 << true;
        QTest::newRow("2560 + 1") << 2560 << false;
    }
    void ctrlDragCopiesTheSelection()
    {
        QFETCH(int, onImage);
        QFETCH(bool, copied);
        ovImage* img = showNew();
        ViewRect* original = viewsTest::addRect(img, 50, 50, 40, 20);
        if (onImage > 1)
            ovCore_ImageManager::instance()->createMeasurementTools(img, ViewRect::kTypeId, onImage - 1);
        QCOMPARE(img->measurementTools().size(), onImage);
        original->setMovable(true);
        original->setItemSelected(true);
        const QRectF before = original->pointsRectInParent();
        // The rectangle covers x 50 to 90 and y 50 to 70, so (70, 60) is its centre and the press
        // surely lands on it. The target lies 30 image pixels further right and down.
        const QPointF grip = img->existingPixmapItem()->mapToScene(QPointF(70, 60));
        const QPointF target = img->existingPixmapItem()->mapToScene(QPointF(100, 90));
        // The button is kept down, so the checks below see the state during the drag; each branch
        // sends its own release.
        ctrlDrag(grip, target, false);
        if (!copied)
        {
            QCOMPARE(img->measurementTools().size(), onImage);
            // At least one warning, not exactly one, because the drag consists of four moves and
            // the test does not fix how often a refused copy is reported.
            QVERIFY(m_peers->warnings.size() >= 1);
            QVERIFY(m_peers->warnings.first().startsWith(QStringLiteral("Measurement Tools|Too many")));
            QVERIFY(original->isSelected());
            // A refused copy must not turn into an ordinary move of the original, although it is
            // movable, selected and under the pointer.
            QCOMPARE(original->pointsRectInParent(), before);
            // Sent before returning, so the drag does not stay open in the scene that the next
            // test uses too.
            mouse(QEvent::GraphicsSceneMouseRelease, target, target, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
            return;
        }
        // One copy per drag however long it goes on.
        QCOMPARE(img->measurementTools().size(), onImage + 1);
        QVERIFY(m_peers->warnings.isEmpty());
        ovMTBase* copy = img->measurementTools().last();
        QVERIFY(copy != original);
        QCOMPARE(copy->typeId(), int(ViewRect::kTypeId));
        QVERIFY(copy->isSelected() && copy->isMovable());
        QVERIFY(!original->isSelected());
        // The original stays where it was; the copy follows the pointer.
        QCOMPARE(original->pointsRectInParent(), before);
        // Only a change of place is asked for, not an exact distance; the message prints where the
        // copy ended up. Its size must be unchanged, as a drag moves the tool and does not resize
        // it.
        QVERIFY2(copy->pointsRectInParent().topLeft() != before.topLeft(),
                 qPrintable(
                     QStringLiteral("%1,%2").arg(copy->pointsRectInParent().x()).arg(copy->pointsRectInParent().y())));
        QCOMPARE(copy->pointsRectInParent().size(), before.size());
        mouse(QEvent::GraphicsSceneMouseRelease, target, target, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
        // A new press with Ctrl copies the selection (the copy) again.
        ctrlDrag(target, target + QPointF(20, 0));
        // The second press starts a new drag, so there is one more copy: with one tool at the
        // start, the image now has three.
        QCOMPARE(img->measurementTools().size(), onImage + 2);
    }

    // Guards the two conditions of the copying drag separately: first the left button without
    // Ctrl, then Ctrl with the right button. In both cases the image must keep its single tool.
    void dragWithoutCtrlCopiesNothing()
    {
        ovImage* img = showNew();
        ViewRect* tool = viewsTest::addRect(img, 50, 50, 40, 20);
        tool->setMovable(true);
        tool->setItemSelected(true);
        const QPointF grip = img->existingPixmapItem()->mapToScene(QPointF(70, 60));
        mouse(QEvent::GraphicsSceneMousePress, grip, grip, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        mouse(QEvent::GraphicsSceneMouseMove, grip + QPointF(30, 0), grip, Qt::NoButton, Qt::LeftButton,
              Qt::NoModifier);
        mouse(QEvent::GraphicsSceneMouseRelease, grip + QPointF(30, 0), grip + QPointF(30, 0), Qt::LeftButton,
              Qt::NoButton, Qt::NoModifier);
        QCOMPARE(img->measurementTools().size(), 1);
        // Ctrl with the right button is no copy either.
        mouse(QEvent::GraphicsSceneMousePress, grip, grip, Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
        mouse(QEvent::GraphicsSceneMouseMove, grip + QPointF(30, 0), grip, Qt::NoButton, Qt::RightButton,
              Qt::ControlModifier);
        QCOMPARE(img->measurementTools().size(), 1);
    }

    // The clipboard holds pointers to the image's own tools, not copies of them. A removed tool
    // must therefore leave it too, or the paste would work on a tool the image no longer has.
    // Pasting from the emptied clipboard must add nothing.
    void removalEmptiesTheClipboard()
    {
        ovImage* img = showNew();
        ViewRect* tool = viewsTest::addRect(img, 10, 10);
        tool->setSelected(true);
        scene()->slotCopySelectedMTs();
        QCOMPARE(scene()->toolClipboard().size(), 1);
        ovCore_ImageManager::instance()->removeMeasurementTools({tool});
        QVERIFY(scene()->toolClipboard().isEmpty());
        scene()->slotPasteMTs();
        QVERIFY(img->measurementTools().isEmpty());
    }

    void zOrder()
    {
        ovImage* img = showNew();
        scene()->setGridVisible(true);
        ViewRect* a = viewsTest::addRect(img, 10, 10);
        ViewRect* b = viewsTest::addRect(img, 20, 10);
        ViewRect* c = viewsTest::addRect(img, 30, 10);
        // The values stay a gapless run from 101 through all the commands below; moving one tool
        // renumbers the ones it passes. Bringing the first to the front, for example, gives it 103
        // while the other two close up to 101 and 102.
        QCOMPARE((QList<double>{a->zValue(), b->zValue(), c->zValue()}), (QList<double>{101, 102, 103}));
        a->setSelected(true);
        scene()->slotBringToFront();
        QCOMPARE((QList<double>{a->zValue(), b->zValue(), c->zValue()}), (QList<double>{103, 101, 102}));
        scene()->slotSendToBack();
        QCOMPARE((QList<double>{a->zValue(), b->zValue(), c->zValue()}), (QList<double>{101, 102, 103}));
        // The grid keeps its 2 although a tool was just sent to the back: the lowest tool stays at
        // 101, so it cannot slip under the grid.
        QCOMPARE(scene()->grid()->zValue(), 2.0);
        scene()->slotBringForward();
        QCOMPARE((QList<double>{a->zValue(), b->zValue(), c->zValue()}), (QList<double>{103, 101, 102}));
        scene()->slotSendBackward();
        // One step down from the top: the first tool goes from 103 to 102 and changes places with
        // the third, while the second stays at 101.
        QCOMPARE((QList<double>{a->zValue(), b->zValue(), c->zValue()}), (QList<double>{102, 101, 103}));
        // The grid belongs to the scene, which the next tests use as well, so it is switched off
        // again.
        scene()->setGridVisible(false);
    }

    void autoFitOnADarkDisc()
    {
        cv::Mat pixels(200, 200, CV_8UC1, cv::Scalar(220));
        cv::circle(pixels, cv::Point(100, 100), 40, cv::Scalar(30), cv::FILLED);
        ovImage* img = viewsTest::newImage(pixels, QStringLiteral("disc"));
        viewsTest::show(img);
        // The box spans 40 to 160 both ways and the disc 60 to 140, which leaves 20 pixels of
        // light ground around the disc.
        ViewRect* box = viewsTest::addRect(img, 40, 40, 120, 120);
        box->setName(QStringLiteral("ball"));
        scene()->autoFitTool(box);
        // Still one tool: the fitted polygon replaces the box and takes over its name.
        QCOMPARE(img->measurementTools().size(), 1);
        auto* polygon = dynamic_cast<ViewPolygon*>(img->measurementTools().first());
        QVERIFY(polygon);
        QCOMPARE(polygon->name(), QStringLiteral("ball"));
        QVERIFY(polygon->polygon.size() > 8);
        // The outline is closed by repeating its first point at the end.
        QCOMPARE(polygon->polygon.first(), polygon->polygon.last());
        for (const QPointF& p : polygon->polygon)
        {
            const double r = QLineF(p, QPointF(100, 100)).length();
            // The disc's radius is 40; 4 pixels either way allow for how the edge is found and for
            // the corners of the polygon.
            QVERIFY2(r > 36 && r < 44, qPrintable(QString::number(r)));
        }
        // A uniform region holds no outline: nothing changes.
        ViewRect* flat = viewsTest::addRect(img, 150, 150, 40, 40);
        // This box starts at 150 and the disc ends at 140, so it sees only the even ground. With
        // nothing to fit, the box itself must stay on the image.
        scene()->autoFitTool(flat);
        QVERIFY(img->measurementTools().contains(flat));
    }

    void copyRoiTakesTheToolWhereItIsNow()
    {
        cv::Mat pixels(100, 100, CV_8UC1, cv::Scalar(0));
        pixels(cv::Rect(60, 30, 20, 20)).setTo(200);
        ovImage* img = viewsTest::newImage(pixels, QStringLiteral("roi"));
        viewsTest::show(img);
        ViewRect* tool = viewsTest::addRect(img, 10, 10, 20, 20);
        // The rectangle was made at (10, 10), and the shift by (50, 20) puts it at (60, 30),
        // exactly on the bright patch. A copy taken from the old place would be black, and the
        // grey check below would fail.
        tool->setPos(50, 20); // moved after it was drawn
        tool->setSelected(true);
        // Emptied first, so an image left from earlier cannot pass for the copied one.
        QApplication::clipboard()->clear();
        scene()->slotCopyROIImage2Clipboard();
        const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_Grayscale8);
        QCOMPARE(copied.size(), QSize(20, 20));
        QCOMPARE(qGray(copied.pixel(10, 10)), 200);
    }

    void copyAndDuplicateRoiOfSixteenBits()
    {
        // 16-bit pixels go to the clipboard as the 8-bit working copy, the grey the user sees.
        cv::Mat pixels = ovTest::makeRamp(100, 100, CV_16UC1, 1000, 5000);
        pixels(cv::Rect(60, 30, 20, 20)).setTo(5000);
        ovImage* wide = viewsTest::newImage(pixels, QStringLiteral("wide"));
        viewsTest::show(wide);
        ViewRect* t16 = viewsTest::addRect(wide, 10, 10, 20, 20);
        t16->setPos(50, 20);
        t16->setSelected(true);
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        QApplication::clipboard()->clear();
        scene()->slotCopyROIImage2Clipboard();
        const QImage copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_Grayscale8);
        QCOMPARE(copied.size(), QSize(20, 20));
        // Pixel (10, 10) of the copy is x 70, y 40 of the image, the tool's corner at (60, 30)
        // plus 10 each way. cv::Mat::at takes the row first, hence (40, 70).
        QCOMPARE(qGray(copied.pixel(10, 10)), int(wide->mat8().at<uchar>(40, 70)));
        QVERIFY(qGray(copied.pixel(10, 10)) > 240);
        QCOMPARE(log.last().at(1).toInt(), 1);

        // Duplicate makes a new image of the region and says so only then.
        const int images = ovCore_ImageManager::instance()->allImages().size();
        log.clear();
        scene()->slotDuplicateROIImage();
        QCOMPARE(ovCore_ImageManager::instance()->allImages().size(), images + 1);
        ovImage* duplicate = ovCore_ImageManager::instance()->allImages().last();
        QCOMPARE(duplicate->width(), 20);
        QCOMPARE(duplicate->height(), 20);
        QCOMPARE(log.last().at(0).toString(), QStringLiteral("Duplicate ROI Image to ORVI...Succeed."));

        // A region of less than 5 pixels copies nothing and duplicates nothing, and claims nothing.
        viewsTest::show(wide);
        // Deselected so that the tiny rectangle is the only selected region when the duplicate is
        // asked for.
        t16->setSelected(false);
        ViewRect* tiny = viewsTest::addRect(wide, 2, 2, 3, 3);
        tiny->setSelected(true);
        log.clear();
        scene()->slotDuplicateROIImage();
        QCOMPARE(ovCore_ImageManager::instance()->allImages().size(), images + 1);
        for (const QList<QVariant>& l : log)
            QVERIFY(!l.at(0).toString().contains(QStringLiteral("Succeed")));
    }

    // The circle tool rows look at the same board in 8 and 16 bits. The trace rows add a second
    // dark shape inside the tool, which the fit must not take for the ball, once with each polygon
    // class.
    void autoFitOnSixteenBitsAndOnABoard_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("circleTool");
        QTest::addColumn<bool>("trace");
        QTest::addColumn<bool>("realPolygon");
        QTest::newRow("16-bit disc, rectangle") << int(CV_16UC1) << false << false << false;
        QTest::newRow("8-bit board, circle tool") << int(CV_8UC1) << true << false << false;
        QTest::newRow("16-bit board, circle tool") << int(CV_16UC1) << true << false << false;
        // A jagged trace beside the ball has more contour points than the ball's smooth edge.
        QTest::newRow("8-bit board, trace beside the ball") << int(CV_8UC1) << true << true << false;
        QTest::newRow("8-bit board, the program's polygon") << int(CV_8UC1) << true << true << true;
    }
    void autoFitOnSixteenBitsAndOnABoard()
    {
        QFETCH(int, type);
        QFETCH(bool, circleTool);
        QFETCH(bool, trace);
        QFETCH(bool, realPolygon);
        // A board of dark balls on a light ground; the ball to fit is the one at (100, 100).
        cv::Mat board = ovTest::makeDiscGrid(200, 200, CV_8UC1, 3, 3, 22.0, 210.0, 50.0, 2.0, 3);
        const cv::Point2d centre(100.0, 100.0);
        if (trace)
        {
            std::vector<cv::Point> zigzag;
            // Twenty points, x from 62 to 138 in steps of 4, y switching between 127 and 133. The
            // band runs just below the ball, whose lower edge is near y 122.
            for (int k = 0; k <= 19; ++k)
                zigzag.emplace_back(62 + 4 * k, 127 + 6 * (k % 2));
            cv::polylines(board, zigzag, false, cv::Scalar(50), 3);
        }
        // The scene's own polygon tool, instead of the stand-in of these tests, for one row.
        std::unique_ptr<ovMTRegistrar<ovMT_Polygon>> programPolygon;
        if (realPolygon)
            programPolygon = std::make_unique<ovMTRegistrar<ovMT_Polygon>>(ovMT_Polygon::kTypeId, true);
        cv::Mat pixels;
        // Each value v becomes 200 * v + 800, so the trace's 50 turns into 10800. Even 255 gives
        // 51800, which still fits into 16 bits, so nothing is cut off.
        if (type == CV_16UC1)
            board.convertTo(pixels, CV_16U, 200.0, 800.0);
        else
            pixels = board;
        ovImage* img = viewsTest::newImage(pixels, QStringLiteral("board"));
        viewsTest::show(img);
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        ovMTBase* tool = nullptr;
        if (circleTool)
        {
            auto* circle = dynamic_cast<ovMT_Circle*>(
                ovCore_ImageManager::instance()->createMeasurementTool(img, ovMT_Circle::kTypeId));
            QVERIFY(circle);
            // A radius of 40 reaches down to y 140 and so takes in the trace as well as the ball;
            // without the trace, 30 is enough to surround the ball.
            circle->setCircle(100.0, 100.0, trace ? 40.0 : 30.0, trace ? 40.0 : 30.0, 0.0);
            tool = circle;
        }
        else
        {
            tool = viewsTest::addRect(img, 66, 66, 68, 68);
        }
        tool->setName(QStringLiteral("ball"));
        scene()->autoFitTool(tool);
        if (realPolygon)
            ovMTRegistrar<ViewPolygon> standInAgain(ViewPolygon::kTypeId, false);
        // No message of kind 2, the kind that goes with failures in the capture and drop tests;
        // its text is printed if there is one.
        for (const QList<QVariant>& l : log)
            QVERIFY2(l.at(1).toInt() != 2, qPrintable(l.at(0).toString()));
        QCOMPARE(img->measurementTools().size(), 1);
        ovMTBase* fitted = img->measurementTools().first();
        QCOMPARE(fitted->typeId(), 11);
        QCOMPARE(fitted->name(), QStringLiteral("ball"));
        QPolygonF outline;
        // The two polygon classes give their points in different ways. If the fitted tool were
        // neither of them, the outline would stay empty and the size check would fail.
        if (auto* stand = dynamic_cast<ViewPolygon*>(fitted))
            outline = stand->polygon;
        else if (auto* program = dynamic_cast<ovMT_Polygon*>(fitted))
            outline = program->polygonInParent();
        QVERIFY(outline.size() > 8);
        // The outline of that ball: every vertex on its edge, where the image shows it.
        for (const QPointF& p : outline)
        {
            const double r = QLineF(p, QPointF(centre.x, centre.y)).length();
            // The ball's edge lies at about 22 from its centre, with 4 pixels allowed either way.
            // The left end of the trace at (62, 127) is about 47 away, so an outline that followed
            // the trace would fail here.
            QVERIFY2(r > 18 && r < 26, qPrintable(QStringLiteral("%1,%2 r=%3").arg(p.x()).arg(p.y()).arg(r)));
        }
    }

    void captureOffersThePictureTypes()
    {
        showNew(50, 60);
        QString filter;
        ovViewsHooks::saveFileNameHook = [&](const QString&, const QString&, const QString& f) {
            filter = f;
            return QString();
        };
        scene()->slotCaptureImage();
        // The hook refers to the local `filter`, so it must be gone before this function returns.
        ovViewsHooks::saveFileNameHook = nullptr;
        QCOMPARE(filter, QStringLiteral("Images (*.png *.xpm *.jpg *.bmp *.tif)"));
    }

    void ctrlZTakesBackMovesAndDeletions()
    {
        ovImage* img = showNew();
        ViewRect* tool = viewsTest::addRect(img, 50, 50, 40, 20);
        ViewRect* other = viewsTest::addRect(img, 150, 100, 30, 30);
        tool->setMovable(true);
        tool->setItemSelected(true);
        const QRectF start = tool->pointsRectInParent();
        const QRectF otherStart = other->pointsRectInParent();

        // A drag with the mouse.
        const QPointF grip = img->existingPixmapItem()->mapToScene(QPointF(70, 60));
        mouse(QEvent::GraphicsSceneMousePress, grip, grip, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QPointF last = grip;
        for (int i = 1; i <= 3; ++i)
        {
            // Three moves in a row, ending 30 to the right and 15 down in scene units. The whole
            // drag has to count as one undo step, which the second Ctrl+Z below checks.
            const QPointF p = grip + QPointF(10 * i, 5 * i);
            mouse(QEvent::GraphicsSceneMouseMove, p, last, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            last = p;
        }
        mouse(QEvent::GraphicsSceneMouseRelease, last, last, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        const QRectF dragged = tool->pointsRectInParent();
        QVERIFY2(dragged.topLeft() != start.topLeft(), "the drag did not move the tool");

        // Three arrow steps, then Ctrl+Z takes them back at once, then the drag.
        tool->setItemSelected(true);
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Right);
        // Each arrow press moves the tool by one image pixel. The three presses are joined into
        // one undo step, so a single Ctrl+Z leads back to where the drag ended.
        QCOMPARE(tool->pointsRectInParent().topLeft(), dragged.topLeft() + QPointF(3, 0));
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(tool->pointsRectInParent(), dragged);
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(tool->pointsRectInParent(), start);
        QCOMPARE(other->pointsRectInParent(), otherStart);

        // A deletion comes back with its place and name.
        tool->setName(QStringLiteral("kept"));
        tool->setItemSelected(true);
        key(Qt::Key_Delete);
        QCOMPARE(img->measurementTools(), QList<ovMTBase*>{other});
        // A deleted tool leaves the list and the scene but lives on in the image's undo history,
        // so the pointer may still be used here and the undo brings back the same object.
        QVERIFY(!tool->scene());
        key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(img->measurementTools().size(), 2);
        QVERIFY(img->measurementTools().contains(tool));
        QCOMPARE(tool->scene(), scene());
        QCOMPARE(tool->name(), QStringLiteral("kept"));
        QCOMPARE(tool->pointsRectInParent(), start);

        // Deleted again after that: this deletion is taken back too.
        QPointer<ovMTBase> kept(tool);
        tool->setItemSelected(true);
        key(Qt::Key_Delete);
        QVERIFY(kept);
        QVERIFY(!img->measurementTools().contains(tool));
        key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(kept && img->measurementTools().contains(tool));

        // Deleted and never taken back: the tool goes with the image's history.
        tool->setItemSelected(true);
        key(Qt::Key_Delete);
        QVERIFY(kept);
        // Removing the image ends its undo history, and with it the deleted tool kept there.
        // Neither `img` nor `tool` may be used after this line.
        ovCore_ImageManager::instance()->slotRemoveVImage(img);
        QVERIFY(kept.isNull());
    }

    void contextMenuFollowsTheLanguage()
    {
        showNew();
        const QString file = QCoreApplication::applicationDirPath() + QStringLiteral("/lang/orvi_ko.qm");
        QTranslator korean;
        QVERIFY2(korean.load(file), qPrintable(file));
        QCoreApplication::installTranslator(&korean);
        QEvent change(QEvent::LanguageChange);
        scene()->handleChangeEvent(&change);
        // Actions and menus are looked up by their English source text even while another language
        // is shown; text() and title() then give the translated words.
        const QString copy = scene()->actionByText(QStringLiteral("Copy MT"))->text();
        const QString front = scene()->menuByTitle(QStringLiteral("Bring to Front"))->title();
        // A failed QCOMPARE leaves the function at once. The texts are therefore read first, and
        // the language is put back before the first comparison, so a failure does not leave the
        // shared scene in Korean for the tests that follow.
        QCoreApplication::removeTranslator(&korean);
        scene()->handleChangeEvent(&change);
        QCOMPARE(copy, QString::fromUtf8("측정 도구 복사"));
        QCOMPARE(front, QString::fromUtf8("맨 앞으로 가져오기"));
        QCOMPARE(scene()->actionByText(QStringLiteral("Copy MT"))->text(), QStringLiteral("Copy MT"));
        // Every entry of the menu has a Korean text.
        for (const QString& text :
             {QStringLiteral("Auto &Fit Shape"), QStringLiteral("Paste MT"),
              QStringLiteral("Copy ROI Image to Clipboard"), QStringLiteral("Duplicate ROI Image"),
              QStringLiteral("Delete MT"), QStringLiteral("Duplicate Image"), QStringLiteral("Remove Image"),
              QStringLiteral("Bring Forward"), QStringLiteral("Send to Back"), QStringLiteral("Send Backward"),
              QStringLiteral("Selection"), QStringLiteral("Calibration"), QStringLiteral("Capture"),
              QStringLiteral("Movable")})
            QVERIFY2(!korean.translate("ovSceneProcessingBase", text.toUtf8().constData()).isEmpty(), qPrintable(text));
    }

    void captureReportsFailure_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("saved") << true;
        QTest::newRow("not writable") << false;
    }
    void captureReportsFailure()
    {
        QFETCH(bool, writable);
        showNew(50, 60);
        // The first row names a file without an ending in this existing folder, and ".png" is
        // expected to be added. The other row points into a subfolder that does not exist, so the
        // save has to fail.
        const QString folder = ovTest::makeTempFolder();
        const QString file =
            writable ? folder + QStringLiteral("/shot") : folder + QStringLiteral("/missing/dir/shot.png");
        QStringList opened;
        ovViewsHooks::saveFileNameHook = [&](const QString&, const QString&, const QString&) { return file; };
        ovViewsHooks::openFileHook = [&](const QString& path) {
            opened << path;
            return true;
        };
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        scene()->slotCaptureImage();
        // Both hooks refer to local variables and are cleared before the first check, since a
        // failing check returns early and would leave them pointing at variables that are gone.
        ovViewsHooks::saveFileNameHook = nullptr;
        ovViewsHooks::openFileHook = nullptr;
        QVERIFY(!log.isEmpty());
        if (writable)
        {
            // The saved picture is opened once, under its full name with the ending; after a
            // failed save nothing may be opened.
            QCOMPARE(opened, QStringList{file + QStringLiteral(".png")});
            QCOMPARE(QImage(file + QStringLiteral(".png")).size(), QSize(60, 50));
            QCOMPARE(log.last().at(1).toInt(), 4);
        }
        else
        {
            QVERIFY(opened.isEmpty());
            QCOMPARE(log.last().at(1).toInt(), 2);
        }
    }

    // The flags decide before the NG mark does: "NG" and "GOOD" appear only when no flag is set.
    // 0x3 contains the 0x1 bit but must read "Alignment Error", not "No Object", so the combined
    // value has to be recognised before the single bit. 0x20 matches none of the named cases and
    // gives "Unknown Error".
    void statusWord_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("ng");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("colour");
        QTest::newRow("0x3") << 0x3 << false << "Alignment Error"
                             << "#EC008B";
        QTest::newRow("0x1") << 0x1 << false << "No Object"
                             << "#00ACDC";
        QTest::newRow("0x4") << 0x4 << false << "No Template"
                             << "#990099";
        QTest::newRow("0x8") << 0x8 << false << "Manually set GOOD"
                             << "#F18103";
        QTest::newRow("0x10") << 0x10 << true << "Manually set NG"
                              << "#F18103";
        QTest::newRow("0x20") << 0x20 << false << "Unknown Error"
                              << "red";
        QTest::newRow("NG") << 0 << true << "NG"
                            << "red";
        QTest::newRow("GOOD") << 0 << false << "GOOD"
                              << "green";
    }
    void statusWord()
    {
        QFETCH(int, flags);
        QFETCH(bool, ng);
        QFETCH(QString, word);
        QFETCH(QString, colour);
        ovImage* img = viewsTest::newImage(cv::Mat(50, 50, CV_8UC1, cv::Scalar(50)), QStringLiteral("s"));
        // The inspection result is set before the image is shown, so the scene finds it when it
        // takes the image over.
        img->setInspected(true);
        img->setStatusFlags(flags);
        img->setNG(ng);
        viewsTest::show(img);
        QGraphicsTextItem* status = scene()->statusTextItem();
        QVERIFY(status->isVisible());
        QCOMPARE(status->scene(), static_cast<QGraphicsScene*>(scene()));
        QCOMPARE(status->pos(), QPointF(50, 50));
        QCOMPARE(status->toPlainText(), word);
        QTextCursor cursor(status->document());
        // charFormat() describes the character before the cursor, so the cursor steps past the
        // first letter to read the colour of the word.
        cursor.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(colour));
    }

    void droppedFilesAreRouted()
    {
        const QString folder = ovTest::makeTempFolder();
        cv::Mat pixels(20, 30, CV_8UC1, cv::Scalar(77));
        QImage png(30, 20, QImage::Format_Grayscale8);
        png.fill(77);
        QVERIFY(png.save(folder + QStringLiteral("/a.png")));
        QVERIFY(ovTest::writeFile(folder + QStringLiteral("/b.txt"), "text"));
        QVERIFY(ovTest::writeFile(folder + QStringLiteral("/notes"), "no dot"));
        // The upper-case ending checks that scene files are recognised whatever the case of their
        // ending.
        QVERIFY(ovTest::writeFile(folder + QStringLiteral("/scan.XML"), "<scene/>"));
        QVERIFY(ovTest::writeFile(folder + QStringLiteral("/scan.doc"), "doc"));
        // A folder of its own holding one picture, so the first import below can load exactly one
        // image.
        const QString sub = ovTest::makeTempFolder();
        QVERIFY(png.save(sub + QStringLiteral("/c.png")));

        QStringList scenes;
        // Plays the part of the scene loader. The lambda writes to the local `scenes`, so the
        // connection must be cut before the function ends; cutting it early also sets up the later
        // case in which nobody takes the scene file.
        QMetaObject::Connection c = connect(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigLoadSceneFile,
                                            this, [&](QString path) { scenes << path; });
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        QSignalSpy added(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigAddVImages);
        // Each address should go its own way: the scene file to the signal, the .doc to one
        // "unknown file format" line, the folder to its picture, and the ftp address to a failure
        // message, as it is no local file.
        fw()->importUrls({QUrl::fromLocalFile(folder + QStringLiteral("/scan.XML")),
                          QUrl::fromLocalFile(folder + QStringLiteral("/scan.doc")), QUrl::fromLocalFile(sub),
                          QUrl(QStringLiteral("ftp://example.invalid/x.png"))});
        disconnect(c);
        QCOMPARE(scenes, QStringList{folder + QStringLiteral("/scan.XML")});
        int unknown = 0;
        bool ftpRefused = false;
        for (const QList<QVariant>& l : log)
        {
            unknown += l.at(0).toString() == QStringLiteral("unknown file format") ? 1 : 0;
            ftpRefused |= l.at(0).toString().contains(QStringLiteral("ftp://")) && l.at(1).toInt() == 2;
        }
        QCOMPARE(unknown, 1);
        QVERIFY(ftpRefused);
        // Only c.png out of the dropped folder became an image, and the active view shows it.
        QCOMPARE(ovCore_ImageManager::instance()->allImages().size(), 1);
        QCOMPARE(fw()->activeView()->image()->fileName(), QStringLiteral("c.png"));
        // Without a scene loader the scene file is reported, not silently dropped.
        log.clear();
        // The same file as before, but now without a receiver for the signal, so a message of kind
        // 2 must be the last line of the log.
        fw()->importUrls({QUrl::fromLocalFile(folder + QStringLiteral("/scan.XML"))});
        QVERIFY(!log.isEmpty() && log.last().at(1).toInt() == 2);
        // A dropped folder offers every file with a dot; only the image loads.
        fw()->importUrls({QUrl::fromLocalFile(folder)});
        QStringList names;
        for (ovImage* img : ovCore_ImageManager::instance()->allImages())
            names << img->fileName();
        // The folder holds a.png, b.txt, notes, scan.XML and scan.doc. Names are collected from
        // all images, since c.png from the first import is still loaded.
        QVERIFY(names.contains(QStringLiteral("a.png")));
        QVERIFY(!names.contains(QStringLiteral("notes")));
    }
};

// Supplies main() for the test program. The moc include after it is needed because the Q_OBJECT
// class is declared in a source file, not in a header.
OV_TEST_MAIN(tst_ProcessingScene)
#include "tst_processingscene.moc"
