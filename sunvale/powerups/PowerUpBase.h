#pragma once

#include "sunvale/farm/FarmPowerUp.h"
#include "tavok/math/Dimensions2.h"

#include <functional>
#include <memory>
#include <string>

namespace tavok::lumo
{
class AnimationSpot;
class LumoPropertyHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class Farm;

// What the owl and the four other power-ups share: the levels bought in the shop, read from
// "root/shop/" + location + "/" + name, and the cycle between resting ("stand"), ready
// ("active") and acting ("action") with random period lengths. Levels are invisible and inert
// until the first one is bought.
class PowerUpBase : public FarmPowerUp
{
public:
    // Makes the animation described at a property path; empty when the data has no picture.
    using AnimationSource = std::function<std::shared_ptr<lumo::AnimationSpot>(const std::string& path)>;

    ~PowerUpBase() override;
    PowerUpBase(const PowerUpBase&) = delete;
    PowerUpBase& operator=(const PowerUpBase&) = delete;

    // FarmPowerUp
    void load_level() override;
    int level() const override { return level_; }
    bool raise_level() override;
    // Only the level: callers follow it with load_level.
    void set_level(int level) override { level_ = level; }
    void update_state(float seconds) override;
    bool activate(const math::Point2<int>& point) override;
    int cursor_kind() const override { return state_ == "active" ? 2 : 0; }
    void reset() override;

    // VisualObject
    int draw_order() const override { return position_.y(); }

    bool has_next_level() const { return level_ < level_count_; }
    int level_count() const { return level_count_; }
    int next_level_price() const { return next_level_price_; }
    const std::string& name() const { return name_; }
    const std::string& state() const { return state_; }
    float state_time_left() const { return state_time_left_; }
    const math::Point2<int>& position() const { return position_; }
    Farm* farm() const { return farm_; }
    lumo::LumoPropertyHolder* level_properties() const { return level_properties_.get(); }
    const std::shared_ptr<lumo::AnimationSpot>& animation() const { return animation_; }

    // The level's animation of that state, sized to one frame and playing; empty without one.
    std::shared_ptr<lumo::AnimationSpot> load_stand_animation(int level) const;
    std::shared_ptr<lumo::AnimationSpot> load_active_animation(int level) const;
    std::shared_ptr<lumo::AnimationSpot> load_action_animation(int level) const;
    // Tests and tools hand in their pictures; the game reads the common resource group.
    void set_animation_source(AnimationSource source) { animation_source_ = std::move(source); }

    // "root/shop/" + location + "/" + name.
    std::string node_path() const;

protected:
    PowerUpBase(Farm* farm, std::string name);

    // The level node's own values, read at the end of every load_level; level_properties is
    // null when there is no current level node.
    virtual void load_level_values() {}
    // The main animation is placed; the frame box is the data's "dimensions".
    virtual void on_placed(const math::Dimensions2<int>& /*dimensions*/) {}
    // Takes the animation the new state shows, placed already; empty when the level has no
    // picture for that state.
    virtual void show_state_animation(std::shared_ptr<lumo::AnimationSpot> loaded) = 0;
    // The click's effect, once the object has turned to "action".
    virtual void on_activated(const math::Point2<int>& point) = 0;
    // At the end of every step, whatever the state.
    virtual void after_step(float /*seconds*/) {}
    // A new "active" period of that length has begun.
    virtual void on_active_period(float /*seconds*/) {}
    // After the day's reset.
    virtual void after_reset() {}

    // Moves the animation to the position plus the offset of its node for the level and state.
    void place(lumo::AnimationSpot& animation, const std::string& state) const;
    std::shared_ptr<lumo::AnimationSpot> load_animation(int level, const char* state) const;
    void set_animation(std::shared_ptr<lumo::AnimationSpot> animation) { animation_ = std::move(animation); }
    void set_state_time_left(float seconds) { state_time_left_ = seconds; }
    // The main animation has ended, or there is none (a level without an action picture).
    bool animation_finished() const;
    // The point relative to the shown frame's corner, when the point lies in that frame (right
    // and bottom edges outside); false without an animation.
    bool frame_point(const math::Point2<int>& point, math::Point2<int>& inside) const;

private:
    // Loads what the new state shows; false when an action picture is missing (the main
    // animation then stays as it was).
    bool switch_animation();
    void enter(const char* state, float min_time, float max_time);
    std::string level_path(int level) const;

    Farm* farm_; // the owner
    std::string name_;
    std::string state_ = "stand";
    int level_ = 0;
    int level_count_ = 0;
    int next_level_price_ = 0;
    float min_stand_time_ = 0.0f;
    float max_stand_time_ = 0.0f;
    float min_active_time_ = 0.0f;
    float max_active_time_ = 0.0f;
    float state_time_left_ = 0.0f;
    std::unique_ptr<lumo::LumoPropertyHolder> next_level_properties_;
    std::unique_ptr<lumo::LumoPropertyHolder> level_properties_;
    math::Point2<int> position_{0, 0};
    std::shared_ptr<lumo::AnimationSpot> animation_;
    AnimationSource animation_source_;
};

// A period between the bounds: a + rand01 x (b - a), rand01 from the game's generator.
float random_period(float min_time, float max_time);

} // namespace tavok::sunvale
