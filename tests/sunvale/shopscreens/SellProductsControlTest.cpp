/*
 * Checks the farm shop's list of products for sale and its choice of warning text. The products in
 * the game's inventory appear one kind to a slot and nine slots to a page; selling through a slot
 * takes pieces out, pays for them and reports each to an optional listener. The tests stock the
 * inventory before they build the control. The picture and warning tests need no farm, as they
 * call static functions with tables of cases.
 */
#include "sunvale/shopscreens/SellProductsControl.h"

#include "../shop/ShopWorld.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/Product.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::shopscreens_test
{
namespace
{

// Nine slots; products "p0" ... "p9" worth 10 each.
class SellProducts : public shop_test::ShopWorld, public testing::Test
{
protected:
    SellProducts()
    {
        farm_of(R"(time="60")");
        // Set before any control is built, so that ten kinds overflow the first page by one.
        put(lang_manager, "root/shop_screen_farm/sell_products", "slots_count", "9");
        lumo::skin()->set_text("root/shop_screen_farm/sell_prod/@price", L"%price%");
    }

    // The price is put in place before the products load by that name, and each piece is an item
    // of its own, so a count of 4 means four objects in the inventory.
    void add(const std::string& name, int count)
    {
        put(common_manager, "root/products/" + name, "price", "10");
        for (int i = 0; i < count; ++i)
        {
            auto product = std::make_shared<Product>();
            product->load(name);
            game.add_item(product);
        }
    }

    std::vector<std::string> shown(const SellProductsControl& control) const
    {
        std::vector<std::string> names;
        // Empty slots are skipped: the control keeps its nine slots even when fewer kinds are
        // left, so the slot count says nothing about the products.
        for (const auto& slot : control.slots())
            if (!slot->products().empty())
                names.push_back(slot->products().front()->name());
        return names;
    }
};

TEST_F(SellProducts, TenKindsMakeTwoPagesAndSellingTheLastGoesBack)
{
    // Added from p9 down to p0, so the order expected on the page cannot be the order of adding.
    for (int i = 9; i >= 0; --i)
        add("p" + std::to_string(i), 1);
    SellProductsControl control(&game, nullptr);
    ASSERT_EQ(control.slots().size(), 9u);
    EXPECT_EQ(shown(control),
              (std::vector<std::string>{"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8"}));
    EXPECT_TRUE(control.has_next_page());
    EXPECT_FALSE(control.has_prev_page());

    control.next_page();
    control.refresh();
    EXPECT_EQ(shown(control), (std::vector<std::string>{"p9"}));
    EXPECT_TRUE(control.has_prev_page());
    EXPECT_FALSE(control.has_next_page());

    // Selling the only p9 empties the second page. The control must step back from start 9 to 0 by
    // itself, where the nine kinds left fill one page exactly.
    control.slots().front()->sell_one();
    EXPECT_EQ(control.page_start(), 0);
    EXPECT_EQ(shown(control).size(), 9u);
    EXPECT_FALSE(control.has_next_page());
}

TEST_F(SellProducts, SellAllPaysEveryPieceAndTellsOfEach)
{
    add("rose", 4);
    add("tulip", 3);
    std::vector<std::string> sold;
    SellProductsControl control(&game, [&sold](const std::shared_ptr<InventoryItem>& item)
                                { sold.push_back(item->name()); });
    // Only the difference is compared, so the money the game starts with does not matter.
    const int before = game.money();
    SellProductsControl::Slot& roses = *control.slots().at(0);
    ASSERT_EQ(roses.count_text(), L"4");
    roses.sell_one();
    EXPECT_EQ(roses.count_text(), L"3");
    // One rose went singly and three go here: 4 pieces at 10 make 40, and the listener hears
    // "rose" four times, not once for the whole sale.
    roses.sell_all();
    EXPECT_EQ(game.money() - before, 40);
    EXPECT_EQ(sold, (std::vector<std::string>(4, "rose")));
    EXPECT_EQ(shown(control), (std::vector<std::string>{"tulip"}));
}

TEST(SellProductsPicture, APictureIsScaledToTheWidthThenTheHeightAndCentred)
{
    // In a 50 by 50 slot, 100x40 is halved to 50x20 and gets 15 above and below; 20x100 becomes
    // 10x50 with 20 at each side. The 30x30 picture already fits, so it keeps its size and gets a
    // margin of 10.
    const struct
    {
        math::Dimensions2<int> picture;
        math::Rect<int> drawn;
    } cases[] = {
        {{100, 40}, {0, 15, 50, 35}},
        {{20, 100}, {20, 0, 30, 50}},
        {{30, 30}, {10, 10, 40, 40}},
    };
    for (const auto& c : cases)
    {
        const math::Rect<int> drawn = SellProductsControl::Slot::picture_rect(c.picture, {0, 0}, {50, 50});
        EXPECT_EQ(drawn.min(), c.drawn.min());
        EXPECT_EQ(drawn.max(), c.drawn.max());
    }
}

TEST(FarmShopWarnings, FullStorageChangesTheTextButNeverAsksAlone)
{
    using Warnings = ShopScreenFarm::Warnings;
    // The flags stand for low water, low storage and full storage, in that order. Low water wins
    // over low storage, and full storage replaces either text but gives none when it is the only
    // flag set.
    const struct
    {
        Warnings warnings;
        const char* text;
    } cases[] = {
        {{false, false, false}, nullptr},
        {{false, false, true}, nullptr},
        {{true, false, false}, "root/farm_warning/@low_water"},
        {{false, true, false}, "root/farm_warning/@low_storage_capacity"},
        {{true, true, false}, "root/farm_warning/@low_water"},
        {{true, false, true}, "root/farm_warning/@full_storage"},
        {{false, true, true}, "root/farm_warning/@full_storage"},
    };
    for (const auto& c : cases)
    {
        const char* text = ShopScreenFarm::warning_text(c.warnings);
        // A null text is compared as "none", since a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(text ? std::string(text) : "none", c.text ? std::string(c.text) : "none");
    }
}

} // namespace
} // namespace tavok::sunvale::shopscreens_test
