/*
 * Picks the helper's next job by weighted chance. When the current job is missing or finished,
 * think finds the nearest piece of work of each kind, sorts these candidates, and draw takes the
 * first whose random number falls below its weight. decide then installs that job or a fallback
 * walk. The kinds double as indexes into the weights, the candidates, the skill names and the
 * sounds, so their order must agree. A whistle empties the job slot and leaves its effect to later
 * think calls, through two timers and the interrupted kind.
 */
#include "sunvale/helper/HelperBrain.h"

#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/helper/Helper.h"
#include "sunvale/helper/HelperTargetFactories.h"
#include "sunvale/helper/HelperTargetGoHome.h"
#include "sunvale/helper/HelperTargetWalk.h"
#include "sunvale/items/Product.h"
#include "sunvale/motion/FieldPoints.h"
#include "sunvale/plants/FlyingProduct.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "tavok/random/Random.h"

#include <algorithm>
#include <limits>

namespace tavok::sunvale
{

namespace
{

constexpr const char* brain_target_sounds[3] = {"data/sounds/helper_targets_product",
                                                "data/sounds/helper_targets_pour",
                                                "data/sounds/helper_targets_bug"};

float brain_distance(const math::Vector2<float>& from, const math::Vector2<float>& to)
{
    return (to - from).length();
}

} // namespace

HelperBrain::HelperBrain(Helper* helper) : helper_(helper)
{
    exclusion_timer_.expire_now(0);
    wait_timer_.expire_now(0);
}

HelperBrain::~HelperBrain() = default;

void HelperBrain::update(float dt)
{
    if (target_)
        target_->update(dt);
    // A job that ends in this step is replaced in the same step. After a whistle the slot stays
    // empty and think is called again at each update until the wait is over.
    if (!target_ || target_->is_finished())
        think();
}

void HelperBrain::whistle()
{
    whistled_ = true;
    // The kind survives a second whistle during the wait, since only think clears it. With no kind
    // under way, nothing is refused later.
    last_kind_ = current_kind_;
    exclusion_timer_.expire_now(0);
    wait_timer_.expire_now(0);
    target_.reset();
}

HelperBrain::Weights HelperBrain::weights() const
{
    const Farm* farm = helper_->farm();
    const Game* game = farm ? farm->game() : nullptr;
    Weights weights{};
    for (std::size_t k = 0; k < weights.size(); ++k)
    {
        const int level = game ? game->skills().level(skill_names[k]) : 0;
        // With a start of 0.2, 0.1 per level and level 3 the weight is 0.5; without a game the
        // level counts as 0.
        weights[k] =
            static_cast<float>(level) * helper_->per_level_skill_prob() + helper_->start_skill_prob();
    }
    return weights;
}

// Equal weight and distance give false both ways, as a sort needs; the stable sort in think then
// keeps kind order.
bool HelperBrain::candidate_before(const Weights& weights, const Candidate& a, const Candidate& b)
{
    const float wa = weights[static_cast<std::size_t>(a.kind)];
    const float wb = weights[static_cast<std::size_t>(b.kind)];
    return wa > wb || (wa == wb && a.distance < b.distance);
}

void HelperBrain::think()
{
    if (whistled_ && wait_timer_.elapsed_ms() < whistle_wait_ms)
        return;
    Farm* farm = helper_->farm();
    if (!farm)
        return;
    const math::Point2<int> at = round_to_point(helper_->position());
    const WayMap::NodeIndex start = farm->way_map().node_at(at.x(), at.y());

    Weights weights = this->weights();
    if (whistled_)
    {
        // Lifts a weight of 0.3 to 1.3, above any draw, since those end at 1. The flag is then
        // cleared, so only this one choice gets the lift.
        for (float& weight : weights)
            weight += 1.0f;
        whistled_ = false;
    }
    // Has to follow the lift, or the refused kind would end at 1. No draw is below 0, so a zero
    // weight never wins.
    if (exclusion_timer_.elapsed_ms() < whistle_exclusion_ms && last_kind_ != helper_target_none)
        weights[static_cast<std::size_t>(last_kind_)] = 0.0f;

    // A starved helper takes no job: nothing is weighed for it.
    std::vector<Candidate> candidates;
    if (!helper_->is_starved())
    {
        std::array<Candidate, 3> best;
        collect_candidates(start, best);
        // Kinds without work left make empty and are skipped.
        for (Candidate& candidate : best)
            if (candidate.make)
                candidates.push_back(std::move(candidate));
    }
    // Path searches must not see the helper itself.
    helper_->release_cells();
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&weights](const Candidate& a, const Candidate& b)
                     { return candidate_before(weights, a, b); });
    current_kind_ = helper_target_none;
    decide(draw(candidates, weights), start);
    // Taken only after decide, so that the reservation centres on the first cell of the new path,
    // if there is one.
    helper_->reserve_cells();
}

void HelperBrain::collect_candidates(const WayMap::NodeIndex& start, std::array<Candidate, 3>& best) const
{
    Farm* farm = helper_->farm();
    Game* game = farm->game();
    const math::Vector2<float>& at = helper_->position();
    constexpr float far = std::numeric_limits<float>::max();

    if (farm->has_products_to_gather() && !Product().is_limit_reached(game))
    {
        float nearest = far;
        std::shared_ptr<Vegetation> plant;
        std::shared_ptr<FlyingProduct> lying;
        for (const std::shared_ptr<Ridge>& ridge : farm->ridges())
        {
            const std::shared_ptr<Vegetation>& vegetation = ridge->vegetation_ptr();
            if (!vegetation || !vegetation->has_plain_product())
                continue;
            if (const float d = brain_distance(at, to_vector(ridge->position())); d < nearest)
            {
                nearest = d;
                plant = vegetation;
            }
        }
        // Shares nearest with the plants above, so lying is set only by something strictly nearer:
        // with a plant at 80, a product at 50 wins and one at 90 does not.
        for (const std::shared_ptr<FlyingProduct>& flying : farm->flying_products())
        {
            if (!flying->has_landed() || flying->product()->is_limit_reached(game))
                continue;
            if (const float d = brain_distance(at, flying->position()); d < nearest)
            {
                nearest = d;
                lying = flying;
            }
        }
        if (lying)
        {
            const WayMap::NodeIndex goal = farm->way_map().node_at(
                truncate_coordinate(lying->position().x()), truncate_coordinate(lying->position().y()));
            // The shared pointer is captured by value and keeps the product alive until the job is
            // made.
            best[helper_target_product] = {helper_target_product, nearest, [farm, start, goal, lying] {
                                               return make_gather_product_target(
                                                   farm, start, goal, lying->product(), lying->source());
                                           }};
        }
        else if (plant)
            best[helper_target_product] = {helper_target_product, nearest, [start, plant] {
                                               return make_gather_product_on_vegetation_target(start, plant);
                                           }};
    }

    if (farm->has_vegetation_to_pour())
    {
        float nearest = far;
        std::shared_ptr<Ridge> thirsty;
        for (const std::shared_ptr<Ridge>& ridge : farm->ridges())
        {
            const Vegetation* vegetation = ridge->vegetation();
            if (!vegetation || !vegetation->is_hungry())
                continue;
            if (const float d = brain_distance(at, to_vector(ridge->position())); d < nearest)
            {
                nearest = d;
                thirsty = ridge;
            }
        }
        if (thirsty)
            best[helper_target_pour] = {helper_target_pour, nearest, [farm, start, thirsty] {
                                            return make_pour_vegetation_target(farm, start, thirsty);
                                        }};
    }

    if (farm->has_bugs())
    {
        float nearest = far;
        std::shared_ptr<FarmPest> victim;
        for (const std::shared_ptr<FarmPest>& pest : farm->bugs())
            if (const float d = brain_distance(at, pest->position()); d < nearest)
            {
                nearest = d;
                victim = pest;
            }
        if (victim)
        {
            Helper* helper = helper_;
            best[helper_target_bug] = {helper_target_bug, nearest, [farm, helper, start, victim] {
                                           return make_attack_bug_target(farm, helper, start, victim);
                                       }};
        }
    }
}

// Each candidate gets its own number: with weights 0.5 and 0.3 the second is taken in about 0.5 *
// 0.3 = 0.15 of cases, and none in 0.35.
std::unique_ptr<HelperTarget> HelperBrain::draw(std::vector<Candidate>& candidates, const Weights& weights)
{
    for (Candidate& candidate : candidates)
    {
        const float r = static_cast<float>(tavok::rand()) / static_cast<float>(tavok::rand_max);
        if (r < weights[static_cast<std::size_t>(candidate.kind)])
        {
            current_kind_ = candidate.kind;
            helper_->farm()->play_sound(brain_target_sounds[candidate.kind]);
            return candidate.make();
        }
    }
    return nullptr;
}

void HelperBrain::decide(std::unique_ptr<HelperTarget> chosen, const WayMap::NodeIndex& start)
{
    Farm* farm = helper_->farm();
    if (!helper_->is_starved())
    {
        // A walk that still has path left is restarted rather than replaced by a new one.
        auto* walk = dynamic_cast<HelperTargetWalk*>(target_.get());
        if (chosen)
            target_ = std::move(chosen);
        else if (walk && !walk->path().empty())
            walk->restart();
        else
            target_ = make_walk_target(farm, start);
        return;
    }
    // A starved helper has no candidates, so chosen is null here and only the way home remains.
    auto* home = dynamic_cast<HelperTargetGoHome*>(target_.get());
    if (home && !home->path().empty())
        home->restart();
    else
        target_ = make_go_home_target(farm, start, helper_);
}

} // namespace tavok::sunvale
