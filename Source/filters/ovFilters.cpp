#include "filters/ovFilters.h"

#include "core/ovCore_ImageManager.h"
#include "filters/imaging/ovFilterOps.h"
#include "filters/ovHelperTools.h"
#include "image/ovImage.h"
#include "base/ovLog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QVBoxLayout>

#include <opencv2/imgproc.hpp>

#include <cmath>

using ovFilterOps::Status;

namespace {
bool is16BitGrey(const cv::Mat& m)
{
    return m.channels() == 1 && (m.depth() == CV_16U || m.depth() == CV_16S);
}

// The result of an operation, or the previous result when the operation refused its input
// (the host then installs nothing new).
void keepIfOk(Status status, const cv::Mat& computed, cv::Mat& result)
{
    if (status == Status::Ok)
        result = computed;
}

QGridLayout* newGrid(QWidget* owner)
{
    auto* grid = new QGridLayout(owner);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    return grid;
}

QSpacerItem* newSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QSlider* newSlider(const char* name, int lo, int hi, int value)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(lo, hi);
    slider->setValue(value);
    return slider;
}

QSpinBox* newSpin(const char* name, int lo, int hi, int value)
{
    auto* spin = new QSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setRange(lo, hi);
    spin->setValue(value);
    return spin;
}

QDoubleSpinBox* newDoubleSpin(const char* name, double lo, double hi, double value, int decimals = 2)
{
    auto* spin = new QDoubleSpinBox;
    spin->setObjectName(QLatin1String(name));
    spin->setDecimals(decimals);
    spin->setRange(lo, hi);
    spin->setValue(value);
    return spin;
}

QLabel* newLabel(const char* name)
{
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    return label;
}

void tieBothWays(QSlider* slider, QSpinBox* spin)
{
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), slider, &QSlider::setValue);
}

// Identity, group and interactivity of a panel, as the filter table gives them.
void describe(ovFilter_ParaBase* panel, const char* className, const QString& name, const QString& tip, int group)
{
    panel->setObjectName(QLatin1String(className));
    panel->setName(name);
    panel->setButtonToolTip(tip);
    panel->setAccessibleName(QLatin1String(className));
    panel->setGroup(group);
}

// A demonstration turn of a button picture about its integer centre, same size.
void turnInPlace(cv::Mat& picture, double angle)
{
    if (picture.empty())
        return;
    const cv::Point2f centre(float(picture.cols / 2), float(picture.rows / 2));
    const cv::Mat m = cv::getRotationMatrix2D(centre, angle, 1.0);
    cv::warpAffine(picture.clone(), picture, m, picture.size(), cv::INTER_LINEAR, cv::BORDER_CONSTANT,
                   cv::Scalar::all(0));
}

ovImage* managerImage()
{
    return ovCore_ImageManager::instance()->processingImage();
}
} // namespace

QList<ovFilter_ParaBase*> ovFilters::createPanels()
{
    return {new ovFilter_ParaEdgeDetection,    new ovFilter_ParaGaussian,
            new ovFilter_ParaInvert,           new ovFilter_ParaCrop,
            new ovFilter_ParaRescale,          new ovFilter_ParaStraighten,
            new ovFilter_ParaRotation,         new ovFilter_ParaContrast,
            new ovFilter_ParaSharpen,          new ovFilter_ParaThreshold,
            new ovFilter_ParaAutoContrast,     new ovFilter_ParaConvert,
            new ovFilter_ParaLocalThresholding};
}

// =========================================================================== commands

void ovFilter_CmdEdgeDetection::setParameters(int lowValue, int highValue, int kernelSize)
{
    low = lowValue;
    high = highValue;
    kernel = kernelSize;
}

void ovFilter_CmdEdgeDetection::redo()
{
    if (m_sourceImage.empty())
        return;
    cv::Mat computed;
    if (is16BitGrey(m_sourceImage))
    {
        ovLog::log(QCoreApplication::translate("ovFilter_CmdEdgeDetection", "sobel kernel size : %1").arg(kernel), 1);
        keepIfOk(ovFilterOps::sobelEdges(m_sourceImage, computed, kernel), computed, m_resultImage);
    }
    else if (m_sourceImage.depth() == CV_8U)
        keepIfOk(ovFilterOps::edgeDetection(m_sourceImage, computed, low, high), computed, m_resultImage);
    // Other depths (float, 16-bit colour) have no edge image here: the result stays as it was.
}

QPixmap ovFilter_CmdEdgeDetection::previewPixmap()
{
    cv::Mat edges;
    if (ovFilterOps::edgeDetection(m_thumbnail, edges, low, high) == Status::Ok)
        m_thumbnail = edges;
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdGaussian::setParameters(int w, int h, int s)
{
    auto odd = [](int v) { return v % 2 == 0 ? v + 1 : v; };
    width = odd(w);
    height = odd(h);
    sigma = odd(s);
}

void ovFilter_CmdGaussian::redo()
{
    if (m_sourceImage.empty())
        return;
    try
    {
        cv::Mat computed;
        cv::GaussianBlur(m_sourceImage, computed, cv::Size(width, height), sigma, 0.0);
        m_resultImage = computed;
    }
    catch (const cv::Exception&)
    {
        // A type the blur does not take: the result stays as it was.
    }
}

QPixmap ovFilter_CmdGaussian::previewPixmap()
{
    if (!m_thumbnail.empty())
        cv::GaussianBlur(m_thumbnail, m_thumbnail, cv::Size(5, 5), 3.0);
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdInvert::redo()
{
    if (m_sourceImage.empty())
        return;
    cv::Mat computed;
    if (is16BitGrey(m_sourceImage))
        keepIfOk(ovFilterOps::mirrorRange(m_sourceImage, computed), computed, m_resultImage);
    else
        keepIfOk(ovFilterOps::invert(m_sourceImage, computed), computed, m_resultImage);
}

QPixmap ovFilter_CmdInvert::previewPixmap()
{
    if (!m_thumbnail.empty())
    {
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

void ovFilter_CmdCrop::setRect(int rx, int ry, int rw, int rh)
{
    x = rx;
    y = ry;
    width = rw;
    height = rh;
}

void ovFilter_CmdCrop::redo()
{
    if (m_sourceImage.empty())
        return;
    double cx = std::max(0.0, x), cy = std::max(0.0, y), cw = width, ch = height;
    if (cx + cw > m_sourceImage.cols)
        cw = m_sourceImage.cols - cx;
    if (cy + ch > m_sourceImage.rows)
        ch = m_sourceImage.rows - cy;
    if (cw <= 0 || ch <= 0)
        return;
    cv::Mat computed;
    keepIfOk(ovFilterOps::crop(m_sourceImage, computed, cv::Rect(int(cx), int(cy), int(cw), int(ch))), computed,
             m_resultImage);
}

QPixmap ovFilter_CmdCrop::previewPixmap()
{
    if (!m_thumbnail.empty())
    {
        const int w = m_thumbnail.cols, h = m_thumbnail.rows;
        cv::Mat mask(h, w, CV_8UC1, cv::Scalar(0));
        for (int r = h / 6 + 1; r < 5 * h / 6; ++r)
            for (int c = w / 6 + 1; c < 5 * w / 6; ++c)
                mask.at<uchar>(r, c) = 255;
        cv::Mat inside(m_thumbnail.size(), m_thumbnail.type(), cv::Scalar::all(0));
        m_thumbnail.copyTo(inside, mask);
        cv::addWeighted(m_thumbnail, 0.6, inside, 0.8, 0.0, m_thumbnail);
        cv::Scalar white = cv::Scalar::all(255);
        if (m_thumbnail.channels() == 4)
            white[3] = 225;
        m_thumbnail.row(h / 6).setTo(white);
        m_thumbnail.row(std::min(5 * h / 6, h - 1)).setTo(white);
        m_thumbnail.col(w / 6).setTo(white);
        m_thumbnail.col(std::min(5 * w / 6, w - 1)).setTo(white);
    }
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdRescale::setParameters(int w, int h, int interp)
{
    width = w <= 0 ? 1 : w;
    height = h <= 0 ? 1 : h;
    interpolation = interp;
}

void ovFilter_CmdRescale::redo()
{
    if (m_sourceImage.empty())
        return;
    cv::Mat computed;
    keepIfOk(ovFilterOps::rescale(m_sourceImage, computed, cv::Size(width, height), interpolation), computed,
             m_resultImage);
}

QPixmap ovFilter_CmdRescale::previewPixmap()
{
    if (!m_thumbnail.empty())
    {
        const int c = m_thumbnail.cols, r = m_thumbnail.rows;
        const cv::Rect centre(c / 5, r / 5, 3 * c / 5, 3 * r / 5);
        cv::Mat zoomed;
        if (ovFilterOps::rescale(m_thumbnail(centre).clone(), zoomed, m_thumbnail.size(), interpolation) == Status::Ok)
            m_thumbnail = zoomed;
    }
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdStraighten::redo()
{
    if (m_sourceImage.empty())
        return;
    cv::Mat computed;
    keepIfOk(ovFilterOps::straighten(m_sourceImage, computed, angle), computed, m_resultImage);
}

QPixmap ovFilter_CmdStraighten::previewPixmap()
{
    turnInPlace(m_thumbnail, 5.0);
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdRotation::setAngle(int degrees, bool relative)
{
    angle = relative ? angle + degrees : degrees;
    if (angle < 0)
        angle += 360;
    else if (angle > 360)
        angle -= 360;
}

void ovFilter_CmdRotation::redo()
{
    if (m_sourceImage.empty())
        return;
    cv::Mat computed;
    keepIfOk(ovFilterOps::rotate(m_sourceImage, computed, angle), computed, m_resultImage);
}

QPixmap ovFilter_CmdRotation::previewPixmap()
{
    turnInPlace(m_thumbnail, -90.0);
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdContrast::setParameters(double b, double contrast)
{
    brightness = b;
    factor = 1.0 + contrast / 1000.0;
}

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
    brightness = 20.0;
    factor = 3.0;
    compute(m_thumbnail.clone(), m_thumbnail);
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdSharpen::compute(const cv::Mat& source, cv::Mat& destination) const
{
    if (source.empty())
        return;
    cv::Mat computed;
    if (ovFilterOps::unsharpMask(source, computed, kernelSize, sigma, alpha, beta, gamma) == Status::Ok)
        destination = computed;
}

void ovFilter_CmdSharpen::redo()
{
    compute(m_sourceImage, m_resultImage);
}

QPixmap ovFilter_CmdSharpen::previewPixmap()
{
    compute(m_thumbnail.clone(), m_thumbnail);
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdThreshold::setParameters(double t, double m, int ty)
{
    threshold = t;
    maxValue = m;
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
        if (m_thumbnail.channels() == 3)
            cv::cvtColor(m_thumbnail, m_thumbnail, cv::COLOR_RGB2GRAY);
        else if (m_thumbnail.channels() == 4)
            cv::cvtColor(m_thumbnail, m_thumbnail, cv::COLOR_RGBA2GRAY);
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
    if (ovFilterOps::stretchRange(m_thumbnail, stretched) == Status::Ok)
        m_thumbnail = stretched;
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdConvert::redo()
{
    if (m_sourceImage.empty() || target < 0)
        return;
    cv::Mat computed;
    if (ovFilterOps::convertType(m_sourceImage, computed, target) != Status::Ok)
        return;
    m_resultImage = computed;
    // From 16 bits to 8 the display window must follow the new range: the step's own image
    // takes the grey result with its window reset (the host installs the final result again).
    if (is16BitGrey(m_sourceImage) && target != 2)
        if (ovImage* image = targetImage())
        {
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

// --- edge detection

ovFilter_ParaEdgeDetection::ovFilter_ParaEdgeDetection()
{
    describe(this, "ovFilter_ParaEdgeDetection", QStringLiteral(QT_TR_NOOP("Edge Detection")), tr("Edge Detection"), 0);
    QGridLayout* grid = newGrid(this);
    label = newLabel("label");
    label->setMinimumHeight(35);
    label_2 = newLabel("label_2");
    label_3 = newLabel("label_3");
    label_4 = newLabel("label_4");
    slider_linking = newSlider("slider_linking", 0, 500, 50);
    spinBox = newSpin("spinBox", 0, 500, 50);
    slider_contrast = newSlider("slider_contrast", 0, 1000, 150);
    spinBox_2 = newSpin("spinBox_2", 0, 1000, 150);
    cb_kernelSize = new QComboBox;
    cb_kernelSize->setObjectName(QStringLiteral("cb_kernelSize"));
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(label_2, 1, 0, 1, 2);
    grid->addWidget(slider_linking, 2, 0);
    grid->addWidget(spinBox, 2, 1);
    grid->addWidget(label_3, 3, 0, 1, 2);
    grid->addWidget(slider_contrast, 4, 0);
    grid->addWidget(spinBox_2, 4, 1);
    grid->addWidget(label_4, 5, 0);
    grid->addWidget(cb_kernelSize, 5, 1);
    grid->addItem(newSpacer(), 6, 0);
    retranslate();
    connect(slider_linking, &QSlider::valueChanged, spinBox, &QSpinBox::setValue);
    connect(slider_contrast, &QSlider::valueChanged, spinBox_2, &QSpinBox::setValue);
    connect(slider_linking, &QSlider::valueChanged, this, &ovFilter_ParaEdgeDetection::slotParametersChanged);
    connect(slider_contrast, &QSlider::valueChanged, this, &ovFilter_ParaEdgeDetection::slotParametersChanged);
    connect(cb_kernelSize, QOverload<const QString&>::of(&QComboBox::currentIndexChanged), this,
            &ovFilter_ParaEdgeDetection::slotParametersChanged);
}

void ovFilter_ParaEdgeDetection::retranslate()
{
    setWindowTitle(tr("Edge Detection"));
    button()->setToolTip(tr("Edge Detection"));
    label->setText(tr("Note: Image will be changed to 8bit."));
    label_2->setText(tr("Edge linking :"));
    label_3->setText(tr("Edge contrast intensity : "));
    label_4->setText(tr("Kernel size :"));
    const QSignalBlocker block(cb_kernelSize);
    cb_kernelSize->clear();
    cb_kernelSize->addItems({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")});
    cb_kernelSize->setCurrentText(QStringLiteral("3"));
}

void ovFilter_ParaEdgeDetection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaEdgeDetection::createCommand()
{
    ovFilter_CmdBase* command = adopt(new ovFilter_CmdEdgeDetection);
    const bool sixteen = is16BitGrey(m_sourceImage);
    for (QWidget* w :
         {static_cast<QWidget*>(slider_linking), static_cast<QWidget*>(slider_contrast), static_cast<QWidget*>(spinBox),
          static_cast<QWidget*>(spinBox_2), static_cast<QWidget*>(label_2), static_cast<QWidget*>(label_3)})
        w->setVisible(!sixteen);
    label_4->setVisible(sixteen);
    cb_kernelSize->setVisible(sixteen);
    return command;
}

void ovFilter_ParaEdgeDetection::resetParameters()
{
    const QSignalBlocker block(this);
    slider_linking->setValue(50);
    slider_contrast->setValue(150);
}

void ovFilter_ParaEdgeDetection::slotParametersChanged()
{
    auto* command = static_cast<ovFilter_CmdEdgeDetection*>(currentCommand());
    if (!command)
        return;
    command->setParameters(slider_linking->value(), slider_contrast->value(), cb_kernelSize->currentText().toInt());
    // A 16-bit image's edges are computed on Apply only: nothing new to show until then, and the
    // image keeps its pixels.
    if (is16BitGrey(m_sourceImage))
        return;
    command->redo();
    ovFilter_ParaBase::slotParametersChanged();
}

// --- Gaussian

ovFilter_ParaGaussian::ovFilter_ParaGaussian()
{
    describe(this, "ovFilter_ParaGaussian", QStringLiteral(QT_TR_NOOP("Gaussian")), tr("Gaussian Blur"), 0);
    QGridLayout* grid = newGrid(this);
    label = newLabel("label");
    label_2 = newLabel("label_2");
    slider_size = newSlider("slider_size", 0, 99, 3);
    spin_size = newSpin("spin_size", 0, 99, 3);
    slider_sigma = newSlider("slider_sigma", 0, 99, 3);
    spin_sigma = newSpin("spin_sigma", 0, 99, 3);
    grid->addWidget(label, 0, 0, 1, 2);
    grid->addWidget(slider_size, 1, 0);
    grid->addWidget(spin_size, 1, 1);
    grid->addWidget(label_2, 2, 0, 1, 2);
    grid->addWidget(slider_sigma, 3, 0);
    grid->addWidget(spin_sigma, 3, 1);
    grid->addItem(newSpacer(), 4, 0);
    retranslate();
    tieBothWays(slider_size, spin_size);
    tieBothWays(slider_sigma, spin_sigma);
    connect(slider_size, &QSlider::valueChanged, this, &ovFilter_ParaGaussian::slotParametersChanged);
    connect(slider_sigma, &QSlider::valueChanged, this, &ovFilter_ParaGaussian::slotParametersChanged);
}

void ovFilter_ParaGaussian::retranslate()
{
    setWindowTitle(tr("Gaussian"));
    button()->setToolTip(tr("Gaussian Blur"));
    label->setText(tr("Gaussian kernel size :"));
    label_2->setText(tr("Gaussian kernel standard deviation :"));
}

void ovFilter_ParaGaussian::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaGaussian::createCommand()
{
    return adopt(new ovFilter_CmdGaussian);
}

void ovFilter_ParaGaussian::resetParameters()
{
    const QSignalBlocker a(slider_size), b(spin_size), c(slider_sigma), d(spin_sigma);
    slider_size->setValue(3);
    spin_size->setValue(3);
    slider_sigma->setValue(3);
    spin_sigma->setValue(3);
}

void ovFilter_ParaGaussian::slotParametersChanged()
{
    auto* command = static_cast<ovFilter_CmdGaussian*>(currentCommand());
    if (!command)
        return;
    command->setParameters(slider_size->value(), slider_size->value(), slider_sigma->value());
    command->redo();
    ovFilter_ParaBase::slotParametersChanged();
}

// --- invert

ovFilter_ParaInvert::ovFilter_ParaInvert()
{
    describe(this, "ovFilter_ParaInvert", QStringLiteral(QT_TR_NOOP("Invert")), tr("Invert Image"), 0);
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
    command->setSourceImage(m_sourceImage);
    return command;
}

// --- geometry panels' calibration

ovImage* ovFilter_ParaGeometry::fetchImage()
{
    m_image = managerImage();
    return m_image.data();
}

double ovFilter_ParaGeometry::toShown(double pixels) const
{
    return (m_image && m_image->isCalibrated()) ? m_image->calibratedLength(pixels) : pixels;
}

double ovFilter_ParaGeometry::toPixels(double shown) const
{
    return (m_image && m_image->isCalibrated()) ? m_image->toPixelLength(shown) : shown;
}

// --- crop

ovFilter_ParaCrop::ovFilter_ParaCrop()
{
    describe(this, "ovFilter_ParaCrop", QStringLiteral(QT_TR_NOOP("Crop")), tr("Crop image"), 1);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    label = newLabel("label");
    label_2 = newLabel("label_2");
    label_3 = newLabel("label_3");
    label_4 = newLabel("label_4");
    spin_x = newDoubleSpin("spin_x", 0, 999999, 0);
    spin_y = newDoubleSpin("spin_y", 0, 999999, 0);
    spin_width = newDoubleSpin("spin_width", 0, 999999, 0);
    spin_height = newDoubleSpin("spin_height", 0, 999999, 0);
    grid->addWidget(label, 0, 0);
    grid->addWidget(spin_x, 0, 1);
    grid->addWidget(label_2, 1, 0);
    grid->addWidget(spin_y, 1, 1);
    grid->addWidget(label_3, 2, 0);
    grid->addWidget(spin_width, 2, 1);
    grid->addWidget(label_4, 3, 0);
    grid->addWidget(spin_height, 3, 1);
    grid->addItem(newSpacer(), 4, 0, 1, 2);
    retranslate();
    auto* tool = new ovHelper_ToolCrop;
    m_helperTool = tool;
    connect(tool, &ovHelper_ToolCrop::sigRectChanged, this, &ovFilter_ParaCrop::slotRectChangedFromHelper);
    for (QDoubleSpinBox* spin : {spin_x, spin_y, spin_width, spin_height})
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &ovFilter_ParaCrop::slotParametersChanged);
}

ovHelper_ToolCrop* ovFilter_ParaCrop::cropTool() const
{
    return static_cast<ovHelper_ToolCrop*>(m_helperTool);
}

void ovFilter_ParaCrop::retranslate()
{
    setWindowTitle(tr("Crop"));
    button()->setToolTip(tr("Crop image"));
    label->setText(tr("X : "));
    label_2->setText(tr("Y : "));
    label_3->setText(tr("Width :"));
    label_4->setText(tr("Height :"));
}

void ovFilter_ParaCrop::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaCrop::createCommand()
{
    if (ovImage* image = fetchImage())
    {
        if (image->isCalibrated())
            ovLog::log(tr("This image is calibrarted"), 1);
        spin_x->setMaximum(toShown(image->width()));
        spin_y->setMaximum(toShown(image->height()));
    }
    return adopt(new ovFilter_CmdCrop);
}

void ovFilter_ParaCrop::resetParameters()
{
    const QSignalBlocker a(spin_x), b(spin_y), c(spin_width), d(spin_height);
    if (!fetchImage())
        return;
    spin_x->setValue(toShown(50));
    spin_y->setValue(toShown(50));
    spin_width->setValue(toShown(100));
    spin_height->setValue(toShown(100));
}

void ovFilter_ParaCrop::slotRectChangedFromHelper(QRectF rect)
{
    if (fetchImage())
    {
        const QSignalBlocker a(spin_x), b(spin_y), c(spin_width), d(spin_height);
        spin_x->setValue(toShown(rect.x()));
        spin_y->setValue(toShown(rect.y()));
        spin_width->setValue(toShown(rect.width()));
        spin_height->setValue(toShown(rect.height()));
    }
    applyValues(false);
}

void ovFilter_ParaCrop::slotParametersChanged()
{
    applyValues(sender() != nullptr);
}

void ovFilter_ParaCrop::applyValues(bool fromControl)
{
    auto* command = static_cast<ovFilter_CmdCrop*>(currentCommand());
    ovImage* image = fetchImage();
    if (!command || !image)
        return;
    double x = spin_x->value(), y = spin_y->value(), w = spin_width->value(), h = spin_height->value();
    if (fromControl)
    {
        const double imageWidth = toShown(image->width()), imageHeight = toShown(image->height());
        if (x > imageWidth - w)
            w = imageWidth - x;
        if (y > imageHeight - h)
            h = imageHeight - y;
        {
            const QSignalBlocker c(spin_width), d(spin_height);
            spin_width->setValue(w);
            spin_height->setValue(h);
        }
        cropTool()->setRect(QRectF(toPixels(x), toPixels(y), toPixels(w), toPixels(h)));
    }
    command->setRect(int(toPixels(x)), int(toPixels(y)), int(toPixels(w)), int(toPixels(h)));
}

// --- rescale

ovFilter_ParaRescale::ovFilter_ParaRescale()
{
    describe(this, "ovFilter_ParaRescale", QStringLiteral(QT_TR_NOOP("Rescale")), tr("Rescale image"), 1);
    auto* form = new QFormLayout(this);
    form->setObjectName(QStringLiteral("formLayout"));
    form->setSpacing(6);
    form->setContentsMargins(11, 11, 11, 11);
    label = newLabel("label");
    label_2 = newLabel("label_2");
    label_3 = newLabel("label_3");
    label_4 = newLabel("label_4");
    label_5 = newLabel("label_5");
    spin_xscale = newDoubleSpin("spin_xscale", 0.001, 5, 0.5, 4);
    spin_xscale->setSingleStep(0.1);
    spin_yscale = newDoubleSpin("spin_yscale", 0.001, 5, 0.5, 4);
    spin_yscale->setSingleStep(0.1);
    spin_width = newDoubleSpin("spin_width", 0, 5000, 0);
    spin_height = newDoubleSpin("spin_height", 0, 5000, 0);
    cb_interpolation = new QComboBox;
    cb_interpolation->setObjectName(QStringLiteral("cb_interpolation"));
    form->addRow(label, spin_xscale);
    form->addRow(label_2, spin_yscale);
    form->addRow(label_3, spin_width);
    form->addRow(label_4, spin_height);
    form->addRow(label_5, cb_interpolation);
    retranslate();
    cb_interpolation->setCurrentIndex(0);
    auto* tool = new ovHelper_ToolRescale;
    m_helperTool = tool;
    connect(tool, &ovHelper_ToolRescale::sigSizeChanged, this, &ovFilter_ParaRescale::slotSizeChangedFromHelper);
    for (QDoubleSpinBox* spin : {spin_xscale, spin_yscale, spin_width, spin_height})
        connect(spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                &ovFilter_ParaRescale::slotParametersChanged);
    connect(cb_interpolation, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ovFilter_ParaRescale::slotParametersChanged);
}

ovHelper_ToolRescale* ovFilter_ParaRescale::rescaleTool() const
{
    return static_cast<ovHelper_ToolRescale*>(m_helperTool);
}

void ovFilter_ParaRescale::retranslate()
{
    setWindowTitle(tr("Rescale"));
    button()->setToolTip(tr("Rescale image"));
    label->setText(tr("X Scale : "));
    label_2->setText(tr("Y Scale : "));
    label_3->setText(tr("Width (pixels) : "));
    label_4->setText(tr("Height (pixels) :"));
    label_5->setText(tr("Interpolation : "));
    const int index = cb_interpolation->currentIndex();
    const QSignalBlocker block(cb_interpolation);
    cb_interpolation->clear();
    cb_interpolation->addItems(
        {tr("Nearest neighbor"), tr("Bilinear"), tr("Bicubic"), tr("Area-based"), tr("Lanczos (8x8)")});
    cb_interpolation->setCurrentIndex(qMax(0, index));
}

void ovFilter_ParaRescale::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaRescale::createCommand()
{
    ovFilter_CmdBase* command = adopt(new ovFilter_CmdRescale);
    if (ovImage* image = fetchImage())
    {
        if (image->isCalibrated())
        {
            label_3->setText(tr("Width") + QStringLiteral(" (%1)  :").arg(image->caliTargetUnitShort()));
            label_4->setText(tr("Height") + QStringLiteral(" (%1) :").arg(image->caliTargetUnitShort()));
        }
        else
        {
            label_3->setText(tr("Width") + QStringLiteral(" (pixels)  :"));
            label_4->setText(tr("Height") + QStringLiteral(" (pixels) :"));
        }
    }
    return command;
}

void ovFilter_ParaRescale::resetParameters()
{
    spin_xscale->setValue(0.5);
    spin_yscale->setValue(0.5);
    spin_width->setValue(0);
    spin_height->setValue(0);
    cb_interpolation->setCurrentIndex(1);
}

void ovFilter_ParaRescale::slotSizeChangedFromHelper(QSizeF size)
{
    ovImage* image = fetchImage();
    if (!image || image->width() <= 0 || image->height() <= 0)
        return;
    {
        const QSignalBlocker a(spin_xscale), b(spin_yscale), c(spin_width), d(spin_height), e(cb_interpolation);
        spin_width->setValue(toShown(size.width()));
        spin_height->setValue(toShown(size.height()));
        spin_xscale->setValue(size.width() / image->width());
        spin_yscale->setValue(size.height() / image->height());
    }
    if (auto* command = static_cast<ovFilter_CmdRescale*>(currentCommand()))
        command->setParameters(int(toPixels(spin_width->value())), int(toPixels(spin_height->value())),
                               cb_interpolation->currentIndex());
}

void ovFilter_ParaRescale::slotParametersChanged()
{
    auto* command = static_cast<ovFilter_CmdRescale*>(currentCommand());
    ovImage* image = fetchImage();
    if (!command || !image || image->width() <= 0 || image->height() <= 0)
        return;
    const QString from = sender() ? sender()->objectName() : QString();
    if (from == QLatin1String("spin_xscale"))
    {
        const QSignalBlocker block(spin_width);
        spin_width->setValue(toShown(spin_xscale->value() * image->width()));
    }
    else if (from == QLatin1String("spin_yscale"))
    {
        const QSignalBlocker block(spin_height);
        spin_height->setValue(toShown(spin_yscale->value() * image->height()));
    }
    else if (from == QLatin1String("spin_width"))
    {
        const QSignalBlocker block(spin_xscale);
        spin_xscale->setValue(toPixels(spin_width->value()) / image->width());
    }
    else if (from == QLatin1String("spin_height"))
    {
        const QSignalBlocker block(spin_yscale);
        spin_yscale->setValue(toPixels(spin_height->value()) / image->height());
    }
    const double w = toPixels(spin_width->value()), h = toPixels(spin_height->value());
    rescaleTool()->setSize(QSizeF(w, h));
    command->setParameters(int(w), int(h), cb_interpolation->currentIndex());
}

// --- straighten

ovFilter_ParaStraighten::ovFilter_ParaStraighten()
{
    describe(this, "ovFilter_ParaStraighten", QStringLiteral(QT_TR_NOOP("Straighten")), tr("Straighten image"), 1);
    setWindowTitle(tr("Straighten"));
    QGridLayout* grid = newGrid(this);
    slider_angle = newSlider("slider_angle", -300, 300, 0);
    spin_angle = newDoubleSpin("spin_angle", -30, 30, 0, 1);
    spin_angle->setSingleStep(0.1);
    grid->addWidget(slider_angle, 0, 0);
    grid->addWidget(spin_angle, 0, 1);
    grid->addItem(newSpacer(), 1, 0, 1, 2);
    m_helperTool = new ovHelper_ToolStraighten;
    connect(slider_angle, &QSlider::valueChanged, this, &ovFilter_ParaStraighten::slotParametersChanged);
    connect(spin_angle, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &ovFilter_ParaStraighten::slotParametersChanged);
}

void ovFilter_ParaStraighten::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
    {
        setWindowTitle(tr("Straighten"));
        button()->setToolTip(tr("Straighten image"));
    }
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaStraighten::createCommand()
{
    return adopt(new ovFilter_CmdStraighten);
}

void ovFilter_ParaStraighten::resetParameters()
{
    const QSignalBlocker a(slider_angle), b(spin_angle);
    slider_angle->setValue(0);
    spin_angle->setValue(0);
}

void ovFilter_ParaStraighten::slotParametersChanged()
{
    auto* command = static_cast<ovFilter_CmdStraighten*>(currentCommand());
    if (!command)
        return;
    const QString from = sender() ? sender()->objectName() : QString();
    if (from == QLatin1String("spin_angle"))
    {
        command->setAngle(spin_angle->value());
        const QSignalBlocker block(slider_angle);
        slider_angle->setValue(int(spin_angle->value() * 10.0));
    }
    else if (from == QLatin1String("slider_angle"))
    {
        command->setAngle(slider_angle->value() / 10.0);
        const QSignalBlocker block(spin_angle);
        spin_angle->setValue(slider_angle->value() / 10.0);
    }
    command->redo();
    ovFilter_ParaBase::slotParametersChanged();
}

// --- rotation

ovFilter_ParaRotation::ovFilter_ParaRotation()
{
    describe(this, "ovFilter_ParaRotation", QStringLiteral(QT_TR_NOOP("Rotation")), tr("Rotate image"), 1);
    QGridLayout* grid = newGrid(this);
    btn_clock = new QPushButton;
    btn_clock->setObjectName(QStringLiteral("btn_clock"));
    btn_clock->setMinimumHeight(40);
    btn_aclock = new QPushButton;
    btn_aclock->setObjectName(QStringLiteral("btn_aclock"));
    btn_aclock->setMinimumHeight(40);
    label = newLabel("label");
    spin_angle = newSpin("spin_angle", -360, 360, 0);
    grid->addWidget(btn_clock, 0, 0, 1, 2);
    grid->addWidget(btn_aclock, 1, 0, 1, 2);
    grid->addWidget(label, 2, 0);
    grid->addWidget(spin_angle, 2, 1);
    grid->addItem(newSpacer(), 3, 0, 1, 2);
    retranslate();
    m_helperTool = new ovHelper_ToolStraighten;
    connect(btn_clock, &QPushButton::clicked, this, &ovFilter_ParaRotation::slotParametersChanged);
    connect(btn_aclock, &QPushButton::clicked, this, &ovFilter_ParaRotation::slotParametersChanged);
    connect(spin_angle, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ovFilter_ParaRotation::slotParametersChanged);
}

void ovFilter_ParaRotation::retranslate()
{
    setWindowTitle(tr("Rotation"));
    button()->setToolTip(tr("Rotate image"));
    btn_clock->setText(tr("Rotate Clockwise 90°"));
    btn_aclock->setText(tr("Rotate Counterclockwise 90°"));
    label->setText(tr("Input degree ( 0° ~ 360° ) :"));
}

void ovFilter_ParaRotation::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaRotation::createCommand()
{
    return adopt(new ovFilter_CmdRotation);
}

void ovFilter_ParaRotation::resetParameters()
{
    const QSignalBlocker block(this);
    const QSignalBlocker spin(spin_angle);
    spin_angle->setValue(0);
}

void ovFilter_ParaRotation::slotParametersChanged()
{
    auto* command = static_cast<ovFilter_CmdRotation*>(currentCommand());
    if (!command || !sender())
        return;
    const QString from = sender()->objectName();
    if (from == QLatin1String("btn_clock"))
        command->setAngle(-90, true);
    else if (from == QLatin1String("btn_aclock"))
        command->setAngle(90, true);
    else if (from == QLatin1String("spin_angle"))
        command->setAngle(-spin_angle->value(), false);
    else
        return;
    {
        // The box shows the clockwise angle.
        const QSignalBlocker block(spin_angle);
        spin_angle->setValue(360 - command->angle);
    }
    command->redo();
    ovFilter_ParaBase::slotParametersChanged();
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
    tieBothWays(slider_contrast, spin_contrast);
    tieBothWays(slider_brightness, spin_brightness);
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
    if (is16BitGrey(image))
    {
        double hi = 0.0;
        cv::minMaxLoc(image, nullptr, &hi);
        range = int(hi);
    }
    slider_brightness->setRange(-range, range);
    spin_brightness->setRange(-range, range);
}

ovFilter_CmdBase* ovFilter_ParaContrast::createCommand()
{
    return adopt(new ovFilter_CmdContrast);
}

void ovFilter_ParaContrast::resetParameters()
{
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
    command->setParameters(slider_brightness->value(), slider_contrast->value());
    command->redo();
    ovFilter_ParaBase::slotParametersChanged();
}

// --- sharpen

ovFilter_ParaSharpen::ovFilter_ParaSharpen()
{
    describe(this, "ovFilter_ParaSharpen", QStringLiteral(QT_TR_NOOP("Sharpen")), tr("Sharpen"), 0);
    m_interactive = false;
}

void ovFilter_ParaSharpen::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        button()->setToolTip(tr("Sharpen"));
    ovFilter_ParaBase::changeEvent(event);
}

ovFilter_CmdBase* ovFilter_ParaSharpen::createCommand()
{
    return adopt(new ovFilter_CmdSharpen);
}

void ovFilter_ParaSharpen::slotParametersChanged()
{
    if (ovFilter_CmdBase* command = currentCommand())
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
    label_2->hide();
    slider_maxval->hide();
    spin_maxval->hide();
    retranslate();
    groupBox->setTitle(tr("Options"));
    tieBothWays(slider_threshold, spin_threshold);
    tieBothWays(slider_maxval, spin_maxval);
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

void ovFilter_ParaThreshold::setValues(int lo, int hi, int threshold, int maxValue)
{
    const QSignalBlocker a(slider_threshold), b(spin_threshold), c(slider_maxval), d(spin_maxval);
    slider_threshold->setRange(lo, hi);
    spin_threshold->setRange(lo, hi);
    slider_maxval->setRange(lo, hi);
    spin_maxval->setRange(lo, hi);
    slider_threshold->setValue(threshold);
    spin_threshold->setValue(threshold);
    slider_maxval->setValue(maxValue);
    spin_maxval->setValue(maxValue);
}

bool ovFilter_ParaThreshold::setRangesFromSource()
{
    if (!is16BitGrey(m_sourceImage))
        return false;
    double lo = 0.0, hi = 0.0;
    cv::minMaxLoc(m_sourceImage, &lo, &hi);
    const int start = int(((lo > 0.0) ? lo + hi : hi) * 0.5);
    setValues(int(lo), int(hi), start, int(hi));
    return true;
}

ovFilter_CmdBase* ovFilter_ParaThreshold::createCommand()
{
    auto* command = new ovFilter_CmdThreshold;
    if (!setRangesFromSource())
        setValues(0, 255, 128, 255);
    command->setParameters(slider_threshold->value(), slider_maxval->value(), cb_invert->isChecked() ? 1 : 0);
    return adopt(command);
}

void ovFilter_ParaThreshold::resetParameters()
{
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
    command->redo();
    ovFilter_ParaBase::slotParametersChanged();
}

// --- auto contrast

ovFilter_ParaAutoContrast::ovFilter_ParaAutoContrast()
{
    describe(this, "ovFilter_ParaAutoContrast", QStringLiteral(QT_TR_NOOP("Auto Contrast")), tr("Auto Contrast"), 0);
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
    label->setText(QStringLiteral("TextLabel"));
    infoLayout->addWidget(label);
    auto* groupBox_2 = new QGroupBox;
    groupBox_2->setObjectName(QStringLiteral("groupBox_2"));
    auto* targetLayout = new QVBoxLayout(groupBox_2);
    targetLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    targetLayout->setSpacing(6);
    int left = 0, top = 0, right = 0, bottom = 0;
    targetLayout->getContentsMargins(&left, &top, &right, &bottom);
    targetLayout->setContentsMargins(30, top, 30, bottom);
    auto makeButton = [&](const char* name) {
        auto* b = new QPushButton;
        b->setObjectName(QLatin1String(name));
        b->setMinimumSize(120, 40);
        b->setMaximumHeight(40);
        targetLayout->addWidget(b);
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
    if (!command || !sender())
        return;
    const QString from = sender()->objectName();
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
    spinBox->setValue(5);
}

void ovFilter_ParaLocalThresholding::slotParametersChanged()
{
    auto* command = static_cast<ovFilter_CmdLocalThresholding*>(currentCommand());
    if (!command)
        return;
    command->setRadius(spinBox->value());
    command->redo();
    ovFilter_ParaBase::slotParametersChanged();
}
