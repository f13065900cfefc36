/*
 * Shows one pixmap in a scene of its own and passes mouse moves on as a signal.
 */
#include "docks/ThumbnailView.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QMouseEvent>

ThumbnailView::ThumbnailView(QWidget* parent) : QGraphicsView(parent), m_scene(new QGraphicsScene)
{
    m_scene->setSceneRect(0, 0, 100, 100);
    m_item = m_scene->addPixmap(QPixmap());
    m_item->setPos(0, 0);
    setScene(m_scene);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    setStyleSheet(
        QStringLiteral("QGraphicsView {border: 1px solid rgb(120,120,120); background-color: rgb(24,24,24);}"));
    setMouseTracking(true);
}

ThumbnailView::~ThumbnailView()
{
    // A view does not own the scene given to setScene, and this one has no parent, so it is
    // deleted here together with its pixmap item.
    setScene(nullptr);
    delete m_scene;
}

void ThumbnailView::setPixmap(const QPixmap& pixmap)
{
    m_item->setPixmap(pixmap);
}

QPixmap ThumbnailView::pixmap() const
{
    return m_item->pixmap();
}

void ThumbnailView::mouseMoveEvent(QMouseEvent* event)
{
    // Qt's event lives only during this call, so receivers must not keep the pointer.
    emit sigMouseMoved(event);
}
