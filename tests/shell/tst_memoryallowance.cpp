// One memory allowance for every decode of the process. The roads that decode pictures on threads
// of their own (a line's board, File > Load, the check of the template pictures at start, the
// library's thumbnails, the batch run's boards) each reserve what a picture is weighed at before
// it is allocated, from the guard less what the process holds and what the others reserved; one
// that does not fit while another decode holds its bytes waits for it, never decodes beside it.
// None of them reads the settings off the window's thread: the guard is handed over.
#include "windowRoad.h"

#include "ovLogCatcher.h"
#include "ovMemoryGuard.h"
#include "ovRemoteLine.h"

#include "base/ovSettings.h"
#include "board/batch/ovbBatchRun.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "core/ovCore_TemplatePictureCheck.h"
#include "image/ovImage.h"
#include "image/ovImageHeader.h"
#include "image/ovMemoryManager.h"
#include "platform/ovProcessMemory.h"
#include "platform/ovRemoteProtocol.h"

#include <QFile>
#include <QMessageBox>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Starts a road's decode of a file; what it gives says when the road is done with it.
using Road = std::function<std::function<bool()>(const QString&)>;
Q_DECLARE_METATYPE(Road)

namespace {
// Noise, so that no file of it is smaller than its pixels.
cv::Mat noise(int side, int type, quint64 seed)
{
    cv::Mat pixels(side, side, type);
    cv::theRNG().state = seed;
    cv::randu(pixels, 0, CV_MAT_DEPTH(type) == CV_16U ? 65536 : 256);
    return pixels;
}

QString writeNoise(const QString& folder, const QString& name, int side, int type, quint64 seed)
{
    const QString path = folder + QLatin1Char('/') + name;
    return cv::imwrite(QFile::encodeName(path).toStdString(), noise(side, type, seed)) ? path : QString();
}

// Holds the first decode off the window's thread that reserves at least `from` bytes, right after
// its reservation and before it allocates anything, until released. A thread of its own releases
// it once another decode waits for its turn at the allowance (or at the end), so that nothing here
// depends on which thread the other decode runs on.
class ReservationGate
{
public:
    explicit ReservationGate(qint64 from) : m_state(std::make_shared<State>())
    {
        const std::shared_ptr<State> state = m_state;
        ovMemoryManager::setReservationWatch([state, from](qint64 bytes) {
            if (bytes < from || QThread::currentThread() == QCoreApplication::instance()->thread() ||
                state->held.exchange(true))
                return;
            state->bytes = bytes;
            state->holding = true;
            std::unique_lock<std::mutex> lock(state->mutex);
            state->opened.wait(lock, [&] { return state->open; });
        });
        m_releaser = std::thread([state] {
            while (!state->ending && (!state->holding || ovMemoryManager::waitingDecodes() == 0))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (!state->ending)
            {
                state->reservedWhileWaiting = ovMemoryManager::reservedBytes();
                state->sawWaiting = true;
            }
            open(*state);
        });
    }
    ~ReservationGate()
    {
        m_state->ending = true;
        m_releaser.join();
        open(*m_state);
        ovMemoryManager::setReservationWatch(nullptr);
    }
    ReservationGate(const ReservationGate&) = delete;
    ReservationGate& operator=(const ReservationGate&) = delete;

    bool isHolding() const { return m_state->holding; }
    qint64 heldBytes() const { return m_state->bytes; }
    // Another decode waited while the held one had its bytes; what was reserved then.
    bool sawWaiting() const { return m_state->sawWaiting; }
    qint64 reservedWhileWaiting() const { return m_state->reservedWhileWaiting; }

private:
    struct State
    {
        std::atomic<bool> held{false};
        std::atomic<bool> holding{false};
        std::atomic<bool> ending{false};
        std::atomic<bool> sawWaiting{false};
        std::atomic<qint64> bytes{0};
        std::atomic<qint64> reservedWhileWaiting{0};
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    static void open(State& state)
    {
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            state.open = true;
        }
        state.opened.notify_all();
    }
    std::shared_ptr<State> m_state;
    std::thread m_releaser;
};

ovImage* newestImageOf(const QString& path)
{
    const QList<ovImage*> images = ovCore_ImageManager::instance()->allImages();
    for (int i = images.size() - 1; i >= 0; --i)
        if (images.at(i)->fullPath() == path)
            return images.at(i);
    return nullptr;
}
} // namespace

class tst_memoryallowance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void twoRoadsNeverPassTheGuardTogether();
    void backgroundDecodesDrawFromTheAllowance_data();
    void backgroundDecodesDrawFromTheAllowance();

private:
    ovTest::RemoteLine m_line;
    QString m_folder;
    const QString m_template = QStringLiteral("PCB_Tutorial");
};

void tst_memoryallowance::initTestCase()
{
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    QVERIFY(road::startWithTutorials({QStringLiteral("PCB Inspection")}));
    m_folder = ovTest::makeTempFolder(QStringLiteral("allowance"));
}

void tst_memoryallowance::cleanup()
{
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    QCOMPARE(ovMemoryManager::reservedBytes(), qint64(0));
}

// A line's 101 of a board read beside the window, held once it has reserved its bytes; File >
// Load of a larger picture meanwhile, with a guard that has room for either but not for both:
// the load waits for the board (or, the board's pixels then held, is refused with the figure),
// and never decodes while the board holds its bytes.
void tst_memoryallowance::twoRoadsNeverPassTheGuardTogether()
{
    // Below the size a line's board is read by the showing thread, colour so that it weighs much.
    const QString board = writeNoise(m_folder, QStringLiteral("board.png"), 1900, CV_8UC3, 11);
    const QString loaded = writeNoise(m_folder, QStringLiteral("loaded.png"), 2100, CV_8UC1, 12);
    QVERIFY(!board.isEmpty() && !loaded.isEmpty());
    const ovImageHeader boardHeader = ovImageHeader::readFile(board);
    const ovImageHeader loadedHeader = ovImageHeader::readFile(loaded);
    const int offThreadReads = ovSettings::readsOffItsThread();

    ovLogCatcher log;
    ReservationGate gate(boardHeader.pixelBytes());
    m_line.send(ovRemote::AddImageWithTemplate, board + QLatin1Char(';') + m_template);
    const quint16 boardRequest = m_line.lastId();
    QTRY_VERIFY2(gate.isHolding(), "the board's read never reserved its bytes beside the window");

    // Room for the loaded picture alone, weighed as shown, but not beside the board's bytes: half
    // of those more than the picture needs, so that neither a little more nor a little less held
    // by the process meanwhile changes which way it goes.
    const qint64 residentBytes = ovProcessResidentKB() * 1024;
    const qint64 loadedBytes = loadedHeader.displayBytes();
    const ovTest::MemoryGuard guard(int((residentBytes + loadedBytes + gate.heldBytes() / 2) / 1024));
    // A refusal may be told in a box as well, closed as the user closes it.
    QTimer boxes;
    boxes.setInterval(30);
    QObject::connect(&boxes, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible())
            box->done(QMessageBox::Ok);
    });
    boxes.start();
    road::importImage(loaded);
    QTRY_VERIFY2(gate.sawWaiting(), "the load never waited for the board's reservation");
    QCOMPARE(gate.reservedWhileWaiting(), gate.heldBytes());

    quint16 result = 0xFFFF;
    const auto replied = [&] {
        for (const ovRemote::Reply& reply : ovTest::takeReplies(m_line))
            if (reply.id == boardRequest)
                result = reply.result;
        return result != 0xFFFF;
    };
    QTRY_VERIFY(replied());
    // The board was taken (whatever its verdict against a template of another size), or what it
    // takes once read was refused for the memory, with the figure.
    const QString logged = log.texts.join(QLatin1Char('\n'));
    QVERIFY2(newestImageOf(board) || (result == ovRemote::ErrMemory && logged.contains(QStringLiteral("pixels need"))),
             qPrintable(QString::number(result) + QLatin1Char('\n') + logged));
    QTRY_VERIFY(!ovCore_PictureShowing::instance()->isShowing());
    ovImage* load = newestImageOf(loaded);
    const bool shown = load && !load->originalMat().empty();
    const QString figure = QStringLiteral("Cannot read image file [%1]: its 2100 x 2100 pixels need").arg(loaded);
    QVERIFY2(shown || log.hasPrefix(figure, 2), qPrintable(log.texts.join(QLatin1Char('\n'))));
    QCOMPARE(ovSettings::readsOffItsThread(), offThreadReads);
}

void tst_memoryallowance::backgroundDecodesDrawFromTheAllowance_data()
{
    QTest::addColumn<Road>("road");
    QTest::newRow("template pictures checked at start") << Road([](const QString& path) -> std::function<bool()> {
        auto check = std::make_shared<ovCore_TemplatePictureCheck>();
        check->start({{QStringLiteral("Held"), path}});
        return [check] { return !check->isRunning(); };
    });
    QTest::newRow("batch run's board") << Road([](const QString& path) -> std::function<bool()> {
        struct Grey
        {
            cv::Mat pixels;
            std::atomic<bool> read{false};
        };
        auto grey = std::make_shared<Grey>();
        QThreadPool::globalInstance()->start([grey, path] {
            grey->pixels = ovbBatchRun::readGreyPicture(path);
            grey->read = true;
        });
        return [grey] { return grey->read && !grey->pixels.empty(); };
    });
}

// Each road decoding beside the window, while other bytes are reserved and the guard has no room
// for its picture beside them: it waits for its turn, and decodes once they are given back.
void tst_memoryallowance::backgroundDecodesDrawFromTheAllowance()
{
    QFETCH(Road, road);
    const QString path =
        writeNoise(ovTest::makeTempFolder(QStringLiteral("road")), QStringLiteral("picture.png"), 1500, CV_16UC1, 21);
    QVERIFY(!path.isEmpty());
    const int offThreadReads = ovSettings::readsOffItsThread();

    // Another decode's bytes, and a guard with no room beside them for this picture.
    const qint64 held = qint64(64) << 20;
    ovMemoryManager::Reservation other;
    QCOMPARE(ovMemoryManager::reserve(held, held, other), ovMemoryManager::Reserved::Yes);
    const ovTest::MemoryGuard guard(int(ovProcessResidentKB() + held / 1024));
    const std::function<bool()> done = road(path);
    // (A thumbnail of an earlier picture may wait as well.)
    QTRY_VERIFY(ovMemoryManager::waitingDecodes() >= 1);
    QVERIFY(!done());
    QCOMPARE(ovMemoryManager::reservedBytes(), held);

    other.release();
    QTRY_VERIFY(done());
    QCOMPARE(ovSettings::readsOffItsThread(), offThreadReads);
}

OV_TEST_MAIN(tst_memoryallowance)
#include "tst_memoryallowance.moc"
