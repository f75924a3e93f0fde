/*
 * Keeps each facade's bridge and a guarded pointer to its target. liveTarget turns a destroyed
 * target into a script error.
 */
#include "extensions/script/ScriptFacade.h"

ScriptFacade::ScriptFacade(ScriptBridge& bridge, QObject* target) : bridge_(bridge), target_(target) {}

QString ScriptFacade::text() const
{
    return QStringLiteral("[object]");
}

QObject* ScriptFacade::liveTarget() const
{
    if (!target_)
        throw EScriptError(QStringLiteral("The object behind this script object no longer exists."));
    return target_;
}
