/*
 * Checks products against the property set they are named in: loaded values and defaults, copies,
 * node data, the storage limit and the stored record. The fixture's tests put properties under one
 * product's path and load that product by name. A loaded product follows later edits, so several
 * tests change a property after loading and read it again without a second load. The record tests
 * compare written bytes with golden files and then read those files back.
 */
#include "sunvale/items/Product.h"

#include "../game/GameFixture.h"
#include "../game/RecordBytes.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryManager.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tavok::sunvale
{
namespace
{

using math::Point2;

class Products : public gametest::Properties
{
protected:
    // The path ends in the product's name; load("p_romashka_1") takes its values from here.
    const std::string set = "root/products/p_romashka_1";
};

TEST_F(Products, ValuesComeFromThePropertySetWithDefaults)
{
    // Nothing is put for this name, so the values below are the defaults, with both prices at 1.
    Product bare;
    bare.load("p_unknown");
    EXPECT_EQ(bare.buy_price(), 1);
    EXPECT_EQ(bare.sell_price(), 1);
    EXPECT_EQ(bare.exp(), 1);
    EXPECT_TRUE(bare.bonuses().empty());
    EXPECT_FALSE(bare.is_shooting());
    EXPECT_STREQ(bare.kind(), "product");
    EXPECT_TRUE(bare.is_shop_goods());

    put(set, "price", "7");
    put(set, "exp", "3");
    // The spaces around the separators are deliberate: the list must come out trimmed, as three
    // bare names.
    put(set, "bonuses", "add_water ;pour_all;  new_product_all");
    put(set, "shooting", "true");
    put(set, "sort_index", "4");
    Product product;
    product.load("p_romashka_1");
    EXPECT_STREQ(product.name(), "p_romashka_1");
    EXPECT_EQ(product.buy_price(), 7);
    EXPECT_EQ(product.exp(), 3);
    EXPECT_EQ(product.bonuses(), (std::vector<std::string>{"add_water", "pour_all", "new_product_all"}));
    EXPECT_TRUE(product.is_shooting());
    EXPECT_EQ(product.sort_index(), 4);

    put(set, "price", "9");
    put(set, "bonuses", "");
    EXPECT_EQ(product.sell_price(), 9) << "edits reach the product";
    EXPECT_TRUE(product.bonuses().empty());
}

TEST_F(Products, AClonesHasFreshFieldStateAndFollowsEditsAlone)
{
    put(set, "price", "2");
    Product product;
    product.load("p_romashka_1");
    product.set_reserved(true);
    product.set_drop_point(Point2<int>(10, 20));
    product.set_bouquet_position(Point2<int>(3, 4));
    // clone() hands back a pointer to the base type, so the product's own getters need the cast.
    const auto copy = std::static_pointer_cast<Product>(product.clone());
    EXPECT_STREQ(copy->name(), "p_romashka_1");
    EXPECT_FALSE(copy->is_reserved());
    EXPECT_FALSE(copy->has_drop_point());
    EXPECT_EQ(copy->bouquet_position(), Point2<int>(0, 0));

    const Product duplicate(product); // as the stream's factory copies
    put(set, "price", "6");
    EXPECT_EQ(copy->buy_price(), 6);
    EXPECT_EQ(duplicate.buy_price(), 6);
    // The original moves to another name while the duplicate must go on following p_romashka_1. If
    // the copy shared the original's updaters, the price of 8 would not reach it.
    product.load("p_other");
    put(set, "price", "8");
    EXPECT_EQ(duplicate.buy_price(), 8) << "the copy's updaters are its own";
}

TEST_F(Products, NodeDataAndMissingImages)
{
    // Node data sits one level below the product, under the node's key. A key without data, such
    // as other_key below, gets the radius 25.
    put(set + "/p_romashka_1", "radius", "31");
    Product product;
    product.load("p_romashka_1");
    EXPECT_EQ(product.node_radius("p_romashka_1"), 31);
    EXPECT_EQ(product.node_radius("other_key"), 25);
    // No skin here: the image is missing; the key's node data was made first.
    EXPECT_THROW(product.image("third_key"), std::exception);
    // The failed call still leaves its mark: the node's properties now exist with the default
    // radius. The second call must throw again, so a failure is not remembered as an image.
    EXPECT_EQ(common.find_properties(set + "/third_key")->find("radius")->value(), "25");
    EXPECT_THROW(product.image("third_key"), std::exception) << "nothing cached";
}

TEST(ProductLimits, TheStorageIsFullAtItsCapacityExactly)
{
    const auto skills = gametest::document("<character/>");
    Game game(*skills);
    InventoryManager inventory(&game);
    EXPECT_TRUE(Product::is_limit_reached(&inventory, 5)) << "no product group at all";
    EXPECT_TRUE(Product::is_limit_reached(nullptr, 5));
    // Until here the inventory has no product group, which counts as full. From here on the
    // group's contents decide.
    inventory.clear_group("product");
    for (int i = 0; i < 4; ++i)
    {
        auto product = std::make_shared<Product>();
        // Two names take turns, so a limit counted per name would see only two of each and miss
        // the total.
        product->load(i % 2 ? "p_a" : "p_b");
        inventory.add_item(product);
    }
    EXPECT_FALSE(Product::is_limit_reached(&inventory, 5)) << "one below";
    auto fifth = std::make_shared<Product>();
    fifth->load("p_c");
    inventory.add_item(fifth);
    EXPECT_TRUE(Product::is_limit_reached(&inventory, 5)) << "products of all names count";
    // Marking leaves the item in its group, so the count stays at five until a purge takes it out.
    fifth->mark_removed();
    EXPECT_TRUE(Product::is_limit_reached(&inventory, 5)) << "removed until purged";
    EXPECT_TRUE(fifth->is_limit_reached(&game)) << "no farm, no storage";
}

TEST_F(Products, RecordsOfEveryVersion)
{
    // The records are read with this property in place, so 6 is expected whichever version is
    // loaded.
    put(set, "sort_index", "6");
    Product product;
    product.load("p_romashka_1");
    product.set_reserved(true);
    product.set_drop_point(Point2<int>(-5, 300));
    product.set_bouquet_position(Point2<int>(12, 34));
    gametest::Writer writer;
    product.write(writer.out);
    EXPECT_EQ(writer.bytes(), gametest::golden("product_v2.bin"));

    struct Case
    {
        const char* file;
        Point2<int> bouquet;
        int sort_index;
    };
    // The version 0 row expects the bouquet position (0, 0); the later two bring back (12, 34).
    const Case cases[] = {
        {"product_v0.bin", {0, 0}, 6}, {"product_v1.bin", {12, 34}, 6}, {"product_v2.bin", {12, 34}, 6}};
    for (const Case& c : cases)
    {
        Product loaded;
        gametest::Reader reader(gametest::golden(c.file));
        loaded.read(reader.in);
        // The whole record must be used up. Bytes left over would be taken for the start of
        // whatever follows in a longer stream.
        EXPECT_TRUE(reader.at_end()) << c.file;
        EXPECT_STREQ(loaded.name(), "p_romashka_1") << c.file;
        EXPECT_TRUE(loaded.is_reserved()) << c.file;
        EXPECT_TRUE(loaded.has_drop_point()) << c.file;
        EXPECT_EQ(loaded.drop_point(), Point2<int>(-5, 300)) << c.file;
        EXPECT_EQ(loaded.bouquet_position(), c.bouquet) << c.file;
        EXPECT_EQ(loaded.sort_index(), c.sort_index) << c.file << ": the property's value wins";
        EXPECT_FALSE(loaded.is_removed());
        gametest::Writer again;
        loaded.write(again.out);
        // Only this file is compared with the rewritten bytes, as the product written at the top
        // already came out in the version 2 layout.
        if (std::string(c.file) == "product_v2.bin")
        {
            EXPECT_EQ(again.bytes(), gametest::golden(c.file));
        }
    }
}

} // namespace
} // namespace tavok::sunvale
