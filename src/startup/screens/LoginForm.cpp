/*
 * Runs the login screen, where the user picks an account from Users(), checks its password and
 * logs in, or creates, deletes or backs up and restores accounts. fillUsers rebuilds the combo box
 * from Users() and enables or disables the buttons that need an account. It runs at construction,
 * after the backup wizard and after an add-user or delete. selectedUser maps the combo index back
 * to a TUser. The screen is accepted when a login succeeds, or when the add-user screen leaves a
 * current user set; Exit rejects it.
 */
#include "startup/screens/LoginForm.h"

#include "accounts/AccountSetup.h"
#include "base/DialogService.h"
#include "exchange/screens/BackupRestoreForm.h"
#include "startup/Session.h"
#include "accounts/UsersData.h"
#include "startup/screens/AddUserForm.h"
#include "widgets/ScreenKit.h"
#include "widgets/ScreenRunner.h"
#include "storage/Errors.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the username combo, the password field and a row of five buttons, then fills the list and
// puts the focus on the password field.
TFLoginForm::TFLoginForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFLoginForm"));
    setWindowTitle(QStringLiteral("Login..."));
    setProperty("helpTopic", kHelpTopic);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    fUsers = new QComboBox(this);
    fUsers->setObjectName(QStringLiteral("userCombo"));
    fUsers->setMinimumWidth(220);
    fPassword = new QLineEdit(this);
    fPassword->setObjectName(QStringLiteral("passwordEdit"));
    fPassword->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Username:"), fUsers);
    form->addRow(QStringLiteral("Password:"), fPassword);
    layout->addLayout(form);

    auto* row = new QHBoxLayout;
    fLogin = NamedButton(QStringLiteral("Login User"), "loginButton", this);
    fLogin->setDefault(true);
    fNewUser = NamedButton(QStringLiteral("New User"), "newUserButton", this);
    fDelete = NamedButton(QStringLiteral("Delete User"), "deleteUserButton", this);
    fBackup = NamedButton(QStringLiteral("Backup / Restore"), "backupButton", this);
    fExit = NamedButton(QStringLiteral("Exit"), "exitButton", this);
    for (QPushButton* b : {fLogin, fNewUser, fDelete, fBackup, fExit})
        row->addWidget(b);
    layout->addLayout(row);

    connect(fLogin, &QPushButton::clicked, this, &TFLoginForm::onLogin);
    connect(fNewUser, &QPushButton::clicked, this, &TFLoginForm::onNewUser);
    connect(fDelete, &QPushButton::clicked, this, &TFLoginForm::onDeleteUser);
    connect(fExit, &QPushButton::clicked, this, &QDialog::reject);
    // After the backup wizard the list is rebuilt, because Users() may have changed during it.
    connect(fBackup, &QPushButton::clicked, this, [this] {
        TFBackupRestoreForm wizard(this);
        ExecScreen(wizard);
        fillUsers();
    });
    fillUsers();
    fPassword->setFocus();
}

void TFLoginForm::fillUsers() {
    // The combo box rows follow the order of Users(), so a row index is also an index into
    // Users(); selectedUser relies on this.
    fUsers->clear();
    for (const auto& u : Users())
        fUsers->addItem(u->UName);
    const bool any = !Users().empty();
    // The first account is selected when there are any; with none, the combo, Login and Delete are
    // disabled so that onLogin and onDeleteUser are not reached through their buttons.
    if (any)
        fUsers->setCurrentIndex(0);
    fUsers->setEnabled(any);
    fLogin->setEnabled(any);
    fDelete->setEnabled(any);
}

TUser* TFLoginForm::selectedUser() const {
    const int i = fUsers->currentIndex();
    // The index is checked against Users() because it is -1 when the combo box is empty.
    if (i < 0 || i >= static_cast<int>(Users().size()))
        return nullptr;
    return Users()[i].get();
}

void TFLoginForm::onLogin() {
    TUser* u = selectedUser();
    if (!u)
        return;
    // A wrong password keeps the screen open and selects the typed text, so the user can retype it
    // at once.
    if (!PasswordMatches(*u, fPassword->text())) {
        Dialogs().Warning(QStringLiteral("Invalid password"));
        fPassword->setFocus();
        fPassword->selectAll();
        return;
    }
    // Only the two storage errors are turned into messages that name the account's folder, and the
    // screen stays open; any other exception propagates to the caller.
    try {
        LoginAccount(*u);
    } catch (const EInvalidXMLFile&) {
        Dialogs().Error(QStringLiteral("The files of this account cannot be read. They have been "
                                       "left as they are in the folder\n%1")
                            .arg(QDir::toNativeSeparators(u->UDir)));
        return;
    } catch (const EXMLIOError&) {
        Dialogs().Error(QStringLiteral("The files of this account cannot be opened. They have been "
                                       "left as they are in the folder\n%1")
                            .arg(QDir::toNativeSeparators(u->UDir)));
        return;
    }
    accept();
}

void TFLoginForm::onNewUser() {
    TFAddUserForm setup(this);
    ExecScreen(setup);
    // A current user after the add-user screen means that screen already logged the new account
    // in, so the login screen closes as accepted.
    if (CurrentUser()) {
        accept();
        return;
    }
    fillUsers();
}

void TFLoginForm::onDeleteUser() {
    TUser* u = selectedUser();
    if (!u)
        return;
    if (!Dialogs().Question(QStringLiteral("Do you really want to delete ") + u->UName +
                            QStringLiteral("?")))
        return;
    // The account's files are erased before it is removed from the list, and the combo box is then
    // refilled from the remaining users.
    u->EraseFromDisk();
    RemoveUser(u);
    fillUsers();
}
