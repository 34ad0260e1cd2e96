#pragma once

#include "tavok/math/Point2.h"

namespace tavok::sunvale
{

class Bouquet;
class Bug;
class DroppedItem;
class Farm;
class Game;
class Helper;
class Product;
class QuestItem;
class Vegetation;

// Receiver of the game's events. Every event is a no-op here; a listener overrides what it
// needs and registers itself with the bus (usually in its constructor, leaving in its destructor).
class GameEventsListener
{
public:
    virtual ~GameEventsListener() = default;

    virtual void on_update(float /*dt*/) {}
    virtual void on_bug_hit(Bug* /*bug*/, float /*damage*/) {}
    virtual void on_bug_killed(Bug* /*bug*/) {}
    virtual void on_product_appeared(Vegetation* /*vegetation*/, Product* /*product*/) {}
    // For a product that had left its plant, the vegetation is the copy the product carries.
    virtual void on_product_gathered(Vegetation* /*vegetation*/, Product* /*product*/) {}
    virtual void on_quest_item_gathered(QuestItem* /*item*/, Game* /*game*/) {}
    virtual void on_dropped_item_gathered(DroppedItem* /*item*/, Game* /*game*/) {}
    virtual void on_vegetation_attacked(Vegetation* /*vegetation*/, float /*damage*/) {}
    virtual void on_vegetation_destroyed(Vegetation* /*vegetation*/) {}
    virtual void on_vegetation_died(Vegetation* /*vegetation*/) {}
    virtual void on_vegetation_hungry(Vegetation* /*vegetation*/) {}
    virtual void on_helper_hungry(Helper* /*helper*/) {}
    // by_player: a click or the pour-all bonus; false when the helper watered it.
    virtual void on_vegetation_poured(Vegetation* /*vegetation*/, bool /*by_player*/) {}
    virtual void on_helper_starved(Helper* /*helper*/) {}
    virtual void on_fast_pour() {}
    virtual void on_fast_gather() {}
    virtual void on_next_day() {}
    virtual void on_day_end() {}
    // Never raised by the game; a listener may call it on itself before first use.
    virtual void on_init() {}
    virtual void on_combo_hit(Bug* /*bug*/, int /*hits*/, float /*multiplier*/) {}
    virtual void on_no_room(Vegetation* /*vegetation*/, Product* /*product*/) {}
    virtual void on_no_water_for_vegetation(Vegetation* /*vegetation*/) {}
    virtual void on_no_water_for_helper(Helper* /*helper*/) {}
    virtual void on_owl_activated(Farm* /*farm*/, math::Point2<int>* /*click*/) {}
    virtual void on_bouquet_submitted(Bouquet* /*bouquet*/) {}
    virtual void on_goods_sold(int /*income*/) {}
    virtual void on_well_used(int /*water_units*/, math::Point2<int>* /*well_position*/) {}

protected:
    GameEventsListener() = default;
    GameEventsListener(const GameEventsListener&) = default;
    GameEventsListener& operator=(const GameEventsListener&) = default;
};

} // namespace tavok::sunvale
