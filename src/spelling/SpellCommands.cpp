/*
 * Connects the spelling features to the frame's documents. It reads the spell, auto-correction and
 * completion settings, hooks each editor that becomes active with event filters and a command
 * handler, and keeps one underline plug-in per editor while checking-as-you-type is on. Typing
 * drives auto-correction and completion through the command handler, and key presses in the editor
 * or its viewport drive the completion popup through eventFilter. The popup remembers the editor,
 * line and start of the word being completed; refilterCompletion and acceptCompletion check that
 * the caret is still inside that word before they act.
 */
#include "spelling/SpellCommands.h"

#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "documents/TEditForm.h"
#include "editor/EditorCommands.h"
#include "editor/TCustomEditor.h"
#include "editor/view/TEditor.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"
#include "spelling/SpellCheckRun.h"
#include "spelling/TCompletionPopup.h"
#include "spelling/TSpellCheckDialog.h"
#include "spelling/TSpellUnderline.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

QString ini() { return SettingsFilePath(); }

// An override cursor that always comes back.
struct BusyCursor {
    // Restored in the destructor, so an exception or an early return cannot leave the wait cursor
    // on.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// Converts text to the editor's own character set, one code point at a time, because the editor's
// text calls here take encoded bytes.
QByteArray encodeFor(const TCustomEditor& e, const QString& text)
{
    QByteArray bytes;
    for (const char32_t c : text.toUcs4()) e.Charset().appendEncoded(bytes, c);
    return bytes;
}

} // namespace

// The popup is owned through popup_ and is deleted together with this object.
SpellCommands::SpellCommands(TFrameForm& frame) : QObject(&frame), frame_(frame), popup_(new TCompletionPopup)
{
    TActionList& a = frame_.actions();
    a.handle("actSpellCheck", [this] { spellCheck(); });
    a.handle("actViewAutoSpellCheck", [this] {
        // The click has inverted the check mark already; the setting follows it.
        const bool on = frame_.actions()["actViewAutoSpellCheck"]->isChecked();
        BusyCursor busy;
        try {
            WriteSettingBool(ini(), QStringLiteral("Spell"), QStringLiteral("AutoCheck"), on);
            applySpellSettings();
        } catch (const ENorvelError& e) {
            frame_.dialogs().error(&frame_, e.message());
        }
    });
    // Every switch of the active document re-attaches: the editor is hooked once and given the
    // current underline state.
    connect(frame_.mdiArea(), &QMdiArea::subWindowActivated, this, [this] { attach(frame_.ActiveDocument()); });
    connect(popup_.get(), &QListWidget::itemClicked, this, [this] { acceptCompletion(); });
}

SpellCommands::~SpellCommands()
{
    // Only editors that are still alive are unregistered. Underlines still in the map are deleted
    // here; those of destroyed editors were already removed from the map when their editor went.
    for (const QPointer<TEditor>& editor : hooked_)
        if (editor) editor->engine().UnregisterCommandHandler(this, nullptr);
    for (auto it = underlines_.cbegin(); it != underlines_.cend(); ++it) delete it.value();
}

// ---- settings ---------------------------------------------------------------------------

bool SpellCommands::loadDictionary(const SpellSettings& settings)
{
    // A dictionary error is shown to the user and turned into false rather than passed on.
    try {
        dictionary_.load(settings.dictionary, PersonalWordListPath());
        return true;
    } catch (const ESpellError& e) {
        frame_.dialogs().error(&frame_, e.message());
        return false;
    }
}

void SpellCommands::applySpellSettings()
{
    settings_ = SpellSettings::read(SettingsFile(ini()));
    options_ = settings_.options();
    QAction* toggle = frame_.actions()["actViewAutoSpellCheck"];
    if (settings_.autoCheck) {
        toggle->setChecked(true);
        if (loadDictionary(settings_)) {
            options_ |= sscoAutoSpellCheck;
        } else {
            // Auto-check is switched off and the stored setting is cleared, so the next read of
            // the settings sees it as off.
            settings_.autoCheck = false;
            WriteSettingBool(ini(), QStringLiteral("Spell"), QStringLiteral("AutoCheck"), false);
            toggle->setChecked(false);
        }
    } else {
        toggle->setChecked(false);
    }
    // Underlines appear or go at once, in every open document.
    for (TEditForm* form : frame_.documents()) setUnderline(form->editor(), options_ & sscoAutoSpellCheck);
    attach(frame_.ActiveDocument());
}

void SpellCommands::applySettings()
{
    const SettingsFile settings(ini());
    autoCorrect_.load(settings);
    autoCorrectSwitches_ = AutoCorrectSwitches::read(settings);
    // Completion stays off unless key "Active" in section "Complete" is set.
    completionActive_ = settings.readBool(QStringLiteral("Complete"), QStringLiteral("Active"), false);
    completion_.load(CompletionListPath());
    applySpellSettings();
}

// ---- attachment -----------------------------------------------------------------------------

void SpellCommands::attach(TEditForm* form)
{
    // The popup belongs to the previous document's caret, so it is hidden on every change, even
    // when no document is left.
    popup_->hide();
    if (!form)
        return;
    hook(form->editor());
    setUnderline(form->editor(), options_ & sscoAutoSpellCheck);
}

void SpellCommands::hook(TEditor& editor)
{
    // An editor already in the list is not hooked again, which would double its filters and its
    // command handler.
    for (const QPointer<TEditor>& e : hooked_)
        if (e == &editor) return;
    hooked_.append(&editor);
    editor.installEventFilter(this);
    // Mouse presses reach the viewport rather than the editor, so both get the filter; eventFilter
    // maps the viewport back to its editor.
    editor.viewport()->installEventFilter(this);
    connect(&editor, &QObject::destroyed, this, [this, raw = &editor] {
        underlines_.remove(raw);   // the editor deleted its plug-ins itself
        // Pointers nulled by destroyed editors are pruned, so hooked_ lists only live editors.
        hooked_.removeIf([](const QPointer<TEditor>& e) { return e.isNull(); });
    });
    editor.engine().RegisterCommandHandler(
        [this, &editor](TCustomEditor*, bool after, bool&, TEditorCommand& command, char32_t& ch, void*, void*) {
            // A word ends on a typed character that is not a letter, digit, underscore or
            // apostrophe, or on a line break, an inserted line or a tab. So "don't" and "my_var"
            // stay whole.
            const bool endsWord = (command == ecChar && ch != 0 && !QChar::isLetterOrNumber(ch) && ch != u'_' &&
                                   ch != u'\'') ||
                                  command == ecLineBreak || command == ecInsertLine || command == ecTab;
            // Runs on the call made before the command, so the word is corrected while the caret
            // still sits right after it, before the ending character goes in.
            if (!after && endsWord && autoCorrectSwitches_.enabled)
                autoCorrect(editor);
            // Deferred with a zero timer so the popup reads the line and caret after the command
            // has changed them.
            if (after && command == ecChar && ch == u'.' && completionActive_) {
                QTimer::singleShot(0, this, [this] { showCompletion(); });
            } else if (after && popup_->isVisible()) {
                QTimer::singleShot(0, this, [this] { refilterCompletion(); });
            }
        },
        nullptr, this);
}

void SpellCommands::setUnderline(TEditor& editor, bool on)
{
    // There are three cases. Turning on creates and registers a plug-in, staying on pushes the
    // current options and pen colour to the existing one, and turning off removes and deletes it.
    // Repainting the viewport makes the change show at once.
    TSpellUnderline* existing = underlines_.value(&editor);
    if (on && !existing) {
        auto* u = new TSpellUnderline(editor, dictionary_);
        u->setOptions(options_);
        u->setPenColor(settings_.penColor);
        underlines_.insert(&editor, u);
        editor.viewport()->update();
    } else if (on) {
        existing->setOptions(options_);
        existing->setPenColor(settings_.penColor);
    } else if (existing) {
        underlines_.remove(&editor);
        delete existing;
        editor.viewport()->update();
    }
}

TSpellUnderline* SpellCommands::underlineOf(const TEditForm& form) const
{
    return underlines_.value(&form.editor());
}

// ---- spell check ---------------------------------------------------------------------------

void SpellCommands::spellCheck()
{
    TEditForm* form = frame_.ActiveDocument();
    if (!form)
        return;
    {
        // Scoped so the wait cursor is gone before the first dialog appears. The settings and the
        // dictionary are read again on every run.
        BusyCursor busy;
        settings_ = SpellSettings::read(SettingsFile(ini()));
        if (!loadDictionary(settings_))
            return;
    }
    std::unique_ptr<TSpellCheckDialog> dialog;   // made at the first unknown word, gone at the end
    bool closed = false;
    // The auto-check bit comes from the current state, not from the stored settings.
    const TSpellCheckOptions options = settings_.options() | (options_ & sscoAutoSpellCheck);
    RunSpellCheck(form->engine(), dictionary_, options, [&](const QString& word, const QStringList& suggestions) {
        if (!dialog) dialog = std::make_unique<TSpellCheckDialog>(&frame_);
        dialog->setWord(word, suggestions);
        frame_.dialogs().exec(*dialog);
        const SpellAnswer answer = dialog->answer();
        if (answer.action == SpellAnswer::Close) closed = true;
        if (answer.action == SpellAnswer::Add || answer.action == SpellAnswer::IgnoreAll)
            for (TSpellUnderline* u : std::as_const(underlines_)) u->invalidate();
        return answer;
    });
    // No completion message is shown when the user closed the dialog.
    if (!closed)
        frame_.dialogs().information(&frame_, QStringLiteral("Spell check complete."));
}

// ---- auto-correction ------------------------------------------------------------------------

bool SpellCommands::autoCorrect(TEditor& editor)
{
    TCustomEditor& e = editor.engine();
    if (e.ReadOnly() || e.SelAvail())
        return false;
    const TBufferCoord caret = e.CaretXY();
    const QByteArray line = e.LineText(caret.LineNumber);
    // A caret past the end of the line has no word before it.
    if (caret.CharIndex - 1 > line.size())
        return false;
    const TBufferCoord start = e.WordStart(caret);
    // The word must start on the caret's line and before the caret. Example: for the line "teh
    // cat" with the caret at char 4, start is 1 and the bytes are "teh".
    if (start.LineNumber != caret.LineNumber || start.CharIndex >= caret.CharIndex)
        return false;
    const QByteArray bytes = line.mid(start.CharIndex - 1, caret.CharIndex - start.CharIndex);
    const QString word = e.Charset().toUnicode(bytes);
    const QString correction = autoCorrect_.correctionFor(word, autoCorrectSwitches_);
    // A correction equal to the word is skipped, so nothing is replaced and no beep sounds.
    if (correction.isEmpty() || correction == word)
        return false;
    e.PlaceCaretAndSelection(caret, start, caret);
    e.SetSelectedText(encodeFor(e, correction));
    if (autoCorrectSwitches_.beep)
        QApplication::beep();
    return true;
}

// ---- completion -------------------------------------------------------------------------------

void SpellCommands::showCompletion()
{
    TEditForm* form = frame_.ActiveDocument();
    if (!form || !completionActive_ || completion_.words().isEmpty())
        return;
    TEditor& editor = form->editor();
    TCustomEditor& e = editor.engine();
    const TBufferCoord caret = e.CaretXY();
    const QByteArray line = e.LineText(caret.LineNumber);
    // The word being typed runs back from the caret to an end-of-token character.
    int start = qMin(caret.CharIndex, int(line.size()) + 1);
    while (start > 1) {
        const qsizetype previous = e.Charset().prevChar(line, start - 1);
        const char32_t c = e.Charset().decode(line, previous);
        // Characters above U+FFFF do not fit in a QChar and never end the token. Example: "foo.ba"
        // with the caret at 7 stops at the '.', leaving start at 5 and the prefix "ba".
        if (c < 0x10000 && CompletionList::isEndOfToken(QChar(char16_t(c)))) break;
        start = int(previous) + 1;
    }
    popupEditor_ = &editor;
    popupLine_ = caret.LineNumber;
    popupStart_ = start;
    const QString prefix = e.Charset().toUnicode(line.mid(start - 1, caret.CharIndex - start));
    const QRect caretRect = editor.CaretPixelRect();
    // The popup opens two pixels below the caret's rectangle, in screen coordinates.
    const QPoint at = editor.viewport()->mapToGlobal(QPoint(caretRect.left(), caretRect.bottom() + 2));
    popup_->showWords(completion_.matching(prefix), at);
}

void SpellCommands::refilterCompletion()
{
    if (!popupEditor_ || !popup_->isVisible())
        return;
    TCustomEditor& e = popupEditor_->engine();
    const TBufferCoord caret = e.CaretXY();
    const QByteArray line = e.LineText(caret.LineNumber);
    // The popup closes once the caret leaves the line, moves back before the word's start, or lies
    // past the line end.
    if (caret.LineNumber != popupLine_ || caret.CharIndex < popupStart_ || caret.CharIndex - 1 > line.size()) {
        popup_->hide();
        return;
    }
    const QString typed = e.Charset().toUnicode(line.mid(popupStart_ - 1, caret.CharIndex - popupStart_));
    // Typing an end-of-token character finishes the word, so the list closes.
    for (const QChar c : typed)
        if (CompletionList::isEndOfToken(c)) {
            popup_->hide();
            return;
        }
    const QStringList words = completion_.matching(typed);
    if (words.isEmpty()) popup_->hide();
    else popup_->showWords(words, popup_->pos());
}

void SpellCommands::acceptCompletion()
{
    const QString word = popup_->currentWord();
    popup_->hide();
    if (!popupEditor_ || word.isEmpty())
        return;
    TCustomEditor& e = popupEditor_->engine();
    const TBufferCoord caret = e.CaretXY();
    // The chosen word replaces only the text between the remembered start and the caret, and only
    // while the caret is still on that line at or after the start.
    if (e.ReadOnly() || caret.LineNumber != popupLine_ || caret.CharIndex < popupStart_)
        return;
    e.PlaceCaretAndSelection(caret, {popupStart_, popupLine_}, caret);
    e.SetSelectedText(encodeFor(e, word));
}

bool SpellCommands::eventFilter(QObject* watched, QEvent* event)
{
    auto* editor = qobject_cast<TEditor*>(watched);
    // Events may come from the viewport, whose parent is the editor.
    if (!editor && watched->parent()) editor = qobject_cast<TEditor*>(watched->parent());
    if (!editor)
        return false;
    if (event->type() == QEvent::MouseButtonPress && autoCorrectSwitches_.enabled && autoCorrectSwitches_.onMouseDown)
        autoCorrect(*editor);
    if (event->type() == QEvent::FocusOut)
        popup_->hide();
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+Space with no other modifier opens the list and is swallowed, so the editor does not
    // also handle it.
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier && completionActive_) {
        showCompletion();
        return true;
    }
    // Navigation keys are taken only while the popup is open for this editor. Returning true keeps
    // them from moving the caret.
    if (!popup_->isVisible() || popupEditor_ != editor)
        return false;
    switch (key->key()) {
    case Qt::Key_Up: popup_->moveSelection(-1); return true;
    case Qt::Key_Down: popup_->moveSelection(1); return true;
    case Qt::Key_PageUp: popup_->moveSelection(-8); return true;
    case Qt::Key_PageDown: popup_->moveSelection(8); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: acceptCompletion(); return true;
    case Qt::Key_Escape: popup_->hide(); return true;
    default: return false;
    }
}
