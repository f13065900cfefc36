#pragma once

#include <QGraphicsView>

class QGraphicsPixmapItem;
class QGraphicsScene;

// The small picture of a template that follows the mouse over the template tree.
class ThumbnailView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit ThumbnailView(QWidget* parent = nullptr);
    ~ThumbnailView() override;

    void setPixmap(const QPixmap& pixmap);
    QPixmap pixmap() const;

    // Switched on while the mouse is over a template row with a picture.
    void setShowFlag(bool on) { m_show = on; }
    bool showFlag() const { return m_show; }

signals:
    void sigMouseMoved(QMouseEvent* event);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool m_show = false;
    QGraphicsScene* m_scene = nullptr;
    QGraphicsPixmapItem* m_item = nullptr;
};
