// One INI-format settings file held in memory for a batch of reads and writes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Reads and edits a settings file with the rules of the Windows profile functions:
// section and key names compare without regard to case, blanks around names and values
// are dropped, a value in matching single or double quotes loses them, a value is cut to
// 2047 characters, a new key goes to the end of its section and a new section to the
// end of the file. Lines this class does not understand (comments, text without "=",
// an unclosed "[section", binary garbage) are kept byte for byte when the file is
// written back, and never match a lookup.
//
// save() replaces the file atomically and throws EFileWriteError with the message
// "Unable to write to <path>" when the system refuses.
class SettingsFile {
public:
    // Reads the file; a missing or unreadable file is an empty one.
    explicit SettingsFile(const QString& path);

    const QString& path() const { return path_; }

    bool hasKey(const QString& section, const QString& key) const;
    // The raw value after trimming, unquoting and the 2047-character cut, or defaultValue.
    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The same with the quotes kept: for values whose quotes belong to them (a command
    // line such as "\"/opt/my tools/run\" \"%filename%\"").
    QString readRawString(const QString& section, const QString& key, const QString& defaultValue) const;
    qint32 readInteger(const QString& section, const QString& key, qint32 defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    // A list kept as countKey = n and the keys "0" .. "n-1": n is capped at cap (a
    // hand-edited count cannot stall the program) and reading stops at the first key
    // that is missing.
    QStringList readList(const QString& section, const QString& countKey = QStringLiteral("Count"),
                         int cap = MaxListCount) const;

    QStringList sectionNames() const;
    // Keys of the first section with that name, in file order.
    QStringList keyNames(const QString& section) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint32 value);
    void writeBool(const QString& section, const QString& key, bool value);
    void eraseSection(const QString& section);

    void save() const;

    static constexpr int MaxValueLength = 2047;
    static constexpr int MaxListCount = 4096;

private:
    struct Line {
        enum Kind { Other, Section, Key } kind;
        QByteArray raw;     // the line as stored, without its line break
        QString name;       // section or key name, trimmed
    };
    QString readValue(const QString& section, const QString& key, const QString& defaultValue, bool unquote) const;
    // Index of the line holding key in the first matching section that has it, or -1.
    qsizetype findKey(const QString& section, const QString& key) const;
    void parse(const QByteArray& data);
    static Line classify(const QByteArray& raw);

    QString path_;
    QList<Line> lines_;
    QByteArray lineBreak_ = "\n";
};

// Integer text as the settings store reads it: decimal, or hexadecimal after "0x", "0X"
// or "$"; anything else gives defaultValue.
qint32 ParseSettingInteger(const QString& text, qint32 defaultValue);
