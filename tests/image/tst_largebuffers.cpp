// The memory whole pictures are held in: a buffer weighs what its bytes weigh (no rounding up
// to the large pages it is advised onto), holds its bytes as any matrix does, and is given back
// to the system when its last user lets it go, on whatever thread that happens.
#include "ovOneProcessor.h"
#include "ovTestSupport.h"

#include "image/ovLargeBuffers.h"
#include "platform/ovProcessMemory.h"

#include <thread>

#include <sched.h>
#include <unistd.h>

namespace {
// The kernel adds a processor's count of resident pages to the process's total in batches; on
// one processor a reading is off by one batch at most (max(32, 2 x processors) pages).
const bool kOnOneProcessor = ovTest::runOnOneProcessor();

// What two readings of the resident set may be off by, in KB, for a buffer of `bytesKB`: a batch
// of pages each, and in the address sanitizer's build the shadow of the bytes (one byte in eight),
// which its checks bring in as the buffer is written.
long long slackKB(long long bytesKB)
{
    const long processors = std::max(1L, sysconf(_SC_NPROCESSORS_CONF));
    long long slack = 2 * std::max(32L, 2 * processors) * std::max(4096L, sysconf(_SC_PAGESIZE)) / 1024 + 64;
#if defined(__SANITIZE_ADDRESS__)
    slack += bytesKB / 8;
#else
    Q_UNUSED(bytesKB);
#endif
    return slack;
}

// Every byte written, as a decoder writes a picture.
void fill(cv::Mat& mat)
{
    for (int y = 0; y < mat.rows; ++y)
    {
        uchar* row = mat.ptr(y);
        const size_t bytes = mat.cols * mat.elemSize();
        for (size_t x = 0; x < bytes; ++x)
            row[x] = uchar((x * 7 + size_t(y) * 13) & 0xFF);
    }
}

bool holdsFill(const cv::Mat& mat)
{
    for (int y = 0; y < mat.rows; ++y)
    {
        const uchar* row = mat.ptr(y);
        const size_t bytes = mat.cols * mat.elemSize();
        for (size_t x = 0; x < bytes; ++x)
            if (row[x] != uchar((x * 7 + size_t(y) * 13) & 0xFF))
                return false;
    }
    return true;
}
} // namespace

class tst_largebuffers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (ovProcessResidentKB() < 0)
            QSKIP("the resident set cannot be read here");
        if (!kOnOneProcessor)
            qWarning("this test could not keep to one processor: resident set readings may be off by more");
    }

    void bufferWeighsItsBytesAndGoesBackWhenLetGo_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("lastUserOnAnotherThread");
        // Sizes just past whole large pages, where rounding up would show most, and odd ones.
        QTest::newRow("4 MB and a row, grey") << 1025 << 4096 << CV_8UC1 << false;
        QTest::newRow("6 MB and a little, 16-bit") << 1537 << 2049 << CV_16UC1 << false;
        QTest::newRow("odd colour picture") << 1001 << 1999 << CV_8UC3 << false;
        QTest::newRow("4 MB and a row, 16-bit, let go on a worker") << 1025 << 2048 << CV_16UC1 << true;
        QTest::newRow("display picture, let go on a worker") << 2003 << 3001 << CV_8UC4 << true;
        QTest::newRow("64 MB and a row, grey") << 16385 << 4096 << CV_8UC1 << false;
    }
    void bufferWeighsItsBytesAndGoesBackWhenLetGo()
    {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, type);
        QFETCH(bool, lastUserOnAnotherThread);
        const long long before = ovProcessResidentKB();
        cv::Mat mat;
        ovLargeBuffers::create(mat, rows, cols, type);
        QVERIFY(mat.isContinuous());
        QCOMPARE(mat.size(), cv::Size(cols, rows));
        QCOMPARE(mat.type(), type);
        fill(mat);
        const long long bytesKB = (long long)(mat.total() * mat.elemSize()) / 1024;
        const long long held = ovProcessResidentKB() - before;
        qInfo("%lld KB of bytes held in %lld KB", bytesKB, held);
        QVERIFY2(held >= bytesKB - slackKB(0), qPrintable(QStringLiteral("held %1 KB").arg(held)));
        // A large page rounded up would add up to 2 MB here.
        QVERIFY2(held <= bytesKB + slackKB(bytesKB), qPrintable(QStringLiteral("held %1 KB").arg(held)));

        // A second user keeps it; the last one gives it back.
        cv::Mat other = mat;
        mat.release();
        QVERIFY(holdsFill(other));
        QVERIFY(ovProcessResidentKB() - before >= bytesKB - slackKB(0));
        if (lastUserOnAnotherThread)
            std::thread([held = std::move(other)]() mutable { held.release(); }).join();
        else
            other.release();
        const long long left = ovProcessResidentKB() - before;
        QVERIFY2(left <= slackKB(bytesKB), qPrintable(QStringLiteral("%1 KB still held").arg(left)));
    }

    // A matrix of the right size and type is kept, as cv::Mat::create keeps it; any other is made
    // anew, and a small one is an ordinary buffer.
    void createKeepsOrRemakes()
    {
        cv::Mat mat;
        ovLargeBuffers::create(mat, 1500, 1500, CV_16UC1);
        const uchar* first = mat.data;
        ovLargeBuffers::create(mat, 1500, 1500, CV_16UC1);
        QCOMPARE(mat.data, first);
        ovLargeBuffers::create(mat, 1500, 1500, CV_8UC4);
        QCOMPARE(mat.type(), CV_8UC4);
        mat.setTo(cv::Scalar(1, 2, 3, 4));
        QCOMPARE(cv::countNonZero(mat.reshape(1) == 0), 0);
        ovLargeBuffers::create(mat, 3, 5, CV_8UC1);
        QCOMPARE(mat.size(), cv::Size(5, 3));
        mat.setTo(9);
        QCOMPARE(cv::sum(mat)[0], 135.0);
    }
};

QTEST_GUILESS_MAIN(tst_largebuffers)
#include "tst_largebuffers.moc"
