#include "base/ovSettings.h"
#include "platform/ovTrace.h"

#include "base/ovLog.h"
#include "base/ovSettingsReader.h"
#include "base/ovStoreFaults.h"
#include "platform/ovIniFile.h"
#include "platform/ovKeeper.h"
#include "platform/ovKeptJournal.h"
#include "platform/ovRegularFile.h"
#include "platform/ovSharedFolderFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <atomic>

#include "platform/ovDamagedFile.h"
#include "platform/ovSaveFile.h"

namespace {
const char* const kOrganisation = "KELM";
const char* const kApplication = "ORVI";
const char* const kEarlierApplication = "MK9R7";

QString lastDirKey(int kind)
{
    switch (kind)
    {
    case ovSettings::LastDirImage:
        return QStringLiteral("LastDir_Image");
    case ovSettings::LastDirScene:
        return QStringLiteral("LastDir_Scene");
    case ovSettings::LastDirCapture:
        return QStringLiteral("LastDir_Capture");
    case ovSettings::LastDirTemplate:
        return QStringLiteral("LastDir_Template");
    default:
        return QString();
    }
}

// The organisation of the main store, once its file has been checked: values that cannot be
// read are dropped from it, every other one (the ports, the template folder) kept, and the file as
// it was kept beside it.
// What the check found, for the window to tell once it can: the store is built before anyone
// listens to the log hub.
QList<std::function<QString()>>& heldNotices()
{
    static QList<std::function<QString()>> notices;
    return notices;
}

QString checkedOrganisation()
{
    const QString organisation = QString::fromLatin1(kOrganisation);
    const QString application = QString::fromLatin1(kApplication);
    // A file that is no settings file at all is kept whole before the defaults take its place.
    ovSettingsReader::SetAside setAside;
    if (ovSettingsReader::setAsideIfForeign(organisation, application, &setAside))
        heldNotices() << [setAside] {
            return ovSettingsReader::setAsideText(QCoreApplication::translate("ovSettingsReader", "settings"),
                                                  setAside);
        };
    QString repaired;
    if (ovSettingsReader::repairIfDamaged(organisation, application,
                                          QCoreApplication::translate("ovSettingsReader", "settings"), &repaired))
        heldNotices() << [repaired] { return repaired; };
    return organisation;
}

// Earlier versions joined the folder and the file name without a separator, so the databases
// and the thumbnails lay beside their folders ("ORVI/Databaseorvi.db.sqlite",
// "ORVI/Thumbnails<uuid>.png"). They are moved into their folders once; a file already there
// is never replaced.
void moveMisplacedFiles(const QString& data)
{
    const QDir dataDir(data);
    const struct
    {
        QString prefix;
        QString folder;
        QStringList patterns;
    } kinds[] = {
        {QStringLiteral("Database"),
         ovSettings::databaseDir(),
         {QStringLiteral("Databaseorvi.db.sqlite*"), QStringLiteral("Databaseorvi.statistics.sqlite*")}},
        {QStringLiteral("Thumbnails"), ovSettings::thumbnailsDir(), {QStringLiteral("Thumbnails*.png")}},
    };
    for (const auto& kind : kinds)
    {
        const QStringList names = dataDir.entryList(kind.patterns, QDir::Files | QDir::Hidden);
        for (const QString& name : names)
        {
            const QString target = QDir(kind.folder).filePath(name.mid(kind.prefix.size()));
            if (QFileInfo::exists(target) || !QFile::rename(dataDir.filePath(name), target))
                ovLog::log(QStringLiteral("%1 could not be moved into %2.").arg(dataDir.filePath(name), kind.folder),
                           1);
        }
    }
}

void ensureFolder(const QString& path)
{
    if (QDir(path).exists())
        return;
    qCDebug(ovTrace) << "[Init] Dir not exist " << path;
    // A fresh account may not have its Documents folder yet, so parents are made too.
    if (!QDir().mkpath(path))
        qCDebug(ovTrace) << "[Init] : Create Dir Failed";
}
} // namespace

ovSettings* ovSettings::instance()
{
    static ovSettings* settings = new ovSettings;
    return settings;
}

ovSettings::ovSettings()
    : m_store(ovIniFile::savedFormat(), QSettings::UserScope, checkedOrganisation(), QString::fromLatin1(kApplication))
{
    // Only our own file is read. QSettings would also look up missing keys in the
    // organisation's file and in the system configuration folders: no program of ours writes
    // them, their keys would pass for ours, and they are not checked as our file is.
    m_store.setFallbacksEnabled(false);
    // QSettings would write its changes on the window's thread as soon as the event loop turns,
    // waiting there for the disk (and, behind another program's lock, for good): they are
    // written on the saver's thread instead.
    m_store.installEventFilter(this);
    m_saver->setCancel([stop = m_stopSaving] { stop->store(true); });
    m_startNotices = heldNotices();
    heldNotices().clear();
    m_onDisk = QFileInfo::exists(m_store.fileName());
    m_writtenKeys = m_store.allKeys();
    // Changes that could not be saved are tried again with every other store's kept writes.
    ovKeeper::instance()->add(
        this, [this] { return m_unsaved; }, [this] { sync(); });
    // What the last run could not save comes before this run marks itself as running.
    takeUpUnsaved();
    prepareDataFolders();
    migrateEarlierProduct();
    m_store.setValue(QStringLiteral("IsRunning"), true);
    writeFirstStartDefaults();
    if (!m_keptFile.isEmpty())
        sync();
    // The last chance to save, or to keep, what the program changed; the saver's thread ends
    // with the program.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            m_saver->waitForDone();
            sync();
        });
}

ovSettings::~ovSettings()
{
    m_saver->waitForDone();
    sync();
    if (isSaved())
        return;
    ovLog::log(m_keptFile.isEmpty()
                   ? tr("The changed settings could not be saved to %1 before ORVI ended and are lost.")
                         .arg(m_store.fileName())
                   : tr("The changed settings could not be saved to %1 before ORVI ended; they are kept in %2 and "
                        "saved at the next start.")
                         .arg(m_store.fileName(), m_keptFile),
               2);
}

QString ovSettings::unsavedFile() const
{
    // Beside the user's other program data, away from the settings folder that could not be
    // written; one file per settings file.
    const QByteArray key =
        QCryptographicHash::hash(QFileInfo(m_store.fileName()).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1)
            .toHex();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("ORVI/unsaved-settings/") + QString::fromLatin1(key.left(16)) +
                  QStringLiteral(".conf"));
}

namespace {
// The kept file holds the values the settings file lacks under "set/" and the keys it should no
// longer hold under "removed/".
const QString kSetGroup = QStringLiteral("set/");
const QString kRemovedGroup = QStringLiteral("removed/");
} // namespace

void ovSettings::keepUnsaved()
{
    const QString path = unsavedFile();
    const QSettings::SettingsMap stored = ovIniFile::storedKeys(m_store.fileName());
    QSettings::SettingsMap kept;
    for (const QString& key : m_store.allKeys())
    {
        const QVariant value = m_store.value(key);
        const auto found = stored.constFind(key);
        if (found == stored.constEnd() || found.value().toString() != value.toString())
            kept.insert(kSetGroup + key, value);
    }
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        if (!m_store.contains(it.key()))
            kept.insert(kRemovedGroup + it.key(), true);
    m_keptFile.clear();
    if (kept.isEmpty())
    {
        QFile::remove(path);
        return;
    }
    // Never through a link or into anything but a file of ours, and on the disk before it counts.
    if (ovKeptJournal::writeOwnFile(path, ovIniFile::iniText(kept)))
        m_keptFile = path;
}

void ovSettings::takeUpUnsaved()
{
    const QString path = unsavedFile();
    // Read only when it is (or leads to) a regular file: a pipe or a device there is never opened
    // for reading, and a link is read, never written through.
    QByteArray bytes;
    ovRegularFile::Error error = ovRegularFile::Error::None;
    const bool read = ovRegularFile::read(path, &bytes, ovIniFile::kMaxBytes + 1, &error);
    if (!read && error == ovRegularFile::Error::Missing && !QFileInfo(path).isSymLink())
        return;
    QString reason = read ? QString() : ovRegularFile::message(path, error);
    if (!read || bytes.size() > ovIniFile::kMaxBytes || !ovIniFile::isSafeText(bytes, &reason))
    {
        // Nothing is taken from a file that is no list of settings; it is kept for a look by hand.
        const QString aside = ovDamagedFile::setAside(path);
        const QString text = tr("The settings kept by the last run in %1 cannot be read (%2); the file was kept as %3.")
                                 .arg(path, reason, aside);
        ovLog::log(text, 2);
        m_startNotices << [text] { return text; };
        return;
    }
    const QSettings::SettingsMap kept = ovIniFile::parseText(bytes);
    // Something else than a file of ours at the name (a link to the kept values): what it holds
    // is taken up, and the name itself set aside, so the values are kept again in a file of ours.
    const QString refused = ovKeptJournal::refusedPlace(path);
    if (!refused.isEmpty())
    {
        const QString aside = ovDamagedFile::setAside(path);
        const QString text = tr("The settings kept by the last run in %1 were taken up, but %2; it was kept as %3.")
                                 .arg(path, refused, aside);
        ovLog::log(text, 2);
        m_startNotices << [text] { return text; };
    }
    for (auto it = kept.constBegin(); it != kept.constEnd(); ++it)
    {
        if (it.key().startsWith(kSetGroup))
            m_store.setValue(it.key().mid(kSetGroup.size()), it.value());
        else if (it.key().startsWith(kRemovedGroup))
            m_store.remove(it.key().mid(kRemovedGroup.size()));
    }
    // Told as saved again once the file takes them; until then they stay where they were kept.
    m_keptFile = path;
    m_unsaved = true;
    m_startNotices << [this, path] {
        return isSaved() ? tr("The settings the last run could not save were taken up from %1 and saved to %2.")
                               .arg(path, m_store.fileName())
                         : tr("The settings the last run could not save were taken up from %1; they stay kept there "
                              "until %2 can be written.")
                               .arg(path, m_store.fileName());
    };
}

void ovSettings::prepareDataFolders()
{
    const QString data = dataDir();
    ensureFolder(data);
    ensureFolder(defaultTemplateDir());
    ensureFolder(cachingDir());
    ensureFolder(thumbnailsDir());
    ensureFolder(configsDir());
    ensureFolder(databaseDir());
    moveMisplacedFiles(data);

    const QString logs = logsDir();
    if (QDir(logs).exists())
        deleteOldEntries(logs, 30, QDateTime::currentDateTime());
    else
        ensureFolder(logs);
}

void ovSettings::deleteOldEntries(const QString& folder, int days, const QDateTime& now)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries)
    {
        const qint64 wholeDays = entry.lastModified().secsTo(now) / 86400;
        if (wholeDays > days)
            QFile::remove(entry.absoluteFilePath());
    }
}

void ovSettings::migrateEarlierProduct()
{
    if (!m_store.value(QStringLiteral("ORVI_OLD_MIGRATED")).isNull())
        return;
    // A damaged earlier store is set aside and nothing is taken over from it.
    ovSettingsReader::setAsideIfDamaged(QString::fromLatin1(kOrganisation), QString::fromLatin1(kEarlierApplication),
                                        QCoreApplication::translate("ovSettingsReader", "earlier settings"));
    QSettings earlier(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation),
                      QString::fromLatin1(kEarlierApplication));
    // Only the earlier product's own keys are taken over (as for the main store).
    earlier.setFallbacksEnabled(false);
    const QStringList keys = earlier.allKeys();
    for (const QString& key : keys)
        m_store.setValue(key, earlier.value(key));
    m_store.setValue(QStringLiteral("ORVI_OLD_MIGRATED"), true);
}

void ovSettings::writeFirstStartDefaults()
{
    if (m_store.value(QStringLiteral("MAGIC_PROGRAM_EXECED")).toInt() == 2012)
    {
        m_store.setValue(QStringLiteral("FIRST_TIME_LANUACH"), false);
    }
    else
    {
        m_store.setValue(QStringLiteral("FIRST_TIME_LANUACH"), true);
        m_store.setValue(QStringLiteral("MAGIC_PROGRAM_EXECED"), 2012);
    }

    const QList<QPair<QString, QVariant>> defaults = {
        {QStringLiteral("WindowState"), int(Qt::WindowMaximized)},
        {QStringLiteral("OVSETTING_UDP_AlignementError"), QStringLiteral("NG")},
        {QStringLiteral("OVSETTING_UDP_NO_OBJECT"), QStringLiteral("GOOD")},
        {QStringLiteral("DefaultCalibrationFromUDPCMD"), QStringLiteral("millimeter")},
    };
    for (const auto& entry : defaults)
        if (m_store.value(entry.first).isNull())
            m_store.setValue(entry.first, entry.second);
}

QStringList ovSettings::startNotices() const
{
    QStringList texts;
    for (const auto& notice : m_startNotices)
        texts << notice();
    return texts;
}

namespace {
std::atomic<int> g_readsOffItsThread{0};

void noteWhereRead(const QObject* store, const QString& key)
{
    if (QThread::currentThread() == store->thread())
        return;
    ++g_readsOffItsThread;
#ifndef QT_NO_DEBUG
    qWarning("The setting %s is read off the settings' thread", qPrintable(key));
#else
    Q_UNUSED(key)
#endif
}
} // namespace

int ovSettings::readsOffItsThread()
{
    return g_readsOffItsThread.load();
}

QVariant ovSettings::value(const QString& key, const QVariant& defaultValue) const
{
    noteWhereRead(this, key);
    return m_store.value(key, defaultValue);
}

void ovSettings::setValue(const QString& key, const QVariant& value)
{
    m_store.setValue(key, value);
    scheduleSave();
}

void ovSettings::scheduleSave()
{
    // QSettings writes its changes from the event loop and says nothing when that fails: the
    // same moment, through sync(), tells the user and keeps the changes for the next try.
    if (m_saveScheduled)
        return;
    m_saveScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_saveScheduled = false;
        saveAside();
    });
}

bool ovSettings::eventFilter(QObject* watched, QEvent* event)
{
    // Also what is written through store() directly is saved beside the window.
    if (watched == &m_store && event->type() == QEvent::UpdateRequest)
    {
        scheduleSave();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ovSettings::saveAside()
{
    if (m_savingAside)
    {
        m_saveAgain = true;
        return;
    }
    const QString path = m_store.fileName();
    // A store that failed, or whose file went underneath, is saved by sync() as before: it tells
    // the user, writes every value again and keeps what it cannot write.
    if (m_unsaved || !m_keptFile.isEmpty() || (m_onDisk && !QFileInfo::exists(path)))
    {
        sync();
        return;
    }
    // The values as they are now, handed over: the saver reads nothing of the window's store.
    QSettings::SettingsMap values;
    for (const QString& key : m_store.allKeys())
        values.insert(key, m_store.value(key));
    const QStringList known = m_writtenKeys;
    m_savingAside = true;
    const bool started = m_saver->start([this, path, values, known, stop = m_stopSaving] {
        const bool written = writeSnapshot(path, values, known, *stop);
        const QStringList keys = values.keys();
        // Queued to this object: dropped should it be gone (it waits for this thread first).
        ovWorkPool::handBack(this, [this, written, keys] { savedAside(written, keys); });
    });
    // The program is ending: the changes are written here.
    if (!started)
    {
        m_savingAside = false;
        sync();
    }
}

bool ovSettings::writeSnapshot(const QString& path, const QSettings::SettingsMap& values, const QStringList& known,
                               const std::atomic<bool>& stop)
{
    // The lock QSettings takes for the same file, so that neither writes over the other. A lock
    // is taken over only when its program is gone, never for its age: a program that holds it
    // long is waited for, here, where nobody waits in turn, until the program's end stops it.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    while (!lock.tryLock(100))
        if (stop.load() || lock.error() != QLockFile::LockFailedError)
            return false;
    QSettings::SettingsMap merged = ovIniFile::storedKeys(path);
    for (const QString& key : known)
        if (!values.contains(key))
            merged.remove(key);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        merged.insert(it.key(), it.value());
    const QByteArray bytes = ovIniFile::iniText(merged);
    QSaveFile file(path);
    return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size() && ovCommitSaveFile(file);
}

void ovSettings::savedAside(bool written, const QStringList& keys)
{
    m_savingAside = false;
    if (!written)
        sync();
    else
    {
        m_onDisk = true;
        m_writtenKeys = keys;
    }
    if (m_saveAgain)
    {
        m_saveAgain = false;
        saveAside();
    }
}

bool ovSettings::isOnDisk() const
{
    // QSettings' status keeps the first error it met for good: whether this save reached the
    // file is read from the file.
    const QSettings::SettingsMap stored = ovIniFile::storedKeys(m_store.fileName());
    const QStringList keys = m_store.allKeys();
    if (stored.size() != keys.size())
        return false;
    for (const QString& key : keys)
    {
        const auto found = stored.constFind(key);
        if (found == stored.constEnd() || found.value().toString() != m_store.value(key).toString())
            return false;
    }
    return true;
}

bool ovSettings::contains(const QString& key) const
{
    noteWhereRead(this, key);
    return m_store.contains(key);
}

void ovSettings::remove(const QString& key)
{
    m_store.remove(key);
    scheduleSave();
}

void ovSettings::sync()
{
    const QString path = m_store.fileName();
    // A file removed underneath would be read again as empty, and only the values changed since
    // the last save written back: every value is written again instead.
    QList<QPair<QString, QVariant>> all;
    const bool removed = m_onDisk && !QFileInfo::exists(path);
    if (removed)
    {
        for (const QString& key : m_store.allKeys())
            all.append({key, m_store.value(key)});
        QDir().mkpath(QFileInfo(path).absolutePath());
    }
    m_store.sync();
    if (removed)
    {
        for (const auto& entry : qAsConst(all))
            if (!m_store.contains(entry.first))
                m_store.setValue(entry.first, entry.second);
        m_store.sync();
    }
    if (m_store.status() == QSettings::NoError || isOnDisk())
    {
        m_onDisk = true;
        m_writtenKeys = m_store.allKeys();
        if (removed)
            ovLog::log(tr("The settings file %1 was removed while ORVI ran; it is written again with every "
                          "setting.")
                           .arg(path),
                       2);
        if (m_unsaved)
            ovLog::log(tr("The settings are saved again to %1.").arg(path), 1);
        m_unsaved = false;
        ovStoreFaults::clear(QStringLiteral("settings"));
        if (!m_keptFile.isEmpty() || QFileInfo::exists(unsavedFile()))
            QFile::remove(unsavedFile());
        m_keptFile.clear();
        return;
    }
    keepUnsaved();
    // Said once until the settings are saved again; QSettings keeps the changes and writes them
    // with the next save that succeeds.
    if (!m_unsaved)
        ovLog::log(tr("The settings could not be saved to %1; the file keeps its previous contents, and the changes "
                      "are kept and saved as soon as they can be.")
                       .arg(path),
                   2);
    m_unsaved = true;
    ovStoreFaults::set(QStringLiteral("settings"),
                       ovStoreFault{[] { return tr("The changed settings are not saved yet; they are kept."); },
                                    [path] { return tr("The settings file %1 cannot be written.").arg(path); },
                                    m_store.status() == QSettings::FormatError
                                        ? QStringLiteral("QSettings::FormatError")
                                        : QStringLiteral("QSettings::AccessError")});
    ovKeeper::instance()->wake();
}

bool ovSettings::isSaved() const
{
    return !m_unsaved;
}

QString ovSettings::dataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/ORVI");
}

QString ovSettings::configsDir()
{
    return dataDir() + QStringLiteral("/Configs");
}

QString ovSettings::databaseDir()
{
    return dataDir() + QStringLiteral("/Database");
}

QString ovSettings::defaultTemplateDir()
{
    return dataDir() + QStringLiteral("/Templates");
}

QString ovSettings::thumbnailsDir()
{
    return dataDir() + QStringLiteral("/Thumbnails");
}

QString ovSettings::cachingDir()
{
    return dataDir() + QStringLiteral("/Caching");
}

QString ovSettings::logsDir()
{
    return dataDir() + QStringLiteral("/Logs");
}

QString ovSettings::templateDir() const
{
    const QString chosen = m_store.value(QStringLiteral("setTemplateDirName")).toString();
    return chosen.isEmpty() ? defaultTemplateDir() : chosen;
}

void ovSettings::setTemplateDir(const QString& folder)
{
    setValue(QStringLiteral("setTemplateDirName"), folder);
    sync();
}

QString ovSettings::lastDir(int kind) const
{
    // The described default is the drive root; here the user's home stands for it.
    const QString key = lastDirKey(kind);
    if (key.isEmpty())
        return QDir::homePath();
    return m_store.value(key, QDir::homePath()).toString();
}

void ovSettings::setLastDir(int kind, const QString& folder)
{
    const QString key = lastDirKey(kind);
    if (!key.isEmpty())
        setValue(key, folder);
}

double ovSettings::captureImageDefaultQuality() const
{
    return m_store.value(QStringLiteral("CaptureImage_DefaultQuality"), 1.0).toDouble();
}

void ovSettings::setCaptureImageDefaultQuality(double quality)
{
    setValue(QStringLiteral("CaptureImage_DefaultQuality"), quality);
}

QByteArray ovSettings::windowGeometry() const
{
    return m_store.value(QStringLiteral("WindowGeometry"), QByteArray()).toByteArray();
}

void ovSettings::setWindowGeometry(const QByteArray& geometry)
{
    setValue(QStringLiteral("WindowGeometry"), geometry);
}

int ovSettings::windowState() const
{
    bool ok = false;
    const int state = m_store.value(QStringLiteral("WindowState")).toInt(&ok);
    return ok ? state : int(Qt::WindowMaximized);
}

void ovSettings::setWindowState(int state)
{
    setValue(QStringLiteral("WindowState"), state);
}
