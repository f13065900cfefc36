// Invert, contrast, threshold, auto contrast, type conversion and local thresholding: the
// filters that remap grey levels or the pixel type, with their commands and panels.

#include "filters/ovFilters.h"
#include "filters/ovFilters_p.h"

#include "filters/imaging/ovFilterOps.h"
#include "image/ovImage.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <opencv2/imgproc.hpp>

using ovFilterOps::Status;
using namespace ovFiltersPrivate;

// =========================================================================== commands

void ovFilter_CmdInvert::redo()
{
    if (m_sourceImage.empty())
        return;
    cv::Mat computed;
    // 16-bit grey images take their own operation, mirrorRange(); the other types go through
    // invert().
    if (is16BitGrey(m_sourceImage))
        keepIfOk(ovFilterOps::mirrorRange(m_sourceImage, computed), computed, m_resultImage);
    else
        keepIfOk(ovFilterOps::invert(m_sourceImage, computed), computed, m_resultImage);
}

QPixmap ovFilter_CmdInvert::previewPixmap()
{
    if (!m_thumbnail.empty())
    {
        // Just the first three planes are inverted. Inverting alpha too would make an opaque
        // thumbnail transparent, as 255 would become 0.
        if (m_thumbnail.channels() == 4)
        {
            std::vector<cv::Mat> planes;
            cv::split(m_thumbnail, planes);
            for (int c = 0; c < 3; ++c)
                cv::bitwise_not(planes[c], planes[c]);
            cv::merge(planes, m_thumbnail);
        }
        else
            cv::bitwise_not(m_thumbnail, m_thumbnail);
    }
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdContrast::setParameters(double b, double contrast)
{
    brightness = b;
    // The panel's contrast of 1 to 100 gives a factor of 1.001 to 1.1; a setting of 50 gives 1.05.
    factor = 1.0 + contrast / 1000.0;
}

// Shared by redo() and the preview. An empty source leaves the destination alone, while a failed
// operation yields a black image of the source's size and type, unlike the commands that go
// through keepIfOk().
void ovFilter_CmdContrast::compute(const cv::Mat& source, cv::Mat& destination) const
{
    if (source.empty())
        return;
    cv::Mat computed;
    if (ovFilterOps::contrast(source, computed, factor, brightness) == Status::Ok)
        destination = computed;
    else
        destination = cv::Mat::zeros(source.size(), source.type());
}

void ovFilter_CmdContrast::redo()
{
    compute(m_sourceImage, m_resultImage);
}

QPixmap ovFilter_CmdContrast::previewPixmap()
{
    // Strong sample values make the effect visible on a small button. They overwrite the command's
    // own members, so setParameters() has to run before a redo() that is to use the panel's
    // settings, as slotParametersChanged() does.
    brightness = 20.0;
    factor = 3.0;
    // The clone keeps the source apart from the destination, which are otherwise the same Mat.
    compute(m_thumbnail.clone(), m_thumbnail);
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdThreshold::setParameters(double t, double m, int ty)
{
    threshold = t;
    maxValue = m;
    // The panel sends 0, or 1 when its invert box is checked. These are the values of OpenCV's
    // THRESH_BINARY and THRESH_BINARY_INV.
    type = ty;
}

void ovFilter_CmdThreshold::redo()
{
    if (m_sourceImage.empty())
        return;
    cv::Mat computed;
    keepIfOk(ovFilterOps::threshold(m_sourceImage, computed, threshold, maxValue, type), computed, m_resultImage);
}

QPixmap ovFilter_CmdThreshold::previewPixmap()
{
    if (!m_thumbnail.empty())
    {
        // adaptiveThreshold() accepts just single-channel 8-bit input, so colour thumbnails are
        // reduced to grey first.
        if (m_thumbnail.channels() == 3)
            cv::cvtColor(m_thumbnail, m_thumbnail, cv::COLOR_RGB2GRAY);
        else if (m_thumbnail.channels() == 4)
            cv::cvtColor(m_thumbnail, m_thumbnail, cv::COLOR_RGBA2GRAY);
        // The sample does not use the command's threshold. Each pixel is compared with the
        // weighted mean of its 3 x 3 neighbourhood minus 5: around a mean of 100, values above 95
        // turn white and the rest black. Even areas therefore come out white and darker details
        // black.
        cv::adaptiveThreshold(m_thumbnail, m_thumbnail, 255, cv::ADAPTIVE_THRESH_GAUSSIAN_C, cv::THRESH_BINARY, 3, 5);
    }
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdAutoContrast::redo()
{
    if (m_sourceImage.empty())
        return;
    cv::Mat computed;
    // Types without a stretch keep no result, so that Apply never installs a black image.
    keepIfOk(ovFilterOps::stretchRange(m_sourceImage, computed), computed, m_resultImage);
}

QPixmap ovFilter_CmdAutoContrast::previewPixmap()
{
    cv::Mat stretched;
    // If the thumbnail's type cannot be stretched, it goes on to the base method unchanged.
    if (ovFilterOps::stretchRange(m_thumbnail, stretched) == Status::Ok)
        m_thumbnail = stretched;
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdConvert::redo()
{
    // A negative target means that no conversion has been chosen, so there is nothing to compute.
    if (m_sourceImage.empty() || target < 0)
        return;
    cv::Mat computed;
    if (ovFilterOps::convertType(m_sourceImage, computed, target) != Status::Ok)
        return;
    // Reached only after a successful conversion, so a failure keeps the former result and does
    // not touch the image below.
    m_resultImage = computed;
    // From 16 bits to 8 the display window must follow the new range: the step's own image
    // takes the grey result with its window reset (the host installs the final result again).
    if (is16BitGrey(m_sourceImage) && target != 2)
        if (ovImage* image = targetImage())
        {
            // The image receives 8-bit grey even when the target is RGB, while m_resultImage holds
            // the RGB version. For target 0 the converted Mat is already grey and is used
            // directly. If scaling fails, the image is left as it was.
            cv::Mat grey;
            if (ovFilterOps::scaleTo8Bit(m_sourceImage, grey) == Status::Ok)
                image->setOriginalMat(target == 0 ? computed : grey, true);
        }
}

void ovFilter_CmdLocalThresholding::redo()
{
    if (m_sourceImage.empty())
        return;
    cv::Mat computed;
    keepIfOk(ovFilterOps::localThreshold(m_sourceImage, computed, radius), computed, m_resultImage);
}

// =========================================================================== panels

// --- invert

ovFilter_ParaInvert::ovFilter_ParaInvert()
{
    describe(this, "ovFilter_ParaInvert", QStringLiteral(QT_TR_NOOP("Invert")), tr("Invert Image"), 0);
    // There is nothing to adjust here: the panel has no controls, and its command needs just the
    // source image.
    m_interactive = false;
}

void ovFilter_ParaInvert::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        button()->setToolTip(tr("Invert Image"));
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaInvert::createCommand()
{
    auto* command = new ovFilter_CmdInvert;
    // The source is handed over directly, since this command is not passed through adopt() as
    // those of the adjustable panels are.
    command->setSourceImage(m_sourceImage);
    return command;
}

// --- contrast

ovFilter_ParaContrast::ovFilter_ParaContrast()
{
    describe(this, "ovFilter_ParaContrast", QStringLiteral(QT_TR_NOOP("Contrast")), tr("Adjust contrast & brightness"),
             0);
    QGridLayout* grid = newGrid(this);
    label = newLabel("label");
    label_2 = newLabel("label_2");
    slider_contrast = newSlider("slider_contrast", 1, 100, 1);
    spin_contrast = newSpin("spin_contrast", 1, 100, 1);
    slider_brightness = newSlider("slider_brightness", -255, 255, 0);
    spin_brightness = newSpin("spin_brightness", -255, 255, 0);
    grid->addWidget(label_2, 0, 0);
    grid->addWidget(slider_contrast, 0, 1);
    grid->addWidget(spin_contrast, 0, 2);
    grid->addWidget(label, 1, 0);
    grid->addWidget(slider_brightness, 1, 1);
    grid->addWidget(spin_brightness, 1, 2);
    grid->addItem(newSpacer(), 2, 0, 1, 3);
    retranslate();
    // The ties must be made before the connections below. Qt runs slots in connection order, so a
    // change in a spin box has reached its slider by the time slotParametersChanged() reads the
    // slider.
    tieBothWays(slider_contrast, spin_contrast);
    tieBothWays(slider_brightness, spin_brightness);
    // Listening to the spin boxes alone is enough, because a slider movement arrives through the
    // tie. Connecting the sliders as well would recompute twice per change.
    connect(spin_brightness, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ovFilter_ParaContrast::slotParametersChanged);
    connect(spin_contrast, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ovFilter_ParaContrast::slotParametersChanged);
}

void ovFilter_ParaContrast::retranslate()
{
    setWindowTitle(tr("Contrast"));
    button()->setToolTip(tr("Adjust contrast & brightness"));
    label_2->setText(tr("Contrast : "));
    label->setText(tr("Brightness : "));
}

void ovFilter_ParaContrast::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ovFilter_ParaBase::changeEvent(event);
}

void ovFilter_ParaContrast::setSourceImage(const cv::Mat& image)
{
    ovFilter_ParaBase::setSourceImage(image);
    int range = 255;
    // A shift of 255 would hardly show in 16-bit data, so the range follows the brightest pixel: a
    // maximum of 4095 allows -4095 to 4095. Other types keep -255 to 255.
    if (is16BitGrey(image))
    {
        double hi = 0.0;
        cv::minMaxLoc(image, nullptr, &hi);
        range = int(hi);
    }
    // Slider and box need the same range, or the narrower one would cut off values passed on by
    // the other.
    slider_brightness->setRange(-range, range);
    spin_brightness->setRange(-range, range);
}

ovFilter_CmdBase* ovFilter_ParaContrast::createCommand()
{
    return adopt(new ovFilter_CmdContrast);
}

void ovFilter_ParaContrast::resetParameters()
{
    // With signals blocked the ties do not work either, so slider and box are each set by hand.
    // The command is not updated from here.
    const QSignalBlocker a(slider_contrast), b(slider_brightness), c(spin_contrast), d(spin_brightness);
    slider_contrast->setValue(1);
    slider_brightness->setValue(0);
    spin_brightness->setValue(0);
    spin_contrast->setValue(1);
}

void ovFilter_ParaContrast::slotParametersChanged()
{
    auto* command = static_cast<ovFilter_CmdContrast*>(currentCommand());
    if (!command)
        return;
    // Brightness comes first in the argument list. The values are read from the sliders, which the
    // ties keep equal to the boxes.
    command->setParameters(slider_brightness->value(), slider_contrast->value());
    command->redo();
    ovFilter_ParaBase::slotParametersChanged();
}

// --- threshold

ovFilter_ParaThreshold::ovFilter_ParaThreshold()
{
    describe(this, "ovFilter_ParaThreshold", QStringLiteral(QT_TR_NOOP("Threshold")), tr("Threshold"), 0);
    QGridLayout* grid = newGrid(this);
    label = newLabel("label");
    label_2 = newLabel("label_2");
    slider_threshold = newSlider("slider_threshold", 0, 255, 128);
    spin_threshold = newSpin("spin_threshold", 0, 255, 128);
    slider_maxval = newSlider("slider_maxval", 0, 255, 255);
    spin_maxval = newSpin("spin_maxval", 0, 255, 255);
    auto* groupBox = new QGroupBox;
    groupBox->setObjectName(QStringLiteral("groupBox"));
    auto* inner = new QGridLayout(groupBox);
    inner->setObjectName(QStringLiteral("gridLayout_2"));
    inner->setSpacing(6);
    inner->setContentsMargins(11, 11, 11, 11);
    cb_invert = new QCheckBox;
    cb_invert->setObjectName(QStringLiteral("cb_invert"));
    inner->addWidget(cb_invert, 0, 1);
    grid->addWidget(label, 0, 0);
    grid->addWidget(slider_threshold, 1, 0);
    grid->addWidget(spin_threshold, 1, 1);
    grid->addWidget(label_2, 2, 0);
    grid->addWidget(slider_maxval, 3, 0);
    grid->addWidget(spin_maxval, 3, 1);
    grid->addWidget(groupBox, 4, 0, 1, 2);
    grid->addItem(newSpacer(), 5, 0);
    // The maximum value is not offered to the user, but its hidden slider still supplies the value
    // that goes to the command, so setValues() must keep it up to date.
    label_2->hide();
    slider_maxval->hide();
    spin_maxval->hide();
    retranslate();
    groupBox->setTitle(tr("Options"));
    tieBothWays(slider_threshold, spin_threshold);
    tieBothWays(slider_maxval, spin_maxval);
    // Here the sliders drive the slot, and they are also what it reads. A value typed into a box
    // gets there by moving its slider through the tie.
    connect(slider_threshold, &QSlider::valueChanged, this, &ovFilter_ParaThreshold::slotParametersChanged);
    connect(slider_maxval, &QSlider::valueChanged, this, &ovFilter_ParaThreshold::slotParametersChanged);
    connect(cb_invert, &QCheckBox::stateChanged, this, &ovFilter_ParaThreshold::slotParametersChanged);
}

void ovFilter_ParaThreshold::retranslate()
{
    setWindowTitle(tr("Threshold"));
    button()->setToolTip(tr("Threshold"));
    label->setText(tr("Threshold value :"));
    label_2->setText(tr("Thresholded value :"));
    cb_invert->setText(tr("Invert"));
}

void ovFilter_ParaThreshold::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ovFilter_ParaBase::changeEvent(event);
}

// Sets the range and value of both pairs silently. Callers that want the command to follow must
// call setParameters() themselves, as createCommand() does.
void ovFilter_ParaThreshold::setValues(int lo, int hi, int threshold, int maxValue)
{
    const QSignalBlocker a(slider_threshold), b(spin_threshold), c(slider_maxval), d(spin_maxval);
    // Ranges go before values, because Qt limits a value to the range in force: with 0 to 255
    // still set, a threshold of 2000 would end up as 255.
    slider_threshold->setRange(lo, hi);
    spin_threshold->setRange(lo, hi);
    slider_maxval->setRange(lo, hi);
    spin_maxval->setRange(lo, hi);
    slider_threshold->setValue(threshold);
    spin_threshold->setValue(threshold);
    slider_maxval->setValue(maxValue);
    spin_maxval->setValue(maxValue);
}

// Fits the controls to the grey levels that occur in a 16-bit source. For other types it changes
// nothing and returns false, which tells the caller to set the 8-bit range.
bool ovFilter_ParaThreshold::setRangesFromSource()
{
    if (!is16BitGrey(m_sourceImage))
        return false;
    double lo = 0.0, hi = 0.0;
    cv::minMaxLoc(m_sourceImage, &lo, &hi);
    // The start value is the middle of the occupied range when the minimum is above zero: 100 and
    // 900 give 500. Otherwise it is half the maximum, so -200 and 800 give 400.
    const int start = int(((lo > 0.0) ? lo + hi : hi) * 0.5);
    setValues(int(lo), int(hi), start, int(hi));
    return true;
}

ovFilter_CmdBase* ovFilter_ParaThreshold::createCommand()
{
    auto* command = new ovFilter_CmdThreshold;
    if (!setRangesFromSource())
        setValues(0, 255, 128, 255);
    // setValues() emits no signals, so the values have to be handed to the new command explicitly.
    // It thus has its threshold before adopt() is called.
    command->setParameters(slider_threshold->value(), slider_maxval->value(), cb_invert->isChecked() ? 1 : 0);
    return adopt(command);
}

void ovFilter_ParaThreshold::resetParameters()
{
    // Unchecking the box would otherwise run slotParametersChanged() and recompute in the middle
    // of the reset.
    const QSignalBlocker block(cb_invert);
    if (!setRangesFromSource())
        setValues(0, 255, 0, 255);
    cb_invert->setChecked(false);
}

void ovFilter_ParaThreshold::slotParametersChanged()
{
    auto* command = static_cast<ovFilter_CmdThreshold*>(currentCommand());
    if (!command)
        return;
    command->setParameters(slider_threshold->value(), slider_maxval->value(), cb_invert->isChecked() ? 1 : 0);
    // The result is renewed before the base slot runs, so both work from the same settings.
    command->redo();
    ovFilter_ParaBase::slotParametersChanged();
}

// --- auto contrast

ovFilter_ParaAutoContrast::ovFilter_ParaAutoContrast()
{
    describe(this, "ovFilter_ParaAutoContrast", QStringLiteral(QT_TR_NOOP("Auto Contrast")), tr("Auto Contrast"), 0);
    // As with inversion, there are no parameters to change, so the panel is marked as not
    // interactive and createCommand() supplies just the source.
    m_interactive = false;
}

void ovFilter_ParaAutoContrast::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        button()->setToolTip(tr("Auto Contrast"));
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaAutoContrast::createCommand()
{
    auto* command = new ovFilter_CmdAutoContrast;
    command->setSourceImage(m_sourceImage);
    return command;
}

// --- conversion

ovFilter_ParaConvert::ovFilter_ParaConvert()
{
    describe(this, "ovFilter_ParaConvert", QStringLiteral(QT_TR_NOOP("Conversion")), tr("Image conversion"), 1);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    auto* groupBox = new QGroupBox;
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->setMaximumHeight(70);
    auto* infoLayout = new QVBoxLayout(groupBox);
    infoLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    infoLayout->setSpacing(6);
    infoLayout->setContentsMargins(11, 11, 11, 11);
    label = newLabel("label");
    // Placeholder text that showImageType() replaces as soon as a source image is set.
    label->setText(QStringLiteral("TextLabel"));
    infoLayout->addWidget(label);
    auto* groupBox_2 = new QGroupBox;
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto* targetLayout = new QVBoxLayout(groupBox_2);
    targetLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    targetLayout->setSpacing(6);
    int left = 0, top = 0, right = 0, bottom = 0;
    // Reads the margins in force so that only left and right change to 30 while top and bottom
    // stay as they were.
    targetLayout->getContentsMargins(&left, &top, &right, &bottom);
    targetLayout->setContentsMargins(30, top, 30, bottom);
    auto makeButton = [&](const char* name) {
        auto* b = new QPushButton;
        // The object name matters beyond styling: slotParametersChanged() uses it to find out
        // which button was clicked.
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(120, 40);
        b->setMaximumHeight(40);
        targetLayout->addWidget(b);
        // The three buttons share one connection target, so a further button needs both a call to
        // makeButton() and a branch in slotParametersChanged().
        connect(b, &QPushButton::clicked, this, &ovFilter_ParaBase::slotParametersChanged);
        return b;
    };
    btn_gray = makeButton("btn_gray");
    btn_rgb = makeButton("btn_rgb");
    btn_16bit = makeButton("btn_16bit");
    layout->addWidget(groupBox);
    layout->addWidget(groupBox_2);
    layout->addItem(newSpacer());
    retranslate();
    groupBox->setTitle(tr("Current image info "));
    groupBox_2->setTitle(tr("Target image type "));
}

void ovFilter_ParaConvert::retranslate()
{
    setWindowTitle(tr("Convert"));
    button()->setToolTip(tr("Image conversion"));
    btn_gray->setText(tr("Convert to 8bit gray "));
    btn_rgb->setText(tr("Convert to RGB"));
    btn_16bit->setText(tr("Convert to 16bit"));
}

void ovFilter_ParaConvert::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ovFilter_ParaBase::changeEvent(event);
}

QString ovFilter_ParaConvert::typeText(int cvType)
{
    switch (cvType)
    {
    case CV_8UC1:
        return tr("8Bit Gray Image");
    case CV_16UC1:
        return tr("16bit unsigned short");
    case CV_16SC1:
        return tr("16Bit short");
    // Integer and floating-point images of 32 bits share one text. Types without a case of their
    // own, such as 16-bit colour, fall through to the default.
    case CV_32SC1:
    case CV_32FC1:
        return tr("32Bit");
    case CV_8UC3:
        return tr("RGB Image");
    case CV_8UC4:
        return tr("RGBA Image");
    default:
        return tr("Unknow Type");
    }
}

void ovFilter_ParaConvert::showImageType(const cv::Mat& image)
{
    label->setText(typeText(image.type()));
}

void ovFilter_ParaConvert::setSourceImage(const cv::Mat& image)
{
    // The base class takes the image first; the label is then refreshed from the same Mat, so the
    // text describes the current source and not the result of a conversion.
    ovFilter_ParaBase::setSourceImage(image);
    showImageType(image);
}

ovFilter_CmdBase* ovFilter_ParaConvert::createCommand()
{
    return adopt(new ovFilter_CmdConvert);
}

void ovFilter_ParaConvert::slotParametersChanged()
{
    auto* command = static_cast<ovFilter_CmdConvert*>(currentCommand());
    // The clicked button decides the target, so a call without a sender has nothing to choose
    // from.
    if (!command || !sender())
        return;
    const QString from = sender()->objectName();
    // The numbers are those that ovFilter_CmdConvert::redo() tests: 0 is 8-bit grey, 1 is RGB and
    // 2 is 16 bits. The choice is just recorded here; neither redo() nor the base slot is called,
    // unlike in the panels with sliders.
    if (from == QLatin1String("btn_gray"))
        command->setTarget(0);
    else if (from == QLatin1String("btn_rgb"))
        command->setTarget(1);
    else if (from == QLatin1String("btn_16bit"))
        command->setTarget(2);
}

// --- local thresholding

ovFilter_ParaLocalThresholding::ovFilter_ParaLocalThresholding()
{
    describe(this, "ovFilter_ParaLocalThresholding", QStringLiteral(QT_TR_NOOP("LocalThresholding")),
             tr("Local Thresholding"), 0);
    QGridLayout* grid = newGrid(this);
    label = newLabel("label");
    spinBox = newSpin("spinBox", 0, 99, 5);
    pushButton = new QPushButton;
    pushButton->setObjectName(QStringLiteral("pushButton"));
    pushButton->setMaximumWidth(50);
    grid->addWidget(label, 0, 0);
    grid->addWidget(spinBox, 0, 1);
    grid->addWidget(pushButton, 0, 2);
    grid->addItem(newSpacer(), 1, 1);
    retranslate();
    // The button is the one control connected to the slot, so a new radius takes effect when
    // Update is pressed and not while the number is being edited.
    connect(pushButton, &QPushButton::clicked, this, &ovFilter_ParaLocalThresholding::slotParametersChanged);
}

void ovFilter_ParaLocalThresholding::retranslate()
{
    setWindowTitle(tr("Local Thresholding"));
    button()->setToolTip(tr("Local Thresholding"));
    label->setText(tr("Radius : "));
    pushButton->setText(tr("Update"));
}

void ovFilter_ParaLocalThresholding::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaLocalThresholding::createCommand()
{
    return adopt(new ovFilter_CmdLocalThresholding);
}

void ovFilter_ParaLocalThresholding::resetParameters()
{
    const QSignalBlocker block(spinBox);
    // Restores the start value given in the constructor. The command keeps its radius until the
    // slot runs again.
    spinBox->setValue(5);
}

void ovFilter_ParaLocalThresholding::slotParametersChanged()
{
    auto* command = static_cast<ovFilter_CmdLocalThresholding*>(currentCommand());
    if (!command)
        return;
    // The radius must be stored before redo(), which reads it from the command, and the base slot
    // follows once the result has been computed.
    command->setRadius(spinBox->value());
    command->redo();
    ovFilter_ParaBase::slotParametersChanged();
}
