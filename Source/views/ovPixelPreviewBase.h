#pragma once

#include <QGraphicsItem>
#include <QPixmap>
#include <functional>

// The magnified pixel preview that a processing scene moves along with the pointer. The scene
// only picks the 15 x 15 pixels around the pointer and the preview's scale; how the pixels are
// shown (magnification, profiles) is the preview panel's, which installs its item class with
// setFactory(). Until then the scene keeps this plain item, which holds what it was given and
// draws nothing.
class ovPixelPreviewBase : public QGraphicsItem
{
public:
    using Factory = std::function<ovPixelPreviewBase*()>;
    static void setFactory(const Factory& factory);
    static ovPixelPreviewBase* create();

    ovPixelPreviewBase() = default;

    virtual void setPreviewPixmap(const QPixmap& pixmap) { m_pixmap = pixmap; }
    virtual void setScale(double scale) { m_scale = scale; }
    QPixmap previewPixmap() const { return m_pixmap; }
    double previewScale() const { return m_scale; }

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    QPixmap m_pixmap;
    double m_scale = 1.0;
};
