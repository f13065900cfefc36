/*
 * Pairs each filter's undoable command with the panel that edits its parameters. The command keeps
 * those parameters in public fields whose initial values are the starting values; undo, the saved
 * source and the target image come from ovFilter_CmdBase. A panel makes two kinds of command:
 * makePreviewCommand gives one with starting values that only draws the button icon, and
 * createCommand gives one for the image, owned by the caller. Changes of the controls arrive in
 * slotParametersChanged, and resetParameters runs when the panel is hidden, after the base has
 * dropped the current command.
 */
#pragma once

#include "filters/ovFilterManager.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

// Pointers are all this header needs of these types; a source file that calls into one has to
// include its full header.
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class ovHelper_ToolCrop;
class ovHelper_ToolRescale;
class ovImage;

// The thirteen filters of the image filters dock: a command (the undoable computation) and a
// panel (its controls) each. Pixel work goes through filters/imaging/ovFilterOps.h.

namespace ovFilters {
// The panels in the order of the filter table (edge detection first, local thresholding last).
QList<ovFilter_ParaBase*> createPanels();
} // namespace ovFilters

// --- commands

class ovFilter_CmdEdgeDetection : public ovFilter_CmdBase
{
public:
    ovFilter_CmdEdgeDetection() : ovFilter_CmdBase(QStringLiteral("Edge Detection")) {}
    void setParameters(int low, int high, int kernel);
    void redo() override;
    QPixmap previewPixmap() override;
    // In Canny's hysteresis a gradient above `high` is an edge and one between the two limits
    // counts only when connected to such an edge: with 50 and 150, a gradient of 100 needs a
    // neighbour chain to one above 150.
    int low = 50, high = 150, kernel = 3;
};

class ovFilter_CmdGaussian : public ovFilter_CmdBase
{
public:
    ovFilter_CmdGaussian() : ovFilter_CmdBase(QStringLiteral("Gaussian")) {}
    // Each value is made odd (0 becomes 1, 4 becomes 5).
    void setParameters(int width, int height, int sigma);
    void redo() override;
    QPixmap previewPixmap() override;
    // OpenCV's Gaussian kernel needs odd sides, which setParameters ensures and the starting 9
    // already meets; writing the fields directly bypasses that correction.
    int width = 9, height = 9, sigma = 9;
};

// Has no parameters: the result depends on the source pixels alone.
class ovFilter_CmdInvert : public ovFilter_CmdBase
{
public:
    ovFilter_CmdInvert() : ovFilter_CmdBase(QStringLiteral("Invert")) {}
    void redo() override;
    QPixmap previewPixmap() override;
};

class ovFilter_CmdCrop : public ovFilter_CmdBase
{
public:
    ovFilter_CmdCrop() : ovFilter_CmdBase(QStringLiteral("Crop")) {}
    void setRect(int x, int y, int width, int height);
    void redo() override;
    QPixmap previewPixmap() override;
    // Whole pixels when set through setRect, although stored as doubles. The starting rectangle
    // has no area, and ovFilterOps::crop refuses such a one, so setRect has to come before a
    // useful crop.
    double x = 0, y = 0, width = 0, height = 0;
};

class ovFilter_CmdRescale : public ovFilter_CmdBase
{
public:
    ovFilter_CmdRescale() : ovFilter_CmdBase(QStringLiteral("Rescale")) {}
    // A width or height of 0 or less is stored as 1.
    void setParameters(int width, int height, int interpolation);
    void redo() override;
    QPixmap previewPixmap() override;
    // The starting 1 x 1 is the smallest size setParameters stores, not the size of the source, so
    // the wanted size has to be set before the command is applied. Interpolation 0 is nearest
    // neighbour.
    int width = 1, height = 1, interpolation = 0;
};

class ovFilter_CmdStraighten : public ovFilter_CmdBase
{
public:
    ovFilter_CmdStraighten() : ovFilter_CmdBase(QStringLiteral("Straighten")) {}
    void setAngle(double degrees) { angle = degrees; }
    void redo() override;
    QPixmap previewPixmap() override;
    // In degrees, and may be negative. ovFilterOps::straighten enlarges by |angle / 45| + 1 to
    // hide the corners, so 9 degrees gives a scale of 1.2 and 0 leaves the scale at 1.
    double angle = 0.0;
};

class ovFilter_CmdRotation : public ovFilter_CmdBase
{
public:
    ovFilter_CmdRotation() : ovFilter_CmdBase(QStringLiteral("Rotation")) {}
    // Relative adds to the angle; the result is brought once into 0..360 (360 stays 360).
    void setAngle(int degrees, bool relative);
    void redo() override;
    QPixmap previewPixmap() override;
    // Whole degrees. At 300, a relative turn of 90 gives 390 and is stored as 30; one correction
    // is enough for steps of up to a full turn either way.
    int angle = 0;
};

class ovFilter_CmdContrast : public ovFilter_CmdBase
{
public:
    ovFilter_CmdContrast() : ovFilter_CmdBase(QStringLiteral("Contrast")) {}
    // factor = 1 + contrast / 1000.
    void setParameters(double brightness, double contrast);
    // v * factor + brightness, rounded (halves to even) and saturated; types the operation does
    // not take give zeros.
    void compute(const cv::Mat& source, cv::Mat& destination) const;
    void redo() override;
    QPixmap previewPixmap() override;
    // The starting values leave pixels unchanged. A contrast of 500 gives factor 1.5; with
    // brightness 20 an 8-bit value of 100 becomes 170, while 200 would become 320 and is saturated
    // to 255.
    double brightness = 0.0, factor = 1.0;
};

class ovFilter_CmdSharpen : public ovFilter_CmdBase
{
public:
    ovFilter_CmdSharpen() : ovFilter_CmdBase(QStringLiteral("Sharpen")) {}
    // Const, so computing a picture cannot alter the command's saved source or result.
    void compute(const cv::Mat& source, cv::Mat& destination) const;
    void redo() override;
    QPixmap previewPixmap() override;
    const int kernelSize = 3, sigma = 3;
    // alpha and beta add up to 1, so flat areas keep their brightness: 100 gives 150 - 50 = 100. A
    // pixel of 120 whose blurred value is 100 becomes 180 - 50 = 130, which is what raises the
    // edges.
    const double alpha = 1.5, beta = -0.5, gamma = 0.0;
};

class ovFilter_CmdThreshold : public ovFilter_CmdBase
{
public:
    ovFilter_CmdThreshold() : ovFilter_CmdBase(QStringLiteral("Threshold")) {}
    void setParameters(double threshold, double maxValue, int type);
    void redo() override;
    QPixmap previewPixmap() override;
    // OpenCV's comparison is strict: in binary mode a value of 128 becomes 0 and 129 becomes 255.
    double threshold = 128, maxValue = 255;
    // An OpenCV threshold type; ovFilterOps::threshold takes 0, 1, 3 and 4 and answers
    // BadParameter to others.
    int type = 0;
};

// Has no parameters to set; only the source decides the result.
class ovFilter_CmdAutoContrast : public ovFilter_CmdBase
{
public:
    ovFilter_CmdAutoContrast() : ovFilter_CmdBase(QStringLiteral("Auto Contrast")) {}
    void redo() override;
    QPixmap previewPixmap() override;
};

class ovFilter_CmdConvert : public ovFilter_CmdBase
{
public:
    ovFilter_CmdConvert() : ovFilter_CmdBase(QStringLiteral("Image Conversion")) {}
    // 0 8-bit grey, 1 RGB, 2 16-bit; until a target is chosen the step converts nothing.
    void setTarget(int value) { target = value; }
    void redo() override;
    // -1 matches none of the three targets. previewPixmap is not overridden, so the button shows
    // the plain thumbnail.
    int target = -1;
};

class ovFilter_CmdLocalThresholding : public ovFilter_CmdBase
{
public:
    ovFilter_CmdLocalThresholding() : ovFilter_CmdBase(QStringLiteral("LocalThresholding")) {}
    void setRadius(int value) { radius = value; }
    void redo() override;
    // The half width of the window: 15 gives a square of 2 * 15 + 1 = 31 pixels a side. The button
    // shows the thumbnail unfiltered, as previewPixmap is inherited.
    int radius = 15;
};

// --- panels

class ovFilter_ParaEdgeDetection : public ovFilter_ParaBase
{
    Q_OBJECT
public:
    ovFilter_ParaEdgeDetection();
    ovFilter_CmdBase* createCommand() override;
    void resetParameters() override;
    // These pointers have no initial value, here and in the other panels, so the constructor has
    // to create each widget before any method reads it.
    QLabel *label, *label_2, *label_3, *label_4;
    QSlider *slider_linking, *slider_contrast;
    QSpinBox *spinBox, *spinBox_2;
    QComboBox* cb_kernelSize;

public slots:
    // The base version emits sigParametersChanged only while a command is being edited, which
    // keeps changes made during a reset quiet.
    void slotParametersChanged() override;

protected:
    // Called once per panel: the base keeps the command for later redraws and deletes it in its
    // destructor.
    ovFilter_CmdBase* makePreviewCommand() override { return new ovFilter_CmdEdgeDetection; }
    // The base renews the panel's accessible name on a language change, so an override has to pass
    // the event on.
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};

class ovFilter_ParaGaussian : public ovFilter_ParaBase
{
    Q_OBJECT
public:
    ovFilter_ParaGaussian();
    ovFilter_CmdBase* createCommand() override;
    void resetParameters() override;
    QLabel *label, *label_2;
    QSlider *slider_size, *slider_sigma;
    // One size control stands against the separate width and height that the command stores.
    QSpinBox *spin_size, *spin_sigma;

public slots:
    void slotParametersChanged() override;

protected:
    ovFilter_CmdBase* makePreviewCommand() override { return new ovFilter_CmdGaussian; }
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};

// A panel without controls: it overrides neither resetParameters nor slotParametersChanged.
class ovFilter_ParaInvert : public ovFilter_ParaBase
{
    Q_OBJECT
public:
    ovFilter_ParaInvert();
    ovFilter_CmdBase* createCommand() override;

protected:
    ovFilter_CmdBase* makePreviewCommand() override { return new ovFilter_CmdInvert; }
    void changeEvent(QEvent* event) override;
};

// Lengths in the image's calibrated unit where it has one.
class ovFilter_ParaGeometry : public ovFilter_ParaBase
{
    Q_OBJECT
protected:
    // Fetches (and remembers) the processing image.
    ovImage* fetchImage();
    double toShown(double pixels) const;
    // The inverse of toShown. Commands work in pixels, so a length read from a control needs this
    // conversion first, or a calibrated image gets a wrong size.
    double toPixels(double shown) const;
    // Becomes null when the image is destroyed, so it needs a test before use.
    QPointer<ovImage> m_image;
};

// The rectangle can change from two sides, the spin boxes and the helper tool, each with its own
// slot.
class ovFilter_ParaCrop : public ovFilter_ParaGeometry
{
    Q_OBJECT
public:
    ovFilter_ParaCrop();
    ovFilter_CmdBase* createCommand() override;
    void resetParameters() override;
    ovHelper_ToolCrop* cropTool() const;
    QLabel *label, *label_2, *label_3, *label_4;
    // Fractional because calibrated lengths rarely fall on whole numbers; the command's setRect
    // takes whole pixels.
    QDoubleSpinBox *spin_x, *spin_y, *spin_width, *spin_height;

public slots:
    void slotParametersChanged() override;
    void slotRectChangedFromHelper(QRectF rect);

protected:
    ovFilter_CmdBase* makePreviewCommand() override { return new ovFilter_CmdCrop; }
    void changeEvent(QEvent* event) override;

private:
    void applyValues(bool fromControl);
    void retranslate();
};

class ovFilter_ParaRescale : public ovFilter_ParaGeometry
{
    Q_OBJECT
public:
    ovFilter_ParaRescale();
    ovFilter_CmdBase* createCommand() override;
    void resetParameters() override;
    ovHelper_ToolRescale* rescaleTool() const;
    QLabel *label, *label_2, *label_3, *label_4, *label_5;
    QDoubleSpinBox *spin_xscale, *spin_yscale, *spin_width, *spin_height;
    // ovFilterOps::rescale accepts interpolation 0 to 4 only, so a choice here has to map into
    // that range.
    QComboBox* cb_interpolation;

public slots:
    void slotParametersChanged() override;
    void slotSizeChangedFromHelper(QSizeF size);

protected:
    ovFilter_CmdBase* makePreviewCommand() override { return new ovFilter_CmdRescale; }
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};

class ovFilter_ParaStraighten : public ovFilter_ParaBase
{
    Q_OBJECT
public:
    ovFilter_ParaStraighten();
    ovFilter_CmdBase* createCommand() override;
    void resetParameters() override;
    QSlider* slider_angle;
    // Holds fractions while the slider holds whole numbers, so tieBothWays, which takes a
    // QSpinBox, cannot link the two.
    QDoubleSpinBox* spin_angle;

public slots:
    void slotParametersChanged() override;

protected:
    ovFilter_CmdBase* makePreviewCommand() override { return new ovFilter_CmdStraighten; }
    void changeEvent(QEvent* event) override;
};

class ovFilter_ParaRotation : public ovFilter_ParaBase
{
    Q_OBJECT
public:
    ovFilter_ParaRotation();
    ovFilter_CmdBase* createCommand() override;
    void resetParameters() override;
    QPushButton *btn_clock, *btn_aclock;
    QLabel* label;
    QSpinBox* spin_angle;

public slots:
    void slotParametersChanged() override;

protected:
    ovFilter_CmdBase* makePreviewCommand() override { return new ovFilter_CmdRotation; }
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};

class ovFilter_ParaContrast : public ovFilter_ParaBase
{
    Q_OBJECT
public:
    ovFilter_ParaContrast();
    ovFilter_CmdBase* createCommand() override;
    // The manager reaches this override through the virtual call; it has to hand the image on to
    // the base, or the panel's source and icon stay those of the previous image.
    void setSourceImage(const cv::Mat& image) override;
    void resetParameters() override;
    QLabel *label, *label_2;
    QSlider *slider_contrast, *slider_brightness;
    // Whole steps: one step of contrast changes the command's factor by 0.001.
    QSpinBox *spin_contrast, *spin_brightness;

public slots:
    void slotParametersChanged() override;

protected:
    ovFilter_CmdBase* makePreviewCommand() override { return new ovFilter_CmdContrast; }
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};

// Offers no controls and no reset, because the command's kernel and weights are constants.
class ovFilter_ParaSharpen : public ovFilter_ParaBase
{
    Q_OBJECT
public:
    ovFilter_ParaSharpen();
    ovFilter_CmdBase* createCommand() override;

public slots:
    void slotParametersChanged() override;

protected:
    ovFilter_CmdBase* makePreviewCommand() override { return new ovFilter_CmdSharpen; }
    void changeEvent(QEvent* event) override;
};

class ovFilter_ParaThreshold : public ovFilter_ParaBase
{
    Q_OBJECT
public:
    ovFilter_ParaThreshold();
    ovFilter_CmdBase* createCommand() override;
    void resetParameters() override;
    QLabel *label, *label_2;
    QSlider *slider_threshold, *slider_maxval;
    QSpinBox *spin_threshold, *spin_maxval;
    QCheckBox* cb_invert;

public slots:
    void slotParametersChanged() override;

protected:
    ovFilter_CmdBase* makePreviewCommand() override { return new ovFilter_CmdThreshold; }
    void changeEvent(QEvent* event) override;

private:
    // Ranges and values from a 16-bit source; false for any other source.
    bool setRangesFromSource();
    // Each control needs its range before its value, or Qt cuts the value to the old range: 40000
    // set while the range is still 0..255 would end as 255.
    void setValues(int lo, int hi, int threshold, int maxValue);
    void retranslate();
};

class ovFilter_ParaAutoContrast : public ovFilter_ParaBase
{
    Q_OBJECT
public:
    ovFilter_ParaAutoContrast();
    ovFilter_CmdBase* createCommand() override;

protected:
    ovFilter_CmdBase* makePreviewCommand() override { return new ovFilter_CmdAutoContrast; }
    void changeEvent(QEvent* event) override;
};

class ovFilter_ParaConvert : public ovFilter_ParaBase
{
    Q_OBJECT
public:
    ovFilter_ParaConvert();
    ovFilter_CmdBase* createCommand() override;
    void setSourceImage(const cv::Mat& image) override;
    // Declared outside the slots section, yet connections made to the base slot arrive here
    // through virtual dispatch.
    void slotParametersChanged() override;
    void showImageType(const cv::Mat& image);
    // The text shown for an OpenCV type.
    static QString typeText(int cvType);
    QLabel* label;
    // One button for each target that ovFilter_CmdConvert::setTarget knows: 0 grey, 1 RGB, 2
    // 16-bit.
    QPushButton *btn_gray, *btn_rgb, *btn_16bit;

protected:
    ovFilter_CmdBase* makePreviewCommand() override { return new ovFilter_CmdConvert; }
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};

class ovFilter_ParaLocalThresholding : public ovFilter_ParaBase
{
    Q_OBJECT
public:
    ovFilter_ParaLocalThresholding();
    ovFilter_CmdBase* createCommand() override;
    // Runs on each hide through the base's setVisible, so a panel opened again starts from its
    // initial values.
    void resetParameters() override;
    QLabel* label;
    QSpinBox* spinBox;
    QPushButton* pushButton;

public slots:
    void slotParametersChanged() override;

protected:
    ovFilter_CmdBase* makePreviewCommand() override { return new ovFilter_CmdLocalThresholding; }
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
};
