// The base of every highlighter: attributes, listeners, persistence and the scanning contract.
#include "highlight/TCustomHighlighter.h"

#include "core/SettingsFile.h"
#include "highlight/EHighlighterError.h"

#include <typeinfo>

namespace {

// Exclamation mark, double quote, apostrophe to slash, colon, semicolon, equals sign,
// question mark, square brackets, backslash, caret, curly brackets and vertical bar.
constexpr ByteSet DefaultWordBreakChars = ByteSet::of("!\"") | ByteSet::range(0x27, 0x2F)
                                        | ByteSet::of(":;=?") | ByteSet::range(0x5B, 0x5E)
                                        | ByteSet::range(0x7B, 0x7D);

int compareNames(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

} // namespace

TCustomHighlighter::TCustomHighlighter() : wordBreakCharSet_(DefaultWordBreakChars) {}

// Each destroy listener runs while this base destructor executes, after any derived class's
// destructor has finished, so a virtual call through the pointer it receives reaches only this
// class's versions.
TCustomHighlighter::~TCustomHighlighter()
{
    // Copy first: a listener typically removes itself.
    const std::vector<DestroyListener> listeners = destroyListeners_;
    for (const DestroyListener& l : listeners)
        l.handler(l.owner, this);
}

int TCustomHighlighter::AttributeCount() const
{
    return int(attributes_.size());
}

THighlighterAttributes* TCustomHighlighter::AttributeAt(int index) const
{
    // A negative index or one at or past the end gives nullptr instead of reading outside the
    // vector.
    if (index < 0 || index >= int(attributes_.size()))
        return nullptr;
    return attributes_[size_t(index)].get();
}

THighlighterAttributes* TCustomHighlighter::attributeByName(QStringView name) const
{
    // The binary search relies on attributes_ being kept in compareNames order by
    // RegisterAttribute; looking up "number" among "Comment", "Number" and "String" lands on
    // "Number", which then compares equal.
    auto it = std::lower_bound(attributes_.begin(), attributes_.end(), name,
                               [](const auto& a, QStringView n) { return compareNames(a->name(), n) < 0; });
    if (it != attributes_.end() && compareNames((*it)->name(), name) == 0)
        return it->get();
    return nullptr;
}

ByteSet TCustomHighlighter::IdentifierCharSet() const
{
    // Every byte from 0x21 upward counts, so space, control bytes and NUL are the only
    // non-identifier bytes here.
    return ByteSet::range(0x21, 0xFF);
}

QString TCustomHighlighter::LanguageTitle() const
{
    return QStringLiteral("<Unknown>");
}

void TCustomHighlighter::SkipToLineEnd()
{
    // This only ends if the derived Advance eventually reaches the empty end-of-line token, as
    // rule 4 of the scanning contract requires; BeginLine must have been called first.
    while (!AtLineEnd())
        Advance();
}

void TCustomHighlighter::SetEnabled(bool enabled)
{
    // Setting the current value again returns here, so listeners hear nothing.
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // A null sender tells listeners that the whole highlighter changed rather than one attribute.
    AttributeChanged(nullptr);
}

void TCustomHighlighter::addChangeListener(TChangeHandler handler, void* owner)
{
    listeners_.push_back({handler, owner});
}

void TCustomHighlighter::removeChangeListener(TChangeHandler handler, void* owner)
{
    // Every registration of the pair is removed, so a pair added twice disappears with one call.
    std::erase_if(listeners_, [&](const Listener& l) { return l.handler == handler && l.owner == owner; });
}

void TCustomHighlighter::addDestroyListener(TDestroyHandler handler, void* owner)
{
    destroyListeners_.push_back({handler, owner});
}

void TCustomHighlighter::removeDestroyListener(TDestroyHandler handler, void* owner)
{
    std::erase_if(destroyListeners_,
                  [&](const DestroyListener& l) { return l.handler == handler && l.owner == owner; });
}

void TCustomHighlighter::endLoading()
{
    // loading_ is cleared before notifying; otherwise AttributeChanged would return early and the
    // single summary notification would be lost.
    loading_ = false;
    AttributeChanged(nullptr);
}

void TCustomHighlighter::AttributeChanged(THighlighterAttributes* sender)
{
    // Changes made while loading are dropped, not queued; endLoading makes up for them with one
    // notification that has no sender.
    if (loading_)
        return;
    // Iterating over a copy lets a handler add or remove listeners without invalidating the loop;
    // its changes apply from the next notification.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& l : listeners)
        l.handler(l.owner, sender);
}

THighlighterAttributes* TCustomHighlighter::RegisterAttribute(std::unique_ptr<THighlighterAttributes> attribute)
{
    const QString& name = attribute->name();
    auto it = std::lower_bound(attributes_.begin(), attributes_.end(), name,
                               [](const auto& a, const QString& n) { return compareNames(a->name(), n) < 0; });
    // Names are compared case-insensitively, so "Comment" and "comment" clash; the throw happens
    // before insertion, leaving attributes_ unchanged, and the rejected attribute is destroyed
    // with its unique_ptr.
    if (it != attributes_.end() && compareNames((*it)->name(), name) == 0)
        throw EHighlighterError(QStringLiteral("String list does not allow duplicates"));
    // Inserting at the lower_bound position keeps attributes_ sorted for attributeByName.
    return attributes_.insert(it, std::move(attribute))->get();
}

THighlighterAttributes* TCustomHighlighter::addAttribute(const QString& name, TColorRef foreground,
                                                         TColorRef background, TFontStyles style)
{
    auto attribute = std::make_unique<THighlighterAttributes>(name);
    // No change handler is installed until finishAttributes, so these setters notify nobody.
    attribute->SetForeground(foreground);
    attribute->SetBackground(background);
    attribute->SetStyle(style);
    return RegisterAttribute(std::move(attribute));
}

void TCustomHighlighter::finishAttributes()
{
    for (const auto& a : attributes_) {
        // The handler captures this and replaces any earlier one; attributes are owned by
        // attributes_, so none outlives the highlighter it calls back into.
        a->setChangeHandler([this](THighlighterAttributes* sender) { AttributeChanged(sender); });
        // The snapshot is taken after every language default is set, so an attribute counts as
        // stored only when it differs from those defaults.
        a->takeDefaultSnapshot();
    }
}

bool TCustomHighlighter::SaveAttributesToIni(const QString& fileName) const
{
    SettingsFile file(fileName);
    // The inner overload always returns true, so the result reflects only whether the save step
    // throws.
    const bool result = SaveAttributesToIni(file);
    file.save();
    return result;
}

bool TCustomHighlighter::SaveAttributesToIni(SettingsFile& file) const
{
    for (const auto& a : attributes_) {
        file.writeInteger(a->name(), QStringLiteral("Background"), qint32(a->Background()));
        file.writeInteger(a->name(), QStringLiteral("Foreground"), qint32(a->Foreground()));
        // Only the four style bits are written, giving the 0-15 range the header describes.
        file.writeInteger(a->name(), QStringLiteral("Style"), a->Style() & AllFontStyles);
    }
    return true;
}

bool TCustomHighlighter::LoadAttributesFromIni(const QString& fileName)
{
    return LoadAttributesFromIni(SettingsFile(fileName));
}

bool TCustomHighlighter::LoadAttributesFromIni(const SettingsFile& file)
{
    bool everySection = true;
    for (const auto& a : attributes_) {
        // A section with no keys is skipped and leaves the attribute as it is; the result becomes
        // false, but the remaining attributes are still read.
        if (file.keyNames(a->name()).isEmpty()) {
            everySection = false;
            continue;
        }
        // The current value is the fallback, so a missing key keeps its value; a setter that
        // actually changes something notifies unless the highlighter is loading.
        a->SetBackground(TColorRef(file.readInteger(a->name(), QStringLiteral("Background"),
                                                    qint32(a->Background()))));
        a->SetForeground(TColorRef(file.readInteger(a->name(), QStringLiteral("Foreground"),
                                                    qint32(a->Foreground()))));
        // Stray bits in the file are masked off; SetStyle masks them again.
        a->SetStyle(TFontStyles(file.readInteger(a->name(), QStringLiteral("Style"), a->Style())
                                & AllFontStyles));
    }
    return everySection;
}

void TCustomHighlighter::assign(const TCustomHighlighter& source)
{
    // Attributes the source lacks keep their values; matching ignores case, as in attributeByName.
    for (const auto& a : attributes_)
        if (const THighlighterAttributes* s = source.attributeByName(a->name()))
            a->assignColorAndStyle(*s);
    // typeid compares dynamic types, so the sample text passes only between objects of the same
    // most-derived class.
    if (typeid(*this) == typeid(source))
        SetSampleText(source.SampleText());
    SetWordBreakCharSet(source.WordBreakCharSet());
    SetDefaultFilter(source.DefaultFilter());
    // SetEnabled notifies only when the value actually differs.
    SetEnabled(source.Enabled());
}
