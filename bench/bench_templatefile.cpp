// Reading a large template: 2,555 drawn tools of every kind and 5 BGA robots with 1,000 pins
// each (2,560 tools, the most an image takes), next to parsing the same file with
// QXmlStreamReader alone; and the update of one tool's element in that file, next to reading
// and saving the file's bytes unchanged.
#include "benchIsolatedMain.h"
#include "board/engine/ovPin.h"
#include "board/pcb/ovRobotFactory.h"
#include "board/pintools/ovb_BGA.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "core/ovCore_MTFactory.h"
#include "base/ovUserDatabase.h"
#include "image/ovImage.h"
#include "mtbase/ovMTBase.h"
#include "base/ovSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>
#include <opencv2/imgproc.hpp>

#include <memory>

namespace {
constexpr int kRobots = 5;
constexpr int kBallRows = 25;
constexpr int kBallCols = 40; // 1,000 balls under each robot
constexpr int kPitch = 16;
constexpr int kRadius = 5;
// Derived from the factory's limit, so drawn tools and robots together fill an image exactly:
// 2,555 + 5 = 2,560. BM_TemplateRead_Ours checks for that full count.
constexpr int kDrawnTools = ovCore_MTFactory::kMaxToolsPerImage - kRobots;

// Answers every dialog with 0 and drops warnings, so the run never waits for a user.
class Peers : public ovCore_ImageManagerPeers
{
public:
    int execDialog(QDialog*) override { return 0; }
    void warningBox(const QString&, const QString&) override {}
};

// Draws dark discs on a lighter ground, one in the middle of each 16-pixel cell, with a margin of
// one cell all round. The picture is 672 x 432, and the first centre lies at 16 + 8 = 24 in both
// directions. The robots' rectangle in Fixture relies on this margin.
cv::Mat board()
{
    cv::Mat image(kBallRows * kPitch + 2 * kPitch, kBallCols * kPitch + 2 * kPitch, CV_8UC1, cv::Scalar(190));
    for (int r = 0; r < kBallRows; ++r)
        for (int c = 0; c < kBallCols; ++c)
            cv::circle(image, cv::Point(kPitch + kPitch / 2 + c * kPitch, kPitch + kPitch / 2 + r * kPitch), kRadius,
                       cv::Scalar(60), cv::FILLED);
    return image;
}

// Builds the template once for all benchmarks: log in, fill an image with tools, write it to the
// template folder, then read it back for the updates. The image it is built from lives only as
// long as the constructor.
struct Fixture
{
    QString folder;
    QString path;
    // Counted on the robots before the file is written, not on what is read back.
    int pins = 0;
    std::unique_ptr<ovImage> loaded; // the template as the library holds it, for the updates
    // Points at a tool held by loaded, so it must not be used after loaded is gone. Stays null
    // when the template could not be read.
    ovMTBase* updated = nullptr;

    Fixture()
    {
        ovCore_ImageManager* m = ovCore_ImageManager::instance();
        m->setPeers(new Peers);
        ovUserDatabase::setHashIterations(1000);
        {
            // The inner scope ends the QSettings object, which writes the hash out before logIn
            // needs it. The hash uses the same 1000 iterations as set above.
            QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVI"),
                            QStringLiteral("ORVI_UserDatabase"));
            store.setValue(QStringLiteral("password_hash"),
                           ovUserDatabase::hashPassword(QStringLiteral("bench-pass"), 1000));
        }
        ovUserDatabase::instance()->logIn(QStringLiteral("bench-pass"));

        folder = ovSettings::instance()->templateDir();
        QDir().mkpath(folder);
        ovImage image(board(), QStringLiteral("bench.png"));
        image.markAsTemplate();
        // Every drawn tool type in turn, spread over the picture.
        QList<int> types;
        // Tries each id and keeps those the factory can make, so gaps in the numbering do no harm.
        for (int id = 1; id <= 31; ++id)
        {
            if (ovMTBase* probe = ovCore_MTFactory::instance()->create(id))
            {
                delete probe;
                types << id;
            }
        }
        for (int i = 0; i < kDrawnTools; ++i)
        {
            ovMTBase* tool = m->createMeasurementTool(&image, types.at(i % types.size()));
            if (!tool)
                break;
            // x stays within 20 to 619 and y within 20 to 399, inside the picture. Tool 100 lands
            // at x = 20 + 700 % 600 = 120, y = 20 + 1300 % 380 = 180. The pair repeats only after
            // 11,400 tools, so no two drawn tools start at the same point.
            tool->setupAt(QPointF(20 + (i * 7) % 600, 20 + (i * 13) % 380));
            tool->setFinished();
        }
        // The ball grid without its margin: 640 x 400 from (16, 16). All robots share it, so each
        // covers the same 1,000 balls.
        const QRectF rect(kPitch, kPitch, kBallCols * kPitch, kBallRows * kPitch);
        for (int k = 0; k < kRobots; ++k)
        {
            auto* robot = static_cast<ovb_BGA*>(ovRobotFactory::instance()->createRobot(RobotBGA));
            ovRobotFactory::applyDefaultsOnce(robot);
            robot->setRect(rect.x(), rect.y(), rect.width(), rect.height(), false);
            robot->setImage(&image);
            image.measurementTools().append(robot);
            robot->createPins();
            pins += robot->pinList().size();
        }
        m->writeTemplateFile(&image, folder, QStringLiteral("bench"), true);
        path = folder + QStringLiteral("/bench.xml");

        loaded.reset(m->readTemplateFile(path));
        if (loaded)
        {
            loaded->markAsTemplate();
            updated = loaded->measurementTools().value(kDrawnTools / 2);
        }
    }
};

// The first call builds the fixture; each benchmark calls this ahead of its loop to keep the setup
// out of the timing. The object is never deleted, so no destructor runs at program exit.
Fixture& fixture()
{
    static Fixture* f = new Fixture;
    return *f;
}

void BM_TemplateRead_Ours(benchmark::State& state)
{
    Fixture& f = fixture();
    int tools = 0;
    for (auto _ : state)
    {
        // The image is freed at the end of each pass, so its destruction counts in the time too.
        std::unique_ptr<ovImage> image(ovCore_ImageManager::instance()->readTemplateFile(f.path));
        tools = image ? image->measurementTools().size() : 0;
        benchmark::DoNotOptimize(tools);
    }
    // Expects 2,560 tools from the last pass and 5 x 25 x 40 = 5,000 pins from the setup; a
    // partial template would give a time that means nothing.
    if (tools != ovCore_MTFactory::kMaxToolsPerImage || f.pins != kRobots * kBallRows * kBallCols)
        state.SkipWithError("the template did not read whole");
    state.counters["tools"] = tools;
    state.counters["pins"] = f.pins;
    state.counters["MB"] = double(QFileInfo(f.path).size()) / 1e6;
}

void BM_TemplateRead_Reference(benchmark::State& state)
{
    Fixture& f = fixture();
    qint64 attributes = 0;
    for (auto _ : state)
    {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(file.readAll());
        attributes = 0;
        while (!reader.atEnd())
        {
            if (reader.readNext() != QXmlStreamReader::StartElement)
                continue;
            // Summing the value lengths makes the loop touch every attribute, as a real reader
            // must.
            for (const QXmlStreamAttribute& a : reader.attributes())
                attributes += a.value().size();
        }
        benchmark::DoNotOptimize(attributes);
    }
    state.counters["MB"] = double(QFileInfo(f.path).size()) / 1e6;
}

void BM_TemplateUpdate_Ours(benchmark::State& state)
{
    Fixture& f = fixture();
    if (!f.updated)
    {
        state.SkipWithError("no template");
        return;
    }
    for (auto _ : state)
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(f.updated);
}

// What any rewrite of the file costs at least: reading its bytes and saving them again
// through QSaveFile.
void BM_TemplateUpdate_Reference(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString copy = f.folder + QStringLiteral("/copy.xml");
    for (auto _ : state)
    {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        QSaveFile out(copy);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        // commit also fails when the open or the write before it failed, so this one check covers
        // all three. The target is a separate file, which leaves the template itself untouched.
        if (!out.commit())
            state.SkipWithError("cannot write the copy");
    }
}

BENCHMARK(BM_TemplateRead_Ours)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TemplateRead_Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateUpdate_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TemplateUpdate_Reference)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
