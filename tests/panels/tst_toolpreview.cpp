// The dock's robot preview: the read-out covers every pixel (row 0 and column 0 too), the wheel
// zoom snaps to 1 and never goes below 0.02, and the pixel viewer opens only with a picture.
#include "board/panels/ovbPreview.h"
#include "ovTestSupport.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QImage>
#include <QTest>

namespace {
// Every pixel gets its own red value, 10 * x + y + 1, from 1 at the top left to 200 at (19, 9). It
// fits in eight bits and is never 0, so a read-out of 0 cannot come from the picture.
QPixmap ramp()
{
    QImage image(20, 10, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(10 * x + y + 1, 0, 0));
    return QPixmap::fromImage(image);
}

// Delivers the event straight to the scene, without a view, and returns once it is handled. A
// delta of 120 is one notch of an ordinary wheel.
void wheel(QGraphicsScene& scene, int delta, const QPointF& at)
{
    QGraphicsSceneWheelEvent event(QEvent::GraphicsSceneWheel);
    event.setDelta(delta);
    event.setScenePos(at);
    QCoreApplication::sendEvent(&scene, &event);
}

void move(QGraphicsScene& scene, const QPointF& at)
{
    QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseMove);
    event.setScenePos(at);
    event.setButtons(Qt::NoButton);
    QCoreApplication::sendEvent(&scene, &event);
}
} // namespace

class tst_ToolPreview : public QObject
{
    Q_OBJECT

private slots:
    void readOut_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QString>("shown");
        QTest::newRow("top left pixel") << QPointF(0.5, 0.5) << "1";
        // x = 3 and y = 0 give 10 * 3 + 0 + 1 = 31.
        QTest::newRow("row 0") << QPointF(3.5, 0.2) << "31";
        QTest::newRow("column 0") << QPointF(0.2, 4.5) << "5";
        QTest::newRow("inside") << QPointF(19.9, 9.9) << "200";
        // Cutting -0.5 to an integer would give column 0 and wrongly show pixel (0, 3), whose
        // value is 4.
        QTest::newRow("left of it") << QPointF(-0.5, 3) << "";
        QTest::newRow("below it") << QPointF(3, 10.5) << "";
    }
    void readOut()
    {
        QFETCH(QPointF, at);
        QFETCH(QString, shown);
        ovbPreview_ToolProperties scene;
        // The scene is as large as the picture, so the scale is 1 and scene positions equal pixel
        // positions.
        scene.setSceneRect(0, 0, 20, 10);
        scene.setPreviewPixmap(ramp());
        QCOMPARE(scene.pictureItem()->scale(), 1.0);
        move(scene, at);
        QCOMPARE(scene.readOut(), shown);

        ovPixelItemPreview viewer;
        viewer.setPicture(scene.pictureItem());
        const double s = viewer.pictureItem()->scale();
        // The viewer shows the picture at its own scale, so the position is multiplied by it to
        // hit the same pixel.
        viewer.slotMouseMoved(at * s);
        // Outside the picture the preview shows nothing, whereas the viewer shows zeros.
        const int red = shown.isEmpty() ? 0 : shown.toInt();
        QVERIFY2(viewer.readOut().startsWith(QStringLiteral("%1 0 0 (").arg(red)), qPrintable(viewer.readOut()));
    }

    void wheelZoom()
    {
        ovbPreview_ToolProperties scene;
        scene.setSceneRect(0, 0, 20, 10);
        scene.setPreviewPixmap(ramp());
        wheel(scene, -120, QPointF(10, 5));
        QCOMPARE(scene.pictureItem()->scale(), 1.0 / 1.2);
        wheel(scene, 120, QPointF(10, 5));
        QCOMPARE(scene.pictureItem()->scale(), 1.0); // snapped, not 0.9999...
        // Forty notches would bring the scale to about 0.0007; the limit of 0.02 is reached after
        // 22.
        for (int i = 0; i < 40; ++i)
            wheel(scene, -120, QPointF(10, 5));
        QCOMPARE(scene.pictureItem()->scale(), 0.02);
        // The point under the mouse stays where it was.
        scene.pictureItem()->setScale(1.0);
        scene.pictureItem()->setPos(0, 0);
        const QPointF before = scene.pictureItem()->mapFromScene(QPointF(6, 4));
        // At a scale of 1.2, keeping (6, 4) fixed means moving the picture's origin to (-1.2,
        // -0.8).
        wheel(scene, 120, QPointF(6, 4));
        const QPointF after = scene.pictureItem()->mapFromScene(QPointF(6, 4));
        QVERIFY(qAbs(before.x() - after.x()) < 1e-9 && qAbs(before.y() - after.y()) < 1e-9);
    }

    void viewerOpensOnlyWithAPicture()
    {
        ovbPreview_ToolProperties scene;
        scene.setSceneRect(0, 0, 20, 10);
        QGraphicsSceneMouseEvent click(QEvent::GraphicsSceneMouseDoubleClick);
        click.setButton(Qt::LeftButton);
        QCoreApplication::sendEvent(&scene, &click);
        QVERIFY(!scene.pixelViewer()->isVisible());
        scene.setPreviewPixmap(ramp());
        // The same event is sent again, so the picture is the only thing that differs from the
        // first attempt.
        QCoreApplication::sendEvent(&scene, &click);
        QVERIFY(scene.pixelViewer()->isVisible());
        QCOMPARE(scene.pixelViewer()->pictureItem()->pixmap().size(), QSize(20, 10));
        scene.setPreviewPixmap(QPixmap());
        QVERIFY(scene.pictureItem()->pixmap().isNull());
        // The signal is emitted from outside to stand in for the viewer scene's own close request.
        emit scene.pixelViewer()->previewScene()->sigClose();
        QVERIFY(!scene.pixelViewer()->isVisible());
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
OV_TEST_MAIN(tst_ToolPreview)
#include "tst_toolpreview.moc"
