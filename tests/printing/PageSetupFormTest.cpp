/*
 * Tests TPageSetupForm, the text form of the page setup that stands between the settings file, the
 * dialog fields and the engine's TPageSetup. A form is built by fromSettings or fromEngine. It
 * holds margins as strings indexed by the mf constants, and header and footer parts indexed by the
 * pp constants. saveTo writes it out and applyTo applies it, returning -1 when every margin parses
 * and otherwise the index of the first one that does not. Each test gets a fresh settings file in
 * its own temporary directory.
 */
#include "core/SettingsFile.h"
#include "printing/TPageSetupForm.h"

#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PageSetupFormTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ini() const { return dir.filePath("Norvel.ini"); }
    QByteArray file() const { return ReadFileBytes(ini()); }
};

// Flattens the ten margins in a fixed order so that one vector comparison checks them all.
std::vector<double> marginsOf(const TPageSetup& s)
{
    const TPrintMargins& m = s.margins;
    return {m.left, m.right, m.top, m.bottom, m.gutter, m.header, m.footer,
            m.leftHFTextIndent, m.rightHFTextIndent, m.hfInternalMargin};
}

TEST_F(PageSetupFormTest, AFreshStartGivesTheStoredDefaultsWithoutComplaint)
{
    const TPageSetupForm form = TPageSetupForm::fromSettings(SettingsFile(ini()));
    TPageSetup setup;
    // An empty settings file still yields margins that all parse, hence -1.
    EXPECT_EQ(form.applyTo(setup), -1);
    EXPECT_EQ(marginsOf(setup), (std::vector<double>{25, 15, 25, 25, 0, 15, 15, 0.5, 2, 0.5}));
    EXPECT_TRUE(setup.highlight && setup.colors && setup.wrap);
    EXPECT_FALSE(setup.lineNumbers || setup.margins.mirrorMargins);
    EXPECT_EQ(setup.header.frameTypes, 0);
    EXPECT_TRUE(setup.header.items.isEmpty());
}

TEST_F(PageSetupFormTest, MarginsAreWrittenWithAPointAndReadInEitherForm)
{
    TPageSetupForm form = TPageSetupForm::fromSettings(SettingsFile(ini()));
    // A comma is accepted as the decimal separator and surrounding spaces are dropped; the file
    // always gets a point.
    form.margins[mfLeft] = QStringLiteral("2,5");
    form.margins[mfRight] = QStringLiteral(" 12.25 ");
    SettingsFile settings(ini());
    form.saveTo(settings);
    settings.save();
    EXPECT_TRUE(file().contains("EditLeft=2.5\n"));
    EXPECT_TRUE(file().contains("EditRight=12.25\n"));
    // saveTo also writes margins that were left at their defaults.
    EXPECT_TRUE(file().contains("EditLeftHFTextIndent=0.5\n"));

    WriteFileBytes(ini(), "[Print]\nEditLeft=3,75\nEditTop=1.5\n");
    TPageSetup setup;
    EXPECT_EQ(TPageSetupForm::fromSettings(SettingsFile(ini())).applyTo(setup), -1);
    EXPECT_EQ(setup.margins.left, 3.75);
    EXPECT_EQ(setup.margins.top, 1.5);
}

TEST_F(PageSetupFormTest, AnInvalidMarginStopsTheDialogButNotTheStart)
{
    WriteFileBytes(ini(), "[Print]\nEditLeft=10\nEditTop=abc\nEditBottom=7\nCBLineNumbers=1\n");
    const TPageSetupForm form = TPageSetupForm::fromSettings(SettingsFile(ini()));

    TPageSetup setup;   // default values until applied
    setup.margins.bottom = 99;
    EXPECT_EQ(form.applyTo(setup), mfTop);
    EXPECT_EQ(setup.margins.left, 10);   // before the bad field: applied
    EXPECT_EQ(setup.margins.top, 25);    // the bad one and those after keep theirs
    EXPECT_EQ(setup.margins.bottom, 99);
    EXPECT_TRUE(setup.lineNumbers);      // the switches are applied all the same

    TPageSetup atStart;
    // applyAtStart skips only the bad field: top keeps its default of 25, while bottom still takes
    // 7 from the file.
    form.applyAtStart(atStart);
    EXPECT_EQ(marginsOf(atStart), (std::vector<double>{10, 15, 25, 7, 0, 15, 15, 0.5, 2, 0.5}));

    // Each of these is rejected: a negative number, an exponent, nothing, two points, a value too
    // large and a fraction sign.
    for (const char* bad : {"-1", "1e3", "", "1.2.3", "9999999", "½"}) {
        TPageSetupForm f = form;
        f.margins[mfTop] = QString::fromUtf8(bad);
        TPageSetup s;
        EXPECT_EQ(f.applyTo(s), mfTop) << bad;
    }
}

TEST_F(PageSetupFormTest, ChangingUnitsConvertsTheShownValues)
{
    TPageSetupForm form = TPageSetupForm::fromSettings(SettingsFile(ini()));
    form.margins[mfGutter] = QStringLiteral("oops");
    // 25 mm becomes 2.5 cm and 0.5 mm becomes 0.05 cm; an unparsable field is left as typed.
    form.convertUnits(puCentimetres, QLocale::c());
    EXPECT_EQ(form.margins[mfLeft], "2.5");
    EXPECT_EQ(form.margins[mfLeftHFTextIndent], "0.05");
    EXPECT_EQ(form.margins[mfGutter], "oops");
    // The target locale picks the separator written, so back in millimetres 0.5 shows as 0,5 in
    // German.
    form.convertUnits(puMillimetres, QLocale(QLocale::German));
    EXPECT_EQ(form.margins[mfLeft], "25");
    EXPECT_EQ(form.margins[mfLeftHFTextIndent], "0,5");
    form.margins[mfRight] = QStringLiteral("25,4");
    // 25,4 mm is exactly one inch, which then shows as 1000 thousandths.
    form.convertUnits(puInches, QLocale::c());
    EXPECT_EQ(form.margins[mfRight], "1");
    form.convertUnits(puThousandthsOfInches, QLocale::c());
    EXPECT_EQ(form.margins[mfRight], "1000");
    TPageSetup setup;
    // The gutter must parse for applyTo to succeed and store the new units.
    form.margins[mfGutter] = QStringLiteral("0");
    EXPECT_EQ(form.applyTo(setup), -1);
    EXPECT_EQ(setup.margins.units, puThousandthsOfInches);
    // Shown values keep six decimals: the length stays within a micrometre.
    EXPECT_NEAR(setup.margins.inMillimetres(setup.margins.left), 25, 1e-3);
}

TEST_F(PageSetupFormTest, MultiLinePartsSurviveTheSettingsFile)
{
    TPageSetupForm form;
    for (QString& m : form.margins) m = QStringLiteral("1");
    // Leading spaces, backslashes, an empty last line and quote marks each have to survive the
    // write and the read below.
    form.parts[ppHeaderLeft] = {{QStringLiteral("  Page $PAGENUM$"), {}}, {QStringLiteral("C:\\doc\\new"), {}}, {{}, {}}};
    form.parts[ppFooterRight] = {{QStringLiteral("\"quoted\""), {}}};
    form.header.box = true;
    form.footer.line = true;
    form.footer.lineColor = 255;
    SettingsFile settings(ini());
    form.saveTo(settings);
    settings.save();

    const TPageSetupForm back = TPageSetupForm::fromSettings(SettingsFile(ini()));
    EXPECT_EQ(back.parts[ppHeaderLeft], form.parts[ppHeaderLeft]);
    EXPECT_EQ(back.parts[ppFooterRight], form.parts[ppFooterRight]);
    EXPECT_EQ(back.header, form.header);
    EXPECT_EQ(back.footer, form.footer);
    // A value written as one plain line by hand reads as it stands.
    EXPECT_EQ(SplitPartLines(QStringLiteral("C:\\doc\\a.txt")), QStringList{"C:\\doc\\a.txt"});

    TPageSetup setup;
    back.applyTo(setup);
    // Each line of a part becomes one engine item, numbered from 1 and aligned by the part it sits
    // in; the box and line switches become hffBox and hffLine.
    ASSERT_EQ(setup.header.items.size(), 3);
    EXPECT_EQ(setup.header.items[1].text, "C:\\doc\\new");
    EXPECT_EQ(setup.header.items[1].lineNumber, 2);
    EXPECT_EQ(setup.footer.items[0].alignment, hfaRight);
    EXPECT_EQ(setup.header.frameTypes, hffBox);
    EXPECT_EQ(setup.footer.frameTypes, hffLine);
}

TEST_F(PageSetupFormTest, LoadingFromTheEngineShowsItemsInTheirPartsAndFonts)
{
    TPageSetup setup;
    setup.margins.left = 2.0 / 3.0;
    TPrintFont bold;
    bold.style = fsBold;
    setup.header.items = {{QStringLiteral("centre"), bold, hfaCenter, 1},
                          {QStringLiteral("third"), {}, hfaRight, 3},
                          {QStringLiteral("right"), {}, hfaRight, 1}};
    const TPageSetupForm form = TPageSetupForm::fromEngine(setup, QLocale::c());
    // In the C locale, 2/3 is shown rounded as 0.666667.
    EXPECT_EQ(form.margins[mfLeft], "0.666667");
    EXPECT_EQ(form.margins[mfHFInternalMargin], "0.5");
    ASSERT_EQ(form.parts[ppHeaderCenter].size(), 1);
    EXPECT_EQ(form.parts[ppHeaderCenter][0].font.style, fsBold);
    // Items in the order of their line numbers; a gap becomes an empty line.
    QStringList right;
    for (const auto& line : form.parts[ppHeaderRight]) right << line.text;
    EXPECT_EQ(right, QStringList({"right", "", "third"}));
    // These header switches come from a default-constructed TPageSetup, which shows as box and
    // shadow; the settings defaults in the first test apply as frameTypes 0.
    EXPECT_TRUE(form.header.box && form.header.shadow && !form.header.line);
}

} // namespace
