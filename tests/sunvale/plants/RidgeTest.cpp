/*
 * Checks that a ridge's centre, its obstacle and its marks in the way map stay in step when its
 * properties change, and how a ridge lets go of its plant. The position property is the top-left
 * corner while position() is the centre: (100, 200) with a size of 60 x 40 gives (130, 220). The
 * last test covers the editor's rectangle, whose visibility depends on static state shared by its
 * holders.
 */
#include "PlantWorld.h"
#include "sunvale/plants/RidgeRectangleHolder.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using plant_test::PlantWorld;

class RidgeTest : public testing::Test, protected PlantWorld
{
protected:
    int marked(int x, int y)
    {
        // Turns a pixel into its cell and returns that cell's count rather than a flag, so a
        // rectangle marked twice shows up as 2.
        return farm.way_map().counter(farm.way_map().node_at(x, y).column, farm.way_map().node_at(x, y).row);
    }
};

TEST_F(RidgeTest, MovesAndResizesWithItsPropertiesKeepingTheGridInStep)
{
    Ridge& ridge = farm.add_ridge({100, 200}, {60, 40});
    EXPECT_EQ(ridge.position(), (math::Point2<int>{130, 220}));
    EXPECT_EQ(ridge.obstacle()->position(), (math::Point2<int>{100, 200}));
    EXPECT_EQ(marked(150, 220), 1);
    // The ridge ends at x = 160, so 175 is outside until the width of 80 moves the edge to 180.
    EXPECT_EQ(marked(175, 220), 0);

    put(common_manager, ridge.path(), "dimensions", "80; 40");
    // The top-left is held and the centre moves: 100 + 80 / 2 = 140.
    EXPECT_EQ(ridge.position(), (math::Point2<int>{140, 220}));
    EXPECT_EQ(ridge.obstacle()->position(), (math::Point2<int>{100, 200}));
    EXPECT_EQ(marked(175, 220), 1) << "the new rectangle is marked";
    EXPECT_EQ(marked(150, 220), 1) << "once, the old one freed";

    put(common_manager, ridge.path(), "position", "300; 300");
    EXPECT_EQ(ridge.position(), (math::Point2<int>{340, 320}));
    EXPECT_EQ(marked(150, 220), 0);
    EXPECT_EQ(marked(325, 315), 1);
}

TEST_F(RidgeTest, OddSizesKeepTheTopLeftThroughAResize)
{
    Ridge& ridge = farm.add_ridge({100, 200}, {61, 41});
    EXPECT_EQ(ridge.position(), (math::Point2<int>{130, 220}));
    // Halves are cut to integers, 61 / 2 = 30 and 41 / 2 = 20. Height 40 also halves to 20, so the
    // centre stays put, and the odd pixel must not shift the top-left.
    put(common_manager, ridge.path(), "dimensions", "61; 40");
    EXPECT_EQ(ridge.obstacle()->position(), (math::Point2<int>{100, 200}));
    EXPECT_EQ(ridge.position(), (math::Point2<int>{130, 220}));
}

TEST_F(RidgeTest, ARidgeNotInstalledNeverTouchesTheGrid)
{
    const std::string path = "root/locations/location_test/farm/ridges/not_installed/ridge_1";
    // Built directly instead of through add_ridge, with a path under not_installed; load still
    // ties it to the farm.
    Ridge ridge({0, 0}, {50, 50}, std::make_shared<Obstacle>(), path);
    ridge.load(&farm);
    EXPECT_EQ(ridge.position(), (math::Point2<int>{25, 25})) << "an unconfigured ridge at the top-left";
    put(common_manager, path, "position", "200; 200");
    put(common_manager, path, "dimensions", "100; 100");
    // Samples the whole 800 x 600 field, so a mark at the old place, the new one or anywhere
    // between would be found.
    for (int x = 0; x < 800; x += 25)
        for (int y = 0; y < 600; y += 15)
            ASSERT_EQ(marked(x, y), 0);
    // The geometry still follows the properties: 200 + 100 / 2 = 250. Just the grid is left out.
    EXPECT_EQ(ridge.position(), (math::Point2<int>{250, 250}));
}

TEST_F(RidgeTest, RemovingThePlantMarksItRemovedAndFreesTheRidge)
{
    Ridge& ridge = farm.add_ridge({100, 200});
    EXPECT_TRUE(ridge.is_free());
    const std::shared_ptr<Vegetation> rose = farm.plant(ridge, "rose");
    EXPECT_FALSE(ridge.is_free());
    rose->damage(100.0f);
    EXPECT_TRUE(ridge.is_free()) << "a dead plant leaves its ridge free";
    ridge.remove_vegetation();
    // The test's own shared pointer keeps the plant alive after the ridge has let go, so its state
    // can still be read.
    EXPECT_TRUE(rose->is_removed());
    EXPECT_EQ(rose->ridge(), nullptr);
    EXPECT_EQ(ridge.vegetation(), nullptr);
    // Repeated on an empty ridge to cover removal with no plant there.
    ridge.remove_vegetation();
}

TEST_F(RidgeTest, TheEditorShowsARidgeOnlyOnItsLocationsGameAndShopScreens)
{
    RidgeRectangleHolder holder("root/locations/location_test/farm/ridges/at_start/ridge_5", {0, 0}, {0, 0},
                                "location_test");
    struct Case
    {
        const char* location;
        bool game;
        bool shop;
        bool shown;
    };
    // The rectangle needs its own location and at least one of the two screens; both screens on
    // another location are not enough.
    for (const Case& c : {Case{"location_test", true, false, true}, Case{"location_test", false, true, true},
                          Case{"location_test", false, false, false}, Case{"location_2", true, true, false},
                          Case{"", true, false, false}})
    {
        RidgeRectangleHolder::set_current_location(c.location);
        RidgeRectangleHolder::set_game_screen_shown(c.game);
        RidgeRectangleHolder::set_shop_screen_shown(c.shop);
        EXPECT_EQ(holder.is_shown(), c.shown) << c.location << c.game << c.shop;
    }
    // These settings are static and outlive the holder, so they are put back for the tests that
    // run later.
    RidgeRectangleHolder::set_current_location("");
    RidgeRectangleHolder::set_game_screen_shown(false);
    RidgeRectangleHolder::set_shop_screen_shown(false);
    EXPECT_EQ(holder.dimensions(), (math::Dimensions2<int>{50, 50})) << "a size of 0 becomes 50";
}

} // namespace
} // namespace tavok::sunvale
