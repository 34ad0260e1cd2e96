// The farm's share in the medals: every left click counts for the day of target clicks, the day's
// steps and turns reach the managers through the bus, the care medals count only the days that
// end with a plant on the farm, and each farm's bouquet manager counts the bouquets handed in for
// its orders.
#include "../medals/ProfileSession.h"
#include "FarmWorld.h"
#include "sunvale/bouquets/Bouquet.h"
#include "sunvale/medals/MedalKinds.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"

#include <gtest/gtest.h>
#include <list>
#include <string>
#include <utility>

namespace tavok::sunvale
{
namespace
{

// A farm of a player with a fresh profile, whose medals are the profile's.
class FarmMedalsTest : public testing::Test,
                       protected farm_test::FarmWorld,
                       protected medaltest::ProfileSession
{
protected:
    FarmMedalsTest() : ProfileSession("sunvale_farm_medals_") { game.set_session(session.get()); }
    ~FarmMedalsTest() override { game.set_session(nullptr); }

    void threshold(const std::string& key, const std::string& value_key, int value)
    {
        put(common_manager, "root/trophy_room_screen/medals/" + key + "/level_0", value_key,
            std::to_string(value));
    }
};

TEST_F(FarmMedalsTest, EveryLeftClickCountsAsAHitOrAMissForTheDayOfTargetClicks)
{
    Farm& farm = farm_of(R"(time="600")");
    auto power_up = std::make_shared<farm_test::TestPowerUp>(math::Point2<int>{100, 100});
    farm.set_power_up(Farm::horn_slot, power_up);
    threshold("target_clicks", "min_clicks", 3);
    farm.close_day(); // the bus's next day starts the count
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(farm.on_click({110, 110}));
    EXPECT_EQ(medal<TargetClicksMedal>().count(), 3);
    EXPECT_FALSE(farm.on_click({700, 500})) << "nothing lies there";
    EXPECT_TRUE(medal<TargetClicksMedal>().is_failed());
    game.events().day_end();
    EXPECT_TRUE(game.gained_medals().empty());

    farm.close_day();
    EXPECT_FALSE(medal<TargetClicksMedal>().is_failed()) << "the farm's turn of the day clears it";
    for (int i = 0; i < 3; ++i)
        farm.on_click({110, 110});
    farm.update(0.1f); // the bus's step loads the managers
    game.events().day_end();
    EXPECT_EQ(game.gained_medals(), std::list<std::string>{"target_clicks"});
}

// A day with no plant on the farm praises no care: neither medal counts it, and the run goes on.
// A withered plant spoils the day and the run of its medal, a bitten one those of the other.
TEST_F(FarmMedalsTest, TheCareMedalsCountTheDaysThatEndWithAPlantAndNoMishap)
{
    const std::string name = location(R"(<farm time="60"/>)");
    const std::string ridges = "root/locations/" + name + "/farm/ridges/at_start";
    put(common_manager, ridges, "ridges_count", "1");
    put(common_manager, ridges + "/ridge_1", "position", "300; 300");
    game.set_location(name);
    Farm& farm = *game.farm(name);
    ASSERT_EQ(farm.installed_ridge_count(), 1);
    threshold("dont_die_vegetation", "care_days", 2);
    farm.update(0.1f); // the bus's step loads the managers
    const auto counts = [this]
    { return std::pair(medal<DontDieVegetationMedal>().count(), medal<DontHitVegetationMedal>().count()); };

    game.events().day_end();
    EXPECT_EQ(counts(), std::pair(0, 0)) << "no plant to care for";
    auto rose = std::make_shared<Vegetation>();
    rose->change_to("rose");
    game.add_item(rose);
    ASSERT_TRUE(farm.plant_on_free_ridge(rose));
    game.events().day_end();
    EXPECT_EQ(counts(), std::pair(1, 1));

    Vegetation dry; // no water left: died of thirst
    game.events().vegetation_died(&dry);
    EXPECT_EQ(counts(), std::pair(0, 1));
    game.events().day_end();
    EXPECT_EQ(counts(), std::pair(0, 2)) << "the withered day does not count";
    game.events().day_end();
    EXPECT_EQ(medal<DontDieVegetationMedal>().count(), 1);
    game.events().vegetation_attacked(&dry, 0.5f);
    game.events().day_end();
    EXPECT_EQ(game.gained_medals(), std::list<std::string>{"dont_die_vegetation"});
    EXPECT_EQ(medal<DontHitVegetationMedal>().count(), 0) << "the bitten day did not count";
    game.events().day_end();
    EXPECT_EQ(counts(), std::pair(1, 1));

    farm.ridges().front()->remove_vegetation();
    game.purge_inventories();
    farm.update(0.1f);
    ASSERT_EQ(farm.vegetation_count(), 0);
    game.events().day_end();
    EXPECT_EQ(counts(), std::pair(1, 1)) << "the farm is empty again";
    EXPECT_EQ(game.gained_medals().size(), 1u);
}

TEST_F(FarmMedalsTest, EveryFarmThatExistsCountsEachBouquetHandedIn)
{
    Farm& first = farm_of(R"(time="60")");
    ASSERT_TRUE(first.bouquet_medals());
    first.bouquet_orders().refresh();
    ASSERT_EQ(first.bouquet_count(), 4);
    game.events().bouquet_submitted(&first.bouquet(0));
    EXPECT_EQ(medal<BouqetMedal>().count(), 1) << "one farm";
    Farm& second = farm_of(R"(time="60")");
    second.bouquet_orders().refresh();
    ASSERT_EQ(second.bouquet_count(), 4);
    game.events().bouquet_submitted(&second.bouquet(2));
    EXPECT_EQ(medal<BouqetMedal>().count(), 3) << "once for each of the two farms";
}

} // namespace
} // namespace tavok::sunvale
