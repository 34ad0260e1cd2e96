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
// What a town trader's row shows: the base price x the skill, rounded half up, without the
// difficulty's coefficient, which only the charge and the pay apply.
int shown_buy_price(const InventoryItem& item, const Skills& skills);
int shown_sell_price(const InventoryItem& item, const Skills& skills);

} // namespace tavok::sunvale
