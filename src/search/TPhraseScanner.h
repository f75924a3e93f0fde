// Looks for a phrase or a regular expression in a file, line by line, reading it once.
#pragma once

#include "search/TRegex.h"
#include "search/TSearchCriteria.h"

#include <QByteArray>

#include <atomic>
#include <vector>

class RegularFileReader;

// One line that holds a match. Lines end at CR LF, CR or LF, as in the editor.
struct TFoundLine {
    qint64 Line = 0;        // 1-based
    int Column = 0;         // the first match's 0-based byte offset in the line
    int Length = 0;         // its length in bytes
    QByteArray Text;        // the line, or the part of it around the match when it is long
    int TextStart = 0;      // the byte offset in the line where Text starts
};

// The content test of a find in files. The phrase is a literal (every character stands for
// itself) or, when asked, a regular expression of TRegex's dialect; each line is matched
// on its own, so a match never spans a line break. Files are taken as UTF-8: ignoring case
// folds whole characters (Unicode simple case folding), and a whole word may touch no
// letter or digit of any script (so "caf" is no word in "café"; "_" is a delimiter).
//
// The file is read once, sequentially, in blocks of BlockSize bytes; a line that crosses
// a block boundary is completed from the next block before it is matched, so matches
// across the boundary are found. A line longer than MaxLineLength is matched in pieces
// of that length (a match across two pieces is missed). A file with a NUL byte in its
// first block is binary: skipped unless the criteria ask for binary files. A line that
// is too complex for the regular expression (error 1016) counts as not matching.
//
// Not thread-safe: each thread that scans needs its own scanner.
class TPhraseScanner {
public:
    static constexpr qint64 BlockSize = 61440;
    static constexpr qint64 MaxLineLength = 16 << 20;
    // Lines kept per file; the others are only counted.
    static constexpr int MaxLinesKept = 1000;

    enum class Outcome { Found, NotFound, Binary, Aborted };

    struct Result {
        Outcome outcome = Outcome::NotFound;
        std::vector<TFoundLine> lines;   // at most MaxLinesKept
        qint64 matchingLines = 0;        // all of them
        qint64 bytesRead = 0;
    };

    // Throws ERegex when the phrase is a regular expression that does not compile.
    explicit TPhraseScanner(const TContentCriteria& criteria);

    // Reads the whole file unless aborted (checked before every block) or, when
    // firstOnly is set, until the first matching line. Throws EFileError on a read error.
    Result ScanPhrase(RegularFileReader& file, const std::atomic<bool>* aborted = nullptr, bool firstOnly = false);
    // The same over text in memory (a file's whole content).
    Result ScanText(QByteArrayView text, bool firstOnly = false);

    // The phrase as a regular expression that matches it literally.
    static QByteArray EscapePhrase(QByteArrayView phrase);

private:
    // Matches the complete lines of chunk (which ends after a line break, or at the end
    // of the file), whose first line is line `line`; returns the number of the line after
    // the chunk (not counted for the last chunk of a file).
    qint64 scanChunk(QByteArrayView chunk, qint64 line, Result& result, bool firstOnly, bool last);
    // A line the matcher finds too complex (error 1016) counts as not matching.
    bool firstMatchInLine(QByteArrayView line, int* column, int* length);
    bool firstMatch(QByteArrayView line, int* column, int* length);
    bool isWholeWord(QByteArrayView line, int start, int end) const;

    TRegex regex_;
    bool wholeWord_;
    bool searchBinary_;
    std::vector<char> buffer_;
};
