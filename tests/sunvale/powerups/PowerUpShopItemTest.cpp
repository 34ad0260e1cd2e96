/*
 * Checks the shop's side of a power-up: whether its next level is on offer, how it looks, and what
 * buying does to the money and the level. An item comes from the game's registry under a key and
 * works on the power-up in the farm's slot, so that slot has to be filled first. A level is
 * offered once the mark "shop_<key>_<level>" is set. is_available() does more than answer: for a
 * level on offer it also queues and places the shop's hint.
 */
#include "sunvale/powerups/PowerUpShopItem.h"

#include "PowerUpWorld.h"
#include "sunvale/powerups/Altar.h"
#include "sunvale/powerups/Owl.h"
#include "sunvale/shop/ShopItemRegistry.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

// The farm's altar has the test's pictures; the shop's items are made through the game's registry.
class PowerUpShopItemTest : public testing::Test, protected powerup_test::PowerUpWorld
{
protected:
    PowerUpShopItemTest()
    {
        // Two levels at 100 and 200, with the altar itself still at level 0. The 1000 of money
        // covers both, so no purchase here fails for lack of it.
        levels("altar", 2);
        altar = make<Altar>();
        farm.set_power_up(Farm::altar_slot, altar);
        game.set_money(1000);
        lumo::skin()->set_text("root/item_names/@altar1", L"Altar one");
    }

    std::shared_ptr<PowerUpShopItem> item(const std::string& key = "altar")
    {
        // The cast gives null if the registry makes some other kind of item, or none, for the key.
        return std::dynamic_pointer_cast<PowerUpShopItem>(game.shop_items().create(key));
    }

    bool hint_queued() const
    {
        // The queues are read through a const reference, where operator[] is not available; a
        // location without a queue counts as having no hint.
        const auto& queues = game.hints().queues();
        const auto found = queues.find("shop_" + game.location());
        return found != queues.end() && !found->second.empty();
    }

    std::shared_ptr<Altar> altar;
};

TEST_F(PowerUpShopItemTest, ALockedFirstLevelIsNotOffered)
{
    // No mark is set, so the item exists but has neither a picture nor a hint.
    const auto offered = item();
    ASSERT_NE(offered, nullptr);
    EXPECT_FALSE(offered->is_available(&game));
    EXPECT_EQ(offered->icon_animation(), nullptr);
    EXPECT_FALSE(hint_queued());
}

TEST_F(PowerUpShopItemTest, AnUnlockedLevelIsOfferedPaleWithItsPictureAndTexts)
{
    game.set_mark("shop_altar_1");
    const auto offered = item();
    // This call must come before the check of the hint, because it is what queues it.
    EXPECT_TRUE(offered->is_available(&game));
    EXPECT_TRUE(hint_queued());
    EXPECT_FALSE(offered->is_locked());
    EXPECT_EQ(offered->cursor(), ShopItem::cursor_buy);
    EXPECT_EQ(offered->price(), 100);
    EXPECT_FLOAT_EQ(offered->glow(), 0.5f);
    EXPECT_EQ(offered->title(), L"Altar one");
    ASSERT_NE(offered->icon(), nullptr);
    // The strip of two frames is 40 wide.
    EXPECT_EQ(offered->icon()->GetWidth(), 20) << "one frame of the strip";
    auto* icon = static_cast<Zest::MemoryImage*>(offered->icon());
    // Pixel 5 of the top row lies in the opaque part; pixel 0 would be in the transparent column.
    // The top byte is the alpha.
    EXPECT_EQ(icon->GetBits()[5] >> 24, 0xFFu);
    ASSERT_NE(offered->icon_animation(), nullptr);
    // The shop uses the bare position, without the image offset of (0, -10) that the farm adds.
    EXPECT_EQ(offered->icon_animation()->position(), (math::Point2<int>{100, 200}));
}

// Each location lays its shop out its own way: the hint is placed at the panel as the current
// location's shop lays it out, so its hole and balloon follow the panel.
TEST_F(PowerUpShopItemTest, TheHintIsPlacedAtThePanelOfTheLocationsShop)
{
    game.set_mark("shop_altar_1");
    // The panel's place comes from the language data, not from the common data that holds the
    // levels, and is written before is_available() places the hint.
    put(lang_manager, "root/locations/" + game.location() + "/shop_control/click_obj_buttons/altar",
        "position", "690; 270");
    EXPECT_TRUE(item()->is_available(&game));
    math::Point2<int> placed{0, 0};
    ASSERT_TRUE(game.hints().position("shop_" + game.location(), "altar", placed));
    EXPECT_EQ(placed, (math::Point2<int>{690, 270}));
}

TEST_F(PowerUpShopItemTest, AnOwnedLastLevelIsShownFullAndLocked)
{
    altar->raise_level();
    altar->raise_level();
    game.set_mark("shop_altar_1");
    game.set_mark("shop_altar_2");
    const auto owned = item();
    EXPECT_TRUE(owned->is_available(&game));
    EXPECT_TRUE(owned->is_locked());
    EXPECT_EQ(owned->cursor(), ShopItem::cursor_normal);
    EXPECT_FLOAT_EQ(owned->glow(), 1.0f);
    // The pointer has no effect once the last level is owned; the glow is already full and stays
    // so.
    owned->hover_on();
    owned->update(0.1f);
    EXPECT_FLOAT_EQ(owned->glow(), 1.0f) << "a locked item does not light up";
}

TEST_F(PowerUpShopItemTest, ThePictureBrightensUnderThePointerAndFadesBack)
{
    game.set_mark("shop_altar_1");
    const auto offered = item();
    offered->hover_on();
    // Going from 0.5 to 1.0 in 0.1 s is 5 per second, so 0.025 s adds 0.125. The next 0.1 s would
    // pass 1.0 and is stopped there. Fading is 1 per second, so 0.25 s takes off 0.25.
    offered->update(0.025f);
    EXPECT_NEAR(offered->glow(), 0.625f, 1e-4f);
    offered->update(0.1f);
    EXPECT_FLOAT_EQ(offered->glow(), 1.0f) << "the whole way up takes 0.1 s";
    offered->hover_off();
    offered->update(0.25f);
    EXPECT_NEAR(offered->glow(), 0.75f, 1e-4f) << "the whole way down takes 0.5 s";
}

TEST_F(PowerUpShopItemTest, BuyingRaisesTheLevelAndOffersTheNextWhenItIsForSale)
{
    game.set_mark("shop_altar_1");
    game.set_mark("shop_altar_2");
    const auto offered = item();
    // 1000 - 100 = 900.
    offered->buy();
    EXPECT_EQ(game.money(), 900);
    EXPECT_EQ(altar->level(), 1);
    EXPECT_FALSE(offered->sold_out());
    EXPECT_FLOAT_EQ(offered->glow(), 1.0f);
    // buy() leaves the item at full glow; the change to level 2, with its price and pale picture,
    // comes with the next update, even one of no length.
    offered->update(0.0f);
    EXPECT_EQ(offered->price(), 200);
    EXPECT_FLOAT_EQ(offered->glow(), 0.5f) << "the next level on offer";

    // 900 - 200 = 700. Level 2 is the last, so nothing is left to offer and the item locks at
    // once.
    offered->buy();
    EXPECT_EQ(game.money(), 700);
    EXPECT_EQ(altar->level(), 2);
    EXPECT_TRUE(offered->sold_out());
    EXPECT_TRUE(offered->is_locked());
    EXPECT_EQ(offered->cursor(), ShopItem::cursor_normal);
}

TEST_F(PowerUpShopItemTest, ThePlaceIsHitInsideItsRectangleOnly)
{
    game.set_mark("shop_altar_1");
    const auto offered = item();
    // The shop tests the ground rectangle of 20 x 10 and not the pixels, so (100, 200) hits here
    // although that column of the picture is transparent. The right and bottom edges, x = 120 and
    // y = 210, are outside.
    EXPECT_TRUE(offered->hit_test({100, 200}));
    EXPECT_TRUE(offered->hit_test({119, 209}));
    EXPECT_FALSE(offered->hit_test({120, 205}));
    EXPECT_FALSE(offered->hit_test({110, 210}));
}

TEST_F(PowerUpShopItemTest, ALevelWithoutPictureHasNoIcon)
{
    // The icon comes from the stand picture. Without it the level is still for sale, and update()
    // has to run with no picture to light up.
    pictures.erase(level_node("altar", 1) + "/animations/stand");
    game.set_mark("shop_altar_1");
    const auto offered = item();
    EXPECT_TRUE(offered->is_available(&game));
    EXPECT_EQ(offered->icon(), nullptr);
    offered->update(0.1f);
}

TEST_F(PowerUpShopItemTest, TheOwlIsSoldTheSameWayUnderItsOwnTexts)
{
    levels("owl", 1);
    const auto owl = make<Owl>();
    farm.set_power_up(Farm::owl_slot, owl);
    // The owl's text key has "_level" before the number, unlike the altar's "@altar1".
    lumo::skin()->set_text("root/item_names/@owl_level1", L"Owl one");
    game.set_mark("shop_owl_1");
    const auto offered = item("owl");
    ASSERT_NE(offered, nullptr);
    EXPECT_EQ(offered->title(), L"Owl one");
    offered->buy();
    EXPECT_EQ(owl->level(), 1);
    EXPECT_TRUE(offered->sold_out());
}

} // namespace
} // namespace tavok::sunvale
