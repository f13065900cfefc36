#include "mtbase/ovUndo_MTBase.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

ovUndo_MTBase::ovUndo_MTBase(const QString& text) : QUndoCommand(text) {}

ovUndo_MTBase::~ovUndo_MTBase() = default;

QList<ovMTBase*> ovUndo_MTBase::tools() const
{
    QList<ovMTBase*> list;
    for (const QPointer<ovMTBase>& tool : m_tools)
    {
        if (tool)
            list.append(tool.data());
    }
    return list;
}

void ovUndo_MTBase::setTools(const QList<ovMTBase*>& tools)
{
    m_tools.clear();
    for (ovMTBase* tool : tools)
        m_tools.append(QPointer<ovMTBase>(tool));
}

ovUndo_MTRemoved::ovUndo_MTRemoved(const QString& text) : ovUndo_MTBase(text) {}

ovUndo_MTRemoved::~ovUndo_MTRemoved()
{
    // A tool that is on no image's list and under no parent item belongs to nobody else.
    for (const QPointer<ovMTBase>& tool : qAsConst(m_tools))
    {
        if (!tool)
            continue;
        ovImage* image = tool->image();
        const bool onImage = image && image->measurementTools().contains(tool.data());
        if (!onImage && !tool->parentItem() && !tool->scene())
            delete tool.data();
    }
}

void ovUndo_MTRemoved::redo()
{
    if (!m_armed)
        return;
    for (ovMTBase* tool : tools())
        ovCore_ImageManager::instance()->removeMeasurementTool(tool);
}

void ovUndo_MTRemoved::undo()
{
    for (ovMTBase* tool : tools())
        ovCore_ImageManager::instance()->restoreMeasurementTool(tool);
}
