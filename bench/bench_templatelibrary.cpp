// Opening a line's template library: 100 copies of the PCB tutorial's template (its robots and its
// 1400 x 1000 picture) listed as the library lists them now, each read when it is first used,
// next to reading every one of them whole as the library did before. The counter is what each
// template adds to the resident memory once the library is open.
#include "base/ovSettings.h"
#include "benchIsolatedMain.h"
#include "board/pcb/ovRobotFactory.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <memory>

namespace {
constexpr int kTemplates = 100;

class Peers : public ovCore_ImageManagerPeers
{
public:
    int execDialog(QDialog*) override { return 0; }
    void warningBox(const QString&, const QString&) override {}
};

struct Fixture
{
    QTemporaryDir folder;
    QStringList files;
    bool ready = false;

    Fixture()
    {
        ovCore_ImageManager::instance()->setPeers(new Peers);
        ovRobotFactory::instance();
        // Room for every template read whole (the guard would refuse the later ones).
        ovSettings::instance()->setValue(QStringLiteral("OVSETTING_MemoryGuardKB"), 6000000);
        const QDir tutorial(QCoreApplication::applicationDirPath() + QStringLiteral("/tutorials/pcb"));
        const QString xml = folder.filePath(QStringLiteral("shared.xml.bytes"));
        const QString bmp = folder.filePath(QStringLiteral("shared.bmp.bytes"));
        if (!QFile::copy(tutorial.filePath(QStringLiteral("PCB_Tutorial.xml")), xml) ||
            !QFile::copy(tutorial.filePath(QStringLiteral("PCB_Tutorial.bmp")), bmp))
            return;
        // Files of their own names sharing their bytes on the disk.
        for (int i = 0; i < kTemplates; ++i)
        {
            const QString base = folder.filePath(QStringLiteral("Line_%1").arg(i));
            if (::link(QFile::encodeName(xml).constData(),
                       QFile::encodeName(base + QStringLiteral(".xml")).constData()) ||
                ::link(QFile::encodeName(bmp).constData(),
                       QFile::encodeName(base + QStringLiteral(".bmp")).constData()))
                return;
            files << base + QStringLiteral(".xml");
        }
        ready = true;
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

template <class Open> void openLibrary(benchmark::State& state, Open open)
{
    Fixture& f = fixture();
    if (!f.ready)
    {
        state.SkipWithError("no tutorial template beside the program");
        return;
    }
    ovCore_ImageManager* m = ovCore_ImageManager::instance();
    double grownKiB = 0.0;
    for (auto _ : state)
    {
        const int before = ovMemoryManager::processMemoryKB();
        int opened = 0;
        for (const QString& file : qAsConst(f.files))
            opened += open(m, file) ? 1 : 0;
        // The largest growth: the allocator may keep what an earlier round freed.
        grownKiB = std::max(grownKiB, double(ovMemoryManager::processMemoryKB() - before) / kTemplates);
        if (opened != kTemplates)
            state.SkipWithError("a template was not opened");
        state.PauseTiming();
        m->clearAllTemplates();
        state.ResumeTiming();
    }
    state.counters["KiB_per_template"] = grownKiB;
    state.counters["templates"] = kTemplates;
}

// Listed: the file's head and the picture's header; robots and pixels wait for the first use.
void BM_OpenLibrary_Ours(benchmark::State& state)
{
    openLibrary(state, [](ovCore_ImageManager* m, const QString& file) { return m->listTemplate(file) != nullptr; });
}

// Read whole, robots, pixels and picture, as every template was read before.
void BM_OpenLibrary_Reference(benchmark::State& state)
{
    openLibrary(state, [](ovCore_ImageManager* m, const QString& file) { return m->loadTemplate(file) != nullptr; });
}

BENCHMARK(BM_OpenLibrary_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenLibrary_Reference)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
