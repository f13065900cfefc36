// The factories through which the whole program makes inspection robots: a new robot by its
// type code and a copy of an existing robot. Each robot class registers itself
// (ovRobotRegistrar); the factory hands itself to the tool catalogue so that templates read
// from files, template mapping and library drops all come through here.
#pragma once

#include <QMap>

#include <functional>

class ovbRobot;
class ovMTBase;

class ovRobotFactory
{
public:
    using Creator = std::function<ovbRobot*()>;
    using Cloner = std::function<ovbRobot*(const ovbRobot& source)>;

    static ovRobotFactory* instance();

    // A class that is only copied (polygon, auto line) registers with creatable false: no
    // command makes a new one, but the tool catalogue still builds it to read a template.
    void registerRobot(int typeCode, const Creator& create, const Cloner& clone, bool creatable);
    bool isRegistered(int typeCode) const { return m_types.contains(typeCode); }

    // A new robot of the type, without parameters applied; null for a code without a class or
    // one that is only copied. The caller owns the result.
    ovbRobot* createRobot(int typeCode) const;
    // A robot of any registered type, copy-only types included: what reading a template file
    // needs, since a stored polygon or auto-line robot must come back. Null for an unknown
    // code. The caller owns the result.
    ovbRobot* makeRobot(int typeCode) const;
    // A copy by the copy constructor of the source's class; null when that class is unknown or
    // the source is no robot. The caller owns the result.
    ovbRobot* cloneRobot(const ovMTBase* source) const;

    // What Add Tool does after the drawing has started: a robot whose parameters were never
    // set gets its type's defaults, exactly once. True when defaults were applied.
    static bool applyDefaultsOnce(ovMTBase* tool);

private:
    ovRobotFactory();

    struct Entry
    {
        Creator create;
        Cloner clone;
        bool creatable = true;
    };
    QMap<int, Entry> m_types;
};

// Registers a robot class at load time: `static ovRobotRegistrar<ovb_BGA> reg(RobotBGA, true);`.
template <class Robot> struct ovRobotRegistrar
{
    ovRobotRegistrar(int typeCode, bool creatable)
    {
        ovRobotFactory::instance()->registerRobot(
            typeCode, [] { return static_cast<ovbRobot*>(new Robot()); },
            [](const ovbRobot& source) -> ovbRobot* {
                const Robot* robot = dynamic_cast<const Robot*>(&source);
                return robot ? new Robot(*robot) : nullptr;
            },
            creatable);
    }
};
