#pragma once

#include <QDockWidget>
#include <QGraphicsScene>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

class ovImage;
class ovMTBase;
class ovPixmapItem_Image;
class QResizeEvent;

// The graphics scene that shows one image through the image's pixmap item. The pixmap item is
// the parent of every tool on the image, so zooming or panning the item takes the tools along.
// The scene owns the zoom of that item, remembers a fixed view across images, refits the image
// when its view is resized and forwards raw input to the image manager's signals.
//
// The scene never owns the image nor its item: it takes the item out of itself before it dies.
class ovSceneBase : public QGraphicsScene
{
    Q_OBJECT
public:
    ovSceneBase(const QString& name, const QString& label);
    ~ovSceneBase() override;

    QString sceneName() const { return m_name; }
    QString sceneLabel() const { return m_label; }
    int displayLayout() const { return m_displayLayout; }
    double zoom() const { return m_zoom; }

    virtual void applySceneRect(const QRectF& rect);
    virtual void initializeScene() {}
    virtual void setSceneRectFromView(const QRect& rect);
    virtual void resizeScene(QResizeEvent* event);
    virtual ovImage* image() const;
    virtual ovPixmapItem_Image* imageItem() const;
    virtual void deactivateScene() {}
    virtual void activateScene() {}
    virtual void fitSceneRectToView() {}
    virtual void applyBackground();
    virtual int sceneTag() const { return m_tag; }
    virtual bool handlesKey(QKeyEvent*) { return false; }
    virtual void attachItem(QGraphicsItem* item);
    virtual void detachItem(QGraphicsItem* item);
    virtual QList<QDockWidget*> dockWidgets() { return QList<QDockWidget*>(); }
    virtual void clearScene();
    virtual void setDisplayLayout(int layout) { m_displayLayout = layout; }
    virtual void fitImageToScene() {}
    virtual void zoomToActualSize();
    virtual void zoomIn();
    virtual void zoomOut();
    virtual void setFixedView(bool on);
    virtual void setZoom(double scale, const QPointF& imagePoint);
    virtual void handleChangeEvent(QEvent*) {}

    // The zoom step rule shared by the wheel and the zoom commands: one step of 1.2, a floor of
    // 0.02 and a snap to exactly 1.0 strictly between 0.9 and 1.1.
    static double steppedZoom(double zoom, bool in);

signals:
    void sigMTDrawingFinished(int type, bool finishDrawing);
    void sigSwitchScene(QString name);

public slots:
    virtual ovMTBase* slotDrawMeasurementTool(int type);
    virtual void slotSetProcessingImage(ovImage* image);
    virtual void slotRemoveVImage(ovImage* image);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

    // Scales the image item to `newZoom` keeping the scene point `fixed` where it is, and
    // stores the new position and scale in the image.
    void zoomAround(double newZoom, const QPointF& fixed);
    void refreshFixedViewRecord();
    // The image item, when the shown image still lives.
    ovPixmapItem_Image* liveItem() const;
    // Forgets image and item without touching the scene.
    void forgetImage();

    double m_zoom = 1.0;

private:
    QPointer<ovImage> m_image;
    ovPixmapItem_Image* m_imageItem = nullptr;
    QString m_name;
    QString m_label;
    int m_displayLayout = 1;
    int m_tag = 0;
};
