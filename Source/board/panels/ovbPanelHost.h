// What a robot parameter panel needs of the dock that hosts it: the robots and tools the user
// selected, the one-robot inspection with the dock's failure rule, the write-back of edited tools
// into their template and the redraw of the dock's inspection preview. The dock lives in a higher
// layer and implements this.
#pragma once

#include <QList>

class ovbRobot;
class ovMTBase;

class ovbPanelHost
{
public:
    virtual ~ovbPanelHost() = default;

    virtual QList<ovbRobot*> selectedRobots() const = 0;
    virtual QList<ovMTBase*> selectedTools() const = 0;
    virtual bool inspectRobot(ovbRobot* robot, bool force) = 0;
    // The tools changed by a panel edit are written back into the template they belong to (only
    // while a template is edited; nothing otherwise).
    virtual void saveEditedTools(const QList<ovMTBase*>& tools) = 0;
    virtual void refreshInspectionImage() = 0;
};
