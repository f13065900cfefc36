// Objects of the window's thread (a picture, a line's request) made or destroyed on another thread
// are found and named; made and destroyed on the window's thread they pass. Faults are counted
// here instead of ending the test program, as they do in the tests' builds everywhere else.
#include "ovTestSupport.h"

#include "base/ovThreadAffinity.h"
#include "image/ovImage.h"
#include "platform/ovRemoteProtocol.h"
#include "remote/VTask.h"

#include <QTest>

#include <functional>
#include <memory>
#include <thread>

namespace {
void onWorker(const std::function<void()>& work)
{
    std::thread worker(work);
    worker.join();
}
} // namespace

class tst_threadaffinity : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pictureMadeAndDestroyed_data();
    void pictureMadeAndDestroyed();
    void requestMadeAndDestroyed_data();
    void requestMadeAndDestroyed();

private:
    bool m_fatal = true;
};

void tst_threadaffinity::init()
{
    m_fatal = ovThreadAffinity::isFatal();
    ovThreadAffinity::setFatal(false);
    ovThreadAffinity::resetFaults();
}

void tst_threadaffinity::cleanup()
{
    ovThreadAffinity::resetFaults();
    ovThreadAffinity::setFatal(m_fatal);
}

void tst_threadaffinity::pictureMadeAndDestroyed_data()
{
    QTest::addColumn<bool>("madeOnWorker");
    QTest::addColumn<bool>("destroyedOnWorker");
    QTest::addColumn<int>("faults");
    QTest::newRow("window's thread throughout") << false << false << 0;
    QTest::newRow("let go last on a worker") << false << true << 1;
    // Its own thread is then the worker's: only its making is off the window's thread.
    QTest::newRow("made and let go on a worker") << true << true << 1;
}

void tst_threadaffinity::pictureMadeAndDestroyed()
{
    QFETCH(bool, madeOnWorker);
    QFETCH(bool, destroyedOnWorker);
    QFETCH(int, faults);
    std::unique_ptr<ovImage> image;
    auto make = [&image] { image = std::make_unique<ovImage>(cv::Mat(8, 8, CV_8UC1, cv::Scalar(3)), "board"); };
    auto destroy = [&image] { image.reset(); };
    // Made and let go on one worker, or on the window's thread and let go where the row says.
    if (madeOnWorker)
        onWorker([&] {
            make();
            destroy();
        });
    else
    {
        make();
        QVERIFY(image);
        destroyedOnWorker ? onWorker(destroy) : destroy();
    }
    QCOMPARE(ovThreadAffinity::faults(), faults);
}

void tst_threadaffinity::requestMadeAndDestroyed_data()
{
    QTest::addColumn<bool>("madeOnWorker");
    QTest::addColumn<bool>("destroyedOnWorker");
    QTest::addColumn<int>("faults");
    QTest::newRow("window's thread throughout") << false << false << 0;
    QTest::newRow("let go last on a worker") << false << true << 1;
    QTest::newRow("made and let go on a worker") << true << true << 2;
}

void tst_threadaffinity::requestMadeAndDestroyed()
{
    QFETCH(bool, madeOnWorker);
    QFETCH(bool, destroyedOnWorker);
    QFETCH(int, faults);
    ovRemote::Request request;
    request.id = 7;
    request.command = ovRemote::GetAllTemplateNames;
    std::unique_ptr<VTask> task;
    auto make = [&] { task = std::make_unique<VTask>(request); };
    auto destroy = [&task] { task.reset(); };
    if (madeOnWorker)
        onWorker([&] {
            make();
            destroy();
        });
    else
    {
        make();
        QVERIFY(task);
        destroyedOnWorker ? onWorker(destroy) : destroy();
    }
    QCOMPARE(ovThreadAffinity::faults(), faults);
}

OV_TEST_MAIN(tst_threadaffinity)
#include "tst_threadaffinity.moc"
