// Auto-correction: typed words replaced from a list of pairs.
#pragma once

#include <QList>
#include <QString>

class SettingsFile;

struct AutoCorrectSwitches {
    bool enabled = false;
    bool onMouseDown = false;
    bool beep = true;
    bool ignoreCase = false;
    bool maintainCase = true;

    // Section "AutoCorrect", keys "AutocorrectEnable", ... with their defaults.
    static AutoCorrectSwitches read(const SettingsFile& settings);
    void write(SettingsFile& settings) const;
};

class AutoCorrectList {
public:
    struct Pair {
        QString original;
        QString correction;
    };

    // Section "AutoCorrList": "Count", then "Original<i>" and "Correction<i>". An entry
    // whose original is empty is skipped: an empty word can never be typed.
    void load(const SettingsFile& settings);
    // Replaces the whole section.
    void save(SettingsFile& settings) const;

    const QList<Pair>& pairs() const { return pairs_; }
    // False (and nothing added) for an empty original.
    bool add(const QString& original, const QString& correction);
    void removeAt(int index);
    void clear() { pairs_.clear(); }

    // The correction for a typed word, or an empty text when none applies. With
    // ignoreCase the original matches in any case; with maintainCase the correction takes
    // the typed word's case (all capitals, or a capital first letter).
    QString correctionFor(const QString& word, const AutoCorrectSwitches& switches) const;

private:
    QList<Pair> pairs_;
};
