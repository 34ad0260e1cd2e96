/*
 * Runs the box and barrel storages against a real inventory, so fills and losses are measured in
 * items it holds. The fixture ties farm, inventory and storages together; a test then chooses how
 * many units are owned, adds goods, and looks at the fill or at what is left in the inventory.
 * Lowering the number of units or the limit removes goods beyond the remaining capacity.
 */
#include "FieldStreams.h"
#include "FieldWorld.h"
#include "sunvale/field/ProductStorage.h"
#include "sunvale/field/WaterStorage.h"
#include "sunvale/items/InventoryGroup.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/Water.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using field_test::le32;
using field_test::le_float;
using field_test::RecordReader;

// A farm whose inventory keeps the goods, with three boxes and two barrels of 10 each.
class StorageTest : public testing::Test
{
protected:
    // Both storages are already built when this body runs, since members are initialised in the
    // order of their declaration. They know only the farm and must reach the inventory through it
    // later, so farm.goods has to be set before a test uses them.
    StorageTest() : goods(nullptr)
    {
        farm.goods = &goods;
        for (const char* unit : {"box_1", "box_2", "box_3"})
            for (const char* picture : {"/storage", "/content", "/mask"})
                world.resources.add_image(std::string("root/product_storage/") + unit + picture, 20, 30);
        for (const char* unit : {"barrel_1", "barrel_2"})
            for (const char* picture : {"/barrel", "/water", "/mask"})
                world.resources.add_image(std::string("root/water_storage/") + unit + picture, 20, 30);
        // After the position come the progress height 30, the capacity 10 and the price 100.
        for (const char* unit : {"box_1", "box_2", "box_3"})
            products.add_place(unit, {0, 0}, 30, 10, 100);
        for (const char* unit : {"barrel_1", "barrel_2"})
            water.add_place(unit, {0, 0}, 30, 10, 100);
    }
    void add_products(const std::string& name, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            auto product = std::make_shared<Product>();
            product->load(name);
            goods.add_item(product);
        }
    }
    void add_water(int count)
    {
        for (int i = 0; i < count; ++i)
            goods.add_item(std::make_shared<Water>());
    }
    // The inventory counts by example: it is given a product loaded under the name and returns how
    // many items match it.
    int held(const std::string& name)
    {
        Product sample;
        sample.load(name);
        return goods.count(&sample);
    }

    field_test::FieldWorld world;
    field_test::TestFarm farm;
    InventoryManager goods;
    ProductStorage products{&farm};
    WaterStorage water{&farm};
};

TEST_F(StorageTest, BoxesFillFromTheProductsOfAllNames)
{
    products.set_unit_count(3);
    add_products("p_a", 8);
    add_products("p_b", 7);
    // 8 + 7 = 15 products in 30 places give 0.5. The first box takes 10, the second the other 5,
    // the third nothing.
    products.update_fill();
    EXPECT_EQ(products.fill(), 0.5f);
    EXPECT_EQ(products.unit_fill(0), 1.0f);
    EXPECT_FLOAT_EQ(products.unit_fill(1), 0.5f);
    EXPECT_EQ(products.unit_fill(2), 0.0f);
}

TEST_F(StorageTest, FewerBoxesTakeTheProductsAwayInNameOrder)
{
    products.set_unit_count(3);
    // p_b goes in first so that order of arrival and order of name differ. Of 25 products 15 must
    // go: the 12 of p_a, then 3 of p_b, which leaves 10.
    add_products("p_b", 13);
    add_products("p_a", 12);
    int notified = 0;
    goods.add_listener([&notified](const InventoryManager&) { ++notified; });
    products.set_max_units(1);
    EXPECT_EQ(products.unit_count(), 1);
    EXPECT_EQ(held("p_a"), 0);
    EXPECT_EQ(held("p_b"), 10);
    EXPECT_GE(notified, 1);
}

TEST_F(StorageTest, BarrelsShowFullAboveCapacityAndPourAwayWhatNoLongerFits)
{
    water.set_unit_count(2);
    add_water(25);
    // Read before update_fill: the fill of a single unit follows the inventory directly, while the
    // total below is refreshed first and gives 25 / 20 = 1.25.
    EXPECT_EQ(water.unit_fill(0), 1.0f);
    EXPECT_EQ(water.unit_fill(1), 1.0f);
    water.update_fill();
    EXPECT_EQ(water.fill(), 1.25f);

    // One barrel holds 10, so 15 of the 25 are removed by this call alone.
    water.set_unit_count(1);
    const Water sample;
    EXPECT_EQ(goods.count(&sample), 10);
}

TEST_F(StorageTest, ALoadedWaterStorageKeepsToItsLimit)
{
    const std::string location = world.location(R"(<farm><water_storage>
        <place object="barrel_1" position="0 0" progress_height="30" capacity="10" price="0"/>
        <place object="barrel_2" position="0 0" progress_height="30" capacity="10" price="100"/>
      </water_storage></farm>)");
    field_test::TestFarm loaded(location);
    loaded.goods = &goods;
    add_water(15);
    WaterStorage storage(&loaded);
    // Version 2, last owned unit 1 (two barrels), fill 0.75, limit 1. The limit wins over the
    // owned count, so one barrel remains and the 15 waters shrink to 10.
    RecordReader reader(le32(2) + le32(1) + le_float(0.75f) + le32(1));
    storage.read(reader.in);
    ASSERT_TRUE(reader.in.ok());
    EXPECT_EQ(storage.unit_count(), 1);
    EXPECT_EQ(storage.limit(), 1);
    const Water sample;
    EXPECT_EQ(goods.count(&sample), 10);
}

} // namespace
} // namespace tavok::sunvale
