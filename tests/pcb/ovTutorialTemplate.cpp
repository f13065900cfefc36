// Makes the template that the PCB INSPECTION tutorial ships, from the tutorial's clean sample
// board: a General (Rectangle) robot on each chip, a QFP robot on the leaded chip, a ring robot
// on the ring and a BGA robot on the ball grid, their references learnt on that board,
// alignment on. scripts/make_tutorials.sh runs it after it has
// drawn the boards; the files are kept in git.
//
//   ovTutorialTemplate <tutorial folder of the PCB tutorial>
#include "ovTestSupport.h"

#include "board/engine/ovbInspection.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_BGA.h"
#include "board/pintools/ovb_QFP.h"
#include "core/ovCore_AlignmentSettings.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "mtbase/ovMTPoint.h"

#include <QDir>
#include <QTextStream>

#include <opencv2/imgcodecs.hpp>

int main(int argc, char** argv)
{
    ovTest::prepareEnvironment();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc < 2)
    {
        err << "usage: ovTutorialTemplate <folder holding board_good.png>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const cv::Mat board =
        cv::imread(folder.filePath(QStringLiteral("board_good.png")).toStdString(), cv::IMREAD_GRAYSCALE);
    if (board.empty())
    {
        err << "no board_good.png in " << folder.absolutePath() << '\n';
        return 1;
    }
    // The name the tutorial lists give under "Template".
    const QString name = QStringLiteral("PCB_Tutorial");
    ovImage templ(board, name);
    templ.markAsTemplate();
    templ.setProperty(ovAlignmentKeys::Defined, true);
    templ.setProperty(ovAlignmentKeys::UseAlignment, true);
    templ.setProperty(ovAlignmentKeys::Algorithm, 1);
    templ.setProperty(ovAlignmentKeys::Speed, QStringLiteral("x2"));
    templ.setProperty(ovAlignmentKeys::MaxScore, 1000);
    int id = 0;
    bool inspected = true;
    auto add = [&](int type, const cv::Rect& r) {
        ovbRobot* robot = ovRobotFactory::instance()->createRobot(type);
        ovRobotFactory::applyDefaultsOnce(robot);
        robot->setRect(r.x, r.y, r.width, r.height, false);
        robot->setImage(&templ);
        robot->setId(++id);
        templ.measurementTools().append(robot);
        return robot;
    };
    // The chips as scripts/make_tutorials.sh draws them, with a margin of 12 pixels.
    for (const cv::Rect& chip : {cv::Rect(560, 200, 80, 40), cv::Rect(560, 300, 80, 40), cv::Rect(700, 200, 80, 40)})
    {
        ovbRobot* rect = add(RobotRect, cv::Rect(chip.x - 12, chip.y - 12, chip.width + 24, chip.height + 24));
        inspected = ovbInspection::instance()->inspectRobot(rect, false) && inspected;
    }
    // The QFP round its body and leads, the leads found by its own segmentation.
    auto* qfp = static_cast<ovb_QFP*>(add(RobotQFP, cv::Rect(138, 146, 324, 268)));
    qfp->segment();
    inspected = qfp->leads.size() == 8 && ovbInspection::instance()->inspectRobot(qfp, false) && inspected;
    // The ring round its solder (outer radius 60, hole radius 30, centre 1000, 300), its inner
    // ellipse a third inside the outer one as drawing by hand places it.
    ovbRobot* ring = add(RobotRing, cv::Rect(932, 232, 136, 136));
    const QList<ovMTPoint*> handles = ring->points();
    const double third = 136.0 / 3.0;
    const QPointF inner[4] = {{932 + third, 232 + third},
                              {1068 - third, 232 + third},
                              {1068 - third, 368 - third},
                              {932 + third, 368 - third}};
    for (int i = 0; i < 4 && 4 + i < handles.size(); ++i)
        handles.at(4 + i)->setPos(inner[i]);
    inspected = ovbInspection::instance()->inspectRobot(ring, false) && inspected;
    // The ball grid: 7 x 5 balls of radius 26, 80 pixels apart, from (600, 560).
    auto* bga = static_cast<ovb_BGA*>(add(RobotBGA, cv::Rect(560, 520, 560, 400)));
    bga->createPins();
    inspected = ovbInspection::instance()->inspectRobot(bga, false) && inspected;
    const bool written = ovCore_ImageManager::instance()->writeTemplateFile(&templ, folder.absolutePath(), name, true);
    qDeleteAll(templ.measurementTools());
    templ.measurementTools().clear();
    if (!inspected || !written)
    {
        err << (written ? "a robot was not inspected\n" : "the template was not written\n");
        return 1;
    }
    QTextStream(stdout) << "wrote " << folder.filePath(name + QStringLiteral(".xml")) << '\n';
    return 0;
}
