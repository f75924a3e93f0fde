// "Proxy settings": the proxy values every FTP call carries.
#pragma once

#include "ftp/TProxySettings.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

class TProxyDialog : public QDialog {
    Q_OBJECT
public:
    TProxyDialog(QWidget* parent, const TProxySettings& values);
    TProxySettings values() const;

private:
    QComboBox* type_;
    QLineEdit* host_;
    QLineEdit* port_;
    QLineEdit* user_;
    QLineEdit* pass_;
};
