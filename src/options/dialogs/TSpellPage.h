// The options dialog's "Spell Check" page: the dictionary and the checker's switches.
#pragma once

#include "spelling/SpellSettings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QSpinBox;
class TColorPicker;
class UserDialogs;

class TSpellPage : public QWidget {
    Q_OBJECT
public:
    TSpellPage(UserDialogs& dialogs, QWidget* parent = nullptr);

    // The page shows "IgnoreSingleChars" and "IgnoreWordsNum" unchecked when they are not
    // stored (the checker itself assumes them on), so "OK" stores what was shown.
    static SpellSettings read(const SettingsFile& settings);
    void load(const SpellSettings& settings);
    SpellSettings values() const;

    QComboBox* dictionary() const { return dictionary_; }
    QSpinBox* hashLength() const { return hashLength_; }
    // "...": a dictionary file from the open dialog.
    void chooseDictionary();

private:
    UserDialogs& dialogs_;
    QComboBox* dictionary_;
    QCheckBox* autoCheck_;
    QCheckBox* fromCursor_;
    QCheckBox* ignoreSingleChars_;
    QCheckBox* ignoreWordsNum_;
    QSpinBox* hashLength_;
    TColorPicker* penColor_;
};
