/*
 * Checks what constructing an ovSettings object does to the folders and values on disk, and how
 * its accessors read and write the store. Constructing one object after another stands in for
 * successive program starts, so a test can change something between two starts and see what the
 * later one keeps. The tests share one home and one native store, and whatever a test leaves there
 * is still present for the next.
 */
#include "ovTestSupport.h"

#include "base/ovSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

// Qt Test runs private slots in the order they are declared. firstAndSecondStart() has to stay
// first, because it requires that the data folder does not exist yet and the later tests create
// it.
class tst_settings : public QObject
{
    Q_OBJECT
private slots:
    void firstAndSecondStart();
    void migratesEarlierProductOnce();
    void logCleanupKeepsThirtyDays();
    void lastDirAndTemplateDir();
    void misplacedFilesMoveIntoTheirFolders();
};

void tst_settings::firstAndSecondStart()
{
    const QString data = ovSettings::dataDir();
    QVERIFY(data.startsWith(ovTest::homeDir()));
    // With the folder absent here, the checks below prove that the constructor created the tree.
    QVERIFY(!QDir(data).exists());

    {
        ovSettings first;
        // The empty entry checks the data folder itself; the others are appended to its path.
        for (const char* sub : {"", "/Templates", "/Caching", "/Thumbnails", "/Configs", "/Logs", "/Database"})
            QVERIFY2(QDir(data + QLatin1String(sub)).exists(), sub);
        QCOMPARE(ovSettings::databaseDir(), data + QStringLiteral("/Database"));
        QCOMPARE(first.value("FIRST_TIME_LANUACH").toBool(), true);
        QCOMPARE(first.value("MAGIC_PROGRAM_EXECED").toInt(), 2012);
        QCOMPARE(first.value("WindowState").toInt(), 2);
        QCOMPARE(first.value("OVSETTING_UDP_AlignementError").toString(), QString("NG"));
        QCOMPARE(first.value("OVSETTING_UDP_NO_OBJECT").toString(), QString("GOOD"));
        QCOMPARE(first.value("DefaultCalibrationFromUDPCMD").toString(), QString("millimeter"));
        QCOMPARE(first.value("IsRunning").toBool(), true);
        QCOMPARE(first.value("ORVI_OLD_MIGRATED").toBool(), true);
        QCOMPARE(first.captureImageDefaultQuality(), 1.0);
        // Both values now differ from the defaults just checked, so the second start shows whether
        // defaults only fill in missing keys or overwrite the user's choice.
        first.setValue("OVSETTING_UDP_NO_OBJECT", "NG");
        first.setValue("WindowState", 0);
        first.sync();
    }
    ovSettings second;
    QCOMPARE(second.value("FIRST_TIME_LANUACH").toBool(), false);
    QCOMPARE(second.value("OVSETTING_UDP_NO_OBJECT").toString(), QString("NG"));
    QCOMPARE(second.value("WindowState").toInt(), 0);
    // The store is a native settings file below the test's own home.
    QVERIFY(second.store()->fileName().startsWith(ovTest::homeDir()));
}

void tst_settings::migratesEarlierProductOnce()
{
    // The earlier test left the store marked as migrated. Clearing it removes ORVI_OLD_MIGRATED,
    // so the next ovSettings imports again.
    QSettings("KELM", "ORVI").clear();
    {
        QSettings earlier("KELM", "MK9R7");
        earlier.setValue("SoftwareLanguage", "ko");
        earlier.setValue("Group/Inner", 7);
        earlier.setValue("OVSETTING_UDP_NO_OBJECT", "NG");
    }
    {
        ovSettings s;
        QCOMPARE(s.value("SoftwareLanguage").toString(), QString("ko"));
        QCOMPARE(s.value("Group/Inner").toInt(), 7);
        // Migrated before the defaults, so the earlier choice wins over the default.
        QCOMPARE(s.value("OVSETTING_UDP_NO_OBJECT").toString(), QString("NG"));
        // This value differs from the imported "ko" and from the "zh" written below, so the final
        // comparison shows which source won.
        s.setValue("SoftwareLanguage", "ja");
        s.sync();
    }
    // The earlier store changes after the import. A second import would bring in "zh", but "ja"
    // must survive.
    QSettings("KELM", "MK9R7").setValue("SoftwareLanguage", "zh");
    ovSettings again;
    QCOMPARE(again.value("SoftwareLanguage").toString(), QString("ja"));
    // Emptied so that later tests find nothing to import.
    QSettings("KELM", "MK9R7").clear();
}

void tst_settings::logCleanupKeepsThirtyDays()
{
    const QString logs = ovSettings::logsDir();
    QDir().mkpath(logs);
    // Taken once and used both for the file ages and for the clean-up, so that time passing during
    // the test cannot shift a file over the limit.
    const QDateTime now = QDateTime::currentDateTime();
    // Age counts in whole elapsed days, and a file goes only when that number exceeds 30. At 31
    // days less a minute a file has completed 30 days and stays; at 31 days plus a minute it has
    // completed 31 and is deleted. The .txt entry shows that the suffix does not matter.
    struct Entry
    {
        const char* name;
        qint64 ageSecs;
        bool kept;
    };
    const Entry entries[] = {
        {"today.log", 0, true},
        {"exactly30.log", 30 * 86400LL, true},
        {"almost31.log", 31 * 86400LL - 60, true},
        {"day31.log", 31 * 86400LL + 60, false},
        {"ancient.txt", 400 * 86400LL, false},
    };
    for (const Entry& e : entries)
    {
        const QString path = logs + "/" + e.name;
        QVERIFY(ovTest::writeFile(path, "x"));
        QVERIFY(ovTest::setModified(path, now.addSecs(-e.ageSecs)));
    }
    ovSettings::deleteOldEntries(logs, 30, now);
    for (const Entry& e : entries)
        QVERIFY2(QFile::exists(logs + "/" + e.name) == e.kept, e.name);

    // The store's own start-up does the same clean-up.
    const QString old = logs + "/old.log";
    QVERIFY(ovTest::writeFile(old, "x"));
    QVERIFY(ovTest::setModified(old, now.addDays(-45)));
    // The constructor cleans up by itself: old.log is 45 days old and goes, while today.log stays.
    ovSettings s;
    QVERIFY(!QFile::exists(old));
    QVERIFY(QFile::exists(logs + "/today.log"));
}

void tst_settings::lastDirAndTemplateDir()
{
    ovSettings s;
    s.setLastDir(ovSettings::LastDirScene, "/data/scenes");
    // The plain index 1 and LastDirScene address the same entry, stored under LastDir_Scene.
    QCOMPARE(s.lastDir(1), QString("/data/scenes"));
    QCOMPARE(s.value("LastDir_Scene").toString(), QString("/data/scenes"));
    // An index without an entry reads as the home folder, and writing to it is ignored. The checks
    // below search both keys and values, so the path cannot have landed under some other name.
    QCOMPARE(s.lastDir(7), QDir::homePath());
    s.setLastDir(7, "/nowhere");
    QVERIFY(!s.store()->allKeys().join(",").contains("nowhere"));
    for (const QString& key : s.store()->allKeys())
        QVERIFY(s.value(key).toString() != "/nowhere");

    // An empty folder name selects the default template folder instead of being returned as an
    // empty path.
    s.setTemplateDir("");
    QCOMPARE(s.templateDir(), ovSettings::defaultTemplateDir());
    s.setTemplateDir("/srv/templates");
    QCOMPARE(s.templateDir(), QString("/srv/templates"));
    // A separate QSettings on the same organisation and application names sees the value, which
    // ties templateDir() to this key.
    QCOMPARE(QSettings("KELM", "ORVI").value("setTemplateDirName").toString(), QString("/srv/templates"));
}

namespace {
// Returns a marker text when the file cannot be opened, so a missing file fails a comparison with
// a readable message instead of looking like an empty file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}
} // namespace

// Databases and thumbnails that earlier versions wrote beside their folders (the folder's name
// and the file's joined without a separator) are moved into their folders at the next start,
// once; a file already in the folder is kept.
void tst_settings::misplacedFilesMoveIntoTheirFolders()
{
    const QString data = ovSettings::dataDir();
    QVERIFY(QDir().mkpath(ovSettings::thumbnailsDir()));
    // Old name beside the folder, then the expected place inside it. Each file is filled with its
    // own old name, so a move that mixed up two files would show in the contents.
    const QList<QPair<QString, QString>> moved = {
        {QStringLiteral("Databaseorvi.db.sqlite"), QStringLiteral("Database/orvi.db.sqlite")},
        {QStringLiteral("Databaseorvi.db.sqlite-journal"), QStringLiteral("Database/orvi.db.sqlite-journal")},
        {QStringLiteral("Databaseorvi.statistics.sqlite"), QStringLiteral("Database/orvi.statistics.sqlite")},
        {QStringLiteral("Thumbnails{0b7e}.png"), QStringLiteral("Thumbnails/{0b7e}.png")},
    };
    for (const auto& entry : moved)
        QVERIFY(ovTest::writeFile(data + QLatin1Char('/') + entry.first, entry.first.toUtf8()));
    // Both places hold a {same}.png: the one in the folder must stay "new", and the stray one must
    // remain where it is with "old". Other.png starts with no folder name and must not be touched.
    QVERIFY(ovTest::writeFile(data + QStringLiteral("/Thumbnails{same}.png"), "old"));
    QVERIFY(ovTest::writeFile(data + QStringLiteral("/Thumbnails/{same}.png"), "new"));
    QVERIFY(ovTest::writeFile(data + QStringLiteral("/Other.png"), "other"));

    {
        // Construction alone does the moving; the block ends this start before the results are
        // checked.
        ovSettings first;
    }
    for (const auto& entry : moved)
    {
        QCOMPARE(contents(data + QLatin1Char('/') + entry.second), entry.first.toUtf8());
        QVERIFY(!QFileInfo::exists(data + QLatin1Char('/') + entry.first));
    }
    QCOMPARE(contents(data + QStringLiteral("/Thumbnails/{same}.png")), QByteArray("new"));
    QCOMPARE(contents(data + QStringLiteral("/Thumbnails{same}.png")), QByteArray("old"));
    QCOMPARE(contents(data + QStringLiteral("/Other.png")), QByteArray("other"));

    // A later start finds nothing more to move and changes nothing.
    QVERIFY(ovTest::writeFile(data + QStringLiteral("/Database/orvi.db.sqlite"), "library grown"));
    ovSettings second;
    QCOMPARE(contents(data + QStringLiteral("/Database/orvi.db.sqlite")), QByteArray("library grown"));
}

OV_TEST_MAIN(tst_settings)
#include "tst_settings.moc"
