#pragma once

#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QWidget>

// The painter of the histogram dock: one grey curve or three colour curves as filled
// polygons, the bin under the pointer, and a vertical scale stretched by dragging.
class ovWidget_DockHistogram : public QWidget
{
    Q_OBJECT
public:
    explicit ovWidget_DockHistogram(QWidget* parent = nullptr);
    ~ovWidget_DockHistogram() override;

    void setRedValues(const QList<double>& values);
    void setGreenValues(const QList<double>& values);
    void setBlueValues(const QList<double>& values);
    void setGrayValues(const QList<double>& values);
    void setGrayMode(bool grey) { m_greyMode = grey; }
    bool isGrayMode() const { return m_greyMode; }
    void setMaxValue(int value) { m_maxValue = value; }
    double maxValue() const { return m_maxValue; }
    const QList<double>& grayValues() const { return m_grey; }
    const QList<double>& redValues() const { return m_red; }
    const QList<double>& greenValues() const { return m_green; }
    const QList<double>& blueValues() const { return m_blue; }
    QPolygonF grayPolygon() const { return m_greyPolygon; }
    QString readout() const { return m_readout; }

    // The filled shape of a curve of `values` in a w x h area with the top edge at `maximum`.
    static QPolygonF curvePolygon(const QList<double>& values, int w, int h, double maximum);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    bool m_greyMode = true;
    double m_maxValue = 255.0;
    QList<double> m_red;
    QList<double> m_green;
    QList<double> m_blue;
    QList<double> m_grey;
    QPolygonF m_redPolygon;
    QPolygonF m_greenPolygon;
    QPolygonF m_bluePolygon;
    QPolygonF m_greyPolygon;
    QPointF m_dragOrigin;
    QPointF m_pointer;
    QString m_readout;
};
