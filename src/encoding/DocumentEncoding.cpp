/*
 * Turns a code-page name into a DocumentEncoding and gives each encoding its names,
 * byte-order-mark bytes and character set. named resolves the name through the codec layer and
 * turns Unicode names into their forms. It falls back to windows-1252 for a name the layer does
 * not know or a code page that does not map single bytes, and OfferedEncodings and AnsiCodePage
 * both go through named.
 */
#include "encoding/DocumentEncoding.h"

#include "core/SettingsStore.h"
#include "editor/CharacterSet.h"
#include "encoding/CodeTables.h"

#include <QStringDecoder>

namespace {

// Whether a codec maps single bytes. A multi-byte code page joins lead and trail bytes
// (the upper half read in one piece gives fewer characters than bytes) or leaves its
// lead bytes undefined on their own; a single-byte document cannot hold its text.
bool mapsSingleBytes(const QByteArray& name)
{
    // Stateless, so each one-byte decode below starts fresh rather than carrying a lead byte over
    // from the call before.
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    QByteArray upper;
    for (int b = 0x80; b < 0x100; ++b) upper += char(b);
    // A code page that joins bytes into pairs yields fewer than 128 characters from the 128 upper
    // bytes read in one piece.
    if (QString(decoder.decode(upper)).size() != upper.size())
        return false;
    int undefined = 0;
    for (int b = 0x80; b < 0x100; ++b) {
        const char byte = char(b);
        const QString s = decoder.decode(QByteArrayView(&byte, 1));
        if (s.size() != 1 || s[0] == QChar::ReplacementCharacter)
            ++undefined;
    }
    // Up to half of the 128 upper bytes may be unassigned, so a code page with a few gaps still
    // counts as single-byte.
    return undefined <= 64;
}

} // namespace

DocumentEncoding DocumentEncoding::named(const QByteArray& name)
{
    const QStringDecoder decoder(name.trimmed().constData());
    if (!decoder.isValid())
        return {SingleByte, "windows-1252", false};
    const QByteArray canonical = decoder.name();
    const QByteArray upper = canonical.toUpper();
    // The codec's own name is compared, so aliases resolve; a UTF-16 or UTF-32 name not ending in
    // BE, the bare form included, is taken as little-endian.
    if (upper.startsWith("UTF-8"))
        return utf8();
    if (upper.startsWith("UTF-16"))
        return utf16(!upper.endsWith("BE"));
    if (upper.startsWith("UTF-32"))
        return utf32(!upper.endsWith("BE"));
    if (!mapsSingleBytes(canonical))
        return {SingleByte, "windows-1252", false};
    return {SingleByte, canonical, false};
}

const CharacterSet& DocumentEncoding::charset() const
{
    // Every Unicode form shares the UTF-8 set, because its text is held as UTF-8.
    return form == SingleByte ? CharacterSet::singleByte(codePage) : CharacterSet::utf8();
}

QString DocumentEncoding::name() const
{
    switch (form) {
    case Utf8: return byteOrderMark ? QStringLiteral("UTF-8 BOM") : QStringLiteral("UTF-8");
    case SingleByte: return QString::fromLatin1(codePage);
    case Utf16LE: return QStringLiteral("UTF-16 LE");
    case Utf16BE: return QStringLiteral("UTF-16 BE");
    case Utf32LE: return QStringLiteral("UTF-32 LE");
    case Utf32BE: return QStringLiteral("UTF-32 BE");
    }
    return {};
}

QString DocumentEncoding::label() const
{
    // The first dialog index whose code page matches, ignoring case, gives the label.
    if (form == SingleByte)
        for (int i = 0; i < EncodingCount; ++i)
            if (EncodingCodePage(i).compare(codePage, Qt::CaseInsensitive) == 0)
                return EncodingNames()[i];
    return name();
}

QByteArray DocumentEncoding::byteOrderMarkBytes() const
{
    if (!byteOrderMark)
        return {};
    switch (form) {
    case Utf8: return QByteArray("\xEF\xBB\xBF", 3);
    case Utf16LE: return QByteArray("\xFF\xFE", 2);
    case Utf16BE: return QByteArray("\xFE\xFF", 2);
    case Utf32LE: return QByteArray("\xFF\xFE\0\0", 4);
    case Utf32BE: return QByteArray("\0\0\xFE\xFF", 4);
    case SingleByte: break;
    }
    return {};
}

const QList<DocumentEncoding>& OfferedEncodings()
{
    static const QList<DocumentEncoding> list = [] {
        QList<DocumentEncoding> l = {DocumentEncoding::utf8(), DocumentEncoding::utf16(true),
                                     DocumentEncoding::utf16(false), DocumentEncoding::named("windows-1252"),
                                     DocumentEncoding::named("ISO-8859-1"), DocumentEncoding::named("ISO-8859-15")};
        for (int i = 0; i < EncodingCount; ++i) l.append(DocumentEncoding::named(EncodingCodePage(i)));
        return l;
    }();
    return list;
}

DocumentEncoding AnsiCodePage()
{
    const QString name = ReadSettingString(SettingsFilePath(), QStringLiteral("General"), QStringLiteral("AnsiCodePage"),
                                           QStringLiteral("windows-1252"));
    const DocumentEncoding encoding = DocumentEncoding::named(name.toLatin1());
    // A setting that names a Unicode form is rejected too, so the result is always single-byte.
    return encoding.isSingleByte() ? encoding : DocumentEncoding::named("windows-1252");
}
