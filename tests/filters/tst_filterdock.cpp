// The image filters dock: the filter manager's buttons, the filters' parameters, the filter
// cycle on an image's own undo history (preview, apply, cancel, undo, redo) with pixels restored
// bit for bit, images switched or removed while a filter is open, and the scene helper tools.
#include "ovLogCatcher.h"
#include "ovTestSupport.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QUndoStack>

#include <opencv2/imgproc.hpp>

#include "core/ovCore_ImageManager.h"
#include "filters/imaging/ovFilterOps.h"
#include "filters/ovFilterManager.h"
#include "filters/ovFilters.h"
#include "filters/ovHelperTools.h"
#include "filters/ovWidget_ImageProcessing.h"
#include "image/ovImage.h"
#include "mtbase/ovMTPoint.h"

namespace {
// Keeps the order of the buttons it is given, so comparing the result with a fixed list checks
// their sequence as well as their presence.
QStringList names(const QList<ovFilterButton*>& buttons)
{
    QStringList list;
    for (ovFilterButton* b : buttons)
        list << b->name();
    return list;
}

// The seed is fixed, so two calls with the same size and type give identical pixels. The upper
// bound of the fill is exclusive: 16-bit values lie in 100..3999 and 8-bit values in 100..249.
cv::Mat noisy(int rows, int cols, int type)
{
    cv::Mat m(rows, cols, type);
    cv::RNG rng(7);
    rng.fill(m, cv::RNG::UNIFORM, 100, CV_MAT_DEPTH(type) == CV_16U ? 4000 : 250);
    return m;
}
} // namespace

// Each test, and each data row of a test, runs between its own init and cleanup, so it starts with
// a new panel. The image manager is a singleton that outlives the panel, which is why images added
// here have to be taken out of it again after each run.
class tst_filterdock : public QObject
{
    Q_OBJECT
private:
    ovWidget_ImageProcessing* panel = nullptr;
    // Images that cleanup still has to remove from the manager. A test that removes one itself
    // must take it off this list first, or cleanup would hand the manager a deleted pointer.
    QList<ovImage*> images;

    // Registers the image with the manager, then makes it the current one in both the manager and
    // the panel. Calling it again while a filter is open is therefore how a test switches images.
    ovImage* addImage(const cv::Mat& pixels, const QString& name)
    {
        // Copying a cv::Mat shares its buffer, so the clone keeps the caller's pixels independent
        // and usable as the reference in later comparisons.
        auto* image = new ovImage(pixels.clone(), name);
        images << image;
        ovCore_ImageManager::instance()->addImage(image, false);
        ovCore_ImageManager::instance()->setProcessingImage(image);
        panel->slotSetProcessingImage(image);
        return image;
    }
    // Gives null for a name the manager does not know; the lookup is case-sensitive.
    ovFilterButton* button(const QString& name) const
    {
        ovFilter_ParaBase* p = panel->filterManager()->filterByName(name);
        return p ? p->button() : nullptr;
    }
    // Opens the filter by way of its button, as a user would. The cast gives null both when no
    // filter opened and when the open one has another type, so a single QVERIFY on the result
    // covers the two cases.
    template <typename T> T* openPanel(const QString& name)
    {
        panel->openFilterOf(button(name));
        return qobject_cast<T*>(panel->openFilter());
    }

private slots:
    void init()
    {
        panel = new ovWidget_ImageProcessing();
        panel->show();
    }
    // QtTest calls this even after a failed check, so an early return from a test leaves no images
    // behind. The panel is deleted last because it must still be alive to react to the removals.
    void cleanup()
    {
        // The manager announces each removal (the panel lets go of the image) and deletes it.
        for (ovImage* image : qAsConst(images))
            ovCore_ImageManager::instance()->slotRemoveVImage(image);
        images.clear();
        delete panel;
    }

    // Pixels held but not drawn (floating point, 16-bit colour): no filter of the dock opens on
    // them; each says so and leaves them as they are.
    void heldPixelsAreLeftUnchanged_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("float") << int(CV_32FC1);
        QTest::newRow("float colour") << int(CV_32FC3);
        QTest::newRow("16-bit colour") << int(CV_16UC3);
        QTest::newRow("16-bit colour with alpha") << int(CV_16UC4);
    }
    void heldPixelsAreLeftUnchanged()
    {
        QFETCH(int, type);
        cv::Mat pixels(60, 80, type);
        // The upper bound is exclusive, so floating-point pixels fall in 0..1 and 16-bit ones in
        // 0..65534. Scalar::all fills the four scalar entries, which the alpha row needs.
        cv::randu(pixels, cv::Scalar::all(0), cv::Scalar::all(CV_MAT_DEPTH(type) == CV_16U ? 65535 : 1));
        ovImage* image = addImage(pixels, QStringLiteral("held"));
        ovFilterManager* manager = panel->filterManager();
        // Groups 0 and 1 hold 8 and 5 buttons, together the 13 panels of the manager, so no filter
        // is left out of this loop.
        for (const int group : {0, 1})
            for (ovFilterButton* b : manager->buttonsOfGroup(group))
            {
                // One catcher per button keeps the messages of one attempt apart from those of the
                // next.
                ovLogCatcher log;
                panel->openFilterOf(b);
                QVERIFY2(log.has(QStringLiteral("The filter \"%1\" works on 8- and 16-bit grey and 8-bit colour "
                                                "pixels: held is left unchanged (%2).")
                                     .arg(b->name(), image->heldNote()),
                                 2),
                         qPrintable(log.texts.join(QLatin1Char('|'))));
                QVERIFY(!panel->openFilter());
                QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
                // Equal pixels alone would not rule out a step that changed nothing; the empty
                // stack shows that none was pushed.
                QCOMPARE(image->undoStack()->count(), 0);
            }
    }

    void managerListsFiltersByGroupAndName()
    {
        ovFilterManager* manager = panel->filterManager();
        // The two lists below have to add up to this number: 5 in group 1 and 8 in group 0.
        QCOMPARE(manager->panels().size(), 13);
        QCOMPARE(names(manager->buttonsOfGroup(1)),
                 QStringList({"Crop", "Rescale", "Straighten", "Rotation", "Conversion"}));
        QCOMPARE(names(manager->buttonsOfGroup(0)),
                 QStringList({"Edge Detection", "Gaussian", "Invert", "Contrast", "Sharpen", "Threshold",
                              "Auto Contrast", "LocalThresholding"}));
        QVERIFY(manager->buttonsOfGroup(2).isEmpty());
        // The same name in lower case is not found, and an unknown name gives a null command
        // instead of some default filter.
        QVERIFY(manager->filterByName(QStringLiteral("Edge Detection")));
        QVERIFY(!manager->filterByName(QStringLiteral("edge detection")));
        QVERIFY(!manager->createCommand(QStringLiteral("Blur")));
        // Without an image every button shows the built-in picture with its filter.
        for (ovFilter_ParaBase* p : manager->panels())
            QVERIFY2(!p->button()->icon().isNull(), qPrintable(p->name()));
        // A filter that is not interactive takes effect as soon as it is opened, while an
        // interactive one keeps a pending command until Apply or Cancel.
        QCOMPARE(manager->filterByName(QStringLiteral("Invert"))->interactive(), false);
        QCOMPARE(manager->filterByName(QStringLiteral("Crop"))->interactive(), true);
    }

    void commandParameters()
    {
        ovFilter_CmdGaussian gaussian;
        // Even values go up to the next odd one, 4 to 5 and 0 to 1, because a Gaussian kernel
        // needs an odd size with a middle pixel.
        gaussian.setParameters(4, 4, 4);
        QCOMPARE(gaussian.width, 5);
        QCOMPARE(gaussian.sigma, 5);
        gaussian.setParameters(0, 0, 0);
        QCOMPARE(gaussian.width, 1);
        QCOMPARE(gaussian.sigma, 1);

        ovFilter_CmdRescale rescale;
        // Zero and negative sizes are raised to 1, so a rescale always has at least one pixel to
        // produce.
        rescale.setParameters(0, -3, 1);
        QCOMPARE(rescale.width, 1);
        QCOMPARE(rescale.height, 1);

        // Crop clamps to the image; a rectangle wholly outside gives nothing.
        ovFilter_CmdCrop crop;
        crop.setSourceImage(noisy(100, 200, CV_8UC1));
        // Columns 150..249 are asked for but the image ends at 199, which leaves 50 columns over
        // the full 100 rows.
        crop.setRect(150, 0, 100, 100);
        crop.redo();
        QCOMPARE(crop.resultImage().size(), cv::Size(50, 100));
        // A negative corner moves the rectangle instead of shrinking it: x goes from -20 to 0 and
        // the width stays 50, where cutting off the outside part would leave 30.
        crop.setRect(-20, 5, 50, 50);
        crop.redo();
        QCOMPARE(crop.resultImage().size(), cv::Size(50, 50));
        // Mat::at takes the row first, so the source pixel at (5, 0) is y = 5, x = 0, the corner
        // of the moved rectangle.
        QCOMPARE(int(crop.resultImage().at<uchar>(0, 0)), int(crop.sourceImage().at<uchar>(5, 0)));
        ovFilter_CmdCrop outside;
        // A new command has no result from an earlier redo, so the empty matrix below can only
        // come from this rectangle.
        outside.setSourceImage(noisy(100, 200, CV_8UC1));
        outside.setRect(300, 0, 10, 10);
        outside.redo();
        QVERIFY(outside.resultImage().empty());
    }

    void rotationButtonsAndBox()
    {
        addImage(noisy(30, 60, CV_8UC1), QStringLiteral("board"));
        auto* rotation = openPanel<ovFilter_ParaRotation>(QStringLiteral("Rotation"));
        QVERIFY(rotation);
        // The pointer is kept across the clicks below, so the panel has to update its pending
        // command in place instead of replacing it.
        auto* command = static_cast<ovFilter_CmdRotation*>(panel->pendingCommand());
        rotation->btn_clock->click();
        // The command counts its angle counterclockwise and the box shows it clockwise, so one
        // clockwise click gives 360 - 90 = 270 in the command and 90 in the box.
        QCOMPARE(command->angle, 270);
        QCOMPARE(rotation->spin_angle->value(), 90);
        QCOMPARE(command->resultImage().rows, 60); // a quarter turn, no interpolation
        // Each counterclockwise click adds 90. From 270 that gives 360, which is kept as it is and
        // not turned into 0; the next click would give 450 and wraps to 90.
        for (int expected : {360, 90, 180})
        {
            rotation->btn_aclock->click();
            QCOMPARE(command->angle, expected);
        }
        // The box wraps -30 to 330, and the command gets the counterclockwise equivalent, 360 -
        // 330 = 30.
        rotation->spin_angle->setValue(-30);
        QCOMPARE(command->angle, 30);
        QCOMPARE(rotation->spin_angle->value(), 330);
    }

    void thresholdStartsFromTheSourceRange_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("lo");
        QTest::addColumn<int>("hi");
        QTest::addColumn<int>("start");
        // The start is the middle of the range of the pixels: (100 + 4000) / 2 = 2050.
        QTest::newRow("16-bit 100..4000") << CV_16UC1 << 100 << 4000 << 2050;
        QTest::newRow("16-bit 0..4000") << CV_16UC1 << 0 << 4000 << 2000;
        // The true middle would be 1250; the expected 1500 is what results when the negative lower
        // end counts as 0.
        QTest::newRow("signed -500..3000") << CV_16SC1 << -500 << 3000 << 1500;
        // With 8 bits the start is fixed at 128 and does not follow the pixels, whose middle would
        // be 105.
        QTest::newRow("8-bit") << CV_8UC1 << 10 << 200 << 128;
    }

    void thresholdStartsFromTheSourceRange()
    {
        QFETCH(int, type);
        QFETCH(int, lo);
        QFETCH(int, hi);
        QFETCH(int, start);
        cv::Mat m(4, 4, type, cv::Scalar(lo));
        m.setTo(cv::Scalar(lo));
        // Four of the sixteen pixels get the upper value, so both ends of the range are really
        // present in the image.
        m(cv::Rect(0, 0, 2, 2)).setTo(cv::Scalar(hi));
        addImage(m, QStringLiteral("board"));
        auto* threshold = openPanel<ovFilter_ParaThreshold>(QStringLiteral("Threshold"));
        QVERIFY(threshold);
        // The slider and the pending command are checked separately: a start value shown but not
        // passed on would threshold with something else.
        QCOMPARE(threshold->slider_threshold->value(), start);
        auto* command = static_cast<ovFilter_CmdThreshold*>(panel->pendingCommand());
        QCOMPARE(int(command->threshold), start);
    }

    void applyCancelUndoRedoRestorePixels()
    {
        const cv::Mat pixels = noisy(120, 160, CV_16UC1);
        ovImage* image = addImage(pixels, QStringLiteral("board"));
        auto* gaussian = openPanel<ovFilter_ParaGaussian>(QStringLiteral("Gaussian"));
        QVERIFY(gaussian);
        // The two buttons have a double role. While a filter is open they read Apply and Cancel;
        // otherwise they step through the undo history of the image and name the step concerned.
        QCOMPARE(panel->redoButton()->text(), QStringLiteral("Apply"));
        gaussian->slider_size->setValue(7);
        QVERIFY(!ovTest::sameMat(image->originalMat(), pixels)); // the preview is on the image
        panel->undoButton()->click();                            // Cancel
        QVERIFY(!panel->pendingCommand());
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
        QCOMPARE(panel->undoButton()->text(), QStringLiteral("Undo"));
        QVERIFY(!panel->undoButton()->isEnabled());

        gaussian = openPanel<ovFilter_ParaGaussian>(QStringLiteral("Gaussian"));
        // The reset also matters for the next line: a slider set to the value it already holds
        // emits no valueChanged, so a leftover 7 would start no preview.
        QCOMPARE(gaussian->slider_size->value(), 3); // reset when it was hidden
        gaussian->slider_size->setValue(7);
        panel->redoButton()->click(); // Apply
        cv::Mat expected;
        // Blurred once from the untouched pixels. If Apply worked on top of the preview, the image
        // would be blurred twice and differ from this.
        cv::GaussianBlur(pixels, expected, cv::Size(7, 7), 3, 0);
        QVERIFY(ovTest::sameMat(image->originalMat(), expected));
        QCOMPARE(panel->undoButton()->text(), QStringLiteral("Undo 'Gaussian'"));
        QVERIFY(panel->undoButton()->isEnabled());
        QCOMPARE(panel->redoButton()->text(), QStringLiteral("Redo"));
        QVERIFY(!panel->redoButton()->isEnabled());

        panel->undoButton()->click();
        // A blur cannot be computed backwards, so an exact match means that the original pixels
        // were kept for the step.
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
        QCOMPARE(panel->redoButton()->text(), QStringLiteral("Redo 'Gaussian'"));
        QVERIFY(!panel->undoButton()->isEnabled());
        panel->redoButton()->click();
        QVERIFY(ovTest::sameMat(image->originalMat(), expected));
    }

    void instantFiltersAndStepsThatGiveNothing()
    {
        const cv::Mat pixels = (cv::Mat_<ushort>(2, 2) << 1000, 2500, 3000, 1500);
        ovImage* image = addImage(pixels, QStringLiteral("board"));
        panel->openFilterOf(button(QStringLiteral("Invert"))); // applied at once
        QVERIFY(!panel->pendingCommand());
        // Inversion mirrors within the range of the image itself, 1000..3000: 1000 becomes 1000 +
        // 3000 - 1000 = 3000 and 2500 becomes 1500. The full 16-bit range is not used.
        QCOMPARE(int(image->originalMat().at<ushort>(0, 0)), 3000);
        QCOMPARE(int(image->originalMat().at<ushort>(0, 1)), 1500);
        QCOMPARE(panel->undoButton()->text(), QStringLiteral("Undo 'Invert'"));

        // A conversion without a chosen target is not a step, and the image keeps its pixels.
        const cv::Mat before = image->originalMat().clone();
        QVERIFY(openPanel<ovFilter_ParaConvert>(QStringLiteral("Conversion")));
        panel->redoButton()->click();
        QVERIFY(ovTest::sameMat(image->originalMat(), before));
        // The one step is still the Invert from above, so applying the empty conversion pushed
        // nothing.
        QCOMPARE(image->undoStack()->count(), 1);

        // The 16-bit edges are computed on Apply only; the image keeps its pixels until then.
        auto* edges = openPanel<ovFilter_ParaEdgeDetection>(QStringLiteral("Edge Detection"));
        // isVisibleTo asks whether the box would show if its panel did, so the answer does not
        // depend on whether the window is on screen.
        QVERIFY(edges->cb_kernelSize->isVisibleTo(edges));
        edges->slider_linking->setValue(80);
        QVERIFY(ovTest::sameMat(image->originalMat(), before));
        panel->redoButton()->click();
        QCOMPARE(image->undoStack()->count(), 2);
        QCOMPARE(image->originalMat().type(), CV_16UC1);
    }

    void localThresholdingAppliesItsOwnRadiusUntilUpdate()
    {
        const cv::Mat pixels = noisy(60, 80, CV_8UC1);
        ovImage* image = addImage(pixels, QStringLiteral("board"));
        auto* local = openPanel<ovFilter_ParaLocalThresholding>(QStringLiteral("LocalThresholding"));
        QVERIFY(local);
        // The box shows 5, but applying without an update uses radius 15, so the reference below
        // is computed with 15 and not with the box value.
        QCOMPARE(local->spinBox->value(), 5);
        panel->redoButton()->click();
        cv::Mat expected;
        // The reference comes from the same operation the dock is built on, so this covers the
        // path from panel to image; the operation itself is checked by brute force in
        // tst_filterops.cpp.
        QCOMPARE(ovFilterOps::localThreshold(pixels, expected, 15), ovFilterOps::Status::Ok);
        QVERIFY(ovTest::sameMat(image->originalMat(), expected));
    }

    void cropFromTypedValues()
    {
        const cv::Mat pixels = noisy(100, 400, CV_8UC1);
        ovImage* image = addImage(pixels, QStringLiteral("board"));
        auto* crop = openPanel<ovFilter_ParaCrop>(QStringLiteral("Crop"));
        QVERIFY(crop);
        // x is typed first because the width limit follows from it: 400 columns less 200 leaves
        // 200.
        crop->spin_x->setValue(200);
        crop->spin_y->setValue(10);
        crop->spin_height->setValue(50);
        crop->spin_width->setValue(300); // too wide for x = 200 on 400 columns
        QCOMPARE(crop->spin_width->value(), 200.0);
        // The frame on the image has to follow the boxes, including the shortened width, or the
        // user would see another area than the one cropped.
        QCOMPARE(crop->cropTool()->rect(), QRectF(200, 10, 200, 50));
        panel->redoButton()->click();
        QCOMPARE(image->originalMat().size(), cv::Size(200, 50));
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels(cv::Rect(200, 10, 200, 50))));
        panel->undoButton()->click();
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
    }

    void switchingOrRemovingImagesWithAFilterOpen()
    {
        const cv::Mat a = noisy(50, 50, CV_8UC1), b = noisy(40, 60, CV_8UC1) / 2;
        ovImage* imageA = addImage(a, QStringLiteral("A"));
        auto* gaussian = openPanel<ovFilter_ParaGaussian>(QStringLiteral("Gaussian"));
        gaussian->slider_size->setValue(9);
        QVERIFY(!ovTest::sameMat(imageA->originalMat(), a));
        // Switching with a filter open acts as Cancel: the preview is taken off A, nothing carries
        // over to B, and the buttons now serve the undo stack of B.
        ovImage* imageB = addImage(b, QStringLiteral("B"));
        QVERIFY(!panel->pendingCommand());
        QVERIFY(ovTest::sameMat(imageA->originalMat(), a));
        QVERIFY(ovTest::sameMat(imageB->originalMat(), b));
        QCOMPARE(panel->boundStack(), imageB->undoStack());

        openPanel<ovFilter_ParaGaussian>(QStringLiteral("Gaussian"))->slider_size->setValue(5);
        images.removeOne(imageB);
        ovCore_ImageManager::instance()->slotRemoveVImage(imageB);
        QVERIFY(!panel->pendingCommand());
        // A is still in the manager, yet the panel does not fall back to it; it stays without an
        // image until it is given one.
        QVERIFY(!panel->image());
        QVERIFY(!panel->undoButton()->isEnabled());
        panel->undoButton()->click(); // nothing bound: nothing happens
        panel->openFilterOf(button(QStringLiteral("Invert")));
        QVERIFY(!panel->pendingCommand());
    }

    void cropToolGestures()
    {
        QGraphicsScene scene;
        auto* pixmapItem = scene.addPixmap(QPixmap(900, 600));
        ovImage* image = addImage(cv::Mat(600, 900, CV_8UC1, cv::Scalar(0)), QStringLiteral("board"));
        Q_UNUSED(image);
        ovHelper_ToolCrop tool;
        QSignalSpy spy(&tool, &ovHelper_ToolCrop::sigRectChanged);
        tool.setParentItem(pixmapItem);
        // The spy is connected before the tool gets its parent, because that is when the starting
        // rectangle is set; it must be announced exactly once.
        QCOMPARE(spy.count(), 1);
        // The starting frame is the middle third of the image in each direction: 900 / 3 = 300 and
        // 600 / 3 = 200.
        QCOMPARE(tool.rect(), QRectF(300, 200, 300, 200));
        // The very first click moves the top-left corner, even next to the bottom-right one.
        tool.pressAt(QPointF(590, 390));
        QCOMPARE(tool.rect().topLeft(), QPointF(590, 390));
        tool.pressAt(QPointF(100, 100));
        // A drag spans a new rectangle from the pressed point to the pointer, which is first
        // clamped to the image. (-50, 700) becomes (0, 600), and with (100, 100) that gives x
        // 0..100 and y 100..600.
        tool.dragTo(QPointF(-50, 700));
        QCOMPARE(tool.rect(), QRectF(0, 100, 100, 500));
        tool.setRect(QRectF(100, 100, 300, 200));
        tool.pressAt(QPointF(100, 100));
        tool.pressAt(QPointF(380, 290)); // nearer the bottom-right corner
        // The corner at (400, 300) moves to (380, 290) while the top-left one stays, so the size
        // is 280 by 190.
        QCOMPARE(tool.rect(), QRectF(100, 100, 280, 190));
        tool.pressAt(QPointF(120, 110));
        QCOMPARE(tool.rect().topLeft(), QPointF(120, 110));
        tool.setParentItem(nullptr);
    }

    void rescaleFrameAndGrid()
    {
        QGraphicsScene scene;
        auto* pixmapItem = scene.addPixmap(QPixmap(1000, 800));
        ovHelper_ToolRescale tool;
        QSignalSpy spy(&tool, &ovHelper_ToolRescale::sigSizeChanged);
        tool.setParentItem(pixmapItem);
        // The frame starts at half the image in each direction.
        QCOMPARE(tool.size(), QSizeF(500, 400));
        QCOMPARE(spy.count(), 1);
        QList<QPointF> handles;
        for (ovMTPoint* p : tool.points())
            handles << p->pos();
        // The handles run clockwise from the top-left corner. The top and left edges have none in
        // their middle, since the frame grows only to the right and downwards.
        QCOMPARE(handles, QList<QPointF>({{0, 0}, {500, 0}, {500, 200}, {500, 400}, {250, 400}, {0, 400}}));
        QCOMPARE(tool.canvas().size(), QSizeF(1000, 800));
        tool.setSize(QSizeF(1200, 400));
        // The canvas takes the larger of image and frame in each direction: 1200 from the frame,
        // 800 from the image.
        QCOMPARE(tool.canvas().size(), QSizeF(1200, 800));
        // The bounding rectangle adds 20 on each side of the canvas: 1200 + 40 by 800 + 40.
        QCOMPARE(tool.boundingRect(), QRectF(-20, -20, 1240, 840));
        // An edge handle uses one coordinate only. Here y = 123 is ignored and the height stays
        // 400; the bottom edge likewise ignores x.
        tool.dragHandle(ovHelper_ToolRescale::RightEdge, QPointF(700, 123));
        QCOMPARE(tool.size(), QSizeF(700, 400));
        tool.dragHandle(ovHelper_ToolRescale::BottomEdge, QPointF(5, 300));
        QCOMPARE(tool.size(), QSizeF(700, 300));
        tool.dragHandle(ovHelper_ToolRescale::Corner, QPointF(640, 480));
        QCOMPARE(tool.size(), QSizeF(640, 480));
        // The top-left handle is the fixed origin of the frame, so dragging it changes nothing.
        tool.dragHandle(ovHelper_ToolRescale::TopLeft, QPointF(10, 10));
        QCOMPARE(tool.size(), QSizeF(640, 480));
        // A graphics item deletes its children, and this tool is a local variable, so it leaves
        // its parent before both go out of scope.
        tool.setParentItem(nullptr);

        // Lines lie 50 apart from 0 for as long as they fall within the length, so 120 gives a
        // last line at 100.
        QCOMPARE(ovHelper_ToolStraighten::gridPositions(120), QList<double>({0, 50, 100}));
        QCOMPARE(ovHelper_ToolStraighten::gridPositions(60), QList<double>({0, 50}));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a source file,
// not in a header.
OV_TEST_MAIN(tst_filterdock)
#include "tst_filterdock.moc"
