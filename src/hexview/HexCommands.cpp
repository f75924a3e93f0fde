/*
 * Builds the hidden hex window as the frame's child, with the frame's dialogs and two action
 * icons, and routes actHEX to ShowHexViewer.
 */
#include "hexview/HexCommands.h"

#include "hexview/HexView.h"
#include "hexview/THexForm.h"
#include "shell/TFrameForm.h"

#include <QAction>

HexCommands::HexCommands(TFrameForm& frame) : frame_(frame)
{
    TActionList& a = frame_.actions();
    form_ = new THexForm(frame_.dialogs(), a["actFileOpen"]->icon(), a["actSave"]->icon(), &frame_);
    a.handle("actHEX", [this] { ShowHexViewer(); });
}

void HexCommands::ShowHexViewer()
{
    form_->show();
    form_->raise();
    form_->activateWindow();
    form_->view().setFocus();
}

bool HexCommands::mayClose()
{
    // A hidden window with unsaved bytes is shown first, so the user sees what the question is
    // about.
    if (form_->view().model().isModified() && form_->isHidden())
        ShowHexViewer();
    return form_->mayDiscardChanges();
}
