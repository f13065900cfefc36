#pragma once

#include "mtbase/ovMTBase.h"

class ovTextItem_Annotation;

// The circle: an axis-aligned box of four corners around a centre, drawn as the ellipse
// inscribed in it, with a radius line and its label. Points: 0 centre, 1-4 the corners
// left-top, right-top, right-bottom, left-bottom, 5 the rotation handle at the middle of the
// top edge. The ellipse, circle-centre, 3-point circle and chord tools derive from it.
class ovMT_Circle : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 3;

    ovMT_Circle();
    ovMT_Circle(const ovMT_Circle& other);

    int ellipseMode() const { return m_ellipseMode; }
    double radiusX() const;
    double radiusY() const;
    // Places the corners around the centre point with the given radii.
    void setRadii(double rx, double ry);
    // Sets the tool up (when still being drawn) and places it around (cx, cy), turned by angle.
    void setCircle(double cx, double cy, double rx, double ry, double angle);
    ovTextItem_Annotation* radiusLabel() const { return m_radiusLabel; }
    ovTextItem_Annotation* secondRadiusLabel() const { return m_secondRadiusLabel; }

    void setupAt(QPointF pos) override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    // "Width" and "Height" of the box and "Area" of the inscribed ellipse, whole pixels.
    QMap<QString, double> results() override;
    double area() const override;
    void setWidth(double w) override;
    void setHeight(double h) override;
    void updateInfoText() override;
    cv::Mat regionMask(cv::Mat image) override;
    cv::Mat regionMaskInBox(const cv::Mat& image, cv::Rect* box) override;
    void movePointBy(int index, double dx, double dy) override;
    void notifyChanged() override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

protected:
    void setEllipseMode(int mode) { m_ellipseMode = mode; }
    // Sets the four corners around c and re-derives the rotation handle.
    void placeCorners(const QPointF& c, double rx, double ry);
    // Centre to the middle of corners 1 and 3, rotation handle to the middle of corners 1 and 2,
    // then cornersChanged().
    void rederive();
    // Called whenever the corners have moved; the chord puts its handle back on the edge.
    virtual void cornersChanged() {}
    // The corner drag of a finished tool (and of a circle or ellipse being drawn).
    void dragCorner(QGraphicsSceneMouseEvent* event);
    // Ends the drawing of a tool drawn by press, drag and release.
    void finishDrawing();
    // The circle's own painting, without the base painting.
    void paintCircle(QPainter* painter);

    int m_ellipseMode = 0;
    ovTextItem_Annotation* m_radiusLabel = nullptr;
    ovTextItem_Annotation* m_secondRadiusLabel = nullptr;
};
