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
    void madeAndDestroyed_data();
    void madeAndDestroyed();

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

void tst_threadaffinity::madeAndDestroyed_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<bool>("madeOnWorker");
    QTest::addColumn<bool>("destroyedOnWorker");
    QTest::addColumn<int>("faults");
    for (const QString& object : {QStringLiteral("picture"), QStringLiteral("request")})
    {
        const QByteArray kind = object.toUtf8();
        QTest::newRow(kind + ": window's thread throughout") << object << false << false << 0;
        QTest::newRow(kind + ": let go last on a worker") << object << false << true << 1;
        // A picture's own thread is then the worker's: only its making is off the window's
        // thread. A request is the window's whatever thread makes it: both ends are faults.
        QTest::newRow(kind + ": made and let go on a worker")
            << object << true << true << (object == "picture" ? 1 : 2);
    }
}

void tst_threadaffinity::madeAndDestroyed()
{
    QFETCH(QString, object);
    QFETCH(bool, madeOnWorker);
    QFETCH(bool, destroyedOnWorker);
    QFETCH(int, faults);
    std::shared_ptr<void> made;
    auto make = [&] {
        if (object == "picture")
            made = std::make_shared<ovImage>(cv::Mat(8, 8, CV_8UC1, cv::Scalar(3)), "board");
        else
        {
            ovRemote::Request request;
            request.id = 7;
            request.command = ovRemote::GetAllTemplateNames;
            made = std::make_shared<VTask>(request);
        }
    };
    auto destroy = [&made] { made.reset(); };
    // Made and let go on one worker, or on the window's thread and let go where the row says.
    if (madeOnWorker)
        onWorker([&] {
            make();
            destroy();
        });
    else
    {
        make();
        QVERIFY(made);
        destroyedOnWorker ? onWorker(destroy) : destroy();
    }
    QCOMPARE(ovThreadAffinity::faults(), faults);
}

OV_TEST_MAIN(tst_threadaffinity)
#include "tst_threadaffinity.moc"
