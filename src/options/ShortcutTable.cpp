/*
 * Keeps one shortcut per command, loads and stores them by command name, and uses holderOf()
 * inside assign() so that one key is never handed to two commands.
 */
#include "options/ShortcutTable.h"

#include "core/SettingsFile.h"

namespace {

QString sectionOf(const ShortcutTable::Entry& e)
{
    return e.extension ? QStringLiteral("ShortCutsExt") : QStringLiteral("ShortCuts");
}

} // namespace

int ShortcutTable::indexOf(const QString& name) const
{
    // This is a linear scan: the first entry with that name wins, and the result is -1 when there
    // is none.
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name)
            return i;
    return -1;
}

void ShortcutTable::load(const SettingsFile& settings)
{
    for (Entry& e : entries_) {
        // The key is checked first so that a missing key leaves the entry's shortcut alone. A
        // stored 0 passes the range test and clears the shortcut, while 70000 or a negative value
        // is skipped.
        if (!settings.hasKey(sectionOf(e), e.name))
            continue;
        const qint32 value = settings.readInteger(sectionOf(e), e.name, -1);
        if (value >= 0 && value <= 0xFFFF)
            e.shortcut = TShortCut(value);
    }
}

void ShortcutTable::save(SettingsFile& settings) const
{
    for (const Entry& e : entries_)
        settings.writeInteger(sectionOf(e), e.name, e.shortcut);
}

int ShortcutTable::holderOf(TShortCut key) const
{
    if (key == 0)
        return -1;
    for (int i = 0; i < entries_.size(); ++i)
        if (entries_[i].shortcut == key)
            return i;
    return -1;
}

ShortcutTable::Outcome ShortcutTable::assign(int index, TShortCut key, int* holder)
{
    Entry& entry = entries_[index];
    const int other = holderOf(key);
    // Example: key 0, or a key no entry holds, is set directly. Giving entry 3 the key that entry
    // 5 holds returns Taken with *holder set to 5, and entry 3 stays as it was.
    if (key == 0 || other < 0) {
        if (entry.shortcut == key)
            return Outcome::Unchanged;
        entry.shortcut = key;
        return Outcome::Assigned;
    }
    if (other == index || entry.shortcut == key)
        return Outcome::Unchanged;
    if (holder) *holder = other;
    return Outcome::Taken;
}

QString ShortcutTable::takenMessage(const QString& holderCaption)
{
    return QStringLiteral("This Shortcut is currently assigned to \"%1\"\n"
                          "Use another Shortcut, or delete this Shortcut from the other Command.")
        .arg(holderCaption);
}
