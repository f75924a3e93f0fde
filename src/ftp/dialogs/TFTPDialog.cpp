/*
 * The connection dialog reads the stored account list once at construction, shows the last used
 * account in its fields, and writes the list back after adding, deleting or saving an account,
 * after OK and after a successful browse login. readLogin gathers the fields into one login.
 * fieldsInto copies them into a stored account but leaves that account's user name and password
 * alone while "Anonymous" is checked. The "..." button logs in with a temporary client through
 * RunFtpCall, then opens the remote browser and puts the path it returns into the file name box.
 * OK is enabled only while the file name is non-empty.
 */
#include "ftp/dialogs/TFTPDialog.h"

#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "ftp/FtpClient.h"
#include "ftp/RemotePath.h"
#include "ftp/dialogs/FtpCallRunner.h"
#include "ftp/dialogs/TFTPBrowseDialog.h"
#include "shell/UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

TFTPDialog::TFTPDialog(QWidget* parent, UserDialogs& dialogs, PasswordVault& vault)
    : QDialog(parent), dialogs_(dialogs), vault_(vault), settingsPath_(SettingsFilePath()), account_(new QComboBox),
      server_(new QLineEdit), port_(new QSpinBox), user_(new QLineEdit), password_(new QLineEdit),
      ascii_(new QRadioButton(QStringLiteral("AS&CII"))), binary_(new QRadioButton(QStringLiteral("&Binary"))),
      anonymous_(new QCheckBox(QStringLiteral("&Anonymous"))), savePassword_(new QCheckBox(QStringLiteral("&Save Password"))),
      passive_(new QCheckBox(QStringLiteral("Passive &Mode"))), tls_(new QCheckBox(QStringLiteral("Secure (FTPS, &TLS)"))),
      lineBreakLabel_(new QLabel(QStringLiteral("&Linebreak:"))), lineBreak_(new QComboBox), fileName_(new QLineEdit)
{
    setObjectName(QStringLiteral("FTPDialog"));
    // The combo is editable so a new account name can be typed, but NoInsert keeps typed text out
    // of the items, so the items stay parallel to list_.accounts and only addAccount adds one.
    account_->setEditable(true);
    account_->setInsertPolicy(QComboBox::NoInsert);
    auto smallButton = [this](const char* icon, const char* hint) {
        auto* b = new QToolButton;
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
        // The button text is the hint's first letter, e.g. "A" from "Add account", and the full
        // hint goes to the tooltip.
        b->setText(QString::fromLatin1(hint).left(1));
        b->setToolTip(QString::fromLatin1(hint));
        return b;
    };
    QToolButton* add = smallButton("list-add", "Add account");
    QToolButton* remove = smallButton("list-remove", "Delete account");
    QToolButton* save = smallButton("document-save", "Save changes");
    connect(add, &QToolButton::clicked, this, &TFTPDialog::addAccount);
    connect(remove, &QToolButton::clicked, this, &TFTPDialog::deleteAccount);
    connect(save, &QToolButton::clicked, this, &TFTPDialog::saveChanges);
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(new QLabel(QStringLiteral("Account:")));
    accountRow->addWidget(account_, 1);
    accountRow->addWidget(add);
    accountRow->addWidget(remove);
    accountRow->addWidget(save);

    // The range allows 0, which the end of the constructor replaces with 21 when no account
    // supplied a port.
    port_->setRange(0, 65535);
    password_->setEchoMode(QLineEdit::Password);
    auto* group = new QGroupBox(QStringLiteral("Account settings"));
    auto* form = new QFormLayout(group);
    form->addRow(new QLabel(QStringLiteral("Server name (e.g. ftp.example.org):")));
    form->addRow(server_);
    form->addRow(QStringLiteral("&Port:"), port_);
    form->addRow(QStringLiteral("&Username:"), user_);
    form->addRow(QStringLiteral("Pass&word:"), password_);
    auto* mode = new QGroupBox(QStringLiteral("Transfer mode"));
    auto* modeLayout = new QHBoxLayout(mode);
    modeLayout->addWidget(ascii_);
    modeLayout->addWidget(binary_);
    ascii_->setChecked(true);
    form->addRow(mode);
    form->addRow(anonymous_);
    form->addRow(savePassword_);
    form->addRow(passive_);
    form->addRow(tls_);
    lineBreak_->addItems({QStringLiteral("No conversion"), QStringLiteral("Windows/DOS (CR+LF)"), QStringLiteral("UNIX (LF)"),
                          QStringLiteral("Mac (CR)")});
    lineBreakLabel_->setBuddy(lineBreak_);
    form->addRow(lineBreakLabel_, lineBreak_);

    auto* browseButton = new QToolButton;
    browseButton->setText(QStringLiteral("..."));
    browseButton->setToolTip(QStringLiteral("Browse"));
    connect(browseButton, &QToolButton::clicked, this, &TFTPDialog::browse);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("File name:")));
    fileRow->addWidget(fileName_, 1);
    fileRow->addWidget(browseButton);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFTPDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFTPDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(accountRow);
    layout->addWidget(group);
    layout->addLayout(fileRow);
    layout->addWidget(buttons);

    // OK stays enabled only while a remote file name is given. It is disabled explicitly below
    // because no textChanged fires for the initially empty box.
    connect(fileName_, &QLineEdit::textChanged, this, [this](const QString& t) { ok_->setEnabled(!t.isEmpty()); });
    connect(account_, &QComboBox::activated, this, &TFTPDialog::accountChosen);
    connect(anonymous_, &QCheckBox::toggled, this, &TFTPDialog::anonymousToggled);
    ok_->setEnabled(false);

    // The stored accounts.
    list_ = FtpAccountList::read(settingsPath_, vault_);
    savePassword_->setChecked(list_.savePassword);
    for (const TFTPLogin& a : list_.accounts) account_->addItem(a.Alias);
    // Adding items to an empty combo selects the first one, so the selection is cleared and only a
    // valid stored last account is shown.
    account_->setCurrentIndex(-1);
    if (!list_.accounts.isEmpty() && list_.last >= 0) {
        account_->setCurrentIndex(list_.last);
        showAccount(list_.accounts[list_.last]);
    }
    if (port_->value() == 0) port_->setValue(21);
    // Sets the open captions and hides the line-break row until a caller switches to save mode.
    setSaveMode(false);
}

void TFTPDialog::setSaveMode(bool save)
{
    saveMode_ = save;
    setWindowTitle(save ? QStringLiteral("Save to FTP") : QStringLiteral("Open from FTP"));
    ok_->setText(save ? QStringLiteral("Save") : QStringLiteral("Open"));
    lineBreakLabel_->setVisible(save);
    lineBreak_->setVisible(save);
    // With no line-break choice yet, saving defaults to the first entry, "No conversion".
    if (save && lineBreak_->currentIndex() < 0) lineBreak_->setCurrentIndex(0);
}

void TFTPDialog::showAccount(const TFTPLogin& a)
{
    server_->setText(a.Server);
    port_->setValue(a.Port);
    // While anonymous is on, the fields keep the anonymous login instead of the account's
    // credentials.
    if (!anonymous_->isChecked()) {
        user_->setText(a.Username);
        password_->setText(a.Password);
    }
    ascii_->setChecked(a.Ascii);
    binary_->setChecked(!a.Ascii);
    passive_->setChecked(a.Passive);
    tls_->setChecked(a.Tls);
    lineBreak_->setCurrentIndex(a.Linebreak);
}

void TFTPDialog::fillFrom(const TFTPLogin& login)
{
    if (!login.Server.isEmpty()) {
        // On an editable combo this sets the edit text. The selected item is unchanged, so
        // saveChanges and accept later find the account by this name.
        account_->setCurrentText(login.Alias);
        showAccount(login);
        // showAccount skipped the credentials here, so the given login's own user name and
        // password are shown instead.
        if (anonymous_->isChecked()) {
            user_->setText(login.Username);
            password_->setText(login.Password);
        }
    }
    fileName_->setText(login.FileName);
    ok_->setEnabled(!fileName_->text().isEmpty());
}

TFTPLogin TFTPDialog::readLogin() const
{
    TFTPLogin l;
    l.Alias = account_->currentText();
    l.Server = server_->text().trimmed();
    l.Username = user_->text();
    l.Password = password_->text();
    l.Port = port_->value();
    l.Ascii = ascii_->isChecked();
    l.FileName = fileName_->text();
    l.Passive = passive_->isChecked();
    // An index of -1 (nothing chosen) becomes 0, the first line-break entry.
    l.Linebreak = quint8(qMax(0, lineBreak_->currentIndex()));
    l.Tls = tls_->isChecked();
    return l;
}

void TFTPDialog::fieldsInto(TFTPLogin& a) const
{
    const TFTPLogin f = readLogin();
    a.Server = f.Server;
    a.Port = f.Port;
    // The anonymous login is what the fields show; the account keeps its own.
    if (!anonymous_->isChecked()) {
        a.Username = f.Username;
        a.Password = f.Password;
    }
    a.Ascii = f.Ascii;
    a.Passive = f.Passive;
    a.Linebreak = f.Linebreak;
    a.Tls = f.Tls;
}

void TFTPDialog::accountChosen(int index)
{
    // The activated index matches list_.accounts because both lists are kept parallel.
    if (index >= 0 && index < list_.accounts.size()) showAccount(list_.accounts[index]);
}

void TFTPDialog::anonymousToggled(bool on)
{
    if (on) {
        user_->setText(QStringLiteral("Anonymous"));
        password_->setText(FtpAccountList::anonymousPassword(settingsPath_));
    } else {
        const int i = account_->currentIndex();
        // The account's credentials are restored only if the edit text still names the selected
        // item. After a typed name, the anonymous values stay in the fields, now editable.
        if (i >= 0 && i < list_.accounts.size() && account_->currentText() == list_.accounts[i].Alias) {
            user_->setText(list_.accounts[i].Username);
            password_->setText(list_.accounts[i].Password);
        }
    }
    user_->setReadOnly(on);
    password_->setReadOnly(on);
}

void TFTPDialog::writeList()
{
    list_.savePassword = savePassword_->isChecked();
    const int i = account_->currentIndex();
    // last is stored only when the edit text is the selected item's alias. A typed or cleared name
    // stores -1.
    list_.last = i >= 0 && i < list_.accounts.size() && account_->currentText() == list_.accounts[i].Alias ? i : -1;
    // A failed write is reported in a message box and not propagated, so the calling action still
    // completes.
    try {
        list_.write(settingsPath_, vault_);
    } catch (const std::exception& e) {
        dialogs_.error(this, QString::fromUtf8(e.what()));
    }
}

void TFTPDialog::addAccount()
{
    QString name;
    // Cancelling the name prompt adds nothing.
    if (!dialogs_.askText(this, QString(), QString(), name))
        return;
    TFTPLogin a;
    fieldsInto(a);
    a.Alias = name;
    // With anonymous on, fieldsInto left the credentials untouched, so the new account explicitly
    // gets empty ones rather than the anonymous login.
    if (anonymous_->isChecked()) {
        a.Username.clear();
        a.Password.clear();
    }
    list_.accounts.append(a);
    account_->addItem(name);
    // Selecting the new item makes writeList record it as the last account.
    account_->setCurrentIndex(account_->count() - 1);
    writeList();
}

void TFTPDialog::deleteAccount()
{
    const int i = account_->currentIndex();
    if (i < 0 || i >= list_.accounts.size()) return;
    list_.accounts.removeAt(i);
    account_->removeItem(i);
    // Clearing both the index and the edit text makes writeList store last as -1.
    account_->setCurrentIndex(-1);
    account_->setCurrentText(QString());
    writeList();
}

void TFTPDialog::saveChanges()
{
    // The account is looked up by the edit text, not the selected index. A name that matches no
    // account saves nothing and creates no account.
    const int i = list_.indexOf(account_->currentText());
    if (i < 0) return;
    fieldsInto(list_.accounts[i]);
    writeList();
}

void TFTPDialog::accept()
{
    // With no account name, the server name is used. If it matches a stored account, that account
    // is selected and updated; otherwise the list is saved unchanged apart from savePassword and
    // last.
    if (account_->currentText().isEmpty()) account_->setCurrentText(server_->text().trimmed());
    const int i = list_.indexOf(account_->currentText());
    if (i >= 0) {
        account_->setCurrentIndex(i);
        fieldsInto(list_.accounts[i]);
    }
    writeList();
    QDialog::accept();
}

void TFTPDialog::browse()
{
    TFTPLogin login = readLogin();
    // The alias and file name are cleared from this login, so the client and the browser get only
    // connection values.
    login.Alias.clear();
    login.FileName.clear();
    FtpClient client(login, TProxySettings::read(settingsPath_, vault_), FtpCallOptions::read(settingsPath_));
    // The native window id is passed to the client as its owner.
    client.setOwner(reinterpret_cast<void*>(winId()));
    // The Working kind shows the generic "Waiting for the server..." progress box while the login
    // runs.
    if (!RunFtpCall(this, client, TFTPProgressDialog::Working, [&] { return client.DoLogin(); })) {
        dialogs_.error(this, client.lastError());
        // Logout is called even after a failed login.
        FtpClient::DoLogout();
        return;
    }
    // The list is saved only after a successful login, so the current values are kept.
    writeList();
    // The browser starts from the name part of the current file name. Its caption is e.g. "Open
    // from FTP (ftp.example.org)".
    TFTPBrowseDialog browser(this, dialogs_, login, saveMode_, RemotePath::namePart(fileName_->text()),
                             QStringLiteral("%1 (%2)").arg(windowTitle(), login.Server));
    // The file name is replaced only when the browser is accepted, with the joined remote folder
    // and name.
    if (browser.exec() == QDialog::Accepted) fileName_->setText(browser.remotePath());
}
