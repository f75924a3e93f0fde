// Grapheme clusters: the characters a reader sees in a line of a document.
#pragma once

#include <QByteArrayView>
#include <QVarLengthArray>

class CharacterSet;

// A letter with its combining marks, an emoji with its skin tone or the emoji joined to
// it, a pair of regional indicators (a flag), a Hangul syllable spelt in jamo: each is one
// cluster, which the caret steps over whole, deletion removes whole and the screen shows
// as one unit. Every ASCII byte and every invalid byte of a UTF-8 document starts a
// cluster of its own; in a single-byte document every byte is a cluster. Positions are
// byte offsets into the line, never inside a character.
//
// Boundaries come from QTextBoundaryFinder, run on one stretch of text at a time: the
// text between two places where a cluster is bound to begin (an ASCII or invalid byte, or
// a character that never continues a cluster, such as a letter, an ideograph or a
// punctuation mark, unless a joiner comes before it). A look-up therefore reads only a
// few characters around its position, however long the line is. A stretch is cut after
// MaxStretchBytes, which only contrived text reaches (hundreds of stacked marks, a long
// row of flags).
class GraphemeClusters {
public:
    static constexpr qsizetype MaxStretchBytes = 512;

    struct Cluster {
        qsizetype start = 0;   // first byte
        int length = 1;        // bytes
        int cells = 1;         // screen cells: 2 for a wide character or an emoji sequence, else 1
    };

    // The cluster that contains byte i; a one-byte cluster at i outside the line.
    static Cluster at(const CharacterSet& cs, QByteArrayView line, qsizetype i);
    // The cluster that begins at byte i, which must be the start of a cluster: quicker
    // than at() for walks that go from one cluster to the next.
    static Cluster startingAt(const CharacterSet& cs, QByteArrayView line, qsizetype i);
    // The first byte of the cluster containing byte i (i itself outside the line).
    static qsizetype start(const CharacterSet& cs, QByteArrayView line, qsizetype i);
    // The start of the cluster after the one containing byte i (i + 1 outside the line).
    static qsizetype next(const CharacterSet& cs, QByteArrayView line, qsizetype i);
    // The start of the cluster before position i (i - 1 beyond the line's end).
    static qsizetype previous(const CharacterSet& cs, QByteArrayView line, qsizetype i);
    // The screen cells of the code points of one cluster.
    static int cellsOf(const char32_t* codePoints, qsizetype count);

    // The clusters of a line in order, from the cluster that contains `from`.
    class Walker {
    public:
        Walker(const CharacterSet& cs, QByteArrayView line, qsizetype from = 0);
        bool atEnd() const { return current_.start >= line_.size(); }
        const Cluster& current() const { return current_; }
        void advance();

    private:
        void loadStretch(qsizetype at);

        const CharacterSet& cs_;
        QByteArrayView line_;
        bool utf8_;
        Cluster current_;
        QVarLengthArray<Cluster, 16> stretch_;   // the clusters of the stretch being walked
        qsizetype index_ = 0;
    };
};
