// Making Norvel the desktop's default program for chosen file extensions, and taking that back.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// Where the user's association files live.
struct AssociationPlaces {
    QString configHome;   // holds mimeapps.list
    QString dataHome;     // holds applications/ and mime/
    QString program;      // the program file the desktop entry runs
    QString icon;         // an icon file, or an icon name

    // $XDG_CONFIG_HOME (default ~/.config), $XDG_DATA_HOME (default ~/.local/share), the
    // running program and the icon shipped beside it.
    static AssociationPlaces forUser();

    QString mimeAppsPath() const { return configHome + QStringLiteral("/mimeapps.list"); }
    QString desktopEntryPath() const { return dataHome + QStringLiteral("/applications/norvel.desktop"); }
    QString mimeFolder() const { return dataHome + QStringLiteral("/mime"); }
    QString mimePackagePath() const { return mimeFolder() + QStringLiteral("/packages/norvel.xml"); }
};

// The desktop id every association names.
inline const QString NorvelDesktopId = QStringLiteral("norvel.desktop");

// The extensions of an associations entry "Description|*.a;*.b": the text after the
// first "|" split at ";", each piece from its first "." on (".cpp" from "*.cpp"), or
// with a "." put in front when it has a wildcard but no dot; a piece with neither
// ("Makefile") is a whole file name and stays as it is. Blanks around pieces are dropped.
QStringList FilterExtensions(const QString& filter);
// Every distinct non-empty filter, sorted without regard to case, plus the program's own
// file groups (*.ng) and tool files (*.ntl).
QStringList AssociationEntries(const QStringList& highlighterFilters);
// Whether a whole file name (no leading ".") can be looked up: letters, digits, "_",
// "+", "-" and ".".
bool IsAssociableFileName(const QString& name);
// Whether an extension can name a file type: a "." and then letters, digits, "_", "+",
// "-" or "." (no wildcards, no blanks).
bool IsAssociableExtension(const QString& extension);
// The type our own MIME package gives an extension the shared database does not know:
// "text/x-norvel-" and the lower-cased extension without its dot.
QString OwnMimeType(const QString& extension);

// The program as the Exec key of a desktop entry runs it: always in double quotes, with
// """, "`", "$" and "\" escaped for the quoting and then "\" escaped again for the
// string value, "%" doubled, and a line break, tab or CR written as its escape. Throws
// ENorvelError for other control characters, which no desktop entry can carry.
QString DesktopExecProgram(const QString& program);
// The whole desktop entry: "Exec=" + DesktopExecProgram + " %F".
QByteArray DesktopEntryText(const QString& program, const QString& icon);
// Our shared-mime-info package declaring one text type per extension (sub-class of
// text/plain, glob "*<ext>"), extensions sorted.
QByteArray MimePackageText(const QStringList& extensions);
// The extensions a package written by MimePackageText declares; empty for anything else.
QStringList MimePackageExtensions(const QByteArray& xml);

// Associates and dissociates per user, touching only Norvel's own entries:
// - mimeapps.list: for every type of an extension, norvel.desktop is put first under
//   [Default Applications] and [Added Associations] and taken out of [Removed
//   Associations]; Remove takes it out of the first two again. Every other byte of the
//   file stays, and the file is replaced atomically (a failure leaves it as it was).
// - applications/norvel.desktop: written when missing or different, never removed (it
//   runs the program; other associations may still name it).
// - mime/packages/norvel.xml: types for extensions the shared database does not know,
//   followed by update-mime-database on the user's mime folder.
class FileAssociations {
public:
    // The types the shared database gives a file name ending in the extension, or given
    // a whole file name (no leading "."), that name (our own types left out); by default
    // QMimeDatabase's answer. A whole name the database does not know is not associable:
    // our own package declares extensions only.
    using TypeLookup = std::function<QStringList(const QString& extension)>;

    explicit FileAssociations(AssociationPlaces places, TypeLookup lookup = {});

    // The types an extension's files have: the shared database's, else our own.
    QStringList mimeTypesFor(const QString& extension) const;
    // Extensions our package currently declares.
    QStringList ownExtensions() const;

    struct Outcome {
        QStringList notAssociable;   // extensions left alone (IsAssociableExtension)
        QString warning;             // set when the MIME database could not be updated
    };
    // Both throw EFileWriteError when a file cannot be written; files written before
    // stay written.
    Outcome associate(const QStringList& extensions);
    Outcome remove(const QStringList& extensions);

private:
    void writePackage(const QStringList& extensions, Outcome& outcome) const;
    // The types the masks stand for, each once in the order found: a whole file name has
    // the types the database knows for it, an extension those `forExtension` gives. Masks
    // that are neither, and names the database does not know, go to outcome.notAssociable.
    QStringList typesOf(const QStringList& masks, Outcome& outcome,
                        const std::function<QStringList(const QString& extension)>& forExtension) const;

    AssociationPlaces places_;
    TypeLookup lookup_;
};
