#pragma once

#include "sunvale/powerups/PowerUpBase.h"

#include <memory>

namespace tavok::sunvale
{

class FrameCopy;

// The fifth power-up: it wakes up now and then, and a click while it is awake gives experience,
// the more the sooner the click comes (the hint layer pays it on the game's event). It shows one
// animation at a time and is not put to rest at the end of a day.
class Owl final : public PowerUpBase
{
public:
    explicit Owl(Farm* farm);
    ~Owl() override;

    // VisualObject
    void update(float seconds) override;
    void draw(Zest::Graphics* graphics) override;

    // Hits count on the shown frame's opaque pixels.
    bool hit_test(const math::Point2<int>& point) const override;
    // The record: version 1, the level and the length of the last active period; version 0
    // holds the level alone.
    void write(io::OStream& out) const override;
    void read_record(io::IStream& in) override;
    void read(io::IStream& in);

    // "exp" of the current level: the reward scale.
    int experience() const { return experience_; }
    float active_duration() const { return active_duration_; }
    // The share of the active period still left: 1 just after waking up, 0 at its end; 0 for a
    // period of no length (the reward's int conversion must not see an infinity).
    float state_progress() const;

private:
    void load_level_values() override;
    void show_state_animation(std::shared_ptr<lumo::AnimationSpot> loaded) override;
    void on_activated(const math::Point2<int>& point) override;
    void on_active_period(float seconds) override { active_duration_ = seconds; }
    void on_placed(const math::Dimensions2<int>& dimensions) override;

    int experience_ = 0;
    float active_duration_ = 1.0f;
    // Drawn on demand from the shown frame; a pointer move on the same frame draws nothing.
    mutable std::unique_ptr<FrameCopy> mask_;
};

} // namespace tavok::sunvale
