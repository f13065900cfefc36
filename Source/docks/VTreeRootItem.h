#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>

#include "image/ovImage.h"

class QTreeWidgetItem;
class ovImage;

// One loaded image in the image list tree: its top-level row (owned by the tree widget once
// added) and the child rows of objects shown under it. Column 1 follows the pixel type of the
// image's matrix once its pixels are read.
class VTreeRootItem : public QObject
{
    Q_OBJECT
public:
    explicit VTreeRootItem(ovImage* image);
    ~VTreeRootItem() override;

    ovImage* image() const { return m_image; }
    QTreeWidgetItem* rootItem() const { return m_root; }
    QTreeWidgetItem* addChildItem(QObject* object);
    // The image for the root row, the recorded object for a child row, null otherwise.
    QObject* objectForItem(QTreeWidgetItem* item) const;
    // The root row when the object is the image or a recorded child object.
    QTreeWidgetItem* itemForObject(QObject* object) const;
    // The child row showing the object, null when none.
    QTreeWidgetItem* childItemForObject(QObject* object) const;
    void removeChildItem(QTreeWidgetItem* item);
    // The child rows whose object is gone (deleted without a word to the tree).
    QList<QTreeWidgetItem*> orphanedChildItems() const;
    // The objects of the child rows that still exist.
    QList<QObject*> childObjects() const;

    // "8u", "16u", "16s", "rgb", "rgba" for the kinds shown; for pixels held but not drawn
    // their sample kind ("32f", "rgb16", "rgba32f"); else "unknown".
    static QString pixelTypeText(int cvType);

public slots:
    void slotPropertyChanged();

private:
    QPointer<ovImage> m_image;
    QTreeWidgetItem* m_root = nullptr;
    QMap<QTreeWidgetItem*, QPointer<QObject>> m_children;
};
