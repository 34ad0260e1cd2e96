#include "ShopWorld.h"
#include "lumo/buttons/StringButton.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Water.h"
#include "sunvale/shop/BuyShopItemControl.h"
#include "sunvale/shop/BuyWaterControl.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tavok::sunvale::shop_test
{
namespace
{

// One barrel of five units; water costs 3 unless a test says otherwise.
const char* const dialogs_barrel = R"(
  <water_storage>
    <place object="barrel_1" position="40,300" progress_height="20" capacity="5" price="0"/>
  </water_storage>)";

class ShopDialogs : public ShopWorld, public testing::Test
{
protected:
    ShopDialogs()
    {
        farm_of(R"(time="60")", dialogs_barrel);
        lumo::skin()->set_text("root/buy_water/@water", L"%current%/%total%");
        lumo::skin()->set_text("root/buy_water/@money", L"%money% gold");
        lumo::skin()->set_text("root/buy_water_loc5/@title", L"Spring");
        water_price(3);
    }

    void water_price(int price)
    {
        describe("items/water", "price", std::to_wstring(price));
        Water::load_price(game.location());
    }

    int water() const
    {
        const Water sample;
        return const_cast<Game&>(game).inventory_for(&sample)->count(&sample);
    }

    // A dialog whose close callback counts, set after construction as the shop does.
    std::unique_ptr<BuyWaterControl> water_dialog()
    {
        auto dialog = std::make_unique<BuyWaterControl>(&game, [this] { ++bought; });
        dialog->set_on_click([this] { ++closes; });
        return dialog;
    }

    int bought = 0;
    int closes = 0;
};

TEST_F(ShopDialogs, BuyAllStopsAtTheRoomOrTheMoneyAndClosesOnFullBarrels)
{
    const struct
    {
        int money;
        int units;
        int money_left;
        int closes;
        bool enabled_after;
    } cases[] = {
        {15, 5, 0, 1, false},  // money for five, room for five: full, closed
        {30, 5, 15, 1, false}, // money for ten, room for five
        {12, 4, 0, 0, false},  // money for four: stays open, buttons off
        {13, 4, 1, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.money);
        const Water sample;
        game.remove_item(&sample, 10);
        game.purge_inventories();
        game.set_money(c.money);
        closes = 0;
        auto dialog = water_dialog();
        ASSERT_TRUE(dialog->buy_button().is_enabled());
        dialog->buy_all();
        EXPECT_EQ(water(), c.units);
        EXPECT_EQ(game.money(), c.money_left);
        EXPECT_EQ(closes, c.closes);
        EXPECT_EQ(dialog->buy_all_button().is_enabled(), c.enabled_after);
        EXPECT_EQ(dialog->water_text(), std::to_wstring(c.units) + L"/5");
    }
}

TEST_F(ShopDialogs, MoneyEqualToThePriceBuysOneUnitThenTheButtonsGoOff)
{
    game.set_money(3);
    auto dialog = water_dialog();
    EXPECT_TRUE(dialog->buy_button().is_enabled());
    dialog->buy_one();
    EXPECT_EQ(game.money(), 0);
    EXPECT_EQ(water(), 1);
    EXPECT_FALSE(dialog->buy_button().is_enabled());
    EXPECT_FALSE(dialog->buy_all_button().is_enabled());
    dialog->buy_one();
    EXPECT_EQ(water(), 1) << "a press on the disabled button buys nothing";
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(dialog->money_text(), L"0 gold");
}

TEST_F(ShopDialogs, ADialogOpenedOnFullBarrelsStaysOpenWithItsButtonsOff)
{
    game.set_money(100);
    for (int i = 0; i < 5; ++i)
        game.add_item(std::make_shared<Water>());
    auto dialog = water_dialog();
    EXPECT_FALSE(dialog->buy_button().is_enabled());
    EXPECT_EQ(closes, 0);
}

TEST_F(ShopDialogs, TheSpringLocationHasTextsOfItsOwn)
{
    game.set_location("location_5");
    const BuyWaterControl dialog(&game, nullptr);
    EXPECT_EQ(dialog.title_text(), L"Spring");
}

TEST_F(ShopDialogs, EscapeCancelsAndEnterBuysOnlyWithABuyButton)
{
    Zest::MemoryImage icon;
    icon.Create(10, 10);
    std::vector<std::string> log;
    BuyShopItemControl dialog(&icon, L"well", L"costs 50", L"a well");
    // Before any action is set the keys do nothing, and nothing fails.
    dialog.press_cancel();
    dialog.press_buy();
    dialog.set_on_cancel([&log] { log.push_back("cancel"); });
    dialog.press_cancel();
    EXPECT_FALSE(dialog.can_buy());
    dialog.press_buy();
    dialog.set_on_buy([&log] { log.push_back("buy"); });
    dialog.press_buy();
    EXPECT_EQ(log, (std::vector<std::string>{"cancel", "buy"}));
}

// A wide or tall icon is scaled into the picture's place, not drawn over the texts beside it.
TEST_F(ShopDialogs, AnIconIsFittedIntoItsPlace)
{
    const struct
    {
        int width;
        int height;
        int drawn_left;
        int drawn_top;
        int drawn_right;
        int drawn_bottom;
    } cases[] = {
        {200, 50, 16, 44, 112, 68},  // wide: 96 x 24, centred in height
        {40, 160, 54, 16, 74, 96},   // tall: 20 x 80
        {120, 120, 24, 16, 104, 96}, // square and larger: 80 x 80 by the height step only
        {20, 10, 54, 51, 74, 61},    // small: as it is, centred
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        Zest::MemoryImage icon;
        icon.Create(c.width, c.height);
        {
            Zest::Graphics paint(&icon);
            paint.SetColor(Zest::Color(255, 255, 255, 255));
            paint.FillRect(0, 0, c.width, c.height);
        }
        Zest::MemoryImage canvas;
        canvas.Create(200, 200);
        canvas.ClearBits();
        Zest::Graphics graphics(&canvas);
        BuyShopItemControl::draw_fitted(&graphics, &icon, {16, 16}, {96, 80});
        int left = 200, top = 200, right = 0, bottom = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (canvas.GetBits()[y * 200 + x] >> 24)
                {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
        EXPECT_EQ(left, c.drawn_left);
        EXPECT_EQ(top, c.drawn_top);
        EXPECT_EQ(right, c.drawn_right);
        EXPECT_EQ(bottom, c.drawn_bottom);
    }
}

} // namespace
} // namespace tavok::sunvale::shop_test
