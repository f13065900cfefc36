/*
 * Lets the operator draw, fill and erase voids on a picture laid over an image, and turns that
 * picture back into a void mask. startEditing loads the image's defect overlay into m_overlay,
 * setTool picks the tool, and the mouse handlers then change m_overlay directly. A press keeps a
 * copy in m_before, moves draw the stroke, and the release does the area work and keeps the result
 * in m_after; stepBackward switches between the two. Nothing can be drawn until an overlay is
 * loaded and a tool from 1 to 6 is set.
 */
#include "void/ovVoidEditorLayer.h"

#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "void/imaging/ovVoidEditTools.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace {
// The overlay's pixels as a 4-channel matrix sharing its memory.
cv::Mat wrap(QImage& image)
{
    // bits() detaches a shared QImage first, so writes through the matrix reach this picture alone
    // and not one sharing its pixels, such as m_before. The matrix owns nothing and must not
    // outlive the image.
    return cv::Mat(image.height(), image.width(), CV_8UC4, image.bits(), size_t(image.bytesPerLine()));
}
cv::Mat wrap(const QImage& image)
{
    // constBits() does not detach, so no pixels are copied; in return the matrix may only be read,
    // since its memory can be shared with m_before or m_after.
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   size_t(image.bytesPerLine()));
}

// Every pixel with alpha recoloured to `color`, fully opaque.
void recolour(QImage& image, const QColor& color)
{
    const QRgb rgb = color.rgba();
    for (int y = 0; y < image.height(); ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]))
                line[x] = rgb;
    }
}
} // namespace

ovVoidEditorLayer::ovVoidEditorLayer()
{
    setFlags(QGraphicsItem::GraphicsItemFlags());
    setFollowsSceneMouse(true);
    // The editor's own cursors: the pen points with its tip, the picture's top left pixel; the
    // bucket pours onto the third pixel from the bottom of its left edge.
    m_penCursor = QCursor(QPixmap(QStringLiteral(":/ORVI/Icons/Cursor/Pen.cur")), 0, 0);
    const QPixmap bucket(QStringLiteral(":/ORVI/Icons/Cursor/paint_bucket_cursor.png"));
    m_bucketCursor = QCursor(bucket, 0, bucket.height() - 3);
    m_eraserSquare = new QGraphicsRectItem();
    m_eraserSquare->setPen(QPen(Qt::red, 0));
    m_eraserSquare->hide();
    resetLayer();
}

ovVoidEditorLayer::~ovVoidEditorLayer()
{
    // The eraser square is the layer's own, also while it hangs on an image's picture.
    if (m_eraserSquare->scene())
        m_eraserSquare->scene()->removeItem(m_eraserSquare);
    m_eraserSquare->setParentItem(nullptr);
    delete m_eraserSquare;
}

QPoint ovVoidEditorLayer::pixelAt(const QPointF& pos)
{
    // A position exactly on a border belongs to the pixel before it: x = 3.2 gives 4 - 1 = 3,
    // while x = 3.0 gives 3 - 1 = 2.
    return QPoint(int(std::ceil(pos.x())) - 1, int(std::ceil(pos.y())) - 1);
}

void ovVoidEditorLayer::startEditing(ovImage* image)
{
    m_image = image;
    if (!image)
        return;
    // Every coloured pixel of the defect overlay is a void, shown in the pen colour.
    QImage defects = image->defectImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb pen = m_penColor.rgba();
    for (int y = 0; y < defects.height(); ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(defects.scanLine(y));
        for (int x = 0; x < defects.width(); ++x)
            if (qRed(line[x]) || qGreen(line[x]) || qBlue(line[x]))
                line[x] = pen;
    }
    const cv::Mat& mat = image->originalMat();
    m_rect = QRectF(0, 0, mat.cols, mat.rows);
    if (defects.size() != QSize(mat.cols, mat.rows))
    {
        QImage sized(mat.cols, mat.rows, QImage::Format_ARGB32);
        sized.fill(Qt::transparent);
        QPainter p(&sized);
        // Source mode copies the pixels with their alpha. What the defect picture does not cover
        // stays transparent, and what lies beyond the image is cut off.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, defects);
        p.end();
        defects = sized;
    }
    prepareGeometryChange();
    m_overlay = defects;
    // As a child of the pixmap item the layer moves and scales with the picture, so event
    // positions are image pixels. Value 2 keeps it below the eraser square, which setTool gives 3.
    QGraphicsItem::setParentItem(image->pixmapItem());
    setZValue(2);
    show();
    update();
}

void ovVoidEditorLayer::setTool(int tool)
{
    m_tool = tool;
    switch (tool)
    {
    case 1:
    case 2:
        m_eraserSquare->setParentItem(nullptr);
        m_eraserSquare->hide();
        m_cursor = m_penCursor;
        break;
    case 3:
        m_eraserSquare->setParentItem(nullptr);
        m_eraserSquare->hide();
        m_cursor = m_bucketCursor;
        break;
    case 4:
        if (m_image)
            m_eraserSquare->setParentItem(m_image->pixmapItem());
        m_eraserSquare->hide();
        m_eraserSquare->setZValue(3);
        // One wider than the eraser, so that the frame runs half a pixel outside what is erased.
        // With size 3 and the pointer on pixel 10, mouseMoveEvent puts it at 10 - 0.5 - 1 = 8.5;
        // it ends at 12.5, around pixels 9 to 11.
        m_eraserSquare->setRect(0, 0, m_eraserSize + 1, m_eraserSize + 1);
        m_cursor = QCursor(Qt::BlankCursor);
        break;
    case 5:
    case 6:
        m_eraserSquare->setParentItem(nullptr);
        m_cursor = QCursor(Qt::CrossCursor);
        break;
    default:
        m_cursor = QCursor(Qt::ArrowCursor);
        break;
    }
    update();
}

void ovVoidEditorLayer::resetLayer()
{
    m_path.clear();
    m_overlay = QImage();
    m_after = QImage();
    m_before = QImage();
    m_eraserSquare->setParentItem(nullptr);
    m_eraserSquare->hide();
    m_showingAfter = true;
    // Announced before m_rect changes, because the scene needs the old rectangle to find and
    // repaint the item.
    prepareGeometryChange();
    m_rect = QRectF(0, 0, 1, 1);
    QGraphicsItem::setParentItem(nullptr);
    hide();
    m_tool = 0;
}

// One level only: the first call shows the picture from before the last stroke, the next one
// brings the stroke back. m_showingAfter tells which of the two is on display; before the first
// stroke the call does nothing.
void ovVoidEditorLayer::stepBackward()
{
    if (!m_before.isNull() && m_showingAfter)
    {
        m_overlay = m_before;
        m_showingAfter = false;
    }
    else if (!m_showingAfter && !m_after.isNull())
    {
        m_overlay = m_after;
        m_showingAfter = true;
    }
    else
        return;
    update();
}

cv::Mat ovVoidEditorLayer::voidMask() const
{
    if (m_overlay.isNull())
        return cv::Mat();
    return ovVoidEdit::voidMask(wrap(m_overlay));
}

void ovVoidEditorLayer::setEraserSize(int size)
{
    if (size == m_eraserSize)
        return;
    m_eraserSize = size;
    const QRectF r = m_eraserSquare->rect();
    m_eraserSquare->setRect(r.x(), r.y(), size + 1, size + 1);
}

void ovVoidEditorLayer::setPenColor(const QColor& color)
{
    if (color == m_penColor)
        return;
    m_penColor = color;
    if (isVisible() && !m_overlay.isNull())
    {
        recolour(m_overlay, color);
        update();
    }
}

void ovVoidEditorLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!m_overlay.isNull())
        painter->drawImage(QPointF(0, 0), m_overlay);
}

void ovVoidEditorLayer::drawLine(const QPoint& from, const QPoint& to, const QColor& color, int width,
                                 QPainter::CompositionMode mode)
{
    if (m_overlay.isNull())
        return;
    QPainter p(&m_overlay);
    // Source mode, the default, writes the colour as it is, alpha included, so a fully transparent
    // colour erases. With normal blending it would change nothing.
    p.setCompositionMode(mode);
    // Smoothed edges would leave half-transparent pixels, where a pixel has to be either void or
    // not.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (from == to && width <= 1)
        p.drawPoint(from);
    else
        p.drawLine(from, to);
    p.end();
    update();
}

void ovVoidEditorLayer::fillPolygon(const QColor& color)
{
    if (m_overlay.isNull() || m_path.isEmpty())
        return;
    QPainter p(&m_overlay);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The outline is drawn as well as the fill, so the pixels of the stroke itself belong to the
    // area.
    p.setPen(QPen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(m_path, Qt::OddEvenFill);
    QPolygon closed = m_path;
    closed << m_path.first();
    QPainterPath path;
    path.addPolygon(closed);
    // Odd-even filling leaves out parts that a self-crossing stroke encloses twice.
    path.setFillRule(Qt::OddEvenFill);
    p.fillPath(path, color);
    p.end();
    update();
}

void ovVoidEditorLayer::eraseConnected()
{
    if (m_overlay.isNull())
        return;
    std::vector<cv::Point> stroke;
    stroke.reserve(size_t(m_path.size()));
    for (const QPoint& p : qAsConst(m_path))
        stroke.emplace_back(p.x(), p.y());
    cv::Mat pixels = wrap(m_overlay);
    (void)ovVoidEdit::eraseConnectedVoid(pixels, stroke);
    update();
}

void ovVoidEditorLayer::growRegion(const QPoint& seed)
{
    if (!m_image || m_overlay.isNull())
        return;
    ovVoidEdit::GrowParameters parameters;
    parameters.radius = m_radius;
    parameters.factor = m_factor;
    const cv::Mat region = ovVoidEdit::growRegion(m_image->mat8(), cv::Point(seed.x(), seed.y()), parameters);
    // The loop below walks region and overlay together, so a region of another size is dropped
    // rather than run past the end of a row. An empty one leaves the overlay as it was.
    if (region.empty() || region.size() != cv::Size(m_overlay.width(), m_overlay.height()))
        return;
    const QRgb pen = m_penColor.rgba();
    for (int y = 0; y < region.rows; ++y)
    {
        const uchar* in = region.ptr<uchar>(y);
        auto* out = reinterpret_cast<QRgb*>(m_overlay.scanLine(y));
        for (int x = 0; x < region.cols; ++x)
            if (in[x])
                out[x] = pen;
    }
    update();
}

void ovVoidEditorLayer::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_tool < 1 || m_tool > 6 || event->buttons() != Qt::LeftButton || m_overlay.isNull())
        return;
    // A deep copy taken before the first pixel changes, for stepBackward. The check above wants
    // the left button alone, so a press with a second button held starts no stroke.
    m_before = m_overlay.copy();
    const QPoint p = pixelAt(event->pos());
    switch (m_tool)
    {
    case 1:
        drawLine(p, p, m_penColor, m_penSize);
        break;
    case 2:
        m_path.clear();
        m_path << p;
        drawLine(p, p, m_penColor, 1);
        break;
    case 3:
        drawLine(p, p, m_penColor, 1);
        break;
    case 4:
        drawLine(p, p, QColor(0, 0, 0, 0), m_eraserSize);
        break;
    case 5:
        m_path.clear();
        m_path << p;
        drawLine(p, p, m_eraserColor, 1);
        break;
    case 6:
        m_path.clear();
        m_path << p;
        drawLine(p, p, m_eraserColor, m_eraserSize);
        break;
    }
    m_lastPoint = p;
}

void ovVoidEditorLayer::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_tool < 1 || m_tool > 6 || m_overlay.isNull())
        return;
    const QPoint p = pixelAt(event->pos());
    // Done before the button check, so the frame also follows the pointer while nothing is
    // pressed.
    if (m_tool == 4 && m_image)
    {
        const int half = m_eraserSize / 2;
        m_eraserSquare->setPos(p.x() - 0.5 - half, p.y() - 0.5 - half);
        m_eraserSquare->show();
    }
    if (event->buttons() != Qt::LeftButton)
        return;
    switch (m_tool)
    {
    case 1:
        drawLine(m_lastPoint, p, m_penColor, m_penSize);
        break;
    case 2:
        m_path << p;
        drawLine(m_lastPoint, p, m_penColor, 1);
        break;
    case 4:
        drawLine(m_lastPoint, p, Qt::black, m_eraserSize, QPainter::CompositionMode_Clear);
        break;
    case 5:
        m_path << p;
        drawLine(m_lastPoint, p, m_eraserColor, 1);
        break;
    case 6:
        m_path << p;
        drawLine(m_lastPoint, p, m_eraserColor, m_eraserSize);
        break;
    // Dragging the paint bucket changes nothing; the region grows from the point where the button
    // is released.
    default:
        return;
    }
    m_lastPoint = p;
}

void ovVoidEditorLayer::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_tool < 1 || m_tool > 6 || m_overlay.isNull())
        return;
    m_showingAfter = true;
    const QPoint p = pixelAt(event->pos());
    // Pencil and eraser have done their drawing by now, so the release of any button just records
    // the result. The other tools do their area work on the left button alone.
    if (event->button() == Qt::LeftButton || m_tool == 1 || m_tool == 4)
    {
        switch (m_tool)
        {
        case 2:
            m_path << p;
            fillPolygon(m_penColor);
            break;
        case 3:
            growRegion(p);
            break;
        case 5: {
            // The stroke was painted in the eraser colour and is wiped along the same segments
            // before the enclosed area. A click without a move has one point and no segment, so
            // that pixel is wiped by itself.
            const QColor clear(0, 0, 0, 0);
            if (m_path.size() == 1)
                drawLine(m_path.first(), m_path.first(), clear, 1);
            else
                for (int i = 1; i < m_path.size(); ++i)
                    drawLine(m_path.at(i - 1), m_path.at(i), clear, 1);
            fillPolygon(clear);
            break;
        }
        case 6:
            m_path << p;
            eraseConnected();
            break;
        default:
            break;
        }
        m_after = m_overlay.copy();
    }
}
