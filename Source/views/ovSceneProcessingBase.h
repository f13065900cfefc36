#pragma once

#include "mtbase/ovHeldTools.h"
#include "mtbase/ovHelper_GridLines.h"
#include "mtbase/ovHelper_ImageLayer.h"
#include "mtbase/ovMTBase.h"
#include "views/ovSceneBase.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>

class ovPixelPreviewBase;
class QAction;
class QDialog;
class QGraphicsTextItem;
class QMenu;

// The scene in which the user sees one image with its tools, draws new tools, selects and edits
// them and runs commands on them. Every image shown in the image area is shown in one.
//
// The scene owns its grid, defect layer, status texts, pixel preview and menu; it never owns
// tools, images or overlay items. Grid and defect layer become children of the shown image's
// item while they are shown and are taken back before that image goes away.
class ovSceneProcessingBase : public ovSceneBase
{
    Q_OBJECT
public:
    // The most tools one image holds (copy by drag and paste are refused above it).
    static constexpr int kMaxTools = 2560;

    ovSceneProcessingBase(const QString& name, const QString& label);
    ~ovSceneProcessingBase() override;

    void deactivateScene() override;
    void activateScene() override;
    void fitSceneRectToView() override;
    bool handlesKey(QKeyEvent* event) override;
    void fitImageToScene() override;
    void handleChangeEvent(QEvent* event) override;

    QList<ovMTBase*> childMTs(int type) const;
    QList<ovMTBase*> selectedMTs() const;
    void addOverlayItem(ovMTBase* item);
    void removeOverlayItem(ovMTBase* item);
    QList<ovMTBase*> overlayItems() const { return m_overlayItems; }
    void setGridVisible(bool on);
    bool isGridVisible() const { return m_gridVisible; }
    void setShiftTransparent(bool on);
    QPixmap renderToPixmap(int scale);
    // Draws the rows [top, top + rows) of the picture renderToPixmap(1) makes into the same rows
    // of `picture`, which has the image's size: a large picture is drawn a few rows at a time,
    // the window answering in between. False when the scene shows no image of that size.
    bool renderRows(QImage& picture, int top, int rows);
    QPixmap capturePixmap();

    // Drawing (pointer and keys in the input handlers).
    bool isDrawing() const { return m_drawing; }
    int drawingType() const { return m_drawingType; }
    ovMTBase* drawingTool() const { return m_drawingTool; }
    void cancelDrawing(bool finishDrawing);

    // Context menu and tool commands.
    void showContextMenu(QPointF scenePos, QPointF screenPos);
    void autoFitTool(ovMTBase* tool);
    QMenu* contextMenu() const { return m_contextMenu; }
    QAction* actionByText(const QString& untranslated) const { return m_actionByText.value(untranslated); }
    QMenu* menuByTitle(const QString& untranslated) const { return m_menuByTitle.value(untranslated); }
    QList<ovMTBase*> toolClipboard() const { return m_toolClipboard; }
    QPointF menuPos() const { return m_menuPos; }
    // Sets the pointer position of the last context menu, in image coordinates, as opening the
    // menu there would.
    void setMenuPos(const QPointF& imagePos) { m_menuPos = imagePos; }

    // Inspection status, defect overlay and pixel preview.
    void showInspectionStatus();
    void updatePixelPreview(QGraphicsSceneMouseEvent* event);
    QGraphicsTextItem* statusTextItem() const { return m_statusText; }
    QGraphicsTextItem* summaryTextItem() const { return m_summaryText; }
    ovHelper_ImageLayer* defectLayer() const;
    ovHelper_GridLines* grid() const;
    ovPixelPreviewBase* pixelPreview() const { return m_pixelPreview; }
    bool isVoidEditing() const { return m_voidEditing; }
    bool isPreviewWanted() const { return m_previewWanted; }

public slots:
    void slotSetProcessingImage(ovImage* image) override;
    void slotRemoveVImage(ovImage* image) override;
    void slotDrawingFinished();
    ovMTBase* slotDrawMeasurementTool(int type) override;
    void slotRemoveDrawingMT();
    void slotRecalibrate();
    void slotCaptureImage();
    void slotCopySelectedMTs();
    void slotPasteMTs();
    void slotCopyROIImage2Clipboard();
    void slotDuplicateROIImage();
    void slotRemoveSelectedMTs();
    void slotPreSetProcessingImage(ovImage* image);
    void pslotRemoveMT(ovMTBase* mt);
    void pslotRemoveMTs(QList<ovMTBase*> mts);
    void slotUpdateDefectLayer();
    void slotClearDefectLayer();
    void slotAutoFitMT();
    void slotImageStatusChanged(ovImage* image);
    void slotSelectMT();
    void slotShowPixelPreview(bool on);
    void slotTempShowPixelPreview(bool on);
    void slotStartVoidEditing();
    void slotFinishVoidEditing();
    void slotCancelVoidEditing();
    void slotRemoveCurrentImage();
    void slotDuplicateImage();
    void slotBringToFront();
    void slotBringForward();
    void slotSendToBack();
    void slotSendBackward();
    void slotSetMTMovable(bool on);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    ovMTBase* startDrawing(int type);
    void buildContextMenu();
    QAction* makeAction(const char* text, QObject* parent);
    QMenu* makeMenu(const char* title);
    bool anyEditingText() const;
    // Hands a pointer event to the void editor layer while void editing; true when it took it.
    bool routeToVoidEditor(QGraphicsSceneMouseEvent* event, Qt::MouseButtons buttons, int kind);
    // Takes grid, defect layer and overlay items off an image item that leaves the scene.
    void releaseHelpersFrom(QGraphicsItem* item);
    // Takes the overlay items off an image item that is about to be deleted.
    void releaseOverlaysFrom(QGraphicsItem* item);
    // The topmost selected tool under a scene point (first in list order on equal z).
    ovMTBase* topSelectedToolAt(const QPointF& scenePos) const;
    bool editingAllowed() const;
    // True when a scene point lies on the shown image.
    bool pressOnImage(const QPointF& scenePos) const;
    ovMTBase* firstSelectedChild() const;
    void warnTooManyTools();
    // Copy ROI: true once the clipboard holds the pixels under the one selected region tool.
    bool copyROIImage();
    // Undo of hand edits: the tools' geometry is taken before a press or arrow key and
    // compared after it; what changed goes onto the image's undo stack.
    void takeGeometrySnapshot();
    void pushGeometryChanges(const QString& text, bool mergeable);

    QPointer<ovMTBase> m_drawingTool;
    QHash<QString, QAction*> m_actionByText;
    QHash<QString, QMenu*> m_menuByTitle;
    bool m_drawing = false;
    bool m_gridVisible = false;
    bool m_duplicatedThisDrag = false;
    bool m_pressedOnEmpty = false;
    // The last left press went to the tool being drawn, so its release goes there too.
    bool m_drawingToolPressed = false;
    bool m_previewWanted = false;
    int m_drawingType = 0;
    QMenu* m_contextMenu = nullptr;
    QMenu* m_frontMenu = nullptr;
    QMenu* m_backMenu = nullptr;
    QMenu* m_selectionMenu = nullptr;
    ovHeldTools m_overlayItems;
    mutable QPointer<ovHelper_GridLines> m_grid;
    mutable QPointer<ovHelper_ImageLayer> m_defectLayer;
    QGraphicsTextItem* m_statusText = nullptr;
    QGraphicsTextItem* m_summaryText = nullptr;
    ovPixelPreviewBase* m_pixelPreview = nullptr;
    ovHeldTools m_toolClipboard;
    QPointF m_menuPos;
    QPointF m_copyPos;
    QPointF m_pastePos;
    bool m_voidEditing = false;
    QMetaObject::Connection m_removeImageConnection;
    QList<QPair<QPointer<ovMTBase>, ovMTBase::Geometry>> m_geometrySnapshot;
};
