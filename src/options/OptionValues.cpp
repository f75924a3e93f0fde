/*
 * Turns the General and Editor option pages' values into settings keys and back. Each read()
 * starts from a default-constructed struct, so a missing key yields the struct's initializer.
 * Numbers pass through a clamp before they reach a field, while colours go through as stored
 * integers. Each write() clamps the same numbers again, so a field set out of range in memory is
 * still stored in range. A read() and its write() must use the same key text, or the stored value
 * is lost at the next start.
 */
#include "options/OptionValues.h"

#include "core/SettingsFile.h"

namespace {

// Most General page keys live under "General" and the editor keys under "Editor"; the maximized
// flag alone is kept under "Position".
const QString General = QStringLiteral("General");
const QString Editor = QStringLiteral("Editor");

} // namespace

GeneralOptionValues GeneralOptionValues::read(const SettingsFile& s)
{
    GeneralOptionValues v;
    // A colour is stored as its 32-bit integer. The field's current value, which is its default,
    // is passed in as the fallback, so each line keeps that default when the key is absent.
    auto color = [&](const char* key, TColorRef d) {
        return TColorRef(s.readInteger(General, QString::fromLatin1(key), qint32(d)));
    };
    v.tabsSel1 = color("TabsColors.Sel1", v.tabsSel1);
    v.tabsSel2 = color("TabsColors.Sel2", v.tabsSel2);
    v.tabsOr1 = color("TabsColors.Or1", v.tabsOr1);
    v.tabsOr2 = color("TabsColors.Or2", v.tabsOr2);
    v.dateTimeFormat = s.readString(General, QStringLiteral("DateTimeFormat"), v.dateTimeFormat);
    v.backUpActive = s.readBool(General, QStringLiteral("BackUpActive"), v.backUpActive);
    // "BackUp" holds milliseconds, and integer division drops the remainder before clamping.
    // Example: 25000 gives 25 seconds, 500 gives 0 and is then raised to 1, and a missing key
    // gives 10000, so 10 seconds.
    v.backUpSeconds = qBound(MinBackUpSeconds, s.readInteger(General, QStringLiteral("BackUp"), 10000) / 1000,
                             MaxBackUpSeconds);
    v.maxHTML = s.readBool(General, QStringLiteral("MaxHTML"), v.maxHTML);
    v.selTagText = s.readBool(General, QStringLiteral("SelTagText"), v.selTagText);
    v.newOnStart = s.readBool(General, QStringLiteral("NewOnStart"), v.newOnStart);
    // Only the integer quotient by 2 counts: 2 and 3 give true, 0 and 1 give false, and a missing
    // key falls back to 2, so true.
    v.editMaximized = s.readInteger(QStringLiteral("Position"), QStringLiteral("EditMaxi"), 2) / 2 != 0;
    return v;
}

void GeneralOptionValues::write(SettingsFile& s) const
{
    s.writeBool(General, QStringLiteral("NewOnStart"), newOnStart);
    s.writeBool(General, QStringLiteral("SelTagText"), selTagText);
    s.writeBool(General, QStringLiteral("MaxHTML"), maxHTML);
    s.writeInteger(General, QStringLiteral("TabsColors.Sel1"), qint32(tabsSel1));
    s.writeInteger(General, QStringLiteral("TabsColors.Sel2"), qint32(tabsSel2));
    s.writeInteger(General, QStringLiteral("TabsColors.Or1"), qint32(tabsOr1));
    s.writeInteger(General, QStringLiteral("TabsColors.Or2"), qint32(tabsOr2));
    s.writeString(General, QStringLiteral("DateTimeFormat"), dateTimeFormat);
    s.writeBool(General, QStringLiteral("BackUpActive"), backUpActive);
    // The clamped seconds are multiplied by 1000: 10 is stored as 10000, and the upper bound 10000
    // gives 10000000, which still fits a 32-bit integer.
    s.writeInteger(General, QStringLiteral("BackUp"), qBound(MinBackUpSeconds, backUpSeconds, MaxBackUpSeconds) * 1000);
    // Only 2 or 0 is written, and read() maps these back to true and false.
    s.writeInteger(QStringLiteral("Position"), QStringLiteral("EditMaxi"), editMaximized ? 2 : 0);
}

EditorOptionValues EditorOptionValues::read(const SettingsFile& s)
{
    EditorOptionValues v;
    // Three helpers bind the "Editor" section. b reads flags. i reads numbers and clamps them into
    // the given Range after reading, so a stored 500 for General.Font.Size becomes 200. c reads
    // colours, which get no clamp.
    auto b = [&](const char* key, bool d) { return s.readBool(Editor, QString::fromLatin1(key), d); };
    auto i = [&](const char* key, int d, Range r) { return r.clamp(s.readInteger(Editor, QString::fromLatin1(key), d)); };
    auto c = [&](const char* key, TColorRef d) { return TColorRef(s.readInteger(Editor, QString::fromLatin1(key), qint32(d))); };
    v.fontName = s.readString(Editor, QStringLiteral("General.Font.Name"), v.fontName);
    v.fontSize = i("General.Font.Size", v.fontSize, FontSizeRange);
    v.fontColor = c("General.Font.Color", v.fontColor);
    v.fontBold = b("General.Font.Bold", v.fontBold);
    v.fontItalic = b("General.Font.Italic", v.fontItalic);
    v.fontUnderline = b("General.Font.Underline", v.fontUnderline);
    v.wantTabs = b("General.WantTabs", v.wantTabs);
    v.tabWidth = i("General.TabWidth", v.tabWidth, TabWidthRange);
    v.maxUndo = i("General.MaxUndo", v.maxUndo, MaxUndoRange);
    v.rightEdge = i("General.RightEdge", v.rightEdge, RightEdgeRange);
    v.extraLineSpace = i("General.ExtraLineSpace", v.extraLineSpace, ExtraLineSpaceRange);
    v.backColor = c("General.Backcolor", v.backColor);
    v.selFore = c("General.SelFore", v.selFore);
    v.selBack = c("General.SelBack", v.selBack);
    v.gutterVisible = b("Gutter.GutterVisible", v.gutterVisible);
    v.gutterWidth = i("Gutter.GutterWidth", v.gutterWidth, GutterWidthRange);
    v.gutterColor = c("Gutter.GutterBackcolor", v.gutterColor);
    v.gutterLineNumbers = b("Gutter.GutterLineNumbers", v.gutterLineNumbers);
    v.gutterAutoSize = b("Gutter.GutterAutoSize", v.gutterAutoSize);
    v.gutterDigits = i("Gutter.GutterDigits", v.gutterDigits, GutterDigitsRange);
    v.gutterLeadingZero = b("Gutter.GutterLeadingZero", v.gutterLeadingZero);
    v.autoIndent = b("Options.AutoIndent", v.autoIndent);
    v.groupUndo = b("Options.GroupUndo", v.groupUndo);
    v.halfPageScroll = b("Options.HalfPageScroll", v.halfPageScroll);
    v.pastEOF = b("Options.PastEOF", v.pastEOF);
    v.pastEOL = b("Options.PastEOL", v.pastEOL);
    v.showScrollHint = b("Options.ShowScrollHint", v.showScrollHint);
    v.tabIndent = b("Options.TabIndent", v.tabIndent);
    v.tabsToSpace = b("Options.TabsToSpace", v.tabsToSpace);
    // This key text, spelling included, is the same one write() uses; changing it on one side
    // alone would drop the value users have stored.
    v.trimTrailingSpaces = b("Options.TrimTraylingSpaces", v.trimTrailingSpaces);
    v.highlightCurLine = b("Options.HighlightCurLine", v.highlightCurLine);
    v.curLineColor = c("Options.CurLineColor", v.curLineColor);
    v.bracketsColor = c("Options.BracketsColor", v.bracketsColor);
    return v;
}

void EditorOptionValues::write(SettingsFile& s) const
{
    // These are the same helpers for writing. i clamps before storing, so a tabWidth of 0 in
    // memory is stored as 1.
    auto b = [&](const char* key, bool v) { s.writeBool(Editor, QString::fromLatin1(key), v); };
    auto i = [&](const char* key, int v, Range r) { s.writeInteger(Editor, QString::fromLatin1(key), r.clamp(v)); };
    auto c = [&](const char* key, TColorRef v) { s.writeInteger(Editor, QString::fromLatin1(key), qint32(v)); };
    // Keys are written in a different order from the one read() uses; only the key names tie the
    // two together.
    c("General.Backcolor", backColor);
    i("General.MaxUndo", maxUndo, MaxUndoRange);
    s.writeString(Editor, QStringLiteral("General.Font.Name"), fontName);
    i("General.Font.Size", fontSize, FontSizeRange);
    c("General.Font.Color", fontColor);
    b("General.Font.Bold", fontBold);
    b("General.Font.Italic", fontItalic);
    b("General.Font.Underline", fontUnderline);
    c("General.SelBack", selBack);
    c("General.SelFore", selFore);
    b("General.WantTabs", wantTabs);
    i("General.TabWidth", tabWidth, TabWidthRange);
    i("General.RightEdge", rightEdge, RightEdgeRange);
    i("General.ExtraLineSpace", extraLineSpace, ExtraLineSpaceRange);
    b("Options.AutoIndent", autoIndent);
    b("Options.GroupUndo", groupUndo);
    b("Options.HalfPageScroll", halfPageScroll);
    b("Options.PastEOF", pastEOF);
    b("Options.PastEOL", pastEOL);
    b("Options.ShowScrollHint", showScrollHint);
    b("Options.TabIndent", tabIndent);
    b("Options.TabsToSpace", tabsToSpace);
    b("Options.TrimTraylingSpaces", trimTrailingSpaces);
    b("Options.HighlightCurLine", highlightCurLine);
    c("Options.CurLineColor", curLineColor);
    c("Options.BracketsColor", bracketsColor);
    b("Gutter.GutterVisible", gutterVisible);
    i("Gutter.GutterWidth", gutterWidth, GutterWidthRange);
    c("Gutter.GutterBackcolor", gutterColor);
    b("Gutter.GutterLineNumbers", gutterLineNumbers);
    b("Gutter.GutterAutoSize", gutterAutoSize);
    i("Gutter.GutterDigits", gutterDigits, GutterDigitsRange);
    b("Gutter.GutterLeadingZero", gutterLeadingZero);
}
