// The catalogue of highlighters by display name, and choosing and persisting highlighters through it.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>

class TCustomHighlighter;

// Built once at start-up, after the highlighter settings are loaded, from the frame's
// highlighter components: taken from the last to the first, each whose display name is
// not yet listed (compared without regard to case) is added, and the list is then
// sorted by display name, locale-aware and without regard to case. Automatic choice,
// the options dialog's list and the file dialogs' filter string all use this order.
// The catalogue does not own the highlighters.
class HighlighterCatalogue {
public:
    struct Entry {
        QString displayName;
        TCustomHighlighter* highlighter;
    };

    explicit HighlighterCatalogue(std::span<TCustomHighlighter* const> components);

    const QList<Entry>& entries() const { return entries_; }
    int count() const { return int(entries_.size()); }
    QStringList displayNames() const;

private:
    QList<Entry> entries_;
};

// The language title with every "/" and "\" replaced by "-" ("C/C++" gives "C-C++").
QString highlighterDisplayName(const TCustomHighlighter& highlighter);

// The extension of a file name: from the last "." of the name part (after the last
// "/"), the dot included; empty when the name part has none.
QString fileExtension(const QString& fileName);

// The first catalogue entry whose DefaultFilter, lower-cased, has a mask part (the text
// after its first "|") in which the first occurrence of the lower-cased extension ends
// the mask part or is followed by ";". None for an empty extension, no catalogue, or no
// such entry. The extension is matched as text, not as a wildcard: "*.c" claims ".c",
// and ".h" is not claimed by "*.hc11;*.h" because only the first ".h" is tested.
TCustomHighlighter* HighlighterForExtension(const HighlighterCatalogue* catalogue, const QString& extension);

// The display name of the highlighter that a file's name alone chooses, or empty: the
// files that by custom carry no telling extension (Makefile, makefile, GNUmakefile and
// Makefile.<any>, CMakeLists.txt, Dockerfile, dockerfile, Containerfile and
// Dockerfile.<any>, and the shell's start-up files such as .bashrc and .profile).
// Only the name part (after the last "/") counts, exactly as written.
QString highlighterNameForFileName(const QString& fileName);

// The display name of the highlighter for the interpreter that a "#!" first line names,
// or empty: the program's name, or for /usr/bin/env the first argument that is neither
// an option nor an assignment, with a trailing version (python3.11, tclsh8.6) left out.
// sh, bash, dash, ksh, zsh, ash and mksh give the shell; python and pypy Python; perl,
// ruby, tclsh and wish, node and nodejs, awk and its variants, php, make and Rscript
// their languages.
QString highlighterNameForInterpreterLine(QByteArrayView firstLine);

// The highlighter for a document: the one its file name chooses, else the one its
// extension chooses (HighlighterForExtension), else, for a file without an extension,
// the one its first line's "#!" names. A name whose highlighter is not in the catalogue
// chooses nothing. None when no rule applies.
TCustomHighlighter* HighlighterForFile(const HighlighterCatalogue* catalogue, const QString& fileName,
                                       QByteArrayView firstLine);

// The first component whose display name equals name exactly (case-sensitive); none
// for "None" or an empty name.
TCustomHighlighter* HighlighterByName(std::span<TCustomHighlighter* const> components, const QString& name);

// Every non-empty DefaultFilter in catalogue order, each followed by "|" unless the text
// already ends with one. The file dialogs put "All Files (*.*)|*.*|" in front.
QString CatalogueFilterString(const HighlighterCatalogue* catalogue);

// The settings file's full path with its extension replaced by ".Hl." and the display
// name: Norvel.ini gives Norvel.Hl.C-C++ for the C/C++ highlighter.
QString highlighterSettingsFilePath(const QString& settingsFilePath, const QString& displayName);

// For every component in order: its attributes from its settings file, then its
// DefaultFilter from "Filter"/"String" of the same file (the current filter when the key
// is missing). Missing files and sections leave the current values. Without a path the
// files sit beside SettingsFilePath().
void LoadHighlighterSettings(std::span<TCustomHighlighter* const> components, const QString& settingsFilePath);
void LoadHighlighterSettings(std::span<TCustomHighlighter* const> components);

// For every component in order: its attributes and its DefaultFilter ("Filter"/"String")
// into its settings file, each file written once. Throws EFileWriteError when a file
// cannot be written; the files before it are written. The caller shows a wait cursor.
void SaveHighlighterSettings(std::span<TCustomHighlighter* const> components, const QString& settingsFilePath);
void SaveHighlighterSettings(std::span<TCustomHighlighter* const> components);
