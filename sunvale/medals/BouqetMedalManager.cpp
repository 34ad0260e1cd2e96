#include "sunvale/medals/BouqetMedalManager.h"

#include "sunvale/bouquets/OrderedBouquets.h"

namespace tavok::sunvale
{

BouqetMedalManager::BouqetMedalManager(Game* game, OrderedBouquets* orders)
    : MedalManagerOf(game, "bouqet_count", 10), orders_(orders)
{
}

void BouqetMedalManager::on_init()
{
    load();
}

void BouqetMedalManager::on_bouquet_submitted(Bouquet* bouquet)
{
    if (orders_ && !orders_->holds(bouquet))
        return;
    if (!is_loaded())
        on_init();
    if (!counting())
        return;
    medal()->add();
    check();
}

} // namespace tavok::sunvale
