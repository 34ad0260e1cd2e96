/*
 * Calls load() in each handler before using the medal, so a kill heard before the first update can
 * still be counted.
 */
#include "sunvale/medals/BugKillMedalManager.h"

namespace tavok::sunvale
{

BugKillMedalManager::BugKillMedalManager(Game* game) : MedalManagerOf(game, "bugs_kill", 10) {}

void BugKillMedalManager::on_update(float /*dt*/)
{
    load();
}

void BugKillMedalManager::on_bug_killed(Bug* /*bug*/)
{
    load();
    if (counting())
        medal()->add();
}

void BugKillMedalManager::on_day_end()
{
    load();
    check();
}

} // namespace tavok::sunvale
