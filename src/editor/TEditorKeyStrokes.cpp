// The keystroke table of an editor: which key, or pair of keys, runs which command.
#include "editor/TEditorKeyStrokes.h"

#include "editor/EditorCommands.h"
#include "editor/VirtualKeys.h"

#include <array>

namespace {

constexpr TShiftState ssNone = 0;

// One row of the built-in table; rows have no second key, so bindingOf gives each a second
// shortcut of 0.
struct DefaultBinding {
    TEditorCommand command;
    quint16 key;
    TShiftState shift;
};

// The default table in its documented order: row by row, within a row none, Shift, Ctrl,
// Shift+Ctrl, Alt, Shift+Alt. The order matters because earlier bindings win lookups and
// the stored differences refer to it.
const std::vector<DefaultBinding>& defaultBindings()
{
    // Built once, on the first call; the lambda lets the marker loop append to the literal rows.
    static const std::vector<DefaultBinding> table = [] {
        std::vector<DefaultBinding> t = {
            {ecUp, VkUp, ssNone},
            {ecSelUp, VkUp, ssShift},
            {ecScrollUp, VkUp, ssCtrl},
            {ecDown, VkDown, ssNone},
            {ecSelDown, VkDown, ssShift},
            {ecScrollDown, VkDown, ssCtrl},
            {ecLeft, VkLeft, ssNone},
            {ecSelLeft, VkLeft, ssShift},
            {ecWordLeft, VkLeft, ssCtrl},
            {ecSelWordLeft, VkLeft, ssShift | ssCtrl},
            {ecRight, VkRight, ssNone},
            {ecSelRight, VkRight, ssShift},
            {ecWordRight, VkRight, ssCtrl},
            {ecSelWordRight, VkRight, ssShift | ssCtrl},
            {ecPageDown, VkNext, ssNone},
            {ecSelPageDown, VkNext, ssShift},
            {ecPageBottom, VkNext, ssCtrl},
            {ecSelPageBottom, VkNext, ssShift | ssCtrl},
            {ecPageUp, VkPrior, ssNone},
            {ecSelPageUp, VkPrior, ssShift},
            {ecPageTop, VkPrior, ssCtrl},
            {ecSelPageTop, VkPrior, ssShift | ssCtrl},
            {ecLineStart, VkHome, ssNone},
            {ecSelLineStart, VkHome, ssShift},
            {ecEditorTop, VkHome, ssCtrl},
            {ecSelEditorTop, VkHome, ssShift | ssCtrl},
            {ecLineEnd, VkEnd, ssNone},
            {ecSelLineEnd, VkEnd, ssShift},
            {ecEditorBottom, VkEnd, ssCtrl},
            {ecSelEditorBottom, VkEnd, ssShift | ssCtrl},
            {ecToggleMode, VkInsert, ssNone},
            {ecPaste, VkInsert, ssShift},
            {ecCopy, VkInsert, ssCtrl},
            {ecDeleteChar, VkDelete, ssNone},
            {ecCut, VkDelete, ssShift},
            {ecDeleteLastChar, VkBack, ssNone},
            {ecDeleteLastChar, VkBack, ssShift},
            {ecDeleteLastWord, VkBack, ssCtrl},
            {ecUndo, VkBack, ssAlt},
            {ecRedo, VkBack, ssShift | ssAlt},
            {ecLineBreak, VkReturn, ssNone},
            {ecLineBreak, VkReturn, ssShift},
            {ecTab, VkTab, ssNone},
            {ecShiftTab, VkTab, ssShift},
            {ecContextHelp, VkF1, ssNone},
            {ecSelectAll, VkA, ssCtrl},
            {ecMatchBracket, VkB, ssShift | ssCtrl},
            {ecCopy, VkC, ssCtrl},
            {ecColumnSelect, VkC, ssShift | ssCtrl},
            {ecBlockIndent, VkI, ssShift | ssCtrl},
            {ecLineSelect, VkL, ssShift | ssCtrl},
            {ecLineBreak, VkM, ssCtrl},
            {ecInsertLine, VkN, ssCtrl},
            {ecNormalSelect, VkN, ssShift | ssCtrl},
            {ecDeleteWord, VkT, ssCtrl},
            {ecBlockUnindent, VkU, ssShift | ssCtrl},
            {ecPaste, VkV, ssCtrl},
            {ecCut, VkX, ssCtrl},
            {ecDeleteLine, VkY, ssCtrl},
            {ecDeleteEOL, VkY, ssShift | ssCtrl},
            {ecUndo, VkZ, ssCtrl},
            {ecRedo, VkZ, ssShift | ssCtrl},
        };
        // Ctrl+digit n runs ecGotoMarker0 + n and Shift+Ctrl+digit n runs ecSetMarker0 + n. This
        // relies on both command ranges and Vk0..Vk0+9 being consecutive; for n = 3, Vk0 + 3 with
        // Ctrl maps to ecGotoMarker0 + 3.
        for (int n = 0; n <= 9; ++n) {
            t.push_back({TEditorCommand(ecGotoMarker0 + n), quint16(Vk0 + n), ssCtrl});
            t.push_back({TEditorCommand(ecSetMarker0 + n), quint16(Vk0 + n), TShiftState(ssShift | ssCtrl)});
        }
        return t;
    }();
    return table;
}

// Both overloads reduce a binding to the Binding form, so differencesFromDefaults and
// applyDifferences can compare table entries and defaults with ==.
TEditorKeyStrokes::Binding bindingOf(const TEditorKeyStroke& k)
{
    return {k.Command, k.ShortCut(), k.ShortCut2()};
}

TEditorKeyStrokes::Binding bindingOf(const DefaultBinding& d)
{
    return {d.command, ShortCut(d.key, d.shift), 0};
}

} // namespace

// --- TEditorKeyStroke -----------------------------------------------------------------

TEditorKeyStroke& TEditorKeyStroke::operator=(const TEditorKeyStroke& other)
{
    // collection_ is left alone, so a binding assigned from one in another table still checks its
    // shortcuts against its own table.
    Command = other.Command;
    Key = other.Key;
    Shift = other.Shift;
    Key2 = other.Key2;
    Shift2 = other.Shift2;
    return *this;
}

TShortCut TEditorKeyStroke::ShortCut() const
{
    // The global ShortCut is named with :: because the member of the same name hides it here.
    return ::ShortCut(Key, Shift);
}

TShortCut TEditorKeyStroke::ShortCut2() const
{
    return ::ShortCut(Key2, Shift2);
}

void TEditorKeyStroke::SetShortCut(TShortCut value)
{
    // The check runs before the fields change, so a throw leaves the keys as they were. A zero
    // value or a binding without a collection skips it, and this binding is excluded so its own
    // current pair does not count.
    if (value != 0 && collection_ && collection_->pairTaken(value, ShortCut2(), this))
        throw EKeyError(QStringLiteral("Shortcut already exists"));
    ShortCutToKey(value, &Key, &Shift);
}

void TEditorKeyStroke::SetShortCut2(TShortCut value)
{
    // The same check as SetShortCut, pairing the new second shortcut with the current first one.
    if (value != 0 && collection_ && collection_->pairTaken(ShortCut(), value, this))
        throw EKeyError(QStringLiteral("Shortcut already exists"));
    ShortCutToKey(value, &Key2, &Shift2);
}

QString TEditorKeyStroke::displayName() const
{
    QString text = editorCommandName(Command) + QLatin1StringView(" - ") + shortCutToText(ShortCut());
    // Only Key2 decides whether the second shortcut is shown.
    if (Key2 != 0) text += QLatin1Char(' ') + shortCutToText(ShortCut2());
    return text;
}

// --- TEditorKeyStrokes ----------------------------------------------------------------

TEditorKeyStrokes& TEditorKeyStrokes::operator=(const TEditorKeyStrokes& other)
{
    if (this != &other) assign(other);
    return *this;
}

TEditorKeyStroke& TEditorKeyStrokes::add(TEditorCommand command, quint16 key, TShiftState shift, quint16 key2, TShiftState shift2)
{
    // Each binding lives on the heap, so references from add and item stay valid when items_
    // grows; collection_ makes SetShortCut check against this table.
    auto stroke = std::make_unique<TEditorKeyStroke>(command, key, shift, key2, shift2);
    stroke->collection_ = this;
    items_.push_back(std::move(stroke));
    return *items_.back();
}

void TEditorKeyStrokes::remove(int index)
{
    // An index out of range is ignored; after an erase, later indices move down by one.
    if (index < 0 || index >= count()) return;
    items_.erase(items_.begin() + index);
}

void TEditorKeyStrokes::clear()
{
    items_.clear();
}

int TEditorKeyStrokes::findKey(quint16 key, TShiftState shift) const
{
    for (int i = 0; i < count(); ++i) {
        const TEditorKeyStroke& k = *items_[size_t(i)];
        // Requiring Key2 == 0 keeps a two-key binding that starts with this key from being found.
        if (k.Key == key && k.Shift == shift && k.Key2 == 0) return i;
    }
    return -1;
}

int TEditorKeyStrokes::findKeys(quint16 key, TShiftState shift, quint16 key2, TShiftState shift2) const
{
    for (int i = 0; i < count(); ++i) {
        const TEditorKeyStroke& k = *items_[size_t(i)];
        if (k.Key == key && k.Shift == shift && k.Key2 == key2 && k.Shift2 == shift2) return i;
    }
    return -1;
}

int TEditorKeyStrokes::findCommand(TEditorCommand command) const
{
    for (int i = 0; i < count(); ++i)
        if (items_[size_t(i)]->Command == command) return i;
    return -1;
}

int TEditorKeyStrokes::findShortCuts(TShortCut shortCut, TShortCut shortCut2) const
{
    for (int i = 0; i < count(); ++i) {
        const TEditorKeyStroke& k = *items_[size_t(i)];
        if (k.ShortCut() == shortCut && k.ShortCut2() == shortCut2) return i;
    }
    return -1;
}

bool TEditorKeyStrokes::pairTaken(TShortCut shortCut, TShortCut shortCut2, const TEditorKeyStroke* except) const
{
    for (const auto& k : items_)
        if (k.get() != except && k->ShortCut() == shortCut && k->ShortCut2() == shortCut2) return true;
    return false;
}

void TEditorKeyStrokes::resetDefaults()
{
    clear();
    for (const DefaultBinding& d : defaultBindings()) add(d.command, d.key, d.shift);
}

void TEditorKeyStrokes::assign(const TEditorKeyStrokes& other)
{
    // The copies are built in a separate vector, so a failed allocation leaves the current
    // bindings in place. The copy constructor does not copy collection_, which is why each copy is
    // pointed at this table.
    if (this == &other) return;
    std::vector<std::unique_ptr<TEditorKeyStroke>> copies;
    copies.reserve(other.items_.size());
    for (const auto& k : other.items_) {
        copies.push_back(std::make_unique<TEditorKeyStroke>(*k));
        copies.back()->collection_ = this;
    }
    items_ = std::move(copies);
}

TEditorKeyStrokes::Differences TEditorKeyStrokes::differencesFromDefaults() const
{
    // Whole bindings are compared, so rebinding a default shortcut shows up twice. For example,
    // Ctrl+Z moved from ecUndo to ecRedo gives Removed {ecUndo, Ctrl+Z, 0} and Added {ecRedo,
    // Ctrl+Z, 0}. contains ignores counts, so a repeat of a default binding is not reported.
    QList<Binding> defaults;
    for (const DefaultBinding& d : defaultBindings()) defaults << bindingOf(d);
    QList<Binding> current;
    for (const auto& k : items_) current << bindingOf(*k);

    Differences result;
    for (const Binding& b : current)
        if (!defaults.contains(b)) result.Added << b;
    for (const Binding& b : defaults)
        if (!current.contains(b)) result.Removed << b;
    return result;
}

void TEditorKeyStrokes::applyDifferences(const Differences& differences)
{
    for (const Binding& b : differences.Removed) {
        // Only the first match goes; the break ends the scan before the erase can shift the
        // indices under it.
        for (int i = 0; i < count(); ++i) {
            if (bindingOf(item(i)) == b) {
                remove(i);
                break;
            }
        }
    }
    for (const Binding& b : differences.Added) {
        // Added with zero keys and then filled in through the fields, so SetShortCut's duplicate
        // check does not apply here.
        TEditorKeyStroke& k = add(b.Command, 0, 0);
        ShortCutToKey(b.ShortCut, &k.Key, &k.Shift);
        ShortCutToKey(b.ShortCut2, &k.Key2, &k.Shift2);
    }
}

// --- stored form ----------------------------------------------------------------------

QStringList TEditorKeyStrokes::Differences::toStringList() const
{
    QStringList entries;
    auto write = [&](QChar sign, const Binding& b) {
        // For example, an addition of ecUndo bound to shortcut 32776 writes "+ecUndo,32776,0".
        entries << QStringLiteral("%1%2,%3,%4").arg(sign).arg(editorCommandName(b.Command)).arg(b.ShortCut).arg(b.ShortCut2);
    };
    // Removals are written first, the order in which applyDifferences uses them.
    for (const Binding& b : Removed) write(u'-', b);
    for (const Binding& b : Added) write(u'+', b);
    return entries;
}

TEditorKeyStrokes::Differences TEditorKeyStrokes::Differences::fromStringList(const QStringList& entries)
{
    Differences result;
    for (const QString& entry : entries) {
        const QString trimmed = entry.trimmed();
        // At least a sign and one more character are needed; shorter entries, blank ones included,
        // are skipped.
        if (trimmed.size() < 2) continue;
        const QChar sign = trimmed.front();
        if (sign != u'+' && sign != u'-') continue;
        // Splitting after the sign must give exactly the name and two numbers; any other count
        // skips the entry.
        const QStringList parts = trimmed.mid(1).split(u',');
        if (parts.size() != 3) continue;
        const std::optional<TEditorCommand> command = editorCommandFromName(parts[0]);
        bool ok1 = false;
        bool ok2 = false;
        const uint shortCut = parts[1].trimmed().toUInt(&ok1);
        const uint shortCut2 = parts[2].trimmed().toUInt(&ok2);
        // An unknown name, a non-number or a value above 0xFFFF skips the entry, so the TShortCut
        // casts below never see a larger value.
        if (!command || !ok1 || !ok2 || shortCut > 0xFFFF || shortCut2 > 0xFFFF) continue;
        const Binding b{*command, TShortCut(shortCut), TShortCut(shortCut2)};
        (sign == u'+' ? result.Added : result.Removed) << b;
    }
    return result;
}
