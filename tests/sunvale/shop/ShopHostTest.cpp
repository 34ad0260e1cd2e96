/*
 * Checks how the shop host fills its item list from keys, hands the pointer to its items and opens
 * the buy question on a press. Squares that write their calls into one shared log go into the
 * registry, and fill puts them into the host, so a test can compare the order of calls as well as
 * their result. After a question is answered, the tests run the host's update before they expect
 * the popup to be gone or press again. Two tests leave the squares out and work on the text
 * parameters and the registry directly.
 */
#include "ShopWorld.h"
#include "lumo/buttons/StringPushButton.h"
#include "sunvale/game/Game.h"
#include "sunvale/shop/BuyShopItemControl.h"
#include "sunvale/shop/ShopItemRegistry.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::shop_test
{
namespace
{

// A square item that writes what the host asks of it into a shared log.
class SquareItem : public ShopItem
{
public:
    SquareItem(std::string name, math::Point2<int> corner, std::vector<std::string>& log)
        : name_(std::move(name)), corner_(corner), log_(log)
    {
        // A real picture of some size, so that icon() has something to hand out. It is made here
        // because clone() goes through this constructor too.
        picture.Create(4, 4);
    }

    // The square is 20 pixels wide and high, with its right and bottom edges left out. With
    // corners at 0 and 10, x = 15 lies in both squares, x = 25 in the second alone and x = 30 in
    // neither.
    bool hit_test(const math::Point2<int>& p) override
    {
        return p.x() >= corner_.x() && p.x() < corner_.x() + 20 && p.y() >= corner_.y() &&
               p.y() < corner_.y() + 20;
    }
    void mouse_move(const math::Point2<int>&) override { log_.push_back(name_ + " move"); }
    // The result tells the host whether the item dealt with the press itself; true keeps the buy
    // question closed.
    bool click(ShopControl*) override
    {
        log_.push_back(name_ + " click");
        return takes_click;
    }
    void buy() override { log_.push_back(name_ + " buy"); }
    const std::wstring& title() const override { return title_; }
    int price() const override { return item_price; }
    Zest::Image* icon() const override
    {
        return with_icon ? const_cast<Zest::MemoryImage*>(&picture) : nullptr;
    }
    const std::wstring& description() const override { return title_; }
    bool is_locked() const override { return locked; }
    // A clone takes over the name, the corner and the log, while the public switches below start
    // again at their defaults. A test must therefore set them on the host's items, not on what it
    // gave to the registry.
    std::shared_ptr<ShopItem> clone() const override
    {
        return std::make_shared<SquareItem>(name_, corner_, log_);
    }
    int cursor() const override { return cursor_kind; }

    bool takes_click = false;
    bool locked = false;
    bool with_icon = true;
    int item_price = 50;
    int cursor_kind = cursor_buy;
    Zest::MemoryImage picture;

protected:
    void on_hover_start() override { log_.push_back(name_ + " on"); }
    void on_hover_end() override { log_.push_back(name_ + " off"); }

private:
    std::string name_;
    std::wstring title_ = L"square";
    math::Point2<int> corner_;
    // Borrowed from the fixture, not owned. Clones refer to the same vector, which is what puts
    // the calls of different items into one order.
    std::vector<std::string>& log_;
};

class ShopHost : public ShopWorld, public testing::Test
{
protected:
    ShopHost() { farm_of(R"(time="60")"); }

    // Two overlapping squares in the host's list, through the registry as the data would.
    void fill_with_squares()
    {
        game.shop_items().add("first", SquareItem("first", {0, 0}, log));
        game.shop_items().add("second", SquareItem("second", {10, 0}, log));
        host->fill({"first", "second"}, "test.xml");
        // Borrowed pointers, good while the host keeps these items. The casts hold because clone()
        // makes a SquareItem, and the indexes follow the order of the keys given to fill.
        first = static_cast<SquareItem*>(host->items().at(0).get());
        second = static_cast<SquareItem*>(host->items().at(1).get());
    }

    std::vector<std::string> log;
    SquareItem* first = nullptr;
    SquareItem* second = nullptr;
};

TEST_F(ShopHost, TextParamsHoldPlainDigitsAndReplaceEarlierValues)
{
    // One map serves the whole test: four writes under the same key must leave a single entry.
    TextParams params;
    const std::pair<int, const wchar_t*> cases[] = {{0, L"0"}, {1234567, L"1234567"}, {-42, L"-42"}};
    for (const auto& [value, text] : cases)
    {
        set_text_param_int(params, L"%price%", value);
        EXPECT_EQ(params[L"%price%"], text);
    }
    set_text_param(params, L"%price%", L"1,000");
    EXPECT_EQ(params.size(), 1u);
    EXPECT_EQ(params[L"%price%"], L"1,000");
}

TEST_F(ShopHost, TheRegistryGivesFreshClonesAndNamesAnUnknownKey)
{
    ShopItemRegistry& registry = game.shop_items();
    const std::shared_ptr<ShopItem> a = registry.create("water_storage");
    const std::shared_ptr<ShopItem> b = registry.create("water_storage");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());
    // Hover is state inside the item, so lighting one clone shows whether the other is really
    // separate.
    a->hover_on();
    EXPECT_FALSE(b->hovered()) << "clones share nothing";
    for (const char* key : {"well", "product_storage", "ridges"})
        EXPECT_TRUE(registry.has(key)) << key;
    // Caught by hand because the test also looks into the exception: its key, and the quoted key
    // inside its message.
    try
    {
        registry.create("bogus");
        FAIL() << "an unknown key must not give an item";
    }
    catch (const UnknownShopItem& error)
    {
        EXPECT_EQ(error.key(), "bogus");
        EXPECT_NE(std::string(error.what()).find("\"bogus\""), std::string::npos);
    }
}

TEST_F(ShopHost, FillingKeepsListOrderSkipsUnknownKeysAndUnavailableItems)
{
    // No "shop_well" mark: the well keeps out. The same key twice gives two items.
    host->fill({"water_storage", "nonsense", "well", "water_storage"}, "xml/locations/test.xml");
    ASSERT_EQ(host->items().size(), 2u);
    EXPECT_NE(host->items()[0].get(), host->items()[1].get());
}

// Where squares overlap, the order of the list decides, so the first one wins at x = 15.
TEST_F(ShopHost, TheFirstItemUnderThePointerTakesHoverAndTheOldOneEndsFirst)
{
    fill_with_squares();
    host->mouse_move({15, 5}); // both overlap here
    EXPECT_EQ(host->hovered_item(), first);
    EXPECT_EQ(host->cursor(), ShopItem::cursor_buy);
    host->mouse_move({25, 5}); // the second only
    EXPECT_EQ(host->hovered_item(), second);
    host->mouse_move({100, 100});
    EXPECT_EQ(host->hovered_item(), nullptr);
    EXPECT_EQ(host->cursor(), ShopItem::cursor_normal);
    // Moving from one square to the other ends the old hover before the new one starts, and an
    // item hears its hover start before its first move. The last move hits no item, so it adds an
    // "off" and no "move".
    EXPECT_EQ(log, (std::vector<std::string>{"first on", "first move", "first off", "second on",
                                             "second move", "second off"}));
}

TEST_F(ShopHost, APressOpensTheBuyDialogUnlessTheItemTookItOrIsLocked)
{
    fill_with_squares();
    // One below the default price of 50: the question still opens, but without a usable buy
    // button.
    game.set_money(49);
    host->press({5, 5});
    auto* dialog = dynamic_cast<BuyShopItemControl*>(host->popup());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->can_buy()) << "one short of the price";
    EXPECT_EQ(dialog->price_text(), L"costs 50");
    dialog->press_cancel();
    host->update(0.01f);
    EXPECT_EQ(host->popup(), nullptr);

    game.set_money(50);
    host->press({5, 5});
    dialog = dynamic_cast<BuyShopItemControl*>(host->popup());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->can_buy());
    dialog->press_buy();
    EXPECT_EQ(log.back(), "first buy");
    host->update(0.01f);
    EXPECT_EQ(host->popup(), nullptr) << "the dialog closes after the purchase";

    // Each row gives a single reason to stay quiet: the item took the press, is locked, or has no
    // icon. All three switches are set again on every pass, so no row inherits from the one
    // before.
    const struct
    {
        bool takes_click;
        bool locked;
        bool with_icon;
    } quiet[] = {{true, false, true}, {false, true, true}, {false, false, false}};
    for (const auto& c : quiet)
    {
        first->takes_click = c.takes_click;
        first->locked = c.locked;
        first->with_icon = c.with_icon;
        host->press({5, 5});
        EXPECT_EQ(host->popup(), nullptr);
    }
    host->press({100, 100});
    EXPECT_EQ(host->popup(), nullptr) << "a press on no item opens nothing";
}

TEST_F(ShopHost, AnOfferThePurseCannotPaySaysWhatIsMissingInTheLocationsMoney)
{
    fill_with_squares();
    // Above a thousand, so that the missing sum can show the skin's delimiter between its digits.
    first->item_price = 1250;
    game.set_money(1300);
    host->press({5, 5});
    auto* dialog = dynamic_cast<BuyShopItemControl*>(host->popup());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->can_buy());
    EXPECT_EQ(dialog->reason(), L"");
    // The height of the buttons when nothing is missing, kept as the measure for the dialogs below
    // that carry a reason.
    const int buttons_paid = dialog->cancel_button().position().y();
    dialog->press_cancel();
    host->update(0.01f);

    // The reason names the price less the money: 1250 - 49 gives 1,201 and 1250 - 1249 gives 1.
    // The location_5 row must speak of crystals, the others of gold.
    const struct
    {
        const char* location;
        int money;
        const wchar_t* reason;
    } cases[] = {{"", 49, L"1,201 gold short"},
                 {"location_5", 1249, L"1 crystals short"},
                 {"", 0, L"1,250 gold short"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.money);
        game.set_location(c.location);
        game.set_money(c.money);
        host->press({5, 5});
        dialog = dynamic_cast<BuyShopItemControl*>(host->popup());
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->can_buy());
        EXPECT_EQ(dialog->reason(), c.reason);
        EXPECT_GT(dialog->cancel_button().position().y(), buttons_paid)
            << "the reason stands above the buttons";
        // The dialog has to grow along with the extra text, or the buttons pushed down by it would
        // stick out at the bottom.
        EXPECT_GE(dialog->dimensions().height(),
                  dialog->cancel_button().position().y() + dialog->cancel_button().dimensions().height());
        dialog->press_cancel();
        host->update(0.01f);
    }
}

// The list is split at semicolons. The spaces around water_storage do not spoil its key, the empty
// entry gives nothing and the unknown x is skipped, which leaves two items. This fill names no
// keys, so the location is set before it.
TEST_F(ShopHost, ALocationListFillsTheShop)
{
    const std::string name =
        location(R"(<farm time="60"><shop><buy items=" water_storage ;product_storage;; x"/></shop></farm>)");
    game.set_location(name);
    game.farm(name);
    host->fill();
    EXPECT_EQ(host->items().size(), 2u);
}

} // namespace
} // namespace tavok::sunvale::shop_test
