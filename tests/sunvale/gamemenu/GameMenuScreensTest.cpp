/*
 * Drives the in-game menu, the comics and the medal screen over a running game, mostly through key
 * presses and clicks, and checks which screen is on top afterwards. Pushes and pops take effect in
 * a later step, so the tests step or settle before they look at the stack. The medal tests follow
 * one sequence: the medal falls and lands, its text swings in, and Back appears once nothing
 * moves. Where exact motion matters, a screen is built without being pushed and animated by hand.
 */
#include "../menus/MenuFixture.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/spots/ImageSpot.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "sunvale/gamemenu/ComicsScreen.h"
#include "sunvale/gamemenu/GainMedalScreen.h"
#include "sunvale/gamemenu/GameMenuScreen.h"
#include "sunvale/medals/Medal.h"
#include "sunvale/menus/OptionsScreen.h"
#include "sunvale/session/GameSession.h"
#include "tavok/random/Random.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

// A running game's screen under the modal screens of the in-game menu.
class GameMenuTest : public menu_test::MenuFixture
{
protected:
    GameMenuTest() : below(app.screen_system(), ""), game_below(app.screen_system(), "")
    {
        menu_test::FontShelf::add(resources(), "root/button/normal/font");
        start_player("Ann");
        new_game();
        // Two plain screens lie under the menus, so one pop too many would bring up the lower one
        // and be noticed.
        screens().push_screen(&below);
        screens().push_screen(&game_below);
        step();
    }
    ~GameMenuTest() override
    {
        // The screen system was given plain pointers to the two member screens. They are popped,
        // and a step is run, before the members are destroyed.
        screens().pop_all_screens();
        step();
    }
    template <class S> S& push(std::unique_ptr<S>& holder, std::unique_ptr<S> screen)
    {
        // The test's holder owns the screen and the screen system gets a plain pointer, so the
        // holder is filled before the push. Settling afterwards means the returned screen is ready
        // for input.
        holder = std::move(screen);
        screens().push_modal_screen(holder.get());
        settle();
        return *holder;
    }
    std::shared_ptr<Medal> medal(const std::string& key)
    {
        return find_medal(session->user()->medals(), key);
    }

    lumo::BasicScreen below;
    lumo::BasicScreen game_below;
};

TEST_F(GameMenuTest, EscapeClosesTheMenuLikeItsBackButton)
{
    std::unique_ptr<GameMenuScreen> menu;
    push(menu, std::make_unique<GameMenuScreen>(*session));
    // The test supplies no text for this label, so the button shows its key.
    EXPECT_EQ(menu->button(0).text(), L"root/button/game_menu_back/@label");
    // Both presses come before settle, so the second one arrives while the closing menu is still
    // on the stack.
    key(platform::msg::VK_ESCAPE);
    key(platform::msg::VK_ESCAPE);
    settle();
    EXPECT_EQ(screens().top_screen(), &game_below) << "a second Escape before the pop pops nothing more";
    EXPECT_FALSE(session->quit_to_menu());
}

TEST_F(GameMenuTest, OptionsOpenOverTheMenuAndGoWhenItIsOnTopAgain)
{
    std::unique_ptr<GameMenuScreen> menu;
    push(menu, std::make_unique<GameMenuScreen>(*session));
    menu->on_options();
    settle();
    ASSERT_NE(menu->options_screen(), nullptr);
    EXPECT_EQ(screens().top_screen(), menu->options_screen());
    key(platform::msg::VK_ESCAPE);
    settle();
    EXPECT_EQ(screens().top_screen(), menu.get());
    // The menu lets go of its options screen once it is on top again, so the pointer taken from
    // options_screen must not be kept past that point.
    EXPECT_EQ(menu->options_screen(), nullptr);
}

TEST_F(GameMenuTest, ExitAsksTheGameScreensToCloseAndOpensNothingMore)
{
    std::unique_ptr<GameMenuScreen> menu;
    push(menu, std::make_unique<GameMenuScreen>(*session));
    menu->on_exit();
    menu->on_save(); // a click that came after the exit in the same frame
    settle();
    // Exit raises the session's flag and closes the menu. The game screen itself stays on the
    // stack here, since closing it is left to whoever reads the flag.
    EXPECT_TRUE(session->quit_to_menu());
    EXPECT_EQ(menu->save_screen(), nullptr);
    EXPECT_EQ(screens().top_screen(), &game_below);
}

TEST_F(GameMenuTest, ComicsShowTheirTextOrItsKeyAndCloseOnTheirWaysOut)
{
    // In the OK row the key is 0 and unused, as the button flag selects the direct call to close.
    const struct
    {
        const char* what;
        int key;
        bool button;
    } ways[] = {{"Escape", platform::msg::VK_ESCAPE, false},
                {"Enter", platform::msg::VK_RETURN, false},
                {"OK", 0, true}};
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.what);
        std::unique_ptr<ComicsScreen> comic;
        push(comic, std::make_unique<ComicsScreen>(*session, "first_comics"));
        EXPECT_EQ(comic->description(), L"root/first_comics/@description");
        if (way.button)
            comic->close(); // what its OK button runs
        else
            key(way.key);
        settle();
        EXPECT_EQ(screens().top_screen(), &game_below);
    }
}

TEST_F(GameMenuTest, TheMedalStartsAboveTheTopWithItsTextAQuarterScreenOutside)
{
    // The side the text comes from depends on the random seed, so several seeds are tried and the
    // expected position follows from_right.
    for (unsigned seed = 0; seed < 4; ++seed)
    {
        tavok::srand(seed);
        std::unique_ptr<GainMedalScreen> screen;
        push(screen, std::make_unique<GainMedalScreen>(*session, medal("bug_kill")));
        SCOPED_TRACE(screen->from_right() ? "from the right" : "from the left");
        // A freshly built one: the settle above already animated the pushed one.
        GainMedalScreen fresh(*session, medal("bug_kill"));
        EXPECT_EQ(fresh.medal_image().dimensions(), math::Dimensions2<int>(0, 0)) << "no picture in the test";
        const math::Dimensions2<int> size = fresh.control_size();
        // A picture of no size has no half width to subtract, so its left edge is the middle of
        // the screen, and its top is at 0.
        EXPECT_EQ(fresh.medal_image().position(), math::Point2<int>(size.width() / 2, 0));
        const int text_width = fresh.medal_text().spot().dimensions().width();
        // The text's centre lies a quarter width outside. With a width of 800 it is 1000 from the
        // right, and from the left -200 + 0.5, which the cast cuts to -199. The comparison is
        // exact, so the rounding has to match the screen's own.
        const int centre = static_cast<int>(size.width() / 2.0 * (fresh.from_right() ? 2.5 : -0.5) + 0.5);
        EXPECT_EQ(fresh.medal_text().spot().position(),
                  math::Point2<int>(centre - text_width / 2,
                                    size.height() / 2 + static_cast<int>(size.height() * 0.2 + 0.5)));
        EXPECT_FALSE(fresh.back_button().is_visible()) << "Back waits for the text to stand still";
        // The key goes to the pushed screen; the fresh one was never on the stack.
        key(platform::msg::VK_ESCAPE);
        settle();
        EXPECT_EQ(screens().top_screen(), &game_below) << "Escape closes it while it falls";
    }
}

// Escape or Enter end the medal at once, also while it falls or its text swings; its Back button
// shows, and answers, only once the text stands still.
TEST_F(GameMenuTest, EscapeOrEnterEndTheMedalWhileItMovesAndBackOnceItStandsStill)
{
    // Back needs a picture and a place here, because one of the rows clicks at its middle.
    put("root/screens/gain_medal_screen/back", "back_image", "button");
    put("root/screens/gain_medal_screen/back", "position", "340; 500");
    enum class Moment
    {
        falling,
        swinging,
        still
    };
    const struct
    {
        const char* what;
        Moment moment;
        int key; // 0: a click where the Back button stands
        bool closes;
    } ways[] = {{"Escape while it falls", Moment::falling, platform::msg::VK_ESCAPE, true},
                {"Enter while its text swings", Moment::swinging, platform::msg::VK_RETURN, true},
                {"a click on the hidden Back while the text swings", Moment::swinging, 0, false},
                {"Back once the text stands still", Moment::still, 0, true}};
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.what);
        // The fixture's push is not used because it settles, which would carry the medal past the
        // moment to be tested.
        std::unique_ptr<GainMedalScreen> screen =
            std::make_unique<GainMedalScreen>(*session, medal("bug_kill"));
        screens().push_modal_screen(screen.get());
        step(); // the push
        // Past the fade-in, which takes no press.
        for (int i = 0; i < 200 && !screen->control().is_visible(); ++i)
            step();
        // Falling rows skip this loop and the other two wait for the landing. The step limits keep
        // a stuck animation from hanging the test, and the asserts below then report the moment
        // that was not reached.
        for (int i = 0; i < 2000 && way.moment != Moment::falling && !screen->medal_landed(); ++i)
            step();
        for (int i = 0; i < 4000 && way.moment == Moment::still && screen->in_motion(); ++i)
        {
            step();
            // Checked on each step, so Back may appear neither early nor late.
            EXPECT_EQ(screen->back_button().is_visible(), !screen->in_motion());
        }
        step();
        ASSERT_EQ(screens().top_screen(), screen.get());
        ASSERT_EQ(screen->medal_landed(), way.moment != Moment::falling);
        ASSERT_EQ(screen->in_motion(), way.moment != Moment::still);
        EXPECT_EQ(screen->back_button().is_visible(), way.moment == Moment::still);
        if (way.key)
            key(way.key);
        else
        {
            // The click goes to the middle of the button's place even when it is hidden; that row
            // expects the screen to stay.
            const lumo::StringButton& back = screen->back_button();
            const math::Point2<int> at = back.absolute_position();
            click(at.x() + back.dimensions().width() / 2, at.y() + back.dimensions().height() / 2);
        }
        step();
        step();
        EXPECT_EQ(screens().top_screen() == &game_below, way.closes);
        // The row that does not close leaves its screen on the stack. It is popped here, before
        // the end of the loop body destroys the screen and before the next row pushes its own.
        if (screens().top_screen() == screen.get())
        {
            screens().pop_screen();
            step();
        }
    }
}

TEST_F(GameMenuTest, TheMedalLandsBouncingThenItsTextSwingsInAndBackShows)
{
    GainMedalScreen screen(*session, medal("bug_kill"));
    // Positions grow downwards, so the lowest point is the largest value. The medal rests at about
    // 1.2 half screen heights and may sink past that while bouncing, but must stay above 1.3.
    float lowest = 0;
    int steps = 0;
    while (!screen.medal_landed() && steps < 2000)
    {
        screen.animate(0.02f);
        lowest = std::max(lowest, screen.medal_pos());
        ++steps;
    }
    ASSERT_TRUE(screen.medal_landed());
    EXPECT_GE(lowest, 1.2f);
    EXPECT_LT(lowest, 1.3f);
    EXPECT_TRUE(screen.in_motion()) << "the text has not swung in yet";
    // The step counter runs on from the first loop, so 4000 bounds both phases together.
    while (screen.in_motion() && steps < 4000)
    {
        EXPECT_FALSE(screen.back_button().is_visible());
        screen.animate(0.02f);
        ++steps;
    }
    ASSERT_FALSE(screen.in_motion());
    EXPECT_TRUE(screen.back_button().is_visible()) << "Back shows as the text stands still";
    // The end position is compared exactly: the swing must finish on 1 and not merely come near
    // it.
    EXPECT_EQ(screen.text_pos(), 1.0f);
    const math::Dimensions2<int> size = screen.control_size();
    // With a height of 600 this is 300 * 1.2 = 360, give or take 8 pixels.
    EXPECT_NEAR(screen.medal_image().position().y(), size.height() / 2 * 1.2, 8)
        << "no picture: its bottom is its top";
    const int text_width = screen.medal_text().spot().dimensions().width();
    EXPECT_EQ(screen.medal_text().spot().position().x(), size.width() / 2 - text_width / 2);
}

} // namespace
} // namespace tavok::sunvale
