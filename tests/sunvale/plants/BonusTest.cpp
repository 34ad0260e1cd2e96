/*
 * Applies bonuses by name through the game's registry and checks what they change on the farm. The
 * fixture sets up one barrel first, because water can only be held where the storage has room.
 * Each test then grows or fills something, calls apply, and compares the farm or its plants before
 * and after. The registry itself is tested by asking twice for the same name.
 */
#include "sunvale/plants/Bonus.h"

#include "PlantWorld.h"
#include "sunvale/plants/BonusRegistry.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using plant_test::PlantWorld;

class BonusTest : public testing::Test, protected PlantWorld
{
protected:
    BonusTest()
    {
        for (const char* picture : {"/barrel", "/water", "/mask"})
            resources.add_image(std::string("root/water_storage/barrel_1") + picture, 20, 30);
        // The tests count on this single unit giving room for exactly two waters.
        farm.water_storage().add_place("barrel_1", {0, 0}, 30, 2, 100);
        farm.water_storage().add_unit();
    }
    void apply(const std::string& names) { apply_bonuses(game.bonuses(), {names}, &game, &farm); }
};

TEST_F(BonusTest, TheRegistryHandsOutFreshClonesOfTheThreeBonuses)
{
    const BonusRegistry& registry = game.bonuses();
    for (const char* name : {"add_water", "pour_all", "new_product_all"})
    {
        std::shared_ptr<Bonus> first;
        std::shared_ptr<Bonus> second;
        registry.find(first, name);
        registry.find(second, name);
        ASSERT_TRUE(first && second) << name;
        EXPECT_STREQ(first->name(), name);
        EXPECT_NE(first, second);
    }
    // The pointer starts out filled, so the check shows that a failed find clears it rather than
    // leaving the old bonus in place.
    std::shared_ptr<Bonus> none = std::make_shared<AddWaterBonus>();
    registry.find(none, "unknown_bonus");
    EXPECT_EQ(none, nullptr);
    apply("unknown_bonus");
}

TEST_F(BonusTest, AddWaterStopsAtTheStoragesCapacity)
{
    apply("add_water");
    apply("add_water");
    EXPECT_EQ(farm.held("water"), 2);
    EXPECT_FLOAT_EQ(farm.water_storage().fill(), 1.0f);
    // The storage is full at 2 of 2, so a third bonus must leave the count alone and not fail.
    apply("add_water");
    EXPECT_EQ(farm.held("water"), 2) << "full: nothing added";
}

TEST_F(BonusTest, PourAllWatersOnlyTheHungryPlants)
{
    // Set before planting, so that both roses start with two pours left: the thirsty one ends at
    // 1, the fresh one stays at 2.
    kind("rose", {{"upgrade", "2"}});
    const std::shared_ptr<Vegetation> thirsty = farm.plant(farm.add_ridge({100, 200}), "rose");
    const std::shared_ptr<Vegetation> fresh = farm.plant(farm.add_ridge({300, 200}), "rose");
    thirsty->grow(0.0f);
    // Growing by half of the maximum and then by 0.01 takes the plant just past the halfway point.
    // With a maximum of 40 seconds that is 20.01 seconds in total, and the plant asks for water.
    thirsty->grow(thirsty->max_hunger() / 2.0f);
    thirsty->grow(0.01f);
    fresh->grow(0.0f);
    ASSERT_TRUE(thirsty->is_hungry());
    const float fresh_hunger = fresh->hunger();
    apply("pour_all");
    EXPECT_FALSE(thirsty->is_hungry());
    EXPECT_EQ(thirsty->pours_left(), 1) << "the pour counts towards the upgrade";
    EXPECT_EQ(fresh->hunger(), fresh_hunger);
    EXPECT_EQ(fresh->pours_left(), 2);
}

TEST_F(BonusTest, NewProductAllGrowsOneNowAndOneAtTheNextUpdate)
{
    // The third node leaves room for one product from the bonus, one from the next update and one
    // grown by hand below.
    put(common_manager, "root/vegetations/rose/nodes", "nodes_count", "3");
    node("rose", 3, "0; -40", {{"petal", "1"}});
    const std::shared_ptr<Vegetation> rose = farm.plant(farm.add_ridge({100, 200}), "rose");
    rose->restart();
    apply("new_product_all");
    EXPECT_EQ(rose->products().product_list().size(), 1u);
    rose->grow(0.01f);
    EXPECT_EQ(rose->products().product_list().size(), 2u);
    EXPECT_GT(rose->product_timer(), 0.0f) << "the timer restarts after the second";

    // This takes the last of the three nodes, so the bonus that follows finds none free.
    rose->products().grow_product("");
    apply("new_product_all");
    EXPECT_EQ(rose->products().product_list().size(), 3u) << "full nodes grow nothing";
}

} // namespace
} // namespace tavok::sunvale
