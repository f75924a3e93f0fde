/*
 * Reads and writes the spell checker's entries in the "Spell" settings section and turns them into
 * the checker's option bits. It also finds dictionary files: the default path, the .aff beside a
 * .dic, and the .dic/.aff pairs found in the search folders. The personal word list's path comes
 * from the settings folder.
 */
#include "spelling/SpellSettings.h"

#include "core/FileAccess.h"
#include "core/FolderWalker.h"
#include "core/SettingsFile.h"
#include "core/SettingsStore.h"

namespace {

// Every key below is read and written under this one section name.
const QString Section = QStringLiteral("Spell");

} // namespace

QString DefaultDictionaryPath()
{
    return ProgramFolder() + QStringLiteral("spell/english.dic");
}

QString AffixFileFor(const QString& dictionary)
{
    QString aff = dictionary;
    // The .dic test ignores case, so "en.DIC" gives "en.aff". A name without .dic just gets ".aff"
    // appended, so "words" gives "words.aff".
    if (aff.endsWith(QLatin1String(".dic"), Qt::CaseInsensitive))
        aff.chop(4);
    return aff + QStringLiteral(".aff");
}

QStringList AvailableDictionaries(const QStringList& folders)
{
    // A non-empty folders list replaces all three default places.
    const QStringList places = !folders.isEmpty() ? folders
        : QStringList{ProgramFolder() + QStringLiteral("spell"), QStringLiteral("/usr/share/hunspell"),
                      QStringLiteral("/usr/share/myspell")};
    QStringList found;
    std::vector<FolderEntry> entries;
    for (const QString& folder : places) {
        // A folder that cannot be listed, such as one that does not exist, is skipped.
        if (!ListFolder(folder, entries))
            continue;
        QStringList here;
        // Only regular entries named with a lower-case ".dic" that have their .aff beside them are
        // listed.
        for (const FolderEntry& e : entries)
            if (e.type == FolderEntry::File && e.name.endsWith(QLatin1String(".dic")) && IsRegularFile(AffixFileFor(e.path)))
                here << e.path;
        // Sorting happens per folder, so the result is ordered by place first and by path within
        // each place. The same name found in two places appears twice.
        here.sort();
        found << here;
    }
    return found;
}

QString PersonalWordListPath()
{
    return SettingsFolder() + QStringLiteral("/personal.dic");
}

SpellSettings SpellSettings::read(const SettingsFile& s)
{
    SpellSettings r;
    r.dictionary = s.readString(Section, QStringLiteral("Dictionary"), DefaultDictionaryPath());
    r.fromCursor = s.readBool(Section, QStringLiteral("FromCursor"), false);
    r.ignoreSingleChars = s.readBool(Section, QStringLiteral("IgnoreSingleChars"), true);
    r.ignoreWordsWithNumbers = s.readBool(Section, QStringLiteral("IgnoreWordsNum"), true);
    // Clamped to 1..8: a stored 12 gives 8, and a stored 0 gives 1.
    r.soundExLength = qBound(1, s.readInteger(Section, QStringLiteral("SoundExLength"), 5), 8);
    r.penColor = TColorRef(s.readInteger(Section, QStringLiteral("PenColor"), 255));
    r.autoCheck = s.readBool(Section, QStringLiteral("AutoCheck"), false);
    return r;
}

void SpellSettings::write(SettingsFile& s) const
{
    s.writeString(Section, QStringLiteral("Dictionary"), dictionary);
    s.writeBool(Section, QStringLiteral("FromCursor"), fromCursor);
    s.writeBool(Section, QStringLiteral("IgnoreSingleChars"), ignoreSingleChars);
    // The field name and the stored key differ; read() uses the same key, "IgnoreWordsNum".
    s.writeBool(Section, QStringLiteral("IgnoreWordsNum"), ignoreWordsWithNumbers);
    s.writeInteger(Section, QStringLiteral("SoundExLength"), soundExLength);
    s.writeInteger(Section, QStringLiteral("PenColor"), qint32(penColor));
    s.writeBool(Section, QStringLiteral("AutoCheck"), autoCheck);
}

TSpellCheckOptions SpellSettings::options() const
{
    // These five bits are always set. autoCheck adds no bit here.
    TSpellCheckOptions o = sscoHideCursor | sscoMaintainCase | sscoSelectWord | sscoSuggestWords | sscoTrimApostrophes;
    if (fromCursor) o |= sscoStartFromCursor;
    if (ignoreSingleChars) o |= sscoIgnoreSingleChars;
    if (ignoreWordsWithNumbers) o |= sscoIgnoreWordsWithNumbers;
    return o;
}
