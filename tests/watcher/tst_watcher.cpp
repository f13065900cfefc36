#include "ovFileSizeLimit.h"
#include "ovForeignSender.h"
#include "ovLogCatcher.h"
#include "ovTestSupport.h"
#include "ovTraceCatcher.h"

#include "base/ovSettingsReader.h"
#include "platform/ovIniFile.h"
#include "platform/ovRemoteProtocol.h"
#include "watcher/ovDirectoryWatcher.h"
#include "watcher/ovWatcherModels.h"
#include "watcher/ovWatcherRun.h"
#include "watcher/ovWatcherTableWidget.h"
#include "watcher/ovWatcherUDP.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QNetworkDatagram>
#include <QSettings>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextDocument>
#include <QTimer>
#include <QUdpSocket>

#include <functional>

#include <cstdio>

namespace {
// A free loopback UDP port: bound once and released.
quint16 freePort()
{
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

// Stands in for ORVI's server: records every request and answers it (after `delayMs`, or when
// released) to the reply port, unless it is switched off.
class StandInServer : public QObject
{
public:
    explicit StandInServer(quint16 replyPort) : m_replyPort(replyPort)
    {
        m_socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
            while (m_socket.hasPendingDatagrams())
            {
                const QNetworkDatagram d = m_socket.receiveDatagram();
                ovRemote::Request r;
                if (ovRemote::decodeRequest(d.data(), &r) != ovRemote::RequestError::None)
                    continue;
                const QString payload = ovRemote::decodePayload(r.payload);
                requests.append({r.command, payload});
                if (!answering)
                    continue;
                const quint16 result = resultOf ? resultOf(r.command, payload) : quint16(0);
                const QByteArray reply =
                    ovRemote::encodeReply(r.id, result, result == 0 && answer ? answer(r.command, payload) : QString());
                if (holding)
                {
                    held.append(reply);
                    continue;
                }
                QTimer::singleShot(delayMs, this, [this, reply] {
                    m_socket.writeDatagram(reply, QHostAddress::LocalHost, m_replyPort);
                });
            }
        });
    }
    quint16 port() const { return m_socket.localPort(); }
    void sendRaw(const QByteArray& bytes) { m_socket.writeDatagram(bytes, QHostAddress::LocalHost, m_replyPort); }
    // Sends the answers kept while `holding`, in the order of their requests, and answers at once
    // again.
    void release()
    {
        holding = false;
        for (const QByteArray& reply : qAsConst(held))
            sendRaw(reply);
        held.clear();
    }
    QStringList payloadsOf(quint16 command) const
    {
        QStringList out;
        for (const auto& r : requests)
            if (r.first == command)
                out << r.second;
        return out;
    }

    QList<QPair<quint16, QString>> requests;
    bool answering = true;
    int delayMs = 5;
    // Answers are kept until release(): a late answer at a moment the test chooses.
    bool holding = false;
    QList<QByteArray> held;
    std::function<QString(quint16, const QString&)> answer;
    std::function<quint16(quint16, const QString&)> resultOf;

private:
    QUdpSocket m_socket;
    quint16 m_replyPort;
};

QString fileNameOf(const QString& payload)
{
    return QFileInfo(payload.section(QLatin1Char(';'), 0, 0)).fileName();
}
} // namespace

class tst_watcher : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void modelsRoundTrip();
    void optionTextsAreNotCut();
    void modelsDefaultsForMissingKeys();
    void unparsableModelsFileIsKept();
    void namesWithSemicolonRefused_data();
    void namesWithSemicolonRefused();

    void goodVerdict_data();
    void goodVerdict();
    void repliesMatchedToTheirRequests();
    void floodOfForgedRepliesRefusedByTheirPort();

    void runHelpers();
    void growingFileInspectedOnceWhenComplete();
    void incompleteImagesAreRecognised_data();
    void incompleteImagesAreRecognised();
    void largeJpegWalkedInBoundedLooks();
    void slowShareRewritesAndRenamesThroughTheWindow();
    void exifJpegSentOnceWhenItsOwnEndIsWritten();
    void changedImageFollowsTheFileEventSteps();
    void burstEachInspectedOnce();
    void timeoutNeverReusesEarlierReply();
    void orviStoppedKeepsQueueAndResumes();
    void slowInspectionIsNotSentAgain();
    void unansweredImageGivenUpAfterFinalTimeout();
    void boardsRefusedForMemoryWaitForRoom_data();
    void boardsRefusedForMemoryWaitForRoom();
    void capturesAndReportFollowTheVerdict();
    void unlistedAndUnsafeNamesSkipped();
    void viewModeSendsCalibration();

    void newModelNamesAndTemplateDrop();
    void windowStartsAndStopsARun();
    void fullDiskKeepsTheRecentFolders();
    void renamesRefuseTakenAndUnsafeNames_data();
    void renamesRefuseTakenAndUnsafeNames();
    void typedCellsAreStored();
    void orviSettingsOnlyRead_data();
    void orviSettingsOnlyRead();
    void ownSettingsMended();
};

void tst_watcher::modelsRoundTrip()
{
    const QString path = ovTest::makeTempFolder() + QStringLiteral("/sub/models.dat");
    ovWatcherModels m;
    m.models[QStringLiteral("Board")].templates[QStringLiteral("T1")] = QStringList{"a.png", "b.bmp"};
    m.models[QStringLiteral("Board")].templates[QStringLiteral("Empty")] = QStringList();
    m.models[QStringLiteral("board")].calibration = 7; // another model: names are case-sensitive
    m.currentModel = QStringLiteral("Board");
    m.options.postProcImageCount = 3;
    m.options.reportFileSuffix = QStringLiteral("pdf");
    m.options.reportDirectory = QStringLiteral("rel");
    QVERIFY(m.save(path));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    QCOMPARE(root.value("DirectoryWatcher_reportDirectory").toString(), QDir::current().absoluteFilePath("rel"));

    ovWatcherModels back;
    QCOMPARE(back.load(path), ovWatcherModels::LoadResult::Loaded);
    QCOMPARE(back.models.keys(), (QStringList{"Board", "board"}));
    QCOMPARE(back.models["Board"].templates["T1"], (QStringList{"a.png", "b.bmp"}));
    QVERIFY(back.models["Board"].templates.contains("Empty"));
    QCOMPARE(back.models["board"].calibration, 1.0); // always stored as 1 / "Pixel"
    QCOMPARE(back.currentModel, QStringLiteral("Board"));
    QCOMPARE(back.options.postProcImageCount, 3);
    QCOMPARE(back.options.reportFileSuffix, QStringLiteral("pdf"));
}

void tst_watcher::modelsDefaultsForMissingKeys()
{
    const QString path = ovTest::makeTempFolder() + QStringLiteral("/models.dat");
    QVERIFY(ovTest::writeFile(
        path, R"({"ObjectModels":[{"ModelName":"A","TemplateImages":[{"Template":"T","Images":"x.png;;y.png"}]},)"
              R"({"ModelName":""},{"ModelName":"A","TemplateImages":[]}],"DirectoryWatcher_isAutoReport":null})"));
    ovWatcherModels m;
    QCOMPARE(m.load(path), ovWatcherModels::LoadResult::Loaded);
    QCOMPARE(m.models.size(), 1);
    QCOMPARE(m.models["A"].templates["T"], (QStringList{"x.png", "y.png"})); // the first "A" wins
    QVERIFY(m.options.isInspectionMode);
    QCOMPARE(m.options.reportFileSuffix, QStringLiteral("xls"));
    QCOMPARE(m.options.postProcImageCount, 100);
    QVERIFY(!m.options.isAutoReport);
}

void tst_watcher::unparsableModelsFileIsKept()
{
    const QString path = ovTest::makeTempFolder() + QStringLiteral("/models.dat");
    const QByteArray broken = R"({"ObjectModels":[{"ModelName":"Line 1")"; // cut off
    QVERIFY(ovTest::writeFile(path, broken));
    ovWatcherModels m;
    QCOMPARE(m.load(path), ovWatcherModels::LoadResult::Unparsable);
    QVERIFY(!m.backupPath().isEmpty());
    QFile backup(m.backupPath());
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), broken);

    // The window closing saves; what the user had survives in the backup.
    {
        ovDirectoryWatcher dialog(nullptr, path, freePort(), freePort());
        QVERIFY(dialog.statusLabel()->text().contains(QStringLiteral(".bak")));
    }
    QFile again(m.backupPath());
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), broken);

    // What cannot be read is never replaced (here a folder in the file's place; as root,
    // permissions would not stop the read).
    const QString blocked = ovTest::makeTempFolder() + QStringLiteral("/models.dat");
    QVERIFY(QDir().mkpath(blocked + QStringLiteral("/keep")));
    ovWatcherModels unreadable;
    QCOMPARE(unreadable.load(blocked), ovWatcherModels::LoadResult::Unreadable);
    QVERIFY(!unreadable.save(blocked));
    QVERIFY(QFileInfo(blocked + QStringLiteral("/keep")).isDir());
}

void tst_watcher::namesWithSemicolonRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "board 1.png" << true;
    QTest::newRow("unicode") << QString::fromUtf8("Platine_ü.png") << true;
    QTest::newRow("semicolon") << "a;T2.png" << false;
    QTest::newRow("newline") << "a\nb.png" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_watcher::namesWithSemicolonRefused()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(ovWatcherModels::isValidName(name), valid);
    // The drop table takes only what may travel in the list.
    const QString dropped = ovWatcherTableWidget::droppedNames({QUrl::fromLocalFile("/x/" + name)});
    if (name.endsWith(".png"))
        QCOMPARE(dropped.isEmpty(), !valid);
}

void tst_watcher::goodVerdict_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("good");
    QTest::newRow("101 good") << 101 << 0 << "3;GOOD" << true;
    QTest::newRow("101 good lower") << 101 << 0 << "3;good" << true;
    QTest::newRow("101 ng, id has 'good'") << 101 << 0 << "goodboard_3;NG" << false;
    QTest::newRow("101 error") << 101 << 2 << "3;GOOD" << false;
    QTest::newRow("301 whole text") << 301 << 0 << "GOOD" << true;
    QTest::newRow("203 ng") << 203 << 0 << "NG" << false;
    QTest::newRow("empty") << 101 << 0 << "" << false;
}

void tst_watcher::goodVerdict()
{
    QFETCH(int, command);
    QFETCH(int, result);
    QFETCH(QString, text);
    QFETCH(bool, good);
    QCOMPARE(ovWatcherUDP::isGoodReply(quint16(command), quint16(result), text), good);
}

void tst_watcher::repliesMatchedToTheirRequests()
{
    const quint16 replyPort = freePort();
    StandInServer server(replyPort);
    server.answering = false;
    ovWatcherUDP client(nullptr, server.port(), replyPort);
    QVERIFY(client.isReceiving());
    // A second reader cannot share the reply port.
    ovWatcherUDP intruder(nullptr, server.port(), replyPort);
    QVERIFY(!intruder.isReceiving());

    QSignalSpy replies(&client, &ovWatcherUDP::sigReply);
    const quint16 id = client.commandCode(QStringLiteral("Add Image With Template"), QStringLiteral("/a.png;T"));
    const quint16 second = client.commandCode(QStringLiteral("Remove All Image"), QString());
    QVERIFY(id != 0 && second != 0 && id != second);
    QCOMPARE(client.commandCode(QStringLiteral("Add Image With Template Loop"), QStringLiteral("x")), quint16(0));
    QTRY_COMPARE(server.requests.size(), 2);

    quint16 other = 1;
    while (other == id || other == second)
        ++other;
    server.sendRaw(QByteArray("ORVIORVI\x01", 9));                             // short
    server.sendRaw(ovRemote::encodeReply(other, 0, QStringLiteral("x;GOOD"))); // not ours
    {
        // Another program of this user with the right identifier: a forged verdict.
        const ForeignSender forger(ovRemote::encodeReply(id, 0, QStringLiteral("5;GOOD")), replyPort);
        QVERIFY(forger.pid > 0);
        QTest::qWait(300);
        QCOMPARE(replies.size(), 0);
    }
    server.sendRaw(ovRemote::encodeReply(id, 0, QStringLiteral("5;NG")));
    QTRY_COMPARE(replies.size(), 1);
    QCOMPARE(replies.at(0).at(0).value<quint16>(), id);
    QCOMPARE(replies.at(0).at(1).value<quint16>(), quint16(ovRemote::AddImageWithTemplate));
    QCOMPARE(replies.at(0).at(3).toString(), QStringLiteral("5;NG"));
    // Answered once: a repeat of that reply is no longer taken.
    server.sendRaw(ovRemote::encodeReply(id, 0, QStringLiteral("5;GOOD")));
    QTest::qWait(100);
    QCOMPARE(replies.size(), 1);
    QCOMPARE(client.outstandingRequests(), 1);

    // A script sends one request per well-formed line.
    server.requests.clear();
    client.commandCode(QStringLiteral("Script"), QStringLiteral("103,\n101,/p/a.png;T\nbad line\n1,a,b"));
    QTRY_COMPARE(server.requests.size(), 2);
    QCOMPARE(server.requests.at(1), qMakePair(quint16(101), QStringLiteral("/p/a.png;T")));
}

// Thousands of forged replies from a socket that is not ORVI's server port, one of them a GOOD
// verdict under the identifier of the open request. The sender here is a socket of the very process
// that holds the server socket, which no look into /proc tells from ORVI: only the port does. They
// are refused by their port and told as one count line per interval, not one line each; ORVI's own
// reply comes through.
void tst_watcher::floodOfForgedRepliesRefusedByTheirPort()
{
    const quint16 replyPort = freePort();
    StandInServer server(replyPort);
    server.answering = false;
    ovWatcherUDP client(nullptr, server.port(), replyPort);
    QSignalSpy replies(&client, &ovWatcherUDP::sigReply);
    const quint16 id = client.commandCode(QStringLiteral("Add Image With Template"), QStringLiteral("/a.png;T"));
    QTRY_COMPARE(server.requests.size(), 1);
    QUdpSocket forger;
    QVERIFY(forger.bind(QHostAddress(QHostAddress::LocalHost), 0));
    ovLogCatcher hub;
    int sent = 0;
    {
        const ovTraceCatcher trace;
        for (int batch = 0; batch < 30; ++batch)
        {
            for (int i = 0; i < 100; ++i, ++sent)
            {
                const quint16 forgedId = i == 0 ? id : quint16(id + 1 + i);
                forger.writeDatagram(ovRemote::encodeReply(forgedId, 0, QStringLiteral("5;GOOD")),
                                     QHostAddress::LocalHost, replyPort);
            }
            // Lets the client read them: the socket's buffer holds only a few hundred.
            QTest::qWait(5);
        }
        server.sendRaw(ovRemote::encodeReply(id, 0, QStringLiteral("5;NG")));
        QTRY_COMPARE(replies.size(), 1);
        QCOMPARE(replies.at(0).at(3).toString(), QStringLiteral("5;NG"));
        QVERIFY2(trace.lines().size() <= 2, qPrintable(QString::number(trace.lines().size())));
    }
    // The first refusal is told at once, the rest of the flood when the interval ends.
    auto refused = [&hub] { return hub.texts.filter(QStringLiteral("Replies refused: ")); };
    QTRY_COMPARE_WITH_TIMEOUT(refused().size(), 2, 30000);
    QVERIFY2(refused().at(0).startsWith(QStringLiteral("Replies refused: 1 ")), qPrintable(refused().at(0)));
    const int rest = refused().at(1).section(QLatin1Char(' '), 2, 2).toInt();
    QVERIFY2(rest >= 100 && rest + 1 <= sent, qPrintable(refused().at(1)));
    QCOMPARE(replies.size(), 1);
}

void tst_watcher::runHelpers()
{
    ovWatcherObjectModel model;
    model.templates["A"] = QStringList{"x.png", "y.png"};
    model.templates["B"] = QStringList{"x.png"};
    QStringList ambiguous;
    const QHash<QString, QString> map = ovWatcherRun::imageTemplateMap(model, &ambiguous);
    QCOMPARE(map.value("x.png"), QStringLiteral("B"));
    QCOMPARE(map.value("y.png"), QStringLiteral("A"));
    QCOMPARE(ambiguous, QStringList{"x.png"});

    ovWatcherOptions o;
    o.isImageSettings = false;
    QCOMPARE(ovWatcherRun::calibrationText(o), QStringLiteral("1;1;Pixel"));
    o.isImageSettings = true;
    o.calibrationSource = 1234567;
    o.calibrationTarget = 2.5;
    o.calibrationTargetUnit = "pixels";
    QCOMPARE(ovWatcherRun::calibrationText(o), QStringLiteral("1.23457e+06;2.5;pixels"));

    o.reportDirectory = "/r";
    o.reportFileName = "Line1";
    QCOMPARE(ovWatcherRun::reportPath(o, QDateTime(QDate(2018, 5, 23), QTime(2, 18, 55))),
             QStringLiteral("/r/Line120180523_021855.xls"));
    QCOMPARE(ovWatcherRun::capturePath("/c", "a.bmp", false), QStringLiteral("/c/NG_a.bmp.png"));
    QCOMPARE(ovWatcherRun::capturePath("/c", "a.bmp", true), QStringLiteral("/c/GOOD_a.bmp.png"));
}

namespace {
struct Rig
{
    quint16 replyPort = freePort();
    StandInServer server{replyPort};
    ovWatcherUDP client{nullptr, server.port(), replyPort};
    ovWatcherRun run{&client};
    QString folder = ovTest::makeTempFolder();
    QHash<QString, QString> map;
    Rig()
    {
        run.setStableTime(150);
        run.setPollInterval(30);
        run.setReplyTimeout(400);
        run.setRetryInterval(100);
        server.answer = [](quint16 command, const QString& payload) {
            if (command == ovRemote::AddImageWithTemplate)
                return QStringLiteral("1;") + (fileNameOf(payload).startsWith("ng") ? "NG" : "GOOD");
            return QString();
        };
    }
    QString path(const QString& name) const { return folder + "/" + name; }
    QStringList inspected() const
    {
        QStringList names;
        for (const QString& p : server.payloadsOf(ovRemote::AddImageWithTemplate))
            names << fileNameOf(p);
        return names;
    }
};
} // namespace

void tst_watcher::growingFileInspectedOnceWhenComplete()
{
    Rig rig;
    rig.map["board.png"] = "T";
    // Longer than any pause between the pieces below, however busy the machine: the watcher's
    // own scans run between them and must never find the file settled.
    rig.run.setStableTime(600000);
    QVERIFY(ovTest::writeFile(rig.path("old.png"), "x")); // there before the start: left alone
    QVERIFY(rig.run.start(rig.folder, ovWatcherRun::Inspection, ovWatcherOptions(), rig.map));
    QSignalSpy done(&rig.run, &ovWatcherRun::sigImageDone);

    // The machine writes the file in pieces, each within the settling time.
    QFile file(rig.path("board.png"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 6; ++i)
    {
        file.write(QByteArray(1000, 'a'));
        file.flush();
        rig.run.scan();
        QTest::qWait(60);
        QVERIFY(rig.inspected().isEmpty());
    }
    file.close();
    // The writer is done: the file settles once it has stayed unchanged for the settling time.
    rig.run.setStableTime(600);
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(rig.inspected(), QStringList{"board.png"});
    QCOMPARE(done.at(0).at(1).toString(), QStringLiteral("GOOD"));
    // Written again afterwards, it is another board under the same name: handed over once more,
    // once it has settled.
    QVERIFY(ovTest::writeFile(rig.path("board.png"), QByteArray(7000, 'b')));
    QTRY_COMPARE(done.size(), 2);
    QTest::qWait(400);
    QCOMPARE(rig.inspected(), (QStringList{"board.png", "board.png"}));
}

namespace {
// A real image file of the format, large enough to be written in pieces: white boards are good,
// black ones NG.
QByteArray imageBytes(const char* format, bool good)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(good ? Qt::white : Qt::black);
    // Noise away from the corner, so that the file does not shrink to a few bytes.
    quint32 seed = 7;
    for (int y = 40; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
        {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, qRgb(seed >> 24, (seed >> 16) & 0xff, (seed >> 8) & 0xff));
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
} // namespace

namespace {
// A JPEG as cameras write it: an Exif block right after the start marker holding a small JPEG of
// its own (the thumbnail), whose end marker therefore comes within the first bytes of the file.
// `exifEnd` receives where the Exif block ends.
QByteArray exifJpeg(bool good, int* exifEnd = nullptr)
{
    const QByteArray main = imageBytes("jpg", good);
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(good ? Qt::white : Qt::black);
    QByteArray thumbnail;
    QBuffer buffer(&thumbnail);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "jpg");
    QByteArray tiff("II*\0", 4);
    auto u16 = [&tiff](quint16 v) { tiff.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) {
        u16(quint16(v & 0xffff));
        u16(quint16(v >> 16));
    };
    u32(8);
    u16(0), u32(14); // the first directory: no entries, the thumbnail's directory next
    u16(2);
    u16(0x0201), u16(4), u32(1), u32(14 + 2 + 2 * 12 + 4); // where the thumbnail starts
    u16(0x0202), u16(4), u32(1), u32(quint32(thumbnail.size()));
    u32(0);
    tiff += thumbnail;
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((exif.size() + 2) >> 8)).append(char((exif.size() + 2) & 0xff));
    segment += exif;
    if (exifEnd)
        *exifEnd = 2 + segment.size();
    return main.left(2) + segment + main.mid(2);
}

QByteArray progressiveJpeg()
{
    QImage image = QImage::fromData(imageBytes("png", true));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    writer.setProgressiveScanWrite(true);
    writer.write(image);
    return bytes;
}

// Where each scan after the first one starts in a JPEG.
QList<int> laterScans(const QByteArray& jpeg)
{
    QList<int> starts;
    for (int i = jpeg.indexOf("\xff\xda"); i >= 0; i = jpeg.indexOf("\xff\xda", i + 2))
        starts << i;
    if (!starts.isEmpty())
        starts.removeFirst();
    return starts;
}
} // namespace

void tst_watcher::incompleteImagesAreRecognised_data()
{
    QTest::addColumn<QByteArray>("whole");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QList<int>>("moreCuts");
    for (const char* format : {"png", "jpg", "bmp"})
        QTest::newRow(format) << imageBytes(format, true) << QString::fromLatin1(format) << QList<int>{};
    // Cut just after the thumbnail, and a little later, when the thumbnail's end marker lies among
    // the last bytes written.
    int exifEnd = 0;
    const QByteArray exif = exifJpeg(true, &exifEnd);
    QTest::newRow("jpg with an Exif thumbnail")
        << exif << QStringLiteral("jpg") << QList<int>{exifEnd, exifEnd + 200, exifEnd + 2000};
    // Several scans: cut at the start of each later one, and just before the end marker.
    const QByteArray progressive = progressiveJpeg();
    QVERIFY(laterScans(progressive).size() >= 2);
    QTest::newRow("progressive jpg") << progressive << QStringLiteral("jpg")
                                     << laterScans(progressive) + QList<int>{int(progressive.size() - 2)};
    // Qt writes neither GIF nor (here) TIFF: small files made by hand.
    QTest::newRow("gif") << QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00"
                                       "\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                                       "D\x01\x00;",
                                       43)
                         << QStringLiteral("gif") << QList<int>{};
    // A TIFF with its one strip of 64 bytes before or after its directory.
    auto tiff = [](bool directoryFirst) {
        QByteArray bytes("II*\0", 4);
        const quint32 directory = directoryFirst ? 8 : 8 + 64;
        const quint32 strip = directoryFirst ? 8 + 2 + 3 * 12 + 4 : 8;
        auto u16 = [&bytes](quint16 v) { bytes.append(char(v & 0xff)).append(char(v >> 8)); };
        auto u32 = [&](quint32 v) {
            u16(quint16(v & 0xffff));
            u16(quint16(v >> 16));
        };
        u32(directory);
        const QByteArray pixels(64, '\x7f');
        if (!directoryFirst)
            bytes += pixels;
        u16(3);
        u16(256), u16(3), u32(1), u16(8), u16(0); // width 8
        u16(273), u16(4), u32(1), u32(strip);     // strip offsets
        u16(279), u16(4), u32(1), u32(64);        // strip sizes
        u32(0);
        if (directoryFirst)
            bytes += pixels;
        return bytes;
    };
    QTest::newRow("tif, directory last") << tiff(false) << QStringLiteral("tif") << QList<int>{};
    QTest::newRow("tif, directory first") << tiff(true) << QStringLiteral("tif") << QList<int>{};
}

void tst_watcher::incompleteImagesAreRecognised()
{
    QFETCH(QByteArray, whole);
    QFETCH(QString, suffix);
    QFETCH(QList<int>, moreCuts);
    const QString path = ovTest::makeTempFolder() + "/board." + suffix;
    QVERIFY(ovTest::writeFile(path, whole));
    QVERIFY(ovWatcherRun::looksComplete(path));
    for (const int cut : QList<int>{2, 3, int(whole.size() / 2), int(whole.size() - 1)} + moreCuts)
    {
        QVERIFY(ovTest::writeFile(path, whole.left(cut)));
        QVERIFY2(!ovWatcherRun::looksComplete(path), qPrintable(QString::number(cut)));
    }
    // What no format check knows is left to ORVI.
    QVERIFY(ovTest::writeFile(path, "x"));
    QVERIFY(ovWatcherRun::looksComplete(path));
}

// A JPEG still being written is walked through a bounded number of bytes per look, going on where
// the last look stopped; only the bytes added since are read once it grows.
void tst_watcher::largeJpegWalkedInBoundedLooks()
{
    const QString path = ovTest::makeTempFolder() + "/large.jpg";
    // A start marker, a scan header of one component, and 20 MiB of scan data.
    QByteArray head("\xff\xd8\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00", 12);
    QVERIFY(ovTest::writeFile(path, head + QByteArray(20 << 20, '\x5a')));
    const qint64 budget = qint64(4) << 20;
    ovWatcherRun::JpegWalk walk;
    QList<ovWatcherRun::Completeness> looks;
    for (int i = 0; i < 10 && (looks.isEmpty() || looks.last() == ovWatcherRun::Completeness::Undecided); ++i)
    {
        const qint64 before = walk.offset;
        looks << ovWatcherRun::jpegCompleteness(path, &walk, budget);
        QVERIFY(walk.offset - before <= budget);
    }
    // About five looks of 4 MiB, then the end of what is written.
    QVERIFY2(looks.size() >= 5 && looks.size() <= 7, qPrintable(QString::number(looks.size())));
    QCOMPARE(looks.last(), ovWatcherRun::Completeness::Incomplete);
    QCOMPARE(looks.first(), ovWatcherRun::Completeness::Undecided);
    // The end marker arrives: one look, from where the walk stopped.
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    QCOMPARE(file.write("\xff\xd9", 2), qint64(2));
    file.close();
    const qint64 reached = walk.offset;
    QVERIFY(reached > (20 << 20) - 64 * 1024);
    QCOMPARE(ovWatcherRun::jpegCompleteness(path, &walk, 64 * 1024), ovWatcherRun::Completeness::Complete);
    // Written anew from the start, longer or shorter: walked from the start again.
    QVERIFY(ovTest::writeFile(path, head + QByteArray(21 << 20, '\x11')));
    QCOMPARE(ovWatcherRun::jpegCompleteness(path, &walk, budget), ovWatcherRun::Completeness::Undecided);
    QVERIFY(walk.offset <= budget);
    QVERIFY(ovTest::writeFile(path, head + QByteArray(1000, '\x5a')));
    QCOMPARE(ovWatcherRun::jpegCompleteness(path, &walk, budget), ovWatcherRun::Completeness::Incomplete);
    QVERIFY(walk.offset < 2000);
}

// Files written the way a slow network share writes them, watched through the window: half an
// image, a pause of seconds, the rest; a copy over the image; an image renamed over it; the
// image given another name. The stand-in ORVI reads the file it is given, as ORVI does.
void tst_watcher::slowShareRewritesAndRenamesThroughTheWindow()
{
    const quint16 replyPort = freePort();
    StandInServer server(replyPort);
    server.resultOf = [](quint16 command, const QString& payload) {
        if (command == ovRemote::AddImageWithTemplate && QImage(payload.section(';', 0, 0)).isNull())
            return quint16(ovRemote::ErrNoImage);
        return quint16(ovRemote::Success);
    };
    server.answer = [](quint16 command, const QString& payload) {
        if (command != ovRemote::AddImageWithTemplate)
            return QString();
        const QImage image(payload.section(';', 0, 0));
        return QStringLiteral("{1};") + (image.pixel(0, 0) == qRgb(255, 255, 255) ? "GOOD" : "NG");
    };
    const QString folder = ovTest::makeTempFolder(QStringLiteral("share"));
    ovDirectoryWatcher dialog(nullptr, ovTest::makeTempFolder() + "/models.dat", server.port(), replyPort);
    dialog.run()->setPollInterval(50);
    dialog.run()->setRescanInterval(300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.slotAddModel();
    dialog.modelTable()->selectRow(0);
    dialog.slotAddTemplate();
    QCOMPARE(dialog.templateTable()->applyDrop(
                 0, {QUrl::fromLocalFile("/x/board.png"), QUrl::fromLocalFile("/x/board2.png")}, false),
             0);
    dialog.folderCombo()->setEditText(folder);
    QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("lbtn_startStop")), Qt::LeftButton);
    QCOMPARE(dialog.run()->mode(), ovWatcherRun::Inspection);

    const QString board = folder + "/board.png";
    const QString sent = QDir(folder).absoluteFilePath("board.png") + ";Template0";
    QTableWidget* table = dialog.imageTable();
    auto rowText = [table](const QString& name) {
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0) && table->item(r, 0)->text() == name)
                return table->item(r, 1) ? table->item(r, 1)->text() : QStringLiteral("(none)");
        return QString();
    };

    // Half the image, a pause longer than the time a file must stay unchanged, the rest.
    const QByteArray good = imageBytes("png", true);
    QFile file(board);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(good.left(good.size() / 2)), qint64(good.size() / 2));
    QVERIFY(file.flush());
    QTest::qWait(3000);
    // A busy machine may come to the file's check only later.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.statusLabel()->text().contains("board.png is not complete yet"), 30000);
    QVERIFY2(server.payloadsOf(ovRemote::AddImageWithTemplate).isEmpty(),
             qPrintable(server.payloadsOf(ovRemote::AddImageWithTemplate).join('|')));
    file.write(good.mid(good.size() / 2));
    file.close();
    QTRY_COMPARE_WITH_TIMEOUT(server.payloadsOf(ovRemote::AddImageWithTemplate), QStringList{sent}, 30000);
    QTRY_VERIFY(rowText("board.png").endsWith("GOOD"));

    // An NG board copied over it: the same file written anew.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(imageBytes("png", false));
    file.close();
    QTRY_COMPARE_WITH_TIMEOUT(server.payloadsOf(ovRemote::AddImageWithTemplate).size(), 2, 30000);
    QTRY_VERIFY(rowText("board.png").endsWith("NG"));

    // A good board written beside it under a name no one watches, then renamed over it.
    QVERIFY(ovTest::writeFile(folder + "/.board.png.part", good));
    QCOMPARE(::rename(QFile::encodeName(folder + "/.board.png.part").constData(), QFile::encodeName(board).constData()),
             0);
    QTRY_COMPARE_WITH_TIMEOUT(server.payloadsOf(ovRemote::AddImageWithTemplate).size(), 3, 30000);
    QTRY_VERIFY(rowText("board.png").endsWith("GOOD"));
    QCOMPARE(server.payloadsOf(ovRemote::AddImageWithTemplate), (QStringList{sent, sent, sent}));
    QCOMPARE(dialog.run()->counter(), 3);

    // The board given another name: the same board, nothing is sent, the count stays; its row
    // follows it.
    QVERIFY(QFile::rename(board, folder + "/board2.png"));
    QTRY_COMPARE(rowText("board2.png").isEmpty(), false);
    QTest::qWait(2000);
    QCOMPARE(server.payloadsOf(ovRemote::AddImageWithTemplate).size(), 3);
    QCOMPARE(dialog.run()->counter(), 3);
    QVERIFY(rowText("board2.png").endsWith("GOOD"));
    QVERIFY(rowText("board.png").isEmpty());
    QCOMPARE(table->rowCount(), 1);
}

// A camera's JPEG carries a thumbnail whose end marker is among its first bytes. Written in two
// parts with a pause, through the window: nothing is sent after the first part (the stand-in
// ORVI would decode a black board and record NG), the image is sent once after the second, and
// the status line no longer says it is not complete.
void tst_watcher::exifJpegSentOnceWhenItsOwnEndIsWritten()
{
    const quint16 replyPort = freePort();
    StandInServer server(replyPort);
    server.answer = [](quint16 command, const QString& payload) {
        if (command != ovRemote::AddImageWithTemplate)
            return QString();
        const QImage image(payload.section(';', 0, 0));
        return QStringLiteral("{1};") + (!image.isNull() && qGray(image.pixel(0, 0)) > 200 ? "GOOD" : "NG");
    };
    const QString folder = ovTest::makeTempFolder(QStringLiteral("camera"));
    ovDirectoryWatcher dialog(nullptr, ovTest::makeTempFolder() + "/models.dat", server.port(), replyPort);
    dialog.run()->setPollInterval(50);
    dialog.run()->setRescanInterval(300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.slotAddModel();
    dialog.modelTable()->selectRow(0);
    dialog.slotAddTemplate();
    QCOMPARE(dialog.templateTable()->applyDrop(0, {QUrl::fromLocalFile("/x/board.jpg")}, false), 0);
    dialog.folderCombo()->setEditText(folder);
    QTest::mouseClick(dialog.findChild<QAbstractButton*>(QStringLiteral("lbtn_startStop")), Qt::LeftButton);
    QCOMPARE(dialog.run()->mode(), ovWatcherRun::Inspection);

    int exifEnd = 0;
    const QByteArray whole = exifJpeg(true, &exifEnd);
    const int firstPart = exifEnd + 1000;
    QFile file(folder + "/board.jpg");
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(whole.left(firstPart)), qint64(firstPart));
    QVERIFY(file.flush());
    // The watcher has settled on the first part.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.statusLabel()->text().contains("board.jpg is not complete yet"), 30000);
    QVERIFY2(server.payloadsOf(ovRemote::AddImageWithTemplate).isEmpty(),
             qPrintable(server.payloadsOf(ovRemote::AddImageWithTemplate).join('|')));
    QCOMPARE(file.write(whole.mid(firstPart)), qint64(whole.size() - firstPart));
    file.close();
    const QString sent = QDir(folder).absoluteFilePath("board.jpg") + ";Template0";
    QTRY_COMPARE_WITH_TIMEOUT(server.payloadsOf(ovRemote::AddImageWithTemplate), QStringList{sent}, 30000);
    QTableWidget* table = dialog.imageTable();
    QTRY_VERIFY(table->rowCount() == 1 && table->item(0, 1) && table->item(0, 1)->text().endsWith("GOOD"));
    QTRY_VERIFY(!dialog.statusLabel()->text().contains("not complete"));
    QVERIFY2(dialog.statusLabel()->text().contains("board.jpg"), qPrintable(dialog.statusLabel()->text()));
    // Nothing more comes of it: the file stays as it is.
    QTest::qWait(1500);
    QCOMPARE(server.payloadsOf(ovRemote::AddImageWithTemplate).size(), 1);
}

// A changed image follows the file-change steps: it is captured also without post-processing
// (a new image is not).
void tst_watcher::changedImageFollowsTheFileEventSteps()
{
    Rig rig;
    rig.map["ng1.png"] = "T";
    ovWatcherOptions o;
    o.inspectionSettings = o.captureInspectedImage = o.captureNGImage = true;
    o.isPostProcessing = false;
    o.pathSaveNGImages = rig.folder + "/caps";
    QVERIFY(rig.run.start(rig.folder, ovWatcherRun::Inspection, o, rig.map));
    QSignalSpy done(&rig.run, &ovWatcherRun::sigImageDone);
    QVERIFY(ovTest::writeFile(rig.path("ng1.png"), "x"));
    QTRY_COMPARE(done.size(), 1);
    QVERIFY(rig.server.payloadsOf(ovRemote::CaptureImage).isEmpty());
    QVERIFY(ovTest::writeFile(rig.path("ng1.png"), "xy"));
    QTRY_COMPARE(done.size(), 2);
    QCOMPARE(rig.server.payloadsOf(ovRemote::CaptureImage).size(), 1);
    QVERIFY(rig.server.payloadsOf(ovRemote::CaptureImage).at(0).endsWith("/caps/NG_ng1.png.png"));
}

void tst_watcher::burstEachInspectedOnce()
{
    Rig rig;
    for (int i = 0; i < 10; ++i)
        rig.map[QStringLiteral("b%1.png").arg(i)] = "T";
    QVERIFY(rig.run.start(rig.folder, ovWatcherRun::Inspection, ovWatcherOptions(), rig.map));
    QSignalSpy done(&rig.run, &ovWatcherRun::sigImageDone);
    for (int i = 0; i < 10; ++i)
        QVERIFY(ovTest::writeFile(rig.path(QStringLiteral("b%1.png").arg(i)), QByteArray(2048, 'x')));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 10, 30000);
    QTest::qWait(300);
    QStringList names = rig.inspected();
    names.sort();
    QStringList expected = rig.map.keys();
    expected.sort();
    QCOMPARE(names, expected);
}

void tst_watcher::timeoutNeverReusesEarlierReply()
{
    Rig rig;
    rig.map["good.png"] = "T";
    rig.map["ng.png"] = "T";
    ovWatcherOptions o;
    o.isPostProcessing = o.inspectionSettings = o.captureInspectedImage = true;
    o.captureNGImage = o.captureGoodImage = true;
    o.pathSaveNGImages = rig.folder + "/caps";
    QVERIFY(rig.run.start(rig.folder, ovWatcherRun::Inspection, o, rig.map));
    QSignalSpy done(&rig.run, &ovWatcherRun::sigImageDone);
    QVERIFY(ovTest::writeFile(rig.path("good.png"), "x"));
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(done.at(0).at(1).toString(), QStringLiteral("GOOD"));

    // The next answer comes after the reply wait (kept back by the server until the wait has
    // passed, however slow the machine): no capture is filed before the image's own answer has
    // come.
    rig.server.holding = true;
    QVERIFY(ovTest::writeFile(rig.path("ng.png"), "x"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.inspected().count("ng.png"), 1, 30000);
    QTest::qWait(450);
    QVERIFY(rig.server.payloadsOf(ovRemote::CaptureImage).filter("NG_ng.png").isEmpty());
    rig.server.release();
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 30000);
    QCOMPARE(done.at(1).at(1).toString(), QStringLiteral("NG"));
    const QStringList captures = rig.server.payloadsOf(ovRemote::CaptureImage);
    QCOMPARE(captures.size(), 2);
    QVERIFY(captures.at(0).endsWith("/caps/GOOD_good.png.png"));
    QVERIFY(captures.at(1).endsWith("/caps/NG_ng.png.png"));
}

void tst_watcher::orviStoppedKeepsQueueAndResumes()
{
    Rig rig;
    for (int i = 0; i < 4; ++i)
        rig.map[QStringLiteral("p%1.png").arg(i)] = "T";
    QVERIFY(rig.run.start(rig.folder, ovWatcherRun::Inspection, ovWatcherOptions(), rig.map));
    QSignalSpy done(&rig.run, &ovWatcherRun::sigImageDone);
    QSignalSpy down(&rig.run, &ovWatcherRun::sigOrviUnreachable);
    QSignalSpy up(&rig.run, &ovWatcherRun::sigOrviAnswering);
    QVERIFY(ovTest::writeFile(rig.path("p0.png"), "x"));
    QTRY_COMPARE(done.size(), 1);

    rig.server.answering = false; // ORVI stopped
    for (int i = 1; i < 4; ++i)
        QVERIFY(ovTest::writeFile(rig.path(QStringLiteral("p%1.png").arg(i)), "x"));
    QTRY_COMPARE_WITH_TIMEOUT(down.size(), 1, 30000);
    QCOMPARE(down.at(0).at(0).toInt(), 3);
    QTest::qWait(800);
    QCOMPARE(done.size(), 1);
    QVERIFY(!rig.run.orviAnswering());

    rig.server.answering = true; // back
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 4, 30000);
    QCOMPARE(up.size(), 1);
    QCOMPARE(down.size(), 1);
    QCOMPARE(rig.run.queuedImages(), 0);
}

// An inspection that takes longer than the reply wait is not sent again (ORVI would import and
// inspect the image once more for every copy): its late answer is taken by its identifier, and
// the images behind it follow.
void tst_watcher::slowInspectionIsNotSentAgain()
{
    Rig rig;
    rig.map["ng_slow.png"] = "T";
    rig.map["next.png"] = "T";
    QVERIFY(rig.run.start(rig.folder, ovWatcherRun::Inspection, ovWatcherOptions(), rig.map));
    QSignalSpy done(&rig.run, &ovWatcherRun::sigImageDone);
    QSignalSpy skipped(&rig.run, &ovWatcherRun::sigImageSkipped);
    rig.server.delayMs = 1500; // the reply wait is 400 ms
    QVERIFY(ovTest::writeFile(rig.path("ng_slow.png"), "x"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.inspected().size(), 1, 30000);
    QVERIFY(ovTest::writeFile(rig.path("next.png"), "x"));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 30000);
    QCOMPARE(done.at(0).at(0).toString(), rig.path("ng_slow.png"));
    QCOMPARE(done.at(0).at(1).toString(), QStringLiteral("NG"));
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 2, 30000);
    QCOMPARE(done.at(1).at(1).toString(), QStringLiteral("GOOD"));
    QTest::qWait(300);
    QCOMPARE(rig.inspected(), (QStringList{"ng_slow.png", "next.png"}));
    QCOMPARE(skipped.size(), 0);
    QVERIFY(rig.run.orviAnswering());
}

// An image ORVI never answers for is given up after the final wait with a reason the user
// sees, and the queue behind it moves on.
void tst_watcher::unansweredImageGivenUpAfterFinalTimeout()
{
    Rig rig;
    rig.map["stuck.png"] = "T";
    rig.map["after.png"] = "T";
    rig.run.setFinalTimeout(1200);
    QVERIFY(rig.run.start(rig.folder, ovWatcherRun::Inspection, ovWatcherOptions(), rig.map));
    QSignalSpy done(&rig.run, &ovWatcherRun::sigImageDone);
    QSignalSpy skipped(&rig.run, &ovWatcherRun::sigImageSkipped);
    // ORVI takes the request and works on it without end: it answers nothing, not even the
    // questions whether it is there.
    rig.server.answering = false;
    QVERIFY(ovTest::writeFile(rig.path("stuck.png"), "x"));
    QTRY_COMPARE_WITH_TIMEOUT(rig.inspected().size(), 1, 30000);
    QVERIFY(ovTest::writeFile(rig.path("after.png"), "x"));
    QTRY_COMPARE_WITH_TIMEOUT(skipped.size(), 1, 30000);
    QCOMPARE(skipped.at(0).at(0).toString(), rig.path("stuck.png"));
    QVERIFY(skipped.at(0).at(1).toString().contains(QStringLiteral("did not answer")));
    QCOMPARE(rig.inspected().count("stuck.png"), 1);
    rig.server.answering = true;
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 1, 30000);
    QCOMPARE(done.at(0).at(0).toString(), rig.path("after.png"));
}

void tst_watcher::boardsRefusedForMemoryWaitForRoom_data()
{
    QTest::addColumn<bool>("reports");
    QTest::newRow("default options") << false;
    QTest::newRow("reports on") << true;
}

// ORVI answers "memory" while it is full and takes boards again once it has room: every board is
// judged once in the end, none twice, and the window counts the boards that wait meanwhile.
void tst_watcher::boardsRefusedForMemoryWaitForRoom()
{
    QFETCH(bool, reports);
    const quint16 replyPort = freePort();
    StandInServer server(replyPort);
    bool full = false;
    int refusals = 0;
    QHash<QString, int> judged;
    server.resultOf = [&](quint16 command, const QString& payload) {
        if (command != ovRemote::AddImageWithTemplate)
            return quint16(ovRemote::Success);
        if (full)
        {
            ++refusals;
            return quint16(ovRemote::ErrMemory);
        }
        ++judged[fileNameOf(payload)];
        return quint16(ovRemote::Success);
    };
    server.answer = [](quint16 command, const QString&) {
        return command == ovRemote::AddImageWithTemplate ? QStringLiteral("1;GOOD") : QString();
    };
    const QString folder = ovTest::makeTempFolder();
    ovDirectoryWatcher dialog(nullptr, ovTest::makeTempFolder() + "/models.dat", server.port(), replyPort);
    dialog.run()->setStableTime(100);
    dialog.run()->setPollInterval(20);
    dialog.run()->setRetryInterval(20);
    ovWatcherOptions options = dialog.optionsFromWidgets();
    options.isAutoReport = reports;
    options.postProcImageCount = 100; // no report period ends while the test runs
    options.reportDirectory = ovTest::makeTempFolder();
    options.reportFileName = "line";
    dialog.setOptionsToWidgets(options);
    dialog.slotAddModel();
    dialog.modelTable()->selectRow(0);
    dialog.slotAddTemplate();
    const QStringList boards{"m1.png", "m2.png", "m3.png", "m4.png", "m5.png", "m6.png"};
    QList<QUrl> urls;
    for (const QString& board : boards)
        urls << QUrl::fromLocalFile("/x/" + board);
    QCOMPARE(dialog.templateTable()->applyDrop(0, urls, false), 0);
    dialog.folderCombo()->setEditText(folder);
    dialog.slotStartOrStopWatching();
    QCOMPARE(dialog.run()->mode(), ovWatcherRun::Inspection);
    QLabel* waiting = dialog.waitingForRoomLabel();
    QVERIFY(waiting->isHidden());

    QVERIFY(ovTest::writeFile(folder + "/m1.png", "x"));
    QTRY_COMPARE_WITH_TIMEOUT(judged.value("m1.png"), 1, 30000);
    const int removalsBefore = server.payloadsOf(ovRemote::RemoveAllImages).size();

    // ORVI is full: the next boards are refused, again and again, and wait.
    full = true;
    for (int i = 1; i < boards.size(); ++i)
        QVERIFY(ovTest::writeFile(folder + "/" + boards.at(i), "x"));
    QTRY_COMPARE_WITH_TIMEOUT(waiting->text(), QStringLiteral("Waiting for room in ORVI: 5"), 30000);
    QVERIFY(waiting->isVisibleTo(&dialog));
    QTRY_VERIFY_WITH_TIMEOUT(refusals >= 5, 30000);
    // The run's own board in ORVI made room for them (reported first when reports are on).
    QCOMPARE(server.payloadsOf(ovRemote::RemoveAllImages).size(), removalsBefore + 1);
    QCOMPARE(server.payloadsOf(ovRemote::GenerateReport).size(), reports ? 1 : 0);
    QCOMPARE(judged.size(), 1);

    // Room again: each waiting board is handed over and judged once.
    full = false;
    QTRY_COMPARE_WITH_TIMEOUT(judged.size(), boards.size(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(waiting->isHidden(), 30000);
    QTableWidget* table = dialog.imageTable();
    QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), boards.size(), 30000);
    for (int row = 0; row < table->rowCount(); ++row)
        QTRY_VERIFY_WITH_TIMEOUT(table->item(row, 1) && table->item(row, 1)->text().endsWith("GOOD"), 30000);
    for (const QString& board : boards)
        QCOMPARE(judged.value(board), 1);
    dialog.slotStartOrStopWatching();
}

void tst_watcher::capturesAndReportFollowTheVerdict()
{
    Rig rig;
    for (int i = 1; i <= 4; ++i)
        rig.map[QStringLiteral("i%1.png").arg(i)] = "T";
    ovWatcherOptions o;
    o.postProcImageCount = 3;
    o.isPostProcessing = o.isAutoReport = o.isClearImages = o.isClearDiskPostProc = true;
    o.reportDirectory = rig.folder + "/reports";
    o.reportFileName = "Line";
    QVERIFY(rig.run.start(rig.folder, ovWatcherRun::Inspection, o, rig.map));
    QSignalSpy done(&rig.run, &ovWatcherRun::sigImageDone);
    for (int i = 1; i <= 4; ++i)
    {
        QVERIFY(ovTest::writeFile(rig.path(QStringLiteral("i%1.png").arg(i)), "x"));
        QTRY_COMPARE(done.size(), i);
    }
    // Report after the 3rd; the list in ORVI is emptied before the 4th, and after it the
    // images already handed over are deleted, the 4th kept.
    QCOMPARE(rig.server.payloadsOf(ovRemote::GenerateReport).size(), 1);
    QVERIFY(rig.server.payloadsOf(ovRemote::GenerateReport).at(0).startsWith(rig.folder + "/reports/Line"));
    QCOMPARE(rig.server.payloadsOf(ovRemote::RemoveAllImages).size(), 2); // start + before the 4th
    QCOMPARE(ovWatcherRun::listImages(rig.folder), QStringList{"i4.png"});
}

void tst_watcher::unlistedAndUnsafeNamesSkipped()
{
    Rig rig;
    rig.map["a;T2.png"] = "T";
    rig.map["ok.png"] = "T";
    QVERIFY(rig.run.start(rig.folder, ovWatcherRun::Inspection, ovWatcherOptions(), rig.map));
    QSignalSpy skipped(&rig.run, &ovWatcherRun::sigImageSkipped);
    QSignalSpy done(&rig.run, &ovWatcherRun::sigImageDone);
    QVERIFY(ovTest::writeFile(rig.path("a;T2.png"), "x"));
    QVERIFY(ovTest::writeFile(rig.path("stranger.png"), "x"));
    QVERIFY(ovTest::writeFile(rig.path("ok.png"), "x"));
    QTRY_COMPARE(done.size(), 1);
    QTRY_COMPARE(skipped.size(), 2);
    QCOMPARE(rig.inspected(), QStringList{"ok.png"});
}

void tst_watcher::viewModeSendsCalibration()
{
    Rig rig;
    ovWatcherOptions o;
    o.calibrationSource = 100;
    o.calibrationTarget = 2.5;
    QVERIFY(rig.run.start(rig.folder, ovWatcherRun::View, o, {}));
    QSignalSpy done(&rig.run, &ovWatcherRun::sigImageDone);
    QVERIFY(ovTest::writeFile(rig.path("v.tif"), "x"));
    QTRY_COMPARE(done.size(), 1);
    QCOMPARE(rig.server.payloadsOf(ovRemote::AddImageWithCalibration),
             QStringList{QDir(rig.folder).absoluteFilePath("v.tif") + ";100;2.5;pixels"});
}

void tst_watcher::newModelNamesAndTemplateDrop()
{
    const QString path = ovTest::makeTempFolder() + "/models.dat";
    {
        ovDirectoryWatcher dialog(nullptr, path, freePort(), freePort());
        dialog.slotAddModel();
        dialog.slotAddModel();
        QCOMPARE(dialog.models().models.keys(), (QStringList{"Model0", "Model1"}));
        dialog.modelTable()->selectRow(0);
        dialog.slotcopyModel();
        QCOMPARE(dialog.models().models.keys(), (QStringList{"Model0", "Model1", "Model2"}));
        dialog.modelTable()->selectRow(2);
        dialog.slotAddTemplate();
        ovWatcherTableWidget* table = dialog.templateTable();
        QCOMPARE(table->rowCount(), 1);
        const QList<QUrl> urls{QUrl::fromLocalFile("/d/a.png"), QUrl::fromLocalFile("/d/b.JPG"),
                               QUrl::fromLocalFile("/d/c.txt")};
        QCOMPARE(table->applyDrop(0, urls, false), 0);
        QCOMPARE(table->applyDrop(0, {QUrl::fromLocalFile("/d/a.png")}, false), 0);
        QCOMPARE(dialog.models().models["Model2"].templates["Template0"], (QStringList{"a.png", "a.png"}));
        QCOMPARE(table->applyDrop(0, {QUrl::fromLocalFile("/d/z.bmp")}, true), 0);
        QCOMPARE(dialog.models().models["Model2"].templates["Template0"], QStringList{"z.bmp"});
    } // closing saves
    ovWatcherModels back;
    QCOMPARE(back.load(path), ovWatcherModels::LoadResult::Loaded);
    QCOMPARE(back.models["Model2"].templates["Template0"], QStringList{"z.bmp"});
    QCOMPARE(back.currentModel, QStringLiteral("Model2"));
}

void tst_watcher::windowStartsAndStopsARun()
{
    const quint16 replyPort = freePort();
    StandInServer server(replyPort);
    server.answer = [](quint16, const QString&) { return QStringLiteral("1;GOOD"); };
    const QString folder = ovTest::makeTempFolder();
    ovDirectoryWatcher dialog(nullptr, ovTest::makeTempFolder() + "/models.dat", server.port(), replyPort);
    dialog.run()->setStableTime(100);
    dialog.run()->setPollInterval(20);
    // The mode buttons show their pictures and the busy sign can play.
    for (const char* name : {"lbtn_inspection", "lbtn_view", "lbtn_startStop"})
    {
        const QAbstractButton* button = dialog.findChild<QAbstractButton*>(QString::fromLatin1(name));
        QVERIFY2(button && !button->icon().pixmap(32).isNull(), name);
    }
    const QLabel* busy = dialog.findChild<QLabel*>(QStringLiteral("label_working"));
    QVERIFY(busy && busy->movie() && busy->movie()->isValid());
    dialog.slotAddModel();
    dialog.modelTable()->selectRow(0);
    dialog.slotAddTemplate();
    QCOMPARE(dialog.templateTable()->applyDrop(0, {QUrl::fromLocalFile("/x/w1.png")}, false), 0);

    dialog.folderCombo()->setEditText(folder);
    dialog.slotStartOrStopWatching();
    QCOMPARE(dialog.run()->mode(), ovWatcherRun::Inspection);
    QVERIFY(!dialog.modelTable()->isEnabled());
    QVERIFY(ovTest::writeFile(folder + "/w1.png", "x"));
    QTRY_COMPARE(dialog.imageTable()->rowCount(), 1);
    QTRY_VERIFY(dialog.imageTable()->item(0, 1)->text().endsWith("GOOD"));
    QCOMPARE(server.payloadsOf(ovRemote::AddImageWithTemplate),
             QStringList{QDir(folder).absoluteFilePath("w1.png") + ";Template0"});

    dialog.slotStartOrStopWatching();
    QCOMPARE(dialog.run()->mode(), ovWatcherRun::Stopped);
    QVERIFY(dialog.modelTable()->isEnabled());
    const QSettings store(QStringLiteral("ORVI"), QStringLiteral("ORVI_DirectoryWatcher"));
    QCOMPARE(store.value("RecentWatchingDirectoriesList").toStringList().value(0), folder);
}

// The disk fills as a run starts: the list of recent folders keeps what it held (it was cut to
// the bytes that fit, with nothing said), and the status line says it could not be saved.
void tst_watcher::fullDiskKeepsTheRecentFolders()
{
    const quint16 replyPort = freePort();
    StandInServer server(replyPort);
    const QString earlier = ovTest::makeTempFolder(QStringLiteral("earlier"));
    const QString folder = ovTest::makeTempFolder(QStringLiteral("watched"));
    QString storeFile;
    {
        QSettings store(QStringLiteral("ORVI"), QStringLiteral("ORVI_DirectoryWatcher"));
        store.setValue("RecentWatchingDirectoriesList", QStringList{earlier, earlier + "/.."});
        storeFile = store.fileName();
    }
    QFile file(storeFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QVERIFY(before.size() > 32);

    ovDirectoryWatcher dialog(nullptr, ovTest::makeTempFolder() + "/models.dat", server.port(), replyPort);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* start = dialog.findChild<QAbstractButton*>(QStringLiteral("lbtn_startStop"));
    auto* view = dialog.findChild<QAbstractButton*>(QStringLiteral("lbtn_view"));
    auto* status = dialog.findChild<QLabel*>(QStringLiteral("label_status"));
    QVERIFY(start && view && status);
    QTest::mouseClick(view, Qt::LeftButton);
    dialog.folderCombo()->setEditText(folder);
    {
        const FileSizeLimit limit(32);
        QTest::mouseClick(start, Qt::LeftButton);
    }
    QCOMPARE(dialog.run()->mode(), ovWatcherRun::View);
    QVERIFY2(status->text().contains("could not be saved"), qPrintable(status->text()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    file.close();
    QTest::mouseClick(start, Qt::LeftButton);
    QCOMPARE(dialog.run()->mode(), ovWatcherRun::Stopped);
}

void tst_watcher::renamesRefuseTakenAndUnsafeNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("free name") << "Line 2"
                               << "Line 2";
    QTest::newRow("other case is another model") << "MODEL1"
                                                 << "MODEL1";
    QTest::newRow("taken") << "Model1"
                           << "Model0";
    QTest::newRow("semicolon") << "a;b"
                               << "Model0";
    QTest::newRow("empty") << ""
                           << "Model0";
}

void tst_watcher::renamesRefuseTakenAndUnsafeNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    ovDirectoryWatcher dialog(nullptr, ovTest::makeTempFolder() + "/models.dat", freePort(), freePort());
    dialog.slotAddModel();
    dialog.slotAddModel();
    dialog.slotCellClickModelView(0, 0); // Model0 current, edits handled
    dialog.slotDoubleClickModelView(0, 0);
    // The warning box is closed as soon as it shows.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(20);
    dialog.modelTable()->item(0, 0)->setText(typed);
    QCOMPARE(dialog.modelTable()->item(0, 0)->text(), kept);
    QVERIFY(dialog.models().models.contains(kept));
    QVERIFY(dialog.models().models.contains("Model1"));
    QCOMPARE(dialog.models().models.size(), 2);
    QCOMPARE(dialog.models().currentModel, kept);
}

void tst_watcher::optionTextsAreNotCut()
{
    // The options box is at most 350 pixels wide; its sentences wrap rather than lose their ends.
    ovDirectoryWatcher dialog(nullptr, ovTest::makeTempFolder() + "/models.dat", freePort(), freePort());
    dialog.resize(1600, 900);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (QLabel* label : dialog.findChildren<QLabel*>())
    {
        if (!label->isVisible() || label->text().isEmpty() || label->wordWrap() || label->pixmap() ||
            Qt::mightBeRichText(label->text()))
            continue;
        const int needed = label->fontMetrics().horizontalAdvance(label->text().split('\n').first());
        QVERIFY2(label->contentsRect().width() >= needed,
                 qPrintable(QStringLiteral("\"%1\": %2 of %3 pixels (window %4x%5, at least %6x%7)")
                                .arg(label->text())
                                .arg(label->contentsRect().width())
                                .arg(needed)
                                .arg(dialog.width())
                                .arg(dialog.height())
                                .arg(dialog.minimumSizeHint().width())
                                .arg(dialog.minimumSizeHint().height())));
    }
}

// Cells typed into the template table, without a double click first, reach the models and
// models.dat: the image list of a template and a template's new name.
void tst_watcher::typedCellsAreStored()
{
    const QString path = ovTest::makeTempFolder() + "/models.dat";
    {
        ovDirectoryWatcher dialog(nullptr, path, freePort(), freePort());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.slotAddModel();
        dialog.modelTable()->selectRow(0);
        dialog.slotAddTemplate();
        dialog.slotAddTemplate();
        ovWatcherTableWidget* table = dialog.templateTable();
        QCOMPARE(table->rowCount(), 2);
        auto typeInto = [table](int row, int column, const QString& text) {
            // The editor of the cell typed before goes first.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            table->setCurrentCell(row, column);
            table->editItem(table->item(row, column));
            QLineEdit* editor = nullptr;
            for (QLineEdit* open : table->viewport()->findChildren<QLineEdit*>())
                if (open->isVisible() &&
                    table->visualItemRect(table->item(row, column)).contains(open->geometry().center()))
                    editor = open;
            if (!editor)
                return false;
            editor->selectAll();
            QTest::keyClicks(editor, text);
            QTest::keyClick(editor, Qt::Key_Return);
            QTest::qWait(20); // the delegate hands the text over from the event loop
            return true;
        };
        QVERIFY(typeInto(1, 1, QStringLiteral("b1.png;b2.png")));
        QVERIFY(typeInto(0, 0, QStringLiteral("Front")));
        QVERIFY(typeInto(0, 1, QStringLiteral("f.png")));
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Front"));
        const ovWatcherObjectModel& model = dialog.models().models["Model0"];
        QCOMPARE(model.templates.keys(), (QStringList{"Front", "Template1"}));
        QCOMPARE(model.templates["Front"], QStringList{"f.png"});
        QCOMPARE(model.templates["Template1"], (QStringList{"b1.png", "b2.png"}));
    } // closing saves
    ovWatcherModels back;
    QCOMPARE(back.load(path), ovWatcherModels::LoadResult::Loaded);
    QCOMPARE(back.models["Model0"].templates.keys(), (QStringList{"Front", "Template1"}));
    QCOMPARE(back.models["Model0"].templates["Front"], QStringList{"f.png"});
    QCOMPARE(back.models["Model0"].templates["Template1"], (QStringList{"b1.png", "b2.png"}));
}

namespace {
// A value QSettings decodes through QDataStream as a list of 2^31 - 1 variants: reading it
// aborted the watcher at every start.
const QByteArray kCrafted = "@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)";

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void tst_watcher::orviSettingsOnlyRead_data()
{
    QTest::addColumn<QByteArray>("orviText");
    QTest::addColumn<int>("serverPort");
    QTest::addColumn<int>("replyPort");
    QTest::addColumn<QStringList>("told");
    QTest::newRow("readable") << QByteArray("[General]\nRemoteControl_ServerPort=18149\nRemoteControl_ReplyPort=18150\n"
                                            "SoftwareLanguage=English\n")
                              << 18149 << 18150 << QStringList{};
    // The language cannot be read: English, said; ORVI's ports are still ORVI's.
    QTest::newRow("language damaged") << "[General]\nRemoteControl_ServerPort=18422\nRemoteControl_ReplyPort=18423\n"
                                         "SoftwareLanguage=" +
                                             kCrafted + "\nsetTemplateDirName=/data/templates\n"
                                      << 18422 << 18423
                                      << QStringList{"SoftwareLanguage in", "English is used instead"};
    QTest::newRow("a port damaged") << "[General]\nRemoteControl_ServerPort=18422\nRemoteControl_ReplyPort=" +
                                           kCrafted + "\n"
                                    << 18422 << 8150
                                    << QStringList{"RemoteControl_ReplyPort in", "port 8150 is used instead"};
    QByteArray random(4096, '\0');
    quint32 seed = 99;
    for (char& b : random)
    {
        seed = seed * 1664525u + 1013904223u;
        b = char(seed >> 24);
    }
    QTest::newRow("random bytes") << random << 8149 << 8150
                                  << QStringList{"RemoteControl_ServerPort in", "port 8149 is used instead",
                                                 "RemoteControl_ReplyPort in",  "port 8150 is used instead",
                                                 "SoftwareLanguage in",         "English is used instead"};
}

// The watcher only reads ORVI's settings: the file stays as it is, whatever it holds (moving it
// aside cut the watcher off from ORVI and cost ORVI every setting); the values it can read are
// used, and for one it cannot it says which and what it uses instead, in its status line and
// in the log.
void tst_watcher::orviSettingsOnlyRead()
{
    QFETCH(QByteArray, orviText);
    QFETCH(int, serverPort);
    QFETCH(int, replyPort);
    QFETCH(QStringList, told);
    const QString orvi = ovSettingsReader::storeFile(QStringLiteral("KELM"), QStringLiteral("ORVI"));
    const QString models = ovTest::makeTempFolder() + "/models.dat";
    QVERIFY(ovTest::writeFile(models, "{}"));
    QVERIFY(ovTest::writeFile(orvi, orviText));
    QFile::remove(orvi + QStringLiteral(".damaged"));
    ovLogCatcher hub;
    {
        ovDirectoryWatcher dialog(nullptr, models);
        QCOMPARE(int(dialog.client()->serverPort()), serverPort);
        QCOMPARE(int(dialog.client()->replyPort()), replyPort);
        const QString status = dialog.statusLabel()->text();
        for (const QString& text : told)
        {
            QVERIFY2(status.contains(text), qPrintable(status));
            QVERIFY2(!hub.texts.filter(text).isEmpty(), qPrintable(hub.texts.join('\n')));
        }
        if (told.isEmpty())
            QVERIFY2(!status.contains(QStringLiteral("cannot be read")), qPrintable(status));
    }
    QCOMPARE(contents(orvi), orviText);
    QVERIFY(!QFileInfo::exists(orvi + QStringLiteral(".damaged")));
    QFile::remove(orvi);
}

// The watcher's own store is its own to mend: a damaged value is dropped, the others kept, and
// the file as it was stays beside it.
void tst_watcher::ownSettingsMended()
{
    const QString own = ovSettingsReader::storeFile(QStringLiteral("ORVI"), QStringLiteral("ORVI_DirectoryWatcher"));
    const QString models = ovTest::makeTempFolder() + "/models.dat";
    const QString recent = ovTest::makeTempFolder(QStringLiteral("recent"));
    QVERIFY(ovTest::writeFile(models, "{}")); // the recent folders are read with the models
    QVERIFY(ovTest::writeFile(own, "[General]\nRecentWatchingDirectoriesList=" + recent.toUtf8() + "\n"));
    {
        ovDirectoryWatcher dialog(nullptr, models);
        QCOMPARE(dialog.folderCombo()->currentText(), recent);
    }
    const QByteArray ownText = "[General]\nRecentWatchingDirectoriesList=" + kCrafted + "\n[Other]\nKept=1\n";
    QVERIFY(ovTest::writeFile(own, ownText));
    {
        ovDirectoryWatcher dialog(nullptr, models);
        QCOMPARE(dialog.folderCombo()->count(), 0);
        const QString status = dialog.statusLabel()->text();
        QVERIFY2(status.contains(own + QStringLiteral(" held values that cannot be read")), qPrintable(status));
        QVERIFY2(status.contains(QStringLiteral("RecentWatchingDirectoriesList dropped")), qPrintable(status));
    }
    QCOMPARE(contents(own + QStringLiteral(".damaged")), ownText);
    QVERIFY(ovIniFile::isSafeFile(own));
    QCOMPARE(QSettings(own, QSettings::IniFormat).value(QStringLiteral("Other/Kept")).toInt(), 1);
    QFile::remove(own);
}

int main(int argc, char** argv)
{
    ovTest::prepareEnvironment();
    QApplication app(argc, argv);
    tst_watcher test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_watcher.moc"
