/*
 * Runs JavaScript files through the frame's ScriptHost and checks the objects scripts see:
 * AppNorvel, CurrentEditor, form and control classes, and string lists. Most scripts are built
 * with the fixture's script helper, which prepends a report function that sends each value as a
 * message with the caption "report"; dialogs.reports() reads those values back in order. Because
 * that helper adds one line, error positions in such scripts are one line lower than in their
 * bodies. Files written directly with file have no extra line. run returns the error text, or an
 * empty string on success.
 */
#include "core/SettingsStore.h"
#include "core/SharedHelpers.h"
#include "documents/TEditForm.h"
#include "editor/TCustomEditor.h"
#include "extensions/script/ScriptClasses.h"
#include "highlight/TCustomHighlighter.h"

#include "ExtensionTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

namespace {

class ScriptTest : public ExtensionFixture {
protected:
    // The engine's whole text, with lines joined by CRLF and no final line break.
    static QByteArray text(TEditForm* d) { return d->engine().Text(); }
};

TEST_F(ScriptTest, AppNorvelPropertiesFollowTheActiveDocument)
{
    TFrameForm frame(&dialogs);
    const QString s = script("props.js", R"JS(
        function Main() {
            report([AppNorvel.GetFileName, AppNorvel.GetFileExt, AppNorvel.GetFileDir, AppNorvel.EditorsCount,
                    AppNorvel.EditorForm].join("|"));
            report(AppNorvel.GetNorvelVerison);
        })JS");
    EXPECT_EQ(run(frame, s), "");
    const QString a = file("dir one/a.txt", "A"), b = file("b.cpp", "int b;");
    frame.OpenDocument(a);
    frame.OpenDocument(b);
    frame.OpenDocument({});
    EXPECT_EQ(run(frame, s), "");
    const QString dir = QFileInfo(a).absolutePath();
    // With no document open, the name, extension and directory are empty, the count is 0 and
    // EditorForm is -1. After a, b and a new untitled document are opened, the untitled one is
    // active at index 0 of 3.
    EXPECT_EQ(dialogs.reports(), QStringList({"|||0|-1", VersionInfoString({}, "FileVersion"), "Untitled|||3|0",
                                              VersionInfoString({}, "FileVersion")}));
    EXPECT_FALSE(VersionInfoString({}, "FileVersion").isEmpty());

    // EditorForm counts from the active window down; writing it shows that window.
    dialogs.shown.clear();
    // Of the three windows, the active untitled one is 0, b is 1 and a is 2, so writing 2
    // activates a.
    EXPECT_EQ(run(frame, script("switch.js", R"JS(
        function Main() {
            AppNorvel.EditorForm = 2;
            report(AppNorvel.GetFileName + "|" + AppNorvel.GetFileExt + "|" + AppNorvel.GetFileDir);
        })JS")), "");
    EXPECT_EQ(dialogs.reports(), QStringList{a + "|.txt|" + dir});
    EXPECT_EQ(run(frame, script("range.js", "function Main() { AppNorvel.EditorForm = 7; }")).section("\r\n", 1),
              "There is no document window 7 (there are 3). (2, 0)");
}

TEST_F(ScriptTest, NewFileOpenFileAndTheSavesKeepTheUsersTextSafe)
{
    TFrameForm frame(&dialogs);
    const QString target = files.filePath("saved.txt"), copy = files.filePath("copy.txt");
    const QString existing = file("old.txt", "old\n");
    // NewFile splits on LF, CRLF and lone CR alike, giving 4 lines. SaveFileAs writes a copy: the
    // document stays Untitled and Modified, and the file gets CRLF line breaks with a final one.
    EXPECT_EQ(run(frame, script("files.js", QStringLiteral(R"JS(
        function Main() {
            AppNorvel.NewFile("one\ntwo\r\nthree\rfour");
            report(CurrentEditor.Lines.Count + " " + CurrentEditor.Modified);
            AppNorvel.SaveFileAs("%1");
            report(AppNorvel.GetFileName + " " + CurrentEditor.Modified);
            AppNorvel.OpenFile("%2");
            report(AppNorvel.GetFileName);
        })JS").arg(copy, existing))), "");
    EXPECT_EQ(dialogs.reports(), QStringList({"4 true", "Untitled true", existing}));
    EXPECT_EQ(ReadFileBytes(copy), "one\r\ntwo\r\nthree\r\nfour\r\n");
    // The new document's text can be undone like any edit.
    TEditForm* fresh = frame.documents()[1];
    fresh->engine().Undo();
    EXPECT_TRUE(fresh->engine().Text().isEmpty());

    // SaveFile on an untitled document asks for a name; CloseFile asks before losing text.
    dialogs.saveNames = {target};
    EXPECT_EQ(run(frame, script("save.js", "function Main() { AppNorvel.NewFile('x'); AppNorvel.SaveFile(); }")), "");
    EXPECT_EQ(frame.ActiveDocument()->DocumentFileName(), target);
    EXPECT_EQ(ReadFileBytes(target), "x\r\n");
    const int before = int(frame.documents().size());
    EXPECT_EQ(run(frame, script("close.js", "function Main() { AppNorvel.NewFile('keep me'); AppNorvel.CloseFile(); }")), "");
    EXPECT_EQ(int(frame.documents().size()), before + 1);   // the prompt was cancelled
    EXPECT_TRUE(dialogs.shown.last().startsWith("ask: Save changes to Untitled?"));

    // A save that fails is a script error, and the script stops there.
    const QString error = run(frame, script("fail.js", QStringLiteral(
        "function Main() { AppNorvel.SaveFileAs('%1/no/such/folder/x.txt'); report('went on'); }").arg(files.path())));
    EXPECT_TRUE(error.startsWith("Error in fail.js\r\n")) << qPrintable(error);
    EXPECT_FALSE(dialogs.reports().contains("went on"));
}

TEST_F(ScriptTest, PromptsAndMessages)
{
    TFrameForm frame(&dialogs);
    // Only one text answer is queued, so the second prompt is cancelled and returns its default
    // "x". The message answer 6 compares equal to IDYES, as the "true" report shows.
    dialogs.textAnswers = {"typed"};
    dialogs.messageAnswers = {6};
    EXPECT_EQ(run(frame, script("ask.js", R"JS(
        function Main() {
            var typed = AppNorvel.InputTextWindow("Cap", "Prompt", "x");
            var cancelled = AppNorvel.InputTextWindow("Cap", "Prompt", "x");
            var yes = AppNorvel.AppMessage("Question", "Go on?", MB_YESNO | MB_ICONQUESTION) == IDYES;
            report(typed); report(cancelled); report(yes);
        })JS")), "");
    EXPECT_EQ(dialogs.reports(), QStringList({"typed", "x", "true"}));
    EXPECT_TRUE(dialogs.shown.contains("Cap: x"));
    // The combined style flags reach messageBox unchanged and are recorded as 36.
    EXPECT_TRUE(dialogs.shown.contains("message Question [36]: Go on?"));
}

TEST_F(ScriptTest, CurrentEditorPropertiesAndMethods)
{
    TFrameForm frame(&dialogs);
    const QString c = file("edit.cpp", "first line\nsecond\nthird\n");
    TEditForm* d = frame.OpenDocument(c);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(run(frame, script("editor.js", R"JS(
        function Main() {
            var e = CurrentEditor;
            report(e.Highlight + "|" + e.ReadOnly + "|" + e.Modified + "|" + e.CursorPosX + "|" + e.CursorPosY);
            e.CursorPosY = 2; e.CursorPosX = 4;
            report(e.CursorPosX + "," + e.CursorPosY);
            e.CursorPosY = 3;
            report(e.CursorPosX + "," + e.CursorPosY);
            e.SelectRange(1, 2, 1, 3);
            report(JSON.stringify(e.SelText));
            e.SelText = "2nd\n";
            report(e.Lines[1] + "|" + e.Modified);
            e.Undo();
            report(e.Lines[1]);
            e.Redo();
            report(e.Lines[1]);
            e.Highlight = "(No highlight)";
            report(e.Highlight);
            e.Highlight = "Python";
            report(e.Highlight);
            e.Modified = false;
            e.ReadOnly = true;
            report(e.ReadOnly + "|" + e.Modified);
        })JS")), "");
    // Modified was set to false after the edits, and ReadOnly writes through to the engine.
    EXPECT_EQ(dialogs.reports(), QStringList({"C/C++|false|false|1|1", "4,2", "4,3", "\"second\\n\"", "2nd|true",
                                              "second", "2nd", "C/C++", "Python", "true|false"}));
    EXPECT_TRUE(d->engine().ReadOnly());

    // A read-only document refuses script edits with an error and keeps its text.
    const QByteArray before = text(d);
    // Writing a line of a read-only document raises a script error and leaves its bytes unchanged.
    const QString error = run(frame, script("ro.js", "function Main() { CurrentEditor.Lines[0] = 'x'; }"));
    EXPECT_EQ(error.section("\r\n", 1), "The document \"edit.cpp\" is read-only. (2, 0)");
    EXPECT_EQ(text(d), before);
}

TEST_F(ScriptTest, ColumnsCountCharactersAsScriptsSeeThem)
{
    TFrameForm frame(&dialogs);
    // Script columns count characters, not bytes: SelectRange(2, 1, 5, 1) gives the three
    // characters from "é" to before "o". Column 8 is "ö", which charAt(7) confirms, even though
    // the multi-byte characters before it make its byte column larger.
    frame.OpenDocument(file("u.txt", "h\xC3\xA9llo w\xC3\xB6rld\n"));
    EXPECT_EQ(run(frame, script("cols.js", R"JS(
        function Main() {
            CurrentEditor.SelectRange(2, 1, 5, 1);
            report(CurrentEditor.SelText);
            CurrentEditor.CursorPosX = 8;
            report(CurrentEditor.CursorPosX + CurrentEditor.Lines[0].charAt(CurrentEditor.CursorPosX - 1));
        })JS")), "");
    EXPECT_EQ(dialogs.reports(), QStringList({QString::fromUtf8("\xC3\xA9ll"), QString::fromUtf8("8\xC3\xB6")}));
}

TEST_F(ScriptTest, ScriptEditsOfTheLinesAreUndoableStepsThatMarkTheDocumentModified)
{
    TFrameForm frame(&dialogs);
    TEditForm* d = frame.OpenDocument(file("lines.txt", "a\nb\nc\n"));
    ASSERT_NE(d, nullptr);
    TCustomEditor& e = d->engine();
    e.SetCaretXY({2, 2});
    // Tracing the list: Add gives a,b,c,d; Insert(0) gives start,a,b,c,d; Delete(2) removes "b";
    // [1] = "A" replaces "a". That leaves start,A,c,d, where "c" is at index 2. Lines.Text ends
    // each line with "\n".
    EXPECT_EQ(run(frame, script("lines.js", R"JS(
        function Main() {
            var l = CurrentEditor.Lines;
            l.Add("d");
            l.Insert(0, "start");
            l.Delete(2);
            l[1] = "A";
            report(l.Count + " " + l.IndexOf("c") + " " + l.IndexOf("zz") + " " + JSON.stringify(l.Text));
        })JS")), "");
    EXPECT_EQ(dialogs.reports(), QStringList{"4 2 -1 \"start\\nA\\nc\\nd\\n\""});
    EXPECT_EQ(e.Text(), "start\r\nA\r\nc\r\nd");
    EXPECT_TRUE(e.Modified());
    EXPECT_EQ(e.CaretXY(), (TBufferCoord{2, 2}));   // the list edits leave the caret alone
    // Four list edits make four undo steps, and undoing all of them clears Modified again.
    for (int i = 0; i < 4; ++i) e.Undo();
    EXPECT_EQ(e.Text(), "a\r\nb\r\nc");
    EXPECT_FALSE(e.Modified());

    // Writing Lines replaces the whole text in one step, from a list, an array or a text.
    EXPECT_EQ(run(frame, script("assign.js", R"JS(
        function Main() {
            var s = TStringList.Create(null);
            s.Add("x"); s.Add("y");
            CurrentEditor.Lines = s;
            report(CurrentEditor.Lines.Count);
            CurrentEditor.Lines = ["1", "2", "3"];
            report(CurrentEditor.Lines.Text);
        })JS")), "");
    EXPECT_EQ(e.Text(), "1\r\n2\r\n3");
    e.Undo();
    EXPECT_EQ(e.Text(), "x\r\ny");
    e.Undo();
    EXPECT_EQ(e.Text(), "a\r\nb\r\nc");
    // Deleting past the end raises a RangeError naming the index, with no change to the text.
    const QString error = run(frame, script("bounds.js", "function Main() { CurrentEditor.Lines.Delete(9); }"));
    EXPECT_TRUE(error.startsWith("RangeError in bounds.js\r\nList index out of bounds (9)")) << qPrintable(error);
}

TEST_F(ScriptTest, WithoutADocumentReadsAreEmptyAndWritesDoNothing)
{
    TFrameForm frame(&dialogs);
    // Without a document, every CurrentEditor read gives an empty string, false or 0, and every
    // write and file command does nothing. The "nowhere.txt" check shows SaveFileAs wrote no file.
    EXPECT_EQ(run(frame, script("none.js", R"JS(
        function Main() {
            var e = CurrentEditor;
            report([e.Highlight, e.ReadOnly, e.Modified, e.Lines, e.SelText, e.CursorPosX, e.CursorPosY].join("|"));
            e.SelText = "x"; e.CursorPosX = 3; e.Modified = true; e.Lines = ["a"]; e.Undo();
            e.SelectRange(1, 1, 2, 2);
            AppNorvel.SaveFile(); AppNorvel.SaveFileAs("nowhere.txt"); AppNorvel.CloseFile();
            report(AppNorvel.EditorsCount);
        })JS")), "");
    EXPECT_EQ(dialogs.reports(), QStringList({"|false|false|||0|0", "0"}));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("nowhere.txt")));
}

TEST_F(ScriptTest, ErrorTextsNameTheKindTheFileAndWhere)
{
    TFrameForm frame(&dialogs);
    // Each case pairs a file name and its whole body with the exact error text run must return.
    // These files have no prepended line, so positions match their bodies.
    struct Case {
        const char* name;
        const char* body;
        const char* expected;
    } cases[] = {
        {"syntax.js", "function Main() {\n  var = 3;\n}\n", "SyntaxError in syntax.js\r\nExpected token `identifier' (2, 7)"},
        {"runtime.js", "function Main() {\n  var a = 1;\n  nothing.here = a;\n}\n",
         "ReferenceError in runtime.js\r\nnothing is not defined (3, 0)"},
        {"nomain.js", "function main() {}\n", "Script error in nomain.js\r\nThe script has no function Main() (0, 0)"},
        {"args.js", "function Main() {\n\n  AppNorvel.OpenFile('a', 'b');\n}\n",
         "TypeError in args.js\r\nWrong number of arguments for OpenFile: it takes 1, not 2. (3, 0)"},
        {"fewer.js", "function Main() {\n  CurrentEditor.SelectRange(1, 2);\n}\n",
         "TypeError in fewer.js\r\nWrong number of arguments for SelectRange: it takes 4, not 2. (2, 0)"},
        {"member.js", "function Main() {\n  AppNorvel.NoSuchThing = 1;\n}\n",
         "TypeError in member.js\r\nObject doesn't support this property or method: \"NoSuchThing\" (2, 0)"},
        {"thrown.js", "function Main() {\n  throw 'plain text';\n}\n", "Uncaught exception in thrown.js\r\nplain text (2, 0)"},
        {"readonly.js", "function Main() {\n  AppNorvel.EditorsCount = 3;\n}\n",
         "TypeError in readonly.js\r\n\"EditorsCount\" can only be read. (2, 0)"},
    };
    // Each case runs in the same frame, so an error in one script must not affect the next.
    for (const Case& c : cases)
        EXPECT_EQ(run(frame, file(c.name, c.body)), QString::fromUtf8(c.expected)) << c.name;

    // A script's error reaches the user through the error handler.
    frame.extensionCommands().runScript(file("shown.js", "function Main() { x(); }"));
    EXPECT_EQ(dialogs.shown.last(), "error: ReferenceError in shown.js\r\nx is not defined (1, 0)");
}

// Both files are refused by their extension before any code runs, so the document keeps its text
// and stays unmodified.
TEST_F(ScriptTest, VBScriptAndOtherFilesAreRefusedWithoutRunningAnything)
{
    TFrameForm frame(&dialogs);
    TEditForm* d = frame.OpenDocument(file("doc.txt", "keep"));
    const QString vbs = file("macro.vbs", "Sub Main\n  CurrentEditor.SelText = \"changed\"\nEnd Sub\n");
    EXPECT_EQ(run(frame, vbs), "\"macro.vbs\" is a VBScript script. Norvel runs scripts written in JavaScript "
                               "(\".js\" files) only; nothing was run.");
    EXPECT_EQ(run(frame, file("style.css", "function Main() { CurrentEditor.SelText = 'x'; }")),
              "\"style.css\" is not a script Norvel can run: scripts are JavaScript files ending in \".js\".");
    EXPECT_EQ(d->engine().Text(), "keep");
    EXPECT_FALSE(d->engine().Modified());
}

TEST_F(ScriptTest, ARunawayScriptIsStoppedButWaitingForTheUserDoesNotCount)
{
    TFrameForm frame(&dialogs);
    ScriptHost& host = frame.extensionCommands().scripts();
    // With a 300 ms limit, the endless loop is stopped and the host reports that it is no longer
    // running.
    host.setTimeLimit(std::chrono::milliseconds(300));
    EXPECT_EQ(run(frame, file("loop.js", "function Main() { while (true) {} }")),
              "The script \"loop.js\" was stopped: it ran for more than 0.3 seconds without finishing.");
    EXPECT_FALSE(host.running());

    // Half a second at a prompt, twice: the script itself runs for a moment only.
    dialogs.textDelayMs = 500;
    dialogs.textAnswers = {"a", "b"};
    EXPECT_EQ(run(frame, script("slow.js", R"JS(
        function Main() { report(AppNorvel.InputTextWindow("", "", "") + AppNorvel.InputTextWindow("", "", "")); })JS")),
              "");
    EXPECT_EQ(dialogs.reports(), QStringList{"ab"});

    // The settings give the limit by default.
    host.setTimeLimit(std::chrono::milliseconds(-1));
    EXPECT_EQ(host.timeLimit(), std::chrono::seconds(60));
    setting("Scripts", "TimeLimit", "5");
    EXPECT_EQ(host.timeLimit(), std::chrono::seconds(5));
}

TEST_F(ScriptTest, ProgramObjectsCannotBeFreedScriptObjectsCan)
{
    TFrameForm frame(&dialogs);
    // TForm here is the class object, not a form, and like the program's own objects it cannot be
    // freed.
    for (const char* target : {"AppNorvel", "CurrentEditor", "Self", "TForm"}) {
        const QString error = run(frame, script("free.js", QStringLiteral("function Main() { %1.Free(); }").arg(target)));
        EXPECT_EQ(error.section("\r\n", 1), "This object belongs to Norvel: a script cannot free it. (2, 0)") << target;
    }
    // Freeing a form the script created also frees the button it owns, and later use of either
    // raises the same error.
    EXPECT_EQ(run(frame, script("ownfree.js", R"JS(
        function Main() {
            var f = TForm.Create(Self);
            var b = TButton.Create(f);
            report(f.ComponentCount + " " + b.Owner.IsEqualTo(f));
            f.Free();
            try { b.Caption = "gone"; } catch (e) { report(e.message); }
            try { f.Caption = "gone"; } catch (e) { report(e.message); }
        })JS")), "");
    EXPECT_EQ(dialogs.reports(), QStringList({"1 true", "The object was freed and can no longer be used.",
                                              "The object was freed and can no longer be used."}));
}

TEST_F(ScriptTest, GenericMembers)
{
    TFrameForm frame(&dialogs);
    // IsClass accepts the class's ancestors, including the underlying Qt class. HasProperty
    // ignores case, while HasMethod("Caption") is false because Caption is a property.
    // FindComponent also ignores case, and a failed lookup gives null, which joins as an empty
    // item.
    EXPECT_EQ(run(frame, script("generic.js", R"JS(
        function Main() {
            var b = TButton.Create(null);
            report([b.ClassName, b.IsClass("TButton"), b.IsClass("TControl"), b.IsClass("QPushButton"),
                    b.IsClass("TForm"), b.HasMethod("SetFocus"), b.HasMethod("Caption"), b.HasProperty("Caption"),
                    b.HasProperty("caption"), b.HasProperty("OnClick"), b.HasProperty("Nope")].join(" "));
            report([AppNorvel.ClassName, CurrentEditor.ClassName, AppNorvel.IsEqualTo(AppNorvel),
                    AppNorvel.IsEqualTo(b), AppNorvel.HasMethod("NewFile"), CurrentEditor.HasProperty("lines")].join(" "));
            b.Name = "okButton";
            var f = TForm.Create(Self);
            var l = TLabel.Create(f);
            l.Name = "caption1";
            report([b.ComponentName, f.ComponentCount, f.Components(0).IsEqualTo(l), f.FindComponent("CAPTION1").Name,
                    f.FindComponent("none"), String(f.Owner.Caption).length > 0].join(" "));
        })JS")), "");
    EXPECT_EQ(dialogs.reports(), QStringList({"TButton true true true false true false true true true false",
                                              "TNorvelAppScript TActiveEditorScript true false true true",
                                              "okButton 1 true caption1  true"}));
}

// Each class is looked up by name first, then created from a script through the same path.
TEST_F(ScriptTest, EveryRegisteredKindIsCreatedAndReachedThroughTheSameBridge)
{
    // Forms, the common dialogs, the controls, string lists and the script object classes.
    for (const char* name : {"TForm", "TColorDialog", "TFontDialog", "TSaveDialog", "TOpenDialog", "TStatusBar",
                             "TProgressBar", "TDateTimePicker", "TUpDown", "TTrackBar", "TPageControl", "TTabControl",
                             "THotKey", "TGroupBox", "TComboBox", "TRadioButton", "TCheckBox", "TMemo", "TEdit",
                             "TListBox", "TPanel", "TButton", "TLabel", "TRadioGroup", "TImage", "TCheckListBox",
                             "TSpinEdit", "TStringList", "TNorvelAppScript", "TActiveEditorScript"})
        EXPECT_NE(FindScriptClass(name), nullptr) << name;

    TFrameForm frame(&dialogs);
    QStringList names;
    for (const ScriptClass& c : ScriptClasses())
        if (c.name != "TTabSheet") names << c.name;   // made only on a page control
    EXPECT_EQ(run(frame, script("kinds.js", QStringLiteral(R"JS(
        function Main() {
            var form = TForm.Create(Self);
            var kinds = "%1".split(",");
            var out = [];
            for (var i = 0; i < kinds.length; ++i) {
                var o = this[kinds[i]].Create(form);
                if (o.HasProperty("Left")) { o.Left = 3 + i; o.Hint = "h" + i; }
                out.push(o.ClassName + (o.HasProperty("Left") ? ":" + o.Left : ""));
            }
            report(out.join(" "));
        })JS").arg(names.join(u',')))), "");
    QStringList expected;
    // The expected list follows the same rule as the script: dialogs, the two program-object
    // classes and TStringList have no Left, and every other class reports the 3 + i it was given.
    for (int i = 0; i < names.size(); ++i) {
        const bool control = !names[i].endsWith("Dialog") && !names[i].startsWith("TNorvel") &&
                             !names[i].startsWith("TActive") && names[i] != "TStringList";
        expected << names[i] + (control ? ":" + QString::number(3 + i) : QString());
    }
    EXPECT_EQ(dialogs.reports(), QStringList{expected.join(' ')});
}

TEST_F(ScriptTest, ControlsPropertiesListsAndEvents)
{
    TFrameForm frame(&dialogs);
    // OnChange is set before Text, so changing the text calls Changed once. Value 70 is clamped to
    // MaxValue 50. The quoted "C D" stays one item. HotKey 0x4000 + 0x4B = 16459 and Color
    // 0x0000FF = 255 come back unchanged.
    EXPECT_EQ(run(frame, script("controls.js", R"JS(
        var changes = 0;
        function Changed(sender) { changes++; }
        function Main() {
            var f = TForm.Create(Self);
            f.Caption = "Title"; f.Width = 300;
            var e = TEdit.Create(f); e.OnChange = "Changed"; e.Text = "abc";
            var c = TComboBox.Create(f); c.Items.Add("one"); c.Items.Add("two"); c.ItemIndex = 1;
            var l = TListBox.Create(f); l.Items = ["x", "y", "z"]; l.Items.Delete(0);
            var k = TCheckListBox.Create(f); k.Items.Text = "p\nq"; k.SetChecked(1, true);
            var r = TRadioGroup.Create(f); r.Items.CommaText = "A,B,\"C D\""; r.ItemIndex = 2;
            var m = TMemo.Create(f); m.Lines.Add("first"); m.Lines.Add("second"); m.Lines[0] = "1st";
            var s = TSpinEdit.Create(f); s.MaxValue = 50; s.Value = 70;
            var t = TTrackBar.Create(f); t.Max = 20; t.Position = 7;
            var p = TPageControl.Create(f); var page = TTabSheet.Create(p); page.Caption = "Page";
            var b = TButton.Create(page); b.Caption = "On page";
            var h = THotKey.Create(f); h.HotKey = 0x4000 + 0x4B;
            var st = TStatusBar.Create(f); st.Panels.Add("Ready"); st.SimpleText = "simple";
            var fn = f.Font; fn.Bold = true; fn.Size = 14; fn.Name = "Courier New";
            e.Color = 0x0000FF;
            report([f.Caption, f.Width, e.Text, changes, c.Text, c.Items.Count, l.Items.CommaText, k.Checked(1),
                    k.Checked(0), r.ItemIndex, r.Items.Strings(2), JSON.stringify(m.Text), s.Value, t.Position,
                    p.PageCount, p.Pages(0).Caption, b.Parent.IsEqualTo(page), h.HotKey, st.Panels.Count,
                    f.Font.Bold, f.Font.Size, f.Font.Name, e.Color].join("|"));
        })JS")), "");
    EXPECT_EQ(dialogs.reports(), QStringList{"Title|300|abc|1|two|2|y,z|true|false|2|C D|\"1st\\nsecond\"|50|7|1|"
                                             "Page|true|16459|1|true|14|Courier New|255"});
}

TEST_F(ScriptTest, ShowModalRunsEventsAndEndsWithTheButtonsModalResult)
{
    TFrameForm frame(&dialogs);
    // The user clicks "OK" once the form shows.
    QTimer::singleShot(0, &frame, [] {
        QTimer* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll] {
            if (auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                for (QPushButton* b : form->findChildren<QPushButton*>())
                    if (b->text() == "OK") {
                        poll->deleteLater();
                        b->click();
                    }
        });
        poll->start(10);
    });
    // The button's ModalResult ends ShowModal, which returns mrOk, reported as 1. OnShow runs
    // before the click handler.
    EXPECT_EQ(run(frame, script("modal.js", R"JS(
        var log = [];
        function Main() {
            var f = TForm.Create(Self);
            f.OnShow = function (sender) { log.push("show " + sender.Caption); };
            f.Caption = "Modal";
            var ok = TButton.Create(f);
            ok.Caption = "OK";
            ok.ModalResult = mrOk;
            ok.OnClick = function (sender) { log.push("click " + sender.Caption); };
            var result = f.ShowModal();
            report(result + " " + log.join(", "));
        })JS")), "");
    EXPECT_EQ(dialogs.reports(), QStringList{"1 show Modal, click OK"});
}

TEST_F(ScriptTest, AnErrorInAnEventHandlerEndsTheModalFormAndTheScript)
{
    TFrameForm frame(&dialogs);
    // After 50 ms every button of the modal form is clicked, which runs the failing handler.
    QTimer::singleShot(50, &frame, [] {
        if (auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            for (QPushButton* b : form->findChildren<QPushButton*>()) b->click();
    });
    const QString s = file("handler.js", "function Main() {\n"
                                         "  var f = TForm.Create(Self);\n"
                                         "  var b = TButton.Create(f);\n"
                                         "  b.OnClick = function () {\n"
                                         "    missing();\n"
                                         "  };\n"
                                         "  f.ShowModal();\n"
                                         "  AppNorvel.NewFile('not reached');\n"
                                         "}\n");
    EXPECT_EQ(run(frame, s), "ReferenceError in handler.js\r\nmissing is not defined (5, 0)");
    EXPECT_TRUE(frame.documents().isEmpty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ScriptTest, StringListsOwnFilesAndOrder)
{
    TFrameForm frame(&dialogs);
    // The BOM is dropped and both CRLF and LF split lines. Sort puts "Mid" between "alpha" and
    // "zeta", so it ignores case. In CommaText an item with a space is quoted, and "" inside
    // quotes stands for one quote. SaveToFile writes LF line breaks with a final one and no BOM.
    const QString in = file("in.txt", "\xEF\xBB\xBFzeta\r\nalpha\nMid\r\n"), out = files.filePath("out.txt");
    EXPECT_EQ(run(frame, script("strings.js", QStringLiteral(R"JS(
        function Main() {
            var s = TStringList.Create(null);
            s.LoadFromFile("%1");
            report(s.Count + " " + s[0]);
            s.Sort();
            s.Insert(1, "b c");
            report(s.CommaText);
            s.CommaText = 'x "y ""q"" z",w';
            report(s.Count + " " + s.Strings(1) + " " + s.Items(2));
            s.SaveToFile("%2");
            var t = TStringList.Create(null);
            t.Assign(s);
            t.Clear();
            report(t.Count + " " + s.Count + " " + s.IsClass("TStrings"));
        })JS").arg(in, out))), "");
    EXPECT_EQ(dialogs.reports(), QStringList({"3 zeta", "alpha,\"b c\",Mid,zeta", "3 y \"q\" z w", "0 3 true"}));
    EXPECT_EQ(ReadFileBytes(out), "x\ny \"q\" z\nw\n");
}

TEST_F(ScriptTest, InABatchRunFormsAndDialogsAnswerCancelWithoutShowing)
{
    TFrameForm frame(&dialogs);
    // In batch mode ShowModal and AppMessage return 2 and Execute returns false. InputTextWindow
    // returns its default, and nothing reaches the dialogs.
    frame.extensionCommands().scripts().setBatch(true);
    EXPECT_EQ(run(frame, script("batch.js", R"JS(
        function Main() {
            var f = TForm.Create(Self);
            var o = TOpenDialog.Create(f);
            AppNorvel.NewFile(f.ShowModal() + " " + o.Execute() + " " + AppNorvel.InputTextWindow("c", "p", "default") +
                              " " + AppNorvel.AppMessage("c", "printed", MB_YESNO));
        })JS")), "");
    ASSERT_NE(frame.ActiveDocument(), nullptr);
    EXPECT_EQ(frame.ActiveDocument()->engine().Text(), "2 false default 2");
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ScriptTest, FtpMethodsUseWhatTheProgramOffersOrSaySoClearly)
{
    TFrameForm frame(&dialogs);
    // The frame installs its FTP commands when it is built; clearing them here lets the first run
    // see the error for a program without them.
    ScriptHost::setFtp({}); // the frame offers its FTP commands; this test sees a program without them first
    frame.OpenDocument({});
    // The arguments are server, user, password, remote path, port, then the ascii and passive
    // flags the handler checks.
    const QString s = script("ftp.js", "function Main() { AppNorvel.SaveFileFTP('host', 'me', 'secret', '/x.txt', 2121, false, true); }");
    EXPECT_EQ(run(frame, s).section("\r\n", 1), "Saving files to FTP is not available to scripts in this version. (2, 0)");
    ScriptFtpLogin seen;
    ScriptHost::setFtp({nullptr, [&](TFrameForm&, const ScriptFtpLogin& login) { seen = login; }});
    EXPECT_EQ(run(frame, s), "");
    // The hooks are cleared again so no later test sees this handler.
    ScriptHost::setFtp({});
    EXPECT_EQ(seen.server + seen.user + seen.password + seen.remotePath, "hostmesecret/x.txt");
    EXPECT_EQ(seen.port, 2121);
    EXPECT_FALSE(seen.ascii);
    EXPECT_TRUE(seen.passive);
}

TEST_F(ScriptTest, ExecuteCmdStartsAProgramWithItsParametersAndNoShell)
{
    TFrameForm frame(&dialogs);
    // The helper writes its arguments to a temporary file and then renames it, so args.txt appears
    // only once it is complete.
    const QString dump = file("dump.sh", "#!/bin/sh\nprintf '[%s]' \"$@\" > \"$PWD/out.tmp\"\nmv \"$PWD/out.tmp\" \"$PWD/args.txt\"\n");
    QFile::setPermissions(dump, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(run(frame, script("exec.js", QStringLiteral(
        "function Main() { AppNorvel.ExecuteCmd('%1', '\"a b\" c;touch PWNED', '%2', 1); }").arg(dump, files.path()))), "");
    const QString args = files.filePath("args.txt");
    // The started program may still be running when the script ends, so the test waits up to 500 ×
    // 10 ms for the result.
    for (int i = 0; i < 500 && !QFileInfo::exists(args); ++i) QThread::msleep(10);
    // The parameter string is split on blanks, with double quotes keeping "a b" together, and goes
    // to the program without a shell. ";" is plain text, so no second command creates the file
    // checked below.
    EXPECT_EQ(ReadFileBytes(args), "[a b][c;touch][PWNED]");
    EXPECT_FALSE(QFileInfo::exists(files.filePath("PWNED")));
}

} // namespace
