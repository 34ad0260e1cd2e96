/*
 * Turns the time left in a day into a pointer angle and ticking sounds, and draws them with the
 * weather's icon. The constructor takes the fixed pictures from the skin and binds the pointer's
 * geometry to properties. The setters store state for the next draw, but set_seconds_left plays
 * the ticks itself, so the sound depends on its calls and not on drawing.
 */
#include "sunvale/farmscreens/WhetherTimeControl.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/sound/SoundFunctions.h"
#include "tavok/properties/ValueUpdater.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavok::sunvale
{
namespace
{
const std::string pictures = "root/whether_time_ctrl/";
const char* const weather_words[] = {"normal", "sun", "rain"};
constexpr float ticking_seconds = 5.0f;

lumo::Skin& the_skin()
{
    lumo::Skin* skin = lumo::skin();
    if (!skin)
        throw std::logic_error("The day dial is built before the skin exists");
    return *skin;
}
} // namespace

WhetherTimeControl::WhetherTimeControl(lumo::Control* parent, const std::string& properties_path)
    : Control(parent, properties_path), back_(the_skin().image(pictures + "back")),
      fore_(the_skin().image(pictures + "fore")), small_back_(the_skin().image(pictures + "small_back")),
      small_fore_(the_skin().image(pictures + "small_fore")),
      pointer_(the_skin().image(pictures + "pointer")),
      geometry_(std::make_unique<lumo::LumoPropertyHolder>("root/controls/time", false)),
      sounds_([](const std::string& name) { lumo::play_sound(name, false); })
{
    using properties::make_value_updater;
    // The updaters get the addresses of fields declared before geometry_, so those fields are
    // destroyed after the holder.
    geometry_->get_point("rotate_pos", {0, 0}, make_value_updater(&rotate_pos_));
    geometry_->get_point("rotate_center", {0, 0}, make_value_updater(&rotate_center_));
    geometry_->get_float("min_angle", 0.0f, make_value_updater(&min_angle_));
    geometry_->get_float("max_angle", 6.2831855f, make_value_updater(&max_angle_));
}

WhetherTimeControl::~WhetherTimeControl() = default;

void WhetherTimeControl::set_weather(int weather)
{
    if (weather == weather_)
        return;
    weather_ = weather;
    weather_icon_ = nullptr;
}

void WhetherTimeControl::set_seconds_left(float seconds)
{
    seconds_left_ = seconds;
    // The negated test also returns for NaN, which must not reach the cast to int.
    if (!(seconds < ticking_seconds))
        return;
    const int whole = static_cast<int>(seconds);
    // Calls within one whole second tick once: 4.9 ticks as 4, 4.2 is silent, 3.9 ticks as 3.
    if (whole == last_tick_)
        return;
    last_tick_ = whole;
    if (sounds_)
        sounds_("data/sounds/tick");
}

// The clamp keeps the pointer inside its sweep when the time left is negative or exceeds the day.
// With a length of 100, 25 left and angles from 0 to 6.28, 0.75 has passed and the angle is 4.71.
double WhetherTimeControl::pointer_angle() const
{
    // A day without length reads as over.
    const float passed =
        day_length_ > 0 ? std::clamp((day_length_ - seconds_left_) / day_length_, 0.0f, 1.0f) : 1.0f;
    return static_cast<double>(min_angle_) + static_cast<double>(max_angle_ - min_angle_) * passed;
}

void WhetherTimeControl::on_draw(Zest::Graphics* graphics)
{
    // The range test guards the index into weather_words; any other weather draws no icon.
    if (!weather_icon_ && weather_ >= 0 && weather_ <= 2)
        weather_icon_ = the_skin().image(pictures + weather_words[weather_]);
    const int width = dimensions().width();
    if (small_)
    {
        graphics->DrawImage(small_back_, width - small_back_->GetWidth(), 0);
        if (weather_icon_)
            graphics->DrawImage(weather_icon_, width - weather_icon_->GetWidth(), 0);
        // Placed by the width of small_back_, not its own, so both pictures share a left edge.
        graphics->DrawImage(small_fore_, width - small_back_->GetWidth(), 0);
        return;
    }
    graphics->DrawImage(back_, 0, 0);
    graphics->DrawImageRotatedF(
        pointer_, static_cast<float>(rotate_pos_.x()), static_cast<float>(rotate_pos_.y()), pointer_angle(),
        static_cast<float>(rotate_center_.x()), static_cast<float>(rotate_center_.y()));
    if (weather_icon_)
        graphics->DrawImage(weather_icon_, width - weather_icon_->GetWidth(), 0);
    graphics->DrawImage(fore_, 0, 0);
}

} // namespace tavok::sunvale
