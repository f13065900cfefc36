#pragma once

#include "mtbase/ovMTBase.h"
#include "mtools/ovMToolsAngleArc.h"

class ovTextItem_Annotation;

// The angle at a clicked vertex (point 1) between the legs to points 0 and 2, measured between
// the arms from the vertex to the middles of the legs. Point 3 is the centre of the box of the
// three points once the tool has been moved.
class ovMT_Angle3Points : public ovMTBase
{
    Q_OBJECT
public:
    static constexpr int kTypeId = 16;

    ovMT_Angle3Points();
    ovMT_Angle3Points(const ovMT_Angle3Points& other);

    // Degrees between the arms, 0 to 180; 0 while the tool is being drawn.
    double angle() const;
    double length1() const;
    double length2() const;
    ovMToolsAngleArc::Arc arc() const { return m_arc; }
    ovTextItem_Annotation* angleLabel() const { return m_angleLabel; }
    ovTextItem_Annotation* firstLengthLabel() const { return m_firstLengthLabel; }
    ovTextItem_Annotation* secondLengthLabel() const { return m_secondLengthLabel; }

    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    void setAttributes(QMap<QString, ovAttribute> map) override;
    QMap<QString, double> results() override;
    void updateInfoText() override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    ovMToolsAngleArc::Arc computeArc() const;

    ovTextItem_Annotation* m_angleLabel = nullptr;
    ovTextItem_Annotation* m_firstLengthLabel = nullptr;
    ovTextItem_Annotation* m_secondLengthLabel = nullptr;
    ovMToolsAngleArc::Arc m_arc;
};
