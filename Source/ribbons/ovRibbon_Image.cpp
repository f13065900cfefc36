/*
 * Connects the window and level controls to the current image, converts pixel types, restores an
 * image from its file and starts the 3D plot. refreshFromImage copies the image's data range and
 * window into members, then into sliders, labels and histogram. The other way, a slider value
 * becomes a window through ovWindowLevel, is shown at once by requestWindow and reaches the image
 * through a zero-delay timer. A window may therefore still be waiting, so code that reads the
 * displayed picture, updates a template or switches images calls flushPendingWindow first. Changes
 * to pixels or window skip locked templates.
 */
#include "ribbons/ovRibbon_Image.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QToolButton>

#include <opencv2/imgproc.hpp>

#include "core/Cvq.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "docks/ovWLHistogram.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "platform/ovTrace.h"
#include "ribbons/ovRibbonHelpers.h"
#include "ribbons/ovWindowLevel.h"

using namespace ovRibbonHelpers;

namespace {
// The parent owns the button. It gets no text here because retranslateUi sets every caption, at
// construction and again after a language change.
QToolButton* makeButton(QWidget* parent, const char* name, const char* icon, QSize iconSize)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(iconSize);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    return button;
}

QGroupBox* makeGroup(QWidget* parent, const char* name)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Passing the parent to the constructor installs the grid as that widget's layout, so call this
// once per group. A margin of -1 keeps the style's default; only the bottom margin is fixed, at 2
// pixels.
QGridLayout* makeGrid(QWidget* parent)
{
    auto* grid = new QGridLayout(parent);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(-1, -1, -1, 2);
    return grid;
}

// The displayed picture of an image as 8-bit grey: window, brightness, contrast and gamma
// baked into the pixels.
cv::Mat displayedGrey(ovImage* image)
{
    // Returns an empty Mat when there is neither a display buffer nor a pixmap item, or when the
    // buffer is not four-channel 8-bit. Callers take an empty result as "leave the image alone".
    cv::Mat bgra = image->displayBuffer();
    QImage keep;
    if (bgra.empty() && image->pixmapItem())
    {
        // RGB32 has four bytes per pixel, which gives the CV_8UC4 layout tested below. The QImage
        // is declared outside this branch so that it outlives the colour conversion, in case the
        // Mat refers to its pixels instead of holding a copy.
        keep = image->pixmapItem()->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        bgra = Cvq::QImageToCvMat(keep, false);
    }
    if (bgra.empty() || bgra.type() != CV_8UC4)
        return cv::Mat();
    cv::Mat grey;
    cv::cvtColor(bgra, grey, cv::COLOR_BGRA2GRAY);
    return grey;
}

// True for single-channel data only: CV_16UC1 and CV_16SC1 match, a 16-bit picture with three
// channels does not.
bool isSixteenBit(const cv::Mat& m)
{
    return m.type() == CV_16UC1 || m.type() == CV_16SC1;
}
} // namespace

ovRibbon_Image::ovRibbon_Image(QWidget* parent) : ovRibbonBase(parent)
{
    setupUi();
    // These controls are created, named and translated like the others but hidden from the start.
    // Their pointers stay valid, so the acquisition slots and the enabling of the groups need no
    // null tests.
    groupBoxSensor->hide();
    groupBoxFilters->hide();
    for (QToolButton* button : {tb_brightness, tb_contrast, tb_gamma})
        button->hide();
    // The timer fires once per start, when the event loop has dealt with what is already waiting.
    // Starting it again while it runs only restarts it, so a burst of slider values ends in one
    // render.
    m_renderTimer.setSingleShot(true);
    m_renderTimer.setInterval(0);
    connect(&m_renderTimer, &QTimer::timeout, this, &ovRibbon_Image::flushPendingWindow);

    // The histogram's four signals move the sliders by a page step, so they reach the image
    // through the same slotAdjustWindow and slotAdjustLevel as a drag does.
    connect(m_histogram, &ovWLHistogram::sigIncreaseWindow, this, &ovRibbon_Image::slotIncreaseWindow);
    connect(m_histogram, &ovWLHistogram::sigDecreaseWindow, this, &ovRibbon_Image::slotDecreaseWindow);
    connect(m_histogram, &ovWLHistogram::sigIncreaseLevel, this, &ovRibbon_Image::slotIncreaseLevel);
    connect(m_histogram, &ovWLHistogram::sigDecreaseLevel, this, &ovRibbon_Image::slotDecreaseLevel);
    connect(tb_revert, &QToolButton::clicked, this, &ovRibbon_Image::slotRevertImage);
    // activated is emitted for a choice by the user, not for setCurrentIndex. With
    // currentIndexChanged, showing the type of a newly selected image could start a conversion.
    connect(cb_type, QOverload<int>::of(&QComboBox::activated), this, &ovRibbon_Image::slotChangeImageType);
    connect(slider_window, &QSlider::valueChanged, this, &ovRibbon_Image::slotAdjustWindow);
    connect(slider_level, &QSlider::valueChanged, this, &ovRibbon_Image::slotAdjustLevel);
    connect(tb_auto, &QToolButton::clicked, this, &ovRibbon_Image::slotAutoWindowLevel);
    connect(tb_apply, &QToolButton::clicked, this, &ovRibbon_Image::slotApplyWindowLevel);
    // valueChanged arrives for each step of a drag, sliderReleased once at its end, so the
    // template file is updated once per drag and not for every value passed on the way.
    connect(slider_window, &QSlider::sliderReleased, this, &ovRibbon_Image::slotUpdateTemplate);
    connect(slider_level, &QSlider::sliderReleased, this, &ovRibbon_Image::slotUpdateTemplate);
    connect(tb_plot3D, &QToolButton::clicked, this, &ovRibbon_Image::slotPlot3D);
}

ovRibbon_Image::~ovRibbon_Image() = default;

void ovRibbon_Image::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ovRibbon_Image"));
    resize(1279, 98);
    horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(-1, 0, -1, 0);

    groupBoxSensor = makeGroup(this, "groupBoxSensor");
    auto* sensorGrid = makeGrid(groupBoxSensor);
    tb_xaySensor = makeButton(groupBoxSensor, "tb_xaySensor", ":/ORVI/Icons/xay_sensor.svg", QSize(32, 32));
    sensorGrid->addWidget(tb_xaySensor, 0, 0);
    horizontalLayout->addWidget(groupBoxSensor);

    groupBoxSensor_2 = makeGroup(this, "groupBoxSensor_2");
    auto* revertGrid = makeGrid(groupBoxSensor_2);
    tb_revert = makeButton(groupBoxSensor_2, "tb_revert", ":/ORVI/Icons/revert.png", QSize(42, 42));
    tb_revert->setAutoRaise(true);
    revertGrid->addWidget(tb_revert, 0, 0);
    horizontalLayout->addWidget(groupBoxSensor_2);

    groupBox = makeGroup(this, "groupBox");
    auto* convertGrid = makeGrid(groupBox);
    label_2 = new QLabel(groupBox);
    label_2->setObjectName(QStringLiteral("label_2"));
    convertGrid->addWidget(label_2, 0, 4);
    cb_type = new QComboBox(groupBox);
    cb_type->setObjectName(QStringLiteral("cb_type"));
    // By index: 8-bit, 16-bit, RGB colour (texts in retranslateUi).
    cb_type->addItems({QString(), QString(), QString()});
    convertGrid->addWidget(cb_type, 1, 4);
    horizontalLayout->addWidget(groupBox);

    groupBox_6 = makeGroup(this, "groupBox_6");
    groupBox_6->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    gridLayout_5 = makeGrid(groupBox_6);
    gridLayout_5->setObjectName(QStringLiteral("gridLayout_5"));
    tb_brightness =
        makeButton(groupBox_6, "tb_brightness", ":/ORVI/Icons/filters/filter_contrast_new.svg", QSize(32, 32));
    tb_contrast = makeButton(groupBox_6, "tb_contrast", ":/ORVI/Icons/filters/filter_brightness.svg", QSize(32, 32));
    tb_gamma = makeButton(groupBox_6, "tb_gamma", ":/ORVI/Icons/filters/filter_gamma.svg", QSize(32, 32));
    gridLayout_5->addWidget(tb_brightness, 1, 0, 3, 1);
    gridLayout_5->addWidget(tb_contrast, 1, 1, 3, 1);
    gridLayout_5->addWidget(tb_gamma, 1, 2, 3, 1);
    auto makeSlider = [this](const char* name) {
        auto* slider = new QSlider(Qt::Horizontal, groupBox_6);
        slider->setObjectName(QString::fromLatin1(name));
        // A provisional range. slidersFromWindow replaces it with 0 to m_resolution when
        // refreshFromImage finds a step count different from the last one.
        slider->setRange(0, 256);
        slider->setMinimumWidth(200);
        slider->setMaximumWidth(150);
        return slider;
    };
    auto makeValueLabel = [this](const char* name) {
        auto* label = new QLabel(groupBox_6);
        label->setObjectName(QString::fromLatin1(name));
        // Wide enough for the window of a 32-bit image (seven digits and a sign), so the number
        // is never cut; the 35 pixels of a 16-bit range showed "12171" for 121715.
        label->setFixedWidth(qMax(35, label->fontMetrics().horizontalAdvance(QStringLiteral("-8888888")) + 4));
        return label;
    };
    label_4 = new QLabel(groupBox_6);
    label_4->setObjectName(QStringLiteral("label_4"));
    gridLayout_5->addWidget(label_4, 1, 3);
    slider_level = makeSlider("slider_level");
    gridLayout_5->addWidget(slider_level, 1, 4);
    label_level = makeValueLabel("label_level");
    gridLayout_5->addWidget(label_level, 1, 5);
    label_3 = new QLabel(groupBox_6);
    label_3->setObjectName(QStringLiteral("label_3"));
    gridLayout_5->addWidget(label_3, 2, 3);
    slider_window = makeSlider("slider_window");
    gridLayout_5->addWidget(slider_window, 2, 4);
    label_window = makeValueLabel("label_window");
    gridLayout_5->addWidget(label_window, 2, 5);
    auto* buttonRow = new QHBoxLayout();
    tb_auto = new QToolButton(groupBox_6);
    tb_auto->setObjectName(QStringLiteral("tb_auto"));
    tb_apply = new QToolButton(groupBox_6);
    tb_apply->setObjectName(QStringLiteral("tb_apply"));
    buttonRow->addWidget(tb_auto);
    buttonRow->addWidget(tb_apply);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout_5->addLayout(buttonRow, 3, 3, 1, 2);
    frame = new QFrame(groupBox_6);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setFixedWidth(300);
    layout_Hist = new QHBoxLayout(frame);
    layout_Hist->setObjectName(QStringLiteral("layout_Hist"));
    layout_Hist->setSpacing(0);
    layout_Hist->setContentsMargins(0, 2, 0, 4);
    // Created without a parent; adding it to the layout makes the frame its parent and owner.
    m_histogram = new ovWLHistogram();
    layout_Hist->addWidget(m_histogram);
    gridLayout_5->addWidget(frame, 0, 6, 4, 1);
    horizontalLayout->addWidget(groupBox_6);

    groupBoxFilters_2 = makeGroup(this, "groupBoxFilters_2");
    auto* plotGrid = makeGrid(groupBoxFilters_2);
    tb_plot3D = makeButton(groupBoxFilters_2, "tb_plot3D", ":/ORVI/Icons/3D_64.png", QSize(42, 42));
    tb_plot3D->setAutoRaise(true);
    plotGrid->addWidget(tb_plot3D, 0, 0);
    horizontalLayout->addWidget(groupBoxFilters_2);

    groupBoxFilters = makeGroup(this, "groupBoxFilters");
    auto* filterGrid = makeGrid(groupBoxFilters);
    tb_equalization =
        makeButton(groupBoxFilters, "tb_equalization", ":/ORVI/Icons/filters/filter_equalization.svg", QSize(34, 32));
    filterGrid->addWidget(tb_equalization, 0, 0);
    horizontalLayout->addWidget(groupBoxFilters);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Must come last: it writes to widgets created throughout this method, and setItemText needs
    // the three combo box entries to exist already.
    retranslateUi();
}

void ovRibbon_Image::retranslateUi()
{
    setWindowTitle(tr("IMAGE"));
    groupBoxSensor->setTitle(tr("Acquisition"));
    tb_xaySensor->setText(tr("Sensor"));
    groupBoxSensor_2->setTitle(tr("Revert"));
    tb_revert->setText(tr("Revert Image"));
    tb_revert->setToolTip(tr("Revert Image to Original"));
    groupBox->setTitle(tr("Convert"));
    label_2->setText(tr("Convert Selected Image(s) to:"));
    cb_type->setItemText(0, tr("8-Bit"));
    cb_type->setItemText(1, tr("16-Bit"));
    cb_type->setItemText(2, tr("RGB Color"));
    groupBox_6->setTitle(tr("Viewing Adjustment"));
    tb_brightness->setText(tr("Bright"));
    tb_contrast->setText(tr("Contrast"));
    tb_gamma->setText(tr("Gamma"));
    label_4->setText(tr("Level:"));
    label_3->setText(tr("Window:"));
    slider_level->setToolTip(tr("Change Level value"));
    slider_window->setToolTip(tr("Change Window value"));
    // The fixed numbers are shown only while there is no image. Without this test a language
    // change would overwrite the current window and level, which nothing here would write back.
    if (!processingImage())
    {
        label_level->setText(QStringLiteral("65536"));
        label_window->setText(QStringLiteral("65536"));
    }
    tb_auto->setText(tr("Auto"));
    tb_auto->setToolTip(tr("Auto set window/level value"));
    tb_apply->setText(tr("Apply"));
    tb_apply->setToolTip(tr("Apply viewing effect to current image"));
    groupBoxFilters_2->setTitle(tr("Plotting"));
    tb_plot3D->setText(tr("Plot 3D Surface"));
    tb_plot3D->setToolTip(tr("Plot 2D image as 3D surface"));
    groupBoxFilters->setTitle(tr("Adjustment"));
    tb_equalization->setText(tr("Equalization"));
}

void ovRibbon_Image::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    ovRibbonBase::changeEvent(event);
}

void ovRibbon_Image::setVisible(bool visible)
{
    ovRibbonBase::setVisible(visible);
    // Brings the controls up to date when the tab appears, which includes an image that
    // slotSetProcessingImage did not read because a remote task was running.
    if (visible && processingImage())
        refreshFromImage(processingImage());
}

void ovRibbon_Image::blockControlSignals(bool block)
{
    // Blocking is a plain flag, not a count: one call with false ends it however many calls with
    // true came before. The QSignalBlocker objects in slidersFromWindow may be nested inside,
    // since they restore the state they found.
    for (QObject* control : std::initializer_list<QObject*>{tb_revert, cb_type, slider_level, slider_window})
        control->blockSignals(block);
}

ovImage* ovRibbon_Image::editableImage() const
{
    ovImage* image = processingImage();
    // Null means either no current image or a locked template. Slots that change the window or the
    // pixels of the current image start from this, so one null test covers both cases.
    return image && !isLockedTemplate(image) ? image : nullptr;
}

// --- numbers from the image

void ovRibbon_Image::refreshFromImage(ovImage* image)
{
    if (!image || image->originalMat().empty())
        return;
    // A render still waiting belongs to the window shown before.
    m_windowPending = false;
    // Stopped together with clearing the flag; otherwise the old window could be rendered over the
    // one about to be read from the image.
    m_renderTimer.stop();
    blockControlSignals(true);
    image->dataRange(m_dataMax, m_dataMin);
    image->displayWindow(m_windowMax, m_windowMin);
    // The step count depends on the data range and the current window. Slider ranges are touched
    // only when it changes, and the new count must be stored before slidersFromWindow, which uses
    // it for both range and position.
    const int steps = ovWindowLevel::resolution(m_dataMin, m_dataMax, {m_windowMin, m_windowMax});
    const bool changed = steps != m_resolution;
    m_resolution = steps;
    slidersFromWindow(nullptr, changed);

    // The histogram is computed once per image and pixel buffer, not at every refresh.
    const cv::Mat& pixels = image->originalMat();
    // Image, buffer address and type together identify the counted pixels. New pixels can land at
    // an old address, so methods that replace them set m_histogramImage to null, which never
    // equals the image here and forces a new count.
    if (image != m_histogramImage || pixels.data != m_histogramData || pixels.type() != m_histogramType)
    {
        // A picture drawn beside the window had its histogram counted there as well.
        ovGreyHistogram::Result counted;
        if (ovCore_PictureShowing::instance()->takeHistogram(image, counted))
            m_histogram->updateHistogram(counted);
        else
            m_histogram->updateHistogram(pixels);
        m_histogramImage = image;
        m_histogramData = pixels.data;
        m_histogramType = pixels.type();
        ++m_histogramComputations;
    }
    m_histogram->setWindow(m_windowMin, m_windowMax, m_dataMax - m_dataMin);
    showWindowValues();

    switch (pixels.type())
    {
    case CV_8UC1:
        cb_type->setCurrentIndex(0);
        break;
    case CV_16UC1:
    case CV_16SC1:
        cb_type->setCurrentIndex(1);
        break;
    case CV_8UC3:
    case CV_8UC4:
        cb_type->setCurrentIndex(2);
        break;
    // Other pixel types, such as floating point, have no entry, so the box keeps its previous
    // selection.
    default:
        break;
    }
    blockControlSignals(false);
}

void ovRibbon_Image::slidersFromWindow(QObject* sender, bool updateRange)
{
    // Without the blockers, setValue would call slotAdjustWindow or slotAdjustLevel, and the
    // rounded slider position would come back as a new window. A slider passed as sender is left
    // where it is; null updates both.
    const QSignalBlocker b1(slider_window), b2(slider_level);
    // An image with a single value, say minimum and maximum both 40, has no range to map onto
    // slider steps, so both sliders go to 0.
    if (m_dataMax <= m_dataMin)
    {
        slider_window->setValue(0);
        slider_level->setValue(0);
        m_windowSliderValue = m_levelSliderValue = 0;
        return;
    }
    const ovWindowLevel::Window window{m_windowMin, m_windowMax};
    if (sender != slider_window)
    {
        if (updateRange)
        {
            slider_window->setRange(0, m_resolution);
            // Integer division gives one hundredth of the range: 1000 steps make a page of 10, 256
            // steps a page of 2, and fewer than 100 a page of 0.
            slider_window->setPageStep(m_resolution / 100);
        }
        m_windowSliderValue = ovWindowLevel::windowSliderValue(m_resolution, m_dataMin, m_dataMax, window);
        slider_window->setValue(m_windowSliderValue);
    }
    if (sender != slider_level)
    {
        if (updateRange)
        {
            slider_level->setRange(0, m_resolution);
            slider_level->setPageStep(m_resolution / 100);
        }
        m_levelSliderValue = ovWindowLevel::levelSliderValue(m_resolution, m_dataMin, m_dataMax, window);
        slider_level->setValue(m_levelSliderValue);
    }
}

void ovRibbon_Image::showWindowValues()
{
    label_window->setText(QString::number(static_cast<long long>(m_windowMax - m_windowMin)));
    // The level is the middle of the window, cut towards zero: 100 to 300 shows window 200 and
    // level 200, while 10 to 15 shows window 5 and level 12.
    label_level->setText(QString::number(static_cast<long long>((m_windowMin + m_windowMax) * 0.5)));
    m_histogram->setWindow(m_windowMin, m_windowMax, m_dataMax - m_dataMin);
}

void ovRibbon_Image::setTickInterval(QSlider* slider)
{
    // Needs a current image; both callers have tested editableImage before. Depths other than 8
    // and 16 bits keep the interval set earlier.
    const cv::Mat& pixels = processingImage()->originalMat();
    if (pixels.depth() == CV_8U)
        slider->setTickInterval(1);
    else if (isSixteenBit(pixels))
        slider->setTickInterval(35);
}

// --- sliders

void ovRibbon_Image::requestWindow(double min, double max)
{
    // The members take the new window before it is rendered, because the next slider value is
    // computed from them and must build on the latest window, not on the one last drawn.
    m_windowMin = min;
    m_windowMax = max;
    showWindowValues();
    // Rendering a large 16-bit image takes longer than the slider needs to send its next
    // value; only the latest window of one pass of the event loop is rendered.
    m_windowPending = true;
    m_renderTimer.start();
}

void ovRibbon_Image::flushPendingWindow()
{
    // Reached from the timer and from direct calls; stopping the timer spares a direct call a
    // second, empty run. The flag is cleared before the image is looked up, so a window waiting
    // for a locked or absent image is dropped, not kept for a later one.
    m_renderTimer.stop();
    if (!m_windowPending)
        return;
    m_windowPending = false;
    if (ovImage* image = editableImage())
        image->setDisplayWindow(m_windowMin, m_windowMax);
}

void ovRibbon_Image::slotAdjustWindow(int value)
{
    if (!editableImage())
        return;
    setTickInterval(slider_window);
    m_windowSliderValue = value;
    // The present window goes in along with the slider value, so the result depends on both
    // sliders' earlier moves.
    const ovWindowLevel::Window w =
        ovWindowLevel::windowForWindowSlider(value, m_resolution, m_dataMin, m_dataMax, {m_windowMin, m_windowMax});
    qCDebug(ovTrace) << "slope window: min = " << w.min << ", max = " << w.max << "scrool = " << value;
    requestWindow(w.min, w.max);
}

void ovRibbon_Image::slotAdjustLevel(int value)
{
    if (!editableImage())
        return;
    setTickInterval(slider_level);
    m_levelSliderValue = value;
    const ovWindowLevel::Window w =
        ovWindowLevel::windowForLevelSlider(value, m_resolution, m_dataMin, m_dataMax, {m_windowMin, m_windowMax});
    qCDebug(ovTrace) << "level: min = " << w.min << ", max = " << w.max;
    requestWindow(w.min, w.max);
}

void ovRibbon_Image::slotIncreaseWindow()
{
    // setValue keeps to the slider's range and emits valueChanged only for a real change: with a
    // maximum of 1000 and a page of 10, 995 becomes 1000, and a further step does nothing.
    slider_window->setValue(slider_window->value() + slider_window->pageStep());
}

void ovRibbon_Image::slotDecreaseWindow()
{
    slider_window->setValue(slider_window->value() - slider_window->pageStep());
}

void ovRibbon_Image::slotIncreaseLevel()
{
    slider_level->setValue(slider_level->value() + slider_level->pageStep());
}

void ovRibbon_Image::slotDecreaseLevel()
{
    slider_level->setValue(slider_level->value() - slider_level->pageStep());
}

void ovRibbon_Image::slotUpdateTemplate()
{
    // The last window of the drag may still wait for the timer. It has to reach the image before
    // the image manager is asked to update the template file.
    flushPendingWindow();
    ovImage* image = editableImage();
    if (image && image->isTemplate())
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(image);
}

// --- buttons

void ovRibbon_Image::slotAutoWindowLevel()
{
    ovImage* image = editableImage();
    if (!image)
        return;
    // A waiting window is discarded, not flushed, as the reset would replace it anyway.
    // refreshFromImage then reads the reset window back from the image into the controls.
    m_windowPending = false;
    image->setBrightnessContrastGamma(0.0f, 1.0f, 1.0f, false);
    image->resetDisplayWindow();
    refreshFromImage(image);
    followTemplate(image);
}

void ovRibbon_Image::slotApplyWindowLevel()
{
    ovImage* image = editableImage();
    if (!image)
        return;
    // The grey values are taken from the displayed picture, so the window shown by the sliders
    // must be rendered first or an older one would be baked in.
    flushPendingWindow();
    const cv::Mat grey = displayedGrey(image);
    if (grey.empty())
        return;
    // The pixels become single-channel 8-bit, whatever they were before. Data range, slider steps
    // and histogram all change with them, hence the full refresh after the histogram key is
    // cleared.
    image->setOriginalMat(grey, true);
    m_histogramImage = nullptr;
    refreshFromImage(image);
}

void ovRibbon_Image::slotRevertImage()
{
    ovImage* image = editableImage();
    if (!image)
        return;
    image->reloadFromFile();
    // Cleared before slotAutoWindowLevel, whose refresh then counts the reloaded pixels and shows
    // the reset window.
    m_histogramImage = nullptr;
    slotAutoWindowLevel();
}

void ovRibbon_Image::slotChangeImageType(int index)
{
    if (!processingImage())
        return;
    flushPendingWindow();
    // Works on the whole selection, while the tests before and after the loop concern the current
    // image. Locked templates are passed over one by one, so a mixed selection is still converted
    // where allowed.
    for (ovImage* image : ovCore_ImageManager::instance()->selectedImages())
    {
        if (!image || isLockedTemplate(image))
            continue;
        image->refreshDisplay();
        const cv::Mat pixels = image->originalMat();
        const int type = pixels.type();
        cv::Mat converted;
        if (index == 0 && type != CV_8UC1)
        {
            converted = displayedGrey(image);
        }
        else if (index == 1 && type == CV_8UC1)
        {
            // Widens the type without stretching the values: a pixel of 200 stays 200 and does not
            // become a proportional share of 65535.
            pixels.convertTo(converted, CV_16U, 1.0, 0.0);
        }
        else if (index == 2 && type == CV_8UC1)
        {
            cv::cvtColor(pixels, converted, cv::COLOR_GRAY2BGR);
        }
        else if (index == 2 && isSixteenBit(pixels))
        {
            // 16-bit data become colour the way they are shown: the windowed grey in three
            // equal channels.
            const cv::Mat grey = displayedGrey(image);
            if (!grey.empty())
                cv::cvtColor(grey, converted, cv::COLOR_GRAY2BGR);
        }
        // Combinations without a branch, such as colour to 16-bit or a type the image already has,
        // leave the result empty and the image unchanged. The final refresh then sets the combo
        // box back to the type the current image really has.
        if (!converted.empty())
            image->setOriginalMat(converted, true);
    }
    m_histogramImage = nullptr;
    if (processingImage())
        refreshFromImage(processingImage());
}

void ovRibbon_Image::slotPlot3D()
{
    ovCore_ImageManager::instance()->slotShow3DPlotting(QList<QRectF>());
}

void ovRibbon_Image::slotImgAcquisition()
{
    // The button stays disabled until slotImgAcquisitionFinished is called, so each acquisition
    // has to end there, a cancelled one too.
    tb_xaySensor->setEnabled(false);
    emit sigImgAcquisition();
}

void ovRibbon_Image::slotImgAcquisitionFinished(bool bIsLoadImage)
{
    tb_xaySensor->setEnabled(true);
    if (!bIsLoadImage)
        qCDebug(ovTrace) << "Acquisition is canceled, no loading image";
}

// --- image changes

void ovRibbon_Image::slotSetProcessingImage(ovImage* image)
{
    // Must precede the base class call, which changes the current image; a window still waiting
    // for the old image would otherwise be applied to the new one.
    flushPendingWindow();
    ovRibbonBase::slotSetProcessingImage(image);
    // Without an image the groups stay enabled and the slots' own null tests apply. The 3D plot
    // group is not in the list, so plotting remains available for a locked template.
    const bool enabled = !image || !isLockedTemplate(image);
    for (QGroupBox* box : {groupBoxSensor, groupBoxSensor_2, groupBox, groupBox_6, groupBoxFilters})
        box->setEnabled(enabled);
    if (image && !ovCore_ImageManager::instance()->isRemoteTaskRunning())
        refreshFromImage(image);
}

void ovRibbon_Image::slotRemoveVImage(ovImage* image)
{
    if (image && image == processingImage())
    {
        // The waiting window is dropped, since its image is going away. The histogram key is
        // cleared because a later image could be allocated at the same address and be taken for
        // one already counted.
        m_windowPending = false;
        m_renderTimer.stop();
        m_histogramImage = nullptr;
        m_histogramData = nullptr;
    }
    ovRibbonBase::slotRemoveVImage(image);
}
