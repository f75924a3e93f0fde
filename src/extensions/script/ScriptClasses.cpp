/*
 * Builds, on first use, the table of object kinds that scripts may create, and the global class
 * object whose Create makes one instance. Each entry holds a scripting class name, the ancestor
 * names IsClass also accepts, a factory returning the new Qt object with its facade, and maps from
 * lower-case scripting names to Qt properties (aliases) and Qt signals (events). ScriptClasses
 * keeps the table in a function-local static. FindScriptClass and ScriptClassFacade hold pointers
 * and references into that table, which stay valid because it is never changed after it is built.
 * Create checks the owner, chooses the widget the new object hangs on, runs the factory and hands
 * both results to the bridge as an object owned by the run.
 */
#include "extensions/script/ScriptClasses.h"

#include "extensions/HotKeyEdit.h"
#include "extensions/script/ScriptBridge.h"
#include "extensions/script/ScriptControls.h"
#include "extensions/script/ScriptStrings.h"
#include "extensions/script/TActiveEditorScript.h"
#include "extensions/script/TNorvelAppScript.h"
#include "shell/TFrameForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

namespace {

using Aliases = QHash<QString, QByteArray>;
using Made = std::pair<QObject*, ScriptFacade*>;

// The chains run from the nearest ancestor up to TObject. Windowed controls and TTabSheet use this
// list, TForm puts its own two names in front of it, and the control helper uses it by default.
const QStringList ControlAncestors = {QStringLiteral("TWinControl"), QStringLiteral("TControl"),
                                      QStringLiteral("TComponent"), QStringLiteral("TPersistent"),
                                      QStringLiteral("TObject")};
// The control helper uses this chain instead of ControlAncestors only for TLabel and TImage.
const QStringList GraphicAncestors = {QStringLiteral("TGraphicControl"), QStringLiteral("TControl"),
                                      QStringLiteral("TComponent"), QStringLiteral("TPersistent"),
                                      QStringLiteral("TObject")};
// The common dialogs use this chain, and TSaveDialog puts TOpenDialog in front of it, so IsClass
// on a save dialog also answers true for TOpenDialog.
const QStringList DialogAncestors = {QStringLiteral("TCommonDialog"), QStringLiteral("TComponent"),
                                     QStringLiteral("TPersistent"), QStringLiteral("TObject")};

// A control's widget: on the owner's widget when there is one, else hidden until a
// Parent is given; at the size the same control has by default elsewhere.
template <typename W>
W* placed(QWidget* owner, int width, int height)
{
    // The owner becomes the Qt parent, so the widget is deleted along with it. With no owner the
    // widget would be a top-level window, so it is hidden until a Parent places it.
    auto* w = new W(owner);
    // Only the height is raised to the style's size hint. For example, TEdit asks for 121x21, and
    // if the hint's height is 30 the widget becomes 121x30; the width is always kept as given.
    w->resize(width, qMax(height, w->sizeHint().height()));
    if (!owner)
        w->hide();
    return w;
}

// The window a form or dialog belongs to: its owner's window, or the program's.
QWidget* windowFor(ScriptBridge& bridge, QWidget* owner)
{
    // Forms and dialogs are Qt children of a window, so they open as separate windows over it and
    // are deleted with it.
    return owner ? owner->window() : &bridge.frame();
}

// Makes a table entry for a plain widget control. F, the facade type, defaults to ControlFacade,
// and setup runs after the widget is placed but before the facade wraps it. The lambda captures
// width, height and setup by value because it is stored in the static table and outlives this
// call.
template <typename W, typename F = ControlFacade>
ScriptClass control(const char* name, int width, int height, Aliases aliases, Aliases events,
                    std::function<void(W*)> setup = {}, const QStringList& ancestors = ControlAncestors)
{
    return {QString::fromLatin1(name), ancestors,
            [width, height, setup](ScriptBridge& bridge, QWidget* owner) -> Made {
                W* w = placed<W>(owner, width, height);
                if (setup) setup(w);
                return {w, new F(bridge, w)};
            },
            std::move(aliases), std::move(events)};
}

std::vector<ScriptClass> makeClasses()
{
    std::vector<ScriptClass> c;
    // A TForm is a QDialog, so the script can run it modally. Its only alias maps Caption to the
    // window title.
    c.push_back({QStringLiteral("TForm"),
                 QStringList{QStringLiteral("TCustomForm"), QStringLiteral("TScrollingWinControl")} + ControlAncestors,
                 [](ScriptBridge& bridge, QWidget* owner) -> Made {
                     auto* d = new QDialog(windowFor(bridge, owner));
                     d->resize(400, 300);
                     return {d, new FormFacade(bridge, d)};
                 },
                 {{"caption", "windowTitle"}},
                 {}});
    c.push_back({QStringLiteral("TColorDialog"), DialogAncestors,
                 [](ScriptBridge& bridge, QWidget* owner) -> Made {
                     auto* d = new QColorDialog(windowFor(bridge, owner));
                     // Qt's own dialog widget is used instead of the platform's native one. The
                     // font and file dialogs below do the same.
                     d->setOption(QColorDialog::DontUseNativeDialog);
                     return {d, new ColorDialogFacade(bridge, d)};
                 },
                 {},
                 {}});
    c.push_back({QStringLiteral("TFontDialog"), DialogAncestors,
                 [](ScriptBridge& bridge, QWidget* owner) -> Made {
                     auto* d = new QFontDialog(windowFor(bridge, owner));
                     d->setOption(QFontDialog::DontUseNativeDialog);
                     return {d, new FontDialogFacade(bridge, d)};
                 },
                 {},
                 {}});
    for (const char* name : {"TSaveDialog", "TOpenDialog"}) {
        // Both file dialogs come from one loop, and this flag, taken from the name, selects the
        // differences.
        const bool save = QByteArrayView(name) == "TSaveDialog";
        c.push_back({QString::fromLatin1(name),
                     save ? QStringList{QStringLiteral("TOpenDialog")} + DialogAncestors : DialogAncestors,
                     [save](ScriptBridge& bridge, QWidget* owner) -> Made {
                         auto* d = new QFileDialog(windowFor(bridge, owner));
                         d->setOption(QFileDialog::DontUseNativeDialog);
                         d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
                         // A save dialog accepts any file name, including one that does not exist
                         // yet, while an open dialog accepts only an existing file.
                         d->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
                         return {d, new FileDialogFacade(bridge, d)};
                     },
                     {},
                     {}});
    }
    c.push_back(control<QStatusBar, StatusBarFacade>("TStatusBar", 200, 19, {}, {}));
    c.push_back(control<QProgressBar>("TProgressBar", 150, 16,
                                      {{"position", "value"}, {"min", "minimum"}, {"max", "maximum"}}, {}));
    // The picker starts at the current date and time and opens a calendar popup when the user
    // picks a date.
    c.push_back(control<QDateTimeEdit>("TDateTimePicker", 186, 21,
                                       {{"datetime", "dateTime"}, {"date", "date"}, {"time", "time"}},
                                       {{"onchange", "dateTimeChanged"}},
                                       [](QDateTimeEdit* w) {
                                           w->setCalendarPopup(true);
                                           w->setDateTime(QDateTime::currentDateTime());
                                       }));
    // Both TUpDown and TSpinEdit map several scripting names to QSpinBox properties. TUpDown maps
    // OnChange and OnClick to the same valueChanged signal, so a handler given to either runs on
    // every change of the value.
    const Aliases range = {{"position", "value"}, {"min", "minimum"}, {"max", "maximum"}, {"increment", "singleStep"}};
    c.push_back(control<QSpinBox>("TUpDown", 40, 21, range, {{"onchange", "valueChanged"}, {"onclick", "valueChanged"}}));
    // The slider starts with the range 0 to 10 and a tick mark at each step.
    c.push_back(control<QSlider>("TTrackBar", 150, 45,
                                 {{"position", "value"}, {"min", "minimum"}, {"max", "maximum"}, {"frequency", "tickInterval"}},
                                 {{"onchange", "valueChanged"}},
                                 [](QSlider* w) {
                                     w->setOrientation(Qt::Horizontal);
                                     w->setRange(0, 10);
                                     w->setTickPosition(QSlider::TicksBelow);
                                     w->setTickInterval(1);
                                 }));
    c.push_back(control<QTabWidget, PageControlFacade>("TPageControl", 289, 193, {{"activepageindex", "currentIndex"}},
                                                       {{"onchange", "currentChanged"}}));
    // The page is not placed through placed, so it gets no default size. The tab widget owns it
    // once addTab has run.
    c.push_back({QStringLiteral("TTabSheet"), ControlAncestors,
                 [](ScriptBridge& bridge, QWidget* owner) -> Made {
                     auto* pages = qobject_cast<QTabWidget*>(owner);
                     // Any owner other than a page control, including null or a non-widget, throws
                     // an EScriptError, and the new object is not created.
                     if (!pages)
                         throw EScriptError(QStringLiteral("A TTabSheet is created with its TPageControl as the owner."));
                     auto* page = new QWidget;
                     // The tab starts with an empty title.
                     pages->addTab(page, QString());
                     return {page, new TabSheetFacade(bridge, page)};
                 },
                 {},
                 {}});
    c.push_back(control<QTabBar, TabControlFacade>("TTabControl", 289, 24, {{"tabindex", "currentIndex"}},
                                                   {{"onchange", "currentChanged"}}));
    c.push_back(control<HotKeyEdit, HotKeyFacade>("THotKey", 121, 19, {}, {{"onchange", "shortCutChanged"}}));
    c.push_back(control<QGroupBox>("TGroupBox", 185, 105, {{"caption", "title"}}, {}));
    // The combo box is editable, but with NoInsert, so text the user types never becomes a new
    // item.
    c.push_back({QStringLiteral("TComboBox"), ControlAncestors,
                 [](ScriptBridge& bridge, QWidget* owner) -> Made {
                     auto* w = placed<QComboBox>(owner, 145, 21);
                     w->setEditable(true);
                     w->setInsertPolicy(QComboBox::NoInsert);
                     // ItemsFacade receives a factory for the Items string list. WidgetStrings is
                     // built from five callbacks: count, read, write, insert and remove. Each
                     // callback captures the raw combo pointer.
                     return {w, new ItemsFacade(bridge, w, [](ScriptBridge& b, QWidget* x) -> ScriptFacade* {
                                 auto* combo = static_cast<QComboBox*>(x);
                                 return new WidgetStrings(
                                     b, combo,
                                     {[combo] { return combo->count(); }, [combo](int i) { return combo->itemText(i); },
                                      [combo](int i, const QString& s) { combo->setItemText(i, s); },
                                      [combo](int i, const QString& s) { combo->insertItem(i, s); },
                                      [combo](int i) { combo->removeItem(i); }});
                             })};
                 },
                 {{"text", "currentText"}, {"itemindex", "currentIndex"}},
                 {{"onchange", "currentTextChanged"}, {"onselect", "activated"}}});
    c.push_back(control<QRadioButton>("TRadioButton", 113, 17, {{"caption", "text"}, {"checked", "checked"}},
                                      {{"onclick", "clicked"}}));
    c.push_back(control<QCheckBox>("TCheckBox", 97, 17, {{"caption", "text"}, {"checked", "checked"}},
                                   {{"onclick", "clicked"}}));
    c.push_back(control<QPlainTextEdit, MemoFacade>("TMemo", 185, 89, {{"text", "plainText"}, {"readonly", "readOnly"}},
                                                    {{"onchange", "textChanged"}}));
    c.push_back(control<QLineEdit>("TEdit", 121, 21,
                                   {{"text", "text"}, {"readonly", "readOnly"}, {"maxlength", "maxLength"}},
                                   {{"onchange", "textChanged"}}));
    // The Items list is built from the same five callbacks as in TComboBox.
    c.push_back({QStringLiteral("TListBox"), ControlAncestors,
                 [](ScriptBridge& bridge, QWidget* owner) -> Made {
                     auto* w = placed<QListWidget>(owner, 121, 97);
                     return {w, new ItemsFacade(bridge, w, [](ScriptBridge& b, QWidget* x) -> ScriptFacade* {
                                 auto* l = static_cast<QListWidget*>(x);
                                 return new WidgetStrings(
                                     b, l,
                                     {[l] { return l->count(); }, [l](int i) { return l->item(i)->text(); },
                                      [l](int i, const QString& s) { l->item(i)->setText(s); },
                                      [l](int i, const QString& s) { l->insertItem(i, s); },
                                      [l](int i) { delete l->takeItem(i); }});
                             })};
                 },
                 {{"itemindex", "currentRow"}},
                 {{"onclick", "currentRowChanged"}, {"ondblclick", "itemDoubleClicked"}}});
    // A TPanel is a QLabel with a raised panel frame and centred text. Caption maps to the label's
    // text.
    c.push_back(control<QLabel>("TPanel", 185, 41, {{"caption", "text"}}, {},
                                [](QLabel* w) {
                                    w->setFrameShape(QFrame::Panel);
                                    w->setFrameShadow(QFrame::Raised);
                                    w->setAlignment(Qt::AlignCenter);
                                }));
    c.push_back(control<QPushButton, ButtonFacade>("TButton", 75, 25, {{"caption", "text"}, {"default", "default"}},
                                                   {{"onclick", "clicked"}},
                                                   [](QPushButton* w) { w->setAutoDefault(false); }));
    c.push_back(control<QLabel>("TLabel", 65, 13, {{"caption", "text"}, {"wordwrap", "wordWrap"}}, {},
                                [](QLabel* w) { w->setTextFormat(Qt::PlainText); }, GraphicAncestors));
    c.push_back({QStringLiteral("TRadioGroup"), ControlAncestors,
                 [](ScriptBridge& bridge, QWidget* owner) -> Made {
                     // The radio group keeps its items as one QStringList on ScriptRadioGroup.
                     auto* w = placed<ScriptRadioGroup>(owner, 185, 105);
                     return {w, new ItemsFacade(bridge, w, [](ScriptBridge& b, QWidget* x) -> ScriptFacade* {
                                 auto* g = static_cast<ScriptRadioGroup*>(x);
                                 // Every change copies the list, edits the copy and writes it back
                                 // through setItems. For example, inserting "b" at 1 into
                                 // ["a","c"] stores ["a","b","c"].
                                 auto edit = [g](const std::function<void(QStringList&)>& f) {
                                     QStringList items = g->items();
                                     f(items);
                                     g->setItems(items);
                                 };
                                 return new WidgetStrings(
                                     b, g,
                                     {[g] { return int(g->items().size()); }, [g](int i) { return g->items()[i]; },
                                      [edit](int i, const QString& s) { edit([&](QStringList& l) { l[i] = s; }); },
                                      [edit](int i, const QString& s) { edit([&](QStringList& l) { l.insert(i, s); }); },
                                      [edit](int i) { edit([&](QStringList& l) { l.removeAt(i); }); }});
                             })};
                 },
                 {{"caption", "title"}, {"itemindex", "itemIndex"}},
                 {{"onclick", "itemClicked"}}});
    // Stretch maps to scaledContents, so the picture fills the label when it is on.
    c.push_back(control<QLabel, ImageFacade>("TImage", 105, 105, {{"stretch", "scaledContents"}}, {},
                                             [](QLabel* w) { w->setAlignment(Qt::AlignCenter); }, GraphicAncestors));
    // OnClickCheck runs on itemChanged, so it fires on any change to an item, not only on a change
    // to its check box.
    c.push_back({QStringLiteral("TCheckListBox"), ControlAncestors,
                 [](ScriptBridge& bridge, QWidget* owner) -> Made {
                     auto* w = placed<QListWidget>(owner, 121, 97);
                     return {w, new CheckListFacade(bridge, w)};
                 },
                 {{"itemindex", "currentRow"}},
                 {{"onclick", "currentRowChanged"}, {"onclickcheck", "itemChanged"},
                  {"ondblclick", "itemDoubleClicked"}}});
    // The spin edit starts with the range 0 to 100. Its scripting names for the bounds are
    // MinValue and MaxValue.
    c.push_back(control<QSpinBox>("TSpinEdit", 121, 22,
                                  {{"value", "value"}, {"minvalue", "minimum"}, {"maxvalue", "maximum"},
                                   {"increment", "singleStep"}},
                                  {{"onchange", "valueChanged"}},
                                  [](QSpinBox* w) { w->setRange(0, 100); }));
    // A string list has no widget, so the owner widget is ignored, and the Qt object and the
    // facade are the same OwnedStrings object. The two script object classes below follow the same
    // pattern.
    c.push_back({QStringLiteral("TStringList"), {QStringLiteral("TStrings"), QStringLiteral("TPersistent"), QStringLiteral("TObject")},
                 [](ScriptBridge& bridge, QWidget*) -> Made {
                     auto* list = new OwnedStrings(bridge);
                     return {list, list};
                 },
                 {},
                 {}});
    c.push_back({QStringLiteral("TNorvelAppScript"), {QStringLiteral("TObject")},
                 [](ScriptBridge& bridge, QWidget*) -> Made {
                     auto* app = new TNorvelAppScript(bridge);
                     return {app, app};
                 },
                 {},
                 {}});
    c.push_back({QStringLiteral("TActiveEditorScript"), {QStringLiteral("TObject")},
                 [](ScriptBridge& bridge, QWidget*) -> Made {
                     auto* editor = new TActiveEditorScript(bridge);
                     return {editor, editor};
                 },
                 {},
                 {}});
    return c;
}

} // namespace

// The table is built on the first call, and the language makes that initialisation happen once
// even under concurrent calls. Later calls return the same vector.
const std::vector<ScriptClass>& ScriptClasses()
{
    static const std::vector<ScriptClass> classes = makeClasses();
    return classes;
}

// Scans the table in order and returns the first name that matches without regard to case. For
// example, "tbutton" finds TButton. An unknown name, or an empty one, gives null.
const ScriptClass* FindScriptClass(const QString& name)
{
    for (const ScriptClass& c : ScriptClasses())
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// cls_ refers into the static table, which lives until the program exits.
ScriptClassFacade::ScriptClassFacade(ScriptBridge& bridge, const ScriptClass& cls) : ScriptFacade(bridge, nullptr), cls_(cls) {}

// A null or undefined owner means the object has no owner. Any other value must be a proxy with a
// facade; otherwise Create throws a TypeError-kind error and creates nothing.
QJSValue ScriptClassFacade::Create(const QJSValue& owner)
{
    if (!owner.isNull() && !owner.isUndefined() && !bridge().facadeOf(owner))
        throw EScriptError(QStringLiteral("Create takes the owner of the new object: a script object, Self, or null."),
                           EScriptError::Type);
    // The widget is null when the owner is null or undefined, or when its object is not a widget,
    // such as a TStringList. In that case a control is created hidden, and a form or dialog
    // belongs to the program's window.
    auto* ownerWidget = qobject_cast<QWidget*>(bridge().targetOf(owner));
    // Controls sit on a control or form of the script; the program's window only owns forms.
    if (ownerWidget == &bridge().frame() && !cls_.name.endsWith(QLatin1String("Form"))
        && !cls_.name.endsWith(QLatin1String("Dialog")))
        ownerWidget = nullptr;
    // The suffix test works on class names: TButton.Create(Self) gets no owner widget and starts
    // hidden until a Parent is set, while TForm.Create(Self) becomes a dialog of the program's
    // window. The bridge records the owner proxy itself, not the widget, as the component owner.
    const auto [target, facade] = cls_.create(bridge(), ownerWidget);
    return bridge().scriptObject(target, facade, &cls_, owner);
}
