// The journal of kept writes: what waits is read back by the next start whatever befell the file
// (cut, overwritten in the middle, written by another program); a place that cannot be written
// gives way to the other; the file goes once nothing waits; and the shared retry runs while a
// store has something waiting.

#include "ovFileSizeLimit.h"
#include "ovImmutableFile.h"
#include "ovTestSupport.h"
#include "platform/ovKeeper.h"
#include "platform/ovKeptJournal.h"

#include "base/ovStoreFaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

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

// The kind of node at a name, looked at without following a link.
mode_t nodeKind(const QString& path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

// A file no one may change or remove, the administrator neither, while it lives (the file
// system's immutable flag); false where the file system or the rights do not allow it.
class Immutable
{
public:
    explicit Immutable(const QString& path) : m_path(path) { m_set = setFlag(true); }
    ~Immutable()
    {
        if (m_set)
            setFlag(false);
    }
    bool isSet() const { return m_set; }

private:
    bool setFlag(bool on) { return immutableFile::setFlag(m_path, on); }
    QString m_path;
    bool m_set = false;
};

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
    void whatLiesAtAPlaceIsNeverWrittenThrough_data();
    void whatLiesAtAPlaceIsNeverWrittenThrough();
    void anEntryTakenInIsNotTakenUpAgain();
    void aJournalThatCannotBeRemovedIsSaid();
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

void tst_keptjournal::whatLiesAtAPlaceIsNeverWrittenThrough_data()
{
    QTest::addColumn<QString>("node");
    // Whether the next start reads what it leads to: a link to a journal of ours.
    QTest::addColumn<bool>("readsThrough");
    QTest::newRow("a link to a journal") << "link to journal" << true;
    QTest::newRow("a link to another file") << "link to file" << false;
    QTest::newRow("a link to a device") << "link to device" << false;
    QTest::newRow("a dangling link") << "dangling link" << false;
    QTest::newRow("a pipe") << "fifo" << false;
    QTest::newRow("a folder") << "folder" << false;
}

void tst_keptjournal::whatLiesAtAPlaceIsNeverWrittenThrough()
{
    QFETCH(QString, node);
    QFETCH(bool, readsThrough);
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("a.pending"));
    const QString second = dir.filePath(QStringLiteral("config/a.pending"));
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    const QByteArray other("what another program keeps here\n");
    if (node == QLatin1String("link to journal"))
    {
        // The last run's journal, reached through a link someone put at its name.
        {
            ovKeptJournal journal({target});
            QVERIFY(journal.keep(entries(0, 1).first()));
        }
        QVERIFY(QFile::link(target, first));
    }
    else if (node == QLatin1String("link to file"))
    {
        QVERIFY(writeFile(target, other));
        QVERIFY(QFile::link(target, first));
    }
    else if (node == QLatin1String("link to device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), first));
    else if (node == QLatin1String("dangling link"))
        QVERIFY(QFile::link(target, first));
    else if (node == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(first).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(first));
    const mode_t kind = nodeKind(first);
    const QByteArray targetBytes = readAll(target);
    const mode_t targetKind = nodeKind(target);
    const mode_t nullKind = nodeKind(QStringLiteral("/dev/null"));
    {
        // A running program meets it: nothing is written there, the other place takes it.
        ovKeptJournal journal({first, second});
        QVERIFY(journal.keep(entries(5, 6).first()));
        QCOMPARE(journal.file(), second);
        QVERIFY(journal.isKept());
        QCOMPARE(nodeKind(first), kind);
        QCOMPARE(readAll(target), targetBytes);
        QCOMPARE(nodeKind(target), targetKind);
    }
    // The next start: what the link leads to is read when it is a journal, never written; the
    // node itself is set aside, and what waits is kept again in a file of ours.
    ovKeptJournal journal({first, second});
    const ovKeptJournal::TakenUp taken = journal.takeUp(nullptr);
    QList<QByteArray> expected;
    if (readsThrough)
        expected << entries(0, 1);
    expected << entries(5, 6);
    QCOMPARE(taken.entries, expected);
    QCOMPARE(taken.setAside.size(), 1);
    QCOMPARE(nodeKind(taken.setAside.first()), kind);
    QCOMPARE(nodeKind(target), targetKind);
    QCOMPARE(nodeKind(QStringLiteral("/dev/null")), nullKind);
    if (!readsThrough)
        QCOMPARE(readAll(target), targetBytes);
    QVERIFY(journal.isKept());
    QVERIFY(ovKeptJournal::refusedPlace(journal.file()).isEmpty());
    QCOMPARE(nodeKind(journal.file()), mode_t(S_IFREG));
    ovKeptJournal again({first, second});
    QCOMPARE(again.takeUp(nullptr).entries, expected);
}

void tst_keptjournal::anEntryTakenInIsNotTakenUpAgain()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.pending"));
    QList<QByteArray> ids;
    {
        ovKeptJournal journal({path});
        for (const QByteArray& e : entries(0, 3))
        {
            const QByteArray id = ovKeptJournal::newId();
            QVERIFY(journal.keep(id, e));
            ids << id;
            QCOMPARE(journal.idOf(journal.waiting() - 1), id);
        }
    }
    // The store took the middle one in (the program ended before the journal said so).
    ovKeptJournal journal({path});
    const ovKeptJournal::TakenUp taken = journal.takeUp(nullptr, [&](const QByteArray& id) { return id == ids.at(1); });
    QCOMPARE(taken.entries, (QList<QByteArray>{entries(0, 1).first(), entries(2, 3).first()}));
    QCOMPARE(taken.ids, (QList<QByteArray>{ids.at(0), ids.at(2)}));
    QCOMPARE(taken.alreadyTaken, 1);
    // Each entry keeps its identity in the file written again.
    ovKeptJournal again({path});
    QCOMPARE(again.takeUp(nullptr).ids, taken.ids);
}

void tst_keptjournal::aJournalThatCannotBeRemovedIsSaid()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("a.pending"));
    const QString second = dir.filePath(QStringLiteral("config/a.pending"));
    QByteArray id;
    {
        ovKeptJournal journal({first, second});
        id = ovKeptJournal::newId();
        QVERIFY(journal.keep(id, entries(0, 1).first()));
        QCOMPARE(journal.file(), first);
    }
    Immutable stuck(first);
    if (!stuck.isSet())
        QSKIP("this file system does not let a file be made immutable");
    const QByteArray bytes = readAll(first);
    {
        ovKeptJournal journal({first, second});
        const ovKeptJournal::TakenUp taken = journal.takeUp(nullptr);
        QCOMPARE(taken.ids, QList<QByteArray>{id});
        // Written by the store, but the file stays: the user is told, lastingly.
        journal.done(1);
        QCOMPARE(journal.stuckFiles(), QStringList{first});
        QVERIFY2(ovStoreFaults::current().size() == 1, qPrintable(ovStoreFaults::current().join('|')));
        QVERIFY(ovStoreFaults::current().first().contains(first));
        // What is kept meanwhile goes to the other place.
        QVERIFY(journal.keep(entries(1, 2).first()));
        QCOMPARE(journal.file(), second);
        journal.done(1);
        QVERIFY(!QFileInfo::exists(second));
    }
    QCOMPARE(readAll(first), bytes);
    // The next start knows the entry by its identity and does not take it up again.
    ovKeptJournal journal({first, second});
    const ovKeptJournal::TakenUp taken = journal.takeUp(nullptr, [&](const QByteArray& taken) { return taken == id; });
    QVERIFY(taken.entries.isEmpty());
    QCOMPARE(taken.alreadyTaken, 1);
    QVERIFY(!taken.noneLeft);
    QCOMPARE(journal.stuckFiles(), QStringList{first});
    ovStoreFaults::clear(QStringLiteral("journal:") + first);
}

OV_TEST_MAIN(tst_keptjournal)
#include "tst_keptjournal.moc"
