#pragma once

#include "sunvale/medals/MedalKinds.h"
#include "sunvale/medals/MedalManager.h"

namespace tavok::sunvale
{

// Counts the money earned by sales within one day.
class TradeMedalManager final : public MedalManagerOf<TradeMedal>
{
public:
    explicit TradeMedalManager(Game* game);

    void on_update(float dt) override;
    void on_next_day() override;
    void on_goods_sold(int income) override;
};

} // namespace tavok::sunvale
