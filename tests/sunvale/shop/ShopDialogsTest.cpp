#include "ShopWorld.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/buttons/StringPushButton.h"
#include "lumo/controls/Control_Impl_.h"
#include "lumo/events/Input.h"
#include "lumo/events/InputConverter.h"
#include "lumo/events/KeyPressEvent.h"
#include "platform/window/MessageIds.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Water.h"
#include "sunvale/shop/BuyShopItemControl.h"
#include "sunvale/shop/BuyWaterControl.h"
#include "sunvale/shop/SellShopVegetation.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/widget/WidgetManager.h"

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

// The question dialogs' places: the picture at the top left, the two lines in its band, the
// description under it (every character of the test font is 10 pixels wide and 12 high).
class ShopQuestions : public ShopDialogs
{
protected:
    ShopQuestions()
    {
        const std::string prefix = "root/buy_shop_item_screen/";
        put(lang_manager, prefix + "image_rect", "position", "0; 0");
        put(lang_manager, prefix + "image_rect", "dimensions", "100; 80");
        put(lang_manager, prefix + "item_name_text", "position", "0; 10");
        put(lang_manager, prefix + "item_price_text", "position", "0; 30");
        put(lang_manager, prefix + "item_desc_text", "position", "5; 90");
        put(lang_manager, prefix + "item_desc_text", "dimensions", "200; 40");
        icon.Create(10, 10);
    }

    static void expect_at(const lumo::Control& control, int x, int y)
    {
        EXPECT_EQ(control.position().x(), x);
        EXPECT_EQ(control.position().y(), y);
    }

    // What the dialog drew with the font of the id.
    static std::vector<BoxFont::Draw> drawn_with(lumo::Control& dialog, const char* font_id)
    {
        Zest::MemoryImage canvas;
        canvas.Create(400, 200);
        Zest::Graphics graphics(&canvas);
        auto* font = static_cast<BoxFont*>(lumo::skin()->font(font_id));
        font->draws.clear();
        dialog.on_draw(&graphics);
        return font->draws;
    }

    void press_key(ShopQuestionDialog& dialog, int key)
    {
        const lumo::KeyPressEvent event(&input, key, false);
        EXPECT_TRUE(dialog.process_event(&event));
    }

    Zest::MemoryImage icon;
    lumo::Input input;
};

// The description takes the width of the widest of its place, the title and the price; the
// lines are centred over it and the buttons stand a quarter and three quarters across it.
TEST_F(ShopQuestions, TheBuyDialogIsLaidOutByItsWidestText)
{
    const struct
    {
        std::wstring title;
        int width; // the description's
    } cases[] = {
        {L"well", 200},
        {std::wstring(30, L'w'), 300},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.width);
        BuyShopItemControl dialog(&icon, c.title, L"costs 50", L"a well");
        const int right = 5 + c.width;
        const int bottom = 90 + 12; // one line of description
        EXPECT_EQ(dialog.dimensions().width(), right);
        EXPECT_EQ(dialog.dimensions().height(), bottom + 12 + 20);
        expect_at(dialog.yes_button(), right / 4 - 15, bottom + 10);
        expect_at(dialog.cancel_button(), right / 4 * 3 - 30, bottom + 10);
        // Until a buy action is set the buy button is neither usable nor seen.
        EXPECT_FALSE(dialog.yes_button().is_visible());
        EXPECT_FALSE(dialog.can_buy());

        const std::vector<BoxFont::Draw> draws = drawn_with(dialog, "root/font/default");
        ASSERT_EQ(draws.size(), 2u);
        const int centre = 5 + c.width / 2;
        EXPECT_EQ(draws[0].x, centre - static_cast<int>(c.title.size()) * 10 / 2);
        EXPECT_EQ(draws[0].y, 10 + 8); // baseline: the place and the ascent
        EXPECT_EQ(draws[1].x, centre - 40);
        EXPECT_EQ(draws[1].y, 30 + 8);
    }
}

TEST_F(ShopQuestions, TheSellDialogStandsItsTextsBesideThePicture)
{
    SellShopVegetation dialog(&icon, L"daisy", L"pays 14");
    // The text column starts 20 pixels right of the picture's place and is as wide as its
    // widest line; the buttons stand under the price.
    const int left = 100 + 20;
    const int right = left + 70;
    const int bottom = 30 + 12;
    EXPECT_EQ(dialog.dimensions().width(), right);
    EXPECT_EQ(dialog.dimensions().height(), bottom + 12 + 20);
    expect_at(dialog.yes_button(), right / 4 - 20, bottom + 10);
    expect_at(dialog.cancel_button(), right / 4 * 3 - 30, bottom + 10);
    EXPECT_TRUE(dialog.yes_button().is_visible());

    const std::vector<BoxFont::Draw> draws = drawn_with(dialog, "root/shop_large/font");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].x, (right - left) / 2 + left - 25);
}

TEST_F(ShopQuestions, EscapeCancelsAndEnterAnswersOnlyWithAUsableButton)
{
    std::vector<std::string> log;
    BuyShopItemControl dialog(&icon, L"well", L"costs 50", L"a well");
    // Before any action is set the keys do nothing, and nothing fails.
    press_key(dialog, 27);
    press_key(dialog, 13);
    dialog.set_on_cancel([&log] { log.push_back("cancel"); });
    press_key(dialog, 27);
    // Too little money: no buy action, Enter does nothing.
    press_key(dialog, 13);
    dialog.set_on_buy([&log] { log.push_back("buy"); });
    EXPECT_TRUE(dialog.can_buy());
    EXPECT_TRUE(dialog.yes_button().is_visible());
    press_key(dialog, 13);
    EXPECT_EQ(log, (std::vector<std::string>{"cancel", "buy"}));

    SellShopVegetation sell(&icon, L"daisy", L"pays 14");
    sell.set_on_sell([&log] { log.push_back("sell"); });
    press_key(sell, 13);
    EXPECT_EQ(log.back(), "sell");
}

// With the skin's button face, the whole face is the button, as the label is: a click anywhere
// on it answers once it is released there, a press slid off the face before its release answers
// nothing, and a click beside a face or on the face of a button that cannot be used does nothing.
// The pointer goes through the engine's input routing, which serves the buttons before the dialog.
TEST_F(ShopQuestions, AButtonsWholeFaceAnswersAClickAsItsLabelDoes)
{
    auto face_picture = std::make_shared<Zest::MemoryImage>();
    face_picture->Create(60, 30);
    lumo::skin()->set_image_loader(
        [face_picture](const std::string& path)
        { return path.find("faces/button") != std::string::npos ? face_picture : nullptr; });
    put(lang_manager, "root/buy_shop_item_screen/button_face", "path", "faces/button");
    Zest::WidgetManager widgets(nullptr);
    lumo::InputConverter routing(widgets, [] { return true; });
    std::vector<std::string> log;
    BuyShopItemControl dialog(&icon, L"well", L"costs 50", L"a well");
    widgets.AddWidget(dialog.impl());
    dialog.set_on_cancel([&log] { log.push_back("cancel"); });
    const auto to = [&routing](uint32_t message, math::Point2<int> at)
    {
        routing.input(
            message, 0,
            static_cast<int32_t>((static_cast<uint32_t>(at.y()) << 16) | static_cast<uint32_t>(at.x())));
    };
    // A press at one point and its release at another, the pointer moving between them.
    const auto click = [&](math::Point2<int> pressed, math::Point2<int> released)
    {
        to(platform::msg::WM_MOUSEMOVE, pressed);
        to(platform::msg::WM_LBUTTONDOWN, pressed);
        to(platform::msg::WM_MOUSEMOVE, released);
        to(platform::msg::WM_LBUTTONUP, released);
    };
    // The face around a label, as its top left corner and its bottom right one.
    const auto face = [](const lumo::Control& label)
    {
        const int x = label.position().x() + label.dimensions().width() / 2 - 30;
        const int y = label.position().y() + label.dimensions().height() / 2 - 15;
        return std::pair{math::Point2<int>(x, y), math::Point2<int>(x + 59, y + 29)};
    };
    const auto [buy_first, buy_last] = face(dialog.yes_button());
    const math::Point2<int> beside(buy_first.x() - 1, buy_first.y());
    // Too little money: the buy face answers nothing.
    click(buy_first, buy_first);
    dialog.set_on_buy([&log] { log.push_back("buy"); });
    click(beside, beside);
    click(buy_last, {buy_last.x(), buy_last.y() + 1});
    click(buy_first, beside);
    EXPECT_TRUE(log.empty()) << log.front();
    to(platform::msg::WM_MOUSEMOVE, buy_first);
    to(platform::msg::WM_LBUTTONDOWN, buy_first);
    EXPECT_TRUE(log.empty()) << "the press answered before its release";
    to(platform::msg::WM_LBUTTONUP, buy_first);
    click(buy_last, buy_last);
    click(beside, buy_first);
    const lumo::Control& label = dialog.cancel_button();
    const math::Point2<int> on_label(label.position().x() + 1, label.position().y() + 1);
    const auto [cancel_first, cancel_last] = face(label);
    click(on_label, {cancel_last.x(), cancel_first.y()});
    click({cancel_last.x(), cancel_first.y()}, on_label);
    EXPECT_EQ(log, (std::vector<std::string>{"buy", "buy", "cancel", "cancel"}));
}

// A tall icon is scaled into the picture's place; a wide one keeps its width and is scaled
// only to the place's height.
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
        {200, 50, 0, 31, 164, 81},   // wide: kept whole, centred on the place (cut by the canvas)
        {200, 100, 0, 16, 144, 96},  // wide and high: 160 x 80 by the height step only
        {40, 160, 54, 16, 74, 96},   // tall: 20 x 80
        {160, 200, 32, 16, 96, 96},  // tall and wide: 96 x 120, then 64 x 80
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
