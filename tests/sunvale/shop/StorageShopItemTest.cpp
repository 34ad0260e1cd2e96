/*
 * Checks the barrel and box storages as shop items, and the dialog that sells water, against a
 * farm that owns the first place of each kind and can buy the second. Most tests take an item from
 * the registry, attach it to the host and update it by hand, reading its panels, glow or units
 * afterwards. Where the path of a press matters, the host is filled instead and the pointer goes
 * through it. Marks are set before the item under test is made, while changes of money and goods
 * are followed by an update.
 */
#include "ShopWorld.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/ControlsHolder.h"
#include "sunvale/field/FillProgressImage.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/Water.h"
#include "sunvale/shop/BuyWaterControl.h"
#include "sunvale/shop/ProductStorageShopItem.h"
#include "sunvale/shop/ShopItemRegistry.h"
#include "sunvale/shop/WaterStorageShopItem.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::shop_test
{
namespace
{

// Two box places and two barrel places of 20 x 30 pictures (FarmWorld's), the second of each
// for sale; the first box overlaps the second.
const char* const storage_places = R"(
  <product_storage>
    <place object="box_1" position="600,100" progress_height="20" capacity="10" price="0"/>
    <place object="box_2" position="610,100" progress_height="20" capacity="10" price="150"/>
  </product_storage>
  <water_storage>
    <place object="barrel_1" position="40,300" progress_height="20" capacity="5" price="0"/>
    <place object="barrel_2" position="40,340" progress_height="20" capacity="5" price="80"/>
  </water_storage>)";

class StorageShop : public ShopWorld, public testing::Test
{
protected:
    // farm_of builds the farm from the places above, and the reference lets a test look at the
    // storage behind the item.
    StorageShop() : farm(farm_of(R"(time="60")", storage_places)) {}

    // The cast is not checked at run time, so Item must be the type registered under the key. The
    // item is attached to the host but not put into its list, so the test has to call update and
    // mouse_move itself.
    template <class Item> std::shared_ptr<Item> make(const char* key)
    {
        auto item = std::static_pointer_cast<Item>(game.shop_items().create(key));
        item->attach(host.get());
        return item;
    }

    Farm& farm;
};

TEST_F(StorageShop, ABarrelIsOfferedByItsMarkAndBoughtAtThePriceShown)
{
    auto barrels = make<WaterStorageShopItem>("water_storage");
    EXPECT_EQ(barrels->units().size(), 1u);
    EXPECT_EQ(barrels->next_unit(), nullptr) << "no \"shop_barrel\" mark";
    EXPECT_EQ(barrels->icon(), nullptr);

    game.set_mark("shop_barrel");
    game.set_money(80);
    panel_pictures("water_storage/buy_barrel", "buy_img", "cant_buy_img");
    // A fresh item, made once the mark, the money and the pictures are all in place.
    barrels = make<WaterStorageShopItem>("water_storage");
    ASSERT_NE(barrels->next_unit(), nullptr);
    EXPECT_EQ(barrels->next_unit()->position(), (math::Point2<int>{40, 340}));
    EXPECT_EQ(barrels->price(), 80);
    EXPECT_EQ(barrels->buy_price_text(), L"80 gold");
    EXPECT_NE(barrels->icon(), nullptr);
    ASSERT_NE(barrels->buy_panel(), nullptr);
    EXPECT_TRUE(barrels->buy_panel()->is_visible());
    EXPECT_EQ(barrels->buy_panel()->background_source(), "shop/buy_img.png");
    EXPECT_EQ(barrels->buy_panel()->position(), (math::Point2<int>{40, 340}));

    barrels->buy();
    EXPECT_EQ(game.money(), 0);
    EXPECT_EQ(farm.water_storage().unit_count(), 2);
    // The purchase has already reached the farm; the item's own units and panel are read after
    // this update.
    barrels->update(0.01f);
    EXPECT_EQ(barrels->units().size(), 2u);
    EXPECT_EQ(barrels->next_unit(), nullptr) << "every place is owned";
    EXPECT_FALSE(barrels->buy_panel()->is_visible());
    // The barrels stand 40 pixels apart, at y = 300 and 340, so a third would start at 380 and
    // cover this point.
    EXPECT_FALSE(barrels->hit_test({45, 390})) << "no place beyond the last";

    host->fill({"water_storage"}, "test.xml");
    host->press({45, 305});
    EXPECT_EQ(host->popup(), nullptr) << "an owned barrel opens nothing while water is not offered";
}

TEST_F(StorageShop, ThePanelBackgroundFollowsTheMoneyOnTheNextUpdate)
{
    game.set_mark("shop_box");
    game.set_money(149);
    panel_pictures("product_storage/buy_box", "buy_img", "cant_buy_img");
    auto boxes = make<ProductStorageShopItem>("product_storage");
    ASSERT_NE(boxes->buy_panel(), nullptr);
    EXPECT_EQ(boxes->buy_panel()->background_source(), "shop/cant_buy_img.png");
    game.set_money(150);
    // No time passes in this update, so the new picture can come from the money alone: 149 is one
    // short of the price, 150 is enough.
    boxes->update(0.0f);
    EXPECT_EQ(boxes->buy_panel()->background_source(), "shop/buy_img.png");
}

TEST_F(StorageShop, TheBoxPreviewFadesInQuicklyAndOutSlowly)
{
    game.set_mark("shop_box");
    auto boxes = make<ProductStorageShopItem>("product_storage");
    EXPECT_FLOAT_EQ(boxes->glow(), 0.75f);
    // x = 615 lies in both boxes, which span 600 to 619 and 610 to 629. It is still the first day,
    // when the owned box takes no pointer, so the box for sale gets it.
    boxes->mouse_move({615, 110});
    EXPECT_TRUE(boxes->next_unit_hovered());
    EXPECT_EQ(boxes->cursor(), ShopItem::cursor_buy);
    boxes->update(0.1f);
    EXPECT_FLOAT_EQ(boxes->glow(), 1.0f);
    EXPECT_FLOAT_EQ(boxes->next_unit()->fill(), 1.0f) << "the preview fills as it lights";
    boxes->mouse_move({0, 0});
    boxes->update(0.25f);
    // Fading out loses 0.5 a second: a quarter of a second takes 1.0 down to 0.875, halfway to the
    // resting 0.75.
    EXPECT_NEAR(boxes->glow(), 0.875f, 1e-4);
    boxes->mouse_move({615, 110});
    // From 0.875 a twentieth of a second is enough to be full again, so the way up runs at 2.5 a
    // second or faster.
    boxes->update(0.05f);
    EXPECT_NEAR(boxes->glow(), 1.0f, 1e-4) << "the way back up goes on from where it stood";
}

TEST_F(StorageShop, OwnedBoxesOpenTheBouquetsScreenAfterTheFirstDay)
{
    int opened = 0;
    host->set_bouquets_opener([&opened] { ++opened; });
    host->fill({"product_storage"}, "test.xml");
    auto* boxes = static_cast<ProductStorageShopItem*>(host->items().at(0).get());
    // Left of x = 610, so this point belongs to the owned box alone.
    host->mouse_move({605, 110});
    EXPECT_EQ(host->hovered_item(), nullptr) << "on the first day the boxes take no pointer";
    host->press({605, 110});
    EXPECT_EQ(opened, 0);

    game.next_day();
    host->mouse_move({605, 110});
    EXPECT_EQ(host->hovered_item(), boxes);
    EXPECT_EQ(boxes->cursor(), ShopItem::cursor_buy);
    host->press({605, 110});
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(host->popup(), nullptr) << "no buy dialog besides";
}

TEST_F(StorageShop, TheSellPanelShowsWhileThePlayerHoldsProducts)
{
    auto boxes = make<ProductStorageShopItem>("product_storage");
    ASSERT_NE(boxes->sell_panel(), nullptr);
    EXPECT_FALSE(boxes->sell_panel()->is_visible());
    auto product = std::make_shared<Product>();
    product->load("shop_test_flower");
    game.add_item(product);
    boxes->update(0.01f);
    EXPECT_TRUE(boxes->sell_panel()->is_visible());
    game.remove_item(product.get(), 1);
    // The removed product is purged before the update that has to hide the panel.
    game.purge_inventories();
    boxes->update(0.01f);
    EXPECT_FALSE(boxes->sell_panel()->is_visible());
}

TEST_F(StorageShop, WaterIsBoughtUpToTheRoomInTheBarrelsAndTheMoney)
{
    describe("items/water", "price", L"3");
    // The price belongs to the class, not to one unit of water, so a changed description has to be
    // loaded before the dialog uses it.
    Water::load_price(game.location());
    ASSERT_EQ(Water::price(), 3);
    int changes = 0;
    BuyWaterControl dialog(&game, [&changes] { ++changes; });
    const Water sample;
    game.set_money(10);
    // The smaller of two limits: 10 / 3 gives three units, and the one owned barrel has room for
    // five. After that purchase 100 would pay for 33, but only two still fit.
    EXPECT_EQ(dialog.affordable(), 3) << "the money buys three of the five that fit";
    dialog.buy_all();
    EXPECT_EQ(game.money(), 1);
    EXPECT_EQ(game.inventory_for(&sample)->count(&sample), 3);
    EXPECT_EQ(changes, 1);
    game.set_money(100);
    EXPECT_EQ(dialog.affordable(), 2) << "the barrels take two more";
    dialog.buy_one();
    dialog.buy_all();
    EXPECT_EQ(game.inventory_for(&sample)->count(&sample), 5);
    EXPECT_TRUE(sample.is_limit_reached(&game));
    dialog.buy_one();
    EXPECT_EQ(game.money(), 94) << "nothing more is sold into full barrels";
    // One call for each purchase that went through, however many units it bought: the first
    // buy_all, then buy_one and the second buy_all. The last press, on full barrels, adds none.
    EXPECT_EQ(changes, 3);
}

} // namespace
} // namespace tavok::sunvale::shop_test
