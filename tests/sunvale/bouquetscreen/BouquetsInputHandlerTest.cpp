/*
 * Feeds presses, moves, releases and time steps to a BouquetsInputHandler and looks at what it
 * does to the basket, the orders and the screen. There are two ways to fill a place: dragging,
 * where a flower snaps to a fitting place, and a click on an empty place, which sends a flower
 * flying there while update is called. ScreenRecord supplies the bouquet level and the tutorial
 * limits and notes which orders are handed in. The Input fixture can be rebuilt between cases, so
 * a table of cases runs within one test.
 */
#include "sunvale/bouquetscreen/BouquetsInputHandler.h"

#include "../bouquets/BouquetWorld.h"
#include "sunvale/bouquets/BouquetItems.h"
#include "sunvale/bouquetscreen/BouquetsScreenHost.h"

#include <gtest/gtest.h>
#include <vector>

namespace bouquettest
{
namespace
{

using namespace tavok::sunvale;

// Stands for the bouquets screen: records what the handler asks of it.
struct ScreenRecord : BouquetsScreenHost
{
    int auto_bouquet_level() const override { return level; }
    int tutorial_order() const override { return only_order; }
    int tutorial_place() const override { return only_place; }
    void on_left_press(const tavok::math::Point2<int>&) override { ++presses; }
    void show_drag_balloon(bool) override {}
    void advance_tutorial() override { ++tutorial_steps; }
    void complete_by_hand(Bouquet* order) override { by_hand.push_back(order); }
    void sell_bouquet(Bouquet* order) override { sold.push_back(order); }
    bool update_stat_panel(float) override { return false; }

    // At 0 a click fills nothing, at 1 it fills one place, and at 2 it goes on through the order.
    int level = 0;
    // The value -1 leaves the player free; otherwise this and only_place name the one place where
    // the tutorial lets a flower snap.
    int only_order = -1;
    int only_place = -1;
    int presses = 0;
    int tutorial_steps = 0;
    // Orders finished by dragging land here and those finished by flights in sold, so a test sees
    // which way was taken.
    std::vector<Bouquet*> by_hand;
    std::vector<Bouquet*> sold;
};

// An order of rose, tulip, rose with its places at (100, 100), (120, 100) and (110, 130), a
// second order of one rose at (300, 100), and a handler over a basket that plays no sound.
class Input : public BouquetWorld
{
protected:
    Input() { rebuild(); }

    // Fresh orders, an empty basket, no flight; the screen's settings stay.
    void rebuild()
    {
        // Taken down in the reverse of the order they are built in, because the handler is given
        // pointers to items and orders, and items one to orders.
        handler.reset();
        items.reset();
        orders.orders.clear();
        orders.orders.push_back(order({{"rose", 5}, {"tulip", 5}, {"rose", 5}}));
        orders.orders.push_back(order({{"rose", 5}}));
        orders.orders[0].load_size_data();
        orders.orders[0].set_position({100, 100});
        orders.orders[1].set_position({300, 100});
        items = std::make_unique<BouquetItems>(nullptr, &orders, [](const std::string&) {});
        handler = std::make_unique<BouquetsInputHandler>(&screen, items.get(), &orders);
    }
    std::shared_ptr<Flower> basket_flower(const std::string& kind, Point2<int> point)
    {
        auto flower = std::make_shared<Flower>(kind, 5, point);
        items->add_item(flower);
        return flower;
    }
    Bouquet& first() { return orders.orders[0]; }
    // Frames of a sixteenth of a second: four make a flight.
    void fly(int frames)
    {
        for (int i = 0; i < frames; ++i)
            handler->update(0.0625f);
    }

    Orders orders;
    ScreenRecord screen;
    std::unique_ptr<BouquetItems> items;
    std::unique_ptr<BouquetsInputHandler> handler;
};

TEST_F(Input, APressOnAnEmptyPlaceFillsItByTheBouquetLevel)
{
    // With the tulip at level 1, the tulip place is just 20 from the press, yet nothing flies: the
    // nearest place alone is considered, and it wants a rose. At level 2 the same press reaches
    // the tulip place, as the rest of the order is searched too.
    struct Case
    {
        int level;
        Point2<int> press;
        const char* kind; // of the only basket flower
        bool flies;
    } const cases[] = {
        {0, {100, 100}, "rose", false},  // no level yet
        {1, {100, 100}, "rose", true},   // the pressed place
        {1, {100, 100}, "tulip", false}, // nothing matches it
        {1, {60, 100}, "rose", false},   // 25 or more from every place
        {2, {100, 100}, "tulip", true},  // the order's first fillable place instead
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " " << c.kind);
        rebuild();
        screen.level = c.level;
        auto flower = basket_flower(c.kind, {400, 350});
        EXPECT_EQ(handler->auto_fill_click(c.press), c.flies);
        EXPECT_EQ(handler->moves().size(), c.flies ? 1u : 0u);
        // A flower in flight counts as the dragged one; without a flight nothing is held.
        EXPECT_EQ(items->dragged() == flower, c.flies);
    }
}

TEST_F(Input, AFlightTakesAQuarterSecondAndLandsInItsPlace)
{
    screen.level = 1;
    auto rose = basket_flower("rose", {400, 340});
    // The press is 10 from the third place at (110, 130) and 30 from the second at (120, 100).
    ASSERT_TRUE(handler->auto_fill_click({120, 130})); // nearest the third place
    // Two frames make 0.125 s, half of the way from (400, 340) to (110, 130): (400 + 110) / 2 =
    // 255 and (340 + 130) / 2 = 235.
    fly(2);
    EXPECT_EQ(rose->point(), (Point2<int>{255, 235})) << "half way";
    EXPECT_FALSE(first().flower(2));
    fly(2);
    EXPECT_EQ(first().flower(2), rose);
    EXPECT_EQ(rose->taken, 1);
    EXPECT_TRUE(handler->moves().empty());
    EXPECT_FALSE(items->dragged());
    EXPECT_TRUE(screen.sold.empty()) << "two places are still empty";
}

TEST_F(Input, AtLevelTwoOneClickFillsAndSellsTheWholeOrder)
{
    screen.level = 2;
    auto tulip = basket_flower("tulip", {350, 300});
    auto rose_a = basket_flower("rose", {400, 350});
    auto rose_b = basket_flower("rose", {450, 400});
    ASSERT_TRUE(handler->auto_fill_click({110, 130})); // the third place first
    fly(4);
    EXPECT_TRUE(first().flower(2));
    EXPECT_FALSE(first().flower(0)) << "one flight at a time";
    // Eight frames are just enough for the two flights left, so the next one must start without an
    // idle frame after a landing.
    fly(8);
    EXPECT_EQ(first().flower(1), tulip);
    ASSERT_EQ(screen.sold, std::vector<Bouquet*>{&first()}) << "sold at once, no hint waited for";
    EXPECT_TRUE(screen.by_hand.empty());
    EXPECT_TRUE(handler->moves().empty());
    EXPECT_EQ(rose_a->taken + rose_b->taken + tulip->taken, 3);
}

TEST_F(Input, LevelTwoStopsWhereNoBasketFlowerMatches)
{
    screen.level = 2;
    basket_flower("rose", {400, 350});
    ASSERT_TRUE(handler->auto_fill_click({100, 100}));
    // A whole order takes 12 frames, so after 20 an empty place means a stop and not a delay. The
    // only rose has gone to the first place, and the tulip place finds no match.
    fly(20);
    EXPECT_TRUE(first().flower(0));
    EXPECT_FALSE(first().flower(1));
    EXPECT_FALSE(first().flower(2));
    EXPECT_TRUE(handler->moves().empty());
    EXPECT_TRUE(screen.sold.empty());
}

TEST_F(Input, ADraggedFlowerSnapsOnlyOntoAnEmptyPlaceOfItsKindWithinThirty)
{
    // The third case drops the tulip right on a rose place and still snaps to its own, 20 away, so
    // the kind is checked before the distance decides. The last is 5 from a rose place the
    // tutorial excludes and about 30.4 from the one it allows, as the offsets are 5 and 30.
    struct Case
    {
        const char* kind;
        Point2<int> to;
        int only_order;
        int only_place;
        bool snaps;
    } const cases[] = {
        {"rose", {110, 110}, -1, -1, true},  // 14 from the first place
        {"rose", {60, 100}, -1, -1, false},  // 40 from it, farther from the others
        {"tulip", {100, 100}, -1, -1, true}, // the tulip place, 20 away
        {"rose", {300, 100}, 0, 0, false},   // the tutorial keeps to its place
        {"rose", {105, 100}, 0, 2, false},   // ... which is 30 away: not yet
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " to " << c.to.x() << "," << c.to.y());
        rebuild();
        // Both limits are set for every case, because rebuild leaves the screen's settings as they
        // were.
        screen.only_order = c.only_order;
        screen.only_place = c.only_place;
        basket_flower(c.kind, {400, 350});
        handler->press({400, 350});
        handler->move(c.to);
        EXPECT_EQ(items->is_snapped(), c.snaps);
    }
}

TEST_F(Input, ReleasingOnTheLastPlaceHandsTheOrderToTheScreen)
{
    basket_flower("rose", {400, 350});
    handler->press({400, 350});
    // About 2 pixels from the only place of the second order, so this one flower is enough to fill
    // it.
    handler->move({302, 101});
    ASSERT_TRUE(items->is_snapped());
    handler->release();
    EXPECT_EQ(screen.by_hand, std::vector<Bouquet*>{&orders.orders[1]});
    EXPECT_EQ(screen.tutorial_steps, 1) << "a snapped drop moves the tutorial on";
}

TEST_F(Input, ACursorLeavingWhileSnappedStillHandsTheFilledOrderIn)
{
    basket_flower("rose", {400, 350});
    handler->press({400, 350});
    handler->move({300, 100});
    // Leaving has to drop the held flower as a release does, and pass on the order which that drop
    // fills.
    handler->leave();
    EXPECT_TRUE(orders.orders[1].flower(0));
    EXPECT_EQ(screen.by_hand, std::vector<Bouquet*>{&orders.orders[1]}) << "not left full and unsold";
}

TEST_F(Input, APressOnAFilledPlaceLiftsItsFlowerInsteadOfFilling)
{
    screen.level = 2;
    auto rose = basket_flower("rose", {400, 350});
    // A second rose stays in the basket, so that an automatic fill would have a flower to send.
    basket_flower("rose", {450, 350});
    handler->press({400, 350});
    handler->move({300, 100});
    handler->release();
    // The screen merely recorded the finished order, so its flower is still in place and can be
    // lifted.
    handler->press({300, 100});
    EXPECT_EQ(items->dragged(), rose);
    EXPECT_TRUE(handler->moves().empty());
}

} // namespace
} // namespace bouquettest
