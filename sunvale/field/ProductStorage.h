#pragma once

#include "sunvale/field/UnitStorage.h"

namespace tavok::sunvale
{

// The farm's product boxes: full as the products of all names fill their capacity.
class ProductStorage : public UnitStorage
{
public:
    explicit ProductStorage(FarmField* farm);

protected:
    // The total count of the "product" group where products are kept.
    int held() const override;
    // Marks products removed in name order, then purges the inventories.
    void give_up(int excess) override;
    void notify_inventory() override;
};

} // namespace tavok::sunvale
