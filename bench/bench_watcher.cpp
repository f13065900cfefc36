// The folder watcher's run: a folder holding 5,000 images receives 100 more in a burst; a
// stand-in for ORVI answers each request after 50 ms. Ours: from the burst until the last
// image is done (files noticed, left to settle, sent one at a time, each reply awaited).
// Reference: the same 100 requests sent in a plain loop, each after the previous reply.
#include "platform/ovRemoteProtocol.h"
#include "watcher/ovWatcherRun.h"
#include "watcher/ovWatcherUDP.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QTimer>
#include <QUdpSocket>

#include <benchmark/benchmark.h>

namespace {
constexpr int kExisting = 5000;
constexpr int kBurst = 100;
constexpr int kAnswerMs = 50;

// Binding to port 0 lets the system choose. The probe closes on return, which frees the port for
// the caller but does not reserve it; 0 means that binding failed.
quint16 freePort()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress(QHostAddress::LocalHost), 0) ? probe.localPort() : 0;
}

// Answers every request after 50 ms with a verdict.
class StandIn : public QObject
{
public:
    // Replies go to the given port, not to the one a request came from. Each has its own timer, so
    // waiting blocks nothing.
    explicit StandIn(quint16 replyPort) : m_replyPort(replyPort)
    {
        m_socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
            // Reads until nothing is pending, since readyRead is not emitted again while a
            // datagram lies unread.
            while (m_socket.hasPendingDatagrams())
            {
                ovRemote::Request r;
                // A datagram that does not decode is dropped without a reply.
                if (ovRemote::decodeRequest(m_socket.receiveDatagram().data(), &r) != ovRemote::RequestError::None)
                    continue;
                const QByteArray reply = ovRemote::encodeReply(r.id, 0, QStringLiteral("1;GOOD"));
                // The reply is captured by value because the lambda runs after this scope has
                // ended. A precise timer avoids the default type's tolerance of 5 %, 2.5 ms here.
                QTimer::singleShot(kAnswerMs, Qt::PreciseTimer, this, [this, reply] {
                    m_socket.writeDatagram(reply, QHostAddress::LocalHost, m_replyPort);
                });
            }
        });
    }
    quint16 port() const { return m_socket.localPort(); }

private:
    QUdpSocket m_socket;
    quint16 m_replyPort;
};

// Creates the old files on disk, but only the names of the burst, each mapped to template "T".
// Numbers are padded, as in old00007.png.
struct Folder
{
    QTemporaryDir dir;
    QHash<QString, QString> map;
    Folder()
    {
        for (int i = 0; i < kExisting; ++i)
        {
            QFile f(dir.filePath(QStringLiteral("old%1.png").arg(i, 5, 10, QLatin1Char('0'))));
            (void)f.open(QIODevice::WriteOnly);
            f.write("x");
        }
        for (int i = 0; i < kBurst; ++i)
            map.insert(QStringLiteral("new%1.png").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("T"));
    }
};

void BM_WatcherBurst_Ours(benchmark::State& state)
{
    // Static, because the library may call the function more than once and the 5,000 files need
    // writing only once.
    static Folder folder;
    const quint16 replyPort = freePort();
    StandIn server(replyPort);
    ovWatcherUDP client(nullptr, server.port(), replyPort);
    ovWatcherRun run(&client);
    // Both times are part of what is measured. The answers alone take 100 * 50 ms = 5 s a round,
    // so the watcher's own share is what exceeds that.
    run.setStableTime(200);
    run.setPollInterval(50);
    for (auto _ : state)
    {
        if (!run.start(folder.dir.path(), ovWatcherRun::Inspection, ovWatcherOptions(), folder.map))
            state.SkipWithError("no folder");
        int done = 0;
        QEventLoop loop;
        QObject::connect(&run, &ovWatcherRun::sigImageDone, &loop, [&] {
            if (++done == kBurst)
                loop.quit();
        });
        // The burst is written from inside the running loop; a quit() before exec() would have no
        // effect.
        QTimer::singleShot(0, &loop, [&] {
            for (auto it = folder.map.cbegin(); it != folder.map.cend(); ++it)
            {
                QFile f(folder.dir.filePath(it.key()));
                (void)f.open(QIODevice::WriteOnly);
                f.write(QByteArray(4096, 'b'));
            }
        });
        // Ends a round that stalls, which the count below then reports. The timer goes with the
        // local loop when a round finishes earlier.
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        loop.exec();
        if (done != kBurst)
            state.SkipWithError("not every image was handled");
        // Untimed: the run is stopped before its files go, and their removal makes the same names
        // new again for the next round.
        state.PauseTiming();
        run.stop();
        for (auto it = folder.map.cbegin(); it != folder.map.cend(); ++it)
            QFile::remove(folder.dir.filePath(it.key()));
        QObject::disconnect(&run, &ovWatcherRun::sigImageDone, &loop, nullptr);
        state.ResumeTiming();
    }
    // Inverting the rate gives seconds per image: 300 images in 15.9 s would show as 0.053.
    state.counters["time_per_image"] = benchmark::Counter(double(kBurst) * state.iterations(),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["images_per_s"] =
        benchmark::Counter(double(kBurst) * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_WatcherBurst_Reference(benchmark::State& state)
{
    static Folder folder;
    const quint16 replyPort = freePort();
    StandIn server(replyPort);
    QUdpSocket client;
    QUdpSocket replies;
    replies.bind(QHostAddress(QHostAddress::LocalHost), replyPort);
    quint16 id = 0;
    for (auto _ : state)
    {
        for (auto it = folder.map.cbegin(); it != folder.map.cend(); ++it)
        {
            id = ovRemote::nextRequestId(id);
            client.writeDatagram(
                ovRemote::encodeRequest(id, ovRemote::AddImageWithTemplate,
                                        ovRemote::encodePayload(folder.dir.filePath(it.key()) + QStringLiteral(";T"))),
                QHostAddress::LocalHost, server.port());
            // The stand-in answers from the event loop: run it until the reply is in.
            QEventLoop loop;
            // Connecting after the send misses nothing, as the socket's signal is only delivered
            // once the loop runs. After 5 s without a reply the next request is sent.
            QObject::connect(&replies, &QUdpSocket::readyRead, &loop, &QEventLoop::quit);
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            loop.exec();
            // Emptied so that readyRead is emitted for the next reply.
            while (replies.hasPendingDatagrams())
                replies.receiveDatagram();
        }
    }
    state.counters["time_per_image"] = benchmark::Counter(double(kBurst) * state.iterations(),
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["images_per_s"] =
        benchmark::Counter(double(kBurst) * state.iterations(), benchmark::Counter::kIsRate);
}
} // namespace

// Most of a round is spent waiting, which uses hardly any CPU time; real time makes the rates
// include it.
BENCHMARK(BM_WatcherBurst_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_WatcherBurst_Reference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv)
{
    // The sockets, timers and event loops of the benchmarks need the application object, so it is
    // created first.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
