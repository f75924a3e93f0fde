// The completion list: words the user keeps in "lcomplete.dat" to complete while typing.
#pragma once

#include <QString>
#include <QStringList>

class CompletionList {
public:
    // One entry per line (blank lines skipped); a missing file is an empty list.
    void load(const QString& path);
    // One entry per line, replacing the file atomically.
    void save(const QString& path) const;

    const QStringList& words() const { return words_; }
    void setWords(const QStringList& words) { words_ = words; }

    // The entries that begin with prefix, without regard to case, in list order; every
    // entry for an empty prefix.
    QStringList matching(const QString& prefix) const;

    // The characters that end the word being completed.
    static bool isEndOfToken(QChar c);

private:
    QStringList words_;
};

// "lcomplete.dat" in the settings folder.
QString CompletionListPath();
