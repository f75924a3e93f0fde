// The user's mimeapps.list (default and added applications per MIME type), edited without disturbing the rest.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A key file of the freedesktop "MIME applications" rules: sections such as
// "[Default Applications]" holding "type=app1.desktop;app2.desktop;". Only the lines an
// edit names change, and only as far as it needs: every other byte (comments, other
// sections, other types, spacing, the order of other applications, CR LF breaks, a
// missing final line break) comes back unchanged from data(). Section names compare
// exactly, MIME types without regard to case, desktop ids exactly.
class MimeAppsList {
public:
    explicit MimeAppsList(const QByteArray& data = {});

    QByteArray data() const;

    // The desktop ids listed for type in section, in their order.
    QStringList applications(const QString& section, const QString& type) const;
    // Puts id first in the list of type, adding the key (at the end of its section) or
    // the section (at the end of the file) when missing. The ids already listed keep
    // their order and spelling after it. True when something changed.
    bool putFirst(const QString& section, const QString& type, const QString& id);
    // Takes id out of the list of type; a list left empty loses its line. True when
    // something changed.
    bool remove(const QString& section, const QString& type, const QString& id);

    static inline const QString DefaultApplications = QStringLiteral("Default Applications");
    static inline const QString AddedAssociations = QStringLiteral("Added Associations");
    static inline const QString RemovedAssociations = QStringLiteral("Removed Associations");

private:
    struct Line {
        QByteArray raw;   // without its line break
    };
    // The line of type in section, or -1; *sectionEnd (when given) is where a new key
    // of that section goes, or -1 when the section is missing.
    qsizetype find(const QString& section, const QString& type, qsizetype* sectionEnd = nullptr) const;
    static QString sectionName(const QByteArray& raw, bool* isSection);
    static QString keyName(const QByteArray& raw);

    QList<Line> lines_;
    QByteArray lineBreak_ = "\n";
    bool finalBreak_ = true;
};
