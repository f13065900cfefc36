// The remote control's round trip: 1,000 "Get Version" requests answered by ORVI's server (sender
// check, task, reply) against the same datagrams echoed by a bare socket, both in one event loop,
// with the 50th and 99th percentile of a round trip. And the "Get ROI List" reply of a board of
// 2,000 robots against the size one datagram can carry.
#include "board/chiptools/ovb_Rect.h"
#include "board/pcb/ovRobotFactory.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "platform/ovLoopbackPeer.h"
#include "platform/ovRemoteProtocol.h"
#include "remote/VTask.h"
#include "remote/VUDPServer.h"
#include "base/ovSettings.h"

#include "benchQtMain.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <opencv2/imgcodecs.hpp>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kRoundTrips = 1000;

quint16 freePort()
{
    QUdpSocket probe;
    return probe.bind(QHostAddress(QHostAddress::LocalHost), 0) ? probe.localPort() : 0;
}

// Sends 1,000 requests one after another, each after the reply to the one before, and reports
// the percentiles of the round trips.
void roundTrips(benchmark::State& state, quint16 serverPort, QUdpSocket& replies)
{
    QUdpSocket client;
    std::vector<double> micros;
    micros.reserve(kRoundTrips);
    quint16 id = 0;
    for (auto _ : state)
    {
        micros.clear();
        for (int i = 0; i < kRoundTrips; ++i)
        {
            id = ovRemote::nextRequestId(id);
            QElapsedTimer clock;
            clock.start();
            client.writeDatagram(ovRemote::encodeRequest(id, ovRemote::GetVersion, QByteArray()),
                                 QHostAddress::LocalHost, serverPort);
            bool answered = false;
            while (!answered)
            {
                QCoreApplication::processEvents(QEventLoop::AllEvents);
                while (replies.hasPendingDatagrams())
                {
                    const QByteArray data = replies.receiveDatagram().data();
                    answered =
                        answered || (data.size() >= 10 && data.at(8) == char(id & 0xFF) && data.at(9) == char(id >> 8));
                }
                if (clock.elapsed() > 2000)
                {
                    state.SkipWithError("no reply within 2 s");
                    return;
                }
            }
            micros.push_back(clock.nsecsElapsed() / 1000.0);
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.SetItemsProcessed(state.iterations() * kRoundTrips);
}

void BM_UdpVersion_Ours(benchmark::State& state)
{
    QUdpSocket replies;
    replies.bind(QHostAddress(QHostAddress::LocalHost), 0);
    const quint16 serverPort = freePort();
    ovSettings::instance()->setValue(QStringLiteral("RemoteControl_ServerPort"), serverPort);
    ovSettings::instance()->setValue(QStringLiteral("RemoteControl_ReplyPort"), replies.localPort());
    VUDPServer server;
    if (!server.start())
    {
        state.SkipWithError("server port taken");
        return;
    }
    roundTrips(state, serverPort, replies);
}

void BM_UdpVersion_Reference(benchmark::State& state)
{
    QUdpSocket replies;
    replies.bind(QHostAddress(QHostAddress::LocalHost), 0);
    QUdpSocket echo;
    echo.bind(QHostAddress(QHostAddress::LocalHost), 0);
    QUdpSocket out;
    const quint16 replyPort = replies.localPort();
    QObject::connect(&echo, &QUdpSocket::readyRead, [&] {
        while (echo.hasPendingDatagrams())
            out.writeDatagram(echo.receiveDatagram().data(), QHostAddress::LocalHost, replyPort);
    });
    roundTrips(state, echo.localPort(), replies);
}

// The sender check alone: the kernel's direct answer, and its tables (which list every UDP
// socket of the machine).
void BM_UdpSenderCheck(benchmark::State& state)
{
    QUdpSocket sender;
    sender.bind(QHostAddress(QHostAddress::LocalHost), 0);
    // 0: the kernel's answer; 1: the tables only.
    const QString tables = state.range(0) ? QStringLiteral("/proc/net/.") : QStringLiteral("/proc/net");
    bool own = false;
    for (auto _ : state)
    {
        own = ovLoopbackPeer::isOwnLoopbackSender(QHostAddress(QHostAddress::LocalHost), sender.localPort(), ::getuid(),
                                                  ovRemote::kServerPort, tables);
        benchmark::DoNotOptimize(own);
    }
    if (!own)
        state.SkipWithError("own socket not recognised");
}

// The text of "Get ROI List" grows with the board; over one datagram it is answered as a failure
// instead of never arriving.
void BM_UdpRoiList2000(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("board2000.png"));
    cv::imwrite(QFile::encodeName(path).toStdString(), cv::Mat(400, 400, CV_8UC1, cv::Scalar(128)));
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    const QList<ovImage*> loaded = manager->importImageFiles({path});
    if (loaded.isEmpty())
    {
        state.SkipWithError("image not loaded");
        return;
    }
    ovImage* board = loaded.first();
    for (int i = 0; i < 2000; ++i)
    {
        ovbRobot* robot = ovRobotFactory::instance()->createRobot(RobotRect);
        robot->setRect(i % 40 * 10, i / 40 * 8, 8, 6, false);
        robot->setImage(board);
        robot->setId(i + 1);
        robot->setName(QStringLiteral("R%1").arg(i + 1));
        board->measurementTools().append(robot);
    }
    board->setInspected(true);
    ovRemote::Request request;
    request.id = 1;
    request.command = ovRemote::GetRoiList;
    request.payload = ovRemote::encodePayload(QStringLiteral("board2000.png"));
    request.length = request.payload.size();
    int replyBytes = 0;
    int result = 0;
    int textBytes = 0;
    for (auto _ : state)
    {
        VTask task(request);
        task.execute();
        replyBytes = task.reply().size();
        result = task.result();
        benchmark::DoNotOptimize(replyBytes);
    }
    // What the text would have been, measured by the same rule the server applies.
    for (ovMTBase* tool : board->measurementTools())
        if (auto* robot = dynamic_cast<ovbRobot*>(tool))
            textBytes += QStringLiteral("%1:%2:%3;").arg(tool->name(), tool->typeName(), robot->resultText()).size();
    state.counters["text_bytes"] = textBytes;
    state.counters["datagram_limit"] = ovRemote::kMaxDatagramSize;
    state.counters["reply_bytes"] = replyBytes;
    state.counters["result"] = result;
    manager->slotRemoveAllVImages();
}
} // namespace

BENCHMARK(BM_UdpVersion_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UdpVersion_Reference)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UdpSenderCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UdpRoiList2000)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    return ovBenchQtMain(argc, argv);
}
