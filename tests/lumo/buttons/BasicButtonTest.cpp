/*
 * Drives a BasicButton with synthetic cursor events and direct calls, and checks its state number,
 * sounds, click and hover callbacks, tooltip, hit mask and cursor. Rig ties a button to recorders:
 * its Pointer sends the events, the callbacks write into the Rig, and the tests compare what was
 * collected. The table tests keep one Rig through all their rows, so the order of the rows
 * matters. The cursor tests also need a TestApp, which their fixture builds before the Rig and
 * which outlives it.
 */
#include "lumo/buttons/BasicButton.h"

#include "ButtonEvents.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/events/KeyPressEvent.h"
#include "zest/app/AppTestSupport.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
namespace
{

// A 50 x 20 button at (10, 10) recording its sounds, clicks and hover calls.
struct Rig
{
    // Held by pointer so that a test can destroy the button midway. The callbacks set below
    // capture this, so a Rig has to stay where it was built.
    std::unique_ptr<BasicButton> button = std::make_unique<BasicButton>();
    std::vector<std::string> sounds;
    int clicks = 0;
    std::vector<bool> hovers;
    Pointer pointer;

    Rig()
    {
        button->set_position({10, 10});
        button->set_dimensions({50, 20});
        // The button puts the name of the transition in place of %state%, so hovering asks for
        // s/activated.
        button->set_sound_path("s/%state%");
        button->set_sound_player([this](const std::string& path) { sounds.push_back(path); });
        button->set_on_click([this] { ++clicks; });
        button->set_on_hover([this](bool on) { hovers.push_back(on); });
    }
    // Empties the list as it reads it, so each step is compared with its own sounds only.
    std::vector<std::string> take_sounds() { return std::exchange(sounds, {}); }
};

TEST(BasicButton, StateTableWithSoundsAndClicks)
{
    Rig rig;
    BasicButton& b = *rig.button;
    struct Step
    {
        const char* name;
        bool (*act)(Rig&);
        bool processed;
        // 1 is expected while hovered, 2 while selected and 3 while disabled. Selection wins over
        // hover, so leaving a pressed button keeps 2.
        int state;
        std::vector<std::string> sounds;
        // A running total, not the count of this step: a release inside adds one, a release
        // outside none, and selecting by code adds one at once.
        int clicks;
    };
    const Step steps[] = {
        {"hover", [](Rig& r) { return r.pointer.move(*r.button, 20, 20); }, true, 1, {"s/activated"}, 0},
        {"hover again", [](Rig& r) { return r.pointer.move(*r.button, 21, 20); }, true, 1, {}, 0},
        {"press", [](Rig& r) { return r.pointer.press(*r.button, 20, 20); }, true, 2, {"s/selected"}, 0},
        {"leave", [](Rig& r) { return r.pointer.move(*r.button, 100, 100); }, false, 2, {"s/deactivated"}, 0},
        {"come back", [](Rig& r) { return r.pointer.move(*r.button, 20, 20); }, true, 2, {"s/activated"}, 0},
        {"release",
         [](Rig& r) { return r.pointer.release(*r.button, 20, 20); },
         true,
         1,
         {"s/deselected"},
         1},
        {"press again",
         [](Rig& r) { return r.pointer.press(*r.button, 20, 20); },
         true,
         2,
         {"s/selected"},
         1},
        {"release outside",
         [](Rig& r) { return r.pointer.release(*r.button, 200, 200); },
         true,
         1,
         {"s/deselected"},
         1},
        {"release unpressed", [](Rig& r) { return r.pointer.release(*r.button, 20, 20); }, false, 1, {}, 1},
        {"press outside", [](Rig& r) { return r.pointer.press(*r.button, 5, 5); }, false, 1, {}, 1},
        {"taken press",
         [](Rig& r) { return r.pointer.press(*r.button, 20, 20, r.button.get()); },
         false,
         1,
         {},
         1},
        {"disable",
         [](Rig& r)
         {
             // No event is sent here, so the returned false only fills the processed column.
             r.button->disable();
             return false;
         },
         false,
         3,
         {},
         1},
        {"enable",
         [](Rig& r)
         {
             r.button->set_enabled(true);
             return false;
         },
         false,
         1,
         {},
         1},
        {"select by code",
         [](Rig& r)
         {
             r.button->set_selected(true);
             return false;
         },
         false,
         2,
         {"s/selected"},
         2},
        {"select twice",
         [](Rig& r)
         {
             r.button->set_selected(true);
             return false;
         },
         false,
         2,
         {},
         2},
        {"deselect",
         [](Rig& r)
         {
             r.button->deselect();
             return false;
         },
         false,
         1,
         {"s/deselected"},
         2},
    };
    for (const Step& step : steps)
    {
        EXPECT_EQ(step.act(rig), step.processed) << step.name;
        EXPECT_EQ(b.state(), step.state) << step.name;
        EXPECT_EQ(rig.take_sounds(), step.sounds) << step.name;
        EXPECT_EQ(rig.clicks, step.clicks) << step.name;
    }
    // Only hover, leave and come back report; the repeated move, the release outside and disabling
    // add no entry.
    EXPECT_EQ(rig.hovers, (std::vector<bool>{true, false, true}));
}

TEST(BasicButton, AcceptsCursorEventsOnlyAndShowsItsTooltipWhileHovered)
{
    Rig rig;
    Input input;
    const PositionEvent move(&input, {0, 0});
    const KeyPressEvent key(&input, 65, false);
    EXPECT_TRUE(rig.button->accepts_event(&move));
    EXPECT_FALSE(rig.button->accepts_event(&key));
    auto tip = std::make_shared<Tooltip>();
    rig.button->set_tooltip(tip);
    EXPECT_EQ(rig.button->tooltip(), nullptr);
    rig.pointer.move(*rig.button, 20, 20);
    EXPECT_EQ(rig.button->tooltip(), tip);
}

TEST(BasicButton, AnotherControlTakingTheMoveDeactivates)
{
    Rig rig;
    BasicButton other;
    rig.pointer.move(*rig.button, 20, 20);
    EXPECT_TRUE(rig.button->is_active());
    // The same point as before, still inside the button: the other processor alone makes it
    // inactive.
    EXPECT_FALSE(rig.pointer.move(*rig.button, 20, 20, &other));
    EXPECT_FALSE(rig.button->is_active());
}

TEST(BasicButton, TheInputMaskDecidesHits)
{
    Rig rig;
    // Left half transparent; the mask is narrower than the button.
    auto mask = std::make_shared<Zest::MemoryImage>();
    // Alpha decides, not colour: white with alpha 0 misses and black with alpha 1 hits.
    mask->Create(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            mask->GetBits()[y * 40 + x] = x < 20 ? 0x00FFFFFFu : 0x01000000u;
    rig.button->set_input_mask(mask);
    // The button starts at x = 10, so x = 29 reads mask column 19 (transparent) and x = 30 reads
    // column 20. x = 50 maps to column 40, past the mask, and misses although the button itself
    // reaches to 59.
    const struct
    {
        int x;
        bool hit;
    } cases[] = {{15, false}, {29, false}, {30, true}, {49, true}, {50, false}, {59, false}};
    for (const auto& c : cases)
        EXPECT_EQ(rig.button->hit_test({c.x, 15}), c.hit) << c.x;
    EXPECT_FALSE(rig.pointer.press(*rig.button, 15, 15));
    EXPECT_FALSE(rig.button->is_selected());
    EXPECT_TRUE(rig.take_sounds().empty());
}

TEST(BasicButton, AClickCallbackMayDestroyItsButton)
{
    for (const bool by_code : {false, true})
    {
        Rig rig;
        // The reset runs while the button is still inside set_selected or process_event, so
        // neither may touch its members once the callback has been called. The release must still
        // answer true.
        rig.button->set_on_click([&rig] { rig.button.reset(); });
        if (by_code)
            rig.button->set_selected(true);
        else
        {
            rig.pointer.press(*rig.button, 20, 20);
            EXPECT_TRUE(rig.pointer.release(*rig.button, 20, 20));
        }
        EXPECT_EQ(rig.button, nullptr);
    }
}

class BasicButtonCursor : public app_test::AppFixture
{
protected:
    BasicButtonCursor() : app(app_test::FreshFolder("buttons")) {}
    app_test::TestApp app;
};

TEST_F(BasicButtonCursor, AManagedButtonSwitchesTheHandAndGivesItBack)
{
    Rig rig;
    BasicButton other;
    rig.button->manage_hand_cursor();
    // Cursor 1 is expected while the pointer is over the visible, enabled button, otherwise 0.
    // Hiding, disabling or destroying the button resets it without a further move. The rows
    // between them bring it back to 1, so that each reset can be seen.
    const struct
    {
        const char* name;
        void (*act)(Rig&, BasicButton&);
        int cursor;
    } steps[] = {
        {"over", [](Rig& r, BasicButton&) { r.pointer.move(*r.button, 20, 20); }, 1},
        {"away", [](Rig& r, BasicButton&) { r.pointer.move(*r.button, 100, 20); }, 0},
        {"over again", [](Rig& r, BasicButton&) { r.pointer.move(*r.button, 20, 20); }, 1},
        {"taken", [](Rig& r, BasicButton& o) { r.pointer.move(*r.button, 20, 20, &o); }, 0},
        {"over once more", [](Rig& r, BasicButton&) { r.pointer.move(*r.button, 20, 20); }, 1},
        {"hidden", [](Rig& r, BasicButton&) { r.button->hide(); }, 0},
        {"shown and over",
         [](Rig& r, BasicButton&)
         {
             r.button->set_visible(true);
             r.pointer.move(*r.button, 20, 20);
         },
         1},
        {"disabled", [](Rig& r, BasicButton&) { r.button->disable(); }, 0},
        {"enabled and over",
         [](Rig& r, BasicButton&)
         {
             r.button->set_enabled(true);
             r.pointer.move(*r.button, 20, 20);
         },
         1},
        {"destroyed", [](Rig& r, BasicButton&) { r.button.reset(); }, 0},
    };
    for (const auto& step : steps)
    {
        step.act(rig, other);
        EXPECT_EQ(app.GetCursor(), step.cursor) << step.name;
    }
}

TEST_F(BasicButtonCursor, AnUnmanagedButtonLeavesTheCursorToTheWidget)
{
    Rig rig;
    // manage_hand_cursor has not been called, so the same hover leaves the cursor at 0.
    rig.pointer.move(*rig.button, 20, 20);
    EXPECT_EQ(app.GetCursor(), 0);
}

} // namespace
} // namespace tavok::lumo
