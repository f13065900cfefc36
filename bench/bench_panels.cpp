// A spin box of the BGA panel held down for 20 steps with 5 BGA robots of 500 pins selected on a
// template: every step writes the limit into the robots and their pins, and the robots are
// re-inspected and the template file rewritten once the steps settle. The time is per step; the
// reference is one inspection of the same robots, what each step cost when every step
// re-inspected and saved.
#include "benchIsolatedMain.h"
#include "board/engine/ovPin.h"
#include "board/engine/ovbInspection.h"
#include "board/panels/ovbPanelHost.h"
#include "board/panels/ovbPara_BGA.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_BGA.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "base/ovUserDatabase.h"
#include "image/ovImage.h"
#include "base/ovSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <memory>

namespace {
constexpr int kRobots = 5;
constexpr int kBallRows = 20;
constexpr int kBallCols = 25; // 500 balls under each robot
// Centres lie 16 pixels apart and a ball of radius 5 is about 11 across, so neighbours stay
// separate with some 5 pixels of background between them.
constexpr int kPitch = 16;
constexpr int kRadius = 5;
constexpr int kSteps = 20;

// Answers for the user: dialogs return 0, the value of QDialog::Rejected, and warnings are
// dropped, so neither can halt the run waiting for a click.
class Peers : public ovCore_ImageManagerPeers
{
public:
    int execDialog(QDialog*) override { return 0; }
    void warningBox(const QString&, const QString&) override {}
};

// Stands in for the dock towards the panel. The selection is the fixed list the fixture fills, and
// inspections go to the real engine. Both robots and image must be set before the panel is used.
class Host : public ovbPanelHost
{
public:
    QList<ovbRobot*> robots;
    ovImage* image = nullptr;
    QList<ovbRobot*> selectedRobots() const override { return robots; }
    QList<ovMTBase*> selectedTools() const override { return {}; }
    bool inspectRobot(ovbRobot* robot, bool force) override
    {
        return ovbInspection::instance()->inspectRobot(robot, force);
    }
    // An empty list also takes the second branch and rewrites the whole file through image.
    void saveEditedTools(const QList<ovMTBase*>& tools) override
    {
        // As the dock does: one edited tool replaces its own element, several rewrite the file.
        if (tools.size() == 1)
            ovCore_ImageManager::instance()->slotUpdateTemplateFile(tools.first());
        else
            ovCore_ImageManager::instance()->slotUpdateTemplateFile(image);
    }
    void refreshInspectionImage() override {}
};

struct Fixture
{
    std::unique_ptr<ovImage> templ;
    Host host;
    ovbPara_BGA panel;
    QString path;
    int pins = 0;

    Fixture()
    {
        ovCore_ImageManager* m = ovCore_ImageManager::instance();
        m->setPeers(new Peers);
        ovUserDatabase::setHashIterations(1000);
        {
            // The inner scope matters: destroying the QSettings object writes the value to storage
            // before logIn() runs. The hash is made with the same iteration count that was set
            // above, so keep the two in step.
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVI"),
                            QStringLiteral("ORVI_UserDatabase"));
            store.setValue(QStringLiteral("password_hash"),
                           ovUserDatabase::hashPassword(QStringLiteral("bench-pass"), 1000));
        }
        ovUserDatabase::instance()->logIn(QStringLiteral("bench-pass"));
        const QString folder = ovSettings::instance()->templateDir();
        QDir().mkpath(folder);

        // Each robot takes 25 ball columns and 2 empty ones: 5 x 27 x 16 = 2160 pixels. The height
        // is 20 x 16 + 32 = 352, a margin of one pitch above and below.
        const int cols = kRobots * (kBallCols + 2) * kPitch;
        cv::Mat pixels(kBallRows * kPitch + 2 * kPitch, cols, CV_8UC1, cv::Scalar(190));
        // Balls sit in the middle of their cells. For robot 0 the centres run from x = 24 to 408,
        // inside the robot rectangle set below, which spans 16 to 416; robot 1 starts at 448.
        for (int k = 0; k < kRobots; ++k)
            for (int r = 0; r < kBallRows; ++r)
                for (int c = 0; c < kBallCols; ++c)
                    cv::circle(pixels,
                               cv::Point((k * (kBallCols + 2) + 1 + c) * kPitch + kPitch / 2,
                                         kPitch + kPitch / 2 + r * kPitch),
                               kRadius, cv::Scalar(60), cv::FILLED);
        templ = std::make_unique<ovImage>(pixels, QStringLiteral("panels"));
        templ->markAsTemplate();
        for (int k = 0; k < kRobots; ++k)
        {
            // The cast is unchecked and relies on the factory giving an ovb_BGA for RobotBGA.
            auto* robot = static_cast<ovb_BGA*>(ovRobotFactory::instance()->createRobot(RobotBGA));
            ovRobotFactory::applyDefaultsOnce(robot);
            robot->setRect((k * (kBallCols + 2) + 1) * kPitch, kPitch, kBallCols * kPitch, kBallRows * kPitch, false);
            robot->setImage(templ.get());
            templ->measurementTools().append(robot);
            // The pins are created once the robot has its rectangle, its image and its place in
            // the template's tool list.
            robot->createPins();
            pins += robot->pinList().size();
            host.robots.append(robot);
        }
        host.image = templ.get();
        m->writeTemplateFile(templ.get(), folder, QStringLiteral("panels"), true);
        path = QDir(folder).filePath(QStringLiteral("panels.xml"));
        panel.setDock(&host);
        panel.setSettleDelay(0);
        // The panel is given one robot, while the host hands out all five as the selection.
        panel.setRobot(host.robots.first());
    }
};

// Built on first use and shared by both benchmarks. It is never deleted, so no destructor of it
// runs at exit. The QApplication must exist before the first call because the panel holds widgets.
Fixture& fixture()
{
    static Fixture* f = new Fixture;
    return *f;
}

void BM_PanelBurst_Ours(benchmark::State& state)
{
    Fixture& f = fixture();
    // Found by object name; a rename in the panel must be repeated here, or findChild returns
    // null.
    auto* spin = f.panel.findChild<QSpinBox*>(QStringLiteral("spin_areaMin"));
    int value = 30;
    for (auto _ : state)
    {
        // Values run 31, 32 up to 199, then 0. Each differs from the one before, which matters
        // because QSpinBox signals only a changed value; this holds as long as its range covers
        // them.
        for (int step = 0; step < kSteps; ++step)
            spin->setValue(++value % 200);
        // Called once after the 20 steps and inside the timed loop, so the settling work is shared
        // out over those steps.
        f.panel.settle();
    }
    // Expects 5 x 20 x 25 = 2500 pins; with another number the run is reported as an error, since
    // its time would describe a different load.
    if (f.pins != kRobots * kBallRows * kBallCols)
        state.SkipWithError("the pins were not built");
    state.SetItemsProcessed(state.iterations() * kSteps);
    // The rate flag divides the steps by the elapsed time and the invert flag turns that round
    // into seconds per step: 200 steps in 4 s are 50 per second, shown as 0.02.
    state.counters["s_per_step"] = benchmark::Counter(double(state.iterations() * kSteps),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["file_MB"] = double(QFileInfo(f.path).size()) / 1e6;
    state.counters["pins"] = f.pins;
}

// One iteration is one pass over the five robots, so its time compares with s_per_step above, not
// with the iteration time of the burst, which covers 20 steps. Nothing is saved in this loop.
void BM_PanelBurst_Reference(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        for (ovbRobot* robot : f.host.robots)
            ovbInspection::instance()->inspectRobot(robot, false);
    state.counters["file_MB"] = double(QFileInfo(f.path).size()) / 1e6;
}

// In one process the burst runs first, and the reference then inspects the same robots with the
// limits the burst left in them.
BENCHMARK(BM_PanelBurst_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanelBurst_Reference)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
