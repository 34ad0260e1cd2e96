#pragma once

#include "sunvale/helper/HelperTarget.h"

#include <memory>

namespace tavok::sunvale
{

class Farm;
class Product;
class Vegetation;

// Walks to a product lying on the field and gathers it; done when it cannot be reached, somebody
// took it meanwhile, or the storage has no room for it.
class HelperTargetGatherProduct final : public HelperTarget
{
public:
    // source: the copy of the plant the product came from.
    HelperTargetGatherProduct(Farm* farm, const WayMap::NodeIndex& start, const WayMap::NodeIndex& goal,
                              std::shared_ptr<Product> product, std::shared_ptr<Vegetation> source);

    void update(float dt) override;
    bool is_finished() const override;
    float speed_factor() const override;
    Zest::Image* icon() const override { return icon_; }

private:
    Farm* farm_;
    std::shared_ptr<Product> product_;
    std::shared_ptr<Vegetation> source_;
    bool path_found_ = false;
    Zest::Image* icon_;
};

} // namespace tavok::sunvale
