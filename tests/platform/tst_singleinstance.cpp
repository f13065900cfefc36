#include "ovTestSupport.h"

#include "platform/ovSingleInstance.h"

#include <QEventLoop>
#include <QFile>
#include <QMutex>
#include <QThread>
#include <QTimer>

#include <memory>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A running first instance with its own event loop, as the real program has.
class PrimaryInThread
{
public:
    explicit PrimaryInThread(const QString& key)
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_context,
            [this, key] {
                m_primary = new ovSingleInstance(key);
                QObject::connect(m_primary, &ovSingleInstance::sigMessageReceived, [this](const QString& m) {
                    QMutexLocker lock(&m_mutex);
                    m_received << m;
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~PrimaryInThread()
    {
        QMetaObject::invokeMethod(
            &m_context, [this] { delete m_primary; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    bool isPrimary() const { return m_primary && m_primary->isPrimary(); }
    QString socketPath() const { return m_primary->socketPath(); }
    QStringList received()
    {
        QMutexLocker lock(&m_mutex);
        return m_received;
    }

private:
    QThread m_thread;
    QObject m_context;
    ovSingleInstance* m_primary = nullptr;
    QMutex m_mutex;
    QStringList m_received;
};

// Runs in a forked child as user "nobody": connects to the socket and sends one framed
// message. Exit code: 10 connect refused, 20 no confirmation, 30 confirmed.
int sendAsNobody(const QByteArray& socketPath)
{
    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
        return 2;
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ::strncpy(addr.sun_path, socketPath.constData(), sizeof(addr.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0)
        return 10;
    const char body[] = "-r;all;";
    quint32 size = sizeof(body) - 1;
    if (::write(fd, &size, sizeof(size)) < 0 || ::write(fd, body, size) < 0)
        return 20;
    pollfd p{fd, POLLIN, 0};
    char ack = 0;
    if (::poll(&p, 1, 2000) > 0 && ::read(fd, &ack, 1) == 1 && ack == 'A')
        return 30;
    return 20;
}
} // namespace

class tst_singleinstance : public QObject
{
    Q_OBJECT
private slots:
    void joinsParameters();
    void secondStartHandsOver();
    void noAnswerGivesMinusOne();
    void commandWithDialogIsConfirmedFirst();
    void channelIsPrivate();
    void otherUserCannotDeliver();
};

void tst_singleinstance::joinsParameters()
{
    QCOMPARE(ovSingleInstance::joinParameters({"a.png", "-t", "T1"}), QString("a.png;-t;T1;"));
    QCOMPARE(ovSingleInstance::joinParameters({}), QString());
    QCOMPARE(ovSingleInstance::joinParameters({QString::fromUtf8("보드 1.png")}), QString::fromUtf8("보드 1.png;"));
}

void tst_singleinstance::secondStartHandsOver()
{
    PrimaryInThread first("handover");
    QVERIFY(first.isPrimary());

    ovSingleInstance second("handover");
    QVERIFY(second.isRunning());
    QCOMPARE(second.handOver("a.png;-t;T1;", 5000), 0);
    // The running instance confirms a message first and then hands it on from its event loop.
    QTRY_COMPARE(first.received(), QStringList({"raise", "a.png;-t;T1;"}));

    // Without arguments the empty text still travels after "raise".
    QCOMPARE(second.handOver(QString(), 5000), 0);
    QTRY_COMPARE(first.received(), QStringList({"raise", "a.png;-t;T1;", "raise", ""}));
}

void tst_singleinstance::noAnswerGivesMinusOne()
{
    // A first instance whose event loop is stuck never confirms the hand-over.
    ovSingleInstance stuck("stuck");
    QVERIFY(stuck.isPrimary());
    ovSingleInstance second("stuck");
    QVERIFY(second.isRunning());
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(second.handOver("x.png;", 300), -1);
    QVERIFY(clock.elapsed() >= 300);

    // With nobody holding the lock the next start becomes the first instance.
    {
        ovSingleInstance gone("gone");
        QVERIFY(gone.isPrimary());
    }
    ovSingleInstance next("gone");
    QVERIFY(next.isPrimary());
}

void tst_singleinstance::commandWithDialogIsConfirmedFirst()
{
    // The running instance carries out a command that opens a dialog (a RAW file asking for its
    // size): its event loop runs far longer than the second start waits for a confirmation.
    ovSingleInstance first(QStringLiteral("dialog"));
    QVERIFY(first.isPrimary());
    QStringList received;
    bool dialogOpen = false;
    connect(&first, &ovSingleInstance::sigMessageReceived, this, [&](const QString& message) {
        received << message;
        if (message == QLatin1String("raise"))
            return;
        dialogOpen = true;
        QEventLoop dialog;
        QTimer::singleShot(1500, &dialog, &QEventLoop::quit);
        dialog.exec();
        dialogOpen = false;
    });
    int handedOver = 1;
    std::unique_ptr<QThread> second(QThread::create([&handedOver] {
        ovSingleInstance start(QStringLiteral("dialog"));
        handedOver = start.handOver(QStringLiteral("-v;x.raw;"), 500);
    }));
    second->start();
    QTRY_VERIFY_WITH_TIMEOUT(second->isFinished(), 30000);
    // The second start reports the hand-over that was carried out.
    QCOMPARE(handedOver, 0);
    QTRY_VERIFY(!dialogOpen && received.size() == 2);
    QCOMPARE(received, QStringList({"raise", "-v;x.raw;"}));
    // The closed connection of the second start is not touched once the dialog has closed.
    QTest::qWait(100);
}

void tst_singleinstance::channelIsPrivate()
{
    const QString folder = ovSingleInstance::channelFolder();
    struct stat st;
    QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    QCOMPARE(st.st_uid, ::geteuid());
    QCOMPARE(int(st.st_mode & 0077), 0);

    PrimaryInThread first("private");
    QVERIFY(QFile::exists(first.socketPath()));
    QVERIFY(first.socketPath().startsWith(folder));
}

void tst_singleinstance::otherUserCannotDeliver()
{
    if (::geteuid() != 0)
        QSKIP("needs root to act as another user");

    PrimaryInThread first("peer");
    const QByteArray socketPath = QFile::encodeName(first.socketPath());

    auto runChild = [&socketPath]() -> int {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(sendAsNobody(socketPath));
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };

    // The channel's folder keeps other users out.
    QCOMPARE(runChild(), 10);

    // Even with the folders and the socket opened up, the peer check refuses the message.
    const QString folder = ovSingleInstance::channelFolder();
    const QString parent = QFileInfo(folder).absolutePath();
    struct stat folderStat, parentStat;
    ::stat(QFile::encodeName(folder).constData(), &folderStat);
    ::stat(QFile::encodeName(parent).constData(), &parentStat);
    ::chmod(QFile::encodeName(folder).constData(), 0711);
    ::chmod(QFile::encodeName(parent).constData(), 0711);
    ::chmod(socketPath.constData(), 0777);
    const int opened = runChild();
    ::chmod(QFile::encodeName(folder).constData(), folderStat.st_mode & 07777);
    ::chmod(QFile::encodeName(parent).constData(), parentStat.st_mode & 07777);

    QCOMPARE(opened, 20);
    QTest::qWait(200);
    QVERIFY(first.received().isEmpty());
}

OV_TEST_MAIN(tst_singleinstance)
#include "tst_singleinstance.moc"
