/*
 * Checks how ovUserDatabase grants, refuses and stores administrator rights, working on a settings
 * store below the test's home. Before a test function or data row runs, init() rewrites the store
 * so that it holds the hash of kPassword; tests that need another start call resetStore() again
 * and write their own entries before constructing an ovUserDatabase. A restart is played by
 * constructing a second object on the same store. Rights are followed in two ways, through
 * userLevel() and through the levels carried by sigAdminPerssionChanged, so a silent change or a
 * needless announcement fails as well.
 */
#include "ovTestSupport.h"

#include "adminFixture.h"

#include "base/ovLog.h"
#include "base/ovSettings.h"
#include "base/ovUserDatabase.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopedPointer>
#include <QSignalSpy>

#include <sys/stat.h>

using namespace adminTest;

namespace {
// Turns the recorded emissions into plain integers, so that a single QCOMPARE checks number, order
// and values of the level changes together. Each recorded entry is the argument list of one
// emission, and its first argument is the level: {1} stands for one change to level 1, an empty
// list for no emission.
QList<int> levels(const QSignalSpy& spy)
{
    QList<int> out;
    for (const QList<QVariant>& args : spy)
        out << int(args.at(0).value<USER_LEVEL>());
    return out;
}

// Reads through a QSettings of its own instead of asking the object under test. QSettings objects
// on the same file share their changes within a process, so a value is seen here even before it is
// flushed. A missing key and an empty value both give an empty string; tests that must tell them
// apart use contains().
QString storeValue(const QString& key)
{
    const auto store = openStore();
    return store->value(key).toString();
}
} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data fills the table for
// the slot of the same name without that ending, which then runs once per row.
class tst_userdatabase : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void formerBuiltInPasswordsGrantNothing_data();
    void formerBuiltInPasswordsGrantNothing();
    void firstPassword_data();
    void firstPassword();
    void removedStoreAsksForANewPassword();
    void startsLockedAndLogInRaisesOnce();
    void refusesWrongPasswords_data();
    void refusesWrongPasswords();
    void logOutTwiceEmitsOnce();
    void changePassword_data();
    void changePassword();
    void changedPasswordSurvivesRestart();
    void unusableStoreHasNoPassword_data();
    void unusableStoreHasNoPassword();
    void legacyPlainPasswordMigratedOnLogIn();
    void noPasswordModeOnlyByAdministrator();
    void wrongPasswordsSlowDownRetries();
    void damagedHashesAreRefused_data();
    void damagedHashesAreRefused();
    void storeIsOwnerOnlyAndHoldsNoReadableSecret();
};

void tst_userdatabase::initTestCase()
{
    // The setting is static and outlives the objects the tests create, so one call covers the
    // whole run. Hashes the tests make by hand pass 1000 to hashPassword() themselves.
    ovUserDatabase::setHashIterations(1000);
}

// Replaces the whole store and switches NoPassword off, so that a row cannot inherit a changed
// password or the no-password mode from the row before it.
void tst_userdatabase::init()
{
    resetStore(kPassword);
}

void tst_userdatabase::formerBuiltInPasswordsGrantNothing_data()
{
    // Stores as earlier versions left them: key and value pairs.
    QTest::addColumn<QStringList>("entries");
    // An empty list writes nothing, so the store stays as resetStore() emptied it.
    QTest::newRow("new installation") << QStringList();
    QTest::newRow("built-in default hash written at the first start")
        << QStringList{"password_hash", kFormerDefaultHash};
    // Hashed once and stored under two keys, so that the stored password is the very text of the
    // overridden default. Two calls would give two salts and therefore two different texts.
    const QString overriddenDefault = ovUserDatabase::hashPassword(kDefault, 1000);
    QTest::newRow("default and master overridden by the installation")
        << QStringList{"default_password_hash", overriddenDefault,      "password_hash",
                       overriddenDefault,       "master_password_hash", ovUserDatabase::hashPassword(kMaster, 1000)};
    // Here the former default lies in the store as text. It must not count as a chosen password,
    // whereas legacyPlainPasswordMigratedOnLogIn() shows that another plain value does.
    QTest::newRow("default kept as plain text") << QStringList{"user_password", kDefault};
}

// Plays an upgrade: the store is filled with the row's entries first and opened by ovUserDatabase
// afterwards. Whatever the row holds, the result must equal a store without a password.
void tst_userdatabase::formerBuiltInPasswordsGrantNothing()
{
    QFETCH(QStringList, entries);
    resetStore();
    {
        const auto store = openStore();
        // Walks over key and value pairs. The test on i + 1 keeps a key without a value from
        // reading past the end; the six strings of the longest row give i = 0, 2 and 4.
        for (int i = 0; i + 1 < entries.size(); i += 2)
            store->setValue(entries.at(i), entries.at(i + 1));
        store->sync();
    }
    ovUserDatabase db;
    QSignalSpy spy(&db, &ovUserDatabase::sigAdminPerssionChanged);
    QVERIFY(!db.hasPassword());
    // Logging in and changing the password both accept a password as proof, so each former one is
    // tried on both ways in.
    for (const QString& former : {kDefault, kMaster})
    {
        QVERIFY(!db.logIn(former));
        QVERIFY(!db.changePassword(former, "Taken#over1"));
    }
    QCOMPARE(db.userLevel(), USER_LEVEL_NONE);
    QCOMPARE(spy.count(), 0);
    // Nothing of the former passwords is left behind, and none is put back.
    for (const char* key : {"password_hash", "user_password", "master_password_hash", "default_password_hash"})
        QVERIFY2(!openStore()->contains(key), key);

    // The first request for rights chooses the password; the former ones stay refused.
    QVERIFY(db.setFirstPassword("First#1"));
    // The single emission belongs to setFirstPassword(), as the count was still 0 after the
    // refused attempts.
    QCOMPARE(levels(spy), QList<int>{1});
    // A second object has to find the chosen password in the store, so this shows it was saved and
    // not just remembered by db.
    ovUserDatabase next;
    QVERIFY(next.hasPassword());
    QVERIFY(!next.logIn(kMaster));
    QVERIFY(!next.logIn(kDefault));
    QVERIFY(next.logIn("First#1"));
}

// The rows lie on both sides of the minimum length: three characters are refused and four are
// accepted.
void tst_userdatabase::firstPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("set");
    QTest::newRow("empty") << "" << false;
    QTest::newRow("three characters") << "ab1" << false;
    QTest::newRow("four characters") << "Ab1!" << true;
    QTest::newRow("twelve characters") << "Twelve.Chars" << true;
}

// One flag gives the expected return value, rights and stored state, because a successful first
// choice also logs in, while a refused one must leave all of them as they were.
void tst_userdatabase::firstPassword()
{
    QFETCH(QString, password);
    QFETCH(bool, set);
    resetStore();
    ovUserDatabase db;
    QSignalSpy spy(&db, &ovUserDatabase::sigAdminPerssionChanged);
    QVERIFY(!db.hasPassword());

    QCOMPARE(db.setFirstPassword(password), set);
    QCOMPARE(db.isAdministrator(), set);
    QCOMPARE(levels(spy), set ? QList<int>{1} : QList<int>{});
    QCOMPARE(db.hasPassword(), set);
    if (!set)
    {
        // After a refusal no hash may remain, or the next request would ask for a password nobody
        // has chosen.
        QVERIFY(storeValue("password_hash").isEmpty());
        return;
    }
    // The stored text cannot be compared with an expected one, since its salt differs on each run;
    // verifyPassword() is the way to check it.
    QVERIFY(ovUserDatabase::verifyPassword(password, storeValue("password_hash")));
    QVERIFY(filesHolding({password}).isEmpty());
    // Once chosen, it is replaced only through the current password.
    QVERIFY(!db.setFirstPassword("Another#2"));
    // The level belongs to the object and not to the store: next starts locked although db is
    // still logged in.
    ovUserDatabase next;
    QCOMPARE(next.userLevel(), USER_LEVEL_NONE);
    QVERIFY(!next.setFirstPassword("Another#2"));
    QVERIFY(!next.logIn("Another#2"));
    QVERIFY(next.logIn(password));
}

// Keeps db alive across the removal, to show that it does not go on working from what it knew
// before. The no-password mode is turned on first, so that the removal has to end that too.
void tst_userdatabase::removedStoreAsksForANewPassword()
{
    ovUserDatabase db;
    QVERIFY(db.hasPassword());
    QVERIFY(db.logIn(kPassword));
    QVERIFY(db.setNoPassword(true));
    QVERIFY(QFileInfo::exists(ovUserDatabase::storePath()));
    QCOMPARE(db.storeFileName(), ovUserDatabase::storePath());

    QString error;
    QVERIFY2(ovUserDatabase::removeStore(&error), qPrintable(error));
    QVERIFY(!QFileInfo::exists(ovUserDatabase::storePath()));
    // Removing what is gone is no failure.
    QVERIFY(ovUserDatabase::removeStore());

    // The running program sees the removal at its next request, as does the next start.
    QVERIFY(!db.hasPassword());
    QVERIFY(!db.logIn(kPassword));
    QVERIFY(!db.isNoPasswordAllowed());
    ovUserDatabase next;
    QVERIFY(!next.hasPassword());
    // An empty store is not the same as the no-password mode: without a password, rights are
    // gained by choosing one, not by asking for them.
    QVERIFY(!next.grantAdministrator());
    QVERIFY(next.setFirstPassword("Renewed#3"));
    QVERIFY(next.isAdministrator());
    ovUserDatabase later;
    QVERIFY(!later.logIn(kPassword));
    QVERIFY(later.logIn("Renewed#3"));
}

void tst_userdatabase::startsLockedAndLogInRaisesOnce()
{
    ovUserDatabase db;
    QSignalSpy spy(&db, &ovUserDatabase::sigAdminPerssionChanged);
    QCOMPARE(db.userLevel(), USER_LEVEL_NONE);
    QVERIFY(!db.isAdministrator());

    // The two-argument form takes a name first. An arbitrary name is accepted with the right
    // password, so the name plays no part in the decision.
    QVERIFY(db.logIn("someone", kPassword));
    QCOMPARE(db.userLevel(), USER_LEVEL_ADMIN);
    QCOMPARE(levels(spy), QList<int>{1});

    // A wrong password at level 1 changes nothing.
    QVERIFY(!db.logIn("wrong1"));
    QCOMPARE(db.userLevel(), USER_LEVEL_ADMIN);
    QCOMPARE(spy.count(), 1);

    // A later object (the next start of the program) starts locked again.
    ovUserDatabase next;
    QCOMPARE(next.userLevel(), USER_LEVEL_NONE);
}

// Near misses of Abc!123, the password the test sets. A comparison that ignored case, trimmed
// blanks or stopped at the shorter length would let one of them through.
void tst_userdatabase::refusesWrongPasswords_data()
{
    QTest::addColumn<QString>("attempt");
    QTest::newRow("empty") << "";
    QTest::newRow("lower case") << "abc!123";
    QTest::newRow("upper case") << "ABC!123";
    QTest::newRow("prefix") << "Abc!12";
    QTest::newRow("longer") << "Abc!1234";
    QTest::newRow("leading blank") << " Abc!123";
    QTest::newRow("former master password") << kMaster;
    QTest::newRow("former default password") << kDefault;
    QTest::newRow("password before the change") << kPassword;
}

void tst_userdatabase::refusesWrongPasswords()
{
    QFETCH(QString, attempt);
    ovUserDatabase db;
    // Replacing kPassword here is what makes the last row an outdated password.
    QVERIFY(db.changePassword(kPassword, "Abc!123"));
    QSignalSpy spy(&db, &ovUserDatabase::sigAdminPerssionChanged);

    QVERIFY(!db.logIn(attempt));
    QVERIFY(!db.changePassword(attempt, "Other!99"));
    QCOMPARE(db.userLevel(), USER_LEVEL_NONE);
    QCOMPARE(spy.count(), 0);
    // This also relies on the default retry settings not starting a wait after the two refusals
    // above, because during a wait even the correct password is refused.
    QVERIFY(db.logIn("Abc!123"));
}

void tst_userdatabase::logOutTwiceEmitsOnce()
{
    ovUserDatabase db;
    QVERIFY(db.logIn(kPassword));
    QVERIFY(db.setNoPassword(true));
    QCOMPARE(ovSettings::instance()->value("NoPassword").toBool(), true);

    QSignalSpy spy(&db, &ovUserDatabase::sigAdminPerssionChanged);
    db.logOut();
    db.logOut();
    // The second logOut() finds level 0 and stays silent; otherwise the list would be {0, 0}.
    QCOMPARE(levels(spy), QList<int>{0});
    QCOMPARE(db.userLevel(), USER_LEVEL_NONE);
    QCOMPARE(ovSettings::instance()->value("NoPassword").toBool(), false);
    QVERIFY(!db.isNoPasswordAllowed());

    // Logging out at level 0 leaves an existing switch alone: only a logged-in session ends it.
    ovSettings::instance()->setValue("NoPassword", true);
    db.logOut();
    QCOMPARE(ovSettings::instance()->value("NoPassword").toBool(), true);
    QCOMPARE(spy.count(), 1);
}

void tst_userdatabase::changePassword_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<bool>("changed");
    QTest::newRow("with the current password") << "Start#1"
                                               << "Next#22" << true;
    QTest::newRow("with the former master password") << kMaster << "Next#22" << false;
    QTest::newRow("with the former default password") << kDefault << "Next#22" << false;
    QTest::newRow("wrong current password") << "start#1"
                                            << "Next#22" << false;
    // The current password is right in this row and the next, so the refusal comes from the new
    // password alone.
    QTest::newRow("new password too short") << "Start#1"
                                            << "abc" << false;
    QTest::newRow("new password empty") << "Start#1"
                                        << "" << false;
}

void tst_userdatabase::changePassword()
{
    QFETCH(QString, current);
    QFETCH(QString, newPassword);
    QFETCH(bool, changed);

    ovUserDatabase db;
    // Moves the store from kPassword to Start#1 through the form that takes a name first.
    QVERIFY(db.changePassword("ignored name", kPassword, "Start#1"));
    QSignalSpy spy(&db, &ovUserDatabase::sigAdminPerssionChanged);
    // Since every hash gets a fresh salt, an identical text later proves that the entry was not
    // rewritten, not even with the same password.
    const QString before = storeValue("password_hash");

    QCOMPARE(db.changePassword(current, newPassword), changed);
    // Changing the password neither logs in nor announces anything.
    QCOMPARE(db.userLevel(), USER_LEVEL_NONE);
    QCOMPARE(spy.count(), 0);
    if (changed)
    {
        QVERIFY(!db.logIn("Start#1"));
        QVERIFY(db.logIn(newPassword));
    }
    else
    {
        QCOMPARE(storeValue("password_hash"), before);
        QVERIFY(db.logIn("Start#1"));
    }
}

void tst_userdatabase::changedPasswordSurvivesRestart()
{
    {
        // The inner scope destroys the first object before the second is built, so the new
        // password can reach it only through the settings.
        ovUserDatabase first;
        QVERIFY(first.changePassword(kPassword, "Kept.4ever"));
    }
    ovUserDatabase second;
    QCOMPARE(second.userLevel(), USER_LEVEL_NONE);
    QVERIFY(!second.logIn(kPassword));
    QVERIFY(second.logIn("Kept.4ever"));
    // Each hash gets its own salt: the same password hashed twice gives different texts.
    const QString a = ovUserDatabase::hashPassword("Kept.4ever", 1000);
    const QString b = ovUserDatabase::hashPassword("Kept.4ever", 1000);
    QVERIFY(a != b);
    QVERIFY(ovUserDatabase::verifyPassword("Kept.4ever", a) && ovUserDatabase::verifyPassword("Kept.4ever", b));
}

void tst_userdatabase::unusableStoreHasNoPassword_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // An empty key tells the test to write nothing at all.
    QTest::newRow("nothing stored") << ""
                                    << "";
    QTest::newRow("empty plain value of an earlier version") << "user_password"
                                                             << "";
    QTest::newRow("empty hash") << "password_hash"
                                << "";
    // Three fields between the dollar signs, where an intact hash has four: scheme, iterations,
    // salt and key.
    QTest::newRow("damaged hash") << "password_hash"
                                  << "pbkdf2-sha256$1000$broken";
}

void tst_userdatabase::unusableStoreHasNoPassword()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    resetStore();
    if (!key.isEmpty())
    {
        const auto store = openStore();
        store->setValue(key, value);
        store->sync();
    }
    ovUserDatabase db;
    // No shared password takes the place of the missing one: the next request chooses one.
    QVERIFY(!db.hasPassword());
    // For the damaged hash this shows that the unusable entry has been dropped by now, since the
    // row did write a text under this key.
    QVERIFY(storeValue("password_hash").isEmpty());
    QVERIFY(!openStore()->contains("user_password"));
    QVERIFY(!db.logIn(kDefault));
    // With the damaged hash, the stored text itself is tried as a password. Rows with an empty
    // value have nothing to try, so kMaster takes that place.
    QVERIFY(!db.logIn(value.isEmpty() ? kMaster : value));
    QCOMPARE(db.userLevel(), USER_LEVEL_NONE);
    QVERIFY(db.setFirstPassword("Fresh#42"));
}

void tst_userdatabase::legacyPlainPasswordMigratedOnLogIn()
{
    resetStore();
    {
        const auto store = openStore();
        store->setValue("user_password", "Legacy!7");
        store->sync();
    }
    ovUserDatabase db;
    // Nothing is rewritten until the plain value has proved itself.
    QCOMPARE(storeValue("user_password"), QString("Legacy!7"));
    QVERIFY(storeValue("password_hash").isEmpty());
    // The plain value is a chosen password: it is asked for, not replaced by a first one.
    QVERIFY(db.hasPassword());
    QVERIFY(!db.setFirstPassword("Other#123"));
    QVERIFY(!db.logIn(kDefault));
    QVERIFY(!db.logIn(kMaster));
    QVERIFY(!db.logIn("legacy!7"));
    QCOMPARE(storeValue("user_password"), QString("Legacy!7"));

    // Three wrong log-ins came before this one, so the default retry settings must not start a
    // wait that early. Success swaps the entries: the plain key goes and a hash that verifies
    // takes over.
    QVERIFY(db.logIn("Legacy!7"));
    QVERIFY(!openStore()->contains("user_password"));
    QVERIFY(ovUserDatabase::verifyPassword("Legacy!7", storeValue("password_hash")));
    // The search reads the files on disk, where sync() had put the plain text, so the removal must
    // have been written out by now too.
    QVERIFY(filesHolding({"Legacy!7"}).isEmpty());

    ovUserDatabase next;
    QVERIFY(next.logIn("Legacy!7"));
}

void tst_userdatabase::noPasswordModeOnlyByAdministrator()
{
    ovUserDatabase db;
    QSignalSpy spy(&db, &ovUserDatabase::sigAdminPerssionChanged);

    // Not logged in: the mode cannot be turned on.
    QVERIFY(!db.setNoPassword(true));
    QVERIFY(!db.isNoPasswordAllowed());
    QCOMPARE(ovSettings::instance()->value("NoPassword").toBool(), false);

    // A switch set in the main settings by hand does not open the lock, and is cleared so
    // that the template lock asks for the password next time.
    ovSettings::instance()->setValue("NoPassword", true);
    QVERIFY(!db.grantAdministrator());
    QVERIFY(!db.grantAdmin());
    QCOMPARE(db.userLevel(), USER_LEVEL_NONE);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(ovSettings::instance()->value("NoPassword").toBool(), false);

    // An administrator turns it on; the next start may then open without a password.
    QVERIFY(db.logIn(kPassword));
    // The NoPassword switch alone was refused above, with the same value it has now. So turning
    // the mode on must record more than that switch, and this record is what lets next open.
    QVERIFY(db.setNoPassword(true));
    QCOMPARE(ovSettings::instance()->value("NoPassword").toBool(), true);
    ovUserDatabase next;
    QSignalSpy nextSpy(&next, &ovUserDatabase::sigAdminPerssionChanged);
    QCOMPARE(next.userLevel(), USER_LEVEL_NONE);
    QVERIFY(next.grantAdministrator());
    QCOMPARE(next.userLevel(), USER_LEVEL_ADMIN);
    QCOMPARE(levels(nextSpy), QList<int>{1});
}

void tst_userdatabase::wrongPasswordsSlowDownRetries()
{
    ovUserDatabase db;
    // Waits long enough that no pause of a busy machine between two steps below outlasts them.
    db.setFailureDelay(2, 1000, 2000);
    QVERIFY(!db.logIn("wrong1"));
    // The first wrong password costs nothing; the second reaches the count of 2 and starts the
    // wait.
    QCOMPARE(db.retryDelayRemaining(), qint64(0));
    QVERIFY(!db.logIn("wrong2"));
    QVERIFY(db.retryDelayRemaining() > 0);
    // While waiting, even the correct password is not tested.
    QVERIFY(!db.logIn(kPassword));
    QVERIFY(!db.changePassword(kPassword, "Another1"));
    QCOMPARE(db.userLevel(), USER_LEVEL_NONE);

    QTRY_COMPARE_WITH_TIMEOUT(db.retryDelayRemaining(), qint64(0), 30000);
    // The third wrong password doubles the wait from 1000 to 2000. The limit of 1250 lies above
    // the whole of an undoubled wait and still leaves 750 for a slow machine between call and
    // check.
    QVERIFY(!db.logIn("wrong3"));
    // Each further wrong password doubles the wait.
    QVERIFY(db.retryDelayRemaining() > 1250);
    QTRY_COMPARE_WITH_TIMEOUT(db.retryDelayRemaining(), qint64(0), 30000);

    QVERIFY(db.logIn(kPassword));
    // Success starts the count again.
    QVERIFY(!db.logIn("wrong4"));
    // After the reset this is a first miss again, below the count of 2. Had the earlier misses
    // still counted, a wait would have begun.
    QCOMPARE(db.retryDelayRemaining(), qint64(0));
}

void tst_userdatabase::damagedHashesAreRefused_data()
{
    const QString good = ovUserDatabase::hashPassword("Secret#1", 1000);
    // The parts are scheme, iterations, salt and key. The rows from the other scheme to the
    // shortened key damage one of them and keep the rest intact, so a refusal can be put down to
    // that part.
    const QStringList parts = good.split('$');
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("intact") << good << true;
    QTest::newRow("other scheme") << QString("pbkdf2-sha1$%1$%2$%3").arg(parts[1], parts[2], parts[3]) << false;
    QTest::newRow("iterations zero") << QString("pbkdf2-sha256$0$%1$%2").arg(parts[2], parts[3]) << false;
    // An enormous count would stall the program for hours; it is refused before any work.
    QTest::newRow("iterations huge") << QString("pbkdf2-sha256$2000000000$%1$%2").arg(parts[2], parts[3]) << false;
    QTest::newRow("salt not base64") << QString("pbkdf2-sha256$1000$@@@@$%1").arg(parts[3]) << false;
    // Eight characters are still well-formed Base64 and decode to six bytes, so it is the length
    // of the key that has to be checked, not just whether it decodes.
    QTest::newRow("key cut short") << QString("pbkdf2-sha256$1000$%1$%2").arg(parts[2], parts[3].left(8)) << false;
    QTest::newRow("extra field") << good + "$x" << false;
    QTest::newRow("plain text") << "Secret#1" << false;
    QTest::newRow("empty") << "" << false;
}

void tst_userdatabase::damagedHashesAreRefused()
{
    QFETCH(QString, encoded);
    QFETCH(bool, accepted);
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(ovUserDatabase::verifyPassword("Secret#1", encoded), accepted);
    // A password differing in one letter's case must fail for the intact hash too, which shows
    // that acceptance depends on the password and not just on a well-formed text.
    QVERIFY(!ovUserDatabase::verifyPassword("secret#1", encoded));
    // Far above what these take on any machine, however loaded, and far below the hours an
    // enormous count that was not refused would take.
    QVERIFY2(timer.elapsed() < 60000, qPrintable(QString::number(timer.elapsed())));
}

void tst_userdatabase::storeIsOwnerOnlyAndHoldsNoReadableSecret()
{
    // Listens before the object exists, so that messages from its constructor are caught as well.
    QSignalSpy logged(ovLog::instance(), &ovLog::sigShowLogInfo);
    {
        ovUserDatabase db;
        // With waits of zero, the wrong passwords below do not block the correct ones that follow
        // at once.
        db.setFailureDelay(1, 0, 0);
        QVERIFY(!db.grantAdministrator());
        QVERIFY(!db.logIn("Typed%Pw8"));
        QVERIFY(db.logIn(kPassword));
        QVERIFY(db.changePassword(kPassword, "Typed%Pw9"));
        QVERIFY(db.logIn("Typed%Pw9"));
        QVERIFY(db.setNoPassword(true));
        db.logOut();
        QVERIFY(!db.logIn(kMaster));
        QVERIFY(db.logIn("Typed%Pw9"));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(db.storeFileName()).constData(), &info), 0);
        // The mask drops the file type bits. What remains must be read and write for the owner and
        // nothing for group or others.
        QCOMPARE(int(info.st_mode & 0777), 0600);
        QVERIFY(db.storeFileName().startsWith(ovTest::homeDir()));
    }
    // Writes the main settings to disk, because the search that follows reads files and would miss
    // values still held in memory.
    ovSettings::instance()->sync();
    const QStringList found = filesHolding({kPassword, "Typed%Pw9"});
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));

    // Refusals are reported through the log hub, never with a password in them.
    QVERIFY(!logged.isEmpty());
    for (const QList<QVariant>& entry : logged)
    {
        // The first argument of the signal is the text and the second a number, which must be 2
        // for each message this test causes.
        QCOMPARE(entry.at(1).toInt(), 2);
        for (const QString& secret : {kPassword, kMaster, QString("Typed%Pw8"), QString("Typed%Pw9")})
            QVERIFY(!entry.at(0).toString().contains(secret));
    }
}

OV_TEST_MAIN(tst_userdatabase)
#include "tst_userdatabase.moc"
