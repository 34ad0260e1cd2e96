/*
 * Tests the queues of tutorial hints kept per screen, the balloon positions stored beside them,
 * and the record that saves both with the on/off switch. Queues and positions are filled
 * separately, so a queued hint may have no position yet. Reading replaces what the object held,
 * and a record of version 0 ends before the switch.
 */
#include "sunvale/game/TutorialHints.h"

#include "RecordBytes.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

TEST(TutorialHints, AHintIsQueuedOncePerScreenWithItsBalloonPosition)
{
    TutorialHints hints;
    EXPECT_TRUE(hints.queue("farm_location_1", "flower"));
    EXPECT_FALSE(hints.queue("farm_location_1", "flower"));
    EXPECT_TRUE(hints.queue("shop_location_1", "flower")) << "another screen has a queue of its own";
    EXPECT_TRUE(hints.queue("farm_location_1", "water"));
    // The refused second flower left no entry, and the hints stay in the order they were queued.
    EXPECT_EQ(hints.queues().at("farm_location_1"), (std::list<std::string>{"flower", "water"}));

    // The point starts at a value of its own so that a failed lookup can be seen to leave it
    // alone.
    math::Point2<int> where(1, 1);
    EXPECT_FALSE(hints.position("farm_location_1", "flower", where));
    EXPECT_EQ(where, math::Point2<int>(1, 1));
    hints.set_position("farm_location_1", "flower", {120, 340});
    ASSERT_TRUE(hints.position("farm_location_1", "flower", where));
    EXPECT_EQ(where, math::Point2<int>(120, 340));
}

TEST(TutorialHints, TheRecordKeepsQueuesPositionsAndTheSwitchAndAnOldOneKeepsTheSwitch)
{
    TutorialHints hints;
    hints.queue("farm_location_1", "flower");
    hints.set_position("farm_location_1", "flower", {120, 340});
    hints.set_enabled(false);
    gametest::Writer writer;
    write_tutorial_hints(writer.out, hints);
    // The layout is version 1, then the queues as a count of screens, each with its name, a count
    // and its hints, then the positions in the same nesting with x and y after the hint, and last
    // the switch as a single byte.
    EXPECT_EQ(writer.bytes(), gametest::Bytes()
                                  .i32(1)
                                  .i32(1)
                                  .str("farm_location_1")
                                  .i32(1)
                                  .str("flower")
                                  .i32(1)
                                  .str("farm_location_1")
                                  .i32(1)
                                  .str("flower")
                                  .i32(120)
                                  .i32(340)
                                  .u8(0)
                                  .bytes());

    TutorialHints read;
    // This entry is not in the record, so it would show up below if reading merged instead of
    // replacing.
    read.queue("town_location_1", "town_talker");
    gametest::Reader reader(writer.bytes());
    read_tutorial_hints(reader.in, read);
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(read.queues(), hints.queues()) << "reading replaces the queues";
    EXPECT_EQ(read.positions(), hints.positions());
    EXPECT_FALSE(read.enabled());

    TutorialHints old;
    // Version 0 followed by two empty counts is the whole record, and at_end checks that no switch
    // byte is asked for.
    gametest::Reader old_reader(gametest::Bytes().i32(0).i32(0).i32(0).bytes());
    read_tutorial_hints(old_reader.in, old);
    EXPECT_TRUE(old_reader.at_end());
    EXPECT_TRUE(old.enabled()) << "version 0 has no switch";
}

} // namespace
} // namespace tavok::sunvale
