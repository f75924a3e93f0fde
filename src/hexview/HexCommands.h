// "HEX viewer": the frame's side of the hex viewer window.
#pragma once

class TFrameForm;
class THexForm;

class HexCommands {
public:
    // Creates the window, hidden, and handles actHEX.
    explicit HexCommands(TFrameForm& frame);

    THexForm& form() { return *form_; }
    // Shows the window and brings it to the front.
    void ShowHexViewer();
    // When the program is about to end: unsaved bytes are saved or dropped by the
    // user's answer; false when the answer was Cancel.
    bool mayClose();

private:
    TFrameForm& frame_;
    THexForm* form_;   // a child window of the frame
};
