/*
 * Turns cursor events into drags of basket flowers and runs the automatic filling as a queue of
 * flights. Both ways share the one dragged flower of the basket: a drag follows the cursor, a
 * flight follows a straight line, and both end in a snap and a drop, which returns the order if it
 * became full. A flight begins in fill_place and is carried on by update, tick by tick. While the
 * queue holds a flight, process_event turns the cursor away, so the two cannot move the flower at
 * once.
 */
#include "sunvale/bouquetscreen/BouquetsInputHandler.h"

#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/events/SelectReleaseEvent.h"
#include "sunvale/bouquets/Bouquet.h"
#include "sunvale/bouquets/BouquetItem.h"
#include "sunvale/bouquets/BouquetItems.h"
#include "sunvale/bouquets/OrderedBouquets.h"
#include "sunvale/bouquetscreen/BouquetsScreenHost.h"

#include <algorithm>
#include <climits>

namespace tavok::sunvale
{
namespace
{

// Truncated, as every distance of the bouquets screen.
int input_distance(const math::Point2<int>& a, const math::Point2<int>& b)
{
    return math::Vector2<int>(b.x() - a.x(), b.y() - a.y()).length();
}

math::Vector2<float> input_float_point(const math::Point2<int>& point)
{
    return {static_cast<float>(point.x()), static_cast<float>(point.y())};
}

} // namespace

BouquetsInputHandler::BouquetsInputHandler(BouquetsScreenHost* screen, BouquetItems* items,
                                           OrderedBouquets* orders)
    : screen_(screen), items_(items), orders_(orders)
{
}

BouquetsInputHandler::~BouquetsInputHandler() = default;

lumo::EventAcceptance BouquetsInputHandler::accepts_event(const lumo::events::Event* event)
{
    const bool wanted = dynamic_cast<const lumo::SelectPressEvent*>(event) ||
                        dynamic_cast<const lumo::SelectReleaseEvent*>(event) ||
                        dynamic_cast<const lumo::PositionEvent*>(event);
    return lumo::EventAcceptance{static_cast<uint8_t>(wanted)};
}

// A press or release outside the control is ignored, while a move outside ends the drag through
// leave. The screen gets the absolute point because it hit-tests its own panel with it; the other
// methods get the point relative to this control.
lumo::EventProcessing BouquetsInputHandler::process_event(const lumo::events::Event* event)
{
    const auto* cursor = dynamic_cast<const lumo::CursorEvent*>(event);
    if (!cursor || event->processor() || !moves_.empty())
        return {};
    const math::Point2<int> absolute = cursor->position();
    const math::Point2<int> origin = absolute_position();
    const math::Point2<int> local{absolute.x() - origin.x(), absolute.y() - origin.y()};
    const bool inside = hit_test(absolute);
    if (dynamic_cast<const lumo::PositionEvent*>(event))
    {
        if (inside)
            move(local);
        else
            leave();
    }
    else if (!inside)
    {
        return {};
    }
    else if (dynamic_cast<const lumo::SelectPressEvent*>(event))
    {
        screen_->on_left_press(absolute);
        press(local);
    }
    else if (dynamic_cast<const lumo::SelectReleaseEvent*>(event))
    {
        release();
    }
    return {};
}

void BouquetsInputHandler::leave()
{
    // A drop here can fill an order like any other: it is handed in, not left full and unsold.
    if (Bouquet* completed = items_->drop())
        screen_->complete_by_hand(completed);
    screen_->show_drag_balloon(false);
}

void BouquetsInputHandler::move(const math::Point2<int>& point)
{
    items_->drag_to(point);
    const std::shared_ptr<BouquetItem>& dragged = items_->dragged();
    if (!dragged || !orders_)
        return;
    // Outside the tutorial both are -1, which lifts the limit; during it a flower can be drawn to
    // the one place the tutorial asks for.
    const int only_order = screen_->tutorial_order();
    const int only_place = screen_->tutorial_place();
    int best = INT_MAX;
    Bouquet* best_order = nullptr;
    int best_place = -1;
    math::Point2<int> best_position{0, 0};
    for (int l = 0; l < orders_->bouquet_count(); ++l)
    {
        if (only_order != -1 && only_order != l)
            continue;
        Bouquet& order = orders_->bouquet(l);
        for (int t = 0; t < order.place_count(); ++t)
        {
            if (only_place != -1 && only_place != t)
                continue;
            const math::Point2<int> position = order.place_position(t);
            const int d = input_distance(position, point);
            const std::shared_ptr<BouquetItem> held = order.flower(static_cast<unsigned>(t));
            // Keeps the nearest place that wants this kind of flower and is free. A place already
            // holding the dragged flower itself counts as free, so a snapped flower still finds
            // its own place. On equal distances the earlier place stays: of two places 30 away,
            // the first one visited wins.
            if (d >= best || !dragged->is_same_kind(order.place(t)) || (held && held != dragged))
                continue;
            best = d;
            best_order = &order;
            best_place = t;
            best_position = position;
        }
    }
    if (!best_order)
        return;
    // The nearest place is reported at whatever distance, but the flower snaps onto it only within
    // snap_distance, and not again while it is already snapped.
    items_->set_near_place(best_order->place(best_place), best_position);
    if (best < BouquetItems::snap_distance && !items_->is_snapped())
        items_->snap_to_place(best_order, best_place);
}

void BouquetsInputHandler::press(const math::Point2<int>& point)
{
    if (items_->pick(point))
        screen_->show_drag_balloon(true);
    else
        auto_fill_click(point);
}

// The snapped state is read before the drop, and the tutorial advances before the balloon is
// rebuilt: show_drag_balloon takes its flower from the pick filter that advance_tutorial has just
// moved on.
void BouquetsInputHandler::release()
{
    const bool was_snapped = items_->is_snapped();
    if (Bouquet* completed = items_->drop())
        screen_->complete_by_hand(completed);
    if (was_snapped)
        screen_->advance_tutorial();
    screen_->show_drag_balloon(false);
}

bool BouquetsInputHandler::auto_fill_click(const math::Point2<int>& point)
{
    const int level = screen_->auto_bouquet_level();
    if (level <= 0 || !orders_)
        return false;
    for (int o = 0; o < orders_->bouquet_count(); ++o)
    {
        Bouquet& order = orders_->bouquet(o);
        for (int j = 0; j < order.place_count(); ++j)
        {
            // The first place closer than fill_distance decides the press, so 24 hits and 25 does
            // not. At level 1 that place is filled if it is empty; at level 2 a place that is
            // taken, or has no matching flower, passes the press on to the rest of its order.
            if (input_distance(order.place_position(j), point) >= fill_distance)
                continue;
            const bool empty = !order.flower(static_cast<unsigned>(j));
            if (level == 1)
                return empty && fill_place(&order, j);
            if (level == 2)
                return (empty && fill_place(&order, j)) || fill_bouquet(&order);
        }
    }
    return false;
}

bool BouquetsInputHandler::fill_place(Bouquet* order, int place)
{
    for (const std::shared_ptr<BouquetItem>& item : items_->items())
    {
        if (!order->place(place)->is_same_kind(item.get()))
            continue;
        // The start point is taken before the flower is lifted. Lifting makes it the dragged
        // flower, which is what update then moves.
        moves_.push_back({input_float_point(item->point()), input_float_point(order->place_position(place)),
                          order, place, 0.0f});
        // Lifting reorders the basket: the loop ends here.
        items_->pick_item(item);
        return true;
    }
    return false;
}

// Starts one flight at most, for the first empty place that the basket can serve; update asks
// again when that flight lands.
bool BouquetsInputHandler::fill_bouquet(Bouquet* order)
{
    for (int j = 0; j < order->place_count(); ++j)
        if (!order->flower(static_cast<unsigned>(j)) && fill_place(order, j))
            return true;
    return false;
}

void BouquetsInputHandler::update(float seconds)
{
    // When the panel has just opened the game menu, the flight does not advance in this tick.
    if (screen_->update_stat_panel(seconds))
        return;
    if (moves_.empty())
        return;
    const int level = screen_->auto_bouquet_level();
    FillMove& move = moves_.front();
    move.elapsed += seconds;
    const float t = std::min(move.elapsed / flight_seconds, 1.0f);
    math::Vector2<float> at = move.to - move.from;
    at *= t;
    at += move.from;
    // Adding 0.5 rounds to the nearest pixel. From x 100 to 200, 0.125 s of the 0.25 s flight
    // gives t = 0.5 and x = 150.
    items_->drag_to({static_cast<int>(at.x() + 0.5f), static_cast<int>(at.y() + 0.5f)});
    if (t < 1.0f)
        return;
    // Copied because pop_front destroys the move, and the order is still needed to continue a
    // level 2 filling. A full order is sold at once, without the first-time hint that
    // complete_by_hand may wait for, and ends the chain. The next flight is queued in this same
    // call, so no cursor event comes between two flowers of a chain.
    Bouquet* order = move.order;
    items_->snap_to_place(order, move.place);
    Bouquet* completed = items_->drop();
    if (completed)
        screen_->sell_bouquet(completed);
    moves_.pop_front();
    if (!completed && level == 2)
        fill_bouquet(order);
}

} // namespace tavok::sunvale
