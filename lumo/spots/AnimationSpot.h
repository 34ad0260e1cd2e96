#pragma once

#include "lumo/spots/BasicSpot.h"
#include "tavok/math/Matrix4.h"
#include "tavok/math/Rect.h"
#include "tavok/math/Vector2.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Rect.h"

#include <memory>
#include <string>

namespace Zest
{
class Image;
}

namespace tavok::lumo
{

class AnimationData;

// Plays a frame animation cut from one image: keeps time in whole milliseconds, picks the frame
// from the time, runs forwards or backwards, once or looping, and draws the frame plain,
// mirrored, colourised, additively, or turned, scaled and at a sub-pixel position. Its
// rectangle is the box of one full frame.
class AnimationSpot : public BasicSpot
{
public:
    AnimationSpot();
    ~AnimationSpot() override;
    AnimationSpot(const AnimationSpot&) = delete;
    AnimationSpot& operator=(const AnimationSpot&) = delete;

    // The frames come from the skin (its grid when there is no skin); the spot takes the frame
    // size. Time and frame time stay: set the play time after the image.
    void set_image(Zest::Image* image);
    Zest::Image* image() const;
    const std::shared_ptr<AnimationData>& frame_data() const;
    int frame_count() const;

    // The frame time follows from the frame count now; 0 (or no frames) gives 100 ms.
    void set_play_time(float seconds);
    float play_time() const;
    // Moves to the time; a time outside the run ends it while playing.
    void set_time(float seconds);
    float time() const;

    // Starts at time 0; nothing without an image.
    void play();
    // Rests at time 0.
    void stop();
    void pause();
    void resume();
    bool is_playing() const;

    void set_loop(bool loop);
    bool is_loop() const;
    void set_mirror(bool mirror);
    void set_additive(bool additive);
    bool is_additive() const;
    void set_hide_when_stopped(bool hide);
    // 0 forwards, 1 backwards; any other value fails on the first step.
    void set_direction(int direction);
    int direction() const;

    void set_color(const Zest::Color& color);
    const Zest::Color& color() const;
    // 0 to 1, kept as 0 to 255.
    void set_alpha(float alpha);
    float alpha() const;
    void set_angle(float radians);
    float angle() const;
    void set_scale(float scale);
    float scale() const;

    // The integer position truncated toward zero, the fraction kept for the transformed draw.
    void set_exact_position(const math::Vector2<float>& position);
    math::Vector2<float> exact_position() const;
    // Applied after the spot's own placement.
    void set_transform(const math::Matrix4<float>& transform);
    const math::Matrix4<float>& transform() const;

    int current_frame() const;
    Zest::Rect frame_rect() const;
    // The box of the current frame under the full placement; empty without frames.
    math::Rect<float> transformed_bounds() const;

    // A stopped-at-zero copy of the settings; mirror and the colour's red, green and blue are
    // not copied.
    std::unique_ptr<AnimationSpot> clone() const;

protected:
    void on_draw(Zest::Graphics* graphics) override;
    bool on_calculate(float seconds) override;
    void on_position_changed() override;

private:
    // The frame box placed, scaled, turned and moved to the spot.
    math::Matrix4<float> placement() const;
    // True when the run ended during this step.
    bool advance(float seconds);
    bool update_frame();
    math::Point2<int> frame_offset() const;

    struct State;
    std::unique_ptr<State> state_;
};

// Configures the spot from the skin node: position, the image whose resource id is the path,
// "play_time", "loop" and "additive". Throws the skin's error when the path is no image.
void load_animation_spot(AnimationSpot* spot, const std::string& path);

} // namespace tavok::lumo
