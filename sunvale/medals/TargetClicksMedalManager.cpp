/*
 * Turns each bracketed click into a hit or a miss on the medal, and queues the medal at the end of
 * a day without a miss.
 */
#include "sunvale/medals/TargetClicksMedalManager.h"

#include "sunvale/game/Game.h"

namespace tavok::sunvale
{

TargetClicksMedalManager::TargetClicksMedalManager(Game* game) : MedalManagerOf(game, "min_clicks", 20) {}

void TargetClicksMedalManager::end_click()
{
    load();
    TargetClicksMedal* clicks = medal();
    if (!clicks)
        return;
    if (click_hit_)
        clicks->add();
    else
        clicks->fail();
}

void TargetClicksMedalManager::on_update(float /*dt*/)
{
    load();
}

void TargetClicksMedalManager::on_next_day()
{
    load();
    if (counting())
        medal()->clear();
}

// With the default threshold, 20 hits queue the key, while a single miss among them leaves the day
// failed.
void TargetClicksMedalManager::on_day_end()
{
    load();
    if (counting() && !medal()->is_failed())
        queue_when_reached(medal()->count());
}

} // namespace tavok::sunvale
