#pragma once

#include <QPolygonF>
#include <QRgb>

#include "views/ovPixelPreviewBase.h"

// The magnifier that floats beside the pointer over an image: the 15 x 15 pixels around the
// pointer enlarged eleven times with a cross-hair, the grey profile of the centre row above and
// of the centre column to the right, and the centre pixel's colour as text. It only lays out
// and paints what the scene hands it.
class ovWidget_PixelPreview : public ovPixelPreviewBase
{
public:
    ovWidget_PixelPreview();
    ~ovWidget_PixelPreview() override;

    // Installs this preview as the item every processing scene creates.
    static void install();

    void setPreviewPixmap(const QPixmap& source) override;
    void setPreviewOpacity(double opacity) override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    QPixmap magnified() const { return m_magnified; }
    QPolygonF rowProfile() const { return m_rowProfile; }
    QPolygonF columnProfile() const { return m_columnProfile; }
    QRgb centreColour() const { return m_centre; }
    double opacity() const { return m_opacity; }
    QString colourText() const;

private:
    QPixmap m_magnified;
    QPolygonF m_rowProfile;
    QPolygonF m_columnProfile;
    QRgb m_centre = qRgba(0, 0, 0, 255);
    int m_magnification = 11;
    double m_opacity = 1.0;
};
