/*
 * Declares one maker for each job of the helper, all returning the base type, so that a caller can
 * start any job without including its class. The caller owns the result and drives it through
 * HelperTarget alone.
 */
#pragma once

#include "sunvale/helper/HelperTarget.h"

#include <memory>

namespace tavok::sunvale
{

// Declarations are enough here, since the makers take these types only by pointer or shared
// pointer.
class Farm;
class FarmPest;
class Helper;
class Product;
class Ridge;
class Vegetation;

// The helper's jobs, each made only when the brain keeps it.
std::unique_ptr<HelperTarget> make_walk_target(Farm* farm, const WayMap::NodeIndex& start);
// The helper must not be null, as it is told when it has reached home.
std::unique_ptr<HelperTarget> make_go_home_target(Farm* farm, const WayMap::NodeIndex& start, Helper* helper);
std::unique_ptr<HelperTarget>
make_gather_product_on_vegetation_target(const WayMap::NodeIndex& start,
                                         std::shared_ptr<Vegetation> vegetation);
// The source is not walked to; it only accompanies the product in the gathering event.
std::unique_ptr<HelperTarget> make_gather_product_target(Farm* farm, const WayMap::NodeIndex& start,
                                                         WayMap::NodeIndex goal,
                                                         std::shared_ptr<Product> product,
                                                         std::shared_ptr<Vegetation> source);
std::unique_ptr<HelperTarget> make_pour_vegetation_target(Farm* farm, const WayMap::NodeIndex& start,
                                                          std::shared_ptr<Ridge> ridge);
// Unlike the other jobs, this one keeps the helper for its whole life, to read its position and to
// strike through it.
std::unique_ptr<HelperTarget> make_attack_bug_target(Farm* farm, Helper* helper,
                                                     const WayMap::NodeIndex& start,
                                                     std::shared_ptr<FarmPest> bug);

} // namespace tavok::sunvale
