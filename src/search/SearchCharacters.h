// Per-encoding byte tables and character tests shared by the search engines.
#pragma once

#include "editor/CharacterSet.h"

#include <QByteArrayView>

#include <vector>

// What the engines ask of an encoding on every byte, precomputed. In a single-byte
// document the tables answer for every byte. In a UTF-8 document they answer for ASCII
// bytes only; a byte of 0x80 or more starts or continues a multi-byte character, and the
// character tests below decode it.
//
// A word character is a letter or digit of the encoding, or "_".
//
// Ignoring case, two characters are equal when their simple case foldings are (Unicode's
// CaseFolding, as QChar::toCaseFolded gives it). This is one equivalence, so it is
// symmetric even where upper and lower case are not: "k", "K" and the Kelvin sign are
// one class, as are "σ", "ς" and "Σ", "µ", "μ" and "Μ", "Ǆ", "ǅ" and "ǆ"; "ı" is a class
// of its own. The forms of a character are the members of its class. Here a "unit" is a
// code point in a UTF-8 document and a byte in a single-byte one, whose classes hold only
// the bytes of its code page.
//
// Instances are immutable and live as long as the program; of() shares one per encoding.
class SearchCharacters {
public:
    static constexpr int MaxForms = 8;

    static const SearchCharacters& of(const CharacterSet& characterSet);

    const CharacterSet& characterSet() const { return set_; }
    bool isUtf8() const { return utf8_; }

    // Byte tables (see above for what they mean in a UTF-8 document).
    // The fold of each byte: equal entries are equal ignoring case. Single-byte: the
    // smallest byte of its class; UTF-8: ASCII letters lowered, every other byte itself.
    const unsigned char* foldTable() const { return fold_; }
    // For finders that accept one other form per byte: the other member when a byte's
    // class is exactly two bytes (ASCII letters in UTF-8 included), else the byte itself.
    const unsigned char* alternativeTable() const { return alternative_; }
    const unsigned char* lowerTable() const { return lower_; }
    bool isWordByte(unsigned char b) const { return word_[b]; }
    // UTF-8: an ASCII letter with a form outside ASCII ("k" and the Kelvin sign, "s" and
    // "ſ"), so its matches are not always one byte. Always false in a single-byte document.
    bool hasWideForms(unsigned char b) const { return wide_[b]; }
    // Single-byte: whether every form of every byte fits alternativeTable().
    bool isNarrow(unsigned char b) const { return narrow_[b]; }

    char32_t fold(char32_t unit) const;
    // The forms of a unit, itself first; returns how many (at most MaxForms).
    int forms(char32_t unit, char32_t* out) const;
    // Every unit with another form, ascending: what a range must be checked against.
    const std::vector<char32_t>& unitsWithForms() const { return cased_; }

    char32_t lower(char32_t codePoint) const;
    bool isWordCharacter(char32_t codePoint) const;

    // The word class of the character that starts at i, and of the one that ends just
    // before i; a position outside the text counts as a non-word character.
    bool isWordAt(QByteArrayView text, qsizetype i) const;
    bool isWordBefore(QByteArrayView text, qsizetype i) const;

private:
    explicit SearchCharacters(const CharacterSet& set);

    const CharacterSet& set_;
    bool utf8_;
    unsigned char fold_[256];
    unsigned char alternative_[256];
    unsigned char lower_[256];
    bool word_[256];
    bool wide_[256] = {};
    bool narrow_[256] = {};
    std::vector<char32_t> cased_;
};
