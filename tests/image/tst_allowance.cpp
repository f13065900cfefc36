// The one allowance every decode of the process draws from: a reservation that fits beside the
// others is made at once; one that does not fit while others hold theirs waits for them; one past
// the caller's cap, or past the guard with nothing else held, is refused with what was left; a
// wait ends when its decode is given up. Reads of pictures reserve what they are weighed at for as
// long as they decode.
#include "ovMemoryGuard.h"
#include "ovTestSupport.h"

#include "image/ovMemoryManager.h"
#include "image/ovPictureReader.h"
#include "platform/ovProcessMemory.h"

#include <QFile>

#include <atomic>
#include <limits>
#include <thread>

#include <opencv2/imgcodecs.hpp>

namespace {
constexpr qint64 kMB = qint64(1) << 20;
constexpr qint64 kNoCap = std::numeric_limits<qint64>::max();

enum Outcome
{
    AtOnce,
    AfterTheOthers,
    Refused,
    GivenUp
};
} // namespace
Q_DECLARE_METATYPE(Outcome)

class tst_allowance : public QObject
{
    Q_OBJECT
private slots:
    void reservationsWaitOrAreRefused_data();
    void reservationsWaitOrAreRefused();
    void readsHoldTheirBytesWhileTheyDecode();
};

void tst_allowance::reservationsWaitOrAreRefused_data()
{
    QTest::addColumn<qint64>("roomMB");   // the guard above what the process holds now
    QTest::addColumn<qint64>("othersMB"); // reserved by other decodes first
    QTest::addColumn<qint64>("needMB");
    QTest::addColumn<qint64>("capMB"); // the caller's own cap; 0 for none
    QTest::addColumn<bool>("giveUp");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("fits beside the others") << qint64(512) << qint64(64) << qint64(64) << qint64(0) << false << AtOnce;
    QTest::newRow("waits for the others")
        << qint64(256) << qint64(200) << qint64(128) << qint64(0) << false << AfterTheOthers;
    QTest::newRow("past the caller's cap") << qint64(512) << qint64(0) << qint64(128) << qint64(64) << false << Refused;
    QTest::newRow("past the guard alone") << qint64(64) << qint64(0) << qint64(256) << qint64(0) << false << Refused;
    QTest::newRow("given up while it waits")
        << qint64(256) << qint64(200) << qint64(128) << qint64(0) << true << GivenUp;
}

void tst_allowance::reservationsWaitOrAreRefused()
{
    QFETCH(qint64, roomMB);
    QFETCH(qint64, othersMB);
    QFETCH(qint64, needMB);
    QFETCH(qint64, capMB);
    QFETCH(bool, giveUp);
    QFETCH(Outcome, outcome);

    ovMemoryManager::Reservation others;
    QCOMPARE(ovMemoryManager::reserve(othersMB * kMB, kNoCap, others), ovMemoryManager::Reserved::Yes);
    const ovTest::MemoryGuard guard(int(ovProcessResidentKB() + roomMB * 1024));
    std::atomic<bool> givenUp{false};
    std::atomic<bool> ended{false};
    ovMemoryManager::Reserved reserved = ovMemoryManager::Reserved::Yes;
    qint64 left = 0;
    ovMemoryManager::Reservation mine;
    std::thread decode([&] {
        reserved = ovMemoryManager::reserve(needMB * kMB, capMB > 0 ? capMB * kMB : kNoCap, mine, &left, &givenUp);
        ended = true;
    });
    if (outcome == AfterTheOthers || outcome == GivenUp)
    {
        QTRY_COMPARE(ovMemoryManager::waitingDecodes(), 1);
        QVERIFY(!ended);
        QCOMPARE(ovMemoryManager::reservedBytes(), othersMB * kMB);
        if (giveUp)
            givenUp = true;
        else
            others.release();
    }
    decode.join();
    QCOMPARE(ovMemoryManager::waitingDecodes(), 0);
    switch (outcome)
    {
    case AtOnce:
    case AfterTheOthers:
        QCOMPARE(reserved, ovMemoryManager::Reserved::Yes);
        QCOMPARE(mine.bytes(), needMB * kMB);
        QCOMPARE(ovMemoryManager::reservedBytes(), others.bytes() + needMB * kMB);
        break;
    case Refused:
        QCOMPARE(reserved, ovMemoryManager::Reserved::TooLarge);
        QVERIFY(left < needMB * kMB);
        QCOMPARE(ovMemoryManager::reservedBytes(), others.bytes());
        break;
    case GivenUp:
        QCOMPARE(reserved, ovMemoryManager::Reserved::GivenUp);
        QCOMPARE(ovMemoryManager::reservedBytes(), others.bytes());
        break;
    }
    mine.release();
    others.release();
    QCOMPARE(ovMemoryManager::reservedBytes(), qint64(0));
}

// A picture read while other bytes are held and the guard has no room for it beside them: the
// read waits, then decodes the very pixels once they are given back; while it decodes, it holds
// its own bytes, and nothing once it has ended.
void tst_allowance::readsHoldTheirBytesWhileTheyDecode()
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("allowance"));
    const cv::Mat pixels = ovTest::makeRamp(1200, 1600, CV_16UC1, 100, 60000);
    const QString path = folder + QStringLiteral("/board.png");
    QVERIFY(cv::imwrite(QFile::encodeName(path).toStdString(), pixels));

    const qint64 held = 64 * kMB;
    ovMemoryManager::Reservation others;
    QCOMPARE(ovMemoryManager::reserve(held, kNoCap, others), ovMemoryManager::Reserved::Yes);
    const ovTest::MemoryGuard guard(int(ovProcessResidentKB() + held / 1024));
    std::atomic<qint64> reservedWhileDecoding{0};
    ovMemoryManager::setReservationWatch([&](qint64) { reservedWhileDecoding = ovMemoryManager::reservedBytes(); });
    ovPictureReader::Result read;
    std::thread decode([&] {
        ovPictureReader::Request request;
        request.path = path;
        read = ovPictureReader::read(request);
    });
    QTRY_COMPARE(ovMemoryManager::waitingDecodes(), 1);
    QCOMPARE(reservedWhileDecoding.load(), qint64(0));
    others.release();
    decode.join();
    ovMemoryManager::setReservationWatch(nullptr);
    QVERIFY2(ovTest::sameMat(read.pixels, pixels), qPrintable(read.refusal));
    QVERIFY(reservedWhileDecoding >= qint64(pixels.total() * pixels.elemSize()));
    QCOMPARE(ovMemoryManager::reservedBytes(), qint64(0));
}

OV_TEST_MAIN(tst_allowance)
#include "tst_allowance.moc"
