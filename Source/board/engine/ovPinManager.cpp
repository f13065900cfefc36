#include "board/engine/ovPinManager.h"

#include "board/engine/ovEngineDebug.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovPinEditor.h"
#include "board/engine/ovbRobot.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateFile.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QApplication>
#include <QDomDocument>
#include <QDomDocumentFragment>
#include <QDomElement>
#include <QDomNamedNodeMap>
#include <QDomNodeList>
#include <QMainWindow>
#include <QMetaObject>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QXmlStreamWriter>

#include <vector>

namespace {
QPointer<ovPinEditor> g_editor;

bool hasWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Copying a tool copies its pins through the pin manager from the very first copy on, so the
// hook is installed when the library is loaded, not when the manager is first used.
QObject* copyPinForTool(QObject* pin, ovMTBase* tool)
{
    return ovPinManager::instance()->copyPin(pin, tool);
}

const bool g_copierInstalled = [] {
    ovMTBase::setPinCopier(&copyPinForTool);
    return true;
}();

QString valueText(const QVariant& value)
{
    return value.toString();
}

// --- "Pin" children of template files
// The template file layer knows where the "Pin" elements of a tool go, not what a pin is. A
// BGA robot's pins are pin records made, numbered and read by the manager; the pin lists of
// other tools hold plain objects whose dynamic properties are their values, and come back as
// such. Writing is the same for both: one element per object with its dynamic properties.
QList<QDomElement> writePinElements(ovMTBase* tool, QDomDocument& document)
{
    QList<QDomElement> elements;
    // Tools without pins never bring the manager (and its dock) to life.
    if (!tool || tool->pins().isEmpty())
        return elements;
    QDomDocumentFragment holder = document.createDocumentFragment();
    ovPinManager::instance()->writePinsToDom(document, holder, tool);
    for (QDomElement element = holder.firstChildElement(); !element.isNull();
         element = element.nextSiblingElement())
        elements.append(element);
    return elements;
}

void readPlainPin(ovMTBase* tool, const QDomElement& element)
{
    auto* pin = new QObject;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i)
    {
        const QDomNode attribute = attributes.item(i);
        if (ovPinManager::isAcceptedAttributeName(attribute.nodeName()))
            pin->setProperty(attribute.nodeName().toLatin1().constData(), attribute.nodeValue());
    }
    tool->pins().append(pin);
}

void readPinElements(ovMTBase* tool, const QList<QDomElement>& elements)
{
    // A robot element without "Pin" children leaves the tool as its attributes made it: a BGA
    // robot then has no pins, and its inspection reports it Missing.
    if (!tool || elements.isEmpty())
        return;
    if (tool->typeId() != RobotBGA)
    {
        qDeleteAll(tool->pins());
        tool->pins().clear();
        for (const QDomElement& element : elements)
            readPlainPin(tool, element);
        return;
    }
    ovPinManager* manager = ovPinManager::instance();
    // The file's pins replace whatever the robot held; numbers come from the file.
    if (!tool->pins().isEmpty())
        manager->removeAllPins(tool);
    manager->readPinElements(elements, tool);
}

// Installed as the application object comes up (before any template can be read, and after
// every static of the library exists, the template file layer's names included), so the
// program, its side tools and the tests all read real pins from the first file on.
void installPinElements()
{
    ovCore_TemplateFile::setChildElementHandler(QStringLiteral("Pin"), &writePinElements, &readPinElements);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installPinElements)

ovPinManager* ovPinManager::instance()
{
    static ovPinManager* manager = new ovPinManager;
    return manager;
}

ovPinManager::ovPinManager() : QObject(nullptr)
{
    Q_UNUSED(g_copierInstalled);
    if (hasWidgets() && !g_editor)
    {
        g_editor = new ovPinEditor(nullptr);
        for (QWidget* top : QApplication::topLevelWidgets())
        {
            if (auto* window = qobject_cast<QMainWindow*>(top))
            {
                window->addDockWidget(Qt::BottomDockWidgetArea, g_editor);
                window->setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
            }
        }
        g_editor->hide();
        connect(g_editor.data(), &ovPinEditor::sigUpdate, this, &ovPinManager::slotUpdateMT);
    }
    ovCore_ImageManager* images = ovCore_ImageManager::instance();
    connect(images, &ovCore_ImageManager::sigRemoveVImage, this, &ovPinManager::slotRemoveVImage);
    connect(images, &ovCore_ImageManager::sigRemoveMeasurementTool, this, &ovPinManager::slotRemoveMeasurementTool);
    connect(images, &ovCore_ImageManager::sigRemoveMeasurementTools, this, &ovPinManager::slotRemoveMeasurementTools);
}

ovPinEditor* ovPinManager::editor() const
{
    return g_editor.data();
}

QList<ovPin*> ovPinManager::pinsOf(const ovMTBase* robot)
{
    QList<ovPin*> pins;
    if (!robot)
        return pins;
    const QList<QObject*>& objects = const_cast<ovMTBase*>(robot)->pins();
    pins.reserve(objects.size());
    for (QObject* object : objects)
        if (auto* pin = qobject_cast<ovPin*>(object))
            pins.append(pin);
    return pins;
}

int ovPinManager::nextFreeId(const ovMTBase* robot) const
{
    if (!robot)
        return 1;
    const QList<QObject*>& pins = const_cast<ovMTBase*>(robot)->pins();
    const int count = pins.size();
    // With n pins one of 1..n+1 is free: each number is read once and marked, then the first
    // unmarked one is the answer.
    std::vector<bool> taken(static_cast<size_t>(count) + 2, false);
    for (const QObject* object : pins)
    {
        if (!object)
            continue;
        const auto* pin = qobject_cast<const ovPin*>(object);
        const int id = pin ? pin->id() : object->property("ID").toInt();
        if (id >= 1 && id <= count)
            taken[static_cast<size_t>(id)] = true;
    }
    int candidate = 1;
    while (candidate <= count && taken[static_cast<size_t>(candidate)])
        ++candidate;
    return candidate;
}

ovPin* ovPinManager::createPin(ovMTBase* robot)
{
    if (!robot)
        return nullptr;
    auto* pin = new ovPin();
    pin->setId(nextFreeId(robot));
    pin->setProperty("ParentImageType", robot->imageKind());
    robot->pins().append(pin);
    return pin;
}

ovPin* ovPinManager::copyPin(const QObject* source, ovMTBase* robot)
{
    if (!source || !robot)
        return nullptr;
    auto* pin = new ovPin(source);
    if (robot->pins().contains(const_cast<QObject*>(source)))
        pin->setId(nextFreeId(robot));
    pin->setProperty("ParentImageType", robot->imageKind());
    robot->pins().append(pin);
    return pin;
}

void ovPinManager::removePin(ovPin* pin, ovMTBase* robot)
{
    if (!pin || !robot)
        return;
    const QList<QObject*> snapshot = robot->pins();
    for (QObject* entry : snapshot)
    {
        if (entry == pin)
        {
            robot->pins().removeOne(pin);
            delete pin;
            break;
        }
    }
    refreshEditorFor(robot);
}

void ovPinManager::removeAllPins(ovMTBase* robot)
{
    if (!robot)
        return;
    robot->resetVoidResults(QColor(Qt::green));
    const QList<QObject*> pins = robot->pins();
    robot->pins().clear();
    qDeleteAll(pins);
    refreshEditorFor(robot);
}

void ovPinManager::setPinId(ovMTBase* robot, ovPin* pin, int number)
{
    if (!robot || !pin)
        return;
    const QList<QObject*> snapshot = robot->pins();
    for (QObject* other : snapshot)
    {
        if (other->property("ID").toInt() == number)
        {
            pin->setId(-1);
            other->setProperty("ID", nextFreeId(robot));
        }
    }
    pin->setId(number);
}

void ovPinManager::showEditor(ovMTBase* robot)
{
    if (!g_editor && hasWidgets())
    {
        g_editor = new ovPinEditor(nullptr);
        connect(g_editor.data(), &ovPinEditor::sigUpdate, this, &ovPinManager::slotUpdateMT);
    }
    if (g_editor)
    {
        g_editor->show();
        g_editor->setPins(robot ? pinsOf(robot) : QList<ovPin*>(), robot);
    }
    m_currentRobot = robot;
}

bool ovPinManager::isEditorVisible() const
{
    return g_editor && g_editor->isVisible();
}

void ovPinManager::deleteEditor()
{
    if (g_editor)
    {
        delete g_editor.data();
        g_editor = nullptr;
    }
}

void ovPinManager::clearEditor()
{
    if (g_editor)
        g_editor->setPins(QList<ovPin*>(), nullptr);
    m_currentRobot = nullptr;
}

void ovPinManager::refreshEditorFor(ovMTBase* robot)
{
    if (robot && robot == m_currentRobot && g_editor)
        g_editor->setPins(pinsOf(robot), robot);
}

// --- template files

bool ovPinManager::isAcceptedAttributeName(const QString& name)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!identifier.match(name).hasMatch() || name.startsWith(QLatin1String("_q_")))
        return false;
    return ovPin::staticMetaObject.indexOfProperty(name.toLatin1().constData()) < 0;
}

void ovPinManager::readPinElement(const QDomElement& element, ovMTBase* robot)
{
    ovPin* pin = createPin(robot);
    if (!pin)
        return;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i)
    {
        const QDomNode attribute = attributes.item(i);
        const QString name = attribute.nodeName();
        if (!isAcceptedAttributeName(name))
            continue;
        pin->setProperty(name.toLatin1().constData(), attribute.nodeValue());
    }
    pin->clearEditMarks();
}

void ovPinManager::readPins(const QDomNodeList& nodes, ovMTBase* robot)
{
    if (!robot)
        return;
    for (int i = 0; i < nodes.count(); ++i)
    {
        const QDomElement element = nodes.at(i).toElement();
        // The robot's element also holds its "Condition" children: only pins become pins.
        if (element.isNull() || element.tagName() != QLatin1String("Pin"))
            continue;
        readPinElement(element, robot);
    }
    refreshEditorFor(robot);
}

void ovPinManager::readPinElements(const QList<QDomElement>& elements, ovMTBase* robot)
{
    if (!robot)
        return;
    for (const QDomElement& element : elements)
    {
        if (element.isNull() || element.tagName() != QLatin1String("Pin"))
            continue;
        readPinElement(element, robot);
    }
    refreshEditorFor(robot);
}

void ovPinManager::readPinsFromElement(const QDomElement& element, ovMTBase* robot)
{
    readPins(element.childNodes(), robot);
}

void ovPinManager::writePinsToDom(QDomDocument& document, QDomNode& parent, ovMTBase* robot)
{
    if (!robot)
        return;
    const QList<QObject*> snapshot = robot->pins();
    for (QObject* pin : snapshot)
    {
        qCDebug(lcEngine) << "write pin" << pin->property("ID").toInt();
        QDomElement element = document.createElement(QStringLiteral("Pin"));
        for (const QByteArray& key : pin->dynamicPropertyNames())
            element.setAttribute(QString::fromLatin1(key), valueText(pin->property(key.constData())));
        parent.appendChild(element);
    }
}

void ovPinManager::writePinsToStream(QXmlStreamWriter& writer, ovMTBase* robot)
{
    if (!robot)
        return;
    const QList<QObject*> snapshot = robot->pins();
    for (QObject* pin : snapshot)
    {
        writer.writeStartElement(QStringLiteral("Pin"));
        for (const QByteArray& key : pin->dynamicPropertyNames())
            writer.writeAttribute(QString::fromLatin1(key), valueText(pin->property(key.constData())));
        writer.writeEndElement();
    }
}

// --- slots

void ovPinManager::slotUpdateMT()
{
    if (m_currentRobot)
        m_currentRobot->update(m_currentRobot->boundingRect());
}

void ovPinManager::slotRemoveVImage(ovImage* image)
{
    if (m_currentRobot && m_currentRobot->image() == image)
        clearEditor();
}

void ovPinManager::slotRemoveMeasurementTool(ovMTBase* tool)
{
    if (m_currentRobot && tool == m_currentRobot)
        clearEditor();
}

void ovPinManager::slotRemoveMeasurementTools(QList<ovMTBase*> tools)
{
    if (m_currentRobot && tools.contains(m_currentRobot.data()))
        clearEditor();
}
