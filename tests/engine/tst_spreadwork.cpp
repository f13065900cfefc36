/*
 * Runs ovSpreadWork over 0 to 1000 items with OpenCV set to 1, 2 or 8 threads and checks that
 * every index is handed out exactly once. Half of the data rows first park a second thread inside
 * cv::parallel_for_, so the tested call meets a loop that is already running. The loop body
 * tallies into atomics, and these are compared only after the parked thread is joined and the old
 * thread count is back.
 */
#include "ovTestSupport.h"

#include "board/engine/imaging/ovSpreadWork.h"

#include <opencv2/core/utility.hpp>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

class tst_spreadwork : public QObject
{
    Q_OBJECT
private slots:
    void everyItemOnce_data();
    void everyItemOnce();
};

void tst_spreadwork::everyItemOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("othersBusy"); // another thread inside cv::parallel_for_ meanwhile
    for (bool busy : {false, true})
        for (int threads : {1, 2, 8})
            for (int count : {0, 1, 2, 7, 64, 1000})
                QTest::addRow("%d items, %d threads%s", count, threads, busy ? ", others busy" : "")
                    << count << threads << busy;
}

void tst_spreadwork::everyItemOnce()
{
    // Whether OpenCV spreads the loop or keeps it on the calling thread (while another thread
    // holds its threads), each item is worked exactly once and the work comes to its end.
    QFETCH(int, count);
    QFETCH(int, threads);
    QFETCH(bool, othersBusy);
    const int before = cv::getNumThreads();
    cv::setNumThreads(threads);
    std::atomic<bool> inside{false}, release{false};
    std::thread other;
    if (othersBusy)
    {
        other = std::thread([&] {
            cv::parallel_for_(cv::Range(0, 2), [&](const cv::Range&) {
                inside = true;
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        });
        // Without this wait ovSpreadWork could start before the other loop, and the row would not
        // test the busy case.
        while (!inside)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Atomics can be neither copied nor moved, so the vector gets its full size here and must not
    // grow.
    std::vector<std::atomic<int>> done(static_cast<size_t>(count));
    for (std::atomic<int>& d : done)
        d = 0;
    std::atomic<int> calls{0}, outside{0};
    ovSpreadWork(count, [&](const auto& take) {
        ++calls;
        // A negative index from take() means nothing is left for this call of the body.
        for (int i; (i = take()) >= 0;)
        {
            if (i < count)
                ++done[static_cast<size_t>(i)];
            else
                ++outside;
        }
    });
    release = true;
    if (other.joinable())
        other.join();
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the changed count to later rows.
    cv::setNumThreads(before);
    for (int i = 0; i < count; ++i)
        QCOMPARE(done[static_cast<size_t>(i)].load(), 1);
    QCOMPARE(outside.load(), 0);
    // With 0 items the body must not run at all; otherwise it must run at least once.
    QCOMPARE(calls.load() > 0, count > 0);
}

OV_TEST_MAIN_APPLESS(tst_spreadwork)
#include "tst_spreadwork.moc"
