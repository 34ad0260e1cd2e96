/*
 * Turns elapsed seconds into a frame of an image and draws that frame. A step while playing moves
 * the clock in advance() and lets update_frame() cache the frame's index and source rectangle,
 * which on_draw() reads later to draw in one of three ways. The image has to be set before the
 * play time, because the time per frame is derived from the frame count. Nothing is drawn until
 * play(), or stop() with hiding switched off.
 */
#include "lumo/spots/AnimationSpot.h"

#include "lumo/anim/AnimationData.h"
#include "lumo/anim/AnimationRegularData.h"
#include "lumo/draw/ImageDrawing.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "tavok/diag/ProfileScope.h"
#include "tavok/error/Exception.h"
#include "tavok/math/Matrix3.h"
#include "tavok/math/Vector4.h"
#include "zest/graphics/DrawMode.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Transform2D.h"

#include <algorithm>
#include <array>

namespace tavok::lumo
{

// A new spot is neither playing nor stopped, a third condition in which on_draw() shows nothing.
// Times are in milliseconds; frame_index is -1 until update_frame() has picked a frame.
struct AnimationSpot::State
{
    Zest::Image* image = nullptr; // not owned
    std::shared_ptr<AnimationData> frames;
    int time = 0;
    int play_time = 0;
    int frame_time = 0;
    Zest::Rect frame_rect;
    int frame_index = -1;
    bool playing = false;
    bool stopped = false;
    bool paused = false;
    bool loop = false;
    bool mirror = false;
    bool additive = false;
    bool hide_when_stopped = true;
    int direction = 0;
    Zest::Color color = Zest::Color::White;
    float angle = 0;
    float scale = 1;
    float subpixel_x = 0;
    float subpixel_y = 0;
    math::Matrix4<float> transform{math::identity};
    bool transform_is_identity = true;
};

namespace
{

// Rounds times of zero or more to the nearest millisecond: 0.0166 s gives 17.
int to_ms(float seconds)
{
    return static_cast<int>(seconds * 1000 + 0.5f);
}

Zest::Rect to_zest(const math::Rect<int>& r)
{
    return Zest::Rect(r.min().x(), r.min().y(), r.width(), r.height());
}

} // namespace

AnimationSpot::AnimationSpot() : state_(std::make_unique<State>()) {}

AnimationSpot::~AnimationSpot() = default;

void AnimationSpot::set_image(Zest::Image* image)
{
    State& s = *state_;
    s.image = image;
    if (!image)
        s.frames.reset();
    else if (Skin* global = skin())
        s.frames = global->animation_data(image);
    else
        s.frames = std::make_shared<AnimationRegularData>(image);
    // Forgetting the index makes the next update_frame() read the new image's rectangle even when
    // the frame number is the same; until then on_draw() draws nothing.
    s.frame_index = -1;
    s.frame_rect = Zest::Rect();
    if (s.frames)
        set_dimensions(s.frames->frame_size());
}

Zest::Image* AnimationSpot::image() const
{
    return state_->image;
}

const std::shared_ptr<AnimationData>& AnimationSpot::frame_data() const
{
    return state_->frames;
}

int AnimationSpot::frame_count() const
{
    return state_->frames ? state_->frames->frame_count() : 0;
}

// Splits the run evenly in whole milliseconds: 1 s over 3 frames gives 333 ms each. Call it again
// when a new image brings another frame count.
void AnimationSpot::set_play_time(float seconds)
{
    State& s = *state_;
    s.play_time = to_ms(seconds);
    const int count = frame_count();
    // Without frames there is nothing to divide by.
    s.frame_time = count > 0 ? static_cast<int>(static_cast<double>(s.play_time) / count + 0.5) : 0;
    // Rounding can end at 0 too, as with 2 ms over 8 frames, and current_frame() would then stay
    // on frame 0.
    if (s.frame_time == 0)
        s.frame_time = 100;
}

float AnimationSpot::play_time() const
{
    return static_cast<float>(state_->play_time) / 1000;
}

// Picks the frame even at rest, then runs a step of zero length, which matters only while playing:
// with a play time of 1 s, moving a forward loop to 2 s wraps it to 0.
void AnimationSpot::set_time(float seconds)
{
    state_->time = to_ms(seconds);
    update_frame();
    calculate(0);
}

float AnimationSpot::time() const
{
    return static_cast<float>(state_->time) / 1000;
}

// Also restarts a run in progress and lifts a pause. The clock returns to 0 in either direction,
// so a backward loop jumps to the play time on its first step below 0.
void AnimationSpot::play()
{
    if (!state_->image)
        return;
    set_time(0);
    state_->playing = true;
    state_->stopped = false;
    state_->paused = false;
}

void AnimationSpot::stop()
{
    // With playing already off, the zero-length step inside set_time() returns early, and just the
    // frame for time 0 is picked.
    state_->playing = false;
    state_->stopped = true;
    set_time(0);
}

// Freezes the clock but leaves playing set, so the current frame stays on screen. stop() does not
// lift the pause; play() and resume() do.
void AnimationSpot::pause()
{
    state_->paused = true;
}

void AnimationSpot::resume()
{
    state_->paused = false;
}

bool AnimationSpot::is_playing() const
{
    return state_->playing && !state_->paused;
}

void AnimationSpot::set_loop(bool loop)
{
    state_->loop = loop;
}

bool AnimationSpot::is_loop() const
{
    return state_->loop;
}

void AnimationSpot::set_mirror(bool mirror)
{
    state_->mirror = mirror;
}

void AnimationSpot::set_additive(bool additive)
{
    state_->additive = additive;
}

bool AnimationSpot::is_additive() const
{
    return state_->additive;
}

void AnimationSpot::set_hide_when_stopped(bool hide)
{
    state_->hide_when_stopped = hide;
}

void AnimationSpot::set_direction(int direction)
{
    state_->direction = direction;
}

int AnimationSpot::direction() const
{
    return state_->direction;
}

void AnimationSpot::set_color(const Zest::Color& color)
{
    state_->color = color;
}

const Zest::Color& AnimationSpot::color() const
{
    return state_->color;
}

void AnimationSpot::set_alpha(float alpha)
{
    state_->color.SetAlpha(std::clamp(static_cast<int>(alpha * 255 + 0.5f), 0, 255));
}

float AnimationSpot::alpha() const
{
    const int a = state_->color.GetAlpha();
    return a == 255 ? 1.0f : static_cast<float>(a) / 255;
}

void AnimationSpot::set_angle(float radians)
{
    state_->angle = radians;
}

float AnimationSpot::angle() const
{
    return state_->angle;
}

void AnimationSpot::set_scale(float scale)
{
    state_->scale = scale;
}

float AnimationSpot::scale() const
{
    return state_->scale;
}

void AnimationSpot::set_exact_position(const math::Vector2<float>& position)
{
    const int x = static_cast<int>(position.x());
    const int y = static_cast<int>(position.y());
    // This call ends in on_position_changed(), which clears the fraction, so the fraction has to
    // be written afterwards. For (10.75, -3.25) the point is (10, -3) and the rest (0.75, -0.25).
    set_position({x, y});
    state_->subpixel_x = position.x() - static_cast<float>(x);
    state_->subpixel_y = position.y() - static_cast<float>(y);
}

math::Vector2<float> AnimationSpot::exact_position() const
{
    const math::Point2<int> at = position();
    return {static_cast<float>(at.x()) + state_->subpixel_x, static_cast<float>(at.y()) + state_->subpixel_y};
}

void AnimationSpot::set_transform(const math::Matrix4<float>& transform)
{
    state_->transform = transform;
    state_->transform_is_identity = transform.is_identity();
}

const math::Matrix4<float>& AnimationSpot::transform() const
{
    return state_->transform;
}

int AnimationSpot::current_frame() const
{
    const State& s = *state_;
    const int count = frame_count();
    if (s.frame_time == 0 || count == 0)
        return 0;
    // The clock may stand exactly at the play time: with 1000 ms and 4 frames, 1000 / 250 is 4,
    // and the cap gives frame 3.
    return std::min(s.time / s.frame_time, count - 1);
}

Zest::Rect AnimationSpot::frame_rect() const
{
    return state_->frame_rect;
}

// Works about the centre of the full frame box, so frames with different offsets turn and mirror
// around one point. Take a box 100 wide, a frame offset of 10, scale 1, no turn and a spot at x
// 200: the frame's left edge goes to -40, mirroring makes it 40, and the last move puts it at 290.
// Callers must make sure that frames exist.
math::Matrix4<float> AnimationSpot::placement() const
{
    const State& s = *state_;
    const math::Dimensions2<int>& box = s.frames->frame_size();
    const float half_w = static_cast<float>(box.width()) / 2;
    const float half_h = static_cast<float>(box.height()) / 2;
    const math::Point2<int> offset = s.frames->frame(static_cast<unsigned>(current_frame())).offset;
    math::Matrix4<float> m(math::identity);
    m.translate({static_cast<float>(offset.x()) - half_w, static_cast<float>(offset.y()) - half_h, 0});
    m.scale({s.mirror ? -s.scale : s.scale, s.scale, s.scale, 1});
    math::Matrix3<float> turn;
    turn.rotation({0, 0, -1}, s.angle);
    m.rotate(turn);
    const math::Vector2<float> at = exact_position();
    m.translate({at.x() + half_w, at.y() + half_h, 0});
    return m;
}

math::Rect<float> AnimationSpot::transformed_bounds() const
{
    if (!state_->frames || current_frame() >= frame_count())
        return {};
    math::Matrix4<float> full;
    full.product(placement(), state_->transform);
    const math::Rect<int>& source = state_->frames->frame(static_cast<unsigned>(current_frame())).source;
    const float w = static_cast<float>(source.width());
    const float h = static_cast<float>(source.height());
    math::Rect<float> bounds;
    bool first = true;
    // A turn can make any corner the outermost one, so all four are mapped. The first sets the box
    // instead of joining it, which keeps the default rectangle out of the result.
    for (const auto& [x, y] : std::array<std::pair<float, float>, 4>{{{0, 0}, {0, h}, {w, 0}, {w, h}}})
    {
        const math::Vector3<float> p = full.transform_point({x, y, 0});
        if (first)
            bounds.set(p.x(), p.y(), p.x(), p.y());
        else
            bounds.include(p.x(), p.y(), p.x(), p.y());
        first = false;
    }
    return bounds;
}

std::unique_ptr<AnimationSpot> AnimationSpot::clone() const
{
    const State& s = *state_;
    auto copy = std::make_unique<AnimationSpot>();
    if (s.image)
    {
        // The image goes first: set_play_time() needs its frame count, and set_image() sets
        // dimensions that the source spot's own size replaces below.
        copy->set_image(s.image);
        copy->set_play_time(play_time());
    }
    copy->set_loop(s.loop);
    if (s.additive)
        copy->set_additive(true);
    copy->set_alpha(alpha());
    copy->set_hide_when_stopped(s.hide_when_stopped);
    copy->set_direction(s.direction);
    copy->set_dimensions(dimensions());
    copy->set_exact_position(exact_position());
    copy->set_angle(s.angle);
    copy->set_scale(s.scale);
    copy->set_transform(s.transform);
    return copy;
}

bool AnimationSpot::advance(float seconds)
{
    State& s = *state_;
    const int step = to_ms(seconds);
    int end_time = 0;
    if (s.direction == 0)
    {
        s.time += step;
        if (s.time <= s.play_time)
            return false;
        if (s.loop)
        {
            // The overshoot is dropped: at 990 of 1000 ms, a 17 ms step restarts at 0, not at 7.
            s.time = 0;
            return false;
        }
        end_time = s.play_time;
    }
    else if (s.direction == 1)
    {
        s.time -= step;
        if (s.time >= 0)
            return false;
        if (s.loop)
        {
            s.time = s.play_time;
            return false;
        }
    }
    else
        throw_exception("NOT IMPLEMENTED");
    // Playing is still set here, but the clock now stands at the edge of the run and not past it,
    // so the zero-length step inside set_time() does not end the run again. stop() then goes back
    // to time 0.
    set_time(static_cast<float>(end_time) / 1000);
    stop();
    return true;
}

// Reports true only for a new index, so steps within one frame ask for no redraw: with 250 ms
// frames, going from 100 to 200 ms gives false.
bool AnimationSpot::update_frame()
{
    State& s = *state_;
    const int index = current_frame();
    if (!s.frames || index == s.frame_index)
        return false;
    s.frame_index = index;
    s.frame_rect = to_zest(s.frames->frame(static_cast<unsigned>(index)).source);
    return true;
}

bool AnimationSpot::on_calculate(float seconds)
{
    const State& s = *state_;
    if (!s.image || !s.playing || s.paused)
        return false;
    // The end counts as a change even if the frame index is the same as before, because the spot
    // may now be hidden.
    if (advance(seconds))
        return true;
    return update_frame();
}

void AnimationSpot::on_position_changed()
{
    state_->subpixel_x = 0;
    state_->subpixel_y = 0;
}

// Serves the plain draw. Mirroring swaps the margins beside the frame: with a box 100 wide, an
// offset of 10 and a source 30 wide, the right margin of 60 becomes the left offset. frame_index
// must not be -1, which on_draw() checks.
math::Point2<int> AnimationSpot::frame_offset() const
{
    const State& s = *state_;
    const AnimationFrame& frame = s.frames->frame(static_cast<unsigned>(s.frame_index));
    if (!s.mirror)
        return frame.offset;
    return {s.frames->frame_size().width() - frame.offset.x() - frame.source.width(), frame.offset.y()};
}

void AnimationSpot::on_draw(Zest::Graphics* g)
{
    ProfileScope scope("AnimationSpot::on_draw()");
    const State& s = *state_;
    if (!g || !s.image || (!s.playing && !s.stopped) || (s.stopped && s.hide_when_stopped))
        return;
    // An animation without frames has nothing to show.
    if (!s.frames || frame_count() == 0 || s.frame_index < 0)
        return;

    const int previous_mode = g->GetDrawMode();
    if (s.additive)
        g->SetDrawMode(Zest::DRAWMODE_ADDITIVE);
    const bool colourise = s.color != Zest::Color::White;
    const Zest::Color previous_color = g->GetColor();
    const bool previous_colourise = g->GetColorizeImages();
    if (colourise)
    {
        g->SetColor(s.color);
        g->SetColorizeImages(true);
    }

    if (!s.transform_is_identity)
    {
        math::Matrix4<float> full;
        full.product(placement(), s.transform);
        DrawImageTransform3F(g, s.image, s.frame_rect, full);
    }
    else if (s.angle != 0 || s.scale != 1 || s.subpixel_x != 0 || s.subpixel_y != 0)
    {
        // placement() maps the middle of the source rectangle, and that point becomes the
        // translation after scale and turn. Mirroring goes in as a negative horizontal scale, as
        // it does in placement().
        const math::Vector3<float> centre = placement().transform_point(
            {static_cast<float>(s.frame_rect.mWidth) / 2, static_cast<float>(s.frame_rect.mHeight) / 2, 0});
        Zest::Transform2D t;
        t.Scale(s.mirror ? -s.scale : s.scale, s.scale);
        t.RotateRad(s.angle);
        t.Translate(centre.x(), centre.y());
        g->DrawImageTransformF(s.image, t, s.frame_rect, 0, 0);
    }
    else
    {
        const math::Point2<int> at = position();
        const math::Point2<int> offset = frame_offset();
        g->DrawImageMirror(s.image, at.x() + offset.x(), at.y() + offset.y(), s.frame_rect, s.mirror);
    }

    if (s.additive)
        g->SetDrawMode(previous_mode);
    if (colourise)
    {
        g->SetColor(previous_color);
        g->SetColorizeImages(previous_colourise);
    }
}

void load_animation_spot(AnimationSpot* spot, const std::string& path)
{
    Skin* global = skin();
    if (!spot || !global)
        return;
    spot->set_position(global->position(path));
    spot->set_image(global->image(path));
    spot->set_play_time(global->float_value(path, "play_time"));
    spot->set_loop(global->bool_value(path, "loop"));
    // A false value leaves the spot's additive setting as it was. Playback is not started here;
    // that takes a call to play().
    if (global->bool_value(path, "additive"))
        spot->set_additive(true);
}

} // namespace tavok::lumo
