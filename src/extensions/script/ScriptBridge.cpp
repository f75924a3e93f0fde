/*
 * Lets QJSEngine scripts use Norvel's C++ objects through JavaScript Proxy objects. Each exposed
 * object gets an Entry in entries_, and its handle is its index there. Each proxy trap calls back
 * into the bridge by handle (kind, get, set, call, text). resolve maps a name to a Member, which
 * getMember, setMember or callMember then acts on. Every trap runs inside guarded, which turns C++
 * exceptions into script errors. Qt signals reach script handlers through EventRelay and
 * fireEvent. An error raised by a handler is kept and thrown at the next bridge call. install must
 * run before any proxy is made, because it builds the proxy factory.
 */
#include "extensions/script/ScriptBridge.h"

#include "extensions/script/ScriptClasses.h"
#include "extensions/script/ScriptStrings.h"
#include "extensions/script/ScriptWatchdog.h"
#include "extensions/script/TActiveEditorScript.h"
#include "extensions/script/TNorvelAppScript.h"
#include "shell/TFrameForm.h"

#include <QDialog>
#include <QJSEngine>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QWidget>

// One object as the script sees it.
struct ScriptBridge::Entry {
    // Always equals the entry's index in entries_, set by addEntry.
    int handle = -1;
    // QPointer members become null when their object is deleted elsewhere, for example by a parent
    // widget.
    QPointer<ScriptFacade> facade;
    QPointer<QObject> target;        // the Qt object behind the facade (the facade itself when there is none)
    const ScriptClass* cls = nullptr;
    bool scriptOwned = false;        // created by the script: Free may delete it
    // Set by Free. The entry stays in entries_ so that later handles keep their positions.
    bool freed = false;
    int ownerHandle = -1;            // the component owner, for Owner and Components
    // A key being present means a relay is already connected for that event. The value may be null
    // after the script clears it.
    QHash<QString, QJSValue> events; // lower-case event name -> handler (a function or its name)
    // Built on first use and then kept, so the same object always reaches the script as the same
    // JavaScript object.
    QJSValue proxy;
};

// What a name means for an object.
struct ScriptBridge::Member {
    enum Kind { None, Generic, Property, Method, TargetProperty, Event, Index };
    Kind kind = None;
    // kind() reports these as 2, so the proxy returns a function instead of reading a value.
    bool method = false;             // called rather than read (Generic and Method)
    QMetaProperty property;          // Property, TargetProperty
    QList<QMetaMethod> overloads;    // Method
    QObject* signalSender = nullptr; // Event
    QMetaMethod signal;              // Event
};

namespace {

// The proxies: every member access ends in the bridge.
const char* const ProxyScript = R"JS(
(function (bridge) {
    "use strict";
    var handler = {
        get: function (t, name) {
            if (typeof name !== "string") return undefined;
            if (name === "__norvelHandle") return t.h;
            if (name === "toString" || name === "valueOf" || name === "toJSON")
                return function () { return bridge.text(t.h); };
            if (bridge.kind(t.h, name) === 2)
                return function () { return bridge.call(t.h, name, Array.prototype.slice.call(arguments)); };
            return bridge.get(t.h, name);
        },
        set: function (t, name, value) { bridge.set(t.h, String(name), value); return true; },
        has: function (t, name) { return typeof name === "string" && bridge.kind(t.h, name) !== 0; },
        deleteProperty: function () { return false; },
        defineProperty: function () { return false; }
    };
    return function (h) { return new Proxy({ h: h }, handler); };
})
)JS";

// The generic members: name, whether it is called, its argument count.
struct GenericMember {
    const char* name;
    bool method;
    int arguments;
};
// Consulted only after the facade's own properties and methods, so a facade member with the same
// name shadows the generic one.
const GenericMember GenericMembers[] = {
    {"ClassName", false, 0},     {"IsClass", true, 1},        {"HasMethod", true, 1},
    {"HasProperty", true, 1},    {"IsEqualTo", true, 1},      {"Free", true, 0},
    {"ComponentName", false, 0}, {"Name", false, 0},          {"ComponentCount", false, 0},
    {"Components", true, 1},     {"Owner", false, 0},         {"FindComponent", true, 1},
};

const GenericMember* genericMember(const QString& name)
{
    for (const GenericMember& m : GenericMembers)
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

bool sameName(const QByteArray& a, const QString& b)
{
    return QString::fromLatin1(a).compare(b, Qt::CaseInsensitive) == 0;
}

// The digit test on the first character rejects "+3" or " 3", which toInt would accept. The ok
// flag rejects non-numbers and values too large for an int.
bool isIndex(const QString& name)
{
    bool ok = false;
    return !name.isEmpty() && name.toInt(&ok) >= 0 && ok && name[0].isDigit();
}

// The signal of an object by name, the one with the fewest parameters.
QMetaMethod signalNamed(const QObject* object, const QByteArray& name)
{
    // When a signal has overloads, the one with the fewest parameters wins. Names are compared
    // exactly, case included. The result is invalid when there is no match, and connectEvent then
    // throws.
    QMetaMethod best;
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal && m.name() == name
            && (!best.isValid() || m.parameterCount() < best.parameterCount()))
            best = m;
    }
    return best;
}

// Forwards a Qt signal of a script object to the handler the script gave its event.
class EventRelay : public QObject {
    Q_OBJECT
public:
    // Parented to the signal's sender, so the relay is deleted together with it.
    EventRelay(ScriptBridge& bridge, int handle, QString event, QObject* parent)
        : QObject(parent), bridge_(bridge), handle_(handle), event_(std::move(event)) {}

public slots:
    // Takes no parameters, so any arguments of the signal are dropped. The handler only receives
    // the object's proxy.
    void fire() { bridge_.fireEvent(handle_, event_); }

private:
    ScriptBridge& bridge_;
    int handle_;
    QString event_;
};

void throwScriptError(QJSEngine& engine, const EScriptError& e)
{
    switch (e.kind()) {
    case EScriptError::Type: engine.throwError(QJSValue::TypeError, e.message()); break;
    case EScriptError::Range: engine.throwError(QJSValue::RangeError, e.message()); break;
    default: engine.throwError(QJSValue::GenericError, e.message()); break;
    }
}

} // namespace

ScriptBridge::ScriptBridge(QJSEngine& engine, TFrameForm& frame, ScriptWatchdog& watchdog, bool batch)
    : engine_(engine), frame_(frame), watchdog_(watchdog), batch_(batch)
{
    // Keeps the engine from deleting the bridge once install wraps it with newQObject.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

ScriptBridge::~ScriptBridge()
{
    // Set first so that fireEvent ignores signals emitted while dialogs close and objects are
    // deleted below.
    closing_ = true;
    for (const QPointer<QDialog>& d : modals_)
        if (d) d->reject();
    // Newest first, so that a form's controls go before the form (they would go with it
    // anyway; the pointers notice).
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        Entry& e = **it;
        if (e.scriptOwned) {
            // A script-owned facade is a child of its target, so deleting the target can already
            // delete the facade; the QPointer check then skips it.
            if (e.target && e.target != e.facade) delete e.target.data();
            if (e.facade) delete e.facade.data();
        }
    }
    // Program facades are the bridge's children and go with it.
}

void ScriptBridge::install()
{
    // Evaluating the script yields the outer function. Calling it with the wrapped bridge returns
    // the factory that every proxy() call uses.
    makeProxy_ = engine_.evaluate(QString::fromUtf8(ProxyScript), QStringLiteral("norvel:bridge")).call(
        {engine_.newQObject(this)});
    QJSValue global = engine_.globalObject();
    global.setProperty(QStringLiteral("AppNorvel"), programObject(&frame_, QStringLiteral("AppNorvel"), [this] {
                           return new TNorvelAppScript(*this);
                       }, FindScriptClass(QStringLiteral("TNorvelAppScript"))));
    global.setProperty(QStringLiteral("CurrentEditor"), programObject(&frame_, QStringLiteral("CurrentEditor"), [this] {
                           return new TActiveEditorScript(*this);
                       }, FindScriptClass(QStringLiteral("TActiveEditorScript"))));
    global.setProperty(QStringLiteral("Self"), programObject(&frame_, QStringLiteral("Self"), [this] {
                           return new TFrameScript(*this);
                       }));
    // Each script class gets a global facade. The key is nullptr, so the class name alone
    // identifies it in the cache.
    for (const ScriptClass& cls : ScriptClasses())
        global.setProperty(cls.name, programObject(nullptr, cls.name, [this, &cls] {
                               return new ScriptClassFacade(*this, cls);
                           }));
    // Each name becomes a plain global number with exactly the value listed.
    const std::pair<const char*, int> constants[] = {
        {"mrNone", 0},    {"mrOk", 1},          {"mrCancel", 2},          {"mrAbort", 3},
        {"mrRetry", 4},   {"mrIgnore", 5},      {"mrYes", 6},             {"mrNo", 7},
        {"MB_OK", 0},     {"MB_OKCANCEL", 1},   {"MB_ABORTRETRYIGNORE", 2}, {"MB_YESNOCANCEL", 3},
        {"MB_YESNO", 4},  {"MB_RETRYCANCEL", 5}, {"MB_ICONERROR", 0x10},  {"MB_ICONQUESTION", 0x20},
        {"MB_ICONWARNING", 0x30}, {"MB_ICONINFORMATION", 0x40},
        {"IDOK", 1},      {"IDCANCEL", 2},      {"IDABORT", 3},           {"IDRETRY", 4},
        {"IDIGNORE", 5},  {"IDYES", 6},         {"IDNO", 7},
    };
    for (const auto& [name, value] : constants)
        global.setProperty(QString::fromLatin1(name), value);
}

// ---- the table -------------------------------------------------------------------------------

int ScriptBridge::addEntry(std::unique_ptr<Entry> entry)
{
    // Entries are never removed, so the handle stays a valid index. The unique_ptr keeps an
    // Entry's address stable while the vector grows, for example when a handler creates objects.
    entry->handle = int(entries_.size());
    entries_.push_back(std::move(entry));
    return entries_.back()->handle;
}

QJSValue ScriptBridge::proxy(Entry& entry)
{
    if (entry.proxy.isUndefined())
        entry.proxy = makeProxy_.call({entry.handle});
    return entry.proxy;
}

QJSValue ScriptBridge::programObject(QObject* key, const QString& role, const std::function<ScriptFacade*()>& make,
                                     const ScriptClass* cls)
{
    // A cached entry is reused while its facade exists and, for keyed objects, while the facade
    // still has a target. Otherwise a new entry replaces it in the cache, and the stale one stays
    // in the table.
    const auto cacheKey = qMakePair(key, role);
    // A facade whose object is gone (a freed control) is not handed out again.
    if (auto it = programCache_.find(cacheKey);
        it != programCache_.end() && entries_[*it]->facade && (!key || entries_[*it]->facade->target()))
        return proxy(*entries_[*it]);
    ScriptFacade* facade = make();
    // Parented to the bridge and kept out of the engine's garbage collection, so it lives exactly
    // as long as the bridge.
    facade->setParent(this);
    QJSEngine::setObjectOwnership(facade, QJSEngine::CppOwnership);
    auto entry = std::make_unique<Entry>();
    entry->facade = facade;
    entry->target = facade->target() ? facade->target() : facade;
    entry->cls = cls;
    const int handle = addEntry(std::move(entry));
    programCache_.insert(cacheKey, handle);
    return proxy(*entries_[handle]);
}

// Used for objects a script creates. They are marked script-owned so Free and the destructor may
// delete them. They are also recorded in scriptTargets_, so proxyOfTarget can find the proxy from
// the Qt object.
QJSValue ScriptBridge::scriptObject(QObject* target, ScriptFacade* facade, const ScriptClass* cls, const QJSValue& owner)
{
    QJSEngine::setObjectOwnership(facade, QJSEngine::CppOwnership);
    if (target != facade) {
        QJSEngine::setObjectOwnership(target, QJSEngine::CppOwnership);
        facade->setParent(target);   // goes with its object, also when a parent widget deletes it
    }
    auto entry = std::make_unique<Entry>();
    entry->facade = facade;
    entry->target = target;
    entry->cls = cls;
    entry->scriptOwned = true;
    // An owner counts only when it is a bridge object; any other value leaves the entry without an
    // owner.
    if (const Entry* o = entryOf(owner)) entry->ownerHandle = o->handle;
    const int handle = addEntry(std::move(entry));
    scriptTargets_.insert(target, handle);
    return proxy(*entries_[handle]);
}

QJSValue ScriptBridge::proxyOfTarget(QObject* target)
{
    auto it = scriptTargets_.find(target);
    // Returns null for objects never created by a script, for freed ones and for ones whose target
    // was deleted.
    if (it == scriptTargets_.end() || entries_[*it]->freed || !entries_[*it]->target)
        return QJSValue(QJSValue::NullValue);
    return proxy(*entries_[*it]);
}

const ScriptBridge::Entry* ScriptBridge::entryOf(const QJSValue& value) const
{
    if (!value.isObject())
        return nullptr;
    // Read through the proxy's get trap, which answers this name directly without asking the
    // bridge.
    const QJSValue handle = value.property(QStringLiteral("__norvelHandle"));
    if (!handle.isNumber())
        return nullptr;
    const int h = handle.toInt();
    return h >= 0 && h < int(entries_.size()) ? entries_[h].get() : nullptr;
}

ScriptFacade* ScriptBridge::facadeOf(const QJSValue& value) const
{
    const Entry* e = entryOf(value);
    return e && !e->freed ? e->facade.data() : nullptr;
}

QObject* ScriptBridge::targetOf(const QJSValue& value) const
{
    const Entry* e = entryOf(value);
    return e && !e->freed ? e->target.data() : nullptr;
}

// Every trap goes through here, so a stale handle or a freed or deleted object becomes a TypeError
// instead of a crash.
ScriptBridge::Entry& ScriptBridge::live(int handle)
{
    if (handle < 0 || handle >= int(entries_.size()))
        throw EScriptError(QStringLiteral("Not a script object."), EScriptError::Type);
    Entry& e = *entries_[handle];
    if (e.freed || !e.facade)
        throw EScriptError(QStringLiteral("The object was freed and can no longer be used."), EScriptError::Type);
    return e;
}

// ---- finding members ----------------------------------------------------------------------------

ScriptBridge::Member ScriptBridge::resolve(Entry& entry, const QString& name)
{
    // Lookup order: an index (only on string-list facades), then facade properties, then public
    // facade methods or "On..." signals, then generic members, and finally the class's events and
    // target properties. The first match wins, except that methods collect all their overloads.
    Member m;
    if (isIndex(name) && qobject_cast<ScriptStrings*>(entry.facade)) {
        m.kind = Member::Index;
        return m;
    }
    // The facade's own members first: a font's Name is its family, not its component name.
    const QMetaObject* meta = entry.facade->metaObject();
    // Starting after QObject's own members hides objectName and the like, so "Name" reaches the
    // generic member instead.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i)
        if (sameName(meta->property(i).name(), name)) {
            m.kind = Member::Property;
            m.property = meta->property(i);
            return m;
        }
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.access() != QMetaMethod::Public || !sameName(method.name(), name))
            continue;
        if (method.methodType() == QMetaMethod::Method) {
            m.kind = Member::Method;
            m.method = true;
            m.overloads.append(method);
        } else if (method.methodType() == QMetaMethod::Signal && name.startsWith(QLatin1String("On"), Qt::CaseInsensitive)) {
            m.kind = Member::Event;
            m.signalSender = entry.facade;
            m.signal = method;
            return m;
        }
    }
    if (m.kind == Member::Method)
        return m;
    if (const GenericMember* g = genericMember(name)) {
        m.kind = Member::Generic;
        m.method = g->method;
        return m;
    }
    // Members of the wrapped Qt object are reachable only for script-owned objects that have class
    // data and a target distinct from the facade.
    if (!entry.scriptOwned || !entry.cls || !entry.target || entry.target == entry.facade)
        return m;
    const QString key = name.toLower();
    if (auto it = entry.cls->events.find(key); it != entry.cls->events.end()) {
        m.kind = Member::Event;
        m.signalSender = entry.target;
        m.signal = signalNamed(entry.target, *it);
        return m;
    }
    const QMetaObject* targetMeta = entry.target->metaObject();
    // An alias maps the lower-case script name to an exact Qt property name. Without one, names
    // are compared case-insensitively.
    QByteArray propertyName = entry.cls->aliases.value(key);
    for (int i = QObject::staticMetaObject.propertyCount(); i < targetMeta->propertyCount(); ++i) {
        const QMetaProperty p = targetMeta->property(i);
        if (propertyName.isEmpty() ? sameName(p.name(), name) : propertyName == p.name()) {
            m.kind = Member::TargetProperty;
            m.property = p;
            return m;
        }
    }
    return m;
}

int ScriptBridge::kind(int handle, const QString& name)
{
    return guarded([&] {
        const Member m = resolve(live(handle), name);
        // The codes 0, 1 and 2 match the proxy script's tests. After a thrown error, guarded
        // returns 0.
        return m.kind == Member::None ? 0 : m.method ? 2 : 1;
    });
}

namespace {
EScriptError noMember(const QString& name)
{
    return EScriptError(QStringLiteral("Object doesn't support this property or method: \"%1\"").arg(name),
                        EScriptError::Type);
}
} // namespace

QJSValue ScriptBridge::get(int handle, const QString& name)
{
    return guarded([&] {
        Entry& e = live(handle);
        return getMember(e, resolve(e, name), name);
    });
}

void ScriptBridge::set(int handle, const QString& name, const QJSValue& value)
{
    guarded([&] {
        Entry& e = live(handle);
        setMember(e, resolve(e, name), name, value);
        // guarded needs a non-void result type, so a dummy value is returned.
        return 0;
    });
}

QJSValue ScriptBridge::call(int handle, const QString& name, const QJSValue& arguments)
{
    return guarded([&] {
        Entry& e = live(handle);
        QJSValueList list;
        // The arguments arrive as a JavaScript array and are copied element by element up to its
        // length.
        const int count = arguments.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < count; ++i) list.append(arguments.property(quint32(i)));
        return callMember(e, resolve(e, name), name, list);
    });
}

QString ScriptBridge::text(int handle)
{
    return guarded([&] { return live(handle).facade->text(); });
}

// ---- reading, writing, calling ----------------------------------------------------------------------

QJSValue ScriptBridge::getMember(Entry& entry, const Member& member, const QString& name)
{
    switch (member.kind) {
    case Member::Generic: {
        const QString key = name.toLower();
        if (key == QLatin1String("classname"))
            return entry.cls ? entry.cls->name : QString::fromLatin1(entry.facade->metaObject()->className());
        if (key == QLatin1String("componentname") || key == QLatin1String("name"))
            return entry.target->objectName();
        if (key == QLatin1String("componentcount"))
            return int(componentsOf(entry).size());
        if (key == QLatin1String("owner"))
            return entry.ownerHandle >= 0 ? proxy(*entries_[entry.ownerHandle]) : QJSValue(QJSValue::NullValue);
        return QJSValue();
    }
    case Member::Index:
        // The cast is sound because resolve gives Index only when the facade is ScriptStrings.
        return QJSValue(static_cast<ScriptStrings*>(entry.facade.data())->Strings(name.toInt()));
    case Member::Property:
        if (!member.property.isReadable()) throw EScriptError(QStringLiteral("\"%1\" can only be written.").arg(name));
        return toScript(member.property.read(entry.facade));
    case Member::TargetProperty:
        return toScript(member.property.read(entry.target));
    case Member::Event: {
        const QJSValue handler = entry.events.value(name.toLower());
        // An event that was never assigned reads as null.
        return handler.isUndefined() ? QJSValue(QJSValue::NullValue) : handler;
    }
    case Member::Method:
    case Member::None:
        break;
    }
    throw noMember(name);
}

void ScriptBridge::setMember(Entry& entry, const Member& member, const QString& name, const QJSValue& value)
{
    switch (member.kind) {
    case Member::Generic: {
        const QString key = name.toLower();
        // Other generic names fall through to the "doesn't support" error, for example an
        // assignment to ClassName.
        if (key != QLatin1String("componentname") && key != QLatin1String("name"))
            break;
        if (!entry.scriptOwned)
            throw EScriptError(QStringLiteral("The name of a program object cannot be changed."));
        entry.target->setObjectName(value.toString());
        return;
    }
    case Member::Index:
        static_cast<ScriptStrings*>(entry.facade.data())->SetStrings(name.toInt(), value.toString());
        return;
    case Member::Property:
        if (!member.property.isWritable())
            throw EScriptError(QStringLiteral("\"%1\" can only be read.").arg(name), EScriptError::Type);
        // fromScript may itself throw when the value cannot be converted to the property's type.
        if (!member.property.write(entry.facade, fromScript(value, member.property.metaType())))
            throw EScriptError(QStringLiteral("\"%1\" cannot take this value.").arg(name), EScriptError::Type);
        return;
    case Member::TargetProperty:
        if (!member.property.isWritable())
            throw EScriptError(QStringLiteral("\"%1\" can only be read.").arg(name), EScriptError::Type);
        if (!member.property.write(entry.target, fromScript(value, member.property.metaType())))
            throw EScriptError(QStringLiteral("\"%1\" cannot take this value.").arg(name), EScriptError::Type);
        return;
    case Member::Event:
        // Null or undefined are accepted and clear the handler; fireEvent then does nothing.
        if (!value.isNull() && !value.isUndefined() && !value.isCallable() && !value.isString())
            throw EScriptError(QStringLiteral("An event takes a function or the name of one."), EScriptError::Type);
        // Connects only on the first assignment, so repeated assignments never add a second relay.
        // If connecting throws, nothing is stored.
        if (!entry.events.contains(name.toLower()))
            connectEvent(entry, member, name.toLower());
        entry.events.insert(name.toLower(), value);
        return;
    case Member::Method:
        throw EScriptError(QStringLiteral("\"%1\" is a method: it cannot be assigned.").arg(name), EScriptError::Type);
    case Member::None:
        break;
    }
    throw noMember(name);
}

QJSValue ScriptBridge::callMember(Entry& entry, const Member& member, const QString& name, const QJSValueList& arguments)
{
    if (member.kind == Member::Generic && member.method)
        return callGeneric(entry, name, arguments);
    if (member.kind != Member::Method)
        throw noMember(name);
    QMetaMethod method;
    QStringList counts;
    for (const QMetaMethod& m : member.overloads) {
        // The overload whose parameter count matches is chosen, and the last one wins when several
        // match. Given overloads with 1 and 2 parameters and a call with 3, the message reads "it
        // takes 1 or 2, not 3".
        if (m.parameterCount() == arguments.size()) method = m;
        counts << QString::number(m.parameterCount());
    }
    if (!method.isValid())
        throw EScriptError(QStringLiteral("Wrong number of arguments for %1: it takes %2, not %3.")
                               .arg(QString::fromLatin1(member.overloads.first().name()),
                                    counts.join(QStringLiteral(" or ")))
                               .arg(arguments.size()),
                           EScriptError::Type);
    // invoke accepts at most ten arguments. values keeps the converted data alive until the call,
    // and unused slots stay empty QGenericArguments.
    QVariant values[10];
    QGenericArgument generic[10];
    for (int i = 0; i < arguments.size() && i < 10; ++i) {
        values[i] = fromScript(arguments[i], method.parameterMetaType(i));
        generic[i] = QGenericArgument(method.parameterMetaType(i).name(), values[i].data());
    }
    QVariant result;
    QGenericReturnArgument returned;
    // A default-constructed QVariant of the return type provides the storage invoke writes into.
    // For void methods result stays invalid, and toScript turns it into undefined.
    if (method.returnMetaType().id() != QMetaType::Void) {
        result = QVariant(method.returnMetaType());
        returned = QGenericReturnArgument(method.returnMetaType().name(), result.data());
    }
    if (!method.invoke(entry.facade, Qt::DirectConnection, returned, generic[0], generic[1], generic[2], generic[3],
                       generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]))
        throw EScriptError(QStringLiteral("%1 could not be called.").arg(name));
    return toScript(result);
}

QJSValue ScriptBridge::callGeneric(Entry& entry, const QString& name, const QJSValueList& arguments)
{
    // Never null here, because resolve gives Generic only when genericMember found the name.
    const GenericMember* g = genericMember(name);
    if (arguments.size() != g->arguments)
        throw EScriptError(QStringLiteral("Wrong number of arguments for %1: it takes %2, not %3.")
                               .arg(QString::fromLatin1(g->name))
                               .arg(g->arguments)
                               .arg(arguments.size()),
                           EScriptError::Type);
    const QString key = name.toLower();
    if (key == QLatin1String("isclass")) {
        const QString wanted = arguments[0].toString();
        // Script class names and their ancestors are checked first. Then Qt class names are
        // checked on both the facade and the target.
        if (entry.cls && (entry.cls->name.compare(wanted, Qt::CaseInsensitive) == 0
                          || entry.cls->ancestors.contains(wanted, Qt::CaseInsensitive)))
            return true;
        const QByteArray qtName = wanted.toLatin1();
        return entry.facade->inherits(qtName.constData()) || (entry.target && entry.target->inherits(qtName.constData()));
    }
    if (key == QLatin1String("hasmethod")) {
        const Member m = resolve(entry, arguments[0].toString());
        return m.method;
    }
    if (key == QLatin1String("hasproperty")) {
        const Member m = resolve(entry, arguments[0].toString());
        // Index names are excluded, so only named members count as properties.
        return m.kind != Member::None && !m.method && m.kind != Member::Index;
    }
    if (key == QLatin1String("isequalto")) {
        const Entry* other = entryOf(arguments[0]);
        // Compares targets, so two different entries wrapping the same Qt object are equal.
        return other && !other->freed && other->target == entry.target;
    }
    if (key == QLatin1String("free")) {
        if (!entry.scriptOwned)
            throw EScriptError(QStringLiteral("This object belongs to Norvel: a script cannot free it."));
        freeEntry(entry);
        return QJSValue();
    }
    if (key == QLatin1String("components")) {
        const QList<Entry*> components = componentsOf(entry);
        const int i = arguments[0].toInt();
        // With 3 components the message gives "0 to 2". With none, every index fails and the
        // message gives "0 to -1".
        if (i < 0 || i >= components.size())
            throw EScriptError(QStringLiteral("Component index %1 is out of range (0 to %2).").arg(i).arg(components.size() - 1),
                               EScriptError::Range);
        return proxy(*components[i]);
    }
    if (key == QLatin1String("findcomponent")) {
        // Case-insensitive, and the first match in creation order wins.
        for (Entry* c : componentsOf(entry))
            if (c->target->objectName().compare(arguments[0].toString(), Qt::CaseInsensitive) == 0)
                return proxy(*c);
        return QJSValue(QJSValue::NullValue);
    }
    throw noMember(name);
}

QList<ScriptBridge::Entry*> ScriptBridge::componentsOf(const Entry& owner)
{
    QList<Entry*> out;
    // A linear scan in handle order, which is creation order. Freed or deleted objects are left
    // out.
    for (const auto& e : entries_)
        if (e->ownerHandle == owner.handle && !e->freed && e->facade && e->target)
            out.append(e.get());
    return out;
}

void ScriptBridge::freeEntry(Entry& entry)
{
    // Its components go with it, as they would with their owner.
    for (Entry* c : componentsOf(entry))
        freeEntry(*c);
    // Marked before deleting, so any signal fired during the deletion finds the entry freed and is
    // ignored.
    entry.freed = true;
    if (entry.target && entry.target != entry.facade) delete entry.target.data();
    if (entry.facade) delete entry.facade.data();
}

// ---- events -------------------------------------------------------------------------------------------

void ScriptBridge::connectEvent(Entry& entry, const Member& member, const QString& event)
{
    if (!member.signal.isValid() || !member.signalSender)
        throw EScriptError(QStringLiteral("The event \"%1\" is not available here.").arg(event));
    auto* relay = new EventRelay(*this, entry.handle, event, member.signalSender);
    // Looked up by signature so that connect can use the QMetaMethod form, which matches the
    // signal found at run time.
    const QMetaMethod fire = relay->metaObject()->method(relay->metaObject()->indexOfSlot("fire()"));
    QObject::connect(member.signalSender, member.signal, relay, fire);
}

void ScriptBridge::fireEvent(int handle, const QString& event)
{
    // Once an error is pending, later events are ignored until raisePending throws it, so the
    // first error is the one kept.
    if (closing_ || handle < 0 || handle >= int(entries_.size()) || hasPendingError_)
        return;
    Entry& entry = *entries_[handle];
    if (entry.freed)
        return;
    QJSValue handler = entry.events.value(event);
    // A string names a global function, looked up each time the event fires.
    if (handler.isString())
        handler = engine_.globalObject().property(handler.toString());
    if (handler.isNull() || handler.isUndefined())
        return;
    QJSValue result;
    if (!handler.isCallable()) {
        // A handler that is not callable produces an error object and is handled like one that
        // threw.
        result = engine_.newErrorObject(QJSValue::TypeError, QStringLiteral("The handler of %1 is not a function.").arg(event));
    } else {
        ScriptWatchdog::Unpause running(watchdog_);
        // The handler's only argument is the object's own proxy.
        result = handler.call({proxy(entry)});
    }
    if (result.isError()) {
        pendingError_ = result;
        hasPendingError_ = true;
        // Rejecting open dialogs ends their modal loops. Control then returns to the script call
        // that opened them, where guarded raises the error.
        for (const QPointer<QDialog>& d : modals_)
            if (d) d->reject();
    }
}

void ScriptBridge::enterModal(QDialog* dialog)
{
    modals_.append(dialog);
}

void ScriptBridge::leaveModal(QDialog* dialog)
{
    modals_.removeAll(dialog);
}

void ScriptBridge::raisePending()
{
    if (!hasPendingError_)
        return;
    // The flag is cleared before throwing, so the error is raised exactly once.
    hasPendingError_ = false;
    engine_.throwError(pendingError_);
    pendingError_ = QJSValue();
}

template <typename F>
auto ScriptBridge::guarded(F f) -> decltype(f())
{
    using Result = decltype(f());
    try {
        Result r = f();
        // Runs even when f succeeded, so an error from a handler that fired during the call
        // surfaces as this call's exception.
        raisePending();
        return r;
    } catch (const EScriptError& e) {
        throwScriptError(engine_, e);
    } catch (const ENorvelError& e) {
        engine_.throwError(QJSValue::GenericError, e.message());
    } catch (const std::exception& e) {
        engine_.throwError(QJSValue::GenericError, QString::fromLocal8Bit(e.what()));
    }
    // Only reached after an error was thrown into the engine; the script sees the exception and
    // not this value.
    return Result();
}

// ---- values ---------------------------------------------------------------------------------------------

QVariant ScriptBridge::fromScript(const QJSValue& value, QMetaType type) const
{
    switch (type.id()) {
    case QMetaType::QString:
        // Null and undefined become an empty string, not the texts "null" or "undefined".
        return value.isNull() || value.isUndefined() ? QString() : value.toString();
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Double:
        return value.toNumber();
    case QMetaType::QStringList: {
        // A string-list object gives all its strings, an array gives each element as text, and any
        // other value becomes a one-element list, so "a" becomes ["a"].
        if (auto* strings = qobject_cast<ScriptStrings*>(facadeOf(value)))
            return strings->all();
        if (value.isArray()) {
            QStringList list;
            const int n = value.property(QStringLiteral("length")).toInt();
            for (int i = 0; i < n; ++i) list << value.property(quint32(i)).toString();
            return list;
        }
        return QStringList(value.toString());
    }
    default:
        break;
    }
    // A parameter of type QJSValue receives the script value unchanged.
    if (type == QMetaType::fromType<QJSValue>())
        return QVariant::fromValue(value);
    QVariant v = value.toVariant();
    // Any other type goes through QVariant conversion; a failure is a TypeError naming the Qt
    // type.
    if (!v.convert(type))
        throw EScriptError(QStringLiteral("A value of type %1 was expected.").arg(QString::fromLatin1(type.name())),
                           EScriptError::Type);
    return v;
}

QJSValue ScriptBridge::toScript(const QVariant& value) const
{
    // An invalid value, as returned by a void method, becomes undefined.
    if (!value.isValid())
        return QJSValue();
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>();
    return engine_.toScriptValue(value);
}

#include "ScriptBridge.moc"
