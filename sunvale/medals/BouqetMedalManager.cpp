/*
 * Loads the medal on demand, so a bouquet heard before on_init() can still count, and checks right
 * after each one added.
 */
#include "sunvale/medals/BouqetMedalManager.h"

namespace tavok::sunvale
{

BouqetMedalManager::BouqetMedalManager(Game* game) : MedalManagerOf(game, "bouqet_count", 10) {}

void BouqetMedalManager::on_init()
{
    load();
}

void BouqetMedalManager::on_bouquet_submitted(Bouquet*)
{
    if (!is_loaded())
        on_init();
    if (!counting())
        return;
    medal()->add();
    check();
}

} // namespace tavok::sunvale
