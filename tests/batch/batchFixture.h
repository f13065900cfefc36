// A folder of board pictures for the batch tool: a template (a BGA and named land robots,
// references learnt) open in the image manager, its source picture and XML beside the boards,
// and boards written as PNG files, some with a land left out.
#pragma once

#include "ovTestSupport.h"

#include "../pcb/pcbTestBoard.h"

#include "board/chiptools/ovb_Rect.h"
#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_BGA.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"

#include <QDir>
#include <QFile>

#include <opencv2/imgcodecs.hpp>

namespace batchTest {
inline void place(ovMTBase* tool, ovImage* image)
{
    tool->setImage(image);
    image->measurementTools().append(tool);
}

// Robot names: the BGA "U1", the lands "R1", "R2", "R2" (a twin) and one without a name.
inline ovImage* makeTemplate(const pcbTest::Layout& l, const QString& name)
{
    using namespace ovAlignmentKeys;
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    auto* t = new ovImage(pcbTest::templateView(l), name);
    m->registerTemplate(t);
    t->setProperty(Defined, true);
    t->setProperty(UseAlignment, true);
    t->setProperty(Algorithm, 1);
    t->setProperty(LargeAngle, false);
    t->setProperty(Speed, QStringLiteral("x2"));
    t->setProperty(MaxScore, 1000);
    t->setProperty(Hybrid, false);
    t->setProperty(UseEdge, false);
    const cv::Rect b = l.bgaRobotRect();
    auto* bga = static_cast<ovb_BGA*>(ovRobotFactory::instance()->createRobot(RobotBGA));
    ovRobotFactory::applyDefaultsOnce(bga);
    bga->setRect(b.x, b.y, b.width, b.height, false);
    place(bga, t);
    bga->setName(QStringLiteral("U1"));
    bga->setId(1);
    bga->createPins();
    if (!ovbInspection::instance()->inspectRobot(bga, false))
        qWarning("the template's BGA was not inspected");
    const QStringList names{QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R2"), QString()};
    for (size_t i = 0; i < l.lands.size(); ++i)
    {
        const cv::Rect r = pcbTest::Layout::landRobotRect(l.lands[i]);
        auto* rect = static_cast<ovb_Rect*>(ovRobotFactory::instance()->createRobot(RobotRect));
        ovRobotFactory::applyDefaultsOnce(rect);
        rect->setRect(r.x, r.y, r.width, r.height, false);
        place(rect, t);
        rect->setId(int(i) + 2);
        rect->setName(names.value(int(i)));
        if (!ovbInspection::instance()->inspectRobot(rect, false))
            qWarning("a template land was not inspected");
    }
    return t;
}

// Writes board i of the folder: turned a little, lands `missing` left out.
inline bool writeBoard(const QString& path, pcbTest::Layout l, std::vector<int> missing, double degrees)
{
    l.missingLands = std::move(missing);
    return cv::imwrite(QFile::encodeName(path).toStdString(), pcbTest::boardView(l, degrees, cv::Point2d(4.0, -3.0)));
}
} // namespace batchTest
