// Connects a script engine to the program's objects through Qt's meta-object system.
#pragma once

#include <QHash>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QJSEngine;
class QWidget;
class ScriptFacade;
class ScriptWatchdog;
class TFrameForm;
struct ScriptClass;

// Every object a script sees is a JavaScript proxy holding a handle into this bridge's
// table; reading, writing and calling its members comes here, where one piece of code
// finds them for every kind of object, in this order:
//  - for string lists, numeric indexes (list[0]);
//  - the facade's Q_PROPERTYs and Q_INVOKABLE methods, and its signals named "On..." as
//    events;
//  - the generic members (ClassName, IsClass, HasMethod, HasProperty, IsEqualTo, Free,
//    ComponentName / Name, ComponentCount, Components, Owner, FindComponent);
//  - for objects a script created, the class's aliases (scripting names for Qt
//    properties), its events (scripting names for Qt signals), and the Qt object's own
//    properties.
// Names compare without regard to case. A method called with the wrong number of
// arguments is a TypeError and does nothing. Program errors raised by a member become
// JavaScript errors the script can catch.
//
// Ownership: objects a script creates (Create) belong to the run; Free deletes one at
// once, and the bridge deletes the rest when the run ends. Every other object belongs to
// the program: Free on it is a script error, and the facades handed out for it die with
// the bridge.
class ScriptBridge : public QObject {
    Q_OBJECT
public:
    // batch: the run has no user (the program was started to run a script and quit):
    // forms and dialogs are not shown and answer Cancel.
    ScriptBridge(QJSEngine& engine, TFrameForm& frame, ScriptWatchdog& watchdog, bool batch);
    ~ScriptBridge() override;

    QJSEngine& engine() const { return engine_; }
    TFrameForm& frame() const { return frame_; }
    ScriptWatchdog& watchdog() const { return watchdog_; }
    bool batch() const { return batch_; }

    // Installs the proxy machinery and the globals: AppNorvel, CurrentEditor, Self, the
    // creatable classes (TForm, TButton, ...) and the constants (mrOk, MB_OK, ...).
    void install();

    // A proxy for a facade the program made (owned by the bridge, cached under key and
    // role so that repeated reads reuse it); make creates it on the first request.
    QJSValue programObject(QObject* key, const QString& role, const std::function<ScriptFacade*()>& make,
                           const ScriptClass* cls = nullptr);
    // A proxy for an object the script created: target (a widget, or the facade itself)
    // and its facade, owned by the run, with its component owner (a proxy or null).
    QJSValue scriptObject(QObject* target, ScriptFacade* facade, const ScriptClass* cls, const QJSValue& owner);
    // The proxy of the script-created object behind a Qt object, or null.
    QJSValue proxyOfTarget(QObject* target);

    // The facade and the Qt object behind a proxy; none for other values.
    ScriptFacade* facadeOf(const QJSValue& value) const;
    QObject* targetOf(const QJSValue& value) const;

    // Dialogs the script runs modally; they are closed when an event handler fails, so
    // that the error reaches the script at once.
    void enterModal(QDialog* dialog);
    void leaveModal(QDialog* dialog);

    // Called from the proxies.
    Q_INVOKABLE int kind(int handle, const QString& name);
    Q_INVOKABLE QJSValue get(int handle, const QString& name);
    Q_INVOKABLE void set(int handle, const QString& name, const QJSValue& value);
    Q_INVOKABLE QJSValue call(int handle, const QString& name, const QJSValue& arguments);
    Q_INVOKABLE QString text(int handle);

    // Runs the handler a script gave an event of the object.
    void fireEvent(int handle, const QString& event);

    struct Entry;
    struct Member;

private:
    Entry& live(int handle);
    const Entry* entryOf(const QJSValue& value) const;
    QJSValue proxy(Entry& entry);
    int addEntry(std::unique_ptr<Entry> entry);
    Member resolve(Entry& entry, const QString& name);
    QJSValue getMember(Entry& entry, const Member& member, const QString& name);
    void setMember(Entry& entry, const Member& member, const QString& name, const QJSValue& value);
    QJSValue callMember(Entry& entry, const Member& member, const QString& name, const QJSValueList& arguments);
    QJSValue callGeneric(Entry& entry, const QString& name, const QJSValueList& arguments);
    void connectEvent(Entry& entry, const Member& member, const QString& event);
    void freeEntry(Entry& entry);
    QList<Entry*> componentsOf(const Entry& owner);
    QVariant fromScript(const QJSValue& value, QMetaType type) const;
    QJSValue toScript(const QVariant& value) const;
    // Runs f, turning program errors into JavaScript errors and rethrowing an error an
    // event handler left.
    template <typename F>
    auto guarded(F f) -> decltype(f());
    void raisePending();

    QJSEngine& engine_;
    TFrameForm& frame_;
    ScriptWatchdog& watchdog_;
    bool batch_;
    QJSValue makeProxy_;
    std::vector<std::unique_ptr<Entry>> entries_;
    QHash<QPair<QObject*, QString>, int> programCache_;
    QHash<QObject*, int> scriptTargets_;
    QList<QPointer<QDialog>> modals_;
    QJSValue pendingError_;
    bool hasPendingError_ = false;
    bool closing_ = false;   // the run is over: deleting its objects runs no handler
};
