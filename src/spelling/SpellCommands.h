// Spell checking on command and while typing, the completion list and auto-correction,
// attached to whichever document is active.
#pragma once

#include "spelling/AutoCorrectList.h"
#include "spelling/CompletionList.h"
#include "spelling/SpellDictionary.h"
#include "spelling/SpellSettings.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <memory>

class TCompletionPopup;
class TEditForm;
class TEditor;
class TFrameForm;
class TSpellUnderline;

class SpellCommands : public QObject {
    Q_OBJECT
public:
    explicit SpellCommands(TFrameForm& frame);
    ~SpellCommands() override;

    // Reads section "Spell" and applies it: the underline while typing follows
    // "AutoCheck"; a missing dictionary switches it off, writes "AutoCheck" = 0 and says
    // "Dictonary is not exists!".
    void applySpellSettings();
    // The frame's settings were (re)applied: spelling, the auto-correction list and
    // switches, the completion list and its switch.
    void applySettings();
    // "Spell Check": checks the active document word by word.
    void spellCheck();

    SpellDictionary& dictionary() { return dictionary_; }
    AutoCorrectList& autoCorrectList() { return autoCorrect_; }
    CompletionList& completionList() { return completion_; }
    TCompletionPopup& completionPopup() { return *popup_; }
    // The underline plug-in of a document's editor, or none (tests).
    TSpellUnderline* underlineOf(const TEditForm& form) const;

    // Opens the completion list at the caret of the active document, filtered by the word
    // being typed (Ctrl+Space, or after "."). Nothing happens while completion is off.
    void showCompletion();
    // Inserts the chosen word in place of what was typed since the list opened.
    void acceptCompletion();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The shared parts go to the active document's editor.
    void attach(TEditForm* form);
    void hook(TEditor& editor);
    void setUnderline(TEditor& editor, bool on);
    void refilterCompletion();
    // Replaces the word that ends at the caret by its correction; true when it did.
    bool autoCorrect(TEditor& editor);
    // Loads the dictionary of the settings; false (after saying so) when it is missing.
    bool loadDictionary(const SpellSettings& settings);

    TFrameForm& frame_;
    SpellDictionary dictionary_;
    SpellSettings settings_;
    TSpellCheckOptions options_ = 0;
    AutoCorrectList autoCorrect_;
    AutoCorrectSwitches autoCorrectSwitches_;
    CompletionList completion_;
    bool completionActive_ = false;
    std::unique_ptr<TCompletionPopup> popup_;
    QPointer<TEditor> popupEditor_;
    int popupLine_ = 0;
    int popupStart_ = 0;   // where the completed word starts (1-based char)
    QHash<TEditor*, TSpellUnderline*> underlines_;
    QList<QPointer<TEditor>> hooked_;
};
