#pragma once

#include "tavok/math/Point2.h"

namespace tavok::sunvale
{

class Bouquet;

// What the bouquets screen's input handler asks of its screen: the tutorial's limits, the
// balloons, and what becomes of an order once it is full.
class BouquetsScreenHost
{
public:
    // The farm's automatic bouquet level: 1 fills a pressed place, 2 the pressed order.
    virtual int auto_bouquet_level() const = 0;
    // The order and place the tutorial points at; -1 when none.
    virtual int tutorial_order() const = 0;
    virtual int tutorial_place() const = 0;
    // Any left press, at its point on the screen: the idle timer of the back balloon starts again.
    virtual void on_left_press(const math::Point2<int>& point) = 0;
    virtual void show_drag_balloon(bool to_target) = 0;
    virtual void advance_tutorial() = 0;
    // An order the player filled by hand: sold now, or after its first-completion hint.
    virtual void complete_by_hand(Bouquet* order) = 0;
    virtual void sell_bouquet(Bouquet* order) = 0;
    // Runs the statistics panel; true when its menu button opened the game menu.
    virtual bool update_stat_panel(float seconds) = 0;

protected:
    BouquetsScreenHost() = default;
    BouquetsScreenHost(const BouquetsScreenHost&) = default;
    BouquetsScreenHost& operator=(const BouquetsScreenHost&) = default;
    ~BouquetsScreenHost() = default;
};

} // namespace tavok::sunvale
