/*
 * Runs drag and drop between the player's basket of flowers and the places of the bouquet orders.
 * A drag starts with pick or pick_item, is moved by drag_to, may be tied to a place by
 * snap_to_place, and ends in drop, which settles where the flower belongs. Until then a flower
 * lifted from an order stays in it; source_ points to that order and target_ to the snapped one,
 * so the orders have to outlive the drag. The front of the basket list is the top, for picking as
 * for drawing.
 */
#include "sunvale/bouquets/BouquetItems.h"

#include "lumo/sound/SoundFunctions.h"
#include "sunvale/bouquets/Bouquet.h"
#include "sunvale/bouquets/BouquetItem.h"
#include "sunvale/bouquets/OrderedBouquets.h"
#include "sunvale/bouquets/ProductBouquetItem.h"
#include "sunvale/game/Game.h"
#include "tavok/math/Vector2.h"
#include "tavok/random/Random.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{

const char* const flower_get = "data/sounds/flower_get";
const char* const flower_put = "data/sounds/flower_put";
constexpr float lifted_scale = 1.25f;
constexpr int free_place_tries = 20;
constexpr int no_distance = 999999;

// Truncated, as every distance of the basket.
int distance(const math::Point2<int>& a, const math::Point2<int>& b)
{
    return math::Vector2<int>(b.x() - a.x(), b.y() - a.y()).length();
}

} // namespace

BouquetItems::BouquetItems(Game* game, OrderedBouquets* orders, SoundPlayer sounds)
    : game_(game), orders_(orders), sounds_(std::move(sounds))
{
    if (!sounds_)
        sounds_ = [](const std::string& name) { lumo::play_sound(name, false); };
}

BouquetItems::~BouquetItems() = default;

bool BouquetItems::in_basket(const math::Point2<int>& point)
{
    return point.x() >= basket_left && point.x() < basket_left + basket_width && point.y() >= basket_top &&
           point.y() < basket_top + basket_height;
}

void BouquetItems::add_item(std::shared_ptr<BouquetItem> item)
{
    if (!item)
        return;
    // Taking it out first prevents a second entry and keeps the item from counting as its own
    // neighbour in free_position.
    remove_item(item);
    // The origin stands for never placed; it lies outside the basket, so no flower resting there
    // has it.
    if (item->point() == math::Point2<int>(0, 0))
    {
        item->set_point(free_position());
        item->store_point();
        items_.push_front(std::move(item));
    }
    else
    {
        items_.push_back(std::move(item));
    }
}

void BouquetItems::remove_item(const std::shared_ptr<BouquetItem>& item)
{
    items_.remove(item);
}

void BouquetItems::remove_product(const Product* product)
{
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [product](const auto& item)
                                    {
                                        const auto* flower =
                                            dynamic_cast<const ProductBouquetItem*>(item.get());
                                        return flower && flower->product().get() == product;
                                    });
    if (found != items_.end())
        items_.erase(found);
}

void BouquetItems::move_to_front(const std::shared_ptr<BouquetItem>& item)
{
    // A copy, because the argument may be an element of items_ that remove destroys. An item not
    // yet in the list is simply added, which take_flower relies on.
    const std::shared_ptr<BouquetItem> kept = item;
    items_.remove(kept);
    items_.push_front(kept);
}

bool BouquetItems::may_pick(const BouquetItem* item) const
{
    return !pick_filter_ || item == pick_filter_;
}

void BouquetItems::lift(std::shared_ptr<BouquetItem> item)
{
    dragged_ = std::move(item);
    move_to_front(dragged_);
    source_ = nullptr;
    dragged_->set_scale(lifted_scale);
}

bool BouquetItems::pick(const math::Point2<int>& point)
{
    near_place_ = nullptr;
    target_ = nullptr;
    dragged_.reset();

    int best = no_distance;
    std::shared_ptr<BouquetItem> chosen;
    // Runs from the top down. A hit within half the radius ends the search, otherwise the nearest
    // wins and a tie stays with the upper one: at radius 30 a press 12 away settles it even if a
    // lower flower is nearer.
    for (const auto& item : items_)
    {
        const int d = distance(item->point(), point);
        const int radius = item->radius();
        if (d > radius || !may_pick(item.get()) || d >= best)
            continue;
        chosen = item;
        best = d;
        if (d < radius / 2)
            break;
    }
    if (chosen)
    {
        lift(std::move(chosen));
    }
    else if (orders_)
    {
        // Reached without a basket hit, so best still has its start value. There is no early stop
        // here: the nearest flower of all orders wins.
        for (int o = 0; o < orders_->bouquet_count(); ++o)
        {
            Bouquet& order = orders_->bouquet(o);
            for (int j = 0; j < order.place_count(); ++j)
            {
                const std::shared_ptr<BouquetItem> flower = order.flower(static_cast<unsigned>(j));
                if (!flower)
                    continue;
                const math::Point2<int> place = order.place_position(j);
                const int d = distance(place, point);
                if (d > flower->radius() || !may_pick(flower.get()) || d >= best)
                    continue;
                best = d;
                // The flower stays in its order for now; drop does the transfer, so a drag that
                // ends nowhere has no inventory to put right.
                dragged_ = flower;
                source_ = &order;
                near_place_ = order.place(j);
                near_place_position_ = place;
            }
        }
    }
    if (!dragged_)
        return false;
    start_point_ = dragged_->point();
    sounds_(flower_get);
    return true;
}

bool BouquetItems::pick_item(std::shared_ptr<BouquetItem> item)
{
    near_place_ = nullptr;
    target_ = nullptr;
    dragged_.reset();
    if (!item)
        return false;
    lift(std::move(item));
    start_point_ = dragged_->point();
    sounds_(flower_get);
    return true;
}

void BouquetItems::drag_to(const math::Point2<int>& point)
{
    if (!dragged_)
        return;
    // A snapped flower ignores the cursor until that is more than 30 pixels from the place; at
    // exactly 30 it still holds.
    if (target_ && distance(target_->place_position(target_place_), point) > snap_distance)
        target_ = nullptr;
    if (!target_)
        dragged_->set_point(point);
    float scale = lifted_scale;
    if (near_place_)
    {
        // The size shrinks evenly towards the place: 30 pixels off gives 1.25, 15 gives 1.125 and
        // 0 gives 1, so nothing jumps at the snap distance.
        const int d = distance(near_place_position_, dragged_->point());
        if (target_)
            scale = 1.0f;
        else if (d < snap_distance)
            scale = 1.0f + 0.25f * static_cast<float>(d) / static_cast<float>(snap_distance);
    }
    dragged_->set_scale(scale);
}

void BouquetItems::set_near_place(BouquetItem* place, const math::Point2<int>& position)
{
    near_place_ = place;
    near_place_position_ = position;
}

void BouquetItems::snap_to_place(Bouquet* order, int place)
{
    if (!dragged_ || !order || place < 0 || place >= order->place_count())
        return;
    // The distance is not checked here; the caller decides when to snap. From now on drag_to
    // leaves the point alone until the cursor moves away.
    dragged_->set_point(order->place_position(place));
    dragged_->set_scale(1.0f);
    target_ = order;
    target_place_ = place;
}

Bouquet* BouquetItems::drop()
{
    Bouquet* completed = nullptr;
    if (dragged_)
    {
        sounds_(flower_put);
        dragged_->set_scale(1.0f);
        if (target_)
        {
            // Taking comes before putting. In a move within one order from place 2 to place 0, the
            // reverse would have take_flower, which searches from 0, clear the new place instead
            // of the old one.
            if (source_)
                take_flower(source_, dragged_);
            put_flower(target_, target_place_, dragged_);
            if (target_->is_full())
                completed = target_;
            remove_item(dragged_);
        }
        else if (in_basket(dragged_->point()))
        {
            dragged_->store_point();
            if (source_)
                take_flower(source_, dragged_);
        }
        else
        {
            // Back where it was lifted: into its order's place when it came from one, which it
            // never left.
            dragged_->set_point(start_point_);
        }
        dragged_.reset();
    }
    target_ = nullptr;
    source_ = nullptr;
    return completed;
}

void BouquetItems::put_flower(Bouquet* order, int place, const std::shared_ptr<BouquetItem>& flower)
{
    // Without this, putting a flower where it already is would take its product from the inventory
    // again.
    if (order->flower(static_cast<unsigned>(place)) == flower)
        return;
    flower->take_from_inventory();
    order->set_flower(flower, static_cast<unsigned>(place));
    remove_item(flower);
    // Comes last, because take_from_inventory only marks the product and the purge drops it.
    if (game_)
        game_->purge_inventories();
}

// Returns the place it freed, or -1 with basket and inventory untouched when the order does not
// hold the flower.
int BouquetItems::take_flower(Bouquet* order, const std::shared_ptr<BouquetItem>& flower)
{
    for (int j = 0; j < order->place_count(); ++j)
    {
        if (order->flower(static_cast<unsigned>(j)) != flower)
            continue;
        move_to_front(flower);
        order->remove_flower(static_cast<unsigned>(j));
        flower->return_to_inventory(game_);
        return j;
    }
    return -1;
}

math::Point2<int> BouquetItems::random_point()
{
    // The first draw sets y and the second x; swapping them would change the points a given random
    // sequence yields.
    const float r1 = static_cast<float>(tavok::rand()) / static_cast<float>(rand_max);
    const float r2 = static_cast<float>(tavok::rand()) / static_cast<float>(rand_max);
    const float y = r1 * basket_height + basket_top;
    const float x = r2 * basket_width + basket_left;
    // Rounding can carry a point on the far edge one pixel out of the basket.
    return {std::min(static_cast<int>(x + 0.5f), basket_left + basket_width - 1),
            std::min(static_cast<int>(y + 0.5f), basket_top + basket_height - 1)};
}

math::Point2<int> BouquetItems::free_position() const
{
    math::Point2<int> best = random_point();
    int best_gap = 0;
    for (int i = 0; i < free_place_tries; ++i)
    {
        const math::Point2<int> candidate = random_point();
        // A candidate is rated by its nearest flower, and the largest gap wins: of 12, 40 and 25
        // the 40 is kept. In an empty basket the gap stays 1000, so the first candidate wins. If
        // all gaps are 0, the initial random point remains.
        int gap = 1000;
        for (const auto& item : items_)
            gap = std::min(gap, distance(item->point(), candidate));
        if (gap > best_gap)
        {
            best = candidate;
            best_gap = gap;
        }
    }
    return best;
}

void BouquetItems::draw_item(Zest::Graphics* graphics, BouquetItem* item)
{
    const float scale = item->scale();
    // The shadow goes first to lie beneath. Scaling keeps the centre: at x 100 a picture 40 wide
    // at 1.25 starts at 75 and is 50 wide.
    for (Zest::Image* picture : {item->shadow_image(), item->image()})
    {
        if (!picture)
            continue;
        const float w = static_cast<float>(picture->GetWidth());
        const float h = static_cast<float>(picture->GetHeight());
        graphics->DrawImage(picture, static_cast<int>(static_cast<float>(item->point().x()) - scale * w / 2),
                            static_cast<int>(static_cast<float>(item->point().y()) - scale * h / 2),
                            static_cast<int>(w * scale + 0.5f), static_cast<int>(h * scale + 0.5f));
    }
}

void BouquetItems::draw(Zest::Graphics* graphics) const
{
    if (orders_)
        for (int o = 0; o < orders_->bouquet_count(); ++o)
            for (const auto& flower : orders_->bouquet(o).flowers())
                if (flower && flower != dragged_)
                    draw_item(graphics, flower.get());
    // Runs backwards so that the front item covers the others. The dragged flower is skipped here
    // and in the orders because it is still listed there and would be drawn twice.
    for (auto item = items_.rbegin(); item != items_.rend(); ++item)
        if (*item != dragged_)
            draw_item(graphics, item->get());
    if (dragged_)
        draw_item(graphics, dragged_.get());
}

} // namespace tavok::sunvale
