// The processing scene lets go of a tool that is deleted while the scene holds it: hovered,
// selected, shown as an overlay, being dragged, being drawn or copied for pasting, whatever
// deletes it (the image manager, the image going, a plain delete as an owner does). The pointer
// then keeps moving over the view, with and without a held button, and a paste follows.

#include "ovTestSupport.h"

#include "viewsTestTools.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QUndoStack>

namespace {
enum class Role
{
    Hovered,
    Selected,
    Overlay,
    Dragged,
    Drawn,
    Copied
};

enum class Deleter
{
    Manager,
    ImageRemoved,
    // The overlay's panel deletes its helper; a tool of the image goes with the Delete key and
    // then with the image's undo history.
    Owner
};
} // namespace

Q_DECLARE_METATYPE(Role)
Q_DECLARE_METATYPE(Deleter)

class tst_HeldToolsScene : public QObject
{
    Q_OBJECT

    ovCore_DisplayFramework* fw() { return ovCore_DisplayFramework::instance(); }
    ovSceneProcessingBase* scene() { return viewsTest::activeScene(); }
    ovGraphicsView* view() { return fw()->activeView(); }

    QPoint at(const QPointF& pixel)
    {
        ovPixmapItem_Image* item = scene()->imageItem();
        return view()->mapFromScene(item ? item->mapToScene(pixel) : pixel);
    }
    // A move as the window system delivers it, with the buttons held.
    void moveTo(const QPointF& pixel, Qt::MouseButtons held)
    {
        QWidget* viewport = view()->viewport();
        const QPoint p = at(pixel);
        QMouseEvent move(QEvent::MouseMove, p, viewport->mapToGlobal(p), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    void sweep(Qt::MouseButtons held)
    {
        for (const QPointF& p : {QPointF(60, 50), QPointF(70, 55), QPointF(80, 60), QPointF(150, 120)})
            moveTo(p, held);
    }
    void sceneKey(int key, Qt::KeyboardModifiers mods)
    {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QCoreApplication::sendEvent(scene(), &press);
    }

private slots:
    void initTestCase()
    {
        viewsTest::registerTools();
        fw()->resize(800, 600);
        fw()->show();
        QVERIFY(QTest::qWaitForWindowExposed(fw()));
        viewsTest::installPeers();
        fw()->slotSetActiveView(fw()->viewByName(QStringLiteral("View1")));
        fw()->setDisplayLayout(1);
    }
    void cleanupTestCase()
    {
        ovCore_ImageManager::instance()->slotRemoveAllVImages();
        delete ovCore_DisplayFramework::instance();
    }
    void cleanup() { ovCore_ImageManager::instance()->slotRemoveAllVImages(); }

    void deletedToolIsLetGo_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<Deleter>("deleter");
        const QList<QPair<const char*, Role>> roles = {{"hovered", Role::Hovered}, {"selected", Role::Selected},
                                                       {"overlay", Role::Overlay}, {"dragged", Role::Dragged},
                                                       {"drawn", Role::Drawn},     {"copied", Role::Copied}};
        const QList<QPair<const char*, Deleter>> deleters = {{"by the image manager", Deleter::Manager},
                                                             {"with its image", Deleter::ImageRemoved},
                                                             {"by its owner", Deleter::Owner}};
        for (const auto& role : roles)
            for (const auto& deleter : deleters)
                QTest::addRow("%s, deleted %s", role.first, deleter.first) << role.second << deleter.second;
    }
    void deletedToolIsLetGo()
    {
        QFETCH(Role, role);
        QFETCH(Deleter, deleter);
        ovCore_ImageManager* manager = ovCore_ImageManager::instance();
        ovImage* img = viewsTest::newImage(cv::Mat(200, 300, CV_8UC1, cv::Scalar(120)), QStringLiteral("held"));
        viewsTest::show(img);
        QCOMPARE(scene()->image(), img);
        ViewRect* other = viewsTest::addRect(img, 200, 150, 30, 20);
        QVERIFY(other);

        QPointer<ovMTBase> tool;
        switch (role)
        {
        case Role::Overlay: {
            // A panel's helper shown over the image, as the crop and rescale filters show theirs.
            auto* helper = new ViewRect;
            helper->setupBox(QPointF(50, 40), 40, 30);
            helper->setFinished();
            scene()->addOverlayItem(helper);
            helper->setItemSelected(true);
            tool = helper;
            QVERIFY(scene()->overlayItems().contains(helper));
            break;
        }
        case Role::Drawn:
            tool = scene()->slotDrawMeasurementTool(ViewRect::kTypeId);
            QVERIFY(tool && scene()->isDrawing());
            static_cast<ViewRect*>(tool.data())->setupBox(QPointF(50, 40), 40, 30);
            break;
        default:
            tool = viewsTest::addRect(img, 50, 40, 40, 30);
            break;
        }
        QVERIFY(tool);

        QWidget* viewport = view()->viewport();
        switch (role)
        {
        case Role::Hovered:
            sweep(Qt::NoButton);
            moveTo(QPointF(70, 55), Qt::NoButton);
            break;
        case Role::Selected:
            tool->setItemSelected(true);
            break;
        case Role::Dragged:
            tool->setMovable(true);
            moveTo(QPointF(70, 55), Qt::NoButton);
            QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(QPointF(70, 55)));
            tool->setItemSelected(true);
            moveTo(QPointF(72, 56), Qt::LeftButton);
            moveTo(QPointF(74, 57), Qt::LeftButton);
            break;
        case Role::Copied:
            tool->setItemSelected(true);
            sceneKey(Qt::Key_C, Qt::ControlModifier);
            QVERIFY(scene()->toolClipboard().contains(tool.data()));
            break;
        default:
            break;
        }

        const bool ownedByPanel = role == Role::Overlay;
        switch (deleter)
        {
        case Deleter::Manager:
            manager->deleteMeasurementTool(tool.data());
            break;
        case Deleter::ImageRemoved:
            manager->slotRemoveVImage(img);
            img = nullptr;
            break;
        case Deleter::Owner:
            if (role == Role::Overlay)
            {
                delete tool.data();
                break;
            }
            for (ovMTBase* mt : img->measurementTools())
                mt->setItemSelected(mt == tool);
            sceneKey(Qt::Key_Delete, Qt::NoModifier);
            QVERIFY(!img->measurementTools().contains(tool.data()));
            img->undoStack()->clear();
            break;
        }
        if (ownedByPanel && deleter == Deleter::ImageRemoved)
        {
            // The helper is its panel's: the image going takes it off the scene, not out of life.
            QVERIFY(tool);
            QVERIFY(!tool->scene());
            QVERIFY(!scene()->overlayItems().contains(tool.data()));
            delete tool.data();
        }
        QVERIFY(!tool);

        // The scene's lists hold nothing deleted.
        for (ovMTBase* held : scene()->overlayItems())
            QVERIFY(held);
        for (ovMTBase* held : scene()->toolClipboard())
            QVERIFY(held);
        QCOMPARE(scene()->overlayItems().size(), 0);
        QCOMPARE(scene()->toolClipboard().size(), 0);

        // The pointer goes on over the view, as the person still moving the mouse does.
        if (!img)
        {
            img = viewsTest::newImage(cv::Mat(200, 300, CV_8UC1, cv::Scalar(90)), QStringLiteral("next"));
            viewsTest::show(img);
            viewsTest::addRect(img, 50, 40, 40, 30);
        }
        if (role == Role::Dragged)
        {
            sweep(Qt::LeftButton);
            QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(QPointF(150, 120)));
        }
        sweep(Qt::NoButton);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at(QPointF(60, 50)));
        sweep(Qt::LeftButton);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at(QPointF(150, 120)));
        sweep(Qt::NoButton);

        // A paste after a copied tool went pastes nothing.
        const int before = img->measurementTools().size();
        sceneKey(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(img->measurementTools().size(), before);
    }
};

OV_TEST_MAIN(tst_HeldToolsScene)
#include "tst_heldtoolsscene.moc"
