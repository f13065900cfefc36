// The executor that owns every worker pool, ended as the program quits: work in flight on every
// pool is waited for and its threads joined, queued work dropped or run as its pool says, the
// pools ended by stage, and nothing new started once the end began, on a pool made before or
// after it.
#include "ovTestSupport.h"

#include "base/ovExecutor.h"

#include <QSemaphore>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace {
constexpr int kWaitMs = 180000;

struct Held
{
    std::shared_ptr<ovWorkPool> pool;
    ovExecutor::Stage stage;
    ovWorkPool::Queued queued;
    std::shared_ptr<QSemaphore> started = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();
    std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::atomic<bool>> queuedRan = std::make_shared<std::atomic<bool>>(false);
    // What the work in flight could still start on the next pool as it ended.
    std::shared_ptr<std::atomic<int>> startedAfter = std::make_shared<std::atomic<int>>(-1);
};
} // namespace

class tst_executor : public QObject
{
    Q_OBJECT
private slots:
    void quitJoinsWorkInFlightOnEveryPool();
    void poolMadeAfterQuitRefusesWork_data();
    void poolMadeAfterQuitRefusesWork();
};

void tst_executor::quitJoinsWorkInFlightOnEveryPool()
{
    ovExecutor executor;
    // Made out of stage order, so that the end's order is the stages', not the making's.
    const struct
    {
        const char* name;
        ovExecutor::Stage stage;
        ovWorkPool::Queued queued;
    } kinds[] = {
        {"settings", ovExecutor::Stage::Settings, ovWorkPool::Queued::Finish},
        {"reads", ovExecutor::Stage::Work, ovWorkPool::Queued::Drop},
        {"memory", ovExecutor::Stage::Memory, ovWorkPool::Queued::Finish},
        {"thumbnails", ovExecutor::Stage::Stores, ovWorkPool::Queued::Drop},
        {"showings", ovExecutor::Stage::Work, ovWorkPool::Queued::Drop},
    };
    std::vector<Held> held;
    for (const auto& kind : kinds)
    {
        Held h;
        h.pool = executor.makePool(QString::fromLatin1(kind.name), 1, kind.stage, kind.queued);
        h.stage = kind.stage;
        h.queued = kind.queued;
        held.push_back(h);
    }
    // The cancel of the first showing pool opens its own gate: work in flight hears the end.
    Held& cancelled = held.back();
    cancelled.pool->setCancel([gate = cancelled.gate] { gate->release(); });
    for (size_t i = 0; i < held.size(); ++i)
    {
        Held& h = held[i];
        // The work holds no pool of its own: the test's references keep them.
        ovWorkPool* next = held[(i + 1) % held.size()].pool.get();
        QVERIFY(
            h.pool->start([started = h.started, gate = h.gate, after = h.startedAfter, finished = h.finished, next] {
                started->release();
                gate->acquire();
                after->store(next->start([] {}) ? 1 : 0);
                finished->store(true);
            }));
        QVERIFY(h.pool->start([ran = h.queuedRan] { ran->store(true); }));
    }
    for (Held& h : held)
        QVERIFY(h.started->tryAcquire(1, kWaitMs));

    // The end runs beside the test, which opens the gates once every pool stopped taking work.
    std::thread ending([&executor] { executor.shutdown(); });
    QVERIFY(QTest::qWaitFor(
        [&held] { return std::all_of(held.begin(), held.end(), [](const Held& h) { return h.pool->isStopped(); }); },
        kWaitMs));
    auto late = std::make_shared<std::atomic<bool>>(false);
    for (Held& h : held)
        QVERIFY2(!h.pool->start([late] { late->store(true); }), qPrintable(h.pool->name()));
    for (Held& h : held)
        if (&h != &cancelled)
            h.gate->release();
    ending.join();

    QVERIFY(executor.isShutDown());
    QStringList expected;
    for (int stage = 0; stage <= int(ovExecutor::Stage::Settings); ++stage)
        for (const Held& h : held)
            if (int(h.stage) == stage)
                expected << h.pool->name();
    QCOMPARE(executor.endedInOrder(), expected);
    for (const Held& h : held)
    {
        const QByteArray name = h.pool->name().toUtf8();
        QVERIFY2(h.finished->load(), name.constData());
        QCOMPARE(h.pool->activeThreadCount(), 0);
        QCOMPARE(h.queuedRan->load(), h.queued == ovWorkPool::Queued::Finish);
        QVERIFY2(h.startedAfter->load() == 0, name.constData());
    }
    QVERIFY(!late->load());
    // A second end finds nothing to do.
    executor.shutdown();
    QCOMPARE(executor.endedInOrder(), expected);
}

void tst_executor::poolMadeAfterQuitRefusesWork_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("start") << QStringLiteral("start");
    QTest::newRow("tryStart") << QStringLiteral("tryStart");
    QTest::newRow("run") << QStringLiteral("run");
}

void tst_executor::poolMadeAfterQuitRefusesWork()
{
    QFETCH(QString, how);
    ovExecutor executor;
    std::shared_ptr<ovWorkPool> before = executor.makePool(QStringLiteral("before"), 1, ovExecutor::Stage::Work);
    executor.shutdown();
    std::shared_ptr<ovWorkPool> after = executor.makePool(QStringLiteral("after"), 1, ovExecutor::Stage::Work);
    QVERIFY(after->isStopped());
    for (const std::shared_ptr<ovWorkPool>& pool : {before, after})
    {
        auto ran = std::make_shared<std::atomic<bool>>(false);
        // What the refused work holds is let go at once, on the caller's thread.
        std::weak_ptr<std::atomic<bool>> held = ran;
        if (how == QLatin1String("start"))
            QVERIFY(!pool->start([ran] { ran->store(true); }));
        else if (how == QLatin1String("tryStart"))
            QVERIFY(!pool->tryStart([ran] { ran->store(true); }));
        else
        {
            QFuture<int> future = pool->run([ran] {
                ran->store(true);
                return 7;
            });
            // Ended as cancelled: nobody waits for it for ever.
            QVERIFY(future.isFinished());
            QVERIFY(future.isCanceled());
            QCOMPARE(future.resultCount(), 0);
        }
        QVERIFY(pool->waitForDone(kWaitMs));
        QVERIFY(!ran->load());
        ran.reset();
        QVERIFY(held.expired());
    }
    QVERIFY(!executor.endedInOrder().contains(QStringLiteral("after")));
}

OV_TEST_MAIN(tst_executor)
#include "tst_executor.moc"
