// The options dialog's "General" page: tab colours, date/time format, back-up and other switches.
#pragma once

#include "options/OptionValues.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TGeneralOptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit TGeneralOptionsPage(QWidget* parent = nullptr);

    void load(const GeneralOptionValues& values);
    GeneralOptionValues values() const;

    QLineEdit* dateTimeFormat() const { return format_; }
    QLabel* dateTimePreview() const { return preview_; }
    QSpinBox* backUpSeconds() const { return every_; }
    QCheckBox* backUpActive() const { return backUpActive_; }
    QCheckBox* newOnStart() const { return newOnStart_; }

private:
    // A swatch that opens the colour dialog when clicked.
    QPushButton* tabSwatch(int index);
    void showSwatch(int index);

    TColorRef tabColors_[4] = {};
    QPushButton* swatches_[4] = {};
    QLineEdit* format_;
    QLabel* preview_;
    QCheckBox* backUpActive_;
    QSpinBox* every_;
    QCheckBox* maxHTML_;
    QCheckBox* selTagText_;
    QCheckBox* newOnStart_;
    QCheckBox* editMaximized_;
};
