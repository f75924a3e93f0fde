// The three kinds of extension (plugins, scripts, tools), their folders and masks, and the command names of their files.
#pragma once

#include <QString>
#include <QStringList>

#include <array>

enum class ExtensionKind { Plugins, Scripts, Tools };

inline constexpr std::array<ExtensionKind, 3> AllExtensionKinds = {ExtensionKind::Plugins, ExtensionKind::Scripts,
                                                                   ExtensionKind::Tools};

// What the program says and does for one kind. The category is also the kind's folder
// below "extensions/" and the suffix of its toolbar list.
struct ExtensionKindInfo {
    ExtensionKind kind;
    QString category;         // "plugins", "scripts", "tools"
    QString mask;             // the files of the kind ("*.so", "*.*s", "*.ntl")
    QString menuCaption;      // the Service submenu ("Run plugin", ...)
    QString newFileName;      // offered by "Add"; empty where adding is not possible
    QString managerCaption;   // "Plugins...", ...
    QString managerLabel;     // "Found plugins:", ...
    // What "Add" writes into a new file: its lines, each followed by CR LF.
    QStringList templateLines;
    // The extension a file created by "Add" must have (".js", ".ntl"); empty for plugins.
    QString addExtension;
};

const ExtensionKindInfo& ExtensionKindOf(ExtensionKind kind);

// The command name of an extension file: every ".", " ", "+" and "-" becomes "_dot_",
// "_space_", "_plus_" and "_minus_" ("my file.old.js" gives "my_space_file_dot_old_dot_js").
// Letters, digits and "_" stay; any other character becomes "_u" and its four hex digits
// and "_", so that a name never holds what would break a settings key ("=", "[", ";",
// line breaks) and different files rarely meet on one name.
QString ExtCommandName(const QString& fileName);

// Whether a file name matches a mask of the kinds' form: "*" any run of characters, "?"
// one character, compared without case; "*.*" matches every name, dots or not.
bool MatchesExtensionMask(const QString& fileName, const QString& mask);

// Why a name typed for "Add" cannot become a new file of the kind, or empty when it
// can: it must be a plain file name (no "/", not "." or "..", not hidden) ending in the
// kind's extension (compared without case).
QString CheckNewExtensionName(ExtensionKind kind, const QString& name);

// The template text of a kind: its template lines, each followed by CR LF.
QByteArray ExtensionTemplate(ExtensionKind kind);
// The script template as the editor's "Insert Empty JS function" inserts it: the lines
// joined by CR LF, with no break after the last.
QString ScriptTemplateSnippet();
