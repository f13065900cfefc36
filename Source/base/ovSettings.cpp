#include "base/ovSettings.h"
#include "platform/ovTrace.h"

#include "platform/ovIniFile.h"
#include "base/ovLog.h"
#include "base/ovSettingsReader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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
QString checkedOrganisation()
{
    const QString organisation = QString::fromLatin1(kOrganisation);
    ovSettingsReader::repairIfDamaged(organisation, QString::fromLatin1(kApplication),
                                      QCoreApplication::translate("ovSettingsReader", "settings"));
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
    prepareDataFolders();
    migrateEarlierProduct();
    m_store.setValue(QStringLiteral("IsRunning"), true);
    writeFirstStartDefaults();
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

QVariant ovSettings::value(const QString& key, const QVariant& defaultValue) const
{
    return m_store.value(key, defaultValue);
}

void ovSettings::setValue(const QString& key, const QVariant& value)
{
    m_store.setValue(key, value);
}

bool ovSettings::contains(const QString& key) const
{
    return m_store.contains(key);
}

void ovSettings::remove(const QString& key)
{
    m_store.remove(key);
}

void ovSettings::sync()
{
    m_store.sync();
    if (m_store.status() != QSettings::NoError)
        ovLog::log(QStringLiteral("The settings could not be saved to %1; the file keeps its previous contents.")
                       .arg(m_store.fileName()),
                   2);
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
    m_store.setValue(QStringLiteral("setTemplateDirName"), folder);
    m_store.sync();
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
        m_store.setValue(key, folder);
}

double ovSettings::captureImageDefaultQuality() const
{
    return m_store.value(QStringLiteral("CaptureImage_DefaultQuality"), 1.0).toDouble();
}

void ovSettings::setCaptureImageDefaultQuality(double quality)
{
    m_store.setValue(QStringLiteral("CaptureImage_DefaultQuality"), quality);
}

QByteArray ovSettings::windowGeometry() const
{
    return m_store.value(QStringLiteral("WindowGeometry"), QByteArray()).toByteArray();
}

void ovSettings::setWindowGeometry(const QByteArray& geometry)
{
    m_store.setValue(QStringLiteral("WindowGeometry"), geometry);
}

int ovSettings::windowState() const
{
    bool ok = false;
    const int state = m_store.value(QStringLiteral("WindowState")).toInt(&ok);
    return ok ? state : int(Qt::WindowMaximized);
}

void ovSettings::setWindowState(int state)
{
    m_store.setValue(QStringLiteral("WindowState"), state);
}
