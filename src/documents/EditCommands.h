// The Edit menu's commands and the per-document switches of the View and Edit menus.
#pragma once

class TEditForm;
class TFrameForm;

class EditCommands {
public:
    explicit EditCommands(TFrameForm& frame);

    // Check marks and the word-wrap action's own enabling rule.
    void updateChecks(TEditForm* document);

private:
    TFrameForm& frame_;
};
