#pragma once

#include "sunvale/hints/HintWorld.h"

namespace tavok::sunvale
{

class Farm;

// The hint layer's view of a running farm: its game, pests, plants, products, clock, owl and the
// effects flying to its storages and the statistics panel. The farm has no helper gauge to show
// yet, so that answers nothing.
class FarmHintWorld final : public HintWorld
{
public:
    // The farm outlives the world.
    explicit FarmHintWorld(Farm& farm) : farm_(farm) {}

    Game* game() override;
    std::shared_ptr<Bug> find_bug(const Bug* bug) override;
    std::shared_ptr<Vegetation> find_vegetation(const Vegetation* vegetation) override;
    std::shared_ptr<Product> find_product(const Vegetation* vegetation, const Product* product) override;
    std::shared_ptr<const HelperGauge> find_helper(const Helper*) override { return {}; }
    float day_length() const override;
    float time_left() const override;
    bool owl_reward(float& progress, int& experience) const override;
    void spawn_product_effect(const math::Point2<int>& from, const std::string& product) override;
    void spawn_exp_effect(const math::Point2<int>& from, const std::string& image) override;
    void spawn_gold_effect(const math::Point2<int>& from, const std::string& image) override;
    void spawn_water_effect(const math::Point2<int>& from) override;
    void spawn_pour_effect(const math::Point2<int>& to) override;

private:
    Farm& farm_;
};

} // namespace tavok::sunvale
