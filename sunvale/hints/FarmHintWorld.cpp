/*
 * Answers the hint layer's questions about a running farm and passes its effects on to that farm.
 * The lookups take raw pointers from game events and compare addresses with what the farm holds
 * now, so a pointer to something already removed gives an empty result instead of being
 * dereferenced. The effects only convert pixel points to floats before the farm spawns them.
 */
#include "sunvale/hints/FarmHintWorld.h"

#include "sunvale/farm/Farm.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/plants/FlyingProduct.h"
#include "sunvale/plants/ProductOnVegetation.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/powerups/FarmPowerUps.h"
#include "sunvale/powerups/Owl.h"

namespace tavok::sunvale
{

bool FarmHintWorld::owl_reward(float& progress, int& experience) const
{
    // The cast also covers an empty slot or another power-up in it. On false the two outputs keep
    // whatever the caller put there.
    const auto* owl = dynamic_cast<const Owl*>(farm_power_up(farm_, Farm::owl_slot));
    if (!owl)
        return false;
    progress = owl->state_progress();
    experience = owl->experience();
    return true;
}

Game* FarmHintWorld::game()
{
    return farm_.game();
}

std::shared_ptr<Bug> FarmHintWorld::find_bug(const Bug* bug)
{
    if (!bug)
        return {};
    // The result shares ownership with the farm's pest but points at its bug part, so holding it
    // keeps the whole pest alive. The null check above matters: a pest that is no bug may yield
    // null from as_bug() and would match a null argument.
    for (const std::shared_ptr<FarmPest>& pest : farm_.bugs())
        if (pest->as_bug() == bug)
            return std::shared_ptr<Bug>(pest, pest->as_bug());
    return {};
}

std::shared_ptr<Vegetation> FarmHintWorld::find_vegetation(const Vegetation* vegetation)
{
    if (!vegetation)
        return {};
    for (const std::shared_ptr<Ridge>& ridge : farm_.ridges())
        if (ridge->vegetation() == vegetation)
            return ridge->vegetation_ptr();
    return {};
}

std::shared_ptr<Product> FarmHintWorld::find_product(const Vegetation* vegetation, const Product* product)
{
    if (!product)
        return {};
    // A ripe product is looked for on its plant first and then among those in flight, so it is
    // still found after it has left the plant. An unknown or null plant just skips the first
    // search.
    if (const std::shared_ptr<Vegetation> plant = find_vegetation(vegetation))
        for (const std::shared_ptr<Product>& hanging : plant->products().product_list())
            if (hanging.get() == product)
                return hanging;
    for (const std::shared_ptr<FlyingProduct>& flying : farm_.flying_products())
        if (flying->product().get() == product)
            return flying->product();
    return {};
}

namespace
{
math::Vector2<float> farm_hint_point(const math::Point2<int>& point)
{
    return {static_cast<float>(point.x()), static_cast<float>(point.y())};
}
} // namespace

void FarmHintWorld::spawn_product_effect(const math::Point2<int>& from, const std::string& product)
{
    farm_.spawn_product_effect(farm_hint_point(from), product);
}

void FarmHintWorld::spawn_exp_effect(const math::Point2<int>& from, const std::string& image)
{
    farm_.spawn_prize_effect_centre(farm_hint_point(from), image);
}

void FarmHintWorld::spawn_gold_effect(const math::Point2<int>& from, const std::string& image)
{
    farm_.spawn_prize_effect(farm_hint_point(from), image);
}

void FarmHintWorld::spawn_water_effect(const math::Point2<int>& from)
{
    farm_.spawn_water_effect(farm_hint_point(from));
}

void FarmHintWorld::spawn_pour_effect(const math::Point2<int>& to)
{
    farm_.spawn_pour_effect(farm_hint_point(to));
}

float FarmHintWorld::day_length() const
{
    return farm_.day_length();
}

float FarmHintWorld::time_left() const
{
    return farm_.time_left();
}

} // namespace tavok::sunvale
