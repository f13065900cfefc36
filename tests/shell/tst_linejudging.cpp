// A line sending boards to the window: each 101 is judged on worker threads while the window goes
// on (its event loop turns, a request behind it waits in the queue), and answered once the verdict
// is known; requests sent one after another without waiting are answered in the order sent, each
// 101 with the verdict that 203 and 204 then give for its board.
#include "windowRoad.h"

#include "ovPictureGate.h"
#include "ovRemoteLine.h"

#include "core/ovCore_BoardJudging.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"

#include <QDir>
#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace {
// A bound that only ends a test that would otherwise wait for ever.
constexpr int kJudgeMs = 180000;

QList<ovRemote::Reply> takeReplies(ovTest::RemoteLine& line)
{
    QList<ovRemote::Reply> replies;
    while (line.replies().hasPendingDatagrams())
    {
        ovRemote::Reply reply;
        if (ovRemote::decodeReply(line.replies().receiveDatagram().data(), &reply))
            replies << reply;
    }
    return replies;
}

// Every thread of the shared pool, where the boards' robots are judged, held until release().
class PoolGate
{
public:
    bool hold()
    {
        QThreadPool* pool = QThreadPool::globalInstance();
        m_count = pool->maxThreadCount();
        for (int i = 0; i < m_count; ++i)
        {
            std::shared_ptr<QSemaphore> gate = m_gate;
            std::shared_ptr<QSemaphore> started = m_started;
            pool->start([gate, started] {
                started->release();
                gate->acquire();
            });
        }
        return QTest::qWaitFor([this] { return m_started->available() == m_count; }, kJudgeMs);
    }
    void release()
    {
        m_gate->release(m_count);
        m_count = 0;
    }
    ~PoolGate() { release(); }

private:
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> m_started = std::make_shared<QSemaphore>();
    int m_count = 0;
};
} // namespace

class tst_linejudging : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void judgingLeavesTheWindowFree();
    void boardReadLeavesTheWindowFree_data();
    void boardReadLeavesTheWindowFree();
    void boardsAreAnsweredInOrder();

private:
    // A copy of the tutorial's good or bad board under a name of its own.
    QString board(bool good);

    ovTest::RemoteLine m_line;
    QString m_boards;
    QString m_folder;
    int m_serial = 0;
};

void tst_linejudging::initTestCase()
{
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    QVERIFY(road::startWithTutorials({QStringLiteral("PCB Inspection")}));
    QVERIFY(road::pickImage(QStringLiteral("board_good")));
    m_boards = QFileInfo(ovCore_ImageManager::instance()->processingImage()->fullPath()).absolutePath();
    m_folder = ovTest::makeTempFolder(QStringLiteral("line"));
}

QString tst_linejudging::board(bool good)
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("board%1.png").arg(++m_serial));
    const QString source =
        QDir(m_boards).filePath(good ? QStringLiteral("board_good.png") : QStringLiteral("board_bad.png"));
    return QFile::copy(source, path) ? path : QString();
}

// While the robots' threads are held the window turns its event loop, the 101 and the 203 sent
// after it are not answered; once the threads are free both are, in order, with one verdict.
void tst_linejudging::judgingLeavesTheWindowFree()
{
    const QString path = board(false);
    QVERIFY(!path.isEmpty());
    m_line.dropReplies();
    PoolGate gate;
    QVERIFY(gate.hold());
    m_line.send(ovRemote::AddImageWithTemplate, path + QStringLiteral(";PCB_Tutorial"));
    const quint16 judgeId = m_line.lastId();
    m_line.send(ovRemote::GetDefectInfo, QFileInfo(path).fileName());
    const quint16 askId = m_line.lastId();
    ovTest::windowKeepsTurning();
    // The board is listed and being judged, the window free, no reply yet.
    QTRY_VERIFY_WITH_TIMEOUT(ovCore_ImageManager::instance()->processingImage() &&
                                 ovCore_ImageManager::instance()->processingImage()->fullPath() == path,
                             kJudgeMs);
    ovTest::windowKeepsTurning();
    QVERIFY(takeReplies(m_line).isEmpty());
    gate.release();
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 2, kJudgeMs);
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).id, judgeId);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    QCOMPARE(replies.at(0).text.section(QLatin1Char(';'), 1), QStringLiteral("NG"));
    QCOMPARE(replies.at(1).id, askId);
    QCOMPARE(replies.at(1).result, quint16(ovRemote::Success));
    QCOMPARE(replies.at(1).text, QStringLiteral("NG"));
}

void tst_linejudging::boardReadLeavesTheWindowFree_data()
{
    QTest::addColumn<bool>("good");
    QTest::newRow("bad board") << false;
    QTest::newRow("good board") << true;
}

// While the thread that reads a line's boards is held, the window turns its event loop and the
// board is not listed yet (its file is not read on the window's thread); the 101 and the request
// sent after it wait, and are answered in order once the read goes on.
void tst_linejudging::boardReadLeavesTheWindowFree()
{
    QFETCH(bool, good);
    const QString path = board(good);
    QVERIFY(!path.isEmpty());
    m_line.dropReplies();
    auto gate = std::make_shared<QSemaphore>();
    struct Open
    {
        std::shared_ptr<QSemaphore> gate;
        bool held = true;
        void release()
        {
            if (held)
                gate->release();
            held = false;
        }
        ~Open() { release(); }
    } open{gate};
    ovCore_BoardJudging::readPool()->start([gate] { gate->acquire(); });
    m_line.send(ovRemote::AddImageWithTemplate, path + QStringLiteral(";PCB_Tutorial"));
    const quint16 judgeId = m_line.lastId();
    m_line.send(ovRemote::GetDefectInfo, QFileInfo(path).fileName());
    const quint16 askId = m_line.lastId();
    ovTest::windowKeepsTurning();
    ovTest::windowKeepsTurning();
    for (const ovImage* image : ovCore_ImageManager::instance()->allImages())
        QVERIFY2(image->fullPath() != path, "the board was read on the window's thread");
    QVERIFY(takeReplies(m_line).isEmpty());
    open.release();
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 2, kJudgeMs);
    QCOMPARE(replies.size(), 2);
    const QString verdict = good ? QStringLiteral("GOOD") : QStringLiteral("NG");
    QCOMPARE(replies.at(0).id, judgeId);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    QCOMPARE(replies.at(0).text.section(QLatin1Char(';'), 1), verdict);
    QCOMPARE(replies.at(1).id, askId);
    QCOMPARE(replies.at(1).result, quint16(ovRemote::Success));
    QCOMPARE(replies.at(1).text, verdict);
}

// Boards sent one after another without waiting for the replies: every 101 is answered, in the
// order sent, with its board's verdict, and 203 and 204 tell the same of each board.
void tst_linejudging::boardsAreAnsweredInOrder()
{
    const QList<bool> goods{true, false, false, true, true, false, true};
    QStringList paths;
    for (bool good : goods)
    {
        paths << board(good);
        QVERIFY(!paths.last().isEmpty());
    }
    m_line.dropReplies();
    QList<quint16> ids;
    for (const QString& path : qAsConst(paths))
    {
        m_line.send(ovRemote::AddImageWithTemplate, path + QStringLiteral(";PCB_Tutorial"));
        ids << m_line.lastId();
    }
    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= ids.size(), kJudgeMs);
    QCOMPARE(replies.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i)
    {
        const QString name = QFileInfo(paths.at(i)).fileName();
        const QString verdict = goods.at(i) ? QStringLiteral("GOOD") : QStringLiteral("NG");
        QCOMPARE(replies.at(i).id, ids.at(i));
        QCOMPARE(replies.at(i).result, quint16(ovRemote::Success));
        QCOMPARE(replies.at(i).text.section(QLatin1Char(';'), 1), verdict);
        const ovRemote::Reply said = m_line.ask(ovRemote::GetDefectInfo, name, kJudgeMs);
        QCOMPARE(said.result, quint16(ovRemote::Success));
        QCOMPARE(said.text, verdict);
        const ovRemote::Reply robots = m_line.ask(ovRemote::GetRoiList, name, kJudgeMs);
        QCOMPARE(robots.result, quint16(ovRemote::Success));
        const QStringList listed = robots.text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QVERIFY(!listed.isEmpty());
        int notGood = 0;
        for (const QString& entry : listed)
            notGood += entry.endsWith(QLatin1String(":GOOD"), Qt::CaseInsensitive) ? 0 : 1;
        QCOMPARE(notGood == 0, goods.at(i));
    }
}

OV_TEST_MAIN(tst_linejudging)
#include "tst_linejudging.moc"
