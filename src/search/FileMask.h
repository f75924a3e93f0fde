// A file name mask such as "*.txt" or "report?.*".
#pragma once

#include <QString>
#include <QStringView>

// "*" stands for any run of characters, "?" for one character; everything else for
// itself, compared without case. "*.*" and "*" take every name, with a dot or not.
class FileMask {
public:
    explicit FileMask(const QString& mask);

    const QString& text() const { return text_; }
    bool matchesEverything() const { return everything_; }
    bool matches(const QString& name) const { return matchesFolded(name.toCaseFolded()); }
    // For testing one name against several masks: the name folded once (toCaseFolded).
    bool matchesFolded(QStringView foldedName) const;

private:
    QString text_;
    QString folded_;
    bool everything_;
};
