/*
 * Tests what power-ups have in common, using Altar and Horn as examples: levels and prices, place
 * and blocked cells, hit testing, the round of stand, active and action, reset, and the saved
 * record. update() plays the pictures and update_state() moves the state on, and the end of an
 * action needs both, because the state waits for the animation. The fixture puts the object at
 * (100, 200) with a ground rectangle of 20 x 10 and draws its 20 x 30 frames 10 higher, and most
 * coordinates here follow from that.
 */
#include "../field/FieldStreams.h"
#include "PowerUpWorld.h"
#include "sunvale/field/Obstacle.h"
#include "sunvale/powerups/Altar.h"
#include "sunvale/powerups/FrameCopy.h"
#include "sunvale/powerups/Horn.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using field_test::RecordReader;
using field_test::RecordWriter;

class PowerUpObjectTest : public testing::Test, protected powerup_test::PowerUpWorld
{
};

TEST_F(PowerUpObjectTest, ANotBoughtPowerUpKnowsItsFirstPriceButIsNowhere)
{
    levels("altar", 3);
    const auto altar = make<Altar>();
    EXPECT_EQ(altar->next_level_price(), 100);
    EXPECT_TRUE(altar->has_next_level());
    EXPECT_EQ(altar->animation(), nullptr);
    // There is no animation at level 0, so updating must cope with a null one. The first two
    // points would lie on the picture if it were bought.
    altar->update(0.1f);
    for (const math::Point2<int> point : {math::Point2<int>{105, 195}, {110, 200}, {0, 0}})
        EXPECT_FALSE(altar->hit_test(point));
    // (105, 205) lies inside the ground rectangle, which runs over x 100 to 119 and y 200 to 209.
    EXPECT_EQ(cells(105, 205), 0) << "no cells blocked before it is bought";
}

TEST_F(PowerUpObjectTest, LevelsRiseToTheLastAndBringTheirPlaceAndPrices)
{
    levels("altar", 3);
    const auto altar = make<Altar>();
    ASSERT_TRUE(altar->raise_level());
    EXPECT_EQ(altar->level(), 1);
    EXPECT_EQ(altar->next_level_price(), 200);
    ASSERT_NE(altar->animation(), nullptr);
    // Position (100, 200) plus the state's image offset (0, -10).
    EXPECT_EQ(altar->animation()->position(), (math::Point2<int>{100, 190}));
    EXPECT_EQ(cells(105, 205), 1) << "its rectangle is blocked";
    EXPECT_TRUE(altar->raise_level());
    EXPECT_TRUE(altar->raise_level());
    // The cell holds a count of obstacles, so an old one left behind by a level change would show
    // as 2 or more.
    EXPECT_EQ(cells(105, 205), 1) << "each level replaces the same obstacle";
    EXPECT_FALSE(altar->raise_level());
    EXPECT_EQ(altar->level(), 3);
    // The price is not cleared at the last level, so a caller has to ask has_next_level() before
    // using it.
    EXPECT_EQ(altar->next_level_price(), 300) << "the price of the last level that had a next one";
    EXPECT_FALSE(altar->has_next_level());
}

TEST_F(PowerUpObjectTest, ClicksHitOnlyOpaquePixelsInsideTheFrame)
{
    levels("altar", 1);
    const auto altar = make<Altar>();
    altar->raise_level();
    altar->update(0.0f);
    // The frame covers x 100 to 119 and y 190 to 219. Its first column is transparent, so x = 101
    // is the leftmost hit, and x = 120 and y = 220 are already outside.
    const struct
    {
        math::Point2<int> point;
        bool hit;
    } cases[] = {
        {{101, 190}, true},  {{119, 219}, true},  {{100, 200}, false}, // the transparent column
        {{120, 200}, false}, {{110, 220}, false},                      // right and bottom edges
        {{99, 195}, false},  {{110, 189}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(altar->hit_test(c.point), c.hit) << c.point.x() << "," << c.point.y();
}

TEST_F(PowerUpObjectTest, ItRestsIsReadyAndActsOnlyWhenClickedWhileReady)
{
    levels("horn", 1, 2.0f, 3.0f);
    put(common_manager, level_node("horn", 1), "min_bugs", "2");
    put(common_manager, level_node("horn", 1), "max_bugs", "2");
    const auto horn = make<Horn>();
    horn->raise_level();

    // 1.5 s and then 0.5 s make up the 2 s of rest exactly, and reaching the end counts as over.
    horn->update_state(1.5f);
    EXPECT_EQ(horn->state(), "stand");
    EXPECT_FALSE(horn->activate({110, 200})) << "resting";
    EXPECT_EQ(horn->cursor_kind(), 0);
    horn->update_state(0.5f);
    EXPECT_EQ(horn->state(), "active") << "equal bounds: exactly 2 s of rest";
    EXPECT_EQ(horn->cursor_kind(), 2);
    EXPECT_NE(horn->active_overlay(), nullptr);
    EXPECT_EQ(horn->bugs_to_call(), 0);

    EXPECT_TRUE(horn->activate({110, 200}));
    EXPECT_EQ(horn->state(), "action");
    EXPECT_EQ(horn->bugs_to_call(), 2);
    EXPECT_FALSE(horn->activate({110, 200})) << "acting";

    // The action animation lasts 1 s and does not loop. After 0.5 s it is still playing; 0.6 s
    // more makes 1.1 s, past its end, and the next update_state() goes back to rest even with a
    // step of 0. The new rest has its full 2 s.
    horn->update(0.5f);
    horn->update_state(0.5f);
    EXPECT_EQ(horn->state(), "action") << "until its action animation has played";
    horn->update(0.6f);
    horn->update_state(0.0f);
    EXPECT_EQ(horn->state(), "stand");
    EXPECT_FLOAT_EQ(horn->state_time_left(), 2.0f);
}

TEST_F(PowerUpObjectTest, ALevelWithoutActionPictureActsAndRestsAgainAtOnce)
{
    levels("altar", 1, 0.5f, 3.0f);
    // Taken away before make(), so the level is loaded without this picture. With no animation to
    // wait for, the click has to end the action itself or the altar would stay in it.
    pictures.erase(level_node("altar", 1) + "/animations/action");
    const auto altar = make<Altar>();
    altar->raise_level();
    step_to(*altar, "active");
    ASSERT_EQ(altar->state(), "active");

    EXPECT_TRUE(altar->activate({110, 200}));
    EXPECT_EQ(altar->state(), "stand");
    ASSERT_NE(altar->animation(), nullptr) << "the stand picture stays";
    altar->update(0.1f);
    altar->update_state(0.1f);
    EXPECT_TRUE(altar->hit_test({110, 200}));
}

TEST_F(PowerUpObjectTest, AnEmptyMainAnimationWhileActingEndsTheActionWithoutTouchingIt)
{
    levels("altar", 1, 0.5f, 3.0f);
    const auto altar = make<Altar>();
    altar->raise_level();
    step_to(*altar, "active");
    altar->activate({110, 200});
    // Reloading swaps the playing animation for none. update_state() would normally ask it whether
    // it has ended, so it must treat a null one as finished.
    pictures.clear();
    altar->load_level(); // the data lost its pictures while the altar acts
    ASSERT_EQ(altar->animation(), nullptr);
    altar->update_state(0.1f);
    EXPECT_EQ(altar->state(), "stand");
}

TEST_F(PowerUpObjectTest, ResetRestsAgainWithThePictureWhereThePreviousStatePutIt)
{
    levels("altar", 1, 0.5f, 3.0f);
    // This offset differs from the stand state's (0, -10) so that the two can be told apart.
    put(common_manager, level_node("altar", 1) + "/animations/active", "image_offset", "5; -20");
    const auto altar = make<Altar>();
    altar->raise_level();
    step_to(*altar, "active");
    altar->reset();
    EXPECT_EQ(altar->state(), "stand");
    EXPECT_FLOAT_EQ(altar->state_time_left(), 0.5f);
    // (100, 200) + (5, -20) = (105, 180). reset() changes the state and its time but does not move
    // the picture, which would be at (100, 190) if the stand offset had been applied.
    EXPECT_EQ(altar->animation()->position(), (math::Point2<int>{105, 180}));
}

TEST_F(PowerUpObjectTest, TheRecordIsTheVersionAndTheLevel)
{
    levels("altar", 3);
    const auto altar = make<Altar>();
    altar->raise_level();
    altar->raise_level();
    RecordWriter writer;
    write_power_up_object(writer.out, *altar);
    // Two little-endian 32-bit numbers, version 0 and level 2. The length is given because the
    // text has zero bytes, at the first of which a plain literal would end.
    EXPECT_EQ(writer.bytes(), std::string("\x00\x00\x00\x00\x02\x00\x00\x00", 8));

    const auto loaded = make<Altar>();
    RecordReader reader(writer.bytes());
    read_power_up_object(reader.in, *loaded);
    EXPECT_TRUE(reader.in.ok());
    EXPECT_EQ(loaded->level(), 2);
    EXPECT_NE(loaded->animation(), nullptr) << "the level is loaded again";

    const auto refused = make<Altar>();
    // The refusal marks the stream as failed and leaves the object at level 0, so the caller
    // learns of it through ok().
    RecordReader bad(field_test::le32(0) + field_test::le32(-1));
    read_power_up_object(bad.in, *refused);
    EXPECT_FALSE(bad.in.ok()) << "a negative level is a damaged record";
    EXPECT_EQ(refused->level(), 0);
}

// The mask is drawn only when the frame changes; it must hold what drawing the frame anew gives.
TEST_F(PowerUpObjectTest, TheHitMaskHoldsTheShownFrameAsADirectDrawWould)
{
    levels("altar", 1);
    const auto altar = make<Altar>();
    altar->raise_level();
    altar->update(0.0f);
    // MemoryImage hands out its pixels only through a non-const call.
    auto& mask = const_cast<Zest::MemoryImage&>(altar->mask()->image());
    // Kept to show after each step that the mask still draws into the same buffer.
    const uint32_t* bits = mask.GetBits();
    // The times add up to 0.1, 0.4, 0.6, 1.2 and 1.25 s of a looping strip of two frames over 1 s,
    // so the second frame is shown and then the first again. The frames differ in colour by one,
    // so a mask left from the other frame fails the comparison of its 20 x 30 pixels.
    for (const float step : {0.1f, 0.3f, 0.2f, 0.6f, 0.05f})
    {
        altar->update(step);
        const std::unique_ptr<Zest::MemoryImage> direct = draw_frame_copy(*altar->animation());
        ASSERT_EQ(mask.GetWidth(), direct->GetWidth());
        ASSERT_EQ(mask.GetHeight(), direct->GetHeight());
        EXPECT_TRUE(std::equal(mask.GetBits(), mask.GetBits() + 20 * 30, direct->GetBits()))
            << "frame " << altar->animation()->current_frame();
        EXPECT_EQ(mask.GetBits(), bits) << "the same picture is drawn again, never a new one";
    }
}

TEST_F(PowerUpObjectTest, TheReadyPicturePulsesBetweenFortyAndAHundredPercent)
{
    levels("altar", 1);
    const auto altar = make<Altar>();
    // The moment within the pulse is not set here, so the test can hold the value only to its
    // bounds.
    const float alpha = altar->pulse_alpha();
    EXPECT_GE(alpha, 0.4f);
    EXPECT_LE(alpha, 1.0f);
}

} // namespace
} // namespace tavok::sunvale
