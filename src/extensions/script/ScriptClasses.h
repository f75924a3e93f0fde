// The kinds of objects scripts may create (forms, dialogs, controls, string lists) and the classes of the script objects.
#pragma once

#include "extensions/script/ScriptFacade.h"

#include <QByteArray>
#include <QHash>
#include <QJSValue>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QWidget;

// One kind of object as scripts know it. Creating one makes the Qt object and the facade
// in front of it; the bridge then finds members through the facade, the aliases (the
// scripting name of a Qt property of the object) and the events (the scripting name of a
// Qt signal of the object), the same way for every kind.
struct ScriptClass {
    QString name;             // "TButton"
    QStringList ancestors;    // what IsClass also answers true for
    // The new Qt object and its facade. ownerWidget is the owner's widget (or none): a
    // control is placed on it, a form belongs to its window.
    std::function<std::pair<QObject*, ScriptFacade*>(ScriptBridge& bridge, QWidget* ownerWidget)> create;
    QHash<QString, QByteArray> aliases;   // lower-case scripting name -> Qt property
    QHash<QString, QByteArray> events;    // lower-case scripting name -> Qt signal
};

// Every kind, in the order they are registered: forms, the common dialogs, the
// controls, string lists and the two script object classes.
const std::vector<ScriptClass>& ScriptClasses();
// The kind of a name, compared without case; none for an unknown name.
const ScriptClass* FindScriptClass(const QString& name);

// The global object of a kind ("TButton"): Create(owner) makes a new instance.
class ScriptClassFacade : public ScriptFacade {
    Q_OBJECT
public:
    ScriptClassFacade(ScriptBridge& bridge, const ScriptClass& cls);

    // A new object owned by owner (a script object, Self, or null).
    Q_INVOKABLE QJSValue Create(const QJSValue& owner);

    QString text() const override { return cls_.name; }

private:
    const ScriptClass& cls_;
};
