/*
 * Builds the parameter panels of the image filters and turns their controls into calls on the
 * pixel operations. A constructor lays out the widgets, links each slider with its spin box and
 * connects changes to the base class's update slots; compute then reads the controls and reports
 * whether the operation succeeded, while parameterText writes the same values for the record. The
 * straighten, crop and rescale panels also lay a helper item on the image, and the last two
 * exchange values with it in both directions. The rotate panel listens to mouse and wheel events
 * of the scenes as well. Where controls are set from code, their signals are blocked so that
 * changes neither echo nor run the filter several times.
 */
#include "filters/ovIFPanels.h"

#include "filters/ovHelperTools.h"

#include "board/engine/imaging/ovGreyTransforms.h"
#include "core/ovCore_ImageManager.h"
#include "filters/imaging/ovFilterOps.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "views/ovSceneBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <cmath>

namespace {
using ovFilterOps::Status;

// Gives the panel its class name as object name unless it has one already, and installs the outer
// grid on it. Call it once per panel, since a widget holds one layout.
QGridLayout* makeGrid(QWidget* panel, const char* className)
{
    if (panel->objectName().isEmpty())
        panel->setObjectName(QString::fromLatin1(className));
    auto* grid = new QGridLayout(panel);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    return grid;
}

QSlider* makeSlider(QWidget* parent, const char* name, int lo, int hi, int value)
{
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QString::fromLatin1(name));
    // The range goes before the value: a new slider ends at 99, so a start value of 100 would be
    // cut.
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

QSpinBox* makeSpin(QWidget* parent, const char* name, int lo, int hi, int value)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // As with the slider, the range must be set before the value.
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

QDoubleSpinBox* makeDouble(QWidget* parent, const char* name, double lo, double hi, int decimals, double step,
                           double value)
{
    auto* s = new QDoubleSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // Decimals come first, because the range and value are rounded to them: with the default of
    // two, a minimum of 0.001 would become 0.
    s->setDecimals(decimals);
    s->setRange(lo, hi);
    s->setSingleStep(step);
    s->setValue(value);
    return s;
}

// Each member of the pair shows the other's value.
void pair(QSlider* slider, QSpinBox* spin)
{
    // The two connections do not loop, as setValue emits nothing when the value stays the same.
    // Both controls need the same range, or the narrower one pulls the other back.
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), slider, &QSlider::setValue);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// True for signed and unsigned 16-bit images with one channel; the panels use it to widen their
// ranges.
bool oneChannel16(const cv::Mat& m)
{
    return m.channels() == 1 && (m.depth() == CV_16U || m.depth() == CV_16S);
}
} // namespace

// --- Gaussian

ovIFPara_Gaussian::ovIFPara_Gaussian(ovImage* image, const QString& title) : ovIFParaBase(image, title)
{
    QGridLayout* grid = makeGrid(this, "ovIFPara_Gaussian");
    setWindowTitle(tr("Gaussian"));
    grid->addWidget(makeLabel(this, "label", tr("Gaussian kernel size :")), 0, 0, 1, 2);
    slider_size = makeSlider(this, "slider_size", 0, 99, 3);
    spin_size = makeSpin(this, "spin_size", 0, 99, 3);
    grid->addWidget(slider_size, 1, 0);
    grid->addWidget(spin_size, 1, 1);
    grid->addWidget(makeLabel(this, "label_2", tr("Gaussian kernel standard deviation :")), 2, 0, 1, 2);
    slider_sigma = makeSlider(this, "slider_sigma", 0, 99, 3);
    spin_sigma = makeSpin(this, "spin_sigma", 0, 99, 3);
    grid->addWidget(slider_sigma, 3, 0);
    grid->addWidget(spin_sigma, 3, 1);
    grid->setRowStretch(4, 1);
    pair(slider_size, spin_size);
    pair(slider_sigma, spin_sigma);
    // Connected to the spin boxes alone. They follow the sliders through pair, so a change from
    // either side arrives once instead of twice.
    connect(spin_size, QOverload<int>::of(&QSpinBox::valueChanged), this, &ovIFParaBase::slotParameterChanged);
    connect(spin_sigma, QOverload<int>::of(&QSpinBox::valueChanged), this, &ovIFParaBase::slotParameterChanged);
    trackSlider(slider_size);
    trackSlider(slider_sigma);
    // Shows the result of the start values. It comes last, since compute reads the controls
    // created above.
    updateNow();
}

QString ovIFPara_Gaussian::parameterText() const
{
    return QStringLiteral("%1 %2").arg(spin_size->value()).arg(spin_sigma->value());
}

bool ovIFPara_Gaussian::compute(const cv::Mat& source, cv::Mat& result)
{
    return ovFilterOps::gaussianBlur(source, result, spin_size->value(), spin_sigma->value()) == Status::Ok;
}

// --- Contrast

ovIFPara_Contrast::ovIFPara_Contrast(ovImage* image, const QString& title) : ovIFParaBase(image, title)
{
    QGridLayout* grid = makeGrid(this, "ovIFPara_Contrast");
    setWindowTitle(tr("Contrast"));
    auto* row = new QHBoxLayout();
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    auto* autoButton = new QPushButton(tr("Auto Contrast"), this);
    autoButton->setObjectName(QStringLiteral("btn_autoContrast"));
    autoButton->setMaximumWidth(120);
    row->addWidget(autoButton);
    row->addStretch(1);
    grid->addLayout(row, 0, 0, 1, 3);
    grid->addWidget(makeLabel(this, "label_2", tr("Contrast : ")), 1, 0);
    // In percent: 100 is a factor of 1, and the range 1 to 2560 stands for 0.01 to 25.6.
    slider_contrast = makeSlider(this, "slider_contrast", 1, 2560, 100);
    spin_contrast = makeSpin(this, "spin_contrast", 1, 2560, 100);
    grid->addWidget(slider_contrast, 1, 1);
    grid->addWidget(spin_contrast, 1, 2);
    grid->addWidget(makeLabel(this, "label", tr("Brightness : ")), 2, 0);
    // Brightness is an offset in grey values, so one-channel 16-bit images need a far wider range.
    const int range = oneChannel16(sourceImage()) ? 655360 : 2560;
    slider_brightness = makeSlider(this, "slider_brightness", -range, range, 0);
    spin_brightness = makeSpin(this, "spin_brightness", -range, range, 0);
    grid->addWidget(slider_brightness, 2, 1);
    grid->addWidget(spin_brightness, 2, 2);
    pair(slider_contrast, spin_contrast);
    pair(slider_brightness, spin_brightness);
    // The sliders report the change here; typing in a spin box reaches them through pair.
    connect(slider_contrast, &QSlider::valueChanged, this, &ovIFParaBase::slotParameterChanged);
    connect(slider_brightness, &QSlider::valueChanged, this, &ovIFParaBase::slotParameterChanged);
    connect(autoButton, &QPushButton::clicked, this, &ovIFPara_Contrast::slotAutoContrast);
    trackSlider(slider_contrast);
    trackSlider(slider_brightness);
    updateNow();
}

QString ovIFPara_Contrast::parameterText() const
{
    // Takes the same step through float as compute, then prints six digits, so 120 percent is
    // recorded as 1.2.
    const float factor = static_cast<float>(spin_contrast->value()) / 100.0f;
    return QStringLiteral("%1 %2")
        .arg(QString::number(static_cast<double>(factor), 'g', 6))
        .arg(spin_brightness->value());
}

bool ovIFPara_Contrast::compute(const cv::Mat& source, cv::Mat& result)
{
    // Reads the sliders where parameterText reads the spin boxes; pair keeps the two equal.
    const double factor = static_cast<double>(static_cast<float>(slider_contrast->value()) / 100.0f);
    return ovFilterOps::contrast(source, result, factor, slider_brightness->value()) == Status::Ok;
}

// Stretches the grey range to the full range of the depth. With 8-bit values from 50 to 200 the
// factor is 255 / 150 = 1.7, so the controls get 170 and -85: 50 becomes 0 and 200 becomes 255.
void ovIFPara_Contrast::slotAutoContrast()
{
    const cv::Mat source = sourceImage();
    if (source.empty())
        return;
    double lo = 0, hi = 0;
    // minMaxLoc wants one channel; after reshape(1) the extremes cover all channels together, so
    // colours are stretched alike.
    cv::minMaxLoc(source.reshape(1), &lo, &hi);
    // A flat image has nothing to stretch, and its zero range would be divided by below.
    if (!(hi > lo))
        return;
    const double top = source.depth() == CV_16U ? 65535.0 : source.depth() == CV_16S ? 32767.0 : 255.0;
    // The stretch as the nearest factor (in percent) and offset the two controls can hold, so that
    // the recorded line replays what is shown.
    const double factor = top / (hi - lo);
    // Held to the range of the contrast slider. A span of 5 grey levels asks for 5100 percent and
    // gets 2560.
    const int percent = std::max(1, std::min(2560, static_cast<int>(std::lround(factor * 100.0))));
    const double a = static_cast<double>(static_cast<float>(percent) / 100.0f);
    // Uses the rounded and limited factor, not the exact one, so that the darkest value still
    // lands near 0.
    const int offset = static_cast<int>(std::lround(-lo * a));
    {
        // With the sliders blocked, neither pair nor the update slot reacts to them, so the spin
        // boxes are set by hand. These find their slider already at the same value, and the filter
        // runs once, below.
        const QSignalBlocker b1(slider_contrast), b2(slider_brightness);
        slider_contrast->setValue(percent);
        slider_brightness->setValue(offset);
        spin_contrast->setValue(percent);
        spin_brightness->setValue(offset);
    }
    updateNow();
}

// --- Thresholding

ovIFPara_Thresholding::ovIFPara_Thresholding(ovImage* image, const QString& title) : ovIFParaBase(image, title)
{
    QGridLayout* grid = makeGrid(this, "ovIFPara_Thresholding");
    setWindowTitle(tr("Thresholding"));
    grid->addWidget(makeLabel(this, "label", tr("Threshold value :")), 0, 0);
    slider_threshold = makeSlider(this, "slider_threshold", 0, 255, 128);
    spin_threshold = makeSpin(this, "spin_threshold", 0, 255, 128);
    // Replaces the 8-bit range for one-channel 16-bit images, negative thresholds included; the
    // start value of 128 stays.
    if (oneChannel16(sourceImage()))
    {
        slider_threshold->setRange(-65536, 65536);
        spin_threshold->setRange(-65536, 65536);
    }
    grid->addWidget(slider_threshold, 1, 0);
    grid->addWidget(spin_threshold, 1, 1);
    grid->addWidget(makeLabel(this, "label_2", tr("Thresholded Value :")), 2, 0);
    slider_maxval = makeSlider(this, "slider_maxval", 0, 255, 255);
    spin_maxval = makeSpin(this, "spin_maxval", 0, 255, 255);
    grid->addWidget(slider_maxval, 3, 0);
    grid->addWidget(spin_maxval, 3, 1);
    auto* box = new QGroupBox(tr("Options"), this);
    box->setObjectName(QStringLiteral("groupBox"));
    auto* inner = new QGridLayout(box);
    inner->setObjectName(QStringLiteral("gridLayout_2"));
    cb_binary = new QCheckBox(tr("Binary"), box);
    cb_binary->setObjectName(QStringLiteral("cb_binary"));
    cb_binary->setChecked(true);
    cb_invert = new QCheckBox(tr("Invert"), box);
    cb_invert->setObjectName(QStringLiteral("cb_invert"));
    inner->addWidget(cb_binary, 0, 0);
    inner->addWidget(cb_invert, 0, 1);
    grid->addWidget(box, 4, 0, 1, 2);
    pair(slider_threshold, spin_threshold);
    pair(slider_maxval, spin_maxval);
    // For the two paired values the sliders alone are connected, so one change gives one update.
    // The check boxes have no partner and report for themselves.
    connect(slider_threshold, &QSlider::valueChanged, this, &ovIFParaBase::slotParameterChanged);
    connect(slider_maxval, &QSlider::valueChanged, this, &ovIFParaBase::slotParameterChanged);
    connect(cb_binary, &QCheckBox::stateChanged, this, &ovIFParaBase::slotParameterChanged);
    connect(cb_invert, &QCheckBox::stateChanged, this, &ovIFParaBase::slotParameterChanged);
    trackSlider(slider_threshold);
    trackSlider(slider_maxval);
    updateNow();
}

// Joins the two check boxes into one mode number: binary gives 0, or 1 when inverted; otherwise 3,
// or 4 when inverted. The filter and the recorded text both take it from here, so they cannot
// disagree.
int ovIFPara_Thresholding::thresholdType() const
{
    if (cb_binary->isChecked())
        return cb_invert->isChecked() ? 1 : 0;
    return cb_invert->isChecked() ? 4 : 3;
}

QString ovIFPara_Thresholding::parameterText() const
{
    // Threshold, thresholded value and mode, in that order; the start values give "128 255 0".
    return QStringLiteral("%1 %2 %3").arg(spin_threshold->value()).arg(spin_maxval->value()).arg(thresholdType());
}

bool ovIFPara_Thresholding::compute(const cv::Mat& source, cv::Mat& result)
{
    return ovFilterOps::threshold(source, result, slider_threshold->value(), slider_maxval->value(), thresholdType()) ==
           Status::Ok;
}

// --- Edge detection

ovIFPara_EdgeDetection::ovIFPara_EdgeDetection(ovImage* image, const QString& title) : ovIFParaBase(image, title)
{
    QGridLayout* grid = makeGrid(this, "ovIFPara_EdgeDetection");
    setWindowTitle(tr("Edge Detection"));
    grid->addWidget(makeLabel(this, "label_2", tr("Edge linking :")), 0, 0, 1, 2);
    slider_linking = makeSlider(this, "slider_linking", 0, 500, 50);
    // Partner of slider_linking; spinBox_2 below belongs to slider_contrast. The pairs must not be
    // swapped, since compute reads the sliders and parameterText these boxes.
    spinBox = makeSpin(this, "spinBox", 0, 500, 50);
    grid->addWidget(slider_linking, 1, 0);
    grid->addWidget(spinBox, 1, 1);
    grid->addWidget(makeLabel(this, "label_3", tr("Edge contrast intensity : ")), 2, 0, 1, 2);
    slider_contrast = makeSlider(this, "slider_contrast", 0, 1000, 150);
    spinBox_2 = makeSpin(this, "spinBox_2", 0, 1000, 150);
    grid->addWidget(slider_contrast, 3, 0);
    grid->addWidget(spinBox_2, 3, 1);
    pair(slider_linking, spinBox);
    pair(slider_contrast, spinBox_2);
    // Again one side of each pair is connected, to update once per change.
    connect(slider_linking, &QSlider::valueChanged, this, &ovIFParaBase::slotParameterChanged);
    connect(slider_contrast, &QSlider::valueChanged, this, &ovIFParaBase::slotParameterChanged);
    trackSlider(slider_linking);
    trackSlider(slider_contrast);
    updateNow();
}

QString ovIFPara_EdgeDetection::parameterText() const
{
    // Linking first, then contrast: the order compute uses for its arguments.
    return QStringLiteral("%1 %2").arg(spinBox->value()).arg(spinBox_2->value());
}

bool ovIFPara_EdgeDetection::compute(const cv::Mat& source, cv::Mat& result)
{
    return ovFilterOps::edgeDetection(source, result, slider_linking->value(), slider_contrast->value()) == Status::Ok;
}

// --- Gamma

ovIFPara_Gamma::ovIFPara_Gamma(ovImage* image, const QString& title) : ovIFParaBase(image, title)
{
    QGridLayout* grid = makeGrid(this, "ovIFPara_Gamma");
    setWindowTitle(tr("Gamma"));
    // Counts in hundredths: 5 to 600 matches 0.05 to 6.00 in the spin box. As their units differ,
    // pair cannot link the two.
    slider_gamma = makeSlider(this, "slider_gamma", 5, 600, 100);
    slider_gamma->setSingleStep(5);
    spin_gamma = makeDouble(this, "spin_gamma", 0.05, 6.0, 2, 0.05, 1.0);
    cb_auto = new QCheckBox(tr("Auto Gamma Correction"), this);
    cb_auto->setObjectName(QStringLiteral("cb_auto"));
    grid->addWidget(slider_gamma, 0, 0);
    grid->addWidget(spin_gamma, 0, 1);
    grid->addWidget(cb_auto, 1, 0);
    // The slider does not start the update itself: its slot sets the spin box, whose change does.
    connect(slider_gamma, &QSlider::valueChanged, this, &ovIFPara_Gamma::slotSliderChanged);
    connect(spin_gamma, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ovIFParaBase::slotParameterChanged);
    // clicked comes from the user's action, not from setChecked in code.
    connect(cb_auto, &QCheckBox::clicked, this, &ovIFParaBase::slotParameterChanged);
    trackSlider(slider_gamma);
}

void ovIFPara_Gamma::slotSliderChanged()
{
    spin_gamma->setValue(slider_gamma->value() / 100.0);
}

QString ovIFPara_Gamma::parameterText() const
{
    return QString::number(spin_gamma->value(), 'g', 6);
}

// In automatic mode gamma is read back after the call and shown in the controls, so parameterText
// records the value found, rounded to the spin box's two decimals. Because this writes to widgets,
// it has to run in the GUI thread.
bool ovIFPara_Gamma::compute(const cv::Mat& source, cv::Mat& result)
{
    double gamma = spin_gamma->value();
    const bool automatic = cb_auto->isChecked();
    if (!autoGammaCorrect(source, result, gamma, automatic))
        return false;
    if (automatic)
    {
        // Unblocked, setting the controls would ask for another update from inside this one.
        const QSignalBlocker b1(spin_gamma), b2(slider_gamma);
        spin_gamma->setValue(gamma);
        // The slider takes whole hundredths, cut rather than rounded: 1.239 becomes 123.
        slider_gamma->setValue(static_cast<int>(std::trunc(gamma * 100.0)));
    }
    return true;
}

// --- Sharpen

ovIFPara_Sharpen::ovIFPara_Sharpen(ovImage* image, const QString& title) : ovIFParaBase(image, title)
{
    QGridLayout* grid = makeGrid(this, "ovIFPara_Sharpen");
    setWindowTitle(tr("Sharpen"));
    grid->addWidget(makeLabel(this, "label_2", tr("Amount:")), 0, 0);
    slider_amount = makeSlider(this, "slider_amount", 1, 500, 50);
    spin_amount = makeSpin(this, "spin_amount", 1, 500, 50);
    spin_amount->setSuffix(QStringLiteral("%"));
    grid->addWidget(slider_amount, 0, 1);
    grid->addWidget(spin_amount, 0, 2);
    grid->addWidget(makeLabel(this, "label", tr("Sigma:")), 1, 0);
    // Counts in tenths, so 1 to 10000 stands for 0.1 to 1000.0 in the spin box.
    slider_radius = makeSlider(this, "slider_radius", 1, 10000, 1);
    spin_radius = makeDouble(this, "spin_radius", 0.0, 1000.0, 1, 0.1, 0.1);
    grid->addWidget(slider_radius, 1, 1);
    grid->addWidget(spin_radius, 1, 2);
    grid->addWidget(makeLabel(this, "label_3", tr("Threshold: ")), 3, 0);
    slider_threshold = makeSlider(this, "slider_threshold", 0, 255, 0);
    spin_threshold = makeSpin(this, "spin_threshold", 0, 255, 0);
    grid->addWidget(slider_threshold, 3, 1);
    grid->addWidget(spin_threshold, 3, 2);
    pair(slider_amount, spin_amount);
    pair(slider_threshold, spin_threshold);
    connect(slider_radius, &QSlider::valueChanged, this, &ovIFPara_Sharpen::slotRadiusChanged);
    // The signal carries a double while the slot takes an int it does not use, hence the lambda.
    // With this as the context object, sender() inside the slot still returns spin_radius.
    connect(spin_radius, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [this](double) { slotRadiusChanged(0); });
    connect(spin_amount, QOverload<int>::of(&QSpinBox::valueChanged), this, &ovIFParaBase::slotParameterChanged);
    connect(spin_threshold, QOverload<int>::of(&QSpinBox::valueChanged), this, &ovIFParaBase::slotParameterChanged);
    trackSlider(slider_amount);
    trackSlider(slider_radius);
    trackSlider(slider_threshold);
}

// Copies the value from the control that was moved to the other: 2.5 in the box sets the slider to
// 25, and 25 on the slider sets 2.5. A box value of 0 leaves the slider at its minimum of 1.
void ovIFPara_Sharpen::slotRadiusChanged(int)
{
    {
        // Both are blocked, so the copy does not call this slot again; the block ends before the
        // single update below.
        const QSignalBlocker b1(slider_radius), b2(spin_radius);
        if (sender() == spin_radius)
            slider_radius->setValue(static_cast<int>(std::trunc(spin_radius->value() * 10.0)));
        else if (sender() == slider_radius)
            spin_radius->setValue(slider_radius->value() / 10.0);
    }
    slotParameterChanged();
}

// The value handed to the filter is a hundredth of what the box shows: 50.0 gives 0.5, and 0 gives
// 0.001. compute and parameterText share it, so the recorded sigma is the one used.
double ovIFPara_Sharpen::sigma() const
{
    // The spin box accepts 0, which the blur cannot take: the smallest radius the slider gives.
    return std::max(spin_radius->value(), 0.1) / 100.0;
}

QString ovIFPara_Sharpen::parameterText() const
{
    // The amount is written as a factor, not in percent; the start values give "0.5 0.001 0".
    return QStringLiteral("%1 %2 %3")
        .arg(QString::number(spin_amount->value() / 100.0, 'g', 6))
        .arg(QString::number(sigma(), 'g', 6))
        .arg(spin_threshold->value());
}

bool ovIFPara_Sharpen::compute(const cv::Mat& source, cv::Mat& result)
{
    return ovFilterOps::sharpen(source, result, spin_amount->value() / 100.0, sigma(), spin_threshold->value()) ==
           Status::Ok;
}

// --- Straighten

ovIFPara_Straighten::ovIFPara_Straighten(ovImage* image, const QString& title) : ovIFParaBase(image, title)
{
    QGridLayout* grid = makeGrid(this, "ovIFPara_Straighten");
    setWindowTitle(tr("Straighten"));
    // Counts in tenths of a degree, so -300 to 300 covers -30.0 to 30.0.
    slider_angle = makeSlider(this, "slider_angle", -300, 300, 0);
    spin_angle = makeDouble(this, "spin_angle", -30.0, 30.0, 1, 0.1, 0.0);
    grid->addWidget(slider_angle, 0, 0);
    grid->addWidget(spin_angle, 0, 1);
    // Each of the two handlers blocks the other control while copying, then asks for one update
    // itself.
    connect(slider_angle, &QSlider::valueChanged, this, [this](int v) {
        const QSignalBlocker b(spin_angle);
        spin_angle->setValue(static_cast<double>(static_cast<float>(v) / 10.0f));
        slotParameterChanged();
    });
    connect(spin_angle, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this](double v) {
        const QSignalBlocker b(slider_angle);
        // trunc cuts towards zero on both sides: 2.5 gives 25 and -2.5 gives -25.
        slider_angle->setValue(static_cast<int>(std::trunc(v * 10.0)));
        slotParameterChanged();
    });
    trackSlider(slider_angle);
    // The grid is purely a visual reference: no signal links it to the angle.
    addHelperItem(new ovHelper_ToolStraighten);
}

bool ovIFPara_Straighten::compute(const cv::Mat& source, cv::Mat& result)
{
    return ovFilterOps::straighten(source, result, spin_angle->value()) == Status::Ok;
}

// --- Crop

ovIFPara_Crop::ovIFPara_Crop(ovImage* image, const QString& title) : ovIFParaBase(image, title)
{
    QGridLayout* grid = makeGrid(this, "ovIFPara_Crop");
    setWindowTitle(tr("Crop"));
    const cv::Mat source = sourceImage();
    spin_x = makeDouble(this, "spin_x", 0, 999999, 2, 1, 0);
    spin_y = makeDouble(this, "spin_y", 0, 999999, 2, 1, 0);
    // The start values cover the whole image, so an untouched panel crops nothing away.
    spin_width = makeDouble(this, "spin_width", 0, 999999, 2, 1, source.cols);
    spin_height = makeDouble(this, "spin_height", 0, 999999, 2, 1, source.rows);
    grid->addWidget(makeLabel(this, "label", tr("X : ")), 0, 0);
    grid->addWidget(spin_x, 0, 1);
    grid->addWidget(makeLabel(this, "label_2", tr("Y : ")), 1, 0);
    grid->addWidget(spin_y, 1, 1);
    grid->addWidget(makeLabel(this, "label_3", tr("Width :")), 2, 0);
    grid->addWidget(spin_width, 2, 1);
    grid->addWidget(makeLabel(this, "label_4", tr("Height :")), 3, 0);
    grid->addWidget(spin_height, 3, 1);
    auto* tool = new ovHelper_ToolCrop;
    connect(tool, &ovHelper_ToolCrop::sigRectChanged, this, &ovIFPara_Crop::slotRectChangedFromHelper);
    // Connected after the boxes have their start values, so slotBoxesChanged cannot run before the
    // tool it looks up is registered below.
    for (QDoubleSpinBox* s : {spin_x, spin_y, spin_width, spin_height})
        connect(s, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ovIFPara_Crop::slotBoxesChanged);
    addHelperItem(tool);
}

ovHelper_ToolCrop* ovIFPara_Crop::cropTool() const
{
    // The cast is unchecked; it holds because the constructor registers a helper of exactly this
    // type.
    return static_cast<ovHelper_ToolCrop*>(helperItem());
}

// Takes over a rectangle drawn on the image. Without the blockers the first box set would call
// slotBoxesChanged and send the tool a mix of new and old values in the middle of the drag.
void ovIFPara_Crop::slotRectChangedFromHelper(QRectF rect)
{
    const QSignalBlocker a(spin_x), b(spin_y), c(spin_width), d(spin_height);
    spin_x->setValue(rect.x());
    spin_y->setValue(rect.y());
    spin_width->setValue(rect.width());
    spin_height->setValue(rect.height());
}

// Sends the tool the rectangle already cut to the image, in whole pixels, while the boxes keep
// what was typed. setRect does not announce the change, so it does not come back here.
void ovIFPara_Crop::slotBoxesChanged()
{
    const cv::Rect r = cropRect();
    cropTool()->setRect(QRectF(r.x, r.y, r.width, r.height));
}

// Turns the boxes into whole pixels inside the source. On a 640 x 480 image, x = 600 with a width
// of 100 gives a width of 40; x = 700 leaves -60 and so an empty rectangle. The boxes start at 0,
// so x and y are not negative.
cv::Rect ovIFPara_Crop::cropRect() const
{
    const cv::Mat source = sourceImage();
    // A start beyond the image leaves nothing; the size is cut at the image's edge, up to and
    // including the last column and row.
    const int x = static_cast<int>(spin_x->value());
    const int y = static_cast<int>(spin_y->value());
    const int w = std::min(static_cast<int>(spin_width->value()), source.cols - x);
    const int h = std::min(static_cast<int>(spin_height->value()), source.rows - y);
    if (w <= 0 || h <= 0)
        return cv::Rect();
    return cv::Rect(x, y, w, h);
}

bool ovIFPara_Crop::compute(const cv::Mat& source, cv::Mat& result)
{
    const cv::Rect r = cropRect();
    // An empty rectangle counts as a failure and does not reach the crop operation.
    return !r.empty() && ovFilterOps::crop(source, result, r) == Status::Ok;
}

// --- Rescale

ovIFPara_Rescale::ovIFPara_Rescale(ovImage* image, const QString& title) : ovIFParaBase(image, title)
{
    QGridLayout* grid = makeGrid(this, "ovIFPara_Rescale");
    setWindowTitle(tr("Rescale"));
    const cv::Mat source = sourceImage();
    // Scale and size are two views of the same thing; both start at half the source and are kept
    // in step by slotFieldChanged.
    spin_xscale = makeDouble(this, "spin_xscale", 0.001, 5, 4, 0.1, 0.5);
    spin_yscale = makeDouble(this, "spin_yscale", 0.001, 5, 4, 0.1, 0.5);
    spin_width = makeDouble(this, "spin_width", 0, 65535, 2, 1, source.cols * 0.5);
    spin_height = makeDouble(this, "spin_height", 0, 65535, 2, 1, source.rows * 0.5);
    cb_interpolation = new QComboBox(this);
    cb_interpolation->setObjectName(QStringLiteral("cb_interpolation"));
    // The position in this list is passed to the filter as the method, so reordering the entries
    // would change what they do.
    cb_interpolation->addItems(
        {tr("Nearest neighbor"), tr("Bilinear"), tr("Bicubic"), tr("Area-based"), tr("Lanczos (8x8)")});
    cb_interpolation->setCurrentIndex(1);
    const QList<QPair<QString, QWidget*>> rows = {{tr("X Scale : "), spin_xscale},
                                                  {tr("Y Scale : "), spin_yscale},
                                                  {tr("Width (pixels) : "), spin_width},
                                                  {tr("Height (pixels) :"), spin_height},
                                                  {tr("Interpolation : "), cb_interpolation}};
    for (int i = 0; i < rows.size(); ++i)
    {
        grid->addWidget(new QLabel(rows[i].first, this), i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    // The four fields share one slot, which finds out from sender() which of them was edited.
    for (QDoubleSpinBox* s : {spin_xscale, spin_yscale, spin_width, spin_height})
        connect(s, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ovIFPara_Rescale::slotFieldChanged);
    auto* tool = new ovHelper_ToolRescale;
    connect(tool, &ovHelper_ToolRescale::sigSizeChanged, this, &ovIFPara_Rescale::slotRectChangedFromHelper);
    addHelperItem(tool);
}

// Takes the size from the dragged frame and derives the scales: 400 x 150 from an 800 x 600 source
// gives 0.5 and 0.25. The fields are blocked, as slotFieldChanged would otherwise send
// half-updated sizes back to the frame.
void ovIFPara_Rescale::slotRectChangedFromHelper(QSizeF size)
{
    const cv::Mat source = sourceImage();
    // Without a source there is nothing to relate the size to, and the scales would divide by
    // zero.
    if (source.empty())
        return;
    const QSignalBlocker a(spin_xscale), b(spin_yscale), c(spin_width), d(spin_height), e(cb_interpolation);
    spin_width->setValue(size.width());
    spin_height->setValue(size.height());
    spin_xscale->setValue(size.width() / source.cols);
    spin_yscale->setValue(size.height() / source.rows);
}

// Recomputes the partner of the edited field on the same axis; the other axis is left alone, so
// the proportions may change.
void ovIFPara_Rescale::slotFieldChanged()
{
    const cv::Mat source = sourceImage();
    if (source.empty())
        return;
    QObject* s = sender();
    if (s == spin_xscale)
    {
        // Keeps rounding from running back into the edited field: with 10 columns, a scale of
        // 0.1234 gives a width of 1.23, which in turn would change the scale to 0.123.
        const QSignalBlocker b(spin_width);
        spin_width->setValue(spin_xscale->value() * source.cols);
    }
    else if (s == spin_yscale)
    {
        const QSignalBlocker b(spin_height);
        spin_height->setValue(spin_yscale->value() * source.rows);
    }
    else if (s == spin_width)
    {
        const QSignalBlocker b(spin_xscale);
        spin_xscale->setValue(spin_width->value() / source.cols);
    }
    else if (s == spin_height)
    {
        const QSignalBlocker b(spin_yscale);
        spin_yscale->setValue(spin_height->value() / source.rows);
    }
    // The frame on the image follows the fields, whichever of them was edited.
    if (auto* tool = static_cast<ovHelper_ToolRescale*>(helperItem()))
        tool->setSize(QSizeF(spin_width->value(), spin_height->value()));
    slotParameterChanged();
}

bool ovIFPara_Rescale::compute(const cv::Mat& source, cv::Mat& result)
{
    // Truncated, not rounded; a size that truncates to 0 is refused, so OK keeps the image.
    const cv::Size size(static_cast<int>(spin_width->value()), static_cast<int>(spin_height->value()));
    return ovFilterOps::rescale(source, result, size, cb_interpolation->currentIndex()) == Status::Ok;
}

// --- HDR

ovIFPara_HDR::ovIFPara_HDR(ovImage* image, const QString& title) : ovIFParaBase(image, title)
{
    // This panel has no controls: the empty grid provides just the common margins and object name.
    makeGrid(this, "ovIFPara_HDR");
    setWindowTitle(tr("HDR"));
}

// --- Affine transform

ovIFPara_Rotate::ovIFPara_Rotate(ovImage* image, const QString& title) : ovIFParaBase(image, title)
{
    QGridLayout* grid = makeGrid(this, "ovIFPara_Rotate");
    setWindowTitle(tr("Rotate"));
    auto* turns = new QHBoxLayout();
    turns->setObjectName(QStringLiteral("horizontalLayout"));
    btn_aclock = new QPushButton(tr("Rotate AntiClockwise 90\u00B0"), this);
    btn_aclock->setObjectName(QStringLiteral("btn_aclock"));
    btn_clock = new QPushButton(tr("Rotate Clockwise 90\u00B0"), this);
    btn_clock->setObjectName(QStringLiteral("btn_clock"));
    for (QPushButton* b : {btn_aclock, btn_clock})
    {
        b->setMinimumHeight(40);
        turns->addWidget(b);
    }
    grid->addLayout(turns, 0, 0, 1, 2);
    auto* box = new QGroupBox(tr("Advanced Transformation"), this);
    box->setObjectName(QStringLiteral("groupBox"));
    auto* inner = new QGridLayout(box);
    inner->setObjectName(QStringLiteral("gridLayout_2"));
    auto* note =
        new QLabel(tr("Note: \n   1. Wheel -> Scale\n   2. Control + Wheel -> Rotation\n   3. Middle button -> "
                      "Translation"),
                   box);
    inner->addWidget(note, 0, 0, 1, 2);
    const cv::Mat source = sourceImage();
    // Integer division: 641 columns give a centre of 320. slotResetParameters uses the same
    // formula, so a reset returns to these start values.
    spin_centerx = makeDouble(box, "spin_centerx", -99999, 99999, 1, 5, source.cols / 2);
    spin_centery = makeDouble(box, "spin_centery", -99999, 99999, 1, 5, source.rows / 2);
    spin_angle = makeDouble(box, "spin_angle", -360, 360, 2, 1, 0);
    spin_scale = makeDouble(box, "spin_scale", 0.1, 100, 2, 0.1, 1);
    spin_transx = makeDouble(box, "spin_transx", -99999, 99999, 1, 5, 0);
    spin_transy = makeDouble(box, "spin_transy", -99999, 99999, 1, 5, 0);
    const QList<QPair<QString, QDoubleSpinBox*>> rows = {
        {tr("Rotate Center X : "), spin_centerx},
        {tr("Rotate Center Y : "), spin_centery},
        {tr("Rotate Degree ( -360\u00B0 ~ 360\u00B0 ) :"), spin_angle},
        {tr("Image Scale ( 0.1 ~ 100 ) :"), spin_scale},
        {tr("Translation X \uFF1A"), spin_transx},
        {tr("Translation Y \uFF1A"), spin_transy},
    };
    // Grid row of each entry in rows, by index; the two lists must have the same length. Row 0
    // holds the note, and rows 5 and 6 stay empty.
    const int rowAt[] = {1, 2, 3, 4, 7, 8};
    for (int i = 0; i < rows.size(); ++i)
    {
        inner->addWidget(new QLabel(rows[i].first, box), rowAt[i], 0);
        inner->addWidget(rows[i].second, rowAt[i], 1);
        // An edit in one of these boxes drops the quarter turns made with the buttons. Code that
        // sets a box with its signals blocked must therefore clear m_turns itself.
        connect(rows[i].second, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, [this] {
            m_turns = 0;
            slotParameterChanged();
        });
    }
    btn_reset = new QPushButton(tr("Reset"), box);
    btn_reset->setObjectName(QStringLiteral("btn_reset"));
    inner->addWidget(btn_reset, 9, 1);
    grid->addWidget(box, 1, 0, 1, 2);
    connect(btn_aclock, &QPushButton::clicked, this, &ovIFPara_Rotate::slotTurn);
    connect(btn_clock, &QPushButton::clicked, this, &ovIFPara_Rotate::slotTurn);
    connect(btn_reset, &QPushButton::clicked, this, &ovIFPara_Rotate::slotResetParameters);
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    // The manager reports events without regard to this panel's image, so the slots check where
    // the pointer is.
    connect(manager, &ovCore_ImageManager::sigSceneMouseMoved, this, &ovIFPara_Rotate::slotSceneMouseMoved);
    connect(manager, &ovCore_ImageManager::sigSceneWheelEvent, this, &ovIFPara_Rotate::slotSceneWheelEvent);
}

// The blocks are set in the shared manager while the pointer is over the image. If the panel
// closes at that moment, zooming and moving in the scene would stay off without this.
ovIFPara_Rotate::~ovIFPara_Rotate()
{
    ovCore_ImageManager::instance()->setBlockSceneZoom(false);
    ovCore_ImageManager::instance()->setBlockSceneTranslation(false);
}

// m_turns counts clockwise quarter turns from 0 to 3. An anticlockwise turn adds 3, the same as
// one back: from 1 it gives 4 % 4 = 0. A sender other than btn_clock counts as anticlockwise.
void ovIFPara_Rotate::slotTurn()
{
    // Turns act on what is shown: two presses give a half turn.
    m_turns = (m_turns + (sender() == btn_clock ? 1 : 3)) % 4;
    updateNow();
}

void ovIFPara_Rotate::slotResetParameters()
{
    const cv::Mat source = sourceImage();
    {
        // Six changes would ask for six updates; blocked, they lead to the single one below.
        const QSignalBlocker b1(spin_centerx), b2(spin_centery), b3(spin_angle), b4(spin_scale), b5(spin_transx),
            b6(spin_transy);
        spin_centerx->setValue(source.cols / 2);
        spin_centery->setValue(source.rows / 2);
        spin_angle->setValue(0);
        spin_scale->setValue(1);
        spin_transx->setValue(0);
        spin_transy->setValue(0);
    }
    // The handler that clears the turns on an edit was blocked as well, so this is done by hand.
    m_turns = 0;
    updateNow();
}

// Applies angle, scale and shift first, then the quarter turns to that result. For a source 400
// wide taken from an image 1600 wide, f is 0.25 and a shift of 100 becomes 25; angle and scale do
// not depend on the size.
bool ovIFPara_Rotate::compute(const cv::Mat& source, cv::Mat& result)
{
    // On a preview-sized source the centre and shift scale with it.
    const double f = sourceImage().cols > 0 ? static_cast<double>(source.cols) / sourceImage().cols : 1.0;
    ovFilterOps::AffineParams p;
    p.angle = spin_angle->value();
    p.scale = spin_scale->value();
    p.cx = static_cast<float>(spin_centerx->value() * f);
    p.cy = static_cast<float>(spin_centery->value() * f);
    p.tx = spin_transx->value() * f;
    p.ty = spin_transy->value() * f;
    if (ovFilterOps::affine(source, result, p) != Status::Ok)
        return false;
    // Runs at most three times. The matrix is input and output at once, so the turn operation has
    // to support working in place.
    for (int i = 0; i < m_turns; ++i)
        if (ovFilterOps::quarterTurn(result, result, true) != Status::Ok)
            return false;
    return true;
}

// While the pointer is over the image, takes the wheel and the middle button away from the scene
// and uses them for the parameters; when a move ends outside, it gives them back. A middle drag
// adds to the translation.
void ovIFPara_Rotate::slotSceneMouseMoved(ovSceneBase*, QGraphicsSceneMouseEvent* event)
{
    ovImage* img = image();
    if (!img || !event || !img->existingPixmapItem())
        return;
    // In the pixmap item's coordinates, which are image pixels, so the position can be compared
    // with the source size.
    const QPointF at = img->existingPixmapItem()->mapFromScene(event->scenePos());
    const cv::Mat source = sourceImage();
    const bool over = at.x() >= 0 && at.y() >= 0 && at.x() <= source.cols && at.y() <= source.rows;
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    manager->setBlockSceneZoom(over);
    manager->setBlockSceneTranslation(over);
    // An exact match: with another button held as well, the image is not shifted.
    if (over && event->buttons() == Qt::MiddleButton)
    {
        const QPointF move = event->scenePos() - event->lastScenePos();
        {
            // Both boxes change in one move; blocking them gives one update instead of two.
            const QSignalBlocker b1(spin_transx), b2(spin_transy);
            spin_transx->setValue(spin_transx->value() + move.x());
            spin_transy->setValue(spin_transy->value() + move.y());
        }
        m_turns = 0;
        slotParameterChanged();
    }
}

// Acts while the scene zoom is blocked, which slotSceneMouseMoved arranges when the pointer is
// over the image. Control with the wheel turns by 5 degrees a step; otherwise the wheel scales by
// a factor of 1.2.
void ovIFPara_Rotate::slotSceneWheelEvent(ovSceneBase*, QGraphicsSceneWheelEvent* event)
{
    if (!event || !ovCore_ImageManager::instance()->isBlockSceneZoom())
        return;
    // Compares the whole modifier set, so Control together with Shift scales instead of turning.
    if (event->modifiers() == Qt::ControlModifier)
    {
        const QSignalBlocker b(spin_angle);
        spin_angle->setValue(spin_angle->value() + (event->delta() > 0 ? 5 : -5));
    }
    else
    {
        double s = event->delta() > 0 ? spin_scale->value() * 1.2 : spin_scale->value() / 1.2;
        if (s <= 0.01)
            s = 0.01;
        // Snaps to the original size, which rounding would otherwise miss: one step down from 1 is
        // stored as 0.83, and one step up from there gives 0.996. A step of 1.2 is larger than
        // this window, so the scale can still leave 1.
        if (s > 0.9 && s < 1.1)
            s = 1.0;
        const QSignalBlocker b(spin_scale);
        spin_scale->setValue(s);
    }
    // The box was blocked, so the turns are cleared and the update is asked for here.
    m_turns = 0;
    slotParameterChanged();
}
