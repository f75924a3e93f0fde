/*
 * Implements the script facades over Qt widgets and dialogs. Each facade reaches its widget
 * through liveTarget, so once the widget is destroyed any property access becomes a script error
 * instead of a crash. Sub-objects such as Font, Items, Lines, Tabs and Panels come from
 * bridge().programObject, given the widget, a name and a factory that wraps the widget in a
 * WidgetStrings or FontFacade built from closures. Forms and the common dialogs run through
 * runModal, and in batch mode they return at once without showing. The file also converts between
 * script colour references and QColor and defines the radio group widget.
 */
#include "extensions/script/ScriptControls.h"

#include "core/FileAccess.h"
#include "extensions/HotKeyEdit.h"
#include "extensions/script/ScriptBridge.h"
#include "extensions/script/ScriptStrings.h"
#include "extensions/script/ScriptWatchdog.h"
#include "shell/TFrameForm.h"
#include "shell/UserDialogs.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QJSEngine>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

QColor ScriptColor(int color)
{
    // The low byte is red, then green, then blue: 0x00332211 gives red 0x11, green 0x22 and blue
    // 0x33. Bits above 23 are ignored.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int ScriptColorRef(const QColor& color)
{
    // This is the inverse of ScriptColor, so a colour survives a round trip through a script.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

namespace {

// Runs a dialog modally for a script: the watchdog waits, and a failing event handler
// can close it.
int runModal(ScriptBridge& bridge, QDialog* dialog)
{
    // The Pause object lives until this function returns, so the watchdog waits for the whole
    // exec.
    ScriptWatchdog::Pause waiting(bridge.watchdog());
    // The bridge learns of the dialog before exec starts and forgets it after exec ends, so a
    // handler that fails while the dialog is open can close it.
    bridge.enterModal(dialog);
    const int result = dialog->exec();
    bridge.leaveModal(dialog);
    return result;
}

} // namespace

// ---- every control ------------------------------------------------------------------------------------

ControlFacade::ControlFacade(ScriptBridge& bridge, QWidget* widget) : ScriptFacade(bridge, widget) {}

QWidget* ControlFacade::widget() const
{
    // The constructor receives a QWidget, so this cast matches the target. liveTarget throws when
    // the widget has been destroyed.
    return static_cast<QWidget*>(liveTarget());
}

int ControlFacade::Left() const { return widget()->x(); }
// Only x changes; the current y is kept. SetTop does the same for y.
void ControlFacade::SetLeft(int x) { widget()->move(x, widget()->y()); }
int ControlFacade::Top() const { return widget()->y(); }
void ControlFacade::SetTop(int y) { widget()->move(widget()->x(), y); }
int ControlFacade::Width() const { return widget()->width(); }
// Negative sizes are clamped to zero, so a width of -5 becomes 0. SetHeight and SetBounds do the
// same.
void ControlFacade::SetWidth(int width) { widget()->resize(qMax(width, 0), widget()->height()); }
int ControlFacade::Height() const { return widget()->height(); }
void ControlFacade::SetHeight(int height) { widget()->resize(widget()->width(), qMax(height, 0)); }

void ControlFacade::SetBounds(int left, int top, int width, int height)
{
    widget()->setGeometry(left, top, qMax(width, 0), qMax(height, 0));
}

bool ControlFacade::Visible() const
{
    QWidget* w = widget();
    // A window shows only through ShowModal, so its real visibility is reported. A child control
    // reports the script's own request, because its real visibility also depends on its ancestors
    // being shown.
    return w->isWindow() ? w->isVisible() : !hidden_;
}

void ControlFacade::SetVisible(bool visible)
{
    QWidget* w = widget();
    // The request is recorded even when nothing is applied now, so SetParent can restore it later.
    hidden_ = !visible;
    // A window shows only through ShowModal; a control shows with its parent.
    if (!w->isWindow() || !visible)
        w->setVisible(visible && w->parentWidget());
}

bool ControlFacade::Enabled() const { return widget()->isEnabled(); }
void ControlFacade::SetEnabled(bool enabled) { widget()->setEnabled(enabled); }
QString ControlFacade::Hint() const { return widget()->toolTip(); }
void ControlFacade::SetHint(const QString& hint) { widget()->setToolTip(hint); }

// Gives the script object of the parent widget, or null for a control without a parent.
QJSValue ControlFacade::Parent() const
{
    QWidget* parent = widget()->parentWidget();
    return parent ? bridge().proxyOfTarget(parent) : QJSValue(QJSValue::NullValue);
}

void ControlFacade::SetParent(const QJSValue& parent)
{
    QWidget* w = widget();
    // A dialog cannot be placed on a control. Other windows may be.
    if (w->isWindow() && qobject_cast<QDialog*>(w))
        throw EScriptError(QStringLiteral("A form cannot be placed on another control."));
    // Null and undefined detach the control. Any other value must map to a widget, or the call
    // fails with a Type error.
    auto* container = qobject_cast<QWidget*>(bridge().targetOf(parent));
    if (!parent.isNull() && !parent.isUndefined() && !container)
        throw EScriptError(QStringLiteral("Parent takes a control of the script, or null."), EScriptError::Type);
    // Placing a control on itself or on one of its descendants would create a cycle in the widget
    // tree, so both are refused.
    if (container && (container == w || w->isAncestorOf(container)))
        throw EScriptError(QStringLiteral("A control cannot be placed inside itself."));
    // The position is saved and reapplied, so Left and Top keep their values inside the new
    // parent.
    const QPoint at = w->pos();
    w->setParent(container);
    w->move(at);
    // Qt's setParent hides the widget, so visibility is restored from hidden_. A control that has
    // been detached stays hidden.
    w->setVisible(container && !hidden_);
}

int ControlFacade::Color() const
{
    // Reads the role the widget paints its background with, so Color reports what SetColor wrote
    // for that kind of widget.
    return ScriptColorRef(widget()->palette().color(widget()->backgroundRole()));
}

void ControlFacade::SetColor(int color)
{
    QWidget* w = widget();
    QPalette palette = w->palette();
    // Window, Base and Button are all set, so forms, edit fields and buttons each take the colour
    // whatever role they paint with.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        palette.setColor(role, ScriptColor(color));
    w->setPalette(palette);
    // Without autofill, a child widget does not paint its Window role, and the colour would not
    // show.
    w->setAutoFillBackground(true);
}

QJSValue ControlFacade::Font() const
{
    QWidget* w = widget();
    ScriptBridge& b = bridge();
    // The factory's FontFacade reads and writes this widget's font through closures, so changes to
    // the font object reach the control immediately.
    return b.programObject(w, QStringLiteral("Font"), [&b, w] {
        return new FontFacade(b, w, [w] { return w->font(); }, [w](const QFont& f) { w->setFont(f); });
    }, nullptr);
}

void ControlFacade::SetFocus()
{
    widget()->setFocus();
}

QString ControlFacade::text() const
{
    // Unlike liveTarget, this does not throw: a destroyed widget gives an empty string.
    return target() ? target()->objectName() : QString();
}

// ---- forms and buttons --------------------------------------------------------------------------------------

FormFacade::FormFacade(ScriptBridge& bridge, QDialog* dialog) : ControlFacade(bridge, dialog)
{
    // The filter lets the form turn its dialog's Show and Close events into the OnShow and OnClose
    // events.
    dialog->installEventFilter(this);
}

QDialog* FormFacade::dialog() const
{
    return static_cast<QDialog*>(widget());
}

void FormFacade::SetModalResult(int result)
{
    modalResult_ = result;
    // Zero only records the value. A nonzero value ends the dialog at once, but only while it is
    // showing; otherwise it is just stored and ShowModal resets it to 0.
    if (result != 0 && dialog()->isVisible())
        dialog()->done(result);
}

int FormFacade::ShowModal()
{
    QDialog* d = dialog();
    modalResult_ = 0;
    // In batch mode the form is never shown, and it gives 2, the same result as closing it.
    if (bridge().batch())
        return 2;
    const int result = runModal(bridge(), d);
    // A rejected dialog makes exec return 0, which becomes 2. done(1) gives 1, and a negative
    // result also becomes 2.
    modalResult_ = result > 0 ? result : 2;   // the close button and Close give mrCancel
    return modalResult_;
}

void FormFacade::Close()
{
    // reject makes exec return 0, which ShowModal turns into 2.
    dialog()->reject();
}

bool FormFacade::eventFilter(QObject* watched, QEvent* event)
{
    // Only the form's own events raise the script events. The base filter still sees every event.
    if (watched == target()) {
        if (event->type() == QEvent::Show) emit OnShow();
        else if (event->type() == QEvent::Close) emit OnClose();
    }
    return ControlFacade::eventFilter(watched, event);
}

ButtonFacade::ButtonFacade(ScriptBridge& bridge, QWidget* button) : ControlFacade(bridge, button)
{
    // Queued: the form closes after the script's own OnClick has run.
    connect(static_cast<QPushButton*>(button), &QPushButton::clicked, this, [this] {
        // A button whose ModalResult is zero is an ordinary button. A destroyed target ends the
        // handler too.
        if (modalResult_ == 0 || !target())
            return;
        // The button ends the nearest window only when that window is a dialog that is showing.
        if (auto* form = qobject_cast<QDialog*>(static_cast<QWidget*>(target())->window()))
            if (form->isVisible())
                form->done(modalResult_);
    }, Qt::QueuedConnection);
}

// ---- lists ---------------------------------------------------------------------------------------------------

ItemsFacade::ItemsFacade(ScriptBridge& bridge, QWidget* widget, MakeItems makeItems)
    : ControlFacade(bridge, widget), makeItems_(std::move(makeItems))
{
}

QJSValue ItemsFacade::Items() const
{
    QWidget* w = widget();
    ScriptBridge& b = bridge();
    // The factory comes from the subclass, so each list control decides how its items map onto the
    // widget.
    return b.programObject(w, QStringLiteral("Items"), [&] { return makeItems_(b, w); });
}

void ItemsFacade::SetItems(const QJSValue& items)
{
    // Items() gives the script-side list. facadeOf maps it back to its ScriptStrings, and Assign
    // replaces its entries from the script value.
    auto* own = qobject_cast<ScriptStrings*>(bridge().facadeOf(Items()));
    own->Assign(items);
}

CheckListFacade::CheckListFacade(ScriptBridge& bridge, QWidget* list)
    : ItemsFacade(bridge, list, [](ScriptBridge& b, QWidget* w) -> ScriptFacade* {
          auto* l = static_cast<QListWidget*>(w);
          // WidgetStrings receives five closures in this order: count, read, write, insert and
          // remove.
          return new WidgetStrings(b, l, {[l] { return l->count(); }, [l](int i) { return l->item(i)->text(); },
                                          [l](int i, const QString& s) { l->item(i)->setText(s); },
                                          [l](int i, const QString& s) {
                                              auto* item = new QListWidgetItem(s);
                                              // Every entry added from a script is checkable and
                                              // starts unchecked.
                                              item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                                              item->setCheckState(Qt::Unchecked);
                                              l->insertItem(i, item);
                                          },
                                          [l](int i) { delete l->takeItem(i); }});
      })
{
}

bool CheckListFacade::Checked(int index) const
{
    auto* l = static_cast<QListWidget*>(widget());
    // Valid indexes run from 0 to count−1. With 3 items, index 3 gives a Range error.
    if (index < 0 || index >= l->count())
        throw EScriptError(QStringLiteral("List index out of bounds (%1)").arg(index), EScriptError::Range);
    return l->item(index)->checkState() == Qt::Checked;
}

void CheckListFacade::SetChecked(int index, bool checked)
{
    auto* l = static_cast<QListWidget*>(widget());
    if (index < 0 || index >= l->count())
        throw EScriptError(QStringLiteral("List index out of bounds (%1)").arg(index), EScriptError::Range);
    l->item(index)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

QJSValue MemoFacade::Lines() const
{
    auto* memo = static_cast<QPlainTextEdit*>(widget());
    ScriptBridge& b = bridge();
    return b.programObject(memo, QStringLiteral("Lines"), [&b, memo] {
        // The memo's text as lines; every change rewrites the text, as memos are small.
        auto lines = [memo] { return ScriptStrings::splitLines(memo->toPlainText()); };
        auto store = [memo](const QStringList& l) { memo->setPlainText(l.join(u'\n')); };
        return new WidgetStrings(b, memo, {[lines] { return int(lines().size()); }, [lines](int i) { return lines()[i]; },
                                           [lines, store](int i, const QString& s) { QStringList l = lines(); l[i] = s; store(l); },
                                           [lines, store](int i, const QString& s) { QStringList l = lines(); l.insert(i, s); store(l); },
                                           [lines, store](int i) { QStringList l = lines(); l.removeAt(i); store(l); }});
    }, nullptr);
}

void MemoFacade::SetLines(const QJSValue& lines)
{
    qobject_cast<ScriptStrings*>(bridge().facadeOf(Lines()))->Assign(lines);
}

QJSValue TabControlFacade::Tabs() const
{
    // The Tabs list works on a tab bar, not on a widget with pages.
    auto* tabs = static_cast<QTabBar*>(widget());
    ScriptBridge& b = bridge();
    return b.programObject(tabs, QStringLiteral("Tabs"), [&b, tabs] {
        return new WidgetStrings(b, tabs, {[tabs] { return tabs->count(); }, [tabs](int i) { return tabs->tabText(i); },
                                           [tabs](int i, const QString& s) { tabs->setTabText(i, s); },
                                           [tabs](int i, const QString& s) { tabs->insertTab(i, s); },
                                           [tabs](int i) { tabs->removeTab(i); }});
    }, nullptr);
}

int PageControlFacade::PageCount() const
{
    return static_cast<QTabWidget*>(widget())->count();
}

QJSValue PageControlFacade::Pages(int index) const
{
    auto* pages = static_cast<QTabWidget*>(widget());
    // The check comes before the lookup, so an out-of-range index never reaches
    // QTabWidget::widget.
    if (index < 0 || index >= pages->count())
        throw EScriptError(QStringLiteral("Page index out of bounds (%1)").arg(index), EScriptError::Range);
    // Gives the script object of the page widget at that position.
    return bridge().proxyOfTarget(pages->widget(index));
}

QString TabSheetFacade::Caption() const
{
    QWidget* page = widget();
    // The loop walks up through all ancestors, because QTabWidget keeps its pages inside an
    // internal stacked widget, so the page's direct parent is not the tab widget.
    for (QWidget* p = page->parentWidget(); p; p = p->parentWidget())
        if (auto* pages = qobject_cast<QTabWidget*>(p))
            return pages->tabText(pages->indexOf(page));
    // A page that is not inside a tab widget has an empty caption.
    return {};
}

void TabSheetFacade::SetCaption(const QString& caption)
{
    QWidget* page = widget();
    for (QWidget* p = page->parentWidget(); p; p = p->parentWidget())
        if (auto* pages = qobject_cast<QTabWidget*>(p)) {
            // When no tab widget is found, the setter does nothing.
            pages->setTabText(pages->indexOf(page), caption);
            return;
        }
}

QString StatusBarFacade::SimpleText() const
{
    return static_cast<QStatusBar*>(widget())->currentMessage();
}

void StatusBarFacade::SetSimpleText(const QString& text)
{
    // With no timeout the message stays until it is replaced.
    static_cast<QStatusBar*>(widget())->showMessage(text);
}

QJSValue StatusBarFacade::Panels() const
{
    auto* bar = static_cast<QStatusBar*>(widget());
    ScriptBridge& b = bridge();
    return b.programObject(bar, QStringLiteral("Panels"), [&b, bar] {
        auto panels = [bar] {
            QList<QLabel*> out;
            // Panels are the bar's direct child labels named "ScriptPanel", so other labels on the
            // bar are not counted.
            for (QLabel* l : bar->findChildren<QLabel*>(QStringLiteral("ScriptPanel"), Qt::FindDirectChildrenOnly)) out << l;
            return out;
        };
        return new WidgetStrings(b, bar, {[panels] { return int(panels().size()); },
                                          [panels](int i) { return panels()[i]->text(); },
                                          [panels](int i, const QString& s) { panels()[i]->setText(s); },
                                          [bar](int i, const QString& s) {
                                              // The name set here is how the panels lookup finds
                                              // this label again.
                                              auto* label = new QLabel(s, bar);
                                              label->setObjectName(QStringLiteral("ScriptPanel"));
                                              label->setFrameShape(QFrame::Panel);
                                              label->setFrameShadow(QFrame::Sunken);
                                              bar->insertPermanentWidget(i, label);
                                          },
                                          [panels](int i) { delete panels()[i]; }});
    }, nullptr);
}

void ImageFacade::LoadFromFile(const QString& path)
{
    QPixmap picture;
    // The path is made absolute, and the whole file is read. The picture format is detected from
    // the data, so a file that cannot be decoded raises a script error.
    if (!picture.loadFromData(ReadRegularFile(QFileInfo(path).absoluteFilePath())))
        throw EScriptError(QStringLiteral("\"%1\" is not a picture Norvel can read.").arg(path));
    static_cast<QLabel*>(widget())->setPixmap(picture);
}

int HotKeyFacade::HotKey() const
{
    // The shortcut is returned in its integer form. SetHotKey converts back through TShortCut.
    return static_cast<HotKeyEdit*>(widget())->shortCut();
}

void HotKeyFacade::SetHotKey(int shortCut)
{
    static_cast<HotKeyEdit*>(widget())->setShortCut(TShortCut(shortCut));
}

// ---- the common dialogs --------------------------------------------------------------------------------------

FileDialogFacade::FileDialogFacade(ScriptBridge& bridge, QFileDialog* dialog) : ScriptFacade(bridge, dialog) {}

QFileDialog* FileDialogFacade::dialog() const
{
    return static_cast<QFileDialog*>(liveTarget());
}

QJSValue FileDialogFacade::Files() const
{
    // Files holds the selection of the last accepted Execute. It is empty before that.
    return bridge().engine().toScriptValue(files_);
}

QString FileDialogFacade::Title() const { return dialog()->windowTitle(); }
void FileDialogFacade::SetTitle(const QString& title) { dialog()->setWindowTitle(title); }
QString FileDialogFacade::DefaultExt() const { return dialog()->defaultSuffix(); }
void FileDialogFacade::SetDefaultExt(const QString& extension) { dialog()->setDefaultSuffix(extension); }

bool FileDialogFacade::Execute()
{
    QFileDialog* d = dialog();
    if (bridge().batch())
        return false;
    // qtFilter converts the script's Filter, and the result is split on ";;" into one name filter
    // per entry.
    const QStringList filters = UserDialogs::qtFilter(filter_).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    d->setNameFilters(filters);
    // FilterIndex counts from 1. A value outside the list leaves Qt's default filter selected.
    if (filterIndex_ >= 1 && filterIndex_ <= filters.size())
        d->selectNameFilter(filters[filterIndex_ - 1]);
    if (!initialDir_.isEmpty())
        d->setDirectory(initialDir_);
    if (!fileName_.isEmpty())
        d->selectFile(fileName_);
    // On cancel, FileName, Files and FilterIndex keep their previous values.
    if (runModal(bridge(), d) != QDialog::Accepted)
        return false;
    files_ = d->selectedFiles();
    fileName_ = files_.value(0);
    // If the chosen filter is not in the list, indexOf gives −1, so FilterIndex becomes 0.
    filterIndex_ = int(filters.indexOf(d->selectedNameFilter())) + 1;
    // The result is true only when a file name was actually chosen.
    return !fileName_.isEmpty();
}

int ColorDialogFacade::Color() const
{
    return ScriptColorRef(static_cast<QColorDialog*>(liveTarget())->currentColor());
}

void ColorDialogFacade::SetColor(int color)
{
    static_cast<QColorDialog*>(liveTarget())->setCurrentColor(ScriptColor(color));
}

bool ColorDialogFacade::Execute()
{
    auto* d = static_cast<QColorDialog*>(liveTarget());
    // The batch check comes first, so in batch mode the dialog is never shown and the result is
    // false.
    return !bridge().batch() && runModal(bridge(), d) == QDialog::Accepted;
}

QJSValue FontDialogFacade::Font() const
{
    auto* d = static_cast<QFontDialog*>(liveTarget());
    ScriptBridge& b = bridge();
    return b.programObject(d, QStringLiteral("Font"), [&b, d] {
        return new FontFacade(b, d, [d] { return d->currentFont(); }, [d](const QFont& f) { d->setCurrentFont(f); });
    }, nullptr);
}

bool FontDialogFacade::Execute()
{
    auto* d = static_cast<QFontDialog*>(liveTarget());
    return !bridge().batch() && runModal(bridge(), d) == QDialog::Accepted;
}

// ---- fonts ------------------------------------------------------------------------------------------------------

QFont FontFacade::font() const
{
    // liveTarget is called only to throw when the owner is gone, because get_ uses its own
    // captured pointer.
    liveTarget();
    return get_();
}

void FontFacade::change(const std::function<void(QFont&)>& edit)
{
    // The font is read, edited and written back, so each setter changes one attribute and keeps
    // the others.
    QFont f = font();
    edit(f);
    set_(f);
}

QString FontFacade::Name() const { return font().family(); }
void FontFacade::SetName(const QString& name) { change([&](QFont& f) { f.setFamily(name); }); }
int FontFacade::Size() const { return font().pointSize(); }
// Sizes are clamped to 1–1000 points, so 0 becomes 1 and 5000 becomes 1000.
void FontFacade::SetSize(int points) { change([&](QFont& f) { f.setPointSize(qBound(1, points, 1000)); }); }
bool FontFacade::Bold() const { return font().bold(); }
void FontFacade::SetBold(bool on) { change([&](QFont& f) { f.setBold(on); }); }
bool FontFacade::Italic() const { return font().italic(); }
void FontFacade::SetItalic(bool on) { change([&](QFont& f) { f.setItalic(on); }); }
bool FontFacade::Underline() const { return font().underline(); }
void FontFacade::SetUnderline(bool on) { change([&](QFont& f) { f.setUnderline(on); }); }
bool FontFacade::StrikeOut() const { return font().strikeOut(); }
void FontFacade::SetStrikeOut(bool on) { change([&](QFont& f) { f.setStrikeOut(on); }); }

void FontFacade::Assign(const QJSValue& font)
{
    auto* other = qobject_cast<FontFacade*>(bridge().facadeOf(font));
    if (!other)
        throw EScriptError(QStringLiteral("Assign takes a font."), EScriptError::Type);
    // The other font is copied in full, so name, size and every style flag are applied together.
    const QFont copy = other->font();
    change([&](QFont& f) { f = copy; });
}

// ---- the radio group's widget -------------------------------------------------------------------------------------

ScriptRadioGroup::ScriptRadioGroup(QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this)), layout_(new QVBoxLayout(this))
{
    // The button ids are item positions, so idClicked reports the item index directly.
    connect(group_, &QButtonGroup::idClicked, this, &ScriptRadioGroup::itemClicked);
}

void ScriptRadioGroup::setItems(const QStringList& items)
{
    // The selection is kept across new items while it still fits: index 2 survives a list of three
    // or more, and is cleared otherwise.
    const int index = itemIndex();
    for (QAbstractButton* b : group_->buttons()) {
        // Each button leaves the group before it is deleted.
        group_->removeButton(b);
        delete b;
    }
    items_ = items;
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // The id is the item's position, so checkedId and button(index) work in item indexes.
        group_->addButton(button, i);
        layout_->addWidget(button);
    }
    setItemIndex(index < items.size() ? index : -1);
}

int ScriptRadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void ScriptRadioGroup::setItemIndex(int index)
{
    // button(index) is null for −1 or any index without a button, and that clears the selection.
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
        return;
    }
    // No entry chosen: an exclusive group keeps its check unless told otherwise.
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
    // Exclusivity is turned back on, so the user's clicks again select just one entry.
    group_->setExclusive(true);
}
