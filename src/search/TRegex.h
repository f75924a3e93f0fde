// A regular expression: its compiler, its matcher and its replacement templates.
#pragma once

#include "editor/CharacterSet.h"
#include "search/ERegex.h"
#include "search/RegexMatcher.h"
#include "search/RegexProgram.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

class SearchCharacters;

// Compiles an expression into a compact program once per expression, modifiers and
// encoding, and matches it against byte strings in the given encoding (UTF-8 unless
// told otherwise). Positions are 1-based byte positions.
//
// The dialect: alternatives "|"; groups "(...)" numbered 1..14 by their opening
// bracket; "(?#...)" comments; "(?imsxgr-imsxgr)" modifiers for the rest of the
// enclosing group; "." "^" "$"; classes "[...]" and "[^...]" with ranges and the sets
// \d \s \w \D \S \W; quantifiers * + ? {n} {n,} {n,m}, each non-greedy with a following
// "?"; back-references \1..\9; \A \Z \b \B; \a \e \f \n \r \t \xhh \x{h...}; any other
// escaped character stands for itself. See the modifier numbers below for their effects.
// \d is the ASCII digits and \s the characters " \t\n\r\f"; \w is letters and digits of
// the encoding and "_". Ignoring case, characters compare by their simple case folding,
// the same for literals, classes, ranges and back-references. A group repeated with a
// count ({n,m}) or lazily ("*?", "+?", "??", and every quantifier without g) keeps a
// counter while it runs; such groups nest at most 10 deep, and a match that goes deeper
// raises error 1014.
//
// Every error raises ERegex. After a compile error the program is discarded, so the next
// match compiles again and raises the same error. A search that backtracks too much for
// its line (too many steps, or a fifth of a second of processor time) raises error 1016.
class TRegex {
public:
    // Modifier numbers. Defaults: i off, r on, s on, g on, m off, x off.
    enum Modifier {
        ModifierI = 1,   // letters, classes and back-references ignore case
        ModifierR = 2,   // the ranges а-я, А-Я and А-я also hold ё and Ё
        ModifierS = 3,   // "." matches line breaks too
        ModifierG = 4,   // quantifiers are greedy unless followed by "?"; off: all are lazy
        ModifierM = 5,   // "^" and "$" also match at line breaks inside the input
        ModifierX = 6,   // blanks are ignored and "#" starts a comment to the end of the line
    };
    static constexpr int MaxGroups = RegexNode::MaxGroups;

    explicit TRegex(const CharacterSet& characterSet = CharacterSet::utf8());
    explicit TRegex(QByteArrayView expression, const CharacterSet& characterSet = CharacterSet::utf8());
    TRegex(const TRegex&) = delete;
    TRegex& operator=(const TRegex&) = delete;

    QByteArray Expression() const { return expression_; }
    void SetExpression(QByteArrayView expression);

    // By number 1..6; another number raises error 1013.
    bool Modifier(int number) const;
    void SetModifier(int number, bool on);
    // The whole set as bits: i = bit 0, r = 1, s = 2, g = 3, m = 4, x = 5.
    quint8 Modifiers() const { return modifiers_; }
    void SetModifiers(quint8 modifiers) { modifiers_ = modifiers & 0x3F; }
    // Walks a modifier string such as "i-g" over a set; false for an unknown character
    // (the set is then unchanged).
    static bool ApplyModifierString(QByteArrayView text, quint8& modifiers);

    // A two-character line break that counts as one for ^, $ and "." (CR LF by default);
    // it must be empty or two different characters (error 128).
    QByteArray LinePairedSeparator() const { return pairedSeparator_; }
    void SetLinePairedSeparator(QByteArrayView separator);

    const CharacterSet& characterSet() const;
    void SetCharacterSet(const CharacterSet& characterSet);

    // Compiles now (a match compiles when it needs to anyway).
    void Compile();

    // Stores the text as the input and matches from its start.
    bool Exec(QByteArrayView input);
    // Matches the stored input from a 1-based offset; past the end + 1 gives false.
    bool ExecPos(int offset = 1);
    // Continues after the previous match: from its end, or one character further when
    // it was empty. Raises 1007 when the previous search found nothing.
    bool ExecNext();
    // Where in text, from `from` on, a match may lie: the next occurrence of a literal
    // that every match contains, or `from` itself when there is none to look for (or it
    // cannot be relied on there); -1 when no match can lie there. For skipping the lines of
    // a large text that cannot match before running the matcher on each; compiles first.
    qsizetype NextCandidate(QByteArrayView text, qsizetype from);

    // The stored input; raises 1008 when there is none.
    QByteArrayView InputString() const;

    // Groups of the expression (0 before it has compiled).
    int GroupCount() const { return program_.groupCount; }
    // 1-based start and byte length of the whole match (0) or a group; -1 when the
    // number is outside 0..14, there is no input, or the group did not take part.
    int GroupStart(int group) const;
    int GroupLength(int group) const;
    QByteArray Group(int group) const;

    // The template with "$n", "${n}", "$&" and "${&}" replaced by groups of the last match
    // (nothing for a group above 14 or not matched), "\c" by c, everything else as it is.
    QByteArray ExpandTemplate(QByteArrayView templ) const;
    // The same against explicit groups: spans holds (start, end) byte offsets into
    // subject for groups 0..count-1, -1 for a group not matched.
    static QByteArray ExpandTemplate(QByteArrayView templ, QByteArrayView subject, const int* spans, int count);
    // Every match in text replaced by the expanded template (or the template as it is).
    QByteArray ReplaceMatches(QByteArrayView text, QByteArrayView templ, bool useSubstitution);

    static QString ErrorMessage(int code) { return ERegex::MessageText(code); }

private:
    void invalidate() { program_ = RegexProgram(); matched_ = false; }
    QByteArrayView input() const { return QByteArrayView(input_.get(), inputSize_); }
    void compileIfNeeded()
    {
        if (!program_.isCompiled() || program_.modifiers != modifiers_)
            Compile();
    }

    const SearchCharacters* chars_;
    QByteArray expression_;
    quint8 modifiers_;
    QByteArray pairedSeparator_ = "\r\n";
    RegexProgram program_;
    RegexMatcher matcher_;
    std::unique_ptr<char[]> input_;  // the input; its buffer only grows
    qsizetype inputSize_ = 0;
    qsizetype inputCapacity_ = 0;
    bool hasInput_ = false;
    bool matched_ = false;
};
