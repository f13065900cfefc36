#pragma once

#include "filters/ovIFParaBase.h"

#include <QGraphicsItem>
#include <QPolygonF>
#include <QVector>

class QComboBox;
class QGraphicsScene;
class QGraphicsView;
class QPushButton;
class QSpinBox;
class ovIFPara_Curves;

// The tone-curve editor: control points over the image's grey-level histogram, in item
// coordinates (x the input from the left, y the output downwards). A finished change maps the
// panel's source through the curve; a drag only redraws.
class ovIFItem_Curves : public QGraphicsItem
{
public:
    ovIFItem_Curves();

    void setImage(const cv::Mat& pixels);
    void setPanel(ovIFPara_Curves* panel) { m_panel = panel; }
    void setRect(const QRectF& rect);
    void initCurve(const QPointF& p1, const QPointF& p2);
    bool isInitialised() const { return m_initialised; }
    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QString parameterText() const { return m_parameterText; }
    // The control points in grey values of the image (input, output), as the script records them.
    std::vector<cv::Point2d> valuePoints() const;
    const QVector<QPointF>& controlPoints() const { return m_points; }
    const QPolygonF& histogramOutline() const { return m_histogram; }
    int pointAt(const QPointF& position) const;

    void autoCurve();
    void setPreset(const QString& text);
    void setSelectedIntensity(int value);
    void setSelectedOutput(int value);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void updateHistogram();
    void updateCurve();
    void applyCurve();
    void showSelectedPoint();
    double depthMaximum() const;

    bool m_initialised = false;
    QVector<QPointF> m_points;
    QVector<QPointF> m_samples;
    int m_hovered = -1;
    int m_selected = -1;
    QRectF m_rect = QRectF(0, 0, 5000, 5000);
    cv::Mat m_image;
    QPolygonF m_histogram;
    ovIFPara_Curves* m_panel = nullptr;
    QString m_parameterText;
};

class ovIFPara_Curves : public ovIFParaBase
{
    Q_OBJECT
public:
    ovIFPara_Curves(ovImage* image, const QString& title);
    QString parameterText() const override { return m_item->parameterText(); }
    void setSpinValues(int intensity, int output);
    // Maps the source through these points (grey values) and shows it.
    void applyPoints(const std::vector<cv::Point2d>& points);
    ovIFItem_Curves* item() const { return m_item; }

    QComboBox* cb_presets = nullptr;
    QPushButton* btn_auto = nullptr;
    QGraphicsView* graphicsView = nullptr;
    QSpinBox* spin_intensity = nullptr;
    QSpinBox* spin_output = nullptr;

public slots:
    void slotChangeValues();
    void slotAuto();
    void slotChangePreset(const QString& text);

protected:
    bool compute(const cv::Mat& source, cv::Mat& result) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitItem();

    QGraphicsScene* m_scene = nullptr;
    ovIFItem_Curves* m_item = nullptr;
    std::vector<cv::Point2d> m_valuePoints;
};
