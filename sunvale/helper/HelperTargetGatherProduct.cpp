/*
 * Fetches one product from the field. The path is found once, in the constructor; update then does
 * nothing until the helper has used it up, and gathers in a single step. Reserving the product is
 * what ends the job, whoever does it.
 */
#include "sunvale/helper/HelperTargetGatherProduct.h"

#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/BonusRegistry.h"
#include "sunvale/plants/Vegetation.h"

namespace tavok::sunvale
{

HelperTargetGatherProduct::HelperTargetGatherProduct(Farm* farm, const WayMap::NodeIndex& start,
                                                     const WayMap::NodeIndex& goal,
                                                     std::shared_ptr<Product> product,
                                                     std::shared_ptr<Vegetation> source)
    : farm_(farm), product_(std::move(product)), source_(std::move(source)),
      icon_(helper_icon("data/bugs/helper/product_icon"))
{
    // The result is kept because an empty path alone could mean either arrival or no way there.
    path_found_ = path_to_goal(path_, farm_->way_map(), start, goal);
}

void HelperTargetGatherProduct::update(float)
{
    Game* game = farm_->game();
    // The finished test also stops a second gathering, as the product is reserved after the first.
    if (!path_.empty() || is_finished() || !game)
        return;
    // The farm takes a reserved product off the field at its next step.
    product_->set_reserved(true);
    game->events().product_gathered(source_.get(), product_.get());
    game->add_item(product_);
    apply_bonuses(game->bonuses(), product_->bonuses(), game, farm_);
    // Refreshed last, once the product has been added.
    farm_->product_storage().update_fill();
}

bool HelperTargetGatherProduct::is_finished() const
{
    return !path_found_ || product_->is_reserved() || product_->is_limit_reached(farm_->game());
}

float HelperTargetGatherProduct::speed_factor() const
{
    return helper_skill_value(farm_, "helper_product_speed");
}

} // namespace tavok::sunvale
