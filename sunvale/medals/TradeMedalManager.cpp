/*
 * Adds up the income from sales and checks it after each one, starting again from zero every day.
 */
#include "sunvale/medals/TradeMedalManager.h"

namespace tavok::sunvale
{

TradeMedalManager::TradeMedalManager(Game* game) : MedalManagerOf(game, "money", 10) {}

void TradeMedalManager::on_update(float /*dt*/)
{
    load();
}

void TradeMedalManager::on_next_day()
{
    if (is_loaded() && counting())
        medal()->clear();
}

void TradeMedalManager::on_goods_sold(int income)
{
    load();
    if (!counting())
        return;
    medal()->add(income);
    // With a threshold of 10, sales of 6 and 5 reach 11 and queue the medal; the count returns to
    // 0 and the extra 1 is lost.
    check();
}

} // namespace tavok::sunvale
