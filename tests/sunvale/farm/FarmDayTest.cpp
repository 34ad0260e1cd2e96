/*
 * Runs farms through days by calling update, close_day and prepare_day directly, and checks what
 * each of them changes. An update lets the clock run down and moves the field's objects, closing a
 * day rests the power-ups and advances story marks, and preparing one sets the new time, picks the
 * weather and clears the pests. Several tests depend on the order of these calls or on a call
 * being repeated. The later tests follow the delayed hints, which reach the game's hint queues
 * only after enough updates under the right conditions.
 */
#include "FarmWorld.h"
#include "sunvale/items/DroppedItem.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using farm_test::FarmWorld;
using farm_test::TestHelper;

class FarmDayTest : public testing::Test, protected FarmWorld
{
};

TEST_F(FarmDayTest, DaysFollowTheLocationsTimeRules)
{
    // The time of a day is either fixed or grows from min_time by inc_time up to max_time. In the
    // third case both are given and min_time wins over the 40. Without attributes the first day
    // has 10 and later ones 0.
    const struct
    {
        const char* attributes;
        std::vector<float> days;
        float max_time;
    } cases[] = {
        {R"(time="60")", {60, 60, 60, 60}, 60},
        {R"(min_time="60" inc_time="10" max_time="90")", {60, 70, 80, 90, 90}, 90},
        {R"(time="40" min_time="60" inc_time="10" max_time="90")", {60, 70, 80}, 90},
        {"", {10, 0, 0}, 0},
    };
    for (const auto& c : cases)
    {
        Farm& farm = farm_of(c.attributes);
        EXPECT_EQ(farm.clock().max_time(), c.max_time) << c.attributes;
        EXPECT_EQ(farm.time_left(), c.days[0]) << c.attributes;
        for (std::size_t day = 1; day < c.days.size(); ++day)
        {
            // The first preparation gives the first day's time again, hence the index one lower.
            // With 60, 10 and 90 the preparations yield 60, 70, 80 and 90.
            farm.prepare_day();
            EXPECT_EQ(farm.time_left(), c.days[day - 1]) << c.attributes << " day " << day;
        }
    }
}

TEST_F(FarmDayTest, TheDayEndsExactlyAtZeroAndStopsOnlyTheFieldsObjects)
{
    Farm& farm = farm_of(R"(time="5")");
    auto pest = pest_at(farm, 200, 200);
    auto owl = std::make_shared<farm_test::TestPowerUp>(math::Point2<int>{0, 0});
    farm.set_power_up(Farm::owl_slot, owl);
    TestHelper helper;
    farm.set_helper(&helper);
    farm.set_bug_speed_factor(0.5f);

    // This leaves 0.001 of the 5 seconds, so the day is still running and everything takes a step.
    farm.update(4.999f);
    EXPECT_FALSE(farm.is_day_over()) << "any time left keeps the day running";
    EXPECT_EQ(pest->steps, 1);
    EXPECT_EQ(owl->steps, 1);

    // The step is far longer than the rest of the day, so the time left must be held at 0 and not
    // go negative.
    farm.update(3.0f);
    EXPECT_TRUE(farm.is_day_over());
    EXPECT_EQ(farm.time_left(), 0.0f);
    EXPECT_EQ(pest->steps, 1) << "pests stand still";
    EXPECT_EQ(owl->steps, 1) << "power-ups stand still";
    EXPECT_EQ(helper.steps, 2) << "the helper still moves";
    // The slowing set above lasts only until the day ends.
    EXPECT_EQ(farm.bug_speed_factor(), 1.0f);
}

TEST_F(FarmDayTest, DeadAndDepartedPestsLeaveTheField)
{
    Farm& farm = farm_of(R"(time="60")");
    auto dead = pest_at(farm, 100, 100);
    auto gone = pest_at(farm, 200, 100);
    auto alive = pest_at(farm, 300, 100);
    // A pest leaves the list either by having no life left or by having walked off, and one update
    // handles both.
    dead->life = 0.0f;
    gone->left = true;
    farm.update(0.1f);
    ASSERT_EQ(farm.bugs().size(), 1u);
    EXPECT_EQ(farm.bugs().front(), alive);
    // Preparing a day removes healthy pests too.
    farm.prepare_day();
    EXPECT_FALSE(farm.has_bugs());
}

TEST_F(FarmDayTest, WeatherIsPickedOnceByThePreparationAfterADayCloses)
{
    Farm& farm = farm_of(R"(time="60")");
    std::set<int> kinds;
    // Brings the game to day 4, whose weather is fixed, so this check does not depend on chance.
    for (int i = 0; i < 4; ++i)
        game.next_day();
    farm.close_day();
    // Closing twice must do no more than closing once, as a single preparation follows.
    farm.close_day();
    farm.prepare_day();
    EXPECT_EQ(farm.whether_kind(), 0) << "day 4 is always normal";
    // The weather is random, so sixty days are drawn to make it practically certain that all three
    // kinds turn up.
    for (int i = 0; i < 60; ++i)
    {
        game.next_day();
        farm.prepare_day();
        const int picked = farm.whether_kind();
        kinds.insert(picked);
        farm.prepare_day();
        EXPECT_EQ(farm.whether_kind(), picked) << "a second preparation keeps the day's weather";
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2}));
}

TEST_F(FarmDayTest, ClosingADayRestsPowerUpsButTheOwl)
{
    Farm& farm = farm_of(R"(time="60")");
    std::vector<std::shared_ptr<farm_test::TestPowerUp>> power_ups;
    for (int slot = 0; slot < Farm::power_up_slots; ++slot)
    {
        power_ups.push_back(std::make_shared<farm_test::TestPowerUp>(math::Point2<int>{0, 0}));
        farm.set_power_up(static_cast<Farm::PowerUpSlot>(slot), power_ups.back());
    }
    // Level 0 is set for one power-up only, to tell the level rule apart from the owl's exemption.
    power_ups[Farm::clock_slot]->level_value = 0;
    TestHelper helper;
    farm.set_helper(&helper);
    farm.close_day();
    EXPECT_EQ(power_ups[Farm::owl_slot]->resets, 0);
    EXPECT_EQ(power_ups[Farm::altar_slot]->resets, 1);
    EXPECT_EQ(power_ups[Farm::neptun_slot]->resets, 1);
    EXPECT_EQ(power_ups[Farm::horn_slot]->resets, 1);
    EXPECT_EQ(power_ups[Farm::clock_slot]->resets, 0) << "a power-up of level 0 is not reset";
    EXPECT_EQ(helper.dropped_targets, 1);
    EXPECT_EQ(farm.day_count(), 1);
}

TEST_F(FarmDayTest, TheLastLocationsStoryMarksAdvanceOneStepADay)
{
    const struct
    {
        const char* location;
        std::vector<std::set<std::string>> after;
    } cases[] = {
        {"location_5",
         {{"finish_quest", "end_day1"},
          {"finish_quest", "end_day1", "end_day2"},
          {"finish_quest", "end_day1", "end_day2", "end_day3"},
          {"finish_quest", "end_day1", "end_day2", "end_day3"}}},
        {"location_2", {{"finish_quest"}, {"finish_quest"}}},
    };
    for (const auto& c : cases)
    {
        // A fresh game for each case keeps the marks of one story out of the next.
        Game story(*skills);
        const std::string name = location(R"(<farm time="60"/>)");
        story.set_location(name);
        Farm& farm = *story.farm(name);
        // The farm is loaded under a generated location and the game is then moved to the named
        // one, so the marks depend on where the game is, not on which farm closes its day.
        story.set_location(c.location);
        story.set_mark("finish_quest");
        for (const std::set<std::string>& expected : c.after)
        {
            farm.close_day();
            std::set<std::string> marks;
            for (const std::string& mark : story.marks())
                if (mark == "finish_quest" || mark.rfind("end_day", 0) == 0)
                    marks.insert(mark);
            EXPECT_EQ(marks, expected) << c.location;
        }
    }
}

TEST_F(FarmDayTest, ThePrizeHintWaitsForAPrize)
{
    Farm& farm = farm_of(R"(time="600")");
    // Ten seconds pass, well over the delay that suffices in the next test once a prize lies
    // there.
    for (int i = 0; i < 100; ++i)
        farm.update(0.1f);
    EXPECT_TRUE(game.hints().queues().empty()) << "no prize dropped";
}

TEST_F(FarmDayTest, ThePrizeHintIsQueuedForThisLocationAtThePrize)
{
    Farm& farm = farm_of(R"(time="600")");
    const std::string set = "root/locations/" + farm.location_name() + "/farm/prizes_set";
    put(common_manager, set, "prizes_count", "1");
    put(common_manager, set + "/prize.00001", "prizes", "gold");
    farm.drop_bug_prizes(1.0f, {300, 300}, true);
    ASSERT_EQ(farm.dropped_items().size(), 1u);
    farm.update(1.0f);
    EXPECT_TRUE(game.hints().queues().empty()) << "the hint waits a moment after the drop";
    // With the earlier second this makes 2.1 seconds since the drop, enough for the hint.
    farm.update(1.0f);
    farm.update(0.1f);
    math::Point2<int> at;
    ASSERT_TRUE(game.hints().position("farm_" + farm.location_name(), "prize", at))
        << "on the farm where the prize lies, not the first location's";
    // The hint points at the place where the item is now, which need not be the drop point (300,
    // 300).
    EXPECT_EQ(at, farm.dropped_items().begin()->second->position());
}

TEST_F(FarmDayTest, TheHelperHintIsQueuedForThisLocationAfterItsDelay)
{
    put(lang_manager, "root/tutorial/helper", "baloon_pos", "-40; -50");
    Farm& farm = farm_of(R"(time="600")");
    // This second must not count. If it did, the 3 seconds below would make 4 and the hint would
    // come too early.
    farm.update(1.0f);
    EXPECT_TRUE(game.hints().queues().empty()) << "no helper, no hint";
    TestHelper helper;
    helper.at = {500.4f, 400.6f};
    farm.set_helper(&helper);
    farm.update(2.0f);
    farm.update(1.0f);
    EXPECT_TRUE(game.hints().queues().empty()) << "the delay runs while there is a helper";
    farm.update(0.1f);
    math::Point2<int> at;
    ASSERT_TRUE(game.hints().position("farm_" + farm.location_name(), "helper", at));
    // The helper's position is rounded to the nearest pixel: 500.4 becomes 500 and 400.6 becomes
    // 401.
    EXPECT_EQ(at, (math::Point2<int>{500, 401}));
}

TEST_F(FarmDayTest, TheHelperHintWaitsForASpotWhereItsBalloonLeavesTheHelperInSight)
{
    // Near the top a balloon too wide to stand left of the helper turns both ways, over it.
    put(lang_manager, "root/tutorial", "text_dim", "400; 100");
    put(lang_manager, "root/tutorial/helper", "baloon_pos", "-40; -50");
    Farm& farm = farm_of(R"(time="600")");
    TestHelper helper;
    // The balloon is 400 wide and 100 high, so at (388, 92) it fits neither to the left of the
    // helper nor above.
    helper.at = {388.0f, 92.0f};
    farm.set_helper(&helper);
    for (int i = 0; i < 10; ++i)
        farm.update(1.0f);
    EXPECT_TRUE(game.hints().queues().empty()) << "the balloon would hide the helper there";

    helper.at = {500.4f, 399.6f};
    // The delay ran out long ago, so one short step is enough once the helper stands in a good
    // spot. The hint takes the new position, not the one where it was held back.
    farm.update(0.1f);
    math::Point2<int> at;
    ASSERT_TRUE(game.hints().position("farm_" + farm.location_name(), "helper", at));
    EXPECT_EQ(at, (math::Point2<int>{500, 400})) << "where the helper stands clear of its balloon";
}

} // namespace
} // namespace tavok::sunvale
