/*
 * Reads and writes the auto-correction switches and the list of original/correction pairs in a
 * settings file, and looks up the correction for a typed word. The list keeps its pairs in order.
 * load replaces the pairs from the settings, and save rewrites the whole section from them.
 * correctionFor answers with the first pair whose original matches, passing the result through
 * KeepCase when asked.
 */
#include "spelling/AutoCorrectList.h"

#include "core/SettingsFile.h"
#include "spelling/SpellCheckRun.h"

namespace {

const QString Section = QStringLiteral("AutoCorrect");
const QString ListSection = QStringLiteral("AutoCorrList");

} // namespace

AutoCorrectSwitches AutoCorrectSwitches::read(const SettingsFile& s)
{
    AutoCorrectSwitches w;
    w.enabled = s.readBool(Section, QStringLiteral("AutocorrectEnable"), false);
    w.onMouseDown = s.readBool(Section, QStringLiteral("AutocorrectOnMouseDown"), false);
    w.beep = s.readBool(Section, QStringLiteral("AutocorrectBeep"), true);
    w.ignoreCase = s.readBool(Section, QStringLiteral("AutocorrectIgnoreCase"), false);
    w.maintainCase = s.readBool(Section, QStringLiteral("AutocorrectMaintainCase"), true);
    return w;
}

void AutoCorrectSwitches::write(SettingsFile& s) const
{
    s.writeBool(Section, QStringLiteral("AutocorrectEnable"), enabled);
    s.writeBool(Section, QStringLiteral("AutocorrectOnMouseDown"), onMouseDown);
    s.writeBool(Section, QStringLiteral("AutocorrectBeep"), beep);
    s.writeBool(Section, QStringLiteral("AutocorrectIgnoreCase"), ignoreCase);
    s.writeBool(Section, QStringLiteral("AutocorrectMaintainCase"), maintainCase);
}

void AutoCorrectList::load(const SettingsFile& s)
{
    pairs_.clear();
    // The stored count is clamped to 0..MaxListCount, so a negative value reads as no entries and
    // an oversized one reads only the first MaxListCount.
    const int count = qBound(0, s.readInteger(ListSection, QStringLiteral("Count"), 0), SettingsFile::MaxListCount);
    for (int i = 0; i < count; ++i) {
        const QString index = QString::number(i);
        const QString original = s.readString(ListSection, QStringLiteral("Original") + index, {});
        const QString correction = s.readString(ListSection, QStringLiteral("Correction") + index, {});
        if (!original.isEmpty())
            pairs_.append({original, correction});
    }
}

void AutoCorrectList::save(SettingsFile& s) const
{
    // Erased first so that keys left from a longer earlier list do not remain beyond the new
    // count.
    s.eraseSection(ListSection);
    s.writeInteger(ListSection, QStringLiteral("Count"), int(pairs_.size()));
    for (int i = 0; i < pairs_.size(); ++i) {
        const QString index = QString::number(i);
        s.writeString(ListSection, QStringLiteral("Original") + index, pairs_[i].original);
        s.writeString(ListSection, QStringLiteral("Correction") + index, pairs_[i].correction);
    }
}

bool AutoCorrectList::add(const QString& original, const QString& correction)
{
    // Whitespace-only originals are refused as well as empty ones. Duplicates are accepted, and
    // correctionFor then uses the earlier pair.
    if (original.trimmed().isEmpty())
        return false;
    pairs_.append({original, correction});
    return true;
}

void AutoCorrectList::removeAt(int index)
{
    // An index out of range is ignored.
    if (index >= 0 && index < pairs_.size())
        pairs_.removeAt(index);
}

QString AutoCorrectList::correctionFor(const QString& word, const AutoCorrectSwitches& switches) const
{
    if (word.isEmpty())
        return {};
    const Qt::CaseSensitivity cs = switches.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const Pair& p : pairs_)
        if (p.original.compare(word, cs) == 0)
            return switches.maintainCase ? KeepCase(word, p.correction) : p.correction;
    return {};
}
