/*
 * Keeps a power-up's shop level and moves it through its states. load_level reads the level's data
 * and picture; it has to run after set_level and before raise_level, since it also finds out how
 * many levels exist. update_state then counts the rolled period down, while activate turns a click
 * in the active state into an action. Both change pictures through switch_animation, which leaves
 * it to the derived class to show them.
 */
#include "sunvale/powerups/PowerUpBase.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/farm/BindValue.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/field/Obstacle.h"
#include "sunvale/images/MakeAnimationSpot.h"
#include "sunvale/powerups/FrameCopy.h"
#include "tavok/random/Random.h"

namespace tavok::sunvale
{

// One random number is drawn even when the bounds are equal. A share of 0.5 between 4 and 10 gives
// 7.
float random_period(float min_time, float max_time)
{
    const float rand01 = static_cast<float>(tavok::rand() / 32767.0);
    return min_time + rand01 * (max_time - min_time);
}

PowerUpBase::PowerUpBase(Farm* farm, std::string name)
    : farm_(farm), name_(std::move(name)),
      animation_source_([](const std::string& path) { return make_animation_spot(path, true, "common"); })
{
}

PowerUpBase::~PowerUpBase() = default;

std::string PowerUpBase::node_path() const
{
    return "root/shop/" + (farm_ ? farm_->location_name() : std::string()) + "/" + name_;
}

// For the name "owl" at a location "meadow", level 2 is at "root/shop/meadow/owl/levels/level_2".
std::string PowerUpBase::level_path(int level) const
{
    return node_path() + "/levels/level_" + std::to_string(level);
}

void PowerUpBase::load_level()
{
    animation_.reset();
    level_count_ = lumo::LumoPropertyHolder(node_path() + "/levels", true).get_int("count", 0);
    // With a count of 5, levels 0 to 4 read the price of the level above. At 5 the block is
    // skipped and next_level_price_ keeps its last value, so has_next_level is the test for
    // whether there is something to buy.
    if (level_ >= 0 && level_ <= level_count_ - 1)
    {
        next_level_properties_ = std::make_unique<lumo::LumoPropertyHolder>(level_path(level_ + 1), true);
        bind_value<int>(*next_level_properties_, "price", 0,
                        [this](const int& price) { next_level_price_ = price; });
    }
    if (level_ > 0 && level_ <= level_count_)
    {
        level_properties_ = std::make_unique<lumo::LumoPropertyHolder>(level_path(level_), true);
        const std::pair<const char*, float*> times[] = {{"min_stand_time", &min_stand_time_},
                                                        {"max_stand_time", &max_stand_time_},
                                                        {"min_active_time", &min_active_time_},
                                                        {"max_active_time", &max_active_time_}};
        for (const auto& time : times)
        {
            // The callback captures the pointer itself, so it does not depend on the local array.
            float* const member = time.second;
            bind_value<float>(*level_properties_, time.first, 0.0f,
                              [member](const float& value) { *member = value; });
        }
        state_time_left_ = random_period(min_stand_time_, max_stand_time_);
        animation_ = load_stand_animation(level_);
        // Without a stand picture the position stays as it was, and on_placed and the farm's
        // obstacle are skipped.
        if (animation_)
        {
            lumo::LumoPropertyHolder node(node_path(), true);
            position_ = node.get_point("position", {0, 0});
            const math::Dimensions2<int> dimensions = node.get_dimensions("dimensions", {0, 0});
            on_placed(dimensions);
            if (farm_)
            {
                farm_->set_dynamic_obstacle(
                    name_, std::make_shared<Obstacle>(position_, dimensions, "", math::Point2<int>{0, 0}));
                farm_->show_dynamic_obstacle(name_);
            }
            place(*animation_, state_);
        }
    }
    else
    {
        // Level 0 (a quest took the power-up back) has no level node of its own.
        level_properties_.reset();
    }
    load_level_values();
}

bool PowerUpBase::raise_level()
{
    if (!has_next_level())
        return false;
    ++level_;
    load_level();
    return true;
}

void PowerUpBase::enter(const char* state, float min_time, float max_time)
{
    state_ = state;
    state_time_left_ = random_period(min_time, max_time);
}

// At most one state change happens per call, and overshoot is dropped: a timer at 0.2 stands at
// -0.3 after a step of 0.5, and the next period still starts at its full rolled length.
void PowerUpBase::update_state(float seconds)
{
    state_time_left_ -= seconds;
    if (state_ == "stand")
    {
        if (state_time_left_ <= 0.0f)
        {
            enter("active", min_active_time_, max_active_time_);
            on_active_period(state_time_left_);
            switch_animation();
        }
    }
    else if (state_ == "active")
    {
        if (state_time_left_ <= 0.0f)
        {
            enter("stand", min_stand_time_, max_stand_time_);
            switch_animation();
        }
    }
    else if (animation_finished())
    {
        // An action does not wait for the timer. It ends when the picture stops playing, so
        // update, which advances the picture, must be called as well.
        enter("stand", min_stand_time_, max_stand_time_);
        switch_animation();
    }
    after_step(seconds);
}

bool PowerUpBase::switch_animation()
{
    if (level_ == 0)
        return true;
    std::shared_ptr<lumo::AnimationSpot> loaded = load_animation(level_, state_.c_str());
    // Only a missing action picture counts as a failure; for the other states the derived class is
    // handed the empty pointer.
    if (!loaded && state_ == "action")
        return false;
    if (loaded)
        place(*loaded, state_);
    show_state_animation(std::move(loaded));
    return true;
}

bool PowerUpBase::animation_finished() const
{
    return !animation_ || !animation_->is_playing();
}

bool PowerUpBase::frame_point(const math::Point2<int>& point, math::Point2<int>& inside) const
{
    if (!animation_)
        return false;
    const math::Dimensions2<int> size = frame_size_of(*animation_);
    const math::Point2<int> corner = animation_->position();
    // Set even when the result is false. With the corner at (95, 210) and a 40 by 30 frame, (134,
    // 239) maps to (39, 29) and is inside, while an x of 135 is outside.
    inside = {point.x() - corner.x(), point.y() - corner.y()};
    return inside.x() >= 0 && inside.y() >= 0 && inside.x() < size.width() && inside.y() < size.height();
}

bool PowerUpBase::activate(const math::Point2<int>& point)
{
    if (state_ != "active")
        return false;
    state_ = "action";
    // A level without an action picture keeps its stand picture and rests again at once.
    if (!switch_animation())
    {
        enter("stand", min_stand_time_, max_stand_time_);
        switch_animation();
    }
    // Runs after the picture change, so the effect may find the state already back at "stand".
    on_activated(point);
    return true;
}

// The level itself is kept; its data, picture and resting time are renewed.
void PowerUpBase::reset()
{
    load_level();
    state_ = "stand";
    after_reset();
}

std::shared_ptr<lumo::AnimationSpot> PowerUpBase::load_animation(int level, const char* state) const
{
    std::shared_ptr<lumo::AnimationSpot> spot = animation_source_(level_path(level) + "/animations/" + state);
    if (!spot)
        return nullptr;
    if (spot->frame_data())
        spot->set_dimensions(frame_size_of(*spot));
    spot->play();
    return spot;
}

std::shared_ptr<lumo::AnimationSpot> PowerUpBase::load_stand_animation(int level) const
{
    return load_animation(level, "stand");
}

std::shared_ptr<lumo::AnimationSpot> PowerUpBase::load_active_animation(int level) const
{
    return load_animation(level, "active");
}

std::shared_ptr<lumo::AnimationSpot> PowerUpBase::load_action_animation(int level) const
{
    return load_animation(level, "action");
}

void PowerUpBase::place(lumo::AnimationSpot& animation, const std::string& state) const
{
    const math::Vector2<int> offset =
        lumo::LumoPropertyHolder(level_path(level_) + "/animations/" + state, true)
            .get_vector("image_offset", {0, 0});
    animation.set_position({position_.x() + offset.x(), position_.y() + offset.y()});
}

} // namespace tavok::sunvale
