// The one service that owns the life of BGA pins: it creates, numbers, copies and deletes the
// pins of a robot, moves them to and from template files as "Pin" elements (children of the
// robot's element), and hosts the pin editor dock, keeping it in step with the robot whose
// pins it shows.
//
// Template files: the manager installs the "Pin" child-element handler of the template file
// layer when the application object comes up. The writer then puts each robot's pins after
// its "Condition" children (writePinsToDom); the reader hands the "Pin" elements below a BGA
// robot's element to readPinElements, which makes pin records of them. Only elements named
// "Pin" become pins.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class ovImage;
class ovMTBase;
class ovPin;
class ovPinEditor;
class QDomDocument;
class QDomElement;
class QDomNode;
class QDomNodeList;
class QXmlStreamWriter;

class ovPinManager : public QObject
{
    Q_OBJECT
public:
    static ovPinManager* instance();

    ovPin* createPin(ovMTBase* robot);
    ovPin* copyPin(const QObject* source, ovMTBase* robot);
    void removePin(ovPin* pin, ovMTBase* robot);
    void removeAllPins(ovMTBase* robot);
    int nextFreeId(const ovMTBase* robot) const;
    void setPinId(ovMTBase* robot, ovPin* pin, int number);

    void showEditor(ovMTBase* robot);
    bool isEditorVisible() const;
    ovMTBase* currentRobot() const { return m_currentRobot; }
    // Null when the process has no widgets (the editor is then never built).
    ovPinEditor* editor() const;
    void deleteEditor();

    void readPins(const QDomNodeList& nodes, ovMTBase* robot);
    // The "Pin" children of a robot's element; other children (conditions) are left alone.
    void readPinsFromElement(const QDomElement& element, ovMTBase* robot);
    // The "Pin" elements the template reader found below a robot's element.
    void readPinElements(const QList<QDomElement>& elements, ovMTBase* robot);
    void writePinsToDom(QDomDocument& document, QDomNode& parent, ovMTBase* robot);
    void writePinsToStream(QXmlStreamWriter& writer, ovMTBase* robot);

    // The robot's pins as pins (objects of another class in the list are skipped).
    static QList<ovPin*> pinsOf(const ovMTBase* robot);
    // Whether a pin attribute read from a file may become a property: identifier-like names
    // only, never one of Qt's declared properties or its internal "_q_" names.
    static bool isAcceptedAttributeName(const QString& name);

public slots:
    void slotUpdateMT();
    void slotRemoveVImage(ovImage* image);
    void slotRemoveMeasurementTool(ovMTBase* tool);
    void slotRemoveMeasurementTools(QList<ovMTBase*> tools);

private:
    ovPinManager();
    void clearEditor();
    // The editor shows this robot: reload it so that it never keeps deleted pins.
    void refreshEditorFor(ovMTBase* robot);
    void readPinElement(const QDomElement& element, ovMTBase* robot);

    QPointer<ovMTBase> m_currentRobot;
};
