// The polygon land robot (type code 103): a closed polygon drawn vertex by vertex around a land
// of irregular shape. It inspects nothing itself; its verdict comes from the measurements
// stored in the robot (ovJudgeStoredLand) whenever it is evaluated. Robots of this type are
// only copied from existing ones.
#pragma once

#include "board/engine/ovbRobot.h"

#include <QString>

class ovb_Polygon : public ovbRobot
{
    Q_OBJECT
public:
    // More vertices than this in a template are taken as damage.
    static constexpr int MaximumVertices = 4096;

    ovb_Polygon();
    // The vertices, parameters and stored values of the other robot; finished.
    ovb_Polygon(const ovb_Polygon& other);
    ~ovb_Polygon() override;

    QRectF pointsBoundingRect() const override;
    void fromXml(QDomNamedNodeMap attributes, QDomElement element) override;
    QMap<QString, ovAttribute> toAttributes() override;
    double width() const override { return 0.0; }
    double height() const override { return 0.0; }
    void setupAt(QPointF pos) override;
    void evaluate() override;
    QString infoText() const override;
    bool hasOwnInspection() const override { return false; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Removes the vertex (a polygon keeps at least three); false when it cannot.
    bool removeVertex(int index);
    // Inserts a vertex at the point on the first side that passes within 10 px of it (the side
    // from the last vertex back to the first included); false when no side is that near.
    bool insertVertexNear(const QPointF& itemPos);

    // Public for the tests and the views.
    using ovbRobot::mousePressEvent;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QString m_geometryProblem;
};
