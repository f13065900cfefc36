/*
 * Drives the password dialog and the reset option, mostly in-process and through the shared
 * ovUserDatabase::instance(). A static message hook collects the notices in a list, so that a
 * refused input does not open a blocking box; realMessageBox() removes the hook to examine the
 * real one. execLogIn() blocks until the dialog ends, so tests queue their input with a zero timer
 * before they call it. The shared database object outlives each test, which is why init() logs it
 * out and rewrites the store. The last test starts the built program as a process of its own with
 * a separate home.
 */
#include "ovTestSupport.h"

#include "adminFixture.h"

#include "base/ovSettings.h"
#include "base/ovStyles.h"
#include "base/ovUserDatabase.h"
#include "shell/ovPasswordReset.h"
#include "shell/ovUserManagerment.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QValidator>

using namespace adminTest;

namespace {
// The hook fills this by position with {title, text}, so the order of the two fields matters.
struct Notice
{
    QString title;
    QString text;
};

// The list is created on first use and shared by the hook and the tests. Entries pile up until
// somebody clears it: init() does so before each test, and a loop that counts notices per pass
// must do it itself.
QList<Notice>& notices()
{
    static QList<Notice> list;
    return list;
}

// Searches all levels below the dialog for a widget with both this name and this type, since the
// fields lie inside group boxes. If either differs the result is null, and the warning names the
// widget that was sought.
template <typename T> T* child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("missing widget %s", name);
    return widget;
}

QLineEdit* field(QWidget& dialog, const char* name)
{
    return child<QLineEdit>(dialog, name);
}

// Uses QPushButton::click(), which emits the same signals as a mouse click but needs neither a
// position nor an active window. A disabled button ignores it.
void click(QWidget& dialog, const char* name)
{
    QPushButton* button = child<QPushButton>(dialog, name);
    if (button)
        button->click();
}
} // namespace

// Each test builds its own dialogs, but the database behind them is one object for the whole
// program. Level, retry settings and store therefore carry over between tests unless init() resets
// them.
class tst_usermanagerment : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formAsBuilt_data();
    void formAsBuilt();
    void tabOrder();
    void validatorRules_data();
    void validatorRules();
    void logInFace();
    void emptyPasswordIsNotTried();
    void execLogInEndToEnd();
    void changeFace_data();
    void changeFace();
    void cancelRejects();
    void realMessageBox();
    void firstUseSetsThePassword_data();
    void firstUseSetsThePassword();
    void resetOption_data();
    void resetOption();
    void resetOptionOfTheProgram();
};

void tst_usermanagerment::initTestCase()
{
    // Being static, this also holds for the shared database object that the dialogs use.
    ovUserDatabase::setHashIterations(1000);
}

void tst_usermanagerment::init()
{
    // Logging out has to come before the store is rewritten. The shared object may still be at
    // level 1 from the test before, and logOut() then changes NoPassword too, which resetStore()
    // afterwards sets to a known value.
    ovUserDatabase::instance()->logOut();
    resetStore(kPassword);
    // A high count with waits of zero keeps wrong passwords in one test from blocking the next. It
    // also undoes the long wait that emptyPasswordIsNotTried() sets.
    ovUserDatabase::instance()->setFailureDelay(1000, 0, 0);
    notices().clear();
    // With the hook in place a slot called directly returns at once; a real message box would hold
    // it until somebody pressed a button.
    ovUserManagerment::setMessageHook([](const QString& title, const QString& text) {
        notices().append({title, text});
    });
}

// Qt Test calls this after a failed test as well, so the static hook does not stay installed
// beyond the test that used it.
void tst_usermanagerment::cleanup()
{
    ovUserManagerment::setMessageHook(nullptr);
}

// Each row gives a widget's object name, its text and the group box it must lie in. For input
// fields the text column is left empty and not compared; formAsBuilt() checks that they start
// empty instead.
void tst_usermanagerment::formAsBuilt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("face");
    QTest::newRow("label_6") << "label_6"
                             << "Password:"
                             << "groupBoxPswLogIn";
    QTest::newRow("logInPswOK") << "logInPswOK"
                                << "OK"
                                << "groupBoxPswLogIn";
    QTest::newRow("logInPswCancel") << "logInPswCancel"
                                    << "Cancel"
                                    << "groupBoxPswLogIn";
    QTest::newRow("logInPswChange") << "logInPswChange"
                                    << "Change Password"
                                    << "groupBoxPswLogIn";
    QTest::newRow("logInPswPsw") << "logInPswPsw"
                                 << ""
                                 << "groupBoxPswLogIn";
    QTest::newRow("label_7") << "label_7"
                             << "Current Password:"
                             << "groupBoxChangePsw";
    QTest::newRow("label_8") << "label_8"
                             << "New Password:"
                             << "groupBoxChangePsw";
    QTest::newRow("label_9") << "label_9"
                             << "Confirm Password:"
                             << "groupBoxChangePsw";
    QTest::newRow("changePswOK") << "changePswOK"
                                 << "Ok"
                                 << "groupBoxChangePsw";
    QTest::newRow("changePswCancel") << "changePswCancel"
                                     << "Cancel"
                                     << "groupBoxChangePsw";
    QTest::newRow("changePswCurrPsw") << "changePswCurrPsw"
                                      << ""
                                      << "groupBoxChangePsw";
    QTest::newRow("changePswNewPsw") << "changePswNewPsw"
                                     << ""
                                     << "groupBoxChangePsw";
    QTest::newRow("changePswConfirm") << "changePswConfirm"
                                      << ""
                                      << "groupBoxChangePsw";
    QTest::newRow("label_10") << "label_10"
                              << "New Password:"
                              << "groupBoxSetPsw";
    QTest::newRow("label_11") << "label_11"
                              << "Confirm Password:"
                              << "groupBoxSetPsw";
    QTest::newRow("setPswOK") << "setPswOK"
                              << "OK"
                              << "groupBoxSetPsw";
    QTest::newRow("setPswCancel") << "setPswCancel"
                                  << "Cancel"
                                  << "groupBoxSetPsw";
    QTest::newRow("setPswNewPsw") << "setPswNewPsw"
                                  << ""
                                  << "groupBoxSetPsw";
    QTest::newRow("setPswConfirm") << "setPswConfirm"
                                   << ""
                                   << "groupBoxSetPsw";
}

void tst_usermanagerment::formAsBuilt()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, face);

    ovUserManagerment dialog(nullptr);
    QCOMPARE(dialog.objectName(), QString("ovUserManagerment"));
    QCOMPARE(dialog.windowTitle(), QString("User Managerment"));
    QCOMPARE(dialog.minimumSize(), QSize(350, 230));
    // Equal minimum and maximum sizes fix the window. Longer texts therefore have to fit this
    // size, which firstUseSetsThePassword() checks for the explanation.
    QCOMPARE(dialog.maximumSize(), QSize(350, 230));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    // The window's style, the title-less faces keeping no room for a title.
    QVERIFY(dialog.styleSheet().startsWith(ovStyles::windowStyle()));

    QGroupBox* logInFace = child<QGroupBox>(dialog, "groupBoxPswLogIn");
    QGroupBox* changeFace = child<QGroupBox>(dialog, "groupBoxChangePsw");
    QVERIFY(logInFace && changeFace);
    QVERIFY(logInFace->title().isEmpty() && changeFace->title().isEmpty());
    // isHidden() is asked because the dialog has not been shown yet. isVisible() would be false
    // for all three faces and could not tell the one in front from the others.
    QVERIFY(!logInFace->isHidden());
    QVERIFY(changeFace->isHidden());
    QVERIFY(child<QGroupBox>(dialog, "groupBoxSetPsw")->isHidden());

    QWidget* widget = dialog.findChild<QWidget*>(name);
    QVERIFY(widget);
    // The direct parent is compared, so a widget placed on the wrong face fails even if its name
    // and text are right.
    QCOMPARE(widget->parentWidget()->objectName(), face);
    // The widget's kind selects the check: an input field must mask its text, carry a validator
    // and start empty, while labels and buttons are compared by text.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
    {
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        QVERIFY(edit->validator());
        QVERIFY(edit->text().isEmpty());
    }
    else if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QPushButton*>(widget)->text(), text);
}

// Follows the focus chain once round. The chain is a ring that also passes through group boxes,
// labels and hidden widgets, so one walk covers all three faces, and names that are not expected
// are skipped.
void tst_usermanagerment::tabOrder()
{
    ovUserManagerment dialog(nullptr);
    const QStringList expected = {"logInPswPsw",      "logInPswOK",      "logInPswCancel",   "logInPswChange",
                                  "changePswCurrPsw", "changePswNewPsw", "changePswConfirm", "changePswOK",
                                  "changePswCancel",  "setPswNewPsw",    "setPswConfirm",    "setPswOK",
                                  "setPswCancel"};
    QStringList seen;
    QWidget* start = field(dialog, "logInPswPsw");
    QWidget* w = start;
    // The walk starts and ends at the same widget, so the condition can be tested only after the
    // first step; a plain while loop would end before recording anything.
    do
    {
        if (expected.contains(w->objectName()))
            seen << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != start);
    QCOMPARE(seen, expected);
}

// The column "kept" is what remains in a field after typing key by key, and "valid" judges the
// typed text as a whole. So "ab cd" is invalid although the field ends up with the acceptable
// "abcd".
void tst_usermanagerment::validatorRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("valid");
    QTest::newRow("letters and digits") << "Ab9z"
                                        << "Ab9z" << true;
    QTest::newRow("all ten signs") << "@!#$%^&*.~"
                                   << "@!#$%^&*.~" << true;
    QTest::newRow("blank dropped") << "ab cd"
                                   << "abcd" << false;
    QTest::newRow("hyphen dropped") << "ab-cd"
                                    << "abcd" << false;
    QTest::newRow("other signs dropped") << "a_b+c?d"
                                         << "abcd" << false;
    QTest::newRow("thirteenth character dropped") << "ABCDEFGHIJKLM"
                                                  << "ABCDEFGHIJKL" << false;
    QTest::newRow("twelve characters") << "ABCDEFGHIJKL"
                                       << "ABCDEFGHIJKL" << true;
    QTest::newRow("one character") << "x"
                                   << "x" << true;
}

void tst_usermanagerment::validatorRules()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(bool, valid);

    QCOMPARE(ovUserManagerment::isValidPassword(typed), valid);
    // An empty text is invalid whatever the row holds, so a caller needs no separate test for it.
    QVERIFY(!ovUserManagerment::isValidPassword(QString()));

    ovUserManagerment dialog(nullptr);
    dialog.show();
    // The three change fields belong to a hidden face until this button brings it to the front.
    click(dialog, "logInPswChange");
    for (const char* name : {"changePswCurrPsw", "changePswNewPsw", "changePswConfirm"})
    {
        // keyClicks() sends one key event per character, so the validator can drop a single
        // character and accept the next. setText() would put the text in without asking the
        // validator.
        QTest::keyClicks(field(dialog, name), typed);
        QCOMPARE(field(dialog, name)->text(), kept);
    }
    // A second dialog is needed for the log-in field, because the first one has already switched
    // to its other face.
    ovUserManagerment other(nullptr);
    other.show();
    QTest::keyClicks(field(other, "logInPswPsw"), typed);
    QCOMPARE(field(other, "logInPswPsw")->text(), kept);
}

void tst_usermanagerment::logInFace()
{
    ovUserManagerment dialog(nullptr);
    ovUserDatabase* db = ovUserDatabase::instance();
    // Set by hand, so that the end of the test can show that a successful log-in switches it off.
    ovSettings::instance()->setValue("NoPassword", true);

    // A wrong password keeps the dialog open with the text in place.
    field(dialog, "logInPswPsw")->setText(kPassword.toUpper());
    // The upper-case text still has a permitted length and permitted characters, so it passes the
    // format check and reaches the database. That is why the notice speaks of an incorrect
    // password and not of a wrong format.
    dialog.slotLogInPsw();
    QCOMPARE(notices().size(), 1);
    QCOMPARE(notices().at(0).title, QString("Error"));
    QCOMPARE(notices().at(0).text, QString("Incorrect password! Please try again."));
    QCOMPARE(field(dialog, "logInPswPsw")->text(), kPassword.toUpper());
    // Rejected is also the result of a dialog that has not ended yet; here it shows that the slot
    // did not accept it.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(db->userLevel(), USER_LEVEL_NONE);

    // The right one logs in, clears the field and ends the no-password mode.
    field(dialog, "logInPswPsw")->setText(kPassword);
    dialog.slotLogInPsw();
    // Still the one notice from the wrong attempt: success closes the dialog without a message.
    QCOMPARE(notices().size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(db->userLevel(), USER_LEVEL_ADMIN);
    QVERIFY(field(dialog, "logInPswPsw")->text().isEmpty());
    QCOMPARE(ovSettings::instance()->value("NoPassword").toBool(), false);
}

// The format check must come before the database is asked, so that an empty or overlong entry does
// not count as a wrong password.
void tst_usermanagerment::emptyPasswordIsNotTried()
{
    // With a wait after the first wrong password, any attempt that reached the store would show.
    ovUserDatabase* db = ovUserDatabase::instance();
    db->setFailureDelay(1, 60000, 60000);
    ovUserManagerment dialog(nullptr);
    // One text is empty and the other has thirteen characters, one more than permitted. setText()
    // gets the second one into the field; typed by key, its last character would have been
    // dropped.
    for (const QString& text : {QString(), QString("ABCDEFGHIJKLM")})
    {
        notices().clear();
        field(dialog, "logInPswPsw")->setText(text);
        dialog.slotLogInPsw();
        QCOMPARE(notices().size(), 1);
        QCOMPARE(notices().at(0).title, QString("Warning"));
        QCOMPARE(notices().at(0).text, QString("Incorrect username or password format! Please try again."));
    }
    QCOMPARE(db->retryDelayRemaining(), qint64(0));
    QCOMPARE(db->userLevel(), USER_LEVEL_NONE);
}

// Runs the dialog as a caller does: one wrong password, then the right one, all within a single
// execLogIn().
void tst_usermanagerment::execLogInEndToEnd()
{
    ovUserManagerment dialog(nullptr);
    QString titleWhileRunning;
    bool focusOnField = false;
    // The timer fires once the dialog's event loop is running, when title, face and focus have
    // been set. It has to be queued beforehand, because execLogIn() does not return until the
    // dialog ends.
    QTimer::singleShot(0, &dialog, [&]() {
        titleWhileRunning = dialog.windowTitle();
        // The dialog's own focus, whether or not the platform made the dialog active.
        focusOnField = dialog.focusWidget() == field(dialog, "logInPswPsw");
        QTest::keyClicks(field(dialog, "logInPswPsw"), "nope12");
        click(dialog, "logInPswOK");
        // The second attempt is queued separately, so that it starts after the first click has
        // been fully handled and shows that the dialog survived the wrong password.
        QTimer::singleShot(0, &dialog, [&]() {
            field(dialog, "logInPswPsw")->setText(kPassword);
            click(dialog, "logInPswOK");
        });
    });
    // execLogIn() must clear this. If the text with its blank stayed in the field, the first
    // attempt would fail the format check and give another message than the one expected below.
    field(dialog, "logInPswPsw")->setText("left over");
    QCOMPARE(dialog.execLogIn(), int(QDialog::Accepted));
    QCOMPARE(titleWhileRunning, QString("Log in"));
    QVERIFY(focusOnField);
    QVERIFY(!notices().isEmpty());
    QCOMPARE(notices().last().text, QString("Incorrect password! Please try again."));
    QCOMPARE(ovUserDatabase::instance()->userLevel(), USER_LEVEL_ADMIN);
}

void tst_usermanagerment::changeFace_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("accepted");
    // Each message stands for one way out of the change, so the message in a row also tells which
    // check was meant to stop it.
    const QString format = "Invalid password format! Please try again (minimum length is 4).";
    const QString mismatch = "Two passwords do not match, please try again.";
    const QString wrong = "Current Password is not correct, please try again.";
    const QString done = "Your password has been successfully changed.";
    QTest::newRow("three characters") << kPassword << "ab1"
                                      << "ab1"
                                      << "Warning" << format << false;
    QTest::newRow("empty new password") << kPassword << ""
                                        << ""
                                        << "Warning" << format << false;
    // This row expects the format message although the two entries differ too, so the length check
    // must come before the comparison of the entries.
    QTest::newRow("confirmation empty") << kPassword << "Abcd1"
                                        << ""
                                        << "Warning" << format << false;
    QTest::newRow("differs in letter case") << kPassword << "Abcd1"
                                            << "abcd1"
                                            << "Warning" << mismatch << false;
    // New password and confirmation are acceptable and equal here, which leaves the current
    // password as the sole reason for the refusal.
    QTest::newRow("wrong current password") << "Wrong#12"
                                            << "Good#123"
                                            << "Good#123"
                                            << "Message" << wrong << false;
    QTest::newRow("four characters") << kPassword << "Ab1!"
                                     << "Ab1!"
                                     << "Message" << done << true;
    QTest::newRow("former master password") << kMaster << "Twelve.Chars"
                                            << "Twelve.Chars"
                                            << "Message" << wrong << false;
    QTest::newRow("twelve characters") << kPassword << "Twelve.Chars"
                                       << "Twelve.Chars"
                                       << "Message" << done << true;
}

void tst_usermanagerment::changeFace()
{
    QFETCH(QString, current);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(bool, accepted);

    ovUserManagerment dialog(nullptr);
    dialog.show();
    // Left in the field before the face is opened; the click that follows has to clear it.
    field(dialog, "changePswCurrPsw")->setText("stale");
    click(dialog, "logInPswChange");
    QCOMPARE(dialog.windowTitle(), QString("Change Password"));
    QVERIFY(child<QGroupBox>(dialog, "groupBoxPswLogIn")->isHidden());
    QVERIFY(!child<QGroupBox>(dialog, "groupBoxChangePsw")->isHidden());
    QVERIFY(field(dialog, "changePswCurrPsw")->text().isEmpty());
    // The cast gives both sides the type QWidget*, as QCOMPARE needs two arguments of the same
    // type.
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(field(dialog, "changePswCurrPsw")));

    field(dialog, "changePswCurrPsw")->setText(current);
    field(dialog, "changePswNewPsw")->setText(newPassword);
    field(dialog, "changePswConfirm")->setText(confirmation);
    click(dialog, "changePswOK");

    QCOMPARE(notices().size(), 1);
    QCOMPARE(notices().at(0).title, title);
    QCOMPARE(notices().at(0).text, message);
    QCOMPARE(dialog.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
    // The dialog was opened with show() and not with execLogIn(), so its visibility tells directly
    // whether the click ended it.
    QCOMPARE(dialog.isVisible(), !accepted);
    // A changed password does not log anybody in.
    QCOMPARE(ovUserDatabase::instance()->userLevel(), USER_LEVEL_NONE);
    if (accepted)
    {
        // The two log-ins prove the change in the database itself: the new password works and the
        // one from init() no longer does.
        QVERIFY(ovUserDatabase::instance()->logIn(newPassword));
        QVERIFY(!ovUserDatabase::instance()->logIn(kPassword));
        // Flushes the main settings, so that the search on disk covers them along with the
        // password store.
        ovSettings::instance()->sync();
        QVERIFY(filesHolding({newPassword, kPassword}).isEmpty());
    }
    else if (message == "Current Password is not correct, please try again.")
    {
        // Only the current-password field is cleared for the next attempt.
        QVERIFY(field(dialog, "changePswCurrPsw")->text().isEmpty());
        // The new password and its confirmation stay, so only the field that was wrong has to be
        // typed again.
        QCOMPARE(field(dialog, "changePswNewPsw")->text(), newPassword);
        QCOMPARE(field(dialog, "changePswConfirm")->text(), confirmation);
    }
    else
    {
        // After a format or mismatch message nothing is cleared, and the old password is still in
        // force.
        QCOMPARE(field(dialog, "changePswCurrPsw")->text(), current);
        QVERIFY(ovUserDatabase::instance()->logIn(kPassword));
    }
}

// Tries each way of leaving without a password. All must give Rejected, grant nothing and show no
// notice.
void tst_usermanagerment::cancelRejects()
{
    for (bool changeFace : {false, true})
    {
        ovUserManagerment dialog(nullptr);
        QTimer::singleShot(0, &dialog, [&]() {
            // From the change face, a single press of its Cancel button must end the whole dialog.
            // If it merely led back to the log-in face, execLogIn() would not return.
            if (changeFace)
            {
                click(dialog, "logInPswChange");
                click(dialog, "changePswCancel");
            }
            else
                click(dialog, "logInPswCancel");
        });
        QCOMPARE(dialog.execLogIn(), int(QDialog::Rejected));
    }
    // Escape also ends the dialog without rights.
    ovUserManagerment dialog(nullptr);
    // The key goes to the dialog itself, so the outcome does not depend on which field has the
    // focus.
    QTimer::singleShot(0, &dialog, [&]() { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.execLogIn(), int(QDialog::Rejected));
    QCOMPARE(ovUserDatabase::instance()->userLevel(), USER_LEVEL_NONE);
    QVERIFY(notices().isEmpty());
}

void tst_usermanagerment::realMessageBox()
{
    // Without the hook the dialog opens its real message box. The next init() installs the hook
    // again.
    ovUserManagerment::setMessageHook(nullptr);
    ovUserManagerment dialog(nullptr);
    dialog.show();
    // The properties are collected while the box is open and checked after it has closed. A
    // failing check inside the timer's function would leave just that function, before the click
    // that closes the box, and the slot would go on waiting.
    struct Seen
    {
        bool found = false;
        QString title, text, styleSheet;
        bool parentless = false;
        // Starts with a value other than the expected NoIcon, so the check cannot pass on a value
        // that was never read.
        QMessageBox::Icon icon = QMessageBox::Information;
        QList<QAbstractButton*> buttons;
        bool okIsDefault = false;
    } seen;
    // Queued before the slot is called, because slotLogInPsw() does not return while the box is
    // open.
    QTimer::singleShot(0, [&]() {
        // The test has no pointer to the box, so it takes the modal widget of the moment. If that
        // is not a message box, "found" stays false and the check after the slot reports it.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.styleSheet = box->styleSheet();
        seen.parentless = box->parentWidget() == nullptr;
        seen.icon = box->icon();
        // Only the number of buttons is used later; the buttons themselves belong to the box and
        // need not exist once it has closed.
        seen.buttons = box->buttons();
        seen.okIsDefault = box->defaultButton() == box->button(QMessageBox::Ok);
        // Ends the box's event loop and lets the slot return, so all properties have to be read
        // before this.
        box->button(QMessageBox::Ok)->click();
    });
    field(dialog, "logInPswPsw")->setText("Wrong#1");
    dialog.slotLogInPsw();
    QVERIFY(seen.found);
    QCOMPARE(seen.title, QString("Error"));
    QCOMPARE(seen.text, QString("Incorrect password! Please try again."));
    QCOMPARE(seen.styleSheet, ovStyles::windowStyle());
    QVERIFY(seen.parentless);
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons.size(), 1);
    QVERIFY(seen.okIsDefault);
    // The dialog stays open behind the box for another attempt.
    QVERIFY(dialog.isVisible());
}

// An empty message marks the rows that must succeed; the others name the notice that the refusal
// must show.
void tst_usermanagerment::firstUseSetsThePassword_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    const QString format = "Invalid password format! Please try again (minimum length is 4).";
    QTest::newRow("typed alike") << "First#Pw1"
                                 << "First#Pw1"
                                 << "";
    QTest::newRow("four characters") << "Ab1!"
                                     << "Ab1!"
                                     << "";
    QTest::newRow("confirmation differs") << "First#Pw1"
                                          << "First#Pw2"
                                          << "Two passwords do not match, please try again.";
    QTest::newRow("differs in letter case") << "First#Pw1"
                                            << "first#pw1"
                                            << "Two passwords do not match, please try again.";
    QTest::newRow("too short") << "Ab1"
                               << "Ab1" << format;
    QTest::newRow("nothing typed") << ""
                                   << "" << format;
}

void tst_usermanagerment::firstUseSetsThePassword()
{
    QFETCH(QString, typed);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    // Empties the store while the shared database object is already running, so that object has to
    // notice the missing password by itself.
    resetStore();
    ovUserDatabase* db = ovUserDatabase::instance();
    QVERIFY(!db->hasPassword());

    ovUserManagerment dialog(nullptr);
    struct Seen
    {
        QString title;
        bool setFaceOnly = false;
        bool focusOnField = false;
        QString info;
        // heightForWidth() tells how high the wrapped text must be at the label's width. The
        // label's geometry is relative to its group box, so it is moved by the box's position
        // before it is compared with the dialog's area.
        bool infoFits = false;
    } seen;
    QTimer::singleShot(0, &dialog, [&]() {
        seen.title = dialog.windowTitle();
        // All three faces are asked, so a face left open beside the right one fails too.
        seen.setFaceOnly = !child<QGroupBox>(dialog, "groupBoxSetPsw")->isHidden() &&
                           child<QGroupBox>(dialog, "groupBoxPswLogIn")->isHidden() &&
                           child<QGroupBox>(dialog, "groupBoxChangePsw")->isHidden();
        seen.focusOnField = dialog.focusWidget() == field(dialog, "setPswNewPsw");
        QLabel* info = child<QLabel>(dialog, "label_setInfo");
        seen.info = info->text();
        // The explanation is read whole in the dialog's fixed size, not cut off.
        seen.infoFits = info->isVisible() && info->height() >= info->heightForWidth(info->width()) &&
                        dialog.rect().contains(info->geometry().translated(info->parentWidget()->pos()));
        // Typed key by key, so the entries pass through the validators as a user's would.
        QTest::keyClicks(field(dialog, "setPswNewPsw"), typed);
        QTest::keyClicks(field(dialog, "setPswConfirm"), confirmation);
        click(dialog, "setPswOK");
        // A refused password leaves the dialog open for another try; it is then cancelled.
        if (dialog.isVisible())
            click(dialog, "setPswCancel");
    });
    // Blocks until the queued function has either set the password or cancelled, so the recorded
    // values are complete afterwards.
    const int result = dialog.execLogIn();

    QCOMPARE(seen.title, QString("Set Administrator Password"));
    QVERIFY(seen.setFaceOnly);
    QVERIFY(seen.focusOnField);
    QVERIFY(seen.info.contains("No administrator password has been set yet"));
    QVERIFY(seen.info.contains("at least 4 characters"));
    QVERIFY(seen.infoFits);
    if (!message.isEmpty())
    {
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(notices().size(), 1);
        QCOMPARE(notices().at(0).title, QString("Warning"));
        QCOMPARE(notices().at(0).text, message);
        // A refused choice stores nothing, so the next request would offer to set a password
        // again.
        QVERIFY(!db->hasPassword());
        QCOMPARE(db->userLevel(), USER_LEVEL_NONE);
        return;
    }
    // The chosen password grants the rights at once and is asked for from then on.
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(notices().isEmpty());
    QCOMPARE(db->userLevel(), USER_LEVEL_ADMIN);
    QCOMPARE(ovSettings::instance()->value("NoPassword").toBool(), false);
    QVERIFY(field(dialog, "setPswNewPsw")->text().isEmpty());
    QVERIFY(filesHolding({typed}).isEmpty());
    // The same database object serves the second dialog; it must be locked again for that log-in
    // to prove anything.
    db->logOut();

    ovUserManagerment again(nullptr);
    QString titleAgain;
    QTimer::singleShot(0, &again, [&]() {
        titleAgain = again.windowTitle();
        QVERIFY(child<QGroupBox>(again, "groupBoxSetPsw")->isHidden());
        QTest::keyClicks(field(again, "logInPswPsw"), typed);
        click(again, "logInPswOK");
    });
    // The same call as before now opens the log-in face, since execLogIn() picks the face by
    // whether a password is stored.
    QCOMPARE(again.execLogIn(), int(QDialog::Accepted));
    QCOMPARE(titleAgain, QString("Log in"));
    QCOMPARE(db->userLevel(), USER_LEVEL_ADMIN);
}

// Exit code 0 goes with a removed store and 1 with an untouched one. Blanks around the answer and
// its letter case do not matter, but the whole word is required, and the end of the input counts
// as a refusal.
void tst_usermanagerment::resetOption_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("removed");
    QTest::newRow("yes") << "yes\n" << 0 << true;
    QTest::newRow("YES with blanks") << "  YES \n" << 0 << true;
    QTest::newRow("no") << "no\n" << 1 << false;
    QTest::newRow("y is not enough") << "y\n" << 1 << false;
    QTest::newRow("nothing answered") << "" << 1 << false;
}

void tst_usermanagerment::resetOption()
{
    QFETCH(QString, answer);
    QFETCH(int, exitCode);
    QFETCH(bool, removed);
    QCOMPARE(ovPasswordReset::option(), QString("--reset-admin-password"));
    ovUserDatabase* db = ovUserDatabase::instance();
    QVERIFY(db->hasPassword());

    QString input = answer;
    QString output;
    // Strings take the place of the terminal, so the question and the answer can be checked
    // without a process.
    QTextStream in(&input);
    QTextStream out(&output);
    QCOMPARE(ovPasswordReset::run(in, out), exitCode);
    // The question names what goes before anything is removed.
    QVERIFY2(output.contains(ovUserDatabase::storePath()), qPrintable(output));
    QVERIFY(output.contains("Type yes to remove it"));
    // The removal is checked twice: by the file itself, and through the database object that was
    // already running when it disappeared.
    QCOMPARE(QFileInfo::exists(ovUserDatabase::storePath()), !removed);
    QCOMPARE(db->hasPassword(), !removed);
    if (!removed)
    {
        QVERIFY(output.contains("Nothing was changed."));
        QVERIFY(db->logIn(kPassword));
        return;
    }
    QVERIFY(output.contains("The administrator password was removed."));
    QVERIFY(!db->logIn(kPassword));

    // The next request for administrator rights sets a new password.
    ovUserManagerment dialog(nullptr);
    // With the store gone, the dialog must come up on the face for a first password.
    QTimer::singleShot(0, &dialog, [&]() {
        QVERIFY(!child<QGroupBox>(dialog, "groupBoxSetPsw")->isHidden());
        QTest::keyClicks(field(dialog, "setPswNewPsw"), "Renewed#4");
        QTest::keyClicks(field(dialog, "setPswConfirm"), "Renewed#4");
        click(dialog, "setPswOK");
    });
    QCOMPARE(dialog.execLogIn(), int(QDialog::Accepted));
    QCOMPARE(db->userLevel(), USER_LEVEL_ADMIN);
    db->logOut();
    // The new password starts a new store; the one from before the reset must not come back with
    // it.
    QVERIFY(!db->logIn(kPassword));
    QVERIFY(db->logIn("Renewed#4"));

    // With no store left there is nothing to confirm.
    QVERIFY(ovUserDatabase::removeStore());
    QString none;
    // If the question were asked, this empty input would count as a refusal and give 1, as in the
    // row with no answer. The expected 0 therefore shows that no answer is needed.
    QString noInput;
    QTextStream noIn(&noInput);
    QTextStream noneOut(&none);
    QCOMPARE(ovPasswordReset::run(noIn, noneOut), 0);
    QVERIFY(none.contains("nothing to remove"));
}

void tst_usermanagerment::resetOptionOfTheProgram()
{
    // The real program, as a user runs it on a terminal: no display, no other instance asked.
    const QString home = ovTest::makeTempFolder("resethome");
    // The place where QSettings keeps the native user settings of this organisation and
    // application name on Linux, below XDG_CONFIG_HOME. The process started below must arrive at
    // the same path.
    const QString store = home + "/.config/ORVI/ORVI_UserDatabase.conf";
    // Written as plain INI text instead of through QSettings, which in this process would use the
    // test's own home. Keys without a group belong in the section [General].
    QVERIFY(ovTest::writeFile(
        store, "[General]\npassword_hash=" + ovUserDatabase::hashPassword(kPassword, 1000).toLatin1() + "\n"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    env.insert("XDG_RUNTIME_DIR", home + "/missing-runtime");
    // With the xcb platform and no display, creating a graphical application would abort the
    // process. A normal exit below thus shows that the option is handled without one.
    env.remove("DISPLAY");
    env.insert("QT_QPA_PLATFORM", "xcb");
    // A report from the leak checker would replace the exit code that is compared below.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    // The order matters: the refusal must leave the store in place, so that the second run still
    // has something to remove.
    for (const QByteArray& answer : {QByteArray("no\n"), QByteArray("yes\n")})
    {
        QProcess orvi;
        orvi.setProcessEnvironment(env);
        orvi.start(QStringLiteral(ORVI_BINARY), {"--reset-admin-password"});
        QVERIFY(orvi.waitForStarted(30000));
        orvi.write(answer);
        // Gives the program the end of its input after the answer, so that it cannot wait for
        // more.
        orvi.closeWriteChannel();
        QVERIFY(orvi.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(orvi.readAllStandardOutput());
        // Checked before the exit code, which has a meaning only if the process did not crash.
        QCOMPARE(orvi.exitStatus(), QProcess::NormalExit);
        // The printed path lies in the separate home, so it also confirms that the process worked
        // with the environment given here.
        QVERIFY2(output.contains(store), qPrintable(output));
        const bool yes = answer.startsWith("yes");
        QCOMPARE(orvi.exitCode(), yes ? 0 : 1);
        QCOMPARE(QFileInfo::exists(store), !yes);
    }
}

OV_TEST_MAIN(tst_usermanagerment)
#include "tst_usermanagerment.moc"
