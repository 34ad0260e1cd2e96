#pragma once

namespace tavok::sunvale
{

class InventoryItem;
class Skills;

// What the player pays and is paid: base price x the skill ("buy_goods", "sell_goods") x the
// difficulty's coefficient, rounded half up.
int calc_buy_price(const InventoryItem& item, const Skills& skills);
int calc_sell_price(const InventoryItem& item, const Skills& skills);
// The same rule for a base price that belongs to no item (a storage unit, a ridge place).
int calc_buy_price(int base, const Skills& skills);

} // namespace tavok::sunvale
