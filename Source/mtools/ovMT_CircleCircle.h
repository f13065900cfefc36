#pragma once

#include "mtbase/ovMTBase.h"

class ovTextItem_Annotation;

// Two circles, each given by three clicks on its rim, and the distance between their centres.
// Points: 0 centre and 1-4 corners of the first circle's square, 5 centre and 6-9 corners of
// the second, 10 the middle of the two centres (the handle of the distance line).
class ovMT_CircleCircle : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 7;

    ovMT_CircleCircle();
    ovMT_CircleCircle(const ovMT_CircleCircle& other);

    double radius1() const;
    double radius2() const;
    double centerDistance() const;
    QPointF center1() const;
    QPointF center2() const;
    ovTextItem_Annotation* firstRadiusLabel() const { return m_firstRadiusLabel; }
    ovTextItem_Annotation* secondRadiusLabel() const { return m_secondRadiusLabel; }
    ovTextItem_Annotation* distanceLabel() const { return m_distanceLabel; }

    void setupAt(QPointF pos) override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    // The tool cannot be turned.
    void setRotationAngle(double angle) override;
    double area() const override;
    void updateInfoText() override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    // Replaces the three rim points at `first` .. first + 2 by the circle through them: a centre
    // at `first` and its square's corners after it.
    void buildCircle(int first, const QPointF& a, const QPointF& b, const QPointF& c);
    void squareFromCorner(int corner, const QPointF& at);
    void rederive();

    ovTextItem_Annotation* m_firstRadiusLabel = nullptr;
    ovTextItem_Annotation* m_secondRadiusLabel = nullptr;
    ovTextItem_Annotation* m_distanceLabel = nullptr;
    bool m_lockReported = false;
};
