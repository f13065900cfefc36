#include "base/ovUserDatabase.h"

#include "platform/ovIniFile.h"
#include "base/ovLog.h"
#include "base/ovSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

namespace {
const char* const kOrganisation = "ORVI";
const char* const kApplication = "ORVI_UserDatabase";

const QString kHashKey = QStringLiteral("password_hash");
// Earlier versions kept the password itself here; it is replaced by a hash on the first
// successful log-in.
const QString kLegacyKey = QStringLiteral("user_password");
const QString kNoPasswordKey = QStringLiteral("NoPassword");

// Earlier versions wrote a shared default password into every new store and accepted a
// shared master password; an installation could override both through these keys. Neither
// grants anything any more: a store that still holds the default counts as one without a
// password, and the keys are dropped.
const QString kFormerMasterKey = QStringLiteral("master_password_hash");
const QString kFormerDefaultKey = QStringLiteral("default_password_hash");
const char* const kFormerDefaultHash =
    "pbkdf2-sha256$100000$TWU341CMugfs5iU6j8Goaw==$JEzP+9hvEAOjicOrY6KXZf4WWbD4kx09G5xBeUvL4Nk=";

const QString kScheme = QStringLiteral("pbkdf2-sha256");
// A crafted store must not be able to stall the program with an enormous count.
const int kMinIterations = 1000;
const int kMaxIterations = 1000000;
const int kSaltBytes = 16;
const int kKeyBytes = 32;
const int kMinPasswordLength = 4;

int s_hashIterations = 100000;

struct ParsedHash
{
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool parseHash(const QString& encoded, ParsedHash& out)
{
    const QStringList parts = encoded.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts.at(1).toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(2).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts.at(3).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!salt || !key || salt.decoded.size() < 8 || key.decoded.size() < 16 || key.decoded.size() > 64)
        return false;
    out.iterations = iterations;
    out.salt = salt.decoded;
    out.key = key.decoded;
    return true;
}

// The organisation of the password store, once its file has been checked: a store holding
// values our keys never write is set aside before QSettings parses it (see ovIniFile), and
// the damaged-store rule below then applies the default password.
QString checkedOrganisation()
{
    const QString organisation = QString::fromLatin1(kOrganisation);
    const QString path =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, QString::fromLatin1(kApplication))
            .fileName();
    QString reason, aside;
    if (ovIniFile::setAsideIfDamaged(path, &reason, &aside))
        ovLog::log(QObject::tr("The administrator password store %1 is damaged (%2); it was set aside as %3.")
                       .arg(path, reason, aside.isEmpty() ? QObject::tr("(could not be moved)") : aside),
                   2);
    return organisation;
}

bool isWellFormed(const QString& encoded)
{
    ParsedHash parsed;
    return parseHash(encoded, parsed);
}

// Equal-length buffers compared without an early exit, so the time taken does not tell
// how many leading bytes matched.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

// A plain stored value is compared through digests, so neither its content nor its
// length shows in the time taken.
bool plainEquals(const QString& given, const QString& stored)
{
    return constantTimeEquals(QCryptographicHash::hash(given.toUtf8(), QCryptographicHash::Sha256),
                              QCryptographicHash::hash(stored.toUtf8(), QCryptographicHash::Sha256));
}
} // namespace

ovUserDatabase* ovUserDatabase::instance()
{
    static ovUserDatabase* database = new ovUserDatabase;
    return database;
}

ovUserDatabase::ovUserDatabase(QObject* parent)
    : QObject(parent),
      m_store(ovIniFile::savedFormat(), QSettings::UserScope, checkedOrganisation(), QString::fromLatin1(kApplication))
{
    // A password hash or the no-password switch is taken from this file only, never from the
    // organisation's file or a system configuration folder, which QSettings would otherwise
    // consult for a missing key (and which are not checked as this file is).
    m_store.setFallbacksEnabled(false);
    qRegisterMetaType<USER_LEVEL>("USER_LEVEL");
    m_clock.start();
    protectStoreFile();

    forgetFormerBuiltIns();

    const QString stored = m_store.value(kHashKey).toString();
    if (stored.isEmpty() || isWellFormed(stored))
        return;
    // A damaged hash matches nothing. A plain value of an earlier version beside it still
    // proves itself on the next log-in; without one the next request chooses a new password.
    ovLog::log(tr("The administrator password store was damaged; the next request for administrator rights sets "
                  "a new password."),
               2);
    m_store.remove(kHashKey);
    commit();
}

ovUserDatabase::~ovUserDatabase() = default;

bool ovUserDatabase::logIn(const QString& password)
{
    if (throttled())
        return false;
    const Match match = testPassword(password);
    recordResult(match != Match::None);
    if (match == Match::None)
        return false;
    migrateLegacyPassword(match);
    m_level = USER_LEVEL_ADMIN;
    emit sigAdminPerssionChanged(USER_LEVEL_ADMIN);
    return true;
}

bool ovUserDatabase::logIn(const QString& name, const QString& password)
{
    Q_UNUSED(name)
    return logIn(password);
}

bool ovUserDatabase::changePassword(const QString& current, const QString& newPassword)
{
    // An empty or very short password would leave the lock practically open.
    if (newPassword.size() < kMinPasswordLength)
        return false;
    if (throttled())
        return false;
    const Match match = testPassword(current);
    recordResult(match != Match::None);
    if (match == Match::None)
        return false;
    return writeHash(hashPassword(newPassword, s_hashIterations));
}

bool ovUserDatabase::changePassword(const QString& name, const QString& current, const QString& newPassword)
{
    Q_UNUSED(name)
    return changePassword(current, newPassword);
}

bool ovUserDatabase::hasPassword()
{
    // Picks up a password set, or a store removed, by another start since the last look.
    m_store.sync();
    return isWellFormed(m_store.value(kHashKey).toString()) || !m_store.value(kLegacyKey).toString().isEmpty();
}

bool ovUserDatabase::setFirstPassword(const QString& password)
{
    if (password.size() < kMinPasswordLength)
        return false;
    if (hasPassword())
    {
        ovLog::log(tr("An administrator password is already set; only the current password can change it."), 2);
        return false;
    }
    if (!writeHash(hashPassword(password, s_hashIterations)))
        return false;
    recordResult(true);
    m_level = USER_LEVEL_ADMIN;
    emit sigAdminPerssionChanged(USER_LEVEL_ADMIN);
    return true;
}

int ovUserDatabase::minimumPasswordLength()
{
    return kMinPasswordLength;
}

bool ovUserDatabase::grantAdministrator()
{
    if (!isNoPasswordAllowed())
    {
        // The main settings' switch was not set by an administrator; clearing it makes the
        // template lock ask for the password next time instead of failing silently again.
        ovLog::log(tr("Administrator rights need the password: the no-password mode was not turned on by an "
                      "administrator."),
                   2);
        ovSettings* settings = ovSettings::instance();
        settings->setValue(kNoPasswordKey, false);
        settings->sync();
        return false;
    }
    m_level = USER_LEVEL_ADMIN;
    emit sigAdminPerssionChanged(USER_LEVEL_ADMIN);
    return true;
}

void ovUserDatabase::logOut()
{
    if (m_level == USER_LEVEL_NONE)
        return;
    setNoPassword(false);
    m_level = USER_LEVEL_NONE;
    emit sigAdminPerssionChanged(USER_LEVEL_NONE);
}

bool ovUserDatabase::setNoPassword(bool on)
{
    if (on && !isAdministrator())
    {
        ovLog::log(tr("Only an administrator can let the template lock open without a password."), 2);
        return false;
    }
    m_store.setValue(kNoPasswordKey, on);
    const bool stored = commit();
    ovSettings* settings = ovSettings::instance();
    settings->setValue(kNoPasswordKey, on);
    settings->sync();
    return stored;
}

bool ovUserDatabase::isNoPasswordAllowed() const
{
    return m_store.value(kNoPasswordKey, false).toBool();
}

void ovUserDatabase::setFailureDelay(int freeAttempts, int baseMs, int maxMs)
{
    m_freeAttempts = std::max(1, freeAttempts);
    m_delayBaseMs = std::max(0, baseMs);
    m_delayMaxMs = std::max(m_delayBaseMs, maxMs);
}

qint64 ovUserDatabase::retryDelayRemaining() const
{
    return std::max<qint64>(0, m_retryAtMs - m_clock.elapsed());
}

QString ovUserDatabase::hashPassword(const QString& password, int iterations)
{
    iterations = std::clamp(iterations, kMinIterations, kMaxIterations);
    quint32 words[kSaltBytes / sizeof(quint32)];
    QRandomGenerator::system()->fillRange(words);
    const QByteArray salt(reinterpret_cast<const char*>(words), kSaltBytes);
    const QByteArray key =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations, kKeyBytes);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool ovUserDatabase::verifyPassword(const QString& password, const QString& encoded)
{
    ParsedHash parsed;
    if (!parseHash(encoded, parsed))
        return false;
    const QByteArray derived = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                                                  parsed.salt, parsed.iterations, parsed.key.size());
    return constantTimeEquals(derived, parsed.key);
}

void ovUserDatabase::setHashIterations(int iterations)
{
    s_hashIterations = std::clamp(iterations, kMinIterations, kMaxIterations);
}

int ovUserDatabase::hashIterations()
{
    return s_hashIterations;
}

ovUserDatabase::Match ovUserDatabase::testPassword(const QString& password)
{
    if (password.isEmpty())
        return Match::None;
    // Picks up a password changed by another running program since the last test.
    m_store.sync();
    const QString stored = m_store.value(kHashKey).toString();
    if (!stored.isEmpty() && verifyPassword(password, stored))
        return Match::Stored;
    const QString legacy = m_store.value(kLegacyKey).toString();
    if (!legacy.isEmpty() && plainEquals(password, legacy))
        return Match::Legacy;
    return Match::None;
}

bool ovUserDatabase::throttled()
{
    const qint64 remaining = retryDelayRemaining();
    if (remaining <= 0)
        return false;
    ovLog::log(tr("Too many wrong passwords. Please wait %1 seconds and try again.").arg((remaining + 999) / 1000), 2);
    return true;
}

void ovUserDatabase::recordResult(bool success)
{
    if (success)
    {
        m_failures = 0;
        m_retryAtMs = 0;
        return;
    }
    ++m_failures;
    if (m_failures < m_freeAttempts)
        return;
    const int doublings = std::min(m_failures - m_freeAttempts, 20);
    const qint64 delay = std::min<qint64>(qint64(m_delayBaseMs) << doublings, m_delayMaxMs);
    m_retryAtMs = m_clock.elapsed() + delay;
}

void ovUserDatabase::migrateLegacyPassword(Match match)
{
    const QString legacy = m_store.value(kLegacyKey).toString();
    if (legacy.isEmpty())
        return;
    // The plain value becomes the hashed password unless a hash already holds it; either way
    // the readable copy goes.
    if (match == Match::Legacy || !isWellFormed(m_store.value(kHashKey).toString()))
        writeHash(hashPassword(legacy, s_hashIterations));
    m_store.remove(kLegacyKey);
    commit();
}

bool ovUserDatabase::writeHash(const QString& encoded)
{
    const QVariant previous = m_store.value(kHashKey);
    const QVariant legacy = m_store.value(kLegacyKey);
    m_store.setValue(kHashKey, encoded);
    m_store.remove(kLegacyKey);
    if (commit())
        return true;
    // The change was refused: it must not reach the file at a later write either, when the
    // user has been told the old password still holds.
    if (previous.isValid())
        m_store.setValue(kHashKey, previous);
    else
        m_store.remove(kHashKey);
    if (legacy.isValid())
        m_store.setValue(kLegacyKey, legacy);
    return false;
}

bool ovUserDatabase::commit()
{
    m_store.sync();
    protectStoreFile();
    if (m_store.status() == QSettings::NoError)
        return true;
    ovLog::log(tr("The administrator password store could not be written: %1").arg(m_store.fileName()), 2);
    return false;
}

void ovUserDatabase::protectStoreFile()
{
    // The store is created empty with owner-only rights before anything is written into it.
    const QString path = m_store.fileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!QFileInfo::exists(path))
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void ovUserDatabase::forgetFormerBuiltIns()
{
    const QString formerDefault = QString::fromLatin1(kFormerDefaultHash);
    const QString override = m_store.value(kFormerDefaultKey).toString();
    bool changed = false;

    const QString stored = m_store.value(kHashKey).toString();
    if (!stored.isEmpty() && (stored == formerDefault || stored == override))
    {
        m_store.remove(kHashKey);
        changed = true;
    }
    if (m_store.contains(kLegacyKey))
    {
        const QString legacy = m_store.value(kLegacyKey).toString();
        if (legacy.isEmpty() || verifyPassword(legacy, formerDefault) ||
            (isWellFormed(override) && verifyPassword(legacy, override)))
        {
            m_store.remove(kLegacyKey);
            changed = true;
        }
    }
    for (const QString& key : {kFormerMasterKey, kFormerDefaultKey})
    {
        if (m_store.contains(key))
        {
            m_store.remove(key);
            changed = true;
        }
    }
    if (!changed)
        return;
    commit();
    if (!hasPassword())
        ovLog::log(tr("The former built-in administrator password no longer applies; the next request for "
                      "administrator rights sets a new password."),
                   1);
}

QString ovUserDatabase::storePath()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation),
                     QString::fromLatin1(kApplication))
        .fileName();
}

bool ovUserDatabase::removeStore(QString* error)
{
    const QString path = storePath();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QFile file(path);
    if (file.remove())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
