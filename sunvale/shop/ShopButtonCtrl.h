#pragma once

#include "sunvale/farmscreens/ControlsHolder.h"

#include <memory>

namespace Zest
{
class MemoryImage;
} // namespace Zest

namespace tavok::sunvale
{

// A button set that moves by fading: sent to a new place it fades out, jumps there and fades
// back in, at 8 alpha units a second. While it fades a picture of the set is drawn in its place
// and the live buttons are hidden, so none of them takes a click on the way.
class ShopButtonCtrl : public ControlsHolder
{
public:
    static constexpr float fade_speed = 8.0f;

    ShopButtonCtrl();
    ~ShopButtonCtrl() override;

    // Starts the move when the point differs from the present target.
    void set_target(const math::Point2<int>& target);
    // There at once, no fading.
    void jump_to(const math::Point2<int>& target);
    // True while fading.
    bool update(float seconds);
    const math::Point2<int>& target() const { return target_; }
    float alpha() const { return alpha_; }
    bool is_fading() const { return snapshot_ || recapture_; }

    void on_draw(Zest::Graphics* graphics) override;

private:
    void take_snapshot();
    void drop_snapshot();

    math::Point2<int> target_{0, 0};
    float alpha_ = 1.0f;
    float speed_ = fade_speed; // negative while fading out
    bool recapture_ = false;
    std::unique_ptr<Zest::MemoryImage> snapshot_;
};

} // namespace tavok::sunvale
