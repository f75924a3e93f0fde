// Finding the words a spell check looks at in a line of a document.
#pragma once

#include "spelling/SpellSettings.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

class CharacterSet;
class TCustomEditor;

struct SpellWord {
    qsizetype start = 0;    // byte offset in the line
    qsizetype length = 0;   // bytes
    QString text;
};

// The bytes [start, end) of a line whose words are checked.
struct SpellRange {
    qsizetype start = 0;
    qsizetype end = 0;
};

// The words of bytes [from, to) of a line: runs of letters (of any script: Unicode
// letter classes in UTF-8, the code page's table otherwise), digits and combining marks,
// with apostrophes (', `, the acute accent and the right single quote) allowed between
// letters and trimmed at the ends. Left out: words holding "_" (identifiers), numbers,
// single characters with sscoIgnoreSingleChars, words with digits with
// sscoIgnoreWordsWithNumbers.
std::vector<SpellWord> FindSpellWords(QByteArrayView line, qsizetype from, qsizetype to, const CharacterSet& charset,
                                      TSpellCheckOptions options);

// The parts of a 0-based line that a check looks at: with a highlighter, the tokens whose
// attribute is a comment, text, string or documentation; without one, the whole line.
std::vector<SpellRange> CheckableRanges(const TCustomEditor& editor, int lineIndex);

// The words of a 0-based line that a check looks at.
std::vector<SpellWord> CheckableWords(const TCustomEditor& editor, int lineIndex, TSpellCheckOptions options);
