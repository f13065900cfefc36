// The IMAGE tab: slider steps and positions from the image's window, the window from the
// sliders (never of zero width), coalesced rendering while a slider moves, the histogram strip
// computed once per image, Auto, Apply, conversions and the template lock.
#include "ovTestSupport.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include <opencv2/imgproc.hpp>

#include "core/ovCore_ImageManager.h"
#include "docks/ovWLHistogram.h"
#include "image/ovImage.h"
#include "ribbonTestTools.h"
#include "ribbons/ovRibbon_Image.h"
#include "ribbons/ovWindowLevel.h"

using ribbonTest::RecordingPeers;

// Exercises the window and level controls of the IMAGE ribbon, first as plain arithmetic in
// ovWindowLevel and then through the real sliders. A test usually shows an image, which makes it
// current in the manager and lets the tab set its sliders, labels and type box from it. Slider
// moves change the tab's own window at once, while the image follows later, so tests either wait
// for that or flush it. The tab is created once and serves the whole run; the images are removed
// after each test.
class tst_imagetab : public QObject
{
    Q_OBJECT
private:
    ovCore_ImageManager* manager = nullptr;
    RecordingPeers* peers = nullptr;
    ovRibbon_Image* tab = nullptr;

    // Registers the image before making it current; cleanup() then removes it through the manager,
    // so callers need not delete it.
    ovImage* show(const cv::Mat& pixels)
    {
        auto* image = new ovImage(pixels, QStringLiteral("img%1").arg(++m_count));
        manager->registerImage(image);
        manager->setProcessingImage(image);
        return image;
    }
    // Raised before use and never reset, so the images shown in one run get different names: img1,
    // img2 and so on.
    int m_count = 0;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void resolution_data();
    void resolution();
    void windowSliderNeverMakesZeroWidth_data();
    void windowSliderNeverMakesZeroWidth();
    void slidersFollowImage();
    void narrowWindowGetsFinerSteps();
    void eightBitImage();
    void uniformImage();
    void sliderTicksAreCoalesced();
    void stripStepsSliders();
    void histogramComputedOncePerImage();
    void autoResetsWindow();
    void applyBakesWindowIntoEightBit();
    void conversions_data();
    void conversions();
    void templateLockedWithoutAdministrator();
};

void tst_imagetab::initTestCase()
{
    manager = ovCore_ImageManager::instance();
    tab = new ovRibbon_Image;
    tab->resize(1279, 98);
    tab->show();
}

void tst_imagetab::init()
{
    peers = new RecordingPeers;
    manager->setPeers(peers);
}

void tst_imagetab::cleanup()
{
    manager->slotRemoveAllVImages();
    manager->setPeers(nullptr);
}

void tst_imagetab::resolution_data()
{
    QTest::addColumn<double>("dataMax");
    QTest::addColumn<double>("windowMin");
    QTest::addColumn<double>("windowMax");
    QTest::addColumn<int>("steps");
    QTest::newRow("8-bit") << 255.0 << 0.0 << 255.0 << 256;
    QTest::newRow("small range") << 600.0 << 0.0 << 600.0 << 600;
    // Above a certain range a step covers more than one grey value: 1000 values on 500 steps make
    // 2 per step, while 600 values still get 600 steps.
    QTest::newRow("middle range halves") << 1000.0 << 0.0 << 1000.0 << 500;
    QTest::newRow("12-bit full window") << 4095.0 << 0.0 << 4095.0 << 819;
    // The window matters as well as the data: the full window gives 819 steps of 5 grey values, a
    // window of 500 gives 1364 steps of about 3.
    QTest::newRow("12-bit narrow window") << 4095.0 << 1000.0 << 1500.0 << 1364;
    QTest::newRow("16-bit capped") << 65535.0 << 0.0 << 65535.0 << 1024;
    // A range of zero still gets 256 steps, so the sliders keep a usable length.
    QTest::newRow("uniform") << 0.0 << 0.0 << 0.0 << 256;
}

void tst_imagetab::resolution()
{
    QFETCH(double, dataMax);
    QFETCH(double, windowMin);
    QFETCH(double, windowMax);
    QFETCH(int, steps);
    QCOMPARE(ovWindowLevel::resolution(0.0, dataMax, {windowMin, windowMax}), steps);
}

void tst_imagetab::windowSliderNeverMakesZeroWidth_data()
{
    QTest::addColumn<int>("value");
    QTest::newRow("right end") << 819;
    QTest::newRow("beyond the end") << 900;
    QTest::newRow("one before the end") << 818;
}

void tst_imagetab::windowSliderNeverMakesZeroWidth()
{
    QFETCH(int, value);
    // Moving right narrows the window around its centre. At 819 the width would reach zero, and
    // 900 would turn it inside out, so the width is held at 1 or more.
    const ovWindowLevel::Window w = ovWindowLevel::windowForWindowSlider(value, 819, 0.0, 4095.0, {0.0, 4095.0});
    QVERIFY(std::isfinite(w.min) && std::isfinite(w.max));
    QVERIFY(w.width() >= 1.0);
    // The centre of 0 to 4095 must stay at 2047.5; at the smallest width that means 2047 to 2048.
    QCOMPARE((w.min + w.max) / 2.0, 2047.5);
    // The slider positions of that window are computed without a division by zero.
    const int position = ovWindowLevel::windowSliderValue(819, 0.0, 4095.0, w);
    QVERIFY(position >= 0 && position <= 819);
    // The left end keeps the window as it was.
    const ovWindowLevel::Window same = ovWindowLevel::windowForWindowSlider(0, 819, 0.0, 4095.0, {10.0, 20.0});
    QCOMPARE(same.min, 10.0);
    QCOMPARE(same.max, 20.0);
}

void tst_imagetab::slidersFollowImage()
{
    cv::Mat pixels = ovTest::makeRamp(64, 4096, CV_16UC1, 0, 4095);
    show(pixels);
    QCOMPARE(tab->sliderResolution(), 819);
    QCOMPARE(tab->slider_window->maximum(), 819);
    // The full window sits in the middle of the slider, not at an end: half of 819 is 409.5, cut
    // to 409.
    QCOMPARE(tab->slider_window->value(), 409);
    QCOMPARE(tab->slider_level->value(), 409);
    QCOMPARE(tab->slider_window->pageStep(), 8);
    QCOMPARE(tab->label_window->text(), QStringLiteral("4095"));
    // The level is the centre of the window, 2047.5, and the label drops the fraction.
    QCOMPARE(tab->label_level->text(), QStringLiteral("2047"));
    QCOMPARE(tab->cb_type->currentText(), QStringLiteral("16-Bit"));
    tab->slider_window->setValue(500);
    QCOMPARE(tab->slider_window->tickInterval(), 35);
}

void tst_imagetab::narrowWindowGetsFinerSteps()
{
    ovImage* image = show(ovTest::makeRamp(64, 4096, CV_16UC1, 0, 4095));
    image->setDisplayWindow(1000, 1500);
    // Making the same image current again lets the tab read the window that was changed on the
    // image directly.
    manager->setProcessingImage(image);
    QCOMPARE(tab->sliderResolution(), 1364);
    QCOMPARE(tab->slider_window->maximum(), 1364);
}

void tst_imagetab::eightBitImage()
{
    show(ovTest::makeRamp(16, 256, CV_8UC1, 0, 255));
    QCOMPARE(tab->sliderResolution(), 256);
    QCOMPARE(tab->label_window->text(), QStringLiteral("255"));
    QCOMPARE(tab->cb_type->currentText(), QStringLiteral("8-Bit"));
    tab->slider_level->setValue(tab->slider_level->value() + 3);
    QCOMPARE(tab->slider_level->tickInterval(), 1);
}

void tst_imagetab::uniformImage()
{
    // Every pixel is 700, so the smallest and largest values are equal and the data range is zero.
    show(cv::Mat(32, 32, CV_16UC1, cv::Scalar(700)));
    QCOMPARE(tab->sliderResolution(), 256);
    QCOMPARE(tab->slider_window->value(), 0);
    QCOMPARE(tab->slider_level->value(), 0);
    // The strip draws no ramp for a range of zero (no division by it).
    QVERIFY(!tab->histogramStrip()->hasRamp());
    tab->slider_window->setValue(200);
    // Applies the waiting slider change now, without the delay that normally gathers several
    // moves.
    tab->flushPendingWindow();
    QVERIFY(tab->windowMax() - tab->windowMin() >= 1.0);
}

void tst_imagetab::sliderTicksAreCoalesced()
{
    ovImage* image = show(ovTest::makeRamp(64, 4096, CV_16UC1, 0, 4095));
    const double before = image->displayMax();
    // Fifty moves, ending at 469, without returning to the event loop, so a delayed rendering
    // cannot run in between.
    for (int v = 420; v < 470; ++v)
        tab->slider_window->setValue(v);
    // The labels follow at once; the image is rendered once, for the last position only.
    QVERIFY(tab->windowMax() != before);
    QCOMPARE(image->displayMax(), before);
    // Lets the event loop run until the delayed rendering has reached the image.
    QTRY_COMPARE(image->displayMax(), tab->windowMax());
    QCOMPARE(image->displayMin(), tab->windowMin());
    // The expected width is worked out in one jump from the full window to 469, so fifty small
    // steps must not add up to a different result.
    const ovWindowLevel::Window expected = ovWindowLevel::windowForWindowSlider(469, 819, 0.0, 4095.0, {0.0, 4095.0});
    // Each step starts from the window of the step before, which keeps the centre.
    QCOMPARE(tab->windowMax() - tab->windowMin(), expected.width());
}

void tst_imagetab::stripStepsSliders()
{
    show(ovTest::makeRamp(64, 4096, CV_16UC1, 0, 4095));
    const int window = tab->slider_window->value();
    const int level = tab->slider_level->value();
    emit tab->histogramStrip()->sigIncreaseWindow();
    // One step of the strip equals the slider's page step, 8 for a resolution of 819.
    QCOMPARE(tab->slider_window->value(), window + 8);
    emit tab->histogramStrip()->sigDecreaseLevel();
    QCOMPARE(tab->slider_level->value(), level - 8);
    // A left drag on the strip raises the level slider.
    QTest::mousePress(tab->histogramStrip(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    // Built by hand so that the move carries the held left button, which marks it as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(90, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tab->histogramStrip(), &move);
    // The level stood 8 below its start, so being back there means the drag of 10 pixels to the
    // left raised it by 8.
    QCOMPARE(tab->slider_level->value(), level);
}

void tst_imagetab::histogramComputedOncePerImage()
{
    ovImage* image = show(ovTest::makeRamp(64, 4096, CV_16UC1, 0, 4095));
    // The count runs on over the whole life of the tab, so the checks compare with this value and
    // not with 1.
    const int computed = tab->histogramComputations();
    // Selecting the image again, hiding and showing the tab and Auto leave the pixels alone, so
    // the histogram must be reused.
    manager->setProcessingImage(image);
    tab->hide();
    tab->show();
    tab->slotAutoWindowLevel();
    QCOMPARE(tab->histogramComputations(), computed);
    QVERIFY(!tab->histogramStrip()->outline().isEmpty());
    tab->slotApplyWindowLevel(); // new pixels
    QCOMPARE(tab->histogramComputations(), computed + 1);
}

void tst_imagetab::autoResetsWindow()
{
    ovImage* image = show(ovTest::makeRamp(64, 4096, CV_16UC1, 100, 4000));
    image->setBrightnessContrastGamma(10.0f, 1.5f, 0.8f, true);
    image->setDisplayWindow(1000, 1200);
    manager->setProcessingImage(image);
    tab->tb_auto->click();
    QCOMPARE(image->displayMin(), 100.0);
    QCOMPARE(image->displayMax(), 4000.0);
    QCOMPARE(image->gamma(), 1.0f);
    // Auto returns to the range of the data, 100 to 4000, whose width is 3900.
    QCOMPARE(tab->label_window->text(), QStringLiteral("3900"));
}

void tst_imagetab::applyBakesWindowIntoEightBit()
{
    ovImage* image = show(ovTest::makeRamp(8, 4096, CV_16UC1, 0, 4095));
    image->setDisplayWindow(0, 2047);
    manager->setProcessingImage(image);
    cv::Mat shown;
    // Taken before Apply replaces the pixels. The display holds grey in equal colour channels, so
    // the conversion gives back the grey values as shown.
    cv::cvtColor(image->displayBuffer(), shown, cv::COLOR_BGRA2GRAY);
    tab->tb_apply->click();
    QCOMPARE(image->originalMat().type(), CV_8UC1);
    QVERIFY(ovTest::sameMat(image->originalMat(), shown));
    QCOMPARE(tab->cb_type->currentText(), QStringLiteral("8-Bit"));
}

void tst_imagetab::conversions_data()
{
    QTest::addColumn<int>("sourceType");
    // The position in the type box: 0 for 8-bit, 1 for 16-bit, 2 for colour.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("resultType");
    QTest::newRow("8-bit to 16-bit") << int(CV_8UC1) << 1 << int(CV_16UC1);
    QTest::newRow("8-bit to colour") << int(CV_8UC1) << 2 << int(CV_8UC3);
    QTest::newRow("16-bit to 8-bit") << int(CV_16UC1) << 0 << int(CV_8UC1);
    QTest::newRow("16-bit to colour") << int(CV_16UC1) << 2 << int(CV_8UC3);
    QTest::newRow("colour stays colour") << int(CV_8UC3) << 2 << int(CV_8UC3);
    QTest::newRow("16-bit stays 16-bit") << int(CV_16UC1) << 1 << int(CV_16UC1);
}

void tst_imagetab::conversions()
{
    QFETCH(int, sourceType);
    QFETCH(int, index);
    QFETCH(int, resultType);
    cv::Mat grey = ovTest::makeRamp(8, 256, CV_8UC1, 0, 255);
    cv::Mat pixels = grey;
    // Times 16 spreads 0 to 255 over 0 to 4080, so the source really uses more than 8 bits.
    if (sourceType == CV_16UC1)
        grey.convertTo(pixels, CV_16U, 16.0);
    else if (sourceType == CV_8UC3)
        cv::cvtColor(grey, pixels, cv::COLOR_GRAY2BGR);
    ovImage* image = show(pixels);
    // The conversion works on the selected images, so being current is not enough.
    image->setSelected(true);
    QCOMPARE(manager->selectedImages(), QList<ovImage*>{image});
    tab->slotChangeImageType(index);
    QCOMPARE(image->originalMat().type(), resultType);
    // Going from 8 to 16 bits keeps the numbers: a pixel of 200 stays 200 and is not stretched to
    // the larger range.
    if (sourceType == CV_8UC1 && index == 1)
        QVERIFY(ovTest::sameMat(image->originalMat(), [&] {
            cv::Mat wide;
            grey.convertTo(wide, CV_16U);
            return wide;
        }()));
}

void tst_imagetab::templateLockedWithoutAdministrator()
{
    auto* templ = new ovImage(ovTest::makeRamp(8, 256, CV_16UC1, 0, 4000), QStringLiteral("T"));
    // Registered as a template and not as an image, which is what locks the groups below while the
    // filters stay available.
    manager->registerTemplate(templ);
    manager->setProcessingImage(templ);
    QVERIFY(!tab->groupBox_6->isEnabled());
    QVERIFY(!tab->groupBoxSensor_2->isEnabled());
    QVERIFY(!tab->groupBox->isEnabled());
    QVERIFY(tab->groupBoxFilters_2->isEnabled());
    // The slots refuse too, not only the disabled widgets.
    const double max = templ->displayMax();
    tab->slotAdjustWindow(700);
    // Without the flush the check on displayMax could pass just because a change was still
    // waiting.
    tab->flushPendingWindow();
    tab->slotAutoWindowLevel();
    // Selected so that the conversion has a target and the unchanged type shows a refusal, not an
    // empty selection.
    templ->setSelected(true);
    tab->slotChangeImageType(0);
    QCOMPARE(templ->displayMax(), max);
    QCOMPARE(templ->originalMat().type(), CV_16UC1);
}

OV_TEST_MAIN(tst_imagetab)
#include "tst_imagetab.moc"
