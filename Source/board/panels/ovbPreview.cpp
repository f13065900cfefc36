/*
 * Draws a tool's picture in two linked scenes, each holding one picture item and one text item
 * that live as long as the scene and only change content. Pan and zoom alter just the dock item's
 * position and scale, so mouse positions are mapped back into the item and checked by one shared
 * helper before a pixel is read. A new picture goes into the dock item first and is then passed on
 * to the viewer, directly if it is visible, otherwise at the next double-click. The viewer scene
 * reports mouse moves and double-clicks to its dialog by signals.
 */
#include "board/panels/ovbPreview.h"

#include <QEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QVBoxLayout>

#include <cmath>

namespace {
// The pixel of a picture item under a position in item coordinates; false outside the picture.
// Row 0 and column 0 are pixels like any other.
bool pixelOf(const QGraphicsPixmapItem* item, const QPointF& p, QPoint* pixel)
{
    const QPixmap& pixmap = item->pixmap();
    // Negative positions are refused before the casts, which cut towards zero: -0.4 would
    // otherwise count as column 0.
    if (pixmap.isNull() || p.x() < 0 || p.y() < 0)
        return false;
    const int x = static_cast<int>(p.x());
    const int y = static_cast<int>(p.y());
    if (x >= pixmap.width() || y >= pixmap.height())
        return false;
    *pixel = QPoint(x, y);
    return true;
}
} // namespace

// --- viewer scene

void ovPixelItemPreviewScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    emit sigClose();
    QGraphicsScene::mouseDoubleClickEvent(event);
}

void ovPixelItemPreviewScene::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    emit sigMouseMove(event->scenePos());
    QGraphicsScene::mouseMoveEvent(event);
}

// --- viewer

ovPixelItemPreview::ovPixelItemPreview() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("ovPixelItemPreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    graphicsView = new QGraphicsView(this);
    graphicsView->setObjectName(QStringLiteral("graphicsView"));
    graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    graphicsView->setMouseTracking(true);
    layout->addWidget(graphicsView);
    m_scene = new ovPixelItemPreviewScene(this);
    graphicsView->setScene(m_scene);
    m_picture = m_scene->addPixmap(QPixmap());
    m_readOut = m_scene->addText(QString(), QFont(QStringLiteral("Arial"), 15));
    m_readOut->setDefaultTextColor(Qt::green);
    m_readOut->setPos(0, 0);
    // Far above the picture's default Z of 0, so the text stays in front of it.
    m_readOut->setZValue(999);
    setFixedSize(1280, 800);
    // Advisory on X11 and Wayland window managers.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setWindowTitle(tr("Pixel Item Preview"));
    connect(m_scene, &ovPixelItemPreviewScene::sigClose, this, &ovPixelItemPreview::slotHide);
    connect(m_scene, &ovPixelItemPreviewScene::sigMouseMove, this, &ovPixelItemPreview::slotMouseMoved);
}

void ovPixelItemPreview::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Pixel Item Preview"));
    QDialog::changeEvent(event);
}

void ovPixelItemPreview::setPicture(const QGraphicsPixmapItem* item)
{
    // A null item empties the viewer, just as an item without a picture does.
    const QPixmap pixmap = item ? item->pixmap() : QPixmap();
    m_picture->setPixmap(pixmap);
    // An empty pixmap has width and height 0, which the scale below divides by.
    if (pixmap.isNull())
        return;
    // The smaller ratio keeps both sides inside 1124 x 768, within the fixed window. A 2000 x 1000
    // picture gets min(0.562, 0.768) = 0.562 and shows as 1124 x 562; small pictures are enlarged.
    m_picture->setScale(qMin(1124.0 / pixmap.width(), 768.0 / pixmap.height()));
}

QString ovPixelItemPreview::readOut() const
{
    return m_readOut->toPlainText();
}

void ovPixelItemPreview::slotHide()
{
    m_picture->setPixmap(QPixmap());
    hide();
}

void ovPixelItemPreview::slotMouseMoved(QPointF pos)
{
    // Stays black outside the picture, where the position is still written.
    QColor colour(Qt::black);
    const QPointF p = m_picture->mapFromScene(pos);
    QPoint pixel;
    if (pixelOf(m_picture, p, &pixel))
        colour = m_picture->pixmap().toImage().pixelColor(pixel);
    m_readOut->setPlainText(QStringLiteral("%1 %2 %3 (%4,%5)")
                                .arg(colour.red())
                                .arg(colour.green())
                                .arg(colour.blue())
                                .arg(qRound(p.x()))
                                .arg(qRound(p.y())));
}

// --- dock preview

ovbPreview_ToolProperties::ovbPreview_ToolProperties(QObject* parent) : QGraphicsScene(parent)
{
    m_picture = addPixmap(QPixmap());
    m_readOut = addText(QString());
    m_readOut->setDefaultTextColor(Qt::green);
    QFont font = m_readOut->font();
    font.setPointSize(12);
    m_readOut->setFont(font);
    m_readOut->setPos(0, 0);
    m_readOut->setZValue(999);
    // A scene is no widget and cannot be the dialog's parent, so the destructor deletes it.
    m_viewer = new ovPixelItemPreview();
    m_viewer->hide();
}

ovbPreview_ToolProperties::~ovbPreview_ToolProperties()
{
    delete m_viewer;
}

void ovbPreview_ToolProperties::setPreviewPixmap(const QPixmap& pixmap)
{
    if (pixmap.isNull())
    {
        m_picture->setPixmap(QPixmap());
        return;
    }
    m_picture->setPixmap(pixmap);
    const double w = sceneRect().width();
    const double h = sceneRect().height();
    // Cross-multiplied comparison of the aspect ratios. With a 400 x 300 scene and a 200 x 100
    // pixmap, 40000 < 60000, so the width limits: s = 2 and the position becomes (0, 50). The
    // centring takes the scene rectangle to start at (0, 0).
    const double s = pixmap.height() * w < pixmap.width() * h ? w / pixmap.width() : h / pixmap.height();
    m_picture->setScale(s);
    m_picture->setPos((w - pixmap.width() * s) / 2, (h - pixmap.height() * s) / 2);
    pictureChanged();
}

void ovbPreview_ToolProperties::pictureChanged()
{
    if (m_viewer->isVisible())
        m_viewer->setPicture(m_picture);
}

QString ovbPreview_ToolProperties::readOut() const
{
    return m_readOut->toPlainText();
}

QString ovbPreview_ToolProperties::valueAt(const QPointF& scenePos) const
{
    QPoint pixel;
    if (!pixelOf(m_picture, m_picture->mapFromScene(scenePos), &pixel))
        return QString();
    // Red alone serves as the grey value, since a grey pixel has three equal channels.
    return QString::number(qRed(m_picture->pixmap().toImage().pixel(pixel)));
}

void ovbPreview_ToolProperties::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Exactly the middle button: with a second one held the move is no pan. The read-out keeps its
    // text while panning.
    if (event->buttons() == Qt::MiddleButton)
    {
        m_picture->moveBy(event->scenePos().x() - event->lastScenePos().x(),
                          event->scenePos().y() - event->lastScenePos().y());
        return;
    }
    if (event->buttons() == Qt::NoButton)
        m_readOut->setPlainText(valueAt(event->scenePos()));
    QGraphicsScene::mouseMoveEvent(event);
}

void ovbPreview_ToolProperties::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_picture->pixmap().isNull())
    {
        m_viewer->setPicture(m_picture);
        m_viewer->show();
        m_viewer->raise();
    }
    QGraphicsScene::mouseDoubleClickEvent(event);
}

void ovbPreview_ToolProperties::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    double s = m_picture->scale();
    s = event->delta() > 0 ? s * 1.2 : s / 1.2;
    if (s <= 0.02)
        s = 0.02;
    // Snaps to true size: 0.8 zoomed in gives 0.96, hence 1.0. The next step, 1.2 or 0.83, lies
    // outside the band, so zooming never sticks here.
    if (s > 0.9 && s < 1.1)
        s = 1.0;
    const QRectF r0 = m_picture->sceneBoundingRect();
    m_picture->setScale(s);
    const QRectF r1 = m_picture->sceneBoundingRect();
    // Taken from the real widths, so the lower limit and the snap are included; an empty picture
    // has width 0 and is not moved.
    const double c = r0.width() > 0 ? r1.width() / r0.width() - 1.0 : 0.0;
    const QPointF m = event->scenePos();
    // Scaling holds the item's top left corner, so the point under the mouse drifts and is moved
    // back. Left edge 100, mouse 150, scale 1 to 1.2: c = 0.2, shift -10, and the point 50 in, now
    // 60, is again at 90 + 60 = 150.
    m_picture->moveBy(-(m.x() - r0.x()) * c, -(m.y() - r0.y()) * c);
    // Left unaccepted, the wheel would also scroll the view.
    event->accept();
}
