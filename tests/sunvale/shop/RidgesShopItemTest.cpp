/*
 * Drives the shop's item for garden beds through its host with pointer moves, presses and time,
 * then checks cursors, button sets, dialogs, balloons, money and the beds themselves. Tests that
 * open the shop first call ridge_farm, which writes the farm's properties and makes it the current
 * location, and then shop, which fills the host with this one item. Purchases and sales go through
 * the dialog or seed list that a press or button opened. Fades need run, which alternates drawn
 * frames with updates.
 */
#include "sunvale/shop/RidgesShopItem.h"

#include "ShopWorld.h"
#include "lumo/buttons/BasicButton.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/statics/StaticText.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/shop/BuyShopItemControl.h"
#include "sunvale/shop/BuyVegetationControl.h"
#include "sunvale/shop/SellShopVegetation.h"
#include "sunvale/shop/ShopButtonCtrl.h"
#include "sunvale/shop/ShopItemRegistry.h"
#include "sunvale/shop/ShopRidgeNode.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::shop_test
{
namespace
{

// Two beds with hot spots at (120, 110) and (220, 110), a bed for sale at (320, 110); the farm
// sells roses for 30 and buys them back for 12, tulips for 40.
class RidgesShop : public ShopWorld, public testing::Test
{
protected:
    RidgesShop()
    {
        // Half of this picture's size added to a bed's position gives its hot spot: 100 + 40 / 2 =
        // 120 and 100 + 20 / 2 = 110.
        resources.add_image("root/obstacles/ridge_00", 40, 20);
        resources.add_image("root/vegetations/shop_rose", 10, 10);
        put(common_manager, "root/vegetations/shop_rose", "price_buy", "30");
        put(common_manager, "root/vegetations/shop_rose", "price_sell", "12");
        put(common_manager, "root/vegetations/shop_tulip", "price_sell", "40");
    }

    // With seeds false the farm has no set of seeds to sell, which leaves selling as the only
    // thing a planted bed offers.
    Farm& ridge_farm(bool seeds = true)
    {
        const std::string name =
            location(std::string(R"(<farm time="60">)") +
                     (seeds ? R"(<buy_vegetation_set vegetations="shop_rose"/>)" : "") + "</farm>");
        const std::string ridges = "root/locations/" + name + "/farm/ridges";
        put(common_manager, ridges + "/at_start", "ridges_count", "2");
        put(common_manager, ridges + "/not_installed", "ridges_count", "1");
        // The beds under at_start are installed from the beginning, those under not_installed are
        // for sale. The counts written above must agree with the entries of each group here.
        const std::pair<std::string, const char*> beds[] = {{"/at_start/ridge_1", "100; 100"},
                                                            {"/at_start/ridge_2", "200; 100"},
                                                            {"/not_installed/ridge_1", "300; 100"}};
        for (const auto& [bed, position] : beds)
        {
            put(common_manager, ridges + bed, "position", position);
            put(common_manager, ridges + bed, "image", "ridge_00");
        }
        // The price of a bed on this farm; the purchase test stands one below it with 199 and then
        // exactly on it.
        describe("items/ridges/" + name, "price", L"200");
        game.set_location(name);
        return *game.farm(name);
    }
    // The unchecked cast holds because "ridges" is the only kind asked for, and at(0) throws if
    // the host made no item. The host owns the item, so the reference must not be used after the
    // host is reset.
    RidgesShopItem& shop()
    {
        host->fill({"ridges"}, "test.xml");
        return *static_cast<RidgesShopItem*>(host->items().at(0).get());
    }
    // Puts a plant on a bed without a purchase, so the money stays as it is. The link is set in
    // both directions: the bed holds the plant and the plant knows its bed.
    void plant(Ridge& ridge, const char* kind)
    {
        auto plant = std::make_shared<Vegetation>();
        plant->change_to(kind);
        ridge.set_vegetation(plant);
        plant->set_ridge(&ridge);
    }
    // Steps the host with a drawn frame between steps, as the running screen does.
    void run(float seconds)
    {
        Zest::MemoryImage screen;
        screen.Create(800, 600);
        Zest::Graphics graphics(&screen);
        // Time moves in steps of 0.05, at least one for any positive length: run(0.05f) makes one
        // step and run(0.1f) two.
        for (float t = 0; t < seconds; t += 0.05f)
        {
            host->on_draw(&graphics);
            host->update(0.05f);
        }
    }
};

TEST_F(RidgesShop, AHotSpotReachesFifteenPixelsExclusive)
{
    Farm& farm = ridge_farm();
    const ShopRidgeNode node(farm.ridges()[0].get(), 5, true);
    EXPECT_EQ(node.centre(), (math::Point2<int>{120, 110}));
    // The reach is a distance, not a box: (130, 121) is 10 and 11 away, about 14.9, and counts as
    // near, while exactly 15 along either axis does not.
    const std::pair<math::Point2<int>, bool> cases[] = {
        {{134, 110}, true}, {{130, 121}, true}, {{135, 110}, false}, {{120, 95}, false}};
    for (const auto& [point, near] : cases)
        EXPECT_EQ(node.is_near(point), near) << point.x() << "," << point.y();

    // A bed without a picture still answers, measured from the origin: (3, 3) is about 4.2 away.
    Ridge bare;
    const ShopRidgeNode unseen(&bare, 5, true);
    EXPECT_EQ(unseen.centre(), (math::Point2<int>{0, 0})) << "no picture, no centre";
    EXPECT_TRUE(unseen.is_near({3, 3}));
}

TEST_F(RidgesShop, TheCursorSaysWhatAPressWouldDo)
{
    Farm& farm = ridge_farm();
    game.set_mark("shop_ridges");
    // Planted before the shop is filled, so that the second bed shows the buy cursor although
    // something already grows there.
    plant(*farm.ridges()[1], "shop_rose");
    RidgesShopItem& ridges = shop();
    const struct
    {
        math::Point2<int> at;
        int cursor;
    } cases[] = {{{0, 0}, ShopItem::cursor_normal},
                 {{120, 110}, ShopItem::cursor_buy},  // empty, seeds for sale
                 {{220, 110}, ShopItem::cursor_buy},  // planted, seeds for sale
                 {{320, 110}, ShopItem::cursor_buy}}; // a bed for sale
    for (const auto& c : cases)
    {
        host->mouse_move(c.at);
        EXPECT_EQ(host->cursor(), c.cursor) << c.at.x();
    }
    // Two installed beds and, because of the "shop_ridges" mark, the one for sale.
    EXPECT_EQ(ridges.nodes().size(), 3u);
}

TEST_F(RidgesShop, TheSeedButtonsFadeToTheNextBedAsAPictureThatTakesNoClick)
{
    ridge_farm();
    RidgesShopItem& ridges = shop();
    host->mouse_move({120, 110});
    // Lets the first appearance finish, so the position noted below is one at rest.
    run(0.5f);
    ShopButtonCtrl* set = ridges.buy_veg_set();
    ASSERT_NE(set, nullptr);
    // With no buttons in the set, the loops over them further down would pass without checking
    // anything.
    ASSERT_FALSE(set->controls().empty());
    const math::Point2<int> first = set->position();
    EXPECT_FALSE(set->is_fading());

    host->mouse_move({220, 110});
    // A single step, so the checks see the fade while it is still under way.
    run(0.05f);
    ASSERT_TRUE(set->is_fading());
    EXPECT_EQ(set->position(), first) << "it fades out where it stood";
    for (const std::shared_ptr<lumo::Control>& button : set->controls())
        EXPECT_FALSE(button->is_visible()) << "no live button while the picture fades";

    run(0.5f);
    EXPECT_FALSE(set->is_fading());
    // The two beds lie 100 pixels apart, and the buttons keep the same offset to each.
    EXPECT_EQ(set->position().x(), first.x() + 100) << "one bed further";
    for (const std::shared_ptr<lumo::Control>& button : set->controls())
        EXPECT_TRUE(button->is_visible());
}

TEST_F(RidgesShop, WithoutSeedsAPlantedBedSellsOnceTheMarkAllows)
{
    Farm& farm = ridge_farm(false);
    plant(*farm.ridges()[0], "shop_rose");
    RidgesShopItem& ridges = shop();
    EXPECT_TRUE(ridges.hit_test({120, 110}));
    EXPECT_EQ(ridges.cursor(), ShopItem::cursor_normal);
    // Set while the shop is already open: the cursor changes without another pointer move or a new
    // shop.
    game.set_mark("shop_vegetation");
    EXPECT_EQ(ridges.cursor(), ShopItem::cursor_sell);
    EXPECT_EQ(ridges.nodes().size(), 2u) << "no bed for sale without \"shop_ridges\"";
    EXPECT_FALSE(ridges.buy_ridge_set()->is_visible());
}

TEST_F(RidgesShop, ABedIsBoughtThroughItsDialogOnlyWhenTheMoneySuffices)
{
    Farm& farm = ridge_farm();
    game.set_mark("shop_ridges");
    game.set_money(199);
    RidgesShopItem& ridges = shop();
    ASSERT_TRUE(ridges.buy_ridge_set()->is_visible());
    // The bed for sale has a hot spot like the installed ones, at 300 + 20 and 100 + 10.
    host->mouse_move({320, 110});
    host->press({320, 110});
    ASSERT_NE(ridges.popup(), nullptr);
    // The popup only frames the dialog; its content is the control with the price and the buttons.
    auto* dialog = dynamic_cast<BuyShopItemControl*>(ridges.popup()->content().get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->can_buy()) << "one short of the price";
    EXPECT_FALSE(ridges.popup()->is_visible()) << "the dialog grows out of the pointer first";
    run(0.2f);
    EXPECT_TRUE(ridges.popup()->is_visible());
    dialog->press_cancel();

    game.set_money(200);
    host->mouse_move({320, 110});
    host->press({320, 110});
    // Fetched again after the second press, since the pointer taken before belongs to the dialog
    // that was cancelled.
    dialog = dynamic_cast<BuyShopItemControl*>(ridges.popup()->content().get());
    ASSERT_TRUE(dialog->can_buy());
    EXPECT_EQ(dialog->price_text(), L"costs 200");
    // Takes effect at once, without a step: 200 - 200 leaves 0, and the bed moves from those for
    // sale to the installed ones, 2 + 1 = 3. The node count stays at three because the bed was
    // already a node while for sale.
    dialog->press_buy();
    EXPECT_EQ(game.money(), 0);
    EXPECT_EQ(farm.installed_ridge_count(), 3);
    EXPECT_TRUE(farm.buyable_ridges().empty());
    EXPECT_EQ(ridges.nodes().size(), 3u);
    EXPECT_FALSE(ridges.buy_ridge_set()->is_visible()) << "no bed left for sale";

    ridges.buy();
    EXPECT_EQ(farm.installed_ridge_count(), 3) << "a stray buy without a bed for sale does nothing";
}

TEST_F(RidgesShop, ASeedIsBoughtFromTheBalloonAndPlantedOnThatBed)
{
    Farm& farm = ridge_farm();
    game.set_money(100);
    RidgesShopItem& ridges = shop();
    host->mouse_move({220, 110});
    host->press({220, 110});
    ASSERT_TRUE(ridges.seed_balloon_shown());
    ASSERT_NE(ridges.seed_list(), nullptr);
    // Index 0 is the rose, the only seed this farm sells.
    ridges.seed_list()->choose(0);
    EXPECT_FALSE(ridges.seed_balloon_shown());
    ASSERT_NE(farm.ridges()[1]->vegetation(), nullptr);
    EXPECT_EQ(farm.ridges()[1]->vegetation()->name_string(), "shop_rose");
    EXPECT_EQ(farm.ridges()[0]->vegetation(), nullptr);
    // 100 - 30, the buying price of a rose.
    EXPECT_EQ(game.money(), 70);
    EXPECT_TRUE(game.has_mark("first_vegetation"));
    EXPECT_TRUE(ridges.sell_veg_set() != nullptr);
    // The first bed's node must still be empty, as the seed went to the bed that was pressed, not
    // to the first free one.
    EXPECT_TRUE(ridges.nodes().front()->is_empty());
}

TEST_F(RidgesShop, ASeedThePurseCannotPayIsToldAtTheListUntilTheListCloses)
{
    ridge_farm();
    // A rose costs 30, so 5 are missing, the number the balloon must name.
    game.set_money(25);
    RidgesShopItem& ridges = shop();
    host->mouse_move({220, 110});
    host->press({220, 110});
    ASSERT_NE(ridges.seed_list(), nullptr);
    ASSERT_FALSE(ridges.seed_list()->affordable(0));
    EXPECT_EQ(ridges.short_money_balloon(), nullptr);

    ridges.seed_list()->choose(0);
    EXPECT_TRUE(ridges.seed_list()->blinking());
    lumo::Tooltip* balloon = ridges.short_money_balloon();
    ASSERT_NE(balloon, nullptr) << "the press on the greyed seed says nothing";
    // The balloon hangs on the host rather than on the list, so closing the list has to take it
    // away separately.
    EXPECT_EQ(balloon->parent(), host.get());
    const auto* text = dynamic_cast<const lumo::StaticText*>(balloon->content().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), L"5 gold short");
    ridges.seed_list()->choose(0);
    EXPECT_EQ(ridges.short_money_balloon()->parent(), host.get()) << "a second press tells it again";

    // The list closes (Escape, or the pointer leaving it): what it said goes with it.
    ridges.seed_list()->close();
    // Two steps pass after the close before the balloons are checked.
    run(0.1f);
    EXPECT_FALSE(ridges.seed_balloon_shown());
    EXPECT_EQ(ridges.short_money_balloon(), nullptr);
    EXPECT_EQ(game.money(), 25) << "nothing was bought";
}

TEST_F(RidgesShop, EachBedPlantedThroughThePlantButtonSendsTheButtonOnToAnEmptyOne)
{
    Farm& farm = ridge_farm();
    game.set_money(100);
    game.set_mark("shop_vegetation");
    RidgesShopItem& ridges = shop();
    ShopButtonCtrl* set = ridges.buy_veg_set();
    ASSERT_NE(set, nullptr);
    // Stands for a full click on the plant button. The pointer is never moved in this test, so the
    // set has to pick the empty bed itself.
    const auto plant_through_button = [&]
    {
        auto* button = dynamic_cast<lumo::BasicButton*>(set->controls().front().get());
        ASSERT_NE(button, nullptr);
        button->set_selected(true);
        button->deselect();
        // On the third call no empty bed is left, so there may be no list to choose from. A call
        // without a balloon simply plants nothing.
        if (ridges.seed_balloon_shown())
            ridges.seed_list()->choose(0);
    };
    plant_through_button();
    plant_through_button();
    Vegetation* second = farm.ridges()[1]->vegetation();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(farm.ridges()[0]->vegetation(), nullptr);
    // Two roses at 30 each from 100.
    EXPECT_EQ(game.money(), 40);
    EXPECT_FALSE(set->is_visible()) << "no empty bed left";

    plant_through_button();
    // Compares the plant's address, so a new rose in place of the old one would be noticed even
    // though both have the same name.
    EXPECT_EQ(farm.ridges()[1]->vegetation(), second) << "nothing planted over the second rose";
    EXPECT_EQ(game.money(), 40);
}

TEST_F(RidgesShop, ASalePaysThePriceItsDialogShowed)
{
    Farm& farm = ridge_farm();
    game.set_mark("shop_vegetation");
    plant(*farm.ridges()[0], "shop_rose");
    plant(*farm.ridges()[1], "shop_tulip");
    RidgesShopItem& ridges = shop();
    host->mouse_move({120, 110});
    host->press({120, 110});
    ASSERT_NE(ridges.popup(), nullptr);
    auto* dialog = dynamic_cast<SellShopVegetation*>(ridges.popup()->content().get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->price_text(), L"pays 12");
    // The dialog must keep the bed it was opened for. If the sale went by the pointer, it would
    // pay the tulip's 40 and empty the second bed.
    host->mouse_move({220, 110}); // the tulip's hot spot under the pointer now
    dialog->press_sell();
    EXPECT_EQ(game.money(), 12);
    EXPECT_EQ(farm.ridges()[0]->vegetation(), nullptr);
    EXPECT_NE(farm.ridges()[1]->vegetation(), nullptr);
}

TEST_F(RidgesShop, TheShopCanCloseWhileTheSeedBalloonIsOpen)
{
    ridge_farm();
    shop();
    host->mouse_move({120, 110});
    host->press({120, 110});
    ASSERT_NE(host->balloon(), nullptr);
    // Destroys the host with its balloon still open. There is nothing to compare afterwards: the
    // test passes by getting through the destruction, and the item returned by shop is gone from
    // here on.
    host.reset();
    SUCCEED() << "the items let go of the host while it is whole";
}

TEST_F(RidgesShop, TheSeedBalloonMirrorsNearTheLeftEdge)
{
    lumo::Tooltip balloon;
    balloon.set_dimensions({100, 50});
    // There is room to the left, so the balloon ends at the point: 300 - 100 = 200 across and 200
    // - 50 + 1 = 151 down.
    RidgesShopItem::place_balloon(balloon, {300, 200});
    EXPECT_EQ(balloon.position(), (math::Point2<int>{200, 151}));
    EXPECT_FALSE(balloon.is_flipped_horizontally());
    // Ending at the point would put the left edge at 50 - 100 = -50. The balloon starts at the
    // point instead and is flipped, while its height stays the same.
    RidgesShopItem::place_balloon(balloon, {50, 200});
    EXPECT_EQ(balloon.position(), (math::Point2<int>{50, 151}));
    EXPECT_TRUE(balloon.is_flipped_horizontally());
}

} // namespace
} // namespace tavok::sunvale::shop_test
