// ORVI closed while a line's board is judged, its workers held: the request in flight is answered
// as a failure before the remote control goes (the line never waits for a reply that cannot
// come), the void result picture is no longer asked for, the workers are waited for before the
// tabs go, and nothing breaks afterwards.
#include "windowRoad.h"

#include "ovPictureGate.h"
#include "ovPoolGate.h"
#include "ovRemoteLine.h"

#include "core/ovCore_ImageManager.h"
#include "platform/ovRemoteProtocol.h"

#include <QDir>

namespace {
// A bound that only ends a test that would otherwise wait for ever.
constexpr int kJudgeMs = 180000;
} // namespace

class tst_linequit : public QObject
{
    Q_OBJECT
private slots:
    void quitWhileABoardIsJudged();
};

void tst_linequit::quitWhileABoardIsJudged()
{
    ovTest::RemoteLine line;
    QVERIFY(line.open());
    line.serveFromSettings();
    ovRibbon_PCBInspection* tab = road::startWithTutorials({QStringLiteral("PCB Inspection")});
    QVERIFY(tab);
    QVERIFY(road::pickImage(QStringLiteral("board_good")));
    const QString boards = QFileInfo(ovCore_ImageManager::instance()->processingImage()->fullPath()).absolutePath();
    const QString folder = ovTest::makeTempFolder(QStringLiteral("linequit"));
    const QString path = QDir(folder).filePath(QStringLiteral("quitboard.png"));
    QVERIFY(QFile::copy(QDir(boards).filePath(QStringLiteral("board_bad.png")), path));

    ovTest::PoolGate gate;
    QVERIFY(gate.hold());
    line.dropReplies();
    line.send(ovRemote::InspectRois, path + QStringLiteral(";PCB_Tutorial"));
    const quint16 judgeId = line.lastId();
    QPointer<ovbBoardInspection> board = tab->boardInspection();
    QTRY_VERIFY_WITH_TIMEOUT(board->isRunning(), kJudgeMs);
    ovTest::windowKeepsTurning();
    QVERIFY(!line.replies().hasPendingDatagrams());
    QVERIFY(ovSettings::instance()->property("Save_VoidBinaryImage").toBool());

    // The held workers are let go once the window waits for them (a robot being judged cannot be
    // stopped halfway).
    bool waited = false;
    connect(board, &ovbBoardInspection::sigWaitingForWorkers, this, [&waited, &gate] {
        waited = true;
        gate.release();
    });
    QVERIFY(ovMainWindow::instance()->close());
    QVERIFY(waited);
    QVERIFY(!board);
    QVERIFY(!ovSettings::instance()->property("Save_VoidBinaryImage").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(line.replies().hasPendingDatagrams(), kJudgeMs);
    ovRemote::Reply reply;
    QVERIFY(ovRemote::decodeReply(line.replies().receiveDatagram().data(), &reply));
    QCOMPARE(reply.id, judgeId);
    QCOMPARE(reply.result, quint16(ovRemote::Failure));
    QVERIFY(reply.text.isEmpty());
    // Nothing left for the event loop to give to what has gone.
    QTest::qWait(50);
    QVERIFY(!line.replies().hasPendingDatagrams());
}

OV_TEST_MAIN(tst_linequit)
#include "tst_linequit.moc"
