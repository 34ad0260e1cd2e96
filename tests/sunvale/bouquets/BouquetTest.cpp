/*
 * Checks orders one at a time: how places fill and empty, how load_size_data turns a point list
 * and the flowers' prices into places, an extent and a price, how an order is drawn, and how it is
 * written to a stream and read back. The earlier tests use the plain Flower with made-up kinds,
 * the last ones ProductBouquetItem over products whose prices come from properties. Such
 * properties have to be put before the load or read that uses them.
 */
#include "sunvale/bouquets/Bouquet.h"

#include "../game/RecordBytes.h"
#include "BouquetWorld.h"
#include "sunvale/bouquets/ProductBouquetItem.h"
#include "sunvale/items/Product.h"
#include "tavok/io/Failure.h"
#include "tavok/io/StreamFunctions.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>

namespace bouquettest
{
namespace
{

using namespace tavok::sunvale;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class Bouquets : public BouquetWorld
{
};

TEST_F(Bouquets, PlacesFillAndEmpty)
{
    Bouquet bouquet = order({{"rose", 1}, {"rose", 1}});
    EXPECT_FALSE(bouquet.is_full());
    EXPECT_TRUE(Bouquet().is_full()) << "no places";
    auto flower = std::make_shared<Flower>("rose", 1);
    bouquet.set_flower(flower, 0);
    // Index 7 is past the two places: the call is ignored, and reading that index gives null.
    bouquet.set_flower(flower, 7);
    EXPECT_EQ(bouquet.flower(0), flower);
    EXPECT_EQ(bouquet.flower(7), nullptr);
    EXPECT_FALSE(bouquet.is_full());
    bouquet.set_flower(std::make_shared<Flower>("rose", 1), 1);
    EXPECT_TRUE(bouquet.is_full());
    bouquet.remove_flower(0);
    bouquet.remove_flower(9);
    EXPECT_FALSE(bouquet.is_full());
    // Removing a flower leaves an empty slot instead of shortening the list, so flower i still
    // belongs to place i.
    EXPECT_EQ(bouquet.flowers().size(), bouquet.places().size());
}

// 1.3 x (10 + 10 + 12) x 1.0, rounded: 42.
TEST_F(Bouquets, SizeDataPlacesAndPricesTheOrder)
{
    Bouquet bouquet = order({{"a", 10}, {"b", 10}, {"c", 12}});
    bouquet.set_position({100, 200});
    bouquet.load_size_data();
    EXPECT_TRUE(bouquet.sized());
    EXPECT_EQ(bouquet.price(), 42);
    // Relative to the order; place_position adds the order's own point, so place 1 is at (100 +
    // 20, 200 + 0).
    EXPECT_EQ(bouquet.place_point(2), Point2<int>(10, 30));
    EXPECT_EQ(bouquet.place_position(1), Point2<int>(120, 200));
    // The largest x of the places is 20 and the largest y is 30; the full picture size is added to
    // each, giving 20 + 10 and 30 + 10.
    EXPECT_EQ(bouquet.extent(), Point2<int>(30, 40)) << "the right and bottom edges of the 10 x 10 pictures";
    EXPECT_EQ(bouquet.image(), nullptr);

    put("root/bouquets/size_3", "price_k", "2");
    put("root/common", "bouquet_price_k", "1");
    // The parameters are dropped so that the next load_size_data sees the new common value. The
    // price is then 32 x 2 x 1 = 64.
    CommonParam::destroy_instance();
    bouquet.load_size_data();
    EXPECT_EQ(bouquet.price(), 64);
}

TEST_F(Bouquets, WithoutAPointListOfItsSizeTheOrderIsFree)
{
    Bouquet bouquet = order({{"a", 10}, {"b", 10}});
    bouquet.set_position({5, 5});
    bouquet.place(0)->set_point({3, 4});
    bouquet.load_size_data(); // no skin points for two places: each p<i> reads (0, 0)
    EXPECT_TRUE(bouquet.sized());

    // With a skin that lacks the entry, a list of zero points exists; with no skin at all there is
    // no list. Loading size two here also drops the list made above, which the fixture's
    // destructor would leave, since it covers three to five.
    tavok::lumo::release_skins();
    load_bouquet_points(2);
    Bouquet bare = order({{"a", 10}, {"b", 10}});
    bare.place(0)->set_point({3, 4});
    bare.load_size_data();
    EXPECT_EQ(bare.price(), 0);
    EXPECT_EQ(bare.place_point(0), Point2<int>(3, 4)) << "the places stay";
    EXPECT_EQ(bare.extent(), Point2<int>(0, 0));
}

// Only a bouquet above three places shows its wrapper; the wanted products show pale, never at
// a negative coordinate and never beyond the picture drawn on, whatever the clip rectangle.
TEST_F(Bouquets, DrawingTheWrapperAndThePlaces)
{
    // Both sizes get a wrapper of the same kind and offset, so the count alone decides whether it
    // shows.
    for (int count : {3, 4})
    {
        put("root/bouquets/size_" + std::to_string(count), "image", "wrap_" + std::to_string(count));
        put("root/bouquets/size_" + std::to_string(count), "offset", "40; 0");
        Bouquet bouquet =
            order(std::vector<std::pair<std::string, int>>(static_cast<size_t>(count), {"a", 1}));
        // Reads the image name put above, so it has to come after those lines.
        bouquet.load_size_data();
        ASSERT_NE(bouquet.image(), nullptr) << count;
        bouquet.set_position({2, 2});
        auto canvas = picture(60, 40, 0);
        Zest::Graphics graphics(canvas.get());
        bouquet.draw(&graphics);
        const uint32_t* bits = canvas->GetBits();
        // The wrapper spans x 42 to 71, cut off at 59, and y 2 to 11. No place picture reaches
        // (50, 5), so with three places the pixel stays blank.
        EXPECT_EQ(bits[5 * 60 + 50] != 0, count > 3) << count << ": the wrapper at (42, 2)";
        // The picture is shifted whole, not cropped: it covers 0 to 9 both ways, which leaves (10,
        // 10) below blank.
        EXPECT_NE(bits[0], 0u) << "the first place picture, moved from (-3, -3) to (0, 0)";
        EXPECT_EQ(bits[0] >> 24, 150u) << "pale";
        EXPECT_EQ(bits[10 * 60 + 10], 0u);
    }

    Bouquet edge = order({{"a", 1}, {"b", 1}, {"c", 1}});
    edge.load_size_data();
    // The other two pictures would start at x 72 and 62, wholly to the right of the 60-pixel
    // canvas.
    edge.set_position({57, 5}); // the first place's picture, x 52 to 61, passes the right edge
    auto canvas = picture(60, 40, 0);
    Zest::Graphics graphics(canvas.get());
    // The clip rectangle takes in rows 0 to 7, the picture rows 0 to 9, so row 8 tells whether the
    // clip is obeyed.
    graphics.IntersectClipRect(0, 0, 60, 8);
    edge.draw(&graphics);
    EXPECT_NE(canvas->GetBits()[7 * 60 + 59], 0u);
    EXPECT_NE(canvas->GetBits()[8 * 60 + 59], 0u) << "past the clip rectangle, up to the picture's edge";
}

TEST_F(Bouquets, RecordLayoutsOfBothVersions)
{
    Bouquet empty;
    empty.set_position({7, -8});
    gametest::Writer writer;
    write_bouquet(writer.out, empty);
    // The leading 1 is the version. The version 0 record read below has no final int after its
    // byte.
    EXPECT_EQ(writer.bytes(),
              gametest::Bytes().i32(1).i32(0).i32(7).i32(-8).i32(0).i32(0).i32(0).u8(0).i32(0).bytes());

    Bouquet old;
    gametest::Reader reader(
        gametest::Bytes().i32(0).i32(0).i32(3).i32(4).i32(9).i32(9).i32(55).u8(1).bytes());
    read_bouquet(reader.in, old);
    // The record must be consumed to its last byte, since in a longer stream a leftover would
    // shift whatever follows.
    EXPECT_TRUE(reader.at_end());
    EXPECT_EQ(old.position(), Point2<int>(3, 4));
    // The 55 in the record is not taken over; with no places there is nothing to price.
    EXPECT_EQ(old.price(), 0) << "priced anew";
    EXPECT_TRUE(old.sized());
}

TEST_F(Bouquets, AnEmptyPlaceInARecordIsRefused)
{
    gametest::Writer writer;
    tavok::io::write_int(writer.out, int32_t{1});
    // A vector holding one null pointer. The bytes added below complete the record, so what is
    // refused is the empty place and not a stream that ends early.
    tavok::io::write_shared_ptr_vector(writer.out, std::vector<std::shared_ptr<BouquetItem>>(1));
    Bouquet bouquet;
    const std::string bytes =
        writer.bytes() + gametest::Bytes().i32(0).i32(0).i32(0).i32(0).i32(0).u8(0).i32(0).bytes();
    gametest::Reader reader(bytes);
    EXPECT_THROW(read_bouquet(reader.in, bouquet), tavok::io::Failure);
}

TEST_F(Bouquets, AProductFlowerRecordAndItsKind)
{
    ProductBouquetItem bare;
    bare.set_point({12, -3});
    gametest::Writer writer;
    bare.write(writer.out);
    EXPECT_EQ(writer.bytes(), gametest::Bytes().i32(0).i32(0).i32(12).i32(-3).i32(0).i32(0).bytes())
        << "versions, point, an empty product and its empty count";

    put("root/products/p_rose_1", "price", "10");
    auto first = std::make_shared<Product>();
    first->load("p_rose_1");
    first->set_bouquet_position({400, 300});
    auto second = std::make_shared<Product>();
    second->load("p_rose_1");
    auto other = std::make_shared<Product>();
    other->load("p_tulip_1");
    const ProductBouquetItem a(first);
    const ProductBouquetItem b(second);
    const ProductBouquetItem c(other);
    EXPECT_EQ(a.point(), Point2<int>(400, 300)) << "where the product lay in the basket";
    EXPECT_EQ(b.point(), Point2<int>(0, 0));
    // Two separate products loaded under one name are the same kind; an item without a product
    // does not match.
    EXPECT_TRUE(a.is_same_kind(&b));
    EXPECT_FALSE(a.is_same_kind(&c));
    EXPECT_FALSE(a.is_same_kind(&bare));
    EXPECT_EQ(a.price(), 10);
    bare.take_from_inventory(); // nothing to take
}

// A saved order reads back its places and flowers, shares a flower's product with the stream's
// other holders, and is priced from the current sell prices.
TEST_F(Bouquets, AnOrderRoundTripsAndIsPricedAnew)
{
    put("root/products/p_rose_1", "price", "10");
    put("root/products/p_rose_1/p_rose_1", "radius", "30");
    world.resources.add_image("root/products/p_rose_1", 10, 10);
    Bouquet bouquet;
    for (int i = 0; i < 3; ++i)
    {
        auto wanted = std::make_shared<Product>();
        wanted->load("p_rose_1");
        bouquet.add_place(std::make_shared<ProductBouquetItem>(wanted));
    }
    auto stored = std::make_shared<Product>();
    stored->load("p_rose_1");
    bouquet.set_flower(std::make_shared<ProductBouquetItem>(stored), 1);
    bouquet.set_position({50, 60});

    gametest::Writer writer;
    write_bouquet(writer.out, bouquet);
    // The order already holds this product, so writing it again tests that both reads yield one
    // object. The reads below must keep the same sequence.
    tavok::io::write_shared_ptr(writer.out, stored);
    // Changed after writing: at the old price the order would cost 1.3 x 30 = 39, while the three
    // wanted roses at 20 give 1.3 x 60 = 78.
    put("root/products/p_rose_1", "price", "20");

    Bouquet loaded;
    std::shared_ptr<Product> again;
    gametest::Reader reader(writer.bytes());
    read_bouquet(reader.in, loaded);
    tavok::io::read_shared_ptr(reader.in, again);
    EXPECT_TRUE(reader.at_end());
    ASSERT_EQ(loaded.place_count(), 3);
    EXPECT_EQ(loaded.position(), Point2<int>(50, 60));
    // An empty flower slot is legal in a record, unlike an empty place, which read_bouquet
    // refuses.
    EXPECT_EQ(loaded.flower(0), nullptr);
    const auto* flower = dynamic_cast<const ProductBouquetItem*>(loaded.flower(1).get());
    ASSERT_NE(flower, nullptr);
    EXPECT_EQ(flower->product(), again) << "one product";
    EXPECT_EQ(loaded.price(), 78) << "1.3 x 60";
    EXPECT_EQ(loaded.place(0)->radius(), 30);
}

} // namespace
} // namespace bouquettest
