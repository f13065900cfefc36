// Small tools and robots for the robot and engine tests: a robot type of any code with a
// scripted inspection, and a measurement tool of any type id with a given shape.
#pragma once

#include "board/engine/ovbRobot.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QGraphicsSceneMouseEvent>
#include <QPolygonF>

#include <opencv2/core.hpp>

#include <functional>

// A robot of any type code: four corner handles, and an inspection that sets the scripted
// defect flags and evaluates, or runs a scripted step (which may throw).
class ovTestRobot : public ovbRobot
{
public:
    explicit ovTestRobot(int code, int sections = 1, const QString& name = QStringLiteral("TestRobot"))
    {
        setTypeId(code);
        setTypeName(name);
        setSectionCount(sections);
    }
    ovTestRobot(const ovTestRobot& other) : ovbRobot(other)
    {
        setupAt(QPointF());
        copyHandlesFrom(other);
    }

    void setupAt(QPointF pos) override
    {
        if (!points().isEmpty())
            return;
        for (int i = 0; i < 4; ++i)
            addPoint(pos, ovMTPoint::Vertex);
    }

    bool inspect() override
    {
        ++inspectCalls;
        if (step)
            step(this);
        setInspectionImage(cv::Mat(4, 4, CV_8UC1, cv::Scalar(7)));
        m_defectFlags = flagsToSet;
        evaluate();
        return inspectResult;
    }

    void press(const QPointF& pos)
    {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
        event.setPos(pos);
        event.setButton(Qt::LeftButton);
        event.setButtons(Qt::LeftButton);
        mousePressEvent(&event);
    }
    void release(const QPointF& pos)
    {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseRelease);
        event.setPos(pos);
        event.setButton(Qt::LeftButton);
        mouseReleaseEvent(&event);
    }
    // Moves handle 2 as a drag while drawing does.
    void dragCornerTo(const QPointF& pos)
    {
        points().at(1)->setPos(pos.x(), points().at(0)->y());
        points().at(2)->setPos(pos);
        points().at(3)->setPos(points().at(0)->x(), pos.y());
    }

    int inspectCalls = 0;
    int flagsToSet = 0;
    bool inspectResult = true;
    std::function<void(ovTestRobot*)> step;
};

// A measurement tool of any type id. Circles: a centre point and four vertices spanning the
// circle's box (handles 1..3 give the radii). Rectangles: the four corners. Polygons: the
// vertices, which are also its outline.
class ovTestTool : public ovMTBase
{
public:
    explicit ovTestTool(int typeId) { setTypeId(typeId); }

    static ovTestTool* circle(int typeId, const QPointF& c, double r)
    {
        auto* t = new ovTestTool(typeId);
        t->setCenterPoint(t->addPoint(c, ovMTPoint::Center));
        t->addPoint(c + QPointF(-r, -r), ovMTPoint::Vertex);
        t->addPoint(c + QPointF(r, -r), ovMTPoint::Vertex);
        t->addPoint(c + QPointF(r, r), ovMTPoint::Vertex);
        t->addPoint(c + QPointF(-r, r), ovMTPoint::Vertex);
        t->setFinished();
        return t;
    }
    static ovTestTool* rectangle(const QRectF& r, int typeId = 4)
    {
        auto* t = new ovTestTool(typeId);
        t->addPoint(r.topLeft(), ovMTPoint::Vertex);
        t->addPoint(r.topRight(), ovMTPoint::Vertex);
        t->addPoint(r.bottomRight(), ovMTPoint::Vertex);
        t->addPoint(r.bottomLeft(), ovMTPoint::Vertex);
        t->m_outline << r.topLeft() << r.topRight() << r.bottomRight() << r.bottomLeft();
        t->setFinished();
        return t;
    }
    static ovTestTool* polygon(const QPolygonF& vertices, int typeId = 11)
    {
        auto* t = new ovTestTool(typeId);
        for (const QPointF& p : vertices)
            t->addPoint(p, ovMTPoint::Vertex);
        t->m_outline = vertices;
        t->m_usePointsAsOutline = true;
        t->setFinished();
        return t;
    }

    QPolygonF outlineInParent() const override
    {
        if (!m_usePointsAsOutline)
            return m_outline;
        QPolygonF outline;
        for (const ovMTPoint* p : points())
            if (p->kind() == ovMTPoint::Vertex)
                outline << mapToParent(p->pos());
        return outline;
    }

    QPolygonF m_outline;
    bool m_usePointsAsOutline = false;
};

// Puts a tool on an image (the image owns it from then on).
inline void placeOnImage(ovMTBase* tool, ovImage* image)
{
    tool->setImage(image);
    image->measurementTools().append(tool);
}
