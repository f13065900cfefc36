#pragma once

#include "filters/ovIFParaBase.h"

#include <QRectF>
#include <QSizeF>

class QCheckBox;
class ovHelper_ToolCrop;
class QComboBox;
class QDoubleSpinBox;
class QSlider;
class QSpinBox;

// The parameter panels of the FILTERS tab. Each computes its filter from the panel's source
// with the operations of filters/imaging/ovFilterOps.h and names its script parameters.

class ovIFPara_Gaussian : public ovIFParaBase
{
    Q_OBJECT
public:
    ovIFPara_Gaussian(ovImage* image, const QString& title);
    QString parameterText() const override;
    QSlider* slider_size = nullptr;
    QSpinBox* spin_size = nullptr;
    QSlider* slider_sigma = nullptr;
    QSpinBox* spin_sigma = nullptr;

protected:
    bool compute(const cv::Mat& source, cv::Mat& result) override;
};

class ovIFPara_Contrast : public ovIFParaBase
{
    Q_OBJECT
public:
    ovIFPara_Contrast(ovImage* image, const QString& title);
    QString parameterText() const override;
    QSlider* slider_contrast = nullptr;
    QSpinBox* spin_contrast = nullptr;
    QSlider* slider_brightness = nullptr;
    QSpinBox* spin_brightness = nullptr;

public slots:
    // Stretches the source's min..max onto the type's range and sets the sliders to the factor
    // and offset of that stretch, so that the script line replays what the user saw.
    void slotAutoContrast();

protected:
    bool compute(const cv::Mat& source, cv::Mat& result) override;
};

class ovIFPara_Thresholding : public ovIFParaBase
{
    Q_OBJECT
public:
    ovIFPara_Thresholding(ovImage* image, const QString& title);
    QString parameterText() const override;
    int thresholdType() const;
    QSlider* slider_threshold = nullptr;
    QSpinBox* spin_threshold = nullptr;
    QSlider* slider_maxval = nullptr;
    QSpinBox* spin_maxval = nullptr;
    QCheckBox* cb_binary = nullptr;
    QCheckBox* cb_invert = nullptr;

protected:
    bool compute(const cv::Mat& source, cv::Mat& result) override;
};

class ovIFPara_EdgeDetection : public ovIFParaBase
{
    Q_OBJECT
public:
    ovIFPara_EdgeDetection(ovImage* image, const QString& title);
    QString parameterText() const override;
    QSlider* slider_linking = nullptr;
    QSpinBox* spinBox = nullptr;
    QSlider* slider_contrast = nullptr;
    QSpinBox* spinBox_2 = nullptr;

protected:
    bool compute(const cv::Mat& source, cv::Mat& result) override;
};

class ovIFPara_Gamma : public ovIFParaBase
{
    Q_OBJECT
public:
    ovIFPara_Gamma(ovImage* image, const QString& title);
    QString parameterText() const override;
    QSlider* slider_gamma = nullptr;
    QDoubleSpinBox* spin_gamma = nullptr;
    QCheckBox* cb_auto = nullptr;

public slots:
    void slotSliderChanged();

protected:
    bool compute(const cv::Mat& source, cv::Mat& result) override;
};

class ovIFPara_Sharpen : public ovIFParaBase
{
    Q_OBJECT
public:
    ovIFPara_Sharpen(ovImage* image, const QString& title);
    QString parameterText() const override;
    QSlider* slider_amount = nullptr;
    QSpinBox* spin_amount = nullptr;
    QSlider* slider_radius = nullptr;
    QDoubleSpinBox* spin_radius = nullptr;
    QSlider* slider_threshold = nullptr;
    QSpinBox* spin_threshold = nullptr;

public slots:
    void slotRadiusChanged(int);

protected:
    bool compute(const cv::Mat& source, cv::Mat& result) override;
    double sigma() const;
};

class ovIFPara_Straighten : public ovIFParaBase
{
    Q_OBJECT
public:
    ovIFPara_Straighten(ovImage* image, const QString& title);
    QSlider* slider_angle = nullptr;
    QDoubleSpinBox* spin_angle = nullptr;

protected:
    bool compute(const cv::Mat& source, cv::Mat& result) override;
};

class ovIFPara_Crop : public ovIFParaBase
{
    Q_OBJECT
public:
    ovIFPara_Crop(ovImage* image, const QString& title);
    // The rectangle the typed values give, cut at the image's edge (it may reach the last column
    // and row); empty when nothing is left, and OK then keeps the image.
    cv::Rect cropRect() const;
    ovHelper_ToolCrop* cropTool() const;
    QDoubleSpinBox* spin_x = nullptr;
    QDoubleSpinBox* spin_y = nullptr;
    QDoubleSpinBox* spin_width = nullptr;
    QDoubleSpinBox* spin_height = nullptr;

public slots:
    // The rectangle drawn on the image: the four boxes show it.
    void slotRectChangedFromHelper(QRectF rect);

protected:
    bool compute(const cv::Mat& source, cv::Mat& result) override;
    bool previewsChanges() const override { return false; }

private:
    // The typed values: the drawn rectangle follows them, cut at the image's edge.
    void slotBoxesChanged();
};

class ovIFPara_Rescale : public ovIFParaBase
{
    Q_OBJECT
public:
    ovIFPara_Rescale(ovImage* image, const QString& title);
    QDoubleSpinBox* spin_xscale = nullptr;
    QDoubleSpinBox* spin_yscale = nullptr;
    QDoubleSpinBox* spin_width = nullptr;
    QDoubleSpinBox* spin_height = nullptr;
    QComboBox* cb_interpolation = nullptr;

public slots:
    void slotFieldChanged();
    // The frame dragged on the image: the four boxes show its size.
    void slotRectChangedFromHelper(QSizeF size);

protected:
    bool compute(const cv::Mat& source, cv::Mat& result) override;
    bool previewsChanges() const override { return false; }
};

// The HDR panel has no processing; the ribbon keeps its button hidden.
class ovIFPara_HDR : public ovIFParaBase
{
    Q_OBJECT
public:
    ovIFPara_HDR(ovImage* image, const QString& title);

protected:
    bool compute(const cv::Mat&, cv::Mat&) override { return false; }
};

class ovSceneBase;
class QGraphicsSceneMouseEvent;
class QGraphicsSceneWheelEvent;
class QPushButton;

// Quarter turns, and translation, rotation about a chosen centre and scaling typed in the boxes
// or driven over the image by the wheel (scale; with Control the angle) and middle-button drags
// (translation).
class ovIFPara_Rotate : public ovIFParaBase
{
    Q_OBJECT
public:
    ovIFPara_Rotate(ovImage* image, const QString& title);
    ~ovIFPara_Rotate() override;
    QPushButton* btn_aclock = nullptr;
    QPushButton* btn_clock = nullptr;
    QDoubleSpinBox* spin_centerx = nullptr;
    QDoubleSpinBox* spin_centery = nullptr;
    QDoubleSpinBox* spin_angle = nullptr;
    QDoubleSpinBox* spin_scale = nullptr;
    QDoubleSpinBox* spin_transx = nullptr;
    QDoubleSpinBox* spin_transy = nullptr;
    QPushButton* btn_reset = nullptr;

public slots:
    void slotTurn();
    void slotResetParameters();
    void slotSceneWheelEvent(ovSceneBase* scene, QGraphicsSceneWheelEvent* event);
    void slotSceneMouseMoved(ovSceneBase* scene, QGraphicsSceneMouseEvent* event);

protected:
    bool compute(const cv::Mat& source, cv::Mat& result) override;

private:
    // The last quarter turns, applied to the shown image; a change of a box drops them.
    int m_turns = 0;
};
