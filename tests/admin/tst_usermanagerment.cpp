#include "ovTestSupport.h"

#include "adminFixture.h"

#include "core/ovUserDatabase.h"
#include "shell/ovSettings.h"
#include "shell/ovStyles.h"
#include "shell/ovUserManagerment.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QValidator>

using namespace adminTest;

namespace {
struct Notice
{
    QString title;
    QString text;
};

QList<Notice>& notices()
{
    static QList<Notice> list;
    return list;
}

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

void click(QWidget& dialog, const char* name)
{
    QPushButton* button = child<QPushButton>(dialog, name);
    if (button)
        button->click();
}
} // namespace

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
};

void tst_usermanagerment::initTestCase()
{
    ovUserDatabase::setHashIterations(1000);
}

void tst_usermanagerment::init()
{
    ovUserDatabase::instance()->logOut();
    resetStore(true, kDefault);
    ovUserDatabase::instance()->setFailureDelay(1000, 0, 0);
    notices().clear();
    ovUserManagerment::setMessageHook([](const QString& title, const QString& text) {
        notices().append({title, text});
    });
}

void tst_usermanagerment::cleanup()
{
    ovUserManagerment::setMessageHook(nullptr);
}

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
    QCOMPARE(dialog.maximumSize(), QSize(350, 230));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.styleSheet(), ovStyles::windowStyle());

    QGroupBox* logInFace = child<QGroupBox>(dialog, "groupBoxPswLogIn");
    QGroupBox* changeFace = child<QGroupBox>(dialog, "groupBoxChangePsw");
    QVERIFY(logInFace && changeFace);
    QVERIFY(logInFace->title().isEmpty() && changeFace->title().isEmpty());
    QVERIFY(!logInFace->isHidden());
    QVERIFY(changeFace->isHidden());

    QWidget* widget = dialog.findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), face);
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

void tst_usermanagerment::tabOrder()
{
    ovUserManagerment dialog(nullptr);
    const QStringList expected = {"logInPswPsw",      "logInPswOK",       "logInPswCancel",
                                  "logInPswChange",   "changePswCurrPsw", "changePswNewPsw",
                                  "changePswConfirm", "changePswOK",      "changePswCancel"};
    QStringList seen;
    QWidget* start = field(dialog, "logInPswPsw");
    QWidget* w = start;
    do
    {
        if (expected.contains(w->objectName()))
            seen << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != start);
    QCOMPARE(seen, expected);
}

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
    QVERIFY(!ovUserManagerment::isValidPassword(QString()));

    ovUserManagerment dialog(nullptr);
    dialog.show();
    click(dialog, "logInPswChange");
    for (const char* name : {"changePswCurrPsw", "changePswNewPsw", "changePswConfirm"})
    {
        QTest::keyClicks(field(dialog, name), typed);
        QCOMPARE(field(dialog, name)->text(), kept);
    }
    ovUserManagerment other(nullptr);
    other.show();
    QTest::keyClicks(field(other, "logInPswPsw"), typed);
    QCOMPARE(field(other, "logInPswPsw")->text(), kept);
}

void tst_usermanagerment::logInFace()
{
    ovUserManagerment dialog(nullptr);
    ovUserDatabase* db = ovUserDatabase::instance();
    ovSettings::instance()->setValue("NoPassword", true);

    // A wrong password keeps the dialog open with the text in place.
    field(dialog, "logInPswPsw")->setText(kDefault.toUpper());
    dialog.slotLogInPsw();
    QCOMPARE(notices().size(), 1);
    QCOMPARE(notices().at(0).title, QString("Error"));
    QCOMPARE(notices().at(0).text, QString("Incorrect password! Please try again."));
    QCOMPARE(field(dialog, "logInPswPsw")->text(), kDefault.toUpper());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(db->userLevel(), USER_LEVEL_NONE);

    // The right one logs in, clears the field and ends the no-password mode.
    field(dialog, "logInPswPsw")->setText(kDefault);
    dialog.slotLogInPsw();
    QCOMPARE(notices().size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(db->userLevel(), USER_LEVEL_ADMIN);
    QVERIFY(field(dialog, "logInPswPsw")->text().isEmpty());
    QCOMPARE(ovSettings::instance()->value("NoPassword").toBool(), false);
}

void tst_usermanagerment::emptyPasswordIsNotTried()
{
    // With a wait after the first wrong password, any attempt that reached the store would show.
    ovUserDatabase* db = ovUserDatabase::instance();
    db->setFailureDelay(1, 60000, 60000);
    ovUserManagerment dialog(nullptr);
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

void tst_usermanagerment::execLogInEndToEnd()
{
    ovUserManagerment dialog(nullptr);
    QString titleWhileRunning;
    bool focusOnField = false;
    QTimer::singleShot(0, &dialog, [&]() {
        titleWhileRunning = dialog.windowTitle();
        dialog.activateWindow();
        focusOnField = dialog.focusWidget() == field(dialog, "logInPswPsw");
        QTest::keyClicks(field(dialog, "logInPswPsw"), "nope12");
        click(dialog, "logInPswOK");
        QTimer::singleShot(0, &dialog, [&]() {
            field(dialog, "logInPswPsw")->setText(kDefault);
            click(dialog, "logInPswOK");
        });
    });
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
    const QString format = "Invalid password format! Please try again (minimum length is 4).";
    const QString mismatch = "Two passwords do not match, please try again.";
    const QString wrong = "Current Password is not correct, please try again.";
    const QString done = "Your password has been successfully changed.";
    QTest::newRow("three characters") << kDefault << "ab1"
                                      << "ab1"
                                      << "Warning" << format << false;
    QTest::newRow("empty new password") << kDefault << ""
                                        << ""
                                        << "Warning" << format << false;
    QTest::newRow("confirmation empty") << kDefault << "Abcd1"
                                        << ""
                                        << "Warning" << format << false;
    QTest::newRow("differs in letter case") << kDefault << "Abcd1"
                                            << "abcd1"
                                            << "Warning" << mismatch << false;
    QTest::newRow("wrong current password") << "Wrong#12"
                                            << "Good#123"
                                            << "Good#123"
                                            << "Message" << wrong << false;
    QTest::newRow("four characters") << kDefault << "Ab1!"
                                     << "Ab1!"
                                     << "Message" << done << true;
    QTest::newRow("twelve characters, master") << kMaster << "Twelve.Chars"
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
    field(dialog, "changePswCurrPsw")->setText("stale");
    click(dialog, "logInPswChange");
    QCOMPARE(dialog.windowTitle(), QString("Change Password"));
    QVERIFY(child<QGroupBox>(dialog, "groupBoxPswLogIn")->isHidden());
    QVERIFY(!child<QGroupBox>(dialog, "groupBoxChangePsw")->isHidden());
    QVERIFY(field(dialog, "changePswCurrPsw")->text().isEmpty());
    QCOMPARE(dialog.focusWidget(), static_cast<QWidget*>(field(dialog, "changePswCurrPsw")));

    field(dialog, "changePswCurrPsw")->setText(current);
    field(dialog, "changePswNewPsw")->setText(newPassword);
    field(dialog, "changePswConfirm")->setText(confirmation);
    click(dialog, "changePswOK");

    QCOMPARE(notices().size(), 1);
    QCOMPARE(notices().at(0).title, title);
    QCOMPARE(notices().at(0).text, message);
    QCOMPARE(dialog.result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(dialog.isVisible(), !accepted);
    // A changed password does not log anybody in.
    QCOMPARE(ovUserDatabase::instance()->userLevel(), USER_LEVEL_NONE);
    if (accepted)
    {
        QVERIFY(ovUserDatabase::instance()->logIn(newPassword));
        QVERIFY(!ovUserDatabase::instance()->logIn(kDefault));
        ovSettings::instance()->sync();
        QVERIFY(filesHolding({newPassword, kDefault, kMaster}).isEmpty());
    }
    else if (message == "Current Password is not correct, please try again.")
    {
        // Only the current-password field is cleared for the next attempt.
        QVERIFY(field(dialog, "changePswCurrPsw")->text().isEmpty());
        QCOMPARE(field(dialog, "changePswNewPsw")->text(), newPassword);
        QCOMPARE(field(dialog, "changePswConfirm")->text(), confirmation);
    }
    else
    {
        QCOMPARE(field(dialog, "changePswCurrPsw")->text(), current);
        QVERIFY(ovUserDatabase::instance()->logIn(kDefault));
    }
}

void tst_usermanagerment::cancelRejects()
{
    for (bool changeFace : {false, true})
    {
        ovUserManagerment dialog(nullptr);
        QTimer::singleShot(0, &dialog, [&]() {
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
    QTimer::singleShot(0, &dialog, [&]() { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.execLogIn(), int(QDialog::Rejected));
    QCOMPARE(ovUserDatabase::instance()->userLevel(), USER_LEVEL_NONE);
    QVERIFY(notices().isEmpty());
}

void tst_usermanagerment::realMessageBox()
{
    ovUserManagerment::setMessageHook(nullptr);
    ovUserManagerment dialog(nullptr);
    dialog.show();
    struct Seen
    {
        bool found = false;
        QString title, text, styleSheet;
        bool parentless = false;
        QMessageBox::Icon icon = QMessageBox::Information;
        QList<QAbstractButton*> buttons;
        bool okIsDefault = false;
    } seen;
    QTimer::singleShot(0, [&]() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.styleSheet = box->styleSheet();
        seen.parentless = box->parentWidget() == nullptr;
        seen.icon = box->icon();
        seen.buttons = box->buttons();
        seen.okIsDefault = box->defaultButton() == box->button(QMessageBox::Ok);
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

OV_TEST_MAIN(tst_usermanagerment)
#include "tst_usermanagerment.moc"
