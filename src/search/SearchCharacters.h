// Per-encoding byte tables and character tests shared by the search engines.
#pragma once

#include "editor/CharacterSet.h"

#include <QByteArrayView>

// What the engines ask of an encoding on every byte, precomputed. In a single-byte
// document the tables answer for every byte. In a UTF-8 document they answer for ASCII
// bytes only; a byte of 0x80 or more starts or continues a multi-byte character, and the
// character tests below decode it.
//
// A word character is a letter or digit of the encoding, or "_". The case inversion of
// a character is its upper-case form, or its lower-case form when it is upper case
// already; a character without case is its own inversion.
//
// Instances are immutable and live as long as the program; of() shares one per encoding.
class SearchCharacters {
public:
    static const SearchCharacters& of(const CharacterSet& characterSet);

    const CharacterSet& characterSet() const { return set_; }
    bool isUtf8() const { return utf8_; }

    // Byte tables (see above for what they mean in a UTF-8 document).
    const unsigned char* inversionTable() const { return inversion_; }
    const unsigned char* lowerTable() const { return lower_; }
    bool isWordByte(unsigned char b) const { return word_[b]; }

    char32_t inversion(char32_t codePoint) const;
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
    unsigned char inversion_[256];
    unsigned char lower_[256];
    bool word_[256];
};
