#pragma once

#include "sunvale/medals/MedalKinds.h"
#include "sunvale/medals/MedalManager.h"

namespace tavok::sunvale
{

class OrderedBouquets;

// Counts the bouquets handed in. Every farm keeps one; each counts only the bouquets of its own
// farm's orders, so that a bouquet counts once however many farms exist.
class BouqetMedalManager final : public MedalManagerOf<BouqetMedal>
{
public:
    // The farm's orders; null counts every bouquet.
    BouqetMedalManager(Game* game, OrderedBouquets* orders);

    void on_next_day() override {}
    void on_init() override;
    void on_bouquet_submitted(Bouquet* bouquet) override;

private:
    OrderedBouquets* orders_; // not owned
};

} // namespace tavok::sunvale
