/*
 * Turns base prices into what is charged, paid or shown. The public functions differ only in the
 * base, skill and coefficient they hand to one shared helper, which multiplies and rounds. The
 * shown pair passes 1 as the coefficient, so a displayed price can differ from the sum that
 * changes hands.
 */
#include "sunvale/items/ItemPrices.h"

#include "sunvale/game/DifficultParams.h"
#include "sunvale/game/Skills.h"
#include "sunvale/items/InventoryItem.h"

#include <algorithm>
#include <limits>

namespace tavok::sunvale
{
namespace
{

// The installed table's coefficient; outside the main loop prices follow the skill alone.
float coefficient(float (DifficultParams::*k)() const)
{
    const DifficultParams* params = DifficultParams::instance();
    return params ? (params->*k)() : 1.0f;
}

int price(int base, float skill, float k)
{
    const double t = static_cast<double>(skill) * static_cast<double>(base);
    // With base 10, skill 0.75 and k 1 this is 7.5 + 0.5 = 8.0, so 8. The clamp must come before
    // the cast, since converting a double outside the int range is undefined.
    const double rounded = static_cast<double>(k) * t + 0.5;
    // Truncated toward zero; data that prices past the int range is held at its ends.
    return static_cast<int>(std::clamp(rounded, double{std::numeric_limits<int>::min()},
                                       double{std::numeric_limits<int>::max()}));
}

} // namespace

int calc_buy_price(const InventoryItem& item, const Skills& skills)
{
    return price(item.buy_price(), skills.value("buy_goods"), coefficient(&DifficultParams::buy_price_k));
}

int calc_buy_price(int base, const Skills& skills)
{
    return price(base, skills.value("buy_goods"), coefficient(&DifficultParams::buy_price_k));
}

int calc_sell_price(const InventoryItem& item, const Skills& skills)
{
    return price(item.sell_price(), skills.value("sell_goods"), coefficient(&DifficultParams::sell_price_k));
}

int shown_buy_price(const InventoryItem& item, const Skills& skills)
{
    return price(item.buy_price(), skills.value("buy_goods"), 1.0f);
}

int shown_sell_price(const InventoryItem& item, const Skills& skills)
{
    return price(item.sell_price(), skills.value("sell_goods"), 1.0f);
}

} // namespace tavok::sunvale
