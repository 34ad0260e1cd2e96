#pragma once

#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"

#include <memory>
#include <string>

namespace Zest
{
class Graphics;
class Image;
} // namespace Zest

namespace tavok::lumo
{
class LumoPropertyHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// A quantity against its maximum as a centred row of heart pictures, the last one shrunk to its
// fraction, at an opacity. The look comes from a property set ("root/progresses/attack_bug" ...):
// "max_hearts", "center_offset" and the heart picture "image" of the game image cache.
class HeartProgress
{
public:
    explicit HeartProgress(const std::string& path);
    ~HeartProgress();
    HeartProgress(const HeartProgress&) = delete;
    HeartProgress& operator=(const HeartProgress&) = delete;

    void set_maximum(float maximum) { maximum_ = maximum; }
    void set_value(float value) { value_ = value; }
    void set_position(const math::Point2<int>& position) { position_ = position; }
    // Kept within 0..1.
    void set_alpha(float alpha);

    float maximum() const { return maximum_; }
    float value() const { return value_; }
    float alpha() const { return alpha_; }
    int max_hearts() const { return max_hearts_; }
    const math::Point2<int>& position() const { return position_; }
    // The quantity one heart stands for: 1, or the maximum spread over "max_hearts" hearts.
    float unit() const;

    // Translucent rows blend straight into the destination, cut to its clip rectangle.
    void draw(Zest::Graphics* graphics) const;

private:
    void draw_heart(Zest::Graphics* graphics, int x, int y, float fraction) const;

    float maximum_ = 0.0f;
    float value_ = 0.0f;
    int max_hearts_ = 0;
    float alpha_ = 1.0f;
    math::Point2<int> position_{0, 0};
    math::Vector2<int> center_offset_{0, 0};
    Zest::Image* image_ = nullptr; // the game image cache's
    std::unique_ptr<lumo::LumoPropertyHolder> properties_;
};

} // namespace tavok::sunvale
