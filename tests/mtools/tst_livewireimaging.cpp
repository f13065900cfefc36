// The live-wire search of the imaging layer: following a ring, the step cost on flat ground,
// seeds on the border, traces of pixels not yet reached, stop and cancel, a search bounded to
// a region, and many quick restarts while another thread traces.

#include "mtools/imaging/ovLiveWire.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <atomic>
#include <cmath>
#include <thread>

namespace {
constexpr int kSize = 256;
const cv::Point kCentre(128, 128);
constexpr int kRadius = 80;

// A bright ring on a darker ground, with a little ramp so that the ground has a gradient.
cv::Mat ringImage(cv::Mat* ringMask = nullptr)
{
    cv::Mat image(kSize, kSize, CV_8UC1);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            image.at<uchar>(y, x) = static_cast<uchar>(30 + (x + y) / 32);
    cv::Mat mask = cv::Mat::zeros(image.size(), CV_8UC1);
    cv::circle(mask, kCentre, kRadius, cv::Scalar(255), 5, cv::LINE_8);
    image.setTo(cv::Scalar(200), mask);
    if (ringMask)
        *ringMask = mask;
    return image;
}

bool isConnected(const std::vector<cv::Point>& path)
{
    for (size_t i = 1; i < path.size(); ++i)
    {
        const cv::Point d = path[i] - path[i - 1];
        if (std::abs(d.x) > 1 || std::abs(d.y) > 1 || (d.x == 0 && d.y == 0))
            return false;
    }
    return true;
}
} // namespace

Q_DECLARE_METATYPE(cv::Mat)
Q_DECLARE_METATYPE(cv::Rect)

class tst_livewireimaging : public QObject
{
    Q_OBJECT

private slots:
    void followsRing();
    void flatCost_data();
    void flatCost();
    void seedOnBorderAndTraces();
    void refusesBadInput_data();
    void refusesBadInput();
    void stopAndCancel();
    void regionBoundsMemory();
    void rapidRestartsWhileTracing();
};

void tst_livewireimaging::followsRing()
{
    cv::Mat ring;
    const cv::Mat image = ringImage(&ring);
    ovLiveWireSearch search;
    QCOMPARE(search.prepare(image), ovLiveWireStatus::Ok);
    const cv::Point seed(kCentre.x, kCentre.y - kRadius);
    search.beginRun(seed);
    QCOMPARE(search.run(), ovLiveWireStatus::Ok);

    // Distance of every pixel to the nearest ring pixel.
    cv::Mat notRing = ring == 0;
    cv::Mat distance;
    cv::distanceTransform(notRing, distance, cv::DIST_L2, cv::DIST_MASK_PRECISE);

    const cv::Point targets[] = {
        {kCentre.x, kCentre.y + kRadius}, {kCentre.x + kRadius, kCentre.y}, {kCentre.x - kRadius, kCentre.y + 1}};
    for (const cv::Point& target : targets)
    {
        std::vector<cv::Point> path;
        QVERIFY(search.tracePath(target, path) > 0);
        QCOMPARE(path.front(), seed);
        QCOMPARE(path.back(), target);
        QVERIFY(isConnected(path));
        for (const cv::Point& p : path)
            QVERIFY2(distance.at<float>(p) <= 1.0f, qPrintable(QStringLiteral("%1,%2").arg(p.x).arg(p.y)));
        // Half the ring is about pi * 80 = 251 steps; a short cut through the ground would be far shorter.
        QVERIFY(path.size() > 100);
    }
}

void tst_livewireimaging::flatCost_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<double>("length");
    QTest::newRow("right") << 1 << 0 << 1.0;
    QTest::newRow("down") << 0 << 1 << 1.0;
    QTest::newRow("diagonal") << 1 << 1 << std::sqrt(2.0);
    QTest::newRow("up-left") << -1 << -1 << std::sqrt(2.0);
}

void tst_livewireimaging::flatCost()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(double, length);
    // Without gradient both ends have no direction: the direction term is that of two right
    // angles (2/3) and the gradient term the whole step.
    ovLiveWireSearch search;
    QCOMPARE(search.prepare(cv::Mat(20, 20, CV_8UC1, cv::Scalar(77))), ovLiveWireStatus::Ok);
    const double expected = 0.43 * length / std::sqrt(2.0) + 0.13 * 2.0 / 3.0;
    QVERIFY(std::fabs(search.stepCost({10, 10}, {10 + dx, 10 + dy}) - expected) < 1e-4);
    QCOMPARE(search.stepCost({10, 10}, {12, 10}), -1.0);
    QCOMPARE(search.stepCost({0, 0}, {-1, 0}), -1.0);
}

void tst_livewireimaging::seedOnBorderAndTraces()
{
    ovLiveWireSearch search;
    QCOMPARE(search.prepare(ringImage()), ovLiveWireStatus::Ok);
    std::vector<cv::Point> path;
    // Before any run nothing is traced.
    QCOMPARE(search.tracePath({5, 5}, path), 0);
    QVERIFY(path.empty());

    const cv::Point corner(0, kSize - 1);
    search.beginRun(corner);
    QCOMPARE(search.run(), ovLiveWireStatus::Ok);
    QCOMPARE(search.tracePath(corner, path), 1);
    QCOMPARE(path.front(), corner);
    const int count = search.tracePath({kSize - 1, 0}, path);
    QCOMPARE(count, static_cast<int>(path.size()));
    QVERIFY(path.size() >= static_cast<size_t>(kSize));
    QCOMPARE(path.front(), corner);
    QVERIFY(isConnected(path));
    QCOMPARE(search.tracePath({kSize, 0}, path), 0);
    QCOMPARE(search.tracePath({-1, 3}, path), 0);

    search.beginRun({kSize, 4});
    QCOMPARE(search.run(), ovLiveWireStatus::SeedOutside);
}

void tst_livewireimaging::refusesBadInput_data()
{
    QTest::addColumn<cv::Mat>("image");
    QTest::addColumn<cv::Rect>("region");
    QTest::addColumn<int>("status");
    QTest::newRow("empty") << cv::Mat() << cv::Rect() << int(ovLiveWireStatus::BadImage);
    QTest::newRow("16-bit") << cv::Mat(10, 10, CV_16UC1, cv::Scalar(1000)) << cv::Rect()
                            << int(ovLiveWireStatus::BadImage);
    QTest::newRow("colour") << cv::Mat(10, 10, CV_8UC3) << cv::Rect() << int(ovLiveWireStatus::BadImage);
    QTest::newRow("region outside") << cv::Mat(10, 10, CV_8UC1, cv::Scalar(1)) << cv::Rect(5, 5, 10, 2)
                                    << int(ovLiveWireStatus::BadRegion);
    QTest::newRow("one pixel") << cv::Mat(1, 1, CV_8UC1, cv::Scalar(1)) << cv::Rect() << int(ovLiveWireStatus::Ok);
}

void tst_livewireimaging::refusesBadInput()
{
    QFETCH(cv::Mat, image);
    QFETCH(cv::Rect, region);
    QFETCH(int, status);
    ovLiveWireSearch search;
    QCOMPARE(int(search.prepare(image, {}, region)), status);
    if (status != int(ovLiveWireStatus::Ok))
    {
        search.beginRun({0, 0});
        QCOMPARE(search.run(), ovLiveWireStatus::NotPrepared);
        return;
    }
    search.beginRun({0, 0});
    QCOMPARE(search.run(), ovLiveWireStatus::Ok);
    std::vector<cv::Point> path;
    QCOMPARE(search.tracePath({0, 0}, path), 1);
}

void tst_livewireimaging::stopAndCancel()
{
    ovLiveWireSearch search;
    QCOMPARE(search.prepare(cv::Mat(600, 600, CV_8UC1, cv::Scalar(9))), ovLiveWireStatus::Ok);

    // A cancel before the run ends it at its first pixel; the next begin clears it.
    search.beginRun({300, 300});
    search.cancel();
    QCOMPARE(search.run(), ovLiveWireStatus::Cancelled);
    std::vector<cv::Point> path;
    QCOMPARE(search.tracePath({310, 300}, path), 0);
    search.beginRun({300, 300});
    QCOMPARE(search.run(), ovLiveWireStatus::Ok);
    QVERIFY(search.tracePath({599, 599}, path) > 0);

    // A stop from another thread ends a running expansion, and every later run at once.
    search.beginRun({0, 0});
    std::atomic<bool> started{false};
    ovLiveWireStatus status = ovLiveWireStatus::Ok;
    std::thread worker([&] {
        started = true;
        status = search.run();
    });
    while (!started)
        std::this_thread::yield();
    search.stop();
    worker.join();
    QVERIFY(status == ovLiveWireStatus::Stopped || status == ovLiveWireStatus::Ok);
    QVERIFY(search.isStopped());
    search.beginRun({5, 5});
    QCOMPARE(search.run(), ovLiveWireStatus::Stopped);
}

void tst_livewireimaging::regionBoundsMemory()
{
    const cv::Mat image = ringImage();
    ovLiveWireSearch whole, part;
    QCOMPARE(whole.prepare(image), ovLiveWireStatus::Ok);
    const cv::Rect region(20, 30, 64, 32);
    QCOMPARE(part.prepare(image, {}, region), ovLiveWireStatus::Ok);
    whole.beginRun({40, 40});
    part.beginRun({40, 40});
    QCOMPARE(whole.run(), ovLiveWireStatus::Ok);
    QCOMPARE(part.run(), ovLiveWireStatus::Ok);
    // The per-pixel state covers the region only, and the heap holds a frontier, not a pixel's
    // every relaxation.
    QVERIFY(part.memoryBytes() * 16 < whole.memoryBytes());
    QVERIFY(whole.peakHeapEntries() < static_cast<size_t>(kSize * kSize) / 4);

    std::vector<cv::Point> path;
    QVERIFY(part.tracePath({83, 61}, path) > 0);
    QCOMPARE(path.front(), cv::Point(40, 40));
    QCOMPARE(part.tracePath({84, 61}, path), 0);
    QCOMPARE(part.tracePath({19, 40}, path), 0);
    part.beginRun({10, 10});
    QCOMPARE(part.run(), ovLiveWireStatus::SeedOutside);
}

void tst_livewireimaging::rapidRestartsWhileTracing()
{
    // The tool's pattern: the GUI thread cancels, waits, picks a new seed and starts again,
    // tracing all the while; every path it reads must come from the run it started last.
    ovLiveWireSearch search;
    QCOMPARE(search.prepare(ringImage()), ovLiveWireStatus::Ok);
    std::vector<cv::Point> path;
    int traced = 0;
    int wrong = 0;
    for (int i = 0; i < 200; ++i)
    {
        const cv::Point seed(10 + (i * 37) % 230, 10 + (i * 53) % 230);
        search.beginRun(seed);
        std::atomic<bool> done{false};
        std::thread worker([&] {
            (void)search.run();
            done = true;
        });
        // Until the worker has expanded the seed, nothing is traced; then its neighbours follow.
        while (!done && search.tracePath(seed, path) == 0)
            std::this_thread::yield();
        for (int k = 0; k < 20; ++k)
        {
            const cv::Point target(seed.x + (k % 5) - 2, seed.y + (k / 5) - 2);
            if (search.tracePath(target, path) > 0)
            {
                ++traced;
                if (path.front() != seed || path.back() != target || !isConnected(path))
                    ++wrong;
            }
        }
        search.cancel();
        worker.join();
    }
    QCOMPARE(wrong, 0);
    QVERIFY(traced > 0);
    search.stop();
}

QTEST_APPLESS_MAIN(tst_livewireimaging)
#include "tst_livewireimaging.moc"
