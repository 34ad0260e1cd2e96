#pragma once

#include "sunvale/medals/MedalKinds.h"
#include "sunvale/medals/MedalManager.h"

namespace tavok::sunvale
{

// Counts the gathered products of the medal's next grade: at level n, the products whose names
// end in the digit n + 1.
class GatherProductMedalManager final : public MedalManagerOf<GatherProductMedal>
{
public:
    explicit GatherProductMedalManager(Game* game);

    void on_update(float dt) override;
    void on_product_gathered(Vegetation* vegetation, Product* product) override;
    void on_day_end() override;
};

} // namespace tavok::sunvale
