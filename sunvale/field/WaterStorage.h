#pragma once

#include "sunvale/field/UnitStorage.h"

namespace tavok::sunvale
{

// The farm's water barrels: above capacity every barrel shows full.
class WaterStorage : public UnitStorage
{
public:
    explicit WaterStorage(FarmField* farm);

protected:
    int held() const override;
    void give_up(int excess) override;
    void notify_inventory() override;
    // The limit read (or kept) is applied before the pictures are built.
    void after_read() override;
};

} // namespace tavok::sunvale
