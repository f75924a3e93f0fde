// The base of the objects scripts see: a facade with the scripting names in front of a program or Qt object.
#pragma once

#include "core/NorvelError.h"

#include <QObject>
#include <QPointer>

class ScriptBridge;

// An error a script caused (a bad argument, a freed object, a read-only document): the
// bridge hands it to the script as a JavaScript error of the given kind, which the
// script may catch; uncaught it ends the run with its message.
class EScriptError : public ENorvelError {
public:
    enum Kind { Generic, Type, Range };
    explicit EScriptError(QString message, Kind kind = Generic) : ENorvelError(std::move(message)), kind_(kind) {}
    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

// What a script reaches of an object: the Q_PROPERTYs and Q_INVOKABLE methods declared
// by the facade's classes (below QObject), under the names scripts use. A facade works on
// its target, the object behind it (a widget, a document), which may be gone: target()
// is then null and using the facade is a script error.
class ScriptFacade : public QObject {
    Q_OBJECT
public:
    ScriptFacade(ScriptBridge& bridge, QObject* target);

    ScriptBridge& bridge() const { return bridge_; }
    QObject* target() const { return target_; }

    // The text a script gets when it turns the object into a string.
    virtual QString text() const;

protected:
    // The target, or EScriptError when it is gone.
    QObject* liveTarget() const;

private:
    ScriptBridge& bridge_;
    QPointer<QObject> target_;
};
