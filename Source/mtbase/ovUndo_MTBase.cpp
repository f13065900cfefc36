#include "mtbase/ovUndo_MTBase.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QUndoStack>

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

void ovUndo_MTBase::forgetTools(const std::function<bool(const ovMTBase*)>& gone)
{
    for (int i = m_tools.size() - 1; i >= 0; --i)
        if (!m_tools.at(i) || gone(m_tools.at(i).data()))
            m_tools.removeAt(i);
    if (m_tools.isEmpty())
        setObsolete(true);
}

ovUndo_MTRemoved::ovUndo_MTRemoved(const QString& text) : ovUndo_MTBase(text) {}

void ovUndo_MTRemoved::forgetTools(const std::function<bool(const ovMTBase*)>& gone)
{
    // A tool this command keeps off its image is nobody else's: it goes with the step.
    QList<ovMTBase*> held;
    for (const QPointer<ovMTBase>& tool : qAsConst(m_tools))
    {
        if (!tool || !gone(tool.data()))
            continue;
        ovImage* image = tool->image();
        const bool onImage = image && image->measurementTools().contains(tool.data());
        if (m_removed && !onImage && !tool->parentItem() && !tool->scene())
            held.append(tool.data());
    }
    ovUndo_MTBase::forgetTools(gone);
    qDeleteAll(held);
}

ovUndo_MTRemoved::~ovUndo_MTRemoved()
{
    if (!m_removed)
        return;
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
    if (!m_armed || isObsolete())
        return;
    for (ovMTBase* tool : tools())
        ovCore_ImageManager::instance()->removeMeasurementTool(tool);
    m_removed = true;
    // The panels that follow the selection let go of the tools taken off: the property bar would
    // otherwise go on editing a tool the user no longer sees, whatever key or panel removed it.
    ovCore_ImageManager::instance()->clearMTSelection();
    // The view paints the image without the tools at once, whatever key or panel asked.
    ovCore_ImageManager::instance()->updateActiveScene();
}

void ovUndo_MTRemoved::undo()
{
    if (isObsolete())
        return;
    m_removed = false;
    for (ovMTBase* tool : tools())
    {
        ovCore_ImageManager::instance()->restoreMeasurementTool(tool);
        // A template's file takes the tool's element back.
        if (tool->image() && tool->image()->isTemplate())
            tool->notifyChanged();
        tool->update();
    }
    // A tool comes back as selected as it went: the panels that follow the selection read it
    // again, so that the property bar shows the tool that is drawn selected.
    ovCore_ImageManager::instance()->clearMTSelection();
    // A tool put back under its image is not painted by the scene on its own: the view shows it
    // at once, not only after the next repaint.
    ovCore_ImageManager::instance()->updateActiveScene();
}

ovUndo_MTMoved::ovUndo_MTMoved(const QString& text, const QList<Change>& changes, bool mergeable)
    : QUndoCommand(text), m_changes(changes), m_mergeable(mergeable)
{}

int ovUndo_MTMoved::id() const
{
    // One id for every mergeable move; mergeWith decides whether the tools are the same.
    return m_mergeable ? 0x4D54 : -1;
}

bool ovUndo_MTMoved::mergeWith(const QUndoCommand* other)
{
    const auto* next = dynamic_cast<const ovUndo_MTMoved*>(other);
    if (!next || !next->m_mergeable || next->m_changes.size() != m_changes.size())
        return false;
    for (int i = 0; i < m_changes.size(); ++i)
        if (m_changes.at(i).tool != next->m_changes.at(i).tool)
            return false;
    for (int i = 0; i < m_changes.size(); ++i)
        m_changes[i].after = next->m_changes.at(i).after;
    return true;
}

void ovUndo_MTMoved::redo()
{
    if (m_done)
        return;
    for (const Change& change : qAsConst(m_changes))
        if (change.tool)
            change.tool->restoreGeometry(change.after);
    m_done = true;
}

void ovUndo_MTMoved::undo()
{
    for (const Change& change : qAsConst(m_changes))
        if (change.tool)
            change.tool->restoreGeometry(change.before);
    m_done = false;
}

void ovUndo_MTMoved::forgetTools(const std::function<bool(const ovMTBase*)>& gone)
{
    for (int i = m_changes.size() - 1; i >= 0; --i)
        if (!m_changes.at(i).tool || gone(m_changes.at(i).tool.data()))
            m_changes.removeAt(i);
    if (m_changes.isEmpty())
        setObsolete(true);
}

bool ovUndo_MTMoved::hasTools() const
{
    for (const Change& change : m_changes)
        if (change.tool)
            return true;
    return false;
}

namespace ovUndoTools {
namespace {
// A step of the stack that no longer refers to any tool it was made for.
bool isDead(const QUndoCommand* command)
{
    if (!command)
        return false;
    if (command->isObsolete())
        return true;
    // Tools deleted elsewhere (their image's tools replaced, the image cleared) leave the steps
    // about them empty.
    if (const auto* tools = dynamic_cast<const ovUndo_MTBase*>(command))
        return tools->tools().isEmpty();
    if (const auto* moved = dynamic_cast<const ovUndo_MTMoved*>(command))
        return !moved->hasTools();
    return false;
}

void step(QUndoStack* stack, bool back)
{
    if (!stack)
        return;
    for (;;)
    {
        const int at = back ? stack->index() - 1 : stack->index();
        if (at < 0 || at >= stack->count())
            return;
        auto* command = const_cast<QUndoCommand*>(stack->command(at));
        const bool dead = isDead(command);
        if (dead)
            command->setObsolete(true);
        if (back)
            stack->undo();
        else
            stack->redo();
        if (!dead)
            return;
    }
}
} // namespace

void forgetReplaced(QUndoStack* stack, const std::function<bool(const ovMTBase*)>& replaced)
{
    if (!stack)
        return;
    // The stack owns its steps and hands them out read-only; they are changed in place here,
    // never deleted (the stack drops the obsolete ones itself when it reaches them).
    for (int i = 0; i < stack->count(); ++i)
    {
        auto* command = const_cast<QUndoCommand*>(stack->command(i));
        if (auto* tools = dynamic_cast<ovUndo_MTBase*>(command))
            tools->forgetTools(replaced);
        else if (auto* moved = dynamic_cast<ovUndo_MTMoved*>(command))
            moved->forgetTools(replaced);
    }
}

void undo(QUndoStack* stack)
{
    step(stack, true);
}

void redo(QUndoStack* stack)
{
    step(stack, false);
}
} // namespace ovUndoTools
