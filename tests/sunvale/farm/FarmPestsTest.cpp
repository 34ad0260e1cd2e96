/*
 * Checks how planned waves of pests reach a farm, what a kill gives, and what a saved farm keeps
 * of a wave under way. pest_farm() writes the plan into the common manager before it makes the
 * location current, and play_day() then turns the day and steps the farm so that the pests come
 * out. The tests count pests after a known number of steps, so step length, delays and wave sizes
 * belong together.
 */
#include "../field/FieldStreams.h"
#include "FarmWorld.h"
#include "lumo/spots/ZeroPadded.h"
#include "sunvale/farm/FarmRecord.h"
#include "sunvale/items/DroppedItem.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/pests/BugArriver.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

// A farm whose location plans pests: arrival points along the bottom, waves of snails, and a
// coin as the one prize.
class FarmPestsTest : public testing::Test, protected farm_test::FarmWorld
{
protected:
    FarmPestsTest()
    {
        put(common_manager, "root/bugs/snail", "life", "3");
        put(common_manager, "root/bugs/snail", "exp", "4");
    }

    // Each string of waves is the single group of one wave, with its pests parted by semicolons.
    // Without the target mark the image stays out of the resources, and creating a snail then
    // fails.
    Farm& pest_farm(const std::vector<std::string>& waves, bool with_target_mark = true)
    {
        if (with_target_mark)
            resources.add_image("root/bug/target", 25, 25);
        name = location(R"(<farm time="60"/>)");
        const std::string plan = "root/locations/" + name + "/bug_arriver";
        for (int i = 1; i <= 4; ++i)
            put(common_manager, plan + "/arrive_positions", "pos_" + std::to_string(i),
                std::to_string(150 * i) + "; 500");
        put(common_manager, plan, "waves_count", std::to_string(waves.size()));
        for (std::size_t i = 0; i < waves.size(); ++i)
        {
            // Waves are numbered from 1 with five digits, so waves[0] goes under wave.00001.
            const std::string wave =
                plan + "/waves/wave." + lumo::format_zero_padded_5(static_cast<int>(i + 1));
            put(common_manager, wave, "groups_count", "1");
            put(common_manager, wave + "/group.00001", "bugs", waves[i]);
            put(common_manager, wave + "/group.00001", "delay", "1");
        }
        put(common_manager, "root/locations/" + name + "/farm/prizes_set", "prizes_count", "1");
        put(common_manager, "root/locations/" + name + "/farm/prizes_set/prize.00001", "prizes", "coin");
        game.set_location(name);
        return *game.farm(name);
    }

    // The turn to the next day, then steps of a tenth of a second.
    static void play_day(Farm& farm, int steps)
    {
        farm.close_day();
        farm.prepare_day();
        for (int i = 0; i < steps; ++i)
            farm.update(0.1f);
    }

    std::string name;
};

TEST_F(FarmPestsTest, TheWavesBringPestsOntoTheFarmAndAKillDropsThePrize)
{
    Farm& farm = pest_farm({"snail; snail", "snail"});
    play_day(farm, 30);
    ASSERT_EQ(farm.bugs().size(), 2u) << "the first wave's group";
    for (const std::shared_ptr<FarmPest>& pest : farm.bugs())
    {
        ASSERT_NE(pest->as_bug(), nullptr);
        EXPECT_EQ(pest->name(), "snail");
        EXPECT_GE(pest->position().y(), 300.0f) << "it came in at an arrival point";
    }

    const std::shared_ptr<FarmPest> victim = farm.bugs().front();
    // Adding a half before the cut to int rounds the position, so 299.7 gives 300. No step runs
    // between the clicks, so the pest stays under this point.
    const math::Point2<int> at{static_cast<int>(victim->position().x() + 0.5f),
                               static_cast<int>(victim->position().y() + 0.5f)};
    const int experience = game.experience();
    // A life of 3 must be gone after three clicks at most; the loop ends early once the pest is
    // dead.
    for (int i = 0; i < 3 && !victim->is_dead(); ++i)
        EXPECT_TRUE(farm.on_click(at));
    EXPECT_TRUE(victim->is_dead());
    EXPECT_EQ(game.experience(), experience + 4);
    ASSERT_EQ(farm.dropped_items().size(), 1u) << "the kill drops the prize";
    EXPECT_EQ(farm.dropped_items().begin()->second->name(), std::string("coin"));
    farm.update(0.1f);
    EXPECT_EQ(farm.bugs().size(), 1u) << "the dead pest leaves the field";

    // One snail of the first wave is still alive here, so a count of one also shows that the turn
    // of the day cleared it away.
    play_day(farm, 30);
    EXPECT_EQ(farm.bugs().size(), 1u) << "the next day brings the next wave, of one pest";
}

TEST_F(FarmPestsTest, AFailingPestIsReportedAndTheFarmGoesOn)
{
    Farm& farm = pest_farm({"snail"}, false);
    EXPECT_EQ(farm.create_bug("snail", {100, 100}), nullptr);
    EXPECT_FALSE(farm.has_bugs());
}

TEST_F(FarmPestsTest, ASavedFarmKeepsItsPestsAndItsWave)
{
    Farm& farm = pest_farm({"snail; snail; snail", "snail"});
    // The bus and the farm each advance the arriver: two pests in the first step.
    play_day(farm, 1);
    ASSERT_EQ(farm.bugs().size(), 2u) << "the wave is under way";
    const auto cells_held = farm.way_map().reservations().size();

    field_test::RecordWriter writer;
    FarmRecord::write(writer.out, farm);
    Farm loaded(&game);
    field_test::RecordReader reader(writer.bytes());
    FarmRecord::read(reader.in, loaded);
    ASSERT_TRUE(reader.in.ok());
    ASSERT_EQ(loaded.bugs().size(), 2u);
    // The two lists are walked side by side: their order must survive the record, and the equal
    // sizes asserted above keep this iterator from running past the end.
    auto original = farm.bugs().begin();
    for (const std::shared_ptr<FarmPest>& pest : loaded.bugs())
    {
        EXPECT_EQ(pest->name(), "snail");
        EXPECT_EQ(pest->position(), (*original)->position());
        ++original;
    }
    EXPECT_EQ(loaded.bug_arriver().current_wave(), farm.bug_arriver().current_wave());
    EXPECT_EQ(loaded.bug_arriver().queue().size(), farm.bug_arriver().queue().size());
    EXPECT_EQ(loaded.way_map().reservations().size(), cells_held);

    // The third snail was still to come when the farm was saved, so one step of the copy must
    // bring it: 2 + 1 = 3.
    loaded.update(0.1f);
    EXPECT_EQ(loaded.bugs().size(), 3u) << "the loaded wave goes on";
}

} // namespace
} // namespace tavok::sunvale
