// The measurement-tool lifecycle of the image manager: creating, copying, putting back,
// removing and selecting tools, their IDs, z order and the per-image limit.

#include "core/ovCore_ImageManager.h"

#include "core/ovCore_DrawnTools.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTFactory.h"
#include "image/ovImage.h"
#include "image/ovPixmapItem_Image.h"
#include "mtbase/ovDefectCondition.h"
#include "mtbase/ovMTBase.h"

#include <QGraphicsScene>
#include <QMetaObject>
#include <QPointer>

#include <vector>

namespace {
const char* const kLimitTitle = "Measurement Tools";
const char* const kLimitText =
    "Too many measurement tools in a image.\nORVI supports maximum 2560 measurement tools in an image";

bool isFull(const ovImage* image)
{
    return image && image->measurementTools().size() >= ovCore_MTFactory::kMaxToolsPerImage;
}

// The limit is checked on the image that receives the tool (the processing image when the
// caller names none), so a full image never grows and another image is not refused for it.
bool refuseWhenFull(ovCore_ImageManagerPeers* peers, const ovImage* image)
{
    if (!isFull(image))
        return false;
    peers->warningBox(QLatin1String(kLimitTitle), QLatin1String(kLimitText));
    return true;
}

// Drops a tool and the tools drawn as its parts (its child items) from the image's list.
void dropFromList(ovImage* image, ovMTBase* mt)
{
    if (!image)
        return;
    QList<ovMTBase*>& list = image->measurementTools();
    if (!list.contains(mt))
        return;
    for (int i = list.size() - 1; i >= 0; --i)
    {
        ovMTBase* other = list.at(i);
        if (other != mt && other->parentItem() == mt)
            list.removeAt(i);
    }
    list.removeAll(mt);
}

void detachFromParent(ovMTBase* mt)
{
    if (mt->scene())
        mt->scene()->removeItem(mt);
    mt->setParentItem(nullptr);
}

} // namespace

ovMTBase* ovCore_ImageManager::createToolFromType(int typeId)
{
    if (refuseWhenFull(m_peers.get(), m_processingImage))
        return nullptr;
    return ovCore_MTFactory::instance()->create(typeId);
}

ovMTBase* ovCore_ImageManager::copyToolOfType(ovMTBase* source)
{
    if (!source || refuseWhenFull(m_peers.get(), m_processingImage))
        return nullptr;
    return ovCore_MTFactory::instance()->copy(*source);
}

void ovCore_ImageManager::assignToolId(ovMTBase* mt, ovImage* image)
{
    if (!mt || !image)
        return;
    // The smallest ID no other tool of the image holds, found in one pass: among n other
    // tools one of 1..n+1 is always free. (A search restarting at each clash took cubic time
    // while a template of thousands of tools was read.)
    const QList<ovMTBase*>& tools = image->measurementTools();
    std::vector<bool> taken(size_t(tools.size()) + 2, false);
    for (const ovMTBase* other : tools)
    {
        if (other != mt && other->id() > 0 && other->id() < int(taken.size()))
            taken[size_t(other->id())] = true;
    }
    int candidate = 1;
    while (taken[size_t(candidate)])
        ++candidate;
    mt->setId(candidate);
}

namespace {
void connectTool(ovCore_ImageManager* manager, ovMTBase* mt, bool pixelPreview)
{
    QObject::connect(mt, &ovMTBase::sigUpdateItemProperty, manager, &ovCore_ImageManager::sigUpdateItemProperty,
                     Qt::UniqueConnection);
    // The template writer's per-tool update, once it exists.
    if (manager->metaObject()->indexOfSlot("slotUpdateTemplateFile(ovMTBase*)") >= 0)
        QObject::connect(mt, SIGNAL(sigUpdateItemProperty(ovMTBase*)), manager, SLOT(slotUpdateTemplateFile(ovMTBase*)),
                         Qt::UniqueConnection);
    if (pixelPreview)
        QObject::connect(mt, &ovMTBase::sigTempShowPixelPreview, manager,
                         &ovCore_ImageManager::slotTempShowPixelPreview, Qt::UniqueConnection);
}

void attachTo(ovMTBase* mt, ovImage* image)
{
    mt->setParentItem(image->existingPixmapItem());
    mt->setZValue(image->measurementTools().size() + 101);
}
} // namespace

namespace {
// A new tool of the type in the current drawing style; null for an unknown type.
ovMTBase* styledTool(int typeId)
{
    ovMTBase* mt = ovCore_MTFactory::instance()->create(typeId);
    if (!mt)
        return nullptr;
    ovMTStyle style;
    if (ovCore_MTFactory::instance()->currentStyle(style))
    {
        mt->setFillColor(style.fillColor, false);
        mt->setBorderColor(style.borderColor, false);
        mt->setPenWidth(style.penSize > 0.0 ? style.penSize : 2.0, false);
        mt->setPenStyle(style.penStyle, false);
    }
    return mt;
}
} // namespace

ovMTBase* ovCore_ImageManager::createMeasurementTool(ovImage* image, int typeId, bool detached)
{
    if (!image || refuseWhenFull(m_peers.get(), image))
        return nullptr;
    ovMTBase* mt = styledTool(typeId);
    if (!mt)
        return nullptr;
    mt->setImage(image);
    assignToolId(mt, image);
    if (!detached)
        attachTo(mt, image);
    image->measurementTools().append(mt);
    connectTool(this, mt, true);
    emit sigAddMeasurementTool(mt);
    return mt;
}

ovMTBase* ovDrawnTools::begin(ovImage* image, int typeId)
{
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    if (!image || refuseWhenFull(manager->peers(), image))
        return nullptr;
    ovMTBase* mt = styledTool(typeId);
    if (!mt)
        return nullptr;
    mt->setImage(image);
    // The ID it shows while drawn; admit gives it another one if that was taken meanwhile.
    manager->assignToolId(mt, image);
    attachTo(mt, image);
    connectTool(manager, mt, true);
    return mt;
}

void ovDrawnTools::admit(ovMTBase* mt)
{
    ovImage* image = mt ? mt->image() : nullptr;
    if (!image)
        return;
    QList<ovMTBase*>& list = image->measurementTools();
    if (list.contains(mt))
        return;
    for (const ovMTBase* other : qAsConst(list))
    {
        if (other->id() == mt->id())
        {
            ovCore_ImageManager::instance()->assignToolId(mt, image);
            mt->updateInfoText();
            break;
        }
    }
    list.append(mt);
    emit ovCore_ImageManager::instance()->sigAddMeasurementTool(mt);
}

QList<ovMTBase*> ovCore_ImageManager::createMeasurementTools(ovImage* image, int typeId, int count)
{
    QList<ovMTBase*> tools;
    if (!image)
        return tools;
    for (int i = 0; i < count; ++i)
    {
        // Stops at the first tool that cannot be built (limit or unknown type).
        if (refuseWhenFull(m_peers.get(), image))
            break;
        ovMTBase* mt = styledTool(typeId);
        if (!mt)
            break;
        mt->setImage(image);
        assignToolId(mt, image);
        attachTo(mt, image);
        image->measurementTools().append(mt);
        connectTool(this, mt, false);
        tools.append(mt);
    }
    if (!tools.isEmpty())
        emit sigAddMeasurementTools(tools);
    return tools;
}

ovMTBase* ovCore_ImageManager::duplicateMeasurementTool(ovMTBase* source, ovImage* target)
{
    if (!source)
        return nullptr;
    ovImage* destination = target ? target : source->image();
    if (!destination)
        return nullptr;
    if (refuseWhenFull(m_peers.get(), destination))
        return nullptr;
    ovMTBase* copy = ovCore_MTFactory::instance()->copy(*source);
    if (!copy)
        return nullptr;
    copy->setImage(destination);
    if (destination == source->image())
        assignToolId(copy, destination);
    else
        copy->setId(source->id());
    attachTo(copy, destination);
    // The copy gets records of its own, so deleting either tool leaves the other intact.
    for (const ovDefectCondition* condition : source->defectConditions())
        copy->addDefectCondition(new ovDefectCondition(*condition));
    destination->measurementTools().append(copy);
    connectTool(this, copy, false);
    emit sigAddMeasurementTool(copy);
    return copy;
}

void ovCore_ImageManager::restoreMeasurementTool(ovMTBase* mt)
{
    if (!mt)
        return;
    if (ovImage* image = mt->image())
    {
        QList<ovMTBase*>& list = image->measurementTools();
        if (!list.contains(mt))
        {
            assignToolId(mt, image);
            mt->setParentItem(image->existingPixmapItem());
            // A tool taken off while Shift hid the tools comes back as the others are now.
            mt->setVisible(!image->property("ShiftTransparent").toBool());
            list.append(mt);
        }
    }
    emit sigAddMeasurementTool(mt);
}

void ovCore_ImageManager::removeMeasurementTool(ovMTBase* mt)
{
    if (!mt)
        mt = qobject_cast<ovMTBase*>(sender());
    if (!mt)
        return;
    emit sigRemoveMeasurementTool(mt);
    ovImage* image = mt->image();
    if (image && image->isTemplate())
        removeToolNode(mt);
    dropFromList(image, mt);
    // Off its image the tool must not go down with the image's pixmap item: the undo command
    // keeps it from here on.
    detachFromParent(mt);
}

void ovCore_ImageManager::removeMeasurementTools(QList<ovMTBase*> tools)
{
    if (tools.isEmpty())
        return;
    ovImage* image = tools.first() ? tools.first()->image() : nullptr;
    emit sigRemoveMeasurementTools(tools);
    if (image && image->isTemplate())
    {
        for (ovMTBase* mt : qAsConst(tools))
            removeToolNode(mt);
    }
    // A tool drawn as part of another one goes with its parent item.
    QList<QPointer<ovMTBase>> guarded;
    for (ovMTBase* mt : qAsConst(tools))
        guarded.append(mt);
    for (const QPointer<ovMTBase>& mt : qAsConst(guarded))
    {
        if (!mt)
            continue;
        dropFromList(mt->image(), mt.data());
        delete mt.data();
    }
}

void ovCore_ImageManager::deleteMeasurementTool(ovMTBase* mt)
{
    if (!mt)
        return;
    emit sigRemoveMeasurementTool(mt);
    detachFromParent(mt);
    // Child tools are deleted with their parent item, so they must leave the list as well.
    dropFromList(mt->image(), mt);
    delete mt;
}

QList<ovMTBase*> ovCore_ImageManager::selectedMTs()
{
    ovCore_MTFactory* factory = ovCore_MTFactory::instance();
    ovImage* image = m_processingImage;
    if (factory->hasActiveImageSource())
    {
        image = factory->activeImage();
        // Silently: the image shown in the active view is the one being worked on.
        m_processingImage = image;
    }
    QList<ovMTBase*> selected;
    if (!image)
        return selected;
    for (ovMTBase* mt : image->measurementTools())
    {
        if (mt->isSelected() && !mt->isOverlayItem())
            selected.append(mt);
    }
    return selected;
}

void ovCore_ImageManager::selectMeasurementTool(ovMTBase* mt, bool selected, bool silent)
{
    if (mt)
        mt->setItemSelected(selected);
    if (!silent)
        emit sigMTSelected(mt);
}

void ovCore_ImageManager::selectMeasurementTools(QList<ovMTBase*> tools, bool selected, bool silent)
{
    for (ovMTBase* mt : qAsConst(tools))
    {
        if (mt)
            mt->setItemSelected(selected);
    }
    if (!silent && !tools.isEmpty() && tools.first())
        emit sigMTSelected(tools.first());
}
