// Editor command codes and their names, used wherever commands are shown or stored.
#include "editor/EditorCommands.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace {

// Pairs a command code with its spelled-out name; commandNames holds one entry per named code, and
// every lookup in this file goes through that table.
struct CommandName {
    TEditorCommand command;
    const char* name;
};

// Sorted by code: the lookups below rely on it.
constexpr std::array commandNames{
    CommandName{ecNone, "ecNone"},
    CommandName{ecLeft, "ecLeft"},
    CommandName{ecRight, "ecRight"},
    CommandName{ecUp, "ecUp"},
    CommandName{ecDown, "ecDown"},
    CommandName{ecWordLeft, "ecWordLeft"},
    CommandName{ecWordRight, "ecWordRight"},
    CommandName{ecLineStart, "ecLineStart"},
    CommandName{ecLineEnd, "ecLineEnd"},
    CommandName{ecPageUp, "ecPageUp"},
    CommandName{ecPageDown, "ecPageDown"},
    CommandName{ecPageLeft, "ecPageLeft"},
    CommandName{ecPageRight, "ecPageRight"},
    CommandName{ecPageTop, "ecPageTop"},
    CommandName{ecPageBottom, "ecPageBottom"},
    CommandName{ecEditorTop, "ecEditorTop"},
    CommandName{ecEditorBottom, "ecEditorBottom"},
    CommandName{ecGotoXY, "ecGotoXY"},
    CommandName{ecSelLeft, "ecSelLeft"},
    CommandName{ecSelRight, "ecSelRight"},
    CommandName{ecSelUp, "ecSelUp"},
    CommandName{ecSelDown, "ecSelDown"},
    CommandName{ecSelWordLeft, "ecSelWordLeft"},
    CommandName{ecSelWordRight, "ecSelWordRight"},
    CommandName{ecSelLineStart, "ecSelLineStart"},
    CommandName{ecSelLineEnd, "ecSelLineEnd"},
    CommandName{ecSelPageUp, "ecSelPageUp"},
    CommandName{ecSelPageDown, "ecSelPageDown"},
    CommandName{ecSelPageLeft, "ecSelPageLeft"},
    CommandName{ecSelPageRight, "ecSelPageRight"},
    CommandName{ecSelPageTop, "ecSelPageTop"},
    CommandName{ecSelPageBottom, "ecSelPageBottom"},
    CommandName{ecSelEditorTop, "ecSelEditorTop"},
    CommandName{ecSelEditorBottom, "ecSelEditorBottom"},
    CommandName{ecSelGotoXY, "ecSelGotoXY"},
    CommandName{ecSelectAll, "ecSelectAll"},
    CommandName{ecCopy, "ecCopy"},
    CommandName{ecScrollUp, "ecScrollUp"},
    CommandName{ecScrollDown, "ecScrollDown"},
    CommandName{ecScrollLeft, "ecScrollLeft"},
    CommandName{ecScrollRight, "ecScrollRight"},
    CommandName{ecInsertMode, "ecInsertMode"},
    CommandName{ecOverwriteMode, "ecOverwriteMode"},
    CommandName{ecToggleMode, "ecToggleMode"},
    CommandName{ecNormalSelect, "ecNormalSelect"},
    CommandName{ecColumnSelect, "ecColumnSelect"},
    CommandName{ecLineSelect, "ecLineSelect"},
    CommandName{ecMatchBracket, "ecMatchBracket"},
    CommandName{ecCommentBlock, "ecCommentBlock"},
    CommandName{ecGotoMarker0, "ecGotoMarker0"},
    CommandName{ecGotoMarker1, "ecGotoMarker1"},
    CommandName{ecGotoMarker2, "ecGotoMarker2"},
    CommandName{ecGotoMarker3, "ecGotoMarker3"},
    CommandName{ecGotoMarker4, "ecGotoMarker4"},
    CommandName{ecGotoMarker5, "ecGotoMarker5"},
    CommandName{ecGotoMarker6, "ecGotoMarker6"},
    CommandName{ecGotoMarker7, "ecGotoMarker7"},
    CommandName{ecGotoMarker8, "ecGotoMarker8"},
    CommandName{ecGotoMarker9, "ecGotoMarker9"},
    CommandName{ecSetMarker0, "ecSetMarker0"},
    CommandName{ecSetMarker1, "ecSetMarker1"},
    CommandName{ecSetMarker2, "ecSetMarker2"},
    CommandName{ecSetMarker3, "ecSetMarker3"},
    CommandName{ecSetMarker4, "ecSetMarker4"},
    CommandName{ecSetMarker5, "ecSetMarker5"},
    CommandName{ecSetMarker6, "ecSetMarker6"},
    CommandName{ecSetMarker7, "ecSetMarker7"},
    CommandName{ecSetMarker8, "ecSetMarker8"},
    CommandName{ecSetMarker9, "ecSetMarker9"},
    CommandName{ecContextHelp, "ecContextHelp"},
    CommandName{ecDeleteLastChar, "ecDeleteLastChar"},
    CommandName{ecDeleteChar, "ecDeleteChar"},
    CommandName{ecDeleteWord, "ecDeleteWord"},
    CommandName{ecDeleteLastWord, "ecDeleteLastWord"},
    CommandName{ecDeleteBOL, "ecDeleteBOL"},
    CommandName{ecDeleteEOL, "ecDeleteEOL"},
    CommandName{ecDeleteLine, "ecDeleteLine"},
    CommandName{ecClearAll, "ecClearAll"},
    CommandName{ecLineBreak, "ecLineBreak"},
    CommandName{ecInsertLine, "ecInsertLine"},
    CommandName{ecChar, "ecChar"},
    CommandName{ecImeStr, "ecImeStr"},
    CommandName{ecUndo, "ecUndo"},
    CommandName{ecRedo, "ecRedo"},
    CommandName{ecCut, "ecCut"},
    CommandName{ecPaste, "ecPaste"},
    CommandName{ecBlockIndent, "ecBlockIndent"},
    CommandName{ecBlockUnindent, "ecBlockUnindent"},
    CommandName{ecTab, "ecTab"},
    CommandName{ecShiftTab, "ecShiftTab"},
    CommandName{ecUpperCase, "ecUpperCase"},
    CommandName{ecLowerCase, "ecLowerCase"},
    CommandName{ecToggleCase, "ecToggleCase"},
    CommandName{ecTitleCase, "ecTitleCase"},
    CommandName{ecUpperCaseBlock, "ecUpperCaseBlock"},
    CommandName{ecLowerCaseBlock, "ecLowerCaseBlock"},
    CommandName{ecToggleCaseBlock, "ecToggleCaseBlock"},
    CommandName{ecString, "ecString"},
    CommandName{ecAutoCompletion, "ecAutoCompletion"},
    CommandName{ecUserFirst, "ecUserFirst"},
};

// Checked at compile time, so an entry inserted out of code order stops the build instead of
// silently breaking the binary search in findByCode.
static_assert(std::is_sorted(commandNames.begin(), commandNames.end(),
                             [](const CommandName& a, const CommandName& b) { return a.command < b.command; }));

// Binary search over commandNames by code, giving a pointer into the table or nullptr. For
// example, 101 finds ecSelLeft, while 200 lies between ecSelectAll (199) and ecCopy (201), so
// lower_bound lands on ecCopy, the codes differ and the result is nullptr.
const CommandName* findByCode(TEditorCommand command)
{
    auto it = std::lower_bound(commandNames.begin(), commandNames.end(), command,
                               [](const CommandName& e, TEditorCommand c) { return e.command < c; });
    // The end check must come first: a code above ecUserFirst makes lower_bound return end(),
    // which must not be dereferenced.
    return it != commandNames.end() && it->command == command ? &*it : nullptr;
}

// Lower-cased name to code.
const QHash<QString, TEditorCommand>& codesByName()
{
    // Built once, on the first call, from the same table; keys are lower-cased so that
    // editorCommandFromName can match names without regard to case.
    static const QHash<QString, TEditorCommand> table = [] {
        QHash<QString, TEditorCommand> h;
        for (const auto& e : commandNames) h.insert(QString::fromLatin1(e.name).toLower(), e.command);
        return h;
    }();
    return table;
}

} // namespace

QString editorCommandName(TEditorCommand command)
{
    if (const CommandName* e = findByCode(command)) return QString::fromLatin1(e->name);
    // A code without a name, such as ecGotFocus (480) or any owner code from ecUserFirst on, is
    // shown as its decimal number, which editorCommandFromName reads back.
    return QString::number(command);
}

std::optional<TEditorCommand> editorCommandFromName(QStringView text)
{
    // Blanks around the text are dropped before either kind of match, so " ecLeft " and "ecLeft"
    // give the same code.
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    // Only plain digits take the numeric path; "-1" or "+5" fall through to the name lookup, which
    // has no such key and gives nothing.
    if (std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        bool ok = false;
        const uint value = trimmed.toUInt(&ok);
        // toUInt fails on a digit string too long for uint, and the range check rejects anything
        // above 65535, so "70000" gives nothing. A number in range is accepted even when it has no
        // name, e.g. "480".
        if (!ok || value > 0xFFFF) return std::nullopt;
        return TEditorCommand(value);
    }
    const auto& table = codesByName();
    // Lower-casing the query matches the lower-cased keys, so "ECLEFT" and "ecleft" both give
    // ecLeft (1).
    auto it = table.constFind(trimmed.toString().toLower());
    if (it == table.constEnd()) return std::nullopt;
    return it.value();
}

// True only for codes listed in commandNames; ecGotFocus, ecLostFocus and owner codes above
// ecUserFirst give false.
bool editorCommandHasName(TEditorCommand command)
{
    return findByCode(command) != nullptr;
}

const QList<TEditorCommand>& namedEditorCommands()
{
    // Filled once, in table order, which the static_assert keeps sorted by code, so the list
    // starts with ecNone and ends with ecUserFirst; callers get a reference to this one shared
    // list.
    static const QList<TEditorCommand> list = [] {
        QList<TEditorCommand> l;
        // The final size is known from the table, so the list is allocated once rather than
        // regrown while filling.
        l.reserve(qsizetype(commandNames.size()));
        for (const auto& e : commandNames) l << e.command;
        return l;
    }();
    return list;
}
