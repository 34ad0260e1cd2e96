/*
 * Tests the four flower orders a farm offers and how a handed-in order is replaced. farm_with
 * writes a location's fixed sequence and random rules as properties, enters the location and
 * returns its farm. Orders are first taken from the fixed sequence in turn; where there is none, a
 * random rule chosen by the day gives size and flowers, limited to products in stock. Handing in
 * an order pays its price, adds points and refills the same slot.
 */
#include "FarmWorld.h"
#include "sunvale/bouquets/Bouquet.h"
#include "sunvale/game/NameList.h"
#include "sunvale/items/ItemCreator.h"
#include "sunvale/items/Product.h"

#include <gtest/gtest.h>
#include <map>

namespace tavok::sunvale
{
namespace
{

class BouquetOrdersTest : public testing::Test, protected farm_test::FarmWorld
{
protected:
    // A farm whose location has the fixed orders and random rules ("day; p3; p4; p5; weights").
    Farm& farm_with(const std::vector<std::string>& fixed, const std::string& products = "",
                    const std::vector<std::vector<std::string>>& rules = {})
    {
        const std::string name = location(R"(<farm time="60"/>)");
        // The orders' places show the wanted products' pictures.
        for (const std::string& order : fixed)
            for (const std::string& flower : split_name_list(order))
                resources.add_image("root/products/" + flower, 20, 20);
        for (const std::string& flower : split_name_list(products))
            resources.add_image("root/products/" + flower, 20, 20);
        const std::string root = "root/locations/" + name;
        put(common_manager, root + "/bouquet_set", "bouquet_count", std::to_string(fixed.size()));
        // Entries are numbered from 1 behind four fixed zeros, as in bouquet.00001, which suits
        // lists of up to nine.
        for (std::size_t i = 0; i < fixed.size(); ++i)
            put(common_manager, root + "/bouquet_set/bouquet.0000" + std::to_string(i + 1), "bouquet",
                fixed[i]);
        put(common_manager, root + "/bouquet_random_set", "products", products);
        put(common_manager, root + "/bouquet_random_set", "bouquet_count", std::to_string(rules.size()));
        const std::vector<std::string> names = split_name_list(products);
        for (std::size_t i = 0; i < rules.size(); ++i)
        {
            const std::string rule = root + "/bouquet_random_set/bouquet.0000" + std::to_string(i + 1);
            const char* keys[] = {"day", "p_size3", "p_size4", "p_size5"};
            for (std::size_t k = 0; k < 4; ++k)
                put(common_manager, rule, keys[k], rules[i][k]);
            // Weights follow the four leading columns in the order of the products list, so a rule
            // needs 4 values plus one for each product.
            for (std::size_t k = 0; k < names.size(); ++k)
                put(common_manager, rule, names[k], rules[i][4 + k]);
        }
        // The location is entered after all its properties are written, so the farm finds them
        // complete. The farm belongs to the game; callers get just a reference.
        game.set_location(name);
        return *game.farm(name);
    }

    // Registers the product with the item creator and puts a clone into the farm's inventory. A
    // product that never passes through here, such as ghost below, stays out of random orders
    // whatever its weight.
    void stock(Farm& farm, const std::string& product)
    {
        auto item = std::make_shared<Product>();
        item->load(product);
        game.item_creator().add(item.get());
        farm.inventory()->add_item(item->clone());
    }
};

TEST_F(BouquetOrdersTest, TheFixedSequenceGoesOnFromItsMiddle)
{
    Farm& farm = farm_with({"a;b;c", "b;c;d", "c;d;e", "d;e;f", "e;f;g", "f;g;h"});
    BouquetOrders& orders = farm.bouquet_orders();
    ASSERT_EQ(orders.count(), 4);
    EXPECT_EQ(orders.order(0), (BouquetOrders::Order{"a", "b", "c"}));
    EXPECT_EQ(orders.order(3), (BouquetOrders::Order{"d", "e", "f"}));
    // The address is kept to show later that a refill changes the bouquet's content and not the
    // object, so references to a slot stay usable.
    const Bouquet* first = &orders.bouquet(0);
    std::vector<std::string> firsts;
    for (int i = 0; i < 6; ++i)
    {
        farm.submit_bouquet(&orders.bouquet(0));
        firsts.push_back(orders.order(0).front());
    }
    // The first four entries fill the slots, so refills start at the fifth. After the sixth the
    // sequence returns to its middle, index 6 / 2 = 3, which is entry 4, and repeats from there.
    EXPECT_EQ(firsts, (std::vector<std::string>{"e", "f", "d", "e", "f", "d"})) << "entries 5, 6, 4, 5, 6, 4";
    EXPECT_EQ(&orders.bouquet(0), first) << "an order is replaced in place";
}

TEST_F(BouquetOrdersTest, AHandInPaysThePriceByTheSellCoefficientsAndAddsPoints)
{
    put(common_manager, "root/products/gold_rose", "price", "25");
    Farm& farm = farm_with({"gold_rose"});
    Bouquet& order = farm.bouquet(0);
    // 25 x 1.3 is 32.5, which rounds up to 33.
    ASSERT_EQ(order.price(), 33) << "25 x the bouquet coefficient 1.3, rounded";
    EXPECT_EQ(farm.submit_bouquet(&order), 33);
    EXPECT_EQ(game.money(), 33);
    EXPECT_EQ(farm.auto_bouquet_level().points(), 1u);
    Bouquet loose;
    // The slot was refilled from the single fixed entry, so it has a place to copy. Two places
    // bring two points, taking the total from 1 to 3 while the money stays as it was.
    loose.add_place(farm.bouquet(0).places().front());
    loose.add_place(farm.bouquet(0).places().front());
    EXPECT_EQ(farm.submit_bouquet(&loose), 0) << "a bouquet that is no order only adds its points";
    EXPECT_EQ(farm.auto_bouquet_level().points(), 3u);
    EXPECT_EQ(game.money(), 33);
}

TEST_F(BouquetOrdersTest, RefreshMakesFourOrdersAndFillsOnlyEmptyOnes)
{
    Farm& farm = farm_with({});
    // With neither fixed orders nor rules the four slots are still made, but they stay empty.
    farm.bouquet_orders().refresh();
    ASSERT_EQ(farm.bouquet_orders().count(), 4);
    EXPECT_EQ(farm.bouquet_orders().bouquet(2).place_count(), 0) << "nothing to fill from";

    Farm& full = farm_with({"a", "b", "c", "d", "e"});
    // The slots already hold a to d. Had refresh refilled them, the sequence would have moved on;
    // next_bouquet still being 4, the index of e, shows that it did not.
    full.bouquet_orders().refresh();
    EXPECT_EQ(full.bouquet_orders().order(3), (BouquetOrders::Order{"d"}));
    EXPECT_EQ(full.bouquet_orders().next_bouquet(), 4);
    EXPECT_EQ(full.bouquet_orders().reset(), 4);
    EXPECT_EQ(full.bouquet_orders().order(0), (BouquetOrders::Order{"a"}));
}

TEST_F(BouquetOrdersTest, RandomOrdersUseTheDaysRuleAndFlowersInStock)
{
    // Columns are day, the weights of sizes 3, 4 and 5, then those of rose, tulip and ghost. The
    // rule of day 10 is listed first on purpose, so the results show that rules are ordered by day
    // and not by position.
    Farm& farm = farm_with({}, "rose; tulip; ghost",
                           {{"10", "0", "0", "1", "0", "1", "1"}, {"5", "1", "1", "0", "1", "0", "1"}});
    stock(farm, "rose");
    stock(farm, "tulip");
    BouquetOrders& orders = farm.bouquet_orders();
    orders.refresh();
    EXPECT_EQ(orders.order(0), (BouquetOrders::Order{"tulip", "tulip", "tulip", "tulip", "tulip"}))
        << "before day 5 no rule qualifies and the last one, of day 10, serves: size 5, tulips";
    // Twelve closed days bring the farm to day 12, when both rules qualify and the earlier one, of
    // day 5, is taken.
    for (int day = 0; day < 12; ++day)
        farm.close_day();
    // A fixed seed makes the 200 draws repeatable.
    tavok::srand(3);
    std::map<std::size_t, int> sizes;
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_TRUE(orders.make_random(0));
        ++sizes[orders.order(0).size()];
        for (const std::string& flower : orders.order(0))
            EXPECT_EQ(flower, "rose") << "on day 12 the first rule by day, of day 5, weighs only roses";
    }
    EXPECT_EQ(sizes.count(5), 0u);
    // Sizes 3 and 4 weigh the same, so about 100 of each are expected. The standard deviation is
    // about 7, which makes a margin of 30 more than four times that.
    EXPECT_NEAR(sizes[3], 100, 30);
    EXPECT_NEAR(sizes[4], 100, 30);
    EXPECT_EQ(orders.products_in_stock(), (std::set<std::string>{"rose", "tulip"}))
        << "ghost is no catalogue item";
}

TEST_F(BouquetOrdersTest, ARuleWithNothingInStockFailsAndLeavesTheOrder)
{
    // The rule holds from day 0 and allows three roses, but no rose was stocked, so there is
    // nothing to draw from.
    Farm& farm = farm_with({"a"}, "rose", {{"0", "1", "0", "0", "1"}});
    BouquetOrders& orders = farm.bouquet_orders();
    EXPECT_FALSE(orders.make_random(0));
    EXPECT_EQ(orders.order(0), (BouquetOrders::Order{"a"}));
    // Handing in cannot use the random rule either and falls back to the fixed list. With one
    // entry the middle is index 1 / 2 = 0, so the same order returns.
    farm.submit_bouquet(&orders.bouquet(0));
    EXPECT_EQ(orders.order(0), (BouquetOrders::Order{"a"})) << "back to the middle of the fixed sequence";
}

} // namespace
} // namespace tavok::sunvale
