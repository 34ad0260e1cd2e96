// The once-only hints: queues shown per profile through the tutorial screen, its darkening with a
// lit hole, and the placing of balloons inside the application area.
#include "sunvale/hints/TutorialScreen.h"

#include "../../tavok/log/LogTestSupport.h"
#include "HintsFixture.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/screens/ScreenSystem.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/PlaceBalloon.h"

#include <gtest/gtest.h>
#include <string>

namespace tavok::sunvale::farmscreens_test
{
namespace
{

TEST(PlaceBalloon, ABalloonLiesUpLeftOfItsPointAndTurnsOrMovesToStayInside)
{
    struct Case
    {
        int x, y;
        bool flipped_h, flipped_v;
        math::Point2<int> at;
    };
    const Case cases[] = {
        {400, 300, false, false, {220, 200}}, // up and left, tail 20 pixels from the right edge
        {100, 50, true, true, {80, 50}},      // off the top-left corner: turned both ways
        {100, 300, true, false, {80, 200}},   // off the left edge only
        {500, 50, false, true, {320, 50}},    // off the top only
        // Past the right edge it is pushed back; its top, which would be at -20, turns down.
        {790, 80, false, true, {600, 80}},
        {400, 700, false, false, {220, 500}}, // below the area: pushed up
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        lumo::Tooltip balloon;
        balloon.set_dimensions({200, 100});
        place_balloon(balloon, c.x, c.y, 20);
        EXPECT_EQ(balloon.position(), c.at);
        EXPECT_EQ(balloon.is_flipped_horizontally(), c.flipped_h);
        EXPECT_EQ(balloon.is_flipped_vertically(), c.flipped_v);
    }
}

TEST(PlaceBalloon, AMirroredBalloonKeepsItsSideButStaysInside)
{
    lumo::Tooltip balloon;
    balloon.set_dimensions({200, 100});
    balloon.flip_horizontal();
    place_balloon(balloon, 300, 300, 20);
    EXPECT_EQ(balloon.position(), math::Point2<int>(280, 200)) << "right of the point";
    place_balloon(balloon, 700, 30, 20);
    EXPECT_EQ(balloon.position(), math::Point2<int>(600, 0));
}

class TutorialHintsShow : public HintsFixture
{
protected:
    TutorialHintsShow()
    {
        put("root/tutorial/hole", "unfade_img_path", hole_picture());
        put("root/tutorial/hole", "unfade_img_pos", "10; 20");
        put("root/tutorial/hole", "fader_alpha", "1");
        put("root/tutorial/hole", "baloon_pos", "10; -20");
    }

    // A 4 x 2 picture: opaque on the left half, half lit on the right.
    std::string hole_picture()
    {
        std::vector<uint32_t> pixels(8);
        for (int i = 0; i < 8; ++i)
            pixels[i] = (i % 4 < 2 ? 0xFFu : 0x80u) << 24 | 0xFFFFFF;
        return picture("hole", 4, 2, pixels);
    }

    User& user() { return *session->user(); }
};

TEST_F(TutorialHintsShow, SeenHintsAreDroppedAndTheNextOneIsShownOnce)
{
    TutorialHints& hints = game->hints();
    user().mark_tutorial_shown("seen");
    hints.queue("farm_location_1", "seen");
    hints.queue("farm_location_1", "fresh");
    hints.queue("shop_location_1", "fresh");

    EXPECT_FALSE(hints.show_next(session.get(), "global_map")) << "a key without a queue";
    EXPECT_TRUE(hints.show_next(session.get(), "farm_location_1"));
    EXPECT_EQ(hints.queues().count("farm_location_1"), 0u) << "the emptied queue is removed";
    ASSERT_NE(hints.open_screen(), nullptr);
    EXPECT_EQ(hints.open_screen()->hint(), "fresh");
    EXPECT_TRUE(user().tutorial_shown("fresh"));
    step();
    EXPECT_EQ(screens().top_screen(), hints.open_screen());

    EXPECT_FALSE(hints.show_once(session.get(), "", "other")) << "one tutorial screen at a time";
    screens().pop_screen();
    step();
    // The other screen's queue meets a hint seen meanwhile: it is dropped without a screen.
    EXPECT_FALSE(hints.show_next(session.get(), "shop_location_1"));
    EXPECT_EQ(hints.open_screen(), nullptr);
    EXPECT_EQ(hints.queues().count("shop_location_1"), 0u);
}

TEST_F(TutorialHintsShow, WithHintsOffEachCallConsumesOneHintAndShowsNothing)
{
    TutorialHints& hints = game->hints();
    hints.set_enabled(false);
    hints.queue("farm_location_1", "a");
    hints.queue("farm_location_1", "b");
    EXPECT_FALSE(hints.show_next(session.get(), "farm_location_1"));
    EXPECT_TRUE(user().tutorial_shown("a"));
    EXPECT_FALSE(user().tutorial_shown("b"));
    EXPECT_FALSE(hints.show_next(session.get(), "farm_location_1"));
    EXPECT_TRUE(user().tutorial_shown("b"));
    EXPECT_EQ(hints.queues().count("farm_location_1"), 0u);
    EXPECT_EQ(hints.open_screen(), nullptr);
}

TEST_F(TutorialHintsShow, TheFaderIsDarkButForTheHoleAtTheStoredPosition)
{
    TutorialHints& hints = game->hints();
    hints.queue("farm_location_1", "hole");
    hints.set_position("farm_location_1", "hole", {300, 400});
    ASSERT_TRUE(hints.show_next(session.get(), "farm_location_1"));
    const TutorialScreen& screen = *hints.open_screen();
    Zest::MemoryImage& fader = const_cast<Zest::MemoryImage&>(screen.fader());
    ASSERT_EQ(fader.GetWidth(), 800);
    const auto alpha = [&fader](int x, int y) { return fader.GetBits()[y * 800 + x] >> 24; };
    // The hole: its own position, the stored one and the balloon point, 10+300+10, 20+400-20.
    EXPECT_EQ(alpha(319, 400), 255u);
    EXPECT_EQ(alpha(320, 400), 0u);
    EXPECT_EQ(alpha(321, 401), 0u);
    EXPECT_EQ(alpha(322, 400), 127u) << "255 x (255 - 128) / 255, rounded";
    EXPECT_EQ(alpha(324, 400), 255u);
    EXPECT_EQ(alpha(320, 402), 255u);

    // The balloon hangs from the stored position plus its point, inside the area.
    const lumo::Tooltip* balloon = screen.balloon();
    ASSERT_NE(balloon, nullptr);
    const math::Dimensions2<int> size = balloon->dimensions();
    EXPECT_EQ(balloon->position(), math::Point2<int>(310 + 20 - size.width(), 380 - size.height()));
}

TEST_F(TutorialHintsShow, TheCloseButtonPopsTheScreen)
{
    TutorialHints& hints = game->hints();
    hints.queue("farm_location_1", "plain");
    ASSERT_TRUE(hints.show_next(session.get(), "farm_location_1"));
    settle();
    TutorialScreen& screen = const_cast<TutorialScreen&>(*hints.open_screen());
    ASSERT_EQ(screens().top_screen(), &screen);
    screen.request_close();
    step();
    step();
    EXPECT_NE(screens().top_screen(), &screen);
}

TEST_F(TutorialHintsShow, TheBalloonLogsWhereItShowsAndWhenItGoes)
{
    // A game started earlier in this process may have switched the log off.
    tavok::log_global_filter() = tavok::LogChannelFlags();
    tavok::log_default_flags() = tavok::LogChannelFlags();
    tavok::copy_log_defaults_to_table();
    TutorialHints& hints = game->hints();
    hints.queue("farm_location_1", "plain");
    hints.set_position("farm_location_1", "plain", {300, 400});
    const std::size_t earlier = global_log_text().size();
    ASSERT_TRUE(hints.show_next(session.get(), "farm_location_1"));
    // While the screen fades in, the balloon is drawn only into the fade's picture: a run that
    // took the line for the balloon on the screen would shoot the screen below.
    step();
    step();
    EXPECT_EQ(global_log_text().find("\"root/tutorial/@plain\" shown", earlier), std::string::npos);
    settle();
    TutorialScreen& screen = const_cast<TutorialScreen&>(*hints.open_screen());
    const lumo::Tooltip& balloon = *screen.balloon();
    const auto rectangle = [](const math::Point2<int>& at, const math::Dimensions2<int>& size)
    {
        return std::to_string(at.x()) + "," + std::to_string(at.y()) + " " + std::to_string(size.width()) +
               "x" + std::to_string(size.height());
    };
    const std::string shown = "hint balloon \"root/tutorial/@plain\" shown at " +
                              rectangle(balloon.position(), balloon.dimensions()) + " on \"\" button ";
    std::string log = global_log_text();
    const size_t line = log.find(shown, earlier);
    ASSERT_NE(line, std::string::npos) << log;
    const std::string rest = log.substr(line + shown.size(), log.find('\n', line) - line - shown.size());
    EXPECT_NE(rest.find(" about 300,400"), std::string::npos) << rest;
    EXPECT_EQ(log.find("\"root/tutorial/@plain\" gone", line), std::string::npos);

    screen.request_close();
    step();
    log = global_log_text();
    EXPECT_NE(log.find("\"root/tutorial/@plain\" gone", line), std::string::npos)
        << "closed, though not yet destroyed";
}

} // namespace
} // namespace tavok::sunvale::farmscreens_test
