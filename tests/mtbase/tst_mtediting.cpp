// Editing a tool on its image: picking in screen pixels, the drag threshold, grid snapping,
// resizing, rotation by the handle, arrow keys, selection, and the template lock.

#include "ovTestSupport.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtTestTools.h"
#include "mtbase/ovHelper_GridLines.h"
#include "mtbase/ovMTBase.h"
#include "base/ovLog.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QtMath>

namespace {
// A finished TestRect at (10, 10) on an ordinary image shown at `zoom`.
struct Fixture
{
    // Members are destroyed in reverse order, and the raw tool pointer has no delete here.
    // setParentItem below makes the image's pixmap item the tool's owner, since a QGraphicsItem
    // deletes its children.
    ovImage image{mtTest::greyImage(200, 200, 0), QStringLiteral("img")};
    TestRect* tool = new TestRect;

    explicit Fixture(double zoom = 1.0, bool templ = false)
    {
        if (templ)
            image.markAsTemplate();
        // The zoom sits on the parent item, so the tool's own points keep image pixel values:
        // vertex 0 is at (10, 10) at zoom 1 and at zoom 3 alike.
        image.existingPixmapItem()->setScale(zoom);
        // Gives a 40 x 20 rectangle. The tests rely on these points: index 0 at (10, 10), index 1
        // at (50, 10), the centre as index 4 at (30, 20) and the rotation handle as index 5 at
        // (30, -5).
        tool->setupAt(QPointF(10, 10));
        tool->setImage(&image);
        tool->setParentItem(image.existingPixmapItem());
        tool->setFinished();
        image.measurementTools().append(tool);
    }
    // The position is in the tool's own coordinates. It equals the image position only while the
    // tool has pos (0, 0) and no rotation; rotated tests go through mapToParent.
    QPointF vertex(int i) const { return tool->points().at(i)->pos(); }
};

// Mouse events in image (scene at zoom 1) coordinates.
class Mouse
{
public:
    // Calls the tool's handlers directly, so no view or scene routes the events. Use press, then
    // moves, then release: press sets m_last, from which the next move takes its previous
    // position.
    explicit Mouse(TestRect* tool) : m_tool(tool) {}
    void press(QPointF scene, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QGraphicsSceneMouseEvent e(QEvent::GraphicsSceneMousePress);
        fill(e, scene, scene, mods);
        e.setButton(Qt::LeftButton);
        m_tool->mousePressEvent(&e);
        m_last = scene;
    }
    void move(QPointF scene, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QGraphicsSceneMouseEvent e(QEvent::GraphicsSceneMouseMove);
        fill(e, scene, m_last, mods);
        m_tool->mouseMoveEvent(&e);
        m_last = scene;
    }
    void release(QPointF scene)
    {
        QGraphicsSceneMouseEvent e(QEvent::GraphicsSceneMouseRelease);
        fill(e, scene, m_last, Qt::NoModifier);
        e.setButton(Qt::LeftButton);
        // fill() reports the left button as held. In a release event Qt names the button in
        // button() and no longer lists it in buttons(), so this is cleared afterwards.
        e.setButtons(Qt::NoButton);
        m_tool->mouseReleaseEvent(&e);
    }

private:
    // Both positions are mapped into the tool at the time of the call, so a tool that has turned
    // since the last event gets local coordinates that match its present rotation.
    void fill(QGraphicsSceneMouseEvent& e, QPointF scene, QPointF last, Qt::KeyboardModifiers mods)
    {
        e.setScenePos(scene);
        e.setLastScenePos(last);
        e.setPos(m_tool->mapFromScene(scene));
        e.setLastPos(m_tool->mapFromScene(last));
        e.setButtons(Qt::LeftButton);
        e.setModifiers(mods);
    }
    TestRect* m_tool;
    QPointF m_last;
};

// Hands the key straight to the tool, which therefore needs neither focus nor a scene.
void key(TestRect* tool, int k)
{
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    tool->keyPressEvent(&e);
}

// An absolute tolerance, because positions that went through a rotation carry rounding errors from
// sine and cosine.
bool near(QPointF a, QPointF b)
{
    return qAbs(a.x() - b.x()) < 1e-6 && qAbs(a.y() - b.y()) < 1e-6;
}
} // namespace

class tst_mtediting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        mtTest::preparePasswordStore();
        // The login holds for the whole run. Only templateIsLockedWithoutAdministrator logs out,
        // and it logs in again before it ends.
        QVERIFY(mtTest::logInAdmin());
    }

    void pickDistanceInScreenPixels_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("picked");
        // The offset is in image pixels, and offset times zoom is compared with a limit of 10
        // screen pixels that is itself outside: 9.9 picks, 10.0 does not. At zoom 2, 4.9 gives 9.8
        // and 5.1 gives 10.2; at zoom 0.5, 19 gives 9.5. An index of -1 means nothing is picked.
        QTest::newRow("zoom 1 inside") << 1.0 << 9.9 << 0;
        QTest::newRow("zoom 1 outside") << 1.0 << 10.0 << -1;
        QTest::newRow("zoom 2 inside") << 2.0 << 4.9 << 0;
        QTest::newRow("zoom 2 outside") << 2.0 << 5.1 << -1;
        QTest::newRow("zoom 0.5 far") << 0.5 << 19.0 << 0;
    }

    void pickDistanceInScreenPixels()
    {
        QFETCH(double, zoom);
        QFETCH(double, offset);
        QFETCH(int, picked);
        Fixture f(zoom);
        // Goes left from vertex 0 along its row, so the distance to it is exactly the offset and
        // the other points are farther away.
        f.tool->pickPointAt(QPointF(10 - offset, 10));
        QCOMPARE(f.tool->pickedIndex(), picked);
    }

    void laterPointWinsAndDerivedNeverPicked()
    {
        Fixture f;
        f.tool->addPoint(QPointF(12, 12), ovMTPoint::Vertex);
        // (11, 11) is equally far, about 1.41, from vertex 0 at (10, 10) and the added point 6 at
        // (12, 12), so the order of the points decides.
        f.tool->pickPointAt(QPointF(11, 11));
        QCOMPARE(f.tool->pickedIndex(), 6);
        f.tool->points().at(6)->setKind(ovMTPoint::Derived);
        f.tool->pickPointAt(QPointF(11, 11));
        QCOMPARE(f.tool->pickedIndex(), 0);
    }

    void dragThresholdThenFollow()
    {
        Fixture f;
        Mouse mouse(f.tool);
        f.tool->pickPointAt(QPointF(50, 10));
        QCOMPARE(f.tool->pickedIndex(), 1);
        QSignalSpy preview(f.tool, &ovMTBase::sigTempShowPixelPreview);
        mouse.press(QPointF(50, 10));
        QCOMPARE(f.tool->handleFillColor().alpha(), 64);
        QVERIFY(!f.tool->isHoverTracking());
        // 1.41 pixels from the press is still below the drag threshold, so the point stays. The
        // next move, to (53, 12), is 3.6 pixels away, and the point goes right to the pointer
        // without losing the pixels spent on the threshold.
        mouse.move(QPointF(51, 11));
        QCOMPARE(f.vertex(1), QPointF(50, 10));
        mouse.move(QPointF(53, 12));
        QCOMPARE(f.vertex(1), QPointF(53, 12));
        mouse.move(QPointF(55, 12));
        QCOMPARE(f.vertex(1), QPointF(55, 12));
        // The other points stay.
        QCOMPARE(f.vertex(0), QPointF(10, 10));
        // Created after the moves so that it counts only what the release emits.
        QSignalSpy changed(f.tool, &ovMTBase::sigUpdateItemProperty);
        mouse.release(QPointF(55, 12));
        QCOMPARE(f.tool->handleFillColor().alpha(), 255);
        QCOMPARE(changed.count(), 1);
        // One drag switches the pixel preview on once and off once, however many moves lie
        // between.
        QCOMPARE(preview.count(), 2);
        QCOMPARE(preview.at(0).first().toBool(), true);
        QCOMPARE(preview.at(1).first().toBool(), false);
    }

    void pickedCentreFirstJumpsThenMovesTool()
    {
        Fixture f;
        Mouse mouse(f.tool);
        f.tool->pickPointAt(QPointF(30, 20));
        QCOMPARE(f.tool->pickedIndex(), 4);
        mouse.press(QPointF(30, 20));
        // The move that passes the threshold puts only the picked centre at the pointer. From the
        // next one on the whole tool follows by the pointer's step: (3, 1) takes vertex 0 from
        // (10, 10) to (13, 11) and the centre from (33, 20) to (36, 21).
        mouse.move(QPointF(33, 20));
        QCOMPARE(f.vertex(4), QPointF(33, 20));
        QCOMPARE(f.vertex(0), QPointF(10, 10));
        mouse.move(QPointF(36, 21), Qt::AltModifier);
        QCOMPARE(f.vertex(0), QPointF(13, 11));
        QCOMPARE(f.vertex(4), QPointF(36, 21));
    }

    void gridSnapping()
    {
        for (bool alt : {false, true})
        {
            Fixture f;
            ovHelper_GridLines grid;
            grid.setAreaSize(200, 200);
            grid.rebuildGrid();
            f.tool->setGridHelper(&grid);
            Mouse mouse(f.tool);
            // Far from every point, so nothing is picked and the drag below moves the whole tool.
            // The press position then matters only as the start of the step.
            f.tool->pickPointAt(QPointF(-100, -100));
            mouse.press(QPointF(100, 100));
            mouse.move(QPointF(103, 100), alt ? Qt::AltModifier : Qt::NoModifier);
            if (alt)
            {
                // With Alt the centre takes the raw step, 30 + 3 = 33, and nothing is held back.
                // Two more pixels give 35.
                QCOMPARE(f.vertex(4), QPointF(33, 20));
                QCOMPARE(f.tool->dragOffset(), QPointF(0, 0));
                mouse.move(QPointF(105, 100), Qt::AltModifier);
                QCOMPARE(f.vertex(4), QPointF(35, 20));
            }
            else
            {
                // 3 > 0.4 x 5: the centre lands on the next lattice position, -2 waits.
                QCOMPARE(f.vertex(4), QPointF(35, 20));
                QCOMPARE(f.vertex(0), QPointF(15, 10));
                QCOMPARE(f.tool->dragOffset(), QPointF(-2, 0));
                // The next 2 pixels are used up by the waiting offset.
                mouse.move(QPointF(105, 100));
                // The offset of -2 and the step of +2 cancel out, so the centre stays at 35 and
                // the pointer has caught up with it.
                QCOMPARE(f.vertex(4), QPointF(35, 20));
            }
            // Hidden grid: plain moves.
            grid.setGridVisible(false);
            // Both branches arrive here with the centre at (35, 20) and no offset waiting, so the
            // step (2, 1) must show up unchanged, even without Alt.
            const QPointF before = f.vertex(4);
            mouse.move(QPointF(107, 101));
            QCOMPARE(f.vertex(4), before + QPointF(2, 1));
        }
    }

    void resizeAboutTheCentre()
    {
        Fixture f;
        f.tool->setWidth(80);
        QCOMPARE(f.tool->width(), 80.0);
        // The width is spread evenly about the centre at x = 30: 30 - 40 = -10 and 30 + 40 = 70.
        // For the height of 10 below, the top edge is 20 - 5 = 15.
        QCOMPARE(f.vertex(0).x(), -10.0);
        QCOMPARE(f.vertex(1).x(), 70.0);
        QCOMPARE(f.vertex(4), QPointF(30, 20)); // not a vertex
        f.tool->setHeight(10);
        QCOMPARE(f.tool->height(), 10.0);
        QCOMPARE(f.vertex(0).y(), 15.0);
        // A width of zero is refused and the old 80 stays. The same goes for a valid width once
        // the region flag is off.
        f.tool->setWidth(0);
        QCOMPARE(f.tool->width(), 80.0);
        f.tool->setRegionFlag(false);
        f.tool->setWidth(20);
        QCOMPARE(f.tool->width(), 80.0);
    }

    void rotationHandleHalfTurn()
    {
        Fixture f;
        Mouse mouse(f.tool);
        f.tool->pickPointAt(QPointF(30, -5));
        QCOMPARE(f.tool->pickedIndex(), 5);
        mouse.press(QPointF(30, -5));
        mouse.move(QPointF(30, -8)); // past the threshold: the handle takes the pointer
        const QPointF c(30, 20);
        // Leads the pointer round the centre at the handle's radius of 25, from straight up (-90
        // degrees, as y points down) in steps of 10 degrees to straight down at (30, 45).
        for (int step = 1; step <= 18; ++step)
        {
            const double a = qDegreesToRadians(-90.0 + 10.0 * step);
            mouse.move(c + 25.0 * QPointF(qCos(a), qSin(a)));
        }
        // The sign is left open because 180 and -180 degrees are the same orientation.
        QVERIFY(qAbs(qAbs(f.tool->rotationAngle()) - 180.0) < 1e-6);
        // The tool turned about its centre: the top-left vertex now lies bottom right.
        const QPointF corner = f.tool->mapToParent(f.vertex(0));
        QVERIFY2(near(corner, QPointF(50, 30)), qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        mouse.release(QPointF(30, 45));

        // A later rotation continues from there.
        f.tool->setRotationAngle(f.tool->rotationAngle() + 90.0);
        // From 180 the sum is 270, or -90 when wrapped; from -180 it is -90. Each of these is
        // accepted.
        QVERIFY(qAbs(qAbs(f.tool->rotationAngle()) - 270.0) < 1e-6 || qAbs(f.tool->rotationAngle() + 90.0) < 1e-6);
    }

    void arrowKeysMoveOneImagePixel_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("angle");
        // Zoom 3 shows that a step is one image pixel and not one screen pixel. The row with 90
        // degrees shows that the direction follows the image's axes and not the tool's.
        QTest::newRow("zoom 1") << 1.0 << 0.0;
        QTest::newRow("zoom 3") << 3.0 << 0.0;
        QTest::newRow("rotated") << 2.0 << 90.0;
    }

    void arrowKeysMoveOneImagePixel()
    {
        QFETCH(double, zoom);
        QFETCH(double, angle);
        Fixture f(zoom);
        f.tool->setRotationAngle(angle);
        // Created after setRotationAngle so that only the key presses are counted.
        QSignalSpy changed(f.tool, &ovMTBase::sigUpdateItemProperty);
        const QPointF start = f.tool->mapToParent(f.vertex(0));
        key(f.tool, Qt::Key_Right);
        QVERIFY(near(f.tool->mapToParent(f.vertex(0)), start + QPointF(1, 0)));
        key(f.tool, Qt::Key_Down);
        key(f.tool, Qt::Key_Down);
        key(f.tool, Qt::Key_Left);
        key(f.tool, Qt::Key_Up);
        // Right and Left cancel out, and two Downs less one Up leave (0, 1).
        QVERIFY(near(f.tool->mapToParent(f.vertex(0)), start + QPointF(0, 1)));
        // The keys shift the tool's points and leave the item's own pos alone.
        QCOMPARE(f.tool->pos(), QPointF(0, 0));
        key(f.tool, Qt::Key_A);
        QVERIFY(near(f.tool->mapToParent(f.vertex(0)), start + QPointF(0, 1)));
        // Six presses, six signals: the A key counts too, although it moves nothing.
        QCOMPARE(changed.count(), 6);
    }

    void notMovableIsRefusedOnEveryMove()
    {
        Fixture f;
        f.tool->setMovable(false);
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        Mouse mouse(f.tool);
        // With no point picked the drag is one of the whole tool, which is what the movable flag
        // is tested on. The press stays silent and each of the two moves logs one refusal.
        f.tool->pickPointAt(QPointF(-100, -100));
        mouse.press(QPointF(30, 20));
        mouse.move(QPointF(40, 20));
        mouse.move(QPointF(50, 20));
        QCOMPARE(f.vertex(0), QPointF(10, 10));
        QCOMPARE(log.count(), 2);
        QCOMPARE(log.at(0).at(0).toString(),
                 QStringLiteral("MT is not movable. Right click on it to see the \"Movable\" option"));
        QCOMPARE(log.at(0).at(1).toInt(), 2);
    }

    void templateIsLockedWithoutAdministrator()
    {
        mtTest::logOutAdmin();
        {
            Fixture f(1.0, true);
            QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
            // Exactly on vertex 0, so it is the lock and not the distance that gives -1.
            f.tool->pickPointAt(QPointF(10, 10));
            QCOMPARE(f.tool->pickedIndex(), -1);
            Mouse mouse(f.tool);
            mouse.press(QPointF(30, 20));
            mouse.move(QPointF(40, 25));
            mouse.move(QPointF(45, 25));
            key(f.tool, Qt::Key_Right);
            QCOMPARE(f.vertex(0), QPointF(10, 10));
            // Both ways of moving are ruled out: shifted points and a shifted item.
            QCOMPARE(f.tool->pos(), QPointF(0, 0));
            // The number of messages is left open; only the text of the first one is fixed.
            QVERIFY(log.count() >= 1);
            QCOMPARE(log.first().at(0).toString(), QStringLiteral("Template is Locked."));

            // A tool on no image cannot be picked either.
            TestRect loose;
            loose.setupAt(QPointF(0, 0));
            loose.pickPointAt(QPointF(0, 0));
            QCOMPARE(loose.pickedIndex(), -1);

            // An ordinary image stays editable.
            Fixture plain;
            plain.tool->pickPointAt(QPointF(10, 10));
            QCOMPARE(plain.tool->pickedIndex(), 0);
        }
        QVERIFY(mtTest::logInAdmin());
        // The same template as above, now with the administrator logged in: picking and the arrow
        // keys work again.
        Fixture f(1.0, true);
        f.tool->pickPointAt(QPointF(10, 10));
        QCOMPARE(f.tool->pickedIndex(), 0);
        key(f.tool, Qt::Key_Right);
        QCOMPARE(f.vertex(0), QPointF(11, 10));
    }

    void selectionOfFinishedToolsOnly()
    {
        QSignalSpy log(ovLog::instance(), &ovLog::sigShowLogInfo);
        TestRect drawing;
        // Without setFinished the request is dropped without a log entry.
        drawing.setItemSelected(true);
        QVERIFY(!drawing.isSelected());
        QCOMPARE(log.count(), 0);
        drawing.setFinished();
        drawing.setItemSelected(true);
        QVERIFY(drawing.isSelected());
        // Selecting a selected tool logs nothing, so the three calls since setFinished give two
        // entries.
        drawing.setItemSelected(true);
        drawing.setItemSelected(false);
        QCOMPARE(log.count(), 2);
        QCOMPARE(log.at(0).at(0).toString(), QStringLiteral("[MT] TestRect selected"));
        QCOMPARE(log.at(1).at(0).toString(), QStringLiteral("[MT] TestRect deselected"));
        QCOMPARE(log.at(1).at(1).toInt(), 1);
    }

    void doubleClickOnlyWhenFinished()
    {
        Fixture f;
        QSignalSpy clicked(f.tool, &ovMTBase::sigDoubleClicked);
        // A finished region asks for the 3-D plot; without OpenGL that would be a modal warning.
        ovCore_ImageManager::handOffs().hasOpenGL = [] { return true; };
        QGraphicsSceneMouseEvent e(QEvent::GraphicsSceneMouseDoubleClick);
        e.setButton(Qt::LeftButton);
        // The fixture has already finished the tool, so it is put back into the drawing state
        // first.
        f.tool->setDrawState(ovMTBase::StateDrawing);
        f.tool->mouseDoubleClickEvent(&e);
        QCOMPARE(clicked.count(), 0);
        f.tool->setFinished();
        f.tool->mouseDoubleClickEvent(&e);
        QCOMPARE(clicked.count(), 1);
        // The hook is shared by the whole program, so it must not stay set for the tests that
        // follow.
        ovCore_ImageManager::handOffs().hasOpenGL = nullptr;
    }

    void geometryOperations()
    {
        Fixture f;
        f.tool->moveCenterTo(QPointF(100, 100));
        QCOMPARE(f.vertex(4), QPointF(100, 100));
        // The centre moves from (30, 20) by (70, 80), and the corner goes with it from (10, 10) to
        // (80, 90).
        QCOMPARE(f.vertex(0), QPointF(80, 90));
        f.tool->moveTopLeftTo(QPointF(0, 0));
        QCOMPARE(f.vertex(0), QPointF(0, 0));
        f.tool->movePointBy(1, 5, 5);
        QCOMPARE(f.vertex(1), QPointF(45, 5));
        // There is no point 17; the call must change nothing.
        f.tool->movePointBy(17, 5, 5);
        f.tool->translatePoints(1, 2);
        QCOMPARE(f.vertex(0), QPointF(1, 2));
        // (20, 10) after moveTopLeftTo plus (1, 2). Moving vertex 1 alone did not shift the
        // centre.
        QCOMPARE(f.tool->centerPosInParent(), QPointF(21, 12));
        ovTextItem_Annotation* a = f.tool->annotations().first();
        const QPointF anchor = a->anchor();
        f.tool->moveItemBy(3, 4);
        QCOMPARE(a->anchor(), anchor + QPointF(3, 4));
        // The point moves above add up to (-9, -8), yet pos is just (3, 4): only moveItemBy
        // changes the annotation's pos.
        QCOMPARE(a->pos(), QPointF(3, 4));
    }
};

// The .moc file included below is needed because the Q_OBJECT class is declared in a .cpp file.
OV_TEST_MAIN(tst_mtediting)
#include "tst_mtediting.moc"
