#include "base/ovSettingsReader.h"

#include "base/ovLog.h"
#include "platform/ovIniFile.h"

#include <QCoreApplication>

#include <memory>

namespace ovSettingsReader {
QString storeFile(const QString& organisation, const QString& application)
{
    // The native format's store reads the raw text when it is built and parses a section only
    // when a value of it is asked for; the saved format would parse the whole file at once. Both
    // name the same file.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, application).fileName();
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
    setAsideIfDamaged(organisation, application, QCoreApplication::translate("ovSettingsReader", "settings"), message);
    auto* store = new QSettings(ovIniFile::savedFormat(), QSettings::UserScope, organisation, application, parent);
    store->setFallbacksEnabled(false);
    return store;
}

QVariant value(const QString& organisation, const QString& application, const QString& key,
               const QVariant& defaultValue, QString* message)
{
    const std::unique_ptr<QSettings> store(open(organisation, application, nullptr, message));
    return store->value(key, defaultValue);
}
} // namespace ovSettingsReader
