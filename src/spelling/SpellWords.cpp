/*
 * Finds the words a spell check should look at in one line of an editor. CheckableRanges asks the
 * highlighter which byte ranges hold comments, text, strings or documentation, and gives the whole
 * line when there is no highlighter. FindSpellWords splits each range into words, using the
 * editor's character set to decode characters. CheckableWords chains the two and returns the words
 * in line order.
 */
#include "spelling/SpellWords.h"

#include "editor/CharacterSet.h"
#include "editor/TCustomEditor.h"
#include "highlight/TCustomHighlighter.h"
#include "highlight/THighlighterAttributes.h"

namespace {

bool isApostrophe(char32_t c)
{
    // 0xB4 is the acute accent and 0x2019 the right single quotation mark.
    return c == u'\'' || c == u'`' || c == 0xB4 || c == 0x2019;
}

bool isMark(char32_t c)
{
    // Combining marks are allowed inside a word, so a letter written with a separate accent stays
    // in one word.
    const QChar::Category cat = QChar::category(c);
    return cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing;
}

bool isCheckedAttribute(const THighlighterAttributes* a)
{
    if (!a) return false;
    const QString& name = a->name();
    // Attribute names are matched by whole name, ignoring case. Any other attribute, or none,
    // means the token is not checked.
    for (const char* checked : {"Comment", "Text", "String", "Documentation"})
        if (name.compare(QLatin1String(checked), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::vector<SpellWord> FindSpellWords(QByteArrayView line, qsizetype from, qsizetype to, const CharacterSet& charset,
                                      TSpellCheckOptions options)
{
    std::vector<SpellWord> words;
    // The range is clamped to the line, so too large an end or a negative start is harmless.
    to = qMin(to, line.size());
    qsizetype i = qMax<qsizetype>(from, 0);
    while (i < to) {
        int length = 1;
        // length receives the number of bytes the character took, which may be more than one in
        // multi-byte encodings.
        char32_t c = charset.decode(line, i, &length);
        // A word can begin only at a letter, digit or underscore. An apostrophe or mark on its own
        // is stepped over.
        const bool isWordChar = charset.isLetterOrDigit(c) || c == u'_';
        if (!isWordChar) {
            i += length;
            continue;
        }
        // One run of word characters, apostrophes and marks.
        const qsizetype start = i;
        qsizetype end = i;
        bool letters = false, digits = false, underscore = false;
        QString text;
        while (i < to) {
            // The loop runs through letters, digits, underscores, apostrophes and marks. letters,
            // digits and underscore record what kinds were seen, for the filters below.
            c = charset.decode(line, i, &length);
            if (charset.isLetter(c)) letters = true;
            else if (charset.isLetterOrDigit(c)) digits = true;
            else if (c == u'_') underscore = true;
            else if (!isApostrophe(c) && !isMark(c)) break;
            text += QString::fromUcs4(&c, 1);
            i += length;
            end = i;
        }
        // Apostrophes at either end are quotes, not part of the word.
        qsizetype wordStart = start, wordEnd = end;
        while (!text.isEmpty() && isApostrophe(text.front().unicode())) {
            wordStart += charset.charLength(line, wordStart);
            text.remove(0, 1);
        }
        while (!text.isEmpty() && isApostrophe(text.back().unicode())) {
            // Trailing apostrophes are cut by whole characters, so "dogs'" gives the word "dogs"
            // and its byte length drops by the apostrophe's size. An inner one, as in "don't",
            // stays.
            wordEnd = charset.prevChar(line, wordEnd);
            text.chop(1);
        }
        // Skips runs with no letter, such as "1984", and any run with an underscore, such as
        // "my_var".
        if (!letters || underscore || text.isEmpty())
            continue;
        if ((options & sscoIgnoreWordsWithNumbers) && digits)
            continue;
        // Counts code points, not bytes. A letter followed by a combining mark counts as two and
        // is kept.
        if ((options & sscoIgnoreSingleChars) && text.toUcs4().size() == 1)
            continue;
        words.push_back({wordStart, wordEnd - wordStart, text});
    }
    return words;
}

std::vector<SpellRange> CheckableRanges(const TCustomEditor& editor, int lineIndex)
{
    const TEditorStringList& lines = editor.Lines();
    const QByteArrayView line = lines.LineView(lineIndex);
    TCustomHighlighter* h = editor.Highlighter();
    // With no highlighter, the whole line is one checkable range.
    if (!h)
        return {{0, line.size()}};
    // The state the line starts in; a line not scanned yet is scanned from the nearest
    // line before it whose state is known.
    int first = lineIndex;
    while (first > 0 && lines.LineRange(first - 1) == NoRange) --first;
    if (first == 0) h->ClearScanState();
    else h->RestoreScanState(lines.LineRange(first - 1));
    for (int i = first; i < lineIndex; ++i) {
        const QByteArray text = lines.Get(i);
        h->BeginLine(text, i);
        h->SkipToLineEnd();
        // The state at the end of each line is restored before the next BeginLine, so each line
        // starts where the previous one ended.
        const TScanState state = h->ScanState();
        h->RestoreScanState(state);
    }
    std::vector<SpellRange> ranges;
    // Copying the line keeps the bytes alive for as long as the highlighter holds a view of them.
    const QByteArray text = line.toByteArray();   // the highlighter keeps a view while it scans
    for (h->BeginLine(text, lineIndex); !h->AtLineEnd(); h->Advance()) {
        if (!isCheckedAttribute(h->TokenAttribute()))
            continue;
        const qsizetype start = h->TokenStart();
        const qsizetype end = start + h->TokenText().size();
        // Adjacent checked tokens are merged, for example [0,5) and [5,9) into [0,9). This lets a
        // word that spans two tokens be found whole.
        if (!ranges.empty() && ranges.back().end == start) ranges.back().end = end;
        else ranges.push_back({start, end});
    }
    return ranges;
}

std::vector<SpellWord> CheckableWords(const TCustomEditor& editor, int lineIndex, TSpellCheckOptions options)
{
    const QByteArrayView line = editor.Lines().LineView(lineIndex);
    std::vector<SpellWord> words;
    for (const SpellRange& r : CheckableRanges(editor, lineIndex)) {
        std::vector<SpellWord> found = FindSpellWords(line, r.start, r.end, editor.Charset(), options);
        // Ranges come in line order, so the words end up sorted by start byte.
        words.insert(words.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    }
    return words;
}
