// The keyboard and mouse handler chains: order, stopping, nesting and changes while running.
#include "editor/TEditorKbdHandler.h"
#include "editor/VirtualKeys.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One registered handler: its data pointer names it in the log and says what it does.
struct Probe {
    std::string name;
    std::vector<std::string>* log;
    quint16 setKeyTo = 0xFFFF; // 0xFFFF: leave the key alone
    char32_t setCharTo = 0xFFFFFFFF;
    TEditorKbdHandler* reenter = nullptr; // runs the key-down chain again from inside
    TEditorKbdHandler* removeOther = nullptr;
    Probe* victim = nullptr;
    bool throws = false;
    int innerCalls = 0;
};

void onKey(TCustomEditor*, quint16& key, TShiftState, void* data)
{
    auto* p = static_cast<Probe*>(data);
    p->log->push_back(p->name + ":" + std::to_string(key));
    if (p->throws) throw std::runtime_error("handler failed");
    if (p->reenter) {
        quint16 inner = VkA;
        p->reenter->executeKeyDown(nullptr, inner, 0);
        char32_t ch = U'a';
        p->reenter->executeKeyPress(nullptr, ch);
    }
    if (p->removeOther) p->removeOther->removeKeyDownHandler(onKey, p->victim);
    if (p->setKeyTo != 0xFFFF) key = p->setKeyTo;
}

void onChar(TCustomEditor*, char32_t& ch, void* data)
{
    auto* p = static_cast<Probe*>(data);
    p->log->push_back(p->name + ":" + std::to_string(ch));
    if (p->setCharTo != 0xFFFFFFFF) ch = p->setCharTo;
}

void onMouse(TCustomEditor*, TMouseButton button, TShiftState shift, int x, int y, void* data)
{
    auto* p = static_cast<Probe*>(data);
    p->log->push_back(p->name + ":" + std::to_string(button) + "," + std::to_string(shift) + "," +
                      std::to_string(x) + "," + std::to_string(y));
}

void onCursor(TCustomEditor*, const TBufferCoord& pos, Qt::CursorShape& cursor, void* data)
{
    auto* p = static_cast<Probe*>(data);
    p->log->push_back(p->name + ":" + std::to_string(pos.LineNumber) + "," + std::to_string(int(cursor)));
    cursor = Qt::IBeamCursor;
}

class KbdHandler : public ::testing::Test {
protected:
    std::vector<std::string> log;
    Probe a{"a", &log}, b{"b", &log}, c{"c", &log};
    TEditorKbdHandler handler;
};

using Log = std::vector<std::string>;

TEST_F(KbdHandler, KeyChainsRunNewestFirstAndStopWhenConsumed)
{
    handler.addKeyDownHandler(onKey, &a);
    handler.addKeyDownHandler(onKey, &b);
    handler.addKeyDownHandler(onKey, &c);
    c.setKeyTo = VkB; // a changed key is what the next handler sees
    quint16 key = VkA;
    handler.executeKeyDown(nullptr, key, 0);
    EXPECT_EQ(log, (Log{"c:65", "b:66", "a:66"}));
    EXPECT_EQ(key, VkB);

    log.clear();
    b.setKeyTo = 0;
    key = VkA;
    handler.executeKeyDown(nullptr, key, 0);
    EXPECT_EQ(log, (Log{"c:65", "b:66"}));
    EXPECT_EQ(key, 0);

    // Key up is a chain of its own with the same rules.
    log.clear();
    handler.addKeyUpHandler(onKey, &a);
    key = VkC;
    handler.executeKeyUp(nullptr, key, 0);
    EXPECT_EQ(log, (Log{"a:67"}));

    // A key that arrives consumed reaches nobody.
    log.clear();
    key = 0;
    handler.executeKeyDown(nullptr, key, 0);
    EXPECT_TRUE(log.empty());
}

TEST_F(KbdHandler, KeyPressChainStopsWhenTheCharacterIsConsumed)
{
    handler.addKeyPressHandler(onChar, &a);
    handler.addKeyPressHandler(onChar, &b);
    handler.addKeyPressHandler(onChar, &c);
    b.setCharTo = 0;
    char32_t ch = U'x';
    handler.executeKeyPress(nullptr, ch);
    EXPECT_EQ(log, (Log{"c:120", "b:120"}));
    EXPECT_EQ(ch, 0u);
}

TEST_F(KbdHandler, MouseChainsCallEveryHandler)
{
    handler.addMouseDownHandler(onMouse, &a);
    handler.addMouseDownHandler(onMouse, &b);
    handler.addMouseUpHandler(onMouse, &c);
    handler.executeMouseDown(nullptr, mbRight, ssShift | ssRight, 10, 20);
    handler.executeMouseUp(nullptr, mbLeft, ssLeft, 3, 4);
    EXPECT_EQ(log, (Log{"b:1,17,10,20", "a:1,17,10,20", "c:0,8,3,4"}));

    log.clear();
    handler.addMouseCursorHandler(onCursor, &a);
    handler.addMouseCursorHandler(onCursor, &b);
    Qt::CursorShape cursor = Qt::ArrowCursor;
    handler.executeMouseCursor(nullptr, TBufferCoord{4, 7}, cursor);
    EXPECT_EQ(log, (Log{"b:7,0", "a:7,4"})) << "the second handler sees the first one's cursor";
    EXPECT_EQ(cursor, Qt::IBeamCursor);
}

TEST_F(KbdHandler, RegistrationIsByHandlerAndData)
{
    handler.addKeyDownHandler(onKey, &a);
    handler.addKeyDownHandler(onKey, &a); // the same pair again
    handler.addKeyDownHandler(nullptr, &b);
    handler.addKeyDownHandler(onKey, &b);
    EXPECT_EQ(handler.keyDownHandlerCount(), 2);
    EXPECT_EQ(handler.keyUpHandlerCount(), 0);

    handler.removeKeyDownHandler(onKey, &c); // never added
    handler.removeKeyUpHandler(onKey, &a); // wrong chain
    EXPECT_EQ(handler.keyDownHandlerCount(), 2);
    handler.removeKeyDownHandler(onKey, &a);
    quint16 key = VkA;
    handler.executeKeyDown(nullptr, key, 0);
    EXPECT_EQ(log, (Log{"b:65"}));
}

TEST_F(KbdHandler, NestedCallOfARunningChainIsIgnored)
{
    Probe charProbe{"ch", &log};
    handler.addKeyPressHandler(onChar, &charProbe);
    handler.addKeyDownHandler(onKey, &a);
    b.reenter = &handler;
    handler.addKeyDownHandler(onKey, &b);
    quint16 key = VkC;
    handler.executeKeyDown(nullptr, key, 0);
    // The inner key-down is ignored; another chain may run meanwhile.
    EXPECT_EQ(log, (Log{"b:67", "ch:97", "a:67"}));

    // The chain runs again once the outer call has finished, also after a handler threw.
    log.clear();
    b.reenter = nullptr;
    b.throws = true;
    EXPECT_THROW(handler.executeKeyDown(nullptr, key, 0), std::runtime_error);
    b.throws = false;
    log.clear();
    handler.executeKeyDown(nullptr, key, 0);
    EXPECT_EQ(log, (Log{"b:67", "a:67"}));
}

TEST_F(KbdHandler, HandlersMayChangeTheChainWhileItRuns)
{
    handler.addKeyDownHandler(onKey, &a);
    handler.addKeyDownHandler(onKey, &b);
    handler.addKeyDownHandler(onKey, &c);
    c.removeOther = &handler;
    c.victim = &b; // removed before its turn: not called
    quint16 key = VkA;
    handler.executeKeyDown(nullptr, key, 0);
    EXPECT_EQ(log, (Log{"c:65", "a:65"}));
    EXPECT_EQ(handler.keyDownHandlerCount(), 2);

    // A handler removing itself does not disturb the rest.
    log.clear();
    c.victim = &c;
    handler.executeKeyDown(nullptr, key, 0);
    EXPECT_EQ(log, (Log{"c:65", "a:65"}));
    EXPECT_EQ(handler.keyDownHandlerCount(), 1);
}

} // namespace
