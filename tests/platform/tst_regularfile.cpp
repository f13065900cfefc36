// Reading a file where only a regular file may lie: a pipe, a device or a folder at the name is
// refused at once and never opened for reading; what is read is the very file that was checked,
// even when the name is swapped afterwards; the shared-folder INI store never opens its file by
// name either.

#include "ovFifoWatch.h"
#include "ovTestSupport.h"
#include "platform/ovRegularFile.h"
#include "platform/ovSharedFolderFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QtTest>

#include <cstdio>

class tst_regularfile : public QObject
{
    Q_OBJECT
private slots:
    void kinds_data();
    void kinds();
    void readIsBounded();
    void readsTheFileThatWasChecked();
    void sharedStoreNeverOpensAPipe();
};

namespace {
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void tst_regularfile::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("expected");
    QTest::newRow("regular file") << "file" << int(ovRegularFile::Error::None);
    QTest::newRow("link to a regular file") << "link" << int(ovRegularFile::Error::None);
    QTest::newRow("pipe") << "fifo" << int(ovRegularFile::Error::NotRegular);
    QTest::newRow("device") << "device" << int(ovRegularFile::Error::NotRegular);
    QTest::newRow("folder") << "folder" << int(ovRegularFile::Error::NotRegular);
    QTest::newRow("nothing") << "missing" << int(ovRegularFile::Error::Missing);
    QTest::newRow("dangling link") << "dangling" << int(ovRegularFile::Error::Missing);
}

void tst_regularfile::kinds()
{
    QFETCH(QString, kind);
    QFETCH(int, expected);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("kinds"));
    QString path = folder + QStringLiteral("/item");
    std::unique_ptr<FifoWatch> watch;
    if (kind == QLatin1String("file") || kind == QLatin1String("link"))
        QVERIFY(ovTest::writeFile(folder + QStringLiteral("/file"), "contents"));
    if (kind == QLatin1String("file"))
        path = folder + QStringLiteral("/file");
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(folder + QStringLiteral("/file"), path));
    else if (kind == QLatin1String("fifo"))
    {
        watch.reset(new FifoWatch(path));
        QVERIFY(watch->isMade());
    }
    else if (kind == QLatin1String("device"))
        path = QStringLiteral("/dev/null");
    else if (kind == QLatin1String("folder"))
        path = folder;
    else if (kind == QLatin1String("dangling"))
        QVERIFY(QFile::link(folder + QStringLiteral("/gone"), path));

    QCOMPARE(int(ovRegularFile::check(path)), expected);
    QFile file;
    ovRegularFile::Error error = ovRegularFile::Error::ReadFailed;
    QCOMPARE(ovRegularFile::open(file, path, &error), expected == int(ovRegularFile::Error::None));
    QCOMPARE(int(error), expected);
    QCOMPARE(file.isOpen(), expected == int(ovRegularFile::Error::None));
    QByteArray bytes;
    QCOMPARE(ovRegularFile::read(path, &bytes, 1024, &error), expected == int(ovRegularFile::Error::None));
    QCOMPARE(int(error), expected);
    if (expected == int(ovRegularFile::Error::None))
    {
        QCOMPARE(bytes, QByteArray("contents"));
        QCOMPARE(file.readAll(), QByteArray("contents"));
    }
    else
        QVERIFY(ovRegularFile::message(path, ovRegularFile::Error(expected)).startsWith(path + QLatin1Char(' ')));
    if (watch)
    {
        QTRY_VERIFY(watch->looks() > 0);
        QCOMPARE(watch->readersSeen(), 0);
    }
}

void tst_regularfile::readIsBounded()
{
    const QString path = ovTest::makeTempFolder(QStringLiteral("bounded")) + QStringLiteral("/data");
    QVERIFY(ovTest::writeFile(path, QByteArray(100, 'x')));
    QByteArray bytes("before");
    ovRegularFile::Error error = ovRegularFile::Error::None;
    QVERIFY(!ovRegularFile::read(path, &bytes, 99, &error));
    QCOMPARE(int(error), int(ovRegularFile::Error::TooLarge));
    QCOMPARE(bytes, QByteArray("before"));
    QVERIFY(ovRegularFile::read(path, &bytes, 100, &error));
    QCOMPARE(bytes.size(), 100);
    QVERIFY(ovRegularFile::read(path, &bytes, 100));
}

// Libraries that open files only by name get a name for the descriptor: swapping a pipe in at the
// original name afterwards changes nothing for them.
void tst_regularfile::readsTheFileThatWasChecked()
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("checked"));
    const QString path = folder + QStringLiteral("/picture.png");
    QVERIFY(ovTest::writeFile(path, "the checked file"));
    QFile file;
    QVERIFY(ovRegularFile::open(file, path));
    const QString pipe = folder + QStringLiteral("/pipe");
    FifoWatch watch(pipe);
    QVERIFY(watch.isMade());
    QCOMPARE(std::rename(QFile::encodeName(pipe).constData(), QFile::encodeName(path).constData()), 0);
    const QString byDescriptor = ovRegularFile::descriptorPath(file);
    QVERIFY(!byDescriptor.isEmpty());
    QCOMPARE(readAll(byDescriptor), QByteArray("the checked file"));
    QCOMPARE(file.readAll(), QByteArray("the checked file"));
    QVERIFY(ovRegularFile::descriptorPath(QFile()).isEmpty());
}

// The store reads and writes its file without opening it by name: a pipe swapped in is never
// opened for reading, the store keeps the keys it had and a save puts a file back in its place.
void tst_regularfile::sharedStoreNeverOpensAPipe()
{
    const QString folder = ovTest::makeTempFolder(QStringLiteral("shared"));
    const QString path = folder + QStringLiteral("/index.ini");
    QVERIFY(ovTest::writeFile(path, "[Group]\nLoadGroup=false\nTemplates=a, b\n"));
    ovSharedFolderSettings store(path);
    QCOMPARE(store.path(), path);
    QCOMPARE(store.value(QStringLiteral("Group/Templates")).toStringList(), (QStringList{"a", "b"}));

    // Changes made by another program meanwhile are kept by a save.
    {
        QSettings other(path, QSettings::IniFormat);
        other.setValue(QStringLiteral("Other/LoadGroup"), true);
    }
    store.setValue(QStringLiteral("Group/Expanded"), true);
    QVERIFY(store.save());
    QSettings written(path, QSettings::IniFormat);
    QCOMPARE(written.childGroups(), (QStringList{"Group", "Other"}));
    QCOMPARE(written.value(QStringLiteral("Group/Expanded")).toBool(), true);

    const QString pipe = folder + QStringLiteral("/pipe");
    FifoWatch watch(pipe);
    QVERIFY(watch.isMade());
    QCOMPARE(::link(QFile::encodeName(pipe).constData(), QFile::encodeName(path + ".new").constData()), 0);
    QCOMPARE(std::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
    store.setValue(QStringLiteral("Group/LoadGroup"), true);
    QVERIFY(store.save());
    QCOMPARE(int(store.lastReadError()), int(ovRegularFile::Error::NotRegular));
    QTRY_VERIFY(watch.looks() > 0);
    QCOMPARE(watch.readersSeen(), 0);
    QVERIFY(QFileInfo(path).isFile());
    QSettings healed(path, QSettings::IniFormat);
    QCOMPARE(healed.childGroups(), (QStringList{"Group", "Other"}));
    QCOMPARE(healed.value(QStringLiteral("Group/LoadGroup")).toBool(), true);
    QCOMPARE(healed.value(QStringLiteral("Group/Templates")).toStringList(), (QStringList{"a", "b"}));

    // A save that cannot write (the folder is gone) says so.
    QVERIFY(QDir(folder).removeRecursively());
    store.setValue(QStringLiteral("Group/LoadGroup"), false);
    QVERIFY(!store.save());
}

QTEST_GUILESS_MAIN(tst_regularfile)
#include "tst_regularfile.moc"
