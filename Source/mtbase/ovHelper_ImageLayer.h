#pragma once

#include "mtbase/ovMTBase.h"

#include <QImage>
#include <QPixmap>

// A pixmap drawn unscaled over an image (the image's defect layer).
class ovHelper_ImageLayer : public ovMTBase
{
    Q_OBJECT
public:
    ovHelper_ImageLayer();

    // Changes the bounding rectangle only; the scene sets the pixmap right after.
    void setLayerSize(int width, int height);
    void setPixmap(const QPixmap& pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    // A picture drawn as it is, shared and not converted: a layer as large as the image would
    // take a whole-picture pass to become a pixmap.
    void setImage(const QImage& image);
    QImage image() const { return m_image; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    double m_x = 0.0;
    double m_y = 0.0;
    double m_width = 1.0;
    double m_height = 1.0;
    QPixmap m_pixmap;
    QImage m_image;
};
