#pragma once

#include "base/ovUserLevel.h"

#include <QDialog>
#include <QString>

#include <functional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRegExpValidator;
class QSpacerItem;

// The modal dialog in which the user logs in as administrator or changes the administrator
// password. While no password has been set it asks instead for the first one, typed twice,
// which then grants the rights. The password store decides; the dialog keeps no password
// once it closes.
class ovUserManagerment : public QDialog
{
    Q_OBJECT
public:
    explicit ovUserManagerment(QWidget* parent = nullptr);

    // Runs the dialog on its log-in face, or on its set face while no password is set;
    // Accepted after a correct password, a changed one or a first one.
    int execLogIn();

    // The pattern every password field accepts: 1 to 12 letters, digits or @!#$%^&*.~
    static QString passwordPattern();
    static bool isValidPassword(const QString& text);

    // Every notice of the dialog goes through this one function. Tests install a hook to
    // read the notice without a modal box; without a hook a parentless box is run.
    using MessageHook = std::function<void(const QString& title, const QString& text)>;
    static void setMessageHook(MessageHook hook);

signals:
    // Kept for callers that connect to it; rights changes come from the password store.
    void sigAdminPerssionChanged(USER_LEVEL level);

public slots:
    void slotLogInPsw();
    void slotLogPswCancel();
    void slotLogInPswChange();
    void slotChangePswOK();
    void slotChangePswCancel();
    void slotSetPswOK();

private:
    void setupUi();
    void retranslateUi();
    void showMessage(const QString& title, const QString& text);
    void showFace(QWidget* face);

    QGridLayout* gridLayout = nullptr;
    QGroupBox* groupBoxPswLogIn = nullptr;
    QGridLayout* gridLayoutLogIn = nullptr;
    QLabel* label_6 = nullptr;
    QLineEdit* logInPswPsw = nullptr;
    QPushButton* logInPswOK = nullptr;
    QPushButton* logInPswCancel = nullptr;
    QPushButton* logInPswChange = nullptr;
    QGroupBox* groupBoxChangePsw = nullptr;
    QGridLayout* gridLayoutChange = nullptr;
    QLabel* label_7 = nullptr;
    QLineEdit* changePswCurrPsw = nullptr;
    QLabel* label_8 = nullptr;
    QLineEdit* changePswNewPsw = nullptr;
    QLabel* label_9 = nullptr;
    QLineEdit* changePswConfirm = nullptr;
    QPushButton* changePswOK = nullptr;
    QPushButton* changePswCancel = nullptr;
    QGroupBox* groupBoxSetPsw = nullptr;
    QGridLayout* gridLayoutSet = nullptr;
    QLabel* label_setInfo = nullptr;
    QLabel* label_10 = nullptr;
    QLineEdit* setPswNewPsw = nullptr;
    QLabel* label_11 = nullptr;
    QLineEdit* setPswConfirm = nullptr;
    QPushButton* setPswOK = nullptr;
    QPushButton* setPswCancel = nullptr;
    QRegExpValidator* m_validator = nullptr;
};
