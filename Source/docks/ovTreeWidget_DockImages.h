#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTreeWidget>

#include "image/ovImage.h"

#include <functional>

class QDrag;
class QMenu;
class QAction;
class QMessageBox;
class VTreeRootItem;
class ovDock_Images;
class ovImage;
class ovMTBase;

// The tree of loaded images in the image list dock: one top-level row per image with its
// status icon and pixel type, child rows for objects shown under an image (images made from it
// and its measurement tools). Clicking picks the processing image, Alt+drag drops an image onto
// a view, Delete asks and removes.
class ovTreeWidget_DockImages : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ovTreeWidget_DockImages(ovDock_Images* parent = nullptr);
    ~ovTreeWidget_DockImages() override;

    struct Counts
    {
        int total = 0;
        int good = 0;
        int ng = 0;
    };
    Counts imageCounts() const;
    QObject* objectForItem(QTreeWidgetItem* item) const;
    QTreeWidgetItem* rootItemForImage(ovImage* image) const;
    QList<ovImage*> selectedImages() const;
    void createActions();
    QMenu* contextMenu() const { return m_contextMenu; }
    int imageKind() const { return m_imageKind; }
    void setImageKind(int kind) { m_imageKind = kind; }

    // The removal question's text and detail for the selected rows' names.
    static QPair<QString, QString> removalQuestion(const QStringList& names);
    // The drag text that names an image for the views.
    static QString dragText(const ovImage* image);

    // Runs the modal Yes/No questions; replaced by tests so that no box waits for a user.
    using QuestionRunner = std::function<int(QMessageBox&)>;
    static void setQuestionRunner(const QuestionRunner& runner);

signals:
    void sigPreRemoveImage(ovImage* image);

public slots:
    void slotAddVImage(ovImage* image);
    void slotRemoveVImage(ovImage* image);
    void slotSetProcessingImage(ovImage* image);
    // An image added and highlighted that could not be shown: the highlight goes back to the
    // image the views still show.
    void slotImageNotShown(ovImage* image);
    void slotImageStatusChanged(ovImage* image);
    void slotImageRenamed(ovImage* image);
    void slotRenameImage();
    void slotRemoveSelectedItems();
    void slotRemoveAllItems();
    void slotPreRemoveItem(QTreeWidgetItem* item);
    void slotShowContextMenu(const QPoint& pos);
    void slotShowCurrentImageInExplorer();
    void slotShowProperties();
    // The tool rows follow the image manager's tools.
    void slotAddMeasurementTool(ovMTBase* tool);
    void slotAddMeasurementTools(const QList<ovMTBase*>& tools);
    void slotRemoveMeasurementTool(ovMTBase* tool);
    void slotRemoveMeasurementTools(const QList<ovMTBase*>& tools);
    void slotUpdateToolRow(ovMTBase* tool);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int askYesNo(const QString& text, const QString& detail);
    VTreeRootItem* recordForRow(QTreeWidgetItem* item) const;
    QList<QTreeWidgetItem*> selectedRootRows() const;
    QTreeWidgetItem* findRowOf(QObject* object) const;
    // Brings an image's tool rows in line with its tool list (tools loaded or made without a
    // signal of their own).
    void syncToolRows(VTreeRootItem* record);
    VTreeRootItem* recordForImage(ovImage* image) const;

    QList<VTreeRootItem*> m_records;
    QMenu* m_contextMenu = nullptr;
    int m_imageKind = 0;
    QPointer<ovImage> m_dragImage;
    QDrag* m_drag = nullptr;
    QHash<QString, QAction*> m_keyedActions;
};
