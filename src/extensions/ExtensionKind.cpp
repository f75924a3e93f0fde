/*
 * Holds a table with one entry per extension kind, indexed by the enum's value, and pure helpers
 * built on it. The helpers turn a file name into a command name that is safe as a settings key,
 * match file names against a kind's wildcard mask, check names typed for a new file, and produce
 * the text of the new-file templates. Nothing here touches files or keeps state beyond the
 * constant tables.
 */
#include "extensions/ExtensionKind.h"

#include <QRegularExpression>

namespace {

// These lines are shared by the scripts entry of Kinds and by ScriptTemplateSnippet.
const QStringList ScriptTemplate = {
    QStringLiteral("/* EmptyScript.js - Norvel Script */"),
    QStringLiteral("function Main()"),
    QStringLiteral("{"),
    QStringLiteral("  CurrentEditor."),
    QStringLiteral("  AppNorvel."),
    QStringLiteral("  return true;"),
    QStringLiteral("}"),
};

// The entries must stay in enum order because ExtensionKindOf indexes them by int(kind). Plugins
// have an empty file name and extension for "Add", so CheckNewExtensionName refuses new plugins.
const ExtensionKindInfo Kinds[] = {
    {ExtensionKind::Plugins, QStringLiteral("plugins"), QStringLiteral("*.so"), QStringLiteral("Run plugin"), QString(),
     QStringLiteral("Plugins..."), QStringLiteral("Found plugins:"), {}, QString()},
    {ExtensionKind::Scripts, QStringLiteral("scripts"), QStringLiteral("*.*s"), QStringLiteral("Run script"),
     QStringLiteral("NewScript.js"), QStringLiteral("Scripts..."), QStringLiteral("Found VB and Java scripts:"),
     ScriptTemplate, QStringLiteral(".js")},
    {ExtensionKind::Tools, QStringLiteral("tools"), QStringLiteral("*.ntl"), QStringLiteral("Run tool"),
     QStringLiteral("NewTool.ntl"), QStringLiteral("Tools..."), QStringLiteral("Found tools:"),
     {QStringLiteral("; EmptyTool.ntl - Norvel Tool"), QStringLiteral("[Tool]"), QStringLiteral("CmdLine=")},
     QStringLiteral(".ntl")},
};

} // namespace

const ExtensionKindInfo& ExtensionKindOf(ExtensionKind kind)
{
    // There is no range check: kind must be one of the three enum values.
    return Kinds[int(kind)];
}

QString ExtCommandName(const QString& fileName)
{
    QString name;
    // Escapes make the name longer than the file name, so twice its size is reserved in advance.
    name.reserve(fileName.size() * 2);
    for (QChar c : fileName) {
        switch (c.unicode()) {
        case u'.': name += QLatin1String("_dot_"); break;
        case u' ': name += QLatin1String("_space_"); break;
        case u'+': name += QLatin1String("_plus_"); break;
        case u'-': name += QLatin1String("_minus_"); break;
        default:
            if (c == u'_' || c.isLetterOrNumber())
                name += c;
            else
                name += QStringLiteral("_u%1_").arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
        }
    }
    return name;
}

bool MatchesExtensionMask(const QString& fileName, const QString& mask)
{
    // The shortcut is needed because the regular expression for "*.*" would demand a dot, while
    // here these masks match names without dots too.
    if (mask == QLatin1String("*.*") || mask == QLatin1String("*"))
        return true;
    // File names hold no "/", so the path form of the conversion matches them whole.
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(mask),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(fileName).hasMatch();
}

QString CheckNewExtensionName(ExtensionKind kind, const QString& name)
{
    const QString& extension = ExtensionKindOf(kind).addExtension;
    if (extension.isEmpty())
        return QStringLiteral("New %1 cannot be added here.").arg(ExtensionKindOf(kind).category);
    // A leading "." also rules out "." and ".."; a NUL character would cut the name short in file
    // system calls.
    if (name.isEmpty() || name.contains(u'/') || name.contains(QChar(0)) || name.startsWith(u'.'))
        return QStringLiteral("\"%1\" is not a file name: it must not be empty, contain \"/\", or start with \".\" "
                              "(\".\" and \"..\" name folders).").arg(name);
    // For example, with ".js" the name "Sort.JS" passes and "Sort.txt" is refused.
    if (!name.endsWith(extension, Qt::CaseInsensitive) || name.size() == extension.size())
        return QStringLiteral("\"%1\" must be a name ending in \"%2\".").arg(name, extension);
    return {};
}

QByteArray ExtensionTemplate(ExtensionKind kind)
{
    QByteArray text;
    for (const QString& line : ExtensionKindOf(kind).templateLines)
        text += line.toUtf8() + "\r\n";
    return text;
}

QString ScriptTemplateSnippet()
{
    // join puts CR LF only between lines, so nothing follows "}".
    return ScriptTemplate.join(QStringLiteral("\r\n"));
}
