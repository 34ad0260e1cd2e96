/*
 * Exercises the products a plant bears: how one is picked by weight, hung on a node, swollen to
 * full size, gathered by a click, thrown over the field and drawn. The fixture plants a rose on a
 * ridge at (100, 200), and the tests drive it through grow, grow_product and on_click. They then
 * read the effects back from the farm's goods, hints and flying products and from the log lines.
 * Properties written with put reach a plant that already stands, so several tests reconfigure a
 * kind or product halfway through. Drawing is checked by scanning the pixels of a cleared canvas.
 */
#include "PlantWorld.h"
#include "sunvale/field/DropProductController.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using plant_test::PlantWorld;

class ProductsTest : public testing::Test, protected PlantWorld
{
protected:
    ProductsTest() : ridge(farm.add_ridge({100, 200})), rose(farm.plant(ridge, "rose")) {}

    ProductOnVegetation& products() { return rose->products(); }
    // Where node i's products hang: ridge centre (130, 220) + image offset (-20, -50) + node offset.
    math::Point2<int> node_point(int i)
    {
        // The node offsets come out as (-10, -30) and (10, -30): 130 - 20 - 10 = 100 and 220 - 50
        // - 30 = 140. The two nodes lie 20 apart, less than the gather radius, which several
        // clicks below rely on.
        return i == 0 ? math::Point2<int>{100, 140} : math::Point2<int>{120, 140};
    }

    // Members are initialised in declaration order, so ridge must stay above rose, whose
    // initialiser plants on it. The farm belongs to the PlantWorld base and so exists before both.
    Ridge& ridge;
    std::shared_ptr<Vegetation> rose;
};

TEST(ProductChoice, PicksByTheRunningSumAndFallsBackToTheLast)
{
    auto chance = [](const char* name, float weight)
    {
        auto c = std::make_shared<ProductChance>();
        c->product = name;
        c->probability = weight;
        return c;
    };
    const std::vector<std::shared_ptr<ProductChance>> list{chance("petal", 1), chance("bud", 3)};
    struct Case
    {
        float r;
        const char* product;
    };
    // The running sums are 1 and 4. 0.99 is below 1 and takes petal; 1.0 is not, so the comparison
    // is strict and bud takes it; 4.0 is below neither sum and falls through to the last entry.
    for (const Case& c : {Case{0.0f, "petal"}, Case{0.99f, "petal"}, Case{1.0f, "bud"}, Case{3.99f, "bud"},
                          Case{4.0f, "bud"}})
        EXPECT_EQ(ProductOnVegetation::pick(list, c.r), c.product) << c.r;
    // With bud last, as above, a result of bud at 4.0 could also come from a pick by weight.
    // Putting the light petal last shows that the position decides.
    const std::vector<std::shared_ptr<ProductChance>> uneven{chance("bud", 3), chance("petal", 1)};
    EXPECT_EQ(ProductOnVegetation::pick(uneven, 4.0f), "petal") << "r equal to the total takes the last";
    EXPECT_EQ(ProductOnVegetation::pick({}, 0.0f), "");
}

TEST_F(ProductsTest, AMidDayPlantBearsOnItsFirstUpdateByWeightAndSwellsInto0_16Seconds)
{
    // An update of zero seconds is enough: the plant bears on its first update without waiting for
    // the timer.
    rose->grow(0.0f);
    ASSERT_EQ(products().product_list().size(), 1u);
    // Either product may be drawn, so the two counts are added and exactly one appearance is
    // required.
    EXPECT_EQ(log.count("appeared bud") + log.count("appeared petal"), 1);
    // The raw pointer is the key into growth(). It stays valid because the product keeps hanging
    // in product_list() for as long as it is used here.
    const Product* first = products().product_list().front().get();
    ASSERT_EQ(products().growth().count(first), 1u);
    EXPECT_FLOAT_EQ(products().growth().at(first), 0.2f);
    rose->grow(0.08f);
    EXPECT_EQ(products().growth().count(first), 1u);
    // 0.08 + 0.0801 = 0.1601, a hair past 0.16, so float rounding cannot leave the product just
    // short of whole. A whole product loses its growth entry but stays on its node.
    rose->grow(0.0801f);
    EXPECT_EQ(products().growth().count(first), 0u) << "whole after 0.16 seconds";
    EXPECT_EQ(farm.shown.count("first_flower"), 1u);
    EXPECT_NE(std::find_if(farm.hints.begin(), farm.hints.end(),
                           [](const std::string& h) { return h.find("farm_location_test flower") == 0; }),
              farm.hints.end());

    // Weights 1 and 3: about a quarter petals over many harvests of the seeded generator.
    int petals = 0;
    for (int i = 0; i < 400; ++i)
    {
        // The nodes must be emptied each round: with two of them, the third product would find no
        // room and the same pair would be counted again and again.
        products().clear();
        products().grow_product("");
        petals += products().has_product_named("petal");
    }
    // A quarter of 400 is 100, with a standard deviation of about 8.7, so the limits lie some 3.5
    // deviations to either side. That leaves room for a different random sequence but still
    // catches equal weights, which would give about 200.
    EXPECT_GT(petals, 70);
    EXPECT_LT(petals, 130);
}

TEST_F(ProductsTest, FullNodesStopTheProductTimer)
{
    rose->restart();
    const float delay = rose->product_timer();
    EXPECT_GT(delay, 0.0f) << "after a restart the first product waits";
    products().grow_product("petal");
    products().grow_product("petal");
    EXPECT_FALSE(products().has_free_node());
    EXPECT_EQ(products().free_node(), -1);
    rose->grow(1.0f);
    // Exact equality is intended: with both nodes taken, the second that passed must not touch the
    // timer at all.
    EXPECT_EQ(rose->product_timer(), delay);
    // A product asked for on a full plant is dropped without replacing one that hangs there.
    products().grow_product("petal");
    EXPECT_EQ(products().product_list().size(), 2u);
}

TEST_F(ProductsTest, AClickGathersWithinTheRadiusIntoTheFarmsGoods)
{
    products().grow_product("bud");
    products().grow_product("bud");
    // The top-left of the plant's picture, (130 - 20, 220 - 50). cursor_kind of the products takes
    // this point, while on_click of the plant starts from the ridge.
    const math::Point2<int> origin{110, 170};
    // The default radius 25: a click 25 away misses, 24 away gathers.
    EXPECT_EQ(products().cursor_kind(node_point(0) + math::Point2<int>{-25, 0}, origin), 0);
    EXPECT_FALSE(rose->on_click(node_point(0) + math::Point2<int>{-25, 0}, &ridge, &game));
    // This point is 24 from node 0 but 44 from node 1, so the click below gathers one bud and
    // leaves the other.
    EXPECT_EQ(products().cursor_kind(node_point(0) + math::Point2<int>{-24, 0}, origin), 2);
    EXPECT_TRUE(rose->on_click(node_point(0) + math::Point2<int>{-24, 0}, &ridge, &game));
    EXPECT_EQ(farm.held("product"), 1);
    EXPECT_EQ(log.count("gathered bud"), 1);
    EXPECT_EQ(products().product_list().size(), 1u);
    // Between both nodes, both are in reach: one click gathers both.
    products().grow_product("bud");
    EXPECT_TRUE(rose->on_click({110, 140}, &ridge, &game));
    EXPECT_EQ(farm.held("product"), 3);
    EXPECT_FALSE(products().has_products());
}

TEST_F(ProductsTest, AFullStorageStopsPlainProductsButNotBonuses)
{
    farm.capacity = 1;
    // The bonuses make dew a bonus product, which needs no room in the storage. The unknown name
    // in the list must not keep it from being gathered.
    put(common_manager, "root/products/dew", "bonuses", "add_water; unknown_bonus");
    products().grow_product("bud");
    products().grow_product("bud");
    // Both buds are in reach but there is room for one. The click still counts as handled because
    // something was gathered.
    EXPECT_TRUE(rose->on_click({110, 140}, &ridge, &game));
    EXPECT_EQ(farm.held("product"), 1);
    EXPECT_EQ(log.lines.back(), "no room bud");
    EXPECT_EQ(products().product_list().size(), 1u) << "the second stays on the plant";

    // The remaining bud may hang on either node; node 1 is 20 from node 0, so this click reaches
    // it in both cases. With nothing gathered, the click is not taken.
    EXPECT_FALSE(rose->on_click(node_point(1), &ridge, &game)) << "storage full";
    // The cursor asks whether there is a storage, not whether it has room, so it still shows the
    // gather kind when full.
    EXPECT_EQ(rose->cursor_kind(node_point(1), &ridge, farm.inventory()), 2);
    farm.capacity = 0;
    EXPECT_EQ(rose->cursor_kind(node_point(1), &ridge, farm.inventory()), 0)
        << "no storage, no gather cursor";
    farm.capacity = 1;

    products().clear();
    products().grow_product("dew");
    // Which free node a product takes is left open, so the test looks up where it hangs.
    const int node = products().slots()[0] ? 0 : 1;
    EXPECT_TRUE(rose->on_click(node_point(node), &ridge, &game));
    EXPECT_EQ(log.lines.back(), "gathered dew");
    EXPECT_EQ(farm.held("product"), 1) << "a bonus product is not kept";
}

TEST_F(ProductsTest, LoweringTheNodeCountDropsTheProductsOnRemovedNodes)
{
    products().grow_product("bud");
    products().grow_product("petal");
    // The change takes effect within put, without an update. The slots, their states and the
    // product list have to shrink together, or an index into one would miss in another.
    put(common_manager, "root/vegetations/rose/nodes", "nodes_count", "1");
    EXPECT_EQ(products().slots().size(), 1u);
    EXPECT_EQ(products().product_list().size(), 1u);
    EXPECT_EQ(products().slot_states().size(), 1u);
}

TEST_F(ProductsTest, AThrownProductLandsOnAFreeCellOrIsNotAnnounced)
{
    // The shooting property makes grow_product throw the product over the field instead of hanging
    // it on a node.
    put(common_manager, "root/products/seed", "shooting", "true");
    products().grow_product("seed");
    ASSERT_EQ(farm.flying.size(), 1u);
    EXPECT_FALSE(products().has_products()) << "a thrown product keeps no node";
    EXPECT_EQ(log.count("appeared seed"), 1);
    const FlyingProduct& flying = *farm.flying.front();
    EXPECT_EQ(flying.source()->name_string(), "rose");
    EXPECT_NE(flying.source().get(), rose.get());
    EXPECT_EQ(flying.source()->ridge(), nullptr) << "a fresh plant of its kind, planted nowhere";
    EXPECT_TRUE(flying.product()->has_drop_point());
    // The landing cell is reserved in the way map while the product is still in the air.
    EXPECT_EQ(farm.way_map().reservations().count(flying.reservation()), 1u);
    EXPECT_FALSE(flying.has_landed());
    // At most 100 steps of 0.05, or 5 seconds of flight; the bound keeps a product that never
    // lands from hanging the test.
    for (int i = 0; i < 100 && !flying.has_landed(); ++i)
        farm.controllers().update(0.05f);
    EXPECT_TRUE(flying.has_landed());

    // A field with no free cell: the product is lost before it is told.
    farm.way_map().occupy_rect({0, 0}, {800, 600});
    products().grow_product("seed");
    EXPECT_EQ(farm.flying.size(), 1u);
    EXPECT_EQ(log.count("appeared seed"), 1);
}

TEST_F(ProductsTest, AThrowFromFarBelowItsRidgeFindsNoRowsAndDoesNotDivideByZero)
{
    put(common_manager, "root/products/seed", "shooting", "true");
    // The product is made by hand because throw_product takes the start point as an argument,
    // while grow_product does not let the caller choose it.
    auto seed = std::make_shared<Product>();
    seed->load("seed");
    EXPECT_FALSE(rose->throw_product({130, 0}, seed)) << "start 220 above the ridge: the rows are empty";
    EXPECT_TRUE(farm.flying.empty());
}

TEST_F(ProductsTest, SoftwareDrawingStretchesHangingProductsWithinTheBreathing)
{
    products().grow_product("bud");
    // A far-off timer keeps a second product from appearing during the second of growth; its
    // picture would widen the box measured below.
    rose->set_product_timer(100.0f);
    rose->grow(1.0f); // whole
    Zest::MemoryImage canvas;
    canvas.Create(400, 400);
    canvas.ClearBits();
    Zest::Graphics graphics(&canvas);
    const int node = products().slots()[0] ? 0 : 1;
    products().draw(&graphics, {110, 170});
    // A 10 x 8 picture scaled by 1 +- 0.025 stays within a pixel of its place and covers its middle.
    const math::Point2<int> at = node_point(node);
    // The box starts inside out so that the first drawn pixel sets all four sides. If nothing is
    // drawn, right and bottom stay at -1 and the checks fail.
    int left = 400, right = -1, top = 400, bottom = -1;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            if (canvas.GetBits()[y * 400 + x] != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(left, at.x());
    EXPECT_EQ(top, at.y());
    // The sides are inclusive, so a picture 10 wide ends at x + 9 and one 8 high at y + 7.
    EXPECT_EQ(right, at.x() + 9);
    EXPECT_EQ(bottom, at.y() + 7);
}

TEST_F(ProductsTest, AMissingPictureDrawsNothingAndStaysGatherable)
{
    products().grow_product("ghost");
    Zest::MemoryImage canvas;
    canvas.Create(200, 200);
    canvas.ClearBits();
    Zest::Graphics graphics(&canvas);
    products().draw(&graphics, {110, 170});
    // Drawn a second time to cover the repeat after the picture has already failed to load.
    products().draw(&graphics, {110, 170});
    EXPECT_TRUE(
        std::all_of(canvas.GetBits(), canvas.GetBits() + 200 * 200, [](uint32_t p) { return p == 0; }));
    const int node = products().slots()[0] ? 0 : 1;
    EXPECT_TRUE(rose->on_click(node_point(node), &ridge, &game));
    EXPECT_EQ(farm.held("product"), 1);
}

TEST_F(ProductsTest, AHarvestCountsTowardsTheKindsSkillStep)
{
    const auto skills = gametest::document(R"(<character>
  <events><gather_product><step value="2"><a k="0.1"/></step></gather_product></events>
</character>)");
    game.skill_events().load_events(*skills);
    // The step asks for 2 harvests and each round gathers one bud, so the gain of 0.1 falls due on
    // the second. The click point is 10 from both nodes and reaches the bud on either.
    for (int i = 0; i < 2; ++i)
    {
        products().grow_product("bud");
        ASSERT_TRUE(rose->on_click({110, 140}, &ridge, &game));
    }
    EXPECT_FLOAT_EQ(game.skill_events().pending().at("new_product_specific_rose"), 0.1f);
}

TEST_F(ProductsTest, TheIdolTreeBearsOnlyOnItsDayAndItsFruitIsNotKept)
{
    kind("idol_tree", {});
    put(common_manager, "root/vegetations/idol_tree/nodes", "nodes_count", "1");
    node("idol_tree", 1, "0; 0", {{"petal", "1"}});
    Ridge& second = farm.add_ridge({300, 300});
    const std::shared_ptr<Vegetation> idol = farm.plant(second, "idol_tree");
    idol->choose_new_product();
    EXPECT_FALSE(idol->has_products()) << "not before end_day3";
    game.set_mark("end_day3");
    idol->choose_new_product();
    ASSERT_TRUE(idol->has_products());
    // The node offset is (0, 0), so the fruit hangs exactly at ridge position plus image offset.
    EXPECT_TRUE(idol->on_click(second.position() +
                                   math::Point2<int>(idol->image_offset().x(), idol->image_offset().y()),
                               &second, &game));
    EXPECT_TRUE(game.has_mark("mega_fruit"));
    EXPECT_EQ(farm.held("product"), 0);
    // The mega_fruit mark set by the harvest blocks further fruit, although end_day3 still stands.
    idol->choose_new_product();
    EXPECT_FALSE(idol->has_products()) << "never again after the mega fruit";
}

} // namespace
} // namespace tavok::sunvale

namespace tavok::sunvale
{
namespace
{

// The box of the pixels drawn on a cleared canvas: width and height.
math::Dimensions2<int> drawn_size(Zest::MemoryImage& canvas)
{
    int left = canvas.GetWidth(), right = -1, top = canvas.GetHeight(), bottom = -1;
    for (int y = 0; y < canvas.GetHeight(); ++y)
        for (int x = 0; x < canvas.GetWidth(); ++x)
            if ((canvas.GetBits()[y * canvas.GetWidth() + x] >> 24) > 0x80)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {right - left + 1, bottom - top + 1};
}

TEST_F(ProductsTest, Only3DDrawingTurnsAProductByItsAngle)
{
    put(common_manager, "root/products/long", "orientation_to_zero", "90");
    resources.add_image("root/products/long", 30, 6, 0xFFE03A2A);
    products().grow_product("long");
    // As above, no second product may appear, and a second of growth brings this one to full size.
    rose->set_product_timer(100.0f);
    rose->grow(1.0f);
    for (const bool three_d : {false, true})
    {
        Zest::MemoryImage canvas;
        canvas.Create(300, 300);
        canvas.ClearBits();
        Zest::Graphics graphics(&canvas);
        graphics.mIs3D = three_d;
        products().draw(&graphics, {110, 170});
        const math::Dimensions2<int> size = drawn_size(canvas);
        // The picture is 30 x 6. Turned by 90 degrees it is about 6 wide, and 12 leaves room for
        // blurred edges; unturned it keeps its 30.
        if (three_d)
            EXPECT_LT(size.width(), 12) << "turned upright";
        else
            EXPECT_EQ(size.width(), 30) << "software drawing never turns";
        // The full picture covers 30 * 6 = 180, so more than 100 must remain in either mode.
        EXPECT_GT(size.width() * size.height(), 100);
    }
}

} // namespace
} // namespace tavok::sunvale
