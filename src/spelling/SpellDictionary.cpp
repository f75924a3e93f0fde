/*
 * Loads a spell-check dictionary into a Hunspell engine and converts words between Qt strings and
 * the dictionary's own byte encoding. load() picks the encoding and reads the personal word list;
 * check() and suggest() then encode each word before asking the engine. check() keeps its answers
 * in known_, and load() clears them. ignoreAll() puts words in ignored_, and check() looks there
 * before the cache. clear() does not empty ignored_.
 */
#include "spelling/SpellDictionary.h"

#include "core/AtomicFile.h"
#include "core/FileAccess.h"
#include "spelling/SpellSettings.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell.hxx>

namespace {

// Dictionaries name their encodings as "ISO8859-1", "microsoft-cp1251" and the like.
QByteArray qtEncodingName(QByteArray name)
{
    // Examples: "ISO8859-1" and "iso-8859-5" become "ISO-8859-1" and "ISO-8859-5", and
    // "microsoft-cp1251" becomes "windows-1251" because mid(12) drops the 12-character prefix. The
    // prefix test is case-sensitive. An empty name falls back to ISO-8859-1, and any other name is
    // passed through as it is.
    name = name.trimmed();
    static const QRegularExpression iso(QStringLiteral("^ISO-?8859-?(\\d+)$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = iso.match(QString::fromLatin1(name));
    if (m.hasMatch()) return "ISO-8859-" + m.captured(1).toLatin1();
    if (name.startsWith("microsoft-cp")) return "windows-" + name.mid(12);
    return name.isEmpty() ? QByteArray("ISO-8859-1") : name;
}

} // namespace

SpellDictionary::SpellDictionary() = default;
SpellDictionary::~SpellDictionary() = default;

void SpellDictionary::load(const QString& dictionary, const QString& personalList)
{
    // Reloading the same pair costs nothing and does not count in loads_.
    if (engine_ && path_ == dictionary && personalList_ == personalList)
        return;
    // Both files are checked before any member changes, so a failed load leaves the previous
    // dictionary fully in use.
    const QString aff = AffixFileFor(dictionary);
    if (!IsRegularFile(dictionary) || !IsRegularFile(aff))
        throw ESpellError(QStringLiteral("Dictonary is not exists!"));
    // The engine is built in a local first, so if construction throws, the old engine and paths
    // are left untouched.
    auto engine = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dictionary).constData());
    engine_ = std::move(engine);
    path_ = dictionary;
    personalList_ = personalList;
    encoding_ = qtEncodingName(QByteArray::fromStdString(engine_->get_dict_encoding()));
    // A name that Qt cannot encode with would make every encode() fail, so it falls back to
    // ISO-8859-1.
    if (!QStringEncoder(encoding_.constData()).isValid())
        encoding_ = "ISO-8859-1";
    // Cached answers came from the previous dictionary and must not survive it.
    known_.clear();
    personal_.clear();
    ++loads_;
    if (IsRegularFile(personalList)) {
        // The list is read as UTF-8, one word per line. Blank lines and repeats are skipped. A
        // word the dictionary encoding cannot hold stays in personal_, so addWord() writes it
        // back, but it is not given to the engine.
        for (const QByteArray& line : ReadRegularFile(personalList).split('\n')) {
            const QString word = QString::fromUtf8(line).trimmed();
            if (word.isEmpty() || personal_.contains(word)) continue;
            personal_ << word;
            if (const std::string bytes = encode(word); !bytes.empty()) engine_->add(bytes);
        }
    }
}

void SpellDictionary::clear()
{
    engine_.reset();
    path_.clear();
    personalList_.clear();
    known_.clear();
    personal_.clear();
}

std::string SpellDictionary::encode(const QString& word) const
{
    // A fresh stateless encoder per call means no state carries over from one word to the next.
    QStringEncoder encoder(encoding_.constData(), QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(word);
    if (encoder.hasError())
        return {};
    // A character the encoding lacks comes out as "?": the word cannot be judged.
    if (bytes.contains('?') && !word.contains(u'?'))
        return {};
    return bytes.toStdString();
}

QString SpellDictionary::decode(const std::string& bytes) const
{
    // A fresh decoder per call, so a partial sequence in one suggestion cannot affect the next.
    QStringDecoder decoder(encoding_.constData());
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

bool SpellDictionary::check(const QString& word) const
{
    // Ignored words are tested before the cache, so ignoreAll() takes effect even for a word
    // already answered as unknown.
    if (!engine_ || word.isEmpty() || ignored_.contains(word))
        return true;
    if (const auto it = known_.constFind(word); it != known_.cend())
        return *it;
    const std::string bytes = encode(word);
    // A word that cannot be encoded is counted as known, and that answer is cached like any other.
    const bool known = bytes.empty() || engine_->spell(bytes);
    known_.insert(word, known);
    return known;
}

QStringList SpellDictionary::suggest(const QString& word) const
{
    QStringList out;
    if (!engine_)
        return out;
    const std::string bytes = encode(word);
    if (bytes.empty())
        return out;
    // Each suggestion comes back in the dictionary encoding and is decoded the same way.
    for (const std::string& s : engine_->suggest(bytes)) out << decode(s);
    return out;
}

void SpellDictionary::addWord(const QString& word)
{
    if (word.isEmpty())
        return;
    if (!personal_.contains(word)) {
        personal_ << word;
        QByteArray data;
        // The whole list is rewritten, one UTF-8 word per line, each ending in a newline, in the
        // order the words were added.
        for (const QString& w : personal_) data += w.toUtf8() + '\n';
        if (!personalList_.isEmpty())
            WriteFileAtomically(personalList_, data, QStringLiteral("Unable to write to %1: %2"));
    }
    if (engine_)
        if (const std::string bytes = encode(word); !bytes.empty()) engine_->add(bytes);
    // Marked known even with no engine loaded, so a later check() of this word is answered from
    // the cache.
    known_.insert(word, true);
}
