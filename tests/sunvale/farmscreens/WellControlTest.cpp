/*
 * Takes a well through filling, pouring on a click, waiting and filling again, and through its
 * saved record. Water is counted in seconds of filling, up to the fill time, while a pour is
 * counted in whole units, up to the capacity. The fixture builds wells on a fake farm, which notes
 * the drops, sounds and uses for the tests to read, and sends events straight to the control,
 * without a screen.
 */
#include "sunvale/farmscreens/WellControl.h"

#include "../field/FieldStreams.h"
#include "FarmScreensWorld.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/events/Input.h"
#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "sunvale/field/FillProgressImage.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/random/Random.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace tavok::sunvale::farmscreens_test
{
namespace
{

// A well at (100, 100) whose pail is opaque from x 100 to 109.
class Well : public testing::Test
{
protected:
    // A fixed seed makes random draws repeat from run to run.
    Well() { tavok::srand(1); }

    std::unique_ptr<WellControl> make(int delay, int fill_time, int capacity)
    {
        auto well = std::make_unique<WellControl>(&farm, "pail_1", delay, fill_time, capacity, 20);
        well->set_position({100, 100});
        well->set_dimensions({20, 20});
        // No time passes here, but the update carries the control's place over to its pail.
        well->update(0);
        return well;
    }
    void move(WellControl& well, int x, int y)
    {
        input.set_position({x, y});
        const lumo::PositionEvent moved(&input, {0, 0});
        ASSERT_TRUE(well.accepts_event(&moved));
        EXPECT_FALSE(well.process_event(&moved)) << "the well never consumes an event";
    }
    void click(WellControl& well, int x, int y)
    {
        input.set_position({x, y});
        // The press alone is sent, with no release: a pour happens as the button goes down.
        const lumo::SelectPressEvent press(&input);
        ASSERT_TRUE(well.accepts_event(&press));
        EXPECT_FALSE(well.process_event(&press)) << "clicks still reach the field";
    }
    static bool hand(const WellControl& well) { return well.impl()->mDoFinger; }

    FarmScreensWorld world;
    FakeWellFarm farm;
    lumo::Input input;
};

// The units poured are water / fill time * capacity, rounded down and then cut to the room left.
// With 5 of 10 seconds and a capacity of 4 that is 2 units, or 1 if only one fits; 1 second gives
// 0.4, so 0.
TEST_F(Well, AClickPoursWhatThePailHoldsUpToTheRoomInTheBarrels)
{
    struct Case
    {
        const char* what;
        float water;
        int room;
        int poured;
    };
    const Case cases[] = {
        {"half full, room for all", 5, 100, 2},  {"half full, room for one", 5, 1, 1}, {"full", 10, 100, 4},
        {"nearly empty rounds down", 1, 100, 0}, {"barrels full", 10, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Assigning a new farm keeps the object's address, which the wells are given as a pointer.
        farm = FakeWellFarm();
        farm.capacity = 50;
        farm.held = 50 - c.room;
        auto well = make(10, 10, 4);
        // A new well has no delay to wait out, so this many seconds become just as much water.
        well->update(c.water);
        click(*well, 105, 105);
        EXPECT_EQ(farm.held, 50 - c.room + c.poured);
        EXPECT_EQ(static_cast<int>(farm.drops.size()), c.poured);
        if (c.poured == 0)
        {
            EXPECT_EQ(well->water(), c.water) << "nothing happens";
            EXPECT_TRUE(farm.used.empty());
            continue;
        }
        // What does not fit is lost: with room for one, 1 unit reaches the barrels and the other
        // of the 2 is gone.
        EXPECT_EQ(well->water(), 0.0f) << "emptied whole, also when cut";
        EXPECT_EQ(well->delay_timer(), 10.0f);
        EXPECT_EQ(well->fill_image()->fill(), 0.0f);
        EXPECT_EQ(farm.fills, 1);
        EXPECT_EQ(farm.sounds, std::vector<std::string>{"data/sounds/well_use"});
        EXPECT_EQ(farm.used, std::vector<int>{c.poured});
        EXPECT_EQ(farm.used_at, math::Point2<int>(100, 100));
        // The middle is that of the whole width, 100 + 20 / 2, though the opaque part ends at 109.
        EXPECT_EQ(farm.drops[0], math::Point2<int>(110, 100)) << "the first drop leaves the pail's middle";
    }
}

TEST_F(Well, AClickBesideThePailPoursNothing)
{
    auto well = make(10, 10, 4);
    well->refill();
    click(*well, 115, 105); // inside the rectangle, on a clear pixel
    click(*well, 130, 105);
    EXPECT_EQ(farm.held, 0);
    // Hits an opaque column in the last row of the rectangle, 100 + 20 - 1. The 4 units show that
    // the two misses left the well full.
    click(*well, 101, 119);
    EXPECT_EQ(farm.held, 4);
}

TEST_F(Well, AfterAPourItWaitsTheDelayThenFillsOneUnitASecond)
{
    auto well = make(10, 10, 4);
    well->refill();
    click(*well, 105, 105);
    // The tenth update uses up the last of the delay and still adds no water; the first unit comes
    // with the eleventh.
    for (int second = 0; second < 10; ++second)
    {
        well->update(1.0f);
        EXPECT_EQ(well->water(), 0.0f) << "second " << second;
    }
    well->update(1.0f);
    EXPECT_FLOAT_EQ(well->water(), 1.0f);
    well->update(1.0f);
    EXPECT_FLOAT_EQ(well->water(), 2.0f);
    // 2 of 10 seconds.
    EXPECT_FLOAT_EQ(well->fill_image()->fill(), 0.2f);
    // Another 20 seconds would bring the water to 22, so this runs well into the limit of 10.
    for (int second = 0; second < 20; ++second)
        well->update(1.0f);
    EXPECT_EQ(well->water(), 10.0f) << "never above the fill time";
    EXPECT_EQ(well->available_water(), 4);
}

TEST_F(Well, TheHandShowsOverThePailOnlyWhileThereIsWater)
{
    auto well = make(10, 10, 4);
    move(*well, 105, 105);
    EXPECT_FALSE(hand(*well)) << "empty";
    well->refill();
    move(*well, 105, 105);
    EXPECT_TRUE(hand(*well));
    move(*well, 115, 105);
    EXPECT_FALSE(hand(*well)) << "off the opaque pixels";
    move(*well, 105, 105);
    EXPECT_TRUE(hand(*well));
    // No move follows the click: the pour itself has to take the hand away.
    click(*well, 105, 105);
    EXPECT_FALSE(hand(*well)) << "dry after the pour";
}

TEST_F(Well, AWellWithoutFillTimeIsFullOnceItsDelayEnds)
{
    // With a fill time of 0 the share of water cannot be had by dividing, so full and empty have
    // to be told apart in another way.
    auto well = make(2, 0, 3);
    well->refill();
    EXPECT_EQ(well->available_water(), 3);
    click(*well, 105, 105);
    EXPECT_EQ(farm.held, 3);
    EXPECT_EQ(well->available_water(), 0);
    well->update(1.0f);
    // 1 of the 2 seconds of delay is left, and 1.5 pass. The well is full in the same update that
    // ends the delay.
    well->update(1.5f);
    EXPECT_EQ(well->available_water(), 3);
    EXPECT_EQ(well->fill_image()->fill(), 1.0f);
}

TEST_F(Well, ARecordReadsBackBitForBitAndBuildsThePail)
{
    auto well = make(7, 12, 5);
    well->refill();
    click(*well, 105, 105);
    // Leaves the delay part-way, at about 4.7 seconds, a value that has no exact float and so
    // shows up a loss in saving.
    well->update(2.3f);
    field_test::RecordWriter writer;
    well->write_well(writer.out);
    const std::string bytes = writer.bytes();
    // A leading number, the name's length, the 6 letters of "pail_1", four whole numbers, the
    // delay timer and the water: 38 bytes.
    EXPECT_EQ(bytes.size(), 4u + 4u + 6u + 4u * 4u + 4u + 4u);

    // A well made from the farm alone has no pail; reading the record builds it.
    WellControl loaded(&farm);
    EXPECT_EQ(loaded.fill_image(), nullptr);
    field_test::RecordReader reader(bytes);
    loaded.read_well(reader.in);
    ASSERT_TRUE(reader.in.ok());
    EXPECT_EQ(loaded.name(), "pail_1");
    EXPECT_EQ(loaded.delay(), 7);
    EXPECT_EQ(loaded.fill_time(), 12);
    EXPECT_EQ(loaded.capacity(), 5);
    EXPECT_EQ(loaded.pail_height(), 20);
    const float timers[2] = {loaded.delay_timer(), well->delay_timer()};
    // Compares the bits and not the values, so that even a difference in the last place counts.
    EXPECT_EQ(std::memcmp(&timers[0], &timers[1], sizeof(float)), 0);
    EXPECT_EQ(loaded.water(), well->water());
    ASSERT_NE(loaded.fill_image(), nullptr);
    EXPECT_EQ(loaded.fill_image()->fill(), well->fill_image()->fill());
}

TEST_F(Well, ABrokenRecordFailsTheStreamAndChangesNothing)
{
    using namespace field_test;
    const auto record = [](float timer, bool truncated)
    {
        return le32(0) + text("pail_1") + le32(1) + le32(2) + le32(3) + le32(4) + le_float(timer) +
               (truncated ? std::string() : le_float(1.0f));
    };
    // The first and last records are complete and fail only for a timer that is not finite; the
    // middle one lacks its water. In these the name comes well before the fault, so nothing read
    // may reach the well until the whole record has proved good.
    for (const auto& bytes : {record(std::numeric_limits<float>::quiet_NaN(), false), record(1.0f, true),
                              record(std::numeric_limits<float>::infinity(), false)})
    {
        WellControl loaded(&farm);
        RecordReader reader(bytes);
        loaded.read_well(reader.in);
        EXPECT_FALSE(reader.in.ok());
        EXPECT_EQ(loaded.name(), "");
        EXPECT_EQ(loaded.fill_image(), nullptr);
    }
}

TEST_F(Well, ItDrawsInTheFieldBelowItsPlace)
{
    auto well = make(10, 10, 4);
    // The order is the control's y plus 50: 150 at y 100, and 90 at y 40.
    EXPECT_EQ(well->field_object().draw_order(), 150);
    well->set_position({100, 40});
    well->update(0);
    EXPECT_EQ(well->field_object().draw_order(), 90);
    EXPECT_EQ(well->fill_image()->position(), math::Point2<int>(100, 40)) << "the pail follows the control";
}

} // namespace
} // namespace tavok::sunvale::farmscreens_test
