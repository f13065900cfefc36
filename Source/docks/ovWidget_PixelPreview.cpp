/*
 * Turns a small pixmap into a magnified view with brightness profiles and paints it as a graphics
 * item. setPreviewPixmap does the work once per pixmap: it enlarges the source, takes the centre
 * colour and builds both profile polygons, while paint only draws the stored results. Both share
 * one layout in item coordinates, with the picture starting at kTop, a profile above it and
 * another to its right, and a text band below; boundingRect has to cover all of it.
 */
#include "docks/ovWidget_PixelPreview.h"

#include <QPainter>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core/Cvq.h"

namespace {
// The tallest profile point lies kBand + kGap = 18 pixels from the picture, which fits the 20
// pixels kept free above it and to its right.
const double kTop = 20.0;
const double kBand = 16.0;
const double kGap = 2.0;

// A profile band from the grey values: brightest at the far edge of the band, darkest near the
// image. A flat line (all values equal) lies along the middle of the band.
double level(double v, double lo, double hi)
{
    // With lo = 50 and hi = 150, a value of 100 gives 0.5. Equal limits would divide by zero.
    return hi > lo ? (v - lo) / (hi - lo) : 0.5;
}
} // namespace

ovWidget_PixelPreview::ovWidget_PixelPreview()
{
    setFlags(flags() | QGraphicsItem::ItemIsFocusable | QGraphicsItem::ItemAcceptsInputMethod);
}

ovWidget_PixelPreview::~ovWidget_PixelPreview() = default;

void ovWidget_PixelPreview::install()
{
    ovPixelPreviewBase::setFactory([]() -> ovPixelPreviewBase* { return new ovWidget_PixelPreview; });
}

QString ovWidget_PixelPreview::colourText() const
{
    return QStringLiteral("RGB:(%1,%2,%3)").arg(qRed(m_centre)).arg(qGreen(m_centre)).arg(qBlue(m_centre));
}

void ovWidget_PixelPreview::setPreviewOpacity(double opacity)
{
    m_opacity = opacity;
    ovPixelPreviewBase::setPreviewOpacity(opacity);
}

void ovWidget_PixelPreview::setPreviewPixmap(const QPixmap& source)
{
    ovPixelPreviewBase::setPreviewPixmap(source);
    // Has to come before m_magnified changes: boundingRect() is computed from it, and the scene
    // must learn of the change while the old rectangle still holds.
    prepareGeometryChange();
    if (source.isNull())
    {
        m_magnified = QPixmap();
        m_centre = qRgba(0, 0, 0, 255);
        m_rowProfile.clear();
        m_columnProfile.clear();
        update();
        return;
    }
    const int w = source.width() * m_magnification;
    const int h = source.height() * m_magnification;
    // Fast scaling repeats pixels instead of blending them, so each source pixel shows as a sharp
    // square of 11 x 11.
    m_magnified = source.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage sourceImage = source.toImage();
    m_centre = sourceImage.pixel(source.width() / 2, source.height() / 2);

    const cv::Mat mat = Cvq::QImageToCvMat(m_magnified.toImage(), true);
    cv::Mat grey;
    if (mat.type() == CV_8UC1)
        grey = mat;
    else if (mat.type() == CV_8UC3)
        cv::cvtColor(mat, grey, cv::COLOR_BGR2GRAY);
    else if (mat.type() == CV_8UC4)
        cv::cvtColor(mat, grey, cv::COLOR_BGRA2GRAY);
    // Any other pixel kind has no grey profile: the profiles are cleared rather than kept from
    // the last position, so nothing stale is drawn.
    m_rowProfile.clear();
    m_columnProfile.clear();
    // For a source 15 pixels wide, w = 165 and c = 83, a line inside the magnified centre pixel,
    // which covers 77 to 87. The test below keeps c inside the image in both directions.
    const int c = w / 2 + 1;
    if (!grey.empty() && c < grey.rows && c < grey.cols)
    {
        double rowMin = 0, rowMax = 0, colMin = 0, colMax = 0;
        const cv::Mat row = grey.row(c);
        const cv::Mat column = grey.col(c);
        cv::minMaxIdx(row, &rowMin, &rowMax);
        cv::minMaxIdx(column, &colMin, &colMax);
        // Starting and ending on the picture's edge closes the shape for filling.
        m_rowProfile << QPointF(0.0, kTop);
        for (int i = 0; i < w; ++i)
            m_rowProfile << QPointF(i, kTop - (level(row.at<uchar>(0, i), rowMin, rowMax) * kBand + kGap));
        m_rowProfile << QPointF(w, kTop);
        m_columnProfile << QPointF(w, kTop);
        for (int i = 0; i < h; ++i)
            m_columnProfile << QPointF(w + level(column.at<uchar>(i, 0), colMin, colMax) * kBand + kGap, kTop + i);
        m_columnProfile << QPointF(w, h + kTop);
    }
    update();
}

QRectF ovWidget_PixelPreview::boundingRect() const
{
    if (m_magnified.isNull())
        return QRectF();
    // A 15 x 15 source is magnified to 165 x 165 and so gives an item of 185 x 205.
    return QRectF(0, 0, m_magnified.width() + 20, m_magnified.height() + 40);
}

void ovWidget_PixelPreview::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (m_magnified.isNull())
        return;
    const double w = m_magnified.width();
    const double h = m_magnified.height();
    painter->setOpacity(m_opacity);
    painter->drawPixmap(QPointF(0, kTop), m_magnified);
    painter->setRenderHint(QPainter::Antialiasing, true);

    // The cross-hair is fixed for a picture of 165 pixels and lies on the profiled lines: 83
    // across, and 83 + kTop = 103 down.
    const double cross = 83.0;
    painter->setBrush(Qt::blue);
    painter->setPen(QPen(QBrush(Qt::blue), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(QPointF(0, 103), QPointF(w, 103));
    if (!m_rowProfile.isEmpty())
        painter->drawPolygon(m_rowProfile, Qt::OddEvenFill);
    painter->setBrush(Qt::cyan);
    painter->setPen(QPen(QBrush(Qt::cyan), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(QPointF(cross, kTop), QPointF(cross, h + kTop));
    if (!m_columnProfile.isEmpty())
        painter->drawPolygon(m_columnProfile, Qt::OddEvenFill);

    const QColor band(0, 0, 0, 225);
    painter->setBrush(band);
    painter->setPen(QPen(band, 1));
    painter->drawRect(QRectF(QPointF(0, h + kTop), QPointF(w - 1, h + 39)));
    QFont font = painter->font();
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(Qt::white);
    painter->drawText(QPointF(4, 200), colourText());
    // With the band's brush still set, the frame would cover the picture.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(QBrush(QColor(48, 48, 48)), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawRect(QRectF(QPointF(0, kTop), QPointF(w - 1, h + 39)));
}
