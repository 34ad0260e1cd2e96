#pragma once

#include "tavok/math/Point2.h"

#include <functional>
#include <list>
#include <memory>
#include <string>

namespace Zest
{
class Graphics;
}

namespace tavok::sunvale
{

class Bouquet;
class BouquetItem;
class OrderedBouquets;
class Game;
class Product;

// The bouquets screen's model: the basket of the player's flowers, the one flower being dragged,
// and the rules by which a flower is lifted, follows the cursor, snaps onto a place of an order,
// is put into it, is taken out again or goes back where it came from. Putting a flower into an
// order takes its product out of the inventory; taking it out gives the product back.
class BouquetItems
{
public:
    // Plays one sound by name (a path under "data/sounds/" without extension).
    using SoundPlayer = std::function<void(const std::string& name)>;
    using Items = std::list<std::shared_ptr<BouquetItem>>;

    // The basket area of the screen: x in 330 .. 579, y in 290 .. 474.
    static constexpr int basket_left = 330;
    static constexpr int basket_top = 290;
    static constexpr int basket_width = 250;
    static constexpr int basket_height = 185;
    // How near a place the dragged flower snaps onto it, and how far it leaves it again.
    static constexpr int snap_distance = 30;

    // The orders are the current farm's; sounds go to the application unless given.
    BouquetItems(Game* game, OrderedBouquets* orders, SoundPlayer sounds = {});
    ~BouquetItems();
    BouquetItems(const BouquetItems&) = delete;
    BouquetItems& operator=(const BouquetItems&) = delete;

    // A flower that never lay in the basket gets a free place there and goes on top; one that
    // did goes back to its place, underneath.
    void add_item(std::shared_ptr<BouquetItem> item);
    void remove_item(const std::shared_ptr<BouquetItem>& item);
    // The first basket flower of the product (sold from the selling panel).
    void remove_product(const Product* product);

    // Lifts the flower at the point: a basket flower first (one hit within half its radius wins
    // at once), else the nearest flower in an order.
    bool pick(const math::Point2<int>& point);
    bool pick_item(std::shared_ptr<BouquetItem> item);
    void drag_to(const math::Point2<int>& point);
    // The place the dragged flower relates to, and where it is on the screen.
    void set_near_place(BouquetItem* place, const math::Point2<int>& position);
    void snap_to_place(Bouquet* order, int place);
    bool is_snapped() const { return target_ != nullptr; }
    // The order that this drop filled, or null.
    Bouquet* drop();

    const std::shared_ptr<BouquetItem>& dragged() const { return dragged_; }
    const Items& items() const { return items_; }
    // When set, the only item that may be lifted.
    void set_pick_filter(BouquetItem* item) { pick_filter_ = item; }
    BouquetItem* pick_filter() const { return pick_filter_; }
    static bool in_basket(const math::Point2<int>& point);

    // The flowers in the orders, the basket from back to front, the dragged flower on top.
    void draw(Zest::Graphics* graphics) const;

private:
    void lift(std::shared_ptr<BouquetItem> item);
    bool may_pick(const BouquetItem* item) const;
    void put_flower(Bouquet* order, int place, const std::shared_ptr<BouquetItem>& flower);
    int take_flower(Bouquet* order, const std::shared_ptr<BouquetItem>& flower);
    void move_to_front(const std::shared_ptr<BouquetItem>& item);
    math::Point2<int> free_position() const;
    static math::Point2<int> random_point();
    static void draw_item(Zest::Graphics* graphics, BouquetItem* item);

    Game* game_;              // not owned
    OrderedBouquets* orders_; // not owned
    SoundPlayer sounds_;
    Items items_;
    math::Point2<int> near_place_position_{0, 0};
    BouquetItem* near_place_ = nullptr;
    Bouquet* target_ = nullptr;
    int target_place_ = 0;
    std::shared_ptr<BouquetItem> dragged_;
    Bouquet* source_ = nullptr;
    math::Point2<int> start_point_{0, 0};
    BouquetItem* pick_filter_ = nullptr;
};

} // namespace tavok::sunvale
