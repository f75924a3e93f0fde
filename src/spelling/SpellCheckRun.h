// One spell check of a document: walks its checkable words and asks about each unknown one.
#pragma once

#include "spelling/SpellSettings.h"

#include <QString>
#include <QStringList>

#include <functional>

class SpellDictionary;
class TCustomEditor;

// What the user answers for one unknown word.
struct SpellAnswer {
    enum Action { Close = -1, Ignore = 0, IgnoreAll = 1, Change = 2, Add = 3 };
    Action action = Close;
    QString replacement;   // for Change
};

// Walks the words from the top of the document, or from the start of the word at the
// caret with sscoStartFromCursor, to its end. Each unknown word is selected (so the user
// sees it) and handed to the query with its suggestions; a change replaces the word as
// one undo step (with sscoMaintainCase an all-capital or capitalized word passes its case
// on to the replacement) and the walk goes on after the replacement. A read-only
// document is walked but never changed. Returns the number of words changed.
int RunSpellCheck(TCustomEditor& editor, SpellDictionary& dictionary, TSpellCheckOptions options,
                  const std::function<SpellAnswer(const QString& word, const QStringList& suggestions)>& query);

// The replacement with the case of the original: all capitals stay all capitals, a
// capital first letter stays a capital first letter; anything else as given.
QString KeepCase(const QString& original, const QString& replacement);
