/*
 * Checks the small farm controls without a running game: the blinking warning signs, the shop
 * item's click callback, the button that starts a new day and the tooltip of the bouquet level.
 * Each test fills in-memory skin and text properties first, then builds the control, which takes
 * its place, font and caption from them. Time and clicks are fed in by direct calls, so blinking
 * depends only on the frame lengths passed to update_blink.
 */
#include "FarmScreensWorld.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/text/TextSpot.h"
#include "sunvale/farmscreens/AutoBouquetLevelControl.h"
#include "sunvale/farmscreens/ShopItemOnClickControl.h"
#include "sunvale/farmscreens/StartNewDayControl.h"
#include "sunvale/farmscreens/StorageFullSignControl.h"
#include "sunvale/game/AutoBouquetLevel.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::farmscreens_test
{
namespace
{

const char* const texts_xml = R"(<root><common no_water_sign="No water!" storage_full_sign="No room!"/>
  <button><start_new_day label="Start the day"/></button></root>)";

class FarmSign : public testing::Test
{
protected:
    // Only the no-water sign of location_1 gets a font, a position and dimensions; a sign built
    // for another location has to do without them.
    FarmSign()
    {
        world.resources.add_font("sign_font");
        lumo::test::SkinWorld::put(world.lang_manager, "root/locations/farm_signs/no_water_sign", "font",
                                   "sign_font");
        lumo::test::SkinWorld::put(world.common_manager, "root/locations/location_1/farm/no_water_sign",
                                   "position", "300; 200");
        lumo::test::SkinWorld::put(world.common_manager, "root/locations/location_1/farm/no_water_sign",
                                   "dimensions", "120; 40");
    }

    // Flips seen over the frames, the sign's visibility after each.
    std::vector<bool> run(StorageFullSignControl& sign, float frame, int frames)
    {
        std::vector<bool> seen;
        for (int i = 0; i < frames; ++i)
        {
            // The state is read after the update, so the first entry may already show a flip.
            sign.update_blink(frame);
            seen.push_back(sign.is_visible());
        }
        return seen;
    }

    FarmScreensWorld world{"<root/>", texts_xml};
};

TEST_F(FarmSign, StandsWhereItsLocationPutsItWithItsCaption)
{
    StorageFullSignControl sign("location_1", "no_water_sign");
    EXPECT_EQ(sign.position(), math::Point2<int>(300, 200));
    EXPECT_EQ(sign.dimensions(), math::Dimensions2<int>(120, 40));
    EXPECT_EQ(sign.image(), nullptr) << "no picture named";
    // Nothing is set up for this sign, yet it can be built, and it is not blinking.
    StorageFullSignControl other("location_2", "storage_full_sign");
    EXPECT_EQ(other.blinks_left(), 0);
}

TEST_F(FarmSign, BlinksSixFlipsAndEndsVisible)
{
    StorageFullSignControl sign("location_1", "no_water_sign");
    EXPECT_EQ(run(sign, 0.05f, 10), std::vector<bool>(10, true)) << "still until told";
    sign.start_blink();
    // 24 frames of 0.05 seconds make 1.2 seconds. Six flips at 0.15 seconds each take about 0.9,
    // so the last frames show that the blinking has stopped.
    const std::vector<bool> seen = run(sign, 0.05f, 24);
    int flips = 0;
    for (size_t i = 1; i < seen.size(); ++i)
        flips += seen[i] != seen[i - 1];
    // The loop compares neighbouring frames and cannot see a flip in the very first one; a sign
    // already hidden there adds it. Six is even, so a sign that starts visible also ends visible.
    EXPECT_EQ(flips + (seen[0] ? 0 : 1), 6);
    EXPECT_TRUE(seen.back());
    EXPECT_EQ(sign.blinks_left(), 0);
    // About 0.10 seconds have passed here and 0.20 at seen[3]. The frame between falls right at
    // 0.15, where float rounding could decide either way, so it is left unchecked.
    EXPECT_TRUE(seen[1]);
    EXPECT_FALSE(seen[3]) << "the first flip once 0.15 seconds have passed";
}

TEST_F(FarmSign, ALongFrameFlipsOncePerFrameAndARestartGivesSixAgain)
{
    StorageFullSignControl sign("location_1", "no_water_sign");
    sign.start_blink();
    // Each frame of 0.2 seconds is longer than the 0.15 between flips, so every frame flips the
    // sign once.
    EXPECT_EQ(run(sign, 0.2f, 3), (std::vector<bool>{false, true, false}));
    // The third flip left the sign hidden with three flips to go; a restart shows it at once and
    // sets the count back to six.
    sign.start_blink();
    EXPECT_TRUE(sign.is_visible());
    EXPECT_EQ(sign.blinks_left(), 6);
    // Six frames use up the six flips, and the seventh changes nothing.
    EXPECT_EQ(run(sign, 0.2f, 7), (std::vector<bool>{false, true, false, true, false, true, true}));
}

TEST(ShopItemOnClick, CallsItsCallbackWhenOneIsSet)
{
    lumo::test::SkinWorld world("<root/>", "<root/>");
    ShopItemOnClickControl dialog;
    // With no callback set, a click must pass without effect; the count of 1 below comes from the
    // second click alone.
    dialog.notify_clicked();
    int calls = 0;
    dialog.set_on_click([&] { ++calls; });
    dialog.notify_clicked();
    EXPECT_EQ(calls, 1);
}

TEST(StartNewDay, TheButtonCarriesTheLabelAndCallsTheCallback)
{
    FarmScreensWorld world("<root/>", texts_xml);
    world.resources.add_font("small_font");
    // The font comes from the button's style, not from the panel's own properties.
    lumo::test::SkinWorld::put(world.lang_manager, "root/button_styles/menu_small", "normal_font",
                               "small_font");
    lumo::test::SkinWorld::put(world.lang_manager, "root/shop_screen_farm/start_new_day", "position",
                               "500; 520");
    // Declared before the panel because the callback holds a reference to it.
    int starts = 0;
    StartNewDayControl panel([&] { ++starts; });
    EXPECT_EQ(panel.position(), math::Point2<int>(500, 520));
    EXPECT_EQ(panel.button().text(), L"Start the day");
    EXPECT_EQ(panel.button().parent(), &panel);
    EXPECT_EQ(starts, 0);
    // Selecting the button is what fires the callback; building the panel does not.
    panel.button().set_selected(true);
    EXPECT_EQ(starts, 1);
}

} // namespace
} // namespace tavok::sunvale::farmscreens_test

namespace tavok::sunvale::farmscreens_test
{
namespace
{

TEST(AutoBouquetIndicator, TheTooltipCountsTheMissingBouquets)
{
    // The count texts are chosen by how many bouquets are missing: one, a few, or many. The text
    // for a few holds %count% twice to show that every occurrence is replaced.
    lumo::test::SkinWorld world("<root/>",
                                R"(<root><tooltips auto_bouquet_0="Level 0." auto_bouquet_1="Level 1."
        auto_bouquet_2="All levels." auto_bouquet_count_1=" One more bouquet."
        auto_bouquet_count_2=" %count% more bouquets (%count%)." auto_bouquet_count_less=" Many: %count%."/></root>)");
    world.resources.add_font("root/tooltip/font");
    lumo::test::SkinWorld::put(world.common_manager, "root/auto_bouquet_level/location_1", "levels_array",
                               "12 20");
    AutoBouquetLevel level(nullptr, "location_1");
    AutoBouquetLevelControl indicator(&level);
    struct Case
    {
        int add;
        const wchar_t* text;
    };
    // Points add up from row to row: 0, 7, 9, 11, 12 and 32. At 9 points 3 of the first 12 are
    // missing; at 12 the next level begins and needs its full 20; at 32 all levels are reached and
    // no count follows.
    const Case cases[] = {
        {0, L"Level 0. Many: 12."},         {7, L"Level 0. Many: 5."},  {2, L"Level 0. 3 more bouquets (3)."},
        {2, L"Level 0. One more bouquet."}, {1, L"Level 1. Many: 20."}, {20, L"All levels."},
    };
    for (const Case& c : cases)
    {
        level.add_points(c.add);
        // The text is rebuilt here after each change of points, before it is read.
        indicator.refresh_tooltip();
        EXPECT_EQ(indicator.tooltip_text(), c.text) << level.points();
    }
    ASSERT_NE(indicator.tooltip(), nullptr);
}

} // namespace
} // namespace tavok::sunvale::farmscreens_test
