// "store_state" and "restore_state": the farm snapshot of a town's quest manager.
#include "../game/RecordBytes.h"
#include "TownWorld.h"
#include "lumo/quests/QuestCommand.h"
#include "sunvale/items/ItemNotFound.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/towns/SimpleTown.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using namespace town_test;
using lumo::quests::QuestCommand;

// Drives one town's quest manager with single quest commands over a fake farm and checks what a
// stored farm brings back. The usual path is to furnish the farm, store it, spoil it with further
// commands, restore it and compare the live farm, game and goods with what was stored. A restore
// uses the snapshot up, so the next one falls back to defaults. The later tests pass the snapshot
// through the manager's binary record, edited, loaded in a second world or written by hand in
// version 1, before restoring from it.
class FarmSnapshotTest : public testing::Test
{
protected:
    FarmSnapshotTest()
    {
        // The town gets an empty quest list, so the farm changes only by the commands and direct
        // writes of a test, not by a quest's own actions.
        town = world.game->town(world.town_files("<quests/>"));
        manager().set_environment(&world.environment);
    }

    QuestManager& manager() { return town->quest_manager(); }
    void run(const std::string& word, QuestCommand::Attributes attributes = {})
    {
        manager().execute_action(QuestCommand(word, std::move(attributes)));
    }
    void give(const std::string& item, int count)
    {
        run("add_items", {{"name", item}, {"count", std::to_string(count)}});
    }
    // An empty string means a bare ridge; a ridge number the farm lacks throws from at() instead
    // of passing for a bare one.
    std::string plant_on(std::size_t ridge) const
    {
        const Vegetation* vegetation = world.farm->ridges().at(ridge)->vegetation();
        return vegetation ? vegetation->name() : "";
    }
    // A farm with two barrels and boxes, a well, a horn at 2, a rose on the first of two
    // ridges, 3 petals and 3 water, 40 gold, location_2 open.
    void furnish()
    {
        FakeFarm& farm = *world.farm;
        farm.water_storage().set_unit_count(2);
        // The second box has to be there before the goods come: one box keeps two petals, so the
        // third would not stay.
        farm.product_storage().set_unit_count(2);
        farm.levels["horn"] = 2;
        farm.key = "spring";
        farm.well_controls = 4;
        farm.add_ridge();
        farm.add_ridge();
        // The plant goes to the first free ridge, so with both ridges added beforehand the rose
        // stands on ridge 0 and ridge 1 stays bare.
        run("add_vegetation", {{"name", "rose"}});
        give("petal", 3);
        give("water", 3);
        world.game->set_money(40);
        world.game->open_location("location_2");
    }
    // Turns the farm upside down.
    void spoil()
    {
        FakeFarm& farm = *world.farm;
        run("set_barrels", {{"count", "3"}});
        // Going down to one box already cuts the petals from 3 to 2; the removal of two further
        // down then leaves 0.
        run("set_boxes", {{"count", "1"}});
        run("remove_well");
        run("add_owl");
        run("set_pests_key", {{"key", "winter"}});
        // The ridges are cleared before the tulip is added, so that it takes the rose's place on
        // ridge 0 and not the bare ridge 1.
        run("remove_all_vegetations");
        run("add_vegetation", {{"name", "tulip"}});
        run("remove_items", {{"name", "petal"}, {"count", "2"}});
        run("set_money", {{"count", "5"}});
        run("disable_town", {{"name", "location_2"}});
        farm.well_controls = 9;
    }
    void expect_furnished()
    {
        FakeFarm& farm = *world.farm;
        EXPECT_EQ(farm.water_storage().unit_count(), 2);
        EXPECT_EQ(farm.product_storage().unit_count(), 2);
        EXPECT_TRUE(farm.well);
        EXPECT_EQ(farm.levels["horn"], 2);
        EXPECT_EQ(farm.levels["owl"], 0);
        EXPECT_EQ(farm.key, "spring");
        EXPECT_EQ(farm.well_controls, 4);
        EXPECT_EQ(plant_on(0), "rose");
        EXPECT_EQ(plant_on(1), "");
        EXPECT_EQ(world.held("petal"), 3) << "spent products come back live";
        EXPECT_EQ(world.held("water"), 3);
        EXPECT_EQ(world.game->money(), 40);
        EXPECT_TRUE(world.game->is_location_open("location_2"));
        // The weapon belongs to the snapshot too: an axe given after the store has to give way to
        // the sword held when it was taken.
        EXPECT_EQ(world.game->weapon()->name(), std::string("simple_sword"));
    }

    TownWorld world;
    std::shared_ptr<SimpleTown> town;
};

TEST_F(FarmSnapshotTest, RestorePutsTheStoredFarmBackAndASecondRestoreAppliesTheDefaults)
{
    furnish();
    run("store_state");
    spoil();
    run("add_weapon", {{"name", "axe"}});
    run("restore_state");
    expect_furnished();
    // The restore clears the stored flag, and this is what sends the next restore to the defaults.
    EXPECT_FALSE(manager().snapshot().stored);

    // These three changes give the defaults something to undo; the key is still "spring" from the
    // first restore and must end up empty.
    world.game->forbid_global_map("location_3");
    world.game->close_location("location_4");
    world.farm->set_well_enabled(false);
    run("restore_state");
    EXPECT_EQ(world.farm->product_storage().max_units(), 3);
    EXPECT_EQ(world.farm->water_storage().max_units(), 3);
    for (const char* location : {"location_1", "location_2", "location_3", "location_4", "location_5"})
    {
        EXPECT_TRUE(world.game->global_map_allowed(location)) << location;
        EXPECT_TRUE(world.game->is_location_open(location)) << location;
    }
    EXPECT_TRUE(world.farm->well_on);
    EXPECT_EQ(world.farm->key, "");
    EXPECT_EQ(world.held("petal"), 3) << "the defaults leave the goods alone";
}

// The snapshot records all 5 units, and the limit applies on restoring: one barrel holds 3, so 2
// of the 5 are dropped.
TEST_F(FarmSnapshotTest, WaterComesBackOnlyAsFarAsTheBarrelsHoldIt)
{
    world.farm->water_storage().set_unit_count(1);
    give("water", 5);
    run("store_state");
    EXPECT_EQ(manager().snapshot().water, 5);
    run("restore_state");
    EXPECT_EQ(world.farm->water_storage().unit_count(), 1);
    EXPECT_EQ(world.held("water"), 3) << "one barrel holds three";
}

// Storing empties the bouquet and counts its flowers with the loose goods: 2 from the bouquet and
// 1 held make the 3 that come back after all are removed.
TEST_F(FarmSnapshotTest, FlowersOfAHalfFilledBouquetAreStoredAsProducts)
{
    world.farm->bouquet_flowers = {"petal", "petal"};
    give("petal", 1);
    run("store_state");
    EXPECT_TRUE(world.farm->bouquet_flowers.empty());
    run("remove_items", {{"name", "petal"}, {"count", "3"}});
    run("restore_state");
    EXPECT_EQ(world.held("petal"), 3);
}

// The weapon has to be looked up before the restore touches anything. When that throws, the farm
// stays as spoiled and the snapshot stays stored.
TEST_F(FarmSnapshotTest, AWeaponWithoutDataThrowsAndChangesNothing)
{
    furnish();
    run("store_state");
    // The same snapshot, read back naming a weapon the items data lacks.
    gametest::Writer out;
    manager().write(out.out);
    std::string bytes = out.bytes();
    // A string is recorded as a four-byte length, low byte first, then its letters. The explicit
    // size 4 keeps the zero bytes, which would otherwise end the literal.
    const std::string sword = std::string("\x0c\0\0\0", 4) + "simple_sword";
    const std::size_t at = bytes.find(sword);
    ASSERT_NE(at, std::string::npos);
    // Skipping 4 bytes leaves the length alone. The new name also has 12 letters, so the length
    // and everything after it still read correctly.
    bytes.replace(at + 4, 12, "missing_blad");
    gametest::Reader in(bytes);
    manager().read(in.in);
    ASSERT_TRUE(in.in.ok());

    spoil();
    EXPECT_THROW(run("restore_state"), ItemNotFound);
    EXPECT_TRUE(manager().snapshot().stored);
    EXPECT_EQ(world.game->money(), 5);
    EXPECT_EQ(plant_on(0), "tulip");
    EXPECT_EQ(world.farm->levels["owl"], 1);
    EXPECT_EQ(world.held("petal"), 0) << "the one box kept two, and two were spent";
}

TEST_F(FarmSnapshotTest, TheSnapshotSurvivesTheManagerRecordAndRestoresItsGoods)
{
    furnish();
    run("store_state");
    gametest::Writer out;
    manager().write(out.out);
    const std::string bytes = out.bytes();

    // The bytes are already copied, so spoiling this world must not show in the one loaded from
    // them.
    spoil();
    TownWorld other;
    const auto loaded = other.game->town(other.town_files("<quests/>"));
    loaded->quest_manager().set_environment(&other.environment);
    gametest::Reader in(bytes);
    loaded->quest_manager().read(in.in);
    ASSERT_TRUE(in.in.ok());
    EXPECT_TRUE(in.at_end());
    EXPECT_EQ(loaded->quest_manager().snapshot().ridge_plants, (std::vector<std::string>{"rose", ""}));
    // The new world's farm gets as many ridges as the snapshot lists, since plants return by
    // position: "rose" to the first, nothing to the second.
    other.farm->add_ridge();
    other.farm->add_ridge();
    loaded->quest_manager().execute_action(QuestCommand("restore_state"));
    EXPECT_EQ(other.held("petal"), 3);
    EXPECT_EQ(other.held("water"), 3);
    EXPECT_EQ(other.game->money(), 40);
    ASSERT_NE(other.farm->ridges()[0]->vegetation(), nullptr);
    EXPECT_STREQ(other.farm->ridges()[0]->vegetation()->name(), "rose");
}

TEST_F(FarmSnapshotTest, AVersionOneRecordRestoresNoPlantsOrGoodsButEverythingElse)
{
    gametest::Bytes record;
    // An empty manager record of version 1, then its snapshot of version 1.
    record.i32(1).i32(0).i32(0).i32(0).i32(0).i32(0).u8(0).i32(0);
    record.i32(1).u8(1).i32(2).i32(2).i32(2).i32(3).u8(1).u8(1).u8(0).u8(1);
    record.i32(70).i32(2).i32(4).str("dusk").i32(0);
    // Sixteen flags, with 0 to 10 and 12 on, and 11 and 13 to 15 off.
    for (int i = 0; i < 16; ++i)
        record.u8(i < 11 || i == 12 ? 1 : 0);
    record.i32(6).i32(3).i32(2).i32(0).i32(0).i32(0).i32(7).str("simple_sword");
    gametest::Reader in(record.bytes());
    manager().read(in.in);
    ASSERT_TRUE(in.in.ok());
    EXPECT_TRUE(in.at_end());
    const FarmSnapshot& snapshot = manager().snapshot();
    EXPECT_TRUE(snapshot.stored);
    EXPECT_FALSE(snapshot.products_stored);
    EXPECT_FALSE(snapshot.buy_water_enabled);
    EXPECT_EQ(snapshot.wave_key, "dusk");
    EXPECT_EQ(snapshot.well_count, 7) << "the second well count holds";
    EXPECT_EQ(snapshot.levels[1], 2);

    // The goods and the tulip arrive after the record is read. Version 1 carries neither, so the
    // restore must leave both as they are while it sets money, key and levels.
    give("petal", 2);
    world.farm->add_ridge();
    run("add_vegetation", {{"name", "tulip"}});
    run("restore_state");
    EXPECT_EQ(world.game->money(), 70);
    EXPECT_EQ(world.farm->key, "dusk");
    EXPECT_EQ(world.farm->levels["horn"], 2);
    EXPECT_EQ(world.farm->levels["altar"], 0) << "its level flag is off";
    EXPECT_EQ(plant_on(0), "tulip");
    EXPECT_EQ(world.held("petal"), 2);
}

} // namespace
} // namespace tavok::sunvale
