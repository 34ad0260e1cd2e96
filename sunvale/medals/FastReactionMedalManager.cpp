/*
 * Sends both quick actions through count(), so a pouring and a gathering add to the same medal.
 */
#include "sunvale/medals/FastReactionMedalManager.h"

namespace tavok::sunvale
{

FastReactionMedalManager::FastReactionMedalManager(Game* game) : MedalManagerOf(game, "fast_moves", 10) {}

void FastReactionMedalManager::on_update(float /*dt*/)
{
    load();
}

void FastReactionMedalManager::on_fast_pour()
{
    count();
}

void FastReactionMedalManager::on_fast_gather()
{
    count();
}

void FastReactionMedalManager::count()
{
    load();
    if (counting())
        medal()->add();
}

void FastReactionMedalManager::on_day_end()
{
    load();
    if (!counting())
        return;
    // The check has to come before the clear, or it would look at an emptied count.
    check();
    medal()->clear();
}

} // namespace tavok::sunvale
