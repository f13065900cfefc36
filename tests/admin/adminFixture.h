// Shared set-up of the administrator tests: a fresh password store and a search of every
// file below the test's home for secrets that must never be stored readably.
#pragma once

#include "base/ovUserDatabase.h"
#include "base/ovSettings.h"

#include "ovTestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include <memory>

namespace adminTest {
// The passwords that earlier versions built in (a digit and three lower-case letters; the
// same and six digits). They must grant nothing.
inline const QString kDefault = QStringLiteral("7orv");
inline const QString kMaster = QStringLiteral("3kel058214");
// The hash of the former default that earlier versions wrote into every new store.
inline const QString kFormerDefaultHash =
    QStringLiteral("pbkdf2-sha256$100000$TWU341CMugfs5iU6j8Goaw==$JEzP+9hvEAOjicOrY6KXZf4WWbD4kx09G5xBeUvL4Nk=");
// The password an administrator of the test installation has chosen.
inline const QString kPassword = QStringLiteral("Chosen#7");

inline std::unique_ptr<QSettings> openStore()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORVI"),
                                       QStringLiteral("ORVI_UserDatabase"));
}

// Empties the store, as on an installation where no password has been chosen. With a
// password, the store already holds its hash (at the lowest iteration count, so tests stay
// fast under the sanitizers), as for a store object that is already running.
inline void resetStore(const QString& password = QString())
{
    const auto store = openStore();
    store->clear();
    if (!password.isEmpty())
        store->setValue(QStringLiteral("password_hash"), ovUserDatabase::hashPassword(password, 1000));
    store->sync();
    ovSettings::instance()->setValue(QStringLiteral("NoPassword"), false);
    ovSettings::instance()->sync();
}

// "file: secret" for every file below the test home that holds one of the secrets as text.
inline QStringList filesHolding(const QStringList& secrets)
{
    QStringList found;
    QDirIterator it(ovTest::homeDir(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
    {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray content = file.readAll();
        for (const QString& secret : secrets)
            if (content.contains(secret.toUtf8()))
                found << path + QStringLiteral(": ") + secret;
    }
    return found;
}
} // namespace adminTest
