// The "Command line" dialog: an editable box with the recent command lines.
#pragma once

#include <QDialog>

class QComboBox;

// Enter in the box acts as OK. The caller fills the history and keeps it.
class TExecForm : public QDialog {
    Q_OBJECT
public:
    explicit TExecForm(QWidget* parent = nullptr);

    // Lists the commands, newest first, and shows the first one.
    void setHistory(const QStringList& history);
    QString command() const;
    QComboBox* box() const { return box_; }

private:
    QComboBox* box_;
};
