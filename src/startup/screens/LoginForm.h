// "Login...": choose an account, type its password, or create or delete an account.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TUser;

class TFLoginForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 200;
    explicit TFLoginForm(QWidget* parent = nullptr);

private:
    void fillUsers();
    TUser* selectedUser() const;
    void onLogin();
    void onNewUser();
    void onDeleteUser();

    QComboBox* fUsers;
    QLineEdit* fPassword;
    QPushButton* fLogin;
    QPushButton* fNewUser;
    QPushButton* fDelete;
    QPushButton* fBackup;
    QPushButton* fExit;
};
