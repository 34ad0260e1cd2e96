/*
 * Checks how a pest entry such as "snail@2+1.5" splits into a bare name and numeric factors, how
 * these factors go through a binary record, and when a level brings an aura. The parse tests look
 * at the remaining text as well as the values, because parsing edits its string in place. The
 * record test compares with bytes put together by hand, so a changed field order shows even if
 * writing and reading still agree with each other.
 */
#include "sunvale/pests/BugParams.h"

#include "../game/RecordBytes.h"
#include "PestWorld.h"
#include "lumo/spots/AnimationSpot.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::pest_test
{
namespace
{

TEST(BugParamsTest, ParsesTheSuffixesInAnyOrderAndTakesThemOut)
{
    struct Case
    {
        const char* entry;
        bool parsed;
        const char* rest;
        int level;
        float life, speed;
        int prizes;
        float attack;
    };
    // A level above zero is what makes parse succeed. "snail@0#2" loses its @0 but keeps #2 in the
    // text and the speed at 1, while "snail@1$99999" succeeds with the count cut down to
    // max_prize_count.
    const Case cases[] = {
        {"snail", false, "snail", 0, 1, 1, 0, 1},
        {"snail@2+1.5", true, "snail", 2, 1, 1, 0, 1.5f},
        {"snail$3#2@1*1.5", true, "snail", 1, 1.5f, 2, 3, 1},
        {"snail@0#2", false, "snail#2", 0, 1, 1, 0, 1},
        {"snail#2$4", false, "snail#2$4", 0, 1, 1, 0, 1},
        {"boss*snail@3", true, "boss*snail", 3, 1, 1, 0, 1},
        {"hardcore-snail@2!", true, "hardcore-snail!", 2, 1, 1, 0, 1},
        {"snail@1$99999", true, "snail", 1, 1, 1, BugParams::max_prize_count, 1},
    };
    for (const Case& c : cases)
    {
        BugParams params;
        std::string text = c.entry;
        EXPECT_EQ(params.parse(text), c.parsed) << c.entry;
        EXPECT_EQ(text, c.rest) << c.entry;
        EXPECT_EQ(params.level(), c.level) << c.entry;
        EXPECT_FLOAT_EQ(params.life_k(), c.life) << c.entry;
        EXPECT_FLOAT_EQ(params.speed_k(), c.speed) << c.entry;
        EXPECT_EQ(params.prize_count(), c.prizes) << c.entry;
        EXPECT_FLOAT_EQ(params.attack_k(), c.attack) << c.entry;
    }
}

TEST(BugParamsTest, AMarkerWithoutDigitsStaysInTheText)
{
    std::string text = "a*b";
    EXPECT_FALSE(read_marker_number(text, '*'));
    EXPECT_EQ(text, "a*b");
    text = "a#1.5";
    EXPECT_EQ(read_marker_number(text, '#'), "1.5");
    EXPECT_EQ(text, "a");
}

TEST(BugParamsTest, RecordHoldsTheFiveValuesAfterItsVersion)
{
    BugParams params;
    std::string text = "x@4*2$3#0.5+3";
    ASSERT_TRUE(params.parse(text));
    gametest::Writer writer;
    BugParams::write(writer.out, params);
    // The leading 0 is the record version. Speed comes before the prize count here although the
    // text names the prizes first, so the record order does not follow the text.
    const std::string expected = gametest::Bytes().i32(0).i32(4).f32(2.0f).f32(0.5f).i32(3).f32(3.0f).bytes();
    EXPECT_EQ(writer.bytes(), expected);

    gametest::Reader reader(expected);
    BugParams read;
    BugParams::read(reader.in, read);
    EXPECT_EQ(read.level(), 4);
    EXPECT_FLOAT_EQ(read.life_k(), 2.0f);
    EXPECT_EQ(read.prize_count(), 3);
    EXPECT_TRUE(reader.at_end());

    gametest::Reader damaged(gametest::Bytes().i32(0).i32(1).f32(1).f32(1).i32(1000000).f32(1).bytes());
    // With exceptions off the failure stays in the stream state, where ok() can see it. The prize
    // count of 1000000 lies above the limit; the other values are ordinary.
    damaged.in.exceptions(0);
    BugParams::read(damaged.in, read);
    EXPECT_FALSE(damaged.in.ok());
}

class BugParamsAuraTest : public testing::Test, protected PestWorld
{
};

TEST_F(BugParamsAuraTest, ALevelWithoutAPictureHasNoAuraAndKeepsItsOffset)
{
    BugParams params;
    std::string text = "snail@5";
    ASSERT_TRUE(params.parse(text));
    // Level 5 gets an offset but no picture, so a zero aura_offset() shows that the offset is not
    // taken over without an aura.
    put(common_manager, "root/aura/aura_5", "offset", "4; 6");
    EXPECT_EQ(params.make_aura(), nullptr);
    EXPECT_EQ(params.aura_offset(), (math::Point2<int>{0, 0}));
    EXPECT_EQ(BugParams().make_aura(), nullptr);
}

} // namespace
} // namespace tavok::sunvale::pest_test
