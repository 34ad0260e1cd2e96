/*
 * Checks how the shop offers a farm's wells: when an offer appears, what it charges, how buying
 * moves it to the next level, and how it glows and answers the pointer. The fixture supplies two
 * pictured and priced wells; each test then builds a farm naming the wells of its levels and sets
 * marks and money on the shared game. Offers come from filling the host by name or straight from
 * the item registry, and some of the latter are attached to the host by hand. Marks and farm are
 * set before the offer they are meant to open.
 */
#include "sunvale/shop/WellShopItem.h"

#include "ShopWorld.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farmscreens/ControlsHolder.h"
#include "sunvale/game/DifficultParams.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/WellItem.h"
#include "sunvale/shop/ShopFarm.h"
#include "sunvale/shop/ShopItemRegistry.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::shop_test
{
namespace
{

// Wells of two levels at (100, 100), each picture opaque in its left half only.
class WellShop : public ShopWorld, public testing::Test
{
protected:
    WellShop()
    {
        describe("items/wells/shop_well_a", "price", L"100");
        // Seven digits make the grouping of the shown price visible, and half as much again is no
        // whole number, which the difficulty test uses to check rounding.
        describe("items/wells/shop_well_b", "price", L"1234567");
        for (const char* well : {"shop_well_a", "shop_well_b"})
        {
            Zest::MemoryImage* picture = resources.add_image(std::string("root/obstacles/") + well, 20, 20);
            // Only columns 10 to 19 are rewritten, with alpha 0x80, so the hit test has both a
            // solid and a half transparent side.
            for (int y = 0; y < 20; ++y)
                for (int x = 10; x < 20; ++x)
                    picture->GetBits()[y * 20 + x] = 0x80FFFFFFu;
            picture->MarkBitsChanged();
        }
    }

    // The entries are pasted in as attributes of the well object. Both obstacles are there in
    // every farm, so a test picks its levels by the attributes alone.
    Farm& well_farm(const std::string& entries)
    {
        return farm_of(R"(time="60")",
                       "<well_object " + entries + "/>" +
                           R"(<dynamic_obstacle name="shop_well_a" position="100 100" dimensions="20 20"/>
                                              <dynamic_obstacle name="shop_well_b" position="100 100" dimensions="20 20"/>)");
    }
    // Each call makes a new item. The cast is unchecked and relies on "well" being registered as a
    // WellShopItem.
    std::shared_ptr<WellShopItem> offer()
    {
        return std::static_pointer_cast<WellShopItem>(game.shop_items().create("well"));
    }
};

TEST_F(WellShop, AWellIsOfferedByItsMarkBoughtAndTheNextLevelOffered)
{
    well_farm(R"(well="shop_well_a" well_2="shop_well_b" pail="p" pail_2="p")");
    EXPECT_FALSE(offer()->is_available(&game)) << "no mark, no well";

    game.set_mark("shop_well");
    game.set_money(150);
    host->fill({"well"}, "test.xml");
    ASSERT_EQ(host->items().size(), 1u);
    // The host keeps the item, and the test follows this same object through both levels without
    // filling the host again.
    auto* well = static_cast<WellShopItem*>(host->items()[0].get());
    EXPECT_EQ(std::string(well->well_item().name()), "shop_well_a");
    EXPECT_EQ(well->price(), 100);
    EXPECT_EQ(well->cursor(), ShopItem::cursor_buy);
    EXPECT_FLOAT_EQ(well->glow(), 0.5f);
    ASSERT_NE(well->click_object(), nullptr);

    game.set_mark("shop_well_2");
    well->buy();
    EXPECT_EQ(game.money(), 50);
    // Copied before the update, because afterwards the item's well is the next level and could no
    // longer be used to look up the bought one.
    const WellItem bought = well->well_item();
    EXPECT_EQ(game.inventory_for(&bought)->count(&bought), 1) << "the well is filed on the farm";
    well->update(0.01f);
    EXPECT_EQ(std::string(well->well_item().name()), "shop_well_b") << "the next level is offered";
    EXPECT_EQ(well->price(), 1234567);
    EXPECT_FALSE(well->is_locked());

    // Enough for the 1234567 price, so the lock after this purchase comes from the missing mark
    // and not from lack of money.
    game.set_money(2000000);
    well->buy();
    EXPECT_TRUE(well->is_locked()) << "no mark for a third level";
    EXPECT_EQ(well->cursor(), ShopItem::cursor_normal);
    EXPECT_FALSE(well->click_object()->is_visible());
    EXPECT_TRUE(well->is_available(&game)) << "the bought well stays on the screen";
}

TEST_F(WellShop, AMissingLevelFallsBackToThePreviousEntryAndHidesTheClickObject)
{
    Farm& farm = well_farm(R"(well="shop_well_a" pail="p")");
    game.set_mark("shop_well");
    game.set_money(500);
    auto first = offer();
    first->attach(host.get());
    first->buy();
    ASSERT_EQ(shop::well_level(farm), 1);
    // With the second mark set, only the missing "well_2" entry can hold the next level back.
    game.set_mark("shop_well_2");
    auto next = offer();
    next->attach(host.get());
    EXPECT_EQ(std::string(next->well_item().name()), "shop_well_a") << "no \"well_2\": the entry \"well\"";
    EXPECT_TRUE(next->is_locked()) << "that well is owned already";
}

TEST_F(WellShop, ALocationWithoutWellObjectOffersNoWell)
{
    farm_of(R"(time="60")");
    // The mark is set so that the farm's lack of a well object is the only reason for having no
    // offer.
    game.set_mark("shop_well");
    auto well = offer();
    EXPECT_FALSE(well->is_offered());
    EXPECT_FALSE(well->is_available(&game));
    well->buy();
    EXPECT_EQ(game.money(), 0);
}

TEST_F(WellShop, HoverLightsTheWellQuicklyAndLetsItFadeSlowly)
{
    well_farm(R"(well="shop_well_a" pail="p")");
    game.set_mark("shop_well");
    auto well = offer();
    // The glow rests at 0.5 and rises by 5 a second: 0.05 s adds 0.25. It falls by 1 a second, so
    // 0.25 s takes it from 1.0 to 0.75, and a new hover climbs from there instead of starting
    // over.
    well->hover_on();
    well->update(0.05f);
    EXPECT_NEAR(well->glow(), 0.75f, 1e-4) << "the whole way up takes 0.1 s";
    well->update(0.05f);
    EXPECT_FLOAT_EQ(well->glow(), 1.0f);
    well->hover_off();
    well->update(0.25f);
    EXPECT_NEAR(well->glow(), 0.75f, 1e-4) << "half way down after 0.25 s of 0.5 s";
    well->hover_on();
    well->update(0.025f);
    EXPECT_NEAR(well->glow(), 0.875f, 1e-4);
    well->update(0.025f);
    EXPECT_NEAR(well->glow(), 1.0f, 1e-4) << "from 0.75 the rest of the way takes 0.05 s";
}

TEST_F(WellShop, OnlyFullyOpaquePixelsOfTheWellAreHit)
{
    well_farm(R"(well="shop_well_a" pail="p")");
    game.set_mark("shop_well");
    auto well = offer();
    // The well stands at (100, 100), so this is its pixel (5, 5) in the solid half; x 115 is
    // column 15, in the half transparent one.
    EXPECT_TRUE(well->hit_test({105, 105}));
    EXPECT_FALSE(well->hit_test({115, 105})) << "half transparent";
    EXPECT_FALSE(well->hit_test({95, 105})) << "outside";
}

TEST_F(WellShop, PricesFollowTheDifficultyAndShowGroupedBeforeAndAfterAMoneyChange)
{
    put(common_manager, "root/difficult/dif_0_casual", "buy_price", "1.5");
    DifficultParams params;
    // Declared after the parameters, so it is destroyed before them and never outlives what it
    // refers to.
    const DifficultParams::Installed installed(params);
    well_farm(R"(well="shop_well_b" pail="p")");
    game.set_mark("shop_well");
    game.set_money(10);
    panel_pictures("well", "buy_img", "cant_buy_img");
    auto well = offer();
    well->attach(host.get());
    // The exact product is 1851850.5, which goes up to the next whole number.
    EXPECT_EQ(well->price(), 1851851) << "1234567 x 1.5, rounded";
    EXPECT_EQ(well->click_object()->background_source(), "shop/cant_buy_img.png");
    auto text = [&] { return well->shown_price(); };
    EXPECT_EQ(text(), L"1,851,851 gold");
    // Both 10 and 11 are below the price, so the offer stays unaffordable and only the refreshed
    // text is under test.
    game.set_money(11);
    well->update(0.0f);
    EXPECT_EQ(text(), L"1,851,851 gold") << "still grouped after the money changed";

    // Exactly the price: equal money must already count as enough, and buying must leave nothing.
    game.set_money(1851851);
    well->update(0.0f);
    EXPECT_EQ(well->click_object()->background_source(), "shop/buy_img.png") << "the money reached the price";
    well->buy();
    EXPECT_EQ(game.money(), 0) << "the price shown is the price charged";
}

} // namespace
} // namespace tavok::sunvale::shop_test
