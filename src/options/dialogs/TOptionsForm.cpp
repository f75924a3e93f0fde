/*
 * Builds the options dialog from the frame: each page is filled from one reading of the settings
 * file, or from the frame's highlighters, actions and spelling lists, and is added to a list on
 * the left with a stacked widget showing the chosen page. On OK, accept runs commit, which writes
 * the general, editor, auto-correction, spelling and completion settings. revert restores the
 * highlighter snapshot taken before the pages were built and reloads the stored auto-correction
 * list.
 */
#include "options/dialogs/TOptionsForm.h"

#include "core/SettingsFile.h"
#include "core/SettingsStore.h"
#include "highlight/HighlighterCatalogue.h"
#include "highlight/TCustomHighlighter.h"
#include "options/OptionValues.h"
#include "options/dialogs/TAssociationsPage.h"
#include "options/dialogs/TAutoCorrectPage.h"
#include "options/dialogs/TCompletePage.h"
#include "options/dialogs/TEditorOptionsPage.h"
#include "options/dialogs/TGeneralOptionsPage.h"
#include "options/dialogs/THighlightOptionsPage.h"
#include "options/dialogs/TShortcutsPage.h"
#include "options/dialogs/TSpellPage.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"
#include "spelling/SpellCommands.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// One default filter per highlighter, in the frame's order, for the associations page.
QStringList highlighterFilters(const TFrameForm& frame)
{
    QStringList filters;
    for (const TCustomHighlighter* h : frame.highlighters()) filters << h->DefaultFilter();
    return filters;
}

} // namespace

// snapshot_ is declared before the page pointers and taken in the initializer list, so it holds
// the highlighters' values before the highlight page can change them.
TOptionsForm::TOptionsForm(TFrameForm& frame, std::function<QList<QAction*>()> extensionActions, QWidget* parent)
    : QDialog(parent), frame_(frame), snapshot_(frame.highlighters()), pageList_(new QListWidget),
      pages_(new QStackedWidget)
{
    setWindowTitle(QStringLiteral("Options"));
    const SettingsFile settings(SettingsFilePath());
    SpellCommands& spelling = frame.spellCommands();
    // The stored list is what the page starts from, whatever was edited before.
    spelling.autoCorrectList().load(settings);

    general_ = new TGeneralOptionsPage;
    general_->load(GeneralOptionValues::read(settings));
    highlight_ = new THighlightOptionsPage(frame.highlighters(), frame.catalogue().displayNames());
    editor_ = new TEditorOptionsPage;
    editor_->load(EditorOptionValues::read(settings));
    associations_ = new TAssociationsPage(highlighterFilters(frame), frame.dialogs());
    shortcuts_ = new TShortcutsPage(frame.actions().actions(), std::move(extensionActions), frame.dialogs());
    autoCorrect_ = new TAutoCorrectPage(spelling.autoCorrectList(), frame.dialogs());
    autoCorrect_->load(AutoCorrectSwitches::read(settings));
    complete_ = new TCompletePage(spelling.completionList().words(),
                                  settings.readBool(QStringLiteral("Complete"), QStringLiteral("Active"), false),
                                  frame.dialogs());
    spell_ = new TSpellPage(frame.dialogs());
    spell_->load(TSpellPage::read(settings));

    // This order must follow the Page enum: showPage and currentPage convert between the two by
    // index.
    const std::pair<QWidget*, const char*> pages[] = {
        {general_, "General"},        {highlight_, "Highlight"},       {editor_, "Editor"},
        {associations_, "Associations"}, {shortcuts_, "Shortcuts"},    {autoCorrect_, "Auto correct"},
        {complete_, "Complete"},      {spell_, "Spell Check"}};
    for (const auto& [page, caption] : pages) {
        pageList_->addItem(QString::fromLatin1(caption));
        pages_->addWidget(page);
    }
    pageList_->setMaximumWidth(120);
    connect(pageList_, &QListWidget::currentRowChanged, pages_, &QStackedWidget::setCurrentIndex);
    showPage(General);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &TOptionsForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TOptionsForm::reject);
    auto* body = new QHBoxLayout;
    body->addWidget(pageList_);
    body->addWidget(pages_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    resize(720, 560);
}

TOptionsForm::~TOptionsForm() = default;

void TOptionsForm::showPage(Page page)
{
    pageList_->setCurrentRow(page);
}

TOptionsForm::Page TOptionsForm::currentPage() const
{
    return Page(pages_->currentIndex());
}

bool TOptionsForm::commit()
{
    // The outcome RunShowingErrors reports is kept in committed_, so a later accept does not write
    // again.
    return committed_ = RunShowingErrors(frame_.dialogs(), this, [&] {
        SettingsFile settings(SettingsFilePath());
        general_->values().write(settings);
        editor_->values().write(settings);
        const AutoCorrectSwitches switches = autoCorrect_->switches();
        switches.write(settings);
        frame_.spellCommands().autoCorrectList().save(settings);
        spell_->values().write(settings);
        settings.writeBool(QStringLiteral("Complete"), QStringLiteral("Active"), complete_->active());
        settings.save();
        // The completion words go to their own file, in a list built fresh from the page's current
        // words.
        CompletionList words;
        words.setWords(complete_->words());
        words.save(CompletionListPath());
    });
}

void TOptionsForm::revert()
{
    // Only the highlighters and the auto-correction list are put back; the other pages that act at
    // once are not touched here.
    snapshot_.restore();
    frame_.spellCommands().autoCorrectList().load(SettingsFile(SettingsFilePath()));
}

void TOptionsForm::accept()
{
    // A failed commit leaves committed_ false and the dialog open, so OK can be pressed again.
    if (committed_ || commit())
        QDialog::accept();
}
