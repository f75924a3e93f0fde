// The "Options" dialog: its pages on the left, "OK" and "Cancel".
#pragma once

#include "options/HighlighterSnapshot.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QListWidget;
class QStackedWidget;
class TAssociationsPage;
class TAutoCorrectPage;
class TCompletePage;
class TEditorOptionsPage;
class TFrameForm;
class TGeneralOptionsPage;
class THighlightOptionsPage;
class TShortcutsPage;
class TSpellPage;

// Loads every page from the settings when it is made. The highlight, associations,
// shortcuts and auto-correction pages act at once; commit() writes the rest, and
// revert() (Cancel) puts back the highlighters' colours and filters and the stored
// auto-correction list.
class TOptionsForm : public QDialog {
    Q_OBJECT
public:
    enum Page { General, Highlight, Editor, Associations, Shortcuts, AutoCorrect, Complete, SpellCheck };

    TOptionsForm(TFrameForm& frame, std::function<QList<QAction*>()> extensionActions, QWidget* parent = nullptr);
    ~TOptionsForm() override;

    void showPage(Page page);
    Page currentPage() const;

    TGeneralOptionsPage& generalPage() const { return *general_; }
    THighlightOptionsPage& highlightPage() const { return *highlight_; }
    TEditorOptionsPage& editorPage() const { return *editor_; }
    TAssociationsPage& associationsPage() const { return *associations_; }
    TShortcutsPage& shortcutsPage() const { return *shortcuts_; }
    TAutoCorrectPage& autoCorrectPage() const { return *autoCorrect_; }
    TCompletePage& completePage() const { return *complete_; }
    TSpellPage& spellPage() const { return *spell_; }

    // Writes every page to the settings file in one replacement, then the completion
    // list; shows the error and returns false when a file cannot be written (the
    // settings file then keeps its old content).
    bool commit();
    bool committed() const { return committed_; }
    void revert();

    // "OK" commits first and stays open when that fails, so nothing typed is lost.
    void accept() override;

private:
    TFrameForm& frame_;
    HighlighterSnapshot snapshot_;
    QListWidget* pageList_;
    QStackedWidget* pages_;
    TGeneralOptionsPage* general_;
    THighlightOptionsPage* highlight_;
    TEditorOptionsPage* editor_;
    TAssociationsPage* associations_;
    TShortcutsPage* shortcuts_;
    TAutoCorrectPage* autoCorrect_;
    TCompletePage* complete_;
    TSpellPage* spell_;
    bool committed_ = false;
};
