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
    name.replace(u'/', u'-').replace(u'\\', u'-');
    return name;
}

QString fileExtension(const QString& fileName)
{
    const qsizetype slash = fileName.lastIndexOf(u'/');
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > slash ? fileName.mid(dot) : QString();
}

TCustomHighlighter* HighlighterForExtension(const HighlighterCatalogue* catalogue, const QString& extension)
{
    const QString ext = extension.toLower();
    if (ext.isEmpty() || !catalogue)
        return nullptr;
    for (const HighlighterCatalogue::Entry& e : catalogue->entries()) {
        const QString filter = e.highlighter->DefaultFilter().toLower();
        const qsizetype bar = filter.indexOf(u'|');
        if (bar < 0)
            continue;
        const QStringView masks = QStringView(filter).mid(bar + 1);
        const qsizetype at = masks.indexOf(ext);
        if (at < 0)
            continue;
        const qsizetype end = at + ext.size();
        if (end == masks.size() || masks[end] == u';')
            return e.highlighter;
    }
    return nullptr;
}

TCustomHighlighter* HighlighterByName(std::span<TCustomHighlighter* const> components, const QString& name)
{
    if (name.isEmpty() || name == QLatin1String("None"))
        return nullptr;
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
    return (dot > slash ? settingsFilePath.left(dot) : settingsFilePath) + suffix;
}

void LoadHighlighterSettings(std::span<TCustomHighlighter* const> components, const QString& settingsFilePath)
{
    for (TCustomHighlighter* h : components) {
        if (!h)
            continue;
        const SettingsFile file(highlighterSettingsFilePath(settingsFilePath, highlighterDisplayName(*h)));
        h->LoadAttributesFromIni(file);
        h->SetDefaultFilter(file.readString(QStringLiteral("Filter"), QStringLiteral("String"), h->DefaultFilter()));
    }
}

void SaveHighlighterSettings(std::span<TCustomHighlighter* const> components, const QString& settingsFilePath)
{
    for (TCustomHighlighter* h : components) {
        if (!h)
            continue;
        SettingsFile file(highlighterSettingsFilePath(settingsFilePath, highlighterDisplayName(*h)));
        h->SaveAttributesToIni(file);
        file.writeString(QStringLiteral("Filter"), QStringLiteral("String"), h->DefaultFilter());
        file.save();
    }
}

void LoadHighlighterSettings(std::span<TCustomHighlighter* const> components)
{
    LoadHighlighterSettings(components, SettingsFilePath());
}

void SaveHighlighterSettings(std::span<TCustomHighlighter* const> components)
{
    SaveHighlighterSettings(components, SettingsFilePath());
}
