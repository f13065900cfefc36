// The template the board benchmarks judge against: alignment settled, a BGA robot over the
// layout's ball grid and a rectangle robot on each land, each robot inspected once on the
// template so that its reference values are set.
#pragma once

#include "board/chiptools/ovb_Rect.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_BGA.h"
#include "core/ovCore_AlignmentSettings.h"
#include "image/ovImage.h"

#include "../tests/pcb/pcbTestBoard.h"

namespace benchBoard {

// Intensity-based alignment (x4), without edges, hybrid search or a score limit of its own.
inline void setAlignment(ovImage* t, bool largeAngle)
{
    using namespace ovAlignmentKeys;
    t->setProperty(Defined, true);
    t->setProperty(UseAlignment, true);
    t->setProperty(Algorithm, 1);
    t->setProperty(LargeAngle, largeAngle);
    t->setProperty(Speed, QStringLiteral("x4"));
    t->setProperty(MaxScore, 1000);
    t->setProperty(Hybrid, false);
    t->setProperty(UseEdge, false);
}

inline void addTool(ovImage* templ, ovMTBase* tool)
{
    tool->setImage(templ);
    templ->measurementTools().append(tool);
}

inline void addBgaAndLands(ovImage* templ, const pcbTest::Layout& layout)
{
    const cv::Rect b = layout.bgaRobotRect();
    auto* bga = static_cast<ovb_BGA*>(ovRobotFactory::instance()->createRobot(RobotBGA));
    ovRobotFactory::applyDefaultsOnce(bga);
    bga->setRect(b.x, b.y, b.width, b.height, false);
    addTool(templ, bga);
    bga->createPins();
    ovbInspection::instance()->inspectRobot(bga, false);
    for (const cv::Rect& land : layout.lands)
    {
        const cv::Rect r = pcbTest::Layout::landRobotRect(land);
        auto* rect = static_cast<ovb_Rect*>(ovRobotFactory::instance()->createRobot(RobotRect));
        ovRobotFactory::applyDefaultsOnce(rect);
        rect->setRect(r.x, r.y, r.width, r.height, false);
        addTool(templ, rect);
        ovbInspection::instance()->inspectRobot(rect, false);
    }
}

} // namespace benchBoard
