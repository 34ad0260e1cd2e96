#pragma once

#include "sunvale/medals/MedalKinds.h"
#include "sunvale/medals/MedalManager.h"

namespace tavok::sunvale
{

// Counts the bouquets handed in. Every farm keeps one and each hears every bouquet, so a bouquet
// counts once for each farm that exists.
class BouqetMedalManager final : public MedalManagerOf<BouqetMedal>
{
public:
    explicit BouqetMedalManager(Game* game);

    void on_next_day() override {}
    void on_init() override;
    void on_bouquet_submitted(Bouquet* bouquet) override;
};

} // namespace tavok::sunvale
