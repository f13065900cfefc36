// The scene's zoom: wheel steps with their floor and snap, the fit-to-view formula, centring,
// the fixed view kept across images, and the zoom block setting.

#include "ovTestSupport.h"

#include "viewsTestTools.h"

#include "base/ovSettings.h"

#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QSignalSpy>

// Puts a processing scene under a real view, drives it with wheel events, image changes and direct
// zoom calls, and compares the scene's zoom with the scale and position of the image's pixmap
// item. The tests that show an image build a Stage, pass the image to slotSetProcessingImage and
// then act on the scene. The images are declared before the Stage, so they outlive it and its
// destructor can still detach the last one. The step arithmetic is checked on its own, without a
// scene.
class tst_SceneBase : public QObject
{
    Q_OBJECT

    // A processing scene in a plain view of a fixed size, with the scene rectangle set by hand.
    struct Stage
    {
        // Declared before the view, so the view is destroyed first and never points to a dead
        // scene.
        ovSceneProcessingBase scene{QString(), QString()};
        QGraphicsView view;
        explicit Stage(const QRectF& rect = QRectF(0, 0, 800, 600))
        {
            view.resize(900, 700);
            view.setScene(&scene);
            scene.applySceneRect(rect);
        }
        // The body runs before the members are destroyed, so the image is detached while scene and
        // view are still whole; a QGraphicsScene deletes the items it still holds when it dies.
        ~Stage() { scene.slotSetProcessingImage(nullptr); }
        // The event goes straight to the scene and is handled before the call returns. The scene
        // position is set by hand, so the view's own transform plays no part; a delta of 120 is
        // one notch of a common mouse wheel.
        void wheel(int delta, QPointF at = QPointF(100, 100))
        {
            QGraphicsSceneWheelEvent e(QEvent::GraphicsSceneWheel);
            e.setDelta(delta);
            e.setScenePos(at);
            e.setOrientation(Qt::Vertical);
            QCoreApplication::sendEvent(&scene, &e);
        }
    };

private slots:
    // Runs after each test, also after a failed check, so a zoom block set on the shared image
    // manager cannot reach the next one.
    void cleanup()
    {
        ovCore_ImageManager::instance()->setBlockSceneZoom(false);
    }

    // One step multiplies or divides by 1.2. A result strictly between 0.9 and 1.1 becomes 1.0,
    // and a result below 0.02 becomes 0.02: 0.021 / 1.2 = 0.0175 ends at the floor.
    void zoomSteps_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<bool>("in");
        QTest::addColumn<double>("expected");
        QTest::newRow("in from 1") << 1.0 << true << 1.2;
        QTest::newRow("out from 1") << 1.0 << false << 1.0 / 1.2;
        QTest::newRow("in from 0.833 snaps") << 1.0 / 1.2 << true << 1.0;
        QTest::newRow("0.9 itself stays") << 0.75 << true << 0.9;
        QTest::newRow("1.1 lands above") << 1.1 / 1.2 << true << 1.1;
        QTest::newRow("floor") << 0.021 << false << 0.02;
        QTest::newRow("no upper limit") << 500.0 << true << 600.0;
    }
    void zoomSteps()
    {
        QFETCH(double, from);
        QFETCH(bool, in);
        QFETCH(double, expected);
        QVERIFY(qAbs(ovSceneBase::steppedZoom(from, in) - expected) < 1e-9);
    }

    void wheelZoomKeepsPointAndStops()
    {
        ovImage img(cv::Mat(500, 1000, CV_8UC1, cv::Scalar(90)), QStringLiteral("a"));
        Stage stage;
        stage.scene.slotSetProcessingImage(&img);
        // The fit is limited by the width: 800 / 1000 = 0.8.
        QCOMPARE(stage.scene.zoom(), 0.8);
        const QPointF cursor(300, 200);
        // Taken before the wheel step, while the item is at (0, 75) with scale 0.8: the cursor is
        // over image point (375, 156.25).
        const QPointF imagePoint = img.existingPixmapItem()->mapFromScene(cursor);
        QSignalSpy wheelSignal(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigSceneWheelEvent);
        stage.wheel(120, cursor);
        // 0.8 x 1.2 = 0.96 lies within the snap band.
        QCOMPARE(stage.scene.zoom(), 1.0);
        // The image point under the cursor stays under it.
        const QPointF after = img.existingPixmapItem()->mapToScene(imagePoint);
        QVERIFY(QLineF(after, cursor).length() < 1e-6);
        QCOMPARE(img.scaled(), stage.scene.zoom());
        QCOMPARE(QPointF(img.scenePosX(), img.scenePosY()), img.existingPixmapItem()->pos());
        // From 1.0 the 22nd division by 1.2 falls below 0.02, so the remaining steps run against
        // the floor. They still signal, which gives 1 + 40 = 41 signals below.
        for (int i = 0; i < 40; ++i)
            stage.wheel(-120, cursor);
        QCOMPARE(stage.scene.zoom(), 0.02);
        QCOMPARE(wheelSignal.count(), 41);
        QVERIFY(img.property("ImageRescaled").toBool());
    }

    void blockedWheelStillSignals()
    {
        ovImage img(cv::Mat(500, 1000, CV_8UC1, cv::Scalar(90)), QStringLiteral("a"));
        Stage stage;
        stage.scene.slotSetProcessingImage(&img);
        // Blocked only after the image is shown, so the zoom to be preserved is the fitted 0.8.
        ovCore_ImageManager::instance()->setBlockSceneZoom(true);
        QSignalSpy wheelSignal(ovCore_ImageManager::instance(), &ovCore_ImageManager::sigSceneWheelEvent);
        stage.wheel(120);
        QCOMPARE(wheelSignal.count(), 1);
        QCOMPARE(stage.scene.zoom(), 0.8);
    }

    // For the 1000 x 500 image the second row expects (300 - 50) / 500 = 0.5, not 300 / 500 = 0.6.
    // The x offset halves the free width, (1200 - 500) / 2 = 350, while the y offsets 75 and 35
    // differ from plain centring, which would give 100 and 25.
    void fitFormula_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("pos");
        QTest::newRow("width limited") << QRectF(0, 0, 800, 600) << 0.8 << QPointF(0, 75);
        QTest::newRow("height limited") << QRectF(0, 0, 1200, 300) << 0.5 << QPointF(350, 35);
    }
    void fitFormula()
    {
        QFETCH(QRectF, rect);
        QFETCH(double, zoom);
        QFETCH(QPointF, pos);
        ovImage img(cv::Mat(500, 1000, CV_8UC1, cv::Scalar(90)), QStringLiteral("a"));
        Stage stage(rect);
        stage.scene.slotSetProcessingImage(&img);
        QCOMPARE(stage.scene.zoom(), zoom);
        QCOMPARE(img.existingPixmapItem()->scale(), zoom);
        QCOMPARE(img.existingPixmapItem()->pos(), pos);
        QCOMPARE(QPointF(img.scenePosX(), img.scenePosY()), pos);
    }

    // With _bUpdateSceneSize false the image is not fitted: a stored position and scale are used
    // as they are, and an image without a stored position is centred.
    void storedPositionOrCentre()
    {
        ovImage stored(cv::Mat(100, 200, CV_8UC1, cv::Scalar(90)), QStringLiteral("s"));
        stored.setProperty("_bUpdateSceneSize", false);
        stored.setScenePos(12, 34);
        stored.setScaled(2.0);
        ovImage centred(cv::Mat(100, 200, CV_8UC1, cv::Scalar(90)), QStringLiteral("c"));
        centred.setProperty("_bUpdateSceneSize", false);
        Stage stage;
        stage.scene.slotSetProcessingImage(&stored);
        QCOMPARE(stored.existingPixmapItem()->pos(), QPointF(12, 34));
        QCOMPARE(stored.existingPixmapItem()->scale(), 2.0);
        stage.scene.slotSetProcessingImage(&centred);
        // The centre comes from the view's frame, not from the 800 x 600 scene rectangle; 100 and
        // 50 are half the unscaled image.
        const QRectF frame = stage.view.frameRect();
        QCOMPARE(centred.existingPixmapItem()->pos(),
                 QPointF(frame.width() * 0.5 - 100, frame.height() * 0.5 - 50));
    }

    void sameImageKeepsZoom()
    {
        ovImage img(cv::Mat(500, 1000, CV_8UC1, cv::Scalar(90)), QStringLiteral("a"));
        Stage stage;
        stage.scene.slotSetProcessingImage(&img);
        stage.wheel(120);
        const QPointF pos = img.existingPixmapItem()->pos();
        // Even with the flag set, passing the image already shown does not refit it to 0.8; the
        // 1.0 reached by the wheel stays.
        img.setProperty("_bUpdateSceneSize", true);
        stage.scene.slotSetProcessingImage(&img);
        QCOMPARE(img.existingPixmapItem()->pos(), pos);
        QCOMPARE(img.existingPixmapItem()->scale(), 1.0);
    }

    void fixedViewAcrossImages()
    {
        ovImage a(cv::Mat(500, 1000, CV_8UC1, cv::Scalar(90)), QStringLiteral("a"));
        ovImage b(cv::Mat(300, 300, CV_16UC1, cv::Scalar(900)), QStringLiteral("b"));
        Stage stage;
        stage.scene.slotSetProcessingImage(&a);
        stage.scene.setZoom(2.0, QPointF(100, 50));
        stage.scene.setFixedView(true);
        // With the fixed view on, a wheel step updates the kept scale and position: 2.0 x 1.2 =
        // 2.4.
        stage.wheel(120, QPointF(10, 10));
        const double fixedScale = stage.scene.property("FixedView_Scale").toDouble();
        const QPointF fixedPos = stage.scene.property("FixedView_Position").toPointF();
        QVERIFY(qAbs(fixedScale - 2.4) < 1e-9);
        QCOMPARE(fixedPos, a.existingPixmapItem()->pos());
        stage.scene.slotSetProcessingImage(&b);
        QVERIFY(qAbs(b.existingPixmapItem()->scale() - 2.4) < 1e-9);
        QCOMPARE(b.existingPixmapItem()->pos(), fixedPos);
        // A resize refits through the fixed view as well.
        stage.scene.setSceneRectFromView(QRect(0, 0, 400, 400));
        QCOMPARE(b.existingPixmapItem()->pos(), fixedPos);
    }

    // Without an image the zoom commands leave the zoom at 1.0, and setFixedView does not even
    // create its property.
    void zoomCommandsWithoutImage()
    {
        Stage stage;
        stage.scene.zoomIn();
        stage.scene.zoomOut();
        stage.scene.zoomToActualSize();
        stage.scene.setFixedView(true);
        QCOMPARE(stage.scene.zoom(), 1.0);
        QVERIFY(!stage.scene.property("FixedView").isValid());
    }
};

OV_TEST_MAIN(tst_SceneBase)
#include "tst_scenebase.moc"
