#pragma once

#include "lumo/controls/Control.h"
#include "sunvale/powerups/PowerUpBase.h"
#include "tavok/math/Timer.h"

#include <memory>
#include <string>

namespace tavok::sunvale
{

class FrameCopy;

// A power-up bought in the farm shop that stands on the field and sets off its effect when
// clicked while ready: the altar, neptun, the horn and the clock. While ready its "active"
// picture pulses over the stand one; hits count only on the picture's opaque pixels.
class PowerUpObject : public PowerUpBase, public lumo::Control
{
public:
    ~PowerUpObject() override;

    using PowerUpBase::position;

    // VisualObject
    void update(float seconds) override;
    void draw(Zest::Graphics* graphics) override;

    // The record: version 0 and the level; read loads the level.
    void write(io::OStream& out) const override;
    void read(io::IStream& in);
    // A negative level fails the stream.
    void read_record(io::IStream& in) override;

    bool hit_test(const math::Point2<int>& point) const override;
    const std::shared_ptr<lumo::AnimationSpot>& active_overlay() const { return active_overlay_; }
    // The overlay's opacity now: 0.7 + 0.3 sin(t / 250), t the pulse timer's milliseconds.
    float pulse_alpha() const;
    const FrameCopy* mask() const { return mask_.get(); }

protected:
    PowerUpObject(Farm* farm, const std::string& name);

    // The effect of a click while ready; the point is where the click fell.
    virtual void act(const math::Point2<int>& point) = 0;
    // After the day's reset (the horn forgets its pending calls).
    virtual void on_reset() {}

private:
    void on_placed(const math::Dimensions2<int>& dimensions) override;
    void show_state_animation(std::shared_ptr<lumo::AnimationSpot> loaded) override;
    void on_activated(const math::Point2<int>& point) override { act(point); }
    void after_step(float seconds) override { on_calculate(seconds); }
    void after_reset() override { on_reset(); }

    std::shared_ptr<lumo::AnimationSpot> active_overlay_;
    Timer pulse_timer_;
    std::unique_ptr<FrameCopy> mask_;
};

io::OStream& write_power_up_object(io::OStream& out, const PowerUpObject& power_up);
io::IStream& read_power_up_object(io::IStream& in, PowerUpObject& power_up);

} // namespace tavok::sunvale
