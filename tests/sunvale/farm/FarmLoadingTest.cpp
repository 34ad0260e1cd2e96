/*
 * Writes small location files, has the game load farms from them and checks the resulting field,
 * storages and beds. Settings come from two sources: the location's XML describes obstacles,
 * storages and times, while bed counts and places come from shared properties that must be set
 * before the farm is loaded. The way map serves as a witness, since a blocking object raises the
 * counter of the cells it covers. Faulty data must end in an error and leave no farm behind. The
 * last tests change a loaded farm by swapping obstacles and planting beds.
 */
#include "FarmWorld.h"
#include "sunvale/farm/FarmDataError.h"
#include "sunvale/field/Obstacle.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using farm_test::FarmWorld;

class FarmLoadingTest : public testing::Test, protected FarmWorld
{
protected:
    // Returns how many blocking objects cover the cell under a pixel. As it is a count and not a
    // flag, an obstacle entered twice would show as 2.
    int marked(Farm& farm, int x, int y)
    {
        const WayMap::NodeIndex cell = farm.way_map().node_at(x, y);
        return farm.way_map().counter(cell.column, cell.row);
    }
};

// One field with good and incomplete entries side by side. Numbers are separated by commas or by
// spaces, the plant list has uneven blanks, one storage place lacks its object, one mark lacks its
// dimensions, and the last element is unknown. Loading has to pass over these gaps without an
// error.
const char* const field = R"(
  <obstacle position="100,60" dimensions="50,30" image="rock" image_offset="5"/>
  <dynamic_obstacle name="well_1" position="300 300" dimensions="40 40"/>
  <dynamic_obstacle position="500 500" dimensions="40 40"/>
  <product_storage>
    <place object="box_1" position="640,188" progress_height="38" capacity="10" price="0"/>
    <place object="box_2" position="640,238" progress_height="38" capacity="15" price="150"/>
    <place position="1,1" capacity="99" price="1"/>
  </product_storage>
  <water_storage>
    <place object="barrel_1" position="40,324" progress_height="56" capacity="12" price="0"/>
  </water_storage>
  <buy_vegetation_set vegetations="rose; tulip;daisy"/>
  <well_object well="well_item" pail="pail_item"/>
  <marks_obstacle>
    <entry mark="first" position="10,10" dimensions="20,20" image="a.png"/>
    <entry mark="second" position="10,10"/>
  </marks_obstacle>
  <unknown_thing/>)";

TEST_F(FarmLoadingTest, AFarmLoadsItsFieldFromTheLocationFile)
{
    Farm& farm = farm_of(R"(time="60")", field);

    ASSERT_EQ(farm.obstacles().size(), 1u) << "the static obstacle only; dynamic ones stay hidden";
    EXPECT_EQ(farm.obstacles()[0]->position(), (math::Point2<int>{100, 60}));
    EXPECT_EQ(farm.obstacles()[0]->image_offset(), (math::Point2<int>{0, 0})) << "one integer is no offset";
    // (125, 75) is the middle of the rock, which spans 100 to 150 and 60 to 90. (320, 320) is the
    // middle of the hidden well, which must not block anything yet.
    EXPECT_EQ(marked(farm, 125, 75), 1);
    EXPECT_EQ(marked(farm, 320, 320), 0);
    // Only the box with price 0 counts at the start. The second exists but has to be bought, so
    // the capacity is 10 and not 25.
    EXPECT_EQ(farm.product_capacity(), 10) << "the first box is in use, the place without object skipped";
    EXPECT_EQ(farm.product_storage().places().size(), 2u);
    EXPECT_EQ(farm.water_capacity(), 12);
    // Blanks after the separators do not become part of the names.
    EXPECT_EQ(farm.buy_vegetations(), (std::vector<std::string>{"rose", "tulip", "daisy"}));
    EXPECT_EQ(farm.well_item_name(), "well_item");
    EXPECT_EQ(farm.pail_item_name(), "pail_item");
    EXPECT_EQ(farm.marks_obstacle().marks().size(), 1u) << "a mark without dimensions is skipped";
    EXPECT_EQ(farm.installed_ridge_count(), 3) << "three beds without a count";
    EXPECT_EQ(farm.ridge_count(), 3) << "no bed to buy";
    EXPECT_EQ(farm.ridges()[0]->path(),
              "root/locations/" + farm.location_name() + "/farm/ridges/at_start/ridge_1");
    EXPECT_EQ(farm.ridges()[0]->obstacle()->draw_priority_offset(), -10000);
    EXPECT_TRUE(farm.inventory()->group("product"));
    EXPECT_EQ(farm.whether_kind(), 0);
    // The address is compared, so the game must hand out this very farm and not load a second one.
    EXPECT_EQ(game.find_farm(farm.location_name()).get(), &farm) << "the game keeps it";
}

TEST_F(FarmLoadingTest, RidgeCountsComeFromTheLocationsProperties)
{
    const std::string name = location("<farm time=\"30\"/>");
    put(common_manager, "root/locations/" + name + "/farm/ridges/at_start", "ridges_count", "2");
    put(common_manager, "root/locations/" + name + "/farm/ridges/not_installed", "ridges_count", "4");
    put(common_manager, "root/locations/" + name + "/farm/ridges/at_start/ridge_1", "position", "100; 100");
    game.set_location(name);
    Farm& farm = *game.farm(name);
    EXPECT_EQ(farm.installed_ridge_count(), 2);
    // The two beds at the start and the four not yet installed add up to 6, while only the first
    // two count as installed.
    EXPECT_EQ(farm.ridge_count(), 6);
    EXPECT_EQ(marked(farm, 125, 120), 1) << "an installed bed blocks the grid";
}

TEST_F(FarmLoadingTest, DataMissingWhatItNeedsIsRefusedNamingFileAndAttribute)
{
    // Each case breaks one rule and gives the words its message must contain. Storage and mark
    // entries are called p and m here, yet they are still checked, so the element's name does not
    // matter. A mark without dimensions is skipped, but one that has them and no image is refused.
    const struct
    {
        std::string farm;
        std::string fault;
    } cases[] = {
        {R"(<farm min_time="60" inc_time="10"/>)", "\"max_time\""},
        {R"(<farm min_time="60" max_time="90"/>)", "\"inc_time\""},
        {R"(<farm time="-5"/>)", "\"time\" that is not above 0"},
        {R"(<farm time="0"/>)", "\"time\" that is not above 0"},
        {R"(<farm min_time="60" max_time="90" inc_time="-1"/>)", "\"inc_time\" below 0"},
        {R"(<farm><water_storage><p object="b" position="1,1" progress_height="5" price="0"/></water_storage></farm>)",
         "\"capacity\""},
        {R"(<farm><product_storage><p object="b" position="1,1" progress_height="5" capacity="3"/></product_storage></farm>)",
         "\"price\""},
        {R"(<farm><marks_obstacle><m mark="a" position="1,1" dimensions="2,2"/></marks_obstacle></farm>)",
         "\"image\""},
        {R"(<farm><obstacle position="1" dimensions="2,2"/></farm>)", "\"position\""},
        {R"(<farm><obstacle)", "the file is cut short or damaged"},
        {R"(<town/>)", "\"farm\""},
        {"", "\"farm\""},
    };
    for (const auto& c : cases)
    {
        // Each case gets a location of its own, so no earlier load can stand in for this one.
        const std::string name = location(c.farm);
        game.set_location(name);
        try
        {
            game.farm(name);
            // Reached only when loading did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.farm << " loaded";
        }
        catch (const FarmDataError& error)
        {
            const std::string text = error.what();
            // The file name has to be in the text as well, so that whoever edits the data can find
            // the place.
            EXPECT_NE(text.find(name + ".xml"), std::string::npos) << text;
            EXPECT_NE(text.find(c.fault), std::string::npos) << text;
        }
        EXPECT_FALSE(game.find_farm(name)) << "no half-loaded farm is kept for " << c.farm;
    }
}

TEST_F(FarmLoadingTest, DynamicObstaclesAreShownOnceAndSwappedInPlace)
{
    Farm& farm =
        farm_of(R"(time="60")", R"(<dynamic_obstacle name="well" position="300,300" dimensions="40,40"/>)");
    farm.show_dynamic_obstacle("well");
    // Showing it again must neither list it twice nor raise the counter to 2.
    farm.show_dynamic_obstacle("well");
    EXPECT_EQ(farm.obstacles().size(), 1u);
    EXPECT_EQ(marked(farm, 310, 310), 1);

    // The name is on show at this moment, so the swap has to free the old cells around (310, 310)
    // and block the new ones around (510, 110) in one go.
    farm.set_dynamic_obstacle("well", std::make_shared<Obstacle>(math::Point2<int>{500, 100},
                                                                 math::Dimensions2<int>{40, 40}, "",
                                                                 math::Point2<int>{0, 0}));
    ASSERT_EQ(farm.obstacles().size(), 1u) << "a shown name shows its new obstacle instead";
    EXPECT_EQ(farm.obstacles()[0]->position(), (math::Point2<int>{500, 100}));
    EXPECT_EQ(marked(farm, 310, 310), 0);
    EXPECT_EQ(marked(farm, 510, 110), 1);

    EXPECT_TRUE(farm.hide_dynamic_obstacle("well"));
    // The result tells whether something was hidden, so the second call returns false and leaves
    // the counter at 0 instead of lowering it again.
    EXPECT_FALSE(farm.hide_dynamic_obstacle("well"));
    EXPECT_EQ(marked(farm, 510, 110), 0);
    farm.set_dynamic_obstacle("new", std::make_shared<Obstacle>());
    EXPECT_TRUE(farm.obstacles().empty()) << "storing a hidden or new name shows nothing";
    // A name that was never stored is ignored.
    farm.show_dynamic_obstacle("unknown");
    EXPECT_TRUE(farm.obstacles().empty());
}

} // namespace
} // namespace tavok::sunvale

namespace tavok::sunvale
{
namespace
{

TEST_F(FarmLoadingTest, PlantingPrefersABedOfThePlantsOwnKindAndStopsWhenAllAreTaken)
{
    const std::string name = location(R"(<farm time="30"/>)");
    // Beds are numbered from 1 in the properties but from 0 in the list, so ridge_3 is ridges()[2]
    // below. No count is set, which gives the farm its default three beds.
    put(common_manager, "root/locations/" + name + "/farm/ridges/at_start/ridge_3", "veg_name", "rose");
    game.set_location(name);
    Farm& farm = *game.farm(name);
    const auto plant = [](const std::string& kind)
    {
        auto vegetation = std::make_shared<Vegetation>();
        vegetation->change_to(kind);
        return vegetation;
    };
    // Beds are chosen at random, so one planting could meet the rose bed by luck. Five seeds make
    // that unlikely, at about 1 in 243 for an even choice among three beds.
    for (int seed = 0; seed < 5; ++seed)
    {
        tavok::srand(static_cast<uint32_t>(seed));
        auto rose = plant("rose");
        ASSERT_TRUE(farm.plant_on_free_ridge(rose));
        EXPECT_EQ(rose->ridge(), farm.ridges()[2].get()) << "seed " << seed;
        EXPECT_TRUE(farm.has_free_ridge());
        // The bed is emptied so that the next seed starts with all three free.
        farm.ridges()[2]->remove_vegetation();
    }
    // A bed's own kind is a preference and not a reservation: the third tulip also takes the rose
    // bed once the others are full.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(farm.plant_on_free_ridge(plant("tulip")));
    EXPECT_FALSE(farm.has_free_ridge());
    EXPECT_EQ(farm.vegetation_count(), 3);
    auto late = plant("rose");
    EXPECT_FALSE(farm.plant_on_free_ridge(late)) << "every bed carries a plant";
    // A refused plant must not be left pointing at a bed.
    EXPECT_EQ(late->ridge(), nullptr);
}

} // namespace
} // namespace tavok::sunvale
