/*
 * Draws the helper items that lie over an image: a crop rectangle, a rescale frame and a
 * straightening grid. Each takes its geometry from the parent's bounding rectangle in
 * setParentItem, so it has to be given a parent before it has an area to draw. The crop and
 * rescale tools turn mouse events into a rectangle or a size, store it, repaint and emit it as a
 * signal. The grid ignores the mouse and serves only as a visual reference. A free function takes
 * a helper off its parent and scene again.
 */
#include "filters/ovHelperTools.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTPoint.h"
#include "views/ovCore_DisplayFramework.h"

#include <QFont>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {
ovImage* processingImage()
{
    return ovCore_ImageManager::instance()->processingImage();
}

QPen greyOutline()
{
    // Width 0 and the cosmetic flag keep the outline one device pixel wide at any zoom.
    QPen pen(Qt::gray, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    return pen;
}
} // namespace

// Does nothing for a null tool or one without a parent, so a second call is harmless. The tool is
// detached but not deleted.
void ovTakeHelperOffScene(ovMTBase* tool)
{
    if (!tool || !tool->parentItem())
        return;
    ovCore_DisplayFramework::instance()->removeItemFromActiveScene(tool);
    // The state is read again after each step, because the previous one may already have done the
    // work. Clearing the parent alone leaves an item in its scene as a top-level item, hence the
    // removal that follows.
    if (tool->parentItem())
        tool->setParentItem(nullptr);
    if (tool->scene())
        tool->scene()->removeItem(tool);
}

// --- crop rectangle

ovHelper_ToolCrop::ovHelper_ToolCrop()
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, true);
}

void ovHelper_ToolCrop::setRect(const QRectF& rect)
{
    m_cropRect = rect;
    update();
}

// Starts with the middle ninth of the parent: a 300x150 parent gives a rectangle at (100, 50) of
// size 100x50. A null parent only detaches and keeps the last rectangle.
void ovHelper_ToolCrop::setParentItem(QGraphicsItem* parent)
{
    ovMTBase::setParentItem(parent);
    if (!parent)
        return;
    // Has to come before m_boundary changes, since the scene indexes the item by what
    // boundingRect() returns.
    prepareGeometryChange();
    m_boundary = parent->boundingRect();
    const double w = m_boundary.width();
    const double h = m_boundary.height();
    m_cropRect = QRectF(w / 3.0, h / 3.0, w / 3.0, h / 3.0);
    emit sigRectChanged(m_cropRect);
    update();
}

QRectF ovHelper_ToolCrop::boundingRect() const
{
    return m_boundary;
}

// Moves the corner nearest to the click. With a rectangle from (100, 50) to (200, 100), a first
// press at (40, 30) moves the top left there and keeps the bottom right. A second press at (190,
// 120) is nearer to (200, 100), so the bottom right moves and the size becomes 150x90.
void ovHelper_ToolCrop::pressAt(const QPointF& pos)
{
    if (m_cornerA.isNull())
        m_cropRect.setTopLeft(pos);
    else
    {
        const QPointF da = pos - m_cornerA;
        const QPointF db = pos - m_cornerB;
        // Squared distances are enough for a comparison. On a tie the bottom right corner moves.
        if (QPointF::dotProduct(da, da) < QPointF::dotProduct(db, db))
            m_cropRect.setTopLeft(pos);
        else
        {
            m_cropRect.setWidth(pos.x() - m_cropRect.x());
            m_cropRect.setHeight(pos.y() - m_cropRect.y());
        }
    }
    // dragTo() uses this point as its fixed corner, and the next press measures its distances from
    // the two corners stored below, so they are taken after the rectangle has changed.
    m_pressPoint = pos;
    m_cornerA = m_cropRect.topLeft();
    m_cornerB = m_cropRect.bottomRight();
    update();
    emit sigRectChanged(m_cropRect);
}

// Spans a new rectangle between the press point and the cursor, which is clamped to the image. In
// a 640x480 image, a press at (100, 80) dragged to (700, 50) gives the corners (100, 80) and (640,
// 50), so the rectangle is (100, 50) with size 540x30. Taking minimum and absolute difference
// keeps the size non-negative in any drag direction.
void ovHelper_ToolCrop::dragTo(const QPointF& pos)
{
    ovImage* image = processingImage();
    if (!image)
        return;
    m_cornerA = m_pressPoint;
    m_cornerB = QPointF(qBound(0.0, pos.x(), double(image->width())), qBound(0.0, pos.y(), double(image->height())));
    m_cropRect = QRectF(qMin(m_cornerA.x(), m_cornerB.x()), qMin(m_cornerA.y(), m_cornerB.y()),
                        qAbs(m_cornerA.x() - m_cornerB.x()), qAbs(m_cornerA.y() - m_cornerB.y()));
    update();
    emit sigRectChanged(m_cropRect);
}

void ovHelper_ToolCrop::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The comparison is exact: a left press with another button held down does not move the
    // corner.
    if (event->buttons() == Qt::LeftButton)
        pressAt(event->pos());
    QGraphicsItem::mousePressEvent(event);
    event->accept(); // so that the drag comes here
}

void ovHelper_ToolCrop::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton)
        dragTo(event->pos());
}

void ovHelper_ToolCrop::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseReleaseEvent(event);
}

void ovHelper_ToolCrop::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(greyOutline());
    painter->setBrush(QColor(128, 128, 128, 128));
    const double x = m_cropRect.x(), y = m_cropRect.y(), w = m_cropRect.width(), h = m_cropRect.height();
    const double W = m_boundary.width(), H = m_boundary.height();
    // Eight blocks around the rectangle shade everything but the crop area. Blocks without width
    // or height are skipped below, so a crop at x = 0 drops the three on the left.
    const QRectF shades[] = {{0, 0, x, y},
                             {x, 0, w, y},
                             {x + w, 0, W - x - w, y},
                             {0, y, x, h},
                             {x + w, y, W - x - w, h},
                             {0, y + h, x, H - y - h},
                             {x, y + h, w, H - y - h},
                             {x + w, y + h, W - x - w, H - y - h}};
    for (const QRectF& r : shades)
        if (r.width() > 0 && r.height() > 0)
            painter->drawRect(r);

    painter->setPen(QPen(Qt::white, 1, Qt::SolidLine));
    QFont font(QStringLiteral("Arial Black"), 16);
    font.setWeight(63);
    painter->setFont(font);
    ovImage* image = processingImage();
    if (!image)
        return;
    // A copy is converted, so m_cropRect itself stays in pixels. The labels show the position at
    // the top left and the size at the bottom right, cut to whole numbers.
    double v[4] = {x, y, w, h};
    if (image->isCalibrated())
        for (double& value : v)
            value = image->calibratedLength(value);
    painter->drawText(m_cropRect.topLeft(), QStringLiteral("%1,%2").arg(int(v[0])).arg(int(v[1])));
    painter->drawText(m_cropRect.bottomRight(), QStringLiteral("%1/%2").arg(int(v[2])).arg(int(v[3])));
}

// --- rescale frame

ovHelper_ToolRescale::ovHelper_ToolRescale()
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, true);
}

// Places the six handles by index. dragHandle() reads the full target size from the Corner handle,
// so that handle's entry has to stay at (w, h). The check on the list size covers calls made
// before the points exist.
void ovHelper_ToolRescale::placeHandles()
{
    const double w = m_targetSize.width(), h = m_targetSize.height();
    const QPointF places[] = {{0, 0}, {w, 0}, {w, h / 2.0}, {w, h}, {w / 2.0, h}, {0, h}};
    const QList<ovMTPoint*> handles = points();
    for (int i = 0; i < 6 && i < handles.size(); ++i)
        handles.at(i)->setPos(places[i]);
}

// Applies a new target size. The canvas covers the larger of target and parent in each direction:
// a parent of 800x600 and a target of 1000x300 give a canvas of 1000x600 and bounds of 1040x640.
// The signal goes out even for an unchanged size, so a slot that answers by calling setSize() has
// to block it.
void ovHelper_ToolRescale::setSize(const QSizeF& size)
{
    prepareGeometryChange();
    m_targetSize = size;
    placeHandles();
    const QRectF parentRect = parentItem() ? parentItem()->boundingRect() : QRectF();
    m_canvas.setWidth(size.width() > parentRect.width() ? size.width() : parentRect.width());
    m_canvas.setHeight(size.height() > parentRect.height() ? size.height() : parentRect.height());
    m_bounds.setWidth(m_canvas.width() + 40.0);
    m_bounds.setHeight(m_canvas.height() + 40.0);
    update();
    if (scene())
        scene()->update();
    emit sigSizeChanged(m_targetSize);
}

void ovHelper_ToolRescale::setParentItem(QGraphicsItem* parent)
{
    ovMTBase::setParentItem(parent);
    if (!parent)
        return;
    prepareGeometryChange();
    const QRectF r = parent->boundingRect();
    m_canvas = r;
    // A margin of 20 on each side leaves room for what is drawn at the frame's edge, such as the
    // handles.
    m_bounds = QRectF(r.x() - 20.0, r.y() - 20.0, r.width() + 40.0, r.height() + 40.0);
    m_targetSize = QSizeF(r.width() / 2.0, r.height() / 2.0);
    // The points are added only once; a later parent reuses them, and placeHandles() moves them to
    // the new size.
    if (!isFinished())
    {
        for (int i = 0; i < 6; ++i)
            addPoint(QPointF(), ovMTPoint::Vertex);
        setFinished();
    }
    placeHandles();
    emit sigSizeChanged(m_targetSize);
    // Only a pixmap item can supply the picture for paint(); with another kind of parent m_pixmap
    // keeps its former content.
    if (auto* pixmapItem = dynamic_cast<QGraphicsPixmapItem*>(parent))
        m_pixmap = pixmapItem->pixmap();
    update();
    if (scene())
        scene()->update();
}

QRectF ovHelper_ToolRescale::boundingRect() const
{
    return m_bounds;
}

// An edge handle changes one dimension and takes the other from the corner handle. With a target
// of 400x300, dragging the right edge to (500, 170) gives 500x300, and the cursor's y is ignored.
void ovHelper_ToolRescale::dragHandle(int handle, const QPointF& pos)
{
    const QList<ovMTPoint*> handles = points();
    if (handles.size() < 6)
        return;
    const QPointF corner = handles.at(Corner)->pos();
    switch (handle)
    {
    case RightEdge:
        setSize(QSizeF(pos.x(), corner.y()));
        break;
    case Corner:
        setSize(QSizeF(pos.x(), pos.y()));
        break;
    case BottomEdge:
        setSize(QSizeF(corner.x(), pos.y()));
        break;
    default:
        break; // the frame itself does not move
    }
}

void ovHelper_ToolRescale::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The handle is picked on press because mouseMoveEvent passes selectedPoint() on to
    // dragHandle() for the whole drag.
    pickPointAt(event->pos());
    ovMTBase::mousePressEvent(event);
    event->accept();
}

void ovHelper_ToolRescale::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton)
        dragHandle(selectedPoint(), event->pos());
}

void ovHelper_ToolRescale::mouseReleaseEvent(QGraphicsSceneMouseEvent*) {}

void ovHelper_ToolRescale::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    painter->setPen(greyOutline());
    painter->setBrush(QColor(128, 128, 128, 128));
    painter->drawRect(QRectF(0, 0, m_canvas.width(), m_canvas.height()));
    painter->setCompositionMode(QPainter::CompositionMode_Overlay);
    const int w = int(m_targetSize.width()), h = int(m_targetSize.height());
    // The picture is scaled to the target size less one unit on each side. Sizes of 2 or less
    // would leave an empty or negative rectangle and are skipped.
    if (!m_pixmap.isNull() && w > 2 && h > 2)
        painter->drawPixmap(QRect(1, 1, w - 2, h - 2), m_pixmap);
    // Back to normal drawing, or the base class would blend its own painting with the overlay
    // mode.
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    ovMTBase::paint(painter, option, widget);
}

// --- straightening grid

ovHelper_ToolStraighten::ovHelper_ToolStraighten()
{
    setFlag(ItemIsMovable, false);
    setFlag(ItemIsSelectable, false);
    setAcceptedMouseButtons(Qt::NoButton); // a reference only: clicks reach the image
}

void ovHelper_ToolStraighten::setParentItem(QGraphicsItem* parent)
{
    ovMTBase::setParentItem(parent);
    if (!parent)
        return;
    prepareGeometryChange();
    m_boundary = parent->boundingRect();
    update();
}

QRectF ovHelper_ToolStraighten::boundingRect() const
{
    return m_boundary;
}

// Gives a position every 50 units from 0, with the extent itself excluded: 120 gives 0, 50 and
// 100, while 100 gives 0 and 50. A zero or negative extent gives an empty list and so no lines.
QList<double> ovHelper_ToolStraighten::gridPositions(double extent)
{
    QList<double> positions;
    for (double p = 0.0; p < extent; p += 50.0)
        positions.append(p);
    return positions;
}

void ovHelper_ToolStraighten::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setPen(QPen(Qt::gray, 1, Qt::DashDotDotLine, Qt::SquareCap, Qt::BevelJoin));
    const double w = m_boundary.width(), h = m_boundary.height();
    for (double x : gridPositions(w))
        painter->drawLine(QPointF(x, 0), QPointF(x, std::trunc(h)));
    for (double y : gridPositions(h))
        painter->drawLine(QPointF(0, y), QPointF(std::trunc(w), y));
}
