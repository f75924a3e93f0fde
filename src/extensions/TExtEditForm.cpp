/*
 * Edits one extension file in a modal dialog. The constructor loads the file into a TEditor, picks
 * the highlighter from the file's suffix, and wires an insert menu whose actions all go through
 * insert(), which replaces the selection with the text in the editor's charset. save() creates the
 * target folder, writes the lines to the save path, which may differ from the loaded path, and
 * accepts the dialog. Errors from save() reach the user through the shared dialogs, and the window
 * stays open.
 */
#include "extensions/TExtEditForm.h"

#include "core/NorvelError.h"
#include "editor/TCustomEditor.h"
#include "editor/view/TEditor.h"
#include "extensions/DocumentEdits.h"
#include "extensions/ExtensionKind.h"
#include "highlight/TCustomHighlighter.h"
#include "shell/UserDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TExtEditForm::TExtEditForm(const QString& path, const QString& savePath,
                           std::span<TCustomHighlighter* const> highlighters, UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), editor_(new TEditor(this)), insertMenu_(new QMenu(this)), savePath_(savePath), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("ExtEditForm"));
    setWindowTitle(QStringLiteral("File: ") + QFileInfo(path).fileName());
    setSizeGripEnabled(true);
    resize(640, 480);

    auto* heading = new QLabel(QStringLiteral("Extensions Editor"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* line = new QLabel(QStringLiteral("Edit your tools or scripts for Norvel here."), this);

    editor_->SetFont(QFont(QStringLiteral("Courier New"), 10));
    editor_->SetHighlighter(highlighterFor(path, highlighters));
    // A file that cannot be read throws out of the constructor, so no half-built dialog is shown.
    editor_->engine().Lines().LoadFromFile(path);
    editor_->engine().SetCaretXY({1, 1});
    // Loading marks the text as modified, so the flag is cleared after the caret is placed.
    editor_->engine().SetModified(false);

    auto* help = new QToolButton(this);
    help->setObjectName(QStringLiteral("Help"));
    help->setIcon(QIcon::fromTheme(QStringLiteral("help-contents"), style()->standardIcon(QStyle::SP_DialogHelpButton)));
    help->setToolTip(QStringLiteral("Help about Plugins, Scripts and Tools"));
    auto* insertButton = new QToolButton(this);
    insertButton->setObjectName(QStringLiteral("Insert"));
    insertButton->setIcon(QIcon::fromTheme(QStringLiteral("insert-text"),
                                           style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    insertButton->setToolTip(QStringLiteral("Insert Constants or Variables"));
    insertButton->setMenu(insertMenu_);
    insertButton->setPopupMode(QToolButton::InstantPopup);

    insertMenu_->addAction(QStringLiteral("Insert Custom File Name..."), this, [this] {
        // Only the first chosen name is inserted, as an absolute path; Cancel returns an empty
        // list and inserts nothing.
        const QStringList names = dialogs_.openFileNames(this, QString(), QStringLiteral("All Files (*.*)|*.*"));
        if (!names.isEmpty())
            insert(QFileInfo(names.first()).absoluteFilePath());
    });
    insertMenu_->addAction(QStringLiteral("Insert Empty JS function"), this, [this] { insert(ScriptTemplateSnippet()); });
    // The placeholder goes in literally, for a tool line to expand later.
    insertMenu_->addAction(QStringLiteral("Current File Name (Tools Var)"), this,
                           [this] { insert(QStringLiteral("%filename%")); });
    insertMenu_->addAction(QStringLiteral("Short Cur. File Name (Tools Var)"), this,
                           [this] { insert(QStringLiteral("%s_filename%")); });

    auto* saveButton = new QPushButton(QStringLiteral("Save changes"), this);
    saveButton->setObjectName(QStringLiteral("Save"));
    auto* closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("Close"));
    // accept() runs only after a successful write, so a failed save keeps the dialog and the
    // unsaved text open after the error is shown.
    connect(saveButton, &QPushButton::clicked, this, [this] {
        try {
            save();
        } catch (const ENorvelError& e) {
            dialogs_.error(this, e.message());
        }
    });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* tools = new QHBoxLayout;
    tools->addWidget(help);
    tools->addWidget(insertButton);
    tools->addStretch();
    tools->addWidget(saveButton);
    tools->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(line);
    layout->addWidget(editor_, 1);
    layout->addLayout(tools);
    editor_->setFocus();
}

TCustomHighlighter* TExtEditForm::highlighterFor(const QString& fileName,
                                                 std::span<TCustomHighlighter* const> highlighters)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // The suffix is lowered first: "Run.JS" gives "js" and the title "JavaScript". Any other
    // suffix gives an empty title.
    const QString title = suffix == QLatin1String("ntl") ? QStringLiteral("INI")
                          : suffix == QLatin1String("js") ? QStringLiteral("JavaScript")
                          : suffix == QLatin1String("vbs") ? QStringLiteral("MS VBScript")
                                                           : QString();
    // The first highlighter whose title matches wins. An empty title never matches, so the result
    // is nullptr and the editor shows plain text.
    for (TCustomHighlighter* h : highlighters)
        if (!title.isEmpty() && h->LanguageTitle() == title)
            return h;
    return nullptr;
}

void TExtEditForm::insert(const QString& text)
{
    TCustomEditor& e = editor_->engine();
    // The text is converted to the editor's own charset before it replaces the selection, or is
    // inserted at the caret when nothing is selected.
    DocumentEdits(e).replaceSelection(e.Charset().fromUnicode(text));
    editor_->setFocus();
}

void TExtEditForm::save()
{
    // When an installed file is saved as a user copy, the user folder may not exist yet. A folder
    // that cannot be made surfaces as the write's error.
    QDir().mkpath(QFileInfo(savePath_).absolutePath());
    editor_->engine().Lines().SaveToFile(savePath_);
    accept();
}
