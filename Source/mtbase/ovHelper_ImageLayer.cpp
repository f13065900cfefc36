/*
 * Draws one picture at the item's origin, held either as a pixmap or as an image. Setting one form
 * clears the other, so paint() shows whichever was set last. The layer size is not taken from the
 * picture, so the caller has to keep the two in step.
 */
#include "mtbase/ovHelper_ImageLayer.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

ovHelper_ImageLayer::ovHelper_ImageLayer()
{
    setFollowsSceneMouse(true);
    setFlags(QGraphicsItem::GraphicsItemFlags());
    setTypeName(QStringLiteral("ImageLayer"));
}

void ovHelper_ImageLayer::setLayerSize(int width, int height)
{
    prepareGeometryChange();
    m_x = 0.0;
    m_y = 0.0;
    m_width = width;
    m_height = height;
}

void ovHelper_ImageLayer::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    m_image = QImage();
    update();
}

void ovHelper_ImageLayer::setImage(const QImage& image)
{
    m_image = image;
    // paint() tries the pixmap first, so an earlier one left here would hide the new image.
    m_pixmap = QPixmap();
    update();
}

QRectF ovHelper_ImageLayer::boundingRect() const
{
    return QRectF(m_x, m_y, m_width, m_height);
}

void ovHelper_ImageLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_pixmap.isNull())
        painter->drawPixmap(QPointF(0.0, 0.0), m_pixmap);
    else if (!m_image.isNull())
        painter->drawImage(QPointF(0.0, 0.0), m_image);
}

void ovHelper_ImageLayer::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mousePressEvent(event);
}

void ovHelper_ImageLayer::mouseMoveEvent(QGraphicsSceneMouseEvent*) {}

void ovHelper_ImageLayer::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseReleaseEvent(event);
}
