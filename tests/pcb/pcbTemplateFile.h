// A template file of the small synthetic board for tests that run the real program: a BGA and
// one land robot per land, their references learnt on the template view, alignment on.
#pragma once

#include "pcbTestBoard.h"

#include "board/chiptools/ovb_Rect.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_BGA.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"

namespace pcbTest {
// Writes the template `name` of layout `l` into `folder`; false when a robot was not inspected
// or the file was not written. A `maxScore` no registration can meet makes every board an
// alignment error.
inline bool writeTemplateFile(const Layout& l, const QString& folder, const QString& name, int maxScore = 1000)
{
    ovImage templ(templateView(l), name);
    templ.markAsTemplate();
    templ.setProperty(ovAlignmentKeys::Defined, true);
    templ.setProperty(ovAlignmentKeys::UseAlignment, true);
    templ.setProperty(ovAlignmentKeys::Algorithm, 1);
    templ.setProperty(ovAlignmentKeys::Speed, QStringLiteral("x2"));
    templ.setProperty(ovAlignmentKeys::MaxScore, maxScore);
    int id = 0;
    bool inspected = true;
    auto add = [&](ovbRobot* robot, const cv::Rect& r) {
        ovRobotFactory::applyDefaultsOnce(robot);
        robot->setRect(r.x, r.y, r.width, r.height, false);
        robot->setImage(&templ);
        robot->setId(++id);
        templ.measurementTools().append(robot);
    };
    auto* bga = static_cast<ovb_BGA*>(ovRobotFactory::instance()->createRobot(RobotBGA));
    add(bga, l.bgaRobotRect());
    bga->createPins();
    inspected = ovbInspection::instance()->inspectRobot(bga, false) && inspected;
    for (const cv::Rect& land : l.lands)
    {
        ovbRobot* rect = ovRobotFactory::instance()->createRobot(RobotRect);
        add(rect, Layout::landRobotRect(land));
        inspected = ovbInspection::instance()->inspectRobot(rect, false) && inspected;
    }
    const bool written = ovCore_ImageManager::instance()->writeTemplateFile(&templ, folder, name, true);
    qDeleteAll(templ.measurementTools());
    templ.measurementTools().clear();
    return inspected && written;
}
} // namespace pcbTest
