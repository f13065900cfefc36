#include "base/ovSettingsReader.h"

#include "base/ovLog.h"
#include "platform/ovDamagedFile.h"
#include "platform/ovIniFile.h"
#include "platform/ovTrace.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ovSettingsReader {
namespace {
// The bytes of a settings file, at most one more than a settings file may have; false when it is
// there but cannot be read (not a regular file, no permission).
bool readStoreFile(const QString& path, QByteArray* bytes, QString* reason)
{
    const QFileInfo info(path);
    if (!info.isFile())
    {
        *reason = QStringLiteral("not a regular file");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
    {
        *reason = file.errorString();
        return false;
    }
    *bytes = file.read(ovIniFile::kMaxBytes + 1);
    return true;
}
} // namespace

QString storeFile(const QString& organisation, const QString& application)
{
    // The native format's store reads the raw text when it is built and parses a section only
    // when a value of it is asked for; the saved format would parse the whole file at once. Both
    // name the same file.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, application).fileName();
}

bool repairIfDamaged(const QString& organisation, const QString& application, const QString& what, QString* message)
{
    const QString path = storeFile(organisation, application);
    QString why;
    if (!QFileInfo(path).isFile() || ovIniFile::isSafeFile(path, &why))
        return false;
    QByteArray bytes;
    QString unreadable;
    if (!readStoreFile(path, &bytes, &unreadable))
        return false; // QSettings reads it as empty: nothing in it can harm
    const ovIniFile::Salvage salvage = ovIniFile::salvage(bytes);
    // The file as it was, whole, for whoever wants to look at it; then the readable rest in its
    // place, written whole or not at all.
    const QString aside = path + QStringLiteral(".damaged");
    QFile::remove(aside);
    const bool copied = QFile::copy(path, aside);
    QSaveFile mended(path);
    const bool written =
        mended.open(QIODevice::WriteOnly) && mended.write(salvage.text) == salvage.text.size() && mended.commit();
    // Never left for QSettings to decode.
    if (!written)
        QFile::remove(path);
    const bool othersKept = written && salvage.reason.isEmpty();
    const QString text =
        QCoreApplication::translate(
            "ovSettingsReader",
            "The %1 file %2 held values that cannot be read (%3): %4 dropped, %5; the file as it was is kept as %6.")
            .arg(what, path, why,
                 salvage.dropped.isEmpty() ? QCoreApplication::translate("ovSettingsReader", "every value")
                                           : salvage.dropped.join(QStringLiteral(", ")),
                 othersKept ? QCoreApplication::translate("ovSettingsReader", "every other value kept")
                            : QCoreApplication::translate("ovSettingsReader", "a new file is started"),
                 copied ? aside : QCoreApplication::translate("ovSettingsReader", "(could not be copied)"));
    ovLog::log(text, 2);
    qCWarning(ovTrace).noquote() << text;
    if (message)
        *message = text;
    return true;
}

bool setAsideIfForeign(const QString& organisation, const QString& application, SetAside* result)
{
    const QString path = storeFile(organisation, application);
    QByteArray bytes;
    QString unreadable;
    if (!QFileInfo(path).isFile() || !readStoreFile(path, &bytes, &unreadable))
        return false;
    SetAside done;
    done.path = path;
    if (!ovDamagedFile::isForeignIniText(bytes, &done.reason))
        return false;
    done.aside = ovDamagedFile::setAside(path);
    if (!done.aside.isEmpty())
    {
        // What QSettings could still read of it; a NUL byte ends no entry for QSettings, but it
        // is no part of any value we wrote.
        QByteArray text = bytes;
        text.replace('\0', '\n');
        const ovIniFile::Salvage salvage = ovIniFile::salvage(text);
        if (salvage.reason.isEmpty() && !ovIniFile::parseText(salvage.text).isEmpty())
        {
            QSaveFile kept(path);
            done.valuesKept =
                kept.open(QIODevice::WriteOnly) && kept.write(salvage.text) == salvage.text.size() && kept.commit();
        }
    }
    const QString text = setAsideText(QCoreApplication::translate("ovSettingsReader", "settings"), done);
    ovLog::log(text, 2);
    qCWarning(ovTrace).noquote() << text;
    if (result)
        *result = done;
    return true;
}

QString setAsideText(const QString& what, const SetAside& setAside)
{
    if (setAside.aside.isEmpty())
        return QCoreApplication::translate("ovSettingsReader",
                                           "The %1 file %2 cannot be read (%3) and could not be set aside; the "
                                           "defaults are used.")
            .arg(what, setAside.path, setAside.reason);
    return QCoreApplication::translate("ovSettingsReader",
                                       "The %1 file %2 cannot be read (%3); it was kept as %4 and a new one is "
                                       "started (%5).")
        .arg(what, setAside.path, setAside.reason, setAside.aside,
             setAside.valuesKept ? QCoreApplication::translate("ovSettingsReader", "the values that could be read are "
                                                                                   "kept, the defaults fill the rest")
                                 : QCoreApplication::translate("ovSettingsReader", "with the defaults"));
}

bool setAsideIfDamaged(const QString& organisation, const QString& application, const QString& what, QString* message)
{
    const QString path = storeFile(organisation, application);
    QString reason, aside;
    if (!ovIniFile::setAsideIfDamaged(path, &reason, &aside))
        return false;
    const QString text =
        QCoreApplication::translate("ovSettingsReader",
                                    "The %1 file %2 is damaged (%3); it was set aside as %4 and a new one is started.")
            .arg(what, path, reason,
                 aside.isEmpty() ? QCoreApplication::translate("ovSettingsReader", "(could not be moved)") : aside);
    ovLog::log(text, 2);
    if (message)
        *message = text;
    return true;
}

QSettings* open(const QString& organisation, const QString& application, QObject* parent, QString* message)
{
    SetAside setAside;
    if (setAsideIfForeign(organisation, application, &setAside) && message)
        *message = setAsideText(QCoreApplication::translate("ovSettingsReader", "settings"), setAside);
    repairIfDamaged(organisation, application, QCoreApplication::translate("ovSettingsReader", "settings"), message);
    auto* store = new QSettings(ovIniFile::savedFormat(), QSettings::UserScope, organisation, application, parent);
    store->setFallbacksEnabled(false);
    return store;
}

Reading read(const QString& organisation, const QString& application, const QString& key, const QVariant& defaultValue)
{
    Reading reading;
    reading.value = defaultValue;
    const QString path = storeFile(organisation, application);
    if (!QFileInfo::exists(path))
        return reading; // the program has not run here yet: its defaults are ours
    QByteArray bytes;
    if (!readStoreFile(path, &bytes, &reading.reason))
    {
        reading.readable = false;
        return reading;
    }
    const ovIniFile::Salvage salvage = ovIniFile::salvage(bytes);
    if (!salvage.reason.isEmpty())
    {
        reading.readable = false;
        reading.reason = salvage.reason;
        return reading;
    }
    if (salvage.dropped.contains(key))
    {
        reading.readable = false;
        reading.reason = QStringLiteral("a value of a kind settings never hold");
        return reading;
    }
    const QSettings::SettingsMap keys = ovIniFile::parseText(salvage.text);
    const auto found = keys.constFind(key);
    if (found != keys.constEnd())
    {
        reading.value = found.value();
        return reading;
    }
    // Not there: a file of lines that are no settings at all may have held it.
    if (salvage.malformed > 0)
    {
        reading.readable = false;
        reading.reason = QStringLiteral("%1 line(s) of the file are no settings").arg(salvage.malformed);
    }
    return reading;
}

QString tellUnreadable(const QString& organisation, const QString& application, const QString& key,
                       const QString& reason, const QString& instead)
{
    const QString text = QCoreApplication::translate("ovSettingsReader",
                                                     "ORVI's setting %1 in %2 cannot be read (%3); %4 is used instead.")
                             .arg(key, storeFile(organisation, application), reason, instead);
    ovLog::log(text, 2);
    qCWarning(ovTrace).noquote() << text;
    return text;
}
} // namespace ovSettingsReader
