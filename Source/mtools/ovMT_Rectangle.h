#pragma once

#include "mtbase/ovMTBase.h"

class ovTextItem_Annotation;

// The rectangle: an axis-aligned box of four corners (0 left-top, 1 right-top, 2 right-bottom,
// 3 left-bottom) in item coordinates, turned as a whole by the item transform about its centre
// (point 4). Point 5 is the rotation handle above the middle of the top edge (point 6). It shows
// its width and height; board and void inspection read its box and mask.
class ovMT_Rectangle : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 4;

    ovMT_Rectangle();
    ovMT_Rectangle(const ovMT_Rectangle& other);

    // The box from corner 0 to corner 2 in image coordinates.
    QRectF rect() const;
    // Sets the tool up (when still being drawn) and places the box at (x, y) with size w x h.
    void setRect(double x, double y, double w, double h, bool notify);
    ovTextItem_Annotation* widthLabel() const { return m_widthLabel; }
    ovTextItem_Annotation* heightLabel() const { return m_heightLabel; }

    void setupAt(QPointF pos) override;
    double width() const override;
    double height() const override;
    double area() const override;
    QMap<QString, double> results() override;
    void geometryChanged() override;
    void movePointBy(int index, double dx, double dy) override;
    void updateInfoText() override;
    cv::Mat regionMask(cv::Mat image) override;
    cv::Mat regionMaskInBox(const cv::Mat& image, cv::Rect* box) override;
    QPolygonF outlineInParent() const override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Keeps the box rectangular after corner `index` was dragged.
    void coupleCorners(int index);

    ovTextItem_Annotation* m_widthLabel = nullptr;
    ovTextItem_Annotation* m_heightLabel = nullptr;
};
