// A word list to check words against: a dictionary pair, the user's own words and the
// words ignored for this run.
#pragma once

#include "core/NorvelError.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

// Raised when a dictionary cannot be used; the message is for the user.
class ESpellError : public ENorvelError {
public:
    using ENorvelError::ENorvelError;
};

class SpellDictionary {
public:
    SpellDictionary();
    ~SpellDictionary();
    SpellDictionary(const SpellDictionary&) = delete;
    SpellDictionary& operator=(const SpellDictionary&) = delete;

    // Loads dictionary (a .dic file with its .aff beside it) and the user's words from
    // personalList, unless that pair is loaded already: paths compare exactly. A missing
    // .dic or .aff raises ESpellError("Dictonary is not exists!") and keeps what was loaded.
    void load(const QString& dictionary, const QString& personalList);
    void clear();
    bool isLoaded() const { return bool(engine_); }
    const QString& path() const { return path_; }
    // How many times a dictionary was read (a load of the pair already loaded does not count).
    int loads() const { return loads_; }

    // Whether the word is known: in the dictionary, the user's words or the ignored words.
    // A word the dictionary's encoding cannot hold counts as known (it cannot be judged).
    bool check(const QString& word) const;
    QStringList suggest(const QString& word) const;
    // Adds a word to the user's list and writes the list at once (atomically).
    void addWord(const QString& word);
    // Ignores a word until the program ends.
    void ignoreAll(const QString& word) { ignored_.insert(word); }

private:
    // The word in the dictionary's encoding; empty when it cannot be encoded.
    std::string encode(const QString& word) const;
    QString decode(const std::string& bytes) const;

    std::unique_ptr<Hunspell> engine_;
    QString path_;
    QString personalList_;
    QByteArray encoding_;
    QStringList personal_;
    QSet<QString> ignored_;
    mutable QHash<QString, bool> known_;   // answers so far: checking the same word again is a lookup
    int loads_ = 0;
};
