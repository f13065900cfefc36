// The FILTERS tab: steps recorded with undo and redo restoring the pixels bit for bit, the script
// lines that follow them, live previews on a preview-sized source with the full result at OK, the
// comparison view, cancel, revert to the file, and images that go away.
#include "ovTestSupport.h"

#include <QAbstractSlider>
#include <QDir>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "filters/imaging/ovFilterOps.h"
#include "filters/ovIFCurves.h"
#include "filters/ovHelperTools.h"
#include "filters/ovIFPanels.h"
#include "filters/ovIFParaBase.h"
#include "filters/ovRibbon_ImageFilters.h"
#include "image/ovImage.h"
#include "base/ovSettings.h"
#include <QComboBox>
#include <QGraphicsView>

namespace {
// Name of the property on the image that holds the recorded filters as text, one line per filter
// with newlines between and none at the end.
const char* const kScript = "REM_Alignment_Script";

// The generator has a fixed seed, so the same size and type give the same pixels on each run.
// Blurring the noise makes neighbouring pixels alike, as in a picture, while leaving enough
// variation that a filter or flip shows up in a bit-for-bit comparison.
cv::Mat fixture(int rows, int cols, int type)
{
    cv::Mat m(rows, cols, type);
    cv::RNG rng(3);
    // The upper bound is exclusive: 16-bit pixels start out as 0 to 59999 and 8-bit ones as 0 to
    // 249, below the top of either type.
    rng.fill(m, cv::RNG::UNIFORM, 0, CV_MAT_DEPTH(type) == CV_16U ? 60000 : 250);
    cv::GaussianBlur(m, m, cv::Size(0, 0), 1.5);
    return m;
}
} // namespace

// Each private slot other than init and cleanup is one test, and Qt Test runs init before and
// cleanup after every one of them. A failed check returns from its test early, so cleanup has to
// cope with whatever state the test stopped in.
class tst_filtertab : public QObject
{
    Q_OBJECT
private:
    ovRibbon_ImageFilters* tab = nullptr;
    // Owned by the test, not by the tab. It has to be null whenever there is no live image,
    // because cleanup uses that to decide what to release.
    ovImage* image = nullptr;

    // Puts an in-memory image into the tab. The clone keeps the caller's matrix apart from the
    // image, so it stays a valid reference after filters have changed the image.
    void useImage(const cv::Mat& pixels)
    {
        image = new ovImage(pixels.clone(), QStringLiteral("board"));
        tab->slotSetProcessingImage(image);
    }
    // Null when no filter dialog is open. The pointer is fetched again after every opening, since
    // accept and reject end the panel's life in the dialog.
    ovIFParaBase* panel() const { return tab->parameterDialog()->parameterPanel(); }
    // Runs the pending events, so that a preview put off to the event loop has been made before
    // the pixels are compared.
    void settle() { QCoreApplication::processEvents(); }

private slots:
    void init()
    {
        // The settings object is shared by all tests and the comparison test leaves this option
        // on, so it is switched off before each tab is built.
        ovSettings::instance()->setValue(QStringLiteral("RibbonFilter_ComparisonView"), false);
        tab = new ovRibbon_ImageFilters();
    }
    void cleanup()
    {
        // The order matters: the tab lets go of the image first, then the tab is deleted, then the
        // image. Clearing the pointer afterwards keeps the next cleanup from deleting it again if
        // that test stops before it makes an image.
        if (image)
            tab->slotRemoveVImage(image);
        delete tab;
        delete image;
        image = nullptr;
    }

    void turnsAndFlipsAreSteps()
    {
        const cv::Mat pixels = fixture(200, 300, CV_16UC1);
        useImage(pixels);
        tab->slotRotateCW();
        // The fixture has 200 rows and 300 columns, so a quarter turn swaps them.
        QCOMPARE(image->originalMat().cols, 200);
        QCOMPARE(image->originalMat().rows, 300);
        tab->slotRotateACW();
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
        tab->slotFLipVertical();
        // The stack's index is the position after the last step done, so index - 1 is that step:
        // here 3 - 1 = 2, after two turns and a flip.
        QCOMPARE(tab->undoStack()->text(tab->undoStack()->index() - 1), QStringLiteral("Flip Vertical"));
        cv::Mat mirrored;
        // Flip code 1 swaps left and right. That is what "Flip Vertical" means here: a mirror
        // about the vertical axis.
        cv::flip(pixels, mirrored, 1);
        QVERIFY(ovTest::sameMat(image->originalMat(), mirrored));
        // The direct geometry steps are not in the script.
        QVERIFY(image->property(kScript).toString().isEmpty());
        // Default undo limit 10: eleven more flips leave ten steps.
        for (int i = 0; i < 11; ++i)
            tab->slotFLipHorizontal();
        // The three steps above and these eleven make 14, so the four oldest have been dropped
        // from the stack.
        QCOMPARE(tab->undoStack()->count(), 10);
    }

    void undoRedoRestoreBitExactAndKeepScriptInStep()
    {
        const cv::Mat pixels = fixture(120, 160, CV_16UC1);
        useImage(pixels);
        tab->slotGaussianBlur();
        auto* gauss = qobject_cast<ovIFPara_Gaussian*>(panel());
        QVERIFY(gauss);
        // A blur kernel must have an odd side, so a size of 4 is applied as 5 x 5, while the
        // script line keeps the 4 that was entered. The sigma of 3 is the panel's starting value.
        gauss->spin_size->setValue(4);
        tab->parameterDialog()->accept();
        cv::Mat blurred;
        cv::GaussianBlur(pixels, blurred, cv::Size(5, 5), 3, 0);
        QVERIFY(ovTest::sameMat(image->originalMat(), blurred));
        QCOMPARE(image->property(kScript).toString(), QStringLiteral("GaussianBlur 4 3"));
        QVERIFY(!panel());

        tab->slotContrast();
        auto* contrast = qobject_cast<ovIFPara_Contrast*>(panel());
        // The contrast slider counts hundredths, so 150 is a factor of 1.5; brightness is taken as
        // it stands.
        contrast->slider_contrast->setValue(150);
        contrast->slider_brightness->setValue(-20);
        tab->parameterDialog()->accept();
        cv::Mat stretched;
        // The expected pixels are computed from the blurred image, not the fixture, because each
        // filter works on the result of the step before it.
        QCOMPARE(ovFilterOps::contrast(blurred, stretched, 1.5, -20), ovFilterOps::Status::Ok);
        QVERIFY(ovTest::sameMat(image->originalMat(), stretched));
        QCOMPARE(image->property(kScript).toString(), QStringLiteral("GaussianBlur 4 3\nContrast 1.5 -20"));

        tab->slotInvertImage();
        // A filter without parameters still writes the space after its name, so the line ends in a
        // blank.
        QCOMPARE(image->property(kScript).toString(), QStringLiteral("GaussianBlur 4 3\nContrast 1.5 -20\nInvert "));

        tab->slotUndo();
        // The two undos take back Invert and then Contrast, which leaves the blur as the only step
        // done.
        tab->slotUndo();
        QVERIFY(ovTest::sameMat(image->originalMat(), blurred));
        QCOMPARE(image->property(kScript).toString(), QStringLiteral("GaussianBlur 4 3"));
        // Step 1 is Contrast. Its text changes with its state: "Undo Contrast" while it is undone,
        // and plain "Contrast" again after the redo below.
        QCOMPARE(tab->undoStack()->text(1), QStringLiteral("Undo Contrast"));
        tab->slotUndo();
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
        QVERIFY(image->property(kScript).toString().isEmpty());
        QVERIFY(!tab->findChild<QToolButton*>(QStringLiteral("tb_undo"))->isEnabled());
        tab->slotRedo();
        // Only two of the three steps are redone, so Invert is still waiting as the redo branch
        // that the flip below replaces.
        tab->slotRedo();
        QVERIFY(ovTest::sameMat(image->originalMat(), stretched));
        QCOMPARE(tab->undoStack()->text(1), QStringLiteral("Contrast"));
        QCOMPARE(image->property(kScript).toString(), QStringLiteral("GaussianBlur 4 3\nContrast 1.5 -20"));
        // A new step drops the redo branch together with its script line.
        tab->slotFLipVertical();
        // Blur, Contrast and the flip: the flip took the place of Invert. It adds no script line
        // of its own, so the text ends with Contrast.
        QCOMPARE(tab->undoStack()->count(), 3);
        QCOMPARE(image->property(kScript).toString(), QStringLiteral("GaussianBlur 4 3\nContrast 1.5 -20"));
    }

    void cancelAndEmptyResultsKeepTheImage()
    {
        const cv::Mat pixels = fixture(90, 70, CV_8UC1);
        useImage(pixels);
        tab->slotThresholding();
        // A preview is written into the image itself, not into a separate view, which is why
        // Cancel has to put the source pixels back.
        QVERIFY(!ovTest::sameMat(image->originalMat(), pixels)); // the first preview is shown
        tab->parameterDialog()->reject();
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
        QCOMPARE(tab->undoStack()->count(), 0);

        // A crop of width 0 has no result: OK acts as Cancel.
        tab->slotCropImage();
        auto* crop = qobject_cast<ovIFPara_Crop*>(panel());
        // The image is 70 columns wide, so a left edge at 70 leaves no column to keep.
        crop->spin_x->setValue(70);
        tab->parameterDialog()->accept();
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
        QCOMPARE(tab->undoStack()->count(), 0);
        QVERIFY(image->property(kScript).toString().isEmpty());

        // A crop reaching the last column and row keeps them.
        tab->slotCropImage();
        crop = qobject_cast<ovIFPara_Crop*>(panel());
        crop->spin_x->setValue(10);
        crop->spin_y->setValue(20);
        tab->parameterDialog()->accept();
        // Only the corner was entered, and the size follows from what remains: 70 - 10 = 60
        // columns and 90 - 20 = 70 rows.
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels(cv::Rect(10, 20, 60, 70))));
        tab->slotUndo();
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels));

        // The rectangle drawn on the image fills the boxes; typed boxes move the drawn rectangle,
        // cut at the image's edge while the boxes keep what was typed.
        tab->slotCropImage();
        crop = qobject_cast<ovIFPara_Crop*>(panel());
        QVERIFY(crop->cropTool());
        // Calls the slot that takes the drawn rectangle directly, which spares the test from
        // simulating mouse events.
        crop->slotRectChangedFromHelper(QRectF(5, 6, 20, 30));
        QCOMPARE(crop->spin_x->value(), 5.0);
        QCOMPARE(crop->spin_height->value(), 30.0);
        crop->spin_width->setValue(500);
        QCOMPARE(crop->spin_width->value(), 500.0);
        // From x = 5 only 65 of the 500 columns fit into a width of 70. The crop applied at OK is
        // this cut rectangle, not the numbers in the boxes.
        QCOMPARE(crop->cropTool()->rect(), QRectF(5, 6, 65, 30));
        tab->parameterDialog()->accept();
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels(cv::Rect(5, 6, 65, 30))));
    }

    void livePreviewUsesPreviewSourceAndOkTheFullImage()
    {
        const cv::Mat pixels = fixture(1500, 2400, CV_16UC1);
        useImage(pixels);
        tab->slotGaussianBlur();
        auto* gauss = qobject_cast<ovIFPara_Gaussian*>(panel());
        // Marks the slider as held, as during a mouse drag. While it is held the previews come
        // from the reduced source.
        gauss->slider_size->setSliderDown(true);
        for (int v = 10; v < 40; ++v)
            gauss->slider_size->setValue(v); // a burst of ticks
        // The events run once after the whole burst, so what must be shown is the last value, 39.
        settle();
        // The shown preview is the blur of the preview-sized source scaled up, not the full blur.
        cv::Mat small, expected, fullBlur;
        QCOMPARE(ovFilterOps::previewSource(pixels, small, ovIFParaBase::kPreviewSide), ovFilterOps::Status::Ok);
        QCOMPARE(ovFilterOps::gaussianBlur(small, expected, 39, 3), ovFilterOps::Status::Ok);
        // The small result is scaled back to the full size so that the image keeps its dimensions.
        // The interpolation must be the same as the preview's, since the comparison is bit for
        // bit.
        cv::resize(expected, expected, pixels.size(), 0, 0, cv::INTER_LINEAR);
        QVERIFY(ovTest::sameMat(image->originalMat(), expected));
        // The panel's result must never be the scaled-up preview: it is either still empty or
        // something else.
        QVERIFY(panel()->resultImage().empty() || !ovTest::sameMat(panel()->resultImage(), expected));
        gauss->slider_size->setSliderDown(false); // released: the full image
        settle();
        QCOMPARE(ovFilterOps::gaussianBlur(pixels, fullBlur, 39, 3), ovFilterOps::Status::Ok);
        QVERIFY(ovTest::sameMat(image->originalMat(), fullBlur));
        // OK right after a drag without release still applies the full filter.
        gauss->slider_size->setSliderDown(true);
        gauss->slider_size->setValue(9);
        settle();
        // The slider is still held here, so the full-size result has to be computed as part of
        // accepting.
        tab->parameterDialog()->accept();
        QCOMPARE(ovFilterOps::gaussianBlur(pixels, fullBlur, 9, 3), ovFilterOps::Status::Ok);
        QVERIFY(ovTest::sameMat(image->originalMat(), fullBlur));
        // One line for the whole session: neither the ticks of the drag nor the earlier value of
        // 39 leave anything in the script.
        QCOMPARE(image->property(kScript).toString(), QStringLiteral("GaussianBlur 9 3"));
    }

    void comparisonViewShowsHalvesButAppliesTheResult()
    {
        // An odd width shows where the split falls: 101 / 2 gives 50, so columns 0 to 49 show the
        // source and the remaining 51 show the result.
        const cv::Mat pixels = fixture(40, 101, CV_8UC1);
        useImage(pixels);
        auto* compare = tab->findChild<QToolButton*>(QStringLiteral("tb_comparison"));
        compare->click();
        QVERIFY(ovSettings::instance()->value(QStringLiteral("RibbonFilter_ComparisonView")).toBool());
        tab->slotInvertImage(); // no dialog: the pixels are the real result
        cv::Mat inverted;
        cv::bitwise_not(pixels, inverted);
        QVERIFY(ovTest::sameMat(image->originalMat(), inverted));
        // Takes the inversion back so that the blur starts from the fixture again.
        tab->slotUndo();
        tab->slotGaussianBlur();
        cv::Mat blurred;
        // The dialog opens with a preview of its starting values, size 3 and sigma 3, before any
        // control is touched.
        cv::GaussianBlur(pixels, blurred, cv::Size(3, 3), 3, 0);
        const cv::Mat shown = image->originalMat();
        QVERIFY(ovTest::sameMat(shown.colRange(0, 50), pixels.colRange(0, 50)));
        QVERIFY(ovTest::sameMat(shown.colRange(50, 101), blurred.colRange(50, 101)));
        tab->parameterDialog()->accept();
        QVERIFY(ovTest::sameMat(image->originalMat(), blurred));
    }

    void revertRestoresTheLoadedImage()
    {
        const QString path = ovTest::makeTempFolder() + QStringLiteral("/board.png");
        const cv::Mat pixels = fixture(64, 80, CV_16UC1);
        // PNG stores 16-bit grey without loss, so the pixels read back can be compared exactly
        // with the fixture.
        QVERIFY(cv::imwrite(QFile::encodeName(path).toStdString(), pixels));
        image = new ovImage(path);
        QVERIFY(image->reloadFromFile()); // as the import reads it
        tab->slotSetProcessingImage(image);
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
        tab->slotInvertImage();
        tab->slotRotateCW();
        tab->revertToFile();
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
        // Reverting empties the history as well as the script, so it cannot itself be undone.
        QCOMPARE(tab->undoStack()->count(), 0);
        QVERIFY(image->property(kScript).toString().isEmpty());
    }

    void removedImageIsLeftAlone()
    {
        const cv::Mat pixels = fixture(50, 60, CV_8UC1);
        useImage(pixels);
        tab->slotFLipVertical();
        tab->slotEdgeDetection();
        QVERIFY(tab->parameterDialog()->isVisible());
        // The image goes away while a step is recorded and a dialog is open. The tab must close
        // the dialog and forget the steps before the image is deleted, since both refer to it.
        tab->slotRemoveVImage(image);
        QVERIFY(!tab->parameterDialog()->isVisible());
        QVERIFY(!panel());
        QCOMPARE(tab->undoStack()->count(), 0);
        delete image;
        // Keeps cleanup from handing the deleted image to the tab and deleting it a second time.
        image = nullptr;
        tab->slotUndo(); // nothing left to touch
        tab->slotGaussianBlur();
        // With no image set, starting a filter opens no panel.
        QVERIFY(!panel());
    }

    void curvesPresetsMapAndRecordTheCurve()
    {
        const cv::Mat pixels = fixture(60, 80, CV_8UC1);
        useImage(pixels);
        tab->slotCurves();
        auto* curves = qobject_cast<ovIFPara_Curves*>(panel());
        QVERIFY(curves);
        ovIFItem_Curves* item = curves->item();
        QVERIFY(item->isInitialised());
        QVERIFY(!item->histogramOutline().isEmpty());
        // A fixed editor rectangle, so that the recorded numbers are known.
        item->setRect(QRectF(1, 1, 510, 400));
        item->setPreset(QStringLiteral("Negative"));
        // The text is a list of input,output pairs. Negative runs from 255 at the dark end down to
        // 0 at the bright end; Lighter adds a middle point that raises 127 to 153.
        QCOMPARE(curves->parameterText(), QStringLiteral("-0.5,255,254.5,0,"));
        item->setPreset(QStringLiteral("Lighter"));
        QCOMPARE(curves->parameterText(), QStringLiteral("-0.5,0,127,153,254.5,255,"));
        cv::Mat expected;
        // The value points have to be read before "Custom" is chosen below, because that clears
        // the points.
        QCOMPARE(ovFilterOps::curves(pixels, expected, item->valuePoints()), ovFilterOps::Status::Ok);
        QVERIFY(ovTest::sameMat(image->originalMat(), expected));
        // "Custom" removes the points and keeps the last preview and text.
        item->setPreset(QStringLiteral("Custom"));
        QVERIFY(item->controlPoints().isEmpty());
        QCOMPARE(curves->parameterText(), QStringLiteral("-0.5,0,127,153,254.5,255,"));
        tab->parameterDialog()->accept();
        QVERIFY(ovTest::sameMat(image->originalMat(), expected));
        QCOMPARE(image->property(kScript).toString(), QStringLiteral("Curves -0.5,0,127,153,254.5,255,"));
    }

    void curvesAutoOn16Bit()
    {
        cv::Mat pixels = fixture(40, 50, CV_16UC1);
        // Sets the darkest pixel to 1000 and the brightest to 3000, so the positions expected from
        // the automatic curve are known.
        cv::normalize(pixels, pixels, 1000, 3000, cv::NORM_MINMAX);
        useImage(pixels);
        tab->slotCurves();
        auto* curves = qobject_cast<ovIFPara_Curves*>(panel());
        ovIFItem_Curves* item = curves->item();
        const QRectF r = item->boundingRect();
        curves->slotAuto();
        QCOMPARE(item->controlPoints().size(), 2);
        // The editor's y grows downwards: the darkest value sits at the bottom edge, output 0, and
        // the brightest at the top edge, full output. Across, 0 to 65535 spans the width, so 1000
        // lies about 1.5 % from the left.
        QCOMPARE(item->controlPoints()[0], QPointF(r.width() * 1000 / 65535, r.height()));
        QCOMPARE(item->controlPoints()[1], QPointF(r.width() * 3000 / 65535, 0));
        double lo = 0, hi = 0;
        cv::minMaxLoc(image->originalMat(), &lo, &hi);
        QVERIFY(hi > 60000); // stretched over the full range
        tab->parameterDialog()->reject();
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
    }

    void affineTransformAndUnchangedResults()
    {
        const cv::Mat pixels = fixture(81, 101, CV_16UC1);
        useImage(pixels);
        tab->slotAffineTransformation();
        auto* affine = qobject_cast<ovIFPara_Rotate*>(panel());
        QVERIFY(affine);
        // Odd sides put the centre on a whole pixel: column 50 of 0 to 100 and row 40 of 0 to 80.
        QCOMPARE(affine->spin_centerx->value(), 50.0);
        QCOMPARE(affine->spin_centery->value(), 40.0);
        // OK before any change changes nothing and records nothing.
        tab->parameterDialog()->accept();
        QCOMPARE(tab->undoStack()->count(), 0);
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels));

        tab->slotAffineTransformation();
        affine = qobject_cast<ovIFPara_Rotate*>(panel());
        affine->btn_clock->click();
        cv::Mat turned;
        cv::rotate(pixels, turned, cv::ROTATE_90_CLOCKWISE);
        // The turn shows at once, without running the events, and swaps the image's sides.
        QVERIFY(ovTest::sameMat(image->originalMat(), turned));
        affine->spin_transx->setValue(7); // a change of a box drops the turn
        settle();
        cv::Mat shifted;
        ovFilterOps::AffineParams p;
        p.tx = 7;
        p.cx = 50;
        p.cy = 40;
        // The expected shift is computed from the untouched fixture, which proves that the quarter
        // turn was not carried over. Parameters not set here keep the struct's defaults.
        QCOMPARE(ovFilterOps::affine(pixels, shifted, p), ovFilterOps::Status::Ok);
        QVERIFY(ovTest::sameMat(image->originalMat(), shifted));
        affine->slotResetParameters();
        QVERIFY(ovTest::sameMat(image->originalMat(), pixels));
        affine->spin_angle->setValue(30);
        tab->parameterDialog()->accept();
        QCOMPARE(tab->undoStack()->count(), 1);
        // The affine line records only the filter's name, without its numbers.
        QVERIFY(image->property(kScript).toString() == QStringLiteral("Affine Transform "));
    }

    void anotherImageCancelsTheDialogAndClearsHistory()
    {
        const cv::Mat pixels = fixture(50, 60, CV_8UC1);
        useImage(pixels);
        tab->slotFLipVertical();
        tab->slotSharpen();
        auto* sharpen = qobject_cast<ovIFPara_Sharpen*>(panel());
        sharpen->slider_radius->setValue(250);
        // The slider counts tenths of what the box shows, so 250 reads as 25.0.
        QCOMPARE(sharpen->spin_radius->value(), 25.0);
        sharpen->slider_radius->setValue(3000); // sigma 3
        settle();
        // Makes sure that a preview is really showing; otherwise the check after the switch would
        // pass without anything having been restored.
        QVERIFY(!ovTest::sameMat(image->originalMat(), panel()->sourceImage()));
        auto* other = new ovImage(fixture(30, 30, CV_8UC1), QStringLiteral("other"));
        cv::Mat flipped;
        // The flip is a finished step, so it stays in the image when its history is cleared. Only
        // the unaccepted sharpening is taken back.
        cv::flip(pixels, flipped, 1);
        tab->slotSetProcessingImage(other);
        QVERIFY(ovTest::sameMat(image->originalMat(), flipped)); // back to its source
        QCOMPARE(tab->undoStack()->count(), 0);
        // The second image is local to this test and must leave the tab before it is deleted;
        // cleanup handles only the first.
        tab->slotRemoveVImage(other);
        delete other;
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
OV_TEST_MAIN(tst_filtertab)
#include "tst_filtertab.moc"
