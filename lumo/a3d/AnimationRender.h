#pragma once

#include "tavok/math/Matrix4.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Rect.h"
#include "tavok/math/Vector2.h"
#include "zest/graphics/Color.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Zest
{
class Graphics;
}

namespace tavok::lumo::a3d
{

class Animation;

// One placed, playing instance of a shared animation: its own clock, position, uniform scale,
// mirror flag, tint and draw settings; it may hang on a named track of a parent instance, which
// must outlive it.
class AnimationRender
{
public:
    void set_animation(std::shared_ptr<Animation> animation) { animation_ = std::move(animation); }
    const std::shared_ptr<Animation>& animation() const { return animation_; }
    bool has_animation() const { return animation_ != nullptr; }

    void set_time(float time) { time_ = time; }
    float time() const { return time_; }
    void advance_time(float seconds) { time_ += seconds; }
    void set_position(float x, float y) { position_ = {x, y}; }
    void set_position(const math::Vector2<float>& position) { position_ = position; }
    const math::Vector2<float>& position() const { return position_; }
    void set_scale(float scale) { scale_ = scale; }
    float scale() const { return scale_; }
    void set_colour(int r, int g, int b, int a) { colour_ = Zest::Color(r, g, b, a); }
    const Zest::Color& colour() const { return colour_; }
    void set_mirrored(bool mirrored) { mirrored_ = mirrored; }
    bool mirrored() const { return mirrored_; }
    void set_draw_mode(int mode) { draw_mode_ = mode; }
    void set_blend_filter(int filter) { blend_filter_ = filter; }
    int draw_mode() const { return draw_mode_; }
    int blend_filter() const { return blend_filter_; }

    // Follows the parent's named track; an unknown name follows the parent's origin.
    void attach(AnimationRender* parent, const std::string& node);
    void detach();

    // Scale (mirrored in x), then the position, then the parent's track, scale and position.
    void build_transform(math::Matrix4<float>& transform) const;
    void draw(Zest::Graphics& graphics) const;
    // The screen box of the animation at the instance's time; empty without an animation.
    math::Rect<float> bounds() const;
    // The animation's pixel at a point relative to the instance's origin (mirrored with it).
    uint32_t get_pixel(const math::Point2<int>& point) const;
    bool is_finished() const;

private:
    float time_ = 0;
    math::Vector2<float> position_{0, 0};
    float scale_ = 1;
    Zest::Color colour_{255, 255, 255, 255};
    bool mirrored_ = false;
    std::shared_ptr<Animation> animation_;
    AnimationRender* parent_ = nullptr; // not owned
    std::string node_;
    int draw_mode_ = -1;
    int blend_filter_ = -1;
};

} // namespace tavok::lumo::a3d
