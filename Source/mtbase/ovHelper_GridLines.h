#pragma once

#include "mtbase/ovMTBase.h"

// A grid of dotted lines over a whole image, shown by the processing scene. Not a tool in the
// user's sense: neither movable nor selectable, and it only draws itself.
class ovHelper_GridLines : public ovMTBase
{
    Q_OBJECT
public:
    ovHelper_GridLines();
    ~ovHelper_GridLines() override;

    void setAreaSize(int width, int height);
    void setGridVisible(bool visible) { m_visible = visible; }
    bool isGridVisible() const { return m_visible; }
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    int step() const { return m_step; }
    void setStep(int step);
    // The dot positions in item coordinates (the image's pixels), valid until the next rebuild.
    const QList<QPointF*>& dots() const { return m_dots; }
    void rebuildGrid();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void clearDots();

    double m_x = 0.0;
    double m_y = 0.0;
    double m_width = 1.0;
    double m_height = 1.0;
    bool m_visible = true;
    int m_spacing = 50;
    int m_step = 5;
    QList<QPointF*> m_dots;
};
