/*
 * Registers the running program as the user's default handler for chosen extensions and whole file
 * names, and takes that back, by editing three per-user files: mimeapps.list through MimeAppsList,
 * the desktop entry, and a MIME package for extensions the shared database does not know.
 * associate and remove both turn their masks into MIME types through typesOf, which asks the
 * lookup and falls back to the own "text/x-norvel-" types. Which extensions are already own is
 * learnt by reading the package back with MimePackageExtensions, so the package must only be
 * written by MimePackageText. Whenever the package changes, update-mime-database runs; its failure
 * becomes a warning in the Outcome, not an exception.
 */
#include "options/FileAssociations.h"

#include "core/AtomicFile.h"
#include "core/FileAccess.h"
#include "core/NorvelError.h"
#include "core/SettingsStore.h"
#include "options/MimeAppsList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QXmlStreamReader>

namespace {

// Marks every type the own package declares: defaultLookup drops such types, so lookups only
// report the shared database's types, and MimePackageExtensions reads only mime-type elements
// carrying this prefix.
const QString OwnTypePrefix = QStringLiteral("text/x-norvel-");
// Message pattern given to WriteFileAtomically for every file these functions write.
const QString WriteError = QStringLiteral("Unable to write to %1: %2");

// The variable wins only when it is set and absolute; XDG_CONFIG_HOME="cfg" falls back to the home
// folder plus "/.config". The fallback starts with "/", so it is appended directly.
QString homeFolder(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    // The rules ignore a relative path: it would depend on the current folder.
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? value : QDir::homePath() + fallback;
}

// What the file holds, or nothing for a missing file; a file that exists but cannot be
// read is an error: writing over it would lose what it holds.
QByteArray readExisting(const QString& path)
{
    if (KindOfFile(path) == FileKind::Missing)
        return {};
    return ReadRegularFile(path);
}

QStringList defaultLookup(const QString& extension)
{
    QStringList types;
    // QMimeDatabase matches whole file names, so an extension is given a stem: ".py" is looked up
    // as "x.py". A whole name such as "Makefile" is looked up unchanged.
    const QString fileName = extension.startsWith(u'.') ? QStringLiteral("x") + extension : extension;
    for (const QMimeType& t : QMimeDatabase().mimeTypesForFileName(fileName))
        if (!t.name().startsWith(OwnTypePrefix))
            types << t.name();
    return types;
}

QString typeComment(const QString& extension)
{
    if (extension == u".ng") return QStringLiteral("Norvel file group");
    if (extension == u".ntl") return QStringLiteral("Norvel tool");
    // Any other extension gets a generic label: ".md" gives "MD file".
    return extension.mid(1).toUpper() + QStringLiteral(" file");
}

} // namespace

AssociationPlaces AssociationPlaces::forUser()
{
    AssociationPlaces p;
    p.configHome = homeFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
    p.dataHome = homeFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    p.program = QCoreApplication::applicationFilePath();
    const QString icon = ProgramFolder() + QStringLiteral("norvel.svg");
    // When no icon file ships beside the program, the bare icon name is written instead, for the
    // desktop to find in its icon theme.
    p.icon = QFileInfo::exists(icon) ? icon : QStringLiteral("norvel");
    return p;
}

QStringList FilterExtensions(const QString& filter)
{
    const qsizetype bar = filter.indexOf(u'|');
    if (bar < 0)
        return {};
    QStringList out;
    // Pieces are taken after the first "|" only. Example: "C++|*.cpp; *.H;*.tar.gz;Makefile;*"
    // gives ".cpp", ".H" (case kept), ".tar.gz" (from the first dot), "Makefile" and ".*".
    // Duplicates are dropped by exact text.
    for (QString piece : filter.mid(bar + 1).split(u';')) {
        piece = piece.trimmed();
        if (piece.isEmpty())
            continue;
        const qsizetype dot = piece.indexOf(u'.');
        // A piece without a dot or a wildcard ("Makefile", "Dockerfile") is a whole file
        // name here, not an extension.
        const bool name = dot < 0 && !piece.contains(u'*') && !piece.contains(u'?');
        const QString ext = name ? piece : dot >= 0 ? piece.mid(dot) : u'.' + piece;
        if (!out.contains(ext))
            out << ext;
    }
    return out;
}

QStringList AssociationEntries(const QStringList& highlighterFilters)
{
    QStringList entries;
    for (const QString& f : highlighterFilters)
        if (!f.isEmpty() && !entries.contains(f))
            entries << f;
    entries << QStringLiteral("Norvel FileGroups (*.ng)|*.ng") << QStringLiteral("Norvel Tools (*.ntl)|*.ntl");
    // Ordered by the lower-cased text, so "c files" and "C Files" sort together whatever their
    // case.
    std::sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0;
    });
    return entries;
}

bool IsAssociableFileName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    // The check against 128 keeps to ASCII, since isLetterOrNumber also accepts other scripts. A
    // leading "." is refused above, so ".cpp" is never taken for a whole name.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'+' && c != u'-' && c != u'.')
            return false;
    return true;
}

bool IsAssociableExtension(const QString& extension)
{
    // Needs at least one character after the dot; "." alone and "cpp" without a dot are refused.
    // Limiting the characters is what lets them go unescaped into the package XML.
    if (extension.size() < 2 || extension[0] != u'.')
        return false;
    for (QChar c : QStringView(extension).mid(1))
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'+' && c != u'-' && c != u'.')
            return false;
    return true;
}

QString OwnMimeType(const QString& extension)
{
    // The first character is dropped without being checked, so the caller passes a dotted
    // extension: ".CPP" gives "text/x-norvel-cpp".
    return OwnTypePrefix + extension.mid(1).toLower();
}

QString DesktopExecProgram(const QString& program)
{
    // Quoting: inside double quotes, " ` $ \ take a backslash.
    QString quoted;
    for (QChar c : program) {
        // Line break, tab and CR have string escapes below; every other control character has none
        // and is refused.
        if (c.unicode() < 0x20 && c != u'\n' && c != u'\t' && c != u'\r')
            throw ENorvelError(QStringLiteral("The program path \"%1\" holds a control character; "
                                              "no desktop entry can run it.").arg(program));
        // First layer, the quoting: "/a$b" becomes "/a\$b", and then, wrapped in quotes,
        // "\"/a\$b\"".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    // The string rules come on top: a backslash is written twice, breaks as escapes,
    // and "%" is doubled so that it is no field code.
    QString value;
    for (QChar c : quoted) {
        // Second layer, the string value: the backslash from the first layer is doubled, so the
        // Exec value holds "/a\\$b" inside the quotes.
        if (c == u'\\') value += QStringLiteral("\\\\");
        else if (c == u'\n') value += QStringLiteral("\\n");
        else if (c == u'\t') value += QStringLiteral("\\t");
        else if (c == u'\r') value += QStringLiteral("\\r");
        else if (c == u'%') value += QStringLiteral("%%");
        else value += c;
    }
    return value;
}

QByteArray DesktopEntryText(const QString& program, const QString& icon)
{
    QString iconValue = icon;
    // The icon is not a command line, so it gets only the string-value escapes, with no quoting.
    // The "%F" after Exec makes the desktop pass the chosen files as arguments.
    iconValue.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Norvel\n"
                          "GenericName=Text Editor\n"
                          "Comment=Tabbed text and source-code editor\n"
                          "Exec=%1 %F\n"
                          "Icon=%2\n"
                          "Terminal=false\n"
                          "Categories=Utility;TextEditor;Development;\n"
                          "MimeType=text/plain;text/x-c++src;text/x-csrc;text/x-chdr;text/html;text/css;text/x-python;"
                          "application/x-shellscript;text/xml;\n"
                          "Keywords=text;editor;code;\n")
        .arg(DesktopExecProgram(program), iconValue)
        .toUtf8();
}

QByteArray MimePackageText(const QStringList& extensions)
{
    QStringList sorted = extensions;
    // Sorting makes the output depend only on the set of extensions, so the same set always gives
    // the same bytes.
    sorted.sort();
    sorted.removeDuplicates();
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const QString& ext : sorted) {
        // IsAssociableExtension keeps every character here free of XML meaning.
        xml += "  <mime-type type=\"" + OwnMimeType(ext).toUtf8() + "\">\n"
               "    <comment>" + typeComment(ext).toUtf8() + "</comment>\n"
               "    <sub-class-of type=\"text/plain\"/>\n"
               "    <glob pattern=\"*" + ext.toLower().toUtf8() + "\"/>\n"
               "  </mime-type>\n";
    }
    xml += "</mime-info>\n";
    return xml;
}

QStringList MimePackageExtensions(const QByteArray& xml)
{
    QStringList out;
    QXmlStreamReader reader(xml);
    bool ours = false;
    while (!reader.atEnd()) {
        reader.readNext();
        // ours follows the latest mime-type element, so globs under foreign types are skipped.
        if (reader.isStartElement() && reader.name() == u"mime-type")
            ours = reader.attributes().value(QLatin1String("type")).startsWith(OwnTypePrefix);
        else if (reader.isStartElement() && reader.name() == u"glob" && ours) {
            const QString pattern = reader.attributes().value(QLatin1String("pattern")).toString();
            // "*.cpp" gives ".cpp"; globs that are not a star plus a valid extension are ignored.
            if (pattern.startsWith(u'*') && IsAssociableExtension(pattern.mid(1)))
                out << pattern.mid(1);
        }
    }
    // Any XML error discards everything read, so a damaged package counts as declaring no
    // extensions.
    return reader.hasError() ? QStringList() : out;
}

FileAssociations::FileAssociations(AssociationPlaces places, TypeLookup lookup)
    : places_(std::move(places)), lookup_(lookup ? std::move(lookup) : TypeLookup(defaultLookup))
{
}

QStringList FileAssociations::ownExtensions() const
{
    return MimePackageExtensions(readExisting(places_.mimePackagePath()));
}

QStringList FileAssociations::mimeTypesFor(const QString& extension) const
{
    // A whole name goes straight to the lookup, with no own-type fallback, because the package
    // declares extensions only.
    if (IsAssociableFileName(extension))
        return lookup_(extension);
    const QString ext = extension.toLower();
    // The package file is read on every call. An extension the package already declares answers
    // only its own type, without asking the database.
    if (ownExtensions().contains(ext))
        return {OwnMimeType(ext)};
    const QStringList types = lookup_(ext);
    return types.isEmpty() ? QStringList{OwnMimeType(ext)} : types;
}

// Writes in this order: the package, then the desktop entry, then mimeapps.list. When a write
// throws, the files before it stay written.
FileAssociations::Outcome FileAssociations::associate(const QStringList& extensions)
{
    Outcome outcome;
    const QStringList own = ownExtensions();
    QStringList newOwn = own;
    const QStringList types = typesOf(extensions, outcome, [&](const QString& ext) {
        // Extensions already in the package skip the lookup and keep their own type. Unknown ones
        // get one and join newOwn, each once.
        QStringList extTypes = own.contains(ext) ? QStringList() : lookup_(ext);
        if (extTypes.isEmpty()) {
            extTypes << OwnMimeType(ext);
            if (!newOwn.contains(ext)) newOwn << ext;
        }
        return extTypes;
    });
    // Rewriting the package only when its set of extensions changes also keeps
    // update-mime-database from running without need.
    if (newOwn != own)
        writePackage(newOwn, outcome);

    const QByteArray entry = DesktopEntryText(places_.program, places_.icon);
    // Compared byte for byte, so the entry is rewritten only when the program path or icon moved.
    if (readExisting(places_.desktopEntryPath()) != entry) {
        QDir().mkpath(QFileInfo(places_.desktopEntryPath()).path());
        WriteFileAtomically(places_.desktopEntryPath(), entry, WriteError);
    }

    const QByteArray before = readExisting(places_.mimeAppsPath());
    MimeAppsList list(before);
    // putFirst in both sections and removal from Removed Associations are all needed: a type
    // listed under Removed Associations would hide the added entry.
    for (const QString& t : types) {
        list.putFirst(MimeAppsList::DefaultApplications, t, NorvelDesktopId);
        list.putFirst(MimeAppsList::AddedAssociations, t, NorvelDesktopId);
        list.remove(MimeAppsList::RemovedAssociations, t, NorvelDesktopId);
    }
    // mimeapps.list is written only when an edit changed its bytes; its folder is created first
    // because the file may not exist yet.
    if (list.data() != before) {
        QDir().mkpath(places_.configHome);
        WriteFileAtomically(places_.mimeAppsPath(), list.data(), WriteError);
    }
    return outcome;
}

FileAssociations::Outcome FileAssociations::remove(const QStringList& extensions)
{
    Outcome outcome;
    const QStringList own = ownExtensions();
    QStringList newOwn = own;
    const QStringList types = typesOf(extensions, outcome, [&](const QString& ext) {
        // For an own extension, both the database's types and the own type are dissociated, so
        // entries made under either are removed.
        QStringList extTypes = lookup_(ext);
        if (own.contains(ext)) {
            extTypes << OwnMimeType(ext);
            newOwn.removeAll(ext);
        }
        return extTypes;
    });
    const QByteArray before = readExisting(places_.mimeAppsPath());
    MimeAppsList list(before);
    for (const QString& t : types) {
        list.remove(MimeAppsList::DefaultApplications, t, NorvelDesktopId);
        list.remove(MimeAppsList::AddedAssociations, t, NorvelDesktopId);
    }
    // No folder is created here: removal can only change a file that already exists.
    if (list.data() != before)
        WriteFileAtomically(places_.mimeAppsPath(), list.data(), WriteError);
    // mimeapps.list is edited before the package shrinks, while the own types it names are still
    // declared.
    if (newOwn != own)
        writePackage(newOwn, outcome);
    return outcome;
}

QStringList FileAssociations::typesOf(const QStringList& masks, Outcome& outcome,
                                      const std::function<QStringList(const QString&)>& forExtension) const
{
    QStringList types;
    // Keeps the first occurrence of each type, in the order the masks give them.
    const auto add = [&types](const QStringList& found) {
        for (const QString& t : found)
            if (!types.contains(t)) types << t;
    };
    for (const QString& e : masks) {
        // Whole names are tried first and are not lower-cased; only the extension path
        // lower-cases, so ".CPP" and ".cpp" give the same types.
        if (IsAssociableFileName(e)) {
            const QStringList nameTypes = lookup_(e);
            if (nameTypes.isEmpty()) outcome.notAssociable << e;
            add(nameTypes);
        } else if (const QString ext = e.toLower(); IsAssociableExtension(ext)) {
            add(forExtension(ext));
        } else {
            outcome.notAssociable << e;
        }
    }
    return types;
}

void FileAssociations::writePackage(const QStringList& extensions, Outcome& outcome) const
{
    const QString path = places_.mimePackagePath();
    if (extensions.isEmpty()) {
        // A package left with no extensions is deleted; a failed removal is an error only when the
        // file is still there.
        if (!QFile::remove(path) && QFileInfo::exists(path))
            throw EFileWriteError(QStringLiteral("Unable to remove %1").arg(path));
    } else {
        QDir().mkpath(QFileInfo(path).path());
        WriteFileAtomically(path, MimePackageText(extensions), WriteError);
    }
    // The desktop reads the compiled database, not the packages: rebuild the user's.
    QProcess update;
    update.start(QStringLiteral("update-mime-database"), {places_.mimeFolder()});
    // Waits up to 10 s to start and 60 s to finish. Either failure, or a non-zero exit, only sets
    // outcome.warning, with the tool's standard error appended in the second case.
    if (!update.waitForStarted(10000)) {
        outcome.warning = QStringLiteral("The file types of %1 could not be registered: update-mime-database "
                                         "(from shared-mime-info) could not be started.").arg(path);
        return;
    }
    if (!update.waitForFinished(60000) || update.exitStatus() != QProcess::NormalExit || update.exitCode() != 0)
        outcome.warning = QStringLiteral("The file types of %1 could not be registered: update-mime-database "
                                         "failed.\n%2").arg(path, QString::fromLocal8Bit(update.readAllStandardError()).trimmed());
}
