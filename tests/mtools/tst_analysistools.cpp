// The tools that look at the pixels or measure a ratio, drawn in the processing scene: the
// automatic rectangle fitting a disc, and the filling-ratio tool with its file attributes.

#include "ovTestSupport.h"

#include "mtoolsTestTools.h"

#include "core/ovCore_MTManager.h"
#include "image/ovImage_Wheel.h"
#include "mtbase/ovMTParaDlg.h"
#include "mtbase/ovMTPoint.h"
#include "mtbase/ovTextItem_Annotation.h"
#include "mtools/ovMTPara_RectAuto.h"
#include "mtools/ovMT_FillingRatio.h"
#include "mtools/ovMT_FitPoints.h"
#include "mtools/ovMT_LED.h"
#include "mtools/ovMT_PinGame.h"
#include "mtools/ovMT_PolygonWheelROI.h"
#include "mtools/ovMT_RectAuto.h"

#include "mtools/ovMT_Rectangle.h"
#include <QSpinBox>

#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QSignalSpy>

#include <memory>

using mtoolsTest::near;
using mtoolsTest::Pointer;
using mtoolsTest::startDrawing;

// Each test draws its tool with pointer events in image coordinates on a freshly shown image, then
// checks geometry and results. Several also send the tool through its XML element or the factory's
// copy, to see what survives.
class tst_AnalysisTools : public QObject
{
    Q_OBJECT

    ovImage* m_image = nullptr;

    // Without the environment variable this does nothing, so a normal run writes no pictures. The
    // pending events are handled first so that the window is grabbed with its latest state.
    void shot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("ORVI_TOOLS_SHOTS");
        if (folder.isEmpty())
            return;
        QCoreApplication::processEvents();
        mtoolsTest::framework()->grab().save(QDir(folder).filePath(name));
    }

    // A finished rectangle at (x, y) of size w x h.
    ovMT_Rectangle* selectedBox(double x, double y, double w, double h)
    {
        Pointer pointer(m_image);
        // The tool must be started before the drag, because the press of the drag sets its first
        // corner.
        auto* box = startDrawing<ovMT_Rectangle>();
        pointer.drag(QPointF(x, y), QPointF(x + w, y + h));
        return box;
    }

    // The old selection is cleared first, as a tool drawn just before may still be selected. The
    // count is checked through the manager, whose selection the arranger tests rely on. A failing
    // QCOMPARE leaves only this helper; the calling test is marked as failed but runs on.
    void selectOnly(const QList<ovMTBase*>& tools)
    {
        mtoolsTest::scene()->clearSelection();
        for (ovMTBase* tool : tools)
            tool->setSelected(true);
        QCOMPARE(ovCore_ImageManager::instance()->selectedMTs().size(), tools.size());
    }

private slots:
    // The framework is built once for all tests, while the images change with each test.
    void initTestCase() { mtoolsTest::setUpFramework(); }
    void cleanupTestCase() { mtoolsTest::tearDownFramework(); }
    void init()
    {
        cv::Mat image(400, 500, CV_8UC1, cv::Scalar(50));
        // The disc covers x from 140 to 260 and y from 120 to 240, with grey 190 on a ground of
        // 50. The fitting tests take their expected numbers from this.
        cv::circle(image, cv::Point(200, 180), 60, cv::Scalar(190), cv::FILLED, cv::LINE_AA);
        m_image = ovCore_ImageManager::instance()->newImageFromMat(image, QStringLiteral("disc"), QString());
        ovCore_ImageManager::instance()->setProcessingImage(m_image, true);
    }
    void cleanup() { mtoolsTest::removeAllImages(); }

    void autoRectangleFitsDisc()
    {
        Pointer pointer(m_image);
        auto* tool = startDrawing<ovMT_RectAuto>();
        QVERIFY(tool);
        // The box encloses the disc with at least 30 pixels to spare, so the fit has to come from
        // the pixels and not from the box.
        pointer.drag(QPointF(110, 90), QPointF(300, 280));
        QVERIFY(tool->isFinished());
        QCOMPARE(tool->points().size(), 5);
        QVERIFY(!tool->rotationHandle());
        // The right and bottom edges are expected one past the last disc pixel, at 261 and 241.
        // Two pixels of tolerance allow for the smoothed rim.
        const QRectF fitted = tool->outlineInParent().boundingRect();
        QVERIFY2(std::fabs(fitted.left() - 140) <= 2 && std::fabs(fitted.top() - 120) <= 2 &&
                     std::fabs(fitted.right() - 261) <= 2 && std::fabs(fitted.bottom() - 241) <= 2,
                 qPrintable(QStringLiteral("%1 %2 %3 %4")
                                .arg(fitted.left())
                                .arg(fitted.top())
                                .arg(fitted.right())
                                .arg(fitted.bottom())));
        QCOMPARE(tool->pointsRectInParent(), fitted);
        // The outline is a closed polygon that repeats its first point at the end.
        QCOMPARE(tool->outlineInParent().first(), tool->outlineInParent().last());
        // The box stays the rectangle's region; width and height are the box's.
        QCOMPARE(tool->width(), 190.0);
        shot(QStringLiteral("tools-autorect.png"));

        // A box over flat ground finds nothing and keeps the last outline.
        const QPolygonF before = tool->fittedOutline();
        // The box now spans x from 360 to 550, well past the disc, which ends at 260.
        tool->translatePoints(250, 0);
        tool->fitToObject();
        QCOMPARE(tool->fittedOutline(), before);

        std::unique_ptr<ovMTBase> copy(ovCore_MTFactory::instance()->copy(*tool));
        QVERIFY(copy);
        QCOMPARE(copy->points().size(), 5);
        // The copy takes over the points but not the fitted outline, which is the result of a
        // search.
        QVERIFY(copy->outlineInParent().isEmpty());
    }

    void autoRectangleOffset()
    {
        // A threshold offset beyond the disc's grey finds nothing; the outline stays empty.
        Pointer pointer(m_image);
        auto* tool = startDrawing<ovMT_RectAuto>();
        // The offset has to be set before the drag, since the first fit takes place while the tool
        // is being drawn.
        tool->setProperty(ovMT_RectAuto::kThresholdOffset, 250);
        pointer.drag(QPointF(110, 90), QPointF(300, 280));
        QVERIFY(tool->fittedOutline().isEmpty());
        // The parameter dock's panel writes the offset and refits.
        ovMTParaDlg dock(nullptr);
        // The dock picks its panel by the type of the tool; the cast below fails if it picked
        // another one.
        dock.setMeasurementTool(tool);
        auto* panel = qobject_cast<ovMTPara_RectAuto*>(dock.panel());
        QVERIFY(panel);
        QCOMPARE(panel->thresholdOffsetBox()->value(), 250);
        QCOMPARE(panel->rangeMaxBox()->value(), 200);
        // A spin box signals only a changed value. Going from 250 to 0 is such a change, and it
        // reaches the tool without a further call.
        panel->thresholdOffsetBox()->setValue(0);
        QCOMPARE(tool->property(ovMT_RectAuto::kThresholdOffset).toInt(), 0);
        QVERIFY(!tool->fittedOutline().isEmpty());
    }

    void fillingRatioDrawn()
    {
        Pointer pointer(m_image);
        auto* tool = startDrawing<ovMT_FillingRatio>();
        QVERIFY(tool);
        // The spy is connected before the drag so that a signal sent too early, after the base
        // line alone, would be counted as well.
        QSignalSpy finished(tool, &ovMTBase::sigDrawingFinished);
        pointer.drag(QPointF(100, 300), QPointF(300, 300));
        // The drag has set the two ends of the base line, but its length stays 0 until the first
        // level point is placed.
        QCOMPARE(tool->baseLength(), 0.0);
        // The foot of this point on the base line is (200, 300), 100 pixels from the start of a
        // line of 200, hence 50 %. The label's anchor is halfway between start and foot, at x =
        // 150.
        pointer.click(QPointF(200, 250));
        QCOMPARE(finished.count(), 1);
        QVERIFY(tool->isFinished());
        QCOMPARE(tool->baseLength(), 200.0);
        QCOMPARE(tool->ratioLabels().size(), 1);
        tool->setPrecision(2);
        // The text is written again after the change of precision, so that it shows two decimals.
        tool->updateInfoText();
        QCOMPARE(tool->ratioLabels().first()->toPlainText(), QStringLiteral("50.00%"));
        QVERIFY(near(tool->ratioLabels().first()->anchor(), QPointF(150, 300)));
        shot(QStringLiteral("tools-fillingratio.png"));

        std::unique_ptr<ovMTBase> back(mtoolsTest::readBack(tool));
        auto* read = qobject_cast<ovMT_FillingRatio*>(back.get());
        QVERIFY(read);
        QCOMPARE(read->points().size(), 3);
        QCOMPARE(read->ratioLabels().size(), 1);
        // Points 0 and 1 are the ends of the base line, so the first level point has index 2.
        QVERIFY(std::fabs(read->ratioAt(2) - 50.0) < 1e-9);
    }

    void fillingRatioClickWithoutDrag()
    {
        Pointer pointer(m_image);
        auto* tool = startDrawing<ovMT_FillingRatio>();
        pointer.click(QPointF(100, 100));
        QCOMPARE(tool->points().size(), 2);
        // A press and release on one spot gives a base line of 100 pixels to the right, so it has
        // a length to divide by.
        QVERIFY(near(tool->points().at(1)->pos() - tool->points().at(0)->pos(), QPointF(100, 0)));
        // A foot beyond the end of the base line gives more than 100 %, one before the start
        // its distance from the start.
        pointer.click(QPointF(100 + 150 - tool->pos().x(), 130));
        QVERIFY(std::fabs(tool->ratioAt(2) - 150.0) < 1e-9);
        // The foot is 30 pixels before the start, which gives 30 % and no negative value. The 20
        // pixels across the line do not count.
        tool->points().at(2)->setPos(tool->points().at(0)->pos() + QPointF(-30, 20));
        QVERIFY(std::fabs(tool->ratioAt(2) - 30.0) < 1e-9);
    }

    // The text holds the number of points, then x and y of each, with an underscore after every
    // number. The first two points are the base line and each further one gets a label, so the
    // labels number two fewer than the points.
    void fillingRatioFiles_data()
    {
        QTest::addColumn<QString>("points");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("labels");
        QTest::newRow("none") << QString() << 0 << 0;
        QTest::newRow("zero") << QStringLiteral("0_") << 0 << 0;
        QTest::newRow("base line only") << QStringLiteral("2_0_0_100_0_") << 2 << 0;
        QTest::newRow("two levels") << QStringLiteral("4_0_0_100_0_25_9_80_-3_") << 4 << 2;
        // Five points are announced but three pairs follow: the pairs that are there are read, and
        // the count is not trusted.
        QTest::newRow("short of pairs") << QStringLiteral("5_0_0_100_0_25_9_") << 3 << 1;
        // Both ends are (5, 5), so the ratio has no length to divide by. The loop in the test
        // checks that neither "nan" nor "inf" gets into the label.
        QTest::newRow("zero-length base") << QStringLiteral("3_5_5_5_5_9_9_") << 3 << 1;
    }

    void fillingRatioFiles()
    {
        QFETCH(QString, points);
        QFETCH(int, count);
        QFETCH(int, labels);
        // The tool comes straight from the factory and is not in a scene, so the unique_ptr is its
        // sole owner.
        std::unique_ptr<ovMTBase> tool(mtoolsTest::readFrom(ovMT_FillingRatio::kTypeId, QStringLiteral("MT"),
                                                            {{QStringLiteral("Points"), points}}));
        auto* ratio = qobject_cast<ovMT_FillingRatio*>(tool.get());
        QVERIFY(ratio);
        QCOMPARE(ratio->points().size(), count);
        QCOMPARE(ratio->ratioLabels().size(), labels);
        for (ovTextItem_Annotation* label : ratio->ratioLabels())
            QVERIFY(!label->toPlainText().contains(QStringLiteral("nan")) &&
                    !label->toPlainText().contains(QStringLiteral("inf")));
    }

    void arrangerDistributes()
    {
        ovMT_Rectangle* a = selectedBox(200, 30, 20, 40);
        ovMT_Rectangle* b = selectedBox(10, 100, 20, 40);
        ovMT_Rectangle* c = selectedBox(50, 200, 20, 40);
        selectOnly({a, b, c});
        ovCore_MTManager::instance()->setReferenceMT(nullptr);
        // The boxes are taken by position, not in the order of selection: b, c, a. They span 10 to
        // 220, which leaves 210 - 60 = 150 for two gaps of 75, so c starts at 10 + 20 + 75 = 105.
        // The outer two stay.
        ovCore_MTManager::instance()->slotMTDistributeHorizontally();
        QCOMPARE(b->pointsRectInParent().left(), 10.0);
        QCOMPARE(c->pointsRectInParent().left(), 105.0);
        QCOMPARE(a->pointsRectInParent().left(), 200.0);
        // Vertically: tops 30, 100, 200 and heights 40, span 210, gap (210 - 120) / 2 = 45.
        ovCore_MTManager::instance()->slotMTDistributeVertically();
        // From top to bottom the order is a, b, c, so now b is the one that moves: 30 + 40 + 45 =
        // 115.
        QCOMPARE(b->pointsRectInParent().top(), 115.0);
        QCOMPARE(a->pointsRectInParent().top(), 30.0);
        shot(QStringLiteral("tools-arranger-distributed.png"));
    }

    void arrangerAlignsToReference()
    {
        ovMT_Rectangle* a = selectedBox(40, 30, 50, 40);
        ovMT_Rectangle* b = selectedBox(150, 120, 80, 30);
        selectOnly({a, b});
        ovCore_MTManager* manager = ovCore_MTManager::instance();
        // The reference b spans x from 150 to 230 and y from 120 to 150. It sets the target for
        // the steps below and does not move itself.
        manager->setReferenceMT(b);
        manager->slotMTAlignLeft();
        QCOMPARE(a->pointsRectInParent().left(), 150.0);
        QCOMPARE(b->pointsRectInParent().left(), 150.0);
        manager->slotMTAlignBottom();
        QCOMPARE(a->pointsRectInParent().bottom(), 150.0);
        // Until here a has kept its own 50 x 40; this step gives it the width and height of the
        // reference.
        manager->slotMTSetSameSize();
        QVERIFY(near(QPointF(a->width(), a->height()), QPointF(80, 30)));
        QCOMPARE(manager->getReferenceMTRect(), b->pointsRectInParent());

        // The reference tool is deleted: the arranger falls back to the first selected tool
        // instead of using the deleted one.
        QPointer<ovMTBase> guard(b);
        ovCore_ImageManager::instance()->deleteMeasurementTool(b);
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(manager->getReferenceMT(), static_cast<ovMTBase*>(a));
        // With nothing selected there is no tool left to fall back to, so the result is null and
        // the rectangle empty.
        a->setSelected(false);
        QCOMPARE(manager->getReferenceMT(), static_cast<ovMTBase*>(nullptr));
        QCOMPARE(manager->getReferenceMTRect(), QRectF());
    }

    void arrangerIgnoresFlatReference()
    {
        ovMT_Rectangle* a = selectedBox(40, 30, 50, 40);
        ovMT_Rectangle* b = selectedBox(150, 120, 80, 30);
        selectOnly({a, b});
        // A vertical line of a reference: the box squeezed to no width.
        for (int corner : {1, 2})
            b->points().at(corner)->setPos(b->points().at(0)->x(), b->points().at(corner)->y());
        QCOMPARE(b->pointsRectInParent().width(), 0.0);
        ovCore_MTManager::instance()->setReferenceMT(b);
        const QRectF before = a->pointsRectInParent();
        ovCore_MTManager::instance()->slotMTAlignLeft();
        ovCore_MTManager::instance()->slotMTSetSameSize();
        // Both steps must leave the other box alone. Taking over the size would have squeezed it
        // to no width as well.
        QCOMPARE(a->pointsRectInParent(), before);
    }

    void usageTexts_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("flagsText");
        QTest::addColumn<QString>("namesText");
        QTest::newRow("none") << 0 << QString() << QString();
        // This bit has no text in either list, so alone it gives the same result as no flag.
        QTest::newRow("0x40 alone") << 0x40 << QString() << QString();
        QTest::newRow("mask and grouping") << (0x8 | 0x80) << QStringLiteral("Mask3 Grouping1 ")
                                           << QStringLiteral("'Segmented Area as Void''Void Results Grouping'");
        // The combined value 0x31 carries no order of its own; the sequence of the texts comes
        // from the functions. The strings are compared exactly, spaces included.
        QTest::newRow("order") << (0x20 | 0x1 | 0x10) << QStringLiteral("Tool1 Tool2 Tool4 ")
                               << QStringLiteral("'Image Alignment' 'Void Inspection' 'PCB Inspection' ");
    }

    void usageTexts()
    {
        QFETCH(int, flags);
        QFETCH(QString, flagsText);
        QFETCH(QString, namesText);
        QCOMPARE(ovCore_MTManager::usageFlagsText(flags), flagsText);
        QCOMPARE(ovCore_MTManager::usageNamesText(flags), namesText);
    }

    void wheelPolygonFlaws()
    {
        cv::Mat pixels(400, 500, CV_8UC1, cv::Scalar(50));
        // The disc has about 452 pixels. Its centre lies on the slanted side of the triangle drawn
        // below, from (260, 260) back to (80, 80), so roughly half of it is inside. The bounds of
        // 150 and 460 for the flaw area allow for that.
        cv::circle(pixels, cv::Point(150, 150), 12, cv::Scalar(200), cv::FILLED);
        cv::circle(pixels, cv::Point(350, 150), 12, cv::Scalar(200), cv::FILLED);
        m_image = ovCore_ImageManager::instance()->newImageFromMat(pixels, QStringLiteral("wheel"), QString());
        ovCore_ImageManager::instance()->setProcessingImage(m_image, true);
        Pointer pointer(m_image);
        auto* tool = startDrawing<ovMT_PolygonWheelROI>();
        QVERIFY(tool);
        pointer.click(QPointF(80, 80));
        pointer.click(QPointF(260, 80));
        // The double click sets the last corner and closes the polygon. Its two presses count as
        // one corner: three points are read back further down.
        pointer.doubleClick(QPointF(260, 260));
        QVERIFY(tool->isFinished());
        QSignalSpy changed(tool, &ovMT_PolygonWheelROI::sigDefectChanged);
        // Without the preview nothing is searched.
        tool->setThresholds(20, 255);
        QCOMPARE(changed.count(), 0);
        tool->setDefectPreview(true);
        // Switching the preview on runs one search, with the thresholds set before.
        QCOMPARE(changed.count(), 1);
        QVERIFY(tool->roiArea() > 0);
        QVERIFY2(tool->defectArea() > 150 && tool->defectArea() < 460, qPrintable(QString::number(tool->defectArea())));
        const cv::Mat mask = tool->defectMaskInImage(pixels.size());
        // OpenCV takes row before column here; the two are equal for this point.
        QCOMPARE(int(mask.at<uchar>(150, 150)), 255);
        // The second disc is just as bright but lies outside the polygon, so it may not appear in
        // the mask.
        QCOMPARE(cv::countNonZero(mask(cv::Rect(300, 100, 100, 100))), 0);
        shot(QStringLiteral("tools-wheelpolygon.png"));

        std::unique_ptr<ovMTBase> back(mtoolsTest::readBack(tool));
        auto* read = qobject_cast<ovMT_PolygonWheelROI*>(back.get());
        QVERIFY(read);
        QVERIFY(read->defectPreview());
        QCOMPARE(read->thresholdLower(), 20);
        QCOMPARE(read->polygonInParent().size(), 3);
        // The settings are stored, the result is not: the tool read back has not searched an
        // image.
        QCOMPARE(read->defectArea(), 0);

        // A polygon touching the image's top border is out of range; results stay.
        const int before = tool->defectArea();
        // The upper corners move from y = 80 to y = 0, onto the border. The new filter size would
        // call for another search, yet neither the area nor the signal count changes.
        tool->translatePoints(0, -80);
        tool->setGaussian(5);
        QCOMPARE(tool->defectArea(), before);
        QCOMPARE(changed.count(), 1);
    }

    // The preview tints every pixel where a flaw could show: flaws red, the rest black, both at
    // the chosen alpha; the edge band and the outside stay clear. On a wheel image in wheel mode
    // 1 the bright metal stays clear as well.
    void wheelPolygonOverlay()
    {
        cv::Mat pixels(300, 300, CV_8UC1, cv::Scalar(60));
        cv::circle(pixels, cv::Point(100, 100), 8, cv::Scalar(200), cv::FILLED);
        // Bright metal, wider than the edge band around it.
        cv::rectangle(pixels, cv::Rect(150, 60, 60, 80), cv::Scalar(255), cv::FILLED);
        // Wheel mode belongs to this image class, so the image is created directly and registered
        // with the manager by hand.
        auto* wheel = new ovImage_Wheel(pixels, QStringLiteral("wheel"));
        ovCore_ImageManager::instance()->registerImage(wheel);
        ovCore_ImageManager::instance()->setProcessingImage(wheel, true);
        m_image = wheel;
        Pointer pointer(m_image);
        auto* tool = startDrawing<ovMT_PolygonWheelROI>();
        QVERIFY(tool);
        pointer.click(QPointF(40, 40));
        pointer.click(QPointF(250, 40));
        pointer.click(QPointF(250, 200));
        pointer.doubleClick(QPointF(40, 200));
        QVERIFY(tool->isFinished());
        tool->setDefectTransparent(90);
        tool->setDefectPreview(true);
        QImage overlay = tool->defectOverlay();
        QVERIFY(!overlay.isNull());
        // The overlay covers only the polygon's bounding box. Its top left corner, in image
        // coordinates, has to be subtracted: with the corner at (40, 40), image pixel (100, 100)
        // is overlay pixel (60, 60).
        const QPoint origin = tool->mapToParent(tool->pointsBoundingRect().topLeft()).toPoint();
        // The overlay is captured by reference, so the same lambda reads the new picture after the
        // assignment further down.
        auto at = [&overlay, origin](int x, int y) { return overlay.pixelColor(x - origin.x(), y - origin.y()); };
        QCOMPARE(at(100, 100), QColor(255, 0, 0, 90));
        QCOMPARE(at(70, 170), QColor(0, 0, 0, 90));
        // Off the wheel mode the metal is tinted like any other pixel of the region.
        QCOMPARE(at(180, 100).alpha(), 90);

        wheel->setWheelMode(1);
        tool->setDefectTransparent(90);
        // The QImage taken earlier is a value and does not follow the tool, so it has to be
        // fetched again after the mode change.
        overlay = tool->defectOverlay();
        QCOMPARE(at(180, 100).alpha(), 0);
        QCOMPARE(at(70, 170), QColor(0, 0, 0, 90));
        QCOMPARE(at(100, 100), QColor(255, 0, 0, 90));
    }

    // Baking a transform moves the points by it (into the parent's coordinates) and then sets
    // its inverse on the item, combined as asked.
    void wheelPolygonBakesATransform()
    {
        std::unique_ptr<ovMTBase> tool(
            mtoolsTest::readFrom(ovMT_PolygonWheelROI::kTypeId, QStringLiteral("MT"),
                                 {{QStringLiteral("PolygonPoints"), QStringLiteral("3_10_10_50_10_30_40_")}}));
        auto* wheel = qobject_cast<ovMT_PolygonWheelROI*>(tool.get());
        QVERIFY(wheel);
        auto positions = [wheel] {
            QList<QPointF> list;
            for (ovMTPoint* point : wheel->points())
                list << point->pos();
            return list;
        };
        const QList<QPointF> before = positions();
        const QTransform shift = QTransform::fromTranslate(5, -3);
        // The first point goes from (10, 10) to (15, 7), and the inverse on the item moves it back
        // by (-5, 3). The polygon therefore looks unmoved although its points have changed.
        wheel->bakeTransform(shift, false);
        QCOMPARE(wheel->transform(), shift.inverted());
        QList<QPointF> after = positions();
        QCOMPARE(after.size(), before.size());
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(after.at(i), before.at(i) + QPointF(5, -3));

        // Combined: the item's own transform comes back as it was.
        wheel->setTransform(QTransform());
        // The item's transform was reset, but the points keep the first shift. The first one goes
        // from (15, 7) to (30, 14), which is why the expected value adds the shift before
        // doubling.
        wheel->bakeTransform(QTransform().scale(2, 2), true);
        QVERIFY(wheel->transform().isIdentity());
        for (int i = 0; i < before.size(); ++i)
            QCOMPARE(positions().at(i), (before.at(i) + QPointF(5, -3)) * 2);
    }

    void wheelPolygonMissingParameters()
    {
        std::unique_ptr<ovMTBase> tool(
            mtoolsTest::readFrom(ovMT_PolygonWheelROI::kTypeId, QStringLiteral("MT"),
                                 {{QStringLiteral("PolygonPoints"), QStringLiteral("3_10_10_50_10_30_40_")},
                                  {QStringLiteral("Gaussian"), QStringLiteral("7")}}));
        auto* wheel = qobject_cast<ovMT_PolygonWheelROI*>(tool.get());
        QVERIFY(wheel);
        // Only the attribute present in the element gets its value. The absent ones end up as 0 or
        // false.
        QCOMPARE(wheel->gaussian(), 7);
        QCOMPARE(wheel->thresholdUpper(), 0);
        QCOMPARE(wheel->defectTransparent(), 0);
        QVERIFY(!wheel->defectPreview());
    }

    void ledFrame()
    {
        Pointer pointer(m_image);
        auto* led = startDrawing<ovMT_LED>();
        QVERIFY(led);
        pointer.drag(QPointF(100, 100), QPointF(160, 130));
        QVERIFY(led->isFinished());
        // The last four points, from index 7 on, are the corners of the frame around the body.
        QCOMPARE(led->points().size(), 11);
        const QList<QPointF> frame = mtoolsTest::positions(led).mid(7);
        // The body covers (100, 100) to (160, 130). The frame lies 20 pixels outside it on the
        // left and right and 10 pixels above and below.
        const QList<QPointF> expected{{80, 90}, {180, 90}, {180, 140}, {80, 140}};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(near(led->mapToParent(frame.at(i)), expected.at(i)), qPrintable(QString::number(i)));
        QCOMPARE(led->cornerRect(), QRectF(80, 90, 100, 50));
        // This is the area of the body, 60 x 30, without the frame.
        QCOMPARE(led->results().value(QStringLiteral("Area")), 1800.0);
        shot(QStringLiteral("tools-led.png"));

        // Dragging a frame corner carries its two neighbours; the body stays.
        led->setSelected(true);
        // The corner goes 20 pixels right and down while the opposite one stays at (80, 90), so
        // the frame grows from 100 x 50 to 120 x 70. The tool was selected first so that its
        // corner can be grabbed.
        pointer.drag(QPointF(180, 140), QPointF(200, 160));
        QCOMPARE(led->cornerRect(), QRectF(80, 90, 120, 70));
        QCOMPARE(led->width(), 60.0);
        QCOMPARE(led->height(), 30.0);

        std::unique_ptr<ovMTBase> back(mtoolsTest::readBack(led));
        auto* read = qobject_cast<ovMT_LED*>(back.get());
        QVERIFY(read);
        QCOMPARE(read->cornerRect(), led->cornerRect());
        QCOMPARE(read->width(), 60.0);

        std::unique_ptr<ovMTBase> copy(ovCore_MTFactory::instance()->copy(*led));
        auto* twin = qobject_cast<ovMT_LED*>(copy.get());
        QVERIFY(twin);
        QCOMPARE(twin->points().size(), 11);
        QCOMPARE(twin->cornerRect(), led->cornerRect());
    }

    void ledClickWithoutDrag()
    {
        Pointer pointer(m_image);
        auto* led = startDrawing<ovMT_LED>();
        pointer.click(QPointF(100, 100));
        QVERIFY(led->isFinished());
        // Without a drag the body gets a size of its own, 200 x 100, instead of none.
        QCOMPARE(led->width(), 200.0);
        QCOMPARE(led->height(), 100.0);
        // No move while drawing: the frame stays on the click and has no size.
        QCOMPARE(led->cornerRect().size(), QSizeF(0, 0));
    }

    void fitPoints_data()
    {
        QTest::addColumn<QList<QPointF>>("clicks");
        QTest::addColumn<QPointF>("end0");
        QTest::addColumn<QPointF>("end1");
        QTest::addColumn<double>("angle");
        // Image y grows downwards, so a line that falls to the right on screen has the angle 135
        // and not 45.
        QTest::newRow("diagonal") << QList<QPointF>{{100, 100}, {150, 150}, {200, 200}} << QPointF(100, 100)
                                  << QPointF(200, 200) << 135.0;
        QTest::newRow("horizontal") << QList<QPointF>{{100, 120}, {180, 120}, {300, 120}} << QPointF(100, 120)
                                    << QPointF(300, 120) << 0.0;
        // Two points are enough for a line. They are clicked from bottom to top while the ends are
        // listed from top to bottom; the test accepts either order.
        QTest::newRow("vertical") << QList<QPointF>{{60, 300}, {60, 100}} << QPointF(60, 100) << QPointF(60, 300)
                                  << 90.0;
    }

    void fitPoints()
    {
        QFETCH(QList<QPointF>, clicks);
        QFETCH(QPointF, end0);
        QFETCH(QPointF, end1);
        QFETCH(double, angle);
        Pointer pointer(m_image);
        auto* tool = startDrawing<ovMT_FitPoints>();
        QVERIFY(tool);
        for (int i = 0; i < clicks.size() - 1; ++i)
            pointer.click(clicks.at(i));
        pointer.doubleClick(clicks.last());
        QVERIFY(tool->isFinished());
        // Points 0 and 1 are the ends of the fitted line. They are in tool coordinates and must be
        // mapped before they can be compared with the clicks.
        const QPointF a = tool->mapToParent(tool->points().at(0)->pos());
        const QPointF b = tool->mapToParent(tool->points().at(1)->pos());
        QVERIFY2((near(a, end0, 0.05) && near(b, end1, 0.05)) || (near(a, end1, 0.05) && near(b, end0, 0.05)),
                 qPrintable(QStringLiteral("%1,%2 %3,%4").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y())));
        QVERIFY(std::fabs(tool->angle() - angle) < 0.05);
        shot(QStringLiteral("tools-fitpoints.png"));

        // The clicked points are stored and give the same line back.
        std::unique_ptr<ovMTBase> back(mtoolsTest::readBack(tool));
        auto* read = qobject_cast<ovMT_FitPoints*>(back.get());
        QVERIFY(read);
        QCOMPARE(read->points().size(), tool->points().size());
        QVERIFY(std::fabs(read->angle() - tool->angle()) < 1e-6);
    }

    void pinGame()
    {
        // The board stands at (400, 50) with 500 x 800 pixels: an image that holds it.
        m_image = ovCore_ImageManager::instance()->newImageFromMat(cv::Mat(900, 1000, CV_8UC1, cv::Scalar(60)),
                                                                   QStringLiteral("game"), QString());
        ovCore_ImageManager::instance()->setProcessingImage(m_image, true);
        Pointer pointer(m_image);
        auto* game = startDrawing<ovMT_PinGame>();
        QVERIFY(game);
        pointer.click(QPointF(10, 10));
        QVERIFY(game->isFinished());
        QVERIFY(game->isRunning());
        // The board goes to its fixed place, whatever point was clicked.
        QCOMPARE(game->points().at(0)->pos(), QPointF(400, 50));
        QCOMPARE(game->wheelCentre(), QPointF(650, 300));
        QCOMPARE(game->levels().size(), ovMT_PinGame::kLevels);
        QCOMPARE(game->levels().at(13).pinsToShoot, 19);
        QCOMPARE(game->level(), 1);
        QCOMPARE(game->wheelPins().size(), 3);
        QCOMPARE(game->waitingPins().size(), 6);
        // The tests call the game's slots themselves to move it step by step. Qt timers fire only
        // while events are handled, so no step of their own comes in between.
        game->slotUpdateRotation();
        // Odd levels turn counter-clockwise on screen.
        QVERIFY(std::fabs(game->wheelPins().at(1).angle - 121.6) < 1e-9);
        QCOMPARE(game->waitingPins().first().number, 6);

        // Two shots into the same place: the second touches the first and the level restarts.
        auto shoot = [game] {
            game->slotStartPinning();
            for (int i = 0; i < 200 && game->message().isEmpty(); ++i)
            {
                const int before = game->wheelPins().size();
                game->slotUpdateStandBy();
                if (game->wheelPins().size() != before)
                    break;
            }
        };
        shoot();
        QCOMPARE(game->wheelPins().size(), 4);
        // The wheel has not turned since the first shot, so this pin arrives exactly where the
        // other one sits.
        shoot();
        QCOMPARE(game->message(), QStringLiteral("Faild, Will be start after 1 Seconds"));
        QVERIFY(ovMT_PinGame::isPaused());
        shot(QStringLiteral("tools-pingame.png"));
        // The restart comes by itself after a pause. The macro keeps handling events meanwhile,
        // and the long limit is for slow machines.
        QTRY_VERIFY_WITH_TIMEOUT(game->message().isEmpty(), 30000);
        QCOMPARE(game->level(), 1);
        QCOMPARE(game->waitingPins().size(), 6);

        // Six shots with the wheel turned on between them win the level.
        // The wheel turns until the place under the hub is clear before each shot.
        auto turnClear = [game] {
            // At 1.6 degrees a step, 400 steps make 640 degrees, more than a full turn, so a free
            // place comes by if there is one.
            for (int i = 0; i < 400; ++i)
            {
                game->slotUpdateRotation();
                bool clear = true;
                // Shots land at (650, 500), 200 pixels straight below the wheel's centre. A pin
                // within 60 pixels of that place counts as in the way.
                for (const ovPinGamePin& pin : game->wheelPins())
                    clear = clear && std::hypot(pin.x - 650, pin.y - 500) > 60;
                if (clear)
                    return;
            }
        };
        for (int k = 0; k < 6; ++k)
        {
            turnClear();
            shoot();
        }
        QVERIFY2(game->waitingPins().isEmpty(), qPrintable(game->message()));
        // The last shot does not announce the win; the next turn of the wheel does.
        game->slotUpdateRotation();
        QCOMPARE(game->message(), QStringLiteral("Congratulations, Next level will be start after 1 Seconds"));
        // Both conditions are awaited together, so the checks below start when the new level is
        // set up and its message is gone.
        QTRY_VERIFY_WITH_TIMEOUT(game->level() == 2 && game->message().isEmpty(), 30000);
        QCOMPARE(game->wheelPins().size(), 5);
        const double before = game->wheelPins().first().angle;
        game->slotUpdateRotation();
        // Even levels turn the other way.
        QVERIFY(game->wheelPins().first().angle < before);
    }

    void pinGameFromFile()
    {
        std::unique_ptr<ovMTBase> tool(mtoolsTest::readFrom(ovMT_PinGame::kTypeId, QStringLiteral("MT"), {}));
        auto* game = qobject_cast<ovMT_PinGame*>(tool.get());
        QVERIFY(game);
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setButton(Qt::LeftButton);
        press.setButtons(Qt::LeftButton);
        // The game is not in a scene, so the press is handed to it directly. A game read from a
        // file answers with a message and does not start.
        game->mousePressEvent(&press);
        QCOMPARE(game->message(), QStringLiteral("Disabled, please add a new one"));
        QVERIFY(!game->isRunning());
    }
};

OV_TEST_MAIN(tst_AnalysisTools)
#include "tst_analysistools.moc"
