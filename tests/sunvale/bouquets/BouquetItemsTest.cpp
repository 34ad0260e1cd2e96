/*
 * Drives a BouquetItems model without a screen: flowers are added, lifted with pick, dragged,
 * perhaps snapped to a place of an order, and dropped. The Basket fixture ties the model to two
 * orders and to a callback that collects sound names, and its move helper bundles one whole lift
 * and drop. The tests then compare the basket list, the order's places and the counters that
 * Flower keeps for inventory calls. The orders lie near (100, 100) and (200, 100) and the basket
 * flowers around (400, 400), so the point of a press decides which of them it can meet.
 */
#include "sunvale/bouquets/BouquetItems.h"

#include "BouquetWorld.h"
#include "tavok/random/Random.h"
#include "zest/graphics/Graphics.h"

#include <gtest/gtest.h>
#include <vector>

namespace bouquettest
{
namespace
{

using namespace tavok::sunvale;

// One order of three roses and one of a tulip, at their points; a basket model on them that
// records its sounds.
class Basket : public BouquetWorld
{
protected:
    // The model is given the address of orders, and its callback writes to sounds, so both are
    // declared before items: they are built first and destroyed last.
    Basket() : items(nullptr, &orders, [this](const std::string& name) { sounds.push_back(name); })
    {
        orders.orders.push_back(order({{"rose", 5}, {"rose", 5}, {"rose", 5}}));
        orders.orders.push_back(order({{"tulip", 5}}));
        orders.orders[0].load_size_data(); // places at (0, 0), (20, 0), (10, 30)
        orders.orders[0].set_position({100, 100});
        // The tulip order gets no load_size_data, so its one place keeps the flower's default
        // point (0, 0) and lies at (200, 100) itself.
        orders.orders[1].set_position({200, 100});
    }

    std::shared_ptr<Flower> basket_flower(const std::string& kind, Point2<int> point)
    {
        auto flower = std::make_shared<Flower>(kind, 5, point);
        items.add_item(flower);
        return flower;
    }
    // Lifts the flower at the point and drops it at the other, snapped to the order's place when
    // one is given.
    Bouquet* move(Point2<int> from, Point2<int> to, Bouquet* order = nullptr, int place = 0)
    {
        EXPECT_TRUE(items.pick(from));
        items.drag_to(to);
        if (order)
            items.snap_to_place(order, place);
        // Null unless this drop filled the last empty place of an order.
        return items.drop();
    }

    Orders orders;
    std::vector<std::string> sounds;
    BouquetItems items;
};

TEST_F(Basket, NewFlowersGetAFreePlaceInTheBasketOldOnesTheirOwn)
{
    // A fixed seed makes the places drawn for the new flowers the same on every run.
    tavok::srand(7);
    auto kept = basket_flower("rose", {400, 400});
    std::vector<std::shared_ptr<Flower>> fresh;
    for (int i = 0; i < 6; ++i)
    {
        // The point (0, 0) stands for no place yet and makes add_item choose one; the (400, 400)
        // of the kept flower is left as it is.
        fresh.push_back(basket_flower("rose", {0, 0}));
        EXPECT_TRUE(BouquetItems::in_basket(fresh.back()->point())) << i;
        EXPECT_EQ(fresh.back()->stored, fresh.back()->point()) << "the product remembers it";
        EXPECT_EQ(items.items().front(), fresh.back()) << "a new flower goes on top";
    }
    EXPECT_EQ(kept->point(), Point2<int>(400, 400));
    EXPECT_EQ(items.items().back(), kept);
    EXPECT_EQ(items.items().size(), 7u);
    items.add_item(kept);
    EXPECT_EQ(items.items().size(), 7u) << "each flower once";
}

TEST_F(Basket, APressNearTheFrontFlowersCentreLiftsItElseTheNearest)
{
    auto back = basket_flower("rose", {410, 400});
    auto front = std::make_shared<Flower>("rose", 5, Point2<int>(400, 400));
    items.add_item(front);
    items.add_item(back); // now the back one lies underneath
    const auto& list = items.items();
    ASSERT_EQ(list.front(), front);

    struct Case
    {
        Point2<int> press;
        std::shared_ptr<Flower> lifted;
    };
    // The first press is 8 from the front flower and 2 from the back one, yet the front one wins
    // because its centre is close enough. The second is 20 from the front and 10 from the back, so
    // the nearest wins. The third is 50 or more from both, beyond the pick radius of 25.
    const Case cases[] = {{{408, 400}, front}, {{420, 400}, back}, {{460, 400}, nullptr}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(items.pick(c.press), c.lifted != nullptr);
        EXPECT_EQ(items.dragged(), c.lifted);
        if (c.lifted)
        {
            EXPECT_EQ(list.front(), c.lifted) << "lifted to the top";
            EXPECT_FLOAT_EQ(c.lifted->scale(), 1.25f);
        }
        // Called after the missed press too, when nothing is held: the list below has two pairs of
        // sounds, not three.
        items.drop();
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"data/sounds/flower_get", "data/sounds/flower_put",
                                                "data/sounds/flower_get", "data/sounds/flower_put"}));
}

TEST_F(Basket, TheFilterLetsOnlyItsFlowerBeLifted)
{
    auto rose = basket_flower("rose", {400, 400});
    auto other = basket_flower("rose", {450, 400});
    items.set_pick_filter(other.get());
    // The press is right on the rose, while the permitted flower is 50 away, beyond its radius of
    // 25.
    EXPECT_FALSE(items.pick({400, 400}));
    EXPECT_TRUE(items.pick({450, 400}));
}

TEST_F(Basket, DroppedOutsideTheBasketAFlowerGoesBackInsideItStays)
{
    auto rose = basket_flower("rose", {400, 400});
    EXPECT_EQ(move({400, 400}, {50, 50}), nullptr);
    EXPECT_EQ(rose->point(), Point2<int>(400, 400));
    // Still the initial value: a flower that is sent back does not have its point stored.
    EXPECT_EQ(rose->stored, Point2<int>(-1, -1));
    EXPECT_EQ(move({400, 400}, {500, 450}), nullptr);
    EXPECT_EQ(rose->point(), Point2<int>(500, 450));
    EXPECT_EQ(rose->stored, Point2<int>(500, 450));
    EXPECT_FLOAT_EQ(rose->scale(), 1.0f);
}

TEST_F(Basket, FlowersGoIntoOrdersAndOutAgain)
{
    Bouquet& roses = orders.orders[0];
    auto first = basket_flower("rose", {400, 400});
    auto second = basket_flower("rose", {450, 400});
    auto third = basket_flower("rose", {500, 400});
    EXPECT_EQ(move({400, 400}, {101, 101}, &roses, 0), nullptr) << "two places still empty";
    EXPECT_EQ(roses.flower(0), first);
    // Flower counts mark_used and take_from_inventory together, so 1 means that one of them was
    // called, once.
    EXPECT_EQ(first->taken, 1);
    EXPECT_EQ(items.items().size(), 2u) << "out of the basket";
    EXPECT_EQ(first->point(), Point2<int>(100, 100));

    // A press that hits no basket flower lifts the one in the order; back onto its own place
    // the order and the inventory end as they were.
    EXPECT_EQ(move({103, 102}, {104, 104}, &roses, 0), nullptr);
    EXPECT_EQ(roses.flower(0), first);
    EXPECT_EQ(first->returned, 1);
    EXPECT_EQ(first->taken, 2);
    EXPECT_EQ(items.items().size(), 2u);

    // Dropped elsewhere outside the basket it stays in its place; into the basket it leaves it.
    EXPECT_EQ(move({100, 100}, {20, 20}), nullptr);
    EXPECT_EQ(roses.flower(0), first);
    EXPECT_EQ(first->point(), Point2<int>(100, 100));
    EXPECT_EQ(move({100, 100}, {420, 420}), nullptr);
    EXPECT_EQ(roses.flower(0), nullptr);
    // Three lifts out of the order but two returns: the drop at (20, 20), which changed nothing,
    // leaves no trace in the count.
    EXPECT_EQ(first->returned, 2);
    EXPECT_EQ(items.items().size(), 3u);
    EXPECT_EQ(items.items().front(), first);

    // The drag to (0, 0) has no bearing on the result, since snap_to_place then puts the flower on
    // the given place.
    move({420, 420}, {0, 0}, &roses, 0);
    move({450, 400}, {0, 0}, &roses, 1);
    EXPECT_EQ(move({500, 400}, {0, 0}, &roses, 2), &roses) << "the last empty place fills the order";
    EXPECT_TRUE(roses.is_full());
    EXPECT_TRUE(items.items().empty());
}

TEST_F(Basket, TheDraggedFlowerSnapsAndComesLooseBeyondThirtyPixels)
{
    Bouquet& roses = orders.orders[0];
    auto rose = basket_flower("rose", {400, 400});
    ASSERT_TRUE(items.pick({400, 400}));
    items.set_near_place(roses.place(1), roses.place_position(1));
    items.drag_to({135, 100}); // 15 from the place at (120, 100)
    // At 15 of the 30 pixels, half of the extra size is left: 1 + 0.25 x 15 / 30 = 1.125.
    EXPECT_FLOAT_EQ(rose->scale(), 1.125f) << "it shrinks as it nears the place";
    items.snap_to_place(&roses, 1);
    EXPECT_TRUE(items.is_snapped());
    // 25 from the place, so the flower stays put; the 31 of (151, 100) further down breaks it
    // loose.
    items.drag_to({145, 100});
    EXPECT_TRUE(items.is_snapped());
    EXPECT_EQ(rose->point(), Point2<int>(120, 100));
    EXPECT_FLOAT_EQ(rose->scale(), 1.0f);
    items.drag_to({151, 100});
    EXPECT_FALSE(items.is_snapped());
    EXPECT_EQ(rose->point(), Point2<int>(151, 100));
    EXPECT_FLOAT_EQ(rose->scale(), 1.25f);
}

TEST_F(Basket, FlowersAreDrawnCentredOnTheirPoints)
{
    auto bottom = basket_flower("rose", {400, 400});
    auto top = std::make_shared<Flower>("rose", 5, Point2<int>(403, 400));
    items.add_item(top);
    items.add_item(bottom);
    auto canvas = picture(800, 600, 0);
    Zest::Graphics graphics(canvas.get());
    items.draw(&graphics);
    // The 10 x 10 pictures cover x 395 to 404 and 398 to 407. Column 396 belongs to the bottom
    // flower alone, 407 to the top one alone, and 409 to neither.
    EXPECT_NE(canvas->GetBits()[400 * 800 + 396], 0u);
    EXPECT_NE(canvas->GetBits()[400 * 800 + 407], 0u);
    EXPECT_EQ(canvas->GetBits()[400 * 800 + 409], 0u);
}

} // namespace
} // namespace bouquettest
