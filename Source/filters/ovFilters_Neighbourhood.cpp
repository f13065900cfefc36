// Edge detection, Gaussian blur and sharpening: the filters that work on each pixel's
// neighbourhood, with their commands and panels.

#include "filters/ovFilters.h"
#include "filters/ovFilters_p.h"

#include "base/ovLog.h"
#include "filters/imaging/ovFilterOps.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <opencv2/imgproc.hpp>

using ovFilterOps::Status;
using namespace ovFiltersPrivate;

// =========================================================================== commands

void ovFilter_CmdEdgeDetection::setParameters(int lowValue, int highValue, int kernelSize)
{
    // low and high feed edgeDetection, while kernel feeds sobelEdges. redo() picks one of the two
    // by pixel type, so for a given image only part of what is stored here has an effect.
    low = lowValue;
    high = highValue;
    kernel = kernelSize;
}

// Chooses the algorithm by pixel type: 16-bit grey goes through sobelEdges with kernel, 8-bit
// images through edgeDetection with low and high. An empty source returns early and leaves
// m_resultImage as it was.
void ovFilter_CmdEdgeDetection::redo()
{
    if (m_sourceImage.empty())
        return;
    // The edges go into a separate Mat, so the former result is not written to while they are
    // computed. keepIfOk takes it by reference and therefore sees what the call in its first
    // argument has filled in.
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

// Replaces m_thumbnail with its edges before the base class is asked for the pixmap. If
// edgeDetection reports anything but Ok, the thumbnail stays unfiltered and is still shown.
QPixmap ovFilter_CmdEdgeDetection::previewPixmap()
{
    cv::Mat edges;
    if (ovFilterOps::edgeDetection(m_thumbnail, edges, low, high) == Status::Ok)
        m_thumbnail = edges;
    return ovFilter_CmdBase::previewPixmap();
}

void ovFilter_CmdGaussian::setParameters(int w, int h, int s)
{
    // GaussianBlur throws on even kernel sizes, so even values move up by one: 4 becomes 5, 3
    // stays 3, and 0 becomes 1, a 1x1 kernel that leaves the image unchanged.
    auto odd = [](int v) { return v % 2 == 0 ? v + 1 : v; };
    width = odd(w);
    height = odd(h);
    // Sigma is rounded the same way, so a 0 from the slider arrives as 1. OpenCV would take a
    // sigma of 0 as a request to derive it from the kernel size.
    sigma = odd(s);
}

void ovFilter_CmdGaussian::redo()
{
    if (m_sourceImage.empty())
        return;
    try
    {
        cv::Mat computed;
        // The last argument is the vertical sigma; with 0.0 OpenCV uses the horizontal one for
        // both directions. Blurring into a local Mat means that an exception cannot leave
        // m_resultImage half written.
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
    // The preview uses a fixed 5x5 kernel with sigma 3, whatever setParameters stored. The empty
    // check is needed because GaussianBlur throws on an empty image and nothing is caught here.
    if (!m_thumbnail.empty())
        cv::GaussianBlur(m_thumbnail, m_thumbnail, cv::Size(5, 5), 3.0);
    return ovFilter_CmdBase::previewPixmap();
}

// Shared by redo() and previewPixmap(). The destination is assigned only after unsharpMask reports
// Ok, so an empty source or a failure leaves the caller's image as it was.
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
    // m_thumbnail is source and destination at once, so the clone gives compute() a source with
    // pixels of its own.
    compute(m_thumbnail.clone(), m_thumbnail);
    return ovFilter_CmdBase::previewPixmap();
}

// =========================================================================== panels

// --- edge detection

ovFilter_ParaEdgeDetection::ovFilter_ParaEdgeDetection()
{
    // The name is only marked for translation and stays in English, while the tip next to it is
    // translated at once.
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
    // Also fills cb_kernelSize, which is still empty at this point. Running it before the
    // connections keeps this first fill from reaching slotParametersChanged.
    retranslate();
    connect(slider_linking, &QSlider::valueChanged, spinBox, &QSpinBox::setValue);
    connect(slider_contrast, &QSlider::valueChanged, spinBox_2, &QSpinBox::setValue);
    connect(slider_linking, &QSlider::valueChanged, this, &ovFilter_ParaEdgeDetection::slotParametersChanged);
    connect(slider_contrast, &QSlider::valueChanged, this, &ovFilter_ParaEdgeDetection::slotParametersChanged);
    // currentIndexChanged is overloaded for the index and the text, so the overload has to be
    // named. The slot takes no argument and reads the combo box itself.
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
    // Clearing and refilling the list moves the current index, and each move would otherwise run
    // slotParametersChanged. The block lasts until the end of the method.
    const QSignalBlocker block(cb_kernelSize);
    cb_kernelSize->clear();
    // slotParametersChanged turns the chosen text back into a number with toInt(), so the entries
    // have to stay plain digits.
    cb_kernelSize->addItems({QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")});
    cb_kernelSize->setCurrentText(QStringLiteral("3"));
}

void ovFilter_ParaEdgeDetection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    ovFilter_ParaBase::changeEvent(event);
}

// Besides making the command, fits the panel to the image: 16-bit grey shows only the kernel size
// choice, other images only the two sliders with their spin boxes and labels. This mirrors the
// choice of algorithm in the command's redo().
ovFilter_CmdBase* ovFilter_ParaEdgeDetection::createCommand()
{
    ovFilter_CmdBase* command = adopt(new ovFilter_CmdEdgeDetection);
    const bool sixteen = is16BitGrey(m_sourceImage);
    // The casts give the list one element type; without them the loop could not deduce it from
    // sliders, spin boxes and labels together.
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
    // This holds back the panel's own signals, not those of the sliders. The spin boxes still
    // follow, and slotParametersChanged still runs for each slider whose value really changes.
    const QSignalBlocker block(this);
    slider_linking->setValue(50);
    slider_contrast->setValue(150);
}

void ovFilter_ParaEdgeDetection::slotParametersChanged()
{
    // The static cast relies on createCommand() above making no other type of command; the two
    // have to change together.
    auto* command = static_cast<ovFilter_CmdEdgeDetection*>(currentCommand());
    if (!command)
        return;
    command->setParameters(slider_linking->value(), slider_contrast->value(), cb_kernelSize->currentText().toInt());
    // A 16-bit image's edges are computed on Apply only: nothing new to show until then, and the
    // image keeps its pixels.
    if (is16BitGrey(m_sourceImage))
        return;
    // The result has to be recomputed before the base class slot runs, so that the slot finds the
    // new image and not the previous one.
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
    // Connecting the sliders alone is enough: a value typed in a spin box moves its tied slider,
    // which then calls the slot. Connecting the spin boxes too would compute the blur twice per
    // change.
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
    // With all four widgets blocked, the ties between slider and spin box do not work either, so
    // each one is set by hand. No blur is computed during the reset.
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
    // The one size slider serves as width and height, so the kernel is square. A size of 4 and a
    // sigma of 2 end up as a 5x5 kernel with sigma 3 after the rounding in setParameters.
    command->setParameters(slider_size->value(), slider_size->value(), slider_sigma->value());
    command->redo();
    ovFilter_ParaBase::slotParametersChanged();
}

// --- sharpen

ovFilter_ParaSharpen::ovFilter_ParaSharpen()
{
    describe(this, "ovFilter_ParaSharpen", QStringLiteral(QT_TR_NOOP("Sharpen")), tr("Sharpen"), 0);
    // This panel builds no controls, so the command runs with the kernelSize, sigma, alpha, beta
    // and gamma it already holds.
    m_interactive = false;
}

void ovFilter_ParaSharpen::changeEvent(QEvent* event)
{
    // With no labels of its own, the panel has just the button's tooltip to renew here.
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
    // Called even when there is no command, unlike in the two panels above, which return early.
    ovFilter_ParaBase::slotParametersChanged();
}
