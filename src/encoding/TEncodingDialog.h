// "Encoding": the dialog that asks which of the nine code tables to convert from and to.
#pragma once

#include <QDialog>

class QComboBox;

// Both lists hold the Encoding dialog's names in index order and start on index 0.
class TEncodingDialog : public QDialog {
    Q_OBJECT
public:
    explicit TEncodingDialog(QWidget* parent = nullptr);

    int fromIndex() const;
    int toIndex() const;
    QComboBox* fromList() const { return from_; }
    QComboBox* toList() const { return to_; }

private:
    QComboBox* from_;
    QComboBox* to_;
};
