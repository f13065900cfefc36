// A line's 101 of a large board: the board's picture (and the grey it is judged on) is drawn on
// the thread that reads the file, not on the window's, and is the picture the board's image draws
// of its pixels itself; the window turns while the reading and drawing are held.
#include "windowRoad.h"

#include "ovLogCatcher.h"
#include "ovPictureGate.h"
#include "ovReadGate.h"
#include "ovRemoteLine.h"

#include "core/ovCore_ImageManager.h"
#include "core/ovCore_PictureShowing.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"

#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

namespace {
// Read beside the window (above 2000 x 2000 pixels), small enough for a sanitizer build.
constexpr int kSide = 2100;
// A bound that only ends a test that would otherwise wait for ever on a busy machine.
constexpr int kReadMs = 180000;

bool samePixels(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && a.type() == b.type() && (a.empty() || cv::norm(a, b, cv::NORM_INF) == 0.0);
}
} // namespace

class tst_boarddisplay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void largeBoardIsDrawnWhereItIsRead_data();
    void largeBoardIsDrawnWhereItIsRead();

private:
    ovTest::RemoteLine m_line;
    QTemporaryDir m_folder;
    ovTest::ReadGate m_gate;
};

void tst_boarddisplay::initTestCase()
{
    QVERIFY(m_folder.isValid());
    QVERIFY(m_line.open());
    m_line.serveFromSettings();
    QVERIFY(road::startWithTutorials({QStringLiteral("PCB Inspection")}));
}

void tst_boarddisplay::cleanup()
{
    m_gate.release();
    QTRY_VERIFY_WITH_TIMEOUT(!ovCore_PictureShowing::instance()->isShowing(), kReadMs);
    ovCore_ImageManager::instance()->slotRemoveAllVImages();
    m_line.dropReplies();
}

void tst_boarddisplay::largeBoardIsDrawnWhereItIsRead_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("16-bit") << int(CV_16UC1);
    QTest::newRow("8-bit") << int(CV_8UC1);
}

void tst_boarddisplay::largeBoardIsDrawnWhereItIsRead()
{
    QFETCH(int, type);
    const QString path = ovTest::writeLargePicture(m_folder.path(), QStringLiteral("wide%1.tif").arg(type), kSide, type,
                                                   quint64(type + 5));
    QVERIFY(!path.isEmpty());
    // The picture the board's image draws of its pixels itself, on the window's thread.
    const cv::Mat pixels = cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
    QCOMPARE(pixels.type(), type);
    ovImage reference(pixels, QStringLiteral("reference"));
    QVERIFY(!reference.mat8().empty());
    QVERIFY(reference.isDisplayReady());

    ovTest::showSmallImage(QStringLiteral("shown"));
    // A line's board is read on the line's own read thread, held here before the board's read.
    m_gate.hold();
    const ovLogCatcher log;
    m_line.send(ovRemote::AddImageWithTemplate, path + QStringLiteral(";PCB_Tutorial"));
    const quint16 id = m_line.lastId();
    QTRY_VERIFY_WITH_TIMEOUT(ovTest::requestTaken(log, id), kReadMs);
    ovTest::windowKeepsTurning();
    QVERIFY(takeReplies(m_line).isEmpty());
    QVERIFY(!road::imageOfFile(path));
    m_gate.release();

    QList<ovRemote::Reply> replies;
    QTRY_VERIFY_WITH_TIMEOUT((replies << takeReplies(m_line)).size() >= 1, kReadMs);
    QCOMPARE(replies.at(0).id, id);
    QCOMPARE(replies.at(0).result, quint16(ovRemote::Success));
    ovImage* board = road::imageOfFile(path);
    QVERIFY(board);
    QVERIFY(board->isDisplayReady());
    QCOMPARE(board->displayMin(), reference.displayMin());
    QCOMPARE(board->displayMax(), reference.displayMax());
    QVERIFY(samePixels(board->displayBuffer(), reference.displayBuffer()));
    QVERIFY(samePixels(board->mat8(), reference.mat8()));
    QCOMPARE(board->pixmap().toImage(), reference.pixmap().toImage());
}

OV_TEST_MAIN(tst_boarddisplay)
#include "tst_boarddisplay.moc"
