#pragma once

#include "sunvale/farmscreens/ControlsHolder.h"

namespace tavok::sunvale
{

// A button set that moves by fading: sent to a new place it fades out, jumps there and fades
// back in, at 8 alpha units a second.
class ShopButtonCtrl : public ControlsHolder
{
public:
    static constexpr float fade_speed = 8.0f;

    // Starts the move when the point differs from the present target.
    void set_target(const math::Point2<int>& target);
    // There at once, no fading.
    void jump_to(const math::Point2<int>& target);
    // True while fading.
    bool update(float seconds);
    const math::Point2<int>& target() const { return target_; }
    float alpha() const { return alpha_; }

    void on_draw(Zest::Graphics* graphics) override;

private:
    math::Point2<int> target_{0, 0};
    float alpha_ = 1.0f;
    bool fading_out_ = false;
    bool fading_in_ = false;
};

} // namespace tavok::sunvale
