#pragma once

#include "base/ovUserLevel.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSettings>
#include <QString>

// The administrator password and the rights of the running program.
//
// The password lives in a store of its own (organisation "ORVI", application
// "ORVI_UserDatabase"), never in the clear: it is kept as a self-describing salted
// PBKDF2-SHA256 text "pbkdf2-sha256$<iterations>$<salt>$<key>". No password is built into
// the program: each installation chooses its own the first time administrator rights are
// asked for (setFirstPassword), and a forgotten one is recovered by removing the store
// (removeStore), after which the next request chooses a new one.
//
// This is a workflow lock that keeps operators from changing templates by mistake; anyone
// who can write the user's own files can reset it. It is not an operating-system boundary.
//
// The program starts without administrator rights; only logIn() with a correct password,
// setFirstPassword() while none is set, or grantAdministrator() once an administrator has
// allowed the no-password mode, raise them.
class ovUserDatabase : public QObject
{
    Q_OBJECT
public:
    static ovUserDatabase* instance();

    // Opens the store. The program uses instance(); a second object over the same store
    // stands for a later start of the program in tests.
    explicit ovUserDatabase(QObject* parent = nullptr);
    ~ovUserDatabase() override;

    // The stored password (exact and case-sensitive) raises the level to 1 and emits
    // sigAdminPerssionChanged(1). Nothing is accepted while no password is set. The name is
    // not used.
    bool logIn(const QString& password);
    bool logIn(const QString& name, const QString& password);

    // Stores a new password when the current one is correct. A new password shorter than
    // minimumPasswordLength() is refused. The level does not change. The name is not used.
    bool changePassword(const QString& current, const QString& newPassword);
    bool changePassword(const QString& name, const QString& current, const QString& newPassword);

    // True when a password has been chosen (also a plain one of an earlier version that
    // waits for its migration). Re-reads the store, so a removal by the recovery option of
    // another start is seen at once.
    bool hasPassword();

    // Chooses the first password of this installation and grants administrator rights
    // (level 1, sigAdminPerssionChanged(1)). Refused (false, nothing changes) when a password
    // is already set, when it is shorter than minimumPasswordLength(), or when it cannot be
    // stored.
    bool setFirstPassword(const QString& password);
    static int minimumPasswordLength();

    // Raises the level without a password, which only an administrator may have allowed
    // beforehand with setNoPassword(true). Refused (false, level unchanged) otherwise.
    bool grantAdministrator();
    bool grantAdmin() { return grantAdministrator(); }

    // When logged in: clears the no-password mode, drops to level 0 and emits
    // sigAdminPerssionChanged(0). Does nothing at level 0.
    void logOut();

    USER_LEVEL userLevel() const { return m_level; }
    bool isAdministrator() const { return m_level == USER_LEVEL_ADMIN; }

    // The no-password mode lets the template lock open without asking. Turning it on needs
    // administrator rights; turning it off is always allowed. The mode is kept beside the
    // password hash and mirrored to the main settings' "NoPassword", which the template
    // library reads.
    bool setNoPassword(bool on);
    bool isNoPasswordAllowed() const;

    // After `freeAttempts` wrong passwords in a row, the next password is tested only after
    // baseMs; each further wrong password doubles the wait, up to maxMs. A success resets it.
    void setFailureDelay(int freeAttempts, int baseMs, int maxMs);
    // Milliseconds until the next password is tested; 0 when it is tested at once.
    qint64 retryDelayRemaining() const;

    // The encoded PBKDF2 text of a password with a fresh random salt.
    static QString hashPassword(const QString& password, int iterations);
    // True when the password matches an encoded text (constant-time comparison of keys).
    static bool verifyPassword(const QString& password, const QString& encoded);
    // The iteration count given to hashes made from now on (tests lower it for speed).
    static void setHashIterations(int iterations);
    static int hashIterations();

    QString storeFileName() const { return m_store.fileName(); }

    // The file of the store, as every start of the program for this user opens it.
    static QString storePath();
    // Removes the store (the password, its no-password switch and the store's lock file), so
    // the next request for administrator rights chooses a new password. Needs only the user's
    // own rights over the file. True when no store is left; else false with the reason.
    static bool removeStore(QString* error = nullptr);

signals:
    void sigAdminPerssionChanged(USER_LEVEL level);

private:
    enum class Match
    {
        None,
        Stored,
        Legacy
    };

    Match testPassword(const QString& password);
    bool throttled();
    void recordResult(bool success);
    void migrateLegacyPassword(Match match);
    bool writeHash(const QString& encoded);
    bool commit();
    void protectStoreFile();
    void forgetFormerBuiltIns();

    QSettings m_store;
    USER_LEVEL m_level = USER_LEVEL_NONE;

    int m_failures = 0;
    int m_freeAttempts = 5;
    int m_delayBaseMs = 1000;
    int m_delayMaxMs = 30000;
    qint64 m_retryAtMs = 0;
    QElapsedTimer m_clock;
};
