/*
 * Holds the completion words, loads them from and saves them to a UTF-8 text file with one word
 * per line, and filters them by a typed prefix.
 */
#include "spelling/CompletionList.h"

#include "core/AtomicFile.h"
#include "core/FileAccess.h"
#include "core/SettingsStore.h"

void CompletionList::load(const QString& path)
{
    words_.clear();
    if (!IsRegularFile(path))
        return;
    for (QByteArray line : ReadRegularFile(path).split('\n')) {
        // Chopping a trailing carriage return reads CRLF and LF files alike. Whitespace-only lines
        // are dropped, but the words that are kept are not trimmed.
        if (line.endsWith('\r')) line.chop(1);
        const QString word = QString::fromUtf8(line);
        if (!word.trimmed().isEmpty()) words_ << word;
    }
}

void CompletionList::save(const QString& path) const
{
    QByteArray data;
    for (const QString& w : words_) data += w.toUtf8() + "\r\n";
    WriteFileAtomically(path, data, QStringLiteral("Unable to write to %1: %2"));
}

QStringList CompletionList::matching(const QString& prefix) const
{
    QStringList out;
    for (const QString& w : words_)
        if (w.startsWith(prefix, Qt::CaseInsensitive)) out << w;
    return out;
}

bool CompletionList::isEndOfToken(QChar c)
{
    return QStringLiteral("()[]. ").contains(c) || c.isSpace();
}

QString CompletionListPath()
{
    return SettingsFolder() + QStringLiteral("/lcomplete.dat");
}
