// The farm's share in the medals: every left click counts for the day of target clicks, the day's
// steps and turns reach the managers through the bus, and each farm's bouquet manager counts
// the bouquets handed in for its orders.
#include "../medals/ProfileSession.h"
#include "FarmWorld.h"
#include "sunvale/bouquets/Bouquet.h"
#include "sunvale/medals/MedalKinds.h"

#include <gtest/gtest.h>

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
