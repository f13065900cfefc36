#pragma once

#include <QTimer>

#include "ribbons/ovRibbonBase.h"

class ovWLHistogram;
class QComboBox;
class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QSlider;
class QToolButton;

// The IMAGE tab: the display window of the processing image set with the window and level
// sliders and the histogram strip, reset ("Auto"), baked into 8-bit pixels ("Apply"), the image
// reverted to its file, the selected images converted between 8-bit, 16-bit and colour, and the
// 3-D surface plot. Slider moves are applied at most once per pass of the event loop, so
// dragging over a large 16-bit image re-renders only for the latest position.
class ovRibbon_Image : public ovRibbonBase
{
    Q_OBJECT
public:
    explicit ovRibbon_Image(QWidget* parent = nullptr);
    ~ovRibbon_Image() override;

    void setVisible(bool visible) override;

    double windowMin() const { return m_windowMin; }
    double windowMax() const { return m_windowMax; }
    int sliderResolution() const { return m_resolution; }
    ovWLHistogram* histogramStrip() const { return m_histogram; }
    // Renders a slider move still waiting for the event loop.
    void flushPendingWindow();
    // How many times the strip's histogram was computed (once per image change).
    int histogramComputations() const { return m_histogramComputations; }

    // The form.
    QHBoxLayout* horizontalLayout = nullptr;
    QGroupBox* groupBoxSensor = nullptr;
    QToolButton* tb_xaySensor = nullptr;
    QGroupBox* groupBoxSensor_2 = nullptr;
    QToolButton* tb_revert = nullptr;
    QGroupBox* groupBox = nullptr;
    QLabel* label_2 = nullptr;
    QComboBox* cb_type = nullptr;
    QGroupBox* groupBox_6 = nullptr;
    QGridLayout* gridLayout_5 = nullptr;
    QToolButton* tb_brightness = nullptr;
    QToolButton* tb_contrast = nullptr;
    QToolButton* tb_gamma = nullptr;
    QLabel* label_4 = nullptr;
    QSlider* slider_level = nullptr;
    QLabel* label_level = nullptr;
    QLabel* label_3 = nullptr;
    QSlider* slider_window = nullptr;
    QLabel* label_window = nullptr;
    QToolButton* tb_auto = nullptr;
    QToolButton* tb_apply = nullptr;
    QFrame* frame = nullptr;
    QHBoxLayout* layout_Hist = nullptr;
    QGroupBox* groupBoxFilters_2 = nullptr;
    QToolButton* tb_plot3D = nullptr;
    QGroupBox* groupBoxFilters = nullptr;
    QToolButton* tb_equalization = nullptr;

signals:
    void sigImgAcquisition();

public slots:
    void slotSetProcessingImage(ovImage* image) override;
    void slotRemoveVImage(ovImage* image) override;
    void slotAdjustWindow(int value);
    void slotAdjustLevel(int value);
    void slotIncreaseWindow();
    void slotDecreaseWindow();
    void slotIncreaseLevel();
    void slotDecreaseLevel();
    void slotUpdateTemplate();
    void slotAutoWindowLevel();
    void slotApplyWindowLevel();
    void slotRevertImage();
    void slotChangeImageType(int index);
    void slotPlot3D();
    void slotImgAcquisition();
    void slotImgAcquisitionFinished(bool bIsLoadImage);
    void slotAdjustBrightness() {}
    void slotAdjustContrast() {}
    void slotAdjustGamma() {}
    void slotProcessRegionMerging() {}

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    void refreshFromImage(ovImage* image);
    void slidersFromWindow(QObject* sender, bool updateRange);
    void showWindowValues();
    void blockControlSignals(bool block);
    void setTickInterval(QSlider* slider);
    void requestWindow(double min, double max);
    // An image that may be changed here: present and not a locked template.
    ovImage* editableImage() const;

    double m_windowMin = 0.0;
    double m_windowMax = 0.0;
    double m_dataMin = 0.0;
    double m_dataMax = 0.0;
    int m_resolution = 0;
    int m_windowSliderValue = 0;
    int m_levelSliderValue = 0;
    ovWLHistogram* m_histogram = nullptr;
    QTimer m_renderTimer;
    bool m_windowPending = false;
    // What the strip's histogram was last computed from.
    const void* m_histogramData = nullptr;
    ovImage* m_histogramImage = nullptr;
    int m_histogramType = -1;
    int m_histogramComputations = 0;
};
