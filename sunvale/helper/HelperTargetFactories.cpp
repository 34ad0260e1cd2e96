/*
 * Builds each kind of job behind the common HelperTarget type, so that the concrete classes are
 * named only here. The constructors search for their path at once, so a call costs a path search
 * and its result depends on the way map at that moment. A failed search still returns a job, never
 * null; apart from the way home, which waits out its timer, such a job reports itself finished.
 */
#include "sunvale/helper/HelperTargetFactories.h"

#include "sunvale/farm/FarmPest.h"
#include "sunvale/helper/HelperTargetAttackBug.h"
#include "sunvale/helper/HelperTargetGatherProduct.h"
#include "sunvale/helper/HelperTargetGatherProductOnVegetation.h"
#include "sunvale/helper/HelperTargetGoHome.h"
#include "sunvale/helper/HelperTargetPourVegetation.h"
#include "sunvale/helper/HelperTargetWalk.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"

namespace tavok::sunvale
{

std::unique_ptr<HelperTarget> make_walk_target(Farm* farm, const WayMap::NodeIndex& start)
{
    return std::make_unique<HelperTargetWalk>(farm, start);
}

// More than a plain construction: the job may mark the helper as being at home while it is built.
std::unique_ptr<HelperTarget> make_go_home_target(Farm* farm, const WayMap::NodeIndex& start, Helper* helper)
{
    return std::make_unique<HelperTargetGoHome>(farm, start, helper);
}

// Takes no farm, because the job gets it from the plant's ridge; the plant must therefore be on
// one when this is called.
std::unique_ptr<HelperTarget> make_gather_product_on_vegetation_target(const WayMap::NodeIndex& start,
                                                                       std::shared_ptr<Vegetation> vegetation)
{
    return std::make_unique<HelperTargetGatherProductOnVegetation>(start, std::move(vegetation));
}

// The goal is passed separately, as the job does not ask the product for its place.
std::unique_ptr<HelperTarget> make_gather_product_target(Farm* farm, const WayMap::NodeIndex& start,
                                                         WayMap::NodeIndex goal,
                                                         std::shared_ptr<Product> product,
                                                         std::shared_ptr<Vegetation> source)
{
    return std::make_unique<HelperTargetGatherProduct>(farm, start, goal, std::move(product),
                                                       std::move(source));
}

// The job shares the ridge and not the plant, so at each check it looks at whatever the ridge
// holds then.
std::unique_ptr<HelperTarget> make_pour_vegetation_target(Farm* farm, const WayMap::NodeIndex& start,
                                                          std::shared_ptr<Ridge> ridge)
{
    return std::make_unique<HelperTargetPourVegetation>(farm, start, std::move(ridge));
}

// The pest is shared and stays valid after it dies, while farm and helper are plain pointers that
// must outlive the job.
std::unique_ptr<HelperTarget> make_attack_bug_target(Farm* farm, Helper* helper,
                                                     const WayMap::NodeIndex& start,
                                                     std::shared_ptr<FarmPest> bug)
{
    return std::make_unique<HelperTargetAttackBug>(farm, helper, start, std::move(bug));
}

} // namespace tavok::sunvale
