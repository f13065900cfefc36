// One of each line, ruler, arrow, angle, rectangle, gauge and text tool drawn with the pointer on
// an image and the scene rendered offscreen: every tool shows where it was drawn and its labels
// carry their values. The picture is written as PNG (into MTOOLS_RENDER_OUT as well when that is
// set, for looking at it).

#include "ovTestSupport.h"

#include "mtoolsTestTools.h"

#include "mtools/ovMT_Angle2Lines.h"
#include "mtools/ovMT_Angle3Points.h"
#include "mtools/ovMT_Arrow.h"
#include "mtools/ovMT_ArrowHorizontal.h"
#include "mtools/ovMT_ArrowVertical.h"
#include "mtools/ovMT_Line.h"
#include "mtools/ovMT_LineHorizontal.h"
#include "mtools/ovMT_LineVertical.h"
#include "mtools/ovMT_ParaLine.h"
#include "mtools/ovMT_Rectangle.h"
#include "mtools/ovMT_RulerHorizontal.h"
#include "mtools/ovMT_RulerVertical.h"
#include "mtools/ovMT_Text.h"

#include <QImage>

using mtoolsTest::greenNear;
using mtoolsTest::Pointer;

class tst_MToolsRenderLines : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        mtoolsTest::setUpFramework();
        QApplication::setDoubleClickInterval(60);
    }
    void cleanupTestCase() { mtoolsTest::tearDownFramework(); }

    void oneOfEachTool()
    {
        cv::Mat pixels(480, 640, CV_8UC1, cv::Scalar(60));
        // A bright bar under the selected line, so that its profile shows a section.
        pixels(cv::Rect(90, 20, 40, 60)).setTo(200);
        ovImage* image = ovCore_ImageManager::instance()->newImageFromMat(pixels, QStringLiteral("lines"), QString());
        ovCore_ImageManager::instance()->setProcessingImage(image, true);
        QVERIFY(image->setCalibration(QStringLiteral("micrometer"), 2.0, 5.0, false));
        ovSceneProcessingBase* scene = mtoolsTest::scene();
        Pointer pointer(image);
        auto draw = [](int typeId) { return mtoolsTest::startDrawing(typeId, 1); };

        auto* line = qobject_cast<ovMT_Line*>(draw(ovMT_Line::kTypeId));
        pointer.drag(QPointF(40, 50), QPointF(180, 50));
        draw(ovMT_LineVertical::kTypeId);
        pointer.drag(QPointF(250, 30), QPointF(250, 130));
        draw(ovMT_LineHorizontal::kTypeId);
        pointer.drag(QPointF(290, 40), QPointF(400, 40));
        draw(ovMT_RulerVertical::kTypeId);
        pointer.drag(QPointF(440, 60), QPointF(440, 120));
        draw(ovMT_RulerHorizontal::kTypeId);
        pointer.drag(QPointF(480, 100), QPointF(600, 100));
        draw(ovMT_Arrow::kTypeId);
        pointer.drag(QPointF(40, 200), QPointF(140, 160));
        draw(ovMT_ArrowVertical::kTypeId);
        pointer.drag(QPointF(200, 260), QPointF(200, 180));
        draw(ovMT_ArrowHorizontal::kTypeId);
        pointer.drag(QPointF(330, 250), QPointF(250, 250));
        draw(ovMT_Angle3Points::kTypeId);
        pointer.click(QPointF(500, 200));
        pointer.click(QPointF(400, 250));
        pointer.click(QPointF(520, 280));
        draw(ovMT_Angle2Lines::kTypeId);
        pointer.drag(QPointF(40, 300), QPointF(160, 300));
        pointer.drag(QPointF(40, 320), QPointF(120, 440));
        draw(ovMT_Rectangle::kTypeId);
        pointer.drag(QPointF(220, 320), QPointF(330, 400));
        draw(ovMT_ParaLine::kTypeId);
        pointer.drag(QPointF(380, 340), QPointF(500, 420));
        draw(ovMT_Text::kTypeId);
        pointer.click(QPointF(540, 420));

        QCOMPARE(image->measurementTools().size(), 13);
        for (ovMTBase* tool : image->measurementTools())
            QVERIFY2(tool->isFinished(), qPrintable(tool->typeName()));
        QVERIFY(!scene->isDrawing());

        // The first line selected and pressed shows its profile.
        line->setSelected(true);
        pointer.press(QPointF(60, 50));
        pointer.release(QPointF(60, 50));
        QVERIFY(!line->profileGraph().isEmpty());
        QCOMPARE(line->sectionLines().size(), 1);

        QImage picture;
        QVERIFY(mtoolsTest::renderScene(scene, QStringLiteral("mtools-lines.png"), &picture));
        QCOMPARE(picture.size(), QSize(640, 480));

        QVERIFY(greenNear(picture, QPointF(60, 50)));   // line
        QVERIFY(greenNear(picture, QPointF(250, 80)));  // vertical line
        QVERIFY(greenNear(picture, QPointF(350, 40)));  // horizontal line
        QVERIFY(greenNear(picture, QPointF(440, 90)));  // vertical ruler
        QVERIFY(greenNear(picture, QPointF(540, 100))); // horizontal ruler
        QVERIFY(greenNear(picture, QPointF(90, 180)));  // arrow
        QVERIFY(greenNear(picture, QPointF(200, 220))); // vertical arrow
        QVERIFY(greenNear(picture, QPointF(290, 250))); // horizontal arrow
        QVERIFY(greenNear(picture, QPointF(450, 225))); // angle leg
        QVERIFY(greenNear(picture, QPointF(100, 300))); // first line of the two-lines angle
        QVERIFY(greenNear(picture, QPointF(275, 320))); // rectangle top
        QVERIFY(greenNear(picture, QPointF(440, 340))); // first segment of the gauge
        QVERIFY(greenNear(picture, QPointF(440, 420))); // chord of the gauge ends on the second
        QVERIFY(!greenNear(picture, QPointF(620, 300), 3));
        // The profile is drawn in cyan under the selected line.
        const QColor under = picture.pixelColor(QPoint(110, 90));
        QVERIFY2(under.blue() > 110 && under.green() > 110 && under.red() < 60, qPrintable(under.name()));

        // Labels in the calibrated unit: 2 pixels are 5 micrometres.
        QCOMPARE(line->lengthLabel()->toPlainText(), QStringLiteral("350.0 um"));
        for (ovMTBase* tool : image->measurementTools())
            for (ovTextItem_Annotation* label : tool->annotations())
                QVERIFY2(QRectF(-40, -40, 720, 560)
                             .contains(label->mapToItem(image->existingPixmapItem(), label->boundingRect().center())),
                         qPrintable(tool->typeName()));
    }
};

OV_TEST_MAIN(tst_MToolsRenderLines)
#include "tst_mtoolsrenderlines.moc"
