/*
 * Wires the frame's format actions to the active document and keeps the status-bar encoding field
 * up to date. Every action goes through onDocument. onDocument picks the active document, skips
 * read-only ones for commands that change text, and shows errors in dialogs. Selection commands go
 * through transformSelection and whole-text ones through transformDocument. Encoding and
 * line-break changes go through the document's EncodedDocument, so each is one undo step. attach
 * is needed for each document window: it adds the notice bar and sets the document's OnChanged,
 * dismissal and ConfirmLoss hooks. updateStatus refreshes the field for the active document.
 */
#include "encoding/FormatCommands.h"

#include "core/NorvelError.h"
#include "core/SettingsStore.h"
#include "documents/DocumentCommands.h"
#include "documents/TEditForm.h"
#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"
#include "encoding/EncodedDocument.h"
#include "encoding/EncodingNoticeBar.h"
#include "encoding/LineCommands.h"
#include "encoding/TextReplacement.h"
#include "encoding/TextTransforms.h"
#include "encoding/UnicodeConversion.h"
#include "encoding/XorHex.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

namespace {

const QString DefaultXorKey = QStringLiteral("[[Quarto shuffle code 8642zz]]");
const QByteArray EnglishAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

} // namespace

FormatCommands::FormatCommands(TFrameForm& frame)
    : frame_(frame), statusField_(new QToolButton(&frame)), statusMenu_(new QMenu(statusField_))
{
    TActionList& a = frame_.actions();
    a.handle("actEncoding", [this] { onDocument([this](TEditForm& d) { convertCodeTables(d); }); });
    a.handle("actToUnicode", [this] { onDocument([this](TEditForm& d) { toUnicode(d); }); });
    a.handle("actFromUnicode", [this] { onDocument([this](TEditForm& d) { fromUnicode(d); }); });
    a.handle("actXorEncode", [this] { onDocument([this](TEditForm& d) { xorSelection(d, true); }); });
    a.handle("actXorDecode", [this] { onDocument([this](TEditForm& d) { xorSelection(d, false); }); });
    a.handle("actWinLB", [this] { onDocument([this](TEditForm& d) { setLineBreaks(d, LineBreakStyle::CrLf); }); });
    a.handle("actUNIXLb", [this] { onDocument([this](TEditForm& d) { setLineBreaks(d, LineBreakStyle::Lf); }); });
    a.handle("actMacLb", [this] { onDocument([this](TEditForm& d) { setLineBreaks(d, LineBreakStyle::Cr); }); });

    // Gives the five case commands one shape: each takes a function pointer. Upper and lower case
    // ignore the character set and come in through lambdas with no captures, which convert to that
    // pointer.
    auto caseCommand = [this](QByteArray (*convert)(QByteArrayView, const CharacterSet&)) {
        return [this, convert] {
            onDocument([this, convert](TEditForm& d) {
                const CharacterSet& set = d.engine().Charset();
                transformSelection(d.engine(), [&](QByteArrayView text) { return convert(text, set); });
            });
        };
    };
    a.handle("actCaseUpper", caseCommand([](QByteArrayView t, const CharacterSet&) { return UpperCaseAscii(t); }));
    a.handle("actCaseLower", caseCommand([](QByteArrayView t, const CharacterSet&) { return LowerCaseAscii(t); }));
    a.handle("actCaseInvert", caseCommand(InvertCase));
    a.handle("actCaseCapitalize", caseCommand(CapitalizeCase));
    a.handle("actCaseSentensize", caseCommand(SentensizeCase));

    a.handle("actTabsToSpaces", [this] {
        onDocument([this](TEditForm& d) {
            // The width is read when the command runs and captured by value in the transform.
            const int width = d.engine().TabWidth();
            transformDocument(d.engine(), [width](QByteArrayView text) { return TabsToSpaces(text, width); });
        });
    });
    a.handle("actSpacesToTabs", [this] {
        onDocument([this](TEditForm& d) {
            const int width = d.engine().TabWidth();
            transformDocument(d.engine(), [width](QByteArrayView text) { return SpacesToTabs(text, width); });
        });
    });
    // As the keystroke would: the document window's hooks run around the command.
    a.handle("actIncrease", [this] { onDocument([](TEditForm& d) { d.engine().RunCommand(ecBlockIndent); }); });
    a.handle("actDecrease", [this] { onDocument([](TEditForm& d) { d.engine().RunCommand(ecBlockUnindent); }); });
    a.handle("actSort", [this] {
        onDocument([this](TEditForm& d) {
            const CharacterSet& set = d.engine().Charset();
            const bool column = d.engine().SelectionMode() == smColumn;
            transformSelection(d.engine(), [&](QByteArrayView text) { return SortLines(text, set, !column); });
        });
    });
    a.handle("actNumbering", [this] {
        onDocument([this](TEditForm& d) {
            // The caret's display column minus one becomes the numbering indent.
            const int indent = d.engine().DisplayXY().Column - 1;
            const bool column = d.engine().SelectionMode() == smColumn;
            transformSelection(d.engine(), [&](QByteArrayView text) { return NumberLines(text, indent, !column); });
        });
    });
    a.handle("actEnAlpha", [this] { onDocument([](TEditForm& d) { ReplaceSelection(d.engine(), EnglishAlphabet, false); }); });
    a.handle("actFilename", [this] {
        onDocument([](TEditForm& d) {
            // The file name is converted into the document's character set, so it is inserted in
            // the same bytes as the text around it.
            ReplaceSelection(d.engine(), d.engine().Charset().fromUnicode(d.DocumentFileName()), false);
        });
    });
    // Selecting changes no text, so this command also runs on a read-only document.
    a.handle("actSelectLine", [this] { onDocument([](TEditForm& d) { SelectLine(d.engine()); }, false); });
    a.handle("actDuplicateLine", [this] { onDocument([](TEditForm& d) { DuplicateLine(d.engine()); }); });
    a.handle("actDeleteLine", [this] { onDocument([](TEditForm& d) { DeleteLine(d.engine()); }); });

    // The status bar field, beside the caret position.
    statusField_->setObjectName(QStringLiteral("EncodingField"));
    statusField_->setAutoRaise(true);
    statusField_->setPopupMode(QToolButton::InstantPopup);
    statusField_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    statusField_->setToolTip(QStringLiteral("Encoding and line breaks of the document"));
    statusField_->setMenu(statusMenu_);
    // Wide enough for most names, so that the fields beside it keep their places.
    statusField_->setMinimumWidth(statusField_->fontMetrics().horizontalAdvance(QStringLiteral("windows-1252  CR LF")) + 24);
    statusField_->hide();
    statusMenu_->addMenu(encodingMenu(QStringLiteral("Reopen with encoding"),
                                      [this](TEditForm& d, const DocumentEncoding& e) { reopenWithEncoding(d, e); }));
    statusMenu_->addMenu(encodingMenu(QStringLiteral("Save with encoding"),
                                      [this](TEditForm& d, const DocumentEncoding& e) { saveWithEncoding(d, e); }));
    statusMenu_->addSeparator();
    statusMenu_->addActions({a["actWinLB"], a["actUNIXLb"], a["actMacLb"]});
    connect(statusMenu_, &QMenu::aboutToShow, this, [this] {
        TEditForm* d = frame_.ActiveDocument();
        // Item 0 is the reopen submenu, which was added first; it is enabled only when the active
        // document has a file to read again.
        statusMenu_->actions().value(0)->setEnabled(d && d->hasFile());
    });
    frame_.statusBar()->insertWidget(1, statusField_);
}

FormatCommands::~FormatCommands() = default;

void FormatCommands::attach(TEditForm& form)
{
    // Each window gets its own bar and its own reopen menu bound to that form. That menu reopens
    // this window's file even while another window is active.
    auto* bar = new EncodingNoticeBar(&form);
    bar->setReopenMenu(encodingMenu(QStringLiteral("Reopen with encoding"),
                                    [this](TEditForm& d, const DocumentEncoding& e) { reopenWithEncoding(d, e); },
                                    &form));
    form.addBanner(bar);
    EncodedDocument& document = form.encoding();
    // Every change to the encoding, the style or the notice refreshes the bar; an empty notice
    // text hides it.
    document.OnChanged = [bar, &document] { bar->showNotice(document.noticeText()); };
    // form serves as the context object, so the connection ends when the window goes.
    connect(bar, &EncodingNoticeBar::dismissed, &form, [&document] { document.dismissNotice(); });
    document.ConfirmLoss = [this](const EncodedDocument::Loss& loss) {
        // Ok answers yes. Cancel makes the save return false and nothing is written.
        return confirm(loss.message + QStringLiteral("\nSave anyway?"));
    };
}

void FormatCommands::updateStatus(TEditForm* document)
{
    if (!document) {
        statusField_->hide();
        return;
    }
    const QString text = document->encoding().description();
    if (statusField_->text() != text)
        statusField_->setText(text);
    statusField_->show();
}

QMenu* FormatCommands::encodingMenu(const QString& title,
                                    const std::function<void(TEditForm&, const DocumentEncoding&)>& chosen,
                                    TEditForm* only)
{
    // A per-window menu is parented to that window, and the shared menus to the status field. Each
    // is deleted with its Qt parent.
    auto* menu = new QMenu(title, only ? static_cast<QWidget*>(only) : static_cast<QWidget*>(statusField_));
    // QPointer becomes null when the window is destroyed, so an item of a per-window menu then
    // does nothing instead of using a deleted form.
    QPointer<TEditForm> form(only);
    for (const DocumentEncoding& encoding : OfferedEncodings()) {
        QAction* item = menu->addAction(encoding.label());
        connect(item, &QAction::triggered, this, [this, chosen, encoding, form, only] {
            // The shared menus act on whichever document is active at the moment of the click.
            TEditForm* d = only ? form.data() : frame_.ActiveDocument();
            if (d) chosen(*d, encoding);
        });
    }
    return menu;
}

bool FormatCommands::confirm(const QString& question)
{
    return frame_.dialogs().askOkCancel(&frame_, question) == UserDialogs::Ok;
}

void FormatCommands::onDocument(const std::function<void(TEditForm&)>& command, bool changesText)
{
    TEditForm* d = frame_.ActiveDocument();
    // Nothing runs without an active document. With changesText false, the command also runs on a
    // read-only document.
    if (!d || (changesText && d->engine().ReadOnly()))
        return;
    try {
        command(*d);
    } catch (const ENorvelError& e) {
        frame_.dialogs().error(&frame_, e.message());
    } catch (const std::bad_alloc&) {
        // Running out of memory during a large transform is reported here instead of leaving the
        // handler.
        frame_.dialogs().error(&frame_, QStringLiteral("Not enough memory for this command; the text is unchanged."));
    }
}

void FormatCommands::transformSelection(TCustomEditor& editor,
                                        const std::function<QByteArray(QByteArrayView)>& transform)
{
    if (!editor.SelAvail())
        return;
    // A column block without the padding of its short lines.
    const QByteArray text = editor.SelectedBytes();
    const QByteArray result = transform(text);
    // When the output equals the selection, ReplaceSelection is not called and the selection stays
    // as it was.
    if (result != text)
        ReplaceSelection(editor, result, true);
}

void FormatCommands::transformDocument(TCustomEditor& editor, const std::function<QByteArray(QByteArrayView)>& transform)
{
    ReplaceAllText(editor, transform(editor.Text()));
}

// ---- code pages and Unicode ------------------------------------------------------------------

void FormatCommands::convertCodeTables(TEditForm& form)
{
    int from = 0, to = 0;
    // The dialog fills from and to with code-table indexes; a cancel leaves the document alone.
    if (!frame_.dialogs().chooseEncodingConversion(&frame_, from, to))
        return;
    form.encoding().recodeLines(from, to);
}

void FormatCommands::toUnicode(TEditForm& form)
{
    // The code page of a UTF-8 document is UTF-8 itself: its text stays as it is (and a
    // mark it was read with stays too).
    EncodedDocument& document = form.encoding();
    // A UTF-8 document keeps its own encoding, together with any mark it was read with. Any other
    // form becomes DocumentEncoding::utf8().
    const DocumentEncoding utf8 = document.encoding().form == DocumentEncoding::Utf8 ? document.encoding()
                                                                                       : DocumentEncoding::utf8();
    // A buffer that already holds UTF-8 needs only the encoding changed, and that change is still
    // recorded as one undo step.
    if (document.encoding().holdsUtf8()) {
        document.convert(nullptr, utf8, document.lineBreak());
        return;
    }
    const QByteArray text = CodePageToUtf8(form.engine().Text(), document.encoding().charset());
    document.convert(&text, utf8, document.lineBreak());
}

void FormatCommands::fromUnicode(TEditForm& form)
{
    EncodedDocument& document = form.encoding();
    const DocumentEncoding target = document.unicodeCodePage();
    const QByteArray source = form.engine().Text();
    qsizetype loss = -1;
    // loss receives the byte offset in source of the first character the code page lacks; it stays
    // -1 when there is none.
    const QByteArray text = Utf8ToCodePage(source, target.charset(), &loss);
    // The question is asked only when some character would become "?". Cancelling leaves both the
    // text and the encoding unchanged.
    if (loss >= 0 &&
        !confirm(QStringLiteral("Line %1 holds characters that %2 lacks; they become \"?\" (Undo takes the "
                                "conversion back).\nConvert anyway?")
                     .arg(EncodedDocument::lineOfOffset(source, loss))
                     .arg(target.name())))
        return;
    document.convert(&text, target, document.lineBreak());
}

void FormatCommands::xorSelection(TEditForm& form, bool encode)
{
    // The key is read from the General section of the settings file, with the built-in default
    // when absent, and used as UTF-8 bytes.
    const QByteArray key =
        ReadSettingString(SettingsFilePath(), QStringLiteral("General"), QStringLiteral("XorKey"), DefaultXorKey).toUtf8();
    transformSelection(form.engine(), [&](QByteArrayView text) {
        return encode ? XorHexEncode(key, text.toByteArray()) : XorHexDecode(key, text.toByteArray());
    });
}

void FormatCommands::setLineBreaks(TEditForm& form, LineBreakStyle style)
{
    // The buffer keeps lines without their breaks: the style is what saving writes.
    EncodedDocument& document = form.encoding();
    document.convert(nullptr, document.encoding(), style);
}

// ---- reopening and saving in an encoding --------------------------------------------------------------

void FormatCommands::reopenWithEncoding(TEditForm& form, const DocumentEncoding& encoding)
{
    // A document with no file has nothing to read again.
    if (!form.hasFile())
        return;
    // Only a modified document asks first, because reloading empties the undo history and drops
    // the edits.
    if (form.engine().Modified() &&
        !confirm(QStringLiteral("Reopen \"%1\" as %2 and lose all changes?").arg(form.DocumentFileName(), encoding.name())))
        return;
    try {
        // An encoding passed to load is kept for later reloads of this document.
        form.encoding().load(form.DocumentFileName(), encoding);
    } catch (const ENorvelError& e) {
        frame_.dialogs().error(&frame_, e.message());
    }
}

bool FormatCommands::saveWithEncoding(TEditForm& form, const DocumentEncoding& encoding)
{
    EncodedDocument& document = form.encoding();
    // Saving in the current encoding skips the conversion and goes straight to the normal save.
    if (!(encoding == document.encoding())) {
        // A read-only document cannot take the conversion step, so nothing is saved.
        if (form.engine().ReadOnly())
            return false;
        int lossLine = 0;
        const QByteArray text = document.textIn(encoding, &lossLine);
        if (lossLine > 0 &&
            !confirm(QStringLiteral("Line %1 holds characters that %2 lacks; they would be saved as \"?\".\nSave "
                                    "anyway?").arg(lossLine).arg(encoding.name())))
            return false;
        // The two charset objects are compared by identity. The same object means the buffer
        // already holds the target's bytes, so only the encoding changes; otherwise the converted
        // text replaces the buffer.
        const bool sameBytes = &encoding.charset() == &document.encoding().charset();
        // The conversion is its own undo step and is made before SaveDocument writes the file.
        document.convert(sameBytes ? nullptr : &text, encoding, document.lineBreak());
    }
    return frame_.documentCommands().SaveDocument(form);
}
