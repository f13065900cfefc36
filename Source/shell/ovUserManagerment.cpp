/*
 * Runs a password dialog made of three boxes in one window, of which one is shown at a time: log
 * in, change the password, or choose the first one. execLogIn() asks the password store which face
 * to open on and runs the modal loop. The OK slots check the typed text, hand it to the store and
 * call accept() when the store agrees; a refusal is told through showMessage() and leaves the
 * dialog open. setupUi() must come before other uses of the widgets, whose pointers are null until
 * then.
 */
#include "shell/ovUserManagerment.h"

#include "base/ovStyles.h"
#include "base/ovUserDatabase.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegExp>
#include <QRegExpValidator>
#include <QSpacerItem>

namespace {
// Holds the one hook shared by the dialogs of this class. As a static inside a function it is
// created at the first call, so it can be set before a dialog exists.
ovUserManagerment::MessageHook& messageHook()
{
    static ovUserManagerment::MessageHook hook;
    return hook;
}

} // namespace

ovUserManagerment::ovUserManagerment(QWidget* parent) : QDialog(parent)
{
    setupUi();
    // Without this a dialog shown by other means than execLogIn() would display the three boxes at
    // once.
    showFace(groupBoxPswLogIn);

    // One validator, owned by the dialog, serves the six password fields. It stops a 13th
    // character or a blank while the user types, but an empty field or a text set by code gets
    // past it, so the slots check again with isValidPassword().
    m_validator = new QRegExpValidator(QRegExp(passwordPattern(), Qt::CaseSensitive, QRegExp::RegExp), this);
    for (QLineEdit* field :
         {logInPswPsw, changePswCurrPsw, changePswNewPsw, changePswConfirm, setPswNewPsw, setPswConfirm})
    {
        field->setValidator(m_validator);
        field->setEchoMode(QLineEdit::Password);
    }

    connect(logInPswOK, &QPushButton::clicked, this, &ovUserManagerment::slotLogInPsw);
    connect(logInPswCancel, &QPushButton::clicked, this, &ovUserManagerment::slotLogPswCancel);
    connect(logInPswChange, &QPushButton::clicked, this, &ovUserManagerment::slotLogInPswChange);
    connect(changePswOK, &QPushButton::clicked, this, &ovUserManagerment::slotChangePswOK);
    connect(changePswCancel, &QPushButton::clicked, this, &ovUserManagerment::slotChangePswCancel);
    connect(setPswOK, &QPushButton::clicked, this, &ovUserManagerment::slotSetPswOK);
    connect(setPswCancel, &QPushButton::clicked, this, &ovUserManagerment::reject);
}

void ovUserManagerment::setupUi()
{
    setObjectName(QStringLiteral("ovUserManagerment"));
    // The faces are boxes without a title: no room is kept above them for one.
    setStyleSheet(ovStyles::windowStyle() + QStringLiteral("QGroupBox {margin-top:0px;}"));
    setFixedSize(350, 230);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    // The three boxes take rows 0, 1 and 2 of the outer grid. A hidden box takes no room in a
    // layout, so the visible one gets the whole window.
    groupBoxPswLogIn = new QGroupBox(this);
    groupBoxPswLogIn->setObjectName(QStringLiteral("groupBoxPswLogIn"));
    gridLayoutLogIn = new QGridLayout(groupBoxPswLogIn);
    label_6 = new QLabel(groupBoxPswLogIn);
    label_6->setObjectName(QStringLiteral("label_6"));
    gridLayoutLogIn->addWidget(label_6, 0, 0);
    logInPswPsw = new QLineEdit(groupBoxPswLogIn);
    logInPswPsw->setObjectName(QStringLiteral("logInPswPsw"));
    gridLayoutLogIn->addWidget(logInPswPsw, 0, 1, 1, 2);
    gridLayoutLogIn->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
    logInPswOK = new QPushButton(groupBoxPswLogIn);
    logInPswOK->setObjectName(QStringLiteral("logInPswOK"));
    gridLayoutLogIn->addWidget(logInPswOK, 2, 0);
    logInPswCancel = new QPushButton(groupBoxPswLogIn);
    logInPswCancel->setObjectName(QStringLiteral("logInPswCancel"));
    gridLayoutLogIn->addWidget(logInPswCancel, 2, 1);
    logInPswChange = new QPushButton(groupBoxPswLogIn);
    logInPswChange->setObjectName(QStringLiteral("logInPswChange"));
    gridLayoutLogIn->addWidget(logInPswChange, 2, 2);
    gridLayout->addWidget(groupBoxPswLogIn, 0, 0);

    groupBoxChangePsw = new QGroupBox(this);
    groupBoxChangePsw->setObjectName(QStringLiteral("groupBoxChangePsw"));
    gridLayoutChange = new QGridLayout(groupBoxChangePsw);
    label_7 = new QLabel(groupBoxChangePsw);
    label_7->setObjectName(QStringLiteral("label_7"));
    gridLayoutChange->addWidget(label_7, 0, 0);
    changePswCurrPsw = new QLineEdit(groupBoxChangePsw);
    changePswCurrPsw->setObjectName(QStringLiteral("changePswCurrPsw"));
    gridLayoutChange->addWidget(changePswCurrPsw, 0, 1, 1, 3);
    label_8 = new QLabel(groupBoxChangePsw);
    label_8->setObjectName(QStringLiteral("label_8"));
    gridLayoutChange->addWidget(label_8, 1, 0);
    changePswNewPsw = new QLineEdit(groupBoxChangePsw);
    changePswNewPsw->setObjectName(QStringLiteral("changePswNewPsw"));
    gridLayoutChange->addWidget(changePswNewPsw, 1, 1, 1, 3);
    label_9 = new QLabel(groupBoxChangePsw);
    label_9->setObjectName(QStringLiteral("label_9"));
    gridLayoutChange->addWidget(label_9, 2, 0);
    changePswConfirm = new QLineEdit(groupBoxChangePsw);
    changePswConfirm->setObjectName(QStringLiteral("changePswConfirm"));
    gridLayoutChange->addWidget(changePswConfirm, 2, 1, 1, 3);
    gridLayoutChange->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 0);
    changePswOK = new QPushButton(groupBoxChangePsw);
    changePswOK->setObjectName(QStringLiteral("changePswOK"));
    gridLayoutChange->addWidget(changePswOK, 3, 1);
    changePswCancel = new QPushButton(groupBoxChangePsw);
    changePswCancel->setObjectName(QStringLiteral("changePswCancel"));
    gridLayoutChange->addWidget(changePswCancel, 3, 2);
    gridLayoutChange->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 3);
    gridLayout->addWidget(groupBoxChangePsw, 1, 0);

    groupBoxSetPsw = new QGroupBox(this);
    groupBoxSetPsw->setObjectName(QStringLiteral("groupBoxSetPsw"));
    gridLayoutSet = new QGridLayout(groupBoxSetPsw);
    label_setInfo = new QLabel(groupBoxSetPsw);
    label_setInfo->setObjectName(QStringLiteral("label_setInfo"));
    label_setInfo->setWordWrap(true);
    gridLayoutSet->addWidget(label_setInfo, 0, 0, 1, 4);
    label_10 = new QLabel(groupBoxSetPsw);
    label_10->setObjectName(QStringLiteral("label_10"));
    gridLayoutSet->addWidget(label_10, 1, 0);
    setPswNewPsw = new QLineEdit(groupBoxSetPsw);
    setPswNewPsw->setObjectName(QStringLiteral("setPswNewPsw"));
    gridLayoutSet->addWidget(setPswNewPsw, 1, 1, 1, 3);
    label_11 = new QLabel(groupBoxSetPsw);
    label_11->setObjectName(QStringLiteral("label_11"));
    gridLayoutSet->addWidget(label_11, 2, 0);
    setPswConfirm = new QLineEdit(groupBoxSetPsw);
    setPswConfirm->setObjectName(QStringLiteral("setPswConfirm"));
    gridLayoutSet->addWidget(setPswConfirm, 2, 1, 1, 3);
    gridLayoutSet->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 0);
    setPswOK = new QPushButton(groupBoxSetPsw);
    setPswOK->setObjectName(QStringLiteral("setPswOK"));
    setPswOK->setDefault(true);
    gridLayoutSet->addWidget(setPswOK, 3, 1);
    setPswCancel = new QPushButton(groupBoxSetPsw);
    setPswCancel->setObjectName(QStringLiteral("setPswCancel"));
    gridLayoutSet->addWidget(setPswCancel, 3, 2);
    gridLayoutSet->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 3, 3);
    gridLayout->addWidget(groupBoxSetPsw, 2, 0);

    // One tab chain runs through the three faces. Qt passes over hidden widgets when the focus
    // moves, so Tab stays among the widgets shown; a new field has to be linked in at its place.
    QWidget::setTabOrder(logInPswPsw, logInPswOK);
    QWidget::setTabOrder(logInPswOK, logInPswCancel);
    QWidget::setTabOrder(logInPswCancel, logInPswChange);
    QWidget::setTabOrder(logInPswChange, changePswCurrPsw);
    QWidget::setTabOrder(changePswCurrPsw, changePswNewPsw);
    QWidget::setTabOrder(changePswNewPsw, changePswConfirm);
    QWidget::setTabOrder(changePswConfirm, changePswOK);
    QWidget::setTabOrder(changePswOK, changePswCancel);
    QWidget::setTabOrder(changePswCancel, setPswNewPsw);
    QWidget::setTabOrder(setPswNewPsw, setPswConfirm);
    QWidget::setTabOrder(setPswConfirm, setPswOK);
    QWidget::setTabOrder(setPswOK, setPswCancel);

    retranslateUi();
}

void ovUserManagerment::retranslateUi()
{
    setWindowTitle(tr("User Managerment"));
    groupBoxPswLogIn->setTitle(QString());
    label_6->setText(tr("Password:"));
    logInPswOK->setText(tr("OK"));
    logInPswCancel->setText(tr("Cancel"));
    logInPswChange->setText(tr("Change Password"));
    groupBoxChangePsw->setTitle(QString());
    label_7->setText(tr("Current Password:"));
    label_8->setText(tr("New Password:"));
    label_9->setText(tr("Confirm Password:"));
    changePswOK->setText(tr("Ok"));
    changePswCancel->setText(tr("Cancel"));
    groupBoxSetPsw->setTitle(QString());
    label_setInfo->setText(tr("No administrator password has been set yet. Choose one of at least %1 characters "
                              "and type it twice; it then grants administrator rights.")
                               .arg(ovUserDatabase::minimumPasswordLength()));
    label_10->setText(tr("New Password:"));
    label_11->setText(tr("Confirm Password:"));
    setPswOK->setText(tr("OK"));
    setPswCancel->setText(tr("Cancel"));
}

// The argument has to be one of the three boxes: null or another widget would hide them all. The
// OK buttons are matched by their parent, so they must stay direct children of their boxes; inside
// an inner container a button would no longer become the default.
void ovUserManagerment::showFace(QWidget* face)
{
    for (QWidget* each : {static_cast<QWidget*>(groupBoxPswLogIn), static_cast<QWidget*>(groupBoxChangePsw),
                          static_cast<QWidget*>(groupBoxSetPsw)})
        each->setVisible(each == face);
    // Return accepts the face shown: the dialog presses its default button, and a default
    // button on a hidden face would leave Return doing nothing.
    for (QPushButton* ok : {logInPswOK, changePswOK, setPswOK})
        ok->setDefault(ok->parentWidget() == face);
}

// Blocks until the dialog closes and returns QDialog::Accepted or QDialog::Rejected. The change
// face is not chosen here but reached from the log-in face while the same exec() runs. Fields are
// cleared first, since the dialog object can be run again with text left in it.
int ovUserManagerment::execLogIn()
{
    logInPswPsw->clear();
    if (!ovUserDatabase::instance()->hasPassword())
    {
        // A new installation, or one whose password was removed for recovery: nothing can be
        // checked yet, so the first password is chosen here.
        setWindowTitle(tr("Set Administrator Password"));
        setPswNewPsw->clear();
        setPswConfirm->clear();
        showFace(groupBoxSetPsw);
        setPswNewPsw->setFocus();
        return exec();
    }
    setWindowTitle(tr("Log in"));
    showFace(groupBoxPswLogIn);
    logInPswPsw->setFocus();
    return exec();
}

// Inside the brackets $, ^, * and . stand for themselves; ^ is special there only as the first
// character. {1,12} refuses an empty text and one of 13 characters. A single letter passes, so the
// slots that take a new password compare its length themselves.
QString ovUserManagerment::passwordPattern()
{
    return QStringLiteral("[@A-Za-z0-9!#$%^&*.~]{1,12}$");
}

bool ovUserManagerment::isValidPassword(const QString& text)
{
    QRegExp pattern(passwordPattern(), Qt::CaseSensitive, QRegExp::RegExp);
    return pattern.exactMatch(text);
}

// Setting an empty function removes the hook and brings the real box back.
void ovUserManagerment::setMessageHook(MessageHook hook)
{
    messageHook() = std::move(hook);
}

// Without a hook this returns after the user has closed the box, so the calling slot goes on only
// then.
void ovUserManagerment::showMessage(const QString& title, const QString& text)
{
    if (messageHook())
    {
        messageHook()(title, text);
        return;
    }
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // The box has no parent to inherit a style sheet from, so it gets the window style itself.
    box.setStyleSheet(ovStyles::windowStyle());
    box.exec();
}

void ovUserManagerment::slotLogInPsw()
{
    const QString password = logInPswPsw->text();
    // An empty or badly formed text ends here, before the store is asked. It stays in the field,
    // so it can be corrected.
    if (!isValidPassword(password))
    {
        showMessage(tr("Warning"), tr("Incorrect username or password format! Please try again."));
        return;
    }
    ovUserDatabase* database = ovUserDatabase::instance();
    // The dialog has no field for a name, so an empty one is passed. After a wrong password the
    // slot leaves before setNoPassword() and does not touch that mode.
    if (!database->logIn(QString(), password))
    {
        showMessage(tr("Error"), tr("Incorrect password! Please try again."));
        return;
    }
    // A password log-in always ends the no-password mode; only an administrator turns it on again.
    database->setNoPassword(false);
    logInPswPsw->clear();
    accept();
}

void ovUserManagerment::slotLogPswCancel()
{
    reject();
}

// Swaps the face inside the running exec(), so execLogIn() returns the result of the change. No
// log-in is needed first, because the new face asks for the current password.
void ovUserManagerment::slotLogInPswChange()
{
    setWindowTitle(tr("Change Password"));
    changePswCurrPsw->clear();
    changePswNewPsw->clear();
    changePswConfirm->clear();
    showFace(groupBoxChangePsw);
    changePswCurrPsw->setFocus();
}

// Format and length come first, then equality, then the store, which judges the current password.
// The confirmation is not measured against the minimum length, since the next check demands that
// both texts are equal.
void ovUserManagerment::slotChangePswOK()
{
    const QString newPassword = changePswNewPsw->text();
    const QString confirmation = changePswConfirm->text();
    if (!isValidPassword(newPassword) || !isValidPassword(confirmation) ||
        newPassword.size() < ovUserDatabase::minimumPasswordLength())
    {
        showMessage(tr("Warning"), tr("Invalid password format! Please try again (minimum length is 4)."));
        return;
    }
    if (newPassword != confirmation)
    {
        showMessage(tr("Warning"), tr("Two passwords do not match, please try again."));
        return;
    }
    // The current password is passed on as typed, without a format check. After a refusal its
    // field alone is cleared, so the new password need not be typed again.
    if (!ovUserDatabase::instance()->changePassword(QString(), changePswCurrPsw->text(), newPassword))
    {
        showMessage(tr("Message"), tr("Current Password is not correct, please try again."));
        changePswCurrPsw->clear();
        return;
    }
    showMessage(tr("Message"), tr("Your password has been successfully changed."));
    changePswCurrPsw->clear();
    changePswNewPsw->clear();
    changePswConfirm->clear();
    accept();
}

// Ends the whole dialog as rejected; it does not lead back to the log-in face.
void ovUserManagerment::slotChangePswCancel()
{
    reject();
}

// Makes the same checks as slotChangePswOK(), but asks for no current password. The store has the
// last word, as a password may have been set since execLogIn() looked.
void ovUserManagerment::slotSetPswOK()
{
    const QString password = setPswNewPsw->text();
    const QString confirmation = setPswConfirm->text();
    if (!isValidPassword(password) || !isValidPassword(confirmation) ||
        password.size() < ovUserDatabase::minimumPasswordLength())
    {
        showMessage(tr("Warning"), tr("Invalid password format! Please try again (minimum length is 4)."));
        return;
    }
    if (password != confirmation)
    {
        showMessage(tr("Warning"), tr("Two passwords do not match, please try again."));
        return;
    }
    ovUserDatabase* database = ovUserDatabase::instance();
    if (!database->setFirstPassword(password))
    {
        // Asking the store again tells two refusals apart. With still no password the user is told
        // of a failed write and stays on this face to retry; otherwise the dialog turns to the
        // log-in face.
        if (!database->hasPassword())
        {
            showMessage(tr("Error"),
                        tr("The administrator password could not be stored in %1.").arg(ovUserDatabase::storePath()));
            return;
        }
        // Another start has set a password meanwhile; that one is asked for now.
        showMessage(tr("Message"), tr("An administrator password has been set meanwhile. Please log in with it."));
        // The same exec() goes on, so execLogIn() now returns the result of this log-in.
        setWindowTitle(tr("Log in"));
        logInPswPsw->clear();
        showFace(groupBoxPswLogIn);
        logInPswPsw->setFocus();
        return;
    }
    // As after a log-in, the no-password mode stays off until an administrator turns it on.
    database->setNoPassword(false);
    // Emptied before closing, so the accepted password does not stay in the hidden fields.
    setPswNewPsw->clear();
    setPswConfirm->clear();
    accept();
}
