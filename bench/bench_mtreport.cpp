// The measurement-tool dock while a tool is dragged on an image with 300 tools: every geometry
// change of the tool refreshes its row (ours) against rebuilding the whole table for it
// (reference, what a table without per-row updates has to do).
#include "benchIsolatedMain.h"

#include "core/ovCore_ImageManager.h"
#include "docks/ovDock_MTReport.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"

#include <QTableWidget>

namespace {
constexpr int kTools = 300;
constexpr int kRectangle = 4;

struct Scene
{
    ovImage* image = nullptr;
    ovDock_MTReport* dock = nullptr;
    QList<ovMTBase*> tools;

    Scene()
    {
        image = new ovImage(cv::Mat(2000, 2000, CV_8UC1, cv::Scalar(90)), QStringLiteral("bench.png"));
        ovCore_ImageManager::instance()->setProcessingImage(image);
        dock = new ovDock_MTReport;
        dock->show();
        for (int i = 0; i < kTools; ++i)
        {
            ovMTBase* tool = ovCore_ImageManager::instance()->createMeasurementTool(image, kRectangle);
            tool->addPoint(QPointF(5.0 * i, 10), 0x004);
            tool->addPoint(QPointF(5.0 * i + 40, 60), 0x004);
            tool->setFinished();
            tools << tool;
        }
    }
    ~Scene()
    {
        delete dock;
        ovCore_ImageManager::instance()->slotRemoveVImage(image);
    }
};

void BM_DragToolRow_Ours(benchmark::State& state)
{
    Scene scene;
    ovMTBase* moved = scene.tools.at(kTools / 2);
    double step = 1.0;
    for (auto _ : state)
    {
        moved->moveItemBy(step, 0);
        moved->notifyChanged();
        step = -step;
    }
    benchmark::DoNotOptimize(scene.dock->table()->rowCount());
}

void BM_DragToolRow_Reference(benchmark::State& state)
{
    Scene scene;
    ovMTBase* moved = scene.tools.at(kTools / 2);
    double step = 1.0;
    for (auto _ : state)
    {
        moved->moveItemBy(step, 0);
        scene.dock->slotUpdateTable();
        step = -step;
    }
    benchmark::DoNotOptimize(scene.dock->table()->rowCount());
}

BENCHMARK(BM_DragToolRow_Ours)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragToolRow_Reference)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
