/*
 * Edits a TProxySettings value in a form: the constructor copies each field into a widget, and
 * values() reads the widgets back into a fresh TProxySettings. The port keeps both the typed text
 * and a parsed number, so the text shown next time is exactly what was entered.
 */
#include "ftp/dialogs/TProxyDialog.h"

#include "core/SettingsFile.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>

TProxyDialog::TProxyDialog(QWidget* parent, const TProxySettings& v)
    : QDialog(parent), type_(new QComboBox), host_(new QLineEdit(v.ProxyHost)), port_(new QLineEdit(v.PortText)),
      user_(new QLineEdit(v.ProxyUser)), pass_(new QLineEdit(v.ProxyPass))
{
    setObjectName(QStringLiteral("ProxyDialog"));
    setWindowTitle(QStringLiteral("Proxy settings"));
    type_->addItems(ProxyTypeNames());
    type_->setCurrentIndex(v.ProxyType);
    // The validator belongs to the field and is destroyed with it; it limits typing to 0 to 65535
    // but can still leave the text empty.
    port_->setValidator(new QIntValidator(0, 65535, port_));
    pass_->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Pro&xy Type:"), type_);
    form->addRow(QStringLiteral("&Host:"), host_);
    form->addRow(QStringLiteral("&Port:"), port_);
    form->addRow(QStringLiteral("&Username:"), user_);
    form->addRow(QStringLiteral("Pass&word:"), pass_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

TProxySettings TProxyDialog::values() const
{
    TProxySettings v;
    // currentIndex() is -1 when nothing is selected; clamping to 0 keeps the cast from turning -1
    // into 255.
    v.ProxyType = quint8(qMax(0, type_->currentIndex()));
    v.ProxyHost = host_->text().trimmed();
    v.PortText = port_->text();
    v.ProxyPort = ParseSettingInteger(v.PortText, 21);
    v.ProxyUser = user_->text();
    v.ProxyPass = pass_->text();
    return v;
}
