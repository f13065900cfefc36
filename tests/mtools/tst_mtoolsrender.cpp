// One of each tool drawn with the pointer on an image and the scene rendered offscreen: every
// tool shows its outline where it was drawn and its labels carry their values. The picture is
// written as PNG (into MTOOLS_RENDER_OUT as well when that is set, for looking at it).

#include "ovTestSupport.h"

#include "mtoolsTestTools.h"

#include "mtools/ovMT_Chord.h"
#include "mtools/ovMT_Circle.h"
#include "mtools/ovMT_Circle3Points.h"
#include "mtools/ovMT_CircleCenter.h"
#include "mtools/ovMT_CircleCircle.h"
#include "mtools/ovMT_Ellipse.h"
#include "mtools/ovMT_Perpendicular.h"
#include "mtools/ovMT_Point.h"
#include "mtools/ovMT_Polygon.h"
#include "mtools/ovMT_Spline.h"
#include "mtools/ovMT_Star.h"

#include <QImage>

using mtoolsTest::greenNear;
using mtoolsTest::Pointer;

class tst_MToolsRender : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        mtoolsTest::setUpFramework();
        // Presses of the spline sent one after the other are one double click on any machine;
        // the pointer pauses where a new press is meant.
        QApplication::setDoubleClickInterval(60000);
    }
    void cleanupTestCase() { mtoolsTest::tearDownFramework(); }

    void oneOfEachTool()
    {
        ovImage* image = mtoolsTest::showImage(480, 640, 70);
        QVERIFY(image->setCalibration(QStringLiteral("micrometer"), 2.0, 5.0, false));
        ovSceneProcessingBase* scene = mtoolsTest::scene();
        Pointer pointer(image);
        auto draw = [](int typeId) { return mtoolsTest::startDrawing(typeId, 1); };

        draw(ovMT_Polygon::kTypeId);
        pointer.click(QPointF(40, 40));
        pointer.click(QPointF(150, 50));
        pointer.doubleClick(QPointF(100, 130));

        draw(ovMT_Spline::kTypeId);
        pointer.drag(QPointF(200, 60), QPointF(230, 30));
        pointer.pause();
        pointer.drag(QPointF(300, 90), QPointF(330, 120));
        pointer.pause();
        pointer.doubleClick(QPointF(380, 50));

        draw(ovMT_Star::kTypeId);
        pointer.drag(QPointF(520, 90), QPointF(520, 30));

        draw(ovMT_Circle::kTypeId);
        pointer.drag(QPointF(30, 170), QPointF(110, 250));

        draw(ovMT_Ellipse::kTypeId);
        pointer.drag(QPointF(150, 180), QPointF(270, 230));

        draw(ovMT_CircleCenter::kTypeId);
        pointer.drag(QPointF(340, 210), QPointF(380, 250));

        draw(ovMT_Circle3Points::kTypeId);
        pointer.click(QPointF(440, 210));
        pointer.click(QPointF(480, 170));
        pointer.click(QPointF(520, 210));

        draw(ovMT_Chord::kTypeId);
        pointer.drag(QPointF(560, 170), QPointF(620, 230));

        draw(ovMT_CircleCircle::kTypeId);
        for (const QPointF& p : {QPointF(30, 340), QPointF(70, 300), QPointF(110, 340), QPointF(170, 360),
                                 QPointF(200, 330), QPointF(230, 360)})
            pointer.click(p);

        draw(ovMT_Perpendicular::kTypeId);
        pointer.drag(QPointF(280, 420), QPointF(480, 400));
        pointer.click(QPointF(380, 350));
        pointer.doubleClick(QPointF(520, 450));

        draw(ovMT_Point::kTypeId);
        pointer.click(QPointF(590, 400));

        QCOMPARE(image->measurementTools().size(), 11);
        for (ovMTBase* tool : image->measurementTools())
            QVERIFY2(tool->isFinished(), qPrintable(tool->typeName()));
        QVERIFY(!scene->isDrawing());

        QImage picture;
        QVERIFY(mtoolsTest::renderScene(scene, QStringLiteral("mtools.png"), &picture));
        QCOMPARE(picture.size(), QSize(640, 480));

        // Outlines where the tools were drawn.
        QVERIFY(greenNear(picture, QPointF(95, 45)));   // polygon edge
        QVERIFY(greenNear(picture, QPointF(70, 170)));  // circle top
        QVERIFY(greenNear(picture, QPointF(210, 180))); // ellipse top
        QVERIFY(greenNear(picture, QPointF(380, 210))); // circle from its centre, right
        QVERIFY(greenNear(picture, QPointF(480, 250))); // 3-point circle bottom
        QVERIFY(greenNear(picture, QPointF(520, 30)));  // star tip
        QVERIFY(greenNear(picture, QPointF(590, 200))); // chord along the diameter
        QVERIFY(greenNear(picture, QPointF(70, 380)));  // first circle of the pair
        QVERIFY(greenNear(picture, QPointF(380, 410))); // perpendicular base line
        QVERIFY(greenNear(picture, QPointF(300, 90)));  // spline anchor
        // Nothing drawn far from every tool.
        QVERIFY(!greenNear(picture, QPointF(620, 300), 3));

        // Calibrated labels: 2 pixels are 5 micrometres.
        auto* circle = qobject_cast<ovMT_Circle*>(image->measurementTools().at(3));
        QVERIFY(circle);
        QCOMPARE(circle->radiusLabel()->toPlainText(), QStringLiteral("100.0 um"));
        auto* perpendicular = qobject_cast<ovMT_Perpendicular*>(image->measurementTools().at(9));
        QVERIFY(perpendicular);
        QVERIFY(perpendicular->distanceLabels().first()->toPlainText().contains(QStringLiteral("um,")));
        // Labels stay inside the picture, next to their tools.
        for (ovMTBase* tool : image->measurementTools())
            for (ovTextItem_Annotation* label : tool->annotations())
                QVERIFY2(QRectF(-40, -40, 720, 560)
                             .contains(label->mapToItem(image->existingPixmapItem(), label->boundingRect().center())),
                         qPrintable(tool->typeName()));
    }
};

OV_TEST_MAIN(tst_MToolsRender)
#include "tst_mtoolsrender.moc"
