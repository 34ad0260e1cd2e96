#pragma once

namespace tavok::sunvale
{

// A float that can glide linearly to a target over a time: hover lights and popups of the shop.
class FloatTween
{
public:
    explicit FloatTween(float value = 0.0f) : value_(value), from_(value), to_(value) {}

    // Glides from the current value; a duration of 0 or less is ignored.
    void start(float target, float duration);
    // Snaps a running glide to its target.
    void finish();
    // False while resting; true on every step of a glide, the finishing one included.
    bool update(float dt);
    // A running glide overwrites it at its next update.
    void set_value(float value) { value_ = value; }

    float value() const { return value_; }
    bool is_active() const { return active_; }

private:
    float value_;
    bool active_ = false;
    float from_;
    float to_;
    float duration_ = 0.0f;
    float elapsed_ = 0.0f;
};

} // namespace tavok::sunvale
