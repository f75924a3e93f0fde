/*
 * Builds a document window in which the editor sits below a hidden full-screen toolbar in a
 * zero-margin vertical layout, with a bracket highlighter and an encoding object built on that
 * editor. Most setters only forward to the editor, its gutter or the bracket highlighter. Closing
 * goes through closeRequested, where the owner may refuse, and then closed, which is emitted at
 * most once.
 */
#include "documents/TEditForm.h"

#include "documents/EditorAppearance.h"
#include "editor/TCustomEditor.h"
#include "encoding/EncodedDocument.h"
#include "editor/view/TBracketHighlight.h"
#include "editor/view/TEditor.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QVBoxLayout>

// brackets_ and encoding_ are built from editor_, which is declared before them and so is already
// initialized.
TEditForm::TEditForm(QWidget* parent)
    : QWidget(parent), editor_(new TEditor(this)), brackets_(new TBracketHighlight(*editor_)),
      encoding_(new EncodedDocument(editor_->engine())), fullBar_(new QToolBar(this))
{
    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Nothing pops up until setContextMenu supplies a menu; the click position is mapped from
    // editor coordinates to the screen.
    connect(editor_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (contextMenu_) contextMenu_->exec(editor_->mapToGlobal(at));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    fullBar_->setObjectName(QStringLiteral("FullBar"));
    fullBar_->setWindowTitle(QStringLiteral("Full Screen Toolbar"));
    fullBar_->hide();
    // The toolbar is added before the editor, so addBanner's insert position always falls between
    // the two.
    layout->addWidget(fullBar_);
    layout->addWidget(editor_);
    // Focus given to the form passes on to the editor.
    setFocusProxy(editor_);
}

TEditForm::~TEditForm()
{
    // Both are reset while editor_, a child widget, is still alive, in the reverse of the order
    // that member destruction would use.
    brackets_.reset();   // it hooks the editor and must go first
    encoding_.reset();
}

void TEditForm::addBanner(QWidget* banner)
{
    // Each banner takes the editor's current index, so a second banner lands below the first and
    // directly above the text.
    banner->setParent(this);
    // Above the text, below the full-screen toolbar.
    static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(editor_), banner);
}

void TEditForm::setHighlighter(TCustomHighlighter* highlighter)
{
    editor_->SetHighlighter(highlighter);
}

TCustomEditor& TEditForm::engine() const
{
    return editor_->engine();
}

void TEditForm::setCaption(const QString& caption)
{
    caption_ = caption;
    setWindowTitle(caption);
    if (subWindow_)
        subWindow_->setWindowTitle(caption);
}

bool TEditForm::BracketHighlight() const
{
    return brackets_->BracketHighlight();
}

void TEditForm::SetBracketHighlight(bool on)
{
    brackets_->SetBracketHighlight(on);
}

TColorRef TEditForm::BracketColor() const
{
    return brackets_->BracketColor();
}

void TEditForm::SetBracketColor(TColorRef color)
{
    brackets_->SetBracketColor(color);
}

void TEditForm::setContextMenu(QMenu* menu)
{
    contextMenu_ = menu;
}

bool TEditForm::lineNumbers() const
{
    return editor_->Gutter().ShowLineNumbers();
}

void TEditForm::setLineNumbers(bool on)
{
    editor_->Gutter().SetShowLineNumbers(on);
}

void TEditForm::applyAppearance(const EditorAppearance& a)
{
    editor_->SetColor(a.backColor);
    QFont font(a.fontName);
    // A zero or negative stored size becomes 1 point.
    font.setPointSize(qMax(a.fontSize, 1));
    font.setBold(a.fontBold);
    font.setItalic(a.fontItalic);
    font.setUnderline(a.fontUnderline);
    editor_->SetFont(font);
    editor_->SetFontColor(a.fontColor);
    editor_->SelectedColor().SetBackground(a.selBack);
    editor_->SelectedColor().SetForeground(a.selFore);
    editor_->SetRightEdge(a.rightEdge);
    editor_->SetExtraLineSpacing(a.extraLineSpace);
    editor_->SetActiveLineColor(a.activeLineColor);
    TGutter& gutter = editor_->Gutter();
    gutter.SetVisible(a.gutterVisible);
    gutter.SetWidth(a.gutterWidth);
    gutter.SetAutoSize(a.gutterAutoSize);
    gutter.SetColor(a.gutterColor);
    gutter.SetDigitCount(a.gutterDigits);
    gutter.SetLeadingZeros(a.gutterLeadingZero);
    gutter.SetShowLineNumbers(a.gutterLineNumbers);
}

void TEditForm::closeEvent(QCloseEvent* event)
{
    bool allowed = true;
    // Once closed_ is set, later close events are accepted without asking the owner again and
    // without emitting closed a second time.
    if (!closed_)
        emit closeRequested(this, &allowed);
    if (!allowed) {
        event->ignore();
        return;
    }
    event->accept();
    if (!closed_) {
        closed_ = true;
        emit closed(this);
    }
}
