/*
 * Counts gathered products whose name ends in the digit of the medal's next grade, and at the end
 * of the day queues the medal if the count is high enough.
 */
#include "sunvale/medals/GatherProductMedalManager.h"

#include "sunvale/items/Product.h"

#include <string>

namespace tavok::sunvale
{

GatherProductMedalManager::GatherProductMedalManager(Game* game) : MedalManagerOf(game, "products_count", 10)
{
}

void GatherProductMedalManager::on_update(float /*dt*/)
{
    load();
}

void GatherProductMedalManager::on_product_gathered(Vegetation* /*vegetation*/, Product* product)
{
    load();
    if (!counting() || !product)
        return;
    const std::string name = product->name();
    // At level 0 the wanted digit is 1, so a name ending in 2 is passed over.
    const std::string grade = std::to_string(medal()->level() + 1);
    if (!name.empty() && name.back() == grade.back())
        medal()->add();
}

void GatherProductMedalManager::on_day_end()
{
    load();
    check();
}

} // namespace tavok::sunvale
