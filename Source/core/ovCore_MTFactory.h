#pragma once

#include <QColor>
#include <QMap>
#include <QString>
#include <functional>

class ovImage;
class ovMTBase;

// The current drawing style that a new tool takes (the measurement-tool property bar's fill
// colour, border colour, pen size and pen-style index).
struct ovMTStyle
{
    QColor fillColor;
    QColor borderColor;
    double penSize = 2.0;
    int penStyle = Qt::SolidLine;
};

// The catalogue of tool types by type id: how to build a tool of a type and how to copy one.
// Each tool class registers itself (ovMTRegistrar); the robots come through the robot factory
// of the PCB inspection workflow, which installs itself with setRobotFactory().
//
// The type id 0 is the plain tool base ("MTBase"), a generic tool without a shape of its own.
class ovCore_MTFactory
{
public:
    using Creator = std::function<ovMTBase*()>;
    using Copier = std::function<ovMTBase*(const ovMTBase& source)>;
    using RobotCreator = std::function<ovMTBase*(int typeId)>;
    using RobotCloner = std::function<ovMTBase*(const ovMTBase& source)>;
    using StyleSource = std::function<bool(ovMTStyle& style)>;
    using ActiveImageSource = std::function<ovImage*()>;

    // The most tools and robots one image holds.
    static constexpr int kMaxToolsPerImage = 2560;
    static constexpr int kGenericTypeId = 0;

    static ovCore_MTFactory* instance();

    // A copier that is null marks a type whose tools cannot be duplicated.
    void registerType(int typeId, const Creator& create, const Copier& copy);
    bool isRegistered(int typeId) const { return m_types.contains(typeId); }
    bool isCopyable(int typeId) const;

    // Builds a tool of the type: the registered class, else the robot factory; null when
    // nothing builds that id. No limit check here (the image manager does it).
    ovMTBase* create(int typeId) const;
    // Copies a tool with its class's copy; types without a copy go to the robot cloner.
    ovMTBase* copy(const ovMTBase& source) const;

    void setRobotFactory(const RobotCreator& create, const RobotCloner& clone);

    // The property bar hands its current style through this; without it a new tool keeps the
    // style its constructor gave it.
    void setStyleSource(const StyleSource& source) { m_styleSource = source; }
    bool currentStyle(ovMTStyle& style) const { return m_styleSource && m_styleSource(style); }

    // The display framework tells which image its active view shows; without it the image
    // manager's processing image is taken as the one shown.
    void setActiveImageSource(const ActiveImageSource& source) { m_activeImageSource = source; }
    bool hasActiveImageSource() const { return bool(m_activeImageSource); }
    ovImage* activeImage() const { return m_activeImageSource ? m_activeImageSource() : nullptr; }

private:
    ovCore_MTFactory();

    struct Entry
    {
        Creator create;
        Copier copy;
    };
    QMap<int, Entry> m_types;
    RobotCreator m_robotCreate;
    RobotCloner m_robotClone;
    StyleSource m_styleSource;
    ActiveImageSource m_activeImageSource;
};

// Registers a tool class at load time: `static ovMTRegistrar<ovMT_Circle> reg(3, true);`.
template <class Tool> struct ovMTRegistrar
{
    ovMTRegistrar(int typeId, bool copyable)
    {
        ovCore_MTFactory::instance()->registerType(
            typeId, [] { return static_cast<ovMTBase*>(new Tool()); },
            copyable ? ovCore_MTFactory::Copier([](const ovMTBase& source) -> ovMTBase* {
                // The type id chose the class; a source of another class is not copied.
                const Tool* tool = dynamic_cast<const Tool*>(&source);
                return tool ? new Tool(*tool) : nullptr;
            })
                     : ovCore_MTFactory::Copier());
    }
};
