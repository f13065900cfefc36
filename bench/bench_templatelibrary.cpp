// Opening a line's template library: 100 copies of the PCB tutorial's template (its robots and its
// 1400 x 1000 picture) listed as the library lists them now, each read when it is first used,
// next to reading every one of them whole as the library did before. The counter is what each
// template adds to the resident memory once the library is open.
//
// A line's day with a library of 1,000 templates (BM_LineOfTemplates): the real ORVI started on
// its own home, every template used twice by "Add Image With Template" (101) with the board
// removed by "Remove Image" (102) after each, half of the templates with an alignment script. The
// counters are ORVI's resident memory after every 50 templates (its curve), its peak, the guard,
// the answers that were not right, and whether an 8000 x 8000 16-bit picture still opens at the
// end.
#include "base/ovSettings.h"
#include "benchIsolatedMain.h"
#include "board/pcb/ovRobotFactory.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_ImageManagerPeers.h"
#include "image/ovImage.h"
#include "image/ovMemoryManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include "ovRemoteLine.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>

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

// --- a line's day with 1,000 templates, in the real program

// ORVI_BENCH_TEMPLATES runs a shorter day (a first look), ORVI_BENCH_WRAPPER starts ORVI under a
// tool (heaptrack, to see where its memory goes). ORVI starts itself again once to bound the
// picture decoders unless OPENCV_IO_MAX_IMAGE_PIXELS, _WIDTH and _HEIGHT are set at or below its
// bounds (221866666, 1048576, 1048576 with the default guard): set them under a wrapper, or the
// wrapper sees only the first start.
const int kLineTemplates =
    qEnvironmentVariableIsSet("ORVI_BENCH_TEMPLATES") ? qEnvironmentVariableIntValue("ORVI_BENCH_TEMPLATES") : 1000;
constexpr int kCurveStep = 50;

// "VmRSS" or "VmHWM" of a process in KiB; -1 when it cannot be read.
long long processStatusKB(qint64 pid, const char* key)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The program itself when it runs under a wrapper (heaptrack starts it as a child of a shell).
qint64 programPid(qint64 pid, const QString& program)
{
    QList<qint64> pending{pid};
    while (!pending.isEmpty())
    {
        const qint64 next = pending.takeFirst();
        QFile comm(QStringLiteral("/proc/%1/comm").arg(next));
        if (comm.open(QIODevice::ReadOnly) &&
            comm.readAll().trimmed() == QFileInfo(program).fileName().left(15).toUtf8())
            return next;
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(next));
        if (children.open(QIODevice::ReadOnly))
            for (const QByteArray& child : children.readAll().simplified().split(' '))
                if (!child.isEmpty())
                    pending << child.toLongLong();
    }
    return pid;
}

QString lineTemplateName(int i)
{
    return QStringLiteral("Line_%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Every other template carries an alignment script.
bool scripted(int i)
{
    return i % 2 == 1;
}

void BM_LineOfTemplates(benchmark::State& state)
{
    const QString program = QStringLiteral(ORVI_BINARY);
    const QDir tutorial(QFileInfo(program).absolutePath() + QStringLiteral("/tutorials/pcb"));
    QTemporaryDir work;
    const QString home = work.filePath(QStringLiteral("home"));
    const QString folder = work.filePath(QStringLiteral("templates"));
    const QString boards = work.filePath(QStringLiteral("boards"));
    QDir().mkpath(home + QStringLiteral("/runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir().mkpath(folder);
    QDir().mkpath(boards);

    // Two kinds of template file (with and without a script), one picture, shared on the disk.
    QFile xmlFile(tutorial.filePath(QStringLiteral("PCB_Tutorial.xml")));
    if (!xmlFile.open(QIODevice::ReadOnly))
    {
        state.SkipWithError("no tutorial template beside the program");
        return;
    }
    const QByteArray plainXml = xmlFile.readAll();
    QByteArray scriptedXml = plainXml;
    scriptedXml.replace("<Template_Info ", "<Template_Info DPN_REM_Alignment_Script=\"Invert\" ");
    const QString plainBytes = folder + QStringLiteral("/plain.xml.bytes");
    const QString scriptedBytes = folder + QStringLiteral("/scripted.xml.bytes");
    const QString pictureBytes = folder + QStringLiteral("/picture.bmp.bytes");
    for (const auto& [path, bytes] : {std::make_pair(plainBytes, plainXml), std::make_pair(scriptedBytes, scriptedXml)})
    {
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        {
            state.SkipWithError("template files not written");
            return;
        }
    }
    if (!QFile::copy(tutorial.filePath(QStringLiteral("PCB_Tutorial.bmp")), pictureBytes))
    {
        state.SkipWithError("template picture not copied");
        return;
    }
    for (int i = 1; i <= kLineTemplates; ++i)
    {
        const QString base = QDir(folder).filePath(lineTemplateName(i));
        if (::link(QFile::encodeName(scripted(i) ? scriptedBytes : plainBytes).constData(),
                   QFile::encodeName(base + QStringLiteral(".xml")).constData()) ||
            ::link(QFile::encodeName(pictureBytes).constData(),
                   QFile::encodeName(base + QStringLiteral(".bmp")).constData()))
        {
            state.SkipWithError("template files not linked");
            return;
        }
    }
    const QString good = boards + QStringLiteral("/board_good.png");
    const QString bad = boards + QStringLiteral("/board_bad.png");
    const QString large = boards + QStringLiteral("/large16.png");
    cv::Mat largePixels(8000, 8000, CV_16UC1);
    cv::randu(largePixels, 0, 65535);
    if (!QFile::copy(tutorial.filePath(QStringLiteral("board_good.png")), good) ||
        !QFile::copy(tutorial.filePath(QStringLiteral("board_bad.png")), bad) ||
        !cv::imwrite(QFile::encodeName(large).toStdString(), largePixels, {cv::IMWRITE_PNG_COMPRESSION, 1}))
    {
        state.SkipWithError("boards not written");
        return;
    }
    largePixels.release();

    ovTest::RemoteLine line;
    if (!line.open())
    {
        state.SkipWithError("no ports for the line");
        return;
    }
    {
        QSettings store(home + QStringLiteral("/.config/KELM/ORVI.conf"), QSettings::IniFormat);
        store.setValue(QStringLiteral("setTemplateDirName"), folder);
        store.setValue(QStringLiteral("RemoteControl_ServerPort"), line.serverPort());
        store.setValue(QStringLiteral("RemoteControl_ReplyPort"), line.replyPort());
    }
    QProcess orvi;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    orvi.setProcessEnvironment(env);
    orvi.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    for (auto _ : state)
    {
        if (qEnvironmentVariableIsSet("ORVI_BENCH_WRAPPER"))
            orvi.start(qEnvironmentVariable("ORVI_BENCH_WRAPPER"), {program});
        else
            orvi.start(program, QStringList());
        if (!orvi.waitForStarted(60000))
        {
            state.SkipWithError("ORVI did not start");
            return;
        }
        const qint64 pid = orvi.processId();
        // Up once the whole library is listed.
        QElapsedTimer clock;
        clock.start();
        bool listed = false;
        while (!listed && clock.elapsed() < 600000 && orvi.state() == QProcess::Running)
        {
            const ovRemote::Reply names = line.request(ovRemote::GetAllTemplateNames, QString(), 5000);
            listed = names.result == 0 && names.text.count(QLatin1Char(';')) == kLineTemplates;
        }
        if (!listed)
        {
            state.SkipWithError("the library was not listed");
            return;
        }
        const long long guardKB = 1300000;
        // Under a wrapper the figures are the program's own.
        const qint64 measured = programPid(pid, program);
        const long long startKB = processStatusKB(measured, "VmRSS");
        std::vector<long long> curve{startKB};
        int wrong = 0;
        QString firstWrong;
        QString scriptedGood;
        QString scriptedBad;
        // What a scripted template judges the first time is what it judges the second time.
        for (int i = 1; i <= kLineTemplates && orvi.state() == QProcess::Running; ++i)
        {
            for (const QString& board : {good, bad})
            {
                const ovRemote::Reply reply = line.request(ovRemote::AddImageWithTemplate,
                                                           board + QLatin1Char(';') + lineTemplateName(i), 120000);
                // A scripted template judges the script's picture: what the first one answered is
                // what every scripted one answers.
                QString expected = board == good ? QStringLiteral("GOOD") : QStringLiteral("NG");
                const QString verdict = reply.text.section(QLatin1Char(';'), 1);
                if (scripted(i))
                {
                    QString& learnt = board == good ? scriptedGood : scriptedBad;
                    if (learnt.isEmpty() && reply.result == 0)
                        learnt = verdict;
                    expected = learnt;
                }
                if (reply.result != 0 || verdict != expected)
                {
                    if (!wrong++)
                        firstWrong = QStringLiteral("%1 with %2: %3 %4")
                                         .arg(QFileInfo(board).fileName(), lineTemplateName(i))
                                         .arg(reply.result)
                                         .arg(reply.text);
                }
                if (line.request(ovRemote::RemoveImage, QFileInfo(board).fileName(), 60000).result != 0)
                    ++wrong;
            }
            if (i % kCurveStep == 0)
            {
                curve.push_back(processStatusKB(measured, "VmRSS"));
                std::fprintf(stderr, "after %4d templates: resident %lld KiB (peak %lld KiB)\n", i, curve.back(),
                             processStatusKB(measured, "VmHWM"));
            }
        }
        const bool running = orvi.state() == QProcess::Running;
        const ovRemote::Reply opened = line.request(ovRemote::AddImage, large, 300000);
        const bool largeOpened = running && opened.result == 0 && !opened.text.isEmpty() &&
                                 line.request(ovRemote::ShowImage, QStringLiteral("large16.png"), 300000).result == 0;
        const long long peakKB = processStatusKB(measured, "VmHWM");
        state.counters["guard_KiB"] = double(guardKB);
        state.counters["peak_KiB"] = double(peakKB);
        state.counters["start_KiB"] = double(startKB);
        for (size_t k = 1; k < curve.size(); ++k)
            state.counters[QStringLiteral("rss_KiB_at_%1").arg(k * kCurveStep, 4, 10, QLatin1Char('0')).toStdString()] =
                double(curve[k]);
        state.counters["wrong_answers"] = wrong;
        state.counters["large_picture_opened"] = largeOpened ? 1 : 0;
        if (!firstWrong.isEmpty())
            std::fprintf(stderr, "first wrong answer: %s\n", qPrintable(firstWrong));
        orvi.terminate();
        if (!orvi.waitForFinished(60000))
            orvi.kill();
        orvi.waitForFinished(60000);
        if (!running)
            state.SkipWithError("ORVI ended during the run");
    }
}

BENCHMARK(BM_LineOfTemplates)->Unit(benchmark::kSecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
    return ovBenchIsolatedMain(argc, argv);
}
