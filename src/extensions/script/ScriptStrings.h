// String lists as scripts know them: a stand-alone list, a document's lines, and a control's items.
#pragma once

#include "extensions/script/ScriptFacade.h"

#include <QJSValue>
#include <QPointer>
#include <QStringList>

#include <functional>

class TEditForm;

// Count, Strings, Add, Insert, Delete, IndexOf, Text, CommaText, Clear, LoadFromFile,
// SaveToFile and Assign, and list[i] for reading and writing an entry, over storage that
// a subclass provides. An index outside the list is a RangeError. Text joins the entries
// with line breaks ("\n", the last one too); giving it a text splits it at CR, LF and
// CR LF. Files are read and written as UTF-8 with "\n" breaks, written atomically.
class ScriptStrings : public ScriptFacade {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString CommaText READ CommaText WRITE SetCommaText)
public:
    using ScriptFacade::ScriptFacade;

    int Count() const { return count(); }
    Q_INVOKABLE QString Strings(int index) const;
    Q_INVOKABLE void SetStrings(int index, const QString& text);
    // The same as Strings, for the lists scripts reach as collections.
    Q_INVOKABLE QString Items(int index) const { return Strings(index); }
    // Appends; returns the new entry's index.
    Q_INVOKABLE int Add(const QString& text);
    Q_INVOKABLE void Insert(int index, const QString& text);
    Q_INVOKABLE void Delete(int index);
    // The index of the first entry equal to text, -1 when there is none.
    Q_INVOKABLE int IndexOf(const QString& text) const;
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void LoadFromFile(const QString& path);
    Q_INVOKABLE void SaveToFile(const QString& path) const;
    // Makes this list a copy of another list or of an array.
    Q_INVOKABLE void Assign(const QJSValue& source);

    QString Text() const;
    void SetText(const QString& text);
    // Entries separated by commas, an entry holding a blank, comma or quote in double
    // quotes with its quotes doubled. Reading one splits at commas and blanks outside
    // quotes.
    QString CommaText() const;
    void SetCommaText(const QString& text);

    QStringList all() const;
    // Replaces every entry (one step for a document).
    virtual void setAll(const QStringList& entries);

    QString text() const override { return Text(); }

    static QStringList splitLines(const QString& text);

protected:
    virtual int count() const = 0;
    virtual QString at(int index) const = 0;
    virtual void put(int index, const QString& text) = 0;
    virtual void insert(int index, const QString& text) = 0;
    virtual void remove(int index) = 0;

private:
    void check(int index, int count) const;
};

// TStringList: a list of its own.
class OwnedStrings : public ScriptStrings {
    Q_OBJECT
public:
    explicit OwnedStrings(ScriptBridge& bridge) : ScriptStrings(bridge, nullptr) {}

    // Sorts the entries (locale-aware, without regard to case).
    Q_INVOKABLE void Sort();

protected:
    int count() const override { return int(list_.size()); }
    QString at(int index) const override { return list_[index]; }
    void put(int index, const QString& text) override { list_[index] = text; }
    void insert(int index, const QString& text) override { list_.insert(index, text); }
    void remove(int index) override { list_.removeAt(index); }

private:
    QStringList list_;
};

// CurrentEditor.Lines: the lines of one document, live. Each change is one undo step
// and marks the document modified; a read-only document refuses changes, and a closed
// one every use.
class EditorLines : public ScriptStrings {
    Q_OBJECT
public:
    EditorLines(ScriptBridge& bridge, TEditForm* document);
    void setAll(const QStringList& entries) override;

protected:
    int count() const override;
    QString at(int index) const override;
    void put(int index, const QString& text) override;
    void insert(int index, const QString& text) override;
    void remove(int index) override;

private:
    TEditForm& document() const;
    TEditForm& writableDocument() const;
};

// The items of a control, through functions that reach into the widget.
class WidgetStrings : public ScriptStrings {
    Q_OBJECT
public:
    struct Access {
        std::function<int()> count;
        std::function<QString(int)> at;
        std::function<void(int, const QString&)> put;
        std::function<void(int, const QString&)> insert;
        std::function<void(int)> remove;
    };
    WidgetStrings(ScriptBridge& bridge, QObject* widget, Access access)
        : ScriptStrings(bridge, widget), access_(std::move(access)) {}

protected:
    int count() const override { liveTarget(); return access_.count(); }
    QString at(int index) const override { return access_.at(index); }
    void put(int index, const QString& text) override { access_.put(index, text); }
    void insert(int index, const QString& text) override { access_.insert(index, text); }
    void remove(int index) override { access_.remove(index); }

private:
    Access access_;
};
