/*
 * Reads the editor settings of section "Editor" into one value and pushes that value onto a
 * document window. read fills each field from its key and falls back to the struct's default when
 * the key is missing, building the option set from separate boolean keys. applyTo gives the undo,
 * tab and option fields to the editor engine and hands the rest to the form.
 */
#include "documents/EditorAppearance.h"

#include "core/SettingsFile.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"

EditorAppearance EditorAppearance::read(const SettingsFile& s)
{
    EditorAppearance a;
    const QString e = QStringLiteral("Editor");
    // b, i and c all read from section "Editor"; c stores a colour as an integer, so each colour
    // passes through qint32.
    auto b = [&](const char* key, bool d) { return s.readBool(e, QString::fromLatin1(key), d); };
    auto i = [&](const char* key, qint32 d) { return s.readInteger(e, QString::fromLatin1(key), d); };
    auto c = [&](const char* key, TColorRef d) { return TColorRef(s.readInteger(e, QString::fromLatin1(key), qint32(d))); };
    // SelTagText is the one key read from section "General" instead of "Editor".
    a.selTagText = s.readBool(QStringLiteral("General"), QStringLiteral("SelTagText"), true);
    a.backColor = c("General.Backcolor", 16777215);
    a.maxUndo = i("General.MaxUndo", 1024);
    a.fontColor = c("General.Font.Color", 0);
    a.fontName = s.readString(e, QStringLiteral("General.Font.Name"), QStringLiteral("Courier New"));
    a.fontSize = i("General.Font.Size", 10);
    a.fontBold = b("General.Font.Bold", false);
    a.fontItalic = b("General.Font.Italic", false);
    a.fontUnderline = b("General.Font.Underline", false);
    a.selBack = c("General.SelBack", ClHighlight);
    a.selFore = c("General.SelFore", 16777215);
    a.wantTabs = b("General.WantTabs", true);
    a.tabWidth = i("General.TabWidth", 3);
    a.rightEdge = i("General.RightEdge", 80);
    a.extraLineSpace = i("General.ExtraLineSpace", 0);
    // The set starts with eoDragDropEditing, which has no key and is always on; every other bit is
    // added only when its key reads true.
    TEditorOptions o = eoDragDropEditing;
    if (b("Options.AutoIndent", true)) o |= eoAutoIndent;
    if (b("Options.GroupUndo", true)) o |= eoGroupUndo;
    if (b("Options.HalfPageScroll", false)) o |= eoHalfPageScroll;
    if (b("Options.PastEOF", false)) o |= eoScrollPastEof;
    if (b("Options.PastEOL", false)) o |= eoScrollPastEol;
    if (b("Options.ShowScrollHint", true)) o |= eoShowScrollHint;
    if (b("Options.TabIndent", false)) o |= eoTabIndent;
    if (b("Options.TabsToSpace", false)) o |= eoTabsToSpaces;
    if (b("Options.TrimTraylingSpaces", false)) o |= eoTrimTrailingSpaces;
    a.options = o;
    a.bracketsColor = c("Options.BracketsColor", 12937777);
    // The current-line colour applies only when HighlightCurLine is true; otherwise the value is
    // ClNone and CurLineColor is not read at all.
    a.activeLineColor = b("Options.HighlightCurLine", false) ? c("Options.CurLineColor", 255) : ClNone;
    a.gutterVisible = b("Gutter.GutterVisible", true);
    a.gutterWidth = i("Gutter.GutterWidth", 20);
    a.gutterAutoSize = b("Gutter.GutterAutoSize", true);
    a.gutterColor = c("Gutter.GutterBackcolor", 16054008);
    a.gutterDigits = i("Gutter.GutterDigits", 2);
    a.gutterLeadingZero = b("Gutter.GutterLeadingZero", false);
    a.gutterLineNumbers = b("Gutter.GutterLineNumbers", true);
    return a;
}

void EditorAppearance::applyTo(TEditForm& form) const
{
    TCustomEditor& e = form.engine();
    e.SetMaxUndo(maxUndo);
    e.SetWantTabs(wantTabs);
    e.SetTabWidth(tabWidth);
    // SetOptions replaces the whole set, so an option that is off in the settings is also cleared
    // on a document window that already had it.
    e.SetOptions(options);
    form.SetBracketColor(bracketsColor);
    form.applyAppearance(*this);
}
