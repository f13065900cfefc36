/*
 * Links the rows of one image to the objects they stand for. The child map leads from a row to its
 * object, and the reverse lookups scan it. Objects are held through guarded pointers, so a deleted
 * one reads as null while its row stays until removeChildItem is called for it.
 */
#include "docks/VTreeRootItem.h"

#include "image/ovImage.h"

#include <QTreeWidgetItem>

#include <opencv2/core.hpp>

VTreeRootItem::VTreeRootItem(ovImage* image) : m_image(image)
{
    // The literal 0 picks the constructor that takes an item type, so the row starts outside any
    // tree.
    m_root = new QTreeWidgetItem(0);
    const QString name = image ? image->name() : QString();
    m_root->setText(0, name);
    m_root->setToolTip(0, name);
    m_root->setText(1, QStringLiteral("?"));
    if (image)
    {
        connect(image, &ovImage::sigPropertyChanged, this, &VTreeRootItem::slotPropertyChanged);
        // An image whose pixels were read before it was listed shows its type at once.
        slotPropertyChanged();
    }
}

// The rows belong to the tree widget.
VTreeRootItem::~VTreeRootItem() = default;

QTreeWidgetItem* VTreeRootItem::addChildItem(QObject* object)
{
    auto* child = new QTreeWidgetItem(0);
    child->setText(0, object ? object->objectName() : QString());
    // The root row owns the child from here on; the map only refers to it.
    m_root->addChild(child);
    m_children.insert(child, object);
    return child;
}

QObject* VTreeRootItem::objectForItem(QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    if (item == m_root)
        return m_image.data();
    // A row that is not in the map yields an empty pointer, hence null.
    return m_children.value(item).data();
}

QList<QTreeWidgetItem*> VTreeRootItem::orphanedChildItems() const
{
    QList<QTreeWidgetItem*> rows;
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
        if (!it.value())
            rows.append(it.key());
    return rows;
}

QList<QObject*> VTreeRootItem::childObjects() const
{
    QList<QObject*> objects;
    // QMap sorts by key, here the row's address, so the list need not follow the order of rows in
    // the tree.
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
        if (it.value())
            objects.append(it.value().data());
    return objects;
}

QTreeWidgetItem* VTreeRootItem::itemForObject(QObject* object) const
{
    if (!object)
        return nullptr;
    if (object == m_image.data())
        return m_root;
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
        if (it.value().data() == object)
            return m_root;
    return nullptr;
}

QTreeWidgetItem* VTreeRootItem::childItemForObject(QObject* object) const
{
    for (auto it = m_children.cbegin(); it != m_children.cend(); ++it)
        if (it.value().data() == object)
            return it.key();
    return nullptr;
}

void VTreeRootItem::removeChildItem(QTreeWidgetItem* item)
{
    // Only a row recorded here is deleted, so the root row or a row of another image is left
    // alone. Deleting the item also takes it out of its parent row.
    if (m_children.remove(item))
        delete item;
}

QString VTreeRootItem::pixelTypeText(int cvType)
{
    switch (cvType)
    {
    case CV_8UC1:
        return QStringLiteral("8u");
    case CV_8UC3:
        return QStringLiteral("rgb");
    case CV_8UC4:
        return QStringLiteral("rgba");
    case CV_16SC1:
        return QStringLiteral("16s");
    case CV_16UC1:
        return QStringLiteral("16u");
    default:
        break;
    }
    // Pixels held but not drawn: their sample kind, with "rgb"/"rgba" before it for colour
    // ("32f", "rgb16", "rgba32f").
    static const char* const depths[] = {"8u", "8s", "16", "16s", "32s", "32f", "64f", "16f"};
    // The table is indexed by OpenCV's depth code, so its order must stay that of CV_8U = 0 up to
    // CV_16F = 7. CV_16UC3 has depth 2 and 3 channels and gives "rgb" + "16".
    const int depth = CV_MAT_DEPTH(cvType);
    const int channels = CV_MAT_CN(cvType);
    if (depth < 0 || depth >= int(sizeof depths / sizeof *depths))
        return tr("unknown");
    const QString samples = QLatin1String(depths[depth]);
    if (channels == 1)
        return depth == CV_16U ? QStringLiteral("16u") : samples;
    if (channels == 3 || channels == 4)
        return (channels == 3 ? QStringLiteral("rgb") : QStringLiteral("rgba")) + samples;
    return tr("unknown");
}

void VTreeRootItem::slotPropertyChanged()
{
    // A default-constructed matrix reports type 0, which is CV_8UC1, so without the empty test it
    // would be shown as "8u".
    if (m_image && m_image->isDisplayReady() && !m_image->originalMat().empty())
        m_root->setText(1, pixelTypeText(m_image->originalMat().type()));
    else
        m_root->setText(1, QStringLiteral("?"));
}
