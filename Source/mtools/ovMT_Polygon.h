#pragma once

#include "mtbase/ovMTBase.h"

#include <QPolygonF>
#include <QVector>

// The closed polygon: corners placed click by click, the drawing ended by a double click.
// Point 0 is the centre (kept at the middle of the corners' rectangle), points 1 .. n the
// corners in the order they were placed. Base of the spline, star, wheel polygon and live wire.
class ovMT_Polygon : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 11;

    ovMT_Polygon();
    // The copy's points are the source's mapped into the source's parent (image) coordinates.
    ovMT_Polygon(const ovMT_Polygon& other);

    // The corners (points whose kind has the vertex bit) in image coordinates.
    QPolygonF polygonInParent() const;
    void updateCenterPoint();

    QRectF pointsBoundingRect() const override;
    QRectF boundingRect() const override;
    QPolygonF outlineInParent() const override { return polygonInParent(); }
    cv::Mat regionMask(cv::Mat image) override;
    cv::Mat regionMaskInBox(const cv::Mat& image, cv::Rect* box) override;
    double area() const override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

    // Replaces the corners by the given ones (item coordinates) and finishes the tool.
    bool setPolygon(const QPolygonF& corners) override;

public slots:
    void slotAutoFit() override {}

protected:
    // Deletes the point at the index and renumbers the points after it.
    void removePointAt(int index);
};
