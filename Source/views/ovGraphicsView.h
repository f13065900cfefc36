#pragma once

#include <QGraphicsView>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>
#include <functional>

#include <opencv2/core.hpp>

#include "core/ovCore_CalledBy.h"

class ovImage;
class ovMTParaDlg;
class ovSceneBase;
class QFrame;
class QLabel;
class QPushButton;

// The 3-D surface plot a view embeds. The plot panel derives it and installs a factory; a
// program without it shows no plot.
class ovViewPlot : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void setROIs(const QList<QRectF>& regions) = 0;
    virtual void setData(const cv::Mat& gray8) = 0;
    virtual void updateData() = 0;
    virtual void clearData() = 0;
    virtual void slotAnimation(const QString& name) = 0;
    virtual void slotHide() { hide(); }

signals:
    // The floated plot asks its view to take it back.
    void sigEmbedMe();
};

// One of the four views of the display framework ("View0" .. "View3"): shows a scene and
// through it one image, with a translucent bar on top (four buttons and the information line),
// the brightness/contrast/gamma drag mode, drops, and the embedded 3-D plot. Keyboard input and
// left-button drags reach the scene only while editing is allowed (an administrator is logged
// in, or the active view shows an ordinary image).
class ovGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    using PlotFactory = std::function<ovViewPlot*(QWidget* parent)>;
    static void setPlotFactory(const PlotFactory& factory);

    ovGraphicsView(QWidget* parent, const QString& name);
    ~ovGraphicsView() override;

    QString viewName() const { return m_name; }
    void showImage(ovImage* img);
    ovImage* image() const;
    void setViewScene(ovSceneBase* scene);
    ovSceneBase* viewScene() const;
    void setMouseAdjustMode(int mode) { m_adjustMode = mode; }
    int mouseAdjustMode() const { return m_adjustMode; }
    void refreshInfo();
    bool isPlotVisible() const;
    void setPlotData(const cv::Mat& gray8);
    ovMTParaDlg* parameterDock();
    bool isClosing() const { return m_closing; }

    // The information line as shown (rich text) and its image part.
    QString infoText() const;
    QString infoSummary() const { return m_infoSummary; }
    QFrame* overlayBar() const { return m_overlayBar; }

signals:
    void sigMouseMovingEvent(QMouseEvent* event);
    void sigMousePressEvent(QMouseEvent* event);
    void sigMouseReleaseEvent(QMouseEvent* event);
    void sigKeyPressEvent(QKeyEvent* event);
    void sigKeyReleaseEvent(QKeyEvent* event);
    void sigImageDisplayingHere(ovGraphicsView* view, ovImage* img);
    void sigSwitchMe();
    void sigAddRobot(CalledBy calledBy, int xPos, int yPos);
    void sigSetActiveView(ovGraphicsView* view);
    void sigResized(QSize newSize, QSize oldSize);

public slots:
    void slotRemoveVImage(ovImage* img);
    void slotShow3DPlotting();
    void slotShow3DPlotting(QList<QRectF> regions);
    void slotHide3DPlotting();
    void slotPreCloseORVI();
    // The information line for a point in scene coordinates; (1, 1) stands for pixel (0, 0).
    void slotMouseOnImagePos(QPointF pos);

private slots:
    void slotCaptureScene();
    void slotUpdateCalibrationInfo();
    void slotESC();
    void slotEmbedPlotting();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPushButton* makeButton(const QString& icon, const QString& tip, int margin, bool checkable);
    bool editingAllowed() const;
    void adjustDrag(const QPoint& globalPos);
    void placePlot();
    // The image part of the information line (name, state, calibrated size, zoom, depth).
    QString summaryText(ovImage* img) const;

    QString m_name;
    QFrame* m_overlayBar = nullptr;
    QLabel* m_infoLabel = nullptr;
    QString m_infoSummary;
    QPointer<ovImage> m_image;
    ovViewPlot* m_plot = nullptr;
    QPointer<ovSceneBase> m_scene;
    int m_adjustMode = 0;
    QPoint m_dragDelta;
    QPoint m_pressPos;
    bool m_pressed = false;
    float m_startBrightness = 0.0f;
    float m_startContrast = 1.0f;
    float m_startGamma = 1.0f;
    bool m_closing = false;
    QPointer<ovMTParaDlg> m_parameterDock;
};
