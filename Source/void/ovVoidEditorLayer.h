#pragma once

#include "mtbase/ovMTBase.h"

#include <QCursor>
#include <QImage>
#include <QPolygon>

class ovImage;

// The overlay on which the operator corrects the voids of one image: a transparent picture of the
// image's size in which every void pixel is opaque in the pen colour. It lies over the image as a
// child of its pixmap item; the scene hands it the pointer events while void editing. Tools:
// 1 pixel pencil, 2 region pencil, 3 paint bucket, 4 eraser, 5 region eraser, 6 connected eraser.
class ovVoidEditorLayer : public ovMTBase
{
public:
    ovVoidEditorLayer();
    ~ovVoidEditorLayer() override;

    void startEditing(ovImage* image);
    void setTool(int tool);
    int tool() const { return m_tool; }
    QCursor toolCursor() const { return m_cursor; }
    // Empties and hides the layer and lets go of its image.
    void resetLayer();
    // Toggles between the overlay before and after the last stroke.
    void stepBackward();
    // 1 where the overlay holds a void, 0 elsewhere (CV_8UC1, the image's size); empty when nothing
    // is loaded.
    cv::Mat voidMask() const;
    ovImage* editedImage() const { return m_image; }
    const QImage& overlay() const { return m_overlay; }

    void setPenSize(int size) { m_penSize = qMax(1, size); }
    void setEraserSize(int size);
    void setPenColor(const QColor& color);
    void setEraserColor(const QColor& color) { m_eraserColor = color; }
    void setIteration(int iteration) { m_iteration = iteration; }
    void setRadius(int radius) { m_radius = radius; }
    void setFactor(double factor) { m_factor = factor; }

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    static QPoint pixelAt(const QPointF& pos);
    void drawLine(const QPoint& from, const QPoint& to, const QColor& color, int width,
                  QPainter::CompositionMode mode = QPainter::CompositionMode_Source);
    void fillPolygon(const QColor& color);
    void eraseConnected();
    void growRegion(const QPoint& seed);

    QRectF m_rect{0, 0, 1, 1};
    QImage m_overlay;
    QCursor m_cursor{Qt::ArrowCursor};
    QCursor m_penCursor;
    QCursor m_bucketCursor;
    QImage m_before;
    QImage m_after;
    bool m_showingAfter = true;
    ovImage* m_image = nullptr;
    int m_tool = 0;
    QPolygon m_path;
    QPoint m_lastPoint;
    QGraphicsRectItem* m_eraserSquare = nullptr;
    QColor m_penColor{203, 241, 204};
    QColor m_eraserColor{0, 0, 0};
    int m_penSize = 3;
    int m_eraserSize = 3;
    int m_iteration = 1000;
    int m_radius = 5;
    double m_factor = 1.0;
};
