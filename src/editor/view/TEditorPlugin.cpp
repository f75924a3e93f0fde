// The base of editor plug-ins: painting after the text and following whole-line changes.
#include "editor/view/TEditorPlugin.h"

#include "editor/view/TEditor.h"

TEditorPlugin::TEditorPlugin(TEditor& owner) : owner_(owner)
{
    owner_.plugins_.append(this);
}

TEditorPlugin::~TEditorPlugin()
{
    if (attached_)
        owner_.plugins_.removeOne(this);
}
