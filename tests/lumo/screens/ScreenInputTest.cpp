/*
 * Feeds raw window messages to the screen system and checks who gets to see them, and in what
 * order. HookScreen and Button append to one shared log, so a single comparison covers both the
 * receivers and their order. In these tests a screen is pushed and calculate() runs before input
 * is sent. A control on the top screen sees an event before the screen's own hook, and taking it
 * keeps it from that hook.
 */
#include "ScreenFixture.h"
#include "lumo/controls/Control.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/screens/PushScreenEffect.h"
#include "lumo/screens/ScreenControl.h"
#include "platform/window/MessageIds.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::lumo::screen_test
{
namespace
{

using namespace platform::msg;
using Log = std::vector<std::string>;

// Packs a position the way mouse messages carry it: y in the high 16 bits, x in the low 16, so
// point(50, 50) is 50 * 65536 + 50 = 3276850. A negative x would overwrite the bits of y.
int32_t point(int x, int y)
{
    return static_cast<int32_t>(uint32_t(y) << 16 | uint32_t(x));
}

class HookScreen : public BasicScreen
{
public:
    HookScreen(ScreenSystem& system, const std::string& path, Log& log, const std::string& name)
        : BasicScreen(system, path), log_(log), name_(name)
    {
    }

    // The effect is not owned and has to be set before push_screen to take part in the showing.
    void use_show_effect(ScreenEffect* effect) { show_ = effect; }
    ScreenEffect* show_effect() override { return show_; }
    void on_escape() override { log_.push_back(name_ + " escape"); }
    void on_enter_key() override { log_.push_back(name_ + " enter"); }
    void on_select_press() override { log_.push_back(name_ + " press"); }

private:
    Log& log_;
    std::string name_;
    ScreenEffect* show_ = nullptr;
};

// A button over the screen's top-left 100 x 100 that consumes left presses on it and the
// Enter key.
class Button : public Control
{
public:
    Button(Control& parent, Log& log) : Control(&parent, ""), log_(log) { set_dimensions({100, 100}); }

    // Accepts both kinds of event whatever the key or position, so that process_event also logs
    // the ones it leaves alone.
    EventAcceptance accepts_event(const events::Event* event) override
    {
        const bool wanted =
            dynamic_cast<const KeyPressEvent*>(event) || dynamic_cast<const SelectPressEvent*>(event);
        return EventAcceptance{static_cast<uint8_t>(wanted)};
    }
    // Whether the button takes an event does not depend on processor(), so it claims Enter even
    // when something else has already consumed it; the log shows both facts.
    EventProcessing process_event(const events::Event* event) override
    {
        const auto* key = dynamic_cast<const KeyPressEvent*>(event);
        const auto* press = dynamic_cast<const SelectPressEvent*>(event);
        const bool mine = (key && key->key_code() == VK_RETURN) || (press && hit_test(press->position()));
        log_.push_back(std::string("button ") + (event->processor() ? "sees consumed" : "sees free") +
                       (mine ? ", takes it" : ""));
        return EventProcessing{static_cast<uint8_t>(mine)};
    }

private:
    Log& log_;
};

class ScreenInput : public ScreenFixture
{
protected:
    void press_at(int x, int y)
    {
        system.input(WM_MOUSEMOVE, 0, point(x, y));
        system.input(WM_LBUTTONDOWN, MK_LBUTTON, point(x, y));
    }
    void key(int code) { system.input(WM_KEYDOWN, uint32_t(code), 1); }

    Log log;
};

// The 'A' key leaves no entry, as only Escape, Enter and a press have a hook that logs.
TEST_F(ScreenInput, KeysAndPressesNoControlConsumedReachTheTopScreen)
{
    HookScreen screen(system, "root/menu", log, "menu");
    system.push_screen(&screen);
    system.calculate();
    key(VK_ESCAPE);
    key(VK_RETURN);
    key('A');
    press_at(400, 300);
    EXPECT_EQ(log, (Log{"menu escape", "menu enter", "menu press"}));
}

// Escape, and the press at (400, 300) outside the 100 x 100 button, are seen but not taken, so the
// screen's entry follows the button's.
TEST_F(ScreenInput, WhatAControlConsumedDoesNotReachTheScreen)
{
    HookScreen screen(system, "root/menu", log, "menu");
    Button button(screen.control(), log);
    system.push_screen(&screen);
    system.calculate();

    key(VK_RETURN);
    key(VK_ESCAPE);
    press_at(50, 50);
    press_at(400, 300);
    EXPECT_EQ(log, (Log{"button sees free, takes it", "button sees free", "menu escape",
                        "button sees free, takes it", "button sees free", "menu press"}));
}

// Here the order turns round: the dialog's hook runs first, then the covered button sees the same
// event as consumed.
TEST_F(ScreenInput, TheControlsOfACoveredScreenFindEveryEventConsumed)
{
    HookScreen menu(system, "root/menu", log, "menu");
    Button button(menu.control(), log);
    HookScreen dialog(system, "root/dialog", log, "dialog");
    system.push_screen(&menu);
    system.push_modal_screen(&dialog);
    system.calculate();

    key(VK_RETURN);
    press_at(50, 50);
    EXPECT_EQ(log, (Log{"dialog enter", "button sees consumed, takes it", "dialog press",
                        "button sees consumed, takes it"}));
}

TEST_F(ScreenInput, DuringAShowEffectNothingReachesTheScreenUnconsumed)
{
    HookScreen screen(system, "root/menu", log, "menu");
    Button button(screen.control(), log);
    struct Endless : PushScreenEffect
    {
        using PushScreenEffect::PushScreenEffect;
        // Never reports an end, so the effect is still running when the input arrives.
        bool update() override { return true; }
    } effect(screen);
    screen.use_show_effect(&effect);
    system.push_screen(&screen);
    system.calculate();

    key(VK_ESCAPE);
    press_at(50, 50);
    // The button logs whatever reaches process_event, so an empty log means that it was not
    // offered the events even as consumed ones.
    EXPECT_EQ(log, (Log{}));
}

} // namespace
} // namespace tavok::lumo::screen_test
