/*
 * Checks what Neptun, the horn, the clock and the altar do to a real farm when they are clicked.
 * Each test writes the level's values, gets a bought power-up in its active state from ready(),
 * clicks it with activate() and then reads the pests, the speed factor or the dropped items from
 * the farm. on_calculate() runs the time of an effect, while update_state() runs the rest and
 * active periods, so a test can move one without the other. The farm is shared within a test, so
 * pests stay on it until they are removed.
 */
#include "../field/FieldStreams.h"
#include "PowerUpWorld.h"
#include "sunvale/farm/FarmRecord.h"
#include "sunvale/items/DroppedItem.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/pests/BugArriver.h"
#include "sunvale/powerups/Altar.h"
#include "sunvale/powerups/Clock.h"
#include "sunvale/powerups/Horn.h"
#include "sunvale/powerups/Neptun.h"
#include "tavok/random/Random.h"

#include <gtest/gtest.h>
#include <map>

namespace tavok::sunvale
{
namespace
{

// Real pests on the farm (snails of life 30, beetles of life 80) and power-ups that are ready.
class PowerUpEffectsTest : public testing::Test, protected powerup_test::PowerUpWorld
{
protected:
    PowerUpEffectsTest()
    {
        resources.add_image("root/bug/target", 25, 25);
        put(common_manager, "root/bugs/snail", "life", "30");
        put(common_manager, "root/bugs/beetle", "life", "80");
    }

    Bug& bug(const std::string& kind) { return *farm.create_bug(kind, {300, 300}); }

    // Bought, and ready after a rest of no length.
    template <class T>
    std::shared_ptr<T> ready(const std::string& name, std::map<std::string, std::string> values)
    {
        // The values are written after the defaults, so a test may override one of them, and
        // before make() and raise_level(), which load the level. With a rest of 0 s the step of 0
        // s is enough to become active; the active period is 3 s.
        levels(name, 1, 0.0f, 3.0f);
        for (const auto& [key, value] : values)
            put(common_manager, level_node(name, 1), key, value);
        auto made = make<T>();
        made->raise_level();
        made->update_state(0.0f);
        return made;
    }
    // Back to rest and ready again at once, without time passing.
    template <class T> static void ready_again(T& power_up)
    {
        // reset() goes back to rest, whose length is 0 for anything made by ready(), so the zero
        // step makes it active again. on_calculate() is not called, so an effect's own timer does
        // not advance.
        power_up.reset();
        power_up.update_state(0.0f);
    }
};

TEST_F(PowerUpEffectsTest, NeptunWoundsEveryPestButNeverKills)
{
    // A snail of 30 struck for 50 would fall below zero and is held at 0.1; a beetle of 80 keeps
    // 80 - 50 = 30. The prize factor grows from 1 by prize_k, so 0.5 gives 1.5, but it stays at 1
    // when the damage is 0.
    const struct
    {
        const char* min_damage;
        const char* max_damage;
        const char* prize_k;
        float snail_life, beetle_life, prize;
    } cases[] = {
        {"50", "50", "0.5", 0.1f, 30.0f, 1.5f},
        {"50", "50", "0", 0.1f, 30.0f, 1.0f},
        {"0", "0", "0.5", 30.0f, 80.0f, 1.0f}, // no damage: nothing at all
    };
    for (const auto& c : cases)
    {
        Bug& snail = bug("snail");
        Bug& beetle = bug("beetle");
        const auto neptun = ready<Neptun>(
            "neptun", {{"min_damage", c.min_damage}, {"max_damage", c.max_damage}, {"prize_k", c.prize_k}});
        ASSERT_TRUE(neptun->activate({110, 200}));
        EXPECT_NEAR(snail.life(), c.snail_life, 1e-5f) << c.min_damage << " " << c.prize_k;
        EXPECT_FLOAT_EQ(beetle.life(), c.beetle_life);
        EXPECT_FLOAT_EQ(snail.prize_k(), c.prize);
        EXPECT_FALSE(snail.is_dead());
        // The farm outlives the loop turn, so the wounded pests have to go before the next case
        // creates new ones at full life.
        farm.remove_bug(&snail);
        farm.remove_bug(&beetle);
    }
}

TEST_F(PowerUpEffectsTest, NeptunNeverKillsHoweverOftenItStrikes)
{
    Bug& snail = bug("snail");
    const auto neptun = ready<Neptun>("neptun", {{"min_damage", "50"}, {"max_damage", "50"}});
    // The first wave already brings the snail down to 0.1; the other four strike a pest that has
    // almost nothing left, where a plain subtraction would kill it.
    for (int wave = 0; wave < 5; ++wave)
    {
        ASSERT_TRUE(neptun->activate({110, 200}));
        ready_again(*neptun);
    }
    EXPECT_NEAR(snail.life(), 0.1f, 1e-5f);
    EXPECT_FALSE(snail.is_dead());
}

TEST_F(PowerUpEffectsTest, TheHornCallsOnePestASecondUntilItsCountIsUsed)
{
    // The positions the called pests arrive at: "100; 500", "200; 500" and "300; 500". They must
    // be written before load() for the arriver to know them.
    const std::string plan = "root/locations/" + loc + "/bug_arriver/arrive_positions";
    for (int i = 1; i <= 3; ++i)
        put(common_manager, plan, "pos_" + std::to_string(i), std::to_string(100 * i) + "; 500");
    farm.bug_arriver().load();
    // Equal bounds fix the count at 2, so the draw cannot change the result.
    const auto horn =
        ready<Horn>("horn", {{"bugs", "snail"}, {"min_bugs", "2"}, {"max_bugs", "2"}, {"prize_k", "0.5"}});
    horn->activate({110, 200});
    ASSERT_EQ(horn->bugs_to_call(), 2);
    // Two halves make the first full second, and the first pest comes on the second half. The next
    // 1.0 s brings the other one, and the 5 s after that bring none because the count has reached
    // 0.
    horn->on_calculate(0.5f);
    EXPECT_EQ(farm.bugs().size(), 0u);
    horn->on_calculate(0.5f);
    ASSERT_EQ(farm.bugs().size(), 1u) << "the first one second after the click";
    EXPECT_FLOAT_EQ(farm.bugs().front()->as_bug()->prize_k(), 1.5f);
    horn->on_calculate(1.0f);
    horn->on_calculate(5.0f);
    EXPECT_EQ(farm.bugs().size(), 2u);
    EXPECT_EQ(horn->bugs_to_call(), 0);
    EXPECT_FLOAT_EQ(horn->call_timer(), 1.0f) << "rests at a full second for the next series";
}

TEST_F(PowerUpEffectsTest, TheHornCountsDownWithoutANameAndForgetsItsCallsAtTheDaysEnd)
{
    const auto horn = ready<Horn>("horn", {{"bugs", ""}, {"min_bugs", "3"}, {"max_bugs", "3"}});
    // One second takes the count from 3 to 2 although no pest appears, and reset() then drops the
    // two calls still open.
    horn->activate({110, 200});
    horn->on_calculate(1.0f);
    EXPECT_EQ(horn->bugs_to_call(), 2);
    EXPECT_TRUE(farm.bugs().empty());
    horn->reset();
    EXPECT_EQ(horn->bugs_to_call(), 0);
}

TEST_F(PowerUpEffectsTest, TheHornsCountIsTheNearestToItsDraw)
{
    // A draw spread evenly over 2 to 4 and rounded to the nearest whole number gives 3 for 2.5 to
    // 3.5, half of the range, and leaves a quarter each for 2 and 4. Of 2000 draws that is about
    // 1000, 500 and 500. Cutting off the fraction instead would make 2 and 3 equally frequent.
    const auto horn = ready<Horn>("horn", {{"min_bugs", "2"}, {"max_bugs", "4"}});
    std::map<int, int> counts;
    // A fixed seed makes the counts the same on each run; the tolerances are still several
    // standard deviations wide (about 22 for the middle count, 19 for the outer ones).
    tavok::srand(5);
    for (int i = 0; i < 2000; ++i)
    {
        ASSERT_TRUE(horn->activate({110, 200}));
        ++counts[horn->bugs_to_call()];
        ready_again(*horn);
    }
    // Checked before the lookups below, since operator[] would add a missing key and so raise the
    // size.
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_NEAR(counts[3], 1000, 120);
    EXPECT_NEAR(counts[2], 500, 90);
    EXPECT_NEAR(counts[4], 500, 90);
}

TEST_F(PowerUpEffectsTest, TheClockSlowsThePestsForItsTime)
{
    bug("snail");
    const auto clock = ready<Clock>("clock", {{"slow_k", "0.5"}, {"max_activete_time", "4"}});
    clock->activate({110, 200});
    EXPECT_FLOAT_EQ(farm.bug_speed_factor(), 0.5f);
    // 0.5 s of the 4 s is left here. The second click sets the time back to 4 s, so another 3.5 s
    // still leaves 0.5 s; without the restart the slowing would have ended during that step. The
    // last 0.5 s uses it up.
    clock->on_calculate(3.5f);
    EXPECT_FLOAT_EQ(farm.bug_speed_factor(), 0.5f);
    ready_again(*clock);
    clock->activate({110, 200});
    clock->on_calculate(3.5f);
    EXPECT_FLOAT_EQ(farm.bug_speed_factor(), 0.5f) << "a second click starts the time again";
    clock->on_calculate(0.5f);
    EXPECT_FLOAT_EQ(farm.bug_speed_factor(), 1.0f);
    EXPECT_FLOAT_EQ(clock->slow_time_left(), 0.0f);
}

TEST_F(PowerUpEffectsTest, AFarmSavedWhileSlowedRunsAtFullSpeedAfterItsFirstStep)
{
    const auto clock = ready<Clock>("clock", {{"slow_k", "0.5"}, {"max_activete_time", "4"}});
    farm.set_power_up(Farm::clock_slot, clock);
    clock->activate({110, 200});
    field_test::RecordWriter writer;
    FarmRecord::write(writer.out, farm);

    // A second farm of the same game takes the record. make() would tie the clock to the fixture's
    // farm, so this one is built by hand, with its picture source set because reading loads the
    // level, and put in its slot before the read.
    Farm loaded(&game);
    const auto restored = std::make_shared<Clock>(&loaded);
    restored->set_animation_source([this](const std::string& path) { return spot(path); });
    loaded.set_power_up(Farm::clock_slot, restored);
    field_test::RecordReader reader(writer.bytes());
    FarmRecord::read(reader.in, loaded);
    ASSERT_TRUE(reader.in.ok());
    EXPECT_EQ(restored->level(), 1);
    EXPECT_FLOAT_EQ(loaded.bug_speed_factor(), 0.5f);
    // The speed factor of 0.5 came back with the record, but the rest of the 4 s did not: a step
    // of only 0.02 s already returns the pests to full speed.
    restored->update_state(0.02f);
    EXPECT_FLOAT_EQ(loaded.bug_speed_factor(), 1.0f);
}

TEST_F(PowerUpEffectsTest, TheAltarDropsOneOfItsLevelsPresentsAtItsDropPoint)
{
    // The drop point is the level's position plus its offset: (300, 320) + (0, 30) = (300, 350). A
    // list of one item leaves the pick no choice.
    const auto altar =
        ready<Altar>("altar", {{"items", "gold"}, {"position", "300; 320"}, {"drop_offset", "0; 30"}});
    ASSERT_TRUE(altar->activate({110, 200}));
    ASSERT_EQ(farm.dropped_items().size(), 1u);
    const DroppedItem& present = *farm.dropped_items().begin()->second;
    EXPECT_STREQ(present.name(), "gold");
    EXPECT_TRUE(present.is_from_altar());
    EXPECT_EQ(altar->drop_point(), (math::Point2<int>{300, 350}));
}

TEST_F(PowerUpEffectsTest, AnAltarLevelKeepsTheDropOffsetOfTheLevelBefore)
{
    levels("altar", 2);
    // Only level 1 has an offset and presents. At level 2 the offset stays because nothing
    // replaces it, whereas the list of presents is emptied. No level has a position of its own, so
    // the drop point is the bare offset (4, 5).
    put(common_manager, level_node("altar", 1), "drop_offset", "4; 5");
    put(common_manager, level_node("altar", 1), "items", "gold; water");
    const auto altar = make<Altar>();
    altar->raise_level();
    altar->raise_level();
    EXPECT_EQ(altar->drop_point(), (math::Point2<int>{4, 5}));
    EXPECT_EQ(altar->pick_item(), "") << "level 2 has no presents";
    // Going back to level 0, the state before buying, must not bring level 1's presents back.
    altar->set_level(0);
    altar->load_level();
    EXPECT_EQ(altar->pick_item(), "");
}

TEST_F(PowerUpEffectsTest, AnAltarWithoutPresentsActsAndDropsNothing)
{
    const auto altar = ready<Altar>("altar", {});
    EXPECT_TRUE(altar->activate({110, 200}));
    EXPECT_TRUE(farm.dropped_items().empty());
}

} // namespace
} // namespace tavok::sunvale
