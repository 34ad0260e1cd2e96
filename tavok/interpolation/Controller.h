#pragma once

#include "tavok/io/Object.h"

#include <cstdint>
#include <limits>

namespace tavok::g
{
class ControlledObj;

// Animates a property of a controlled object over time: maps the animation clock into its own
// time window (offset, speed, loop mode) and applies what that time gives.
class Controller : public io::Object
{
public:
    static constexpr int loop_clamp = 0;
    static constexpr int loop_repeat = 1;
    // Any other loop mode plays the window forwards and backwards in turn.
    static constexpr int loop_ping_pong = 2;

    // The version of the record as written; older files hold 0xFF01, 0xFF00 or no version.
    static constexpr uint16_t version = 0xFF02;

    Controller() = default;
    // Takes every field; the target becomes the target's copy in the clone registry in force
    // (made there when missing, or in a registry of its own when none is in force).
    Controller(const Controller& other);
    ~Controller() override = default;

    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    // Applies the controller for a clock value; nothing when disabled.
    virtual void update(float clock) = 0;
    virtual bool is_finished() const { return false; }

    // The controller's time for a clock value, also kept as current_time. A disabled
    // controller keeps its last time.
    float local_time(float clock);

    void set_start(float start) { start_ = start; }
    void set_end(float end) { end_ = end; }
    float start() const { return start_; }
    float end() const { return end_; }

    ControlledObj* target() const { return target_; }
    void set_target(ControlledObj* target) { target_ = target; }
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    bool remove_on_update() const { return remove_on_update_; }
    void set_remove_on_update(bool remove) { remove_on_update_ = remove; }
    int loop_mode() const { return loop_mode_; }
    void set_loop_mode(int mode) { loop_mode_ = mode; }
    float offset() const { return offset_; }
    void set_offset(float offset) { offset_ = offset; }
    float speed() const { return speed_; }
    void set_speed(float speed) { speed_ = speed; }
    float current_time() const { return current_time_; }

private:
    ControlledObj* target_ = nullptr;
    bool enabled_ = true;
    bool remove_on_update_ = false;
    int loop_mode_ = loop_repeat;
    float start_ = 0;
    float end_ = std::numeric_limits<float>::infinity();
    float offset_ = 0;
    float speed_ = 1;
    float current_time_ = 0;
};

} // namespace tavok::g
