/*
 * Shows a field power-up as a main picture with a ready picture laid over it, and passes clicks on
 * to act. Pictures arrive from the base class at each state change. update advances them and then
 * refreshes the click mask, so hit tests go by the frame of the last update.
 */
#include "sunvale/powerups/PowerUpObject.h"

#include "lumo/spots/AnimationSpot.h"
#include "sunvale/powerups/FrameCopy.h"
#include "tavok/io/IStream.h"
#include "tavok/io/StreamFunctions.h"

#include <cmath>

namespace tavok::sunvale
{

PowerUpObject::PowerUpObject(Farm* farm, const std::string& name) : PowerUpBase(farm, name)
{
    pulse_timer_.expire_now(0);
}

PowerUpObject::~PowerUpObject() = default;

void PowerUpObject::on_placed(const math::Dimensions2<int>& dimensions)
{
    mask_ = std::make_unique<FrameCopy>(dimensions);
}

void PowerUpObject::show_state_animation(std::shared_ptr<lumo::AnimationSpot> loaded)
{
    // Noted first, because loaded is empty once it has been moved from.
    const bool shown = loaded != nullptr;
    // The ready picture pulses over the stand one.
    if (state() == "active")
        active_overlay_ = std::move(loaded);
    else
        set_animation(std::move(loaded));
    if (shown && mask_)
        mask_->clear();
}

void PowerUpObject::update(float seconds)
{
    if (animation())
        animation()->calculate(seconds);
    if (active_overlay_)
        active_overlay_->calculate(seconds);
    if (mask_ && animation())
        mask_->refresh(*animation());
}

float PowerUpObject::pulse_alpha() const
{
    // The remainder keeps the angle below 400. The opacity runs between 0.4 and 1.0, one pulse
    // taking about 1.6 seconds; t = 0 gives 0.7.
    const double t = static_cast<double>(pulse_timer_.elapsed_ms() % 100000);
    return static_cast<float>(0.7 + 0.3 * std::sin(t / 250.0));
}

void PowerUpObject::draw(Zest::Graphics* graphics)
{
    if (animation())
        animation()->draw(graphics);
    // The overlay stays loaded after the active state ends, so the state is checked too.
    if (active_overlay_ && state() == "active")
    {
        active_overlay_->set_alpha(pulse_alpha());
        active_overlay_->draw(graphics);
    }
}

bool PowerUpObject::hit_test(const math::Point2<int>& point) const
{
    math::Point2<int> inside;
    if (!frame_point(point, inside))
        return false;
    // The mask copies the main picture, not the overlay; until there is a mask, the whole frame
    // counts.
    return !mask_ || mask_->is_opaque_at(inside);
}

void PowerUpObject::write(io::OStream& out) const
{
    io::write_int(out, int32_t{0});
    io::write_int(out, static_cast<int32_t>(level()));
}

void PowerUpObject::read_record(io::IStream& in)
{
    int32_t version = 0;
    int32_t level = 0;
    io::read_int(in, version);
    io::read_int(in, level);
    if (!in.ok())
        return;
    if (level < 0)
    {
        in.fail_format("bad level " + std::to_string(level) + " of the power-up \"" + name() + "\"");
        return;
    }
    // A level above the count is accepted; load_level then finds no node for it and shows no
    // picture.
    set_level(level);
}

void PowerUpObject::read(io::IStream& in)
{
    read_record(in);
    load_level();
}

io::OStream& write_power_up_object(io::OStream& out, const PowerUpObject& power_up)
{
    power_up.write(out);
    return out;
}

io::IStream& read_power_up_object(io::IStream& in, PowerUpObject& power_up)
{
    power_up.read(in);
    return in;
}

} // namespace tavok::sunvale
