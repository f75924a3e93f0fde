// The spell checker's settings (section "Spell") and its option set.
#pragma once

#include "highlight/ColorRef.h"

#include <QString>
#include <QStringList>

class SettingsFile;

// The option bits of the spell checker, in their stored order.
enum SpellCheckOption : int {
    sscoAutoSpellCheck = 1 << 0,
    sscoGoUp = 1 << 1,
    sscoHideCursor = 1 << 2,
    sscoHourGlass = 1 << 3,
    sscoIgnoreSingleChars = 1 << 4,
    sscoIgnoreWordsWithNumbers = 1 << 5,
    sscoMaintainCase = 1 << 6,
    sscoSelectWord = 1 << 7,
    sscoStartFromCursor = 1 << 8,
    sscoSuggestWords = 1 << 9,
    sscoTrimApostrophes = 1 << 10,
};
using TSpellCheckOptions = int;

struct SpellSettings {
    QString dictionary;            // the .dic file; its .aff lies beside it
    bool fromCursor = false;
    bool ignoreSingleChars = true;
    bool ignoreWordsWithNumbers = true;
    int soundExLength = 5;         // kept for the settings page; suggestions do not use it
    TColorRef penColor = 255;      // red
    bool autoCheck = false;

    // Reads section "Spell" with the checker's own defaults.
    static SpellSettings read(const SettingsFile& settings);
    void write(SettingsFile& settings) const;
    // The option set the settings give (without sscoAutoSpellCheck).
    TSpellCheckOptions options() const;
};

// The program's own dictionary: spell/english.dic in the program folder.
QString DefaultDictionaryPath();
// The .aff file that belongs to a .dic file.
QString AffixFileFor(const QString& dictionary);
// Every dictionary that can be picked: the program's own spell/ folder, then the system's
// /usr/share/hunspell (and /usr/share/myspell), each a .dic with its .aff beside it.
// folders replaces that list of places (tests).
QStringList AvailableDictionaries(const QStringList& folders = {});
// The personal word list in the settings folder, where added words are kept.
QString PersonalWordListPath();
