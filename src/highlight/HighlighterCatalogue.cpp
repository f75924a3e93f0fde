// The catalogue of highlighters by display name, and choosing and persisting highlighters through it.
#include "highlight/HighlighterCatalogue.h"

#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "highlight/TCustomHighlighter.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>

HighlighterCatalogue::HighlighterCatalogue(std::span<TCustomHighlighter* const> components)
{
    // Walking from the last component means that, when two display names differ only in case, the
    // later component's entry is kept. Null components are skipped.
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        if (!*it)
            continue;
        const QString name = highlighterDisplayName(**it);
        const bool listed = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.displayName.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!listed)
            entries_.append({name, *it});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort is stable, so names the collator ranks equal keep the reversed component order.
    std::stable_sort(entries_.begin(), entries_.end(), [&](const Entry& a, const Entry& b) {
        return collator.compare(a.displayName, b.displayName) < 0;
    });
}

QStringList HighlighterCatalogue::displayNames() const
{
    QStringList names;
    for (const Entry& e : entries_)
        names.append(e.displayName);
    return names;
}

QString highlighterDisplayName(const TCustomHighlighter& highlighter)
{
    QString name = highlighter.LanguageTitle();
    // Both replacements are chained on the same string, so "A/B\C" becomes "A-B-C".
    name.replace(u'/', u'-').replace(u'\\', u'-');
    return name;
}

QString fileExtension(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // Examples: "x.tar.gz" gives ".gz"; "/a.b/file" gives empty (dot 2 is before slash 4); "name"
    // gives empty (both indexes are -1).
    return dot > slash ? fileName.mid(dot) : QString();
}

TCustomHighlighter* HighlighterForExtension(const HighlighterCatalogue* catalogue, const QString& extension)
{
    const QString ext = extension.toLower();
    if (ext.isEmpty() || !catalogue)
        return nullptr;
    for (const HighlighterCatalogue::Entry& e : catalogue->entries()) {
        const QString filter = e.highlighter->DefaultFilter().toLower();
        // The text before "|" is the description. Given "C files (*.c;*.h)|*.c;*.h", the masks are
        // "*.c;*.h", and an entry without "|" never matches.
        const qsizetype bar = filter.indexOf(u'|');
        if (bar < 0)
            continue;
        const QStringView masks = QStringView(filter).mid(bar + 1);
        const qsizetype at = masks.indexOf(ext);
        if (at < 0)
            continue;
        const qsizetype end = at + ext.size();
        // Only the end of the match is checked. With ".c" in "*.c;*.h", the match starts at 1 and
        // ends at 3, where ';' follows, so this entry wins.
        if (end == masks.size() || masks[end] == u';')
            return e.highlighter;
    }
    return nullptr;
}

QString highlighterNameForFileName(const QString& fileName)
{
    // With no "/", lastIndexOf gives -1, so the whole string is the name.
    const QString name = fileName.mid(fileName.lastIndexOf(u'/') + 1);
    static const struct {
        QLatin1String name;
        QLatin1String highlighter;
    } Names[] = {
        {QLatin1String("Makefile"), QLatin1String("Makefile")},
        {QLatin1String("makefile"), QLatin1String("Makefile")},
        {QLatin1String("GNUmakefile"), QLatin1String("Makefile")},
        {QLatin1String("CMakeLists.txt"), QLatin1String("CMake")},
        {QLatin1String("Dockerfile"), QLatin1String("Dockerfile")},
        {QLatin1String("dockerfile"), QLatin1String("Dockerfile")},
        {QLatin1String("Containerfile"), QLatin1String("Dockerfile")},
        {QLatin1String(".bashrc"), QLatin1String("UNIX Shell Script")},
        {QLatin1String(".bash_profile"), QLatin1String("UNIX Shell Script")},
        {QLatin1String(".bash_aliases"), QLatin1String("UNIX Shell Script")},
        {QLatin1String(".bash_logout"), QLatin1String("UNIX Shell Script")},
        {QLatin1String(".profile"), QLatin1String("UNIX Shell Script")},
        {QLatin1String(".zshrc"), QLatin1String("UNIX Shell Script")},
        {QLatin1String(".zprofile"), QLatin1String("UNIX Shell Script")},
    };
    // An exact, case-sensitive match against the table comes first; the prefix variants below are
    // checked only when no entry matches.
    for (const auto& n : Names)
        if (name == n.name)
            return n.highlighter;
    // Variants named after the usual file: Makefile.am, Makefile.in, Dockerfile.dev.
    if (name.startsWith(QLatin1String("Makefile.")))
        return QStringLiteral("Makefile");
    if (name.startsWith(QLatin1String("Dockerfile.")) || name.startsWith(QLatin1String("Containerfile.")))
        return QStringLiteral("Dockerfile");
    return {};
}

QString highlighterNameForInterpreterLine(QByteArrayView firstLine)
{
    QByteArrayView line = firstLine;
    // A UTF-8 byte order mark before "#!" is skipped.
    if (line.startsWith("\xEF\xBB\xBF"))
        line = line.sliced(3);
    if (!line.startsWith("#!"))
        return {};
    // The words of the line after "#!".
    QList<QByteArrayView> words;
    // Words are split on space, tab and CR; CR is included so that a CRLF line ending does not
    // cling to the last word.
    for (qsizetype i = 2; i < line.size();) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start)
            words.append(line.sliced(start, i - start));
    }
    // With no "/", lastIndexOf gives -1, so the whole path is kept.
    auto baseName = [](QByteArrayView path) { return path.sliced(path.lastIndexOf('/') + 1); };
    QByteArrayView program;
    // Trace for "#!/usr/bin/env -S python3 -u": "env" continues the search, "-S" is skipped as an
    // option, and "python3" is chosen, then trimmed to "python". If env has only options or
    // assignments after it, program stays empty.
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QByteArrayView word = w == 0 ? baseName(words[w]) : words[w];
        if (w == 0 && word != "env") {
            program = word;
            break;
        }
        if (w > 0 && !word.startsWith('-') && !word.contains('=')) {
            program = baseName(word);
            break;
        }
    }
    // python3.11 is python, tclsh8.6 is tclsh.
    while (!program.isEmpty() && (program.back() == '.' || (program.back() >= '0' && program.back() <= '9')))
        program.chop(1);
    static const struct {
        const char* program;
        QLatin1String highlighter;
    } Interpreters[] = {
        {"sh", QLatin1String("UNIX Shell Script")}, {"bash", QLatin1String("UNIX Shell Script")},
        {"dash", QLatin1String("UNIX Shell Script")}, {"ksh", QLatin1String("UNIX Shell Script")},
        {"zsh", QLatin1String("UNIX Shell Script")}, {"ash", QLatin1String("UNIX Shell Script")},
        {"mksh", QLatin1String("UNIX Shell Script")}, {"python", QLatin1String("Python")},
        {"pypy", QLatin1String("Python")}, {"perl", QLatin1String("Perl")}, {"ruby", QLatin1String("Ruby")},
        {"tclsh", QLatin1String("Tcl-Tk")}, {"wish", QLatin1String("Tcl-Tk")},
        {"node", QLatin1String("JavaScript")}, {"nodejs", QLatin1String("JavaScript")},
        {"awk", QLatin1String("AWK")}, {"gawk", QLatin1String("AWK")}, {"mawk", QLatin1String("AWK")},
        {"nawk", QLatin1String("AWK")}, {"php", QLatin1String("PHP")}, {"make", QLatin1String("Makefile")},
        {"Rscript", QLatin1String("R")},
    };
    // The program name must match exactly, case included.
    for (const auto& i : Interpreters)
        if (program == i.program)
            return i.highlighter;
    return {};
}

TCustomHighlighter* HighlighterForFile(const HighlighterCatalogue* catalogue, const QString& fileName,
                                       QByteArrayView firstLine)
{
    // Without a catalogue, no rule applies.
    if (!catalogue)
        return nullptr;
    // Looks up the catalogue's display names exactly, case-sensitively.
    auto byName = [catalogue](const QString& name) -> TCustomHighlighter* {
        for (const HighlighterCatalogue::Entry& e : catalogue->entries())
            if (e.displayName == name)
                return e.highlighter;
        return nullptr;
    };
    const QString named = highlighterNameForFileName(fileName);
    // A name rule whose highlighter is not catalogued does not end the search. For example,
    // CMakeLists.txt then goes on to its ".txt" extension.
    if (TCustomHighlighter* h = named.isEmpty() ? nullptr : byName(named))
        return h;
    const QString extension = fileExtension(fileName);
    // Any extension decides alone, even when it matches nothing: "tool.py3" with a python "#!"
    // line gets no highlighter.
    if (!extension.isEmpty())
        return HighlighterForExtension(catalogue, extension);
    const QString interpreter = highlighterNameForInterpreterLine(firstLine);
    return interpreter.isEmpty() ? nullptr : byName(interpreter);
}

TCustomHighlighter* HighlighterByName(std::span<TCustomHighlighter* const> components, const QString& name)
{
    if (name.isEmpty() || name == QLatin1String("None"))
        return nullptr;
    // This searches the components, not the catalogue, so a component left out of the catalogue as
    // a case-duplicate can still be found.
    for (TCustomHighlighter* h : components)
        if (h && highlighterDisplayName(*h) == name)
            return h;
    return nullptr;
}

QString CatalogueFilterString(const HighlighterCatalogue* catalogue)
{
    QString result;
    if (!catalogue)
        return result;
    for (const HighlighterCatalogue::Entry& e : catalogue->entries()) {
        const QString filter = e.highlighter->DefaultFilter();
        if (filter.isEmpty())
            continue;
        // Example: "C (*.c)|*.c" and "Py|*.py|" give "C (*.c)|*.c|Py|*.py|".
        result += filter;
        if (!result.endsWith(u'|'))
            result += u'|';
    }
    return result;
}

QString highlighterSettingsFilePath(const QString& settingsFilePath, const QString& displayName)
{
    const QString suffix = QStringLiteral(".Hl.") + displayName;
    const qsizetype slash = settingsFilePath.lastIndexOf(u'/');
    const qsizetype dot = settingsFilePath.lastIndexOf(u'.');
    // A dot counts only after the last slash. So "/a.b/cfg" gives "/a.b/cfg.Hl.X", and
    // "/etc/norvel" gives "/etc/norvel.Hl.X".
    return (dot > slash ? settingsFilePath.left(dot) : settingsFilePath) + suffix;
}

void LoadHighlighterSettings(std::span<TCustomHighlighter* const> components, const QString& settingsFilePath)
{
    for (TCustomHighlighter* h : components) {
        if (!h)
            continue;
        const SettingsFile file(highlighterSettingsFilePath(settingsFilePath, highlighterDisplayName(*h)));
        h->LoadAttributesFromIni(file);
        // The current filter is the fallback, so a file without the key keeps the built-in mask
        // list.
        h->SetDefaultFilter(file.readString(QStringLiteral("Filter"), QStringLiteral("String"), h->DefaultFilter()));
    }
}

void SaveHighlighterSettings(std::span<TCustomHighlighter* const> components, const QString& settingsFilePath)
{
    for (TCustomHighlighter* h : components) {
        if (!h)
            continue;
        // Each component gets its own file, written by save() before the next component is
        // handled.
        SettingsFile file(highlighterSettingsFilePath(settingsFilePath, highlighterDisplayName(*h)));
        h->SaveAttributesToIni(file);
        file.writeString(QStringLiteral("Filter"), QStringLiteral("String"), h->DefaultFilter());
        file.save();
    }
}

void LoadHighlighterSettings(std::span<TCustomHighlighter* const> components)
{
    // Uses the program's own settings file path as the base for every highlighter file.
    LoadHighlighterSettings(components, SettingsFilePath());
}

void SaveHighlighterSettings(std::span<TCustomHighlighter* const> components)
{
    SaveHighlighterSettings(components, SettingsFilePath());
}
