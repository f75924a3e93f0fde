/*
 * Provides the case-keeping rule for replacements and the spell-check walk. The walk goes line by
 * line through an editor's checkable words, asks the query callback about each word the dictionary
 * does not accept, and applies the answer to the dictionary or to the text.
 */
#include "spelling/SpellCheckRun.h"

#include "editor/TCustomEditor.h"
#include "spelling/SpellDictionary.h"
#include "spelling/SpellWords.h"

QString KeepCase(const QString& original, const QString& replacement)
{
    if (original.isEmpty() || replacement.isEmpty())
        return replacement;
    // A text with no letters equals both its upper and lower case, so it does not count as all
    // capitals. A single capital falls through to the first-letter rule, so "HELLO"/"world" gives
    // "WORLD" but "A"/"an" gives "An".
    const bool allUpper = original == original.toUpper() && original != original.toLower();
    if (allUpper && original.size() > 1)
        return replacement.toUpper();
    if (original.front().isUpper() && !replacement.front().isUpper())
        return replacement.front().toUpper() + replacement.mid(1);
    return replacement;
}

int RunSpellCheck(TCustomEditor& editor, SpellDictionary& dictionary, TSpellCheckOptions options,
                  const std::function<SpellAnswer(const QString&, const QStringList&)>& query)
{
    int changes = 0;
    int line = 0;
    qsizetype from = 0;
    if (options & sscoStartFromCursor) {
        const TBufferCoord start = editor.WordStart(editor.CaretXY());
        // Editor coordinates are 1-based; the walk uses a 0-based line and character index.
        line = start.LineNumber - 1;
        from = start.CharIndex - 1;
    }
    for (; line < editor.LineCount(); ++line, from = 0) {
        // Words are found again after each change: a replacement moves what follows it.
        for (;;) {
            const std::vector<SpellWord> words = CheckableWords(editor, line, options);
            const SpellWord* unknown = nullptr;
            for (const SpellWord& w : words)
                if (w.start >= from && !dictionary.check(w.text)) {
                    unknown = &w;
                    break;
                }
            if (!unknown)
                break;
            const TBufferCoord begin(int(unknown->start) + 1, line + 1);
            const TBufferCoord end(int(unknown->start + unknown->length) + 1, line + 1);
            if (options & sscoSelectWord) {
                editor.PlaceCaretAndSelection(end, begin, end);
                editor.EnsureCursorPosVisibleEx(true);
            }
            const QStringList suggestions = (options & sscoSuggestWords) ? dictionary.suggest(unknown->text) : QStringList();
            const SpellAnswer answer = query(unknown->text, suggestions);
            qsizetype next = unknown->start + unknown->length;
            switch (answer.action) {
            case SpellAnswer::Close:
                return changes;
            case SpellAnswer::Ignore:
                break;
            case SpellAnswer::IgnoreAll:
                dictionary.ignoreAll(unknown->text);
                break;
            case SpellAnswer::Add:
                dictionary.addWord(unknown->text);
                break;
            case SpellAnswer::Change: {
                if (editor.ReadOnly())
                    break;
                const QString replacement =
                    (options & sscoMaintainCase) ? KeepCase(unknown->text, answer.replacement) : answer.replacement;
                QByteArray bytes;
                for (const char32_t c : replacement.toUcs4()) editor.Charset().appendEncoded(bytes, c);
                editor.PlaceCaretAndSelection(end, begin, end);
                editor.SetSelectedText(bytes);
                // The walk resumes after the inserted text: a 3-byte word at 4 replaced by 5
                // encoded bytes resumes at 9.
                next = unknown->start + bytes.size();
                ++changes;
                break;
            }
            }
            from = next;
        }
    }
    return changes;
}
