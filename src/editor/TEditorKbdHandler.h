// The editor's keyboard and mouse handler chains that other components hook into.
#pragma once

#include "editor/EditorTypes.h"

#include <QtCore/qnamespace.h>

#include <algorithm>
#include <vector>

class TCustomEditor;

enum TMouseButton : quint8 { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// Handlers are plain functions with a data pointer, so that a component can register a
// static function with itself as data and remove exactly that entry later. Setting the key
// or the character to 0 consumes it: no later handler and not the editor sees it.
using TKeyEventHandler = void (*)(TCustomEditor* sender, quint16& key, TShiftState shift, void* data);
using TKeyPressEventHandler = void (*)(TCustomEditor* sender, char32_t& ch, void* data);
// x and y are in pixels of the editor's client area.
using TMouseEventHandler = void (*)(TCustomEditor* sender, TMouseButton button, TShiftState shift, int x, int y,
                                    void* data);
// pos is the buffer position under the mouse; a handler may choose another cursor shape.
using TMouseCursorEventHandler = void (*)(TCustomEditor* sender, const TBufferCoord& pos, Qt::CursorShape& cursor,
                                          void* data);

// Six chains: key down, key up, key press, mouse down, mouse up and mouse cursor. Each
// calls its handlers from the most recently added back to the first. The key chains stop
// as soon as the key or character is 0; the mouse chains call every handler. A chain that
// is already running ignores a nested call (a handler that makes the editor see another
// key or click does not re-enter it).
//
// A (handler, data) pair is registered at most once, and a null handler is ignored. A
// handler may add or remove handlers while its chain runs: one removed before its turn is
// not called, one added takes part from the next run on.
class TEditorKbdHandler {
public:
    void addKeyDownHandler(TKeyEventHandler handler, void* data = nullptr) { keyDown_.add(handler, data); }
    void removeKeyDownHandler(TKeyEventHandler handler, void* data = nullptr) { keyDown_.remove(handler, data); }
    void addKeyUpHandler(TKeyEventHandler handler, void* data = nullptr) { keyUp_.add(handler, data); }
    void removeKeyUpHandler(TKeyEventHandler handler, void* data = nullptr) { keyUp_.remove(handler, data); }
    void addKeyPressHandler(TKeyPressEventHandler handler, void* data = nullptr) { keyPress_.add(handler, data); }
    void removeKeyPressHandler(TKeyPressEventHandler handler, void* data = nullptr) { keyPress_.remove(handler, data); }
    void addMouseDownHandler(TMouseEventHandler handler, void* data = nullptr) { mouseDown_.add(handler, data); }
    void removeMouseDownHandler(TMouseEventHandler handler, void* data = nullptr) { mouseDown_.remove(handler, data); }
    void addMouseUpHandler(TMouseEventHandler handler, void* data = nullptr) { mouseUp_.add(handler, data); }
    void removeMouseUpHandler(TMouseEventHandler handler, void* data = nullptr) { mouseUp_.remove(handler, data); }
    void addMouseCursorHandler(TMouseCursorEventHandler handler, void* data = nullptr) { mouseCursor_.add(handler, data); }
    void removeMouseCursorHandler(TMouseCursorEventHandler handler, void* data = nullptr)
    {
        mouseCursor_.remove(handler, data);
    }

    void executeKeyDown(TCustomEditor* sender, quint16& key, TShiftState shift);
    void executeKeyUp(TCustomEditor* sender, quint16& key, TShiftState shift);
    void executeKeyPress(TCustomEditor* sender, char32_t& ch);
    void executeMouseDown(TCustomEditor* sender, TMouseButton button, TShiftState shift, int x, int y);
    void executeMouseUp(TCustomEditor* sender, TMouseButton button, TShiftState shift, int x, int y);
    void executeMouseCursor(TCustomEditor* sender, const TBufferCoord& pos, Qt::CursorShape& cursor);

    int keyDownHandlerCount() const { return keyDown_.count(); }
    int keyUpHandlerCount() const { return keyUp_.count(); }
    int keyPressHandlerCount() const { return keyPress_.count(); }
    int mouseDownHandlerCount() const { return mouseDown_.count(); }
    int mouseUpHandlerCount() const { return mouseUp_.count(); }
    int mouseCursorHandlerCount() const { return mouseCursor_.count(); }

private:
    // One chain of (handler, data) entries in the order they were added.
    template <typename Handler>
    class TMethodList {
    public:
        void add(Handler handler, void* data)
        {
            if (handler && !contains({handler, data})) entries_.push_back({handler, data});
        }
        void remove(Handler handler, void* data)
        {
            entries_.erase(std::remove(entries_.begin(), entries_.end(), Entry{handler, data}), entries_.end());
        }
        int count() const { return int(entries_.size()); }

        // Calls call(handler, data) from the newest entry back, until stop() is true
        // before a handler's turn; does nothing when the chain is already running.
        template <typename Call, typename Stop>
        void run(Call call, Stop stop)
        {
            if (running_) return;
            running_ = true;
            struct Reset {
                bool& flag;
                ~Reset() { flag = false; }
            } reset{running_};
            const std::vector<Entry> snapshot = entries_;
            for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
                if (stop()) return;
                if (!contains(*it)) continue;
                call(it->handler, it->data);
            }
        }

    private:
        struct Entry {
            Handler handler;
            void* data;
            friend bool operator==(const Entry&, const Entry&) = default;
        };
        bool contains(const Entry& e) const { return std::find(entries_.begin(), entries_.end(), e) != entries_.end(); }

        std::vector<Entry> entries_;
        bool running_ = false;
    };

    TMethodList<TKeyEventHandler> keyDown_;
    TMethodList<TKeyEventHandler> keyUp_;
    TMethodList<TKeyPressEventHandler> keyPress_;
    TMethodList<TMouseEventHandler> mouseDown_;
    TMethodList<TMouseEventHandler> mouseUp_;
    TMethodList<TMouseCursorEventHandler> mouseCursor_;
};
