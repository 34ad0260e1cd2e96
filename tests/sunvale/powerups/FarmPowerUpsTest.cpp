/*
 * Tests power-ups as the farm holds them: one in each of five slots, raised by purchases, quests
 * and items, set off by clicks and carried through a save. The usual order is to write the level
 * properties with levels, build the power-up, put it into its slot and then raise it, since
 * raising reads those properties. The save tests write a farm to bytes and read them into a second
 * farm, then compare levels and way map counts.
 */
#include "sunvale/powerups/FarmPowerUps.h"

#include "../field/FieldStreams.h"
#include "PowerUpWorld.h"
#include "sunvale/farm/FarmRecord.h"
#include "sunvale/game/GameHolder.h"
#include "sunvale/powerups/Altar.h"
#include "sunvale/powerups/Clock.h"
#include "sunvale/powerups/Horn.h"
#include "sunvale/powerups/Neptun.h"
#include "sunvale/powerups/Owl.h"
#include "sunvale/powerups/PowerUpItem.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using field_test::RecordReader;
using field_test::RecordWriter;

class FarmPowerUpsTest : public testing::Test, protected powerup_test::PowerUpWorld
{
protected:
    // A farm made for reading, its altar with the test's pictures.
    std::unique_ptr<Farm> read(const std::string& bytes, std::shared_ptr<Altar>& altar)
    {
        auto loaded = std::make_unique<Farm>(&game);
        altar = std::make_shared<Altar>(loaded.get());
        altar->set_animation_source([this](const std::string& path) { return spot(path); });
        // The altar must be in its slot before the record is read, because reading restores the
        // level into the object found there. The caller gets it through the altar argument and can
        // inspect it afterwards.
        loaded->set_power_up(Farm::altar_slot, altar);
        RecordReader reader(bytes);
        FarmRecord::read(reader.in, *loaded);
        // Catches a record that ends early or is misread, which the later comparisons might not
        // show.
        EXPECT_TRUE(reader.in.ok());
        return loaded;
    }
    std::string write(const Farm& saved)
    {
        RecordWriter writer;
        FarmRecord::write(writer.out, saved);
        return writer.bytes();
    }
};

TEST_F(FarmPowerUpsTest, EveryFarmHasItsFivePowerUpsInTheirSlots)
{
    const struct
    {
        int slot;
        const char* name;
    } slots[] = {{Farm::owl_slot, "owl"},
                 {Farm::altar_slot, "altar"},
                 {Farm::neptun_slot, "neptun"},
                 {Farm::horn_slot, "horn"},
                 {Farm::clock_slot, "clock"}};
    for (const auto& s : slots)
    {
        const PowerUpBase* power_up = farm_power_up(farm, s.slot);
        ASSERT_NE(power_up, nullptr) << s.name;
        EXPECT_EQ(power_up->name(), s.name);
        EXPECT_EQ(power_up->level(), 0);
        // Looking the slot up through the game must give the same object, not merely an equal one.
        EXPECT_EQ(current_power_up(&game, s.slot), power_up);
    }
}

TEST_F(FarmPowerUpsTest, ABoughtLevelComesBackFromTheSaveWithItsCellsCountedOnce)
{
    levels("altar", 3);
    const auto altar = make<Altar>();
    farm.set_power_up(Farm::altar_slot, altar);
    altar->raise_level();
    altar->raise_level();
    // Two levels were raised, yet the cell counts one: a new level does not mark the altar's cells
    // again.
    ASSERT_EQ(cells(105, 205), 1);

    std::shared_ptr<Altar> loaded_altar;
    std::unique_ptr<Farm> loaded = read(write(farm), loaded_altar);
    // Two further saves and loads. If loading marked cells on top of saved marks, the count would
    // grow with each round and end above 1.
    for (int round = 0; round < 2; ++round)
        loaded = read(write(*loaded), loaded_altar);
    EXPECT_EQ(loaded_altar->level(), 2);
    const WayMap::NodeIndex cell = loaded->way_map().node_at(105, 205);
    EXPECT_EQ(loaded->way_map().counter(cell.column, cell.row), 1);
    EXPECT_EQ(loaded->altar_level(), 2);
}

// Every version holds the five power-up records; earlier builds marked the same layout 5.
TEST_F(FarmPowerUpsTest, AFarmRecordMarkedFiveReadsAsTheCurrentOne)
{
    levels("altar", 3);
    const auto altar = make<Altar>();
    farm.set_power_up(Farm::altar_slot, altar);
    altar->raise_level();
    std::string bytes = write(farm);
    // The record begins with its version as four little-endian bytes. Checking for 4 first makes
    // sure the replacement below hits that field and nothing else.
    ASSERT_EQ(bytes.substr(0, 4), field_test::le32(4));
    bytes.replace(0, 4, field_test::le32(5));

    std::shared_ptr<Altar> loaded_altar;
    std::unique_ptr<Farm> loaded = read(bytes, loaded_altar);
    EXPECT_EQ(loaded_altar->level(), 1);
    EXPECT_EQ(loaded->location_name(), farm.location_name());
    // Writing marks the record 4 again, so the first four bytes differ and the comparison starts
    // behind them.
    EXPECT_EQ(write(*loaded).substr(4), bytes.substr(4));
}

TEST_F(FarmPowerUpsTest, AClickSetsOffAReadyPowerUpAndTheCursorShowsIt)
{
    levels("horn", 1, 0.5f, 3.0f);
    // An equal minimum and maximum turn the random number of bugs into a certain 1.
    put(common_manager, level_node("horn", 1), "min_bugs", "1");
    put(common_manager, level_node("horn", 1), "max_bugs", "1");
    const auto horn = make<Horn>();
    farm.set_power_up(Farm::horn_slot, horn);
    horn->raise_level();
    horn->update(0.0f);
    EXPECT_EQ(farm.cursor_kind_at({110, 200}), 0) << "resting";
    // Half a second is the rest time given to levels above, so this step makes the horn ready.
    farm.update(0.5f);
    horn->update(0.0f); // the field view's step draws the frame into the hit mask
    ASSERT_EQ(horn->state(), "active");
    EXPECT_EQ(farm.cursor_kind_at({110, 200}), 2);
    EXPECT_TRUE(farm.on_click({110, 200}));
    EXPECT_EQ(horn->bugs_to_call(), 1);
}

TEST_F(FarmPowerUpsTest, AQuestPutsAPowerUpBackAndRaisesItUpToItsCap)
{
    levels("clock", 4);
    const auto clock = make<Clock>();
    farm.set_power_up(Farm::clock_slot, clock);
    // Four levels are configured and four upgrades asked for, so the stop at 2 comes from the
    // clock's own cap and not from a lack of levels.
    for (int i = 0; i < 4; ++i)
        farm.upgrade_clock();
    EXPECT_EQ(clock->level(), 2) << "the clock's cap";
    farm.reset_clock();
    EXPECT_EQ(clock->level(), 0);
    EXPECT_EQ(clock->animation(), nullptr);
    // After the reset the next purchase is level 1 again, at that level's price.
    EXPECT_EQ(clock->next_level_price(), 100);
}

TEST_F(FarmPowerUpsTest, ItemsRaiseTheLevelOfTheCurrentFarmsPowerUp)
{
    levels("neptun", 2);
    const auto neptun = make<Neptun>();
    farm.set_power_up(Farm::neptun_slot, neptun);
    auto holder = std::make_shared<GameHolder>();
    // The item reaches the power-up through the holder's game and that game's current farm, so the
    // neptun in the slot is the one raised.
    holder->set_game(&game);
    const NeptunItem item(holder);
    EXPECT_STREQ(item.kind(), "neptun_inventory");
    EXPECT_EQ(item.buy_price(), 100);
    EXPECT_TRUE(item.is_available(&game));
    // Adding the item to the game raises the level straight away. Two clones use up both
    // configured levels, which makes the item unavailable.
    game.add_item(item.clone());
    game.add_item(item.clone());
    EXPECT_EQ(neptun->level(), 2);
    EXPECT_TRUE(item.is_limit_reached(&game));
    EXPECT_FALSE(item.is_available(&game));

    RecordWriter writer;
    item.write(writer.out);
    // Made without a holder, so its name and kind must not depend on a game.
    NeptunItem loaded;
    RecordReader reader(writer.bytes());
    loaded.read(reader.in);
    EXPECT_TRUE(reader.in.ok());
    EXPECT_STREQ(loaded.name(), "neptun");
    EXPECT_STREQ(loaded.kind(), "neptun_inventory");
}

} // namespace
} // namespace tavok::sunvale
