#pragma once

#include "mtools/ovMT_Rectangle.h"

#include <QPolygonF>

// A rectangle that finds the outline of the object inside it. The outline (threshold, largest
// edge contour, polygon) is what it offers as its region outline, so void inspection and the
// robots look at the object rather than the box. Two dynamic properties steer the threshold.
// The box cannot be turned; its width and height labels stay hidden.
class ovMT_RectAuto : public ovMT_Rectangle
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 25;
    static constexpr const char* kThresholdOffset = "MTPARA_RECTAUO_TH_OFFSET";
    static constexpr const char* kRangeMax = "MTPARA_RECTAUO_TH_RANGEMAX";

    ovMT_RectAuto();
    ovMT_RectAuto(const ovMT_RectAuto& other);

    // Refits the outline to the object in the box; a fit that finds nothing keeps the last one.
    void fitToObject();
    // The fitted outline in image coordinates, closed; empty before the first successful fit.
    QPolygonF fittedOutline() const { return m_fittedOutline; }

    void setupAt(QPointF pos) override;
    void setImage(ovImage* image) override;
    void geometryChanged() override;
    QPolygonF outlineInParent() const override { return m_fittedOutline; }
    QRectF pointsRectInParent() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Drops the rotation handle and its foot (points 6 and 5) and hides the labels.
    void dropRotation();

    QPolygonF m_fittedOutline;
};
