/*
 * Keeps an INI-style file as its list of lines, each classified as a section header, a key line or
 * other, so that a write changes only the affected lines and save writes comments, blank lines and
 * order back as found. Section and key names compare without regard to case, and a lookup scans
 * every section with the given name, taking the first matching key. Reads go through readValue,
 * which trims, may strip one pair of quotes and caps the length; integers and booleans parse that
 * text with ParseSettingInteger. A write replaces a found key line in place or inserts a new one,
 * adding a section at the end when none matches, and save writes the whole list through
 * WriteFileAtomically with owner-only access.
 */
#include "core/SettingsFile.h"

#include "core/AtomicFile.h"

#include <QFile>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimmedBlanks(QByteArrayView v)
{
    qsizetype b = 0, e = v.size();
    while (b < e && isBlank(v[b])) ++b;
    while (e > b && (isBlank(v[e - 1]) || v[e - 1] == '\r')) --e;
    return v.sliced(b, e - b).toByteArray();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Names and values never carry a line break into the file: it would cut the line and
// turn the rest of the value into keys of their own.
QByteArray singleLine(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('\r', ' ').replace('\n', ' ');
    return bytes;
}

} // namespace

SettingsFile::SettingsFile(const QString& path) : path_(path)
{
    // A file that is missing or cannot be opened leaves lines_ empty, so every read gives its
    // default.
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        parse(file.readAll());
}

// Blanks before the first character are skipped. A blank line or one starting with ';' is Other,
// "[name]" is a Section named by the trimmed text between the brackets, and otherwise the first
// '=' makes a Key named by the trimmed text before it: "  Width = 10" is key "Width". A line
// without '=' is Other.
SettingsFile::Line SettingsFile::classify(const QByteArray& raw)
{
    qsizetype i = 0;
    while (i < raw.size() && isBlank(raw[i])) ++i;
    if (i == raw.size() || raw[i] == ';')
        return {Line::Other, raw, {}};
    if (raw[i] == '[') {
        const qsizetype close = raw.indexOf(']', i + 1);
        if (close < 0)
            return {Line::Other, raw, {}};   // unclosed header: its keys stay unreachable
        return {Line::Section, raw,
                QString::fromUtf8(trimmedBlanks(QByteArrayView(raw).sliced(i + 1, close - i - 1)))};
    }
    const qsizetype eq = raw.indexOf('=', i);
    if (eq < 0)
        return {Line::Other, raw, {}};
    return {Line::Key, raw, QString::fromUtf8(trimmedBlanks(QByteArrayView(raw).sliced(i, eq - i)))};
}

void SettingsFile::parse(const QByteArray& data)
{
    // The line break is judged from the first line alone: CRLF when its '\n' follows a '\r'.
    const qsizetype firstLf = data.indexOf('\n');
    if (firstLf > 0 && data[firstLf - 1] == '\r')
        lineBreak_ = "\r\n";
    qsizetype start = 0;
    bool inUnclosedSection = false;
    // When the data ends in '\n', start reaches the size and no empty last line is added; save
    // puts a break after every line, so such a file keeps its final break.
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0) end = data.size();
        qsizetype stop = end;
        if (stop > start && data[stop - 1] == '\r') --stop;
        Line line = classify(data.sliced(start, stop - start));
        // After "[name" without "]" no key can be reached until the next real section.
        if (line.kind == Line::Section) inUnclosedSection = false;
        else if (line.kind == Line::Other && !line.raw.isEmpty()) {
            const QByteArray t = trimmedBlanks(line.raw);
            if (t.startsWith('[')) inUnclosedSection = true;
        } else if (line.kind == Line::Key && inUnclosedSection) line.kind = Line::Other;
        lines_.append(std::move(line));
        start = end + 1;
    }
}

qsizetype SettingsFile::findKey(const QString& section, const QString& key) const
{
    // Keys before the first header belong to no section and are never found.
    bool inSection = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Line::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Line::Key && sameName(line.name, key))
            return i;
    }
    return -1;
}

bool SettingsFile::hasKey(const QString& section, const QString& key) const
{
    return findKey(section, key) >= 0;
}

QString SettingsFile::readString(const QString& section, const QString& key,
                                 const QString& defaultValue) const
{
    return readValue(section, key, defaultValue, true);
}

QString SettingsFile::readRawString(const QString& section, const QString& key,
                                    const QString& defaultValue) const
{
    return readValue(section, key, defaultValue, false);
}

QString SettingsFile::readValue(const QString& section, const QString& key, const QString& defaultValue,
                                bool unquote) const
{
    const qsizetype i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    const QByteArray& raw = lines_[i].raw;
    // The value is everything after the first '=', so "a=b=c" reads "b=c".
    QByteArray value = trimmedBlanks(QByteArrayView(raw).sliced(raw.indexOf('=') + 1));
    // Only an outer pair of the same quote is removed: "x" loses its quotes, while "x' keeps both
    // characters; readRawString keeps quotes as written.
    if (unquote && value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    QString text = QString::fromUtf8(value);
    if (text.size() > MaxValueLength) {
        qsizetype cut = MaxValueLength;
        // The cut moves back one place when it would split a surrogate pair, so the text never
        // ends in a lone high surrogate.
        if (text[cut - 1].isHighSurrogate()) --cut;
        text.truncate(cut);
    }
    return text;
}

// Takes an optional sign, then decimal digits or hex after "0x" or "$", with at most 10 decimal or
// 8 hex digits. Any other character, a blank among them, gives the default, so "-$10" is -16 while
// "12 px" is the default.
qint32 ParseSettingInteger(const QString& text, qint32 defaultValue)
{
    QStringView t(text);
    bool negative = false;
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        negative = t.front() == u'-';
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(u"0x", Qt::CaseInsensitive)) { base = 16; t = t.mid(2); }
    else if (t.startsWith(u'$')) { base = 16; t = t.mid(1); }
    if (t.isEmpty() || t.size() > (base == 16 ? 8 : 10))
        return defaultValue;
    quint64 v = 0;
    for (QChar c : t) {
        const int d = c >= u'0' && c <= u'9' ? c.unicode() - u'0'
                    : base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f' ? c.toLower().unicode() - u'a' + 10
                    : -1;
        if (d < 0) return defaultValue;
        v = v * base + d;
    }
    if (base == 16) {   // eight hex digits are a 32-bit pattern: $FFFFFFFF is -1
        const qint32 bits = static_cast<qint32>(static_cast<quint32>(v));
        return negative ? -bits : bits;
    }
    const qint64 signedValue = negative ? -static_cast<qint64>(v) : static_cast<qint64>(v);
    // Decimal must fit in 32 bits with its sign: "-2147483648" is accepted, and "4294967295" gives
    // the default.
    if (signedValue < INT32_MIN || signedValue > INT32_MAX)
        return defaultValue;
    return static_cast<qint32>(signedValue);
}

qint32 SettingsFile::readInteger(const QString& section, const QString& key, qint32 defaultValue) const
{
    if (!hasKey(section, key))
        return defaultValue;
    return ParseSettingInteger(readString(section, key, QString()), defaultValue);
}

bool SettingsFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    // Booleans are integers: "yes" or "true" are not, so they read as the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QStringList SettingsFile::sectionNames() const
{
    QStringList names;
    for (const Line& line : lines_)
        if (line.kind == Line::Section) {
            bool seen = false;
            // Duplicates are dropped regardless of case, and the first spelling is kept.
            for (const QString& n : names) seen = seen || sameName(n, line.name);
            if (!seen) names.append(line.name);
        }
    return names;
}

QStringList SettingsFile::keyNames(const QString& section) const
{
    QStringList names;
    bool inSection = false;
    for (const Line& line : lines_) {
        if (line.kind == Line::Section)
            inSection = sameName(line.name, section);
        else if (inSection && line.kind == Line::Key)
            names.append(line.name);
    }
    return names;
}

void SettingsFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // The key name is trimmed, and line breaks in the name and the value become spaces.
    Line keyLine{Line::Key, singleLine(key.trimmed()) + '=' + singleLine(value), key.trimmed()};
    const qsizetype existing = findKey(section, key);
    if (existing >= 0) {
        lines_[existing] = std::move(keyLine);
        return;
    }
    // Append after the last key of the first matching section, before trailing blank lines.
    qsizetype insertAt = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const Line& line = lines_[i];
        if (line.kind == Line::Section) {
            // The search stops at the first header after a matching section, so a later section of
            // the same name never receives new keys. Any non-blank line, comments included, moves
            // the insertion point: in "[A]", "x=1", "", "[B]" the new key lands before the blank
            // line.
            if (insertAt >= 0) break;
            inSection = sameName(line.name, section);
            if (inSection) insertAt = i + 1;
        } else if (inSection && !trimmedBlanks(line.raw).isEmpty()) {
            insertAt = i + 1;
        }
    }
    if (insertAt >= 0) {
        lines_.insert(insertAt, std::move(keyLine));
        return;
    }
    // A blank line separates the new section from the content above, unless the last line is
    // already blank.
    if (!lines_.isEmpty() && !trimmedBlanks(lines_.back().raw).isEmpty())
        lines_.append({Line::Other, QByteArray(), {}});
    lines_.append({Line::Section, '[' + singleLine(section.trimmed()) + ']', section.trimmed()});
    lines_.append(std::move(keyLine));
}

void SettingsFile::writeInteger(const QString& section, const QString& key, qint32 value)
{
    writeString(section, key, QString::number(value));
}

void SettingsFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Drops every header with that name together with the lines after it up to the next header with
// another name; lines before the first header stay.
void SettingsFile::eraseSection(const QString& section)
{
    bool inSection = false;
    QList<Line> kept;
    kept.reserve(lines_.size());
    for (Line& line : lines_) {
        if (line.kind == Line::Section)
            inSection = sameName(line.name, section);
        if (!inSection)
            kept.append(std::move(line));
    }
    lines_ = std::move(kept);
}

void SettingsFile::save() const
{
    QByteArray data;
    qsizetype size = 0;
    for (const Line& line : lines_) size += line.raw.size() + lineBreak_.size();
    data.reserve(size);
    for (const Line& line : lines_) {
        data += line.raw;
        data += lineBreak_;
    }
    // Settings and their side files may hold logins: readable by their owner only.
    WriteFileAtomically(path_, data, QStringLiteral("Unable to write to %1"), FileAccessMode::OwnerOnly);
}

QStringList SettingsFile::readList(const QString& section, const QString& countKey, int cap) const
{
    // The count is clamped to 0..cap, and the keys "0", "1" and so on are read until the first one
    // that is missing, so a gap shortens the list.
    const int count = qBound(0, readInteger(section, countKey, 0), cap);
    QStringList list;
    for (int i = 0; i < count; ++i) {
        const QString key = QString::number(i);
        if (!hasKey(section, key))
            break;
        list << readString(section, key, {});
    }
    return list;
}
