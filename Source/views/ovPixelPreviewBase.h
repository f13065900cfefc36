#pragma once

#include <QGraphicsItem>
#include <QPixmap>
#include <functional>

// The magnified pixel preview that a processing scene moves along with the pointer. The scene
// only picks the 15 x 15 pixels around the pointer and the preview's opacity (faint while Alt
// is held); how the pixels are shown (magnification, profiles) is the preview panel's, which
// installs its item class with setFactory(). Until then the scene keeps this plain item, which holds what it was given and
// draws nothing.
class ovPixelPreviewBase : public QGraphicsItem
{
public:
    using Factory = std::function<ovPixelPreviewBase*()>;
    static void setFactory(const Factory& factory);
    static ovPixelPreviewBase* create();

    ovPixelPreviewBase() = default;

    virtual void setPreviewPixmap(const QPixmap& pixmap) { m_pixmap = pixmap; }
    virtual void setPreviewOpacity(double opacity) { m_opacity = opacity; }
    QPixmap previewPixmap() const { return m_pixmap; }
    double previewOpacity() const { return m_opacity; }

    QRectF boundingRect() const override { return QRectF(); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    QPixmap m_pixmap;
    double m_opacity = 1.0;
};
