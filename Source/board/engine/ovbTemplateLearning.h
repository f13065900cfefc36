// What a template's robots judge boards with is what the template file holds: a robot learns
// from the template's pixels where it lies, what it learnt reaches the file, and an inspection
// of a locked template changes none of it.
#pragma once

#include <QByteArray>
#include <QList>

class ovMTBase;
class ovbRobot;

namespace ovbTemplateLearning {
// The robot's element as a template file holds it, without what neither changes how it judges
// nor needs saving (result colours, evaluated mark, movable switch): equal forms judge alike.
QByteArray judgedForm(ovbRobot* robot);
// The robots among `tools` after a permitted change of where they lie or how large they are on
// a template: each learns its references from the pixels it now covers, and what it learnt
// reaches the template file, as after a drag. Tools of a locked template, tools that are no
// robots and robots of ordinary images are left alone.
void relearn(const QList<ovMTBase*>& tools);
// True while a robot's inspection is being finished on the GUI thread: a template update asked
// for then concerns what that robot learnt, which the run itself saves with the robot's
// element when, and only when, it changed.
bool isFinishingRun();
} // namespace ovbTemplateLearning
