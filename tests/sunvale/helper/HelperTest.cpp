/*
 * Drives a helper on a fake clock through hunger, selection, clicks, walking, cell reservations
 * and its saved record. Hunger and walking advance by the seconds given to calculate, while the
 * boost, selection and whistle pauses follow the clock, so a test moves whichever it needs, or
 * both through run. Settings are put in before attached() makes the helper. Records are built as
 * bytes, read into a fresh helper and, for the current layout, written back.
 */
#include "../field/FieldStreams.h"
#include "HelperWorld.h"
#include "sunvale/helper/HelperHunger.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using field_test::le32;
using field_test::le_float;
using field_test::RecordReader;
using field_test::RecordWriter;
using helper_test::HelperWorld;
using helper_test::PathTarget;

TEST(HelperHunger, ARefillLastsBetweenItsBoundsAndTenTimesLongerOnCasual)
{
    // The fraction r picks a point between the bounds and casual multiplies the result by ten: 25
    // + 0.5 * (70 - 25) = 47.5, and 70 becomes 700.
    const struct
    {
        float r;
        bool casual;
        float hunger;
    } cases[] = {{0.0f, false, 25.0f},
                 {1.0f, false, 70.0f},
                 {0.5f, false, 47.5f},
                 {0.0f, true, 250.0f},
                 {1.0f, true, 700.0f}};
    for (const auto& c : cases)
    {
        HelperHunger hunger;
        hunger.refill(25, 70, c.r, c.casual);
        EXPECT_FLOAT_EQ(hunger.hunger(), c.hunger) << c.r << " casual " << c.casual;
        EXPECT_FLOAT_EQ(hunger.max_hunger(), c.hunger);
        EXPECT_FALSE(hunger.is_hungry());
    }
}

class HelperTest : public testing::Test, protected HelperWorld
{
};

TEST_F(HelperTest, HungerWarnsOnceAtHalfThenStarvesAndTheStarvedHelperStopsCounting)
{
    game.set_difficult(hardcore);
    // Equal bounds take chance out of the refill, so it gives exactly 10 and half is 5.
    setting("hunger_min", "10");
    setting("hunger_max", "10");
    Helper& h = attached();
    // The refilling step also counts its own time: 10 - 0.5 = 9.5.
    h.calculate(0.5f);
    EXPECT_EQ(events.refills, 1) << "attaching waters it, so the first step refills";
    EXPECT_FLOAT_EQ(h.max_hunger(), 10.0f);
    EXPECT_FLOAT_EQ(h.hunger(), 9.5f);

    // The loop takes ten steps, at t = 0 up to 4.5, so 5 seconds pass and hunger falls from 9.5 to
    // 4.5.
    run(h, 4.6f, 0.5f);
    EXPECT_EQ(events.hungry, 1) << "below half";
    EXPECT_TRUE(h.is_hungry());
    EXPECT_FALSE(h.is_selectable());
    run(h, 1.0f, 0.5f);
    EXPECT_EQ(events.hungry, 1) << "once per refill";

    // Two steps brought hunger to 3.5 and these seven take it to exactly zero, where the helper
    // starves and loses its target and its cells.
    run(h, 3.5f, 0.5f);
    EXPECT_TRUE(h.is_starved());
    EXPECT_EQ(h.hunger(), 0.0f);
    EXPECT_EQ(h.brain().target(), nullptr);
    EXPECT_EQ(h.reservation(), -1) << "its cells are given back";

    h.calculate(0.5f);
    EXPECT_EQ(events.refills, 2) << "a starved helper is refilled once more";
    const float kept = h.hunger();
    EXPECT_GT(kept, 0.0f);
    // The value is compared with the one kept after the refill, because the starved state outlasts
    // that refill and stops the countdown.
    run(h, 2.0f, 0.5f);
    EXPECT_EQ(h.hunger(), kept) << "and counts no more";
    EXPECT_EQ(events.refills, 2);
}

TEST_F(HelperTest, PouringRefillsAtTheNextStepAndClearsTheHungryMark)
{
    game.set_difficult(hardcore);
    setting("hunger_min", "4");
    setting("hunger_max", "4");
    Helper& h = attached();
    // Five steps leave 4 - 2.5 = 1.5, below the half of 2.
    run(h, 2.5f, 0.5f);
    ASSERT_TRUE(h.is_hungry());
    // Pouring only takes effect in the next calculate, which refills to 4 and then counts its own
    // 0.5. The two refills are the one from attaching and this one.
    h.pour();
    h.calculate(0.5f);
    EXPECT_FALSE(h.is_hungry());
    EXPECT_FLOAT_EQ(h.hunger(), 3.5f);
    EXPECT_EQ(events.refills, 2);
}

TEST_F(HelperTest, SelectionPausesFifteenSecondsBoostsFiveAndWhistlesWaitASecond)
{
    Helper& h = attached();
    EXPECT_TRUE(h.is_boosted()) << "a new helper counts as just selected";
    EXPECT_FLOAT_EQ(h.attack_damage(), 2.0f);
    // The boost ends at exactly 5000 ms, and the doubled attack damage ends with it.
    clock.advance_ms(4999);
    EXPECT_TRUE(h.is_boosted());
    clock.advance_ms(1);
    EXPECT_FALSE(h.is_boosted());
    EXPECT_FLOAT_EQ(h.attack_damage(), 1.0f);
    // The clock now stands at exactly 15000 ms since the helper was made, which is still refused;
    // selection needs one millisecond more.
    clock.advance_ms(10000);
    EXPECT_FALSE(h.is_selectable());
    clock.advance_ms(1);
    EXPECT_TRUE(h.is_selectable());

    // Selecting restarts both periods, the refusal and the boost.
    h.select();
    EXPECT_FALSE(h.is_selectable()) << "a second selection within 15 s is refused";
    EXPECT_TRUE(h.is_boosted());

    ASSERT_TRUE(h.can_whistle());
    h.whistle();
    // The whistle has the same strict limit as selection: 1000 ms is too soon and 1001 ms is
    // enough.
    clock.advance_ms(1000);
    EXPECT_FALSE(h.can_whistle());
    clock.advance_ms(1);
    EXPECT_TRUE(h.can_whistle());
}

TEST_F(HelperTest, AClickSelectsOrWatersOnlyStrictlyInsideTheClickRadius)
{
    Helper& h = attached(200.0f, 200.0f);
    // A new helper counts as just selected, so the pause has to pass before a click can select it.
    clock.advance_ms(15001);
    ASSERT_TRUE(h.is_selectable());
    EXPECT_EQ(farm->cursor_kind_at({225, 200}), 0) << "at the radius";
    EXPECT_FALSE(farm->on_click({225, 200}));
    EXPECT_EQ(farm->cursor_kind_at({224, 200}), 4);
    EXPECT_TRUE(farm->on_click({224, 200}));
    EXPECT_FALSE(h.is_selectable());
}

TEST_F(HelperTest, AStepCrossesSeveralCellsTurningAtEachAndEndsOnTheLastOne)
{
    Helper& h = attached(100.0f, 150.0f);
    clock.advance_ms(6000); // past the boost
    // Cells are 25 pixels apart across and 15 down, so (4, 10) is (100, 150) and (6, 11) is (150,
    // 165). The path is 25 + 25 + 15 = 65 pixels long, less than the 100 walked in a second
    // without the boost, so one step uses up the whole path.
    h.brain().set_target(std::make_unique<PathTarget>(NodePath{{4, 10}, {5, 10}, {6, 10}, {6, 11}}));
    h.calculate(1.0f);
    EXPECT_EQ(h.position(), (math::Vector2<float>{150.0f, 165.0f}));
    EXPECT_EQ(h.direction(), 3) << "down, the turn before the last cell";
    EXPECT_TRUE(h.brain().target()->path().empty());
    EXPECT_GE(h.reservation(), 0);

    h.brain().set_target(std::make_unique<PathTarget>(NodePath{{6, 11}, {7, 11}}));
    // A tenth of a second covers 10 of the 25 pixels to the next cell, from x = 150 to 160.
    h.calculate(0.1f);
    EXPECT_EQ(h.position(), (math::Vector2<float>{160.0f, 165.0f})) << "part of a segment";
    EXPECT_EQ(h.direction(), 1);
}

TEST_F(HelperTest, APathWhoseNextCellWasTakenIsDroppedThere)
{
    Helper& h = attached(100.0f, 150.0f);
    clock.advance_ms(6000);
    // Another reservation takes the third cell of the path. The helper stops on (5, 10), at (125,
    // 150), and the rest of the path goes too, although (7, 10) lies beyond the taken cell.
    farm->way_map().reserve_around(farm->way_map().node_position(6, 10), 0);
    h.brain().set_target(std::make_unique<PathTarget>(NodePath{{4, 10}, {5, 10}, {6, 10}, {7, 10}}));
    h.calculate(1.0f);
    EXPECT_EQ(h.position(), (math::Vector2<float>{125.0f, 150.0f}));
    EXPECT_TRUE(h.brain().target()->path().empty());
}

TEST_F(HelperTest, DrawnAfterTheFieldByItsHeight)
{
    Helper h;
    h.position() = {10.0f, 123.7f};
    // The height loses its fraction and is added to 10000: 123.7 gives 10123.
    EXPECT_EQ(h.draw_order(), 10123);
}

TEST_F(HelperTest, AttachingTakesAFreeCellAndDetachingGivesItBack)
{
    Helper& h = attached();
    const WayMap& map = farm->way_map();
    EXPECT_EQ(farm->helper(), &h);
    ASSERT_GE(h.reservation(), 0);
    EXPECT_EQ(map.reservations().count(h.reservation()), 1u);
    // The number is noted before detaching, so the map can be asked about this same reservation
    // afterwards.
    const int id = h.reservation();
    h.detach();
    EXPECT_EQ(map.reservations().count(id), 0u);
    EXPECT_EQ(farm->helper(), nullptr);
    EXPECT_EQ(h.farm(), nullptr);
}

// Version 1 holds, in order, version, x, y, reservation, direction, a one-byte starved flag,
// hunger and maximum hunger. Direction starts at byte 16, the flag is byte 20 and the whole record
// is 29 bytes; the damaged cases cut it at these offsets.
std::string helper_record_v1()
{
    return le32(1) + le_float(125.0f) + le_float(60.5f) + le32(3) + le32(6) + std::string(1, '\1') +
           le_float(42.0f) + le_float(50.0f);
}

TEST_F(HelperTest, TheRecordHasItsVersionOneLayout)
{
    Helper h;
    RecordReader reader(helper_record_v1());
    read_helper(reader.in, h);
    ASSERT_TRUE(reader.in.ok());
    EXPECT_EQ(h.position(), (math::Vector2<float>{125.0f, 60.5f}));
    EXPECT_EQ(h.reservation(), 3);
    EXPECT_EQ(h.direction(), 6);
    EXPECT_TRUE(h.is_starved());
    EXPECT_FLOAT_EQ(h.hunger(), 42.0f);
    EXPECT_FLOAT_EQ(h.max_hunger(), 50.0f);

    RecordWriter writer;
    write_helper(writer.out, h);
    EXPECT_EQ(writer.bytes(), helper_record_v1());
}

TEST_F(HelperTest, AVersionZeroRecordLeavesHungerToTheFirstStep)
{
    Helper h;
    // Version 0 ends after the starved flag, so hunger stays zero until the first step on a farm
    // refills it.
    RecordReader reader(le32(0) + le_float(10.0f) + le_float(20.0f) + le32(-1) + le32(0) +
                        std::string(1, '\0'));
    read_helper(reader.in, h);
    ASSERT_TRUE(reader.in.ok());
    EXPECT_EQ(h.hunger(), 0.0f);
    EXPECT_EQ(h.direction(), 0);
    h.attach(farm);
    h.calculate(0.1f);
    EXPECT_EQ(events.refills, 1);
    // The helper is a local and the farm, which outlives it, points at it while attached.
    h.detach();
}

TEST_F(HelperTest, DamagedRecordsFailAndLeaveTheHelperAsItWas)
{
    const std::string good = helper_record_v1();
    // Each case spoils one thing in a good record. The last eight bytes are hunger and its
    // maximum, so the negative value replaces hunger alone.
    const std::string cases[] = {
        good.substr(0, good.size() - 2),                                                  // cut short
        le32(2) + good.substr(4),                                                         // a later version
        good.substr(0, 16) + le32(8) + good.substr(20),                                   // no direction
        good.substr(0, 16) + le32(-1) + good.substr(20),                                  // below the first
        le32(1) + le_float(std::nanf("")) + good.substr(8),                               // no position
        good.substr(0, good.size() - 8) + le_float(-5.0f) + good.substr(good.size() - 4), // negative hunger
    };
    for (const std::string& bytes : cases)
    {
        Helper h;
        RecordReader reader(bytes);
        read_helper(reader.in, h);
        EXPECT_FALSE(reader.in.ok());
        // These are a new helper's values. The record cut short has a good position, direction and
        // flag before its broken end, so nothing may be applied until the whole record has been
        // read.
        EXPECT_EQ(h.direction(), 1);
        EXPECT_EQ(h.position(), (math::Vector2<float>{0.0f, 0.0f}));
        EXPECT_FALSE(h.is_starved());
    }
}

} // namespace
} // namespace tavok::sunvale
