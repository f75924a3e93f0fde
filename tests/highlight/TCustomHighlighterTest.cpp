// Tests of the highlighter base: the attribute list, notifications, listeners and settings files.
#include "HighlightTestSupport.h"
#include "TestSupport.h"

#include "core/SettingsFile.h"
#include "highlight/EHighlighterError.h"
#include "highlight/HighlighterRegistry.h"
#include "highlight/TCustomHighlighter.h"
#include "highlight/languages/TCppHighlighter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Records every notification a highlighter sends: the attribute's name or "(none)".
struct ListenerLog {
    // There is one entry per notification, in the order they arrive, so a test can check both how
    // many were sent and their order.
    QStringList calls;
    // Owner is the ListenerLog pointer given at registration. A null sender is a notification tied
    // to no single attribute, as SetEnabled and endLoading send below.
    static void record(void* owner, THighlighterAttributes* sender)
    {
        static_cast<ListenerLog*>(owner)->calls << (sender ? sender->name() : QStringLiteral("(none)"));
    }
    // This has the same signature as record, so a test can register it with the same owner and see
    // that add and remove tell the two functions apart.
    static void recordAgain(void* owner, THighlighterAttributes* sender)
    {
        static_cast<ListenerLog*>(owner)->calls << QStringLiteral("again");
    }
};

// A member with nothing but an attribute list, to exercise the list itself.
class TAttributeListHighlighter final : public TCustomHighlighter {
public:
    using TCustomHighlighter::addAttribute;
    using TCustomHighlighter::finishAttributes;
    // These overrides give empty tokenizer results only so the class can be built. No test here
    // scans text with it; only the attribute list is used.
    THighlighterAttributes* DefaultAttribute(int) const override { return nullptr; }
    bool AtLineEnd() const override { return true; }
    QByteArray TokenText() const override { return {}; }
    THighlighterAttributes* TokenAttribute() const override { return nullptr; }
    int TokenKind() const override { return 0; }
    int TokenStart() const override { return 0; }
    void Advance() override {}
    void BeginLine(QByteArrayView, int) override {}
};

// It walks AttributeAt by index, so the result shows the order the list keeps rather than the
// order the attributes were added in.
QStringList attributeNames(const TCustomHighlighter& h)
{
    QStringList names;
    for (int i = 0; i < h.AttributeCount(); ++i)
        names << h.AttributeAt(i)->name();
    return names;
}

// The list is kept sorted without regard to case ("Alpha" comes before "beta"), and
// attributeByName ignores case too. An index outside 0..count-1 gives nullptr. A name that differs
// only in case is a duplicate: addAttribute throws and the count stays 3.
TEST(TCustomHighlighter, ListsAttributesAlphabeticallyAndRefusesADuplicateName)
{
    TAttributeListHighlighter h;
    h.addAttribute("beta");
    h.addAttribute("Alpha");
    h.addAttribute("gamma");
    EXPECT_EQ(attributeNames(h), QStringList({"Alpha", "beta", "gamma"}));
    EXPECT_EQ(h.AttributeAt(-1), nullptr);
    EXPECT_EQ(h.AttributeAt(3), nullptr);
    EXPECT_EQ(h.attributeByName(u"BETA"), h.AttributeAt(1));
    try {
        h.addAttribute("ALPHA");
        FAIL() << "a second attribute named alpha was accepted";
    } catch (const EHighlighterError& e) {
        EXPECT_EQ(e.message(), "String list does not allow duplicates");
    }
    EXPECT_EQ(h.AttributeCount(), 3);
}

TEST(TCustomHighlighter, BaseClassDefaults)
{
    TAttributeListHighlighter h;
    EXPECT_EQ(h.LanguageTitle(), "<Unknown>");
    EXPECT_TRUE(h.DefaultFilter().isEmpty());
    EXPECT_TRUE(h.SampleText().isEmpty());
    // hcRegistry is the only capability the base reports by itself.
    EXPECT_EQ(h.capabilities(), hcRegistry);
    EXPECT_EQ(h.IdentifierCharSet(), ByteSet::range(0x21, 0xFF));
    EXPECT_EQ(h.WordBreakCharSet(), ByteSet::of("!\"'()*+,-./:;=?[\\]^{|}"));
    EXPECT_TRUE(h.Enabled());
}

TEST(TCustomHighlighter, AttributeNotifiesOnceForEachRealChange)
{
    TBraceCommentHighlighter h;
    ListenerLog log;
    h.addChangeListener(&ListenerLog::record, &log);
    THighlighterAttributes* comment = h.attributeByName(u"Comment");

    comment->SetForeground(comment->Foreground());
    comment->SetStyle(comment->Style());
    EXPECT_TRUE(log.calls.isEmpty()) << "setting the value an attribute already has is no change";

    comment->SetForeground(HtmlColor(0xFF0000));
    comment->SetBackground(ClWindow);
    comment->SetStyle(fsBold | 0xF0);
    EXPECT_EQ(comment->Style(), fsBold) << "bits above the four styles are dropped";
    EXPECT_EQ(log.calls, QStringList({"Comment", "Comment", "Comment"}));

    log.calls.clear();
    THighlighterAttributes* symbol = h.attributeByName(u"Symbol");
    symbol->assignColorAndStyle(*comment);
    EXPECT_EQ(log.calls, QStringList({"Symbol"})) << "copying three values notifies once";
    symbol->assignColorAndStyle(*comment);
    EXPECT_EQ(log.calls.size(), 1);
    EXPECT_EQ(symbol->Foreground(), HtmlColor(0xFF0000));
    EXPECT_EQ(symbol->Background(), ClWindow);
}

TEST(TCustomHighlighter, ListenersRunInOrderOncePerRegistration)
{
    TBraceCommentHighlighter h;
    ListenerLog first, second;
    h.addChangeListener(&ListenerLog::record, &first);
    h.addChangeListener(&ListenerLog::record, &second);
    h.addChangeListener(&ListenerLog::record, &first);
    h.addChangeListener(&ListenerLog::recordAgain, &first);

    h.SetEnabled(false);
    EXPECT_EQ(first.calls, QStringList({"(none)", "(none)", "again"}));
    EXPECT_EQ(second.calls, QStringList({"(none)"}));
    h.SetEnabled(false);
    EXPECT_EQ(second.calls.size(), 1) << "an unchanged Enabled sends nothing";

    h.removeChangeListener(&ListenerLog::record, &first);
    first.calls.clear();
    second.calls.clear();
    h.attributeByName(u"Space")->SetForeground(1);
    EXPECT_EQ(first.calls, QStringList({"again"})) << "removing a pair removes every registration of it, only it";
    EXPECT_EQ(second.calls, QStringList({"Space"}));
    EXPECT_EQ(h.changeListenerCount(), 2);
}

TEST(TCustomHighlighter, ListenerMayRemoveItselfWhileBeingCalled)
{
    TBraceCommentHighlighter h;
    struct SelfRemoving {
        TCustomHighlighter* highlighter;
        int calls = 0;
        static void handle(void* owner, THighlighterAttributes*)
        {
            auto* self = static_cast<SelfRemoving*>(owner);
            ++self->calls;
            self->highlighter->removeChangeListener(&SelfRemoving::handle, owner);
        }
    } once{&h};
    ListenerLog after;
    h.addChangeListener(&SelfRemoving::handle, &once);
    h.addChangeListener(&ListenerLog::record, &after);
    h.SetEnabled(false);
    h.SetEnabled(true);
    EXPECT_EQ(once.calls, 1);
    EXPECT_EQ(after.calls.size(), 2);
}

TEST(TCustomHighlighter, LoadingBracketHoldsNotificationsAndSendsOneAtTheEnd)
{
    TBraceCommentHighlighter h;
    ListenerLog log;
    h.addChangeListener(&ListenerLog::record, &log);
    h.beginLoading();
    h.attributeByName(u"Comment")->SetForeground(7);
    h.attributeByName(u"Symbol")->SetStyle(0);
    EXPECT_TRUE(log.calls.isEmpty());
    h.endLoading();
    EXPECT_EQ(log.calls, QStringList({"(none)"}));
}

TEST(TCustomHighlighter, FrameDefaultsAreStoredOverTheLanguageSnapshot)
{
    auto frame = createFrameHighlighter<TCppHighlighter>();
    const THighlighterAttributes* comment = frame->attributeByName(u"Comment");
    EXPECT_EQ(comment->Foreground(), HtmlColor(0x008000));
    EXPECT_EQ(comment->Style(), fsItalic) << "the frame sets only the colour; the language's italic stays";
    EXPECT_TRUE(comment->foregroundStored());
    EXPECT_FALSE(comment->styleStored());
    EXPECT_EQ(comment->defaultForeground(), ClNone);

    TCppHighlighter plain;
    // "Commment" names no attribute of the C++ highlighter, so applyFrameDefaults throws instead
    // of skipping the entry.
    EXPECT_THROW(applyFrameDefaults(plain, {{"Commment", 0}}), EHighlighterError);
}

TEST(TCustomHighlighter, DestroyListenersLearnOfTheEnd)
{
    struct Holder {
        TCustomHighlighter* highlighter;
        static void drop(void* owner, TCustomHighlighter* h)
        {
            auto* self = static_cast<Holder*>(owner);
            if (self->highlighter == h) self->highlighter = nullptr;
        }
    };
    auto h = std::make_unique<TBraceCommentHighlighter>();
    Holder a{h.get()}, b{h.get()};
    h->addDestroyListener(&Holder::drop, &a);
    h->addDestroyListener(&Holder::drop, &b);
    h->removeDestroyListener(&Holder::drop, &b);
    h.reset();
    EXPECT_EQ(a.highlighter, nullptr);
    EXPECT_NE(b.highlighter, nullptr);
}

TEST(TCustomHighlighter, AssignCopiesSameNamedAttributesAndTheSettings)
{
    TCppHighlighter source;
    source.attributeByName(u"Comment")->SetForeground(HtmlColor(0x123456));
    source.attributeByName(u"Symbol")->SetStyle(fsUnderline);
    source.SetDefaultFilter("Mine|*.mine");
    source.SetWordBreakCharSet(ByteSet::of(" "));
    source.SetEnabled(false);

    TBraceCommentHighlighter target;
    target.assign(source);
    EXPECT_EQ(target.attributeByName(u"Comment")->Foreground(), HtmlColor(0x123456));
    EXPECT_EQ(target.attributeByName(u"Comment")->Style(), fsItalic);
    EXPECT_EQ(target.attributeByName(u"Symbol")->Style(), fsUnderline);
    EXPECT_EQ(target.attributeByName(u"Identifier")->Style(), 0);
    EXPECT_EQ(target.DefaultFilter(), "Mine|*.mine");
    EXPECT_EQ(target.WordBreakCharSet(), ByteSet::of(" "));
    EXPECT_FALSE(target.Enabled());
}

// Each test gets its own temporary directory, removed with the fixture, so file names can repeat
// from test to test.
class AttributesIni : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(AttributesIni, SavedValuesLoadBackIntoAFreshHighlighter)
{
    TCppHighlighter saved;
    saved.attributeByName(u"Comment")->SetForeground(HtmlColor(0x00FF00));
    saved.attributeByName(u"String")->SetBackground(SystemColor(13));
    saved.attributeByName(u"Octal")->SetStyle(fsBold | fsItalic | fsUnderline | fsStrikeOut);
    ASSERT_TRUE(saved.SaveAttributesToIni(path("cpp.ini")));

    const SettingsFile file(path("cpp.ini"));
    // There is one section per attribute, so every attribute is written whether or not it was
    // changed.
    EXPECT_EQ(file.sectionNames().size(), saved.AttributeCount());
    EXPECT_EQ(file.readString("Space", "Foreground", {}), "-16777211") << "system colours as signed decimals";
    EXPECT_EQ(file.readString("Space", "Background", {}), "536870911");
    EXPECT_EQ(file.readString("Comment", "Style", {}), "2");

    TCppHighlighter loaded;
    ListenerLog log;
    loaded.addChangeListener(&ListenerLog::record, &log);
    // Only attributes whose loaded values differ from the fresh defaults notify, one notification
    // each. They arrive in the list's alphabetical order: Comment, Octal, String.
    EXPECT_TRUE(loaded.LoadAttributesFromIni(path("cpp.ini")));
    for (int i = 0; i < saved.AttributeCount(); ++i) {
        SCOPED_TRACE(saved.AttributeAt(i)->name().toStdString());
        EXPECT_EQ(loaded.AttributeAt(i)->Foreground(), saved.AttributeAt(i)->Foreground());
        EXPECT_EQ(loaded.AttributeAt(i)->Background(), saved.AttributeAt(i)->Background());
        EXPECT_EQ(loaded.AttributeAt(i)->Style(), saved.AttributeAt(i)->Style());
    }
    EXPECT_EQ(log.calls, QStringList({"Comment", "Octal", "String"})) << "loading goes through the setters";
}

TEST_F(AttributesIni, AMissingSectionLeavesItsAttributeAndTheOthersStillLoad)
{
    // "[symbol]" still finds Symbol, because section names are matched without regard to case.
    // "$FF00" is read as a hexadecimal number.
    WriteFileBytes(path("part.ini"),
                   "[Comment]\nForeground=255\n"
                   "[symbol]\nStyle=16\n"
                   "[Space]\nStyle=31\nBackground=$FF00\n");
    TBraceCommentHighlighter h;
    h.attributeByName(u"Identifier")->SetForeground(77);
    // The result is false because Identifier has no section, yet the sections that are present
    // still load and Identifier keeps 77. Style 31 is masked to AllFontStyles and style 16 to 0.
    EXPECT_FALSE(h.LoadAttributesFromIni(path("part.ini")));
    EXPECT_EQ(h.attributeByName(u"Identifier")->Foreground(), 77u);
    EXPECT_EQ(h.attributeByName(u"Comment")->Foreground(), 255u);
    EXPECT_EQ(h.attributeByName(u"Comment")->Style(), fsItalic) << "a missing key keeps the current value";
    EXPECT_EQ(h.attributeByName(u"Symbol")->Style(), 0) << "Style 16 has none of the four bits";
    EXPECT_EQ(h.attributeByName(u"Space")->Style(), AllFontStyles) << "higher bits are ignored";
    EXPECT_EQ(h.attributeByName(u"Space")->Background(), 0xFF00u);

    // A section with keys counts, even when none of them is one of the three.
    WriteFileBytes(path("all.ini"), "[Comment]\nStyle=0\n[Symbol]\nStyle=1\n[Space]\nStyle=0\n"
                                    "[Identifier]\nUnrelated=1\n");
    // All four attributes now have a section, so the result is true, even though Identifier's only
    // key changes nothing.
    EXPECT_TRUE(h.LoadAttributesFromIni(path("all.ini")));
    EXPECT_EQ(h.attributeByName(u"Identifier")->Foreground(), 77u);

    // A missing file returns false and leaves every value from all.ini in place, including
    // Symbol's bold.
    EXPECT_FALSE(h.LoadAttributesFromIni(path("missing.ini")));
    EXPECT_EQ(h.attributeByName(u"Symbol")->Style(), fsBold);
}

} // namespace
