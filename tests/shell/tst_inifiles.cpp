// Our own INI files against crafted values: the check that reads them as QSettings would; the
// settings store keeps every value it can read and drops the damaged ones; the earlier product's
// store and the password store are set aside when damaged, so nothing is read from them.
#include "ovFileSizeLimit.h"
#include "ovTestSupport.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"
#include "platform/ovIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// A value QSettings decodes through QDataStream as a list of 2^31 - 1 variants: the stream
// reserves them all before reading one, and the failed allocation aborts the program.
const QByteArray kHugeList = "@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)";

QByteArray craftedStore(const QByteArray& key)
{
    return "[General]\nSoftwareLanguage=ko\n" + key + "=" + kHugeList + "\n";
}

struct LogLines : QObject
{
    QStringList lines;
    LogLines()
    {
        connect(ovLog::instance(), &ovLog::sigShowLogInfo, this,
                [this](const QString& text, int level) { lines << QStringLiteral("%1|%2").arg(level).arg(text); });
    }
    bool hasError(const QString& part) const
    {
        for (const QString& line : lines)
            if (line.startsWith(QLatin1String("2|")) && line.contains(part))
                return true;
        return false;
    }
};

QString nativeStore(const QString& organisation, const QString& application)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, application).fileName();
}
} // namespace

class tst_inifiles : public QObject
{
    Q_OBJECT
private slots:
    void valuesDecodedThroughStreamsAreRefused_data();
    void valuesDecodedThroughStreamsAreRefused();
    void everythingOurKeysWriteIsAccepted();
    void missingAndOversizedFiles();
    void salvageKeepsTheReadableEntries_data();
    void salvageKeepsTheReadableEntries();
    void damagedValueDroppedOtherSettingsKept();
    void damagedEarlierStoreIsNotMigrated();
    void damagedPasswordStoreIsSetAside();
    void otherFilesOfTheOrganisationAreNotRead();
    void savedTextIsQSettingsText_data();
    void savedTextIsQSettingsText();
    void fullDiskKeepsTheStore_data();
    void fullDiskKeepsTheStore();
    void fullDiskKeepsThePassword();
    void keptSettingsAreReadNeverWrittenThrough_data();
    void keptSettingsAreReadNeverWrittenThrough();
};

void tst_inifiles::valuesDecodedThroughStreamsAreRefused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain values") << QByteArray("[General]\na=1\nb=text, more\nc=true\n") << true;
    QTest::newRow("byte array") << QByteArray("[General]\ng=@ByteArray(\\x1\\0\\xff)\n") << true;
    QTest::newRow("rect and size") << QByteArray("[General]\nr=@Rect(1 2 3 4)\ns=@Size(5 6)\n") << true;
    QTest::newRow("comment and continuation") << QByteArray("; note\n[a]\nk=one\\\n two\n") << true;
    QTest::newRow("variant") << "[General]\nk=" + kHugeList + "\n" << false;
    QTest::newRow("date time") << QByteArray("[General]\nk=@DateTime(\\0\\0)\n") << false;
    QTest::newRow("in a list") << "[a]\nk=x, " + kHugeList + "\n" << false;
    QTest::newRow("quoted") << "[a]\nk=\"" + kHugeList + "\"\n" << false;
    QTest::newRow("quotes splitting the word") << QByteArray("[a]\nk=\"@\"Variant(\\0)\n") << false;
    QTest::newRow("hex escape") << QByteArray("[a]\nk=\\x40Variant(\\0)\n") << false;
    QTest::newRow("long hex escape") << QByteArray("[a]\nk=\\x10040Variant(\\0)\n") << false;
    QTest::newRow("octal escape") << QByteArray("[a]\nk=\\100Variant(\\0)\n") << false;
    QTest::newRow("dropped escape") << QByteArray("[a]\nk=@\\qVariant(\\0)\n") << false;
    QTest::newRow("line continuation") << QByteArray("[a]\nk=@\\\r\nVariant(\\0)\n") << false;
    // A text value that begins with "@Variant(" is written with a doubled "@"; our keys never
    // hold one, so the check does not tell it from a crafted value.
    QTest::newRow("escaped text") << QByteArray("[a]\nk=@@Variant(x)\n") << false;
}

void tst_inifiles::valuesDecodedThroughStreamsAreRefused()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, safe);
    QString reason;
    QCOMPARE(ovIniFile::isSafeText(text, &reason), safe);
    QCOMPARE(reason.isEmpty(), safe);
    if (safe)
    {
        // What the check lets through, QSettings reads.
        const QString path = ovTest::makeTempFolder() + QStringLiteral("/ok.ini");
        QVERIFY(ovTest::writeFile(path, text));
        QSettings settings(path, QSettings::IniFormat);
        for (const QString& key : settings.allKeys())
            QVERIFY(settings.value(key).isValid());
    }
}

void tst_inifiles::everythingOurKeysWriteIsAccepted()
{
    // Every kind of value the program stores: flags, numbers (also fractions), texts, lists
    // of texts, byte arrays (the window geometry) and texts that start with "@".
    const QString path = ovTest::makeTempFolder() + QStringLiteral("/ours.ini");
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("flag"), true);
        settings.setValue(QStringLiteral("number"), 1300000);
        settings.setValue(QStringLiteral("quality"), 0.85);
        settings.setValue(QStringLiteral("text"), QStringLiteral("C:/data/\"quoted\", comma; \\ back"));
        settings.setValue(QStringLiteral("list"), QStringList{"a", "b, c", "@at"});
        settings.setValue(QStringLiteral("Group A/Templates"), QStringList{"one"});
        settings.setValue(QStringLiteral("geometry"), QByteArray("\x01\x00\xff@\x42", 5));
        settings.setValue(QStringLiteral("at"), QStringLiteral("@text"));
    }
    QString reason;
    QVERIFY2(ovIniFile::isSafeFile(path, &reason), qPrintable(reason));
}

void tst_inifiles::missingAndOversizedFiles()
{
    const QString folder = ovTest::makeTempFolder();
    QVERIFY(ovIniFile::isSafeFile(folder + QStringLiteral("/none.ini")));
    QVERIFY(!ovIniFile::setAsideIfDamaged(folder + QStringLiteral("/none.ini")));
    const QString big = folder + QStringLiteral("/big.ini");
    QFile file(big);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(ovIniFile::kMaxBytes + 1));
    file.close();
    QString reason, aside;
    QVERIFY(ovIniFile::setAsideIfDamaged(big, &reason, &aside));
    QVERIFY(reason.contains(QStringLiteral("larger than")));
    QCOMPARE(aside, big + QStringLiteral(".damaged"));
    QVERIFY(!QFileInfo::exists(big));
    QCOMPARE(QFileInfo(aside).size(), ovIniFile::kMaxBytes + 1);
}

void tst_inifiles::salvageKeepsTheReadableEntries_data()
{
    valuesDecodedThroughStreamsAreRefused_data();
}

// Every damaged value of the check above, between readable entries: only it is left out.
void tst_inifiles::salvageKeepsTheReadableEntries()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, safe);
    if (safe)
        QSKIP("nothing to leave out");
    const QByteArray general = "[General]\nbefore=1\n";
    const QByteArray after = "\n[z]\nafter=\"2, 3\"\n";
    const bool inGeneral = text.startsWith("[General]");
    const QByteArray whole = general + (inGeneral ? text.mid(10) : text) + after;
    const ovIniFile::Salvage salvage = ovIniFile::salvage(whole);
    QVERIFY2(salvage.reason.isEmpty(), qPrintable(salvage.reason));
    QCOMPARE(salvage.dropped, QStringList{inGeneral ? QStringLiteral("k") : QStringLiteral("a/k")});
    QVERIFY(ovIniFile::isSafeText(salvage.text));
    const QSettings::SettingsMap keys = ovIniFile::parseText(salvage.text);
    QCOMPARE(keys.value(QStringLiteral("before")).toString(), QStringLiteral("1"));
    QCOMPARE(keys.value(QStringLiteral("z/after")).toString(), QStringLiteral("2, 3"));
    QVERIFY(!keys.contains(QStringLiteral("k")) && !keys.contains(QStringLiteral("a/k")));
}

// One value ORVI cannot decode cost it the whole file (its ports, its template folder): now only
// that value goes, the file as it was stays beside it and one log line names the key.
void tst_inifiles::damagedValueDroppedOtherSettingsKept()
{
    const QString path = nativeStore(QStringLiteral("KELM"), QStringLiteral("ORVI"));
    const QByteArray text = "[General]\nSoftwareLanguage=ko\nRemoteControl_ServerPort=18422\n"
                            "setTemplateDirName=/data/line 1/templates\nWindowGeometry=" +
                            kHugeList + "\nRecentDirList=/a, /b\n\n[Robots]\nLast=QFP\n";
    QVERIFY(ovTest::writeFile(path, text));
    QFile::remove(path + QStringLiteral(".damaged"));
    LogLines log;
    ovSettings settings; // read the crafted value before: the program aborted here
    QCOMPARE(settings.value(QStringLiteral("RemoteControl_ServerPort")).toInt(), 18422);
    QCOMPARE(settings.value(QStringLiteral("SoftwareLanguage")).toString(), QStringLiteral("ko"));
    QCOMPARE(settings.templateDir(), QStringLiteral("/data/line 1/templates"));
    QCOMPARE(settings.value(QStringLiteral("RecentDirList")).toStringList(), (QStringList{"/a", "/b"}));
    QCOMPARE(settings.value(QStringLiteral("Robots/Last")).toString(), QStringLiteral("QFP"));
    QVERIFY(!settings.contains(QStringLiteral("WindowGeometry")));
    // One line, naming the file and the key dropped.
    QCOMPARE(log.lines.filter(path).size(), 1);
    QVERIFY(log.hasError(QStringLiteral("WindowGeometry dropped")));
    // The file as it was is kept beside it, untouched.
    QFile aside(path + QStringLiteral(".damaged"));
    QVERIFY(aside.open(QIODevice::ReadOnly));
    QCOMPARE(aside.readAll(), text);
    QVERIFY(ovIniFile::isSafeFile(path));
    settings.setValue(QStringLiteral("SoftwareLanguage"), QStringLiteral("ja"));
    settings.sync();
    QCOMPARE(settings.store()->status(), QSettings::NoError);
}

void tst_inifiles::damagedEarlierStoreIsNotMigrated()
{
    QSettings(QStringLiteral("KELM"), QStringLiteral("ORVI")).clear();
    const QString earlier = nativeStore(QStringLiteral("KELM"), QStringLiteral("MK9R7"));
    QVERIFY(ovTest::writeFile(earlier, craftedStore("OVSETTING_UDP_NO_OBJECT")));
    LogLines log;
    ovSettings settings;
    QVERIFY(log.hasError(earlier));
    QVERIFY(QFileInfo::exists(earlier + QStringLiteral(".damaged")));
    QVERIFY(!settings.contains(QStringLiteral("SoftwareLanguage")));
    QCOMPARE(settings.value(QStringLiteral("ORVI_OLD_MIGRATED")).toBool(), true);
}

void tst_inifiles::damagedPasswordStoreIsSetAside()
{
    ovUserDatabase::setHashIterations(1000);
    const QString path = nativeStore(QStringLiteral("ORVI"), QStringLiteral("ORVI_UserDatabase"));
    {
        QSettings store(path, QSettings::IniFormat);
        store.setValue(QStringLiteral("password_hash"), ovUserDatabase::hashPassword(QStringLiteral("secret-1"), 1000));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    file.write("NoPassword=" + kHugeList + "\n");
    file.close();
    LogLines log;
    ovUserDatabase database;
    QVERIFY(log.hasError(QStringLiteral("password store")));
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".damaged")));
    // The no-password mode is not taken from a damaged store, and no password is left: the
    // next request for administrator rights chooses a new one.
    QVERIFY(!database.isNoPasswordAllowed());
    QVERIFY(!database.logIn(QStringLiteral("secret-1")));
    QVERIFY(!database.hasPassword());
    QVERIFY(ovIniFile::isSafeFile(path));
}

void tst_inifiles::otherFilesOfTheOrganisationAreNotRead()
{
    // Besides its own file, QSettings reads the organisation's file in the user's folder and
    // both files in every system configuration folder when a key is missing. None of them is
    // ours: a crafted value there aborted the program, and their keys (a password hash
    // among them) passed for ours. They are left alone, neither read nor moved.
    const QString system = ovTest::makeTempFolder(QStringLiteral("xdg"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(system));
    const QString settingsFile = nativeStore(QStringLiteral("KELM"), QStringLiteral("ORVI"));
    const QString passwordFile = nativeStore(QStringLiteral("ORVI"), QStringLiteral("ORVI_UserDatabase"));
    const QString userFolder = QFileInfo(QFileInfo(settingsFile).absolutePath()).absolutePath();
    const QByteArray planted = ovUserDatabase::hashPassword(QStringLiteral("planted-1"), 1000).toLatin1();
    const QByteArray foreign =
        "[General]\nSoftwareLanguage=ko\npassword_hash=" + planted + "\nNoPassword=true\nkey=" + kHugeList + "\n";
    const QStringList others = {userFolder + QStringLiteral("/KELM.conf"),
                                userFolder + QStringLiteral("/ORVI.conf"),
                                system + QStringLiteral("/KELM.conf"),
                                system + QStringLiteral("/KELM/ORVI.conf"),
                                system + QStringLiteral("/KELM/MK9R7.conf"),
                                system + QStringLiteral("/ORVI.conf"),
                                system + QStringLiteral("/ORVI/ORVI_UserDatabase.conf")};
    for (const QString& path : others)
        QVERIFY(ovTest::writeFile(path, foreign));
    QFile::remove(settingsFile);
    QFile::remove(passwordFile);
    ovUserDatabase::setHashIterations(1000);

    {
        LogLines log;
        ovSettings settings; // the program aborted here
        QVERIFY(!settings.contains(QStringLiteral("SoftwareLanguage")));
        QVERIFY(!settings.contains(QStringLiteral("key")));
        QVERIFY(!settings.store()->allKeys().contains(QStringLiteral("password_hash")));
        ovUserDatabase database;
        QVERIFY(!database.isNoPasswordAllowed());
        QVERIFY(!database.logIn(QStringLiteral("planted-1")));
        QVERIFY(!database.hasPassword());
        QVERIFY(!log.hasError(QStringLiteral("damaged")));
    }
    // Nothing was written into them or taken from them.
    for (const QString& path : others)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), foreign);
        QVERIFY(!QFileInfo::exists(path + QStringLiteral(".damaged")));
    }
    QFile settingsStore(settingsFile);
    QVERIFY(settingsStore.open(QIODevice::ReadOnly));
    QVERIFY(!settingsStore.readAll().contains("SoftwareLanguage"));
    for (const QString& path : others)
        QFile::remove(path);
    qunsetenv("XDG_CONFIG_DIRS");
}

void tst_inifiles::savedTextIsQSettingsText_data()
{
    QTest::addColumn<QVariantMap>("keys");
    QTest::newRow("numbers and flags") << QVariantMap{{QStringLiteral("Port"), 6000},
                                                      {QStringLiteral("Big"), qlonglong(1) << 40},
                                                      {QStringLiteral("Quality"), 0.1},
                                                      {QStringLiteral("On"), true}};
    QTest::newRow("texts") << QVariantMap{{QStringLiteral("a"), QStringLiteral("one, two; x=y")},
                                          {QStringLiteral("b"), QStringLiteral(" blank ")},
                                          {QStringLiteral("c"), QStringLiteral("line\nnext\ttab \"q\" back\\")},
                                          {QStringLiteral("d"), QString::fromUtf8("caf\xc3\xa9 \xe4\xb8\xad 1")},
                                          {QStringLiteral("e"), QStringLiteral("@at")},
                                          {QStringLiteral("f"), QString(QChar(1)) + QStringLiteral("a9")},
                                          {QStringLiteral("g"), QString()},
                                          {QStringLiteral("h"), QString::fromUtf8("/Doc/\xc3\xa9/x.tif")}};
    QTest::newRow("lists and bytes") << QVariantMap{
        {QStringLiteral("empty"), QStringList()},
        {QStringLiteral("one"), QStringList{QStringLiteral("x,y")}},
        {QStringLiteral("many"), QStringList{QStringLiteral("a"), QStringLiteral(" b"), QString()}},
        {QStringLiteral("bytes"), QByteArray("\x01\0\xff geometry", 13)},
        {QStringLiteral("rect"), QRect(1, 2, 3, 4)},
        {QStringLiteral("size"), QSize(5, 6)},
        {QStringLiteral("point"), QPoint(-7, 8)}};
    QTest::newRow("groups and odd keys") << QVariantMap{{QStringLiteral("Root"), 1},
                                                        {QStringLiteral("general/x"), 2},
                                                        {QStringLiteral("Group one/Key two"), 3},
                                                        {QStringLiteral("g/sub/deeper"), 4},
                                                        {QString::fromUtf8("\xe7\xbb\x84/%\xc3\xa9\xe4\xb8\xad"), 5}};
}

// The store keeps the text QSettings writes, so files written before read as they did and
// files written now read in every program that reads them as QSettings files.
void tst_inifiles::savedTextIsQSettingsText()
{
    QFETCH(QVariantMap, keys);
    const QString folder = ovTest::makeTempFolder(QStringLiteral("text"));
    const QString qtFile = folder + QStringLiteral("/qt.ini");
    {
        QSettings qt(qtFile, QSettings::IniFormat);
        for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
            qt.setValue(it.key(), it.value());
    }
    QFile written(qtFile);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray expected = written.readAll();
    QCOMPARE(ovIniFile::iniText(keys), expected);

    // Read through the store's format, the values are those QSettings reads from its own file.
    const QString savedFile = folder + QStringLiteral("/saved.conf");
    {
        QSettings saved(savedFile, ovIniFile::savedFormat());
        for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
            saved.setValue(it.key(), it.value());
    }
    QFile savedText(savedFile);
    QVERIFY(savedText.open(QIODevice::ReadOnly));
    QCOMPARE(savedText.readAll(), expected);
    const QSettings qt(qtFile, QSettings::IniFormat);
    const QSettings saved(savedFile, ovIniFile::savedFormat());
    QCOMPARE(saved.allKeys(), qt.allKeys());
    for (const QString& key : qt.allKeys())
        QCOMPARE(saved.value(key), qt.value(key));
}

void tst_inifiles::fullDiskKeepsTheStore_data()
{
    QTest::addColumn<bool>("settingsStore");
    QTest::newRow("settings") << true;
    QTest::newRow("template library index") << false;
}

// A disk that fills while a store is written: the store says so, and the file keeps every
// key it had (it used to be cut to the keys that fit, with no error).
void tst_inifiles::fullDiskKeepsTheStore()
{
    QFETCH(bool, settingsStore);
    const QString indexFile =
        ovTest::makeTempFolder(QStringLiteral("index")) + QStringLiteral("/TemplateManagement.ini");
    std::unique_ptr<ovSettings> settings;
    std::unique_ptr<QSettings> index;
    QSettings* store = nullptr;
    if (settingsStore)
    {
        settings = std::make_unique<ovSettings>();
        store = settings->store();
    }
    else
    {
        index = std::make_unique<QSettings>(indexFile, ovIniFile::savedFormat());
        store = index.get();
    }
    for (int i = 0; i < 40; ++i)
        store->setValue(QStringLiteral("Group%1/Templates").arg(i), QStringList{QString(100, QLatin1Char('t'))});
    store->setValue(QStringLiteral("OVSETTING_UDP_PORT"), 7000);
    store->sync();
    QCOMPARE(store->status(), QSettings::NoError);
    QFile file(store->fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    QVERIFY(before.size() > 4000);

    const QDir folder(QFileInfo(file.fileName()).absolutePath());
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
    LogLines log;
    {
        const FileSizeLimit limit(1024);
        store->setValue(QStringLiteral("LastDir_Image"), QStringLiteral("/data/images"));
        if (settings)
            settings->sync();
        else
            store->sync();
    }
    QCOMPARE(store->status(), QSettings::AccessError);
    if (settings)
        QVERIFY(log.hasError(QStringLiteral("could not be saved")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), files);
}

void tst_inifiles::fullDiskKeepsThePassword()
{
    ovUserDatabase::setHashIterations(1000);
    const QString path = nativeStore(QStringLiteral("ORVI"), QStringLiteral("ORVI_UserDatabase"));
    QFile::remove(path);
    QByteArray before;
    {
        ovUserDatabase database;
        QVERIFY(database.setFirstPassword(QStringLiteral("secret-1")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        before = file.readAll();
        QVERIFY(before.size() > 64);
        LogLines log;
        const FileSizeLimit limit(32);
        QVERIFY(!database.changePassword(QStringLiteral("secret-1"), QStringLiteral("secret-2")));
        QVERIFY(log.hasError(QStringLiteral("could not be written")));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    ovUserDatabase later;
    QVERIFY(later.logIn(QStringLiteral("secret-1")));
}

void tst_inifiles::keptSettingsAreReadNeverWrittenThrough_data()
{
    QTest::addColumn<QString>("node");
    QTest::newRow("a link to the kept values") << "link";
    QTest::newRow("a link to a device") << "device";
    QTest::newRow("a pipe") << "fifo";
}

// What the last run kept of the settings, found behind something else than a file of ours: a
// link is read (what it leads to is never written), a pipe or a device is not opened for reading,
// and the node is set aside itself.
void tst_inifiles::keptSettingsAreReadNeverWrittenThrough()
{
    QFETCH(QString, node);
    QString kept;
    {
        ovSettings settings;
        kept = settings.unsavedFile();
    }
    QVERIFY(QDir().mkpath(QFileInfo(kept).absolutePath()));
    QFile::remove(kept);
    const QString elsewhere = ovTest::makeTempFolder(QStringLiteral("kept")) + QStringLiteral("/values.conf");
    const QByteArray values("[set]\nLastDir_Image=/kept/by/the/last/run\n");
    {
        QFile file(elsewhere);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(values) == values.size());
    }
    if (node == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, kept));
    else if (node == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), kept));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(kept).constData(), 0600), 0);
    struct stat nullBefore = {};
    QCOMPARE(::stat("/dev/null", &nullBefore), 0);

    LogLines log;
    ovSettings settings;
    QCOMPARE(settings.value(QStringLiteral("LastDir_Image")).toString() == QLatin1String("/kept/by/the/last/run"),
             node == QLatin1String("link"));
    QVERIFY(!QFileInfo(kept).isSymLink() && !QFileInfo::exists(kept));
    QVERIFY(log.hasError(kept));
    QFile file(elsewhere);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), values);
    struct stat nullAfter = {};
    QCOMPARE(::stat("/dev/null", &nullAfter), 0);
    QCOMPARE(nullAfter.st_rdev, nullBefore.st_rdev);
    QVERIFY(S_ISCHR(nullAfter.st_mode));
    settings.remove(QStringLiteral("LastDir_Image"));
    settings.sync();
    for (const QString& name : QDir(QFileInfo(kept).absolutePath()).entryList(QDir::AllEntries | QDir::System |
                                                                               QDir::NoDotAndDotDot))
        QFile::remove(QFileInfo(kept).absolutePath() + QLatin1Char('/') + name);
}

OV_TEST_MAIN(tst_inifiles)
#include "tst_inifiles.moc"
