/*
 * Wounds the bugs on the field with one random damage roll per click, which they share, and raises
 * the prize factor of those it hits.
 */
#include "sunvale/powerups/Neptun.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "sunvale/farm/BindValue.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/pests/Bug.h"

namespace tavok::sunvale
{
namespace
{
// The least life a wounded pest keeps.
constexpr float neptun_life_floor = 0.1f;
} // namespace

Neptun::Neptun(Farm* farm) : PowerUpObject(farm, "neptun") {}

void Neptun::load_level_values()
{
    lumo::LumoPropertyHolder* level = level_properties();
    if (!level)
        return;
    bind_value<int>(*level, "min_damage", 0, [this](const int& value) { min_damage_ = value; });
    bind_value<int>(*level, "max_damage", 0, [this](const int& value) { max_damage_ = value; });
    bind_value<float>(*level, "prize_k", 1.0f, [this](const float& value) { prize_k_ = value; });
}

void Neptun::act(const math::Point2<int>& /*point*/)
{
    const float damage = static_cast<float>(min_damage_) +
                         random_period(0.0f, 1.0f) * static_cast<float>(max_damage_ - min_damage_);
    if (damage <= 0.0f || !farm())
        return;
    for (const std::shared_ptr<FarmPest>& pest : farm()->bugs())
    {
        Bug* bug = pest->as_bug();
        if (!bug || bug->life() <= neptun_life_floor)
            continue;
        // A bug whose life the roll would use up is hit for all but 0.1 of it: with a roll of 5
        // and a life of 3 the hit is 2.9.
        const float hit = damage >= bug->life() ? bug->life() - neptun_life_floor : damage;
        bug->hit(hit, 1.0f);
        // The factor is added to, so clicks stack: with prize_k at 0.5, a factor of 1 becomes 1.5,
        // then 2.
        if (prize_k_ > 0.0f)
            bug->set_prize_k(bug->prize_k() + prize_k_);
    }
}

} // namespace tavok::sunvale
