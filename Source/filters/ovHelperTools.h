#pragma once

#include "mtbase/ovMTBase.h"

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class ovImage;

// Takes a tool laid on an image off its scene: from the active view's scene, and from any other
// scene it still lies in (the active view may show another image by now), so that it never stays
// under an image item that is deleted with its scene.
void ovTakeHelperOffScene(ovMTBase* tool);

// Graphics items laid on the image while a geometric filter is edited: a crop rectangle, a
// rescale frame and a straightening grid. They live as long as the filter panel that owns them
// and lie on the active scene (parented to the image's pixmap item, so their coordinates are
// image pixels) only while that filter is open.

// The crop rectangle: the area outside it is shaded, its corner and size are written beside it.
// A drag draws a new rectangle from the press point; a click without drag moves the nearer corner.
class ovHelper_ToolCrop : public ovMTBase
{
    Q_OBJECT
public:
    ovHelper_ToolCrop();

    // Sets the rectangle without announcing it (the panel's own values coming back).
    void setRect(const QRectF& rect);
    QRectF rect() const { return m_cropRect; }

    // The gestures, in item coordinates; the mouse handlers call them.
    void pressAt(const QPointF& pos);
    void dragTo(const QPointF& pos);

    void setParentItem(QGraphicsItem* parent) override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void sigRectChanged(QRectF rect);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QRectF m_boundary;
    QRectF m_cropRect;
    QPointF m_cornerA; // (0, 0) until the first gesture
    QPointF m_cornerB;
    QPointF m_pressPoint;
};

// The rescale frame: shows the image scaled to the target size; its right edge, bottom edge and
// bottom-right corner handles change the size.
class ovHelper_ToolRescale : public ovMTBase
{
    Q_OBJECT
public:
    enum Handle
    {
        TopLeft = 0,
        TopRight = 1,
        RightEdge = 2,
        Corner = 3,
        BottomEdge = 4,
        BottomLeft = 5
    };

    ovHelper_ToolRescale();

    void setSize(const QSizeF& size);
    QSizeF size() const { return m_targetSize; }
    QRectF canvas() const { return m_canvas; }
    // Drags the handle to the item position; handles other than the two edges and the corner
    // stay where they are.
    void dragHandle(int handle, const QPointF& pos);

    void setParentItem(QGraphicsItem* parent) override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void sigSizeChanged(QSizeF size);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void placeHandles();

    QRectF m_canvas;
    QRectF m_bounds;
    QSizeF m_targetSize{-1.0, -1.0};
    QPixmap m_pixmap;
};

// A dashed 50-pixel grid over the image, a reference for straightening and turning.
class ovHelper_ToolStraighten : public ovMTBase
{
    Q_OBJECT
public:
    ovHelper_ToolStraighten();

    void setParentItem(QGraphicsItem* parent) override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The grid lines' positions for an area of that size (tests and painting).
    static QList<double> gridPositions(double extent);

private:
    QRectF m_boundary;
};
