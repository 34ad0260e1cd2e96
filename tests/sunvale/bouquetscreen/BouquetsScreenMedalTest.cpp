// The flower shop as the farm shop opens it, on a new game's first farm, stepped on the fixed step:
// a medal its Sell panel earns comes alone over it, the shop's balloons waiting under the medal.
#include "../menus/MenuFixture.h"
#include "lumo/controls/Tooltip.h"
#include "sunvale/bouquetscreen/BouquetsScreen.h"
#include "sunvale/bouquetscreen/BouquetsSellPanel.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/TutorialHints.h"
#include "sunvale/gamemenu/GainMedalScreen.h"
#include "sunvale/items/Product.h"
#include "sunvale/medals/MedalKinds.h"
#include "sunvale/profiles/User.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shopscreens/SellProductsControl.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

class FlowerShopMedal : public menu_test::MenuFixture
{
protected:
    // The flower shop's tutorial was done long ago; a daisy waits in the store.
    FlowerShopMedal()
    {
        menu_test::FontShelf::add(resources(), "root/button/normal/font");
        menu_test::ImageShelf::add(resources(), "root/bouquets_screen/background", shelf,
                                   menu_test::load_picture_sized(800, 600));
        put("root/shop_screen_farm/sell_products", "slots_count", "1");
        start_player("Ann");
        game = new_game();
        game->set_session(session.get());
        game->set_location("location_1");
        game->enter_farm();
        game->hints().set_enabled(false);
        for (const char* flag : {"bouquets", "full_bouquet", "bouquet_sell_showed"})
            session->user()->mark_tutorial_shown(flag);
        auto daisy = std::make_shared<Product>();
        daisy->load("p_romashka_1");
        game->add_item(daisy);
        farm_shop = std::make_unique<ShopScreenFarm>(*session, [] {});
        screens().push_screen(farm_shop.get());
        settle();
        farm_shop->shop_control().open_bouquets();
        settle();
        flower_shop = dynamic_cast<BouquetsScreen*>(screens().top_screen());
    }
    ~FlowerShopMedal() override
    {
        screens().pop_all_screens();
        step();
        farm_shop.reset();
    }

    bool back_balloon_shown() const
    {
        const std::shared_ptr<lumo::Tooltip>& balloon = flower_shop->back_balloon();
        return balloon && balloon->is_visible();
    }

    Game* game = nullptr;
    std::unique_ptr<ShopScreenFarm> farm_shop;
    BouquetsScreen* flower_shop = nullptr;
};

TEST_F(FlowerShopMedal, AMedalTheSellPanelEarnsComesAloneAndTheBalloonByBackAfterIt)
{
    ASSERT_NE(flower_shop, nullptr);
    for (int i = 0; i < 2000 && !flower_shop->back_balloon(); ++i)
        app.screen_system().calculate(); // no frame needs drawing while the shop waits
    ASSERT_TRUE(back_balloon_shown()) << "ten idle seconds bring the balloon by Back";

    // Any coin the day's trade earns now wins the trade medal.
    lumo::test::SkinWorld::put(*common, "root/trophy_room_screen/medals/trade_medal/level_0", "money", "1");
    auto* panel = dynamic_cast<SellProductsControl*>(&flower_shop->sell_panel()->control());
    ASSERT_TRUE(panel && !panel->slots().empty());
    panel->slots().front()->sell_one();
    settle();
    ASSERT_NE(flower_shop->medal_screen(), nullptr);
    EXPECT_EQ(screens().top_screen(), flower_shop->medal_screen());
    EXPECT_EQ(flower_shop->medal_screen()->medal().name(), TradeMedal::key());
    EXPECT_FALSE(back_balloon_shown()) << "nothing of the shop stands out over the medal";

    key(platform::msg::VK_ESCAPE);
    settle();
    EXPECT_EQ(screens().top_screen(), flower_shop);
    EXPECT_TRUE(back_balloon_shown()) << "the balloon comes back after the medal";
    EXPECT_EQ(find_medal(session->user()->medals(), TradeMedal::key())->level(), 1u);
}

} // namespace
} // namespace tavok::sunvale
