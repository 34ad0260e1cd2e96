/*
 * Answers the FarmPest interface with constants and empty reactions, so the only state of its own
 * that changes is the position, which calculate advances and position and draw_order read.
 */
#pragma once

// A pest for the farm benchmarks: it creeps right, never dies and holds no cells.
#include "sunvale/farm/FarmPest.h"

#include <string>

namespace benchfarm
{

using namespace tavok::sunvale;

class BenchPest : public FarmPest
{
public:
    explicit BenchPest(tavok::math::Vector2<float> at) : at_(at) {}
    Bug* as_bug() override { return nullptr; }
    const std::string& name() const override { return kind_; }
    const tavok::math::Vector2<float>& position() const override { return at_; }
    int click_radius() const override { return 25; }
    bool is_target_shown() const override { return false; }
    const tavok::math::Point2<int>& target_offset() const override { return offset_; }
    void show_new_target() override {}
    void hide_target() override {}
    void hit(float, float) override {}
    bool is_dead() const override { return false; }
    bool has_left() const override { return false; }
    bool is_leaving() const override { return false; }
    void release_cells() override {}
    void reserve_cells() override {}
    int exp() const override { return 1; }
    // One unit of x per unit of dt, with no bound: from (100, 50) a dt of 0.5 gives (100.5, 50).
    void calculate(float dt) override { at_ = {at_.x() + dt, at_.y()}; }
    void queue_hint() override {}
    // The cast drops the fraction, so y 50.9 gives 50; calculate keeps y, so the order never
    // changes.
    int draw_order() const override { return static_cast<int>(at_.y()); }
    void update(float) override {}
    void draw(Zest::Graphics*) override {}

private:
    // Kept as a member because name returns a reference that must outlive the call.
    std::string kind_ = "beetle";
    tavok::math::Vector2<float> at_;
    tavok::math::Point2<int> offset_{0, 0};
};

} // namespace benchfarm
