// Committing a save file: the new contents replace the old file only when all of them reached
// the disk; a write that fails at the last flush (a full disk) leaves the old file whole.

#include "ovFileSizeLimit.h"
#include "ovTestSupport.h"
#include "platform/ovSaveFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

class tst_savefile : public QObject
{
    Q_OBJECT
private slots:
    void commitsWhatWasWritten();
    void failedFlushKeepsTheOldFile();
    void finishedFileTakesTheTargetsPlace_data();
    void finishedFileTakesTheTargetsPlace();
};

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
} // namespace

void tst_savefile::commitsWhatWasWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QVERIFY(writeFile(path, "old"));
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write("new contents"), qint64(12));
    QVERIFY(ovCommitSaveFile(file));
    QCOMPARE(readAll(path), QByteArray("new contents"));
    // A file never opened is not committed.
    QSaveFile closed(dir.filePath(QStringLiteral("b.txt")));
    QVERIFY(!ovCommitSaveFile(closed));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("b.txt"))));
}

void tst_savefile::failedFlushKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("template.xml"));
    const QByteArray old(4096, 'o');
    QVERIFY(writeFile(path, old));
    {
        // The writes stay in QSaveFile's buffer (under 16 KiB); only the flush meets the limit.
        const FileSizeLimit limit(1024);
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(QByteArray(8000, 'n')), qint64(8000));
        QVERIFY(!ovCommitSaveFile(file));
    }
    QCOMPARE(readAll(path), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("template.xml")});
}

void tst_savefile::finishedFileTakesTheTargetsPlace_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<int>("targetPermissions");
    QTest::addColumn<int>("expected");
    const int shared =
        int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const int own = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QTest::newRow("new target is readable by others") << false << 0 << shared;
    QTest::newRow("existing target keeps its permissions") << true << own << own;
}

void tst_savefile::finishedFileTakesTheTargetsPlace()
{
    QFETCH(bool, targetExists);
    QFETCH(int, targetPermissions);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("report.pdf"));
    if (targetExists)
    {
        QVERIFY(writeFile(target, "old"));
        QVERIFY(QFile::setPermissions(target, QFileDevice::Permissions(targetPermissions)));
    }
    // Written beside the target the way a temporary file is: private to its owner.
    const QString finished = dir.filePath(QStringLiteral(".report.pdf.part"));
    QVERIFY(writeFile(finished, "new"));
    QVERIFY(QFile::setPermissions(finished, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(ovReplaceWithFinishedFile(finished, target));
    QCOMPARE(readAll(target), QByteArray("new"));
    QVERIFY(!QFile::exists(finished));
    const int ownerGroupOther = 0x7077; // without the bits Qt repeats for the current user
    QCOMPARE(int(QFile::permissions(target)) & ownerGroupOther, expected);

    // Nothing finished: the target stays as it was.
    QVERIFY(!ovReplaceWithFinishedFile(dir.filePath(QStringLiteral("missing")), target));
    QCOMPARE(readAll(target), QByteArray("new"));
}

OV_TEST_MAIN(tst_savefile)
#include "tst_savefile.moc"
