// The journal of kept writes: what waits is read back by the next start whatever befell the file
// (cut, overwritten in the middle, written by another program); a place that cannot be written
// gives way to the other; the file goes once nothing waits; and the shared retry runs while a
// store has something waiting.

#include "ovFileSizeLimit.h"
#include "ovTestSupport.h"
#include "platform/ovKeptJournal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList asideOf(const QString& path)
{
    const QFileInfo info(path);
    return QDir(info.absolutePath())
        .entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::AllEntries | QDir::System);
}

QList<QByteArray> entries(int from, int to)
{
    QList<QByteArray> out;
    for (int i = from; i < to; ++i)
        out << QByteArray("{\"n\":") + QByteArray::number(i) + '}';
    return out;
}
} // namespace

class tst_keptjournal : public QObject
{
    Q_OBJECT
private slots:
    void whatWaitsIsReadBack();
    void damageIsSetAsideAndTheRestTakenUp_data();
    void damageIsSetAsideAndTheRestTakenUp();
    void aPlaceThatCannotBeWrittenGivesWay();
    void theRetryRunsWhileSomethingWaits();
};

void tst_keptjournal::whatWaitsIsReadBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.pending"));
    {
        ovKeptJournal journal({path});
        for (const QByteArray& e : entries(0, 5))
            QVERIFY(journal.keep(e));
        journal.done(2);
        QCOMPARE(journal.file(), path);
        QCOMPARE(journal.waiting(), 3);
    }
    // Appended to, never written whole: five entries and one line for the two written.
    QCOMPARE(readAll(path).count('\n'), 6);
    {
        ovKeptJournal journal({path});
        const ovKeptJournal::TakenUp taken = journal.takeUp(nullptr);
        QCOMPARE(taken.entries, entries(2, 5));
        QVERIFY(taken.setAside.isEmpty());
        // Goes on taking what is kept in the same file.
        QVERIFY(journal.keep(entries(5, 6).first()));
        journal.done(4);
        // Nothing waits: the file, and with it the record of what was written, is gone.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(journal.file().isEmpty());
    }
}

void tst_keptjournal::damageIsSetAsideAndTheRestTakenUp_data()
{
    QTest::addColumn<QByteArray>("damage");
    QTest::addColumn<int>("at");
    QTest::addColumn<QList<QByteArray>>("expected");
    // The file holds entries 0 to 3, a line saying the first was written, then entry 4. `at` -1
    // replaces the file, -2 cuts `damage.size()` bytes off its end, else the bytes are written
    // over it from that offset.
    QTest::newRow("a cut last line") << QByteArray(3, 'x') << -2 << entries(1, 4);
    // Inside entry 1's line: the lines after it still read.
    QTest::newRow("garbage in the middle") << QByteArray("garbage") << 30 << entries(2, 5);
    QTest::newRow("NUL bytes") << QByteArray(200, '\0') << -1 << QList<QByteArray>{};
    QTest::newRow("random bytes") << QByteArray("\x13\x37\xff\xfe K 12 zz\n", 13).repeated(20) << -1
                                  << QList<QByteArray>{};
    QTest::newRow("foreign JSON") << QByteArray(R"({"customers":[1,2]})") << -1 << QList<QByteArray>{};
    QTest::newRow("foreign JSON list") << QByteArray(R"([1,"two"])") << -1 << QList<QByteArray>{};
    QTest::newRow("empty") << QByteArray() << -1 << QList<QByteArray>{};
    // What an earlier version kept (one list, written whole) is taken up as it is.
    QTest::newRow("an earlier version's list")
        << QByteArray(R"([{"n":7},{"n":8}])") << -1 << QList<QByteArray>{"{\"n\":7}", "{\"n\":8}"};
}

void tst_keptjournal::damageIsSetAsideAndTheRestTakenUp()
{
    QFETCH(QByteArray, damage);
    QFETCH(int, at);
    QFETCH(QList<QByteArray>, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.pending"));
    {
        ovKeptJournal journal({path});
        for (const QByteArray& e : entries(0, 4))
            QVERIFY(journal.keep(e));
        journal.done(1);
        QVERIFY(journal.keep(entries(4, 5).first()));
    }
    QByteArray bytes = readAll(path);
    QCOMPARE(bytes.count('\n'), 6);
    if (at == -1)
        bytes = damage;
    else if (at == -2)
        bytes.chop(damage.size());
    else
        bytes.replace(at, damage.size(), damage);
    QVERIFY(writeFile(path, bytes));
    const bool sound = expected.size() == 2 && expected.first() == "{\"n\":7}";

    ovKeptJournal journal({path});
    const ovKeptJournal::TakenUp taken = journal.takeUp([](const QByteArray& e) { return e.startsWith("{\"n\":"); });
    QCOMPARE(taken.entries, expected);
    QCOMPARE(journal.waiting(), expected.size());
    if (sound)
    {
        QVERIFY(taken.setAside.isEmpty());
    }
    else
    {
        // The damaged file is beside it as it was found, and it is said why.
        QCOMPARE(taken.setAside.size(), 1);
        QCOMPARE(taken.why.size(), 1);
        QVERIFY(!taken.why.first().isEmpty());
        QCOMPARE(asideOf(path).size(), 1);
        QCOMPARE(readAll(taken.setAside.first()), bytes);
    }
    // What was read waits in one sound file, which the next start reads whole again.
    QCOMPARE(QFileInfo::exists(path), !expected.isEmpty());
    ovKeptJournal again({path});
    const ovKeptJournal::TakenUp second = again.takeUp(nullptr);
    QCOMPARE(second.entries, expected);
    QVERIFY(second.setAside.isEmpty());
}

void tst_keptjournal::aPlaceThatCannotBeWrittenGivesWay()
{
    QTemporaryDir dir;
    // The first place's folder is a file: nothing can be made in it, whoever runs the test.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("blocked")), "not a folder"));
    const QString first = dir.filePath(QStringLiteral("blocked/a.pending"));
    const QString second = dir.filePath(QStringLiteral("config/a.pending"));
    {
        ovKeptJournal journal({first, second});
        QVERIFY(journal.keep("{\"n\":0}"));
        QCOMPARE(journal.file(), second);
        {
            // A full disk: the next line cannot be written, and the entry waits in memory.
            FileSizeLimit full(QFileInfo(second).size());
            QVERIFY(!journal.keep("{\"n\":1}"));
            QVERIFY(journal.file().isEmpty());
            QCOMPARE(readAll(second).count('\n'), 1);
        }
        // Room again: the next keep writes everything that waits.
        QVERIFY(journal.keep("{\"n\":2}"));
        QCOMPARE(journal.file(), second);
    }
    ovKeptJournal journal({first, second});
    const ovKeptJournal::TakenUp taken = journal.takeUp(nullptr);
    QCOMPARE(taken.entries, (QList<QByteArray>{"{\"n\":0}", "{\"n\":1}", "{\"n\":2}"}));
    QVERIFY(taken.setAside.isEmpty());
}

void tst_keptjournal::theRetryRunsWhileSomethingWaits()
{
    ovKeeper* keeper = ovKeeper::instance();
    int waiting = 2;
    int tries = 0;
    {
        QObject owner;
        keeper->add(
            &owner, [&] { return waiting > 0; },
            [&] {
                ++tries;
                --waiting;
            });
        keeper->wake();
        QVERIFY(keeper->isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(waiting, 0, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!keeper->isRunning(), 30000);
        QCOMPARE(tries, 2);
    }
    // A store that is gone is not asked again.
    waiting = 1;
    keeper->wake();
    keeper->retryNow();
    QCOMPARE(tries, 2);
    QVERIFY(!keeper->isRunning());
}

OV_TEST_MAIN(tst_keptjournal)
#include "tst_keptjournal.moc"
