/*
 * Keeps a map from type id to a build function and a copy function, answers create and copy from
 * it first, and falls back to the two robot functions when the map has no usable entry.
 */
#include "core/ovCore_MTFactory.h"

#include "mtbase/ovMTBase.h"

namespace {
// The plain base as a tool of its own: it draws frame, handles and texts only.
class ovMT_Generic : public ovMTBase
{
public:
    ovMT_Generic()
    {
        setTypeId(ovCore_MTFactory::kGenericTypeId);
        setTypeName(QStringLiteral("MTBase"));
    }
    explicit ovMT_Generic(const ovMTBase& other) : ovMTBase(other) {}
};
} // namespace

ovCore_MTFactory* ovCore_MTFactory::instance()
{
    // Built on first use, so a registrar that runs during static initialisation in another source
    // file finds the map ready whatever the load order.
    static ovCore_MTFactory* factory = new ovCore_MTFactory;
    return factory;
}

ovCore_MTFactory::ovCore_MTFactory()
{
    registerType(
        kGenericTypeId, [] { return static_cast<ovMTBase*>(new ovMT_Generic()); },
        [](const ovMTBase& source) { return static_cast<ovMTBase*>(new ovMT_Generic(source)); });
}

void ovCore_MTFactory::registerType(int typeId, const Creator& create, const Copier& copy)
{
    // An entry with an empty creator would make create() throw std::bad_function_call.
    if (!create)
        return;
    // Registering an id again replaces its earlier entry.
    m_types.insert(typeId, Entry{create, copy});
}

bool ovCore_MTFactory::isCopyable(int typeId) const
{
    const auto it = m_types.constFind(typeId);
    return it != m_types.constEnd() && bool(it->copy);
}

ovMTBase* ovCore_MTFactory::create(int typeId) const
{
    const auto it = m_types.constFind(typeId);
    if (it != m_types.constEnd())
        return it->create();
    return m_robotCreate ? m_robotCreate(typeId) : nullptr;
}

ovMTBase* ovCore_MTFactory::copy(const ovMTBase& source) const
{
    const auto it = m_types.constFind(source.typeId());
    // A registered copier has the last word: if it returns null, the robot cloner is not tried.
    if (it != m_types.constEnd() && it->copy)
        return it->copy(source);
    return m_robotClone ? m_robotClone(source) : nullptr;
}

void ovCore_MTFactory::setRobotFactory(const RobotCreator& create, const RobotCloner& clone)
{
    m_robotCreate = create;
    m_robotClone = clone;
}
