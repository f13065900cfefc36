/*
 * Keeps one table from type code to creator and cloner, filled by the registrars and read whenever
 * a robot is made or copied.
 */
#include "board/pcb/ovRobotFactory.h"

#include "board/engine/ovbInspection.h"
#include "board/engine/ovbRobot.h"
#include "core/ovCore_MTFactory.h"

ovRobotFactory* ovRobotFactory::instance()
{
    // Built on first use, so registrars in other source files can call it during static
    // initialisation in whatever order they run. It is never deleted, which keeps the `this`
    // captured by the catalogue's callbacks valid.
    static ovRobotFactory* factory = new ovRobotFactory;
    return factory;
}

ovRobotFactory::ovRobotFactory()
{
    // The catalogue gets makeRobot() rather than createRobot(), which would refuse the copy-only
    // types a template may contain.
    ovCore_MTFactory::instance()->setRobotFactory(
        [this](int typeCode) -> ovMTBase* { return makeRobot(typeCode); },
        [this](const ovMTBase& source) -> ovMTBase* { return cloneRobot(&source); });
}

void ovRobotFactory::registerRobot(int typeCode, const Creator& create, const Cloner& clone, bool creatable)
{
    if (!create || !clone)
        return;
    // A second registration of the same code replaces the first.
    m_types.insert(typeCode, Entry{create, clone, creatable});
}

ovbRobot* ovRobotFactory::createRobot(int typeCode) const
{
    const auto it = m_types.constFind(typeCode);
    if (it == m_types.constEnd() || !it->creatable)
        return nullptr;
    return it->create();
}

ovbRobot* ovRobotFactory::makeRobot(int typeCode) const
{
    const auto it = m_types.constFind(typeCode);
    return it == m_types.constEnd() ? nullptr : it->create();
}

ovbRobot* ovRobotFactory::cloneRobot(const ovMTBase* source) const
{
    const auto* robot = qobject_cast<const ovbRobot*>(source);
    if (!robot)
        return nullptr;
    const auto it = m_types.constFind(robot->typeId());
    if (it == m_types.constEnd())
        return nullptr;
    return it->clone(*robot);
}

bool ovRobotFactory::applyDefaultsOnce(ovMTBase* tool)
{
    auto* robot = qobject_cast<ovbRobot*>(tool);
    if (!robot || robot->isParameterInitialised())
        return false;
    ovbInspection::instance()->applyDefaultParameters(robot);
    return true;
}
