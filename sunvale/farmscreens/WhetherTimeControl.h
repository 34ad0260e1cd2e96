#pragma once

#include "lumo/controls/Control.h"

#include <functional>
#include <memory>
#include <string>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{
class LumoPropertyHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// The day dial: a pointer that turns as the day runs out, under the weather's icon, ticking in the
// last five seconds. The farm shop shows it small, without pointer.
class WhetherTimeControl : public lumo::Control
{
public:
    using SoundPlayer = std::function<void(const std::string& name)>;

    // The skin pictures under "root/whether_time_ctrl"; a missing one is the skin's error.
    WhetherTimeControl(lumo::Control* parent, const std::string& properties_path);
    ~WhetherTimeControl() override;

    // 0 normal, 1 sun, 2 rain; the icon follows at the next draw.
    void set_weather(int weather);
    int weather() const { return weather_; }
    // The pointer's full sweep, in seconds.
    void set_day_length(float seconds) { day_length_ = seconds; }
    // Ticks once for each whole second below five.
    void set_seconds_left(float seconds);
    void set_small(bool small) { small_ = small; }
    bool small() const { return small_; }
    // The pointer's angle in radians now.
    double pointer_angle() const;
    // Where the ticks go; the application's sounds by default.
    void set_sound_player(SoundPlayer player) { sounds_ = std::move(player); }

    void on_draw(Zest::Graphics* graphics) override;

private:
    Zest::Image* back_;
    Zest::Image* fore_;
    Zest::Image* small_back_;
    Zest::Image* small_fore_;
    Zest::Image* pointer_;
    Zest::Image* weather_icon_ = nullptr;
    int weather_ = 0;
    bool small_ = false;
    float day_length_ = 0;
    float seconds_left_ = 0;
    int last_tick_ = 0;
    math::Point2<int> rotate_pos_;
    math::Point2<int> rotate_center_;
    float min_angle_ = 0;
    float max_angle_ = 6.2831855f;
    std::unique_ptr<lumo::LumoPropertyHolder> geometry_;
    SoundPlayer sounds_;
};

} // namespace tavok::sunvale
