// The picture of the selected robot's region in the tool-properties dock: it fits the view, zooms
// with the wheel (keeping the point under the mouse), pans with the middle button, reads out the
// grey value under the mouse, and a double-click opens the large pixel viewer, which reads out the
// colour and position of the pixel under the mouse.
#pragma once

#include <QDialog>
#include <QGraphicsScene>

class QGraphicsPixmapItem;
class QGraphicsTextItem;
class QGraphicsView;

class ovPixelItemPreviewScene : public QGraphicsScene
{
    Q_OBJECT
public:
    using QGraphicsScene::QGraphicsScene;

signals:
    void sigClose();
    void sigMouseMove(QPointF pos);

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
};

class ovPixelItemPreview : public QDialog
{
    Q_OBJECT
public:
    ovPixelItemPreview();

    void setPicture(const QGraphicsPixmapItem* item);
    QGraphicsPixmapItem* pictureItem() const { return m_picture; }
    QString readOut() const;
    ovPixelItemPreviewScene* previewScene() const { return m_scene; }

public slots:
    void slotHide();
    void slotMouseMoved(QPointF pos);

protected:
    void changeEvent(QEvent* event) override;

private:
    QGraphicsView* graphicsView = nullptr;
    ovPixelItemPreviewScene* m_scene = nullptr;
    QGraphicsPixmapItem* m_picture = nullptr;
    QGraphicsTextItem* m_readOut = nullptr;
};

class ovbPreview_ToolProperties : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit ovbPreview_ToolProperties(QObject* parent = nullptr);
    ~ovbPreview_ToolProperties() override;

    // Fits the picture into the scene rectangle, centred; a null pixmap empties it.
    void setPreviewPixmap(const QPixmap& pixmap);
    // To be called by whoever puts a new picture into the picture item itself: an open pixel
    // viewer takes it.
    void pictureChanged();
    QGraphicsPixmapItem* pictureItem() const { return m_picture; }
    QString readOut() const;
    ovPixelItemPreview* pixelViewer() const { return m_viewer; }
    // The grey value shown for a position of the picture (empty outside it).
    QString valueAt(const QPointF& scenePos) const;

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    QGraphicsPixmapItem* m_picture = nullptr;
    QGraphicsTextItem* m_readOut = nullptr;
    ovPixelItemPreview* m_viewer = nullptr;
};
