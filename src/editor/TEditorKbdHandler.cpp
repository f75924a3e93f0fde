// The editor's keyboard and mouse handler chains that other components hook into.
#include "editor/TEditorKbdHandler.h"

namespace {
// Stop test for the mouse chains: it never ends a run early, so every registered handler is
// called.
constexpr auto never = [] { return false; };
} // namespace

void TEditorKbdHandler::executeKeyDown(TCustomEditor* sender, quint16& key, TShiftState shift)
{
    // The stop test reads key through the reference the handlers change, so once one handler sets
    // it to 0, no older handler runs and the caller sees 0.
    keyDown_.run([&](TKeyEventHandler h, void* data) { h(sender, key, shift, data); }, [&] { return key == 0; });
}

void TEditorKbdHandler::executeKeyUp(TCustomEditor* sender, quint16& key, TShiftState shift)
{
    keyUp_.run([&](TKeyEventHandler h, void* data) { h(sender, key, shift, data); }, [&] { return key == 0; });
}

void TEditorKbdHandler::executeKeyPress(TCustomEditor* sender, char32_t& ch)
{
    // Works like the key chains, with the typed character as what a handler consumes by setting it
    // to 0.
    keyPress_.run([&](TKeyPressEventHandler h, void* data) { h(sender, ch, data); }, [&] { return ch == 0; });
}

void TEditorKbdHandler::executeMouseDown(TCustomEditor* sender, TMouseButton button, TShiftState shift, int x, int y)
{
    mouseDown_.run([&](TMouseEventHandler h, void* data) { h(sender, button, shift, x, y, data); }, never);
}

void TEditorKbdHandler::executeMouseUp(TCustomEditor* sender, TMouseButton button, TShiftState shift, int x, int y)
{
    mouseUp_.run([&](TMouseEventHandler h, void* data) { h(sender, button, shift, x, y, data); }, never);
}

void TEditorKbdHandler::executeMouseCursor(TCustomEditor* sender, const TBufferCoord& pos, Qt::CursorShape& cursor)
{
    // Handlers change cursor through the reference and nothing stops the run, so a handler called
    // later, which is an older one, can override an earlier choice.
    mouseCursor_.run([&](TMouseCursorEventHandler h, void* data) { h(sender, pos, cursor, data); }, never);
}
