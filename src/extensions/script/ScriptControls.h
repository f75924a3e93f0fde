// The facades of the forms, dialogs and controls scripts create, over Qt widgets.
#pragma once

#include "extensions/script/ScriptFacade.h"

#include <QGroupBox>
#include <QJSValue>

#include <functional>

class QButtonGroup;
class QDialog;
class QFileDialog;
class QVBoxLayout;

// Every control: place and size (Left, Top, Width, Height, SetBounds), Visible,
// Enabled, Hint, Parent (the control it sits on), Color (a colour reference, 0x00BBGGRR),
// Font, SetFocus. A control made with an owner that is a control sits on it at once.
class ControlFacade : public ScriptFacade {
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE SetLeft)
    Q_PROPERTY(int Top READ Top WRITE SetTop)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(QJSValue Parent READ Parent WRITE SetParent)
    Q_PROPERTY(int Color READ Color WRITE SetColor)
    Q_PROPERTY(QJSValue Font READ Font)
public:
    ControlFacade(ScriptBridge& bridge, QWidget* widget);

    int Left() const;
    void SetLeft(int x);
    int Top() const;
    void SetTop(int y);
    int Width() const;
    void SetWidth(int width);
    int Height() const;
    void SetHeight(int height);
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    QString Hint() const;
    void SetHint(const QString& hint);
    QJSValue Parent() const;
    void SetParent(const QJSValue& parent);
    int Color() const;
    void SetColor(int color);
    QJSValue Font() const;

    Q_INVOKABLE void SetBounds(int left, int top, int width, int height);
    Q_INVOKABLE void SetFocus();

    QString text() const override;

protected:
    QWidget* widget() const;

private:
    bool hidden_ = false;   // Visible was set to false
};

// TForm: a dialog window. ShowModal shows it until a button with a ModalResult, a
// ModalResult set by a handler, Close or the window's close button ends it, and gives
// the result (mrCancel for Close and the close button). OnShow and OnClose are events.
class FormFacade : public ControlFacade {
    Q_OBJECT
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(int ClientWidth READ Width WRITE SetWidth)
    Q_PROPERTY(int ClientHeight READ Height WRITE SetHeight)
public:
    FormFacade(ScriptBridge& bridge, QDialog* dialog);

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);
    Q_INVOKABLE int ShowModal();
    Q_INVOKABLE void Close();

signals:
    void OnShow();
    void OnClose();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDialog* dialog() const;
    int modalResult_ = 0;
};

// TButton: its ModalResult ends the modal form it is on when clicked (after OnClick).
class ButtonFacade : public ControlFacade {
    Q_OBJECT
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
public:
    ButtonFacade(ScriptBridge& bridge, QWidget* button);
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

private:
    int modalResult_ = 0;
};

// Controls with a list of entries (combo box, list box, check list box, radio group):
// Items, a live string list.
class ItemsFacade : public ControlFacade {
    Q_OBJECT
    Q_PROPERTY(QJSValue Items READ Items WRITE SetItems)
public:
    using MakeItems = std::function<ScriptFacade*(ScriptBridge&, QWidget*)>;
    ItemsFacade(ScriptBridge& bridge, QWidget* widget, MakeItems makeItems);
    QJSValue Items() const;
    void SetItems(const QJSValue& items);

private:
    MakeItems makeItems_;
};

// TCheckListBox: Checked(i) and SetChecked(i, on) besides its items.
class CheckListFacade : public ItemsFacade {
    Q_OBJECT
public:
    CheckListFacade(ScriptBridge& bridge, QWidget* list);
    Q_INVOKABLE bool Checked(int index) const;
    Q_INVOKABLE void SetChecked(int index, bool checked);
};

// TMemo: Lines, a live string list of its text.
class MemoFacade : public ControlFacade {
    Q_OBJECT
    Q_PROPERTY(QJSValue Lines READ Lines WRITE SetLines)
public:
    MemoFacade(ScriptBridge& bridge, QWidget* memo) : ControlFacade(bridge, memo) {}
    QJSValue Lines() const;
    void SetLines(const QJSValue& lines);
};

// TTabControl: Tabs, a live string list of the tabs.
class TabControlFacade : public ControlFacade {
    Q_OBJECT
    Q_PROPERTY(QJSValue Tabs READ Tabs)
public:
    TabControlFacade(ScriptBridge& bridge, QWidget* tabs) : ControlFacade(bridge, tabs) {}
    QJSValue Tabs() const;
};

// TPageControl: its pages are TTabSheets created with it as owner.
class PageControlFacade : public ControlFacade {
    Q_OBJECT
    Q_PROPERTY(int PageCount READ PageCount)
public:
    PageControlFacade(ScriptBridge& bridge, QWidget* pages) : ControlFacade(bridge, pages) {}
    int PageCount() const;
    Q_INVOKABLE QJSValue Pages(int index) const;
};

// TTabSheet: one page; Caption is its tab's text.
class TabSheetFacade : public ControlFacade {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
public:
    TabSheetFacade(ScriptBridge& bridge, QWidget* page) : ControlFacade(bridge, page) {}
    QString Caption() const;
    void SetCaption(const QString& caption);
};

// TStatusBar: SimpleText, and Panels as a string list (one panel per entry).
class StatusBarFacade : public ControlFacade {
    Q_OBJECT
    Q_PROPERTY(QString SimpleText READ SimpleText WRITE SetSimpleText)
    Q_PROPERTY(QJSValue Panels READ Panels)
public:
    StatusBarFacade(ScriptBridge& bridge, QWidget* bar) : ControlFacade(bridge, bar) {}
    QString SimpleText() const;
    void SetSimpleText(const QString& text);
    QJSValue Panels() const;
};

// TImage: LoadFromFile reads a picture (BMP, PNG, JPEG, ...).
class ImageFacade : public ControlFacade {
    Q_OBJECT
public:
    ImageFacade(ScriptBridge& bridge, QWidget* image) : ControlFacade(bridge, image) {}
    Q_INVOKABLE void LoadFromFile(const QString& path);
};

// THotKey: HotKey, the shortcut in its 16-bit form.
class HotKeyFacade : public ControlFacade {
    Q_OBJECT
    Q_PROPERTY(int HotKey READ HotKey WRITE SetHotKey)
public:
    HotKeyFacade(ScriptBridge& bridge, QWidget* box) : ControlFacade(bridge, box) {}
    int HotKey() const;
    void SetHotKey(int shortCut);
};

// TOpenDialog and TSaveDialog: Execute shows the dialog and is true when a file was
// chosen. Filter in the "Description|*.a;*.b|..." form, FilterIndex from 1.
class FileDialogFacade : public ScriptFacade {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName WRITE SetFileName)
    Q_PROPERTY(QJSValue Files READ Files)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(int FilterIndex READ FilterIndex WRITE SetFilterIndex)
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)
    Q_PROPERTY(QString DefaultExt READ DefaultExt WRITE SetDefaultExt)
public:
    FileDialogFacade(ScriptBridge& bridge, QFileDialog* dialog);
    QString FileName() const { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }
    QJSValue Files() const;
    QString Filter() const { return filter_; }
    void SetFilter(const QString& filter) { filter_ = filter; }
    int FilterIndex() const { return filterIndex_; }
    void SetFilterIndex(int index) { filterIndex_ = index; }
    QString InitialDir() const { return initialDir_; }
    void SetInitialDir(const QString& folder) { initialDir_ = folder; }
    QString Title() const;
    void SetTitle(const QString& title);
    QString DefaultExt() const;
    void SetDefaultExt(const QString& extension);
    Q_INVOKABLE bool Execute();

private:
    QFileDialog* dialog() const;
    QString fileName_, filter_, initialDir_;
    QStringList files_;
    int filterIndex_ = 1;
};

// TColorDialog: Color, a colour reference (0x00BBGGRR); Execute.
class ColorDialogFacade : public ScriptFacade {
    Q_OBJECT
    Q_PROPERTY(int Color READ Color WRITE SetColor)
public:
    ColorDialogFacade(ScriptBridge& bridge, QObject* dialog) : ScriptFacade(bridge, dialog) {}
    int Color() const;
    void SetColor(int color);
    Q_INVOKABLE bool Execute();
};

// TFontDialog: Font; Execute.
class FontDialogFacade : public ScriptFacade {
    Q_OBJECT
    Q_PROPERTY(QJSValue Font READ Font)
public:
    FontDialogFacade(ScriptBridge& bridge, QObject* dialog) : ScriptFacade(bridge, dialog) {}
    QJSValue Font() const;
    Q_INVOKABLE bool Execute();
};

// TFont of a control or of the font dialog: Name, Size (points), Bold, Italic,
// Underline, StrikeOut; Assign copies another font.
class FontFacade : public ScriptFacade {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(bool Bold READ Bold WRITE SetBold)
    Q_PROPERTY(bool Italic READ Italic WRITE SetItalic)
    Q_PROPERTY(bool Underline READ Underline WRITE SetUnderline)
    Q_PROPERTY(bool StrikeOut READ StrikeOut WRITE SetStrikeOut)
public:
    using Get = std::function<QFont()>;
    using Set = std::function<void(const QFont&)>;
    FontFacade(ScriptBridge& bridge, QObject* owner, Get get, Set set)
        : ScriptFacade(bridge, owner), get_(std::move(get)), set_(std::move(set)) {}
    QString Name() const;
    void SetName(const QString& name);
    int Size() const;
    void SetSize(int points);
    bool Bold() const;
    void SetBold(bool on);
    bool Italic() const;
    void SetItalic(bool on);
    bool Underline() const;
    void SetUnderline(bool on);
    bool StrikeOut() const;
    void SetStrikeOut(bool on);
    Q_INVOKABLE void Assign(const QJSValue& font);
    QFont font() const;
    QString text() const override { return Name(); }

private:
    void change(const std::function<void(QFont&)>& edit);
    Get get_;
    Set set_;
};

// The widget of TRadioGroup: a group box of radio buttons made from its items.
class ScriptRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(int itemIndex READ itemIndex WRITE setItemIndex)
public:
    explicit ScriptRadioGroup(QWidget* parent = nullptr);
    QStringList items() const { return items_; }
    void setItems(const QStringList& items);
    int itemIndex() const;
    void setItemIndex(int index);

signals:
    void itemClicked(int index);

private:
    QButtonGroup* group_;
    QVBoxLayout* layout_;
    QStringList items_;
};

// The colour reference of scripts (0x00BBGGRR) and Qt colours.
QColor ScriptColor(int color);
int ScriptColorRef(const QColor& color);
