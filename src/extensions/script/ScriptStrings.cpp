/*
 * Implements the script string lists on top of five storage primitives (count, at, put, insert,
 * remove) that each subclass supplies; the public methods check indexes and then call them.
 * OwnedStrings keeps a QStringList of its own. EditorLines reads and writes a document's lines
 * through its editor, converting with the document's charset and making each change through
 * DocumentEdits. setAll is the bulk path used by Clear, SetText, SetCommaText, LoadFromFile and
 * Assign, and EditorLines overrides it so that one edit replaces the whole text.
 */
#include "extensions/script/ScriptStrings.h"

#include "core/AtomicFile.h"
#include "core/FileAccess.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "extensions/DocumentEdits.h"
#include "extensions/script/ScriptBridge.h"

#include <QCollator>
#include <QFileInfo>

#include <algorithm>

// count is the exclusive upper bound, and Insert passes count()+1 so that appending is allowed. On
// a list of 3, Strings accepts 0..2 and Insert accepts 0..3; -1, or 3 in Strings, is a RangeError.
void ScriptStrings::check(int index, int count) const
{
    if (index < 0 || index >= count)
        throw EScriptError(QStringLiteral("List index out of bounds (%1)").arg(index), EScriptError::Range);
}

QString ScriptStrings::Strings(int index) const
{
    check(index, count());
    return at(index);
}

void ScriptStrings::SetStrings(int index, const QString& text)
{
    check(index, count());
    put(index, text);
}

// Inserts at the end and returns the old count, which is the new entry's index: on a list of 2 it
// returns 2.
int ScriptStrings::Add(const QString& text)
{
    const int n = count();
    insert(n, text);
    return n;
}

void ScriptStrings::Insert(int index, const QString& text)
{
    check(index, count() + 1);
    insert(index, text);
}

void ScriptStrings::Delete(int index)
{
    check(index, count());
    remove(index);
}

// The comparison is exact and case-sensitive.
int ScriptStrings::IndexOf(const QString& text) const
{
    const int n = count();
    for (int i = 0; i < n; ++i)
        if (at(i) == text)
            return i;
    return -1;
}

void ScriptStrings::Clear()
{
    setAll({});
}

QStringList ScriptStrings::all() const
{
    QStringList out;
    const int n = count();
    out.reserve(n);
    for (int i = 0; i < n; ++i) out << at(i);
    return out;
}

// The default bulk replacement removes from the last index down, so lower indexes stay valid while
// deleting, then inserts in order. That is one primitive call per old entry plus one per new
// entry.
void ScriptStrings::setAll(const QStringList& entries)
{
    for (int i = count() - 1; i >= 0; --i) remove(i);
    for (int i = 0; i < entries.size(); ++i) insert(i, entries[i]);
}

// A CR LF pair counts as one break, and a trailing break adds no empty line. "a\r\nb\n" gives [a,
// b], "a\n\nb" gives [a, "", b], and an empty text gives no lines.
QStringList ScriptStrings::splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

// Every entry gets a "\n", the last one too, so SetText(Text()) gives back the same entries when
// none holds a line break; an empty list gives an empty text.
QString ScriptStrings::Text() const
{
    QString text;
    for (const QString& line : all()) text += line + u'\n';
    return text;
}

void ScriptStrings::SetText(const QString& text)
{
    setAll(splitLines(text));
}

// [a, "b c", "", x"y] gives a,"b c","","x""y"; the empty entry is quoted so that SetCommaText
// keeps it.
QString ScriptStrings::CommaText() const
{
    QStringList parts;
    for (QString entry : all()) {
        if (entry.isEmpty() || entry.contains(u' ') || entry.contains(u',') || entry.contains(u'"'))
            entry = u'"' + entry.replace(QLatin1String("\""), QLatin1String("\"\"")) + u'"';
        parts << entry;
    }
    return parts.join(u',');
}

// Runs of blanks and commas between entries act as one separator, so an empty entry survives only
// in quotes. a, "b c",,"" gives [a, b c, ""].
void ScriptStrings::SetCommaText(const QString& text)
{
    QStringList entries;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipSeparators = [&] { while (i < n && (text[i] == u' ' || text[i] == u',')) ++i; };
    skipSeparators();
    while (i < n) {
        QString entry;
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                // A doubled quote is one quote character. A single quote ends the entry, and any
                // text right after it, up to a separator, becomes a further entry. An unclosed
                // quote takes the rest of the text.
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') { entry += u'"'; i += 2; continue; }
                    ++i;
                    break;
                }
                entry += text[i++];
            }
        } else {
            while (i < n && text[i] != u',' && text[i] != u' ') entry += text[i++];
        }
        entries << entry;
        skipSeparators();
    }
    setAll(entries);
}

void ScriptStrings::LoadFromFile(const QString& path)
{
    // Relative paths resolve against the current directory through QFileInfo. An EFileError from
    // reading is not caught here and reaches the caller.
    QByteArray bytes = ReadRegularFile(QFileInfo(path).absoluteFilePath());
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    // Decoded as UTF-8 after dropping a byte-order mark, then split as SetText does.
    setAll(splitLines(QString::fromUtf8(bytes)));
}

void ScriptStrings::SaveToFile(const QString& path) const
{
    // Writes Text() as UTF-8, so each entry ends in "\n" and no byte-order mark is added.
    WriteFileAtomically(QFileInfo(path).absoluteFilePath(), Text().toUtf8(), QStringLiteral("Unable to write to %1"));
}

// Any ScriptStrings facade is copied through all(), which copies before setAll runs, so assigning
// a list to itself keeps its entries. Otherwise only an array is taken, each element converted
// with toString(): [1, null] gives "1" and "null".
void ScriptStrings::Assign(const QJSValue& source)
{
    if (auto* other = qobject_cast<ScriptStrings*>(bridge().facadeOf(source))) {
        setAll(other->all());
        return;
    }
    if (!source.isArray())
        throw EScriptError(QStringLiteral("Assign takes a string list or an array."), EScriptError::Type);
    QStringList entries;
    const int n = source.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < n; ++i) entries << source.property(quint32(i)).toString();
    setAll(entries);
}

// ---- TStringList -------------------------------------------------------------------------------------

void OwnedStrings::Sort()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // stable_sort keeps entries that the collator finds equal in their present order.
    std::stable_sort(list_.begin(), list_.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

// ---- a document's lines ----------------------------------------------------------------------------------

EditorLines::EditorLines(ScriptBridge& bridge, TEditForm* document) : ScriptStrings(bridge, document) {}

TEditForm& EditorLines::document() const
{
    // A null target() is taken to mean the document was closed, and it makes every use of these
    // lines a script error.
    if (!target())
        throw EScriptError(QStringLiteral("The document of these lines was closed."));
    return *static_cast<TEditForm*>(target());
}

TEditForm& EditorLines::writableDocument() const
{
    TEditForm& d = document();
    if (d.engine().ReadOnly())
        throw EScriptError(QStringLiteral("The document \"%1\" is read-only.").arg(d.caption()));
    return d;
}

int EditorLines::count() const
{
    return document().engine().LineCount();
}

QString EditorLines::at(int index) const
{
    const TCustomEditor& e = document().engine();
    // Lines are held as bytes in the document's charset, and each read decodes one line.
    return e.Charset().toUnicode(e.Lines().LineView(index));
}

void EditorLines::put(int index, const QString& text)
{
    TCustomEditor& e = writableDocument().engine();
    // Text is encoded back to the document's charset before the edit.
    DocumentEdits(e).putLine(index, e.Charset().fromUnicode(text));
}

void EditorLines::insert(int index, const QString& text)
{
    TCustomEditor& e = writableDocument().engine();
    DocumentEdits(e).insertLine(index, e.Charset().fromUnicode(text));
}

void EditorLines::remove(int index)
{
    TCustomEditor& e = writableDocument().engine();
    DocumentEdits(e).deleteLine(index);
}

void EditorLines::setAll(const QStringList& entries)
{
    TCustomEditor& e = writableDocument().engine();
    // Joins with CR LF and replaces the whole text in one edit, where the base class makes one
    // edit per removed and inserted line. An empty list gives an empty text.
    DocumentEdits(e).replaceAll(e.Charset().fromUnicode(entries.join(QStringLiteral("\r\n"))));
}
