/*
 * Edits a mimeapps.list text while keeping untouched lines as they were: the constructor splits it
 * into raw lines, noting the line break and whether a break ended the text, and data() joins them
 * back. find locates a key in the first section of a given name, and tokens splits a value at ";"
 * with positions, so putFirst and remove edit the line in place instead of rebuilding it. Keys are
 * compared without regard to case, ids exactly.
 */
#include "options/MimeAppsList.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimmed(QByteArrayView v)
{
    qsizetype b = 0, e = v.size();
    while (b < e && isBlank(v[b])) ++b;
    while (e > b && (isBlank(v[e - 1]) || v[e - 1] == '\r')) --e;
    return v.sliced(b, e - b).toByteArray();
}

// One id of a list with where it lies in the line: [start, end) is the id's text from
// its first non-blank character; the separator after it (if any) lies at end.
struct Token {
    qsizetype start, end;
    QByteArray text;
};

QList<Token> tokens(const QByteArray& raw)
{
    QList<Token> out;
    // Scanning starts after the first "="; with no "=", indexOf gives -1 and the whole line is
    // scanned. Example: "t= x.desktop ;y.desktop" gives "x.desktop", whose end lies at the ";",
    // and then "y.desktop". Empty pieces such as in "a;;b" are skipped.
    qsizetype p = raw.indexOf('=') + 1;
    while (p < raw.size()) {
        qsizetype stop = raw.indexOf(';', p);
        if (stop < 0) stop = raw.size();
        qsizetype first = p;
        while (first < stop && isBlank(raw[first])) ++first;
        const QByteArray t = trimmed(QByteArrayView(raw).sliced(first, stop - first));
        if (!t.isEmpty()) out.append({first, stop, t});
        p = stop + 1;
    }
    return out;
}

} // namespace

MimeAppsList::MimeAppsList(const QByteArray& data)
{
    // The first line's break decides the break that data() writes after every line.
    const qsizetype firstLf = data.indexOf('\n');
    if (firstLf > 0 && data[firstLf - 1] == '\r')
        lineBreak_ = "\r\n";
    // Empty input counts as ending with a break, so lines added to an empty list are followed by a
    // newline.
    finalBreak_ = data.isEmpty() || data.endsWith('\n');
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0) end = data.size();
        // A CR before the LF stays part of the line, so mixed breaks survive exactly.
        QByteArray raw = data.sliced(start, end - start);
        if (lineBreak_ == "\r\n" && raw.endsWith('\r')) raw.chop(1);
        lines_.append({raw});
        start = end + 1;
    }
}

QByteArray MimeAppsList::data() const
{
    QByteArray out;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        out += lines_[i].raw;
        // Every line but the last gets a break; the last gets one only when the input ended with
        // one.
        if (i + 1 < lines_.size() || finalBreak_) out += lineBreak_;
    }
    return out;
}

QString MimeAppsList::sectionName(const QByteArray& raw, bool* isSection)
{
    const QByteArray t = trimmed(raw);
    *isSection = t.startsWith('[') && t.endsWith(']');
    return *isSection ? QString::fromUtf8(t.sliced(1, t.size() - 2)) : QString();
}

QString MimeAppsList::keyName(const QByteArray& raw)
{
    const QByteArray t = trimmed(raw);
    if (t.isEmpty() || t.startsWith('#'))
        return {};
    const qsizetype eq = t.indexOf('=');
    return eq < 0 ? QString() : QString::fromUtf8(trimmed(QByteArrayView(t).first(eq)));
}

// sectionEnd is the line after the section's last non-blank line seen so far, or after its header
// when the section has no content, so new keys go in before trailing blank lines. Example: "[A]",
// "x=1", "", "[B]" gives 2. It is -1 when the section is absent.
qsizetype MimeAppsList::find(const QString& section, const QString& type, qsizetype* sectionEnd) const
{
    bool inSection = false, seen = false;
    qsizetype end = -1;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        bool isSection = false;
        const QString name = sectionName(lines_[i].raw, &isSection);
        if (isSection) {
            if (inSection) break;   // only the first section of that name is edited
            inSection = name == section;
            if (inSection) { seen = true; end = i + 1; }
            continue;
        }
        if (!inSection)
            continue;
        if (!trimmed(lines_[i].raw).isEmpty()) end = i + 1;
        if (keyName(lines_[i].raw).compare(type, Qt::CaseInsensitive) == 0) {
            if (sectionEnd) *sectionEnd = end;
            return i;
        }
    }
    if (sectionEnd) *sectionEnd = seen ? end : -1;
    return -1;
}

QStringList MimeAppsList::applications(const QString& section, const QString& type) const
{
    const qsizetype i = find(section, type);
    QStringList ids;
    if (i >= 0)
        for (const Token& t : tokens(lines_[i].raw)) ids << QString::fromUtf8(t.text);
    return ids;
}

bool MimeAppsList::putFirst(const QString& section, const QString& type, const QString& id)
{
    const QByteArray idBytes = id.toUtf8();
    qsizetype sectionEnd = -1;
    const qsizetype i = find(section, type, &sectionEnd);
    if (i < 0) {
        // A new key line always ends with ";". When the section is missing, it is appended at the
        // end after a blank separator line, unless the last line is already blank.
        const Line key{type.toUtf8() + '=' + idBytes + ';'};
        if (sectionEnd >= 0) {
            lines_.insert(sectionEnd, key);
        } else {
            if (!lines_.isEmpty() && !trimmed(lines_.back().raw).isEmpty()) lines_.append({QByteArray()});
            lines_.append({'[' + section.toUtf8() + ']'});
            lines_.append(key);
        }
        return true;
    }
    QList<Token> list = tokens(lines_[i].raw);
    // Returns false when the id already comes first, so the caller can tell that nothing changed.
    if (!list.isEmpty() && list.first().text == idBytes)
        return false;
    remove(section, type, id);   // listed further down: it moves to the front
    // remove deletes no line but i, and only when i has no ids left; in that case the key is
    // created again. Otherwise i is still valid. Example: "t=a;n;" becomes "t=a;", then "t=n;a;".
    if (find(section, type) < 0)
        return putFirst(section, type, id);
    QByteArray& raw = lines_[i].raw;
    qsizetype at = raw.indexOf('=') + 1;
    while (at < raw.size() && isBlank(raw[at])) ++at;
    raw.insert(at, idBytes + ';');
    return true;
}

bool MimeAppsList::remove(const QString& section, const QString& type, const QString& id)
{
    const qsizetype i = find(section, type);
    if (i < 0)
        return false;
    const QByteArray idBytes = id.toUtf8();
    QByteArray& raw = lines_[i].raw;
    bool changed = false;
    // Repeats until no copy of the id is left, so duplicates are all removed.
    for (;;) {
        const QList<Token> list = tokens(raw);
        auto it = std::find_if(list.begin(), list.end(), [&](const Token& t) { return t.text == idBytes; });
        if (it == list.end())
            break;
        // The id goes with the separator and blanks after it; the last one, without a
        // separator after it, goes with the separator before it.
        qsizetype from = it->start, to = it->end;
        if (to < raw.size()) {
            ++to;
            while (to < raw.size() && isBlank(raw[to])) ++to;
        } else if (it != list.begin()) {
            // For the last id: "t=a;n" loses ";n" and becomes "t=a".
            from = std::prev(it)->end;
        }
        raw.remove(from, to - from);
        changed = true;
    }
    // A key line left without ids is deleted.
    if (changed && tokens(raw).isEmpty())
        lines_.removeAt(i);
    return changed;
}
