#include "sunvale/items/StorageItem.h"

#include "FarmWorld.h"
#include "sunvale/game/GameHolder.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

class StorageItemTest : public testing::Test, protected farm_test::FarmWorld
{
};

// A bought barrel or box is one more unit of the current farm's storage, at the next unit's price,
// until the storage has no place left.
TEST_F(StorageItemTest, EachItemAddsAUnitToItsStorageOfTheCurrentFarm)
{
    Farm& farm = farm_of(R"(time="60")", R"(
  <water_storage><place object="barrel_1" position="10,50" progress_height="30" capacity="3" price="0"/>
    <place object="barrel_2" position="40,50" progress_height="30" capacity="3" price="15"/></water_storage>
  <product_storage><place object="box_1" position="640,188" progress_height="38" capacity="1" price="0"/>
    <place object="box_2" position="680,188" progress_height="38" capacity="1" price="25"/></product_storage>)");
    auto holder = std::make_shared<GameHolder>();
    holder->set_game(&game);
    const struct
    {
        std::shared_ptr<StorageItem> item;
        UnitStorage& storage;
        int price;
    } cases[] = {
        {std::make_shared<WaterStorageItem>(holder), farm.water_storage(), 15},
        {std::make_shared<ProductStorageItem>(holder), farm.product_storage(), 25},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.item->name());
        ASSERT_EQ(c.storage.unit_count(), 1) << "the free first unit";
        EXPECT_EQ(c.item->buy_price(), c.price);
        EXPECT_FALSE(c.item->is_limit_reached(&game));
        c.item->clone()->on_add(&game);
        EXPECT_EQ(c.storage.unit_count(), 2);
        EXPECT_TRUE(c.item->is_limit_reached(&game)) << "no place left";
        EXPECT_EQ(c.item->buy_price(), 0);
    }
    // An item read from a save has no game until the game's holder is read: it acts on the game
    // it is handed.
    WaterStorageItem unbound;
    EXPECT_EQ(unbound.buy_price(), 0);
    EXPECT_TRUE(unbound.is_limit_reached(&game));
    EXPECT_STREQ(unbound.kind(), "water_storage_inventory");
}

} // namespace
} // namespace tavok::sunvale
