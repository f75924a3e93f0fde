// The FTP connection dialog: stored accounts, their connection values and the remote file.
#pragma once

#include "ftp/FtpAccountList.h"
#include "ftp/TFTPLogin.h"

#include <QDialog>

class PasswordVault;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QLabel;
class UserDialogs;

// Keeps the account list of the settings file and opens the remote browser from "...";
// it never transfers a file itself. The account list's items and list_.accounts run in
// parallel. With "Anonymous" checked the fields show the anonymous login, while the
// accounts keep their real user names and passwords.
class TFTPDialog : public QDialog {
    Q_OBJECT
public:
    TFTPDialog(QWidget* parent, UserDialogs& dialogs, PasswordVault& vault);

    void setSaveMode(bool save);
    bool saveMode() const { return saveMode_; }
    void fillFrom(const TFTPLogin& login);
    TFTPLogin readLogin() const;

    // For tests and the frame: the controls by role.
    QComboBox* accountBox() const { return account_; }
    QLineEdit* fileNameBox() const { return fileName_; }
    QPushButton* okButton() const { return ok_; }
    QCheckBox* anonymousBox() const { return anonymous_; }
    QCheckBox* savePasswordBox() const { return savePassword_; }
    QComboBox* lineBreakBox() const { return lineBreak_; }
    QLabel* lineBreakLabel() const { return lineBreakLabel_; }
    QLineEdit* serverBox() const { return server_; }
    QLineEdit* userBox() const { return user_; }
    QLineEdit* passwordBox() const { return password_; }
    QSpinBox* portBox() const { return port_; }

    void addAccount();
    void deleteAccount();
    void saveChanges();
    void accept() override;

private:
    void accountChosen(int index);
    void anonymousToggled(bool on);
    void showAccount(const TFTPLogin& a);
    // The field values into an account (not its name or file name).
    void fieldsInto(TFTPLogin& a) const;
    void writeList();
    void browse();

    UserDialogs& dialogs_;
    PasswordVault& vault_;
    QString settingsPath_;
    FtpAccountList list_;
    bool saveMode_ = false;
    QComboBox* account_;
    QLineEdit* server_;
    QSpinBox* port_;
    QLineEdit* user_;
    QLineEdit* password_;
    QRadioButton* ascii_;
    QRadioButton* binary_;
    QCheckBox* anonymous_;
    QCheckBox* savePassword_;
    QCheckBox* passive_;
    QCheckBox* tls_;
    QLabel* lineBreakLabel_;
    QComboBox* lineBreak_;
    QLineEdit* fileName_;
    QPushButton* ok_;
};
