#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QWidget>

#include <opencv2/core.hpp>

#include "docks/imaging/ovGreyHistogram.h"

// The small histogram strip of the IMAGE tab: the grey-level histogram of the image as a
// filled outline, the display window as a red ramp over it, and mouse gestures that ask the tab
// for a higher or lower level (left-button drag) or window (wheel).
class ovWLHistogram : public QWidget
{
    Q_OBJECT
public:
    explicit ovWLHistogram(QWidget* parent = nullptr);
    ~ovWLHistogram() override;

    // Rebuilds the outline from the image; requests no repaint by itself.
    void updateHistogram(const cv::Mat& image);
    // The same from the image's histogram counted elsewhere (with no padding).
    void updateHistogram(const ovGreyHistogram::Result& counted);
    // The window [low, high] over a data range of `range` grey values starting at the
    // histogram's first bin; no ramp is drawn for a range of 0 or less.
    void setWindow(double low, double high, double range);

    QPolygonF outline() const { return m_outline; }
    QPointF rampLow() const { return m_rampLow; }
    QPointF rampHigh() const { return m_rampHigh; }
    bool hasRamp() const { return m_hasRamp; }

signals:
    void sigIncreaseWindow();
    void sigDecreaseWindow();
    void sigIncreaseLevel();
    void sigDecreaseLevel();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildOutline();
    void placeRamp();

    std::vector<double> m_heights;
    double m_origin = 0.0;
    QPolygonF m_outline;
    QPointF m_rampLow;
    QPointF m_rampHigh;
    bool m_hasRamp = false;
    double m_low = 0.0;
    double m_high = 0.0;
    double m_range = 0.0;
    QPointF m_lastPos;
};

// The strip with two handles, a red minimum and a cyan maximum, which the user drags to choose
// a grey range (reported by sigSetMinMax). For 16-bit data its value range reaches 1000 grey
// values beyond the data on each side.
class ovWLHistogramQuellan : public QWidget
{
    Q_OBJECT
public:
    explicit ovWLHistogramQuellan(QWidget* parent = nullptr);
    ~ovWLHistogramQuellan() override;

    void updateHistogram(const cv::Mat& image);
    // kind: 0 for 8-bit, 2 for 16-bit unsigned, 3 for 16-bit signed (OpenCV type numbers).
    void setRange(int kind, double a, double b);
    void setMinValue(double v);
    void setMaxValue(double v);
    void valueRange(double& low, double& high) const;

    QPolygonF outline() const { return m_outline; }
    double minHandleX() const { return m_min.x(); }
    double maxHandleX() const { return m_max.x(); }
    // The grey value a handle at x stands for.
    double valueAt(double x) const;

signals:
    void sigSetMinMax(double min, double max);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool hasKind() const { return m_kind == 0 || m_kind == 2 || m_kind == 3; }
    double xOf(double v) const;
    void emitHandles();

    QPolygonF m_outline;
    QPointF m_min;
    QPointF m_max;
    double m_low = -1.0;
    double m_high = -1.0;
    int m_kind = -1;
};
