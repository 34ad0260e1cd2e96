/*
 * Steps an Owl through its states by hand-picked times and checks what a click, an active period
 * of no length, a saved record and the end of a day do to it. The level data must be written
 * before make<Owl>() and raise_level(), which load it. After that update_state() alone moves the
 * owl's time, so the state at each check follows from the sum of the steps.
 */
#include "sunvale/powerups/Owl.h"

#include "../field/FieldStreams.h"
#include "PowerUpWorld.h"
#include "sunvale/game/GameEvents.h"
#include "sunvale/game/GameEventsListener.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using field_test::le32;
using field_test::le_float;
using field_test::RecordReader;
using field_test::RecordWriter;

class OwlClicks : public GameEventsListener
{
public:
    void on_owl_activated(Farm*, math::Point2<int>* click) override { clicks.push_back(*click); }
    std::vector<math::Point2<int>> clicks;
};

class OwlTest : public testing::Test, protected powerup_test::PowerUpWorld
{
};

TEST_F(OwlTest, AClickWhileAwakeTellsTheGameHowQuicklyItCame)
{
    levels("owl", 1, 1.0f, 7.0f);
    put(common_manager, level_node("owl", 1), "exp", "10");
    const auto owl = make<Owl>();
    OwlClicks clicks;
    game.events().add_listener(&clicks);
    owl->raise_level();
    EXPECT_EQ(owl->experience(), 10);
    owl->update_state(1.0f);
    ASSERT_EQ(owl->state(), "active");
    // The first step used up the 1 s of rest exactly, so this one counts wholly against the 7 s: 7
    // - 3.5 = 3.5 left, and 3.5 / 7 = 0.5.
    owl->update_state(3.5f);
    EXPECT_FLOAT_EQ(owl->state_progress(), 0.5f) << "3.5 s left of 7";
    EXPECT_TRUE(owl->hit_test({105, 200}));
    EXPECT_FALSE(owl->hit_test({100, 200})) << "the transparent column";
    EXPECT_TRUE(owl->activate({105, 200}));
    ASSERT_EQ(clicks.clicks.size(), 1u);
    EXPECT_EQ(clicks.clicks[0], (math::Point2<int>{105, 200}));
    EXPECT_FALSE(owl->activate({105, 200}));
    // The listener lives on this test's stack while the game belongs to the fixture, so it has to
    // be taken off before it goes out of scope.
    game.events().remove_listener(&clicks);
}

TEST_F(OwlTest, AnOwlOfNoActivePeriodGivesNoProgress)
{
    // Time left divided by the period would have a zero divisor here.
    levels("owl", 1, 1.0f, 0.0f);
    const auto owl = make<Owl>();
    owl->raise_level();
    owl->update_state(1.0f);
    EXPECT_EQ(owl->state(), "active");
    EXPECT_EQ(owl->state_progress(), 0.0f) << "never an infinity for the reward";
}

TEST_F(OwlTest, ANotBoughtOwlIsNeverHit)
{
    levels("owl", 2);
    const auto owl = make<Owl>();
    // Six steps of 1 s outlast the default 2 s of rest and 3 s of activity together, so both spans
    // are covered.
    for (int i = 0; i < 6; ++i)
    {
        owl->update_state(1.0f);
        EXPECT_FALSE(owl->hit_test({105, 200})) << owl->state();
    }
}

TEST_F(OwlTest, ItsRecordKeepsTheLastActivePeriodAndReadsTheOldOne)
{
    levels("owl", 2, 1.0f, 4.0f);
    const auto owl = make<Owl>();
    owl->raise_level();
    owl->update_state(1.0f);
    RecordWriter writer;
    owl->write(writer.out);
    EXPECT_EQ(writer.bytes(), le32(1) + le32(1) + le_float(4.0f));

    // A version 0 record ends after the level, so its duration comes out as 1.0; version 1 carries
    // its own, here 4.0.
    const struct
    {
        std::string bytes;
        int level;
        float duration;
    } cases[] = {
        {le32(1) + le32(2) + le_float(4.0f), 2, 4.0f},
        {le32(0) + le32(2), 2, 1.0f},
    };
    for (const auto& c : cases)
    {
        const auto loaded = make<Owl>();
        RecordReader reader(c.bytes);
        loaded->read(reader.in);
        EXPECT_TRUE(reader.in.ok());
        EXPECT_EQ(loaded->level(), c.level);
        EXPECT_EQ(loaded->active_duration(), c.duration);
        EXPECT_NE(loaded->animation(), nullptr);
    }
}

TEST_F(OwlTest, TheEndOfADayLeavesTheOwlAsItWas)
{
    levels("owl", 1, 1.0f, 7.0f);
    const auto owl = make<Owl>();
    owl->raise_level();
    farm.set_power_up(Farm::owl_slot, owl);
    owl->update_state(1.0f);
    owl->update_state(2.0f);
    farm.close_day();
    EXPECT_EQ(owl->state(), "active");
    // 7 s less the 2 s step. A reset would have shown "stand" with 1 s left instead.
    EXPECT_FLOAT_EQ(owl->state_time_left(), 5.0f);
}

} // namespace
} // namespace tavok::sunvale
