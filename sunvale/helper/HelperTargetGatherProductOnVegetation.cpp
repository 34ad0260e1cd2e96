/*
 * Gathers the ripe products of one plant in a single step after the helper has walked to its
 * ridge. The path is found once, in the constructor, and an empty one means arrival only if that
 * search succeeded. The job ends by itself when the plant has no products left or the storage is
 * full.
 */
#include "sunvale/helper/HelperTargetGatherProductOnVegetation.h"

#include "sunvale/field/ProductStorage.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/BonusRegistry.h"
#include "sunvale/plants/PlantField.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"

namespace tavok::sunvale
{

// The farm is read from the parameter before the plant is moved out of it. This holds because
// farm_ is declared before vegetation_, and members are initialized in the order of declaration.
HelperTargetGatherProductOnVegetation::HelperTargetGatherProductOnVegetation(
    const WayMap::NodeIndex& start, std::shared_ptr<Vegetation> vegetation)
    : farm_(vegetation->ridge()->farm()), vegetation_(std::move(vegetation)),
      icon_(helper_icon("data/bugs/helper/product_icon"))
{
    const WayMap& map = farm_->way_map();
    const math::Point2<int>& goal = vegetation_->ridge()->position();
    path_found_ = path_to_goal(path_, map, start, map.node_at(goal.x(), goal.y()));
}

void HelperTargetGatherProductOnVegetation::update(float)
{
    Game* game = farm_->game();
    if (!path_.empty() || is_finished() || !game)
        return;
    ProductOnVegetation& products = vegetation_->products();
    // Gathering takes products off the list being walked.
    const std::list<std::shared_ptr<Product>> ripe = products.product_list();
    for (const std::shared_ptr<Product>& product : ripe)
    {
        // Asked anew for each product, since those added before it may have used up the room. One
        // that does not fit stays on the plant.
        if (product->is_limit_reached(game))
            continue;
        product->set_reserved(true);
        game->add_experience(product->exp());
        game->events().product_gathered(vegetation_.get(), product.get());
        game->add_item(product);
        apply_bonuses(game->bonuses(), product->bonuses(), game, farm_);
        // The copied list still shares the product, so it outlives its removal here.
        products.remove_product(product.get());
    }
    farm_->product_storage().update_fill();
}

bool HelperTargetGatherProductOnVegetation::is_finished() const
{
    // A blank product serves as the probe for room in the storage, so no product of the plant has
    // to be picked for it.
    return !path_found_ || vegetation_->is_dead() || !vegetation_->has_products() ||
           Product().is_limit_reached(farm_->game());
}

float HelperTargetGatherProductOnVegetation::speed_factor() const
{
    return helper_skill_value(farm_, "helper_product_speed");
}

} // namespace tavok::sunvale
